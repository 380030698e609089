#pragma once
// Instruments played from the General MIDI SoundFont (FluidR3_GM, MIT licence) through
// FluidSynth, rendered offline into the kit's buffers. A GmSynth is used by one thread at a
// time; each rendering thread keeps its own (the SoundFont loaded once per thread), and every
// render plays on a fresh synth, so a sound's bytes do not depend on what was played before.

#include <map>
#include <string>
#include <vector>

#include "content/sound/Dsp.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_sfont_t fluid_sfont_t;

namespace zelo::content::sound {

/// Where Debian puts the General MIDI SoundFont (package fluid-soundfont-gm).
inline constexpr const char* kSoundFontPath = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

/// Bank of the SoundFont's drum kits; their preset numbers are the GM kit numbers.
inline constexpr int kDrumBank = 128;
enum GmKit : int { kKitStandard = 0, kKitRoom = 8, kKitPower = 16, kKitElectronic = 24, kKit808 = 25,
                   kKitJazz = 32, kKitBrush = 40, kKitOrchestra = 48 };

/// General MIDI drum keys.
enum GmDrum : int { kGmKick = 36, kGmRim = 37, kGmSnare = 38, kGmClap = 39, kGmSnare2 = 40, kGmTomLow = 41,
                    kGmHat = 42, kGmTomFloor = 43, kGmPedalHat = 44, kGmTomMid = 45, kGmOpenHat = 46,
                    kGmTomHiMid = 48, kGmCrash = 49, kGmTomHigh = 50, kGmRide = 51, kGmChina = 52,
                    kGmRideBell = 53, kGmTambourine = 54, kGmSplash = 55, kGmCowbell = 56, kGmCrash2 = 57,
                    kGmBongoHigh = 60, kGmBongoLow = 61, kGmCongaMute = 62, kGmCongaHigh = 63, kGmCongaLow = 64,
                    kGmTimbaleHigh = 65, kGmAgogo = 67, kGmCabasa = 69, kGmShaker = 70, kGmClaves = 75,
                    kGmWoodHigh = 76, kGmWoodLow = 77, kGmTriangleOpen = 81, kGmShakerHigh = 82 };

/// One note: start and length in frames, MIDI key and velocity (1 to 127).
struct GmNote {
  double at = 0.0;
  double length = 0.0;
  int key = 60;
  int velocity = 100;
};

/// One instrument's notes: bank and program of the SoundFont, channel volume and pan (0 to
/// 127, 64 centre), and the pitch bend the whole part is played with (8192 none).
struct GmPart {
  int bank = 0;
  int program = 0;
  int volume = 100;
  int pan = 64;
  int bend = 8192;
  std::vector<GmNote> notes;
};

class GmSynth {
 public:
  GmSynth();
  ~GmSynth();
  GmSynth(const GmSynth&) = delete;
  GmSynth& operator=(const GmSynth&) = delete;

  /// False when the SoundFont could not be loaded; then every render is silent.
  bool Ready() const { return font_ != nullptr; }
  /// Plays up to sixteen parts together into `frames` frames; what sounds past the end is
  /// cut, so callers ask for the tail they want to keep. Every pitched key sounds within a
  /// few cents of equal temperament: the SoundFont's samples lie up to most of a semitone
  /// off, and each key used is measured once and moved back.
  /// Loops place every note just after its step (AfterStep), so no attack sits on a seam; a
  /// one-shot starts on its first frame (OnFrame), so the sound generator's steps keep time.
  enum class Onset { AfterStep, OnFrame };
  Stereo Render(const std::vector<GmPart>& parts, size_t frames, Onset onset = Onset::AfterStep);

 private:
  enum class Tuning { AsRecorded, InTune };
  Stereo Play(const std::vector<GmPart>& parts, size_t frames, Tuning tuning, Onset onset);
  /// Cents a program's key lies off its pitch, measured on first use.
  double Offset(int program, int key);
  std::map<int, double> offsets_;

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_sfont_t* font_ = nullptr;  ///< owned by synth_, lent to each render's own synth
};

}  // namespace zelo::content::sound
