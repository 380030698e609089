// The sound generator: reading "hypsound" (with its bad cases), the menu table, stepping and its
// wrap, sound 0 from a library sample, the note table sent to the engine, the restart after an
// edit, and the two-phase recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "library/Container.h"
#include "library/Gruppen.h"
#include "library/Katalog.h"
#include "pages/Objekte.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestEnv.h"
#include "tools/Effekteinheit.h"
#include "tools/Generator.h"
#include "tools/Speichern.h"
#include "tools/tests/StilleEffektseite.h"

namespace zelo::tools {
namespace {

using platform::Engine;
using namespace generator;

/// A "hypsound" text of `n` sounds, in `proMenue` submenus of `proUntermenue` sounds per menu.
std::string Liste(int n, int proUntermenue = 6) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    // Every run of proUntermenue sounds shares a submenu, and every four submenus move to the next
    // menu digit, wrapping after 4. With the default 6, sounds 0..23 fill Sub0..Sub3 of menu 0,
    // and sound 24 opens Sub4 in menu 1.
    const int untermenue = i / proUntermenue;
    // The number after "hs" cycles through 100..999, but the trailing index keeps each file name
    // distinct.
    s += "hs" + std::to_string(100 + i % 900) + "_snd" + std::to_string(i) + ".wav\r\n";
    s += "00 Sound Title\r\n";
    s += "[" + std::to_string(untermenue / 4 % 4) + "]Sub" + std::to_string(untermenue) + "\r\n";
  }
  return s;
}

