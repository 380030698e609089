#pragma once
// The recorder: sound from the input goes through a fixed lock-free ring to a writer thread
// that writes the take with libsndfile, so a busy UI thread never costs a frame. The input is
// the capture device, or a WAV file played as if it came from the sound card (the render
// thread hands its frames on in step with the song, so the take lines up with no latency).
// The take begins with the first frame of the song's run after the start; a capture device's
// frames are shifted by the latency between output and input.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sndfile.h>

#include "platform/audio/Stretcher.h"

namespace zelo::platform::audio {

class CaptureDevice;

/// ARecTimer's and ARecStop's flag: the take ended by itself (the input went away, the disk
/// filled). What was recorded until then is in the file.
inline constexpr int32_t kRecProblem = 0x10;

class Recorder {
 public:
  Recorder();
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // --- UI thread ------------------------------------------------------------------------
  /// Opens the input and the take's file and starts the writer. The input is `captureFile`
  /// when it names a file (decoded here), else the capture device. Returns 0 when recording
  /// is impossible (no input, the file cannot be made), 2 when it works.
  int32_t Begin(const std::string& file, const std::string& captureFile, int outputLatencyFrames);
  /// Ends the take: the ring is written out, the file closed. Returns the flags (kRecProblem).
  int32_t End();
  bool Armed() const { return armed_.load(std::memory_order_acquire); }
  /// kRecProblem once the input was lost or the disk refused a write.
  int32_t Flags() const;
  /// 0..32767, the input's gain (16384 unity, the top twice that).
  void SetInputLevel(int32_t level);
  /// The largest input sample (0..32767) since the last call.
  int32_t TakeLevel() { return peak_.exchange(0, std::memory_order_acq_rel); }
  /// Frames that did not fit into the ring (the writer fell behind; goal 0).
  uint64_t DroppedFrames() const { return dropped_.load(std::memory_order_relaxed); }
  /// Frames written to the take's file so far.
  int64_t WrittenFrames() const { return written_.load(std::memory_order_relaxed); }
  /// Latency the device's frames are shifted by (0 for a capture file).
  int64_t LatencyFrames() const { return latency_; }

  // --- The render thread ----------------------------------------------------------------
  /// Called after each output block of `frames` frames; `songRuns` is true while the run that
  /// the take belongs to plays. The first such block starts the take; a capture file hands
  /// on its next frames now.
  void OnOutput(int frames, bool songRuns) noexcept;

 private:
  static void FromDevice(void* self, const int16_t* in, int frames);
  /// Capture thread or render thread: into the ring, with the gain and the meter.
  void Take(const int16_t* in, int frames) noexcept;
  void WriterLoop();

  FrameRing ring_;
  std::unique_ptr<CaptureDevice> device_;
  std::vector<int16_t> captureFile_;  ///< interleaved stereo; empty with a device
  int64_t filePos_ = 0;               ///< render thread
  std::vector<float> takeBuffer_;     ///< the taking thread's scratch

  SNDFILE* file_ = nullptr;
  std::thread writer_;
  std::atomic<bool> armed_{false};
  std::atomic<bool> started_{false};  ///< the song's run began: frames count from here
  std::atomic<bool> stop_{false};
  std::atomic<bool> diskFull_{false};
  std::atomic<float> gain_{1.0f};
  std::atomic<int32_t> peak_{0};
  std::atomic<uint64_t> dropped_{0};
  std::atomic<int64_t> written_{0};
  int64_t latency_ = 0;
  std::atomic<int64_t> skip_{0};  ///< device frames still to drop for the latency
};

}  // namespace zelo::platform::audio
