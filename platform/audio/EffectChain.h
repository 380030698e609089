#pragma once
// The effect unit's sound: one voice that plays a loaded sound at a keyboard pitch, through a
// chain of filter, robot voice, distortion, echo and output volume. Everything is allocated in
// the constructors; every other method runs on whichever thread renders (the audio thread, or
// the UI thread for an offline render of a separate unit) and never allocates, locks, logs or
// touches files. The output depends only on the sound, the settings and the rate, never on
// how the frames are cut into blocks, so a render gives exactly what was heard. The figures
// and the reasons for them are in docs/audio-engine.md.

#include <atomic>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/Mixer.h"
#include "platform/audio/PatternPlayer.h"
#include "platform/audio/SpscQueue.h"

namespace zelo::platform::audio {

/// The named values of the effect unit, in the order of the effect page's faders, then the
/// section switches, the loop switch and the key.
enum class EffectParam : uint8_t {
  CutOff,
  Resonance,
  OverDrive,
  FilterVolume,
  EchoTime,
  FeedBack,
  EchoVolume,
  RobotColor,
  RobotVolume,
  Distortion1,
  Distortion2,
  SampleVolume,
  FilterLed,
  EchoLed,
  RoboLed,
  DistortionLed,
  VolLed,
  LoopMode,
  Taste,
};
inline constexpr int kEffectParamCount = 19;
/// The engine's names of the values, by EffectParam.
extern const char* const kEffectParamNames[kEffectParamCount];

/// Fader values arrive as 32767 minus the fader position: 0 is the fader at the top.
inline constexpr int32_t kEffectValueMax = 32767;
/// Key 12 plays the sound unchanged; each key is a semitone.
inline constexpr int32_t kEffectKeyUnchanged = 12;
inline constexpr int32_t kEffectKeyCount = 26;

/// The values as the engine holds them: faders 0..32767 as received, switches 0 or 1, the key
/// 0..25.
struct EffectSettings {
  int32_t value[kEffectParamCount];
  EffectSettings();
  int32_t operator[](EffectParam p) const { return value[static_cast<int>(p)]; }
  /// Clamps to the value's range and stores it.
  void Set(EffectParam p, int32_t v);
};

/// Position of a fader value on its travel: 0 at the bottom, 1 at the top.
inline float FaderAmount(int32_t received) {
  const int32_t v = received < 0 ? 0 : (received > kEffectValueMax ? kEffectValueMax : received);
  return static_cast<float>(kEffectValueMax - v) / static_cast<float>(kEffectValueMax);
}

// ---- The sections' scales (pure functions; tests and docs use them) ----------------------

/// Cut-off frequency: exponential from 40 Hz at the bottom to 18 kHz at the top.
double FilterCutoffHz(float amount);
/// The filter's damping for a resonance amount: Butterworth (sqrt 2, -3 dB at the cut-off) at
/// the bottom, just below zero at the top, where the filter oscillates by itself.
float FilterDamping(float amount);
/// Echo time in bars: eight musical steps from a sixteenth to one bar.
double EchoBars(float amount);
/// Echo delay in output frames at the mix rate (1 = 140 beats per minute).
int64_t EchoDelayFrames(float amount, double rate);
/// Echo feedback: 0 at the bottom, 0.85 at the top.
float EchoFeedback(float amount);
/// Robot carrier frequency: exponential from 40 Hz to 1 kHz.
double RobotCarrierHz(float amount);
/// Distortion drive (gain into the shaper): exponential from 1.5 to kDistortionMaxDrive.
float DistortionDrive(float amount);
inline constexpr float kDistortionMaxDrive = 4.0f;
/// Distortion tone: the low-pass after the shaper, exponential from 1 kHz to 18 kHz.
double DistortionToneHz(float amount);
/// Gain of the sections' volume faders: square law up to unity at the middle (where the
/// faders start), then linear to +6 dB at the top.
float SectionGain(float amount);
/// Pitch ratio of a key: one semitone a key, key 12 unchanged.
double KeyRatio(int32_t key);

/// The taps of a 4K+3-tap halfband (Kaiser-windowed sinc) at even offsets from its start, the
/// odd ones being zero but for the centre (1/2): 2K+2 side taps summing to 1/2.
void HalfbandTaps(int halfLength, double beta, float* taps);

/// A two-times halfband interpolator and decimator of half length K for one stereo stream,
/// over blocks of at most B frames. The length is fixed at compile time so the convolutions
/// unroll. The input of a block is first laid out after the stream's last frames, and only
/// then convolved: the newest frames are read long after they were written, so no read waits
/// on a write still in flight.
template <int K, int B>
class Halfband {
  static constexpr int n_ = 2 * K + 2;
  static_assert(n_ % 4 == 0, "Convolve takes two frames twice a step");

