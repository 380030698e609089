#pragma once
// A whole program in process for a test: the built medium, a fresh home, an offscreen window,
// a manually clocked audio device and scripted dialogs and setup. The helpers send what a user
// does (clicks, drags, keys) through the application's own event handling.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Anwendung.h"
#include "app/Verbund.h"
#include "arrangement/Spuren.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/audio/MixEngine.h"
#include "platform/engine/ZeloEngine.h"
#include "setup/SetupFenster.h"
#include "tests/support/TestEnv.h"

namespace zelo::app::test {

namespace zp = zelo::platform;

class Programmsitzung : public ::testing::Test {
 protected:
  void SetUp() override {
    daten = zelo::test::MediumDataFolder();
    if (daten.empty()) GTEST_SKIP() << "no built medium";
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    zelo::app::StartOptionen o;
    o.Programmordner = daten;
    o.FensterBreite = 1280;
    o.FensterHoehe = fensterHoehe;
    o.EchteDialoge = false;
    o.Umgebung.Suchorte.clear();  // the content is on this medium only
    zp::EngineOptions eo;
    eo.device = zp::AudioDevice::Manual;
    eo.tempFolder = zelo::test::FreshHome() + "enginetmp/";
    eo.clock = &uhr;
    engine = std::make_unique<zp::ZeloEngine>(eo);
    setupfenster.Schritte = {{zelo::setup::SetupSchritt::Weiter, "", 0}};
    verbund.SetupFensterSetzen(&setupfenster);
    app = std::make_unique<Anwendung>(o, uhr, *engine, &dialoge, verbund);
    verbund.Verbinden(*app);
    zelo::config::WindowsPfad(app->Ordner(), o.Umgebung);
    zelo::config::StartOrdner(app->Ordner(), o.Programmordner, o.Kommandozeile);
  }
  void TearDown() override {
    app.reset();
    zweiterVerbund.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  /// Starts the program again in the same home, with a fresh engine and fresh subsystems, as
  /// after quitting (or a crash).
  void NeuStarten() {
    app.reset();
    zelo::app::StartOptionen o;
    o.Programmordner = daten;
    o.FensterBreite = 1280;
    o.FensterHoehe = fensterHoehe;
    o.EchteDialoge = false;
    o.Umgebung.Suchorte.clear();
    zp::EngineOptions eo;
    eo.device = zp::AudioDevice::Manual;
    eo.tempFolder = zelo::test::FreshHome() + "enginetmp2/";
    eo.clock = &uhr;
    // The first run's subsystems hold on to its engine until the fixture ends: it stays.
    static std::vector<std::unique_ptr<zp::ZeloEngine>> fruehere;
    fruehere.push_back(std::move(engine));
    engine = std::make_unique<zp::ZeloEngine>(eo);
    zweiterVerbund = std::make_unique<Verbund>();
    zweiterVerbund->SetupFensterSetzen(&setupfenster);
    app = std::make_unique<Anwendung>(o, uhr, *engine, &dialoge, *zweiterVerbund);
    zweiterVerbund->Verbinden(*app);
    zelo::config::WindowsPfad(app->Ordner(), o.Umgebung);
    zelo::config::StartOrdner(app->Ordner(), o.Programmordner, o.Kommandozeile);
    Starten();
  }

  /// Start-up as Main runs it, without the start pictures.
  void Starten() {
    app->FensterAnlegen();
    app->FLoad1();
    app->FLoad2();
    app->FActivate();
  }

  /// Lets the program handle what the user did, then one main-loop pass.
  void Abarbeiten() {
    app->Ereignisse(0);
    app->Zyklus();
  }
  void Senden(SDL_Event e) { SDL_PushEvent(&e); }
  void Knopf(Uint32 typ, int x, int y) {
    SDL_Event e{};
    e.type = typ;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = typ == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x, e.button.y = y;
    Senden(e);
  }
  void Bewegen(int x, int y, bool gedrueckt) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = gedrueckt ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x, e.motion.y = y;
    Senden(e);
  }
  /// Window pixels of a layout point.
  int Sx(int x) const { return x + app->Layout().VersatzX; }
  int Sy(int y) const { return y + app->Layout().VersatzY; }
  void Klick(int lx, int ly) {
    Bewegen(Sx(lx), Sy(ly), false);
    Knopf(SDL_MOUSEBUTTONDOWN, Sx(lx), Sy(ly));
    Knopf(SDL_MOUSEBUTTONUP, Sx(lx), Sy(ly));
    Abarbeiten();
  }
  void ElementKlicken(int n) {
    const auto& e = app->Objekte()[n];
    Klick(e.X + e.Breite / 2, e.Y + e.Hoehe / 2);
  }
  /// Press, move in steps with the button held, release; layout pixels.
  void Ziehen(int x0, int y0, int x1, int y1) {
    Bewegen(Sx(x0), Sy(y0), false);
    Knopf(SDL_MOUSEBUTTONDOWN, Sx(x0), Sy(y0));
    Abarbeiten();
    for (int i = 1; i <= 8; ++i) {
      Bewegen(Sx(x0 + (x1 - x0) * i / 8), Sy(y0 + (y1 - y0) * i / 8), true);
      Abarbeiten();
    }
    Knopf(SDL_MOUSEBUTTONUP, Sx(x1), Sy(y1));
    Abarbeiten();
  }
  void Taste(SDL_Keycode taste, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = taste;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    Senden(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Senden(e);
    Abarbeiten();
  }
  /// Ctrl with a letter, as the keyboard sends it.
  void Strg(SDL_Keycode taste, SDL_Scancode code) { Taste(taste, code, KMOD_LCTRL); }
  /// A new, empty mix as the user starts one: Ctrl+N, and Don't save when asked about unsaved
  /// changes. The program starts with the start mix on the tracks; a session that builds its
  /// own song begins here.
  void NeuerMix() {
    const size_t vorher = dialoge.Shown().size();
    const bool geaendert = V().MixGeaendert();
    if (geaendert) dialoge.QueueAnswer(zp::Answer::No);
    Strg(SDLK_n, SDL_SCANCODE_N);
    ASSERT_EQ(dialoge.Shown().size(), vorher + (geaendert ? 1 : 0)) << "Ctrl+N asks only about unsaved changes";
    if (geaendert) {
      ASSERT_EQ(dialoge.Shown().back().message.buttons, zp::Buttons::YesNoCancel);
    }
    for (int t = 0; t < arrangement::kHoerbareSpuren; ++t) ASSERT_EQ(V().Spuren()[t].Anzahl, 0) << "track " << t;
    ASSERT_FALSE(V().MixGeaendert());
  }
  /// The subsystems of the run in progress (after `NeuStarten`, the second run's).
  Verbund& V() { return zweiterVerbund ? *zweiterVerbund : verbund; }

  /// Renders engine time in device blocks, with the clock following and a main-loop pass
  /// after each block, as the program runs.
  std::vector<int16_t> Spielen(int64_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames * 2));
    double ms = 0;
    for (int64_t fertig = 0; fertig < frames;) {
      const int n = static_cast<int>(std::min<int64_t>(512, frames - fertig));
      engine->Mix().RenderManual(out.data() + fertig * 2, n);
      fertig += n;
      ms += n * 1000.0 / 44100.0;
      uhr.Advance(static_cast<uint32_t>(ms));
      ms -= std::floor(ms);
      app->Zyklus();
    }
    return out;
  }


  /// Taller than the layout's 960 puts the layout in the window with a vertical offset.
  int fensterHoehe = 960;
  std::string daten;
  zp::ManualClock uhr;
  zp::ScriptedDialogs dialoge;
  zelo::setup::ScriptedSetupFenster setupfenster;
  std::unique_ptr<zp::ZeloEngine> engine;
  zelo::app::Verbund verbund;
  std::unique_ptr<zelo::app::Verbund> zweiterVerbund;
  std::unique_ptr<Anwendung> app;
};

}  // namespace zelo::app::test
