// The time stretcher measured with known signals: a click loop keeps its clicks on the beat
// grid and comes out exactly its bars long, a sine keeps its pitch (by zero crossings), the
// looped audition sounds what the render writes, and the metronome clicks on every beat.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/Stretcher.h"
#include "platform/tests/AudioProben.h"

namespace zelo::platform::klangtest {
namespace {

using audio::StretchTargetFrames;
using audio::kStretchUnity;

constexpr int kBeat120 = 22050;  // frames of one beat at 120 beats per minute
constexpr int kBeat140 = 18900;

/// A short decaying 2 kHz burst: sharp enough to time its onset to a frame.
Pcm Click(int frames = 441) {
  Pcm p(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    p[2 * static_cast<size_t>(i)] = p[2 * static_cast<size_t>(i) + 1] =
        static_cast<int16_t>(std::lrint(20000 * std::exp(-i / 80.0) * std::sin(2 * kPi * 2000 * i / 44100.0)));
  return p;
}

/// `beats` clicks `spacing` frames apart, silence between.
Pcm ClickLoop(int beats, int spacing) {
  Pcm loop(static_cast<size_t>(beats) * spacing * 2, 0);
  const Pcm c = Click();
  for (int b = 0; b < beats; ++b)
    std::copy(c.begin(), c.end(), loop.begin() + static_cast<ptrdiff_t>(b) * spacing * 2);
  return loop;
}

/// The frequency of the left side over [from, to) by interpolated zero crossings upward.
double Frequency(const Pcm& p, int64_t from, int64_t to) {
  double first = -1, last = -1;
  int count = 0;
  for (int64_t i = from + 1; i < to; ++i) {
    const double a = L(p, i - 1), b = L(p, i);
    if (a < 0 && b >= 0) {
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++count;
    }
  }
  return count > 1 ? (count - 1) * 44100.0 / (last - first) : 0;
}

double Cents(double hz, double reference) { return 1200 * std::log2(hz / reference); }

/// The first frame within [from, to) whose left side reaches `level`; -1 when none does.
int64_t Onset(const Pcm& p, int64_t from, int64_t to, int level) {
  for (int64_t i = std::max<int64_t>(0, from); i < std::min<int64_t>(to, static_cast<int64_t>(p.size() / 2)); ++i)
    if (std::abs(L(p, i)) >= level) return i;
  return -1;
}

class StretchEngineTest : public AudioEngineTest {
 protected:
  // The worker lets go of the sound before its container is unmapped.
  ~StretchEngineTest() override { engine_.RWaveStop(); }

  /// Loads `sound` into the effect player with the stretcher on.
  void Load(const Pcm& sound, int32_t regler, bool loop, int32_t ziel = 0) {
    container_ = std::make_unique<Container>(std::vector<Pcm>{sound});
    ASSERT_EQ(engine_.REffekt("StretchMode", 1), -1);
    engine_.REffekt("StretchRegler", regler);
    engine_.REffekt("StretchZiel", ziel);
    engine_.REffekt("LoopMode", loop ? 1 : 0);
    ASSERT_EQ(engine_.RWaveLaden("", 0, container_->File(), container_->Offset(0), container_->Size(0)), -1);
  }

  Pcm RenderToFile(SF_INFO& info) {
    const std::string path = zelo::test::FreshHome() + "time001.wav";
    EXPECT_EQ(engine_.REffekt(path, -123), -1);
    return ReadWav(path, info);
  }

  /// Renders the audition as the sound card would, each block only once the worker has it
  /// ready: the test's machine is shared, and what is measured is the sound, not the timing.
  Pcm Listen(int frames) {
    Pcm out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += 512) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (engine_.Mix().Stretch().Buffered() < 512 && engine_.Mix().Stretch().Feeding() &&
             std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      engine_.Mix().RenderManual(out.data() + static_cast<size_t>(done) * 2, std::min(512, frames - done));
    }
    return out;
  }

  std::unique_ptr<Container> container_;
};

TEST(StretchLengthTest, TheQuantisedRatioStillGivesWholeBeatsAtTheTarget) {
  struct Fall {
    int64_t source;
    int32_t regler, ziel;
    int64_t frames;
  } faelle[] = {
      {8 * kBeat120, 14043, 140, 8 * kBeat140},  // 2 bars at 120 become 2 bars at 140
      {8 * kBeat120, 14043, 0, 151195},          // without a target tempo: the ratio as sent
      {4 * 75600, 16384, 140, 4 * 75600},        // unchanged
      {1000, 14043, 140, 857},                   // shorter than a beat: nothing to snap to
      {0, 14043, 140, 0},
      {1, 1, 0, 1},  // the ratio is clamped, the length never below one frame
  };
  for (const auto& f : faelle)
    EXPECT_EQ(StretchTargetFrames(f.source, f.regler, f.ziel), f.frames) << f.source << " " << f.regler;
}

TEST_F(StretchEngineTest, AClickLoopAt120BecomesExactlyTwoBarsAt140WithClicksOnTheGrid) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looped" : "once");
    Load(ClickLoop(8, kBeat120), static_cast<int32_t>(std::lround(120.0 * kStretchUnity / 140)), loop, 140);
    SF_INFO info;
    const Pcm out = RenderToFile(info);
    ASSERT_EQ(info.frames, 8 * kBeat140);
    ASSERT_EQ(info.channels, 2);
    for (int b = 0; b < 8; ++b) {
      // The onset is where the click first reaches a third of its height; 5 ms is what an ear
      // takes as on the beat.
      const int64_t expected = int64_t{b} * kBeat140;
      const int64_t at = Onset(out, expected - 2000, expected + 2000, 6000);
      ASSERT_GE(at, 0) << "beat " << b;
      EXPECT_LE(std::abs(at - expected), 220) << "beat " << b;
    }
  }
}

