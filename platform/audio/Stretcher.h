#pragma once
// The time stretcher: a sound played faster or slower at its own pitch, with Rubber Band's
// finer engine. Two ways in:
//   StretchOffline  renders a whole sound to an exact length on the calling thread (the
//                   render of a stored or converted sample; never the audio thread).
//   StretchVoice    plays a sound through the stretcher while the user listens: a worker
//                   thread runs the stretcher ahead of the sound card into a fixed ring, the
//                   audio thread only copies out of it (and clicks the metronome). The ratio
//                   may change while it plays.
// Ratios are output length over input length: 0.857 makes a loop at 120 beats per minute
// play at 140. The figures and the reasons are in docs/stretch-and-record.md.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SpscQueue.h"

namespace RubberBand {
class RubberBandStretcher;
}

namespace zelo::platform::audio {

/// "StretchRegler" holds the ratio times this.
inline constexpr int32_t kStretchUnity = 16384;
/// The ratios the stretcher accepts; the page keeps within 0.5 to 1.5 (two thirds to twice
/// the tempo), the engine clamps anything else to these.
inline constexpr double kStretchRatioMin = 0.25;
inline constexpr double kStretchRatioMax = 4.0;

/// The length a sound of `sourceFrames` has after stretching by `regler` / kStretchUnity. When
/// the target tempo is known (above 0) and the result lies within a twentieth of a beat of a
/// whole number of beats at that tempo, it is that whole number: the quantised ratio must not
/// leave a loop a few frames short of its bars.
int64_t StretchTargetFrames(int64_t sourceFrames, int32_t regler, int32_t targetBpm);

/// How the ends of a sound are treated by an offline render.
enum class StretchEnds : uint8_t {
  Once,  ///< the sound starts from and ends in silence
  Loop,  ///< the sound is a loop: its end runs on into its start, so the seam stays clean
};

/// Receives the rendered frames (interleaved stereo floats, full scale 1.0); false stops the
/// render.
using StretchSink = std::function<bool(const float* stereo, int64_t frames)>;

/// Stretches `sound` to exactly `targetFrames` frames at its pitch, handing the output to
/// `sink` in pieces. Runs on the calling thread, never the audio thread. False when the sound
/// is empty, the length is not positive, or the sink refused.
bool StretchOffline(const SoundView& sound, int64_t targetFrames, StretchEnds ends, const StretchSink& sink);

/// A fixed ring of stereo float frames with one writer thread and one reader thread; Write
/// and Read move what fits and say how much moved, never wait and never allocate. Positions
/// count every frame ever written, so the reader can skip to a position the writer named.
class FrameRing {
 public:
  explicit FrameRing(int64_t capacityFrames);
  int64_t Write(const float* stereo, int64_t frames) noexcept;  ///< writer thread
  int64_t Read(float* stereo, int64_t frames) noexcept;         ///< reader thread
  /// Reader thread: drops what lies before `position` (a position the writer reported).
  void SkipTo(int64_t position) noexcept;
  int64_t WritePosition() const noexcept { return head_.load(std::memory_order_acquire); }
  int64_t Available() const noexcept;
  int64_t Space() const noexcept { return capacity_ - Available(); }
  int64_t Capacity() const noexcept { return capacity_; }

 private:
  void Transfer(int64_t position, float* outside, int64_t frames, bool intoRing) noexcept;
  std::vector<float> data_;
  int64_t capacity_;
  alignas(64) std::atomic<int64_t> head_{0};
  alignas(64) std::atomic<int64_t> tail_{0};
};

class StretchVoice {
 public:
  /// Frames the worker keeps ready ahead of the sound card (186 ms): what a ratio change
  /// waits before it is heard, and how long the worker may be held up without a gap.
  static constexpr int64_t kRingFrames = 8192;

  StretchVoice();
  ~StretchVoice();
  StretchVoice(const StretchVoice&) = delete;
  StretchVoice& operator=(const StretchVoice&) = delete;

