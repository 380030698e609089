#include "platform/audio/EffectChain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/Gains.h"
#include "platform/audio/Interpolation.h"

namespace zelo::platform::audio {

const char* const kEffectParamNames[kEffectParamCount] = {
    "CutOff",      "Resonance",  "OverDrive",   "FilterVolume", "EchoTime",  "FeedBack", "EchoVolume",
    "RobotColor",  "RobotVolume", "Distortion1", "Distortion2",  "SampleVolume", "FilterLed", "EchoLed",
    "RoboLed",     "DistortionLed", "VolLed",   "LoopMode",     "Taste"};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;
/// Faders glide with a time constant of 5 ms: quick enough to follow a hand, slow enough that
/// a jump across the whole travel does not click.
const float kGlideCoef = static_cast<float>(1.0 - std::exp(-1.0 / (0.005 * kRate)));
/// The filter's tuning glides with 20 ms: a resonant filter swept across eight octaves in a
/// few milliseconds rings with a snap of its own.
const float kTuningGlideCoef = static_cast<float>(1.0 - std::exp(-1.0 / (0.020 * kRate)));
/// A section switched on or off crossfades over 1024 frames (23 ms).
constexpr float kFadeStep = 1.0f / 1024.0f;
/// A change of echo time crossfades between the two delays over 1024 frames.
constexpr int kEchoFadeFrames = 1024;
/// The echo line holds one bar at the slowest song tempo (120) with room to spare.
constexpr int kEchoCapacity = 1 << 17;
/// One bar of the material in frames (140 beats per minute).
constexpr double kBarFrames = 75600.0;
/// The gentle low-pass in the echo's loop: each repeat is a little darker.
const float kEchoLoopCoef = static_cast<float>(1.0 - std::exp(-2.0 * kPi * 5000.0 / kRate));
/// The robot's comb: its delay follows the carrier's period within these limits.
constexpr int kCombCapacity = 2048;
constexpr float kCombFeedback = 0.45f;
/// The chain counts as silent below a third of the smallest 16-bit step.
constexpr float kQuiet = 1.0e-5f;
/// Frames of silent input after which the filter may no longer oscillate by itself.
constexpr int64_t kSilentInputFrames = 4096;
/// Fades of a voice: in over 64 frames, out over 256 frames (a stop or a restart).
constexpr int kVoiceRampIn = 64;
constexpr int kVoiceRelease = EffectUnit::kReleaseFrames;

/// The smooth saturation of the shapers: x / sqrt(1 + x^2). Its poles lie off the real axis
/// at distance 1, so its harmonics fall off quickly; nowhere does it have a kink.
inline float Shape(float x) noexcept { return x / std::sqrt(1.0f + x * x); }
/// The filter's state saturation: linear for small signals, bounded for large ones, so that a
/// self-oscillating filter settles instead of growing.
inline float StateLimit(float x) noexcept { return x / std::sqrt(1.0f + x * x * (1.0f / 9.0f)); }

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

/// One period of a sine, with one point more for the interpolation.
struct SineTable {
  static constexpr int kSize = 4096;
  float v[kSize + 1];
  SineTable() {
    for (int i = 0; i <= kSize; ++i) v[i] = static_cast<float>(std::sin(2 * kPi * i / kSize));
  }
  float At(double phase) const noexcept {
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return v[i] + f * (v[i + 1] - v[i]);
  }
};
const SineTable& Sines() {
  static const SineTable table;
  return table;
}

}  // namespace

EffectSettings::EffectSettings() {
  for (int32_t& v : value) v = 16384;
  for (int i = static_cast<int>(EffectParam::FilterLed); i <= static_cast<int>(EffectParam::LoopMode); ++i) value[i] = 0;
  value[static_cast<int>(EffectParam::Taste)] = kEffectKeyUnchanged;
}

void EffectSettings::Set(EffectParam p, int32_t v) {
  const int i = static_cast<int>(p);
  if (i < 0 || i >= kEffectParamCount) return;
  if (p == EffectParam::Taste)
    v = std::clamp(v, 0, kEffectKeyCount - 1);
  else if (p >= EffectParam::FilterLed)
    v = v != 0 ? 1 : 0;
  else
    v = std::clamp(v, 0, kEffectValueMax);
  value[i] = v;
}

