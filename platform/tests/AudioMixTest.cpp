// The mixing engine driven through the call contract with the manual device: known signals in,
// samples out, rendered in random block sizes so that no result depends on where blocks begin.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "platform/MappedFile.h"
#include "platform/audio/MixEngine.h"
#include "platform/engine/ZeloEngine.h"
#include "platform/tests/AudioProben.h"
#include "tests/support/TestEnv.h"

namespace zelo::platform {
namespace {

using namespace klangtest::proben;

class AudioMixTest : public klangtest::AudioEngineTest {};

// Unity sound volume, the new-mix channel volume (a quarter) and unity master: 10,000 becomes 2,500.
TEST_F(AudioMixTest, SoundStartsOnItsExactFrameWhateverTheBlockSizes) {
  Container c({Constant(5000, 10000, 10000)});
  for (int64_t start : {0, 1, 333, 4410}) {
    SCOPED_TRACE(start);
    engine_.AStop();
    Render(200);  // the fade after the stop
    ASSERT_TRUE(Play(c, 0, {0, start, 0, 0, 256}));
    StartMix();
    Pcm out = Render(static_cast<int>(start) + 2000, static_cast<unsigned>(start) + 7);
    for (int64_t f = 0; f < start; ++f) ASSERT_EQ(L(out, f), 0) << f;
    EXPECT_GT(L(out, start), 0);
    EXPECT_EQ(L(out, start + 64), 2500);
    EXPECT_EQ(R(out, start + 1500), 2500);
  }
}

TEST_F(AudioMixTest, DurationAndOffsetCutTheSoundExactly) {
  Pcm ramp = Ramp(4000);
  Container c({ramp});
  ASSERT_TRUE(Play(c, 0, {3, 50, 1000, 100, 256}));
  StartMix();
  Pcm out = Render(1500, 3);
  // Between the ramps every frame is the source frame 100 further on, at a quarter level.
  for (int64_t k = 64; k < 1000 - 64; ++k) {
    ASSERT_EQ(L(out, 50 + k), std::lrint(ramp[static_cast<size_t>(2 * (100 + k))] * 0.25)) << k;
    ASSERT_EQ(R(out, 50 + k), std::lrint(ramp[static_cast<size_t>(2 * (100 + k) + 1)] * 0.25)) << k;
  }
  EXPECT_EQ(L(out, 49), 0);
  EXPECT_NE(L(out, 50 + 999), 0);
  for (int64_t f = 50 + 1000; f < 1500; ++f) ASSERT_EQ(L(out, f), 0) << f;
}

struct LevelCase {
  int32_t volume, channelVolume, pan, master;
  double left, right;  ///< expected output for a source of 8000 left, 4000 right
};

TEST_F(AudioMixTest, VolumeChannelGainPanAndMasterGiveTheExpectedLevels) {
  const double fold = 12000 * 0.70710678 * 0.25;  // a side-only channel folds both inputs at -3 dB
  const LevelCase cases[] = {
      {256, 26800, 0, 26800, 2000, 1000}, {128, 26800, 0, 26800, 1000, 500},  {512, 26800, 0, 26800, 4000, 2000},
      {256, 13400, 0, 26800, 500, 250},   {256, 26800, 0, 13400, 500, 250},   {256, 26800, 1, 26800, fold, 0},
      {256, 26800, 2, 26800, 0, fold},    {256, 26800, 3, 26800, 0, 0},       {256, 0, 0, 26800, 0, 0},
  };
  Container c({Constant(3000, 8000, 4000)});
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.volume << " " << t.channelVolume << " " << t.pan << " " << t.master);
    engine_.AStop();
    engine_.AMitte(5, t.pan);
    engine_.RWaveParam(60 + 5, t.channelVolume);
    engine_.ALautSet(t.master);
    ASSERT_TRUE(Play(c, 0, {5, 0, 0, 0, t.volume}));
    StartMix();
    Pcm out = Render(2000);
    EXPECT_NEAR(L(out, 1000), t.left, 1.0);  // rounding to 16 bits
    EXPECT_NEAR(R(out, 1000), t.right, 1.0);
  }
  EXPECT_EQ(engine_.ALautGet(0), 26800);
}

