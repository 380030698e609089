// Page changes give the right page sets and pictures; fades run their course and keep one
// queue entry per element; text fields cut their texts by their target's rule.
#include "tests/support/Bedienprotokoll.h"
#include "pages/Seitensteuerung.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pages/tests/Seitenwelt.h"

namespace zelo::pages {
namespace {

using test::kAktiv;
using test::kDruck;
using test::kHinten;
using test::kNormal;

// Each case runs through the SCOPED_TRACE below, so a failure names its text. Run-on spaces fold
// into one ("a  b" gives "a b"), a line break in the text ends a line, and an empty text still
// gives one empty line.
TEST(Umbrechen, LinesKeepInsideTheWidthAndBreakAtSpacesAndLineBreaks) {
  // One unit a character, so the widths read off the strings.
  auto messen = [](const std::string& z) { return static_cast<int>(z.size()); };
  struct Fall {
    std::string text;
    int breite;
    std::vector<std::string> zeilen;
  };
  // A worked case: at width 10, "Zelo 0.1," measures 9 and adding " a" would make 11, so the line
  // breaks there. "a loop" measures 6 and adding " arranger" would make 15, so "arranger" starts a
  // line of its own.
  const Fall faelle[] = {
      {"Zelo 0.1, a loop arranger", 10, {"Zelo 0.1,", "a loop", "arranger"}},
      {"short", 40, {"short"}},
      {"a  b", 3, {"a b"}},
      {"two\r\nlines and more", 9, {"two", "lines and", "more"}},
      {"unbreakableword here", 5, {"unbreakableword", "here"}},
      {"", 5, {""}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(Umbrechen(f.text, f.breite, messen), f.zeilen);
  }
}

// Counts the ReglerAktivieren calls and answers Spielt from a field, so tests can read the one and
// script the other.
class Zaehler : public test::Bedienprotokoll {
 public:
  int reglerAktiviert = 0;
  bool spielt = false;
  void ReglerAktivieren() override { ++reglerAktiviert; }
  bool Spielt() override { return spielt; }
};

// The declaration order is needed: `w` is built from `aktionen.Aktionen()`, and `s` and `o` are
// references into `w`. Members are set up in declaration order, so moving a line above the one it
// uses would hand over an object not yet built.
class Seiten : public testing::Test {
 protected:
  Zaehler aktionen;
  test::Seitenwelt w{aktionen.Aktionen()};
  Seitensteuerung& s = *w.seiten;
  Objekte& o = w.objekte;
};

// Only element 37 is placed by hand. The panel placeholders 237, 307 and 349 come from Seitenwelt
// itself.
TEST_F(Seiten, FirstMainPageShowsTheSoundGroupPanelOverItsBackground) {
  w.Element(37, 10, 10, 20, 10, OnOffButton, Hauptbild).Wert = 1;
  s.SzeneAktivieren("Hauptbild", 0);
  EXPECT_EQ(s.Seitenmenge, Hauptbild | Soundgruppen);
  EXPECT_EQ(s.Hauptseite, Hauptbild);
  EXPECT_EQ(s.Panelseite, Soundgruppen);
  EXPECT_TRUE(s.HauptansichtBereit);
  EXPECT_EQ(s.Zeichentiefe, 0);
  EXPECT_EQ(w.Schirm(600, 5), kHinten);   // background
  EXPECT_EQ(w.Schirm(5, 300), kNormal);   // panel, normal look
  EXPECT_EQ(w.Schirm(15, 15), kAktiv);    // a switched-on button is drawn lit
  EXPECT_EQ(aktionen.reglerAktiviert, 1);
}

// One page change: the element values to set, the page set before, the command word with its
// state, and the page set expected after.
struct Wechsel {
  const char* name;
  std::vector<std::pair<int, int>> werte;  // element values set before the command
  int16_t vorher;
  const char* befehl;
  int zustand;
  int16_t nachher;
};

TEST_F(Seiten, CommandWordsGiveTheirPageSets) {
  const Wechsel faelle[] = {
      {"matrix on", {{11, 1}}, Hauptbild | Mixer, "Matrixbild", 0, Matrix},
      {"matrix off", {{11, 0}}, Matrix, "Matrixbild", 0, Hauptbild | Soundgruppen},
      {"effect keeps mixer", {{13, 1}}, Hauptbild | Mixer, "Effektbild", 0, Effect | Mixer},
      {"effect off", {{13, 0}}, Effect | Timestretch, "Effektbild", 0, Hauptbild | Timestretch},
      {"mixer opens, stretch closes", {{17, 1}, {15, 1}}, Hauptbild | Timestretch, "Mixerbild", 0, Hauptbild | Mixer},
      {"mixer state 2 closes", {{17, 1}}, Hauptbild | Mixer, "Mixerbild", 2, Hauptbild | Soundgruppen},
      {"stretch opens, mixer closes", {{15, 1}, {17, 1}}, Hauptbild | Mixer, "TimeStretchbild", 0,
       Hauptbild | Timestretch},
      {"main page clears tool pages", {{11, 1}}, Matrix, "Hauptbild", 0, Hauptbild | Soundgruppen},
      {"pads change nothing", {}, Hauptbild | Soundgruppen, "padbild", 0, Hauptbild | Soundgruppen},
  };
  // Elements 9 to 17 are reset before each case, so a value set by one case cannot carry into the
  // next. The page set is written directly rather than reached through earlier commands.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    for (int e : {9, 11, 13, 15, 17}) o[e].Wert = 0;
    for (auto [e, v] : f.werte) o[e].Wert = v;
    s.Seitenmenge = f.vorher;
    s.SzeneAktivieren(f.befehl, f.zustand);
    EXPECT_EQ(s.Seitenmenge, f.nachher);
  }
}

// Opening time stretch switches the mixer button off and starts its fade, whose Dauer is 400.
// State 2 then closes the stretch panel, and the page set falls back to main page plus sound
// groups.
TEST_F(Seiten, ClosingAPanelFadesItsButtonOut) {
  s.SzeneAktivieren("Hauptbild", 0);
  o[17].Wert = 1;
  s.SzeneAktivieren("Mixerbild", 0);
  o[15].Wert = 1;
  s.SzeneAktivieren("TimeStretchbild", 0);
  EXPECT_EQ(o[17].Wert, 0);  // the mixer button went out with its panel
  EXPECT_EQ(s.Blendwert(17).Dauer, 400u);
  s.SzeneAktivieren("TimeStretchbild", 2);
  EXPECT_EQ(o[15].Wert, 0);
  EXPECT_EQ(s.Seitenmenge, Hauptbild | Soundgruppen);
}

// The element picture is checked by pointer: the same surface means it was not loaded again. The
// painted patch at (600, 0) staying put shows that the background was not redrawn.
TEST_F(Seiten, ASecondMainPageCommandKeepsThePicturesButRedrawsAChangedPanel) {
  s.SzeneAktivieren("Hauptbild", 0);
  const SDL_Surface* element = s.Slot(0).dc;
  o[17].Wert = 1;
  s.SzeneAktivieren("Mixerbild", 0);
  // Paint over the background: only a new main page would draw it again.
  platform::FillRect(w.fenster->Back(), {600, 0, 40, 40}, 0xFF123456u);
  s.SzeneAktivieren("Hauptbild", 0);
  EXPECT_EQ(s.Slot(0).dc, element);
  EXPECT_EQ(w.Schirm(610, 10), 0xFF123456u);
  EXPECT_EQ(s.Panelseite, Mixer);
}

// The second EinblendenAktiv adds no queue entry. The first Blender call, before any time passes,
// draws 0 %, which is the normal image.
TEST_F(Seiten, FadesRunTheirCourseAndKeepOneQueueEntry) {
  w.Element(20, 10, 10, 20, 10, Button, Hauptbild);
  s.SzeneAktivieren("Hauptbild", 0);
  s.EinblendenAktiv(20);
  s.EinblendenAktiv(20);
  EXPECT_EQ(s.Warteschlange().size(), 1u);
  s.Blender();
  EXPECT_EQ(w.Schirm(15, 15), kNormal);  // the fade in starts from the normal image
  w.uhr.Advance(80);
  // By 80 the fade in has ended: Blender reports no fade left and Start is back to 0, the "no
  // fade" mark.
  EXPECT_FALSE(s.Blender());
  EXPECT_EQ(w.Schirm(15, 15), kAktiv);
  EXPECT_EQ(s.Blendwert(20).Start, 0u);

  // The fade out is still between the images at 200, so it runs longer than the fade in did. At
  // 400 it has reached the normal image.
  s.Ausblenden(20);
  w.uhr.Advance(200);
  s.Blender();
  const uint32_t mitte = w.Schirm(15, 15);
  EXPECT_NE(mitte, kAktiv);  // halfway, a mix of both
  EXPECT_NE(mitte, kNormal);
  w.uhr.Advance(200);
  s.Blender();
  EXPECT_EQ(w.Schirm(15, 15), kNormal);

  // BlendFertig ends every queued fade at once. The press fade ends on the second active image.
  s.EinblendenDruck(20);
  s.BlendFertig();
  EXPECT_TRUE(s.Warteschlange().empty());
  EXPECT_EQ(w.Schirm(15, 15), kDruck);
}

// Both fades are due after 100, yet each Blender call serves only one element. The grey at (45,
// 15) shows that EinblendenAktiv itself draws nothing.
TEST_F(Seiten, FadesAreServedOneElementAPassRoundRobin) {
  w.Element(20, 10, 10, 20, 10, Button, Hauptbild);
  w.Element(21, 40, 10, 20, 10, Button, Hauptbild);
  s.SzeneAktivieren("Hauptbild", 0);
  s.EinblendenAktiv(20);
  s.EinblendenAktiv(21);
  w.uhr.Advance(100);
  s.Blender();  // finishes 20 only
  EXPECT_EQ(w.Schirm(15, 15), kAktiv);
  EXPECT_EQ(w.Schirm(45, 15), kHinten);  // not drawn yet: it waits for the next pass
  s.Blender();
  EXPECT_EQ(w.Schirm(45, 15), kAktiv);
  EXPECT_TRUE(s.Warteschlange().empty());
}

// The element is 500 wide, wider than the 400 x 400 work buffer. Columns on both sides of 393/394
// and the last column, 499, must all be active, while column 500 keeps the background.
TEST_F(Seiten, WideElementsAreDrawnInStrips) {
  w.Element(20, 0, 20, 500, 10, Button, Hauptbild);
  s.SzeneAktivieren("Hauptbild", 0);
  s.ZeigeAktiv(20);
  for (int x : {0, 393, 394, 499}) EXPECT_EQ(w.Schirm(x, 25), kAktiv) << x;
  EXPECT_EQ(w.Schirm(500, 25), kHinten);
}

// The tempo words in texts 191 and 192 are replaced by the scripted tempos (140 to 133, 180 to
// 150). The original's line gets "  [" and the source name, then is cut to 58 characters plus
// "...". A pad name of 10 characters keeps its first 9 and gains "...", one of 8 stays whole, and
// a mix name of 30 is cut to 27 without dots.
TEST_F(Seiten, TextFieldsCutByTheirTarget) {
  class Stretch : public Zaehler {
   public:
    double QuellTempo() override { return 133; }
    double ZielTempo() override { return 150; }
    std::string StretchQuelle() override { return std::string(60, 'x'); }
  } stretch;
  test::Seitenwelt sw{stretch.Aktionen()};
  sw.texte.Setzen(191, "Original 140 bpm");
  sw.texte.Setzen(192, "Target 180 bpm");
  EXPECT_EQ(sw.seiten->FeldText("TimeStretchOrginal", ""), ("Original 133 bpm  [" + std::string(60, 'x')).substr(0, 58) + "...");
  EXPECT_EQ(sw.seiten->FeldText("TimeStretchZiel", ""), "Target 150 bpm");
  EXPECT_EQ(sw.seiten->FeldText("PadNamen", "Bassdrum 1"), "Bassdrum ...");
  EXPECT_EQ(sw.seiten->FeldText("PadNamen", "Snare 12"), "Snare 12");
  EXPECT_EQ(sw.seiten->FeldText("Mix", std::string(30, 'm')), std::string(27, 'm'));
}

// The field is element 382's rectangle, 200 x 20 at (100, 100). More than five white pixels inside
// it count as drawn text.
TEST_F(Seiten, TextIsDrawnOverTheNormalImageInsideItsField) {
  w.Element(382, 100, 100, 200, 20, Platzhalter, Effect);
  o[13].Wert = 1;
  s.SzeneAktivieren("Effektbild", 0);
  s.Textanzeige("EffektSample", "Loop");
  int weiss = 0;
  for (int y = 100; y <= 120; ++y)
    for (int x = 100; x < 300; ++x) weiss += w.Schirm(x, y) == 0xFFFFFFFFu;
  EXPECT_GT(weiss, 5);
  EXPECT_EQ(w.Schirm(100, 100), kNormal);  // the field's corner keeps the normal image
  EXPECT_EQ(w.Schirm(301, 110), kHinten);  // nothing outside the field
}

// With PixelProTakt 20, bar c's cell starts at (c - 1) * 20. Bar 3 is therefore drawn from 40,
// which reaches (42, 22), while bar 2's cell at (25, 22) keeps its marking.
TEST_F(Seiten, ARulerCellRedrawsOnlyItsOwnBar) {
  w.Element(4, 0, 20, 400, 16, Platzhalter, Hauptbild);
  s.SzeneAktivieren("Hauptbild", 0);
  const uint32_t markiert = 0xFF00FF00u;
  platform::FillRect(w.fenster->Back(), {0, 20, 400, 16}, markiert);
  s.Taktzahl(1, true);  // the first bar's cell starts at offset 0
  EXPECT_EQ(w.Schirm(2, 22), kNormal) << "the first cell is drawn";
  EXPECT_EQ(w.Schirm(40, 22), markiert) << "the second bar's cell is left as it was";
  s.Taktzahl(3, true);
  EXPECT_EQ(w.Schirm(42, 22), kNormal);
  EXPECT_EQ(w.Schirm(25, 22), markiert);
}

}  // namespace
}  // namespace zelo::pages