double FilterCutoffHz(float amount) { return 40.0 * std::pow(18000.0 / 40.0, static_cast<double>(amount)); }
float FilterDamping(float amount) { return 1.41421356f * (1.0f - amount) - 0.04f * amount; }
double EchoBars(float amount) {
  static constexpr double kSteps[] = {1.0 / 16, 1.0 / 8, 3.0 / 16, 1.0 / 4, 3.0 / 8, 1.0 / 2, 3.0 / 4, 1.0};
  const int i = std::clamp(static_cast<int>(amount * 8.0f), 0, 7);
  return kSteps[i];
}
int64_t EchoDelayFrames(float amount, double rate) {
  const double frames = EchoBars(amount) * kBarFrames / std::max(rate, 0.25);
  return std::clamp<int64_t>(std::llround(frames), 1, kEchoCapacity - 1);
}
float EchoFeedback(float amount) { return 0.85f * amount; }
double RobotCarrierHz(float amount) { return 40.0 * std::pow(25.0, static_cast<double>(amount)); }
float DistortionDrive(float amount) {
  return static_cast<float>(1.5 * std::pow(kDistortionMaxDrive / 1.5, static_cast<double>(amount)));
}
double DistortionToneHz(float amount) { return 1000.0 * std::pow(18.0, static_cast<double>(amount)); }
float SectionGain(float amount) {
  return amount < 0.5f ? 4.0f * amount * amount : 1.0f + 2.0f * (amount - 0.5f);
}
double KeyRatio(int32_t key) {
  return std::pow(2.0, static_cast<double>(std::clamp(key, 0, kEffectKeyCount - 1) - kEffectKeyUnchanged) / 12.0);
}

// ---- Halfband ---------------------------------------------------------------------------

void HalfbandTaps(int halfLength, double beta, float* taps) {
  const int n = 2 * halfLength + 2, length = 4 * halfLength + 3, centre = 2 * halfLength + 1;
  double sum = 0;
  for (int t = 0; t < n; ++t) {
    const int k = 2 * t - centre;  // odd
    const double sinc = std::sin(kPi * k / 2) / (kPi * k);
    const double r = 2.0 * (2 * t) / (length - 1) - 1.0;
    const double w = BesselI0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / BesselI0(beta);
    taps[t] = static_cast<float>(sinc * w);
    sum += sinc * w;
  }
  for (int t = 0; t < n; ++t) taps[t] = static_cast<float>(taps[t] * 0.5 / sum);
}

// ---- Chain ------------------------------------------------------------------------------

bool EffectChain::Glide::Step() noexcept {
  if (current == target) return false;
  current += (target - current) * coef;
  if (std::fabs(target - current) < 1.0e-6f) current = target;
  return true;
}

bool EffectChain::Fade::Step() noexcept {
  if (current < target)
    current = std::min(target, current + kFadeStep);
  else if (current > target)
    current = std::max(target, current - kFadeStep);
  else
    return false;
  return true;
}

int EffectChain::Latency() { return 2 * kOuterHalf + kInnerHalf + 1; }

EffectChain::EffectChain()
    : cutoff_{0, 0, kTuningGlideCoef},
      damping_{0, 0, kTuningGlideCoef},
      drive_{0, 0, kGlideCoef},
      filterGain_{0, 0, kGlideCoef},
      carrier_{0, 0, kGlideCoef},
      robotMix_{0, 0, kGlideCoef},
      comb_(static_cast<size_t>(kCombCapacity) * 2),
      distDrive_{0, 0, kGlideCoef},
      toneCoef_{0, 0, kGlideCoef},
      up1_(kOuterBeta),
      up2_(kInnerBeta),
      down2_(kInnerBeta),
      down1_(kOuterBeta),
      dry_(static_cast<size_t>(Latency() + 1) * 2),
      feedback_{0, 0, kGlideCoef},
      echoGain_{0, 0, kGlideCoef},
      echo_(static_cast<size_t>(kEchoCapacity) * 2),
      volume_{0, 0, kGlideCoef} {
  Reset(settings_);
}

