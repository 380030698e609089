// The drum effects through the call contract: each changes the drum sounds and nothing else,
// silence stays silence, a switch never clicks, the echo follows the tempo, an export holds
// what live playback sends; and the output level the meters read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/DrumEffects.h"
#include "platform/tests/AudioProben.h"

namespace zelo::platform {
namespace {

using namespace klangtest::proben;

/// Sample number 2 is a drum sound, every other is not.
constexpr int32_t kDrum = 2, kKeinDrum = 1;
const char* const kSchalter[] = {"DFilterLed", "DEchoLed", "DDistortionLed"};
/// The echo's delay in output frames at the recorded speed: three sixteenths of a bar.
constexpr double kEchoFrames = 14175;

class AudioDrumTest : public klangtest::AudioEngineTest {
 protected:
  AudioDrumTest() {
    engine_.ADrumKennung([](int32_t n) { return n == kDrum; });
  }
  void AllesAus() {
    for (const char* s : kSchalter) engine_.RDrum(s, 0, 0);
  }
};

double Rms(const std::vector<double>& x) {
  double sum = 0;
  for (double v : x) sum += v * v;
  return x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
}

TEST_F(AudioDrumTest, EachEffectChangesTheDrumSoundsOnly) {
  // The drum plays on the left output only, another sound on the right only: the right side
  // must stay the same sample for sample, the left must change clearly.
  Container c({Sine(30000, 220, 12000), Sine(30000, 330, 12000)});
  engine_.AMitte(0, 1);
  engine_.AMitte(1, 2);
  auto spielen = [&](const char* an) {
    engine_.AStop();
    AllesAus();
    if (an) {
      EXPECT_EQ(engine_.RDrum(an, -1, 0), -1);
    }
    EXPECT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}, kDrum));
    EXPECT_TRUE(Play(c, 1, {1, 0, 0, 0, 256}, kKeinDrum));
    StartMix();
    return Render(30000);
  };
  spielen(nullptr);  // the pans glide to their states while the first run plays
  const Pcm trocken = spielen(nullptr);
  for (const char* schalter : kSchalter) {
    SCOPED_TRACE(schalter);
    const Pcm nass = spielen(schalter);
    std::vector<double> links, unterschied;
    for (int64_t f = 0; f < 30000; ++f) {
      ASSERT_EQ(R(nass, f), R(trocken, f)) << f;
      links.push_back(L(trocken, f));
      unterschied.push_back(L(nass, f) - L(trocken, f));
    }
    // The weakest change is the echo, which sounds only after its delay: still more than a
    // tenth of the drum's level over the whole piece.
    EXPECT_GT(Rms(unterschied), 0.1 * Rms(links));
  }
}

