/*
 * Drives LoadZubs against a throw-away home folder laid out as a system folder, a medium and data
 * folders, with a two-sample default catalogue written before each test. Helpers build the files
 * the loader reads: Katalogtext writes state-file layout, Zitiert writes quoted pointer-file
 * lines, Drumliste writes a drum list with its pointer file, and Stempeln moves a file's
 * modification time. Tests check what lands in the catalogue, whether the state file gets written,
 * and which messages the scripted dialog host records. Several tests use a fresh Katalog and
 * dialog host per case so that no slots or messages carry over between cases.
 */
#include "library/Zubs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "library/Container.h"
#include "library/KatalogDateien.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/TestEnv.h"
#include "text/Texte.h"

namespace zelo::library {
namespace {

// Each value is wrapped in quotes and ends with CR LF, the line form the pointer files are read
// in; {"a","b"} gives a quoted a line followed by a quoted b line.
std::string Zitiert(const std::vector<std::string>& zeilen) {
  std::string s;
  for (const auto& z : zeilen) s += "\"" + z + "\"\r\n";
  return s;
}

/// A file in state-file layout: header lines 1..12 as given (the rest empty), then records
/// {number, location, group, name, offset}.
struct Rec {
  int nr, ort, gruppe;
  std::string name;
  int offset = 4096;
};
std::string Katalogtext(std::vector<std::string> kopf, const std::vector<Rec>& recs) {
  // The header is padded to 12 lines, and index 2 is always overwritten with #FALSE#, so whatever
  // a caller puts there is ignored.
  kopf.resize(12);
  kopf[2] = "#FALSE#";
  std::string s;
  for (size_t i = 0; i < 12; ++i) s += i == 2 ? kopf[i] + "\r\n" : "\"" + kopf[i] + "\"\r\n";
  // An empty quoted 13th line and the quoted [SAMPLES] marker separate the header from the
  // records.
  s += "\"\"\r\n\"[SAMPLES]\"\r\n";
  // Each record spans twelve CR LF lines; the fields not taken from Rec are fixed, so records
  // differ only in number, location, offset, name and group.
  for (const Rec& r : recs)
    s += std::to_string(r.nr) + "\r\n" + std::to_string(r.ort) + "\r\n\"\"\r\n" + std::to_string(r.offset) +
         "\r\n302400\r\n\"" + r.name + "\"\r\n\"\"\r\n1\r\n" + std::to_string(r.gruppe) + "\r\n\"\"\r\n0\r\n\"\"\r\n";
  return s;
}

class ZubsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts in a fresh home, so state files and pointer files from earlier tests never
    // carry over.
    home_ = test::FreshHome();
    o_.Systemordner = home_ + "sys/";
    o_.Quellordner = home_ + "medium/zelo/";
    o_.Datenordner = home_ + "medium/zelo/zelo/";
    o_.AlternativDatenordner = home_ + "prog/";
    platform::MakeFolders(o_.Systemordner);
    // Samples 1 and 2 of the medium's default catalogue are what a load falls back to when no
    // usable state file exists; several tests look for "Loop" in slot 1.
    test::WriteFile(o_.Standardkatalog(), Katalogtext({}, {{1, 6, 1, "Loop"}, {2, 6, 3, "Bass"}}));
    // Text 221 is the prompt of the drum-machine warning that
    // DrumWarningShowsForAPartlyPresentFolder counts.
    texte_.Setzen(221, "incomplete");
    z_.dialoge = &dialoge_;
    z_.texte = &texte_;
  }
  // The default mode is the start-up mode, the only mode that may write the state file.
  void Laden(const std::string& modus = "aktiv") { LoadZubs(k_, z_, o_, modus); }
  // SetUp creates no state file, so its existence shows that a run wrote it.
  bool ZustandGeschrieben() const { return platform::FileExists(o_.Zustandsdatei()); }
  /// A drum list of `anzahl` records whose first `vorhanden` files exist.
  void Drumliste(int anzahl, int vorhanden, const std::string& ordner) {
    std::string liste;
    for (int i = 0; i < anzahl; ++i) {
      // Each record names file dN.zub, the group word "drum" and 1.5 bars; only the first
      // `vorhanden` files are created, so the rest count as missing.
      liste += "\"d" + std::to_string(i) + ".zub\",x,\"drum\",1.5,\"Drum " + std::to_string(i) + "\",\"\"\r\n";
      if (i < vorhanden) test::WriteFile(ordner + "d" + std::to_string(i) + ".zub", "");
    }
    test::WriteFile(o_.Datenordner + kDrumliste, liste);
    // The pointer file names the sample folder on both lines, the form the installer writes.
    test::WriteFile(o_.Systemordner + kDrumzeiger, Zitiert({ordner, ordner}));
  }
  static void Stempeln(const std::string& pfad, int sekunden) {
    // The stamp is set relative to now; a shift of a few seconds makes it differ from the one the
    // state file stores to the second, so the loader sees the file as changed.
    std::filesystem::last_write_time(pfad, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(sekunden));
  }