void EffectChain::Targets(const EffectSettings& s) noexcept {
  const auto a = [&](EffectParam p) { return FaderAmount(s[p]); };
  const auto on = [&](EffectParam p) { return s[p] != 0 ? 1.0f : 0.0f; };
  cutoff_.target = a(EffectParam::CutOff);
  damping_.target = FilterDamping(a(EffectParam::Resonance));
  drive_.target = a(EffectParam::OverDrive);
  filterGain_.target = SectionGain(a(EffectParam::FilterVolume));
  filterOn_.target = on(EffectParam::FilterLed);
  carrier_.target = a(EffectParam::RobotColor);
  robotMix_.target = a(EffectParam::RobotVolume);
  robotOn_.target = on(EffectParam::RoboLed);
  distDrive_.target = a(EffectParam::Distortion1);
  toneCoef_.target = static_cast<float>(1.0 - std::exp(-2.0 * kPi * DistortionToneHz(a(EffectParam::Distortion2)) / kRate));
  distOn_.target = on(EffectParam::DistortionLed);
  feedback_.target = EchoFeedback(a(EffectParam::FeedBack));
  echoGain_.target = 0.7f * SectionGain(a(EffectParam::EchoVolume));
  echoSend_.target = on(EffectParam::EchoLed);
  volume_.target = SectionGain(a(EffectParam::SampleVolume));
  volumeOn_.target = on(EffectParam::VolLed);
}

void EffectChain::Set(const EffectSettings& s) noexcept {
  settings_ = s;
  Targets(s);
  for (bool& m : moving_) m = true;
  delayWanted_ = EchoDelayFrames(FaderAmount(s[EffectParam::EchoTime]), rate_);
}

void EffectChain::Reset(const EffectSettings& s) noexcept {
  settings_ = s;
  Targets(s);
  for (Glide* g : {&cutoff_, &damping_, &drive_, &filterGain_, &carrier_, &robotMix_, &distDrive_, &toneCoef_,
                   &feedback_, &echoGain_, &volume_})
    g->current = g->target;
  for (Fade* f : {&filterOn_, &robotOn_, &distOn_, &echoSend_, &volumeOn_}) f->current = f->target;
  for (bool& m : moving_) m = false;
  FilterCoefficients();
  DriveChanged();
  CarrierChanged();
  DistortionChanged();
  ic1_[0] = ic1_[1] = ic2_[0] = ic2_[1] = 0;
  carrierPhase_ = 0;
  std::fill(comb_.begin(), comb_.end(), 0.0f);
  combPos_ = 0;
  up1_.Clear();
  up2_.Clear();
  down2_.Clear();
  down1_.Clear();
  prev4_[0] = prev4_[1] = tone_[0] = tone_[1] = 0;
  std::fill(dry_.begin(), dry_.end(), 0.0f);
  dryPos_ = 0;
  distRunning_ = distOn_.current > 0;
  std::fill(echo_.begin(), echo_.end(), 0.0f);
  echoPos_ = 0;
  delay_ = delayNext_ = delayWanted_ = EchoDelayFrames(FaderAmount(s[EffectParam::EchoTime]), rate_);
  delayFade_ = 0;
  loop_[0] = loop_[1] = 0;
  quietNeeded_ = quietFrames_ = delay_ + 4096;
  silentInput_ = 0;
  robotClear_ = true;
}

void EffectChain::DriveChanged() noexcept {
  driveGain_ = 1.0f + 7.0f * drive_.current;
  driveNorm_ = std::sqrt(1.0f + driveGain_ * driveGain_) / driveGain_;
}

void EffectChain::CarrierChanged() noexcept {
  const double hz = RobotCarrierHz(carrier_.current);
  carrierStep_ = hz / kRate;
  combPeriod_ = static_cast<float>(std::clamp(kRate / hz, 44.0, kCombCapacity - 2.0));
}

void EffectChain::DistortionChanged() noexcept {
  distGain_ = DistortionDrive(distDrive_.current);
  distNorm_ = std::sqrt(1.0f + distGain_ * distGain_) / distGain_;  // full scale in gives full scale out
}

void EffectChain::FilterCoefficients() noexcept {
  const double g = std::tan(kPi * FilterCutoffHz(cutoff_.current) / kRate);
  const double k = damping_.current;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  a1_ = static_cast<float>(a1);
  a2_ = static_cast<float>(g * a1);
  a3_ = static_cast<float>(g * g * a1);
}

namespace {

/// The shaper over the four samples at four times the rate of one frame (eight values), each
/// the same operations as Shape.
inline void ShapeFour(float* q, float g, float norm) noexcept {
#if defined(__SSE2__)
  for (int i = 0; i < 8; i += 4) {
    const __m128 v = _mm_mul_ps(_mm_set1_ps(g), _mm_loadu_ps(q + i));
    const __m128 s = _mm_sqrt_ps(_mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(v, v)));
    _mm_storeu_ps(q + i, _mm_mul_ps(_mm_set1_ps(norm), _mm_div_ps(v, s)));
  }
#else
  for (int i = 0; i < 8; ++i) q[i] = norm * Shape(g * q[i]);
#endif
}

}  // namespace

