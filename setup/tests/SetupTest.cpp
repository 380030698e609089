/*
 * Drives `Zelosetup` end to end through `ScriptedSetupFenster` and checks the files it leaves
 * behind. Each fixture run gets a fresh home with a small medium: a main container of five 64 KiB
 * samples after a 4096-byte head, its catalogue, and a pre-cache list. `Umgebung` wires real
 * engine and library objects to scripted dialogs and a recording script starter. `Ausfuehren`
 * plays one dialog run. Every text is "T" plus its index, so messages are compared by index.
 * Further tests cover the free helpers: path cleaning, drive moves, cache sizes, drive lines,
 * script start and menu entry.
 */
#include "setup/Setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include <sys/stat.h>

#include "library/Container.h"
#include "library/Katalog.h"
#include "library/KatalogDateien.h"
#include "library/Zubs.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/engine/ZeloEngine.h"
#include "setup/KatalogBibliothek.h"
#include "setup/Menueeintrag.h"
#include "tests/support/TestEnv.h"
#include "text/Texte.h"

namespace zelo::setup {
namespace {

namespace fs = std::filesystem;
namespace zp = zelo::platform;
using ::testing::HasSubstr;

/// Samples of the small medium: each 64 KiB after a 4096-byte head of the main container.
constexpr int kAnzahl = 5;
constexpr int32_t kGroesse = 65536;
// Used to read sizes and margins in mebibytes.
constexpr int64_t kMiB = 1024 * 1024;
/// Space the cache leaves free on its disk, and the least it gets.
constexpr int64_t kReserve = 16777216, kMindestcache = 2097152;

// The cache is larger than any file the program reads whole.
std::string Lesen(const std::string& pfad) { return zp::ReadWholeFile(pfad, int64_t{1} << 40).value_or(""); }

/// The program's side as a test sees it: every call is logged; Schluss begins shutdown.
class Programm final : public Programmseite {
 public:
  std::vector<std::string> log;
  bool beendet = false, prozessEnde = false;
  void ZustandAktivieren(const std::string& text) override { log.push_back("ZustandAktivieren " + text); }
  void Schluss() override {
    log.push_back("Schluss");
    beendet = true;
    prozessEnde = true;
  }
  void ProzessEnde() override {
    log.push_back("ProzessEnde");
    prozessEnde = true;
  }
  bool Beendet() override { return beendet; }
};

/// A fresh user with a small medium: main container, default catalogue and pre-cache list.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the variable unset, the data home defaults to the fresh home's ".local/share", where
    // the menu entry is looked for.
    unsetenv("XDG_DATA_HOME");
    // `home_` ends with a slash. Every path below is built by plain concatenation onto it.
    home_ = test::FreshHome();
    umgebung_.Home = home_;
    umgebung_.ConfigHome = home_ + ".config/";
    umgebung_.TmpDir = home_;
    ordner_.Wurzel = home_ + "medium/";
    ordner_.Quellordner = ordner_.Wurzel + "zelo/";
    ordner_.Datenordner = ordner_.Quellordner + "zelo/";
    // The alternative data folder and the program folder both point at the data folder on the
    // medium.
    ordner_.AlternativDatenordner = ordner_.Programmordner = ordner_.Datenordner;
    ordner_.Systemordner = umgebung_.ConfigHome + "zelo/";
    ordner_.Betriebsart = config::BetriebSetup;
    // Each text reads "T<index>", so an expected message such as "T18|T19" names the prompt and
    // title texts by number.
    for (int i = 0; i < text::kTextanzahl; ++i) texte_.Setzen(i, "T" + std::to_string(i));
    // Text 78 is the start mix path. Setup joins it to `Wurzel`, as the first test expects.
    texte_.Setzen(78, "zelo/demo/demo.zub");

    std::string bytes(4096, '\0');
    library::Katalog standard;
    std::string liste;
    for (int n = 1; n <= kAnzahl; ++n) {
      // Each sample gets its own byte pattern, so the cache comparison catches any mix-up of
      // offsets between samples.
      for (int i = 0; i < kGroesse; ++i) bytes += static_cast<char>((n * 7 + i) & 0xFF);
      auto s = static_cast<size_t>(n);
      standard.SampleOrt[s] = library::kOrtHauptcontainer;
      // Sample n starts at 4096 + (n-1)*65536; sample 3, for example, starts at 135168.
      standard.SampleOffset[s] = 4096 + (n - 1) * kGroesse;
      standard.SampleGroesse[s] = kGroesse;
      standard.SampleTakte[s] = 1;
      standard.SampleGruppe[s] = library::kGruppeLoop;
      standard.SampleName[s] = "Loop " + std::to_string(n);
      // The list names samples 1 to 5, one per CRLF line. A "0" line follows them when the file is
      // written.
      liste += std::to_string(n) + "\r\n";
    }
    test::WriteFile(ordner_.Quellordner + "zub/flint20", bytes);
    zp::MakeFolders(ordner_.Quellordner + "zub/");
    library::KatalogSpeichern(standard, ordner_.Quellordner + "zub/flint20.inf");
    test::WriteFile(ordner_.Datenordner + "inst.txt", liste + "0\r\n");
    test::WriteFile(ordner_.Datenordner + "zelo", "#!/bin/sh\n");
  }

