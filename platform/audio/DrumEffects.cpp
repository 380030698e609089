#include "platform/audio/DrumEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zelo::platform::audio {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kFadeStep = 1.0f / kDrumFadeFrames;
/// After this many repeats the echo lies far below the 16-bit step (0.4^24 < 3e-10) and its
/// line is cleared; the bus then passes the drums unchanged again.
constexpr int kEchoRepeatsToSilence = 24;
/// A tempo change moves the echo's delay by at most this much per frame: a short glide in pitch
/// instead of a jump in the line, which would click.
constexpr double kDelayGlidePerFrame = 1.0 / 16;
/// Values below this are flushed to zero so that decaying states never turn denormal.
constexpr float kTiny = 1e-15f;

inline float Flush(float x) { return std::fabs(x) < kTiny ? 0.0f : x; }

inline void Toward(float& amount, float target) {
  if (amount < target)
    amount = std::min(target, amount + kFadeStep);
  else if (amount > target)
    amount = std::max(target, amount - kFadeStep);
}

}  // namespace

float DrumDrive(float x) noexcept { return kDrumCeiling * std::tanh(kDrumDrive * x / kDrumCeiling); }

DrumEffects::DrumEffects() : echo_(static_cast<size_t>(kDrumEchoCapacity) * 2) {
  // The filter in its zero-delay-feedback form (two trapezoidal integrators), which stays
  // stable and keeps its tuning up to high cut-offs.
  const double g = std::tan(kPi * kDrumFilterHz / 44100.0);
  const double k = 1.0 / kDrumFilterQ;
  a1_ = static_cast<float>(1.0 / (1.0 + g * (g + k)));
  a2_ = static_cast<float>(g / (1.0 + g * (g + k)));
  a3_ = static_cast<float>(g * g / (1.0 + g * (g + k)));
}

void DrumEffects::Switch(DrumEffect effect, bool on) noexcept {
  const int i = static_cast<int>(effect);
  if (i < 0 || i >= kDrumEffectCount) return;
  target_[i] = on ? 1.0f : 0.0f;
  if (on && effect == DrumEffect::Echo) {
    echoRinging_ = true;
    echoQuietFrames_ = 0;
  }
}

bool DrumEffects::Active() const noexcept {
  for (int i = 0; i < kDrumEffectCount; ++i)
    if (amount_[i] > 0 || target_[i] > 0) return true;
  return echoRinging_;
}

void DrumEffects::ClearEcho() noexcept {
  std::fill(echo_.begin(), echo_.end(), 0.0f);
  writePos_ = 0;
}

void DrumEffects::Reset() noexcept {
  for (int i = 0; i < kDrumEffectCount; ++i) amount_[i] = target_[i];
  ic1_[0] = ic1_[1] = ic2_[0] = ic2_[1] = 0;
  if (echoRinging_) ClearEcho();
  echoRinging_ = target_[static_cast<int>(DrumEffect::Echo)] > 0;
  echoQuietFrames_ = 0;
  delay_ = 0;
}

void DrumEffects::Process(float* buf, int frames, double rate) noexcept {
  constexpr int F = static_cast<int>(DrumEffect::Filter), D = static_cast<int>(DrumEffect::Distortion),
                E = static_cast<int>(DrumEffect::Echo);
  const bool filter = amount_[F] > 0 || target_[F] > 0;
  const bool drive = amount_[D] > 0 || target_[D] > 0;
  const bool echo = echoRinging_;
  if (!filter) ic1_[0] = ic1_[1] = ic2_[0] = ic2_[1] = 0;

  // The delay is fixed in material frames, so in output frames it follows the tempo.
  const double target = std::clamp(kDrumEchoMaterialFrames / std::max(rate, 0.25), 2.0,
                                   static_cast<double>(kDrumEchoCapacity - 2));
  if (delay_ <= 0 || !echo) delay_ = target;
  constexpr int mask = kDrumEchoCapacity - 1;

  for (int k = 0; k < frames; ++k) {
    Toward(amount_[F], target_[F]);
    Toward(amount_[D], target_[D]);
    Toward(amount_[E], target_[E]);
    float* x = buf + 2 * k;
    if (filter) {
      for (int s = 0; s < 2; ++s) {
        const float v3 = x[s] - ic2_[s];
        const float v1 = a1_ * ic1_[s] + a2_ * v3;
        const float v2 = ic2_[s] + a2_ * ic1_[s] + a3_ * v3;
        ic1_[s] = Flush(2 * v1 - ic1_[s]);
        ic2_[s] = Flush(2 * v2 - ic2_[s]);
        x[s] += amount_[F] * (v2 - x[s]);
      }
    }
    if (drive) {
      x[0] += amount_[D] * (DrumDrive(x[0]) - x[0]);
      x[1] += amount_[D] * (DrumDrive(x[1]) - x[1]);
    }
    if (echo) {
      delay_ += std::clamp(target - delay_, -kDelayGlidePerFrame, kDelayGlidePerFrame);
      const double back = delay_;
      const int whole = static_cast<int>(back);
      const float frac = static_cast<float>(back - whole);
      const int p0 = (writePos_ - whole) & mask, p1 = (writePos_ - whole - 1) & mask;
      for (int s = 0; s < 2; ++s) {
        const float d = echo_[static_cast<size_t>(2 * p0 + s)] * (1 - frac) +
                        echo_[static_cast<size_t>(2 * p1 + s)] * frac;
        echo_[static_cast<size_t>(2 * writePos_ + s)] = Flush(amount_[E] * x[s] + kDrumEchoFeedback * d);
        x[s] += kDrumEchoLevel * d;
      }
      writePos_ = (writePos_ + 1) & mask;
    }
  }

  if (echo && amount_[E] == 0 && target_[E] == 0) {
    echoQuietFrames_ += frames;
    if (echoQuietFrames_ > static_cast<int64_t>(delay_ * kEchoRepeatsToSilence)) {
      ClearEcho();
      echoRinging_ = false;
    }
  } else {
    echoQuietFrames_ = 0;
  }
}

}  // namespace zelo::platform::audio