 public:
  /// `beta` the Kaiser window's shape.
  explicit Halfband(double beta) {
    float t[n_];
    HalfbandTaps(K, beta, t);
    // Each tap twice, for the left and the right sample of a frame (the taps are symmetric,
    // so time order and its reverse are the same).
    for (int i = 0; i < n_; ++i) taps_[2 * i] = taps_[2 * i + 1] = t[i];
    Clear();
  }
  /// Each of `frames` input frames (in: L R ...) becomes two output frames (out: L R L R ...).
  void Up(const float* in, int frames, float* out) noexcept {
    Lay(up_, in, frames, 2);
    for (int k = 0; k < frames; ++k) {
      // The run of the newest n frames, oldest first. The even output is the filtered one (gain
      // 2 for the inserted zeros); the odd one is the input K frames back.
      const float* x = up_ + 2 * k;
      float* o = out + 4 * k;
      Convolve(x, o[0], o[1]);
      o[0] *= 2;
      o[1] *= 2;
      const float* mid = x + 2 * (n_ - 1 - (n_ - 2) / 2);
      o[2] = mid[0];
      o[3] = mid[1];
    }
    Keep(up_, frames);
  }
  /// Each two input frames (in: L R L R ...) become one output frame (out: L R ...).
  void Down(const float* in, int frames, float* out) noexcept {
    Lay(even_, in, frames, 4);
    Lay(odd_, in + 2, frames, 4);
    for (int k = 0; k < frames; ++k) {
      Convolve(odd_ + 2 * k, out[2 * k], out[2 * k + 1]);
      const float* mid = even_ + 2 * k + 2 * (n_ - 1 - (n_ - 2) / 2);
      out[2 * k] += 0.5f * mid[0];
      out[2 * k + 1] += 0.5f * mid[1];
    }
    Keep(even_, frames);
    Keep(odd_, frames);
  }
  void Clear() noexcept {
    for (float* h : {up_, even_, odd_})
      for (int i = 0; i < 2 * (n_ - 1); ++i) h[i] = 0.0f;
  }

 private:
  /// The block's frames (every `step` values of `in`, two at a time) after the last n-1 frames.
  static void Lay(float* h, const float* in, int frames, int step) noexcept {
    float* p = h + 2 * (n_ - 1);
    for (int k = 0; k < frames; ++k) {
      p[2 * k] = in[step * k];
      p[2 * k + 1] = in[step * k + 1];
    }
  }
  /// The last n-1 frames to the front, for the next block.
  static void Keep(float* h, int frames) noexcept {
    for (int i = 0; i < 2 * (n_ - 1); ++i) h[i] = h[2 * frames + i];
  }
  /// The filtered phase: the side taps (each twice, for both sides) over the run `x` of n
  /// frames, oldest first. Four lanes (two frames) at a time in two sums, the same order with
  /// and without SSE, so both give the same samples.
  void Convolve(const float* x, float& l, float& r) const noexcept {
    const float* c = taps_;
#if defined(__SSE2__)
    __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
    for (int i = 0; i < 2 * n_; i += 8) {
      a = _mm_add_ps(a, _mm_mul_ps(_mm_loadu_ps(x + i), _mm_load_ps(c + i)));
      b = _mm_add_ps(b, _mm_mul_ps(_mm_loadu_ps(x + i + 4), _mm_load_ps(c + i + 4)));
    }
    float s[4];
    _mm_storeu_ps(s, _mm_add_ps(a, b));
#else
    float a[4] = {}, b[4] = {}, s[4];
    for (int i = 0; i < 2 * n_; i += 8) {
      for (int j = 0; j < 4; ++j) a[j] += x[i + j] * c[i + j];
      for (int j = 0; j < 4; ++j) b[j] += x[i + 4 + j] * c[i + 4 + j];
    }
    for (int j = 0; j < 4; ++j) s[j] = a[j] + b[j];
#endif
    l = s[0] + s[2];
    r = s[1] + s[3];
  }

