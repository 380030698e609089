// Scenarios on the real content kit: its page, coordinate, constants and font files are read
// as start-up reads them, its pictures are drawn, and clicks at its elements' places change
// pages and panels and light buttons as the user sees them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/Bedienprotokoll.h"
#include "input/Eingabe.h"
#include "pages/Elementtexte.h"
#include "pages/tests/Seitenwelt.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "text/Leser.h"

namespace zelo::input {
namespace {

using namespace zelo::pages;

// Fixture that reads the medium's content kit into a 1280x960 page world the way start-up does,
// and wraps it in an Eingabe so tests can click at element positions.
class Kit : public testing::Test {
 protected:
  void SetUp() override {
    kit_ = test::MediumDataFolder();
    // Without a kit folder holding a "seiten" file, every test in this fixture is skipped rather
    // than failed.
    if (kit_.empty() || !platform::FileExists(kit_ + "seiten")) GTEST_SKIP() << "no content kit in the medium";
    w_ = std::make_unique<test::Seitenwelt>(aktionen_.Aktionen(), 1280, 960);
    test::Seitenwelt& w = *w_;
    w.objekte = {};
    w.daten = {};
    w.ordner.Datenordner = kit_;
    w.ordner.Grafikordner = kit_ + "grafiki/";
    w.ordner.Grafikbuchstabe = "I";
    w.layout.Breite = 1280, w.layout.Hoehe = 960, w.layout.Skalierung = 40, w.layout.Aufloesungsindex = 8;
    w.masse.PixelProTakt = 40;
    // A file missing from the kit reads as an empty string, so the readers below get empty input
    // instead of an error.
    auto datei = [&](const char* name) { return platform::ReadWholeFile(kit_ + name).value_or(""); };
    text::FontsLesen(datei("fonts"), konstanten_, dialoge_, w.fonttabelle);
    pages::PkonstLesen(datei("pkonst"), konstanten_, w.objekte, dialoge_);
    // The larger of the two highest numbers is kept, so reading pkonst never lowers the count that
    // the fonts step already set.
    w.objekte.Hoechste = std::max(w.objekte.Hoechste, konstanten_.Hoechste);
    Seitenkontext k{w.objekte, w.daten, konstanten_, dialoge_, w.engine.get(), w.gfx.get(),
                    w.ordner.Grafikordner, "I", 0, 0};
    SzenenEinlesen(datei("seiten"), k);
    // The pages are read both before and after the 1280 coordinate file, so the second read runs
    // with these coordinates in place.
    KoordinatenLesen(datei("k_1280"), 40, w.objekte, konstanten_, dialoge_);
    SzenenEinlesen(datei("seiten"), k);
    eingabe_ = std::make_unique<Eingabe>(EingabeUmgebung{w.objekte, *w.seiten, aktionen_.Aktionen(), *w.engine, w.uhr,
                                                         dialoge_, w.layout, w.masse, w.texte, w.fonttabelle});
    // Every test starts on Hauptbild, and the page-set test expects this to be Hauptbild |
    // Soundgruppen.
    w.seiten->SzeneAktivieren("Hauptbild", 0);
  }
  void TearDown() override {
    // The input goes first because it holds references into the world; the button pictures are
    // closed through the world's engine before the world is released.
    eingabe_.reset();
    if (w_) for (auto& b : w_->daten.Knopfbilder) w_->engine->AClose(b);
    w_.reset();
  }

  // Presses and releases button 1 at the element's centre, then lets the blend finish so the
  // screen shows the final page.
  void Klick(int n) {
    const ObjektStruct& e = w_->objekte[n];
    eingabe_->Form_MouseDown(1, 0, e.X + e.Breite / 2, e.Y + e.Hoehe / 2);
    eingabe_->Form_MouseUp(1, 0, e.X + e.Breite / 2, e.Y + e.Hoehe / 2);
    w_->seiten->BlendFertig();
  }
  /// The pixel at an element's centre on screen and in one of its images.
  uint32_t Schirm(int n) {
    const ObjektStruct& e = w_->objekte[n];
    return w_->Schirm(e.X + e.Breite / 2, e.Y + e.Hoehe / 2);
  }
  // bild selects the image: 0 is the source, 1 the active and 2 the pressed one. For example,
  // Bild(17, 2) reads the layer slot at DruckX + Breite/2, DruckY + Hoehe/2.
  uint32_t Bild(int n, int bild) {
    const ObjektStruct& e = w_->objekte[n];
    const platform::BildStruct& slot = w_->seiten->Slot(e.Ebene);
    int x = bild == 0 ? e.QuelleX : bild == 1 ? e.AktivX : e.DruckX;
    int y = bild == 0 ? e.QuelleY : bild == 1 ? e.AktivY : e.DruckY;
    return test::Pixel(slot.dc, x + e.Breite / 2, y + e.Hoehe / 2);
  }
  int16_t Seitenmenge() const { return w_->seiten->Seitenmenge; }