  SetupUmgebung Umgebung() {
    SetupUmgebung u{ordner_,     umgebung_, texte_,
                    engine_,     dialoge_,  bibliothek_,
                    programm_,   MenueordnerAusProzess(home_), ordner_.Datenordner + "zelo",
                    zp::Rect{}, nullptr};
    // Records each script start as "script|argument|folder" and reports success, so no real script
    // runs during setup tests.
    u.Skript = [this](const std::string& s, const std::string& a, const std::string& o) {
      skripte_.push_back(s + "|" + a + "|" + o);
      return true;
    };
    return u;
  }

  /// Runs the dialog once with the scripted steps.
  void Ausfuehren(std::initializer_list<SetupSchritt> schritte) {
    fenster_.Schritte.assign(schritte);
    SetupUmgebung u = Umgebung();
    Zelosetup setup(u);
    // `setup` lives only for this call, so `Platzmangel` is read before it goes out of scope.
    setup.Zeigen(fenster_);
    platzmangel_ = setup.Platzmangel();
  }

  std::string Arbeitsordner() const { return home_ + "arbeit/"; }
  // Builds a step that types path `p` into the path field.
  static SetupSchritt Pfad(const std::string& p) { return {SetupSchritt::Pfad, p, 0}; }
  // Builds a step that presses the given button or key.
  static SetupSchritt Knopf(SetupSchritt::Art a) { return {a, "", 0}; }

  /// The messages shown, as "prompt|title".
  std::vector<std::string> Meldungen() const {
    std::vector<std::string> m;
    for (const auto& d : dialoge_.Shown()) m.push_back(d.message.prompt + "|" + d.message.title);
    return m;
  }

  std::string home_;
  config::Umgebung umgebung_;
  config::Ordner ordner_;
  text::Texte texte_;
  // The engine gets a home of its own, apart from the user's home.
  zp::ZeloEngine engine_{zp::EngineOptions{zp::AudioDevice::Manual, test::FreshHome(), nullptr}};
  zp::ScriptedDialogs dialoge_;
  library::Katalog katalog_;
  library::Zubs zubs_;
  library::Containerdateien container_;
  // Holds references to members declared above it. These are initialized in declaration order, so
  // this line must stay below all of them.
  KatalogBibliothek bibliothek_{katalog_, zubs_, container_, ordner_, texte_, engine_};
  Programm programm_;
  ScriptedSetupFenster fenster_;
  std::vector<std::string> skripte_;
  bool platzmangel_ = false;
};

