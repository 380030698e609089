// Pointer and key dispatch: the hit test's edges, how each button kind presses, toggles and
// fades, hover lighting, release and drop actions, and the key tables.
#include "tests/support/Bedienprotokoll.h"
#include "input/Eingabe.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pages/tests/Seitenwelt.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"

namespace zelo::input {
namespace {

using namespace zelo::pages;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// Records what the dispatch asked of the other subsystems.
class Protokoll : public test::Bedienprotokoll {
 public:
  std::vector<std::string> log;
  bool spielt = false, generatorAufnahme = false, listenAuswahl = false, zugbild = false;
  bool taktTreffer = true;  // the press hit a ruler cell
  int bereich = 0;
  int bx = 0, by = 0;

  bool Spielt() override { return spielt; }
  bool GeneratorNimmtAuf() override { return generatorAufnahme; }
  bool ListenAuswahl() override { return listenAuswahl; }
  bool listensample = false;  // the last press hit a sample button of the list
  bool ListensampleGedrueckt() override { return listensample; }
  void LinealspalteLoeschen() override { listensample = false; }
  int spalte = 0;
  int Linealspalte() override { return spalte; }
  void Vorhoeren() override { L("Vorhoeren"); }
  bool ZugbildSichtbar() override { return zugbild; }
  int zugbildVerborgen = 0;
  void ZugbildVerbergen() override { ++zugbildVerborgen; }
  void ZugbildPosition(int& x, int& y) override { x = bx, y = by; }
  int SampleBereich(int) override { return bereich; }
  int Hauptnummer() override { return 4711; }

  void EndeMeldung(int e) override { L("EndeMeldung " + std::to_string(e)); }
  void Stop() override { L("Stop"); }
  void PlayStop() override { L("PlayStop"); }
  void GeneratorAktion(int e) override { L("Generator " + std::to_string(e)); }
  void GeneratorAufnahmeBeenden() override { L("GeneratorAufnahmeBeenden"); }
  void AktiviereGruppe(int e) override { L("AktiviereGruppe " + std::to_string(e)); }
  void Scrollen(int r) override { L("Scrollen " + std::to_string(r)); }
  void LinealKlick(int s) override { L("LinealKlick " + std::to_string(s)); }
  bool TaktKlick(int, int, int, int) override {
    L("TaktKlick");
    return taktTreffer;
  }
  void ArrangementKlick(int, int, int x, int y) override { L("ArrangementKlick " + Punkt(x, y)); }
  void ArrangementBewegen(int, int, int x, int y) override { L("ArrangementBewegen " + Punkt(x, y)); }
  void ArrangementLoslassen(int, int, int x, int y) override { L("ArrangementLoslassen " + Punkt(x, y)); }
  void SampleLoeschen() override { L("SampleLoeschen"); }
  void MarkierteLoeschen() override { L("MarkierteLoeschen"); }
  void StretchLaden(int s) override { L("StretchLaden " + std::to_string(s)); }
  void EffektSampleSetzen(int s) override { L("EffektSampleSetzen " + std::to_string(s)); }
  void AufnahmeSpur(int s) override { L("AufnahmeSpur " + std::to_string(s)); }
  void Blaettern(int t) override { L("Blaettern " + std::to_string(t)); }
  void AllesMarkieren() override { L("AllesMarkieren"); }
  void RadiererUmschalten() override { L("RadiererUmschalten"); }
  void KanalKnopf(int e) override { L("KanalKnopf " + std::to_string(e)); }
  void Import() override { L("Import"); }
  void GeneratorPreset(int r) override { L("GeneratorPreset " + std::to_string(r)); }
  void ListeHoch() override { L("ListeHoch"); }
  void ListeRunter() override { L("ListeRunter"); }
  /// The faders of the widget engine: handle 7 stands right of x = 600 (window pixels).
  int32_t MouseWheel(int n, int x, int y) override {
    L("MouseWheel " + std::to_string(n) + " at " + Punkt(x, y));
    return x >= 600 ? 7 : -1;
  }
  int SetRegler(int32_t h) override {
    if (h < 0) return 0;
    L("SetRegler " + std::to_string(h));
    return -1;
  }

