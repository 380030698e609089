#pragma once
// Loudness as listeners hear it: integrated loudness and true peak after EBU R128 (measured
// with libebur128), and the levelling that brings a sample to a loudness under a true-peak
// ceiling.

#include "content/sound/Dsp.h"

namespace zelo::content::sound {

/// Integrated loudness in LUFS (gated, so silence between hits does not count); below -200
/// for silence.
double IntegratedLufs(const Stereo& buffer);
/// The highest true peak (4x oversampled) of both channels, in dBTP.
double TruePeakDb(const Stereo& buffer);

/// Brings a sample to `targetLufs` with every true peak at or below `ceilingDbtp`: gain, then
/// the kit's peak limiter, repeated until both hold. `circular` treats the sample as a loop.
void LevelLoudness(Stereo& buffer, double targetLufs, double ceilingDbtp, bool circular);

}  // namespace zelo::content::sound