// For each installation type, checks the cache size, the bytes copied, the state files, the menu
// entry and the switch to normal work within the same run.
TEST_F(SetupTest, EachInstallationTypeSizesTheCacheCopiesTheListAndStartsNormalWork) {
  struct Fall {
    SetupSchritt::Art knopf;
    int64_t gewuenscht;
    int meldung;  ///< closing message text, 0 for none
    bool fortschritt;
  };
  // The test medium's library is its main container: smaller than a minimal cache, so both
  // installations size the cache to it.
  const int64_t bibliothek = 4096 + int64_t{kAnzahl} * kGroesse;
  // Start-now wants a fixed cache size, with no closing message and no progress box. Full and
  // minimal both copy the whole 331776-byte library, close with texts 16 and 17 or 20 and 21, and
  // show progress.
  const Fall faelle[] = {
      {SetupSchritt::Weiter, 3067108, 0, false},
      {SetupSchritt::Voll, bibliothek, 16, true},
      {SetupSchritt::Mini, bibliothek, 20, true},
  };
  // All shared state is reset each time round, so one type's leftovers do not stand in for the
  // next type's work.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.gewuenscht);
    // Each type starts as a fresh user would, in a working folder of its own.
    container_.ContainerSchliessen();
    fs::remove_all(ordner_.Systemordner);
    fs::remove_all(home_ + ".local");
    ordner_.Betriebsart = config::BetriebSetup;
    ordner_.Arbeitsordner.clear();
    dialoge_ = zp::ScriptedDialogs();
    fenster_ = ScriptedSetupFenster();
    programm_ = Programm();
    katalog_ = library::Katalog();
    // The enum value makes the folder name: Voll is 0, Mini is 1 and Weiter is 2, so these are
    // "arbeit0/", "arbeit1/" and "arbeit2/".
    const std::string w = home_ + "arbeit" + std::to_string(f.knopf) + "/";
    Ausfuehren({Pfad(w), Knopf(f.knopf)});

    // The cache gets the wanted size when the disk has room for it, measured, not assumed.
    const int64_t verfuegbar = std::max(zp::FreeBytes(w) + zp::FileSize(w + "flint20") - kReserve, kMindestcache);
    const int64_t cache = zp::FileSize(w + "flint20");
    // An exact size is required only with a 64 MiB margin, so a disk filled by other processes
    // meanwhile does not fail the test.
    if (verfuegbar > f.gewuenscht + 64 * kMiB) {
      EXPECT_EQ(cache, f.gewuenscht);
      EXPECT_FALSE(platzmangel_);
    }
    EXPECT_LE(cache, f.gewuenscht);

    // Every listed sample now plays from the cache, byte for byte.
    const std::string haupt = Lesen(ordner_.Quellordner + "zub/flint20");
    const std::string kopie = Lesen(w + "flint20");
    for (int n = 1; n <= kAnzahl; ++n) {
      EXPECT_EQ(katalog_.SampleOrt[static_cast<size_t>(n)], library::kOrtCache) << n;
      size_t von = 4096 + static_cast<size_t>(n - 1) * kGroesse;
      // Each sample's range in the cache must match the same range of the main container.
      EXPECT_EQ(kopie.compare(von, kGroesse, haupt, von, kGroesse), 0) << n;
    }

    // The state file names the working folder and the start mix, and holds the catalogue.
    library::Katalog gelesen;
    ASSERT_TRUE(library::KatalogLaden(gelesen, ordner_.Systemordner + "g_zelo.inf"));
    EXPECT_EQ(gelesen.Kopf.Arbeitsordner(), w);
    EXPECT_EQ(gelesen.Kopf.Startmix(), ordner_.Wurzel + "zelo/demo/demo.zub");
    EXPECT_EQ(gelesen.SampleOrt[3], library::kOrtCache);
    // The pointer file names the working folder twice, each time quoted and ending in CRLF.
    EXPECT_EQ(Lesen(ordner_.Systemordner + "dmachine.inf"), "\"" + w + "\"\r\n\"" + w + "\"\r\n");
    // Only the first line is fixed, and it points at a folder under the home.
    EXPECT_THAT(Lesen(ordner_.Systemordner + "e_zelo2.inf"), ::testing::StartsWith("\"" + home_ + "e_zelo2/\"\r\n"));
    for (const char* u : config::kUnterordner) EXPECT_TRUE(zp::FolderExists(w + u)) << u;
    EXPECT_THAT(Lesen(home_ + ".local/share/applications/zelo.desktop"),
                HasSubstr("Exec=\"" + ordner_.Datenordner + "zelo\"\n"));

    // Normal work in the same run, with the closing message of the type.
    EXPECT_EQ(ordner_.Betriebsart, config::BetriebNormal);
    EXPECT_EQ(ordner_.Arbeitsordner, w);
    EXPECT_THAT(programm_.log, ::testing::Contains("ZustandAktivieren setup"));
    EXPECT_FALSE(programm_.prozessEnde);
    std::vector<std::string> erwartet;
    // For full installation this expects "T16|T17": prompt text n, title text n+1.
    if (f.meldung) erwartet.push_back("T" + std::to_string(f.meldung) + "|T" + std::to_string(f.meldung + 1));
    EXPECT_EQ(Meldungen(), erwartet);
    EXPECT_EQ(!fenster_.Fortschrittstexte.empty(), f.fortschritt);
    if (f.fortschritt) {
      // The first progress text carries title text 26 for full installation and 30 for minimal.
      const int titel = f.knopf == SetupSchritt::Voll ? 26 : 30;
      EXPECT_THAT(fenster_.Fortschrittstexte.front(), HasSubstr("T" + std::to_string(titel)));
    }
  }
}

// With the disk reporting 1 MiB above the reserve, the cache falls back to its 2 MiB minimum.
// Setup reports low space with message T18|T19 and still writes the state file.
TEST_F(SetupTest, LowSpaceGivesTheCacheWhatFitsAndSaysSo) {
  // The disk reports just above the reserve: the cache gets its least size. The library on
  // the medium is larger than that (its container grown past its samples).
  fs::resize_file(ordner_.Quellordner + "zub/flint20", 8 * kMiB);
  // Replaces the free-space query for every path. The real disk is not consulted.
  container_.freieBytes = [](const std::string&) { return kReserve + kMiB; };
  Ausfuehren({Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Voll)});
  EXPECT_TRUE(platzmangel_);
  EXPECT_EQ(zp::FileSize(Arbeitsordner() + "flint20"), kMindestcache);
  EXPECT_EQ(Meldungen(), std::vector<std::string>{"T18|T19"});
  EXPECT_TRUE(zp::FileExists(ordner_.Systemordner + "g_zelo.inf"));
}

