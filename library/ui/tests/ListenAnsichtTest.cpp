/*
 * Draws three two-bar loop samples through `ListenAnsicht`, with sample 2 current and highlighted.
 * It checks that the buttons leave the background, that the highlighted button's colour differs
 * from the first, and that pixels beside and below a button keep the background.
 */
#include "library/ui/ListenAnsicht.h"
#include "tests/support/Bedienprotokoll.h"

#include <gtest/gtest.h>

#include "pages/tests/Seitenwelt.h"

namespace zelo::library {
namespace {

TEST(ListenAnsicht, ButtonsAreDrawnAsBlocksInTheirLookAndTheListAreaRepaints) {
  test::Bedienprotokoll aktionen;
  test::Seitenwelt welt(aktionen.Aktionen());
  welt.masse.SampleAbstand = 3;
  // The list element is 380 pixels wide, which the geometry must take over as `W`.
  welt.Element(kListenElement, 10, 250, 380, 150, pages::Platzhalter, pages::Soundgruppen);
  welt.seiten->SPlus(pages::Soundgruppen);
  platform::FontSpec font;
  font.Name = "DejaVu Sans";
  font.Groesse = 8;
  SDL_Surface* blockbild = welt.gfx->GFX_SampleInit(welt.masse.Spurhoehe, 2560, font);
  ASSERT_NE(blockbild, nullptr);
  const int32_t paar = welt.gfx->GFX_SampleAddTexturePair("", "", "", 0, 0, 0);

  Katalog k;
  for (int n : {1, 2, 3}) {
    k.SampleOrt[static_cast<size_t>(n)] = kOrtHauptcontainer;
    k.SampleGruppe[static_cast<size_t>(n)] = kGruppeLoop;
    k.SampleTakte[static_cast<size_t>(n)] = 2;
    k.SampleName[static_cast<size_t>(n)] = "Loop";
  }
  // Widths come from the bar count and the page's pixels per bar.
  k.BreitenBerechnen(welt.masse.PixelProTakt);

  ListenAnsicht ansicht(*welt.seiten, welt.objekte, k, welt.uhr, welt.masse.Spurhoehe, {welt.gfx.get(), blockbild, paar});
  Soundgruppen g(k, *welt.engine, ansicht);
  g.GeometrieSetzen(ListengeometrieAusSeite(welt.objekte, welt.masse));
  EXPECT_EQ(g.Geometrie().W, 380);
  EXPECT_EQ(g.Geometrie().H, 12);
  g.GruppenOrdnen(0);
  // Sorts without redrawing; the list is drawn only by `ListeAufbauen` below.
  g.sorting(false);

  SDL_Surface* back = welt.fenster->Back();
  // The whole screen gets the test colour, so any pixel still showing it was left undrawn.
  platform::FillRect(back, {0, 0, back->w, back->h}, test::kHinten);
  g.Hauptnummer = 2;
  g.Hervorhebung = true;
  g.ListeAufbauen(0);
  ASSERT_EQ(g.Knopfliste().size(), 3u);
  // Samples a pixel 20 in from a button's left edge and 6 down, inside its 12-pixel height.
  auto farbe = [&](int i) { return welt.Schirm(g.Knopfliste()[i].X + 20, g.Knopfliste()[i].Y + 6); };
  EXPECT_NE(farbe(0), test::kHinten);
  EXPECT_NE(farbe(0), farbe(1)) << "the highlighted current sample has its selected look";
  // Nothing is drawn beside the buttons.
  EXPECT_EQ(welt.Schirm(g.Knopfliste()[0].X - 2, g.Knopfliste()[0].Y + 6), test::kHinten);
  // `Y + 13` lies just below a button that is 12 pixels high.
  EXPECT_EQ(welt.Schirm(g.Knopfliste()[0].X + 20, g.Knopfliste()[0].Y + 12 + 1), test::kHinten);
}

}  // namespace
}  // namespace zelo::library
