// Editing on the tracks through the real program: on the built medium, in a window taller than
// the layout (so the layout sits shifted by its offset), every gesture of the arrangement view
// is made with mouse events as the window system delivers them, and the track store, the red
// marker, the loop range and the first visible bar are checked after each. The page kit's
// elements, the dispatch and the view meet here as they do in the running program.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "app/tests/Programmsitzung.h"
#include "arrangement/Ansicht.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "widgets/Grafik_FX.h"

namespace za = zelo::arrangement;

namespace {

constexpr int kLoopA = 0, kLoopB = 1;  // the first two samples of the loop group

class SpurBearbeitung : public zelo::app::test::Programmsitzung {
 protected:
  SpurBearbeitung() { fensterHoehe = 1024; }
  void SetUp() override {
    Programmsitzung::SetUp();
    if (IsSkipped()) return;
    Starten();
    ASSERT_NO_FATAL_FAILURE(NeuerMix());  // the blocks below go onto empty tracks
    ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(zelo::pages::Hauptbild));
    ASSERT_NE(verbund.Ansicht(), nullptr);
    ASSERT_GT(app->Layout().VersatzY, 0) << "the window must be taller than the layout";
    // Two loops of the library for the blocks placed below.
    ElementKlicken(45);
    const auto& knoepfe = verbund.Gruppen()->Knopfliste();
    ASSERT_GE(knoepfe.size(), 2u);
    loops[kLoopA] = knoepfe[0].Sample;
    loops[kLoopB] = knoepfe[1].Sample;
    SDL_SetModState(KMOD_NONE);
  }
  void TearDown() override {
    SDL_SetModState(KMOD_NONE);
    Programmsitzung::TearDown();
  }

  /// Main-loop passes over `ms` of time, so the timer's steps run.
  void Zeit(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 20) {
      uhr.Advance(20);
      Abarbeiten();
    }
  }
  /// A click at a layout point with the modifier keys `mod` held.
  void KlickMit(int x, int y, SDL_Keymod mod) {
    SDL_SetModState(mod);
    Klick(x, y);
    SDL_SetModState(KMOD_NONE);
  }
  /// A drag in layout pixels with the modifier keys `mod` held.
  void ZiehenMit(int x0, int y0, int x1, int y1, SDL_Keymod mod) {
    SDL_SetModState(mod);
    Ziehen(x0, y0, x1, y1);
    SDL_SetModState(KMOD_NONE);
  }

  const za::Spurgeometrie& G() { return verbund.Ansicht()->Geometrie(); }
  /// A point inside the block of a track that starts at `takt`, a little right of its start.
  int X(int takt, int dx = 6) { return G().Links + (takt - Wg().ErsterTakt) * G().PixelProTakt + dx; }
  int Y(int spur) { return G().ZeileOben(spur) + G().Zeilenhoehe / 2; }
  zelo::playback::Wiedergabe& Wg() { return *verbund.Wiedergabe(); }
  za::Spuren& S() { return verbund.Spuren(); }

  void Setzen(int spur, int takt, int loop) {
    ASSERT_GE(S().SampleSetzen(spur, takt * 128, loops[loop]), 0);
    verbund.Ansicht()->AlleNeuZeichnen();
  }
  /// Where the track store holds a sample: start bar per track, -1 when absent.
  int Takt(int spur, int loop) {
    const za::Spur& t = S()[spur];
    for (int32_t i = 0; i < t.Anzahl; ++i)
      if (t.Eintrag[static_cast<size_t>(i)].SampleNr == loops[loop]) return t.Eintrag[static_cast<size_t>(i)].Start / 128;
    return -1;
  }
  bool Markiert(int spur, int takt) {
    const int32_t i = S().EintragSuchen(spur, takt * 128);
    return i >= 0 && S()[spur].Eintrag[static_cast<size_t>(i)].Markiert != 0;
  }

  int loops[2] = {0, 0};
};

TEST_F(SpurBearbeitung, ClicksSelectAndShiftClicksToggle) {
  Setzen(0, 1, kLoopA);
  Setzen(2, 5, kLoopB);
  Klick(X(1), Y(0));
  EXPECT_TRUE(Markiert(0, 1));
  EXPECT_EQ(Wg().AktTakt, 1) << "a click on a block moves the marker to its bar";
  // Shift adds the second block and takes it away again; neither moves.
  KlickMit(X(5), Y(2), KMOD_LSHIFT);
  EXPECT_TRUE(Markiert(0, 1));
  EXPECT_TRUE(Markiert(2, 5));
  KlickMit(X(5), Y(2), KMOD_LSHIFT);
  EXPECT_FALSE(Markiert(2, 5));
  EXPECT_EQ(Takt(2, kLoopB), 5);
  // A plain click selects its block alone.
  Klick(X(5), Y(2));
  EXPECT_FALSE(Markiert(0, 1));
  EXPECT_TRUE(Markiert(2, 5));
}

TEST_F(SpurBearbeitung, BlocksAndSelectionsAreDraggedToOtherBarsAndTracks) {
  Setzen(1, 2, kLoopA);
  Ziehen(X(2), Y(1), X(2) + 4 * G().PixelProTakt, Y(4));
  EXPECT_EQ(Takt(1, kLoopA), -1);
  EXPECT_EQ(Takt(4, kLoopA), 6);
  // With Ctrl the drop keeps the sixteenth: half a bar further right.
  ZiehenMit(X(6), Y(4), X(6) + G().PixelProTakt / 2, Y(4), KMOD_LCTRL);
  EXPECT_EQ(S()[4].Eintrag[0].Start, 6 * 128 + 64);
  // Two selected blocks move together, the offset between them kept.
  Setzen(0, 0, kLoopB);
  Klick(X(0), Y(0));
  KlickMit(X(6, 40), Y(4), KMOD_LSHIFT);
  ASSERT_TRUE(Markiert(0, 0));
  Ziehen(X(0), Y(0), X(0) + 3 * G().PixelProTakt, Y(2));
  EXPECT_EQ(Takt(2, kLoopB), 3);
  EXPECT_EQ(S()[6].Anzahl, 1);
  EXPECT_EQ(S()[6].Eintrag[0].Start, 9 * 128 + 64);
  EXPECT_EQ(S()[0].Anzahl + S()[4].Anzahl, 0);
}