// A folder that cannot be created is reported, and a second path in the same dialog then installs.
TEST_F(SetupTest, AFolderThatCannotBeMadeLeavesTheDialogUsable) {
  // After the message every control takes input again, and a second try installs.
  Ausfuehren({Pfad("/proc/zelo[1]"), Knopf(SetupSchritt::Weiter), Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Weiter)});
  // The brackets are cleaned out of the path and a slash is added, so the message names
  // "/proc/zelo1/".
  EXPECT_EQ(Meldungen(), std::vector<std::string>{"T76 /proc/zelo1/|T77"});
  // One `Modal` call means the dialog stayed open after the message, not reopened.
  EXPECT_EQ(fenster_.Modalaufrufe, 1);
  EXPECT_EQ(ordner_.Betriebsart, config::BetriebNormal);
  EXPECT_TRUE(zp::FileExists(Arbeitsordner() + "flint20"));
}

TEST_F(SetupTest, AFolderThatTakesNoFilesIsNamedAndNothingIsReportedInstalled) {
  // A system folder takes no files even from the superuser, as a read-only disk would not.
  if (!zp::FolderExists("/sys/kernel/")) GTEST_SKIP() << "no /sys on this machine";
  Ausfuehren({Pfad("/sys/kernel"), Knopf(SetupSchritt::Weiter), Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Weiter)});
  // The message is texts 284 and 285, with the folder on the first line and title 77. Neither a
  // full-disk message nor a closing message appears.
  EXPECT_EQ(Meldungen(), std::vector<std::string>{"T284 /sys/kernel/\r\nT285|T77"}) << "no full disk, no success";
  EXPECT_EQ(ordner_.Betriebsart, config::BetriebNormal) << "the second try installs";

  // The configuration folder takes no state file: the folder is named, setup stays open.
  dialoge_ = zp::ScriptedDialogs();
  ordner_.Betriebsart = config::BetriebSetup;
  // Moves the configuration folder somewhere no state file can be written. The later Ende step
  // then closes the open dialog.
  ordner_.Systemordner = "/sys/kernel/zelo/";
  Ausfuehren({Pfad(home_ + "arbeit2"), Knopf(SetupSchritt::Weiter), Knopf(SetupSchritt::Ende)});
  ASSERT_FALSE(Meldungen().empty());
  EXPECT_EQ(Meldungen()[0], "T284 /sys/kernel/zelo/\r\nT285|T77");
  // No message may be text 16, the closing message the first test expects after a full
  // installation.
  for (const std::string& m : Meldungen()) EXPECT_EQ(m.find("T16|"), std::string::npos) << m;
  EXPECT_NE(ordner_.Betriebsart, config::BetriebNormal);
}

// Each kind of unreadable catalogue on the medium leads to message 303/304 naming the catalogue
// file. No state file is left and the setup mode stays.
TEST_F(SetupTest, ADamagedCatalogueOnTheMediumIsNamedAndNothingIsWritten) {
  const std::string katalog = ordner_.Quellordner + "zub/flint20.inf";
  const std::string gut = Lesen(katalog);
  struct Fall {
    const char* was;
    std::function<void()> beschaedigen;
  };
  // The FIFO case also checks that setup does not hang waiting on a pipe with no writer.
  const Fall faelle[] = {
      {"garbage", [&] { test::WriteFile(katalog, std::string(3000, '\x9c')); }},
      {"empty", [&] { test::WriteFile(katalog, ""); }},
      {"cut in its header", [&] { test::WriteFile(katalog, gut.substr(0, 60)); }},
      {"missing", [&] { fs::remove(katalog); }},
      {"a folder", [&] { fs::remove(katalog), fs::create_directories(katalog); }},
      {"a FIFO", [&] { fs::remove(katalog), ::mkfifo(katalog.c_str(), 0644); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // `remove_all`, because the previous case may have left a folder in the catalogue's place.
    fs::remove_all(katalog);
    fs::remove_all(ordner_.Systemordner);
    f.beschaedigen();
    dialoge_ = zp::ScriptedDialogs();
    programm_ = Programm();
    ordner_.Betriebsart = config::BetriebSetup;
    Ausfuehren({Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Weiter), Knopf(SetupSchritt::Ende)});
    ASSERT_FALSE(Meldungen().empty());
    EXPECT_EQ(Meldungen()[0], "T303 " + katalog + "\r\nT304|T77") << "the medium is named, not the folder";
    EXPECT_FALSE(fs::exists(ordner_.Systemordner + "g_zelo.inf")) << "no state file is left";
    EXPECT_NE(ordner_.Betriebsart, config::BetriebNormal);
  }

  // A folder where the state file belongs is named as what it is.
  fs::remove_all(katalog);
  test::WriteFile(katalog, gut);
  // A folder standing where the state file goes produces message 305/306, and setup must not
  // delete that folder.
  fs::create_directories(ordner_.Systemordner + "g_zelo.inf/");
  dialoge_ = zp::ScriptedDialogs();
  programm_ = Programm();
  ordner_.Betriebsart = config::BetriebSetup;
  Ausfuehren({Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Weiter), Knopf(SetupSchritt::Ende)});
  ASSERT_FALSE(Meldungen().empty());
  EXPECT_EQ(Meldungen()[0], "T305 " + ordner_.Systemordner + "g_zelo.inf\r\nT306|T77");
  EXPECT_TRUE(fs::is_directory(ordner_.Systemordner + "g_zelo.inf")) << "the user's folder stays";
}