TEST_F(AudioDrumTest, SilenceStaysSilenceWithEveryEffectOn) {
  Container c({Constant(20000, 0, 0)});
  for (const char* s : kSchalter) engine_.RDrum(s, -1, 0);
  ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}, kDrum));
  ASSERT_TRUE(Play(c, 0, {3, 5000, 0, 0, 256}, kDrum));
  StartMix();
  const Pcm out = Render(40000);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(AudioDrumTest, SwitchingAnEffectOnAndOffDoesNotClick) {
  // A click is a step larger than the sound makes anywhere else. Around each switch (and, for
  // the echo, where the switched echo reaches the output one delay later) no step may exceed
  // the largest step of the rest of the piece by more than the crossfade's own share: the
  // difference between the dry and the wet sound (at most twice the peak) spread over the
  // fade's frames, plus two for the rounding to 16 bits.
  constexpr int64_t kAn = 20000, kAus = 50000, kEnde = 80000, kFenster = 3000;
  Container c({Sine(100000, 220, 12000)});
  for (const char* schalter : kSchalter) {
    SCOPED_TRACE(schalter);
    engine_.AStop();
    AllesAus();
    ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}, kDrum));
    StartMix();
    Pcm out = Render(static_cast<int>(kAn), 11);
    engine_.RDrum(schalter, -1, 0);
    Pcm mitte = Render(static_cast<int>(kAus - kAn), 12);
    engine_.RDrum(schalter, 0, 0);
    Pcm ende = Render(static_cast<int>(kEnde - kAus), 13);
    out.insert(out.end(), mitte.begin(), mitte.end());
    out.insert(out.end(), ende.begin(), ende.end());

    std::vector<int64_t> schaltstellen = {kAn, kAus};
    if (std::string(schalter) == "DEchoLed")
      schaltstellen.insert(schaltstellen.end(),
                           {kAn + static_cast<int64_t>(kEchoFrames), kAus + static_cast<int64_t>(kEchoFrames)});
    auto anDerSchaltstelle = [&](int64_t f) {
      return std::any_of(schaltstellen.begin(), schaltstellen.end(),
                         [&](int64_t s) { return f >= s && f < s + kFenster; });
    };
    int ruhig = 0, geschaltet = 0, spitze = 0;
    for (int64_t f = 200; f < kEnde; ++f) {  // after the voice's own fade-in
      spitze = std::max({spitze, std::abs(static_cast<int>(L(out, f))), std::abs(static_cast<int>(R(out, f)))});
      const int schritt = std::max(std::abs(L(out, f) - L(out, f - 1)), std::abs(R(out, f) - R(out, f - 1)));
      int& groesster = anDerSchaltstelle(f) ? geschaltet : ruhig;
      groesster = std::max(groesster, schritt);
    }
    EXPECT_GT(ruhig, 0);
    EXPECT_LE(geschaltet, ruhig + 2 * spitze / audio::kDrumFadeFrames + 2)
        << "largest step elsewhere " << ruhig << ", peak " << spitze;
  }
}

TEST_F(AudioDrumTest, TheEchoDelayIsThreeSixteenthsOfABarAtTheSongTempo) {
  // A short burst and its first echo (at half its level) cross the same share of their level
  // on the same frame of their fade-in: the distance between the crossings is the delay.
  struct Fall {
    int32_t pitch;
    double tempo;
  };
  Container c({Constant(400, 10000, 10000)});
  for (Fall f : {Fall{6300, 140}, Fall{0, 120}, Fall{12600, 160}}) {
    SCOPED_TRACE(f.tempo);
    engine_.AStop();
    AllesAus();
    engine_.RDrum("DEchoLed", -1, 0);
    engine_.ASetPitch(f.pitch);
    ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}, kDrum));
    StartMix();
    const Pcm out = Render(20000);
    auto ueber = [&](int64_t ab, int schwelle) {
      for (int64_t k = ab; k < 20000; ++k)
        if (L(out, k) > schwelle) return k;
      return int64_t{-1};
    };
    const int64_t klang = ueber(0, 1200), echo = ueber(5000, 600);  // 2,500 and 1,250 at full level
    ASSERT_GE(klang, 0);
    ASSERT_GT(echo, 0);
    EXPECT_NEAR(static_cast<double>(echo - klang), kEchoFrames * 140 / f.tempo, 2.0);
  }
  engine_.ASetPitch(6300);
}

TEST_F(AudioDrumTest, ATempoChangeWhileTheEchoRingsDoesNotClick) {
  // The echo's delay follows the tempo with a glide: the line is never read from a new place
  // at once, which would cut its sound off mid-wave. Same criterion as for a switch.
  constexpr int64_t kWechsel = 40000, kEnde = 60000, kFenster = 3000;
  Container c({Sine(100000, 220, 12000)});
  engine_.RDrum("DEchoLed", -1, 0);
  ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}, kDrum));
  StartMix();
  Pcm out = Render(static_cast<int>(kWechsel), 21);
  engine_.ASetPitch(12600);
  const Pcm rest = Render(static_cast<int>(kEnde - kWechsel), 22);
  out.insert(out.end(), rest.begin(), rest.end());
  int ruhig = 0, gewechselt = 0, spitze = 0;
  for (int64_t f = 20000; f < kEnde; ++f) {  // once the first echo sounds
    spitze = std::max(spitze, std::abs(static_cast<int>(L(out, f))));
    int& groesster = f >= kWechsel && f < kWechsel + kFenster ? gewechselt : ruhig;
    groesster = std::max(groesster, std::abs(L(out, f) - L(out, f - 1)));
  }
  EXPECT_LE(gewechselt, ruhig + 2 * spitze / audio::kDrumFadeFrames + 2)
      << "largest step elsewhere " << ruhig << ", peak " << spitze;
  engine_.ASetPitch(6300);
}

