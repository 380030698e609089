// Mix files: saving and loading a long song, saving with the user's own sounds embedded, and
// the autosave's stall of the UI thread (its longest single write between two frames).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "arrangement/Mixdatei.h"
#include "platform/Files.h"

namespace {

using namespace zelo;
namespace za = zelo::arrangement;

// Created once on the first call; every mix and own sound file goes here.
std::string Ordner() {
  static const std::string o = [] {
    std::string d = (std::filesystem::temp_directory_path() / "zelo-bench-mix/").string();
    std::filesystem::create_directories(d);
    return d;
  }();
  return o;
}

/// 16 tracks over 999 bars with 15,000 entries (one in five in the long form), and
/// `eigeneMB` megabytes of own sound files in ten files, each used on every track.
struct Song {
  // Samples 1, 2 and 100 are one-bar cache sounds. With eigeneMB > 0, ids 10200 to 10209 become
  // own files of eigeneMB × 104858 bytes each, so ten of them come to about eigeneMB × 1 MiB (20
  // gives 2,097,160 bytes per file).
  explicit Song(int eigeneMB = 0) : spuren(katalog) {
    for (int n : {1, 2, 100}) {
      katalog.SampleOrt[static_cast<size_t>(n)] = library::kOrtCache;
      katalog.SampleTakte[static_cast<size_t>(n)] = 1;
    }
    for (int f = 0; f < 10 && eigeneMB > 0; ++f) {
      const size_t s = static_cast<size_t>(10200 + f);
      katalog.SampleOrt[s] = library::kOrtEigeneDatei;
      katalog.SampleDatei[s] = Ordner() + "own" + std::to_string(f) + ".wav";
      katalog.SampleName[s] = "own " + std::to_string(f);
      katalog.SampleTakte[s] = 1;
      platform::WriteFileSafely(katalog.SampleDatei[s], std::string(static_cast<size_t>(eigeneMB) * 104858, 'w'));
    }
    katalog.BreitenBerechnen(50);
    spuren.PixelProTaktSetzen(50);
    int n = 0;
    for (int t = 0; t < za::kHoerbareSpuren; ++t)
      for (int i = 0; i < 15000 / za::kHoerbareSpuren + (t < 15000 % za::kHoerbareSpuren); ++i, ++n) {
        // With own sounds, every tenth entry on a track uses one of the ten own files, cycling
        // through them. All other entries alternate between samples 1 and 2 by the running count
        // n.
        const int sample = eigeneMB > 0 && i % 10 == 0 ? 10200 + (i / 10) % 10 : 1 + n % 2;
        const int32_t k = spuren.SampleSetzen(t, i * 136 / 8 * 8, sample);
        // A negative return means nothing was placed. Every fifth entry gets SchnittEnde 8, the
        // long form.
        if (k >= 0 && n % 5 == 0) spuren[t].Eintrag[static_cast<size_t>(k)].SchnittEnde = 8;
      }
  }
  za::Mixquelle Quelle() { return za::Mixquelle{spuren, katalog, kanaele, daten, "Zelo mix"}; }
  library::Katalog katalog;
  za::Spuren spuren;
  mixer::Kanaltabellen kanaele;
  za::Mixdaten daten;
};

void BM_MixSpeichern(benchmark::State& state) {
  auto song = std::make_unique<Song>();
  const std::string pfad = Ordner() + "long.mix";
  for (auto _ : state)
    if (!za::MixSpeichernNach(pfad, song->Quelle(), za::Einbettung::Ohne, platform::KeepBackup::Yes))
      state.SkipWithError("save failed");
  // Taken after the loop, from the last save.
  state.counters["bytes"] = static_cast<double>(platform::FileSize(pfad));
}
BENCHMARK(BM_MixSpeichern)->Unit(benchmark::kMillisecond);

void BM_MixLaden(benchmark::State& state) {
  auto song = std::make_unique<Song>();
  const std::string pfad = Ordner() + "long.mix";
  // Written once, outside the timing, with no backup. The load goes into a second Song so the
  // source stays untouched.
  za::MixSpeichernNach(pfad, song->Quelle(), za::Einbettung::Ohne, platform::KeepBackup::No);
  auto ziel = std::make_unique<Song>();
  text::Texte texte;
  platform::SilentDialogs dialoge;
  library::Registrierung reg{ziel->katalog, dialoge, texte, {}, {}, 50, false, {}, {}, {}, {}};
  za::Mixziel z{ziel->spuren, reg, ziel->kanaele, ziel->daten, dialoge, texte, {}, {}};
  for (auto _ : state)
    if (za::MixLesen(pfad, Ordner(), z) != -1) state.SkipWithError("load failed");
  int32_t n = 0;
  // Sums over kSpurAnzahl, all tracks rather than only the audible ones.
  for (int t = 0; t < za::kSpurAnzahl; ++t) n += ziel->spuren[t].Anzahl;
  state.counters["entries"] = n;
}
BENCHMARK(BM_MixLaden)->Unit(benchmark::kMillisecond);

void BM_MixSpeichernMitSounds(benchmark::State& state) {
  auto song = std::make_unique<Song>(20);
  const std::string pfad = Ordner() + "sounds.mix";
  for (auto _ : state)
    if (!za::MixSpeichernNach(pfad, song->Quelle(), za::Einbettung::MitEigenenSounds, platform::KeepBackup::No))
      state.SkipWithError("save failed");
  // Bytes divided by 1048576 gives MiB.
  state.counters["MB"] = static_cast<double>(platform::FileSize(pfad)) / 1048576.0;
}
BENCHMARK(BM_MixSpeichernMitSounds)->Unit(benchmark::kMillisecond);

void BM_AutosaveHalt(benchmark::State& state) {
  // Each round changes one entry, as an edit between two autosaves does, so every call writes.
  auto song = std::make_unique<Song>();
  const std::string pfad = Ordner() + "autosave.mix";
  std::string stand;
  double laengster = 0;
  int i = 0;
  for (auto _ : state) {
    // ++i % 1000 runs 1 to 999, then 0, so each round's volume differs from the previous round's
    // and AutosaveSchreiben sees a change.
    song->spuren[0].Eintrag[0].Lautstaerke = static_cast<int16_t>(++i % 1000);
    const auto t0 = std::chrono::steady_clock::now();
    const bool geschrieben = za::AutosaveSchreiben(pfad, song->Quelle(), stand);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Keeps the single slowest write over all iterations, not the mean that the benchmark itself
    // reports.
    laengster = std::max(laengster, ms);
    if (!geschrieben) state.SkipWithError("autosave did not write");
  }
  state.counters["longest_ms"] = laengster;
}
BENCHMARK(BM_AutosaveHalt)->Unit(benchmark::kMillisecond);

void BM_AutosaveUnveraendert(benchmark::State& state) {
  // Nothing changed since the last copy: the comparison alone.
  auto song = std::make_unique<Song>();
  const std::string pfad = Ordner() + "autosave.mix";
  std::string stand;
  // The untimed first call writes the file and fills stand; every timed call then compares against
  // it and must return false.
  za::AutosaveSchreiben(pfad, song->Quelle(), stand);
  for (auto _ : state)
    if (za::AutosaveSchreiben(pfad, song->Quelle(), stand)) state.SkipWithError("wrote an unchanged song");
}
BENCHMARK(BM_AutosaveUnveraendert)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
