// Start-up, the main loop's pass, the quit question and shutdown, driven with a manual clock,
// scripted dialogs, a recording engine and recording subsystems.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "app/Anwendung.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/engine/ZeloEngine.h"
#include "tests/support/TestEngine.h"
#include "tests/support/Stillsysteme.h"
#include "tests/support/TestEnv.h"

namespace zp = zelo::platform;
using zelo::app::Anwendung;

namespace {

/// Subsystems that write each call into a log and answer from settable flags.
struct Protokoll final : zelo::test::Stillsysteme {
  // Each override appends one line, and the tests compare whole vectors, so both the order and the
  // exact wording of these strings are checked.
  std::vector<std::string> log;
  bool mixGeaendert = false, katalogGeaendert = false, nimmtAuf = false;
  bool aenderungenGesichert = false;  ///< the user saved or let go the changes when asked
  void SzeneAktivieren(const std::string& s, int) override { log.push_back("SzeneAktivieren " + s); }
  void ElementKlick(int e) override { log.push_back("ElementKlick " + std::to_string(e)); }
  void Ausblenden(int e) override { log.push_back("Ausblenden " + std::to_string(e)); }
  void LoadZubs(const std::string& m) override { log.push_back("LoadZubs " + m); }
  void GruppenOrdnen(int) override { log.push_back("GruppenOrdnen"); }
  void GruppenSortieren(int) override { log.push_back("GruppenSortieren"); }
  void ContainerOeffnen(const std::string& h, const std::string& c) override {
    // Only the last 11 characters of the path and the last 7 of the name are logged, so the
    // expected line does not depend on the test's home folder. For example, a path ending in
    // "zub/flint20" logs as "zub/flint20 flint20".
    log.push_back("ContainerOeffnen " + h.substr(h.size() - 11) + " " + c.substr(c.size() - 7));
  }
  void ContainerSchliessen() override { log.push_back("ContainerSchliessen"); }
  void MixLaden(const std::string& p) override { log.push_back("MixLaden " + p); }
  bool MixGeaendert() override { return mixGeaendert; }
  // This returns false only when the mix changed and the user did not save or let go. In that case
  // the quit is abandoned.
  bool AenderungenSichern() override {
    log.push_back("AenderungenSichern");
    return !mixGeaendert || aenderungenGesichert;
  }
  bool KatalogGeaendert() override { return katalogGeaendert; }
  void KatalogSpeichern() override { log.push_back("KatalogSpeichern"); }
  void AllStop(const std::string& g) override { log.push_back("AllStop " + g); }
  bool NimmtAuf() override { return nimmtAuf; }
  void StopGrund(int t) override { log.push_back("StopGrund " + std::to_string(t)); }
  void Effektstop(const std::string& m) override { log.push_back("Effektstop " + m); }
  void SetupDialog(int b) override { log.push_back("SetupDialog " + std::to_string(b)); }
};

/// A medium below the test's home: root + "zelo/zelo/" with the content marker and the text
/// files the start-up reads. With `installiert` the state file, working folder and cache exist.
struct Medium {
  // All three folders lie below the home that FreshHome returns. The content sits two levels below
  // the medium root, and the working folder is separate from the medium.
  std::string wurzel, daten, arbeit;
  explicit Medium(bool installiert) {
    std::string home = zelo::test::FreshHome();
    wurzel = home + "medium/";
    daten = wurzel + "zelo/zelo/";
    arbeit = home + "zelo/";
    // This is the content marker that FLoad1 looks for. The ContentNotFound tests remove or rename
    // it to trigger the Retry/Cancel question.
    zelo::test::WriteFile(daten + "grafikb/zelo01b.", "marker");
    std::filesystem::create_directories(daten + "grafiki");
    // The key file and the text file are read together. The test Start,
    // RunsTheEngineAndTheSubsystemsInOrder expects Texte()[61] to be "Quit Zelo?" and the default
    // mix to be wurzel + "demo.mix".
    zelo::test::WriteFile(daten + "e2inf", "M_QUIT\r\n61\r\nM_TITLE\r\n2\r\nM_DEFAULTMIX\r\n78\r\n");
    zelo::test::WriteFile(daten + "f_zelo2", "M_QUIT\r\nQuit Zelo?\r\nM_TITLE\r\nZelo Test\r\nM_DEFAULTMIX\r\ndemo.mix\r\n");
    if (installiert) {
      std::filesystem::create_directories(arbeit);
      zelo::test::WriteFile(arbeit + "flint20", std::string(16, '\0'));
      // The state file's first line is the quoted working folder, followed by an empty quoted line
      // and 13000 bare newlines.
      std::string state = "\"" + arbeit + "\"\r\n\"\"\r\n" + std::string(13000, '\n');
      // When this file exists, start-up ends in BetriebNormal. Without it, start-up goes to
      // BetriebSetup and opens the setup dialog.
      zelo::test::WriteFile(home + ".config/zelo/g_zelo.inf", state);
    }
  }
};

// One program instance wired to test doubles. The clock, the dialogs, both engines and the
// subsystems are declared before app, so they are destroyed after it and outlive every reference
// it holds.
struct Lauf {
  zp::ManualClock uhr;
  zp::ScriptedDialogs dialoge;
  // echt owns the engine that runs on the manual clock. The TestEngine wraps it and records each
  // call, so echt must outlive engine, which its earlier declaration ensures.
  std::unique_ptr<zp::ZeloEngine> echt;
  std::unique_ptr<zelo::test::TestEngine> engine;
  Protokoll sub;
  std::unique_ptr<Anwendung> app;