  std::string home_;
  Katalogorte o_;
  Katalog k_;
  Zubs z_;
  text::Texte texte_;
  platform::ScriptedDialogs dialoge_;
};

TEST_F(ZubsTest, FreshStartReadsTheDefaultCatalogueAndWritesNothingUnlessAStepMarksIt) {
  Laden();
  EXPECT_EQ(k_.SampleName[1], "Loop");
  EXPECT_EQ(k_.SampleOrt[2], kOrtHauptcontainer);
  // Neither the default catalogue nor the absence of any pointer file marks the state file, so the
  // first run leaves it unwritten.
  EXPECT_FALSE(ZustandGeschrieben());

  // The installer never writes the state file, even when a step marked it.
  test::WriteFile(o_.Systemordner + kPartnerzeiger, Zitiert({home_ + "e2/"}));
  // The mode is compared without case, so "SETUP" runs the installer mode.
  Laden("SETUP");
  EXPECT_FALSE(ZustandGeschrieben());
  Laden();
  EXPECT_TRUE(ZustandGeschrieben()) << "a sibling pointer file marks the state file";
}

TEST_F(ZubsTest, ADamagedStateFileIsKeptAsideAndTheMediumsCatalogueTakesItsPlace) {
  texte_.Setzen(280, "damaged, kept as");
  texte_.Setzen(281, ".");
  const std::string heil = Katalogtext({"/work/", "/work/mix.zub"}, {{1, 6, 1, "Mine"}, {7, 6, 1, "Mine too"}});
  struct Fall {
    const char* was;
    std::string text;
  } faelle[] = {
      {"cut to 100 bytes", heil.substr(0, 100)},
      {"cut inside the last record", heil.substr(0, heil.size() - 10)},
      {"garbage after the header", heil.substr(0, heil.find("[SAMPLES]") + 12) + "garbage\r\nmore garbage\r\n"},
      {"only a header", heil.substr(0, heil.find("[SAMPLES]") + 12)},
  };
  // Each case starts from an empty system folder and a fresh catalogue and dialog host, so exactly
  // one set-aside copy and one message belong to it.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    std::filesystem::remove_all(o_.Systemordner);
    platform::MakeFolders(o_.Systemordner);
    test::WriteFile(o_.Zustandsdatei(), f.text);
    platform::ScriptedDialogs d;
    z_.dialoge = &d;
    Katalog k;
    LoadZubs(k, z_, o_, "aktiv");
    EXPECT_EQ(k.SampleName[1], "Loop") << "the medium's catalogue";
    EXPECT_EQ(k.SampleOrt[7], kOrtLeer) << "nothing of the damaged file";
    // The damaged file lies beside the new state file, which is whole again.
    std::vector<std::string> abgelegt;
    // The set-aside copy is found by its name prefix; the test does not fix what follows it.
    for (const auto& e : std::filesystem::directory_iterator(o_.Systemordner))
      if (e.path().filename().string().rfind("g_zelo.inf.damaged-", 0) == 0) abgelegt.push_back(e.path().string());
    ASSERT_EQ(abgelegt.size(), 1u);
    EXPECT_EQ(test::ReadFile(abgelegt[0]), f.text);
    Katalog neu;
    // The replacement state file has to pass the checked load as whole, not merely exist.
    EXPECT_EQ(KatalogLadenGeprueft(neu, o_.Zustandsdatei()), Katalogbefund::Heil);
    ASSERT_EQ(d.Shown().size(), 1u);
    // The prompt joins text 280, a space, the copy's full path and text 281.
    EXPECT_EQ(d.Shown()[0].message.prompt, "damaged, kept as " + abgelegt[0] + ".");
  }

  // A whole state file is read as it is, and tells nothing.
  test::WriteFile(o_.Zustandsdatei(), heil);
  platform::ScriptedDialogs d;
  z_.dialoge = &d;
  Katalog k;
  LoadZubs(k, z_, o_, "aktiv");
  EXPECT_EQ(k.SampleName[7], "Mine too");
  EXPECT_TRUE(d.Shown().empty());
}

