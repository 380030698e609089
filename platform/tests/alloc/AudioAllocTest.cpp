// The audio thread never allocates: this program replaces the global allocator, counts every
// allocation made while the mix renders (the manual device renders on the calling thread, in
// the same code the device's thread runs), and drives the engine through what a session does
// to it in between: voices start and stop, volume, pan, master, tempo, the drum effects and
// the effect unit with every section on; and an export, whose worker thread renders the same
// mix into a file.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <new>
#include <thread>

#include "platform/tests/AudioProben.h"

namespace {

thread_local bool tMischt = false;
std::atomic<long> gImMixAngelegt{0};
// While set, every allocation on another thread than the test's counts: the export's worker.
std::atomic<bool> gExportZaehlt{false};
const std::thread::id gTestThread = std::this_thread::get_id();

bool Zaehlt() {
  return tMischt || (gExportZaehlt.load(std::memory_order_relaxed) && std::this_thread::get_id() != gTestThread);
}

void* Anlegen(std::size_t n) {
  if (Zaehlt()) gImMixAngelegt.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* AnlegenAusgerichtet(std::size_t n, std::align_val_t a) {
  if (Zaehlt()) gImMixAngelegt.fetch_add(1, std::memory_order_relaxed);
  const auto al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Anlegen(n); }
void* operator new[](std::size_t n) { return Anlegen(n); }
void* operator new(std::size_t n, std::align_val_t a) { return AnlegenAusgerichtet(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AnlegenAusgerichtet(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace zelo::platform::klangtest {
namespace {

class AudioAllocTest : public AudioEngineTest {
 protected:
  /// Renders like Render, the frames counted as the audio thread's.
  void Mischen(int frames) {
    Pcm out(static_cast<size_t>(frames) * 2);
    tMischt = true;
    for (int done = 0; done < frames;) {
      const int n = std::min(frames - done, 300);
      engine_.Mix().RenderManual(out.data() + static_cast<size_t>(done) * 2, n);
      done += n;
    }
    tMischt = false;
  }
};

TEST_F(AudioAllocTest, TheMixNeverAllocates) {
  // The count sees an allocation made while the mix is marked.
  tMischt = true;
  int* volatile p = new int(1);  // volatile: the pair may not be left out
  delete p;
  tMischt = false;
  ASSERT_EQ(gImMixAngelegt.exchange(0), 1);

  Container c({Constant(20000, 8000, 8000), Sine(30000, 440, 9000), Constant(5000, -3000, 3000)});
  for (int k = 0; k < 16; ++k) ASSERT_TRUE(Play(c, static_cast<size_t>(k % 3), {k, 100 * k, 0, 0, 256}));
  StartMix();
  Mischen(4000);
  // Changes while it plays.
  for (int k = 0; k < 16; ++k) {
    engine_.ASetFader(k, 1000 + 2000 * k);
    engine_.AMitte(k, k % 3);
  }
  engine_.ALautSet(20000);
  engine_.ASetPitch(150);
  for (const char* d : {"DFilterLed", "DEchoLed", "DDistortionLed"}) engine_.RDrum(d, 1, 0);
  ASSERT_TRUE(Play(c, 1, {3, 5000, 0, 0, 300}));
  Mischen(6000);
  // The effect unit with every section on, keys changing.
  for (const char* led : {"FilterLed", "EchoLed", "RoboLed", "DistortionLed", "VolLed", "LoopMode"})
    engine_.REffekt(led, 1);
  for (const char* f : {"CutOff", "Resonance", "OverDrive", "EchoTime", "FeedBack", "RobotColor", "RobotVolume",
                        "Distortion1", "Distortion2", "SampleVolume"})
    engine_.REffekt(f, 12000);
  ASSERT_EQ(engine_.RWaveLaden("", 0, c.File(), c.Offset(1), c.Size(1)), -1);
  Mischen(5000);
  for (int taste : {0, 24, 12}) {
    engine_.REffekt("Taste", taste);
    Mischen(2000);
  }
  // A stop, and a new start.
  engine_.AStop();
  engine_.RWaveStop();
  Mischen(2000);
  ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}));
  StartMix();
  Mischen(3000);
  EXPECT_EQ(gImMixAngelegt.load(), 0) << "allocations while the mix rendered";
}

TEST_F(AudioAllocTest, AnExportsWorkerNeverAllocates) {
  Container c({Constant(20000, 8000, 8000), Sine(30000, 440, 9000)});
  for (int k = 0; k < 8; ++k) ASSERT_TRUE(Play(c, static_cast<size_t>(k % 2), {k, 3000 * k, 0, 0, 256}));
  for (const char* d : {"DFilterLed", "DEchoLed", "DDistortionLed"}) engine_.RDrum(d, 1, 0);
  // Long enough that the worker fills and flushes its file buffer many times over.
  const int64_t laenge = 400000;
  ASSERT_EQ(engine_.AExport(zelo::test::FreshHome() + "export.wav", laenge * 4), -1);
  gExportZaehlt = true;
  StartMix();
  for (int i = 0; i < 20000 && engine_.Mix().TimeFrames() < laenge + 1000; ++i) {
    Mischen(300);  // the muted device goes on rendering meanwhile
    if (i % 50 == 0) engine_.ASetFader(i % 8, 1000 + i);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  gExportZaehlt = false;
  EXPECT_GE(engine_.Mix().TimeFrames(), laenge);
  engine_.AStop();
  ASSERT_EQ(engine_.AExport("", 0), -1);
  EXPECT_EQ(gImMixAngelegt.load(), 0) << "allocations while the export rendered";
}

}  // namespace
}  // namespace zelo::platform::klangtest
