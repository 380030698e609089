// The time stretcher's tempo arithmetic (estimate, limits, faders, dialog) as tables, and the
// page's flows against the recording engine: what is sent to the engine, when the import's
// question is asked, and how a batch runs one sample per tick.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/Kleindialoge.h"
#include "library/Container.h"
#include "library/Katalog.h"
#include "pages/Objekte.h"
#include "tests/support/TestEngine.h"
#include "tools/Effekteinheit.h"
#include "tools/Zeitdehnung.h"
#include "tools/tests/StilleEffektseite.h"

namespace zelo::tools {
namespace {

using platform::Engine;
using Befehle = std::vector<std::pair<std::string, int32_t>>;

constexpr int64_t kTakt = 302400;  // engine bytes of one bar at 140

TEST(TempoTest, TheEstimateHalvesOrDoublesIntoOneBeatWindow) {
  struct Fall {
    int64_t bytes;
    int32_t tempo;
  } faelle[] = {
      {kTakt, 140},          // one bar at 140 halves twice to 75,600
      {2 * kTakt, 140},      // two bars halve three times
      {400000, 106},         // halves twice to 100,000: 44,100 / 100,000 x 240 + 0.2
      {2 * 352800, 120},     // two bars at 120
      {4 * 423360, 100},     // four bars at 100
      {99, 140},             // too short to say
      {0, 140},              // unreadable
      {1, 140},
      {58700, 180},          // inside the gap of the window: left as it is
      {105840000, 102},      // ten minutes: still an answer, found within the step limit
  };
  // Each length is halved or doubled into a one-beat window and then turned into a tempo. For
  // example, 302,400 halved twice is 75,600, and 44,100 / 75,600 × 240 = 140. Lengths too short to
  // read give 140.
  for (const auto& f : faelle) EXPECT_EQ(TempoAusLaenge(f.bytes), f.tempo) << f.bytes;
}

TEST(TempoTest, TheEstimateSetsAPairWithinTheLimits) {
  struct Fall {
    int32_t tempo;
    Tempopaar paar;
  } faelle[] = {
      {106, {106, 140}}, {140, {140, 140}}, {60, {70, 140}}, {300, {280, 187}}, {250, {250, 167}},
  };
  for (const auto& f : faelle) {
    // The source keeps its estimate, except that 60 rises to 70 and 300 drops to 280. The target
    // stays 140 unless the source exceeds one and a half times it: 250 / 1.5 = 166.7 rounds to
    // 167, and 280 / 1.5 = 186.7 rounds to 187.
    const Tempopaar p = PaarZumTempo(f.tempo);
    EXPECT_EQ(p.quelle, f.paar.quelle) << f.tempo;
    EXPECT_EQ(p.ziel, f.paar.ziel) << f.tempo;
  }
}

TEST(TempoTest, TheDialogCorrectsWhatWasTypedSilently) {
  struct Fall {
    const char *quelle, *ziel;
    Tempopaar paar;
  } faelle[] = {
      {"100", "300", {140, 280}},  // the target stops at 280, the source at half of it
      {"abc", "140", {70, 140}},   // no number reads as 0
      {"-5", "120", {70, 120}},
      {"1e9", "140", {210, 140}},  // far too large: one and a half of the target
      {"", "", {70, 70}},          // empty: the smallest pair
      {"120", "1e9", {140, 280}},
      {" 95.6bpm", "140.4", {96, 140}},
      {"1234567", "140", {210, 140}},  // only the first six characters count
  };
  for (const auto& f : faelle) {
    // Leading spaces and trailing text are ignored, and fractions round to the nearest whole:
    // "95.6bpm" becomes 96 and "140.4" becomes 140.
    const Tempopaar p = NachDialog(f.quelle, f.ziel);
    EXPECT_EQ(p.quelle, f.paar.quelle) << f.quelle << " / " << f.ziel;
    EXPECT_EQ(p.ziel, f.paar.ziel) << f.quelle << " / " << f.ziel;
  }
}

TEST(TempoTest, TheFadersMapTheirEndsAndTheEngineGetsTheRatio) {
  EXPECT_EQ(NachZielRegler({120, 140}, 0).ziel, 80);       // two thirds of the source
  EXPECT_EQ(NachZielRegler({120, 140}, 32767).ziel, 240);  // twice the source
  // The middle of the target fader gives the source tempo itself.
  EXPECT_EQ(NachZielRegler({120, 140}, 16384).ziel, 120);
  // The tempo fader runs inverted for the source: its top end gives 1.5 × 140 = 210 and its bottom
  // end gives 140 / 2 = 70.
  EXPECT_EQ(NachTempoRegler({0, 140}, 0).quelle, 210);  // the handle at the top
  EXPECT_EQ(NachTempoRegler({0, 140}, 32767).quelle, 70);
  EXPECT_EQ(TempoReglerStellung({140, 140}), 16384);
  EXPECT_EQ(TempoReglerStellung({70, 140}), 0);
  // The ratio sent to the engine fits 16384 × source / target: 16384 × 120 / 140 = 14043.4, which
  // is kept as 14043.
  EXPECT_EQ(StretchReglerWert({120, 140}), 14043);
  EXPECT_EQ(StretchReglerWert({140, 140}), 16384);
}

// Scriptable stretch page. It answers questions from `antworten`, fills the tempo dialog from
// feld1 and feld2 when dialogOk is set, and logs page, fader and group calls as text.
class Seite : public Stretchseite {
 public:
  int seiten = 0;
  std::vector<std::string> log;
  std::deque<bool> antworten;  ///< Yes/No in order; unscripted questions answer No
  std::vector<std::string> fragen;
  std::vector<std::string> meldungen;
  bool dialogOk = false;
  std::string feld1, feld2;
  dialogs::Eingabefelder gezeigt;
  std::vector<int> markiert;
  bool mehrfach = false, maus = false, escape = false;
  std::vector<std::pair<int, int32_t>> gespeichert;  ///< source and the ratio sent before
  test::TestEngine* engine = nullptr;