TEST_F(SpurBearbeitung, BandsSelectBlocksOverTheRowsAndTheLoopRangeOverTheRuler) {
  Setzen(0, 2, kLoopA);
  Setzen(1, 3, kLoopB);
  Setzen(5, 3, kLoopA);
  // From empty space left of the blocks over rows 0 and 1.
  Ziehen(X(1, 10), Y(0) - 4, X(4, 20), Y(1));
  EXPECT_TRUE(Markiert(0, 2));
  EXPECT_TRUE(Markiert(1, 3));
  EXPECT_FALSE(Markiert(5, 3));
  const auto& lineal = app->Objekte()[4];
  Ziehen(G().Linealx + G().PixelProTakt + 5, lineal.Y + lineal.Hoehe / 2, G().Linealx + 3 * G().PixelProTakt - 5,
         lineal.Y + lineal.Hoehe / 2);
  EXPECT_EQ(Wg().LoopAnfang, 2);
  EXPECT_EQ(Wg().LoopEnde, 3);
}

TEST_F(SpurBearbeitung, TheEraserRemovesTheBlocksItSweeps) {
  Setzen(0, 2, kLoopA);
  Setzen(1, 2, kLoopB);
  Setzen(3, 8, kLoopA);
  ElementKlicken(23);
  ASSERT_TRUE(verbund.Ansicht()->Radierer());
  Ziehen(X(2), Y(0), X(2), Y(1));
  EXPECT_EQ(S()[0].Anzahl + S()[1].Anzahl, 0);
  EXPECT_EQ(S()[3].Anzahl, 1);
  EXPECT_TRUE(verbund.Ansicht()->Radierer()) << "the eraser stays on for the next sweep";
  Klick(X(8), Y(3));
  EXPECT_EQ(S()[3].Anzahl, 0);
}

TEST_F(SpurBearbeitung, AClickOnEmptySpaceMovesTheMarker) {
  Setzen(0, 0, kLoopA);
  Klick(X(0), Y(0));
  ASSERT_TRUE(Markiert(0, 0));
  Klick(X(12), Y(9));
  EXPECT_EQ(Wg().AktTakt, 12);
  EXPECT_FALSE(Markiert(0, 0)) << "and deselects";
}

TEST_F(SpurBearbeitung, TheScrollFaderStandsLeftAtBarOneAndFollowsTheKnob) {
  const int h = app->Objekte()[77].Regler - 1;
  ASSERT_GE(h, 0);
  const auto& r = verbund.Fx().Regler(h);
  auto knopfLinks = [&] {
    return static_cast<int>(std::lround(r.ZielXPos + r.RHintergrundBreite - r.RKopfBreite - r.RAktWert / r.WertProPixel)) -
           app->Layout().VersatzX;
  };
  const auto& e = app->Objekte()[77];
  EXPECT_EQ(Wg().ErsterTakt, 0);
  EXPECT_EQ(knopfLinks(), e.X);
  const int ky = e.Y + e.Hoehe / 2;
  // The knob dragged right by a third of its way shows a third of the song.
  const int weg = e.Breite - r.RKopfBreite;
  Ziehen(e.X + 2, ky, e.X + 2 + weg / 3, ky);
  EXPECT_NEAR(Wg().ErsterTakt, za::kLetzterErsterTakt / 3, 2);
  EXPECT_NEAR(knopfLinks(), e.X + weg / 3, 2) << "the knob stays where it was dragged";
  // Dragged back left, the view goes back to bar 1.
  Ziehen(knopfLinks() + 2, ky, e.X - 20, ky);
  EXPECT_EQ(Wg().ErsterTakt, 0);
  EXPECT_EQ(knopfLinks(), e.X);
  // A click right of the knob pages about 20 bars on.
  Klick(e.X + e.Breite - 5, ky);
  EXPECT_NEAR(Wg().ErsterTakt, 20, 1);
}

TEST_F(SpurBearbeitung, ABlockRestingAtTheRightEndScrollsTheView) {
  Setzen(2, 1, kLoopA);
  SDL_SetModState(KMOD_NONE);
  Bewegen(Sx(X(1)), Sy(Y(2)), false);
  Knopf(SDL_MOUSEBUTTONDOWN, Sx(X(1)), Sy(Y(2)));
  Abarbeiten();
  const int rechts = G().Links + G().Breite() - 5;
  for (int i = 1; i <= 8; ++i) {
    Bewegen(Sx(X(1) + (rechts - X(1)) * i / 8), Sy(Y(2)), true);
    Abarbeiten();
  }
  Zeit(600);
  EXPECT_EQ(Wg().ErsterTakt, 0) << "not before 700 ms";
  Zeit(200 + 3 * 120);
  EXPECT_GE(Wg().ErsterTakt, 3);
  const int32_t erster = Wg().ErsterTakt;
  Knopf(SDL_MOUSEBUTTONUP, Sx(rechts), Sy(Y(2)));
  Abarbeiten();
  // The block lands where the picture was dropped, on the scrolled song.
  EXPECT_GT(Takt(2, kLoopA), 1 + erster);
}

}  // namespace