  // --- UI thread ------------------------------------------------------------------------
  /// Plays `sound` from its start (looping while `loop`), replacing what played. The voice
  /// takes one count of the sound's owner (the caller counted it up) and lets it go later.
  void Play(const SoundView& sound, bool loop);
  /// Ends the sound at once; returns when the worker no longer reads the sound.
  void Stop();
  void SetRatio(double ratio);
  void SetLoop(bool loop);
  /// True from a Play until a sound played once has been heard to its end, or a Stop.
  bool Playing() const;
  /// Clicks `click` on every beat at `bpm`, counted from the start of the stretched sound;
  /// the voice takes one count of its owner as for Play.
  void StartMetronome(const SoundView& click, int32_t bpm);
  void StopMetronome();
  bool MetronomeOn() const { return metroOn_; }

  // --- Audio thread ---------------------------------------------------------------------
  /// Adds the stretched sound and the metronome to `out` (interleaved stereo).
  void Mix(float* out, int frames) noexcept;

  // --- Any thread: measurement ----------------------------------------------------------
  /// Frames ready in the ring.
  int64_t Buffered() const { return ring_.Available(); }
  /// True while a Play waits for the worker or the worker still feeds the stretcher (a sound
  /// played once stops at its end): more frames are to come.
  bool Feeding() const {
    return requested_.load(std::memory_order_acquire) != runSerial_.load(std::memory_order_acquire) ||
           running_.load(std::memory_order_acquire);
  }
  /// Blocks in which the ring ran dry while a sound played, after its first frame (goal 0).
  uint64_t Starved() const { return starved_.load(std::memory_order_relaxed); }
  /// The longest time the worker spent on one piece of the stretcher, in nanoseconds.
  int64_t WorstWorkNanos() const { return worstWork_.load(std::memory_order_relaxed); }

 private:
  struct Request {
    SoundView sound;
    bool loop = false;
  };
  struct MetroCommand {
    bool on = false;
    SoundView click;
    double beatFrames = 0;
  };
  void WorkerLoop();
  /// Worker: runs the stretcher until the ring is full or the sound ended; false when there
  /// was nothing to do.
  bool Produce();
  void BeginRun(uint64_t serial);
  static void Release(SoundView& s) noexcept;

  FrameRing ring_;
  std::unique_ptr<RubberBand::RubberBandStretcher> stretcher_;  ///< worker thread only

  // UI thread to worker.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable taken_;  ///< the worker took a request
  Request pending_;
  uint64_t requestSerial_ = 0;
  bool quit_ = false;
  std::atomic<double> ratio_{1.0};
  std::atomic<bool> loop_{false};
  std::atomic<bool> playing_{false};  ///< set by Play, cleared by Stop
  /// The serial of the last Play or Stop: the audio thread hears only the run of that serial,
  /// so a stop is silent at once, before the worker has even seen it.
  std::atomic<uint64_t> requested_{0};

  // Worker state.
  uint64_t takenSerial_ = 0;
  Request current_;
  int64_t sourcePos_ = 0;
  int64_t dropFrames_ = 0;
  bool inputEnded_ = false;
  double appliedRatio_ = 1.0;
  std::vector<float> inLeft_, inRight_, outLeft_, outRight_, interleaved_;

  // Worker to audio thread: the run the worker feeds and where in the ring it begins.
  std::atomic<int64_t> runStart_{0};
  std::atomic<uint64_t> runSerial_{0};
  std::atomic<bool> running_{false};  ///< the worker feeds a sound (not yet ended)
  uint64_t heardSerial_ = 0;          ///< audio thread: the run it plays
  bool heardAny_ = false;             ///< audio thread: the run has delivered a frame
  std::atomic<uint64_t> starved_{0};
  std::atomic<int64_t> worstWork_{0};

  // Metronome: UI thread to audio thread.
  SpscQueue<MetroCommand> metroCommands_{16};
  bool metroOn_ = false;  ///< UI thread
  MetroCommand metro_;    ///< audio thread
  double metroPhase_ = 0;
  int64_t clickPos_ = -1;
  std::vector<float> readBuffer_;

  std::thread worker_;
};

}  // namespace zelo::platform::audio
