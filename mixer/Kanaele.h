#pragma once
// The mixer's channel tables and the values the fader handler last sent to the engine. One
// set lives for the whole run, owned by the mixer; playback reads it at every play start and
// the mix file saves and restores it. UI thread only.

#include <array>
#include <cstdint>

namespace zelo::mixer {

/// A channel's volume in a new mix.
inline constexpr int16_t kNeueKanalLautstaerke = 26800;
/// Tempo and pitch of the library's own speed.
inline constexpr int32_t kGrundtempo = 140;
inline constexpr int32_t kGrundpitch = 6300;

/// The drum effect switches as a mix file stores them: nine 16-bit values written as one
/// piece, of which the program sets three (-1 on, 0 off); the others are carried as read.
struct Drumblock {
  int16_t DrumFilter = 0;
  std::array<int16_t, 2> NachFilter{};
  int16_t DrumEcho = 0;
  std::array<int16_t, 2> NachEcho{};
  int16_t DrumVerzerrung = 0;
  std::array<int16_t, 2> NachVerzerrung{};
  bool operator==(const Drumblock&) const = default;
};

struct Kanaltabellen {
  /// Pan state of channels 0..17: 0 both switches on, 1 only A, 2 only B, 3 both off.
  std::array<int16_t, 18> KanalPan{};
  /// Volume of channels 0..17, 0..32767.
  std::array<int16_t, 18> KanalLautstaerke{};
  int32_t PitchWert = kGrundpitch;  ///< the last value sent with ASetPitch
  int32_t Tempo = kGrundtempo;      ///< beats per minute, for the display
  int32_t Masterlautstaerke = 0;    ///< the last value sent with ALautSet
  /// The drum effect states the song carries; the drum switches read and set them.
  Drumblock Drums;
  Kanaltabellen() { KanalLautstaerke.fill(kNeueKanalLautstaerke); }
};

/// Pitch and tempo for a tempo fader value 0..32767: 120 beats per minute at the bottom, 140 in
/// the middle, 160 at the top; the pitch is 315 per beat above 120.
struct Tempowahl {
  int32_t Tempo;
  int32_t PitchWert;
};
Tempowahl TempoAusRegler(int32_t wert);
/// The tempo fader's value for a tempo, the inverse of TempoAusRegler.
int32_t ReglerAusTempo(int32_t tempo);

}  // namespace zelo::mixer
