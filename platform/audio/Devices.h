#pragma once
// Output devices and the recording input. Each output calls the render function from its own
// real-time thread with a block of interleaved 16-bit stereo frames at 44.1 kHz to fill; the
// input hands each captured block on from SDL's capture thread. This is the only file that
// knows SDL.

#include <cstdint>
#include <memory>

namespace zelo::platform::audio {

/// Fills `frames` stereo frames; called on the device's thread.
using RenderFn = void (*)(void* user, int16_t* out, int frames);

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  /// Frames per callback.
  virtual int BlockFrames() const = 0;
};

/// The SDL output at 44,100 Hz, 16-bit stereo, `blockFrames` a callback; null when none opens.
std::unique_ptr<OutputDevice> OpenSdlOutput(RenderFn render, void* user, int blockFrames);
/// Takes `frames` captured stereo frames; called on the capture thread.
using CaptureFn = void (*)(void* user, const int16_t* in, int frames);

class CaptureDevice {
 public:
  virtual ~CaptureDevice() = default;
  /// Frames per callback, as SDL granted them.
  virtual int BlockFrames() const = 0;
  /// True once the device stopped delivering (unplugged, taken away by the system).
  virtual bool Lost() const = 0;
};

/// The default capture device at 44,100 Hz, 16-bit stereo; null when none opens.
std::unique_ptr<CaptureDevice> OpenSdlCapture(CaptureFn take, void* user, int blockFrames);

/// No output: a thread renders and discards blocks at the pace of the system clock.
std::unique_ptr<OutputDevice> OpenNullOutput(RenderFn render, void* user, int blockFrames);

}  // namespace zelo::platform::audio
