// The sound generator's engine side: a click sound shows that every step starts on its exact
// frame at the mix tempo, a sine shows the row map's pitches, and a take is whole passes of the
// pattern, equal to what was heard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/PatternPlayer.h"
#include "platform/tests/AudioProben.h"

namespace zelo::platform::klangtest {
namespace {

/// The documented row map: natural minor, row 12 the sound's own pitch.
constexpr int kRowSemitones[audio::kPatternRows] = {-21, -19, -17, -16, -14, -12, -10, -9, -7,
                                                    -5,  -4,  -2,  0,   2,   3,   5,   7,  8};

/// A click: one full sample at the sound's first frame.
Pcm Click() {
  Pcm p = Constant(200, 0, 0);
  p[0] = p[1] = 30000;
  return p;
}

class GeneratorEngineTest : public AudioEngineTest {
 protected:
  /// Loads `sound` as the generator sound and sends a note table of `patterns` patterns.
  void Setup(const Pcm& sound, const std::vector<int>& notes, int patterns, int style = 0) {
    container_ = std::make_unique<Container>(std::vector<Pcm>{sound});
    ASSERT_EQ(engine_.RWavToTemp("", engine_.AGetString(14), 0, container_->File(), container_->Offset(0),
                                 container_->Size(0), 0),
              -1);
    for (int i = 0; i < audio::kNoteEntries; ++i)
      engine_.RWaveParam(100 + i, i < static_cast<int>(notes.size()) ? notes[static_cast<size_t>(i)] : 0);
    engine_.RWaveParam(164, patterns);
    engine_.RWaveParam(165, style);
  }
  void Play() {
    engine_.REffekt("PlayMatrix", 0);
    engine_.REffekt("MatrixMode", 0);
    ASSERT_EQ(engine_.RWaveLaden("", 123, nullptr, 0, 0), -1);
  }
  /// Renders in random blocks, letting the engine's service take the take's pieces meanwhile.
  Pcm RenderServiced(int frames, unsigned seed = 1) {
    Pcm out;
    for (int done = 0; done < frames;) {
      const int n = std::min(frames - done, 20000);
      const Pcm part = Render(n, seed + static_cast<unsigned>(done));
      out.insert(out.end(), part.begin(), part.end());
      engine_.RTimer();
      done += n;
    }
    return out;
  }
  /// The frames where the output leaves silence after a silent stretch of 100 frames.
  static std::vector<int64_t> Onsets(const Pcm& out) {
    std::vector<int64_t> at;
    int64_t quiet = 100;
    for (int64_t i = 0; i < static_cast<int64_t>(out.size() / 2); ++i) {
      if (L(out, i) != 0 && quiet >= 100) at.push_back(i);
      quiet = L(out, i) == 0 ? quiet + 1 : 0;
    }
    return at;
  }
  int64_t LastStepEnd() const { return lastEnd_; }
  std::unique_ptr<Container> container_;
  int64_t lastEnd_ = 0;
};

TEST(PatternPlayerTest, RowsFollowTheNaturalMinorScaleAroundTheRootRow) {
  for (int row = 0; row < audio::kPatternRows; ++row) {
    EXPECT_EQ(audio::RowSemitones(row), kRowSemitones[row]) << "row " << row;
    EXPECT_NEAR(audio::RowRatio(row), std::exp2(kRowSemitones[row] / 12.0), 1e-12);
  }
  EXPECT_EQ(audio::RowSemitones(-3), audio::RowSemitones(0)) << "rows outside the matrix are clamped";
  EXPECT_EQ(audio::RowSemitones(40), audio::RowSemitones(17));
}

TEST_F(GeneratorEngineTest, EveryStepStartsOnItsExactFrameAtTheMixTempo) {
  for (int tempo : {140, 120, 160}) {
    SCOPED_TRACE(tempo);
    // A note on every step, alternating rows that play the click unchanged (row 12) and an
    // octave below (row 5): an impulse stays an impulse at either pitch.
    std::vector<int> notes(16);
    for (int s = 0; s < 16; ++s) notes[static_cast<size_t>(s)] = s % 2 ? 6 : 13;
    Setup(Click(), notes, 1);
    engine_.ASetPitch(315 * (tempo - 120));
    Play();
    const Pcm out = Render(2 * 75600 * 140 / tempo + 2000, static_cast<unsigned>(tempo));
    engine_.RWaveStop();
    Render(2000);
    const std::vector<int64_t> onsets = Onsets(out);
    ASSERT_EQ(onsets.size(), 33u) << "two passes of 16 notes and the first of the third";
    for (size_t k = 0; k < onsets.size(); ++k) {
      // Step k begins on the first frame at or after k sixteenths of the tempo: 661500 / tempo
      // frames each. The chain delays everything by its latency.
      const int64_t expected = (static_cast<int64_t>(k) * 661500 + tempo - 1) / tempo + audio::EffectChain::Latency();
      ASSERT_EQ(onsets[k], expected) << "step " << k;
    }
  }
}

TEST_F(GeneratorEngineTest, PitchesFollowTheRowMap) {
  for (int row : {0, 5, 8, 12, 15, 17}) {
    SCOPED_TRACE(row);
    Setup(Sine(44100, 220, 12000), {row + 1}, 1);
    Play();
    const Pcm out = Render(4000 + 22050);
    engine_.RWaveStop();
    Render(2000);
    // Zero crossings over half a second after the start: accurate to well under a cent's
    // worth of the 3-semitone gaps the test tells apart.
    int crossings = 0;
    int64_t first = -1, last = -1;
    for (int64_t i = 4001; i < 4000 + 22050; ++i) {
      if ((L(out, i - 1) < 0) != (L(out, i) < 0) && L(out, i - 1) < 0) {
        if (first < 0) first = i;
        last = i;
        ++crossings;
      }
    }
    ASSERT_GT(crossings, 10);
    const double hz = (crossings - 1) * 44100.0 / static_cast<double>(last - first);
    EXPECT_NEAR(hz / 220.0, std::exp2(kRowSemitones[row] / 12.0), 0.002);
  }
}

TEST_F(GeneratorEngineTest, TheClockCountsStepsAndAnEditJumpsAtOnce) {
  Setup(Click(), {13, 0, 0, 0, 13, 0, 0, 0, 13, 0, 0, 0, 13, 0, 0, 0}, 1);
  EXPECT_EQ(engine_.AGetTime(4), 0) << "no pattern runs";
  Play();
  // The page's formula (t - 5) x 7 / 375 gives the step that sounds; the clock is exact to its
  // unit of 2 ms, so the frames are taken 200 frames inside a step.
  for (int step : {0, 3, 17, 35}) {
    Render(static_cast<int>(step * 4725 + 200 - LastStepEnd()), 5);
    EXPECT_EQ((engine_.AGetTime(4) - 5) * 7 / 375, step);
    lastEnd_ = step * 4725 + 200;
  }
  engine_.REffekt("PlayMatrix", 10);  // step 9
  const Pcm out = Render(4725 * 4 - 200);
  const std::vector<int64_t> onsets = Onsets(out);
  ASSERT_GE(onsets.size(), 1u);
  // Step 9 has no note: the next note (step 12) follows three steps after the jump.
  EXPECT_EQ(onsets[0], 3 * 4725 + audio::EffectChain::Latency());
  EXPECT_EQ((engine_.AGetTime(4) - 5) * 7 / 375, 12);
  engine_.RWaveStop();
  Render(600);
  EXPECT_EQ(engine_.AGetTime(4), 0) << "stopped";
  EXPECT_EQ(engine_.RWaveLaeuft(), 0);
}

TEST_F(GeneratorEngineTest, LegatoGlidesWhereRetriggerStartsAgain) {
  // A sine that dies away: a note that starts the sound again is loud, a glide goes on quietly.
  Pcm sound = Sine(44100, 220, 12000);
  for (size_t i = 0; i < sound.size(); ++i)
    sound[i] = static_cast<int16_t>(std::lrint(sound[i] * std::exp(-static_cast<double>(i / 2) / 2000.0)));
  for (int style : {0, 1}) {
    SCOPED_TRACE(style);
    // Two notes on neighbouring steps.
    Setup(sound, {13, 15}, 1, style);
    Play();
    const Pcm out = Render(2 * 4725);
    engine_.RWaveStop();
    Render(2000);
    int peak = 0;
    for (int64_t i = 4725 + 300; i < 4725 + 600; ++i) peak = std::max(peak, std::abs(static_cast<int>(L(out, i))));
    if (style == 0)
      EXPECT_GT(peak, 8000) << "retriggered: the second note starts the sound again";
    else
      EXPECT_LT(peak, 3000) << "legato: the first note's voice glides on";
  }
}

TEST_F(GeneratorEngineTest, ATakeIsWholePassesAndEqualsWhatWasHeard) {
  struct Fall {
    int tempo, patterns, frames;
    int64_t bars;
  };
  for (Fall f : {Fall{140, 1, 75600 + 30000, 1}, Fall{140, 1, 3 * 75600 + 100, 3}, Fall{120, 2, 2 * 75600 + 40000, 2},
                 Fall{140, 1, 20000, 0}}) {
    SCOPED_TRACE(f.tempo * 100 + f.frames);
    Setup(Click(), {13, 0, 15, 0, 13, 0, 17, 0, 13, 0, 0, 10, 0, 13, 0, 0, 8, 0, 0, 0, 9}, f.patterns);
    engine_.REffekt("EchoLed", 1);
    engine_.ASetPitch(315 * (f.tempo - 120));
    const std::string path = zelo::test::FreshHome() + "take.wav";
    ASSERT_EQ(engine_.REffekt("RecordAn", 4), -1);
    ASSERT_EQ(engine_.REffekt(path, -123), -1);
    Play();
    const Pcm live = RenderServiced(f.frames, static_cast<unsigned>(f.frames));
    ASSERT_EQ(engine_.REffekt("RecordAus", 0), -1);
    engine_.RWaveStop();
    Render(3000);
    SF_INFO info;
    const Pcm take = ReadWav(path, info);
    // A take shorter than one pass keeps all of it. The take leaves out the chain's latency,
    // so that its notes lie on their steps.
    const int latency = audio::EffectChain::Latency();
    const int64_t frames = f.bars > 0 ? f.bars * 75600 : f.frames - latency;
    ASSERT_EQ(info.frames, frames) << "whole bars of the library, whatever the song's tempo";
    EXPECT_TRUE(std::equal(take.begin(), take.end(), live.begin() + 2 * latency)) << "the take is what was heard";
    EXPECT_EQ(Onsets(take).front(), 0) << "the first note on the take's first frame";
    EXPECT_EQ(engine_.REffekt("RecordAus", 0), 0) << "no take runs";
  }
}

TEST_F(GeneratorEngineTest, StoringRendersOnePassThatLoopsAndAMissingSoundIsSilent) {
  Setup(Click(), {13, 0, 0, 0, 13}, 2);
  engine_.REffekt("PlayMatrix", 0);
  const std::string path = zelo::test::FreshHome() + "store.wav";
  ASSERT_EQ(engine_.REffekt(path, -123), -1);
  SF_INFO info;
  const Pcm stored = ReadWav(path, info);
  ASSERT_EQ(info.frames, 2 * 75600) << "two patterns: two bars";
  EXPECT_EQ(Onsets(stored), (std::vector<int64_t>{0, 4 * 4725})) << "the notes on their steps";

  // A sound file that is not there: the copy fails and the pattern plays silence.
  EXPECT_EQ(engine_.RWavToTemp(zelo::test::FreshHome() + "missing.wav", engine_.AGetString(14), 0, nullptr, 0, 0, 0), 0);
  Play();
  const Pcm out = Render(3 * 4725);
  EXPECT_EQ(MaxStep(out), 0);
  EXPECT_EQ(engine_.RWaveLaeuft(), -1) << "the pattern runs, silently";
}

}  // namespace
}  // namespace zelo::platform::klangtest
