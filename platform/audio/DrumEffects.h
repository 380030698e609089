#pragma once
// The drum effects: filter, distortion and echo on the drum bus, the sum of every drum voice
// after its channel's volume and pan. Everything is allocated in the constructor; Process runs
// on the renderer thread and never allocates, locks, logs or touches files. Switching an effect
// crossfades it in or out over kDrumFadeFrames, so a switch never clicks. The figures and the
// reasons for them are in docs/audio-engine.md.

#include <cstdint>
#include <vector>

namespace zelo::platform::audio {

enum class DrumEffect : uint8_t { Filter = 0, Echo = 1, Distortion = 2 };
inline constexpr int kDrumEffectCount = 3;

/// Length of the crossfade when an effect is switched, in output frames (23 ms).
inline constexpr int kDrumFadeFrames = 1024;
/// Filter: a resonant two-pole low-pass.
inline constexpr float kDrumFilterHz = 700.0f;
inline constexpr float kDrumFilterQ = 2.0f;
/// Distortion: y = ceiling * tanh(drive * x / ceiling).
inline constexpr float kDrumDrive = 4.0f;
inline constexpr float kDrumCeiling = 0.125f;
/// Echo: a dotted eighth (three sixteenths of a bar) of the material, so it follows the tempo.
inline constexpr double kDrumEchoMaterialFrames = 3.0 / 16.0 * 4 * 60 * 44100 / 140.0;
inline constexpr float kDrumEchoFeedback = 0.4f;
inline constexpr float kDrumEchoLevel = 0.5f;
/// The echo line holds the delay at a quarter of the recorded speed (the slowest rate).
inline constexpr int kDrumEchoCapacity = 1 << 16;

/// The drum's distortion curve.
float DrumDrive(float x) noexcept;

class DrumEffects {
 public:
  DrumEffects();

  /// Renderer thread. Switches an effect; it fades in or out from where it is.
  void Switch(DrumEffect effect, bool on) noexcept;
  bool IsOn(DrumEffect effect) const noexcept { return target_[static_cast<int>(effect)] > 0; }
  /// Renderer thread. True while the bus changes the sound: an effect is on, fading, or the
  /// echo still rings. While false the bus passes the drums unchanged.
  bool Active() const noexcept;
  /// Renderer thread. Processes `frames` interleaved stereo frames in place. `rate` is the
  /// timeline's speed (the echo's delay follows it).
  void Process(float* buf, int frames, double rate) noexcept;
  /// Renderer thread. Forgets the sound in the filter and the echo (after a stop) and puts every
  /// effect at its switch position without a fade.
  void Reset() noexcept;

 private:
  void ClearEcho() noexcept;

  float amount_[kDrumEffectCount] = {};  ///< 0 off .. 1 fully on
  float target_[kDrumEffectCount] = {};
  // Filter state (two integrators per side) and coefficients.
  float ic1_[2] = {}, ic2_[2] = {};
  float a1_ = 0, a2_ = 0, a3_ = 0;
  // Echo line, interleaved stereo, and its delay in output frames (gliding after a tempo change).
  std::vector<float> echo_;
  int writePos_ = 0;
  double delay_ = 0;
  bool echoRinging_ = false;
  int64_t echoQuietFrames_ = 0;
};

}  // namespace zelo::platform::audio
