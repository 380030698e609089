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
#include "mixer/Mischpult.h"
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

  /// The wheel turned at a layout point: `weg` notches away from the user, `rechts` to the right.
  void Drehen(int x, int y, float weg, float rechts = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = static_cast<Sint32>(rechts), e.wheel.y = static_cast<Sint32>(weg);
    e.wheel.preciseX = rechts, e.wheel.preciseY = weg;
    e.wheel.mouseX = Sx(x), e.wheel.mouseY = Sy(y);
    Senden(e);
    Abarbeiten();
  }
  /// The value a fader shows, as the widget engine holds it.
  int32_t Reglerwert(int element) {
    return verbund.Fx().ReglerGetWert(static_cast<int16_t>(app->Objekte()[element].Regler - 1));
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

TEST_F(SpurBearbeitung, TheWheelScrollsTheListAndTheBarsAndStepsTheFaderUnderThePointer) {
  const zelo::pages::Objekte& o = app->Objekte();
  auto mitte = [&](int n, int& x, int& y) { x = o[n].X + o[n].Breite / 2, y = o[n].Y + o[n].Hoehe / 2; };
  int x = 0, y = 0;

  // Over the loop group's list: a row a notch, the fader and the buttons follow.
  zelo::library::Soundgruppen& g = *verbund.Gruppen();
  ASSERT_GE(g.Zeilenzahl(), 6) << "the loop group fills more rows than the list shows";
  const int ersterKnopf = g.Knopfliste().front().Sample;
  mitte(2, x, y);
  Drehen(x, y, -1);
  EXPECT_EQ(g.ErsteZeile, 1);
  EXPECT_LT(Reglerwert(5), 32767) << "the list's fader follows";
  EXPECT_EQ(o[5].Wert, Reglerwert(5));
  EXPECT_NE(g.Knopfliste().front().Sample, ersterKnopf) << "the list is laid out from its second row";
  Drehen(x, y, 1);
  EXPECT_EQ(g.ErsteZeile, 0);
  EXPECT_EQ(Reglerwert(5), 32767);
  EXPECT_EQ(g.Knopfliste().front().Sample, ersterKnopf);

  // Over the tracks and the ruler: a bar a notch, later bars towards the user or to the right;
  // the bar fader follows.
  struct Fall {
    int element;
    float weg, rechts;
    SDL_Keymod mod;
    int32_t erster;
  };
  for (Fall f : {Fall{75, -2, 0, KMOD_NONE, 2}, Fall{4, -1, 0, KMOD_NONE, 3}, Fall{75, 0, -1, KMOD_NONE, 2},
                 Fall{75, 1, 0, KMOD_LSHIFT, 1}, Fall{77, -3, 0, KMOD_NONE, 4}, Fall{75, 9, 0, KMOD_NONE, 0}}) {
    mitte(f.element, x, y);
    SDL_SetModState(f.mod);
    Drehen(x, y, f.weg, f.rechts);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(Wg().ErsterTakt, f.erster) << "element " << f.element << " turned " << f.weg << "," << f.rechts;
    EXPECT_EQ(Reglerwert(77), std::lround(f.erster * 32767.0 / za::kLetzterErsterTakt)) << "the bar fader follows";
  }
  // A touchpad's quarter notches: one bar for four of them.
  mitte(75, x, y);
  for (int i = 0; i < 3; ++i) Drehen(x, y, -0.25f);
  EXPECT_EQ(Wg().ErsterTakt, 0);
  Drehen(x, y, -0.25f);
  EXPECT_EQ(Wg().ErsterTakt, 1);

  // Over the tempo fader: a step up sets the tempo as a drag to the same place does.
  const int32_t vorher = Reglerwert(zelo::mixer::kTempoRegler);
  mitte(zelo::mixer::kTempoRegler, x, y);
  Drehen(x, y, 1);
  EXPECT_EQ(Reglerwert(zelo::mixer::kTempoRegler), vorher + 5000);
  EXPECT_EQ(verbund.Kanaele().Tempo, zelo::mixer::TempoAusRegler(vorher + 5000).Tempo);
  EXPECT_GT(verbund.Kanaele().Tempo, 140);
  EXPECT_EQ(Wg().ErsterTakt, 1) << "the fader is no place for the bars";
}

}  // namespace
