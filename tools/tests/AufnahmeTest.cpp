// The recorder's start and stop against the recording engine: the generator page records to
// track 16, the duplex warning once a run, no input, the take placed at its start bar, a short
// take discarded, a problem told once, the track buttons and the stripe's pieces.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pages/Objekte.h"
#include "tests/support/TestEngine.h"
#include "tools/Aufnahme.h"

namespace zelo::tools {
namespace {

using platform::Engine;

// The recorder's page as the tests drive it: it answers from the public fields a test sets and
// writes down everything the recorder asks of it, messages by text number, placements as track,
// tick and sample, stripe pieces as track, x, width and column.
class Seite : public Aufnahmeseite {
 public:
  // SeiteAktiv tests bits of this mask, so setting it to pages::Matrix makes the generator page
  // the only active one.
  int seiten = pages::Hauptbild;
  int aktTakt = 0, ersterTakt = 0, faden = 0;
  std::vector<int> meldungen;
  std::vector<std::string> log;
  std::vector<std::tuple<int, int32_t, int>> gesetzt;
  std::vector<std::tuple<int, int, int, int>> streifen;
  std::map<std::string, int64_t> groessen;
  Aufnahme* aufnahme = nullptr;
  bool SeiteAktiv(int s) override { return (seiten & s) != 0; }
  void SchalterZeigen(int e, bool an) override { log.push_back(std::to_string(e) + (an ? " an" : " aus")); }
  void Ausblenden(int) override {}
  // Ends a running take through Beenden, so a stop that comes from playback finishes the take too;
  // the problem test's second take is placed this way.
  void AllStop(const std::string&) override {
    log.push_back("AllStop");
    if (aufnahme->NimmtAuf()) aufnahme->Beenden();  // as playback's stop routine does
  }
  void PlayInit(const std::string& m) override { log.push_back("PlayInit " + m); }
  int AktTakt() override { return aktTakt; }
  int ErsterTakt() override { return ersterTakt; }
  int PixelProTakt() override { return 40; }
  int Fadenposition() override { return faden; }
  void Sanduhr() override {}
  void NormalZeiger() override {}
  void Meldung(int text, int) override { meldungen.push_back(text); }
  void MetronomVorbereiten() override {}
  void ZugbildVerbergen() override {}
  // Always hands over the same file, whose size the fixture sets to 400000 bytes, long enough for
  // the take to be kept.
  void DateiWaehlen() override { aufnahme->Datei("/w/RECSAV/record001.wav", "record001", "/w/RECSAV/record001.wav-1[record]"); }
  // Returns 10205 only for group 10 and 0 otherwise, so the tests' expected sample 10205 shows the
  // take was registered in group 10.
  int Registrieren(const std::string&, const std::string&, const std::string&, int, int gruppe) override {
    return gruppe == 10 ? 10205 : 0;
  }
  void SampleSetzen(int spur, int32_t tick, int sample) override { gesetzt.emplace_back(spur, tick, sample); }
  void GruppenNeu(int sample) override { log.push_back("GruppenNeu " + std::to_string(sample)); }
  void SpurNeuzeichnen(int spur) override { log.push_back("Spur " + std::to_string(spur)); }
  void Streifen(int spur, int x, int breite, int spalte) override { streifen.emplace_back(spur, x, breite, spalte); }
  // Unknown paths give -1.
  int64_t Dateigroesse(const std::string& p) override { return groessen.count(p) ? groessen[p] : -1; }
  void Effektstop() override {}
};

class AufnahmeTest : public testing::Test {
 protected:
  // With ARecTest answering 2 a take starts: the first test records with it, while the duplex test
  // switches to 1 and 0.
  AufnahmeTest() : aufnahme(engine, objekte, seite) {
    seite.aufnahme = &aufnahme;
    engine.Antwort<&Engine::ARecTest>(2);
    seite.groessen["/w/RECSAV/record001.wav"] = 400000;
  }
  // The value is toggled before Umschalten as a click would, so odd calls start a take and even
  // calls stop it.
  void Knopf() {
    objekte[kAufnahmeKnopf].Wert = objekte[kAufnahmeKnopf].Wert ? 0 : 1;
    aufnahme.Umschalten();
  }
  test::TestEngine engine;
  pages::Objekte objekte;
  Seite seite;
  Aufnahme aufnahme;
};

TEST_F(AufnahmeTest, ATakeStartedAtBarFiveIsPlacedAtTick640OnItsTrack) {
  aufnahme.SpurWaehlen(4);
  seite.aktTakt = 5;
  Knopf();
  ASSERT_TRUE(aufnahme.NimmtAuf());
  EXPECT_EQ(std::get<0>(engine.Aufrufe<&Engine::ARecTest>()[0]), "/w/RECSAV/record001.wav");
  EXPECT_NE(std::find(seite.log.begin(), seite.log.end(), "PlayInit RecMode"), seite.log.end());
  EXPECT_EQ(objekte[kPlayKnopf].Wert, 1);
  Knopf();
  EXPECT_FALSE(aufnahme.NimmtAuf());
  EXPECT_EQ(seite.gesetzt, (std::vector<std::tuple<int, int32_t, int>>{{4, 640, 10205}}));
  EXPECT_NE(std::find(seite.log.begin(), seite.log.end(), "GruppenNeu 10205"), seite.log.end()) << "the list shows the take";
  EXPECT_EQ(objekte[kAufnahmeKnopf].Wert, 0);
  const auto& rec = engine.Aufrufe<&Engine::REffekt>();
  ASSERT_FALSE(rec.empty());
  // After the stop the engine's last effect command takes it out of record mode.
  EXPECT_EQ(rec.back(), (std::tuple<std::string, int32_t>{"RecMode", 0}));
}

// A take of 8000 bytes instead of 400000 is too short: it is neither placed on a track nor added
// to the group list.
TEST_F(AufnahmeTest, TheGeneratorPageRecordsToTrack16AndAShortTakeIsDropped) {
  seite.seiten = pages::Matrix;
  aufnahme.SpurWaehlen(3);
  Knopf();
  EXPECT_EQ(aufnahme.Aufnahmespur, 16);
  EXPECT_EQ(objekte[kSpurknopf16].Wert, 1);
  EXPECT_EQ(objekte[kPlayKnopf].Wert, 0) << "the generator page's play stays as it is";
  seite.groessen["/w/RECSAV/record001.wav"] = 8000;
  Knopf();
  EXPECT_TRUE(seite.gesetzt.empty());
  EXPECT_EQ(std::count_if(seite.log.begin(), seite.log.end(), [](const std::string& l) { return l.rfind("GruppenNeu", 0) == 0; }), 0);
}

// Four presses are two runs under answer 1, yet message 255 comes once; answer 0 then refuses the
// start with message 12 and sets the button back.
TEST_F(AufnahmeTest, TheDuplexWarningComesOnceARunAndNoInputTellsWhy) {
  engine.Antwort<&Engine::ARecTest>(1);
  Knopf();
  Knopf();
  Knopf();
  Knopf();
  EXPECT_EQ(seite.meldungen, std::vector<int>{255});
  engine.Antwort<&Engine::ARecTest>(0);
  Knopf();
  EXPECT_FALSE(aufnahme.NimmtAuf());
  EXPECT_EQ(seite.meldungen.back(), 12);
  EXPECT_EQ(objekte[kAufnahmeKnopf].Wert, 0);
}

// A problem reported by ARecStop gives message 14; one seen by ARecTimer is left to the main loop,
// and AllStop ends that take through Beenden. Both takes are placed.
TEST_F(AufnahmeTest, AProblemIsToldOnceAndTheTakeSoFarIsStillPlaced) {
  Knopf();
  // The engine reports the problem at the stop only (the user stopped first): the recorder tells.
  engine.Antwort<&Engine::ARecStop>(kAufnahmeProblem);
  Knopf();
  EXPECT_EQ(seite.meldungen, std::vector<int>{14});
  EXPECT_EQ(seite.gesetzt.size(), 1u);
  // The main loop saw it through ARecTimer and tells the user itself: not a second time.
  Knopf();
  engine.Antwort<&Engine::ARecTimer>(kAufnahmeProblem);
  seite.AllStop("Normal");
  EXPECT_EQ(seite.meldungen, std::vector<int>{14});
  EXPECT_EQ(seite.gesetzt.size(), 2u);
}

// With 40 pixels per bar and bar 1 first, bar 3 starts at pixel 80. At 80 nothing is drawn yet; at
// 105 the stripe grows in pieces of 12 (80, 92) plus a last piece of 1 at 104.
TEST_F(AufnahmeTest, ATrackButtonStopsTheTakeOnItsOldTrackAndTheStripeFollowsThePlayhead) {
  aufnahme.SpurWaehlen(2);
  seite.aktTakt = 3;
  seite.ersterTakt = 1;
  Knopf();
  seite.faden = 80;  // the playhead at bar 3's start: the row is repainted, the stripe starts there
  aufnahme.Fortschritt();
  EXPECT_TRUE(seite.streifen.empty());
  seite.faden = 105;
  aufnahme.Fortschritt();
  EXPECT_EQ(seite.streifen, (std::vector<std::tuple<int, int, int, int>>{{2, 80, 12, 2}, {2, 92, 12, 2}, {2, 104, 1, 2}}));
  // Choosing another track while recording stops the take, places it on the old track 2 and only
  // then makes 7 the recording track.
  aufnahme.SpurWaehlen(7);
  EXPECT_FALSE(aufnahme.NimmtAuf());
  EXPECT_EQ(std::get<0>(seite.gesetzt.at(0)), 2);
  EXPECT_EQ(aufnahme.Aufnahmespur, 7);
}

}  // namespace
}  // namespace zelo::tools
