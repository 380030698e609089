// Faders: clicks beside the knob, drags with clamping, vertical and horizontal, the quick
// fader's popup, and the page faders made from the element table.

#include <gtest/gtest.h>

#include <vector>

#include "pages/Objekte.h"
#include "widgets/Bildbox.h"
#include "widgets/Grafik_FX.h"
#include "widgets/Seitenregler.h"
#include "widgets/tests/Streifen.h"

namespace zelo::widgets {
namespace {

using namespace test;

// The fixture gives every test one window, a popup picture box registered with fx, and QAbstand 8.
// The quick fader's travel and popup position are computed from that QAbstand.
class ReglerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fenster = Testfenster();
    ASSERT_TRUE(fenster->Ok());
    sampi = std::make_unique<Bildbox>(fenster.get());
    // The quick fader tests inspect the popup through sampi, so the box is registered with fx
    // before any fader is created.
    fx.setsampi(sampi.get());
    fx.QAbstand = 8;
  }

  /// A fixed fader on the back image at (x, y) of w x h with a 20 x 20 knob.
  ReglerStruct Fest(int x, int y, int w, int h, int32_t wert) {
    ReglerStruct r{};
    r.MainHWND = fenster.get();
    r.AusgabeHDC = r.ZielHDC = fenster->Back();
    r.FixFlag = kWahr;
    r.RHintergrundHDC = hintergrund.get();
    r.RHintergrundBreite = w;
    r.RHintergrundHoehe = h;
    r.ZielXPos = r.XClickPos = x;
    r.ZielYPos = r.YClickPos = y;
    r.ZielBreite = r.ClickPosBreite = w;
    r.ZielHoehe = r.ClickPosHoehe = h;
    r.RKopfHDC = knopf.get();
    r.RKopfBreite = r.RKopfHoehe = 20;
    r.ReglerDX = w;
    r.ReglerDY = h;
    r.RAddWert = 5000;
    r.RAktWert = wert;
    return r;
  }

  /// A quick fader: a 30 x 10 page area at (600, 5), popup picture 30 x 136, knob 30 x 10.
  ReglerStruct Quick(int32_t wert) {
    ReglerStruct r{};
    r.MainHWND = fenster.get();
    r.AusgabeHDC = r.ZielHDC = fenster->Back();
    r.RHintergrundHDC = quickbild.get();
    r.RHintergrundBreite = 30;
    r.RHintergrundHoehe = 136;
    r.ZielXPos = r.XClickPos = 600;
    r.ZielYPos = r.YClickPos = 5;
    r.ZielBreite = r.ClickPosBreite = 30;
    r.ZielHoehe = r.ClickPosHoehe = 10;
    r.RKopfHDC = quickknopf.get();
    r.RKopfBreite = 30;
    r.RKopfHoehe = 10;
    r.ReglerDX = 30;
    // Travel 136 - 2 x 8 = 120, the same figure ReglerAktivieren derives for a quick element.
    r.ReglerDY = 136 - 2 * 8;
    r.RAddWert = 5000;
    r.RAktWert = wert;
    return r;
  }

  /// The first row of the popup picture that shows the quick knob; -1 when none.
  int KnopfZeileImPopup() {
    // Column 15 is the middle of the 30-pixel-wide popup, where the knob spans the full width.
    for (int y = 0; y < sampi->Hoehe(); ++y)
      if (Pixel(sampi->Bild(), 15, y) == kKnopf) return y;
    return -1;
  }

  std::unique_ptr<platform::Window> fenster;
  std::unique_ptr<Bildbox> sampi;
  pages::Objekte objekte;
  // Members are built in declaration order, so objekte exists before fx is constructed from it.
  Grafik_FX fx{objekte};
  Surface hintergrund = Flaeche(200, 200, kHintergrund);
  Surface knopf = Flaeche(20, 20, kKnopf);
  Surface quickbild = Flaeche(30, 136, kHintergrund);
  Surface quickknopf = Flaeche(30, 10, kKnopf);
};

