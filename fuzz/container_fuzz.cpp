// Fuzzes the reads of sample bytes: a catalogue whose locations, offsets, sizes and own files
// come from the input, a main container and a cache whose bytes are the input, reads at fuzzed
// lengths and offsets (through to the cache, and from own files), the copies the engine plays
// from, and the container shrinking between reads as a failing medium or another program does.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "library/Container.h"
#include "library/Katalog.h"
#include "platform/MappedFile.h"
#include "platform/audio/SoundFiles.h"

namespace {

// Takes the input a value at a time; zeros once it is used up.
struct Leser {
  const uint8_t* data;
  size_t size, pos = 0;
  uint32_t Zahl(int bytes) {
    uint32_t v = 0;
    for (int b = 0; b < bytes; ++b) v = (v << 8) | (pos < size ? data[pos++] : 0u);
    return v;
  }
};

void Schreiben(const std::string& pfad, const uint8_t* data, size_t size) {
  std::ofstream(pfad, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string ordner = [] {
    char muster[] = "/tmp/zelo_fuzz_containerXXXXXX";
    const char* o = ::mkdtemp(muster);
    return std::string(o ? o : "/tmp") + "/";
  }();
  const std::string haupt = ordner + "container", cache = ordner + "flint20", eigene = ordner + "eigen.wav";
  Schreiben(haupt, data, size);
  Schreiben(cache, data, size / 2);
  Schreiben(eigene, data, size / 3);

  Leser l{data, size};
  static zelo::library::Katalog k;
  static constexpr int16_t kOrte[] = {0, 1, 2, 3, 6, 9, 99, 7, -1};
  const std::string dateien[] = {eigene, ordner + "fehlt.wav", ordner, "/dev/zero"};
  for (int s = 1; s <= 8; ++s) {
    const auto i = static_cast<size_t>(s);
    k.SampleOrt[i] = kOrte[l.Zahl(1) % std::size(kOrte)];
    k.SampleOffset[i] = static_cast<int32_t>(l.Zahl(4));
    k.SampleGroesse[i] = static_cast<int32_t>(l.Zahl(4));
    k.SampleDatei[i] = k.SampleOrt[i] == 99 ? dateien[l.Zahl(1) % std::size(dateien)] : std::string();
  }

  zelo::library::Containerdateien c;
  c.ContainerOeffnen(k, haupt, cache, ordner);
  zelo::platform::audio::SoundFiles sounds;
  std::vector<uint8_t> puffer(4096);
  for (int n = 0; n < 16 && l.pos < size; ++n) {
    const int s = static_cast<int>(l.Zahl(1) % 10);  // 9 is a slot never set
    const auto laenge = static_cast<int32_t>(l.Zahl(2) % (puffer.size() + 1));
    const auto versatz = static_cast<int32_t>(l.Zahl(4));
    const int32_t gelesen = c.SampleLesen(k, s, puffer.data(), laenge, versatz);
    if (gelesen < 0 || gelesen > std::max(laenge, 0)) std::abort();

    // What the engine plays is copied from the file as it is now: a shrunk container gives a
    // shorter copy or none, never a fault.
    if (const zelo::platform::MappedFile* f = c.FuerOrt(k.SampleOrt[static_cast<size_t>(s)]))
      (void)sounds.GetSlice(*f, k.SampleOffset[static_cast<size_t>(s)], l.Zahl(3));
    if (l.Zahl(1) % 4 == 0 && ::truncate(haupt.c_str(), static_cast<off_t>(l.Zahl(2) % (size + 1))) != 0) std::abort();
  }
  c.ContainerSchliessen();
  return 0;
}
