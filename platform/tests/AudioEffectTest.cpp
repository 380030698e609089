// The effect unit: its chain measured with known signals (filter response, resonance, echo
// timing, distortion harmonics and aliasing, pitch by zero crossings, glides without clicks),
// and the engine rows that drive it, down to the offline render that must equal what was heard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/Files.h"
#include "platform/audio/EffectChain.h"
#include "platform/tests/AudioProben.h"

namespace zelo::platform::klangtest {
namespace {

using audio::EffectChain;
using audio::EffectParam;
using audio::EffectSettings;
using audio::EffectUnit;
using Floats = std::vector<float>;

/// The engine value that puts a fader at `amount` of its travel (values arrive inverted).
int32_t At(double amount) { return 32767 - static_cast<int32_t>(std::lround(amount * 32767)); }

Floats SineF(int frames, double hz, double amplitude) {
  Floats v(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    v[2 * static_cast<size_t>(i)] = v[2 * static_cast<size_t>(i) + 1] =
        static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / 44100.0));
  return v;
}

float Left(const Floats& v, int64_t i) { return v[2 * static_cast<size_t>(i)]; }

/// Runs a chain over `in` in blocks of 512 frames.
Floats Through(EffectChain& chain, Floats in, double rate = 1.0) {
  for (size_t at = 0; at < in.size(); at += 1024)
    chain.Process(in.data() + at, static_cast<int>(std::min<size_t>(1024, in.size() - at) / 2), rate);
  return in;
}

double Rms(const Floats& v, int from, int to) {
  double s = 0;
  for (int i = from; i < to; ++i) s += static_cast<double>(Left(v, i)) * Left(v, i);
  return std::sqrt(s / (to - from));
}

double Db(double ratio) { return 20 * std::log10(ratio); }

using Werte = std::initializer_list<std::pair<EffectParam, int32_t>>;

EffectSettings Settings(Werte values) {
  EffectSettings s;
  for (auto [p, v] : values) s.Set(p, v);
  return s;
}

std::unique_ptr<EffectChain> Chain(Werte values) {
  auto chain = std::make_unique<EffectChain>();
  chain->Reset(Settings(values));
  return chain;
}

/// Gain in dB of the filter for a small sine at `hz`.
double FilterGain(Werte values, double hz, double amplitude = 0.1) {
  auto chain = Chain(values);
  return Db(Rms(Through(*chain, SineF(44100, hz, amplitude)), 22050, 44100) / (amplitude / std::sqrt(2)));
}

TEST(EffectChainTest, FilterIsThreeDecibelsDownAtTheCutoffAndFallsTwelvePerOctave) {
  struct Fall {
    double cutoff;
  };
  for (Fall f : {Fall{200}, Fall{1000}, Fall{5000}}) {
    const int32_t v = At(std::log(f.cutoff / 40.0) / std::log(450.0));
    const double fc = audio::FilterCutoffHz(audio::FaderAmount(v));
    // Resonance and drive at the bottom: a Butterworth low-pass. FilterVolume in the middle
    // is unity. Small signals keep the state limit out of the measurement.
    Werte w = {{EffectParam::FilterLed, 1},
               {EffectParam::CutOff, v},
               {EffectParam::Resonance, 32767},
               {EffectParam::OverDrive, 32767},
               {EffectParam::FilterVolume, At(0.5)}};
    // The bilinear transform keeps -3.01 dB at the cut-off exactly; the tolerance covers the
    // half second of measurement.
    EXPECT_NEAR(FilterGain(w, fc), -3.01, 0.2) << "cut-off " << fc;
    EXPECT_NEAR(FilterGain(w, fc / 4), 0.0, 0.3) << "a quarter of " << fc;
    // Two octaves above: -24 dB for a two-pole filter, more near the top of the band where the
    // bilinear transform pulls the response down to the Nyquist zero.
    EXPECT_LT(FilterGain(w, std::min(fc * 4, 20000.0)), -21.0) << "four times " << fc;
  }
}

TEST(EffectChainTest, ResonancePeaksAtTheCutoffAndOscillatesWithoutBlowingUp) {
  const int32_t cut = At(std::log(1000.0 / 40.0) / std::log(450.0));
  const double fc = audio::FilterCutoffHz(audio::FaderAmount(cut));
  Werte w = {{EffectParam::FilterLed, 1}, {EffectParam::CutOff, cut}, {EffectParam::Resonance, At(0.9)},
             {EffectParam::OverDrive, 32767}, {EffectParam::FilterVolume, At(0.5)}};
  // At 90 % of the travel the damping is 0.1: a peak of about +20 dB at the cut-off for a
  // quiet sine; a loud one is held back by the state's limit.
  EXPECT_GT(FilterGain(w, fc, 0.01), 18.0);
  EXPECT_LT(FilterGain(w, fc, 0.5), 16.0);
  EXPECT_LT(FilterGain(w, fc / 4, 0.01), 3.0);

  // At the top it sings on its own from a small nudge, and its level settles.
  auto chain = Chain({{EffectParam::FilterLed, 1}, {EffectParam::CutOff, cut}, {EffectParam::Resonance, 0},
                      {EffectParam::OverDrive, 32767}, {EffectParam::FilterVolume, At(0.5)}});
  Floats in(44100 * 2 * 3, 0.0f);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 1e-4f;  // a faint constant keeps the input live
  in[0] = in[1] = 0.5f;
  Floats out = Through(*chain, in);
  float peak = 0;
  for (float x : out) {
    ASSERT_TRUE(std::isfinite(x));
    peak = std::max(peak, std::fabs(x));
  }
  EXPECT_LT(peak, 4.0f);
  const double late = Rms(out, 44100 * 2, 44100 * 3), later = Rms(out, 44100 * 5 / 2, 44100 * 3);
  EXPECT_GT(late, 0.1) << "it oscillates";
  EXPECT_NEAR(later / late, 1.0, 0.1) << "at a steady level";
  // Its pitch is the cut-off's, by zero crossings over the last second (within 5 %: the
  // limiting shifts the frequency a little).
  int crossings = 0;
  for (int i = 44100 * 2 + 1; i < 44100 * 3; ++i) crossings += (Left(out, i - 1) < 0) != (Left(out, i) < 0);
  EXPECT_NEAR(crossings / 2.0, fc, fc * 0.05);
}

TEST(EffectChainTest, EchoRepeatsAfterTheMusicalValueAtTheSongTempoAndDecays) {
  struct Fall {
    double amount;  ///< EchoTime's travel
    double tempo;
    double bars;
  };
    // The eight steps each take an eighth of the travel: 1/16, 1/8, 3/16, 1/4, 3/8, 1/2, 3/4, 1.
    for (Fall f : {Fall{0.0, 140, 1.0 / 16}, Fall{0.55, 140, 3.0 / 8}, Fall{0.45, 120, 1.0 / 4}, Fall{1.0, 120, 1.0}}) {
    const double rate = f.tempo / 140.0;
    auto chain = Chain({{EffectParam::EchoLed, 1}, {EffectParam::EchoTime, At(f.amount)},
                        {EffectParam::FeedBack, At(0.5)}, {EffectParam::EchoVolume, At(0.5)}});
    const int64_t expected = std::llround(f.bars * 4 * 60 / f.tempo * 44100);
    Floats in(static_cast<size_t>(expected * 5 + 1000) * 2, 0.0f);
    in[0] = in[1] = 0.5f;
    Floats out = Through(*chain, in, rate);
    // The direct sound and the repeats come out after the chain's fixed latency.
    const int lat = EffectChain::Latency();
    EXPECT_FLOAT_EQ(Left(out, lat), 0.5f);
    // Each repeat lies one delay after the last (the loop's low-pass smears it a little: its
    // largest sample is the one at the delay), and each is quieter than the one before.
    float before = 0.5f;
    for (int n = 1; n <= 3; ++n) {
      int64_t where = 0;
      float best = 0;
      for (int64_t i = lat + 1; i < static_cast<int64_t>(out.size() / 2); ++i)
        if (std::abs(i - lat - n * expected) < expected / 2 && std::fabs(Left(out, i)) > best) {
          best = std::fabs(Left(out, i));
          where = i;
        }
      EXPECT_EQ(where - lat, n * expected) << f.tempo << " bpm, " << f.bars << " bar, repeat " << n;
      EXPECT_LT(best, before);
      before = best;
    }
  }
}

TEST(EffectChainTest, EchoAtTheTopOfItsFeedbackStillDiesAway) {
  EffectUnit unit;
  std::vector<int16_t> click = {16000, 16000, 0, 0};
  unit.Set(EffectParam::EchoLed, 1);
  unit.Set(EffectParam::FeedBack, 0);
  unit.Set(EffectParam::EchoTime, At(0.0));
  unit.Load({reinterpret_cast<const uint8_t*>(click.data()), 2, nullptr});
  unit.Start();
  Floats buf(1024);
  int64_t frames = 0;
  while (unit.Active() && frames < 44100 * 60) {
    unit.Process(buf.data(), 512, 1.0);
    frames += 512;
  }
  EXPECT_FALSE(unit.Active());
  EXPECT_LT(frames, 44100 * 30);
}

/// The spectrum of the last `n` frames of the left side at bins of 44100 / n Hz.
std::vector<double> Spectrum(const Floats& v, int n) {
  const int from = static_cast<int>(v.size() / 2) - n;
  std::vector<double> mag(static_cast<size_t>(n / 2));
  for (int k = 0; k < n / 2; ++k) {
    // Goertzel: one bin at a time.
    const double w = 2 * kPi * k / n, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
      const double s0 = Left(v, from + i) + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    mag[static_cast<size_t>(k)] = std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / (n / 2.0);
  }
  return mag;
}

TEST(EffectChainTest, DistortionAddsHarmonicsButNoAliases) {
  // A full-scale 5 kHz sine at full drive with the tone open. 4410 frames hold exactly 500
  // periods, so every harmonic falls on a bin (every 500th) and nothing leaks between bins.
  auto chain = Chain({{EffectParam::DistortionLed, 1}, {EffectParam::Distortion1, 0}, {EffectParam::Distortion2, 0}});
  const Floats out = Through(*chain, SineF(44100, 5000, 1.0));
  const std::vector<double> mag = Spectrum(out, 4410);
  const double fundamental = mag[500];
  EXPECT_GT(Db(mag[1500] / fundamental), -20.0) << "the third harmonic";
  double worstAlias = 0;
  size_t where = 0;
  for (size_t k = 1; k < mag.size(); ++k) {
    if (k % 500 == 0) continue;
    if (mag[k] > worstAlias) worstAlias = mag[k], where = k;
  }
  EXPECT_LT(Db(worstAlias / fundamental), -60.0) << "at " << where * 10 << " Hz";
  RecordProperty("worst_alias_db", std::to_string(Db(worstAlias / fundamental)));
}

/// Frequency of the left side by zero crossings over frames [from, to).
double Frequency(const Floats& v, int from, int to) {
  int first = -1, last = -1, count = 0;
  for (int i = from + 1; i < to; ++i) {
    if (Left(v, i - 1) < 0 && Left(v, i) >= 0) {
      if (first < 0) first = i;
      last = i;
      ++count;
    }
  }
  return count > 1 ? (count - 1) * 44100.0 / (last - first) : 0;
}

TEST(EffectUnitTest, KeysPlayOneSemitoneApartAndKeyTwelveUnchanged) {
  const Pcm sine = Sine(44100, 441, 12000);
  struct Fall {
    int key;
    double hz;
  };
  for (Fall f : {Fall{12, 441}, Fall{24, 882}, Fall{0, 220.5}, Fall{19, 441 * std::pow(2, 7 / 12.0)}}) {
    Floats whole(static_cast<size_t>(20000) * 2);
    EffectUnit again;
    again.Set(EffectParam::Taste, f.key);
    again.Load({reinterpret_cast<const uint8_t*>(sine.data()), 44100, nullptr});
    again.Start();
    for (int at = 0; at < 20000; at += 500) again.Process(whole.data() + 2 * at, 500, 1.0);
    EXPECT_NEAR(Frequency(whole, 1000, 20000), f.hz, f.hz * 0.001) << "key " << f.key;
    if (f.key == 12) {
      // Unchanged means the very samples, one latency later, once the fade-in is over.
      const int lat = EffectChain::Latency();
      for (int i = 100; i < 20000 - lat; ++i)
        ASSERT_EQ(std::lrint(Left(whole, i + lat) * 32768.0f), L(sine, i)) << "frame " << i;
    }
  }
}

TEST(EffectUnitTest, APointerJumpAcrossTheWholeTravelDoesNotClick) {
  // A 200 Hz sine with the section on; at 0.5 s the value jumps from the bottom of the travel
  // to the top. A click is a step larger than the signal's own steepest slope, before or after.
  const Pcm sine = Sine(88200, 200, 12000);
  struct Fall {
    EffectParam led, param;
  };
  for (Fall f : {Fall{EffectParam::FilterLed, EffectParam::CutOff}, Fall{EffectParam::FilterLed, EffectParam::FilterVolume},
                 Fall{EffectParam::FilterLed, EffectParam::OverDrive},
                 Fall{EffectParam::RoboLed, EffectParam::RobotVolume},
                 Fall{EffectParam::DistortionLed, EffectParam::Distortion1},
                 Fall{EffectParam::DistortionLed, EffectParam::Distortion2},
                 Fall{EffectParam::EchoLed, EffectParam::EchoVolume}, Fall{EffectParam::VolLed, EffectParam::SampleVolume},
                 Fall{EffectParam::FilterLed, EffectParam::FilterLed}, Fall{EffectParam::DistortionLed, EffectParam::DistortionLed}}) {
    EffectUnit unit;
    // The filter without resonance: a resonant one swept past the sine lifts it on the way,
    // which is its sound, not a click.
    unit.Set(EffectParam::CutOff, At(0.7));
    unit.Set(EffectParam::Resonance, 32767);
    if (f.led != f.param) {
      unit.Set(f.led, 1);
      unit.Set(f.param, 32767);
    }
    unit.Load({reinterpret_cast<const uint8_t*>(sine.data()), 88200, nullptr});
    unit.Start();
    Floats out(static_cast<size_t>(88200) * 2);
    for (int at = 0; at < 88200; at += 441) {
      if (at == 22050) unit.Set(f.param, f.led == f.param ? 1 : 0);
      unit.Process(out.data() + 2 * at, 441, 1.0);
    }
    auto steepest = [&](int from, int to) {
      float s = 0;
      for (int i = from + 1; i < to; ++i) s = std::max(s, std::fabs(Left(out, i) - Left(out, i - 1)));
      return s;
    };
    const float steady = std::max(steepest(11025, 22050), steepest(66150, 88200));
    // 10 % covers the glide passing through levels between the two steady states.
    EXPECT_LE(steepest(22050, 33075), steady * 1.1f + 1e-4f) << audio::kEffectParamNames[static_cast<int>(f.param)];
  }
}

// ---- The engine rows --------------------------------------------------------------------

class EffectEngineTest : public AudioEngineTest {
 protected:
  /// A sound with some of everything: a chord, a noise burst and silence.
  static Pcm Material(int frames) {
    Pcm p(static_cast<size_t>(frames) * 2);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-6000, 6000);
    for (int i = 0; i < frames; ++i) {
      double x = 5000 * (std::sin(2 * kPi * 220 * i / 44100.0) + std::sin(2 * kPi * 277 * i / 44100.0) +
                         std::sin(2 * kPi * 330 * i / 44100.0));
      if (i > frames / 2 && i < frames / 2 + 2000) x += noise(rng);
      p[2 * static_cast<size_t>(i)] = static_cast<int16_t>(std::lrint(x));
      p[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(std::lrint(-0.5 * x));
    }
    return p;
  }
  void EverySectionOn() {
    for (const char* led : {"FilterLed", "EchoLed", "RoboLed", "DistortionLed", "VolLed"}) engine_.REffekt(led, 1);
    engine_.REffekt("CutOff", At(0.6));
    engine_.REffekt("Resonance", At(0.7));
    engine_.REffekt("OverDrive", At(0.3));
    engine_.REffekt("EchoTime", At(0.0));
    engine_.REffekt("FeedBack", At(0.6));
    engine_.REffekt("RobotColor", At(0.3));
    engine_.REffekt("RobotVolume", At(0.4));
    engine_.REffekt("Distortion1", At(0.5));
    engine_.REffekt("Distortion2", At(0.6));
    engine_.REffekt("SampleVolume", At(0.45));
  }
};

TEST_F(EffectEngineTest, NamedValuesAreKnownWithoutCaseAndClamped) {
  EXPECT_EQ(engine_.REffekt("cutoff", 40000), -1);
  EXPECT_EQ(engine_.Mix().EffectValues()[EffectParam::CutOff], 32767);
  EXPECT_EQ(engine_.REffekt("Resonance", -5), -1);
  EXPECT_EQ(engine_.Mix().EffectValues()[EffectParam::Resonance], 0);
  EXPECT_EQ(engine_.REffekt("Taste", 40), -1);
  EXPECT_EQ(engine_.Mix().EffectValues()[EffectParam::Taste], 25);
  EXPECT_EQ(engine_.REffekt("EchoLed", 7), -1);
  EXPECT_EQ(engine_.Mix().EffectValues()[EffectParam::EchoLed], 1);
  EXPECT_EQ(engine_.REffekt("NoSuchThing", 3), 0);
  // Playing again before anything was loaded, or a render without a sound: nothing happens.
  EXPECT_EQ(engine_.RWaveLaden("", 123, nullptr, 0, 0), 0);
  EXPECT_EQ(engine_.REffekt(zelo::test::FreshHome() + "x.wav", -123), 0);
}

TEST_F(EffectEngineTest, BadSourcesLoadNothingAndKeepTheSoundBefore) {
  Container c({Material(4410), {}});
  EXPECT_EQ(engine_.RWaveLaden("", 0, c.File(), c.Offset(0), c.Size(0)), -1);
  EXPECT_EQ(engine_.RWaveLaden(zelo::test::FreshHome() + "gone.wav", 0, nullptr, 0, 0), 0);
  EXPECT_EQ(engine_.RWaveLaden("", 0, c.File(), c.Offset(0), 0), 0) << "a slice of no bytes";
  EXPECT_EQ(engine_.RWaveLaden("", 0, c.File(), 1 << 30, 400), 0) << "beyond the container";
  EXPECT_EQ(engine_.RWaveLaden("", 123, nullptr, 0, 0), -1) << "the first sound is still loaded";
  const Pcm out = Render(4410);
  EXPECT_GT(MaxStep(out), 0);
}

TEST_F(EffectEngineTest, TheRenderIsBitIdenticalToWhatWasHeard) {
  Container c({Material(30000)});
  for (int loop : {0, 1}) {
    EverySectionOn();
    engine_.REffekt("LoopMode", loop);
    engine_.REffekt("Taste", 14);
    ASSERT_EQ(engine_.RWaveLaden("", 0, c.File(), c.Offset(0), c.Size(0)), -1);
    // Live: random block sizes from the manual device.
    const int frames = 30000 + 20000;
    const Pcm live = Render(frames, static_cast<unsigned>(3 + loop));
    const std::string path = zelo::test::FreshHome() + "render.wav";
    ASSERT_EQ(engine_.REffekt(path, -123), -1);
    SF_INFO info;
    const Pcm file = ReadWav(path, info);
    ASSERT_EQ(info.channels, 2);
    ASSERT_EQ(info.samplerate, 44100);
    const int64_t compared = loop ? audio::EffectUnit::kReleaseFrames : 0;
    ASSERT_GE(info.frames, frames - compared);
    // Looping, the render lets go of the sound at the end of its whole bar; live it plays on.
    const int64_t upTo = loop ? 75600 - audio::EffectUnit::kReleaseFrames : frames;
    for (int64_t i = 0; i < std::min<int64_t>(upTo, frames) * 2; ++i)
      ASSERT_EQ(file[static_cast<size_t>(i)], live[static_cast<size_t>(i)]) << "loop " << loop << " sample " << i;
    if (loop) {
      EXPECT_GT(info.frames, 75600) << "one whole bar and the echo's tail";
    }
    engine_.RWaveStop();
    Render(44100 * 3);  // the tail dies away before the next case
  }
}

TEST_F(EffectEngineTest, ARenderThatCannotBeWrittenFailsAndLeavesTheFileBefore) {
  Container c({Material(4410)});
  ASSERT_EQ(engine_.RWaveLaden("", 0, c.File(), c.Offset(0), c.Size(0)), -1);
  // A folder that is a file (no user, root included, can write there) and a missing folder.
  const std::string home = zelo::test::FreshHome();
  { std::ofstream(home + "plain") << "x"; }
  EXPECT_EQ(engine_.REffekt(home + "plain/out.wav", -123), 0);
  EXPECT_EQ(engine_.REffekt(home + "missing/out.wav", -123), 0);
  // A name taken by a folder: the render fails and the folder stays.
  ASSERT_EQ(mkdir((home + "taken.wav").c_str(), 0700), 0);
  EXPECT_EQ(engine_.REffekt(home + "taken.wav", -123), 0);
  struct stat st {};
  EXPECT_EQ(stat((home + "taken.wav").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_NE(stat(platform::WorkingNameBeside(home + "taken.wav", "part").c_str(), &st), 0) << "no half-written file is left";
}

TEST_F(EffectEngineTest, WavToTempCopiesASliceExactly) {
  const Pcm sound = Material(3000);
  Container c({Ramp(100), sound});
  const std::string path = zelo::test::FreshHome() + "temp14.wav";
  ASSERT_EQ(engine_.RWavToTemp("", path, 0, c.File(), c.Offset(1), c.Size(1), 0), -1);
  SF_INFO info;
  EXPECT_EQ(ReadWav(path, info), sound);
  // The copy plays as an own file.
  EXPECT_EQ(engine_.RWaveLaden(path, 0, nullptr, 0, 0), -1);
  EXPECT_EQ(engine_.RWavToTemp("", path, 0, c.File(), c.Offset(1), 0, 0), 0);
  EXPECT_EQ(ReadWav(path, info), sound) << "a failed copy keeps the file before";
}

TEST_F(EffectEngineTest, TheSoundCountsAsPlayingFromItsStartUntilItEnds) {
  Container c({Sine(4410, 300, 16000)});
  EXPECT_EQ(engine_.RWaveLaeuft(), 0);
  ASSERT_EQ(engine_.RWaveLaden("", 0, c.File(), c.Offset(0), c.Size(0)), -1);
  EXPECT_EQ(engine_.RWaveLaeuft(), -1) << "before the renderer took the start";
  Render(2000);
  EXPECT_EQ(engine_.RWaveLaeuft(), -1);
  Render(4000);
  EXPECT_EQ(engine_.RWaveLaeuft(), 0) << "played once, it ended by itself";
  engine_.REffekt("LoopMode", 1);
  ASSERT_EQ(engine_.RWaveLaden("", 123, nullptr, 0, 0), -1);
  Render(20000);
  EXPECT_EQ(engine_.RWaveLaeuft(), -1) << "looping, it plays on";
  engine_.RWaveStop();
  Render(1000);
  EXPECT_EQ(engine_.RWaveLaeuft(), 0);
}

TEST_F(EffectEngineTest, AWaveExportHoldsTheMixWithoutTheEffectSound) {
  Container c({Sine(44100, 300, 16000)});
  engine_.REffekt("LoopMode", 1);
  engine_.REffekt("EchoLed", 1);
  ASSERT_EQ(engine_.RWaveLaden("", 0, c.File(), c.Offset(0), c.Size(0)), -1);
  Render(4410);
  const std::string path = zelo::test::FreshHome() + "song.wav";
  ASSERT_EQ(engine_.AExport(path, 8000 * 4), -1);
  engine_.AStart(0);
  engine_.APos(100000 * 4);
  for (int i = 0; i < 5000 && engine_.Mix().TimeFrames() < 9000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  engine_.AStop();
  ASSERT_EQ(engine_.AExport("", 0), -1);
  SF_INFO info;
  const Pcm exported = ReadWav(path, info);
  ASSERT_EQ(info.frames, 8000);
  EXPECT_EQ(MaxStep(exported), 0) << "an empty song exports silence";
}

TEST_F(EffectEngineTest, StoppingFadesAndTheMeterReadsTheEffectSound) {
  Container c({Sine(44100, 300, 16000)});
  ASSERT_EQ(engine_.RWaveLaden("", 0, c.File(), c.Offset(0), c.Size(0)), -1);
  Render(4410);
  EXPECT_GT(engine_.ARecPegel(0), 10000) << "the level meter reads the effect sound";
  engine_.RWaveStop();
  const Pcm out = Render(4410);
  // The stop fades over 256 frames: no step larger than the sine's own steepest.
  EXPECT_LE(MaxStep(out), 16000 * 2 * kPi * 300 / 44100 * 1.05);
  for (int i = 400; i < 4410; ++i) ASSERT_EQ(L(out, i), 0) << "silent after the fade";
}

}  // namespace
}  // namespace zelo::platform::klangtest
