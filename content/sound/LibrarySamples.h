#pragma once
// The sample library: what each of its samples is (group, length, names, harmony) and how it
// is rendered. Rendering is a pure function of the plan entry and the spoken phrases, so the
// samples can be rendered on any thread in any order and still come out the same.

#include <cstdint>
#include <string>
#include <vector>

#include "content/sound/Dsp.h"
#include "content/sound/Gm.h"
#include "content/sound/Music.h"
#include "content/sound/Recorded.h"

namespace zelo::content::sound {

/// Sound group codes of the library's samples.
enum : int {
  kGroupLoop = 1,
  kGroupDrum,
  kGroupBass,
  kGroupLayer,
  kGroupSequence,
  kGroupVoice,
  kGroupEffect,
  kGroupXtra,
};

/// One library sample before it is rendered.
struct PlannedSample {
  int number = 0;  ///< catalogue sample number
  int group = 0;   ///< sound group code 1 to 8
  int bars = 1;
  int style = 0;   ///< the music style (pop, hip-hop, lo-fi, funk, house, techno, drum and bass, cinematic)
  int variant = 0; ///< which of the style's patterns in its group
  int pattern = 0; ///< the pattern's identity over the whole library: its lengths share it
  uint64_t seed = 0;
  Progression chords;
  std::string name, name2;
};

/// The phrases of the voice group, spoken once before rendering starts.
struct PhraseBank {
  std::vector<std::string> words;
  std::vector<std::vector<float>> sounds;  ///< 44.1 kHz mono, same order as words
};

/// The groups in catalogue order (loop, drum, bass, layer, sequence, voice, effect, xtra); in
/// each, every style has four patterns, each in two lengths.
inline constexpr int kGroups = 8;
inline constexpr int kStyles = 8;
inline constexpr int kPatternsPerStyle = 4;
inline constexpr int kSamplesPerGroup = kStyles * kPatternsPerStyle * 2;

/// What a rendering thread plays from: the spoken phrases and the recorded sounds (shared,
/// read only) and its own synth.
struct Sources {
  const PhraseBank& phrases;
  const RecordedBank& recorded;
  GmSynth& synth;
};

/// The whole library plan, numbered from 1 in group order.
std::vector<PlannedSample> PlanLibrary();
/// What the voice group says, with the eSpeak voice, pitch and speed of each phrase.
struct PhraseRequest {
  std::string text, voice;
  int pitch, speed;
};
std::vector<PhraseRequest> PhrasesToSpeak();

/// Renders one sample, exactly bars x 75,600 frames, levelled to its group's loudness.
Stereo RenderLibrarySample(const PlannedSample& plan, const Sources& sources);

/// One line per sample for the library's description: number, group, style, pattern, lengths
/// and what plays in it.
std::string DescribeSample(const PlannedSample& plan);

/// The integrated loudness (LUFS) every sample of a group is brought to, and the true-peak
/// ceiling.
double GroupLoudnessLufs(int group);
inline constexpr double kCeilingDb = -1.1;  ///< 0.1 dB below the limit for 16-bit rounding

}  // namespace zelo::content::sound
