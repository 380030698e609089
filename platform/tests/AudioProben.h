#pragma once
// Known signals, a mapped container of sounds, and an engine on the manual device that renders
// them in random block sizes: what the engine tests share.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/MappedFile.h"
#include "platform/audio/MixEngine.h"
#include "platform/engine/ZeloEngine.h"
#include "tests/support/TestEnv.h"

namespace zelo::platform::klangtest {

namespace proben {

constexpr double kPi = 3.14159265358979323846;
using Pcm = std::vector<int16_t>;

inline Pcm Constant(int frames, int16_t left, int16_t right) {
  Pcm p(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    p[2 * static_cast<size_t>(i)] = left;
    p[2 * static_cast<size_t>(i) + 1] = right;
  }
  return p;
}

inline Pcm Sine(int frames, double hz, double amplitude) {
  Pcm p(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    p[2 * static_cast<size_t>(i)] = p[2 * static_cast<size_t>(i) + 1] =
        static_cast<int16_t>(std::lrint(amplitude * std::sin(2 * kPi * hz * i / 44100.0)));
  return p;
}

/// A sample distinct at every frame, so that an offset shows in the output.
inline Pcm Ramp(int frames) {
  Pcm p(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    p[2 * static_cast<size_t>(i)] = static_cast<int16_t>((i * 7) % 20000);
    p[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(-((i * 3) % 20000));
  }
  return p;
}

/// A container file holding sounds one after another, mapped as the library maps its containers.
class Container {
 public:
  explicit Container(const std::vector<Pcm>& sounds) {
    path_ = zelo::test::FreshHome() + "container" + std::to_string(counter_++);
    std::ofstream out(path_, std::ios::binary);
    int64_t at = 0;
    for (const auto& s : sounds) {
      offsets_.push_back(at);
      out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
      at += static_cast<int64_t>(s.size() * 2);
    }
    out.close();
    sizes_.reserve(sounds.size());
    for (const auto& s : sounds) sizes_.push_back(static_cast<int64_t>(s.size() * 2));
    EXPECT_TRUE(file_.Open(path_, MapMode::ReadOnly));
  }
  const MappedFile* File() const { return &file_; }
  /// Another program (or a failing disk) cuts the file while it stays mapped.
  void Shrink(int64_t bytes) { std::filesystem::resize_file(path_, static_cast<uintmax_t>(bytes)); }
  int64_t Offset(size_t i) const { return offsets_[i]; }
  int64_t Size(size_t i) const { return sizes_[i]; }

 private:
  static inline int counter_ = 0;
  std::string path_;
  MappedFile file_;
  std::vector<int64_t> offsets_, sizes_;
};

struct Sound {
  int channel = 0;
  int64_t startFrame = 0;
  int64_t frames = 0;  ///< 0: the whole sound
  int64_t skipFrames = 0;
  int32_t volume = 256;
};

}  // namespace proben

using namespace proben;

class AudioEngineTest : public testing::Test {
 protected:
  AudioEngineTest() : engine_(Options()) {}
  static EngineOptions Options() {
    EngineOptions o;
    o.device = AudioDevice::Manual;
    o.tempFolder = zelo::test::FreshHome();
    return o;
  }

  /// Schedules sound `index` of `c`; `sampleNr` is the number the engine is told.
  bool Play(const Container& c, size_t index, const Sound& s, int32_t sampleNr = 1) {
    int32_t ort = 2;
    std::string datei;
    return engine_.APlay(sampleNr, c.File(), nullptr, c.Size(index), c.Offset(index), ort, datei, s.channel,
                         s.startFrame * 4, s.frames * 4, s.skipFrames * 4, s.volume) == -1;
  }

  /// Renders `frames` frames in random block sizes of 1 to 700 frames.
  Pcm Render(int frames, unsigned seed = 1) {
    Pcm out(static_cast<size_t>(frames) * 2);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> size(1, 700);
    for (int done = 0; done < frames;) {
      int n = std::min(frames - done, size(rng));
      engine_.Mix().RenderManual(out.data() + static_cast<size_t>(done) * 2, n);
      done += n;
    }
    return out;
  }

  void StartMix(int64_t horizonFrames = 100000000) {
    engine_.AStart(0);
    engine_.APos(horizonFrames * 4);
  }

  ZeloEngine engine_;
};

namespace proben {

inline int16_t L(const Pcm& p, int64_t frame) { return p[static_cast<size_t>(2 * frame)]; }
inline int16_t R(const Pcm& p, int64_t frame) { return p[static_cast<size_t>(2 * frame + 1)]; }

/// The largest step between neighbouring samples of one side.
inline int MaxStep(const Pcm& p) {
  int worst = 0;
  for (size_t i = 2; i < p.size(); ++i) worst = std::max(worst, std::abs(p[i] - p[i - 2]));
  return worst;
}

/// Writes 44.1 kHz 16-bit stereo PCM as a WAV file; false when it cannot be made.
inline bool WriteWav(const std::string& path, const Pcm& pcm) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  sf_writef_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size() / 2));
  sf_close(f);
  return true;
}

inline Pcm ReadWav(const std::string& path, SF_INFO& info) {
  info = {};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  Pcm p(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(f, p.data(), info.frames);
  sf_close(f);
  return p;
}

}  // namespace proben

}  // namespace zelo::platform::klangtest
