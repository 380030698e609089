// The MP3 byte check and the MP3 decoder over any bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/Kodierung.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zelo::io::IstMp3Daten(data, size);
  std::vector<int16_t> pcm;
  if (zelo::io::Mp3AusSpeicher(data, size, pcm) && pcm.size() % 2 != 0) __builtin_trap();
  return 0;
}