TEST(HypsoundTest, RecordsAreReadByTheirThreeLinesAndBadOnesNeverBreakTheList) {
  struct Fall {
    const char* text;
    std::vector<std::pair<std::string, int>> erwartet;  ///< caption and menu of each sound
  };
  const Fall faelle[] = {
      {"hs001_bass.wav\r\n00 Sub Round\r\n[0]Sub\r\n", {{"Sub Round (1)", 0}}},
      // A title of 3 characters takes the file name without prefix and extension in front.
      {"hs001_bass.wav\r\n07 \r\n[1]Kicks\r\n", {{"ss07 (1)", 1}}},
      {"hs001_kick_hard.wav\r\nab\r\n[1]Kicks\r\n", {{"ck_hardab (1)", 1}}},
      // A trailing number above 0 goes; 000 stays.
      {"a.wav\r\n00 Lead 012\r\n[3]Leads\r\nb.wav\r\n00 Lead 000\r\n[3]Leads\r\n", {{"Lead  (1)", 3}, {"Lead 000 (2)", 3}}},
      // An incomplete last record is dropped; empty lines count as lines.
      {"a.wav\r\n00 One\r\n[2]Zaps\r\nb.wav\r\n00 Two\r\n", {{"One (1)", 2}}},
      {"\r\n\r\n\r\n", {{" (1)", -1}}},
      // A category without a menu digit gives no menu; Unix line ends read the same.
      {"a.wav\n00 One\n[7]Odd\nb.wav\n00 Two\nx\n", {{"One (1)", -1}, {"Two (2)", -1}}},
      {"", {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    const std::vector<Hypklang> k = HypsoundLesen(f.text);
    // A size mismatch ends the whole test here, because ASSERT returns from the test body, so the
    // cases after it go unchecked.
    ASSERT_EQ(k.size(), f.erwartet.size());
    for (size_t i = 0; i < k.size(); ++i) {
      EXPECT_EQ(k[i].beschriftung, f.erwartet[i].first);
      EXPECT_EQ(k[i].menue, f.erwartet[i].second);
    }
  }
  EXPECT_EQ(HypsoundLesen(Liste(700)).size(), 600u) << "at most 600 sounds";
}

TEST(HypsoundTest, ALibrarySampleIsCaptionedInBracketsAndCutAfterTwentyCharacters) {
  // Surrounding spaces are trimmed. A name of exactly 20 characters stays whole, while a
  // 24-character one keeps its first 20 and gains "...".
  EXPECT_EQ(QuellBeschriftung(" Funky Loop 1 "), "[Funky Loop 1]");
  EXPECT_EQ(QuellBeschriftung("12345678901234567890"), "[12345678901234567890]");
  EXPECT_EQ(QuellBeschriftung("Deep House Groove Loop 7"), "[Deep House Groove Lo...]");
}

// Scriptable page for both the generator and the store. It writes what they show, log or register
// into plain fields and log lines that the tests read back, and `menueWahl` scripts the menu's
// answer.
class Seitenfake : public Generatorseite, public Speicherseite {
 public:
  // Three separate fresh directories keep the list, the sound files and the work output apart in
  // each fixture.
  std::string daten = test::FreshHome(), quelle = test::FreshHome(), arbeit = test::FreshHome();
  Musterworte leds{};
  int menueWahl = 0;
  std::vector<platform::MenuItem> gezeigtesMenue;
  std::vector<std::string> log;
  std::string anzeige;
  library::Katalog* katalog = nullptr;
  library::Gruppenordnung ordnung;

  bool SeiteAktiv(int s) override { return (s & pages::Matrix) != 0; }
  void Zeigen(int, bool) override {}
  void Textanzeige(const std::string&, const std::string& text) override { anzeige = text; }
  void LedsSetzen(const Musterworte& w) override { leds = w; }
  Musterworte LedsLesen() override { return leds; }
  int MenueZeigen(const std::vector<platform::MenuItem>& e, int) override {
    gezeigtesMenue = e;
    return menueWahl;
  }
  std::string Datenordner() override { return daten; }
  std::string Quellordner() override { return quelle; }
  void Sanduhr() override {}
  void NormalZeiger() override {}
  void AllStop(const std::string& g) override { log.push_back("AllStop " + g); }
  void BlendFertig() override {}
  void MarkierungenLoeschen() override {}
  void NeuenKlangZeigen() override { log.push_back("neuer Klang"); }
  // The name is fixed whatever the sample number, so the library caption in these tests comes from
  // here, cut to 20 characters, and not from katalog.SampleName.
  std::string SampleName(int) override { return "Deep House Groove Loop 7"; }
  // Speicherseite
  std::string Mixdateiname() override { return ""; }
  std::string Arbeitsordner() override { return arbeit; }
  const library::Gruppenordnung* Ordnung() override { return &ordnung; }
  void NeuesSampleZeigen(int s, int) override { log.push_back("sample " + std::to_string(s)); }
  void Aufnahme(const std::string&, const std::string&, const std::string&) override {}
  bool KonvertierungLaeuft() override { return false; }
  void Gruppenknopf(int) override {}
  void Meldung(const std::string&, int) override { log.push_back("meldung"); }
  std::string Text(int) override { return ""; }
  // Logs the stored file name and its group, and hands back 10200 as the new sample's number.
  int Registrieren(const std::string& pfad, const std::string&, const std::string&, int, int gruppe) override {
    log.push_back("registriert " + std::filesystem::path(pfad).filename().string() + " " + std::to_string(gruppe));
    return 10200;
  }
};

class GeneratorTest : public testing::Test {
 protected:
  // Members are built in declaration order, not in the order of this list. engine, objekte,
  // katalog, container, effektfake and seite must therefore stay declared above effekte, speicher
  // and generator, which take them.
  GeneratorTest()
      : effekte({engine, objekte, katalog, container, effektfake}),
        speicher(engine, katalog, seite),
        generator({engine, objekte, katalog, container, effekte, speicher, seite}) {
    engine.quiet = {"RWaveLaeuft", "AGetString"};
    // RWaveLaeuft answers with `laeuft`, so a test changes the playback state by assigning that
    // field, and AGetString answers with a numbered temp path.
    engine.Antwort<&Engine::RWaveLaeuft>([this] { return laeuft; });
    engine.Antwort<&Engine::AGetString>([](int32_t n) { return "/tmp/zelotmp" + std::to_string(n) + ".wav"; });
    // Pattern 0 starts enabled and selected. Catalog sample 5 lies in container A, which no test
    // here opens.
    objekte[kTeilnahme].Wert = 1;
    objekte[kAuswahl].Wert = 1;
    katalog.SampleOrt[5] = library::kOrtContainerA;
    katalog.SampleName[5] = "Deep House";
  }
  // Writes the list, creates the first `dateien` sound files under zub (named by the parser's own
  // reading of the text) and reloads the menus, so Klangliste reflects both the list and the
  // files.
  void ListeSchreiben(const std::string& text, int dateien) {
    std::ofstream(seite.daten + "hypsound", std::ios::binary) << text;
    std::filesystem::create_directories(seite.quelle + "zub");
    const std::vector<Hypklang> k = HypsoundLesen(text);
    for (int i = 0; i < dateien && i < static_cast<int>(k.size()); ++i)
      std::ofstream(seite.quelle + "zub/" + k[static_cast<size_t>(i)].datei) << "x";
    generator.LadeHypMenu();
  }
  // Rebuilds the 64-entry note table from RWaveParam calls numbered 100..163. A later call to the
  // same number overwrites, and -1 marks an entry that was never sent.
  std::vector<int32_t> Noten() {
    std::vector<int32_t> n(64, -1);
    for (const auto& [nummer, wert] : engine.Aufrufe<&Engine::RWaveParam>())
      if (nummer >= 100 && nummer < 164) n[static_cast<size_t>(nummer - 100)] = wert;
    return n;
  }
  // Returns the last value sent to one parameter number, or -1 if there was none.
  int32_t Param(int32_t nummer) {
    int32_t w = -1;
    for (const auto& [n, wert] : engine.Aufrufe<&Engine::RWaveParam>())
      if (n == nummer) w = wert;
    return w;
  }
  // Collects the start position of each PlayMatrix effect, in call order.
  std::vector<int32_t> Starts() {
    std::vector<int32_t> s;
    for (const auto& [name, wert] : engine.Aufrufe<&Engine::REffekt>())
      if (name == "PlayMatrix") s.push_back(wert);
    return s;
  }

  test::TestEngine engine;
  pages::Objekte objekte;
  library::Katalog katalog;
  library::Containerdateien container;
  StilleEffektseite effektfake{pages::Matrix};
  Seitenfake seite;
  Effekteinheit effekte;
  Speicher speicher;
  Generator generator;
  int32_t laeuft = 0;
};

TEST_F(GeneratorTest, TheMenuTableCountsPositionsAndSubmenusAndKeepsToItsLimits) {
  // Menu 0: 5 submenus of 6; menu 1: 8 submenus (two beyond its 6); menu 2: one of 23 sounds.
  std::string text;
  // Sounds are numbered from 1 in list order: menu 0 holds 1..30, menu 1 holds 31..38 and menu 2
  // holds 39..61.
  int n = 0;
  auto klang = [&](int menue, const std::string& unter) {
    text += "f" + std::to_string(n++) + ".wav\r\n00 T\r\n[" + std::to_string(menue) + "]" + unter + "\r\n";
  };
  for (int u = 0; u < 5; ++u)
    for (int p = 0; p < 6; ++p) klang(0, "B" + std::to_string(u));
  for (int u = 0; u < 8; ++u) klang(1, "D" + std::to_string(u));
  for (int p = 0; p < 23; ++p) klang(2, "Long");
  ListeSchreiben(text, 0);
  // The table is indexed [position][menu * 100 + submenu]. So [5][4] is menu 0, submenu 4,
  // position 5, which is sound 4 * 6 + 5 + 1 = 30.
  EXPECT_EQ(generator.Menuetabelle[0][0], 1);
  EXPECT_EQ(generator.Menuetabelle[5][4], 30);
  EXPECT_EQ(generator.Menuetabelle[0][100], 31);
  EXPECT_EQ(generator.Menuetabelle[0][105], 36);
  EXPECT_EQ(generator.Menuetabelle[0][106], 0) << "beyond menu 1's six submenus: no item";
  EXPECT_EQ(generator.Menues[1].sub.size(), 6u);
  // Menu 2's only submenu holds 39 + 20 = 59 at position 20. Sounds 60 and 61, at positions 21 and
  // 22, get no slot.
  EXPECT_EQ(generator.Menuetabelle[20][200], 59);
  EXPECT_EQ(generator.Menues[2].sub[0].sub.size(), 21u) << "positions above 20 are not stored";
  EXPECT_EQ(generator.Menues[0].sub[4].text, "B4");
  EXPECT_EQ(generator.Menues[0].sub[4].sub[5].text, "T (30)");

  // The menu item of menu 0, submenu 4, position 5 plays sound 30.
  seite.menueWahl = Generator::MenueId(4, 5);
  // The scripted answer is the id MenueId gives for submenu 4, position 5. The action resolves it
  // to sound 30 and shows its caption.
  generator.Aktion(kMenue);
  EXPECT_EQ(generator.HyperNummer, 30);
  EXPECT_EQ(seite.anzeige, "T (30)");
  EXPECT_EQ(seite.gezeigtesMenue.size(), 4u) << "no library sample yet: no fifth entry";
  // An index beyond the table, a missing list: nothing breaks.
  generator.SetHyper(399, 20);
  EXPECT_EQ(generator.HyperNummer, 0);
  std::filesystem::remove(seite.daten + "hypsound");
  generator.LadeHypMenu();
  EXPECT_EQ(generator.Klangliste.size(), 1u);
  EXPECT_TRUE(generator.Menues[0].sub.empty());
}

TEST_F(GeneratorTest, SteppingWrapsAfter504AndSkipsMissingSounds) {
  // 700 records are cut to 600, and all 600 files exist. Klangliste adds entry 0 in front, hence
  // 601.
  ListeSchreiben(Liste(700), 600);
  ASSERT_EQ(generator.Klangliste.size(), 601u);
  // Without a library sample, stepping up from 504 goes to 1 and not to 505, and stepping down
  // from 1 returns to 504.
  generator.HyperNummer = 504;
  generator.HyperRauf();
  EXPECT_EQ(generator.HyperNummer, 1);
  generator.HyperRunter();
  EXPECT_EQ(generator.HyperNummer, 504);
  // With a library sample, sound 0 sits between 504 and 1.
  generator.HyperQuelleSetzen(5);
  // HyperQuelleSetzen(5) makes catalog sample 5 into sound 0 and captions it, and from then on the
  // wrap passes through 0.
  EXPECT_EQ(generator.Klangliste[0].beschriftung, "[Deep House Groove Lo...]");
  generator.HyperNummer = 504;
  // Clears the recorded calls so the copy count below covers only this step.
  engine.Vergessen();
  generator.HyperRauf();
  EXPECT_EQ(generator.HyperNummer, 0);
  // Its container is not open: nothing is copied, and the engine plays silence.
  ASSERT_EQ(engine.Aufrufe<&Engine::RWavToTemp>().size(), 1u);
  EXPECT_EQ(std::get<0>(engine.Aufrufe<&Engine::RWavToTemp>()[0]), "");
  EXPECT_EQ(std::get<3>(engine.Aufrufe<&Engine::RWavToTemp>()[0]), nullptr);
  generator.HyperRauf();
  EXPECT_EQ(generator.HyperNummer, 1);
  generator.HyperRunter();
  EXPECT_EQ(generator.HyperNummer, 0);
  generator.SetHyper(550, 0);
  EXPECT_EQ(generator.HyperNummer, 0) << "field above 399: sound 0";
  // Reloading the menus keeps the library entry's caption in Quelleintrag.
  generator.LadeHypMenu();
  EXPECT_EQ(generator.Quelleintrag.text, "[Deep House Groove Lo...]");

  // Missing files are stepped over; with none at all the number stays.
  std::filesystem::remove(seite.quelle + "zub/" + generator.Klangliste[3].datei);
  generator.HyperNummer = 2;
  generator.HyperRauf();
  EXPECT_EQ(generator.HyperNummer, 4);
  // With every file gone and sound 0 unset (HyperQuelle 0), no target exists in either direction,
  // so both steps leave 7.
  std::filesystem::remove_all(seite.quelle + "zub");
  generator.HyperQuelle = 0;
  generator.HyperNummer = 7;
  generator.HyperRauf();
  EXPECT_EQ(generator.HyperNummer, 7);
  generator.HyperRunter();
  EXPECT_EQ(generator.HyperNummer, 7);
}

TEST_F(GeneratorTest, TheNoteTableTakesTheHigherRowAndTheEnabledPatternsInOrder) {
  // Muster[p][r] is a 16-bit word for row r of pattern p, with bit s for step s. Each step's entry
  // holds its highest set row + 1, or 0 if no row is set.
  generator.Muster = {};
  generator.Muster[0][3] = 1 << 4;
  generator.Muster[0][9] = 1 << 4;
  generator.Muster[0][0] = static_cast<int16_t>(0x8000);  // step 15 is the sign bit
  // Pattern 1 is not enabled (only kTeilnahme and kTeilnahme + 6 are), so its note at row 5
  // appears nowhere in the table.
  generator.Muster[1][5] = 1;
  generator.Muster[2][17] = 1 << 2;
  // Enable switches sit three objects apart per pattern, so kTeilnahme + 6 enables pattern 2. That
  // pattern then fills the slot after pattern 0, entries 16..31, and row 17 at step 2 gives 18 at
  // entry 18.
  objekte[kTeilnahme + 3 * 2].Wert = 1;
  generator.MatrixPlay("neu", 0);
  const std::vector<int32_t> n = Noten();
  EXPECT_EQ(n[4], 10) << "rows 3 and 9 on one step: row 9 wins";
  EXPECT_EQ(n[15], 1);
  EXPECT_EQ(n[16 + 2], 18) << "pattern 2 plays in the second slot";
  EXPECT_EQ(n[32], 0);
  for (int i = 0; i < 64; ++i)
    if (i != 4 && i != 15 && i != 18) {
      EXPECT_EQ(n[static_cast<size_t>(i)], 0) << i;
    }
  // With two patterns enabled, parameter 164 is expected to be 2, and playback starts once at
  // entry 0.
  EXPECT_EQ(Param(164), 2);
  EXPECT_EQ(Param(165), 0);
  EXPECT_EQ(Starts(), std::vector<int32_t>{0});
}

TEST_F(GeneratorTest, AnEditWhilePlayingRestartsAtTheNearestEarlierNote) {
  objekte[kTeilnahme + 3].Wert = 1;
  generator.Muster = {};
  // Pattern 0 has row 2 at steps 2 and 9, and pattern 1 has row 4 at step 1. Both are enabled, so
  // slot 0 is pattern 0 (entries 0..15) and slot 1 is pattern 1.
  generator.Muster[0][2] = 1 << 2 | 1 << 9;
  generator.Muster[1][4] = 1 << 1;
  generator.AktuellesMuster = 1;
  // The LEDs mirror the selected pattern 1. An edit changes an LED word and passes its index as
  // column + 16 * row.
  seite.leds = generator.Muster[1];
  // Both flags at -1 put the generator into its playing state, which takes the restart path.
  laeuft = -1;
  effekte.EffektLaeuft = -1;
  struct Fall {
    int spalte, zeile;
    bool an;
    int start;  ///< the entry of the note found + 1
  };
  // Slot 1 holds pattern 1 (entries 16..31). A lit LED is itself the nearest note; clearing
  // pattern 1's only note at column 1 searches back to pattern 0's note at step 9.
  for (Fall f : {Fall{5, 7, true, 22}, Fall{1, 4, false, 10}}) {
    engine.Vergessen();
    // Each case sets its row's LED word to just that one LED or to nothing, and restores the word
    // afterwards.
    auto& wort = seite.leds[static_cast<size_t>(f.zeile)];
    const int16_t vorher = wort;
    wort = f.an ? static_cast<int16_t>(1 << f.spalte) : int16_t{0};
    // Case one: column 5 in slot 1 is entry 16 + 5 = 21, started as 22. Case two: pattern 0's step
    // 9 is entry 9, started as 10.
    generator.MatrixPlay("led", f.spalte + 16 * f.zeile);
    EXPECT_EQ(Starts(), std::vector<int32_t>{f.start});
    EXPECT_TRUE(engine.Aufrufe<&Engine::RWavToTemp>().empty()) << "the sound is not loaded again";
    wort = vorher;
  }
  // Not playing, an edit starts playback from the beginning; a disabled pattern takes none.
  laeuft = 0;
  effekte.EffektLaeuft = 0;
  engine.Vergessen();
  // Index 21 is row 1, column 5.
  generator.MatrixPlay("led", 21);
  EXPECT_EQ(Starts(), std::vector<int32_t>{0});
  EXPECT_EQ(engine.Aufrufe<&Engine::RWavToTemp>().size(), 1u);
  // With pattern 1 disabled, the edit sends nothing to the engine.
  objekte[kTeilnahme + 3].Wert = 0;
  engine.Vergessen();
  seite.leds[9] = 1 << 5;
  generator.MatrixPlay("led", 5 + 16 * 9);
  EXPECT_TRUE(engine.log.empty());
  EXPECT_EQ(generator.Muster[1][9], 1 << 5) << "the edit of a pattern that does not play is kept";
}

TEST_F(GeneratorTest, EnableNeverLeavesAllOffAndClearLeavesOneNote) {
  objekte[kTeilnahme].Wert = 0;  // the dispatch toggled the last one off
  // Turning off the only enabled pattern is undone: its switch goes back to 1, and 164 reports one
  // pattern.
  generator.Aktion(kTeilnahme);
  EXPECT_EQ(objekte[kTeilnahme].Wert, 1);
  EXPECT_EQ(Param(164), 1);
  generator.Muster[2][4] = 77;
  // kAuswahl + 6 is pattern 2's select switch, using the same stride of three. Selecting it clears
  // pattern 0's switch and loads pattern 2 into the LEDs.
  generator.Aktion(kAuswahl + 6);
  EXPECT_EQ(generator.AktuellesMuster, 2);
  EXPECT_EQ(seite.leds[4], 77) << "the matrix shows the selected pattern";
  EXPECT_EQ(objekte[kAuswahl].Wert, 0);
  // Clear returns to pattern 0 and wipes pattern 2. Pattern 0 keeps a single note at row 12, step
  // 0, and sound 1 is chosen.
  generator.Aktion(kLoeschen);
  EXPECT_EQ(generator.AktuellesMuster, 0);
  EXPECT_EQ(generator.Muster[0][12], 1);
  EXPECT_EQ(generator.Muster[2][4], 0);
  EXPECT_EQ(generator.HyperNummer, 1);
}

TEST_F(GeneratorTest, RecordingNamesTheFileFirstAndRegistersItWhenItEnds) {
  seite.katalog = &katalog;
  engine.Antwort<&Engine::REffekt>([](const std::string&, int32_t) { return -1; });
  generator.Aktion(kAufnahme);
  EXPECT_TRUE(generator.NimmtAuf());
  const auto& e = engine.Aufrufe<&Engine::REffekt>();
  // RecordAn comes first. The second call carries the take's file name with the value -123, and
  // the first take is named hyper001.wav.
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(std::get<0>(e[0]), "RecordAn");
  EXPECT_EQ(std::get<1>(e[1]), -123) << "the take's file is named before the pattern starts";
  EXPECT_EQ(std::filesystem::path(std::get<0>(e[1])).filename(), "hyper001.wav");
  EXPECT_EQ(Starts(), std::vector<int32_t>{0});
  engine.Vergessen();
  // The second press stops the take. RecordAus comes first and the file is not named again. The
  // take is registered under group 9, and showing the new sound is the last logged step.
  generator.Aktion(kAufnahme);
  EXPECT_FALSE(generator.NimmtAuf());
  EXPECT_EQ(std::get<0>(engine.Aufrufe<&Engine::REffekt>()[0]), "RecordAus");
  for (const auto& [name, wert] : engine.Aufrufe<&Engine::REffekt>()) EXPECT_NE(wert, -123) << "written already";
  EXPECT_EQ(seite.log.back(), "neuer Klang");
  EXPECT_NE(std::find(seite.log.begin(), seite.log.end(), "registriert hyper001.wav 9"), seite.log.end());

  // Leaving the page during a take ends and stores it too.
  generator.Aktion(kAufnahme);
  seite.log.clear();
  // After a third press started a new take, Verlassen must end it too, again finishing by showing
  // the new sound.
  generator.Verlassen();
  EXPECT_FALSE(generator.NimmtAuf());
  EXPECT_EQ(seite.log.back(), "neuer Klang");
}

}  // namespace
}  // namespace zelo::tools