TEST_F(ReglerTest, VerticalFaderStepsTowardsThePressAndClampsAtTheTop) {
  // On an empty table the first record taken is handle 0.
  int16_t h = fx.ReglerInit(Fest(100, 100, 20, 200, 10000));
  ASSERT_EQ(h, 0);
  // The knob's top: 100 + 200 - 20 - 10000 / (32767 / 180) = 225.05, drawn on the back image.
  EXPECT_EQ(Pixel(fenster->Back(), 110, 225), kKnopf);
  EXPECT_EQ(Pixel(fenster->Back(), 110, 224), kHintergrund);
  std::vector<int32_t> werte;
  // Each press above the knob adds RAddWert: 10000 becomes 15000, 20000, 25000 and 30000, then
  // 35000 is clamped to 32767.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fx.MouseDown(1, 0, 110, 105), h);
    werte.push_back(fx.ReglerGetWert(h));
    EXPECT_EQ(fx.MouseUp(1, 0, 110, 105), -1) << "a step leaves no drag behind";
  }
  EXPECT_EQ(werte, (std::vector<int32_t>{15000, 20000, 25000, 30000, 32767}));
  EXPECT_EQ(Pixel(fenster->Back(), 110, 100), kKnopf) << "the knob reached the top";
  // The bottom-right corner of the click rectangle still hits (below the knob: one step down).
  EXPECT_EQ(fx.MouseDown(1, 0, 120, 300), h);
  EXPECT_EQ(fx.ReglerGetWert(h), 27767);
  EXPECT_EQ(fx.MouseDown(1, 0, 121, 300), -1);
  EXPECT_EQ(fx.MouseDown(1, 0, 120, 301), -1);
}

TEST_F(ReglerTest, DraggingTheKnobFollowsThePointerAndClamps) {
  int16_t h = fx.ReglerInit(Fest(100, 100, 20, 200, 10000));
  // For value 10000 the knob fills rows 225..244, so row 230 grabs it for a drag.
  ASSERT_EQ(fx.MouseDown(1, 0, 110, 230), h) << "on the knob";
  EXPECT_EQ(fx.MouseMove(1, 0, 110, 220), h);
  EXPECT_EQ(fx.ReglerGetWert(h), 11820);  // 10000 + 10 x 32767 / 180
  // A pointer 1000 pixels beyond either end clamps the value to 32767 or to 0.
  EXPECT_EQ(fx.MouseMove(1, 0, 110, 230 - 1000), h);
  EXPECT_EQ(fx.ReglerGetWert(h), 32767);
  EXPECT_EQ(fx.MouseMove(1, 0, 110, 230 + 1000), h);
  EXPECT_EQ(fx.ReglerGetWert(h), 0);
  EXPECT_EQ(Pixel(fenster->Back(), 110, 299), kKnopf) << "value 0 puts the knob at the bottom";
  EXPECT_EQ(fx.MouseMove(0, 0, 110, 0), h) << "a move without a button only names the fader";
  EXPECT_EQ(fx.ReglerGetWert(h), 0);
  EXPECT_EQ(fx.MouseUp(1, 0, 110, 0), h);
  EXPECT_EQ(fx.MouseMove(1, 0, 110, 100), -1) << "released: no fader follows";
}