TEST_F(AudioDrumTest, AnExportWithEffectsHoldsExactlyWhatLivePlaybackSends) {
  Container c({Sine(30000, 220, 12000), Ramp(30000), Constant(30000, 6000, -6000)});
  const Sound sounds[] = {{0, 0, 20000, 0, 256}, {1, 5000, 15000, 300, 200}, {2, 12345, 0, 0, 300}};
  const int32_t nummern[] = {kDrum, kKeinDrum, kDrum};
  const int64_t length = 40000;
  auto einrichten = [&](ZeloEngine& e) {
    e.ADrumKennung([](int32_t n) { return n == kDrum; });
    for (const char* s : kSchalter) e.RDrum(s, -1, 0);
    e.ASetPitch(7000);
    int32_t ort = 2;
    std::string datei;
    for (size_t i = 0; i < 3; ++i)
      e.APlay(nummern[i], c.File(), nullptr, c.Size(i), c.Offset(i), ort, datei, sounds[i].channel,
              sounds[i].startFrame * 4, sounds[i].frames * 4, sounds[i].skipFrames * 4, sounds[i].volume);
    e.AStart(0);
    e.APos(1000000 * 4);
  };
  const std::string path = zelo::test::FreshHome() + "drums.wav";
  ASSERT_EQ(engine_.AExport(path, length * 4), -1);
  einrichten(engine_);
  for (int i = 0; i < 5000 && engine_.Mix().TimeFrames() < length + 1000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  engine_.AStop();
  ASSERT_EQ(engine_.AExport("", 0), -1);
  SF_INFO info;
  const Pcm exported = ReadWav(path, info);
  ASSERT_GT(exported.size(), 0u);

  ZeloEngine live(Options());
  einrichten(live);
  Pcm played(exported.size());
  std::mt19937 rng(9);
  for (size_t done = 0; done < played.size() / 2;) {
    const int n = std::min(static_cast<int>(played.size() / 2 - done), static_cast<int>(rng() % 600 + 1));
    live.Mix().RenderManual(played.data() + done * 2, n);
    done += static_cast<size_t>(n);
  }
  EXPECT_EQ(exported, played);
}

TEST_F(AudioDrumTest, OnlyTheThreeSwitchNamesAreKnown) {
  EXPECT_EQ(engine_.RDrum("dechoLED", -1, 0), -1) << "names are compared without case";
  EXPECT_TRUE(engine_.Mix().DrumEffectOn(audio::DrumEffect::Echo));
  EXPECT_EQ(engine_.RDrum("DEchoLed", 0, 0), -1);
  EXPECT_FALSE(engine_.Mix().DrumEffectOn(audio::DrumEffect::Echo));
  EXPECT_EQ(engine_.RDrum("DReverbLed", -1, 0), 0);
  EXPECT_EQ(engine_.RDrum("", -1, 0), 0);
}

TEST_F(AudioDrumTest, TheMetersReadTheOutputPeakSinceTheirLastLook) {
  // 8,000 at a channel's quarter gain gives 2,000 at the output.
  Container c({Constant(3000, 8000, -8000)});
  EXPECT_EQ(engine_.ARecPegel(0), 0);
  ASSERT_TRUE(Play(c, 0, {0, 0, 0, 0, 256}));
  StartMix();
  Render(2000);
  EXPECT_NEAR(engine_.ARecPegel(0), 2000, 1);
  EXPECT_EQ(engine_.ARecPegel(0), 0) << "taken by the last look";
  Render(2000);  // the sound ends with its fade
  EXPECT_NEAR(engine_.ARecPegel(0), 2000, 1);
  Render(2000);
  EXPECT_EQ(engine_.ARecPegel(0), 0);
  EXPECT_EQ(engine_.ARecPegel(1), 0) << "no recording input";
}

}  // namespace
}  // namespace zelo::platform