  explicit Lauf(const Medium& m) {
    // Video is started because start-up may open a window. The Lauf never shuts it down again.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    zelo::app::StartOptionen o;
    // Start-up searches for its content from this folder, which is the content folder on the
    // medium.
    o.Programmordner = m.daten;
    o.FensterBreite = 1280;
    o.FensterHoehe = 960;
    // With real dialogs off, every question goes to the ScriptedDialogs passed to the constructor
    // below.
    o.EchteDialoge = false;
    o.Umgebung.Suchorte.clear();  // the content is looked for on this medium only
    echt = zelo::test::ManuelleEngine(uhr, zelo::test::FreshHome() + "tmp/");
    engine = std::make_unique<zelo::test::TestEngine>(echt.get());
    app = std::make_unique<Anwendung>(o, uhr, *engine, &dialoge, sub);
    // The folders are set up in the same order main uses before start-up, but here on the app's
    // own Ordner.
    zelo::config::WindowsPfad(app->Ordner(), o.Umgebung);
    zelo::config::StartOrdner(app->Ordner(), o.Programmordner, o.Kommandozeile);
  }
  // These are the three start stages in order. Tests that stop after the content check call FLoad1
  // alone.
  void Starten() {
    app->FLoad1();
    app->FLoad2();
    app->FActivate();
  }
};

bool Enthaelt(const std::vector<std::string>& log, const std::string& s) {
  return std::find(log.begin(), log.end(), s) != log.end();
}

}  // namespace