// Spaces at the ends and the characters "(", ")" and "!" are dropped. The field shows the path
// without a final slash, and the working folder keeps it.
TEST_F(SetupTest, TheTypedPathIsCleanedAndShownWithoutItsSlash) {
  fenster_.Schritte = {Pfad("  " + home_ + "my (zelo)!/x  "), Knopf(SetupSchritt::Weiter)};
  SetupUmgebung u = Umgebung();
  Zelosetup setup(u);
  setup.Zeigen(fenster_);
  EXPECT_EQ(setup.Ansicht().Textt, home_ + "my zelo/x");
  EXPECT_EQ(ordner_.Arbeitsordner, home_ + "my zelo/x/");
  // Setup created the working folder's subfolders in the cleaned path.
  EXPECT_TRUE(zp::FolderExists(home_ + "my zelo/x/RECSAV"));
}

TEST(PfadReinigen, KeepsOnlyAllowedCharactersAndStartsAtHome) {
  struct Fall {
    const char* eingabe;
    const char* erwartet;
  } faelle[] = {
      {"  /tmp/a[b]!c  ", "/tmp/abc"},
      {"/data/Zelo-2_x.y@$#&~ ok", "/data/Zelo-2_x.y@$#&~ ok"},
      {"~", "/home/u/"},
      {"~/zelo", "/home/u/zelo"},
      {"zelo", "/home/u/zelo"},
      {"c:\\zelo\\", "/home/u/c/zelo/"},
      {"/m\xFCsik", "/m\xFCsik"},
      {"/a\tb\nc;d|e*f?g", "/abcdefg"},
      {"[]!", ""},
  };
  // The home is given without a slash; "~" becomes "/home/u/". Relative paths join the home.
  // Backslashes turn into slashes and a drive colon is dropped. Byte 0xFC stays. Controls, ";",
  // "|", "*" and "?" go. A path with nothing left becomes empty.
  for (const Fall& f : faelle) EXPECT_EQ(PfadReinigen(f.eingabe, "/home/u"), f.erwartet) << f.eingabe;
}

TEST(Laufwerke, APathMovesOntoTheChosenDrive) {
  const Laufwerk haus{"/home/u", "/home/u/", ""}, stick{"/media/u/STICK", "/media/u/STICK/", ""}, wurzel{"/", "/", ""};
  // The old drive's folder is replaced by the new drive's folder, and the rest of the path is
  // kept.
  EXPECT_EQ(AufLaufwerk("/home/u/music/zelo", haus, stick), "/media/u/STICK/music/zelo");
  // From the root drive only the last name carries over, and its trailing slash goes.
  EXPECT_EQ(AufLaufwerk("/opt/zelo/", wurzel, stick), "/media/u/STICK/zelo");
  EXPECT_EQ(AufLaufwerk("zelo", haus, stick), "/media/u/STICK/zelo");
  EXPECT_EQ(AufLaufwerk("/media/u/STICK/zelo", stick, haus), "/home/u/zelo");
  const std::vector<Laufwerk> liste{haus, stick, wurzel};
  // A path under a drive's folder gets that drive's index. Anything else falls to the root drive,
  // index 2 here.
  EXPECT_EQ(LaufwerkVon(liste, "/media/u/STICK/zelo/"), 1u);
  EXPECT_EQ(LaufwerkVon(liste, "/srv/zelo/"), 2u);
}