void EffectChain::Distort(float* x, int frames, const float* gain, const float* norm) noexcept {
  // Stage after stage over the frames: each stage's frames depend on one another only through
  // its history, so the processor overlaps them; the samples are those of a frame-by-frame run.
  // The stream at four times the rate is one of its frames late (the frame kept from the last
  // call), which makes the round trip a whole number of frames, so that the dry path can be
  // delayed to match.
  float u1[4 * kDistChunk], q[8 * kDistChunk + 2], d2[4 * kDistChunk];
  up1_.Up(x, frames, u1);
  q[0] = prev4_[0];
  q[1] = prev4_[1];
  up2_.Up(u1, 2 * frames, q + 2);
  for (int k = 0; k < frames; ++k) ShapeFour(q + 2 + 8 * k, gain[k], norm[k]);
  prev4_[0] = q[8 * frames];
  prev4_[1] = q[8 * frames + 1];
  down2_.Down(q, 2 * frames, d2);
  down1_.Down(d2, frames, x);
}

void EffectChain::Process(float* buf, int frames, double rate) noexcept {
  if (rate != rate_) {
    rate_ = rate;
    delayWanted_ = EchoDelayFrames(FaderAmount(settings_[EffectParam::EchoTime]), rate_);
  }
  // Section after section over the block: each section's glides and fades advance once a
  // frame in its own pass, so the result is that of a frame-by-frame chain, whatever the
  // block size, and each pass is a tight loop.
  FilterPass(buf, frames);
  RobotPass(buf, frames);
  DistortionPass(buf, frames);
  EchoPass(buf, frames);
  VolumePass(buf, frames);
}

void EffectChain::FilterPass(float* buf, int frames) noexcept {
  for (int k = 0; k < frames; ++k) {
    float* x = buf + 2 * k;
    // Without input for a while, a self-oscillating filter is let die away: the chain must
    // fall silent once its voice has ended. Counted per frame, so blocks do not matter.
    silentInput_ = x[0] == 0 && x[1] == 0 ? silentInput_ + 1 : 0;
    const float dampingFloor = silentInput_ > kSilentInputFrames ? 0.05f : -1.0f;
    if (moving_[0]) {
      bool m = false;
      // Both glides take their step, whichever of them moved.
      const bool schnitt = cutoff_.Step();
      const bool daempfung = damping_.Step();
      if (schnitt || daempfung) {
        FilterCoefficients();
        m = true;
      }
      if (drive_.Step()) DriveChanged(), m = true;
      m |= filterGain_.Step();
      m |= filterOn_.Step();
      moving_[0] = m;
    }
    if (damping_.current < dampingFloor) {
      damping_.current = dampingFloor;
      FilterCoefficients();
      moving_[0] = true;  // the damping glides back towards its target once the input returns
    }
    // Drive, then a state-variable low-pass in zero-delay-feedback form.
    if (filterOn_.current > 0) {
      const float d = drive_.current, gd = driveGain_, norm = driveNorm_;
      for (int c = 0; c < 2; ++c) {
        const float in = x[c];
        const float driven = d > 0 ? in + d * (norm * Shape(gd * in) - in) : in;
        const float v3 = driven - ic2_[c];
        const float v1 = a1_ * ic1_[c] + a2_ * v3;
        const float v2 = ic2_[c] + a2_ * ic1_[c] + a3_ * v3;
        ic1_[c] = StateLimit(2 * v1 - ic1_[c]);
        ic2_[c] = 2 * v2 - ic2_[c];
        x[c] = in + filterOn_.current * (v2 * filterGain_.current - in);
      }
    } else if (ic1_[0] != 0 || ic2_[0] != 0 || ic1_[1] != 0 || ic2_[1] != 0) {
      ic1_[0] = ic1_[1] = ic2_[0] = ic2_[1] = 0;
    }
  }
}

