/*
 * Turns SDL events into the program's mouse, wheel and key handlers, which hit-test page elements
 * and pass the result on to the actions in `u_.aktionen`. `Ereignis` is the one entry point. Each
 * `Form_*` handler first checks the dialog lock, intro and first-activation state, then its `F*`
 * or `*Obj` helper walks the element table in number order. Hit tests use window coordinates minus
 * the layout offset, while the widget calls get raw window coordinates. The handlers share state
 * between calls: the last press and move positions, the hovered element, the drop target, the
 * element of the last press, the wheel remainders, the pointer deadline and the last key time.
 */
#include "input/Eingabe.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "config/Layout.h"
#include "pages/Seitensteuerung.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"

namespace zelo::input {
namespace {

using namespace zelo::pages;
namespace zp = zelo::platform;

// Used as the highest ruler column in `OKlick`, as the page-key step less three, and plus one as
// the double-click step back.
constexpr int kSichtbareTakte = 22;
// Assumes the letter key codes run on from `vbKeyA` in alphabet order: 'I' - 'A' is 8, so this is
// `vbKeyA` + 8.
constexpr int kTasteI = zp::vbKeyA + ('I' - 'A');

// Inclusive at both ends: `Zwischen(54, 45, 54)` is true.
bool Zwischen(int n, int a, int b) { return n >= a && n <= b; }

// What the wheel scrolls: the sample list with its fader and arrows; the tracks, the ruler and
// the bar scroll fader with its arrows.
constexpr int kListenflaeche[] = {2, 5, 591, 592};
// Element numbers; `AufEinem` skips any with zero width, so a hidden member of either set never
// takes the wheel.
constexpr int kTaktflaeche[] = {4, 75, 77, 589, 590};

/// Takes whole notches out of a running sum of wheel movement. A turn the other way starts
/// afresh: what a touchpad left over from the last way is not owed to this one.
int Raststufen(double& rest, float wert) {
  // A NaN or infinite value gives no notch and leaves the remainder as it was.
  if (!std::isfinite(wert)) return 0;
  // The clamp keeps the sum far inside the int range for the cast below.
  const double w = std::clamp(static_cast<double>(wert), -1000.0, 1000.0);
  if ((rest > 0 && w < 0) || (rest < 0 && w > 0)) rest = 0;
  rest += w;
  // Swipes such as 0.7 add up a hair short of a whole notch in binary.
  const double ganz = std::trunc(rest + std::copysign(1e-4, rest));
  // Keeps the signed fraction for the next call. For example, 0.7 gives 0 with 0.7 left, then
  // another 0.7 gives 1 with about 0.4 left.
  rest -= ganz;
  return static_cast<int>(ganz);
}

// Four inclusive ranges of element numbers; `OKlick` hands these to `a.mixer.KanalKnopf` and
// starts the pointer deadline.
bool IstKanalknopf(int n) {
  return Zwischen(n, 99, 114) || Zwischen(n, 116, 131) || Zwischen(n, 238, 253) || Zwischen(n, 254, 269);
}

// Maps SDL's held-button mask to the program's bit flags; several held buttons give several bits,
// and other buttons give none.
int Knopfstatus(Uint32 maske) {
  int b = 0;
  if (maske & SDL_BUTTON_LMASK) b |= zp::kLinks;
  if (maske & SDL_BUTTON_RMASK) b |= zp::kRechts;
  if (maske & SDL_BUTTON_MMASK) b |= zp::kMitte;
  return b;
}

}  // namespace

// Returns true for the five event kinds handled here and false for any other, so the caller can
// deal with the rest; the shift state is read as it was at the event.
bool Eingabe::Ereignis(const SDL_Event& e) {
  const int shift = zp::ShiftState(zp::ModsBeimEreignis());
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // As on the program's first platform, the second press of a double click arrives as
      // the double click alone.
      // A second press on another element than the first (a neighbouring switch or LED) is a
      // press of its own, however close and quick.
      {
        // The element is found in layout-relative coordinates, with `ElementUnter`'s rules (no
        // help elements, no zero-size ones, 0 for none).
        const int element = ElementUnter(e.button.x - u_.layout.VersatzX, e.button.y - u_.layout.VersatzY);
        // Only even click counts are doubles: counts 2 and 4 give a double click, count 3 a plain
        // press, so a triple click acts as double click then press.
        const bool doppelt = e.button.clicks >= 2 && e.button.clicks % 2 == 0 &&
                             e.button.button == SDL_BUTTON_LEFT && element == klickElement_;
        // Stored on every press, doubles included, so the next press is compared with this one.
        klickElement_ = element;
        if (doppelt)
          Form_DblClick();
        else
          Form_MouseDown(zp::ButtonValue(e.button.button), shift, e.button.x, e.button.y);
      }
      return true;
    case SDL_MOUSEMOTION:
      // The motion's held-button state is passed on, not the button of any earlier press.
      Form_MouseMove(Knopfstatus(e.motion.state), shift, e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONUP:
      Form_MouseUp(zp::ButtonValue(e.button.button), shift, e.button.x, e.button.y);
      return true;
    case SDL_MOUSEWHEEL: {
      // The fine values carry a touchpad's fractions; a wheel gives whole notches in both. The
      // pointer is where the wheel turned, not where the last motion left it.
      const bool fein = e.wheel.preciseX != 0 || e.wheel.preciseY != 0;
      // Horizontal and vertical amounts go separately to `Raststufen`, each with its own
      // remainder.
      Form_MouseWheel(fein ? e.wheel.preciseX : static_cast<float>(e.wheel.x),
                      fein ? e.wheel.preciseY : static_cast<float>(e.wheel.y), e.wheel.mouseX, e.wheel.mouseY);
      return true;
    }
    case SDL_KEYDOWN: {
      // The key-down handler runs before the character handler, and `Form_KeyPress` only sees
      // characters above zero.
      Form_KeyDown(zp::VbKeyCode(e.key.keysym), zp::ShiftState(e.key.keysym.mod));
      int zeichen = zp::KeyPressChar(e.key);
      if (zeichen > 0) Form_KeyPress(zeichen);
      return true;
    }
    default:
      return false;
  }
}

// The element must also belong to one of the pages in the current page mask. With X=10, Breite=5
// the hit columns are 10 to 14; with Y=20, Hoehe=5 the rows are 20 to 25.
bool Eingabe::Getroffen(int n, int x, int y) const {
  const ObjektStruct& e = u_.objekte[n];
  // The right edge is outside, the bottom edge inside.
  return (e.Seiten & u_.seiten.Seitenmenge) != 0 && x >= e.X && x < e.X + e.Breite && y >= e.Y &&
         y <= e.Y + e.Hoehe;
}

// The lowest-numbered match wins. The upper bound is capped at `kElemente` - 1 so a large
// `Hoechste` cannot index past the table.
int Eingabe::ElementUnter(int x, int y) const {
  const int letzte = std::min(u_.objekte.Hoechste, kElemente - 1);
  for (int n = 1; n <= letzte; ++n) {
    const ObjektStruct& o = u_.objekte[n];
    if (o.Breite > 0 && o.Hoehe > 0 && o.Typ != Help && Getroffen(n, x, y)) return n;
  }
  return 0;
}

// A pointer move since the last call only records the new spot and time and returns 0. Help shows
// once the pointer has rested at least `kHilfeRuhe` ms, no key for more than that, no left button
// and no popup. `lx`/`ly` are written only when the search runs.
int Eingabe::Hilfeelement(bool linkeTaste, int& lx, int& ly) {
  const uint32_t jetzt = u_.uhr.Millis();
  if (LetzteMoveX != hilfeX_ || LetzteMoveY != hilfeY_) {
    hilfeX_ = LetzteMoveX;
    hilfeY_ = LetzteMoveY;
    hilfeSeit_ = jetzt;
    return 0;
  }
  // Unsigned millisecond differences stay right across a wrap of the clock.
  if (jetzt - hilfeSeit_ < kHilfeRuhe || jetzt - Tastenzeit <= kHilfeRuhe || linkeTaste || Popup()) return 0;
  lx = LetzteMoveX - u_.layout.VersatzX;
  ly = LetzteMoveY - u_.layout.VersatzY;
  // Only help elements count here, the ones `ElementUnter` skips; the first in number order is
  // returned.
  const int letzte = std::min(u_.objekte.Hoechste, kElemente - 1);
  for (int n = 1; n <= letzte; ++n) {
    if (u_.objekte[n].Typ == Help && Getroffen(n, lx, ly)) return n;
  }
  return 0;
}

// True while the info picture or the sampi is showing; several handlers skip keyboard, matrix and
// help work then.
bool Eingabe::Popup() { return u_.seiten.PopupBildSichtbar || u_.aktionen.transport.SampiSichtbar(); }

// Strictly below the middle: with `Hoehe` 600, `ly` 300 is still the upper half.
bool Eingabe::UnterHalb(int ly) const { return ly > u_.layout.Hoehe / 2; }

// Any listed element with a width that is hit counts, using `Getroffen`'s page mask and edges.
bool Eingabe::AufEinem(std::span<const int> elemente, int x, int y) const {
  return std::any_of(elemente.begin(), elemente.end(),
                     [&](int n) { return u_.objekte[n].Breite > 0 && Getroffen(n, x, y); });
}

// 0 stands for no element and is skipped.
void Eingabe::WiederherstelleFeld(int n) {
  if (n > 0) u_.seiten.Ausblenden(n);
}

// Only while playing. The deadline is moved later, never earlier; the signed cast of the
// difference compares correctly across clock wrap. For example, a deadline of 5000 with now 1000
// and `zeit` 7000 becomes 8000.
void Eingabe::TriggerMaus(uint32_t zeit) {
  if (!u_.aktionen.transport.Spielt()) return;
  uint32_t bis = u_.uhr.Millis() + zeit;
  if (Zeigerfrist == 0 || static_cast<int32_t>(bis - Zeigerfrist) > 0) Zeigerfrist = bis;
}

// ---- Mouse down ------------------------------------------------------------------------------

void Eingabe::Form_MouseDown(int button, int shift, int x, int y) {
  Aktionen& a = u_.aktionen;
  // The pending tempo question runs before the lock check, so it can still run while input is
  // locked.
  a.dialoge.TempoFrageAusfuehren();
  if (a.dialoge.Eingabesperre()) return;
  FMouseDown(button, shift, x, y);
}

// The order is fixed: close help, drop the intro (which eats the press), close external dialogs
// and popups, then give the widgets, special editors, effect keyboard and matrix LEDs the press
// before the page elements and the arrangement.
void Eingabe::FMouseDown(int button, int shift, int x, int y) {
  Aktionen& a = u_.aktionen;
  Seitensteuerung& s = u_.seiten;
  if (a.dialoge.HilfebildSichtbar()) a.dialoge.HilfeVerbergen();
  if (a.programm.IntroFlag()) {
    a.programm.IntroLoeschen();
    return;
  }
  if (a.dialoge.ExternerDialogOffen()) a.dialoge.DLG_CloseExternal();
  // Remembers that the info picture was open at the press, so a press on element 7 then does not
  // call `InfoBild` a second time in `OKlick`.
  infoVerborgen_ = s.PopupBildSichtbar;
  if (s.PopupBildSichtbar)
    s.InfoBild();
  else
    a.transport.SampiAus();
  a.arrangement.LinealspalteLoeschen();
  Abwurfziel = 0;
  a.arrangement.LoeschzielMarkieren(false);
  // From here `lx`/`ly` are layout-relative while `x`/`y` stay window coordinates for the widget
  // calls.
  const int lx = x - u_.layout.VersatzX, ly = y - u_.layout.VersatzY;
  LetzteDownX = lx;
  LetzteDownY = ly;
  // Raw (0,0) presses are dropped here.
  if (a.programm.ErsteAktivierungOffen() || a.arrangement.ZugLoslassenGesperrt() || (x == 0 && y == 0)) return;

  // A nonzero result from `SetRegler` means a fader took the press; the eraser mode then ends and
  // nothing else sees it.
  if (a.mixer.SetRegler(a.widgets.MouseDown(button, shift, x, y)) != 0) {
    a.arrangement.RadiererEnde();
    return;
  }
  if (s.SeiteAktiv(Hauptbild) && a.widgets.SEMouseDown(button, shift, x, y)) return;
  a.transport.SofortAus("quickRegler");
  if (s.SeiteAktiv(Effect)) {
    int taste = a.widgets.TastaturMouseDown(button, shift, x, y);
    // Bit 0x8000 set means no key of the effect keyboard was hit; the press then falls through.
    if (!(taste & 0x8000)) {
      letzteTaste_ = taste;
      a.effekte.EffektPlay("alt");
      return;
    }
  }
  if (s.SeiteAktiv(Matrix)) {
    int led = a.widgets.MatrixMouseDown(button, shift, x, y);
    if (led >= 0) {
      a.werkzeuge.MatrixPlay("led", led);
      return;
    }
  }
  // A press taken by a page element stops here; otherwise the arrangement click still runs on the
  // arrangement pages.
  if (MausDownObj(button, shift, lx, ly)) return;
  if (s.SeiteAktiv(Hauptbild) || s.SeiteAktiv(Matrix) || (s.SeiteAktiv(Soundgruppen) && UnterHalb(ly)))
    a.arrangement.ArrangementKlick(button, shift, lx, ly);
  // Not returned on earlier: a non-left press with a list selection opens the sample menu even
  // after an arrangement click.
  if (a.bibliothek.ListenAuswahl() && button != zp::kLinks) {
    a.bibliothek.SampleKontextmenue(x, y);
    a.bibliothek.GruppenknoepfeZeigen();
  }
}

// Takes layout-relative coordinates. Special elements under the pointer all get their action and
// the loop goes on, while the first other button hit ends the loop. Returns true when the press is
// used up.
bool Eingabe::MausDownObj(int button, int shift, int x, int y) {
  Aktionen& a = u_.aktionen;
  Seitensteuerung& s = u_.seiten;
  Objekte& o = u_.objekte;
  if (a.bibliothek.GruppenknoepfeNeuZeichnen() && s.SeiteAktiv(Soundgruppen)) a.bibliothek.GruppenknoepfeZeigen();
  bool verbraucht = false;
  bool gedrueckt = false;
  const int letzte = std::min(o.Hoechste, kElemente - 1);
  for (int n = 1; n <= letzte && !gedrueckt; ++n) {
    const int16_t typ = o[n].Typ;
    if (!(typ == RollOverButton || typ == OnOffRollOverButton || typ == OnOffButton || typ == Button ||
          typ == RadioButton || typ == Special))
      continue;
    if (!Getroffen(n, x, y)) continue;
    // A hit on element 4 alone does not use the press up, so the arrangement click handlers below
    // still run after it.
    if (n != 4) verbraucht = true;
    if (typ == Special) {
      // Every special element under the pointer receives the click.
      OKlick(n, button, shift, x, y);
      continue;
    }
    gedrueckt = true;
    LetztesElement = n;
    ObjektStruct& e = o[n];
    switch (typ) {
      case RollOverButton:
        // Element 27 gets no pressed picture, but still its value and action.
        if (n != 27) s.EinblendenDruck(n);
        e.Wert = 1;
        break;
      case OnOffRollOverButton:
        if (e.Wert == 1) {
          s.Ausblenden(n);
          e.Wert = 0;
        } else {
          if (n != 27) s.EinblendenDruck(n);
          e.Wert = 1;
        }
        break;
      case OnOffButton:
        if (e.Wert == 1) {
          s.Ausblenden(n);
          e.Wert = 0;
        } else {
          s.EinblendenAktiv(n);
          e.Wert = 1;
        }
        break;
      default:  // Button, RadioButton: the action switches the radio partners off
        s.EinblendenAktiv(n);
        e.Wert = 1;
        break;
    }
    // Clears the hover so a later move off the button does not restore its picture over the
    // pressed one.
    if (Hoverelement == n) Hoverelement = 0;
    OKlick(n, button, shift, x, y);
  }
  if (!gedrueckt) {
    // The scroll arrows answer on any page, their right and bottom edges included.
    for (int n : {589, 590, 591, 592}) {
      const ObjektStruct& e = o[n];
      // Unlike `Getroffen`, this test ignores the page mask and takes the right and bottom edges.
      if (x >= e.X && x <= e.X + e.Breite && y >= e.Y && y <= e.Y + e.Hoehe && e.Breite > 0) {
        OKlick(n, button, shift, x, y);
        verbraucht = true;
      }
    }
  }
  if (verbraucht) return true;
  // The arrangement area: block, context, bar and drum-text clicks, in this order.
  if (a.arrangement.SampleKlick(button, shift, x, y)) return true;
  if (a.arrangement.KontextKlick(button, shift, x, y)) return true;
  // Bar and drum-text hits return false so that `FMouseDown` goes on to `ArrangementKlick`; a
  // nonzero drum-text result counts as used.
  if (a.arrangement.TaktKlick(button, shift, x, y)) return false;
  if (a.arrangement.DrumTextKlick(button, shift, x, y) == 0) return false;
  return true;
}

// ---- Mouse move ------------------------------------------------------------------------------

void Eingabe::Form_MouseMove(int button, int shift, int x, int y) {
  // While playing, moves keep the engine pointer cycling until the deadline.
  if (Zeigerfrist != 0) {
    // Before the deadline each move sets the engine pointer to 1 then 0; once it has passed, the
    // pointer is left at 1 and the deadline cleared.
    if (static_cast<int32_t>(u_.uhr.Millis() - Zeigerfrist) < 0) {
      u_.engine.ASetCur(1);
      u_.engine.ASetCur(0);
    } else {
      u_.engine.ASetCur(1);
      Zeigerfrist = 0;
    }
  }
  FMouseMove(button, shift, x, y);
}

// The stored move position is in window coordinates; `Hilfeelement` takes the layout offset off
// itself. A locked view returns before storing it.
void Eingabe::FMouseMove(int button, int shift, int x, int y) {
  Aktionen& a = u_.aktionen;
  Seitensteuerung& s = u_.seiten;
  if (a.arrangement.AnsichtGesperrt()) return;
  // A move with no button closes the sampi unless it was opened from the info picture.
  if (a.transport.SampiSichtbar() && !a.transport.SampiVomInfobild() && button == 0) a.transport.SampiAus();
  LetzteMoveX = x;
  LetzteMoveY = y;
  const int lx = x - u_.layout.VersatzX, ly = y - u_.layout.VersatzY;
  if (s.SeiteAktiv(Hauptbild)) {
    // Values changed by the special editor are taken over as not final (false); the release passes
    // true.
    if (a.widgets.SEMouseMove(button, shift, x, y)) {
      a.arrangement.EditorWerteUebernehmen(false);
      return;
    }
    a.arrangement.ArrangementBewegen(button, shift, lx, ly);
  } else if (s.SeiteAktiv(Matrix) || (s.SeiteAktiv(Soundgruppen) && UnterHalb(ly))) {
    a.arrangement.ArrangementBewegen(button, shift, lx, ly);
  }
  if (a.programm.ErsteAktivierungOffen() || !s.HauptansichtBereit) return;
  if (s.SeiteAktiv(Effect) && !Popup()) {
    int taste = a.widgets.TastaturMouseMove(button, shift, x, y);
    if (taste >= 0) {
      // The effect is replayed only when the key under the pointer changes or playback has
      // stopped, so a drag within one key does not restart it.
      if (taste != letzteTaste_ || !a.effekte.EffektSpielt()) a.effekte.EffektPlay("alt");
      letzteTaste_ = taste;
      return;
    }
  }
  if (!Popup() && s.SeiteAktiv(Matrix)) {
    int led = a.widgets.MatrixMouseMove(button, shift, x, y);
    if (led >= 0) {
      a.werkzeuge.MatrixPlay("led", led);
      return;
    }
  }
  // Fader drags need the left button; a fader that takes the move stops hover and drag-picture
  // handling.
  if ((button & zp::kLinks) && a.mixer.SetRegler(a.widgets.MouseMove(button, shift, x, y)) != 0) return;
  MausMoveObj(button, shift, lx, ly);
  // Reached on every move not returned on above, so the drag picture follows the pointer.
  a.arrangement.ZugbildBewegen(lx, ly);
}

// Only the first rollover button under the pointer counts. Staying on the hovered one changes
// nothing, and leaving all of them restores the last hovered picture.
void Eingabe::MausMoveObj(int button, int shift, int x, int y) {
  Objekte& o = u_.objekte;
  const int letzte = std::min(o.Hoechste, kElemente - 1);
  for (int n = 1; n <= letzte; ++n) {
    const int16_t typ = o[n].Typ;
    if ((typ != RollOverButton && typ != OnOffRollOverButton) || !Getroffen(n, x, y)) continue;
    if (n != Hoverelement) {
      WiederherstelleFeld(Hoverelement);
      Hoverelement = 0;
      // A button that is switched on does not light on hover.
      if (o[n].Wert == 0) {
        Hoverelement = n;
        u_.seiten.EinblendenAktiv(n);
      }
    }
    return;
  }
  WiederherstelleFeld(Hoverelement);
  Hoverelement = 0;
}

// ---- Mouse up --------------------------------------------------------------------------------

void Eingabe::Form_MouseUp(int button, int shift, int x, int y) {
  if (u_.aktionen.dialoge.Eingabesperre()) return;
  FMouseUp(button, shift, x, y);
}

// A `MouseUp` result of -1 means no widget took the release; only then do page elements, the
// editors and the arrangement see it.
void Eingabe::FMouseUp(int button, int shift, int x, int y) {
  Aktionen& a = u_.aktionen;
  Seitensteuerung& s = u_.seiten;
  if (a.programm.ErsteAktivierungOffen() || a.programm.IntroFlag()) return;
  const int lx = x - u_.layout.VersatzX, ly = y - u_.layout.VersatzY;
  const int32_t handle = a.widgets.MouseUp(button, shift, x, y);
  if (handle == -1) {
    if (MausUpObj(button, shift, lx, ly)) return;
    if (s.SeiteAktiv(Hauptbild)) {
      if (a.widgets.SEMouseUp(button, shift, x, y)) {
        a.arrangement.EditorWerteUebernehmen(true);
        a.arrangement.SpurenZeichnen();
      } else {
        a.arrangement.ArrangementLoslassen(button, shift, lx, ly);
      }
    } else if (s.SeiteAktiv(Matrix) || (s.SeiteAktiv(Soundgruppen) && UnterHalb(ly))) {
      a.arrangement.ArrangementLoslassen(button, shift, lx, ly);
    }
    // The drop and the hiding of the drag picture happen after the element and arrangement
    // release, unless release is blocked.
    if (!a.arrangement.ZugLoslassenGesperrt() && s.HauptansichtBereit) {
      a.arrangement.SampleAbwurf(lx, ly, shift);
      a.arrangement.ZugbildVerbergen();
    }
    return;
  }
  // Releasing the quick fader closes it and redraws the special editor.
  if (handle == a.widgets.QuickRegler()) {
    a.programm.ZeigeWindow();
    a.widgets.QuickReglerSchliessen();
    a.widgets.SEDraw();
  }
}

// Every button under the pointer gets `OUpKlick`, but only the first one hit springs back, and
// only when it is momentary and on. With no button hit, element 0 stands for a drop on the empty
// area. Returns true if any call did.
bool Eingabe::MausUpObj(int button, int shift, int x, int y) {
  Objekte& o = u_.objekte;
  bool verbraucht = false, erstes = true;
  const int letzte = std::min(o.Hoechste, kElemente - 1);
  for (int n = 1; n <= letzte; ++n) {
    const int16_t typ = o[n].Typ;
    if (!(typ == RollOverButton || typ == Button || typ == OnOffRollOverButton || typ == OnOffButton)) continue;
    if (!Getroffen(n, x, y)) continue;
    if (erstes && (typ == RollOverButton || typ == Button) && o[n].Wert != 0) {
      // A momentary button springs back on release.
      LetztesElement = n;
      u_.seiten.Ausblenden(n);
      o[n].Wert = 0;
      if (Hoverelement == n) Hoverelement = 0;
    }
    erstes = false;
    if (OUpKlick(n, button, shift, x, y)) verbraucht = true;
  }
  if (erstes) verbraucht = OUpKlick(0, button, shift, x, y);
  return verbraucht;
}

// ---- Wheel -----------------------------------------------------------------------------------

void Eingabe::Form_MouseWheel(float rechts, float weg, int x, int y) {
  Aktionen& a = u_.aktionen;
  // Both remainders are updated before the checks below, so notches turned while input is blocked
  // are used up, not saved.
  const int nachRechts = Raststufen(radRestX_, rechts);
  const int nachOben = Raststufen(radRestY_, weg);
  if (nachRechts == 0 && nachOben == 0) return;
  if (a.programm.IntroFlag() || a.programm.ErsteAktivierungOffen() || !u_.seiten.HauptansichtBereit) return;
  if (a.dialoge.Eingabesperre() || a.dialoge.ModalesWerkzeug()) return;
  // A dragged block or band keeps the view it was picked up on.
  if (a.arrangement.AnsichtGesperrt() || a.arrangement.ZugbildSichtbar() || a.arrangement.ZugRechteckSichtbar())
    return;
  const int lx = x - u_.layout.VersatzX, ly = y - u_.layout.VersatzY;
  if (AufEinem(kListenflaeche, lx, ly)) {
    // Row by row, as the arrows scroll it: the fader follows and the list is laid out anew.
    for (int i = 0; i < nachOben; ++i) a.bibliothek.ListeHoch();
    for (int i = 0; i > nachOben; --i) a.bibliothek.ListeRunter();
  } else if (AufEinem(kTaktflaeche, lx, ly)) {
    // Towards the user or to the right shows later bars; the fader and the ruler follow.
    if (nachRechts != nachOben) a.arrangement.Blaettern(nachRechts - nachOben);
  } else {
    // Elsewhere the sum of both directions goes to the widget under the pointer, in window
    // coordinates.
    a.mixer.SetRegler(a.widgets.MouseWheel(nachOben + nachRechts, x, y));
  }
}

// ---- Element actions -------------------------------------------------------------------------

bool Eingabe::OKlick(int n, int button, int shift, int x, int y) {
  Aktionen& a = u_.aktionen;
  Seitensteuerung& s = u_.seiten;
  Objekte& o = u_.objekte;
  // Invalid numbers do nothing and return false; element 0 passes without resetting the pointer or
  // the eraser.
  if (!Objekte::Gueltig(n)) return false;
  if (n != 0) {
    a.programm.NormalZeiger();
    if (n != 23) a.arrangement.RadiererEnde();  // the eraser button itself sees the mode as it was
  }
  Abwurfziel = 0;
  // Only clears the value; the caller or the scene switch handles the picture.
  auto aus = [&](int e) { o[e].Wert = 0; };

  if (n == 4) {
    const ObjektStruct& lineal = o[4];
    const size_t ai = static_cast<size_t>(std::clamp<int>(u_.layout.Aufloesungsindex, 0, 12));
    const int links = lineal.X + u_.fonttabelle[1][ai].XVersatz;
    const int ppt = std::max(u_.masse.PixelProTakt, 1);
    // Turns the click into a ruler column from 1 to 22. With `links` 100 and 50 pixels per bar,
    // x=260 gives 160/50+1 = column 4; left of `links` gives 1. The minimum of 1 pixel per bar
    // prevents division by zero.
    const int spalte = x < links ? 1 : std::min((x - links) / ppt + 1, kSichtbareTakte);
    a.transport.LinealKlick(spalte);
  } else if (n == 7) {
    if (!infoVerborgen_) s.InfoBild();
    infoVerborgen_ = false;
    o[7].Wert = 12;
  } else if (n == 9) {
    // Read before the scene switch changes the active page; the stretch page is activated again
    // with 2 afterwards only if it was showing and 9 is now on.
    const bool stretchZu = s.SeiteAktiv(Timestretch) && o[9].Wert;
    s.SzeneAktivieren("Padbild", 0);
    aus(11), aus(13);
    if (stretchZu) s.SzeneAktivieren("TimeStretchbild", 2);
  } else if (n == 11) {
    const bool stretchZu = s.SeiteAktiv(Timestretch) && o[11].Wert;
    s.SzeneAktivieren("Matrixbild", 0);
    aus(9), aus(13);
    if (stretchZu) s.SzeneAktivieren("TimeStretchbild", 2);
  } else if (n == 13) {
    s.SzeneAktivieren("Effektbild", 0);
    aus(11), aus(9);
    if (o[13].Wert && !a.effekte.EffektSampleGewaehlt()) {
      s.SzeneAktivieren("Mixerbild", 2);
      s.SzeneAktivieren("TimeStretchbild", 2);
    }
  } else if (n == 15) {
    s.SzeneAktivieren("TimeStretchbild", 0);
    if (!s.SeiteAktiv(Hauptbild) && o[15].Wert) s.SzeneAktivieren("Hauptbild", 2);
    if (o[15].Wert) a.werkzeuge.StretchStarten();
  } else if (n == 17) {
    s.SzeneAktivieren("Mixerbild", 0);
    if (s.SeiteAktiv(Matrix) && o[17].Wert) s.SzeneAktivieren("Hauptbild", 2);
  } else if (n == 19) {
    // The value is cleared before the modal disk menu runs, and the picture hidden after it.
    aus(19);
    a.programm.Sanduhr();
    a.arrangement.RadiererEnde();
    s.BlendFertig();
    a.dialoge.ExternerDialogMarkieren();
    a.transport.AllStop("Normal");
    // The menu is placed in window coordinates, so the layout offset is added back.
    a.dialoge.DiskMenue(x + u_.layout.VersatzX, y + u_.layout.VersatzY);
    s.Ausblenden(19);
    a.programm.ZeigeWindow();
  } else if (n == 21) {
    aus(21);
    s.SzeneAktivieren("Hauptbild", 2);
    aus(13);
    a.disk.NeuerMix();
    s.Ausblenden(21);
  } else if (n == 23) {
    a.arrangement.RadiererUmschalten();
  } else if (n == 27 || n == 69) {
    a.programm.EndeMeldung(n);
  } else if (n == 29) {
    a.transport.LoopUmschalten();
  } else if (n == 31) {
    a.transport.ZumAnfang();
  } else if (n == 33 || n == 590) {
    a.arrangement.Scrollen(-1);
  } else if (n == 39 || n == 589) {
    a.arrangement.Scrollen(1);
  } else if (n == 591) {
    a.bibliothek.ListeHoch();
  } else if (n == 592) {
    a.bibliothek.ListeRunter();
  } else if (n == 35 || n == 670) {
    a.transport.Stop();
    if (s.SeiteAktiv(Matrix)) {
      a.werkzeuge.GeneratorAufnahmeBeenden();
      aus(11);
      s.SzeneAktivieren("Hauptbild", 2);
    }
  } else if (n == 37) {
    a.transport.PlayStop();
  } else if (n == 41) {
    a.transport.ZumEnde();
  } else if (n == 43) {
    a.werkzeuge.AufnahmeUmschalten();
  } else if (Zwischen(n, 45, 54) || Zwischen(n, 230, 235)) {
    (n >= 230 ? Gruppenknopf2 : Gruppenknopf) = n;
    a.bibliothek.AktiviereGruppe(n);
  } else if (n == 65) {
    s.BlendFertig();
    a.transport.AllStop("Normal");
    a.dialoge.HilfePrompt();
    s.Ausblenden(65);
    aus(65);
  } else if (n == 67) {
    a.programm.Minimieren();
    s.Ausblenden(67);
    aus(67);
  } else if (Zwischen(n, 79, 95)) {
    // The recording track selectors are a radio group: the one selected before goes out.
    for (int k = 79; k <= 95; ++k) {
      if (k != n && o[k].Wert != 0) {
        s.Ausblenden(k);
        o[k].Wert = 0;
      }
    }
    // Element 79 gives track 0, 94 gives 15 and 95 gives 16.
    a.werkzeuge.AufnahmeSpur(n == 95 ? 16 : n - 79);
  } else if (IstKanalknopf(n)) {
    a.mixer.KanalKnopf(n);
    // Keeps the engine pointer cycling for 7000 ms of moves while playing.
    TriggerMaus(7000);
  } else if (Zwischen(n, 220, 222)) {
    a.werkzeuge.DrumSchalter(n);
  } else if (n == 236 || n == 348 || n == 351 || n == 688) {
    a.werkzeuge.GeneratorAktion(n);
    aus(11), aus(13);
    s.SzeneAktivieren("Hauptbild", 2);
  } else if (n == 306) {
    s.SzeneAktivieren("Mixerbild", 2);
  } else if (n == 311) {
    s.SzeneAktivieren("TimeStretchbild", 2);
  } else if (n == 308 || n == 309 || Zwischen(n, 312, 314)) {
    a.werkzeuge.StretchAktion(n);
  } else if (Zwischen(n, 354, 358) || n == 378) {
    a.effekte.EffektSchalter(n);
  } else if (n == 380) {
    a.effekte.EffektSpeichern();
  } else if (Zwischen(n, 662, 669) || Zwischen(n, 671, 686)) {
    a.werkzeuge.GeneratorAktion(n);
  } else {
    // Unhandled numbers return false; `MausDownObj` ignores the result.
    return false;
  }
  return true;
}

// `sample` is always set to the main list sample. Returns false with a message (texts 212 and 213)
// when `SampleBereich` gives 2, and true otherwise.
bool Eingabe::Abwurfsample(int& sample) {
  sample = u_.aktionen.bibliothek.Hauptnummer();
  if (u_.aktionen.bibliothek.SampleBereich(sample) != 2) return true;
  zp::MessageRequest m{u_.texte[212], u_.texte[213], zp::Buttons::OK, zp::Icon::Exclamation, 1};
  u_.dialoge.MessageBox(m);
  return false;
}

// Opens the effect page when it is not showing, marking element 13 on, then plays the new sample.
void Eingabe::EffektsampleAbwurf(int sample) {
  Aktionen& a = u_.aktionen;
  a.effekte.EffektSampleSetzen(sample);
  u_.seiten.Textanzeige("EffektSample", a.bibliothek.SampleNameVoll(sample));
  if (!u_.seiten.SeiteAktiv(Effect)) {
    u_.objekte[13].Wert = 1;
    u_.seiten.SzeneAktivieren("Effektbild", 0);
  }
  a.effekte.EffektPlay("neu");
}

bool Eingabe::OUpKlick(int n, int button, int shift, int x, int y) {
  Aktionen& a = u_.aktionen;
  Seitensteuerung& s = u_.seiten;
  Objekte& o = u_.objekte;
  if (a.dialoge.HilfebildSichtbar()) a.dialoge.HilfeVerbergen();
  // Sets `Hochzeit` to one second after this release.
  Hochzeit = u_.uhr.Millis() + 1000;
  // The old drop target's picture is hidden only when there is one and it differs; a zero target
  // stays zero.
  if (Abwurfziel != 0 && Abwurfziel != n) {
    s.Ausblenden(Abwurfziel);
    Abwurfziel = n;
  }
  const bool zug = a.arrangement.ZugbildSichtbar();
  // A drop on a tool button ends the drag: its picture must not stay over the page it opens.
  if (zug && (n == 9 || n == 11 || n == 13 || n == 15)) a.arrangement.ZugbildVerbergen();
  int sample = 0;
  switch (n) {
    case 15:
      // Tool buttons take a release only during a drag; otherwise false leaves it unused.
      if (!zug) return false;
      if (Abwurfsample(sample)) a.werkzeuge.StretchLaden(sample);
      return true;
    case 11: {
      if (!zug) return false;
      sample = a.bibliothek.Hauptnummer();
      a.werkzeuge.GeneratorQuelle(sample);
      std::string name = platform::TrimSpaces(a.bibliothek.SampleNameVoll(sample));
      // Names over 20 characters are cut: a 25-character name shows as "[" plus its first 20 and
      // "...]".
      s.Textanzeige("HyperSample", name.size() > 20 ? "[" + name.substr(0, 20) + "...]" : "[" + name + "]");
      if (!s.SeiteAktiv(Matrix)) {
        o[11].Wert = 1;
        s.SzeneAktivieren("Matrixbild", 0);
      }
      return true;
    }
    case 9:
      if (!zug) return false;
      a.werkzeuge.PadAbwurf(a.bibliothek.Hauptnummer());
      return true;
    case 13:
      if (!zug) return false;
      if (Abwurfsample(sample)) EffektsampleAbwurf(sample);
      return true;
    case 25:
      a.arrangement.LoeschzielMarkieren(true);
      return false;
    case 7:
      o[7].Wert = 3;
      s.EinblendenDruck(7);
      return false;
    // A drop on no button. The stretch check needs the picture below element 315 and between
    // groups 45 and 51. The effect check needs the picture still visible, so after a stretch drop
    // hides it that check is skipped.
    case 0: {
      if (!zug) return false;
      bool behandelt = false;
      int bx = 0, by = 0;
      a.arrangement.ZugbildPosition(bx, by);
      const ObjektStruct &e315 = o[315], &e45 = o[45], &e51 = o[51];
      if (s.SeiteAktiv(Timestretch) && by > e315.Y && bx > e45.X + e45.Breite && bx < e51.X) {
        a.arrangement.ZugbildVerbergen();
        a.transport.AllStop("Normal");
        if (Abwurfsample(sample)) a.werkzeuge.StretchLaden(sample);
        behandelt = true;
      }
      if (s.SeiteAktiv(Effect) && a.arrangement.ZugbildSichtbar() && y < e45.Y - u_.masse.Spurhoehe) {
        a.arrangement.ZugbildVerbergen();
        if (Abwurfsample(sample)) EffektsampleAbwurf(sample);
        behandelt = true;
      }
      return behandelt;
    }
    default:
      return false;
  }
}

// ---- Keys ------------------------------------------------------------------------------------

void Eingabe::Druecke(int n) {
  u_.seiten.EinblendenAktiv(n);
  OKlick(n);
  u_.seiten.Ausblenden(n);
}

void Eingabe::Form_KeyDown(int taste, int shift) {
  // Kept for `Form_KeyPress`, which gets only the character and reads Shift from here.
  tastenShift_ = shift;
  Aktionen& a = u_.aktionen;
  Seitensteuerung& s = u_.seiten;
  Objekte& o = u_.objekte;
  // Left and right keep going, as they step the generator preset below.
  if (a.werkzeuge.GeneratorNimmtAuf() && taste != zp::vbKeyLeft && taste != zp::vbKeyRight) {
    // Any key ends a generator recording and keeps what was recorded.
    u_.engine.REffekt("RecordAus", 0);
    a.transport.AllStop("Taste");
    u_.engine.ADSoff();
    a.werkzeuge.GeneratorAufnahmeBeenden();
    Gruppenknopf = 53;
    a.bibliothek.AktiviereGruppe(53);
    s.SzeneAktivieren("Hauptbild", 2);
    return;
  }
  a.transport.SofortAus("quickregler");
  a.dialoge.TempoFrageAusfuehren();
  if (a.dialoge.Eingabesperre()) return;
  if (a.programm.Beendet()) {
    a.programm.ProzessEnde();
    return;
  }
  if (a.transport.SampiSichtbar()) a.transport.SampiAus();
  if (a.programm.IntroFlag()) {
    a.programm.IntroLoeschen();
    return;
  }
  if (a.dialoge.HilfebildSichtbar()) a.dialoge.HilfeVerbergen();
  // This time lets `Hilfeelement` hold back help after a key.
  Tastenzeit = u_.uhr.Millis();

  if (taste == zp::vbKeyEscape || (taste == zp::vbKeyF4 && (shift & zp::kAlt))) {
    a.programm.EndeMeldung(0);
    return;
  }
  if (a.arrangement.ZugRechteckSichtbar()) return;
  if (taste == zp::vbKeySpace) {
    if (!s.HauptansichtBereit) return;
    // Anything playing, recording or sounding is stopped through element 35; otherwise Space
    // presses Play or, on the matrix page, triggers element 671 with its value set.
    const bool laeuft = a.werkzeuge.NimmtAuf() || a.transport.Spielt() || a.werkzeuge.WerkzeugKlingt() || a.effekte.EffektSpielt();
    if (laeuft) {
      s.ZeigeAktiv(35);
      s.BlendFertig();
      OKlick(35);
      s.Ausblenden(35);
    } else if (!s.SeiteAktiv(Matrix)) {
      Druecke(37);
    } else {
      o[671].Wert = 1;
      OKlick(671);
    }
    return;
  }
  if (taste == zp::vbKeyF1) {
    OKlick(65);
    return;
  }
  if (taste == kTasteI && (shift & (zp::kShift | zp::kCtrl | zp::kAlt))) {
    a.transport.AllStop("Normal");
    a.disk.Import();
    return;
  }

  // Every key that reaches this point ends the eraser mode.
  a.arrangement.RadiererEnde();
  if (!s.HauptansichtBereit || a.dialoge.ModalesWerkzeug()) return;
  switch (taste) {
    case zp::vbKeyRight:
    case zp::vbKeyLeft: {
      const int richtung = taste == zp::vbKeyRight ? 1 : -1;
      if (s.SeiteAktiv(Matrix)) {
        a.werkzeuge.GeneratorPreset(richtung);
      } else {
        a.arrangement.ScrollWiederholungZuruecksetzen();
        Druecke(richtung > 0 ? 39 : 33);
      }
      break;
    }
    case zp::vbKeyHome:
      Druecke(31);
      break;
    case zp::vbKeyEnd:
      Druecke(41);
      break;
    case zp::vbKeyUp:
      a.bibliothek.ListeHoch();
      break;
    case zp::vbKeyDown:
      a.bibliothek.ListeRunter();
      break;
    case zp::vbKeyClear:
      if (a.transport.Spielt()) {
        a.arrangement.AufSpielpositionScrollen();
        a.arrangement.SpurenZeichnen();
      }
      break;
    case zp::vbKeyPageDown:
      // Page keys move 19 bars, three fewer than `kSichtbareTakte`.
      a.arrangement.Blaettern(kSichtbareTakte - 3);
      break;
    case zp::vbKeyPageUp:
      a.arrangement.Blaettern(-(kSichtbareTakte - 3));
      break;
    case zp::vbKeyBack:
    case zp::vbKeyDelete:
      // Any modifier held blocks deletion.
      if (shift != 0) break;
      if (a.bibliothek.ListenAuswahl() && s.SeiteAktiv(Soundgruppen)) {
        a.bibliothek.SampleLoeschen();
      } else if (s.SeiteAktiv(Hauptbild) || s.SeiteAktiv(Matrix)) {
        a.transport.AllStop("Normal");
        zp::MessageRequest m{u_.texte[66], u_.texte[67], zp::Buttons::YesNo, zp::Icon::Exclamation, 1};
        if (u_.dialoge.MessageBox(m) == zp::Answer::Yes) {
          // The undo state is saved only after a yes (texts 66 and 67), then the marked blocks are
          // deleted.
          a.disk.UndoSichern();
          a.arrangement.MarkierteLoeschen();
          a.arrangement.SpurenZeichnen();
        }
      }
      break;
    default:
      break;
  }
}

void Eingabe::Form_KeyPress(int zeichen) {
  Aktionen& a = u_.aktionen;
  if (!u_.seiten.HauptansichtBereit || a.arrangement.ZugRechteckSichtbar() || a.dialoge.ModalesWerkzeug()) return;
  // Tab is ignored while playing.
  if (zeichen == '\t' && a.transport.Spielt()) return;
  // Wraps an edit in the hourglass cursor and a track redraw.
  auto bearbeiten = [&](auto&& befehl) {
    a.programm.Sanduhr();
    befehl();
    a.arrangement.SpurenZeichnen();
    a.programm.NormalZeiger();
  };
  // Characters 1 to 26 are the ASCII control codes of Ctrl plus a letter: 14 is Ctrl+N, 4 Ctrl+D,
  // 5 Ctrl+E, 15 Ctrl+O, 24 Ctrl+X, 26 Ctrl+Z, 1 Ctrl+A, 2 Ctrl+B, 3 Ctrl+C, 22 Ctrl+V.
  switch (zeichen) {
    case 14:
      a.transport.AllStop("Normal");
      a.disk.NeuerMix();
      break;
    case 4:
      OKlick(23);
      break;
    case 19:
      // Ctrl+S saves in place; with Shift it asks where to.
      a.transport.AllStop("Normal");
      if (tastenShift_ & zp::kShift)
        a.disk.MixSpeichernUnter();
      else
        a.disk.MixSpeichern();
      break;
    case 5:
      a.transport.AllStop("Normal");
      a.disk.Export();
      break;
    case 15:
      a.transport.AllStop("Normal");
      a.disk.MixOeffnen();
      break;
    case 24:
      bearbeiten([&] { a.arrangement.Ausschneiden("seltemp"); });
      break;
    case 26:
      bearbeiten([&] { a.disk.UndoHolen(); });
      break;
    case 1:
      bearbeiten([&] { a.arrangement.AllesMarkieren(); });
      break;
    case 2:
      bearbeiten([&] { a.arrangement.NichtsMarkieren(); });
      break;
    case 3:
      bearbeiten([&] { a.arrangement.Kopieren("seltemp"); });
      break;
    case 22:
      bearbeiten([&] { a.arrangement.Einfuegen("seltemp"); });
      break;
    default:
      break;
  }
}

void Eingabe::Form_DblClick() {
  Aktionen& a = u_.aktionen;
  if (a.programm.Beendet()) {
    a.programm.ProzessEnde();
    return;
  }
  // A sample counts as selected when the press before this one hit its button (a double click
  // on a sample button), or while the list holds a marked band or a highlighted sample.
  const bool gewaehlt = a.arrangement.ListensampleGedrueckt() || a.bibliothek.ListenAuswahl();
  // With no selection, or in eraser mode, the double click pages by ruler column. Column 1 goes
  // back 23 bars, column n above 1 goes forward n-1, and column 0 does nothing.
  if (!gewaehlt || a.arrangement.Radierer()) {
    const int spalte = a.arrangement.Linealspalte();
    if (spalte == 1)
      a.arrangement.Blaettern(-(kSichtbareTakte + 1));
    else if (spalte > 1)
      a.arrangement.Blaettern(spalte - 1);
  } else {
    // Otherwise the selected sample is previewed.
    a.transport.Vorhoeren();
    a.programm.NormalZeiger();
  }
}

}  // namespace zelo::input