TEST_F(AudioMixTest, SixteenLoudTracksAtFullFadersNeverWrapAround) {
  Container c({Constant(3000, 32767, -32768)});
  engine_.ALautSet(32767);
  for (int ch = 0; ch < 16; ++ch) {
    engine_.RWaveParam(60 + ch, 32767);
    ASSERT_TRUE(Play(c, 0, {ch, 0, 0, 0, 512}));
  }
  StartMix();
  Pcm out = Render(2000);
  for (int64_t f = 100; f < 2000; ++f) {
    ASSERT_GT(L(out, f), 30000) << f;
    ASSERT_LT(R(out, f), -30000) << f;
  }
}

/// Frequency of the left side by rising zero crossings over whole periods.
double Frequency(const Pcm& p, int64_t from, int64_t to) {
  int64_t first = -1, last = -1, count = 0;
  for (int64_t f = from + 1; f < to; ++f) {
    if (L(p, f - 1) < 0 && L(p, f) >= 0) {
      if (first < 0) first = f;
      else ++count;
      last = f;
    }
  }
  return count > 0 ? 44100.0 * static_cast<double>(count) / static_cast<double>(last - first) : 0;
}

TEST_F(AudioMixTest, PitchSetsThePlaybackRateOfTheMix) {
  Container c({Sine(3 * 44100, 441, 12000)});
  for (int32_t p : {0, 6300, 12600}) {
    SCOPED_TRACE(p);
    engine_.AStop();
    engine_.ASetPitch(p);
    ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}));
    StartMix();
    Pcm out = Render(44100 + 2000);
    const double expected = 441.0 * (120.0 + p / 315.0) / 140.0;
    // Crossings are counted to the frame: over a second that is well inside 0.1 Hz.
    EXPECT_NEAR(Frequency(out, 1000, 45100), expected, 0.1);
    // Interpolation keeps the sine's level (RMS of 12,000 / sqrt(2) at a quarter).
    double sum = 0;
    for (int64_t f = 1000; f < 45100; ++f) sum += static_cast<double>(L(out, f)) * L(out, f);
    EXPECT_NEAR(std::sqrt(sum / 44100), 3000 / std::sqrt(2.0), 5);
  }
}

TEST_F(AudioMixTest, NothingIsMixedBeyondTheHorizonAndTimeFollowsRenderedFrames) {
  // The mix holds a ramp length short of the horizon: a sound not handed over yet may still
  // join one that ends there.
  constexpr int64_t kHalt = 1000 - platform::audio::kRampFrames;
  Container c({Constant(20000, 10000, 10000)});
  ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}));
  engine_.AStart(0);
  EXPECT_EQ(engine_.AGetTime(0), 0);
  engine_.APos(1000 * 4);
  Pcm out = Render(3000);
  EXPECT_EQ(L(out, kHalt - 1), 2500);
  for (int64_t f = kHalt; f < 3000; ++f) ASSERT_EQ(L(out, f), 0) << f;
  EXPECT_EQ(engine_.Mix().TimeFrames(), kHalt);

  engine_.APos(44100 * 4 + 1000 * 4);
  out = Render(44100);
  EXPECT_EQ(L(out, 0), 2500);  // the sound goes on where it was held
  EXPECT_EQ(engine_.AGetTime(0), (kHalt + 44100) * 1000 / 44100);

  engine_.ASetPitch(12600);
  engine_.APos(1000000 * 4);
  Render(44100);
  EXPECT_EQ(engine_.Mix().TimeFrames(), kHalt + 44100 + 50400);  // 8/7 of the rendered frames
}

TEST_F(AudioMixTest, ASoundHandedOverAtTheHorizonStillJoinsTheOneEndingThere) {
  // The scheduler frees the mix up to the start of a sound it has not handed over yet; when
  // the sound comes, the two join as if both had been there from the start.
  Container c({Constant(2000, 10000, 10000)});
  Play(c, 0, {4, 0, 1000, 0, 256});
  StartMix();
  engine_.APos(1000 * 4);
  Pcm out = Render(1000);
  const int64_t gehalten = engine_.Mix().TimeFrames();
  out.resize(static_cast<size_t>(gehalten) * 2);
  Play(c, 0, {4, 1000, 1000, 0, 256});
  engine_.APos(1000000 * 4);
  Pcm rest = Render(static_cast<int>(2000 - gehalten));
  out.insert(out.end(), rest.begin(), rest.end());
  for (int64_t f = 64; f < 2000 - 64; ++f) ASSERT_EQ(L(out, f), 2500) << f;
}