TEST_F(StretchEngineTest, ASineKeepsItsPitchAtBothEndsOfTheRatios) {
  for (double ratio : {0.7, 1.4}) {
    SCOPED_TRACE(ratio);
    const auto regler = static_cast<int32_t>(std::lround(ratio * kStretchUnity));
    Load(Sine(88200, 440, 12000), regler, false);
    SF_INFO info;
    const Pcm out = RenderToFile(info);
    EXPECT_EQ(info.frames, std::llround(88200.0 * regler / kStretchUnity));
    // Away from the ends, where the stretcher starts from and runs into silence. One cent is
    // the finest step a trained ear tells apart.
    const int64_t n = static_cast<int64_t>(out.size() / 2);
    EXPECT_NEAR(Cents(Frequency(out, n / 5, n - n / 5), 440), 0, 1.0);
  }
}

// 441 Hz fits 300 whole periods into 30,000 frames: the loop's seam is clean, and what is
// measured is the stretcher alone.
TEST_F(StretchEngineTest, TheLoopedAuditionPlaysStretchedAtItsPitchAndGoesOnLooping) {
  Load(Sine(30000, 441, 12000), static_cast<int32_t>(std::lround(1.4 * kStretchUnity)), true);
  EXPECT_EQ(engine_.RWaveLaeuft(), -1);
  // Three passes of the stretched loop (42,000 frames each): it goes round without stopping.
  const Pcm out = Listen(3 * 42000);
  EXPECT_EQ(engine_.RWaveLaeuft(), -1);
  EXPECT_NEAR(Cents(Frequency(out, 4410, 120000), 441), 0, 1.0);
  EXPECT_EQ(engine_.Mix().Stretch().Starved(), 0u);
  engine_.RWaveStop();
  EXPECT_EQ(engine_.RWaveLaeuft(), 0);
  const Pcm after = Render(2048);
  EXPECT_EQ(MaxStep(after), 0) << "a stop is silent at once";
}