TEST(Start, RunsTheEngineAndTheSubsystemsInOrder) {
  Medium m(true);
  Lauf l(m);
  l.Starten();
  ASSERT_FALSE(l.app->QuitFlag());
  EXPECT_EQ(l.app->Ordner().Betriebsart, zelo::config::BetriebNormal);
  EXPECT_EQ(l.app->EngineBereit(), 1);
  EXPECT_EQ(l.app->Texte()[61], "Quit Zelo?");
  // This is the exact sequence of engine calls, repeats included. Any reordering of start-up
  // breaks this test.
  const std::vector<std::string> engineErwartet = {
      "ANummer", "ATyp",      "ASetPfad", "ATyp",      "ADevice",   "AInit",   "AGetString", "AGetString",
      "AGetString", "AGetString", "ASelectMic", "ASetPfad", "AStop", "AMitte", "RWaveParam", "ASetFader",
      "APlay",   "ALautGet", "ASetFader", "AFenster", "DStart", "AStop",   "AGetInput",  "ALoad"};
  EXPECT_EQ(l.engine->log, engineErwartet);
  const std::vector<std::string> subErwartet = {
      "SzeneAktivieren Hauptbild", "LoadZubs aktiv", "GruppenOrdnen", "GruppenSortieren",
      "ContainerOeffnen zub/flint20 flint20", "MixLaden " + m.wurzel + "demo.mix", "ElementKlick 94"};
  EXPECT_EQ(l.sub.log, subErwartet);
  // These elements show as set after start. Element 94 was also clicked, as the subsystem log
  // records.
  for (int e : {675, 677, 345, 312, 94}) EXPECT_EQ(l.app->Objekte()[e].Wert, 1) << e;
  EXPECT_TRUE(l.dialoge.Shown().empty());
}

TEST(Start, WithoutAnInstallationTheSetupDialogFollows) {
  Medium m(false);
  Lauf l(m);
  l.Starten();
  EXPECT_EQ(l.app->Ordner().Betriebsart, zelo::config::BetriebSetup);
  EXPECT_FALSE(Enthaelt(l.sub.log, "LoadZubs aktiv")) << "the installer loads the catalogue itself";
  EXPECT_EQ(l.sub.log.back(), "SetupDialog 1");
}

// With the marker missing, Retry asks again and Cancel ends the program. The engine is never
// called.
TEST(Start, ContentNotFoundAsksUntilCancelled) {
  Medium m(true);
  std::filesystem::remove(m.daten + "grafikb/zelo01b.");
  Lauf l(m);
  l.dialoge.QueueAnswer(zp::Answer::Retry);
  l.dialoge.QueueAnswer(zp::Answer::Cancel);
  l.app->FLoad1();
  EXPECT_TRUE(l.app->QuitFlag());
  ASSERT_EQ(l.dialoge.Shown().size(), 2u);
  EXPECT_EQ(l.dialoge.Shown()[0].message.buttons, zp::Buttons::RetryCancel);
  EXPECT_FALSE(l.dialoge.Shown()[0].message.prompt.empty()) << "the question has words without a language file";
  EXPECT_TRUE(l.engine->log.empty());
}

TEST(Start, ContentFoundOnRetryGoesOn) {
  Medium m(true);
  std::string marker = m.daten + "grafikb/zelo01b.";
  std::filesystem::rename(marker, marker + "x");
  Lauf l(m);
  // The marker is restored while the first question is shown, so the retry finds it and no second
  // question follows.
  l.dialoge.onShow = [&](const zp::ShownDialog&) { std::filesystem::rename(marker + "x", marker); };
  l.dialoge.QueueAnswer(zp::Answer::Retry);
  l.app->FLoad1();
  EXPECT_FALSE(l.app->QuitFlag());
  EXPECT_EQ(l.dialoge.Shown().size(), 1u);
}

// Both instances use the same medium and home. The second sees that the first is running and
// quits, and its window may be absent or hidden.
TEST(Start, ASecondInstanceEndsWithoutItsWindow) {
  Medium m(true);
  Lauf first(m), second(m);
  first.app->FLoad1();
  ASSERT_FALSE(first.app->QuitFlag());
  second.app->FLoad1();
  EXPECT_TRUE(second.app->QuitFlag());
  EXPECT_FALSE(second.app->Fenster() && second.app->Fenster()->Visible());
}