TEST(Setupgroessen, TheCacheAndTheLabelFollowTheLibraryOnTheMedium) {
  struct Fall {
    int64_t bibliothek, voll, mini;
    const char* label;
  };
  const Fall faelle[] = {
      // No main container found: the sizes of a full library.
      {0, 429261617, 61820000, "full 410 MB, minimal 59 MB"},
      {169348096, 169348096, 61820000, "full 162 MB, minimal 59 MB"},
      // A library smaller than a minimal cache is copied whole either way.
      {10000000, 10000000, 10000000, "full 10 MB, minimal 10 MB"},
      {1, 1, 1, "full 1 MB, minimal 1 MB"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.bibliothek);
    EXPECT_EQ(GewuenschteCachegroesse(VollInstallation, f.bibliothek), f.voll);
    EXPECT_EQ(GewuenschteCachegroesse(MiniInstallation, f.bibliothek), f.mini);
    EXPECT_EQ(GewuenschteCachegroesse(SofortStart, f.bibliothek), 3067108);
    // MB are rounded up: 169348096 bytes are 161.5 MiB, shown as 162, and a 1-byte library shows
    // 1.
    EXPECT_EQ(MitGroessen("full %1 MB, minimal %2 MB", f.bibliothek), f.label);
  }
  // At 1 MiB the library is below a minimal cache, so both marks read 1. Every mark is replaced,
  // including two that stand side by side.
  EXPECT_EQ(MitGroessen("%1%1 %2", 1 << 20), "11 1") << "every mark, also side by side";
}

TEST_F(SetupTest, ChoosingADriveShowsItsFreeSpaceAndMovesThePath) {
  // Types a relative path, then chooses drive 1. The path is expected to move onto that drive's
  // folder.
  fenster_.Schritte = {Pfad("zelo"), {SetupSchritt::Laufwerkwahl, "", 1}};
  SetupUmgebung u = Umgebung();
  Zelosetup setup(u);
  setup.Zeigen(fenster_);
  const SetupAnsicht& a = setup.Ansicht();
  ASSERT_GE(a.Laufwerke.size(), 2u);
  EXPECT_EQ(a.LaufwerkNummer, 1u);
  EXPECT_EQ(a.Textt, a.Laufwerke[1].Ordner + "zelo");
  // The label names the drive and its free space, measured by the engine.
  EXPECT_THAT(a.Label2, HasSubstr("T74  " + std::to_string(engine_.AGetFree(a.Laufwerke[1].Ordner)) + "T100"));
  EXPECT_THAT(a.Label2, HasSubstr("T73 T174\r\r")) << "the information ends saying what Start now does";
  EXPECT_THAT(a.Laufwerke[1].Name, testing::EndsWith(a.Laufwerke[1].Frei));
  // The free-space part is two spaces, then the engine's MB figure in parentheses. The drive's
  // name ends with it.
  EXPECT_EQ(a.Laufwerke[1].Frei, "  (" + std::to_string(engine_.AGetFree(a.Laufwerke[1].Ordner)) + " MB)");
  EXPECT_EQ(ordner_.Betriebsart, config::BetriebSetup);
}

TEST(Laufwerke, ALongFolderGivesWayAndTheFreeSpaceStaysWhole) {
  // Texts of at most `n` characters fit.
  struct Fall {
    size_t n;
    const char* zeile;
  };
  const Laufwerk l{"/media/u/STICK  (80619 MB)", "/media/u/STICK/", "  (80619 MB)"};
  // With room for 21 characters the folder keeps "/STICK". With 8, even "...K  (80619 MB)" does
  // not fit, and only the trimmed free space is returned.
  for (const Fall& f : {Fall{40, "/media/u/STICK  (80619 MB)"}, Fall{20, "...STICK  (80619 MB)"},
                        Fall{21, ".../STICK  (80619 MB)"}, Fall{16, "...K  (80619 MB)"}, Fall{8, "(80619 MB)"}}) {
    SCOPED_TRACE(f.n);
    EXPECT_EQ(LaufwerkZeile(l, [&](const std::string& t) { return t.size() <= f.n; }), f.zeile);
  }
  const Laufwerk ohne{"/srv/a/long/folder", "/srv/a/long/folder/", ""};
  // With no free-space part the name is returned whole, even when it does not fit.
  EXPECT_EQ(LaufwerkZeile(ohne, [](const std::string& t) { return t.size() <= 5; }), ohne.Name) << "nothing to keep";
}

TEST_F(SetupTest, ExistingPointerFilesStayAndShortOnesAreRewritten) {
  // An existing pointer file is kept as it is.
  test::WriteFile(ordner_.Systemordner + "dmachine.inf", "\"/drums/\"\r\n");
  // An e_zelo2.inf holding only empty quotes is rewritten to point at a folder under the home.
  test::WriteFile(ordner_.Systemordner + "e_zelo2.inf", "\"\"");
  Ausfuehren({Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Weiter)});
  EXPECT_EQ(Lesen(ordner_.Systemordner + "dmachine.inf"), "\"/drums/\"\r\n");
  EXPECT_THAT(Lesen(ordner_.Systemordner + "e_zelo2.inf"), ::testing::StartsWith("\"" + home_ + "e_zelo2/\""));
}