  alignas(16) float taps_[2 * n_];  ///< the 2K+2 side taps, each twice (left, right)
  /// Interleaved stereo: the stream's last n-1 frames, then the block being worked on.
  float up_[2 * (n_ - 1 + B)], even_[2 * (n_ - 1 + B)], odd_[2 * (n_ - 1 + B)];
};

/// The distortion's halfband filters: the outer pair (44.1 to 88.2 kHz) passes 19 kHz and stops
/// from 25 kHz with about 75 dB; the inner pair (88.2 to 176.4 kHz) has a wide transition.
inline constexpr int kOuterHalf = 13;
inline constexpr double kOuterBeta = 6.0;
inline constexpr int kInnerHalf = 3;
inline constexpr double kInnerBeta = 8.0;

/// The processing chain after the voice. Process works in place on interleaved stereo frames.
class EffectChain {
 public:
  EffectChain();

  /// Takes a new value; faders glide to it, switches fade their section in or out.
  void Set(const EffectSettings& s) noexcept;
  /// Forgets all sound in the chain and puts every glide at its target.
  void Reset(const EffectSettings& s) noexcept;
  /// `rate` is the mix rate (the echo's delay follows the tempo). After 4096 frames of silent
  /// input a filter at self-oscillation is let die away, so the chain falls silent.
  void Process(float* buf, int frames, double rate) noexcept;
  /// True while the chain still sounds after its input went silent (echo tail, ringing filter).
  bool Ringing() const noexcept { return quietFrames_ < quietNeeded_; }
  /// Frames of delay from input to output (the distortion's oversampling, also on the dry path).
  static int Latency();

 private:
  struct Glide {
    float current = 0, target = 0;
    float coef;  ///< the share of the distance covered each frame
    bool Step() noexcept;  ///< true while moving
  };
  struct Fade {
    float current = 0, target = 0;
    bool Step() noexcept;  ///< true while moving
  };
  void Targets(const EffectSettings& s) noexcept;
  void FilterCoefficients() noexcept;
  // What follows from a gliding value, worked out again only while it moves.
  void DriveChanged() noexcept;
  void CarrierChanged() noexcept;
  void DistortionChanged() noexcept;
  void SetDelayTarget(double rate) noexcept;
  /// Up to kDistChunk frames in place through the oversampled shaper, with each frame's gain.
  void Distort(float* x, int frames, const float* gain, const float* norm) noexcept;
  void FilterPass(float* buf, int frames) noexcept;
  void RobotPass(float* buf, int frames) noexcept;
  void DistortionPass(float* buf, int frames) noexcept;
  void EchoPass(float* buf, int frames) noexcept;
  void VolumePass(float* buf, int frames) noexcept;

