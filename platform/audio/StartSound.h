#pragma once
// The start sound, played like the system's sound player would: asynchronously, on an output
// of its own, before the engine is up. UI thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelo::platform {

/// The most bytes a start sound file may have, and the most frames of it that play.
inline constexpr int64_t kStartSoundLimit = int64_t{16} << 20;
inline constexpr size_t kStartSoundFrames = size_t{30} * 44100;

/// The start sound's 16-bit stereo frames at 44.1 kHz from a sound file's bytes, at most
/// kStartSoundFrames; empty when the bytes are no sound. Never reads past `size`.
std::vector<int16_t> StartSoundFrames(const uint8_t* data, size_t size);

class StartSound {
 public:
  StartSound() = default;
  ~StartSound();
  StartSound(const StartSound&) = delete;
  StartSound& operator=(const StartSound&) = delete;

  /// Starts playing a WAV file; false when it cannot be read or no output opens.
  bool Play(const std::string& path);
  void Stop();
  bool Playing() const;

 private:
  uint32_t device_ = 0;
};

}  // namespace zelo::platform
