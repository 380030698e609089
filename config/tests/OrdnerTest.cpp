// Folders, content search, run mode, local copies and the start mix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/Ordner.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestEnv.h"

namespace zelo::config {
namespace {

using zelo::test::FreshHome;
using zelo::test::ReadFile;
using zelo::test::WriteFile;

// Every folder lies under the fresh home, which ends in a slash, and the uid 1234 reappears below
// as the suffix of the expected temp folder "zelo-1234/".
Umgebung TestUmgebung() {
  Umgebung u;
  u.Home = FreshHome();
  u.ConfigHome = FreshHome() + ".config/";
  u.TmpDir = FreshHome() + "tmp/";
  u.Uid = 1234;
  return u;
}

/// A state file naming the working folder and start mix, filled up to `groesse` bytes with
/// catalogue-like lines.
void Zustandsdatei(const Umgebung& u, const std::string& arbeit, const std::string& mix, size_t groesse) {
  // The header is two quoted CRLF lines, the working folder and then the mix. Eight-byte "kick"
  // lines follow while one more still fits, then spaces pad the text to exactly `groesse` bytes,
  // so 12,001 gives a file of 12,001 bytes. `groesse` must be at least the header's length.
  std::string text = "\"" + arbeit + "\"\r\n\"" + mix + "\"\r\n";
  while (text.size() + 8 <= groesse) text += "\"kick\"\r\n";
  text += std::string(groesse - text.size(), ' ');
  WriteFile(u.ConfigHome + "zelo/g_zelo.inf", text);
}

// Each case pairs a command line with the data folder and flag it should yield. A leading path
// replaces the program folder, with spaces before it skipped and a slash added, and the word after
// it is the flag.
TEST(Ordner, CommandLineGivesDataFolderAndFlag) {
  struct Fall {
    const char* zeile;
    const char* daten;
    const char* flag;
  } faelle[] = {
      {"", "/opt/app/", ""},
      {"s", "/opt/app/", "s"},
      {"/media/u/ZELO/zelo/ d", "/media/u/ZELO/zelo/", "d"},
      {"  /mnt/cd/zelo/zelo s", "/mnt/cd/zelo/zelo/", "s"},
      {"/zelo/zelo/ d", "/opt/app/", "/zelo/zelo/ d"},  // "/zelo" must come after the second character
  };
  for (const auto& f : faelle) {
    Ordner o;
    StartOrdner(o, "/opt/app", f.zeile);
    EXPECT_EQ(o.Datenordner, f.daten) << f.zeile;
    EXPECT_EQ(o.Kommandoflag, f.flag) << f.zeile;
    // The alternative data folder stays the program folder with its slash, whatever the line says.
    EXPECT_EQ(o.AlternativDatenordner, "/opt/app/");
  }
}

TEST(Ordner, SystemAndTempFoldersFollowTheUsersFolders) {
  Umgebung u = TestUmgebung();
  Ordner o;
  // The system folder follows the config home. The temp folder is the temp dir plus "zelo-" and
  // the uid, and it is created on the spot.
  WindowsPfad(o, u);
  TempordnerSetzen(o, u);
  EXPECT_EQ(o.Systemordner, FreshHome() + ".config/zelo/");
  EXPECT_EQ(o.Tempordner, FreshHome() + "tmp/zelo-1234/");
  EXPECT_TRUE(platform::FolderExists(o.Tempordner));

  // ZELO_MEDIA is split at colons into search places in their order, each with a trailing slash,
  // and "/opt/" comes last. The variable is cleared right away so later tests read the plain
  // environment.
  setenv("ZELO_MEDIA", "/a/b:/c/zelo/zelo", 1);
  Umgebung p = Umgebung::AusProzess();
  unsetenv("ZELO_MEDIA");
  ASSERT_GE(p.Suchorte.size(), 2u);
  EXPECT_EQ(p.Suchorte[0].Ordner, "/a/b/");
  EXPECT_EQ(p.Suchorte[1].Ordner, "/c/zelo/zelo/");
  EXPECT_EQ(p.ConfigHome, FreshHome() + ".config/");
  EXPECT_EQ(p.Suchorte.back().Ordner, "/opt/");
}

// Only a state file longer than 12,000 bytes, together with the cache file "flint20" in its
// working folder, gives the normal mode. "d" and "s" on the command line force deinstallation and
// setup, and InfLesen returns true only in those cases.
TEST(Ordner, RunModeFromStateFileAndCommandLine) {
  struct Fall {
    const char* name;
    bool zustand;
    size_t groesse;
    bool cache;
    const char* zeile;
    int16_t art;
    bool durchKommandozeile;
  } faelle[] = {
      {"complete installation", true, 12001, true, "", BetriebNormal, false},
      {"no state file", false, 0, true, "", BetriebSetup, false},
      {"state file of exactly 12,000 bytes", true, 12000, true, "", BetriebSetup, false},
      {"no cache in the working folder", true, 20000, false, "", BetriebSetup, false},
      {"command line path and d", true, 20000, true, "/media/u/zelo/zelo/ d", BetriebDeinstallation, true},
      {"command line s", true, 20000, true, "s", BetriebSetup, true},
  };
  for (const auto& f : faelle) {
    // Each case starts from an empty home, so no state or cache file from an earlier case counts.
    zelo::test::RemoveFreshHome();
    zelo::test::MakeFreshHome();
    Umgebung u = TestUmgebung();
    const std::string arbeit = FreshHome() + "work/";
    std::filesystem::create_directories(arbeit);
    if (f.cache) WriteFile(arbeit + "flint20", "c");
    if (f.zustand) Zustandsdatei(u, arbeit, "/x/mix.zub", f.groesse);
    Ordner o;
    StartOrdner(o, FreshHome() + "app/", f.zeile);
    zelo::test::TestEngine engine;
    EXPECT_EQ(InfLesen(o, u, engine), f.durchKommandozeile) << f.name;
    EXPECT_EQ(o.Betriebsart, f.art) << f.name;
    using Pfade = std::vector<std::tuple<std::string>>;
    // The engine is told the working folder once, and only in normal mode.
    EXPECT_EQ(engine.Aufrufe<&platform::Engine::ASetPfad>(), f.art == BetriebNormal ? Pfade{{arbeit}} : Pfade{})
        << f.name;
    // The working folder comes from the state file whenever one exists, even when the mode falls
    // back to setup. Without one it is the home's "zelo/".
    EXPECT_EQ(o.Arbeitsordner, f.zustand ? arbeit : FreshHome() + "zelo/") << f.name;
  }
}

TEST(Ordner, FindDriveSearchesTheListedPlacesAndAsksAgain) {
  const std::string home = FreshHome();
  Umgebung u = TestUmgebung();
  // The medium appears in a mount folder only after the first search failed.
  u.Suchorte = {{home + "nothing/", false}, {home + "media/", true}};
  Ordner o;
  StartOrdner(o, home + "app/", "");

  platform::ScriptedDialogs dialoge;
  dialoge.QueueAnswer(platform::Answer::Retry);
  // The marker file appears only while the question is shown. The first search therefore fails,
  // and the retry chosen by the queued answer finds the medium.
  dialoge.onShow = [&](const platform::ShownDialog&) { WriteFile(home + "media/stick/zelo/zelo/grafikb/zelo01b", "m"); };
  ASSERT_TRUE(FindDrive(o, u, InhaltFehltFrage(dialoge, "Inhalt fehlt", "Zelo")));
  ASSERT_EQ(dialoge.Shown().size(), 1u);
  EXPECT_EQ(dialoge.Shown()[0].message.prompt, "Inhalt fehlt");
  EXPECT_EQ(dialoge.Shown()[0].message.buttons, platform::Buttons::RetryCancel);
  // The data folder is root + "zelo/zelo/" and the source folder root + "zelo/", with the root
  // being the "stick" entry below the mount folder.
  EXPECT_EQ(o.Datenordner, home + "media/stick/zelo/zelo/");
  EXPECT_EQ(o.Wurzel, home + "media/stick/");
  EXPECT_EQ(o.Quellordner, home + "media/stick/zelo/");

  // Found where the data folder already points: no question.
  platform::ScriptedDialogs still;
  EXPECT_TRUE(FindDrive(o, u, InhaltFehltFrage(still, "", "")));
  EXPECT_TRUE(still.Shown().empty());

  Ordner leer;
  StartOrdner(leer, home + "app/", "");
  platform::ScriptedDialogs abbruch;
  abbruch.QueueAnswer(platform::Answer::Cancel);
  u.Suchorte.clear();
  // With no search places and Cancel as the answer, FindDrive gives up after asking exactly once.
  EXPECT_FALSE(FindDrive(leer, u, InhaltFehltFrage(abbruch, "", "")));
  EXPECT_EQ(abbruch.Shown().size(), 1u);
}

TEST(Ordner, LocalCopyNeedsTheFolderAndRoom) {
  const std::string home = FreshHome();
  WriteFile(home + "medium/grafiki/zelo34I.", "picture");
  const std::string quelle = home + "medium/grafiki/zelo34I.";
  Ordner o;
  o.Arbeitsordner = home + "work/";
  zelo::test::TestEngine engine;
  auto frei = [&](int64_t megabytes) { engine.Antwort<&platform::Engine::AGetFree>(megabytes); };
  frei(1000);

  // Until OrdnerAnlegen has made the working folder's subfolders, the source path comes back
  // unchanged.
  EXPECT_EQ(LokaleKopie(o, engine, quelle), quelle);  // no INST2TMP yet
  ASSERT_TRUE(OrdnerAnlegen(o));
  for (const char* name : kUnterordner) EXPECT_TRUE(platform::FolderExists(o.Arbeitsordner + name)) << name;

  // The free-space answer is in megabytes: 14 refuses the copy and 15 allows it.
  frei(14);
  EXPECT_EQ(LokaleKopie(o, engine, quelle), quelle);
  frei(15);
  const std::string kopie = home + "work/INST2TMP/zelo34I.";
  // The copy keeps the source's file name inside INST2TMP.
  EXPECT_EQ(LokaleKopie(o, engine, quelle), kopie);
  EXPECT_EQ(ReadFile(kopie), "picture");
  frei(0);  // an existing copy is used without asking for room
  EXPECT_EQ(LokaleKopie(o, engine, quelle), kopie);
  // A source that does not exist is returned as given.
  EXPECT_EQ(LokaleKopie(o, engine, home + "medium/missing"), home + "medium/missing");
}

TEST(Ordner, StartMixIsTheStateFilesMixWhileItExists) {
  const std::string home = FreshHome();
  Umgebung u = TestUmgebung();
  Ordner o;
  WindowsPfad(o, u);
  o.Arbeitsordner = home + "work/";
  o.Wurzel = home + "medium/";
  WriteFile(home + "songs/my.zub", "mix");
  Zustandsdatei(u, o.Arbeitsordner, home + "songs/my.zub", 200);

  StartMix s = StartMixWahl(o, "demo.zub");
  // The load folder is the mix's own folder, exports go to the working folder, and imports start
  // at the home.
  EXPECT_EQ(s.Pfad, home + "songs/my.zub");
  EXPECT_EQ(s.LadeOrdner, home + "songs/");
  EXPECT_EQ(s.ExportOrdner, home + "work/");
  EXPECT_EQ(s.ImportOrdner, home);

  std::filesystem::remove(home + "songs/my.zub");
  // Once the named mix is gone, the choice falls back to the default name in the medium root and
  // the remembered path is cleared.
  s = StartMixWahl(o, "demo.zub");
  EXPECT_EQ(s.Pfad, home + "medium/demo.zub");
  EXPECT_EQ(s.LadeOrdner, home + "medium/");
  EXPECT_TRUE(o.StartMixPfad.empty());
}

TEST(Ordner, RegionalTagsChooseTheStems) {
  Ordner o;
  // Without a regional tag, the program stem is "zelo" and the help file is the root plus that
  // stem and ".html".
  StaemmeSetzen(o);
  EXPECT_EQ(o.Programmstamm, "zelo");
  o.Wurzel = "/m/";
  EXPECT_EQ(o.Hilfedatei(), "/m/zelo.html");
  o.Regionskennung = "VOLLENGLAND";
  // Lower-case "england" is found inside "VOLLENGLAND", so the match ignores case and looks inside
  // a longer tag.
  EXPECT_TRUE(HatKennung(o, "england"));
  StaemmeSetzen(o);
  EXPECT_EQ(o.Hilfestamm, "e2garnet");
  o.Regionskennung = "ENGLANDFRANKREICH";
  StaemmeSetzen(o);
  EXPECT_EQ(o.Programmstamm, "flint2");
  // A tag string of 5,000 characters yields no tag at all.
  EXPECT_EQ(Regionskennung(std::string(5000, 'x')), "");
}

}  // namespace
}  // namespace zelo::config