TEST_F(ZubsTest, AStateFileThatCannotBeReadIsNamedAndKept) {
  // A folder in its place reads as a file that cannot be read, for the superuser too.
  texte_.Setzen(307, "cannot read");
  texte_.Setzen(308, "check it");
  texte_.Setzen(283, "no sounds");
  // A folder at the state file's path exists but cannot be read as a file, whatever the
  // permissions.
  platform::MakeFolders(o_.Zustandsdatei() + "/");
  platform::ScriptedDialogs d;
  z_.dialoge = &d;
  Katalog k;
  LoadZubs(k, z_, o_, "aktiv");
  EXPECT_EQ(k.SampleName[1], "Loop") << "the program runs on the medium's catalogue";
  ASSERT_EQ(d.Shown().size(), 1u) << "one message, not that the library is empty";
  // Texts 307 and 308 are joined by the path and a CR LF. Text 283 is set so that an extra
  // empty-library message would show up in the count.
  EXPECT_EQ(d.Shown()[0].message.prompt, "cannot read " + o_.Zustandsdatei() + "\r\ncheck it");
  EXPECT_TRUE(std::filesystem::is_directory(o_.Zustandsdatei())) << "left as it is";
}

TEST_F(ZubsTest, AnEmptyLibraryIsTold) {
  texte_.Setzen(283, "no sounds");
  // A default catalogue with a header and no records leaves the library empty, which yields text
  // 283 as the only message.
  test::WriteFile(o_.Standardkatalog(), Katalogtext({}, {}));
  Laden();
  ASSERT_EQ(dialoge_.Shown().size(), 1u);
  EXPECT_EQ(dialoge_.Shown()[0].message.prompt, "no sounds");
}

TEST_F(ZubsTest, SiblingCacheAndContainerCataloguesMerge) {
  const std::string containerA = home_ + "extra/boxA";
  // The sibling's state file: its cached sample 5 comes over, its uncached sample 6 does not.
  std::vector<std::string> kopf(12);
  kopf[0] = home_ + "e2/";
  kopf[7] = "new" + containerA;
  test::WriteFile(o_.Systemordner + kPartnerzeiger,
                  Katalogtext(kopf, {{5, kOrtCache, 13, "Sib"}, {6, kOrtHauptcontainer, 1, "Other"}}));
  test::WriteFile(containerA + ".inf", Katalogtext({}, {{5100, 6, 4, "Fx A"}, {5101, 6, 9, "Fx B"}}));
  Laden();

  EXPECT_EQ(k_.SampleOrt[5], kOrtPartnerCache);
  EXPECT_EQ(k_.SampleName[5], "Sib[E2]");
  EXPECT_EQ(k_.SampleGruppe[5], kGruppeDrum) << "codes of 13 and more become drum";
  EXPECT_EQ(k_.SampleOrt[6], kOrtLeer);
  EXPECT_EQ(k_.SampleName[0], "") << "the scratch slot is reset";
  EXPECT_FALSE(k_.Kopf.Zeile[6].empty()) << "the sibling's stamp is kept";
  // Container A: the sibling's path arrives as "new" + path, its catalogue is read once and
  // the prefix goes; group 4 maps to 8 in one step.
  EXPECT_EQ(k_.Kopf.Zeile[8], containerA);
  EXPECT_EQ(k_.SampleGruppe[5100], kGruppeXtra);
  EXPECT_EQ(k_.SampleGruppe[5101], kGruppeEffect);

  Katalog gespeichert;
  // The merge marks the state file, so the saved copy already holds the sibling's sample and
  // container A's path.
  ASSERT_TRUE(KatalogLaden(gespeichert, o_.Zustandsdatei()));
  EXPECT_EQ(gespeichert.SampleName[5], "Sib[E2]");
  EXPECT_EQ(gespeichert.Kopf.Zeile[8], containerA);

  // Next start with the same stamp: the sibling is not merged again.
  const std::string partner = o_.Systemordner + kPartnerzeiger;
  // The sibling file is rewritten and its old stamp restored, so only the content changes; the
  // loader goes by the stamp, and "Sib[E2]" stays.
  const auto stempel = std::filesystem::last_write_time(partner);
  test::WriteFile(partner, Katalogtext(kopf, {{5, kOrtCache, 13, "Changed"}}));
  std::filesystem::last_write_time(partner, stempel);
  Laden();
  EXPECT_EQ(k_.SampleName[5], "Sib[E2]");
  // A stamp five seconds ahead differs from the stored one, so the next load merges again and
  // takes the changed name.
  Stempeln(partner, 5);
  Laden();
  EXPECT_EQ(k_.SampleName[5], "Changed[E2]");
}