void EffectChain::RobotPass(float* buf, int frames) noexcept {
  const SineTable& sines = Sines();
  for (int k = 0; k < frames; ++k) {
    float* x = buf + 2 * k;
    if (moving_[1]) {
      bool m = false;
      if (carrier_.Step()) CarrierChanged(), m = true;
      m |= robotMix_.Step();
      m |= robotOn_.Step();
      moving_[1] = m;
    }
    // Ring modulation by a sine, then a comb tuned to the carrier's period.
    if (robotOn_.current > 0) {
      carrierPhase_ += carrierStep_;
      if (carrierPhase_ >= 1) carrierPhase_ -= 1;
      const float s = sines.At(carrierPhase_);
      float back = static_cast<float>(combPos_) - combPeriod_;
      if (back < 0) back += kCombCapacity;
      const int i0 = static_cast<int>(back);
      const int i1 = i0 + 1 == kCombCapacity ? 0 : i0 + 1;
      const float f = back - static_cast<float>(i0);
      for (int c = 0; c < 2; ++c) {
        const float in = x[c];
        const float fb = comb_[static_cast<size_t>(2 * i0 + c)] +
                         f * (comb_[static_cast<size_t>(2 * i1 + c)] - comb_[static_cast<size_t>(2 * i0 + c)]);
        const float y = in * s + kCombFeedback * fb;
        comb_[static_cast<size_t>(2 * combPos_ + c)] = y;
        const float wet = in + robotMix_.current * (y - in);
        x[c] = in + robotOn_.current * (wet - in);
      }
      if (++combPos_ == kCombCapacity) combPos_ = 0;
      robotClear_ = false;
    } else if (!robotClear_) {
      std::fill(comb_.begin(), comb_.end(), 0.0f);
      robotClear_ = true;
    }
  }
}

void EffectChain::DistortionPass(float* buf, int frames) noexcept {
  const int latency = Latency();
  for (int von = 0; von < frames; von += kDistChunk) {
    const int n = std::min(kDistChunk, frames - von);
    float* x = buf + 2 * von;
    // First the glides and the dry path, frame by frame; what each frame needs is kept.
    float gain[kDistChunk], norm[kDistChunk], tone[kDistChunk], on[kDistChunk], dry[2 * kDistChunk];
    bool alleAn = true, an[kDistChunk];
    for (int k = 0; k < n; ++k) {
      if (moving_[2]) {
        bool m = false;
        if (distDrive_.Step()) DistortionChanged(), m = true;
        m |= toneCoef_.Step();
        m |= distOn_.Step();
        moving_[2] = m;
      }
      gain[k] = distGain_;
      norm[k] = distNorm_;
      tone[k] = toneCoef_.current;
      on[k] = distOn_.current;
      an[k] = distOn_.current > 0 || distOn_.target > 0;
      alleAn = alleAn && an[k];
      // Four times oversampled; the dry path waits as long as the oversampling.
      float* d = dry_.data() + 2 * dryPos_;
      const int readPos = dryPos_ == latency ? 0 : dryPos_ + 1;
      const float* old = dry_.data() + 2 * readPos;
      d[0] = x[2 * k];
      d[1] = x[2 * k + 1];
      dry[2 * k] = old[0];
      dry[2 * k + 1] = old[1];
      dryPos_ = readPos;
    }
    if (alleAn) {
      distRunning_ = true;
      Distort(x, n, gain, norm);
    }
    for (int k = 0; k < n; ++k) {
      float* y = x + 2 * k;
      const float dl = dry[2 * k], dr = dry[2 * k + 1];
      if (an[k]) {
        if (!alleAn) {
          distRunning_ = true;
          Distort(y, 1, gain + k, norm + k);
        }
        tone_[0] += tone[k] * (y[0] - tone_[0]);
        tone_[1] += tone[k] * (y[1] - tone_[1]);
        y[0] = dl + on[k] * (tone_[0] - dl);
        y[1] = dr + on[k] * (tone_[1] - dr);
      } else {
        if (distRunning_) {
          distRunning_ = false;
          up1_.Clear();
          up2_.Clear();
          down2_.Clear();
          down1_.Clear();
          prev4_[0] = prev4_[1] = tone_[0] = tone_[1] = 0;
        }
        y[0] = dl;
        y[1] = dr;
      }
    }
  }
}