TEST_F(StretchEngineTest, AnAuditionPlayedOnceEndsByItselfAboutItsStretchedLength) {
  Load(Sine(20000, 440, 12000), static_cast<int32_t>(std::lround(0.7 * kStretchUnity)), false);
  const Pcm out = Listen(14000 + 8192);
  int64_t last = 0;
  for (int64_t i = 0; i < static_cast<int64_t>(out.size() / 2); ++i)
    if (std::abs(L(out, i)) > 1000) last = i;
  EXPECT_NEAR(static_cast<double>(last), 14000, 600);  // the stretcher's window rounds the end
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (engine_.RWaveLaeuft() != 0 && std::chrono::steady_clock::now() < deadline) Render(512);
  EXPECT_EQ(engine_.RWaveLaeuft(), 0);
}

TEST_F(StretchEngineTest, AFaderMoveWhilePlayingChangesTheRatioNotThePitch) {
  Load(Sine(30000, 441, 12000), kStretchUnity, true);
  Listen(8192);
  engine_.REffekt("StretchRegler", static_cast<int32_t>(std::lround(0.6 * kStretchUnity)));
  const Pcm out = Listen(44100);
  EXPECT_NEAR(Cents(Frequency(out, 22050, 44100), 441), 0, 1.0);
}

TEST_F(StretchEngineTest, AConversionRunLoadsSilentlyAndStillRenders) {
  engine_.REffekt("KonvertMode", 3);
  Load(ClickLoop(4, kBeat120), static_cast<int32_t>(std::lround(120.0 * kStretchUnity / 140)), true, 140);
  EXPECT_EQ(engine_.RWaveLaeuft(), 0);
  EXPECT_EQ(MaxStep(Render(4096)), 0);
  engine_.REffekt("KonvertMode", 0);
  SF_INFO info;
  RenderToFile(info);
  EXPECT_EQ(info.frames, 4 * kBeat140);
}

TEST_F(StretchEngineTest, TheMetronomeClicksOnEveryBeatOfTheTargetTempoUntilStopped) {
  // The click comes as RWavToTemp leaves it: in temp file 2.
  Container c({Click()});
  ASSERT_EQ(engine_.RWavToTemp("", engine_.AGetString(2), 0, c.File(), c.Offset(0), c.Size(0), 0), -1);
  ASSERT_EQ(engine_.REffekt("MetroStart", 120), -1);
  const Pcm out = Render(4 * kBeat120 + 100);
  for (int b = 0; b < 4; ++b) {
    const int64_t at = Onset(out, int64_t{b} * kBeat120 - 100, int64_t{b} * kBeat120 + 100, 6000);
    EXPECT_NEAR(static_cast<double>(at), b * kBeat120, 2) << "beat " << b;
  }
  EXPECT_EQ(engine_.REffekt("MetroStop", 0), -1);
  EXPECT_EQ(MaxStep(Render(2 * kBeat120)), 0);
  // Without a click file there is nothing to click.
  EXPECT_EQ(engine_.REffekt("MetroStart", 0), 0);
}

TEST_F(StretchEngineTest, WithoutASoundNothingRendersAndLeavingTheModeSilencesTheStretcher) {
  ASSERT_EQ(engine_.REffekt("StretchMode", 1), -1);
  EXPECT_EQ(engine_.REffekt(zelo::test::FreshHome() + "none.wav", -123), 0);
  // A one-byte sound holds no frame: refused, nothing plays.
  Container tiny({Pcm{}});
  EXPECT_EQ(engine_.RWaveLaden("", 0, tiny.File(), 0, 1), 0);
  EXPECT_EQ(engine_.RWaveLaeuft(), 0);
  Load(Sine(20000, 440, 12000), kStretchUnity, true);
  Container c({Click()});
  ASSERT_EQ(engine_.RWavToTemp("", engine_.AGetString(2), 0, c.File(), c.Offset(0), c.Size(0), 0), -1);
  ASSERT_EQ(engine_.REffekt("MetroStart", 140), -1);
  EXPECT_EQ(engine_.REffekt("StretchMode", 0), -1);
  EXPECT_EQ(engine_.RWaveLaeuft(), 0) << "leaving the mode ends the stretched sound";
  EXPECT_EQ(MaxStep(Render(3 * kBeat140)), 0) << "and its metronome";
}

}  // namespace
}  // namespace zelo::platform::klangtest
