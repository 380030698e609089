#pragma once
// The sound generator's sequencer inside the effect unit: a 64-entry note table (four patterns
// of sixteen steps), the number of patterns that take part, and the step clock that counts
// sixteenth notes at the mix tempo in exact integer arithmetic, so every note starts on its
// own frame whatever the block size. Renderer thread, except where a method says otherwise;
// nothing here allocates, locks, logs or touches files. The row map and the playing styles are
// described in docs/generator.md.

#include <atomic>
#include <cstdint>

#include "platform/audio/Mixer.h"

namespace zelo::platform::audio {

inline constexpr int kPatternSteps = 16;
inline constexpr int kPatternSlots = 4;
inline constexpr int kNoteEntries = kPatternSteps * kPatternSlots;
inline constexpr int kPatternRows = 18;
/// The row that plays the sound at its own pitch (the library's root for the kit's sounds).
inline constexpr int kRootRow = 12;
/// One bar of the library (140 beats per minute) in frames, and one sixteenth of it.
inline constexpr int64_t kLibraryBarFrames = 75600;
inline constexpr int64_t kStepFrames = kLibraryBarFrames / kPatternSteps;

/// Semitones from the sound's pitch for a row: the natural minor scale, row 12 the root, so the
/// 18 rows span from an octave and a sixth below to a minor sixth above (29 semitones).
int RowSemitones(int row);
/// The playback ratio of a row (1 at the root row).
double RowRatio(int row);

/// How a note follows the note before it (engine parameter 165).
enum class PatternStyle : int32_t {
  Retrigger = 0,  ///< every note starts the sound anew; the one before fades out in 256 frames
  Legato = 1,     ///< a note right after a note glides the sounding voice to its pitch
};

class PatternPlayer {
 public:
  /// Entry `index` (0..63): 0 rest, 1..18 row + 1. Other values are taken as a rest.
  void SetNote(int index, int32_t note) noexcept;
  int32_t NoteAt(int index) const noexcept { return index >= 0 && index < kNoteEntries ? notes_[index] : 0; }
  /// How many patterns play one after another (0..4; 0 plays only rests).
  void SetPatterns(int32_t count) noexcept;
  int32_t Patterns() const noexcept { return patterns_; }

  /// Starts counting at step `step` (0..63) from the next frame; the step's note is due.
  void Start(int32_t step) noexcept;
  void Stop() noexcept;
  bool Running() const noexcept { return running_; }

  /// Frames (at least 1, at most `frames`) until the next step begins, when one output frame
  /// advances the library time by `perFrame` / 44100 frames (the mix rate times 44100).
  int FramesToStep(int frames, int64_t perFrame) const noexcept;
  /// Advances by `frames` output frames; true when the next step began with the frame after them.
  bool Advance(int frames, int64_t perFrame) noexcept;
  /// The step counted since the start (the start step included) and its note.
  int64_t Step() const noexcept { return step_; }
  int32_t Note() const noexcept;
  /// The note of the step before the current one (0 at the start).
  int32_t PreviousNote() const noexcept;
  /// True on the first step of a pattern pass (the first slot's first step).
  bool PassStart() const noexcept;

  /// Any thread: the pattern clock, published after every block: 0 while stopped, otherwise
  /// 5 + the library time since step 0 in units of 2 ms (88.2 frames), rounded up, so that
  /// the page's step formula (t - 5) x 7 / 375 gives the step that sounds.
  int32_t Clock() const noexcept { return clock_.load(std::memory_order_acquire); }
  void Publish() noexcept;

 private:
  int32_t notes_[kNoteEntries] = {};
  int32_t patterns_ = 1;
  bool running_ = false;
  int64_t step_ = 0;
  /// Library time since step 0 in 1/44100 frames: one output frame adds the rate x 44100, so
  /// the step boundaries (multiples of 4725 x 44100) are met exactly at any tempo.
  int64_t position_ = 0;
  std::atomic<int32_t> clock_{0};
};

}  // namespace zelo::platform::audio