void EffectChain::EchoPass(float* buf, int frames) noexcept {
  // One delay line per side, a gentle low-pass in the loop. The switch fades what is sent in;
  // what is in the line rings out.
  const auto tap = [&](int64_t d, int c) {
    int64_t at = echoPos_ - d;
    if (at < 0) at += kEchoCapacity;
    return echo_[static_cast<size_t>(2 * at + c)];
  };
  for (int k = 0; k < frames; ++k) {
    float* x = buf + 2 * k;
    if (moving_[3]) {
      bool m = feedback_.Step();
      m |= echoGain_.Step();
      m |= echoSend_.Step();
      moving_[3] = m;
    }
    if (delayFade_ == 0 && delayWanted_ != delay_) {
      delayNext_ = delayWanted_;
      delayFade_ = kEchoFadeFrames;
    }
    float peak = 0;
    for (int c = 0; c < 2; ++c) {
      float y = tap(delay_, c);
      if (delayFade_ > 0) {
        const float a = 1.0f - static_cast<float>(delayFade_) / kEchoFadeFrames;
        y += a * (tap(delayNext_, c) - y);
      }
      loop_[c] += kEchoLoopCoef * (y - loop_[c]);
      const float w = echoSend_.current * x[c] + feedback_.current * loop_[c];
      echo_[static_cast<size_t>(2 * echoPos_ + c)] = w;
      x[c] += echoGain_.current * y;
      peak = std::max({peak, std::fabs(w), std::fabs(x[c])});
    }
    if (delayFade_ > 0 && --delayFade_ == 0) delay_ = delayNext_;
    if (++echoPos_ == kEchoCapacity) echoPos_ = 0;
    quietNeeded_ = std::max(delay_, delayNext_) + 4096;
    quietFrames_ = peak < kQuiet ? quietFrames_ + 1 : 0;
  }
}

void EffectChain::VolumePass(float* buf, int frames) noexcept {
  for (int k = 0; k < frames; ++k) {
    if (moving_[4]) {
      bool m = volume_.Step();
      m |= volumeOn_.Step();
      moving_[4] = m;
    }
    if (volumeOn_.current > 0) {
      const float g = 1.0f + volumeOn_.current * (volume_.current - 1.0f);
      buf[2 * k] *= g;
      buf[2 * k + 1] *= g;
    }
  }
}

// ---- Unit -------------------------------------------------------------------------------

namespace {
/// A legato note glides to its pitch with a time constant of 15 ms: heard as a slide, quick
/// enough to land within a sixteenth (107 ms at 140 beats per minute).
const double kLegatoCoef = 1.0 - std::exp(-1.0 / (0.015 * kRate));
/// The take queue holds 1023 pieces (a power of two with the queue's spare place): about 12 s
/// of sound in the sound card's blocks of 512 frames, so a main loop held up by a page change
/// or a dialog loses nothing.
constexpr size_t kTakeChunks = 1023;
}  // namespace

EffectUnit::EffectUnit()
    : commands_(1024), scratch_(static_cast<size_t>(kMaxBlockFrames) * 2), takes_(kTakeChunks) {}

EffectUnit::~EffectUnit() {
  EffectCommand c;
  while (commands_.Pop(c)) Release(c.sound);
  Unload();
}

void EffectUnit::ApplyCommands() noexcept {
  EffectCommand c;
  while (commands_.Pop(c)) {
    switch (c.kind) {
      case EffectCommand::Kind::Load: Load(c.sound, c.value != 0); break;
      case EffectCommand::Kind::Start:
        Start();
        startsTaken_.fetch_add(1, std::memory_order_release);
        break;
      case EffectCommand::Kind::Stop: Stop(); break;
      case EffectCommand::Kind::Set: Set(c.param, c.value); break;
      case EffectCommand::Kind::Silence: Silence(); break;
      case EffectCommand::Kind::Note: pattern_.SetNote(c.index, c.value); break;
      case EffectCommand::Kind::Patterns: pattern_.SetPatterns(c.value); break;
      case EffectCommand::Kind::Style: SetStyle(c.value); break;
      case EffectCommand::Kind::PlayMatrix: PlayMatrix(c.value); break;
      case EffectCommand::Kind::Take: SetTake(static_cast<uint32_t>(c.value)); break;
    }
  }
  sounding_.store(Playing(), std::memory_order_release);
}

void EffectUnit::Release(SoundView& s) noexcept {
  if (s.owner) s.owner->users.fetch_sub(1, std::memory_order_acq_rel);
  s = SoundView{};
}

void EffectUnit::Load(const SoundView& sound, bool keepPattern) noexcept {
  Release(sound_);
  sound_ = sound;
  if (!keepPattern) {
    patternMode_ = false;
    pattern_.Stop();
    due_ = false;
  }
}

void EffectUnit::Unload() noexcept {
  for (Voice& v : voices_) {
    Release(v.sound);
    v.on = false;
  }
  Release(sound_);
}