TEST_F(ReglerTest, HorizontalFaderStoresItsValueInverted) {
  // The record holds 32767 - 8000 = 24767 while ReglerGetWert answers the shown 8000.
  int16_t h = fx.ReglerInit(Fest(300, 500, 200, 20, 8000));
  EXPECT_EQ(fx.ReglerGetWert(h), 8000);
  EXPECT_EQ(fx.Regler(h).RAktWert, 24767);
  EXPECT_EQ(fx.Regler(h).Vertikal, 0);
  // Knob left: 300 + 200 - 20 - 24767 / (32767 / 180) = 343.9.
  EXPECT_EQ(Pixel(fenster->Back(), 344, 510), kKnopf);
  // A press left of the knob lowers the shown value by one step, and a press right of it raises it
  // back.
  EXPECT_EQ(fx.MouseDown(1, 0, 310, 510), h) << "left of the knob";
  EXPECT_EQ(fx.ReglerGetWert(h), 3000);
  EXPECT_EQ(fx.MouseDown(1, 0, 490, 510), h) << "right of the knob";
  EXPECT_EQ(fx.ReglerGetWert(h), 8000);
  ASSERT_EQ(fx.MouseDown(1, 0, 350, 510), h) << "on the knob";
  // Ten pixels right add 10 x 32767 / 180 = 1820 to the shown value.
  fx.MouseMove(1, 0, 360, 510);
  EXPECT_EQ(fx.ReglerGetWert(h), 9820) << "moving right raises the value";
  fx.MouseMove(1, 0, -5000, 510);
  EXPECT_EQ(fx.ReglerGetWert(h), 0);
  fx.MouseUp(1, 0, 0, 0);
  EXPECT_EQ(fx.ReglerSetWert(h, 0), kWahr);  // callers pass 32767 minus the value
  EXPECT_EQ(fx.ReglerGetWert(h), 32767);
  // Shown 32767 is record value 0, so the knob's left edge is 300 + 200 - 20 = 480.
  EXPECT_EQ(Pixel(fenster->Back(), 480, 510), kKnopf) << "the knob sits at the right end";
  EXPECT_EQ(Pixel(fenster->Back(), 479, 510), kHintergrund);
}

TEST_F(ReglerTest, TheWheelMovesTheFaderUnderThePointerByItsStepUpOrRight) {
  const int16_t senkrecht = fx.ReglerInit(Fest(100, 100, 20, 200, 10000));
  const int16_t waagrecht = fx.ReglerInit(Fest(300, 500, 200, 20, 10000));
  const int16_t quick = fx.ReglerInit(Quick(10000));
  struct Fall {
    int16_t handle;
    int x, y, schritte;
    int32_t wert;  // as shown, after the turn
  };
  // The wheel adds steps x RAddWert and clamps, whatever side of the knob the pointer is on. 15000
  // - 3 x 5000 clamps to 0, and 9 steps clamp to 32767. The horizontal fader moves the shown value
  // the same way.
  for (Fall f : {Fall{senkrecht, 110, 290, 1, 15000}, Fall{senkrecht, 110, 105, -3, 0},
                 Fall{senkrecht, 120, 300, 9, 32767}, Fall{waagrecht, 490, 510, 1, 15000},
                 Fall{waagrecht, 310, 510, -2, 5000}, Fall{quick, 615, 10, 2, 20000}}) {
    EXPECT_EQ(fx.MouseWheel(f.schritte, f.x, f.y), f.handle) << f.x << "," << f.y << " " << f.schritte;
    EXPECT_EQ(fx.ReglerGetWert(f.handle), f.wert) << f.x << "," << f.y << " " << f.schritte;
  }
  EXPECT_FALSE(sampi->Sichtbar()) << "a quick fader's popup does not open for the wheel";
  // The knobs stand where the values put them: the vertical one at the top, the horizontal one
  // at 300 + 200 - 20 - 27767 / (32767 / 180) = 327.5.
  EXPECT_EQ(Pixel(fenster->Back(), 110, 100), kKnopf);
  // Column 327 is left unchecked because the computed edge 327.5 falls between pixels.
  EXPECT_EQ(Pixel(fenster->Back(), 328, 510), kKnopf);
  EXPECT_EQ(Pixel(fenster->Back(), 326, 510), kHintergrund);

  EXPECT_EQ(fx.MouseWheel(1, 700, 700), -1) << "no fader there";
  EXPECT_EQ(fx.MouseWheel(0, 110, 105), -1) << "no step";
  ASSERT_EQ(fx.MouseDown(1, 0, 110, 110), senkrecht) << "the knob taken for a drag";
  // The wheel is refused while the fader is being dragged, and its value stays at 32767.
  EXPECT_EQ(fx.MouseWheel(-1, 110, 110), -1) << "a dragged fader follows the pointer only";
  EXPECT_EQ(fx.ReglerGetWert(senkrecht), 32767);
}