TEST_F(AudioMixTest, TimeOfAnEarlierRunDoesNotShowAfterANewStart) {
  StartMix();
  Render(10000);
  EXPECT_GT(engine_.AGetTime(0), 200);
  engine_.AStop();
  engine_.AStart(0);
  EXPECT_EQ(engine_.AGetTime(0), 0);
}

TEST_F(AudioMixTest, StartsEndsCutsAndChangesDoNotClick) {
  // A ramp spreads a change over at least 56 frames (64 frames of material at the fastest
  // tempo), and a 100 Hz sine moves less than a 60th of its level a frame: no step may exceed
  // a 40th of the loudest level. A click jumps by the whole level.
  Container c({Constant(40000, 10000, 10000), Sine(40000, 100, 12000)});
  Play(c, 0, {0, 100, 5000, 0, 256});    // starts and is cut at a fixed duration
  Play(c, 1, {1, 300, 0, 1234, 256});    // starts in the middle of a wave
  Play(c, 0, {2, 1000, 0, 0, 256});      // still sounding when the mix stops
  StartMix();
  Pcm out = Render(3000);
  Play(c, 0, {3, 1000, 0, 0, 256});  // arrives after its start
  engine_.RWaveParam(61, 32767);     // a fader jump
  engine_.AMitte(2, 1);           // a pan switch
  Pcm more = Render(3000, 2);
  engine_.ASetPitch(12600);       // a tempo change while playing
  Pcm evenMore = Render(3000, 3);
  engine_.AStop();
  Pcm after = Render(1000, 4);
  out.insert(out.end(), more.begin(), more.end());
  out.insert(out.end(), evenMore.begin(), evenMore.end());
  out.insert(out.end(), after.begin(), after.end());
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 5000);
  EXPECT_LE(MaxStep(out), peak / 40);
  EXPECT_EQ(L(after, 999), 0);  // the stop's fade has ended
}

TEST_F(AudioMixTest, AChannelSwitchedOffBeforeTheStartIsSilentFromItsFirstFrame) {
  Container c({Constant(1000, 10000, 10000)});
  Play(c, 0, {4, 0, 1000, 0, 256});
  Play(c, 0, {5, 0, 1000, 0, 256});
  engine_.AMitte(4, 3);
  engine_.RWaveParam(65, 0);
  StartMix();
  Pcm out = Render(500);
  for (int64_t f = 0; f < 500; ++f) ASSERT_EQ(L(out, f), 0) << f;
}

TEST_F(AudioMixTest, ALoopPlacedBarAfterBarJoinsWithoutADip) {
  Container c({Constant(1000, 10000, 10000)});
  for (int i = 0; i < 3; ++i) Play(c, 0, {4, 200 + 1000 * i, 1000, 0, 256});
  StartMix();
  Pcm out = Render(3500);
  for (int64_t f = 200 + 64; f < 3200 - 64; ++f) ASSERT_EQ(L(out, f), 2500) << f;
}

TEST_F(AudioMixTest, ContainerBoundsAreChecked) {
  Container c({Constant(1000, 10000, 10000)});
  int32_t ort = 2;
  std::string datei;
  const MappedFile* f = c.File();
  EXPECT_EQ(engine_.APlay(1, f, nullptr, 4000, f->Size(), ort, datei, 0, 0, 0, 0, 256), 0);
  EXPECT_EQ(engine_.APlay(1, f, nullptr, 4000, -4, ort, datei, 0, 0, 0, 0, 256), 0);
  EXPECT_EQ(engine_.APlay(1, nullptr, nullptr, 4000, 0, ort, datei, 0, 0, 0, 0, 256), 0);
  EXPECT_EQ(engine_.APlay(1, f, nullptr, 4000, 0, ort, datei, 17, 0, 0, 0, 256), 0);  // no such channel
  int32_t sibling = 1;
  EXPECT_EQ(engine_.APlay(1, f, nullptr, 4000, 0, sibling, datei, 0, 0, 0, 0, 256), 0);  // no sibling cache
  // A size beyond the file plays only the bytes there are.
  EXPECT_EQ(engine_.APlay(1, f, nullptr, 1 << 30, 2000, ort, datei, 0, 0, 0, 0, 256), -1);
  StartMix();
  Pcm out = Render(2000);
  EXPECT_EQ(L(out, 400), 2500);
  EXPECT_EQ(L(out, 500), 0);
  EXPECT_EQ(engine_.BWaveDauer(f, 2000, 0), (1 << 30));
}