TEST_F(ZubsTest, DrumListFillsItsRangeAndClearsSlotsOfMissingFiles) {
  const std::string ordner = home_ + "drums/";
  // Four records with only the first two files present: slots 2000 and 2001 are filled, 2002 and
  // 2003 cleared.
  Drumliste(4, 2, ordner);
  Laden();
  EXPECT_EQ(k_.SampleOrt[2000], kOrtEigeneDatei);
  EXPECT_EQ(k_.SampleDatei[2001], ordner + "d1.zub");
  EXPECT_EQ(k_.SampleTakte[2000], 2) << "1.5 bars round to even";
  EXPECT_EQ(k_.SampleGruppe[2000], kGruppeDrum);
  EXPECT_EQ(k_.SampleOrt[2002], kOrtLeer) << "missing file: slot cleared, next number still advances";
  EXPECT_EQ(k_.SampleOrt[2003], kOrtLeer);
  EXPECT_TRUE(ZustandGeschrieben());
  EXPECT_TRUE(dialoge_.Shown().empty());

  // The pointer file vanishes: the slots go at once, line 4 empties, and that alone writes nothing.
  const std::string vorher = test::ReadFile(o_.Zustandsdatei());
  std::filesystem::remove(o_.Systemordner + kDrumzeiger);
  Katalog k2;
  LoadZubs(k2, z_, o_, "aktiv");
  EXPECT_EQ(k2.SampleOrt[2000], kOrtLeer);
  EXPECT_EQ(k2.Kopf.Zeile[4], "");
  // The state file is byte for byte unchanged: dropping the drum range does not by itself mark it
  // for writing.
  EXPECT_EQ(test::ReadFile(o_.Zustandsdatei()), vorher);
}

TEST_F(ZubsTest, DrumWarningShowsForAPartlyPresentFolder) {
  // With 1300 records the warning is expected only for 31 to 1249 present files; 30 and 1250 stay
  // silent, so both bounds are checked.
  for (auto [vorhanden, warnt] : {std::pair{30, false}, {31, true}, {1249, true}, {1250, false}}) {
    SCOPED_TRACE(vorhanden);
    const std::string ordner = home_ + "d" + std::to_string(vorhanden) + "/";
    // Each case uses its own folder, so files from the previous case are not counted.
    Drumliste(1300, vorhanden, ordner);
    platform::ScriptedDialogs d;
    z_.dialoge = &d;
    Katalog k;
    // Setup mode re-reads every list, so each case's list is read whatever its stamp.
    LoadZubs(k, z_, o_, "setup");
    ASSERT_EQ(d.Shown().size(), warnt ? 1u : 0u);
    if (warnt) {
      EXPECT_EQ(d.Shown()[0].message.prompt, "incomplete");
    }
  }
}