TEST_F(ReglerTest, RightButtonClosedHandlesAndAFullTableAreRefused) {
  // Right-button presses are refused both beside and on the knob, and the value stays unchanged.
  int16_t h = fx.ReglerInit(Fest(100, 100, 20, 200, 10000));
  EXPECT_EQ(fx.MouseDown(2, 0, 110, 105), -1);
  EXPECT_EQ(fx.MouseDown(2, 0, 110, 230), -1);
  EXPECT_EQ(fx.ReglerGetWert(h), 10000);
  // The remaining records are taken in ascending order until the table is full, after which
  // ReglerInit answers -1.
  for (int i = 1; i < kRegler; ++i) ASSERT_EQ(fx.ReglerInit(Fest(0, 0, 20, 200, 0)), i);
  EXPECT_EQ(fx.ReglerInit(Fest(0, 0, 20, 200, 0)), -1) << "a 66th fader";
  EXPECT_EQ(fx.ReglerClose(h), h);
  // A closed record answers -1 to reads and 0 to writes, like a handle that never existed.
  EXPECT_EQ(fx.ReglerGetWert(h), -1);
  EXPECT_EQ(fx.ReglerSetWert(h, 5), 0);
  EXPECT_EQ(fx.MouseDown(1, 0, 110, 105), -1) << "a closed fader takes no press";
  // Handles below 0 or past the table are refused by every call; ReglerSetAdder has no result and
  // must only return.
  for (int16_t bad : {int16_t{-1}, int16_t{65}, int16_t{200}}) {
    EXPECT_EQ(fx.ReglerGetWert(bad), -1);
    EXPECT_EQ(fx.ReglerSetWert(bad, 1), 0);
    EXPECT_EQ(fx.ReglerClose(bad), -1);
    fx.ReglerSetAdder(bad, 1);
  }
  // The lowest free record, the one just closed, is reused.
  EXPECT_EQ(fx.ReglerInit(Fest(0, 0, 20, 200, 0)), h) << "the freed record is taken again";
}

TEST_F(ReglerTest, FaderWithoutTravelStaysInert) {
  // A 20-pixel fader with a 20-pixel knob has no travel, so even a long drag leaves the value
  // unchanged.
  int16_t h = fx.ReglerInit(Fest(100, 100, 20, 20, 5000));
  ASSERT_GE(h, 0);
  ASSERT_EQ(fx.MouseDown(1, 0, 110, 110), h);
  fx.MouseMove(1, 0, 110, -400);
  EXPECT_EQ(fx.ReglerGetWert(h), 5000);
}

TEST_F(ReglerTest, QuickFaderPopupOpensUnderThePointerClampedToTheTop) {
  int16_t h = fx.ReglerInit(Quick(16384));
  ASSERT_GE(h, 0);
  EXPECT_FALSE(sampi->Sichtbar()) << "a quick fader is not drawn until pressed";
  ASSERT_EQ(fx.MouseDown(1, 0, 615, 10), h);
  ASSERT_TRUE(sampi->Sichtbar());
  // The popup would start at 5 + 10 - 136 + 16384 / 297.9 + 8 = -58: it is shown at 0.
  EXPECT_EQ(sampi->Top(), 0);
  EXPECT_EQ(sampi->Left(), 600);
  EXPECT_EQ(sampi->Breite(), 30);
  EXPECT_EQ(sampi->Hoehe(), 136);
  // Inside the popup the knob sits where its value puts it: 136 - 10 - 8 - 1 - 55 = 62.
  EXPECT_EQ(KnopfZeileImPopup(), 62);
  EXPECT_EQ(Pixel(fenster->LayerSurface(platform::Layer::Popup), 615, 62), kKnopf);
  EXPECT_EQ(fx.MouseDown(1, 0, 615, 10), -1) << "an open fader takes no second press";

  EXPECT_EQ(fx.MouseMove(1, 0, 615, -10), h);
  EXPECT_EQ(fx.ReglerGetWert(h), 22342);  // 20 pixels up at 297.9 a pixel
  EXPECT_EQ(KnopfZeileImPopup(), 44) << "the popup redraw steps in whole pixels of 298";
  EXPECT_EQ(fx.MouseMove(1, 0, 615, -2000), h);
  EXPECT_EQ(fx.ReglerGetWert(h), 32767);
  // Releasing hands back the fader and hides the popup.
  EXPECT_EQ(fx.MouseUp(1, 0, 615, -2000), h);
  EXPECT_FALSE(sampi->Sichtbar());
  EXPECT_EQ(Pixel(fenster->LayerSurface(platform::Layer::Popup), 615, 62), 0u) << "the popup left the screen";
}