// On every yield the script presses full installation, which is ignored while the work runs, and
// presses Ende on the second yield. Setup then shuts down with no state file and an unchanged
// catalogue.
TEST_F(SetupTest, EndeWhileCopyingCancelsWithoutAStateFile) {
  int laeufe = 0;
  fenster_.beiEreignis = [&](SetupSteuerung& s) {
    // Install buttons are ignored while the work yields; Ende is not.
    s.voll_Click();
    if (++laeufe == 2) s.Ende_Click();
  };
  Ausfuehren({Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Mini)});
  EXPECT_EQ(programm_.log, (std::vector<std::string>{"Schluss"}));
  EXPECT_FALSE(zp::FileExists(ordner_.Systemordner + "g_zelo.inf"));
  EXPECT_FALSE(katalog_.KatalogGeaendert);
  // Fewer yields than samples shows the copy stopped before its end.
  EXPECT_LT(fenster_.Ereignislaeufe, kAnzahl);
  EXPECT_EQ(ordner_.Betriebsart, config::BetriebSetup);
}

// Kills an installing child process at random moments. Afterwards the state file must be either
// unchanged or a complete, valid new one, and the pointer file either unchanged or the whole new
// text.
TEST_F(SetupTest, KilledAnywhereTheStateFileIsThePreviousOneOrTheWholeNewOne) {
  const std::string w = Arbeitsordner();
  const std::string zustand = ordner_.Systemordner + "g_zelo.inf", zeiger = ordner_.Systemordner + "dmachine.inf";
  const auto installieren = [&] { Ausfuehren({Pfad(w), Knopf(SetupSchritt::Weiter)}); };
  // One whole run measures how long an installation takes here.
  const int64_t dauer = test::KilledInAChild(installieren, int64_t{120} * 1000 * 1000);
  const std::string ganz = Lesen(zustand);
  ASSERT_FALSE(ganz.empty());
  // A fixed seed, so the kill times repeat from run to run.
  std::mt19937 rng(17);
  int mittendrin = 0;
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    // Every other run finds no installation before it, the others the whole one.
    if (i % 2 == 0) fs::remove_all(ordner_.Systemordner);
    const std::string vorher = Lesen(zustand), zeigerVorher = Lesen(zeiger);
    const int64_t lief = test::KilledInAChild(installieren, static_cast<int64_t>(rng() % static_cast<uint32_t>(dauer + 1)));
    mittendrin += lief < dauer;
    const std::string nachher = Lesen(zustand);
    if (nachher != vorher) {
      library::Katalog k;
      // Any change must load as an intact catalogue pointing at the working folder, with every
      // sample in the cache.
      ASSERT_EQ(library::KatalogLadenGeprueft(k, zustand), library::Katalogbefund::Heil);
      EXPECT_EQ(k.Kopf.Arbeitsordner(), w);
      for (int n = 1; n <= kAnzahl; ++n) EXPECT_EQ(k.SampleOrt[static_cast<size_t>(n)], library::kOrtCache) << n;
    }
    const std::string z = Lesen(zeiger);
    EXPECT_TRUE(z == zeigerVorher || z == "\"" + w + "\"\r\n\"" + w + "\"\r\n") << z;
  }
  // At least 10 of the 30 kills must land before a full run's time, or the test barely interrupted
  // anything.
  EXPECT_GE(mittendrin, 10) << "most runs must end before the installation did";
}

TEST_F(SetupTest, EscapeAsksBeforeEnding) {
  // Answers the first Escape's question with No and the second with Yes.
  dialoge_.QueueAnswer(zp::Answer::No);
  dialoge_.QueueAnswer(zp::Answer::Yes);
  Ausfuehren({Knopf(SetupSchritt::Escape), Knopf(SetupSchritt::Escape), Knopf(SetupSchritt::Weiter)});
  EXPECT_EQ(Meldungen(), (std::vector<std::string>{"T61|T2", "T61|T2"}));
  EXPECT_EQ(programm_.log, (std::vector<std::string>{"Schluss"}));
  // The Weiter step is never played, because the dialog closed after the second Escape.
  EXPECT_EQ(fenster_.Schritte.size(), 1u);  // the dialog closed before the last step
}