 private:
  void L(std::string s) { log.push_back(std::move(s)); }
  static std::string Punkt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

class Dispatch : public testing::Test {
 protected:
  Dispatch() {
    w.Element(37, 100, 10, 20, 10, OnOffButton, Hauptbild);
    w.Element(35, 130, 10, 20, 10, Button, Hauptbild);
    w.Element(39, 160, 10, 20, 10, Button, Hauptbild);
    w.Element(11, 200, 10, 20, 10, OnOffRollOverButton, Hauptbild);
    w.Element(13, 230, 10, 20, 10, OnOffRollOverButton, Hauptbild);
    w.Element(15, 260, 10, 20, 10, OnOffRollOverButton, Hauptbild);
    w.Element(17, 290, 10, 20, 10, OnOffRollOverButton, Hauptbild);
    w.Element(27, 320, 10, 20, 10, RollOverButton, Hauptbild);
    w.Element(4, 10, 50, 440, 10, Special, Hauptbild);
    w.Element(45, 10, 250, 30, 20, RadioButton, Soundgruppen);
    w.Element(51, 200, 250, 30, 20, RadioButton, Soundgruppen);
    w.Element(315, 0, 200, 640, 40, Platzhalter, Matrix);
    for (int k = 79; k <= 95; ++k) w.Element(k, 10 + (k - 79) * 12, 100, 10, 10, RadioButton, Hauptbild);
    w.seiten->SzeneAktivieren("Hauptbild", 0);
    p.log.clear();
  }
  void Klick(int x, int y, int button = platform::kLinks) {
    e.Form_MouseDown(button, 0, x, y);
    e.Form_MouseUp(button, 0, x, y);
  }

