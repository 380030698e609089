// The effect unit's figures:
//   1. the chain's cost per second of audio with every section on (and with all off, the voice
//      alone), as times real time on one core: each iteration renders one second;
//   2. the store's render of a 4-bar loop with the echo's tail to a WAV file (REffekt(path, -123)),
//      in milliseconds.
// Run: zelo_bench_tools_effects [google benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/EffectChain.h"
#include "platform/audio/MixEngine.h"
#include "platform/audio/SoundFiles.h"
#include "platform/audio/WaveWriter.h"
#include "platform/engine/ZeloEngine.h"

using namespace zelo::platform;
using audio::EffectParam;

namespace {

constexpr int kRate = 44100;
constexpr int kBarFrames = 75600;

/// A loop of `bars` bars: a chord with a little noise, at about -12 dBFS.
std::vector<int16_t> Loop(int bars) {
  std::vector<int16_t> pcm(static_cast<size_t>(bars) * kBarFrames * 2);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> noise(-1, 1);
  for (size_t i = 0; i < pcm.size() / 2; ++i) {
    const double x = 2 * 3.14159265358979 * 110.0 * static_cast<double>(i) / kRate;
    const float v = static_cast<float>(0.12 * std::sin(x) + 0.08 * std::sin(1.5 * x) + 0.05 * std::sin(2.52 * x) +
                                       0.02 * noise(rng));
    pcm[2 * i] = static_cast<int16_t>(v * 32767);
    pcm[2 * i + 1] = static_cast<int16_t>(-v * 32767);
  }
  return pcm;
}

/// The engine's values of a busy setting: every section on, the faders away from their ends.
const std::vector<std::pair<EffectParam, int32_t>>& AllOn() {
  static const std::vector<std::pair<EffectParam, int32_t>> v = {
      {EffectParam::FilterLed, 1},     {EffectParam::EchoLed, 1},        {EffectParam::RoboLed, 1},
      {EffectParam::DistortionLed, 1}, {EffectParam::VolLed, 1},         {EffectParam::CutOff, 12000},
      {EffectParam::Resonance, 8000},  {EffectParam::OverDrive, 20000},  {EffectParam::EchoTime, 20000},
      {EffectParam::FeedBack, 12000},  {EffectParam::EchoVolume, 16000}, {EffectParam::RobotColor, 20000},
      {EffectParam::RobotVolume, 16000}, {EffectParam::Distortion1, 6000}, {EffectParam::Distortion2, 10000},
      {EffectParam::LoopMode, 1}};
  return v;
}

void ChainSecond(benchmark::State& state, bool sections) {
  const std::vector<int16_t> pcm = Loop(2);
  audio::EffectUnit unit;
  if (sections)
    for (auto [p, v] : AllOn()) unit.Set(p, v);
  unit.Set(EffectParam::LoopMode, 1);
  unit.Set(EffectParam::Taste, 14);  // off the recorded pitch: the interpolation works
  unit.Load({reinterpret_cast<const uint8_t*>(pcm.data()), static_cast<int64_t>(pcm.size() / 2), nullptr});
  unit.Start();
  std::vector<float> out(static_cast<size_t>(audio::kMaxBlockFrames) * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += audio::kMaxBlockFrames) {
      unit.Process(out.data(), std::min(audio::kMaxBlockFrames, kRate - done), 1.0);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // One iteration is one second of sound: iterations per second are times real time.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ChainEverySectionOn(benchmark::State& state) { ChainSecond(state, true); }
void BM_ChainVoiceAlone(benchmark::State& state) { ChainSecond(state, false); }

void BM_RenderFourBarLoopWithEchoTail(benchmark::State& state) {
  const std::string folder = std::filesystem::temp_directory_path().string() + "/zelo_bench_effects/";
  std::filesystem::create_directories(folder);
  const std::string sound = folder + "loop.wav";
  const std::string target = folder + "render.wav";
  EngineOptions o;
  o.device = AudioDevice::Manual;
  o.tempFolder = folder;
  ZeloEngine engine(o);
  {
    // The loop as an own file, as a user sample is.
    const std::vector<int16_t> pcm = Loop(4);
    audio::WaveWriter w(sound);
    w.Write(pcm.data(), static_cast<int64_t>(pcm.size() / 2));
    w.Finish();
  }
  for (auto [p, v] : AllOn()) engine.REffekt(audio::kEffectParamNames[static_cast<int>(p)], v);
  if (engine.RWaveLaden(sound, 0, nullptr, 0, 0) != -1) state.SkipWithError("the loop did not load");
  int64_t frames = 0;
  for (auto _ : state) {
    if (engine.REffekt(target, -123) != -1) state.SkipWithError("the render failed");
    frames = audio::SoundFileBytes(target) / 4;
  }
  state.counters["seconds_written"] = static_cast<double>(frames) / kRate;
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ChainEverySectionOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainVoiceAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFourBarLoopWithEchoTail)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