TEST_F(SetupTest, UninstallRemovesWhatSetupMade) {
  Ausfuehren({Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Weiter)});
  const std::string w = Arbeitsordner();
  ASSERT_TRUE(zp::FileExists(w + "flint20"));
  // Copies placed in INST2TMP, which uninstall must remove together with the working folder.
  test::WriteFile(w + "INST2TMP/zelo22b", "copy");
  test::WriteFile(w + "INST2TMP/dfarben", "copy");

  ordner_.Betriebsart = config::BetriebDeinstallation;
  dialoge_ = zp::ScriptedDialogs();
  fenster_ = ScriptedSetupFenster();
  // In uninstall mode the mini button (text T63) is the one that uninstalls.
  Ausfuehren({Knopf(SetupSchritt::Mini)});
  EXPECT_FALSE(fs::exists(w));
  EXPECT_FALSE(zp::FileExists(ordner_.Systemordner + "g_zelo.inf"));
  EXPECT_FALSE(zp::FileExists(home_ + ".local/share/applications/zelo.desktop"));
  EXPECT_EQ(Meldungen(), std::vector<std::string>{"T79|T80"});
  EXPECT_TRUE(programm_.prozessEnde);
  // No script was started, because the working folder holds no G_UPDATE/deinst.sh.
  EXPECT_TRUE(skripte_.empty());
  // The uninstall dialog offers only its own controls.
  const SetupAnsicht& a = fenster_.Gezeigt.at(0);
  EXPECT_FALSE(a.voll.Sichtbar || a.Ende.Sichtbar || a.TexttSichtbar || a.DriveSichtbar);
  EXPECT_EQ(a.mini.Text, "T63");
  EXPECT_EQ(a.Label4, "T65\r\rT118");
}

TEST_F(SetupTest, UninstallKeepsTheUsersFilesAndStartsTheCleanUpScript) {
  Ausfuehren({Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Weiter)});
  const std::string w = Arbeitsordner();
  test::WriteFile(w + "RECSAV/take1.wav", "mine");
  test::WriteFile(w + "G_UPDATE/deinst.sh", "exit 0\n");
  ordner_.Betriebsart = config::BetriebDeinstallation;
  Ausfuehren({Knopf(SetupSchritt::Mini)});
  // A file of the user's in RECSAV is kept, while setup's own files and folders go.
  EXPECT_TRUE(zp::FileExists(w + "RECSAV/take1.wav"));
  EXPECT_FALSE(fs::exists(w + "flint20"));
  EXPECT_FALSE(fs::exists(w + "MIXWAVES"));
  // The script gets the working folder without its final slash as its argument, and G_UPDATE as
  // its folder.
  EXPECT_EQ(skripte_, std::vector<std::string>{w + "G_UPDATE/deinst.sh|" + home_ + "arbeit|" + w + "G_UPDATE"});
}

TEST_F(SetupTest, CancelInUninstallModeRemovesNothing) {
  Ausfuehren({Pfad(home_ + "arbeit"), Knopf(SetupSchritt::Weiter)});
  ordner_.Betriebsart = config::BetriebDeinstallation;
  // Weiter in uninstall mode ends the process and removes nothing.
  Ausfuehren({Knopf(SetupSchritt::Weiter)});
  EXPECT_TRUE(programm_.prozessEnde);
  EXPECT_TRUE(zp::FileExists(Arbeitsordner() + "flint20"));
  EXPECT_TRUE(zp::FileExists(ordner_.Systemordner + "g_zelo.inf"));
}

TEST(SkriptStarten, RunsTheScriptDetachedInItsFolderWithTheArgument) {
  const std::string ordner = test::FreshHome() + "G_UPDATE";
  // The script writes its argument into ran.txt, relative to the folder it runs in. Its content
  // therefore shows both the argument and the folder.
  test::WriteFile(ordner + "/deinst.sh", "printf '%s' \"$1\" > ran.txt\n");
  ASSERT_TRUE(SkriptStarten(ordner + "/deinst.sh", "/home/u/my zelo", ordner));
  // The script runs on after the start returns; give it a bounded while.
  for (int i = 0; i < 500 && Lesen(ordner + "/ran.txt").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Lesen(ordner + "/ran.txt"), "/home/u/my zelo");
}

TEST(Menueeintrag, QuotesThePathsAndOffersTheActions) {
  Menueeintrag e;
  e.Name = "Zelo";
  e.Programm = "/opt/my $app/zelo";
  e.SetupName = "Setup";
  e.DeinstallName = "Uninstall";
  e.HandbuchName = "Manual";
  const std::string t = MenueeintragText(e);
  // The "$" is escaped in the Exec line, and the whole program path is quoted.
  EXPECT_THAT(t, HasSubstr("Exec=\"/opt/my \\\\$app/zelo\"\n"));
  EXPECT_THAT(t, HasSubstr("Exec=\"/opt/my \\\\$app/zelo\" d\n"));
  EXPECT_THAT(t, HasSubstr("Actions=setup;uninstall;\n"));
  e.Programm = "/bad\npath";
  // A newline in the program path makes writing the menu entry fail.
  EXPECT_FALSE(MenueeintragSchreiben(test::FreshHome() + "apps/", e));
}

}  // namespace
}  // namespace zelo::setup