TEST_F(ReglerTest, QuickFaderWithoutOutputIsNeverShown) {
  // Without an output surface the press is still taken but no popup is shown.
  ReglerStruct r = Quick(100);
  r.AusgabeHDC = nullptr;
  int16_t h = fx.ReglerInit(r);
  EXPECT_EQ(fx.MouseDown(1, 0, 610, 8), h);
  EXPECT_FALSE(sampi->Sichtbar());
}

TEST_F(ReglerTest, PointerOutsideEveryWidgetIsDeclinedByEveryKind) {
  int16_t h = fx.ReglerInit(Fest(100, 100, 20, 200, 10000));
  EXPECT_EQ(fx.MouseDown(1, 0, 700, 700), -1);
  EXPECT_EQ(fx.MouseMove(1, 0, 700, 700), -1);
  EXPECT_EQ(fx.MouseUp(1, 0, 700, 700), -1);
  EXPECT_EQ(fx.TastaturMouseDown(1, 0, 700, 700), -1);
  EXPECT_EQ(fx.MatrixMouseDown(1, 0, 700, 700), -1);
  // Unlike the other handlers, SEMouseDown declines with 0 rather than -1.
  EXPECT_EQ(fx.SEMouseDown(1, 0, 700, 700), 0);
  EXPECT_EQ(fx.ReglerGetWert(h), 10000);
}

// --- Page faders ---------------------------------------------------------------------------

class SeitenreglerTest : public ReglerTest {
 protected:
  // Element 12 sits on two pages and element 13 is a button, which the fader builder must skip.
  void SetUp() override {
    ReglerTest::SetUp();
    objekte.Hoechste = 20;
    Element(10, pages::Regler, pages::Hauptbild, {100, 100, 20, 200}, 12000);
    Element(11, pages::QRegler, pages::Mixer, {600, 5, 30, 10}, 20000);
    Element(12, pages::Regler, pages::Hauptbild | pages::Mixer, {300, 500, 200, 20}, 8000);
    Element(13, pages::Button, pages::Hauptbild, {0, 0, 50, 50}, 0);
    // Only the picture slots used are filled: layer 0 and knob pictures 0 and 3, matching what
    // Element assigns.
    seitenbilder[0] = {hintergrund.get(), 200, 200, 0, 0, ""};
    knopfbilder[0] = {knopf.get(), 20, 20, 0, 0, ""};
    knopfbilder[3] = {quickknopf.get(), 30, 10, 0, 0, ""};
    quick = {quickbild.get(), 30, 136, 0, 0, ""};
    // Offsets of 0 make element coordinates the screen coordinates.
    bilder = {fenster.get(), fenster->Back(), seitenbilder, knopfbilder, &quick, sampi.get(), 0, 0};
  }