  std::string kit_;
  test::Bedienprotokoll aktionen_;
  text::Konstanten konstanten_;
  platform::ScriptedDialogs dialoge_;
  std::unique_ptr<test::Seitenwelt> w_;
  std::unique_ptr<Eingabe> eingabe_;
};

TEST_F(Kit, ReadsWithoutComplaintAndEveryPageHasItsPictures) {
  // The streamed message is built only when the check fails, so Shown()[0] exists whenever it is
  // read.
  EXPECT_TRUE(dialoge_.Shown().empty()) << dialoge_.Shown()[0].message.prompt;
  for (int seite : {1, 2, 4, 5, 6, 7}) {
    const std::string& stamm = w_->daten.Seitenzeilen[0][static_cast<size_t>(seite)];
    // Each page's picture is its stem plus the graphics letter "I" and a dot.
    EXPECT_TRUE(platform::FileExists(w_->ordner.Grafikordner + stamm + "I.")) << seite << " " << stamm;
  }
  EXPECT_NE(w_->seiten->Slot(0).dc, nullptr);
  EXPECT_NE(w_->seiten->Slot(1).dc, nullptr);
  for (int n : {11, 13, 15, 17, 37}) EXPECT_GT(w_->objekte[n].Breite, 0) << n;
}

TEST_F(Kit, PageAndPanelButtonsGiveThePageSets) {
  EXPECT_EQ(Seitenmenge(), Hauptbild | Soundgruppen);
  Klick(17);
  EXPECT_EQ(Seitenmenge(), Hauptbild | Mixer);
  EXPECT_EQ(Schirm(17), Bild(17, 2));  // the panel button lit in its pressed image
  // Choosing another panel clears the earlier panel button's Wert and returns it to its source
  // image.
  Klick(15);
  EXPECT_EQ(Seitenmenge(), Hauptbild | Timestretch);
  EXPECT_EQ(w_->objekte[17].Wert, 0);
  EXPECT_EQ(Schirm(17), Bild(17, 0));
  Klick(11);
  // Matrix replaces the whole set, and a second click on 11 restores the previous one.
  EXPECT_EQ(Seitenmenge(), Matrix);
  EXPECT_EQ(w_->objekte[15].Wert, 0);
  Klick(11);
  EXPECT_EQ(Seitenmenge(), Hauptbild | Soundgruppen);
  Klick(13);
  EXPECT_EQ(Seitenmenge(), Effect | Soundgruppen);
  Klick(13);
  EXPECT_EQ(Seitenmenge(), Hauptbild | Soundgruppen);
}

TEST_F(Kit, ToggleAndMomentaryButtonsLightAndGoOut) {
  Klick(29);  // loop: on/off
  EXPECT_EQ(w_->objekte[29].Wert, 1);
  EXPECT_EQ(Schirm(29), Bild(29, 1));
  Klick(29);
  EXPECT_EQ(Schirm(29), Bild(29, 0));
  Klick(31);  // to start: momentary
  EXPECT_EQ(w_->objekte[31].Wert, 0);
  EXPECT_EQ(Schirm(31), Bild(31, 0));
}

TEST_F(Kit, ARolloverLightsOnHover) {
  const ObjektStruct& e = w_->objekte[11];
  // The pointer is 2 pixels inside element 11's top-left corner, with no button held.
  eingabe_->Form_MouseMove(0, 0, e.X + 2, e.Y + 2);
  EXPECT_EQ(eingabe_->Hoverelement, 11);
  w_->seiten->BlendFertig();
  EXPECT_EQ(Schirm(11), Bild(11, 1));
  // The bottom-right screen pixel lies outside element 11, so its hover ends.
  eingabe_->Form_MouseMove(0, 0, 1279, 959);
  w_->seiten->BlendFertig();
  EXPECT_EQ(Schirm(11), Bild(11, 0));
}

}  // namespace
}  // namespace zelo::input