TEST_F(ZubsTest, KitsAreRecognisedByTheirNumbersAndRemovedWithTheirPointerFile) {
  std::array<std::string, 4> ordner;
  for (int kit = 1; kit <= 3; ++kit) {
    ordner[kit] = home_ + "kit" + std::to_string(kit) + "/";
    // The record's name uses a backslash; the expectation below takes it as the subfolder path
    // 01/k.zub inside the kit folder.
    test::WriteFile(ordner[kit] + kKitliste, "\"01\\k.zub\",0,\"bass\",2,\"Kit" + std::to_string(kit) + "\",\"b\"\r\n");
    test::WriteFile(ordner[kit] + "01/k.zub", "");
  }
  auto kitdatei = [&](const std::string& kennung2, const std::string& pfad2) {
    // After the lines "x" and "y", each kit has two lines: one starting with its number, then the
    // number directly followed by the kit folder without its trailing slash.
    test::WriteFile(o_.Systemordner + kKitzeiger,
                    Zitiert({"x", "y", "01 kit", "01" + ordner[1].substr(0, ordner[1].size() - 1), kennung2,
                             pfad2 + ordner[2].substr(0, ordner[2].size() - 1), "03",
                             "03" + ordner[3].substr(0, ordner[3].size() - 1)}));
  };
  kitdatei("02", "02");
  Laden();
  EXPECT_EQ(k_.SampleName[3400], "Kit1");
  EXPECT_EQ(k_.SampleName[3900], "Kit2");
  EXPECT_EQ(k_.SampleName[4500], "Kit3");
  EXPECT_EQ(k_.SampleDatei[3400], ordner[1] + "01/k.zub");

  // Entry "02" needs both lines to start with its number; a refused kit keeps its folder.
  kitdatei("02", "xx");
  // In start-up mode the changed pointer file is only read again once its stamp is newer.
  Stempeln(o_.Systemordner + kKitzeiger, 5);
  Katalog k2;
  LoadZubs(k2, z_, o_, "aktiv");
  // Kit 2's second line does not start with "02", so the entry is refused and Kitordner[2] keeps
  // the folder from the previous run.
  EXPECT_EQ(z_.Kitordner[2], ordner[2]);

  // The pointer file vanishes: every kit range is cleared and the state file says so at once.
  std::filesystem::remove(o_.Systemordner + kKitzeiger);
  Katalog k3;
  LoadZubs(k3, z_, o_, "aktiv");
  EXPECT_EQ(k3.SampleOrt[3400], kOrtLeer);
  EXPECT_EQ(k3.SampleOrt[4500], kOrtLeer);
  Katalog gespeichert;
  ASSERT_TRUE(KatalogLaden(gespeichert, o_.Zustandsdatei()));
  EXPECT_EQ(gespeichert.SampleOrt[3400], kOrtLeer);
  EXPECT_EQ(gespeichert.Kopf.Zeile[5], "");
}

TEST_F(ZubsTest, ListNamesCannotLeaveTheirFolder) {
  const std::string ordner = home_ + "kit/";
  test::WriteFile(home_ + "secret.zub", "");
  // One name climbs out with "..", the other is absolute; neither may be counted, although
  // secret.zub exists one folder up.
  test::WriteFile(ordner + kKitliste, "\"..\\secret.zub\",0,\"bass\",1,\"a\",\"b\"\r\n\"/etc/passwd\",0,\"bass\",1,\"c\",\"d\"\r\n");
  int vorhanden = 0;
  // With an empty list folder the list is read from the sample folder plus kit.txt.
  SampleListeLaden(k_, ordner, "", 3400, 1, vorhanden);
  EXPECT_EQ(vorhanden, 0);
  EXPECT_EQ(k_.SampleOrt[3400], kOrtLeer);
  EXPECT_EQ(k_.SampleOrt[3401], kOrtLeer);
}

TEST_F(ZubsTest, PointerFilesOfTheInstallerKeepAnExistingFile) {
  // The first call writes the folder twice as quoted lines; the second finds a file of six bytes
  // or more and leaves it as it is.
  ASSERT_TRUE(DrumzeigerAnlegen(o_.Systemordner, "/home/u/zelo/"));
  EXPECT_EQ(test::ReadFile(o_.Systemordner + kDrumzeiger), "\"/home/u/zelo/\"\r\n\"/home/u/zelo/\"\r\n");
  ASSERT_TRUE(DrumzeigerAnlegen(o_.Systemordner, "/other/"));
  EXPECT_EQ(test::ReadFile(o_.Systemordner + kDrumzeiger), "\"/home/u/zelo/\"\r\n\"/home/u/zelo/\"\r\n");
  ASSERT_TRUE(PartnerzeigerAnlegen(o_.Systemordner, "/home/u/e_zelo2/"));
  // Thirteen values: the sibling's folder followed by twelve empty ones.
  auto werte = platform::SplitValues(test::ReadFile(o_.Systemordner + kPartnerzeiger));
  ASSERT_EQ(werte.size(), 13u);
  EXPECT_EQ(werte[0], "/home/u/e_zelo2/");
}

}  // namespace
}  // namespace zelo::library
