// The sound codecs on a three-minute song: decoding a 128 kbit/s MP3 (the import), encoding the
// song at 128 kbit/s from its WAV (Mp3Kodieren) and streamed as the export renders it
// (Mp3Strom). Each reports how many times faster than real time it runs ("x_echtzeit").
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "io/Kodierung.h"

namespace {

using namespace zelo;

// Frames are stereo pairs at 44.1 kHz, so the song holds 180 × 44100 = 7,938,000 frames; the
// 64-bit literal keeps the product and the offsets derived from it out of int range.
constexpr int kRate = 44100;
constexpr int64_t kSongFrames = 180ll * kRate;

// The folder is created once, on the first call, through the static lambda; every file below is
// written to or read from it.
std::string Ordner() {
  static const std::string o = [] {
    std::string d = (std::filesystem::temp_directory_path() / "zelo-bench-codec/").string();
    std::filesystem::create_directories(d);
    return d;
  }();
  return o;
}

/// Three minutes of a loop-like song: a chord, a beat of noise bursts, a moving bass.
const std::vector<int16_t>& Song() {
  // Built once, as interleaved stereo (left at even indexes, right at odd). The burst sounds in
  // the first 0.05 s of each 0.5 s and fades linearly (t = 0.51 gives a factor of 0.8). The bass
  // steps up 10 Hz every 2 s of an 8 s cycle (t = 5 gives 75 Hz). The weights peak at 0.25 + 0.3 +
  // 0.3 = 0.85 on the left, so the int16 conversion never clips.
  static const std::vector<int16_t> pcm = [] {
    std::vector<int16_t> s(static_cast<size_t>(kSongFrames) * 2);
    // The fixed seed gives the same noise on every run.
    std::mt19937 zufall(5);
    std::uniform_real_distribution<double> rauschen(-1, 1);
    for (int64_t i = 0; i < kSongFrames; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double schlag = std::fmod(t, 0.5) < 0.05 ? rauschen(zufall) * (1 - std::fmod(t, 0.5) / 0.05) : 0;
      const double bass = std::sin(2 * M_PI * (55 + 10 * std::floor(std::fmod(t, 8.0) / 2)) * t);
      const double akkord = std::sin(2 * M_PI * 440 * t) + std::sin(2 * M_PI * 554.4 * t) + std::sin(2 * M_PI * 659.3 * t);
      const double l = 0.25 * bass + 0.1 * akkord + 0.3 * schlag;
      const double r = 0.25 * bass + 0.1 * std::sin(2 * M_PI * 330 * t) + 0.3 * schlag;
      s[static_cast<size_t>(2 * i)] = static_cast<int16_t>(std::lrint(l * 32767));
      s[static_cast<size_t>(2 * i + 1)] = static_cast<int16_t>(std::lrint(r * 32767));
    }
    return s;
  }();
  return pcm;
}

// Written once per process from Song(), as 16-bit stereo WAV, so the encoding and decoding
// benchmarks start from identical input.
const std::string& SongWav() {
  static const std::string pfad = [] {
    const std::string p = Ordner() + "song.wav";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    sf_writef_short(f, Song().data(), kSongFrames);
    sf_close(f);
    return p;
  }();
  return pfad;
}

// Polls every millisecond until the job reports Beendet(); each benchmark calls it so the timed
// work includes the whole job.
void Warten(const io::Kodierauftrag& job) {
  while (!job.Beendet()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Encodes the WAV once, waits, then reads song.mp3 back as bytes. The file-decoding benchmark
// needs the file on disk, and the memory decode needs the bytes.
const std::vector<uint8_t>& SongMp3() {
  static const std::vector<uint8_t> bytes = [] {
    auto job = io::Mp3Kodieren(SongWav(), Ordner() + "song.mp3", 128, {"Song", "Zelo"});
    Warten(*job);
    std::ifstream in(Ordner() + "song.mp3", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// Counts seconds of song per iteration times the iteration count; as a rate this is divided by the
// run's time. For example, 10 iterations of 180 s done in 6 s gives 300 times real time.
void Echtzeit(benchmark::State& state) {
  state.counters["x_echtzeit"] = benchmark::Counter(static_cast<double>(kSongFrames) / kRate * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void Mp3DekodierenDreiMinuten(benchmark::State& state) {
  // Called before the loop so the one-time encode is not timed.
  SongMp3();
  for (auto _ : state) {
    auto job = io::Mp3Dekodieren(Ordner() + "song.mp3", Ordner() + "dekodiert.wav");
    Warten(*job);
    if (!job->Erfolg()) state.SkipWithError(job->Fehler().c_str());
  }
  Echtzeit(state);
}
BENCHMARK(Mp3DekodierenDreiMinuten)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same song stored at 48 kHz: decoding now passes the resampler (SRC_SINC_BEST_QUALITY).
void Mp3Dekodieren48kHzDreiMinuten(benchmark::State& state) {
  // Built only when the MP3 is missing, so a file left in the temp folder by an earlier run is
  // reused.
  const std::string wav = Ordner() + "song48.wav", mp3 = Ordner() + "song48.mp3";
  if (!std::filesystem::exists(mp3)) {
    std::vector<int16_t> pcm48;
    const auto& pcm = Song();
    const int64_t frames48 = 180ll * 48000;
    pcm48.resize(static_cast<size_t>(frames48) * 2);
    // Repeats the 44.1 kHz samples to fill 8,640,000 frames. Both buffers have even sizes, so the
    // wrap at pcm.size() keeps left and right in place.
    for (size_t i = 0; i < pcm48.size(); ++i) pcm48[i] = pcm[i % pcm.size()];
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(wav.c_str(), SFM_WRITE, &info);
    sf_writef_short(f, pcm48.data(), frames48);
    sf_close(f);
    auto job = io::Mp3Kodieren(wav, mp3, 128, {});
    Warten(*job);
  }
  for (auto _ : state) {
    auto job = io::Mp3Dekodieren(mp3, Ordner() + "dekodiert48.wav");
    Warten(*job);
    if (!job->Erfolg()) state.SkipWithError(job->Fehler().c_str());
  }
  Echtzeit(state);
}
BENCHMARK(Mp3Dekodieren48kHzDreiMinuten)->Unit(benchmark::kMillisecond)->UseRealTime();

// The output vector is reused across iterations, so later iterations decode into memory already
// allocated.
void Mp3AusSpeicherDreiMinuten(benchmark::State& state) {
  const auto& mp3 = SongMp3();
  std::vector<int16_t> pcm;
  for (auto _ : state) {
    io::Mp3AusSpeicher(mp3.data(), mp3.size(), pcm);
    benchmark::DoNotOptimize(pcm.data());
  }
  Echtzeit(state);
}
BENCHMARK(Mp3AusSpeicherDreiMinuten)->Unit(benchmark::kMillisecond)->UseRealTime();

void Mp3KodierenDreiMinuten(benchmark::State& state) {
  // Called before the loop so writing the WAV is not timed.
  SongWav();
  for (auto _ : state) {
    auto job = io::Mp3Kodieren(SongWav(), Ordner() + "kodiert.mp3", 128, {"Song", "Zelo"});
    Warten(*job);
    if (!job->Erfolg()) state.SkipWithError(job->Fehler().c_str());
  }
  Echtzeit(state);
}
BENCHMARK(Mp3KodierenDreiMinuten)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The export hands over blocks of 4096 frames as fast as it can render them.
void Mp3StromDreiMinuten(benchmark::State& state) {
  // The song is handed over in 4096-frame blocks. The offset is 2 × pos because the samples are
  // interleaved. The last block holds 7,938,000 − 1937 × 4096 = 4048 frames.
  const auto& pcm = Song();
  for (auto _ : state) {
    auto strom = io::Mp3Strom::Oeffnen(Ordner() + "strom.mp3", 128, {"Song", "Zelo"}, kSongFrames);
    for (int64_t pos = 0; pos < kSongFrames; pos += 4096)
      strom->Schreiben(pcm.data() + 2 * pos, static_cast<int>(std::min<int64_t>(4096, kSongFrames - pos)));
    // Fertigstellen comes before Warten; the wait covers finishing the file as well.
    strom->Fertigstellen();
    Warten(*strom);
    if (!strom->Erfolg()) state.SkipWithError(strom->Fehler().c_str());
  }
  Echtzeit(state);
}
BENCHMARK(Mp3StromDreiMinuten)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