  bool SeiteAktiv(int s) override { return (seiten & s) != 0; }
  // 0 shows the stretch page and any other value hides it, and the log keeps the value for checks
  // such as "seite 2".
  void SeiteZeigen(int z) override {
    seiten = z == 0 ? seiten | pages::Timestretch : seiten & ~pages::Timestretch;
    log.push_back("seite " + std::to_string(z));
  }
  void SchalterZeigen(int, bool) override {}
  void ReglerSetzen(int e, int32_t w) override { log.push_back("regler " + std::to_string(e) + " " + std::to_string(w)); }
  void AnzeigenErneuern() override {}
  void Sanduhr() override {}
  void NormalZeiger() override {}
  void AllStop(const std::string&) override {}
  void Meldung(const std::string& text, int) override { meldungen.push_back(text); }
  bool Frage(const std::string& text, int) override {
    fragen.push_back(text);
    if (antworten.empty()) return false;
    const bool a = antworten.front();
    antworten.pop_front();
    return a;
  }
  // Texts come back as their number in angle brackets, so assertions can tell which message was
  // used.
  std::string Text(int n) override { return "<" + std::to_string(n) + ">"; }
  bool Tempodialog(dialogs::Eingabefelder& f) override {
    gezeigt = f;
    if (dialogOk) f.Feld1 = feld1, f.Feld2 = feld2;
    return dialogOk;
  }
  bool Mehrfachauswahl() override { return mehrfach; }
  // Hands out the marked list once, and later calls return it empty.
  std::vector<int> MarkierteNehmen() override { return std::exchange(markiert, {}); }
  void GruppeZeigen(int k) override { log.push_back("gruppe " + std::to_string(k)); }
  bool MausLinksGehalten() override { return maus; }
  bool EscapeGehalten() override { return escape; }
  void TastenLeeren() override {}
  std::string Metronomdatei() override { return "/data/metro.zub"; }
  // Records each store together with the last StretchRegler value sent before it, so tests see
  // which ratio a render used.
  void Speichern(int quelle) override {
    int32_t regler = 0;
    for (const auto& [name, wert] : engine->Aufrufe<&Engine::REffekt>())
      if (name == "StretchRegler") regler = wert;
    gespeichert.emplace_back(quelle, regler);
  }
};

class ZeitdehnungTest : public testing::Test {
 protected:
  // dehnung is declared after effekte, which it takes. The body runs after every member, laengen
  // included, exists, so Eigene may fill it there.
  ZeitdehnungTest()
      : effekte({engine, objekte, katalog, container, effektSeite}),
        dehnung({engine, objekte, katalog, container, effekte, seite}) {
    seite.engine = &engine;
    engine.quiet = {"RWaveLaeuft", "AWaveDauer", "BWaveDauer", "AGetString"};
    engine.Antwort<&Engine::RWaveLaeuft>(-1);
    // Own files of 1, 2 bars at 140, 2 bars at 120 and 4 bars at 100.
    Eigene(10200, "/u/one.wav", kTakt);
    Eigene(10201, "/u/two.wav", 2 * kTakt);
    Eigene(10202, "/u/at120.wav", 2 * 352800);
    Eigene(10203, "/u/at100.wav", 4 * 423360);
  }
  // Registers own file n in the catalog under group 10 and re-scripts AWaveDauer. Each call
  // replaces the reply, but the lambda reads the whole of laengen, so every file registered so far
  // answers with its length and unknown paths give 0.
  void Eigene(int n, const std::string& datei, int64_t bytes) {
    const auto i = static_cast<size_t>(n);
    katalog.SampleOrt[i] = library::kOrtEigeneDatei;
    katalog.SampleDatei[i] = datei;
    katalog.SampleName[i] = "Own";
    katalog.SampleName2[i] = datei;
    katalog.SampleGruppe[i] = 10;
    laengen.emplace_back(datei, bytes);
    engine.Antwort<&Engine::AWaveDauer>([this](const std::string& d) -> int64_t {
      for (const auto& [name, b] : laengen)
        if (name == d) return b;
      return 0;
    });
  }
  // Returns every REffekt call in order, or only those named `nur`.
  Befehle Effekte(const std::string& nur = "") {
    Befehle b;
    for (const auto& [name, wert] : engine.Aufrufe<&Engine::REffekt>())
      if (nur.empty() || name == nur) b.emplace_back(name, wert);
    return b;
  }

