// The time stretcher's figures:
//   1. the offline render of a 4-bar loop at 120 beats per minute to 140 (Rubber Band R3, the
//      loop's seam in context), as times real time: seconds of audio per second of work;
//   2. the looped audition: the longest device callback of 512 frames while the worker stretches
//      (the audio thread only copies from the ring), the worker's longest piece of work, and
//      the blocks in which the ring ran dry.
// Run: zelo_bench_tools_stretch [google benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/MixEngine.h"
#include "platform/audio/Stretcher.h"

using namespace zelo::platform;

namespace {

constexpr int kRate = 44100;
constexpr int kBar120 = 88200;  // frames of one bar at 120 beats per minute

/// A drum-like loop: a kick and a hat on every beat and a chord under them.
std::vector<int16_t> Loop(int frames) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> noise(-1, 1);
  for (int i = 0; i < frames; ++i) {
    const int inBeat = i % (kBar120 / 4);
    const double t = static_cast<double>(i) / kRate;
    double v = 0.1 * std::sin(2 * 3.14159265 * 220 * t) + 0.06 * std::sin(2 * 3.14159265 * 330 * t);
    v += 0.5 * std::exp(-inBeat / 2000.0) * std::sin(2 * 3.14159265 * 60 * inBeat / kRate);
    v += 0.2 * std::exp(-inBeat / 300.0) * noise(rng);
    pcm[2 * static_cast<size_t>(i)] = pcm[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(v * 20000);
  }
  return pcm;
}

void OfflineRender4Bars(benchmark::State& state) {
  const std::vector<int16_t> loop = Loop(4 * kBar120);
  const audio::SoundView sound{reinterpret_cast<const uint8_t*>(loop.data()), 4 * kBar120, nullptr};
  const int64_t target = 4 * 75600;
  double seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    int64_t frames = 0;
    audio::StretchOffline(sound, target, audio::StretchEnds::Loop, [&](const float*, int64_t n) {
      frames += n;
      return true;
    });
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    benchmark::DoNotOptimize(frames);
  }
  state.counters["x_realtime"] = static_cast<double>(state.iterations()) * target / kRate / seconds;
}
BENCHMARK(OfflineRender4Bars)->Unit(benchmark::kMillisecond)->Iterations(3);

void AuditionCallback512(benchmark::State& state) {
  EngineOptions o;
  o.device = AudioDevice::Manual;
  audio::MixEngine engine(o);
  const std::vector<int16_t> loop = Loop(4 * kBar120);
  const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zelo_bench_loop.raw";
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(loop.data(), 2, loop.size(), f);
    std::fclose(f);
  }
  engine.SetStretch("StretchMode", 1);
  engine.SetStretch("StretchRegler", static_cast<int32_t>(std::lround(120.0 * 16384 / 140)));
  engine.SetEffect("LoopMode", 1);
  audio::PlayRequest r;
  r.location = audio::kLocationOwnFile;
  r.file = file;
  engine.LoadStretch(r);
  std::vector<int16_t> out(512 * 2);
  int64_t worst = 0;
  for (auto _ : state) {
    // One second of callbacks at the sound card's pace: a block every 11.6 ms.
    for (int b = 0; b < 86; ++b) {
      const auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(11610);
      const auto begin = std::chrono::steady_clock::now();
      engine.RenderManual(out.data(), 512);
      worst = std::max<int64_t>(worst, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           std::chrono::steady_clock::now() - begin).count());
      std::this_thread::sleep_until(due);
    }
  }
  state.counters["worst_callback_us"] = static_cast<double>(worst) / 1000.0;
  state.counters["worker_worst_piece_us"] = static_cast<double>(engine.Stretch().WorstWorkNanos()) / 1000.0;
  state.counters["starved_blocks"] = static_cast<double>(engine.Stretch().Starved());
  engine.StopStretch();
  std::remove(file.c_str());
}
BENCHMARK(AuditionCallback512)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
