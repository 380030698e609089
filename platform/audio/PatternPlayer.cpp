#include "platform/audio/PatternPlayer.h"

#include <algorithm>
#include <cmath>

namespace zelo::platform::audio {
namespace {

/// The natural minor scale in semitones from its root.
constexpr int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};
/// One step of the library in the position's units.
constexpr int64_t kStepUnits = kStepFrames * kSampleRate;
/// One unit of the pattern clock: 2 ms of library time (88.2 frames) in the position's units.
constexpr int64_t kClockUnits = 882 * kSampleRate / 10;
constexpr int32_t kClockOffset = 5;

}  // namespace

int RowSemitones(int row) {
  const int degree = std::clamp(row, 0, kPatternRows - 1) - kRootRow;
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  return 12 * octave + kMinorScale[degree - 7 * octave];
}

double RowRatio(int row) { return std::exp2(static_cast<double>(RowSemitones(row)) / 12.0); }

void PatternPlayer::SetNote(int index, int32_t note) noexcept {
  if (index < 0 || index >= kNoteEntries) return;
  notes_[index] = note >= 1 && note <= kPatternRows ? note : 0;
}

void PatternPlayer::SetPatterns(int32_t count) noexcept { patterns_ = std::clamp(count, 0, kPatternSlots); }

void PatternPlayer::Start(int32_t step) noexcept {
  step_ = std::clamp<int64_t>(step, 0, kNoteEntries - 1);
  position_ = step_ * kStepUnits;
  running_ = true;
}

void PatternPlayer::Stop() noexcept { running_ = false; }

int PatternPlayer::FramesToStep(int frames, int64_t perFrame) const noexcept {
  const int64_t left = (step_ + 1) * kStepUnits - position_;
  const int64_t n = (left + perFrame - 1) / std::max<int64_t>(1, perFrame);
  return static_cast<int>(std::clamp<int64_t>(n, 1, frames));
}

bool PatternPlayer::Advance(int frames, int64_t perFrame) noexcept {
  position_ += static_cast<int64_t>(frames) * perFrame;
  if (position_ < (step_ + 1) * kStepUnits) return false;
  // A step never lasts less than one frame (the rate stays below 4), so one step is passed.
  ++step_;
  return true;
}

int32_t PatternPlayer::Note() const noexcept {
  if (patterns_ <= 0) return 0;
  return notes_[step_ % (static_cast<int64_t>(patterns_) * kPatternSteps)];
}

int32_t PatternPlayer::PreviousNote() const noexcept {
  if (patterns_ <= 0 || step_ <= 0) return 0;
  return notes_[(step_ - 1) % (static_cast<int64_t>(patterns_) * kPatternSteps)];
}

bool PatternPlayer::PassStart() const noexcept {
  return patterns_ > 0 && step_ % (static_cast<int64_t>(patterns_) * kPatternSteps) == 0;
}

void PatternPlayer::Publish() noexcept {
  int32_t t = 0;
  if (running_) {
    const int64_t units = (position_ + kClockUnits - 1) / kClockUnits;
    t = static_cast<int32_t>(std::min<int64_t>(units + kClockOffset, INT32_MAX));
  }
  clock_.store(t, std::memory_order_release);
}

}  // namespace zelo::platform::audio
