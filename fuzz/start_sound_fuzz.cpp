// Fuzzes the start sound's reader: any bytes give at most half a minute of stereo frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/StartSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<int16_t> pcm = zelo::platform::StartSoundFrames(data, size);
  if (pcm.size() > 2 * zelo::platform::kStartSoundFrames || pcm.size() % 2 != 0) __builtin_trap();
  return 0;
}