  Protokoll p;
  test::Seitenwelt w{p.Aktionen()};
  Seitensteuerung& s = *w.seiten;
  Objekte& o = w.objekte;
  platform::ScriptedDialogs dialoge;
  Eingabe e{EingabeUmgebung{o, s, p.Aktionen(), *w.engine, w.uhr, dialoge, w.layout, w.masse, w.texte, w.fonttabelle}};
};

TEST_F(Dispatch, HitTestExcludesTheRightEdgeAndIncludesTheBottomEdge) {
  struct Fall {
    int x, y;
    bool treffer;
  };
  for (Fall f : {Fall{100, 10, true}, Fall{119, 20, true}, Fall{120, 15, false}, Fall{110, 20, true},
                 Fall{110, 21, false}, Fall{99, 15, false}, Fall{110, 9, false}}) {
    EXPECT_EQ(e.Getroffen(37, f.x, f.y), f.treffer) << f.x << "," << f.y;
  }
  s.Seitenmenge = Matrix;
  EXPECT_FALSE(e.Getroffen(37, 110, 15));  // not on a visible page
}

TEST_F(Dispatch, TheHoverHelpNamesTheHelpElementUnderAPointerAtRest) {
  w.Element(800, 400, 100, 40, 20, Help, Hauptbild);
  w.Element(830, 400, 100, 40, 20, Help, Matrix);  // same place, on a page not shown
  int x = 0, y = 0;
  auto nach = [&](uint32_t ms, bool links = false) {
    w.uhr.Advance(ms);
    return e.Hilfeelement(links, x, y);
  };
  w.uhr.Advance(1000);
  e.Form_MouseMove(0, 0, 410, 110);
  EXPECT_EQ(nach(0), 0) << "the pointer just came";
  EXPECT_EQ(nach(300), 0) << "not yet at rest long enough";
  EXPECT_EQ(nach(300), 800);
  EXPECT_EQ(x, 410);
  EXPECT_EQ(y, 110);
  EXPECT_EQ(nach(700, true), 0) << "the left button is held";
  e.Form_KeyDown(124, 0);  // F13: a key with no task of its own
  EXPECT_EQ(nach(500), 0) << "a key was pressed just now";
  EXPECT_EQ(nach(200), 800);
  e.Form_MouseMove(0, 0, 300, 110);
  EXPECT_EQ(nach(0), 0);
  EXPECT_EQ(nach(700), 0) << "no help element there";
}

TEST_F(Dispatch, AnOnOffButtonLightsQuicklyAndGoesOutSlowly) {
  e.Form_MouseDown(1, 0, 110, 15);
  EXPECT_EQ(o[37].Wert, 1);
  EXPECT_EQ(s.Blendwert(37).Dauer, 80u);
  EXPECT_EQ(s.Blendwert(37).Bild, 1);
  EXPECT_THAT(p.log, ElementsAre("PlayStop"));
  e.Form_MouseUp(1, 0, 110, 15);
  EXPECT_EQ(o[37].Wert, 1);  // a toggle stays on when released
  e.Form_MouseDown(1, 0, 110, 15);
  EXPECT_EQ(o[37].Wert, 0);
  EXPECT_EQ(s.Blendwert(37).Dauer, 400u);
  EXPECT_EQ(e.LetztesElement, 37);
}

TEST_F(Dispatch, AMomentaryButtonSpringsBackOnRelease) {
  e.Form_MouseDown(1, 0, 135, 15);
  EXPECT_EQ(o[35].Wert, 1);
  EXPECT_THAT(p.log, ElementsAre("Stop"));
  w.uhr.Advance(100);
  s.Blender();
  EXPECT_EQ(w.Schirm(135, 15), test::kAktiv);
  e.Form_MouseUp(1, 0, 135, 15);
  EXPECT_EQ(o[35].Wert, 0);
  EXPECT_EQ(s.Blendwert(35).Dauer, 400u);
  EXPECT_FALSE(s.Blendwert(35).Rueckwaerts);
}

TEST_F(Dispatch, RolloverButtonsLightOnHoverUnlessSwitchedOn) {
  e.Form_MouseMove(0, 0, 205, 15);
  EXPECT_EQ(e.Hoverelement, 11);
  EXPECT_EQ(s.Blendwert(11).Dauer, 80u);
  e.Form_MouseMove(0, 0, 235, 15);  // to the next: the first fades out, the second in
  EXPECT_EQ(e.Hoverelement, 13);
  EXPECT_EQ(s.Blendwert(11).Dauer, 400u);
  EXPECT_THAT(s.Warteschlange(), ElementsAre(11, 13));
  o[15].Wert = 1;
  e.Form_MouseMove(0, 0, 265, 15);
  EXPECT_EQ(e.Hoverelement, 0);
  EXPECT_THAT(s.Warteschlange(), Not(Contains(15)));
  e.Form_MouseMove(0, 0, 600, 400);
  EXPECT_EQ(e.Hoverelement, 0);
}

TEST_F(Dispatch, TheQuitButtonPressesWithoutItsPressFade) {
  e.Form_MouseDown(1, 0, 325, 15);
  EXPECT_EQ(o[27].Wert, 1);
  EXPECT_THAT(s.Warteschlange(), Not(Contains(27)));
  EXPECT_THAT(p.log, ElementsAre("EndeMeldung 27"));
}

TEST_F(Dispatch, OverlappingSpecialsAllReceiveTheClickAndTheButtonUnderThemIsPressed) {
  w.Element(4, 95, 5, 40, 30, Special, Hauptbild);
  w.Element(7, 95, 5, 40, 30, Special, Hauptbild);
  e.Form_MouseDown(1, 0, 110, 15);
  EXPECT_EQ(o[7].Wert, 12);  // the info picture's special answered
  EXPECT_EQ(o[37].Wert, 1);
  EXPECT_THAT(p.log, ElementsAre("LinealKlick 1", "PlayStop"));
}

TEST_F(Dispatch, TheRulerSelectsTheBarAndStillReachesTheArrangement) {
  e.Form_MouseDown(1, 0, 10 + 3 * 20 + 5, 55);
  EXPECT_THAT(p.log, ElementsAre("LinealKlick 4", "TaktKlick", "ArrangementKlick 75,55"));
}

TEST_F(Dispatch, APressOnTheTracksWhereNoElementLiesReachesTheArrangementInLayoutPixels) {
  // The layout sits centred in a larger window: the arrangement sees layout positions.
  w.layout.VersatzX = 20, w.layout.VersatzY = 30;
  p.taktTreffer = false;
  e.Form_MouseDown(1, 0, 320, 180);
  e.Form_MouseMove(1, 0, 340, 190);
  e.Form_MouseUp(1, 0, 340, 190);
  EXPECT_THAT(p.log, ElementsAre("TaktKlick", "ArrangementKlick 300,150", "ArrangementBewegen 320,160",
                                 "ArrangementLoslassen 320,160"));
}

TEST_F(Dispatch, PageButtonsChangeThePageSet) {
  Klick(205, 15);  // matrix page on
  EXPECT_EQ(s.Seitenmenge, Matrix);
  s.BlendFertig();
  o[11].Wert = 0;
  s.SzeneAktivieren("Matrixbild", 0);
  Klick(295, 15);  // mixer panel
  EXPECT_EQ(s.Seitenmenge, Hauptbild | Mixer);
  Klick(265, 15);  // time-stretch panel replaces it
  EXPECT_EQ(s.Seitenmenge, Hauptbild | Timestretch);
  EXPECT_EQ(o[17].Wert, 0);
}

TEST_F(Dispatch, RecordingTrackSelectorsAreARadioGroup) {
  Klick(10 + 2 * 12 + 1, 105);
  Klick(10 + 16 * 12 + 1, 105);
  EXPECT_EQ(o[81].Wert, 0);
  EXPECT_EQ(o[95].Wert, 1);
  // Their releases are not an element's: they go on to the arrangement.
  EXPECT_THAT(p.log, ElementsAre("AufnahmeSpur 2", "ArrangementLoslassen 35,105", "AufnahmeSpur 16",
                                 "ArrangementLoslassen 203,105"));
}

TEST_F(Dispatch, DropsOnToolButtonsRefuseTheProtectedRange) {
  p.zugbild = true;
  p.bereich = 2;
  w.texte.Setzen(212, "Not this one");
  w.texte.Setzen(213, "Zelo");
  EXPECT_TRUE(e.OUpKlick(15));
  ASSERT_EQ(dialoge.Shown().size(), 1u);
  EXPECT_EQ(dialoge.Shown()[0].message.prompt, "Not this one");
  EXPECT_TRUE(p.log.empty());
  p.bereich = 1;
  EXPECT_TRUE(e.OUpKlick(15));
  EXPECT_THAT(p.log, ElementsAre("StretchLaden 4711"));
  p.zugbild = false;
  EXPECT_FALSE(e.OUpKlick(15));  // a release without a drag is no drop
}

TEST_F(Dispatch, ADropOnAToolButtonEndsTheDrag) {
  // The drag picture goes with the drop, also when the drop is refused; a release without a
  // drag hides nothing.
  for (int n : {9, 11, 13, 15}) {
    for (int bereich : {1, 2}) {
      SCOPED_TRACE("element " + std::to_string(n) + ", range " + std::to_string(bereich));
      p.bereich = bereich;
      p.zugbildVerborgen = 0;
      p.zugbild = true;
      EXPECT_TRUE(e.OUpKlick(n));
      EXPECT_EQ(p.zugbildVerborgen, 1);
      p.zugbild = false;
      EXPECT_FALSE(e.OUpKlick(n));
      EXPECT_EQ(p.zugbildVerborgen, 1);
    }
  }
}

TEST_F(Dispatch, ADropBesideTheGroupButtonsGoesToTheOpenStretchPanel) {
  s.Seitenmenge = Hauptbild | Timestretch;
  p.zugbild = true;
  p.bx = 100, p.by = 210;
  EXPECT_TRUE(e.OUpKlick(0));
  EXPECT_THAT(p.log, ElementsAre("StretchLaden 4711"));
  p.log.clear();
  p.bx = 5;  // left of the group buttons' right edge
  EXPECT_FALSE(e.OUpKlick(0));
  EXPECT_TRUE(p.log.empty());
}

TEST_F(Dispatch, SpaceStopsWhatRunsOrPlays) {
  e.Form_KeyDown(platform::vbKeySpace, 0);
  EXPECT_THAT(p.log, ElementsAre("PlayStop"));
  p.log.clear();
  p.spielt = true;
  e.Form_KeyDown(platform::vbKeySpace, 0);
  EXPECT_THAT(p.log, ElementsAre("Stop"));
  p.log.clear();
  p.spielt = false;
  s.Seitenmenge = Matrix;
  e.Form_KeyDown(platform::vbKeySpace, 0);
  EXPECT_EQ(o[671].Wert, 1);
  EXPECT_THAT(p.log, ElementsAre("Generator 671"));
}

TEST_F(Dispatch, AnyKeyButLeftAndRightEndsAGeneratorRecording) {
  p.generatorAufnahme = true;
  e.Form_KeyDown(platform::vbKeyLeft, 0);
  EXPECT_THAT(p.log, Not(Contains("GeneratorAufnahmeBeenden")));
  e.Form_KeyDown(platform::vbKeyA + 1, 0);
  EXPECT_THAT(p.log, Contains("GeneratorAufnahmeBeenden"));
  EXPECT_THAT(p.log, Contains("AktiviereGruppe 53"));
}

TEST_F(Dispatch, DeleteAsksOnTheMainPageButNotForAListSelection) {
  w.texte.Setzen(66, "Delete the marked samples?");
  dialoge.QueueAnswer(platform::Answer::Yes);
  e.Form_KeyDown(platform::vbKeyDelete, 0);
  ASSERT_EQ(dialoge.Shown().size(), 1u);
  EXPECT_EQ(dialoge.Shown()[0].message.prompt, "Delete the marked samples?");
  EXPECT_THAT(p.log, Contains("MarkierteLoeschen"));
  p.log.clear();
  p.listenAuswahl = true;
  e.Form_KeyDown(platform::vbKeyBack, 0);
  EXPECT_EQ(dialoge.Shown().size(), 1u);
  EXPECT_THAT(p.log, Contains("SampleLoeschen"));
}

TEST_F(Dispatch, KeyTables) {
  struct Fall {
    int taste, shift;
    const char* erwartet;
  };
  for (Fall f : {Fall{platform::vbKeyRight, 0, "Scrollen 1"}, Fall{platform::vbKeyPageDown, 0, "Blaettern 19"},
                 Fall{platform::vbKeyPageUp, 0, "Blaettern -19"}, Fall{platform::vbKeyEscape, 0, "EndeMeldung 0"},
                 Fall{platform::vbKeyF4, platform::kAlt, "EndeMeldung 0"},
                 Fall{platform::vbKeyA + 8, platform::kCtrl, "Import"}}) {
    p.log.clear();
    e.Form_KeyDown(f.taste, f.shift);
    EXPECT_THAT(p.log, Contains(f.erwartet)) << f.taste;
  }
  p.log.clear();
  e.Form_KeyPress(1);  // Ctrl+A
  e.Form_KeyPress(4);  // Ctrl+D
  EXPECT_THAT(p.log, ElementsAre("AllesMarkieren", "RadiererUmschalten"));
  s.Seitenmenge = Matrix;
  p.log.clear();
  e.Form_KeyDown(platform::vbKeyRight, 0);
  EXPECT_THAT(p.log, ElementsAre("GeneratorPreset 1"));
}

TEST_F(Dispatch, MixerChannelButtonsKeepThePointerCyclingWhilePlaying) {
  p.spielt = true;
  e.OKlick(100);
  EXPECT_THAT(p.log, ElementsAre("KanalKnopf 100"));
  EXPECT_EQ(e.Zeigerfrist, w.uhr.Millis() + 7000);
  w.uhr.Advance(7000);
  e.Form_MouseMove(0, 0, 600, 400);
  EXPECT_EQ(e.Zeigerfrist, 0u);  // the first move after the deadline ends the cycling
}

TEST_F(Dispatch, SdlEventsReachTheHandlersAndEscapeIsHandledHere) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_ESCAPE;
  ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  EXPECT_TRUE(e.Ereignis(ev));
  EXPECT_THAT(p.log, ElementsAre("EndeMeldung 0"));
  p.log.clear();
  ev = {};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.clicks = 1;
  ev.button.x = 110, ev.button.y = 15;
  EXPECT_TRUE(e.Ereignis(ev));
  EXPECT_THAT(p.log, ElementsAre("PlayStop"));
  ev.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(e.Ereignis(ev));
}

/// The wheel's part of the fixture: the sample list with its fader, the tracks under the ruler
/// with the bar fader, and the layout 20 pixels down in the window.
class Wheel : public Dispatch {
 protected:
  Wheel() {
    w.Element(2, 10, 300, 400, 100, Platzhalter, Soundgruppen);
    w.Element(5, 420, 300, 20, 100, Regler, Soundgruppen);
    w.Element(75, 10, 70, 440, 150, Platzhalter, Hauptbild);
    w.Element(77, 10, 230, 440, 10, Regler, Hauptbild);
    s.Seitenmenge = Hauptbild | Soundgruppen;
    w.layout.VersatzY = 20;
  }
  ~Wheel() override { SDL_SetModState(KMOD_NONE); }
  /// One wheel event as SDL 2.26 delivers it, at a layout point.
  void Drehen(int x, int y, float rechts, float weg, SDL_Keymod mod = KMOD_NONE) {
    SDL_SetModState(mod);
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.x = static_cast<Sint32>(rechts);
    ev.wheel.y = static_cast<Sint32>(weg);
    ev.wheel.preciseX = rechts;
    ev.wheel.preciseY = weg;
    ev.wheel.mouseX = x;
    ev.wheel.mouseY = y + w.layout.VersatzY;
    EXPECT_TRUE(e.Ereignis(ev));
  }
};

TEST_F(Wheel, ScrollsTheListOrTheBarsOrStepsTheFaderUnderThePointer) {
  struct Fall {
    const char* wo;
    int x, y;
    float rechts, weg;
    SDL_Keymod mod;
    std::vector<std::string> erwartet;
  };
  const std::vector<Fall> faelle = {
      {"down over the list", 100, 350, 0, -1, KMOD_NONE, {"ListeRunter"}},
      {"two notches up over the list", 100, 350, 0, 2, KMOD_NONE, {"ListeHoch", "ListeHoch"}},
      {"up over the list's fader", 430, 350, 0, 1, KMOD_NONE, {"ListeHoch"}},
      {"Shift+down over the list", 100, 350, 0, -1, KMOD_LSHIFT, {"ListeRunter"}},
      {"sideways over the list", 100, 350, 1, 0, KMOD_NONE, {}},
      {"down over the tracks", 100, 100, 0, -1, KMOD_NONE, {"Blaettern 1"}},
      {"Shift+down over the tracks", 100, 100, 0, -1, KMOD_LSHIFT, {"Blaettern 1"}},
      {"up over the ruler", 100, 55, 0, 1, KMOD_NONE, {"Blaettern -1"}},
      {"three up over the bar fader", 100, 235, 0, 3, KMOD_NONE, {"Blaettern -3"}},
      {"right over the tracks", 100, 100, 1, 0, KMOD_NONE, {"Blaettern 1"}},
      {"two left over the tracks", 100, 100, -2, 0, KMOD_NONE, {"Blaettern -2"}},
      {"up over a fader", 620, 100, 0, 1, KMOD_NONE, {"MouseWheel 1 at 620,120", "SetRegler 7"}},
      {"right over a fader", 620, 100, 1, 0, KMOD_NONE, {"MouseWheel 1 at 620,120", "SetRegler 7"}},
      {"down where nothing is", 500, 100, 0, -1, KMOD_NONE, {"MouseWheel -1 at 500,120"}},
  };
  for (const Fall& f : faelle) {
    p.log.clear();
    Drehen(f.x, f.y, f.rechts, f.weg, f.mod);
    EXPECT_EQ(p.log, f.erwartet) << f.wo;
  }

  // While a block or a band is dragged, or the list's panel is not shown, the wheel leaves the
  // view alone; elements of a page not shown are no place of the wheel.
  p.log.clear();
  p.zugbild = true;
  Drehen(100, 100, 0, -1);
  EXPECT_THAT(p.log, ElementsAre());
  p.zugbild = false;
  s.Seitenmenge = Hauptbild;
  Drehen(100, 350, 0, -1);
  EXPECT_THAT(p.log, ElementsAre("MouseWheel -1 at 100,370"));
}

TEST_F(Wheel, ASmoothScrollAddsUpToWholeNotches) {
  // A touchpad sends fractions of a notch; each whole notch is one step of the bars, what is
  // left over counts towards the next, and a turn the other way starts afresh.
  struct Fall {
    float weg;
    int blaettern;  // the step this event makes, 0 for none
  };
  const std::vector<Fall> faelle = {
      {-0.25f, 0}, {-0.25f, 0}, {-0.25f, 0}, {-0.25f, 1},  // four quarters
      {-0.6f, 0},  {-0.6f, 1},  {-0.8f, 1},                // 0.2 carried over
      {-0.5f, 0},  {0.5f, 0},   {0.5f, -1},                // the half down is forgotten
      {-2.5f, 2},  {-0.5f, 1},                             // a fast swipe
  };
  for (size_t i = 0; i < faelle.size(); ++i) {
    p.log.clear();
    Drehen(100, 100, 0, faelle[i].weg);
    if (faelle[i].blaettern == 0)
      EXPECT_THAT(p.log, ElementsAre()) << "event " << i;
    else
      EXPECT_THAT(p.log, ElementsAre("Blaettern " + std::to_string(faelle[i].blaettern))) << "event " << i;
  }
  // Ten swipes of 0.7 to the right are seven notches, though in binary they add up a hair short.
  p.log.clear();
  for (int i = 0; i < 10; ++i) Drehen(100, 100, 0.7f, 0);
  EXPECT_EQ(p.log, std::vector<std::string>(7, "Blaettern 1"));
  // A wheel that gives whole notches only (no fine values) still scrolls.
  p.log.clear();
  SDL_Event ev{};
  ev.type = SDL_MOUSEWHEEL;
  ev.wheel.y = 1;
  ev.wheel.mouseX = 100, ev.wheel.mouseY = 120;
  EXPECT_TRUE(e.Ereignis(ev));
  EXPECT_THAT(p.log, ElementsAre("Blaettern -1"));
}

TEST_F(Dispatch, DoubleClickPreListensASampleButtonAndPagesOnTheRuler) {
  // The first press of a double click goes its own way; `vorher` sets what it left behind.
  auto doppelklick = [&](const std::function<void()>& vorher, int x = 0, int y = 0) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = x;
    ev.button.y = y;
    ev.button.clicks = 1;
    e.Ereignis(ev);
    vorher();
    p.log.clear();
    ev.button.clicks = 2;
    e.Ereignis(ev);
  };
  // The first press of the double click hit a sample button of the list.
  doppelklick([&] { p.listensample = true; });
  EXPECT_THAT(p.log, ElementsAre("Vorhoeren"));
  // A press elsewhere forgets it: a double click on the ruler's third column pages by two bars.
  p.log.clear();
  e.Form_MouseDown(1, 0, 600, 400);
  EXPECT_FALSE(p.listensample);
  doppelklick([&] { p.spalte = 3; });
  EXPECT_THAT(p.log, ElementsAre("Blaettern 2"));
  // A highlighted sample (a sound tool just made it) pre-listens too.
  doppelklick([&] { p.listenAuswahl = true; });
  EXPECT_THAT(p.log, ElementsAre("Vorhoeren"));
}

TEST_F(Dispatch, ASecondQuickPressOnTheNeighbourIsAPressOfItsOwn) {
  // Elements 79 and 80 stand side by side; the window system counted each second press as the
  // second click of a double click.
  auto druck = [&](int x, int clicks) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = x + w.layout.VersatzX;
    ev.button.y = 105 + w.layout.VersatzY;
    ev.button.clicks = static_cast<Uint8>(clicks);
    e.Ereignis(ev);
  };
  druck(15, 1);
  EXPECT_EQ(o[79].Wert, 1);
  druck(27, 2);
  EXPECT_EQ(o[80].Wert, 1) << "the neighbour is pressed, not double-clicked";
  // On the same element the second press stays the double click.
  druck(28, 3);
  p.log.clear();
  p.listensample = true;
  druck(28, 4);
  EXPECT_THAT(p.log, Contains("Vorhoeren"));
}

}  // namespace
}  // namespace zelo::input
