// The file dialogs' folder work: entering a folder of 10,000 sound files (read, stat, sort
// folders first and names without case) and filtering it anew when the file type changes.
// Each happens once per user action, never per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/ImGuiDateidialoge.h"

namespace {

std::string GrosserOrdner() {
  static const std::string ordner = [] {
    std::string o = std::filesystem::temp_directory_path().string() + "/zelo-bench-dialogs/";
    std::filesystem::remove_all(o);
    std::filesystem::create_directories(o);
    for (int i = 0; i < 10000; ++i) {
      const char* endung = i % 3 == 0 ? ".wav" : i % 3 == 1 ? ".ZUB" : ".mp3";
      std::ofstream(o + (i % 2 ? "Take " : "take ") + std::to_string(i * 7919 % 10000) + endung) << "x";
    }
    for (int i = 0; i < 50; ++i) std::filesystem::create_directories(o + "folder " + std::to_string(i));
    return o;
  }();
  return ordner;
}

void BM_OrdnerLesen(benchmark::State& state) {
  const std::string o = GrosserOrdner();
  for (auto _ : state) {
    auto e = zelo::dialogs::OrdnerLesen(o);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_OrdnerLesen)->Unit(benchmark::kMillisecond);

void BM_Filtern(benchmark::State& state) {
  const auto e = *zelo::dialogs::OrdnerLesen(GrosserOrdner());
  const auto filter = zelo::dialogs::FilterLesen("Sounds (*.zub, *.wav, *.mp3)|*.zub;*.wav;*.mp3");
  for (auto _ : state) {
    size_t n = 0;
    for (const auto& x : e) n += zelo::dialogs::PasstZuFilter(x.name, filter[0]);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_Filtern)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
