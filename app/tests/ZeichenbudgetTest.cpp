// The window shows only what changed: after a drag from the sound list onto a track (which
// shows and hides the drag picture's layer) and a song played and stopped, passes of the main
// loop with nothing to show hand nothing to the display, and an idle window with the open group
// lit costs at most a few small rectangles, never the whole window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/tests/Programmsitzung.h"
#include "arrangement/Ansicht.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"

namespace {

class Zeichenbudget : public zelo::app::test::Programmsitzung {
 protected:
  zelo::platform::Window& F() { return *app->Fenster(); }
  /// Main-loop passes over `ms` of program time, each a display frame of real time apart so
  /// that whatever waits to be shown is shown.
  void Leerlauf(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 20) {
      uhr.Advance(20);
      SDL_Delay(F().FrameMs());
      Abarbeiten();
    }
  }
};

TEST_F(Zeichenbudget, AnIdleWindowAfterADragAndASongPresentsNothingButWhatChanged) {
  Starten();
  ASSERT_NE(app->Fenster(), nullptr);
  ASSERT_NO_FATAL_FAILURE(NeuerMix());
  ElementKlicken(45);
  const auto knoepfe = verbund.Gruppen()->Knopfliste();
  ASSERT_FALSE(knoepfe.empty());
  const auto& g = verbund.Ansicht()->Geometrie();
  Ziehen(knoepfe[0].X + 4, knoepfe[0].Y + g.Zeilenhoehe / 2, g.Links + 4, g.ZeileOben(0) + g.Zeilenhoehe / 2);
  ASSERT_EQ(verbund.Spuren()[0].Anzahl, 1) << "the drop placed the loop";
  Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
  Spielen(44100);
  Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
  ASSERT_EQ(verbund.Wiedergabe()->MixLaeuft, 0);
  Leerlauf(1000);  // the stop's fades run out

  // A pass with no time gone and nothing done shows nothing.
  const uint64_t vorher = F().Presents();
  SDL_Delay(F().FrameMs());
  Abarbeiten();
  Abarbeiten();
  EXPECT_EQ(F().Presents(), vorher);
  EXPECT_FALSE(F().PresentPending());

  // Over 2.4 s at rest at most a few small rectangles are handed to the display.
  const uint64_t pixelVorher = F().PresentedPixels();
  const uint64_t presentsVorher = F().Presents();
  Leerlauf(2400);
  const uint64_t fenster = static_cast<uint64_t>(F().Width()) * static_cast<uint64_t>(F().Height());
  EXPECT_LE(F().Presents() - presentsVorher, 12u);
  EXPECT_LT(F().PresentedPixels() - pixelVorher, fenster / 20) << "whole-window presents while idle";
}

}  // namespace

