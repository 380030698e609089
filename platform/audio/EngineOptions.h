#pragma once
// How the engine is set up: which output it plays to, its temp folder and its clock. The
// mixing engine reads these; the engine's call contract (platform/engine) passes them down.

#include <string>

namespace zelo::platform {

class Clock;

/// Where the engine sends its output.
enum class AudioDevice {
  Sdl,     ///< the SDL output device; falls back to Null when none opens
  Null,    ///< no output, clocked by the system clock
  Manual,  ///< no output, clocked by the test (audio::MixEngine::RenderManual)
};

struct EngineOptions {
  AudioDevice device = AudioDevice::Sdl;
  std::string tempFolder;  ///< ends with "/"
  Clock* clock = nullptr;
};

}  // namespace zelo::platform
