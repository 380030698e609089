// The fader handler by element, and the channel switches: what reaches the engine, the
// element table and the other rooms for each fader of the page kit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "mixer/Mischpult.h"
#include "pages/Objekte.h"
#include "platform/Clock.h"
#include "platform/tests/AudioProben.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestEnv.h"
#include "text/Texte.h"
#include "widgets/Bildbox.h"
#include "widgets/Grafik_FX.h"
#include "widgets/Seitenregler.h"
#include "widgets/tests/Streifen.h"
#include "library/Katalog.h"

namespace zelo::mixer {
namespace {

using widgets::test::Flaeche;

using platform::Engine;

/// The values the engine got for a routine of one or two arguments, oldest first.
template <auto Row>
auto Werte(const zelo::test::TestEngine& engine) {
  using Argumente = zelo::test::TestEngine::Argumente<Row>;
  if constexpr (std::tuple_size_v<Argumente> == 1) {
    std::vector<std::tuple_element_t<0, Argumente>> out;
    for (const auto& [w] : engine.Aufrufe<Row>()) out.push_back(w);
    return out;
  } else {
    std::vector<std::pair<std::tuple_element_t<0, Argumente>, std::tuple_element_t<1, Argumente>>> out;
    for (const auto& [a, b] : engine.Aufrufe<Row>()) out.emplace_back(a, b);
    return out;
  }
}

/// Records what the faders moved outside the mixer.
class Ziele : public Reglerziele {
 public:
  std::vector<std::string> log;
  std::string mixtext;
  uint32_t bis = 0;
  void QuickReglerSchliessen() override { log.push_back("QuickReglerSchliessen"); }
  void EditorLautstaerke(int32_t w) override { log.push_back("EditorLautstaerke " + std::to_string(w)); }
  void ListeScrollen(int32_t w) override { log.push_back("ListeScrollen " + std::to_string(w)); }
  void ErsterTaktZiel(int32_t t) override { log.push_back("ErsterTaktZiel " + std::to_string(t)); }
  void Zeitdehnung(int e, int32_t w) override { log.push_back("Zeitdehnung " + std::to_string(e)); }
  void Effektparameter(int e, int32_t w) override { log.push_back("Effektparameter " + std::to_string(e)); }
  void Mixtext(const std::string& t, uint32_t b) override { mixtext = t, bis = b; }
  void ZeigerWachhalten(uint32_t ms) override { log.push_back("ZeigerWachhalten " + std::to_string(ms)); }
  void SchalterZeigen(int e, bool an) override { log.push_back("SchalterZeigen " + std::to_string(e) + (an ? " an" : " aus")); }
};

class FesteUhr : public platform::Clock {
 public:
  uint32_t Millis() override { return 5000; }
  void Sleep(uint32_t) override {}
};

/// Every fader element of the handler's table as a vertical fader on the mixer page.
class MischpultTest : public testing::Test {
 protected:
  void SetUp() override {
    fenster = widgets::test::Testfenster();
    ASSERT_TRUE(fenster->Ok());
    sampi = std::make_unique<widgets::Bildbox>(fenster.get());
    fx.setsampi(sampi.get());
    texte.Setzen(177, "Tempo ");
    std::vector<int> elemente = {kListenRegler, kMasterRegler, kMasterRegler2, kTempoRegler, kHScrollRegler,
                                 kEingangsRegler, kQuellTempoRegler, kZielTempoRegler, 359, 698, 400};
    for (int i = 0; i < 16; ++i) elemente.push_back(kErsterKanalRegler + i);
    int x = 0;
    for (int e : elemente) {
      pages::ObjektStruct& o = objekte[e];
      o.Typ = pages::Regler;
      o.Seiten = pages::Mixer;
      o.X = static_cast<int16_t>(x), o.Y = 10, o.Breite = 20, o.Hoehe = 200;
      x += 25;
    }
    objekte.Hoechste = 860;
    seitenbilder[0] = {hintergrund.get(), 1280, 400, 0, 0, ""};
    knopfbilder[0] = {knopf.get(), 20, 20, 0, 0, ""};
    bilder = {fenster.get(), fenster->Back(), seitenbilder, knopfbilder, nullptr, sampi.get(), 0, 0};
    regler.ReglerAktivieren(pages::Mixer, bilder);
  }