void EffectUnit::StartVoice(double ratio) noexcept {
  Voice& old = voices_[1];
  Release(old.sound);
  old.on = false;
  if (voices_[0].on) {
    old = voices_[0];
    old.release = kVoiceRelease;
    voices_[0].sound = SoundView{};
    voices_[0].on = false;
  }
  if (!sound_.bytes || sound_.frames <= 0) return;
  Voice& v = voices_[0];
  Release(v.sound);
  v.sound = sound_;
  if (v.sound.owner) v.sound.owner->users.fetch_add(1, std::memory_order_acq_rel);
  v.on = true;
  // A generator note is a one-shot, whatever the loop switch says.
  v.loop = ratio <= 0 && settings_[EffectParam::LoopMode] != 0;
  v.ratio = v.target = ratio;
  v.pos = 0;
  v.age = 0;
  v.release = 0;
}

void EffectUnit::Start() noexcept {
  if (patternMode_) {
    if (take_ != 0 && !capturing_) {
      // A take begins from silence, so it holds nothing from before the record button.
      Silence();
      capturing_ = true;
      captured_ = 0;
    }
    if (!Active()) chain_.Reset(settings_);
    pattern_.Start(startStep_);
    due_ = true;
    return;
  }
  // A chain that has fallen silent starts clean, so the same settings give the same sound.
  if (!Active()) chain_.Reset(settings_);
  StartVoice(0);
}

void EffectUnit::Stop() noexcept {
  for (Voice& v : voices_)
    if (v.on && v.release == 0) v.release = kVoiceRelease;
  pattern_.Stop();
  pattern_.Publish();
  due_ = false;
}

void EffectUnit::Silence() noexcept {
  for (Voice& v : voices_) {
    Release(v.sound);
    v.on = false;
  }
  pattern_.Stop();
  pattern_.Publish();
  due_ = false;
  chain_.Reset(settings_);
}

void EffectUnit::PlayMatrix(int32_t step) noexcept {
  patternMode_ = true;
  startStep_ = std::clamp(step, 0, kNoteEntries - 1);
  if (pattern_.Running()) {
    pattern_.Start(startStep_);
    due_ = true;
  }
}

void EffectUnit::SetStyle(int32_t style) noexcept {
  style_ = style != 0 ? PatternStyle::Legato : PatternStyle::Retrigger;
}

void EffectUnit::SetTake(uint32_t serial) noexcept {
  take_ = serial;
  capturing_ = false;
}

void EffectUnit::PlayStep() noexcept {
  const int32_t note = pattern_.Note();
  if (note == 0) return;  // a rest lets the note before ring on
  const double ratio = RowRatio(note - 1);
  Voice& v = voices_[0];
  if (style_ == PatternStyle::Legato && pattern_.PreviousNote() != 0 && v.on && v.release == 0) {
    v.target = ratio;
    return;
  }
  StartVoice(ratio);
}

void EffectUnit::Set(EffectParam p, int32_t value) noexcept {
  settings_.Set(p, value);
  if (p == EffectParam::LoopMode && voices_[0].ratio <= 0) voices_[0].loop = settings_[p] != 0;
  if (p != EffectParam::Taste && p != EffectParam::LoopMode) chain_.Set(settings_);
}

// A running take counts: its silences are part of it.
bool EffectUnit::Active() const noexcept { return Playing() || chain_.Ringing() || capturing_; }

