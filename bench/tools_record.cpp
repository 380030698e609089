// The recorder's figure: frames lost between the input and the take's file (goal 0). The song
// and a capture file are rendered on a thread of their own at four times the sound card's pace
// (blocks of 512 frames), while the UI thread stays blocked, as it is behind a modal dialog or
// a long page change; one iteration records 30 s of input.
// Run: zelo_bench_tools_record [google benchmark options]
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/MixEngine.h"
#include "platform/audio/Recorder.h"

using namespace zelo::platform;

namespace {

std::string Temp(const std::string& name) {
  const char* t = std::getenv("TMPDIR");
  return std::string(t ? t : "/tmp") + "/" + name;
}

void RecordWithTheUiBlocked(benchmark::State& state) {
  constexpr int kRate = 44100, kSeconds = 30, kPace = 4;
  const std::string input = Temp("zelo_bench_input.wav"), take = Temp("zelo_bench_take.wav");
  {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(input.c_str(), SFM_WRITE, &info);
    std::vector<int16_t> pcm(static_cast<size_t>(kRate) * kSeconds * 2);
    for (size_t i = 0; i < pcm.size() / 2; ++i)
      pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 330 * static_cast<double>(i) / kRate));
    sf_writef_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size() / 2));
    sf_close(f);
  }
  uint64_t dropped = 0;
  double speed = 0;
  for (auto _ : state) {
    EngineOptions o;
    o.device = AudioDevice::Manual;
    audio::MixEngine engine(o);
    engine.BeginRecording(take, input);
    engine.Start(0);
    engine.SetHorizon(int64_t{kRate} * kSeconds * 4 * 2);
    const auto begin = std::chrono::steady_clock::now();
    std::thread render([&] {
      std::vector<int16_t> out(512 * 2);
      const auto start = std::chrono::steady_clock::now();
      for (int64_t done = 0; done < int64_t{kRate} * kSeconds; done += 512) {
        engine.RenderManual(out.data(), 512);
        std::this_thread::sleep_until(start + std::chrono::microseconds((done + 512) * 1000000 / (kRate * kPace)));
      }
    });
    // The UI thread is held up the whole time.
    render.join();
    speed = kSeconds / std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    engine.EndRecording();
    dropped += engine.Recording().DroppedFrames();
  }
  state.counters["dropped_frames"] = static_cast<double>(dropped);
  state.counters["input_x_realtime"] = speed;
  std::remove(input.c_str());
  std::remove(take.c_str());
}
BENCHMARK(RecordWithTheUiBlocked)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