  void Element(int n, int16_t typ, int seiten, platform::Rect r, int32_t wert) {
    pages::ObjektStruct& o = objekte[n];
    o.Typ = typ;
    o.Seiten = static_cast<int16_t>(seiten);
    o.X = static_cast<int16_t>(r.x);
    o.Y = static_cast<int16_t>(r.y);
    o.Breite = static_cast<int16_t>(r.w);
    o.Hoehe = static_cast<int16_t>(r.h);
    o.Wert = wert;
    // Quick elements take knob picture 3 and fixed ones picture 0.
    o.Bild = typ == pages::QRegler ? 3 : 0;
  }

  std::array<platform::BildStruct, 5> seitenbilder{};
  std::array<platform::BildStruct, 51> knopfbilder{};
  platform::BildStruct quick;
  Reglerbilder bilder;
  Seitenregler seite{fx, objekte};
};

TEST_F(SeitenreglerTest, FadersOfThePageSetAreMadeInElementOrderAndKeepTheirValues) {
  // Only elements 10 and 12 are on Hauptbild. They get handles 0 and 1 in element order, stored as
  // 1 and 2.
  seite.ReglerAktivieren(pages::Hauptbild, bilder);
  EXPECT_EQ(objekte[10].Regler, 1);
  EXPECT_EQ(objekte[11].Regler, 0) << "not on the page set";
  EXPECT_EQ(objekte[12].Regler, 2);
  EXPECT_EQ(objekte[13].Regler, 0);
  EXPECT_EQ(seite.Element(0), 10);
  EXPECT_EQ(seite.Element(1), 12);
  EXPECT_EQ(fx.ReglerGetWert(0), 12000);
  EXPECT_EQ(fx.ReglerGetWert(1), 8000) << "a horizontal element shows its value";

  // A drag to the top; the mixer's fader handler keeps the value in the element.
  ASSERT_EQ(fx.MouseDown(1, 0, 110, 220), 0) << "on element 10's knob (top 214)";
  fx.MouseMove(1, 0, 110, 0);
  fx.MouseUp(1, 0, 110, 0);
  // The test plays the mixer's handler and copies the fader value back into the element.
  objekte[10].Wert = fx.ReglerGetWert(0);

  // The page set changes: every fader is closed and made again; values survive in the elements.
  seite.ReglerAktivieren(pages::Hauptbild | pages::Mixer, bilder);
  EXPECT_EQ(objekte[10].Regler, 1);
  EXPECT_EQ(objekte[11].Regler, 2);
  EXPECT_EQ(objekte[12].Regler, 3);
  // The value dragged to 32767 came back from the element.
  EXPECT_EQ(fx.ReglerGetWert(0), 32767);
  EXPECT_EQ(fx.Regler(1).FixFlag, 0);
  EXPECT_EQ(fx.Regler(1).ReglerDY, 136 - 2 * 8) << "the popup keeps QAbstand above and below";
  EXPECT_EQ(fx.ReglerGetWert(3), -1) << "no record is left over";

  // ReglerSetzen takes the shown value, so the horizontal element 12 reads back 1000 after its
  // inversion.
  seite.ReglerSetzen(12, 1000);
  EXPECT_EQ(objekte[12].Wert, 1000);
  EXPECT_EQ(fx.ReglerGetWert(2), 1000);

  // Closing clears each element's link and frees every record.
  seite.ReglerCloseAll();
  for (int n : {10, 11, 12}) EXPECT_EQ(objekte[n].Regler, 0);
  for (int16_t h = 0; h < 3; ++h) EXPECT_EQ(fx.ReglerGetWert(h), -1);
}

TEST_F(SeitenreglerTest, ANarrowBackgroundGrowsToTheKnob) {
  // The background grows to the knob's 20 pixels while the target width stays 10.
  objekte[10].Breite = 10;  // narrower than the 20-pixel knob
  seite.ReglerAktivieren(pages::Hauptbild, bilder);
  EXPECT_EQ(fx.Regler(0).RHintergrundBreite, 20);
  EXPECT_EQ(fx.Regler(0).ZielBreite, 10);
}

}  // namespace
}  // namespace zelo::widgets