TEST_F(AudioMixTest, AContainerThatShrinksWhilePlayingGivesSilenceNotAFault) {
  // Reading the mapping past the file's new end would end the program with a bus error; the
  // voice plays the copy made when it was handed over, and a later sound past the end is
  // refused.
  Container c({Constant(1000, 10000, 10000), Constant(1000, 20000, 20000)});
  ASSERT_TRUE(Play(c, 1, {0, 0, 0, 0, 256}));
  c.Shrink(1000);
  EXPECT_FALSE(Play(c, 1, {1, 100, 0, 0, 256})) << "nothing of it is left in the file";
  StartMix();
  Pcm out = Render(1200);
  EXPECT_EQ(L(out, 500), 5000) << "the sound handed over before plays whole";
  EXPECT_EQ(L(out, 1100), 0);
}

TEST_F(AudioMixTest, AFullQueueOrPoolDropsAndCountsInsteadOfBlocking) {
  Container c({Constant(1000, 1000, 1000)});
  for (int i = 0; i < 17000; ++i) Play(c, 0, {i % 17, 1000000 + i, 0, 0, 256});
  EXPECT_GT(engine_.Mix().DroppedCommands(), 0u);
  Render(10);
  EXPECT_GT(engine_.Mix().DroppedVoices(), 0u);
  engine_.AStop();
  Render(10);
  ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}));
  StartMix();
  EXPECT_EQ(L(Render(80), 70), 250);
}

// --- Export ---------------------------------------------------------------------------------