  EffectSettings settings_;
  /// Per section (filter, robot, distortion, echo, volume): a glide or a fade has not arrived.
  bool moving_[5] = {true, true, true, true, true};
  // Filter.
  Glide cutoff_, damping_, drive_, filterGain_;  // cut-off and damping glide slower (see .cpp)
  Fade filterOn_;
  float a1_ = 0, a2_ = 0, a3_ = 0;
  float driveGain_ = 1, driveNorm_ = 1;
  float ic1_[2] = {}, ic2_[2] = {};
  // Robot.
  Glide carrier_, robotMix_;
  Fade robotOn_;
  double carrierPhase_ = 0, carrierStep_ = 0;
  float combPeriod_ = 44;
  std::vector<float> comb_;
  int combPos_ = 0;
  bool robotClear_ = true;
  // Distortion, four times oversampled; the dry path is delayed to match.
  Glide distDrive_, toneCoef_;
  Fade distOn_;
  static constexpr int kDistChunk = 64;
  Halfband<kOuterHalf, kDistChunk> up1_;
  Halfband<kInnerHalf, 2 * kDistChunk> up2_, down2_;
  Halfband<kOuterHalf, kDistChunk> down1_;
  float prev4_[2] = {};  ///< the last frame at four times the rate (see Distort)
  float distGain_ = 1, distNorm_ = 1;
  float tone_[2] = {};
  std::vector<float> dry_;
  int dryPos_ = 0;
  bool distRunning_ = false;
  // Echo.
  Glide feedback_, echoGain_;
  Fade echoSend_;
  std::vector<float> echo_;
  int echoPos_ = 0;
  int64_t delay_ = 0, delayNext_ = 0, delayWanted_ = 0;
  int delayFade_ = 0;
  float loop_[2] = {};
  double rate_ = 1;
  // Output volume.
  Glide volume_;
  Fade volumeOn_;

  int64_t quietFrames_ = 0, quietNeeded_ = 0;
  int64_t silentInput_ = 0;
};

/// What the UI thread asks of the effect unit on the renderer thread.
struct EffectCommand {
  enum class Kind : uint8_t { Load, Start, Stop, Set, Silence, Note, Patterns, Style, PlayMatrix, Take };
  Kind kind = Kind::Stop;
  EffectParam param = EffectParam::Taste;
  int32_t value = 0;  ///< Load: 1 keeps the generator's pattern mode. Take: the take's serial, 0 ends it
  int32_t index = 0;  ///< Note: the entry of the note table
  SoundView sound;  ///< Load: counted up once for the unit by the sender
};

/// A piece of a generator recording, as the renderer hands it to the UI thread: the unit's
/// output as 16-bit stereo, exactly as it went to the output.
struct TakeChunk {
  uint32_t take = 0;   ///< the take's serial; chunks of another take are thrown away
  int32_t frames = 0;
  /// The frame of the take where a pattern pass is heard to begin, -1 none. It may lie beyond
  /// the frames handed over so far: the chain's latency delays what is heard.
  int64_t passFrame = -1;
  int16_t pcm[2 * kMaxBlockFrames];
};

/// The voice and its chain: what the mixer runs for the effect unit, and what an offline
/// render runs on its own copy.
class EffectUnit {
 public:
  EffectUnit();
  ~EffectUnit();
  EffectUnit(const EffectUnit&) = delete;
  EffectUnit& operator=(const EffectUnit&) = delete;

  /// Any thread, once: the queue the UI thread pushes to.
  SpscQueue<EffectCommand>& Commands() { return commands_; }
  /// Any thread, once: the queue of a recording's pieces, which the UI thread takes.
  SpscQueue<TakeChunk>& Takes() { return takes_; }
  /// Renderer thread. Takes every queued command.
  void ApplyCommands() noexcept;
  /// Any thread: the generator's pattern clock (see PatternPlayer::Clock).
  int32_t PatternClock() const { return pattern_.Clock(); }
  /// Any thread: the pieces of a take that found no room in the queue.
  uint64_t DroppedTakeChunks() const { return droppedChunks_.load(std::memory_order_relaxed); }
  /// Any thread: how many starts the renderer has taken, and whether a voice sounded at the
  /// end of the last block (published by the renderer).
  uint32_t StartsTaken() const { return startsTaken_.load(std::memory_order_acquire); }
  bool Sounding() const { return sounding_.load(std::memory_order_acquire); }

