// The sound generator's figures:
//   1. the pattern player with the matrix page's whole effect set on (filter, echo, distortion,
//      output volume), a note on every step over the rows, as times real time on one core:
//      each iteration renders one second in blocks of 512 frames;
//   2. the same with legato and the song at tempo 160 (the glide and the rate at work);
//   3. the same with the distortion off (the section whose oversampling costs most);
//   4. storing a pattern of four patterns (REffekt(path, -123): a pass in, four bars kept), in
//      milliseconds.
// Run: zelo_bench_tools_generator [google benchmark options]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/MappedFile.h"
#include "platform/audio/EffectChain.h"
#include "platform/audio/PatternPlayer.h"
#include "platform/engine/ZeloEngine.h"

using namespace zelo::platform;
using audio::EffectParam;

namespace {

constexpr int kSecond = 44100;

/// A plucked tone of 0.4 s on A (220 Hz), dying away: what the kit's one-shots are like.
std::vector<int16_t> Pluck() {
  std::vector<int16_t> pcm(static_cast<size_t>(0.4 * kSecond) * 2);
  for (size_t i = 0; i < pcm.size() / 2; ++i) {
    const double t = static_cast<double>(i) / kSecond;
    const double v = 0.5 * std::exp(-t * 9) * (std::sin(2 * 3.14159265358979 * 220 * t) + 0.3 * std::sin(6.28318530718 * 660 * t));
    pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(std::lrint(v * 32767));
  }
  return pcm;
}

/// The matrix page's set: its four sections on, the faders off their ends.
constexpr std::pair<EffectParam, int32_t> kMatrixSet[] = {
    {EffectParam::FilterLed, 1},    {EffectParam::EchoLed, 1},       {EffectParam::DistortionLed, 1},
    {EffectParam::VolLed, 1},       {EffectParam::CutOff, 9000},     {EffectParam::Resonance, 14000},
    {EffectParam::OverDrive, 22000}, {EffectParam::EchoTime, 18000}, {EffectParam::FeedBack, 15000},
    {EffectParam::Distortion1, 9000}, {EffectParam::Distortion2, 12000}};

void PatternSecond(benchmark::State& state, int style, double rate, bool distortion = true) {
  const std::vector<int16_t> pcm = Pluck();
  audio::EffectUnit unit;
  for (auto [p, v] : kMatrixSet) unit.Set(p, v);
  unit.Set(EffectParam::DistortionLed, distortion ? 1 : 0);
  for (int i = 0; i < audio::kNoteEntries; ++i) unit.Pattern().SetNote(i, 1 + (i * 5) % audio::kPatternRows);
  unit.Pattern().SetPatterns(4);
  unit.SetStyle(style);
  unit.Load({reinterpret_cast<const uint8_t*>(pcm.data()), static_cast<int64_t>(pcm.size() / 2), nullptr}, true);
  unit.PlayMatrix(0);
  unit.Start();
  std::vector<float> out(static_cast<size_t>(audio::kMaxBlockFrames) * 2);
  for (auto _ : state) {
    for (int done = 0; done < kSecond; done += audio::kMaxBlockFrames) {
      unit.Process(out.data(), std::min(audio::kMaxBlockFrames, kSecond - done), rate);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // One iteration is one second of sound: iterations per second are times real time.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PatternWithTheMatrixSet(benchmark::State& state) { PatternSecond(state, 0, 1.0); }
void BM_PatternLegatoAtTempo160(benchmark::State& state) { PatternSecond(state, 1, 160.0 / 140.0); }
void BM_PatternWithoutDistortion(benchmark::State& state) { PatternSecond(state, 0, 1.0, false); }

void BM_StoreFourPatterns(benchmark::State& state) {
  const std::string folder = std::filesystem::temp_directory_path().string() + "/zelo_bench_generator/";
  std::filesystem::create_directories(folder);
  EngineOptions o;
  o.device = AudioDevice::Manual;
  o.tempFolder = folder;
  ZeloEngine engine(o);
  {
    const std::vector<int16_t> pcm = Pluck();
    std::FILE* f = std::fopen((folder + "pluck.raw").c_str(), "wb");
    if (f) {
      std::fwrite(pcm.data(), 2, pcm.size(), f);
      std::fclose(f);
    }
  }
  MappedFile raw;
  if (!raw.Open(folder + "pluck.raw", MapMode::ReadOnly)) state.SkipWithError("no sound");
  engine.RWavToTemp("", engine.AGetString(14), 0, &raw, 0, static_cast<int64_t>(Pluck().size() * 2), 0);
  for (auto [p, v] : kMatrixSet) engine.REffekt(audio::kEffectParamNames[static_cast<int>(p)], v);
  for (int i = 0; i < audio::kNoteEntries; ++i) engine.RWaveParam(100 + i, 1 + (i * 7) % audio::kPatternRows);
  engine.RWaveParam(164, 4);
  engine.REffekt("PlayMatrix", 0);
  for (auto _ : state)
    if (engine.REffekt(folder + "store.wav", -123) != -1) state.SkipWithError("the store failed");
  state.counters["bars_written"] = 4;
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_PatternWithTheMatrixSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternLegatoAtTempo160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternWithoutDistortion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFourPatterns)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