void EffectUnit::RenderVoice(Voice& v, float* out, int frames, double rate) noexcept {
  constexpr float kPcmScale = 1.0f / 32768.0f;
  constexpr float kFractionScale = 1.0f / 4294967296.0f;
  const auto stepFor = [&](double ratio) {
    return std::max<FixedFrames>(1, std::llround(ratio * rate * static_cast<double>(kFixedOne)));
  };
  FixedFrames step = stepFor(v.ratio > 0 ? v.ratio : KeyRatio(settings_[EffectParam::Taste]));
  const int64_t n = v.sound.frames;
  const auto fetch = [&](int64_t i, float& l, float& r) {
    if (v.loop) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      l = r = 0;
      return;
    }
    int16_t f[2];
    std::memcpy(f, v.sound.bytes + i * kBytesPerFrame, sizeof f);
    l = f[0];
    r = f[1];
  };
  for (int k = 0; k < frames && v.on; ++k) {
    if (v.ratio > 0 && v.ratio != v.target) {
      v.ratio += (v.target - v.ratio) * kLegatoCoef;
      if (std::fabs(v.target - v.ratio) < 1e-6 * v.target) v.ratio = v.target;
      step = stepFor(v.ratio);
    }
    const int64_t index = v.pos >> kFixedShift;
    if (!v.loop && index >= n) {
      v.on = false;
      break;
    }
    float gain = kPcmScale;
    if (v.age < kVoiceRampIn) gain *= static_cast<float>(v.age + 1) / kVoiceRampIn;
    if (!v.loop) {
      // The last frames of a sound played once fade out, so its end does not click.
      const double left = static_cast<double>(n) - static_cast<double>(v.pos) / static_cast<double>(kFixedOne);
      if (left < kVoiceRampIn) gain *= static_cast<float>(std::max(0.0, left) / kVoiceRampIn);
    }
    if (v.release > 0) gain *= static_cast<float>(v.release) / kVoiceRelease;
    const HermiteWeights w = WeightsAt(static_cast<float>(static_cast<uint32_t>(v.pos)) * kFractionScale);
    float s[8];
    for (int j = 0; j < 4; ++j) fetch(index - 1 + j, s[2 * j], s[2 * j + 1]);
    out[2 * k] += gain * Hermite(s[0], s[2], s[4], s[6], w);
    out[2 * k + 1] += gain * Hermite(s[1], s[3], s[5], s[7], w);
    ++v.age;
    v.pos += step;
    if (v.loop && (v.pos >> kFixedShift) >= n) v.pos -= n << kFixedShift;
    if (v.release > 0 && --v.release == 0) v.on = false;
  }
  if (!v.on) Release(v.sound);
}

void EffectUnit::Process(float* out, int frames, double rate) noexcept {
  std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * 2);
  // While a take runs the generator plays in the library's tempo, so the take is whole bars
  // of the library and lines up on the tracks at any song tempo.
  if (take_ != 0) rate = 1.0;
  int passAt = -1;
  if (Active()) {
    const int64_t perFrame = std::max<int64_t>(1, std::llround(rate * kRate));
    for (int done = 0; done < frames;) {
      if (due_) {
        if (pattern_.PassStart() && passAt < 0) passAt = done;
        PlayStep();
        due_ = false;
      }
      int n = frames - done;
      if (pattern_.Running()) n = pattern_.FramesToStep(n, perFrame);
      for (Voice& v : voices_)
        if (v.on) RenderVoice(v, out + 2 * done, n, rate);
      if (pattern_.Running() && pattern_.Advance(n, perFrame)) due_ = true;
      done += n;
    }
    chain_.Process(out, frames, rate);
  }
  pattern_.Publish();
  if (capturing_) Capture(out, frames, passAt);
  sounding_.store(Playing(), std::memory_order_release);
}

void EffectUnit::Capture(const float* out, int frames, int passAt) noexcept {
  // The take leaves out the chain's latency at its start: a note is heard that much after its
  // step, and the take puts it back on the step, so a loop made of it lines up on the tracks.
  const int64_t latency = EffectChain::Latency();
  for (int at = 0; at < frames;) {
    const int n = std::min(frames - at, kMaxBlockFrames);
    TakeChunk c;
    c.take = take_;
    // A pass that begins at output frame F of the take is heard from F + latency: take frame F.
    c.passFrame = passAt >= at && passAt < at + n ? captured_ + (passAt - at) : -1;
    const int skip = static_cast<int>(std::clamp<int64_t>(latency - captured_, 0, n));
    captured_ += n;
    c.frames = n - skip;
    // The same output stage as the mix's: a take holds exactly what was heard.
    float clipped[2 * kMaxBlockFrames];
    for (int i = 0; i < c.frames * 2; ++i) clipped[i] = SoftClip(out[2 * (at + skip) + i]);
    ToPcm16(clipped, c.pcm, c.frames * 2);
    if ((c.frames > 0 || c.passFrame >= 0) && !takes_.Push(c)) droppedChunks_.fetch_add(1, std::memory_order_relaxed);
    at += n;
  }
}

int64_t EffectUnit::RenderFrames() const {
  if (!sound_.bytes || sound_.frames <= 0) return 0;
  const double pass = static_cast<double>(sound_.frames) / KeyRatio(settings_[EffectParam::Taste]);
  if (settings_[EffectParam::LoopMode] == 0) return static_cast<int64_t>(std::ceil(pass));
  const int64_t bars = std::max<int64_t>(1, std::llround(pass / kBarFrames));
  return bars * static_cast<int64_t>(kBarFrames);
}

}  // namespace zelo::platform::audio