  /// Moves an element's fader to `wert` and hands it to the fader handler.
  int Bewegen(int element, int32_t wert) {
    regler.ReglerSetzen(element, wert);
    return pult.SetRegler(regler.Handle(element));
  }

  std::unique_ptr<platform::Window> fenster;
  std::unique_ptr<widgets::Bildbox> sampi;
  widgets::test::Surface hintergrund = Flaeche(1280, 400, widgets::test::kHintergrund);
  widgets::test::Surface knopf = Flaeche(20, 20, widgets::test::kKnopf);
  std::array<platform::BildStruct, 5> seitenbilder{};
  std::array<platform::BildStruct, 51> knopfbilder{};
  widgets::Reglerbilder bilder;
  pages::Objekte objekte;
  widgets::Grafik_FX fx{objekte};
  widgets::Seitenregler regler{fx, objekte};
  FesteUhr engineUhr;
  /// The calls pass on to a real engine on the manual device, so the tests can hear them.
  std::unique_ptr<platform::ZeloEngine> echt = zelo::test::ManuelleEngine(engineUhr, zelo::test::FreshHome());
  zelo::test::TestEngine engine{echt.get()};
  text::Texte texte;
  FesteUhr uhr;
  Ziele ziele;
  Mischpult pult{Mischpultumgebung{engine, objekte, fx, regler, texte, uhr, ziele}};
};

TEST_F(MischpultTest, NoFaderHitChangesNothing) {
  EXPECT_EQ(pult.SetRegler(-1), 0);
  EXPECT_TRUE(ziele.log.empty());
  EXPECT_TRUE(Werte<&Engine::ASetPitch>(engine).empty());
}

TEST_F(MischpultTest, TempoFaderSetsPitchAndShowsTheTempo) {
  struct Fall {
    int32_t wert, tempo, pitch;
  };
  // Bottom, middle and top of the fader; a value between two tempos rounds to the nearer one.
  for (Fall f : {Fall{0, 120, 0}, Fall{16384, 140, 6300}, Fall{32767, 160, 12600}, Fall{8192, 130, 3150},
                 Fall{409, 120, 0}, Fall{410, 121, 315}}) {
    engine.Vergessen<&Engine::ASetPitch>();
    EXPECT_EQ(Bewegen(kTempoRegler, f.wert), -1);
    ASSERT_EQ(Werte<&Engine::ASetPitch>(engine).size(), 1u) << f.wert;
    EXPECT_EQ(Werte<&Engine::ASetPitch>(engine)[0], f.pitch) << f.wert;
    EXPECT_EQ(pult.Kanaele().PitchWert, f.pitch);
    EXPECT_EQ(pult.Kanaele().Tempo, f.tempo) << f.wert;
    EXPECT_EQ(ziele.mixtext, "Tempo " + std::to_string(f.tempo));
    EXPECT_EQ(ziele.bis, 6000u) << "the tempo stays in the display for a second";
    EXPECT_EQ(objekte[kTempoRegler].Wert, f.wert);
  }
  // The fader position a mix's tempo puts back gives that tempo again.
  for (int tempo = 120; tempo <= 160; ++tempo) EXPECT_EQ(TempoAusRegler(ReglerAusTempo(tempo)).Tempo, tempo);
}

TEST_F(MischpultTest, EachFaderReachesItsTarget) {
  // Master volume: both copies follow, the engine gets it.
  Bewegen(kMasterRegler2, 20000);
  EXPECT_EQ(objekte[kMasterRegler].Wert, 20000);
  EXPECT_EQ(Werte<&Engine::ALautSet>(engine), std::vector<int32_t>{20000});
  EXPECT_EQ(pult.Kanaele().Masterlautstaerke, 20000);

  // Channel volume: channel 15 at the top.
  Bewegen(kErsterKanalRegler + 15, 32767);
  ASSERT_FALSE(Werte<&Engine::RWaveParam>(engine).empty());
  EXPECT_EQ(Werte<&Engine::RWaveParam>(engine).back(), std::make_pair(75, 32767));
  EXPECT_EQ(pult.Kanaele().KanalLautstaerke[15], 32767);
  EXPECT_EQ(ziele.log.back(), "ZeigerWachhalten 8000");

  Bewegen(kEingangsRegler, 1234);
  EXPECT_EQ(Werte<&Engine::ARecInput>(engine), std::vector<int32_t>{1234});

  // The arrangement's first bar runs from 0 to 977 over the fader.
  const std::map<int32_t, std::string> takte = {{0, "ErsterTaktZiel 0"}, {32767, "ErsterTaktZiel 977"},
                                                 {16384, "ErsterTaktZiel 489"}};
  for (const auto& [wert, erwartet] : takte) {
    Bewegen(kHScrollRegler, wert);
    EXPECT_EQ(ziele.log.back(), erwartet);
  }

  Bewegen(kListenRegler, 300);
  EXPECT_EQ(ziele.log.back(), "ListeScrollen 300");
  Bewegen(kQuellTempoRegler, 300);
  EXPECT_EQ(ziele.log.back(), "Zeitdehnung 310");
  Bewegen(698, 300);
  EXPECT_EQ(ziele.log.back(), "Effektparameter 698");

  // Any other fader keeps its value in its element only; the quick fader closes every time.
  ziele.log.clear();
  engine.Vergessen<&Engine::RWaveParam>();
  EXPECT_EQ(Bewegen(400, 777), -1);
  EXPECT_EQ(objekte[400].Wert, 777);
  EXPECT_EQ(ziele.log, std::vector<std::string>{"QuickReglerSchliessen"});
  EXPECT_TRUE(Werte<&Engine::RWaveParam>(engine).empty());
}

TEST_F(MischpultTest, QuickFaderOfTheSampleEditorSetsTheEditedVolume) {
  const int16_t h = regler.Handle(kTempoRegler);
  fx.QuickRegler = h + 1;
  regler.ReglerSetzen(kTempoRegler, 5000);
  EXPECT_EQ(pult.SetRegler(h), -1);
  EXPECT_EQ(ziele.log, std::vector<std::string>{"EditorLautstaerke 5000"});
  EXPECT_TRUE(Werte<&Engine::ASetPitch>(engine).empty()) << "the quick fader is not the tempo fader";
}

TEST_F(MischpultTest, ChannelSwitchesSetThePanStateAndTheirTwins) {
  struct Fall {
    int gedrueckt;      // element pressed (its value already toggled by the dispatch)
    int32_t neuerWert;  // the value the press left
    int zwilling;
    int16_t pan;        // channel 3's state after the press
  };
  // Channel 3 starts with both switches on; A off, B off, A on again (from the twin page), B on.
  objekte[kSchalterA + 3].Wert = objekte[kSchalterA2 + 3].Wert = 1;
  objekte[kSchalterB + 3].Wert = objekte[kSchalterB2 + 3].Wert = 1;
  for (Fall f : {Fall{kSchalterA + 3, 0, kSchalterA2 + 3, 2}, Fall{kSchalterB2 + 3, 0, kSchalterB + 3, 3},
                 Fall{kSchalterA2 + 3, 1, kSchalterA + 3, 1}, Fall{kSchalterB + 3, 1, kSchalterB2 + 3, 0}}) {
    engine.Vergessen<&Engine::AMitte>();
    objekte[f.gedrueckt].Wert = f.neuerWert;
    pult.KanalKnopf(f.gedrueckt);
    EXPECT_EQ(objekte[f.zwilling].Wert, f.neuerWert) << f.gedrueckt;
    EXPECT_EQ(ziele.log.back(), "SchalterZeigen " + std::to_string(f.zwilling) + (f.neuerWert ? " an" : " aus"));
    EXPECT_EQ(pult.Kanaele().KanalPan[3], f.pan) << f.gedrueckt;
    EXPECT_EQ(Werte<&Engine::AMitte>(engine), (std::vector<std::pair<int32_t, int32_t>>{{3, f.pan}}));
  }
}

TEST_F(MischpultTest, ChannelStateAppliedAsAWholeAndResetByANewMix) {
  pult.Kanaele().KanalPan[0] = 1;
  pult.Kanaele().KanalPan[1] = 2;
  pult.Kanaele().KanalPan[2] = 3;
  pult.Kanaele().KanalLautstaerke[4] = 1000;
  pult.KanaeleAnwenden();
  EXPECT_EQ(Werte<&Engine::AMitte>(engine).size(), 16u);
  struct Fall {
    int kanal, a, b;
  };
  for (Fall f : {Fall{0, 1, 0}, Fall{1, 0, 1}, Fall{2, 0, 0}, Fall{3, 1, 1}}) {
    EXPECT_EQ(objekte[kSchalterA + f.kanal].Wert, f.a);
    EXPECT_EQ(objekte[kSchalterA2 + f.kanal].Wert, f.a);
    EXPECT_EQ(objekte[kSchalterB + f.kanal].Wert, f.b);
    EXPECT_EQ(objekte[kSchalterB2 + f.kanal].Wert, f.b);
  }
  EXPECT_EQ(objekte[kErsterKanalRegler + 4].Wert, 1000);
  EXPECT_EQ(fx.ReglerGetWert(regler.Handle(kErsterKanalRegler + 4)), 1000) << "the fader on the page follows";

  engine.Vergessen<&Engine::RWaveParam>();
  pult.NeueKanaele();
  EXPECT_EQ(pult.Kanaele().KanalLautstaerke[4], kNeueKanalLautstaerke);
  EXPECT_EQ(objekte[kErsterKanalRegler + 4].Wert, kNeueKanalLautstaerke);
  EXPECT_EQ(Werte<&Engine::RWaveParam>(engine).size(), 16u);
  EXPECT_EQ(pult.Kanaele().KanalPan[2], 3) << "a new mix keeps the switches";
}

// --- What the faders and switches do to the sound -------------------------------------------

using namespace platform::klangtest::proben;

/// Level of `gemessen` against `erwartet` in decibels.
double Db(double gemessen, double erwartet) { return 20 * std::log10(gemessen / erwartet); }

class MischpultKlangTest : public MischpultTest {
 protected:
  /// Plays a steady sound of 16,000 left and 8,000 right on `kanal` and answers the output's
  /// left and right sample once every change has settled.
  std::pair<double, double> Hoeren(int kanal) {
    engine.AStop();
    int32_t ort = 2;
    std::string datei;
    engine.APlay(1, quelle.File(), nullptr, quelle.Size(0), quelle.Offset(0), ort, datei, kanal, 0, 0, 0, 256);
    engine.AStart(0);
    engine.APos(100000 * 4);
    Pcm out(2 * 2000);
    echt->Mix().RenderManual(out.data(), 2000);
    return {L(out, 1500), R(out, 1500)};
  }
  Container quelle{{Constant(4000, 16000, 8000)}};
};

TEST_F(MischpultKlangTest, ChannelFaderAndMasterFollowTheirCurvesWithinATenthOfADecibel) {
  // Both follow (v / 26800)^2; a channel sits at a quarter (-12 dB) of the sound.
  for (int32_t wert : {32767, 26800, 20000, 13400, 6700}) {
    SCOPED_TRACE(wert);
    const double kurve = std::pow(wert / 26800.0, 2);
    Bewegen(kErsterKanalRegler + 6, wert);
    Bewegen(kMasterRegler, 26800);
    auto [l, r] = Hoeren(6);
    EXPECT_NEAR(Db(l, 16000 * 0.25 * kurve), 0, 0.1);
    EXPECT_NEAR(Db(r, 8000 * 0.25 * kurve), 0, 0.1);

    Bewegen(kErsterKanalRegler + 6, 26800);
    Bewegen(kMasterRegler2, wert);
    std::tie(l, r) = Hoeren(6);
    EXPECT_NEAR(Db(l, 16000 * 0.25 * kurve), 0, 0.1);
    EXPECT_EQ(objekte[kMasterRegler].Wert, wert) << "the other master copy follows";
  }
  Bewegen(kErsterKanalRegler + 6, 0);
  EXPECT_EQ(Hoeren(6), std::make_pair(0.0, 0.0)) << "the bottom is silence";
}

TEST_F(MischpultKlangTest, ChannelSwitchesOnEitherPageGiveThePanStates) {
  // Switch A feeds the left output, B the right; one side alone folds both inputs at -3 dB.
  struct Fall {
    int gedrueckt;  // element pressed, on either page
    double links, rechts;
  };
  const double gefaltet = (16000 + 8000) * 0.70710678 * 0.25;
  objekte[kSchalterA + 9].Wert = objekte[kSchalterA2 + 9].Wert = 1;
  objekte[kSchalterB + 9].Wert = objekte[kSchalterB2 + 9].Wert = 1;
  for (Fall f : {Fall{kSchalterB + 9, gefaltet, 0}, Fall{kSchalterA2 + 9, 0, 0}, Fall{kSchalterB2 + 9, 0, gefaltet},
                 Fall{kSchalterA + 9, 16000 * 0.25, 8000 * 0.25}}) {
    SCOPED_TRACE(f.gedrueckt);
    objekte[f.gedrueckt].Wert = objekte[f.gedrueckt].Wert ? 0 : 1;
    pult.KanalKnopf(f.gedrueckt);
    EXPECT_EQ(objekte[kSchalterA + 9].Wert, objekte[kSchalterA2 + 9].Wert);
    EXPECT_EQ(objekte[kSchalterB + 9].Wert, objekte[kSchalterB2 + 9].Wert);
    const auto [l, r] = Hoeren(9);
    // A side that is off is silent; one that is on is within a tenth of a decibel.
    for (auto [gemessen, erwartet] : {std::pair{l, f.links}, std::pair{r, f.rechts}}) {
      if (erwartet == 0) {
        EXPECT_EQ(gemessen, 0);
      } else {
        EXPECT_NEAR(Db(gemessen, erwartet), 0, 0.1);
      }
    }
  }
}

TEST_F(MischpultKlangTest, TempoFaderPlaysTheMixAt120To160BeatsPerMinute) {
  // The library's material is at 140: a 2,205 Hz tone plays at 2,205 x tempo / 140. Counted by
  // zero crossings over two seconds the frequency is good to a quarter of a hertz, the tempo
  // to a fiftieth of a beat.
  Container ton({Sine(300000, 2205, 12000)});
  for (auto [wert, tempo] : {std::pair{0, 120.0}, std::pair{16384, 140.0}, std::pair{32767, 160.0}}) {
    SCOPED_TRACE(wert);
    Bewegen(kTempoRegler, wert);
    engine.AStop();
    int32_t ort = 2;
    std::string datei;
    engine.APlay(1, ton.File(), nullptr, ton.Size(0), ton.Offset(0), ort, datei, 0, 0, 0, 0, 256);
    engine.AStart(0);
    engine.APos(1000000 * 4);
    Pcm out(2 * 90000);
    echt->Mix().RenderManual(out.data(), 90000);
    int wechsel = 0;
    for (int64_t k = 1001; k < 1001 + 88200; ++k) wechsel += (L(out, k - 1) < 0) != (L(out, k) < 0);
    const double hz = wechsel / 2.0 / 2.0;
    EXPECT_NEAR(140 * hz / 2205, tempo, 0.02);
  }
}

TEST_F(MischpultTest, DrumSwitchesKeepTheirStateAndSwitchTheEngine) {
  struct Fall {
    int element;
    int32_t wert;  // the element's value the click left
    const char* name;
    int16_t Drumblock::*zustand;
  };
  const Fall faelle[] = {
      {kDrumEchoKnopf, 1, "DEchoLed", &Drumblock::DrumEcho},
      {kDrumEchoKnopf, 0, "DEchoLed", &Drumblock::DrumEcho},
      {kDrumFilterKnopf, 1, "DFilterLed", &Drumblock::DrumFilter},
      {kDrumVerzerrungKnopf, 1, "DDistortionLed", &Drumblock::DrumVerzerrung},
  };
  for (const Fall& f : faelle) {
    engine.Vergessen<&Engine::RDrum>();
    objekte[f.element].Wert = f.wert;
    pult.DrumSchalter(f.element);
    const int16_t erwartet = f.wert ? -1 : 0;
    EXPECT_EQ(pult.Kanaele().Drums.*f.zustand, erwartet);
    ASSERT_EQ(engine.Aufrufe<&Engine::RDrum>().size(), 1u);
    EXPECT_EQ(engine.Aufrufe<&Engine::RDrum>()[0], std::make_tuple(std::string(f.name), int32_t{erwartet}, 0));
  }
  EXPECT_TRUE(echt->Mix().DrumEffectOn(platform::audio::DrumEffect::Filter));
  EXPECT_FALSE(echt->Mix().DrumEffectOn(platform::audio::DrumEffect::Echo));

  // A mix's drum block applied: the engine and the switches follow the states.
  pult.Kanaele().Drums.DrumFilter = 0;
  pult.Kanaele().Drums.DrumEcho = -1;
  pult.Kanaele().Drums.DrumVerzerrung = 0;
  ziele.log.clear();
  pult.DrumAnwenden();
  EXPECT_EQ(objekte[kDrumEchoKnopf].Wert, 1);
  EXPECT_EQ(objekte[kDrumFilterKnopf].Wert, 0);
  EXPECT_EQ(ziele.log, (std::vector<std::string>{"SchalterZeigen 220 aus", "SchalterZeigen 221 an",
                                                 "SchalterZeigen 222 aus"}));
  EXPECT_FALSE(echt->Mix().DrumEffectOn(platform::audio::DrumEffect::Filter));
  EXPECT_TRUE(echt->Mix().DrumEffectOn(platform::audio::DrumEffect::Echo));
  EXPECT_FALSE(echt->Mix().DrumEffectOn(platform::audio::DrumEffect::Distortion));
}

TEST_F(MischpultTest, DrumSoundsAreToldByTheCatalogueGroup) {
  library::Katalog katalog;
  katalog.SampleGruppe.assign(100, 1);
  katalog.SampleGruppe[42] = library::kGruppeDrum;
  pult.DrumklaengeKennen(katalog);
  ASSERT_EQ(engine.Aufrufe<&Engine::ADrumKennung>().size(), 1u);
  const auto& ist = std::get<0>(engine.Aufrufe<&Engine::ADrumKennung>()[0]);
  EXPECT_TRUE(ist(42));
  EXPECT_FALSE(ist(41));
  EXPECT_FALSE(ist(0)) << "the scratch slot";
  EXPECT_FALSE(ist(-1));
  EXPECT_FALSE(ist(100));
  katalog.SampleGruppe[41] = library::kGruppeDrum;
  EXPECT_TRUE(ist(41)) << "read when a sound is handed over, not when the mixer was told";
}

/// Records the meters drawn; answers the page set and the tools' states it is given.
class Pegelprotokoll : public Pegelumgebung {
 public:
  int seiten = 0;
  bool aufnahme = false, effekt = false, stretch = false;
  std::vector<std::tuple<int32_t, int, int32_t>> gezeichnet;
  bool SeiteAktiv(int seite) override { return (seiten & seite) != 0; }
  bool NimmtAuf() override { return aufnahme; }
  bool EffektKlingt() override { return effekt; }
  bool StretchKlingt() override { return stretch; }
  void Zeichnen(int32_t handle, int element, int32_t pegel) override {
    gezeichnet.emplace_back(handle, element, pegel);
  }
};

TEST_F(MischpultTest, LevelMetersDrawOnTheirPagesOnly) {
  using Zeichnung = std::tuple<int32_t, int, int32_t>;
  engine.Antwort<&Engine::ARecPegel>([](int32_t welcher) { return welcher == 0 ? -20000 : 40000; });
  const std::array<int32_t, 3> handles = {1, 2, 3};
  struct Fall {
    int seiten;
    bool aufnahme, effekt, stretch;
    std::vector<Zeichnung> erwartet;
  };
  const Fall faelle[] = {
      // No meter page shown: nothing.
      {pages::Hauptbild, false, false, false, {}},
      // Mixer page: the input level while recording, limited to 32767; else 0, drawn as 1.
      {pages::Mixer, true, false, false, {{1, 288, 32767}}},
      {pages::Mixer, false, false, false, {{1, 288, 1}}},
      // Matrix and effect page: the effect sound's level, unsigned; 1 while none plays.
      {pages::Matrix | pages::Effect, false, true, false, {{2, 699, 20000}, {3, 371, 20000}}},
      {pages::Matrix, false, false, false, {{2, 699, 1}}},
      // The effect page's meter rests while the time stretcher plays.
      {pages::Effect, false, true, true, {}},
  };
  for (const Fall& f : faelle) {
    Pegelprotokoll p;
    p.seiten = f.seiten, p.aufnahme = f.aufnahme, p.effekt = f.effekt, p.stretch = f.stretch;
    pult.VolBars(p, handles);
    EXPECT_EQ(p.gezeichnet, f.erwartet) << f.seiten;
  }
  // A meter that was not made is never drawn.
  Pegelprotokoll p;
  p.seiten = pages::Mixer | pages::Matrix | pages::Effect;
  pult.VolBars(p, {0, 0, 0});
  EXPECT_TRUE(p.gezeichnet.empty());
}

}  // namespace
}  // namespace zelo::mixer