  /// A new sound to play. The unit keeps one count of the sound's owner (the caller counted it
  /// up), each playing voice one more; the counts go down when they let go. Unless
  /// `keepPattern`, the unit leaves the generator's pattern mode (the keyboard plays it).
  void Load(const SoundView& sound, bool keepPattern = false) noexcept;
  /// Starts the loaded sound from its beginning; a sound still playing fades out meanwhile.
  /// In pattern mode the pattern starts at its start step instead, and an armed take begins
  /// with it, from silence.
  void Start() noexcept;
  /// The sound fades out and the pattern stops; the echo rings on.
  void Stop() noexcept;
  /// The generator: pattern mode on, the pattern starts at `step`; a running pattern jumps
  /// there at once.
  void PlayMatrix(int32_t step) noexcept;
  PatternPlayer& Pattern() noexcept { return pattern_; }
  void SetStyle(int32_t style) noexcept;
  /// Arms a take (`serial` not 0: it starts with the next pattern start) or ends it (0).
  void SetTake(uint32_t serial) noexcept;
  /// Every voice and the chain fall silent at once (nothing is heard meanwhile: an export).
  void Silence() noexcept;
  void Set(EffectParam p, int32_t value) noexcept;
  const EffectSettings& Settings() const { return settings_; }
  /// True while the unit makes sound (a voice plays, a pattern runs or the chain rings) or a
  /// take runs.
  bool Active() const noexcept;
  bool VoicePlaying() const noexcept { return voices_[0].on || voices_[1].on; }
  /// True while a voice plays or a pattern runs.
  bool Playing() const noexcept { return VoicePlaying() || pattern_.Running(); }
  /// Renders `frames` frames into `out` (overwritten). `rate` as the mixer's.
  void Process(float* out, int frames, double rate) noexcept;
  const SoundView& Sound() const { return sound_; }
  /// Lets go of the sound and every voice (the unit is no longer used).
  void Unload() noexcept;

  /// Frames of the fade when a voice is stopped or restarted.
  static constexpr int kReleaseFrames = 256;
  /// Frames an offline render of the current sound and settings takes before its tail: one
  /// pass at the key's pitch, or while looping the whole bars nearest to one pass.
  int64_t RenderFrames() const;

 private:
  struct Voice {
    bool on = false;
    bool loop = false;
    SoundView sound;
    double ratio = 0;   ///< the pitch of a generator note; 0: the keyboard's key
    double target = 0;  ///< a legato note's pitch, to which `ratio` glides
    FixedFrames pos = 0;
    int64_t age = 0;       ///< frames since start (fade in)
    int release = 0;       ///< frames left of the fade out; 0 while not releasing
  };
  void RenderVoice(Voice& v, float* out, int frames, double rate) noexcept;
  static void Release(SoundView& s) noexcept;
  /// Starts the current voice at a pitch ratio (0: the key's), the one before fading out.
  void StartVoice(double ratio) noexcept;
  /// The note of the pattern's current step sounds.
  void PlayStep() noexcept;
  void Capture(const float* out, int frames, int passAt) noexcept;

  SpscQueue<EffectCommand> commands_;
  std::atomic<uint32_t> startsTaken_{0};
  std::atomic<bool> sounding_{false};
  EffectSettings settings_;
  EffectChain chain_;
  Voice voices_[2];  ///< [0] the current voice, [1] the one fading out
  SoundView sound_;
  std::vector<float> scratch_;
  // The generator.
  PatternPlayer pattern_;
  bool patternMode_ = false;
  int32_t startStep_ = 0;
  PatternStyle style_ = PatternStyle::Retrigger;
  bool due_ = false;  ///< the current step's note sounds from the next frame
  uint32_t take_ = 0;  ///< the armed or running take, 0 none
  bool capturing_ = false;
  int64_t captured_ = 0;  ///< output frames since the take began
  SpscQueue<TakeChunk> takes_;
  std::atomic<uint64_t> droppedChunks_{0};
};

}  // namespace zelo::platform::audio
