/*
 * Checks the ImGui dialog window against a real SDL window. A logging `Steuerung` supplies a
 * filled-in view. A host callback grabs a rendered frame, counts the caption-orange and white
 * pixels that fall inside the dialog's rectangle, then queues an Escape key press and release. Any
 * key closes the dialog, so `Modal` returns after Escape is reported.
 */
#include "setup/ImGuiSetupFenster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/ImGuiHost.h"
#include "platform/Window.h"

namespace zelo::setup {
namespace {

/// The dialog's side as the window sees it: a prepared view; events are logged, and a key
/// closes the dialog.
class Steuerung final : public SetupSteuerung {
 public:
  // The view the window draws. The test fills it in before `Modal`.
  SetupAnsicht a;
  std::vector<std::string> log;
  // Set by any key, so `Geschlossen` ends `Modal` after the first key the window reports.
  bool zu = false;
  void voll_Click() override { log.push_back("voll"); }
  void mini_Click() override { log.push_back("mini"); }
  void weiter_Click() override { log.push_back("weiter"); }
  void Ende_Click() override { log.push_back("Ende"); }
  void Drive_Change(size_t l) override { log.push_back("Drive " + std::to_string(l)); }
  void Form_KeyDown(Taste t) override {
    log.push_back(t == Taste::Escape ? "Escape" : "Taste");
    zu = true;
  }
  // The edited path is written back to the view, as a real dialog would do, so the next frame
  // shows it.
  void Textt_Change(const std::string& text) override { a.Textt = text; }
  const SetupAnsicht& Ansicht() const override { return a; }
  bool Geschlossen() const override { return zu; }
};

// Builds an SDL key event. The scancode is looked up from the key code, so the event carries both.
SDL_Event Taste(SDL_Keycode k, bool runter) {
  SDL_Event e{};
  e.type = runter ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = runter ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = k;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  return e;
}

TEST(ImGuiSetupFenster, DrawsTheDialogOnItsPlaceAndReportsEscape) {
  platform::Window fenster({800, 600, false, "Zelo"});
  ASSERT_TRUE(fenster.Ok());
  int frame = 0;
  int orange = 0, weiss = 0;
  Steuerung s;
  s.a.Rechteck = {40, 60, 720, 440};
  s.a.Rahmentitel = "Zelo setup";
  // A carriage return breaks a line, so this label is drawn as three lines with an empty one in
  // the middle.
  s.a.Label2 = "Choose the folder.\r\rFree space on the drive: 100 MB on drive /home/u";
  s.a.Label3 = "Working folder:";
  s.a.Textt = "/home/u/zelo";
  // Each drive entry is name, folder and free-space part. The second drive has no free-space part.
  s.a.Laufwerke = {{"/home/u  (100 MB)", "/home/u/", "  (100 MB)"}, {"/", "/", ""}};
  s.a.voll.Text = "Full installation";
  s.a.mini.Text = "Minimal installation";
  s.a.Ende.Text = "Quit";
  s.a.weiter.Text = "Start now";
  s.a.Aktiv = true;
  // The callback counts the frames it is called for, does its work only on the third, and does
  // nothing on all the others.
  platform::ImGuiHost host(fenster, [&] {
    // Frame 1 is on the screen when frame 2 begins: read it, then press Escape.
    if (++frame != 3) return;
    // A 32-bit ARGB surface the size of the window, to receive what the renderer last drew.
    SDL_Surface* bild = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(fenster.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, bild->pixels, bild->pitch);
    // Setting ZELO_SETUP_BILD saves the captured frame as a BMP for inspection. The counts do not
    // depend on it.
    if (const char* pfad = std::getenv("ZELO_SETUP_BILD")) SDL_SaveBMP(bild, pfad);
    const auto* p = static_cast<const uint32_t*>(bild->pixels);
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        // `pitch` is in bytes, so dividing it by 4 gives the row length in 32-bit pixels. The mask
        // drops alpha so only the colour is compared.
        uint32_t c = p[y * bild->pitch / 4 + x] & 0xFFFFFF;
        bool drin = s.a.Rechteck.Contains(x, y);
        if (c == 0xDF9000 && drin) ++orange;
        if (c == 0xFFFFFF && drin) ++weiss;
      }
    }
    SDL_FreeSurface(bild);
    // The down and up events are both queued so the key is released again. The expected log then
    // holds exactly one "Escape".
    for (SDL_Event e : {Taste(SDLK_ESCAPE, true), Taste(SDLK_ESCAPE, false)}) SDL_PushEvent(&e);
  });
  ImGuiSetupFenster f(host, fenster);
  // Returns only once `Steuerung` reports itself closed, which the queued Escape causes.
  f.Modal(s);
  EXPECT_EQ(s.log, std::vector<std::string>{"Escape"});
  // The orange captions and the white labels and fields are drawn inside the dialog's place.
  EXPECT_GT(orange, 20);
  EXPECT_GT(weiss, 200);
}

}  // namespace
}  // namespace zelo::setup