TEST_F(AudioMixTest, AnExportHoldsExactlyWhatLivePlaybackSends) {
  Container c({Sine(30000, 330, 9000), Ramp(30000), Constant(30000, 6000, -6000)});
  const Sound sounds[] = {{0, 0, 20000, 0, 256}, {1, 5000, 15000, 300, 200}, {2, 12345, 0, 0, 300}};
  const int64_t length = 40000;
  auto setUp = [&](ZeloEngine& e) {
    e.AMitte(2, 2);
    e.RWaveParam(61, 20000);
    e.ASetPitch(7000);
  };
  const std::string path = test::FreshHome() + "song.wav";
  test::WriteFile(path, "an earlier export");
  setUp(engine_);
  ASSERT_EQ(engine_.AExport(path, length * 4), -1);
  for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(Play(c, i, sounds[i]));
  engine_.AStart(0);
  engine_.APos(1000000 * 4);
  for (int i = 0; i < 5000 && engine_.Mix().TimeFrames() < length + 1000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(test::ReadFile(path), "an earlier export");  // untouched until the export is complete
  engine_.AStop();
  ASSERT_EQ(engine_.AExport("", 0), -1);
  SF_INFO info;
  Pcm exported = ReadWav(path, info);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  ASSERT_GT(exported.size(), 0u);

  ZeloEngine live(Options());
  setUp(live);
  int32_t ort = 2;
  std::string datei;
  for (size_t i = 0; i < 3; ++i)
    live.APlay(1, c.File(), nullptr, c.Size(i), c.Offset(i), ort, datei, sounds[i].channel, sounds[i].startFrame * 4,
               sounds[i].frames * 4, sounds[i].skipFrames * 4, sounds[i].volume);
  live.AStart(0);
  live.APos(1000000 * 4);
  Pcm played(exported.size());
  std::mt19937 rng(5);
  for (size_t done = 0; done < played.size() / 2;) {
    int n = std::min(static_cast<int>(played.size() / 2 - done), static_cast<int>(rng() % 600 + 1));
    live.Mix().RenderManual(played.data() + done * 2, n);
    done += static_cast<size_t>(n);
  }
  EXPECT_EQ(exported, played);
  // The file covers `length` frames of the material; at the tempo of 7000 that takes 1/rate as many.
  const double rate = (120.0 + 7000.0 / 315.0) / 140.0;
  EXPECT_NEAR(static_cast<double>(info.frames), length / rate, 1.0);
}

TEST_F(AudioMixTest, AnExportEqualsAnIndependentlySummedReference) {
  Container c({Sine(20000, 500, 9000), Ramp(20000), Constant(20000, 6000, -6000)});
  const Sound sounds[] = {{0, 0, 15000, 0, 256}, {1, 3000, 10000, 500, 128}, {2, 8000, 0, 0, 512}};
  const int64_t length = 25000;
  const std::string path = test::FreshHome() + "reference.wav";
  ASSERT_EQ(engine_.AExport(path, length * 4), -1);
  for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(Play(c, i, sounds[i]));
  engine_.AStart(0);
  engine_.APos(length * 4 + 4000);
  for (int i = 0; i < 5000 && engine_.Mix().ExportedFrames() < length; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  engine_.AExport("", 0);
  SF_INFO info;
  Pcm exported = ReadWav(path, info);
  ASSERT_EQ(info.frames, length);

  const std::vector<Pcm> sources = {Sine(20000, 500, 9000), Ramp(20000), Constant(20000, 6000, -6000)};
  std::vector<double> sum(static_cast<size_t>(length) * 2, 0.0);
  std::vector<bool> nearEdge(static_cast<size_t>(length), false);
  for (size_t i = 0; i < 3; ++i) {
    const Sound& s = sounds[i];
    const int64_t frames = s.frames > 0 ? s.frames : 20000 - s.skipFrames;
    for (int64_t k = 0; k < frames && s.startFrame + k < length; ++k) {
      for (int side = 0; side < 2; ++side)
        sum[static_cast<size_t>(2 * (s.startFrame + k) + side)] +=
            sources[i][static_cast<size_t>(2 * (s.skipFrames + k) + side)] * (s.volume / 256.0) * 0.25;
      if (k < 64 || k >= frames - 64) nearEdge[static_cast<size_t>(s.startFrame + k)] = true;
    }
  }
  for (int64_t f = 0; f < length; ++f) {
    if (nearEdge[static_cast<size_t>(f)]) continue;  // the declick ramps are the engine's own
    for (int side = 0; side < 2; ++side)
      ASSERT_NEAR(exported[static_cast<size_t>(2 * f + side)], sum[static_cast<size_t>(2 * f + side)], 1.0)
          << f << " " << side;
  }
}

TEST_F(AudioMixTest, AnExportThatCannotBeWrittenReportsFailure) {
  EXPECT_EQ(engine_.AExport(test::FreshHome() + "no/such/folder/song.wav", 4000), 0);
  EXPECT_EQ(engine_.AExport("", 0), 0);
}

TEST_F(AudioMixTest, TheOutputDevicesKeepTimeOnTheirOwn) {
  // Tests run with SDL's dummy audio driver; where SDL opens nothing the null device stands in.
  for (AudioDevice device : {AudioDevice::Sdl, AudioDevice::Null}) {
    SCOPED_TRACE(static_cast<int>(device));
    EngineOptions o = Options();
    o.device = device;
    ZeloEngine engine(o);
    const int32_t status = engine.AInit(nullptr);
    EXPECT_TRUE(status == 0 || (device == AudioDevice::Sdl && status == kInitWarning));
    EXPECT_EQ(engine.DStart(0), 0);
    engine.AStart(0);
    engine.APos(1000000);
    for (int i = 0; i < 5000 && engine.AGetTime(0) < 30; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(engine.AGetTime(0), 30);
    EXPECT_EQ(engine.AStop() & ~audio::kStopUnderran, 0);
    engine.ADSoff();
    engine.AEnd();
  }
}

}  // namespace
}  // namespace zelo::platform
