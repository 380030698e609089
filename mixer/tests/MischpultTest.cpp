// The fader handler by element, and the channel switches: what reaches the engine, the
// element table and the other rooms for each fader of the page kit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "mixer/Mischpult.h"
#include "pages/Objekte.h"
#include "platform/Clock.h"
#include "tests/support/TestEngine.h"
#include "text/Texte.h"
#include "widgets/Bildbox.h"
#include "widgets/Grafik_FX.h"
#include "widgets/Seitenregler.h"
#include "widgets/tests/Streifen.h"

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
  zelo::test::TestEngine engine;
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

}  // namespace
}  // namespace zelo::mixer