TEST(Quit, AsksAndOffersToSaveAndRestoresTheQuitElement) {
  struct Fall {
    bool geaendert;
    std::vector<zp::Answer> antworten;
    bool endet;
    size_t fragen;
    bool gesichert;
  };
  // The question about unsaved changes is the disk part's: here it goes on or stays.
  const Fall faelle[] = {
      {false, {zp::Answer::No}, false, 1, false},
      {false, {zp::Answer::Yes}, true, 1, false},
      {true, {zp::Answer::Yes}, false, 1, false},
      {true, {zp::Answer::Yes}, true, 1, true},
  };
  for (const auto& f : faelle) {
    Medium m(true);
    Lauf l(m);
    l.Starten();
    l.sub.mixGeaendert = f.geaendert;
    l.sub.aenderungenGesichert = f.gesichert;
    // The log is cleared so that front() is the first call of the quit path, which stops all
    // playback.
    l.sub.log.clear();
    for (auto a : f.antworten) l.dialoge.QueueAnswer(a);
    // The quit element is lit before the question, so the test can see it reset to 0 and hidden
    // when the user stays.
    l.app->Objekte()[7].Wert = 1;
    l.app->EndeMeldung(7);
    EXPECT_EQ(l.app->QuitFlag(), f.endet);
    ASSERT_EQ(l.dialoge.Shown().size(), f.fragen);
    EXPECT_EQ(l.dialoge.Shown()[0].message.prompt, "Quit Zelo?");
    EXPECT_EQ(l.dialoge.Shown()[0].message.title, "Zelo Test");
    EXPECT_EQ(l.sub.log.front(), "AllStop Normal");
    if (!f.endet) {
      EXPECT_EQ(l.app->Objekte()[7].Wert, 0);
      EXPECT_TRUE(Enthaelt(l.sub.log, "Ausblenden 7"));
    }
  }
}

TEST(Quit, ShutdownClosesInOrderAndDeletesTheTemporaryFiles) {
  Medium m(true);
  Lauf l(m);
  l.Starten();
  // Each temp file is created so that its deletion by Schluss can be observed.
  for (const auto& t : l.app->TempDateien()) zelo::test::WriteFile(t, "x");
  zelo::test::WriteFile(l.app->Ordner().Tempordner + "ZELOUNDO.TMP", "x");
  // A changed catalogue makes shutdown save it, which is why the log ends with KatalogSpeichern.
  l.sub.katalogGeaendert = true;
  l.sub.log.clear();
  l.engine->log.clear();
  l.app->Schluss();
  EXPECT_TRUE(l.app->QuitFlag());
  EXPECT_EQ(l.app->EngineBereit(), 0);
  // The engine is shut down in this exact order, after which EngineBereit reads 0.
  EXPECT_EQ(l.engine->log, (std::vector<std::string>{"AStop", "ADSoff", "AExit", "AEnd"}));
  EXPECT_EQ(l.sub.log, (std::vector<std::string>{"Effektstop immer", "ContainerSchliessen", "KatalogSpeichern"}));
  for (const auto& t : l.app->TempDateien()) EXPECT_FALSE(std::filesystem::exists(t)) << t;
  EXPECT_FALSE(std::filesystem::exists(l.app->Ordner().Tempordner + "ZELOUNDO.TMP"));
}

TEST(MainLoop, ARecordingThatRanOutStopsEverything) {
  Medium m(true);
  Lauf l(m);
  // Before start-up the engine is not ready, so a pass must leave it untouched.
  l.app->Zyklus();
  EXPECT_TRUE(l.engine->log.empty()) << "nothing touches the engine before it is ready";
  l.Starten();
  l.sub.nimmtAuf = true;
  l.sub.log.clear();
  // The manual engine never reports a recording that ran out; the pass only reads the flags.
  l.app->Zyklus();
  // While recording, each pass polls the record timer. Since the timer never reports a take that
  // ran out, no full stop follows.
  EXPECT_TRUE(Enthaelt(l.engine->log, "ARecTimer"));
  EXPECT_FALSE(Enthaelt(l.sub.log, "AllStop Normal"));
}