  test::TestEngine engine;
  pages::Objekte objekte;
  library::Katalog katalog;
  library::Containerdateien container;
  StilleEffektseite effektSeite;
  Seite seite;
  Effekteinheit effekte;
  Zeitdehnung dehnung;
  std::vector<std::pair<std::string, int64_t>> laengen;
};

TEST_F(ZeitdehnungTest, ADroppedSampleIsEstimatedShownAndPlayedStretched) {
  // at120.wav is two bars at 120. The estimate gives 120, paired with the target 140, and ratio
  // 14043 goes out with StretchMode 1.
  dehnung.StretchLaden(10202);
  EXPECT_EQ(dehnung.Tempo.quelle, 120);
  EXPECT_EQ(dehnung.Tempo.ziel, 140);
  EXPECT_TRUE(seite.SeiteAktiv(pages::Timestretch));
  // The display name joins SampleName and SampleName2 with a space.
  EXPECT_EQ(dehnung.Anzeigename, "Own /u/at120.wav");
  const Befehle b = Effekte();
  EXPECT_NE(std::find(b.begin(), b.end(), std::pair<std::string, int32_t>{"StretchRegler", 14043}), b.end());
  EXPECT_NE(std::find(b.begin(), b.end(), std::pair<std::string, int32_t>{"StretchMode", 1}), b.end());
  ASSERT_EQ(engine.Aufrufe<&Engine::RWaveLaden>().size(), 1u);
  EXPECT_EQ(std::get<0>(engine.Aufrufe<&Engine::RWaveLaden>()[0]), "/u/at120.wav");
  EXPECT_TRUE(dehnung.Klingt());

  // The fader at its left end gives two thirds of the source; the engine hears the new ratio.
  engine.Vergessen();
  // At the left end the target becomes 2/3 × 120 = 80, and the ratio becomes 16384 × 120 / 80 =
  // 24576.
  dehnung.ReglerBewegt(kStretchZielRegler, 0);
  EXPECT_EQ(dehnung.Tempo.ziel, 80);
  EXPECT_EQ(Effekte("StretchRegler"), (Befehle{{"StretchRegler", 24576}}));
  EXPECT_TRUE(engine.Aufrufe<&Engine::RWaveLaden>().empty()) << "a playing stretch is not restarted";
}

TEST_F(ZeitdehnungTest, TheTempoDialogShowsThePairAndTakesItsCorrection) {
  dehnung.StretchLaden(10202);
  seite.dialogOk = true;
  seite.feld1 = "100";
  seite.feld2 = "300";
  // The typed 100 / 300 is corrected to 140 / 280, which gives the ratio 16384 × 140 / 280 = 8192.
  dehnung.StretchAktion(kQuellAnzeige);
  EXPECT_EQ(seite.gezeigt.Feld1, "120");
  EXPECT_EQ(seite.gezeigt.Feld2, "140");
  EXPECT_EQ(seite.gezeigt.Ueberschrift, "<194>");
  EXPECT_EQ(seite.gezeigt.Fokusfeld, 1) << "the source display gives the source box the keyboard";
  EXPECT_EQ(dehnung.Tempo.ziel, 280);
  EXPECT_EQ(dehnung.Tempo.quelle, 140);
  EXPECT_EQ(Effekte("StretchRegler").back().second, 8192);
  // Cancel changes nothing.
  seite.dialogOk = false;
  dehnung.StretchAktion(kZielAnzeige);
  EXPECT_EQ(seite.gezeigt.Fokusfeld, 2) << "the target display gives the target box the keyboard";
  EXPECT_EQ(dehnung.Tempo.ziel, 280);
}

TEST_F(ZeitdehnungTest, TheMetronomeLoadsItsClickOnceAndClicksAtTheTarget) {
  dehnung.StretchLaden(10202);
  objekte[kStretchMetro].Wert = 1;
  // The switch is on for both presses: the click file is fetched once, and each start clicks at
  // the target 140.
  dehnung.StretchAktion(kStretchMetro);
  dehnung.StretchAktion(kStretchMetro);
  EXPECT_EQ(engine.Aufrufe<&Engine::RWavToTemp>().size(), 1u);
  EXPECT_EQ(Effekte("MetroStart"), (Befehle{{"MetroStart", 140}, {"MetroStart", 140}}));
  objekte[kStretchMetro].Wert = 0;
  dehnung.StretchAktion(kStretchMetro);
  EXPECT_EQ(Effekte("MetroStop"), (Befehle{{"MetroStop", 0}}));
}

TEST_F(ZeitdehnungTest, AnImportAt140AsksNothingAndTwoSlowerOnesConvertWithTheFirstPair) {
  // 10201 is two bars at 140, so no question is asked and nothing is stored.
  dehnung.ImportBeginnt();
  dehnung.Umwandlung(10201);
  EXPECT_TRUE(seite.fragen.empty());
  EXPECT_TRUE(seite.gespeichert.empty());

  dehnung.ImportBeginnt();
  seite.antworten = {true};
  // One Yes covers the whole import, so 10203, though at 100, is also converted with the first
  // pair 120 → 140. Each render sets KonvertMode 3 and then 0.
  dehnung.Umwandlung(10202);
  dehnung.Umwandlung(10203);
  ASSERT_EQ(seite.fragen.size(), 1u) << "asked once per import";
  EXPECT_EQ(seite.fragen[0], "<263>120<264>120<265>");
  // Both stored with the 120-to-140 ratio, each loaded silently for its render.
  EXPECT_EQ(seite.gespeichert, (std::vector<std::pair<int, int32_t>>{{10202, 14043}, {10203, 14043}}));
  EXPECT_EQ(Effekte("KonvertMode"), (Befehle{{"KonvertMode", 3}, {"KonvertMode", 0}, {"KonvertMode", 3}, {"KonvertMode", 0}}));
  // The imported originals give way to their converted copies.
  EXPECT_EQ(katalog.SampleOrt[10202], 0);
  EXPECT_EQ(katalog.SampleOrt[10203], 0);
  EXPECT_TRUE(katalog.KatalogGeaendert);
}

TEST_F(ZeitdehnungTest, DecliningOrStoppingTheConversionLeavesTheRestOfTheImport) {
  // A No ends the question for this import. The second sample is not asked about, and the first
  // stays an own file.
  dehnung.ImportBeginnt();
  seite.antworten = {false};
  dehnung.Umwandlung(10202);
  dehnung.Umwandlung(10203);
  EXPECT_EQ(seite.fragen.size(), 1u);
  EXPECT_TRUE(seite.gespeichert.empty());
  EXPECT_EQ(katalog.SampleOrt[10202], library::kOrtEigeneDatei);

  dehnung.ImportBeginnt();
  seite.antworten = {true, true};
  dehnung.Umwandlung(10202);
  // With Escape held, the second sample asks again, and the scripted second Yes ends the run with
  // state 3 after one store.
  seite.escape = true;  // held during the run: asked, and Yes stops it
  dehnung.Umwandlung(10203);
  EXPECT_EQ(dehnung.Konvertierzustand, 3);
  EXPECT_EQ(seite.gespeichert.size(), 1u);
}

TEST_F(ZeitdehnungTest, ABatchConvertsOneSamplePerTickAndSaysWhenItIsDone) {
  // Multiple selection turns the store into a batch over the marked list, advanced by
  // KonvertAbfrage ticks.
  seite.mehrfach = true;
  dehnung.StretchLaden(10202);
  seite.markiert = {10202, 0, 10203};
  dehnung.StretchAktion(kStretchSpeichern);
  EXPECT_TRUE(dehnung.StapelLaeuft);
  EXPECT_TRUE(seite.gespeichert.empty()) << "the store only starts the batch";
  dehnung.KonvertAbfrage();
  EXPECT_EQ(seite.gespeichert.size(), 1u);
  dehnung.KonvertAbfrage();
  EXPECT_EQ(seite.gespeichert.size(), 2u);
  EXPECT_TRUE(seite.meldungen.empty());
  // After two ticks stored two samples, the third ends the batch with text 262, hides the page
  // through SeiteZeigen(2) and shows group 54.
  dehnung.KonvertAbfrage();
  EXPECT_FALSE(dehnung.StapelLaeuft);
  EXPECT_EQ(seite.meldungen, std::vector<std::string>{"<262>"});
  EXPECT_FALSE(seite.SeiteAktiv(pages::Timestretch));
  EXPECT_EQ(seite.log.back(), "seite 2");
  EXPECT_NE(std::find(seite.log.begin(), seite.log.end(), "gruppe 54"), seite.log.end());
}

TEST_F(ZeitdehnungTest, StoringASingleSampleClosesThePage) {
  // Without multiple selection, the store renders the loaded sample at once with 120 → 140 and
  // then hides the page.
  dehnung.StretchLaden(10202);
  dehnung.StretchAktion(kStretchSpeichern);
  EXPECT_EQ(seite.gespeichert, (std::vector<std::pair<int, int32_t>>{{10202, 14043}}));
  EXPECT_FALSE(seite.SeiteAktiv(pages::Timestretch));
}

}  // namespace
}  // namespace zelo::tools
