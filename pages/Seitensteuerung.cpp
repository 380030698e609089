/*
 * Draws the elements of the element table onto the window's back buffer and switches between the
 * program's pages. Element pictures sit in layer slots: slot 0 holds the page's element picture
 * and slot 1 mirrors the panel picture. ZeichneElement shows an element between its active or
 * pressed image (0 percent) and its normal image (100), in strips through the work buffer when
 * there is one. Fades are queued per element by Blende_, stepped round-robin by Blender and
 * BlendenRunde, and ended at once by BlendFertig. SzeneAktivieren sets and clears page bits,
 * reloads the background and panel only when they change, and then runs the follow-up setup.
 * Zeichentiefe counts nested drawing so that BlendFertig presents only at depth 0.
 */
#include "pages/Seitensteuerung.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/Layout.h"
#include "config/Ordner.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Window.h"
#include "platform/gfx/GrafikEffekte.h"

namespace zelo::pages {
namespace {

using platform::EqualsNoCase;

/// Elements wider than this are composed in strips: the work buffer is 400 pixels wide.
constexpr int kStreifen = 394;
// Fade lengths in milliseconds, because Blender divides the elapsed clock time by them. Fades
// towards the active or pressed image take 80 ms, and the fade back to normal takes 400 ms.
constexpr uint32_t kEinDauer = 80, kAusDauer = 400;

// The element types that AktiviereElemente redraws as active when their value is 1.
bool IstKnopf(int16_t typ) {
  return typ == RollOverButton || typ == OnOffRollOverButton || typ == OnOffButton || typ == Button ||
         typ == RadioButton;
}

/// A tempo as the stretch texts show it: whole numbers plainly, others with one decimal.
std::string TempoText(double tempo) {
  // snprintf truncates instead of writing past the 32 bytes.
  char buf[32];
  // Within 0.05 of a whole number counts as whole: 139.97 gives "140", while 139.5 gives "139.5".
  if (std::fabs(tempo - std::nearbyint(tempo)) < 0.05)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::nearbyint(tempo)));
  else
    std::snprintf(buf, sizeof buf, "%.1f", tempo);
  return buf;
}

/// The three characters of the first "140" (or, failing that, "180") replaced by the tempo.
std::string MitTempo(std::string text, double tempo) {
  // For example, "Tempo 140" with 92.5 becomes "Tempo 92.5". A text with neither number comes back
  // unchanged.
  size_t i = text.find("140");
  if (i == std::string::npos) i = text.find("180");
  if (i != std::string::npos) text.replace(i, 3, TempoText(tempo));
  return text;
}

// Colour words compare without case, and the green test accepts two byte spellings of its word.
// Anything else, "weiss" included, gives opaque white.
platform::Farbe FarbeVon(const std::string& wort) {
  if (EqualsNoCase(wort, "rot")) return {255, 0, 0, 255};
  if (EqualsNoCase(wort, "schwarz")) return {0, 0, 0, 255};
  if (EqualsNoCase(wort, "gr\xfcn") || EqualsNoCase(wort, "gr\xc3\xbcn")) return {0, 255, 0, 255};
  return {255, 255, 255, 255};
}

}  // namespace

Seitensteuerung::Seitensteuerung(SeitenUmgebung umgebung) : u_(umgebung) {}

// Releases the slot-0 element picture, the panel picture and the button images. Slot 1 only
// borrows the panel picture's surface, so it is not closed separately.
Seitensteuerung::~Seitensteuerung() {
  u_.engine.AClose(slots_[0]);
  u_.engine.AClose(panelbild_);
  for (auto& b : u_.daten.Knopfbilder) u_.engine.AClose(b);
}

// The path ends in a dot after the graphics letter. When lokaleKopie is set, it may swap in
// another path before ResolvePath.
std::string Seitensteuerung::Bilddatei(const std::string& stamm) const {
  std::string pfad = u_.ordner.Grafikordner + stamm + u_.ordner.Grafikbuchstabe + ".";
  if (u_.lokaleKopie) pfad = u_.lokaleKopie(u_.ordner, u_.engine, pfad);
  return platform::ResolvePath(pfad);
}

// F() may be null before the window exists, so every drawing helper checks it first.
void Seitensteuerung::Flush() {
  if (F()) F()->Present();
}

// ---- Drawing helpers ---------------------------------------------------------------------

void Seitensteuerung::Invalidate(int x, int y, int b, int h) {
  // Takes window coordinates. Callers working in layout coordinates go through Male or InvalMale,
  // which add the offset.
  if (F()) F()->Invalidate({x, y, b, h});
}

// Copies into the back buffer only, without invalidating, so nothing shows until the area is
// invalidated and presented.
void Seitensteuerung::BitB(int x, int y, int b, int h, SDL_Surface* bild, int xs, int ys) {
  if (!F() || !bild) return;
  platform::BitBlt(F()->Back(), x + u_.layout.VersatzX, y + u_.layout.VersatzY, b, h, bild, xs, ys,
                   platform::Rop::SrcCopy);
}

// Draws and invalidates the same rectangle, moved by the layout offset.
void Seitensteuerung::Male(int x, int y, int b, int h, SDL_Surface* bild, int xs, int ys) {
  BitB(x, y, b, h, bild, xs, ys);
  Invalidate(x + u_.layout.VersatzX, y + u_.layout.VersatzY, b, h);
}

void Seitensteuerung::InvalMale(int x, int y, int b, int h) {
  Invalidate(x + u_.layout.VersatzX, y + u_.layout.VersatzY, b, h);
}

// The old slot-0 picture is closed first, so slot 0 holds exactly one element picture. ALoad fills
// in its surface and size.
void Seitensteuerung::G_AInit(const std::string& pfad) {
  u_.engine.AClose(slots_[0]);
  std::string datei = u_.lokaleKopie ? u_.lokaleKopie(u_.ordner, u_.engine, pfad) : pfad;
  slots_[0].Datei = platform::ResolvePath(datei);
  u_.engine.ALoad(slots_[0]);
}

// At prozent 0 the active image is shown (the pressed one at DruckX/Y when bild is 2), and at 100
// the normal image at QuelleX/Y. Values in between are mixed by GFX_AnimationPhase. A negative
// prozent draws nothing, which Blender uses for steps that did not change. Ebene is clamped to
// 0..4 to pick the slot.
void Seitensteuerung::ZeichneElement(int n, int prozent, int bild) {
  if (n <= 0 || prozent < 0 || !Objekte::Gueltig(n) || !F()) return;
  const ObjektStruct& e = u_.objekte[n];
  const platform::BildStruct& slot = slots_.at(static_cast<size_t>(std::clamp<int>(e.Ebene, 0, 4)));
  if (!slot.dc || e.Breite <= 0 || e.Hoehe <= 0) return;
  const int ax = bild == 2 ? e.DruckX : e.AktivX, ay = bild == 2 ? e.DruckY : e.AktivY;
  SDL_Surface* puffer = u_.arbeitspuffer ? *u_.arbeitspuffer : nullptr;
  const int sx = e.X + u_.layout.VersatzX, sy = e.Y + u_.layout.VersatzY;
  // The work buffer takes one strip at a time. An element 1000 pixels wide is drawn as strips of
  // 394, 394 and 212, each moved by ab in both the source images and the target.
  for (int ab = 0; ab < e.Breite; ab += kStreifen) {
    const int b = std::min(kStreifen, e.Breite - ab);
    if (puffer) {
      u_.gfx.GFX_AnimationPhase(slot.dc, slot.Breite, slot.Hoehe, slot.Extra1, ax + ab, ay, e.QuelleX + ab,
                                e.QuelleY, b, e.Hoehe, prozent);
      // The mixed strip is always at the buffer's top-left corner.
      platform::BitBlt(F()->Back(), sx + ab, sy, b, e.Hoehe, puffer, 0, 0, platform::Rop::SrcCopy);
    } else {
      // Before the engine starts there is no work buffer: the nearer image is copied as it is.
      const bool normal = prozent >= 50;
      // Without a buffer there is no mixing: 50 and above shows the normal image, and anything
      // lower shows the active or pressed one.
      platform::BitBlt(F()->Back(), sx + ab, sy, b, e.Hoehe, slot.dc, (normal ? e.QuelleX : ax) + ab,
                       normal ? e.QuelleY : ay, platform::Rop::SrcCopy);
    }
  }
  // One invalidation covers all strips.
  Invalidate(sx, sy, e.Breite, e.Hoehe);
}

void Seitensteuerung::ZeigeAktiv(int n) { ZeichneElement(n, 0, 0); }
void Seitensteuerung::ZeigeNormal(int n) { ZeichneElement(n, 100, 0); }

// bit is a page bit. Only elements numbered 1 up to the highest used one (capped to the table) are
// checked.
void Seitensteuerung::AktiviereElemente(int bit) {
  const int letzte = std::min(u_.objekte.Hoechste, kElemente - 1);
  for (int n = 1; n <= letzte; ++n) {
    const ObjektStruct& e = u_.objekte[n];
    if ((e.Seiten & bit) && IstKnopf(e.Typ) && e.Wert == 1) ZeigeAktiv(n);
  }
}

// ---- Fades ---------------------------------------------------------------------------------

void Seitensteuerung::Blende_(int n, uint32_t dauer, int16_t bild, bool rueckwaerts) {
  // Fading an element that is already queued restarts its fade without adding a second queue
  // entry. Letzte is set to -1 so that the first step always draws.
  if (n <= 0 || !Objekte::Gueltig(n)) return;
  Blende& b = blenden_[static_cast<size_t>(n)];
  if (std::find(warteschlange_.begin(), warteschlange_.end(), n) == warteschlange_.end())
    warteschlange_.push_back(n);
  uint32_t jetzt = u_.uhr.Millis();
  b.Start = jetzt ? jetzt : 1;  // 0 means "no fade running"
  b.Dauer = dauer;
  b.Bild = bild;
  b.Rueckwaerts = rueckwaerts;
  b.Letzte = -1;
}

void Seitensteuerung::EinblendenDruck(int n) { Blende_(n, kEinDauer, 2, true); }
void Seitensteuerung::EinblendenAktiv(int n) { Blende_(n, kEinDauer, 1, true); }
void Seitensteuerung::Ausblenden(int n) { Blende_(n, kAusDauer, 0, false); }

// Draws one step of one queued fade per call; cursor_ is a 1-based round-robin position that wraps
// to 1. For example, an 80 ms fade 40 ms after its start is at 50; a reversed fade (both fade-ins)
// then draws 100 - 50 = 50, moving from normal towards active.
bool Seitensteuerung::Blender() {
  if (warteschlange_.empty()) return false;
  if (cursor_ < 1 || cursor_ > warteschlange_.size()) cursor_ = 1;
  const int n = warteschlange_[cursor_ - 1];
  Blende& b = blenden_[static_cast<size_t>(n)];
  // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond clock.
  const uint32_t vergangen = u_.uhr.Millis() - b.Start;
  // A duration of 0 counts as finished at once.
  double anteil = b.Dauer ? double(vergangen) / b.Dauer * 100.0 : 100.0;
  int p = anteil >= 100.0 ? 100 : static_cast<int>(std::nearbyint(anteil));
  // A finished fade leaves the queue, and its final picture is still drawn in this call.
  if (p >= 100) {
    warteschlange_.erase(warteschlange_.begin() + static_cast<long>(cursor_ - 1));
    p = 100;
    b.Start = 0;
  }
  if (b.Rueckwaerts) p = 100 - p;
  // If the percentage has not changed since the last drawing, it becomes -1, which ZeichneElement
  // skips, so slow fades do not redraw the same picture every frame.
  if (p == b.Letzte)
    p = -1;
  else
    b.Letzte = static_cast<int16_t>(p);
  ++cursor_;
  ZeichneElement(n, p, b.Bild);
  return !warteschlange_.empty();
}

bool Seitensteuerung::BlendenRunde() {
  // The main loop runs once per display frame rather than spinning: each pass moves every
  // fade on, not just the next one in the queue.
  for (size_t n = warteschlange_.size(); n > 0 && !warteschlange_.empty(); --n) Blender();
  return !warteschlange_.empty();
}

// Jumps every queued fade to its end picture: 0 for the reversed fade-ins, 100 for fade-outs.
// Inside SzeneAktivieren, Zeichentiefe is above 0, so presenting is left to the caller.
void Seitensteuerung::BlendFertig() {
  while (!warteschlange_.empty()) {
    if (cursor_ < 1 || cursor_ > warteschlange_.size()) cursor_ = 1;
    const int n = warteschlange_[cursor_ - 1];
    warteschlange_.erase(warteschlange_.begin() + static_cast<long>(cursor_ - 1));
    Blende& b = blenden_[static_cast<size_t>(n)];
    b.Start = 0;
    ZeichneElement(n, b.Rueckwaerts ? 0 : 100, b.Bild);
    ++cursor_;
  }
  if (Zeichentiefe == 0) Flush();
}

// Removes the fade without redrawing, so the element keeps the picture of its last drawn step.
void Seitensteuerung::StopFade(int n) {
  const auto it = std::find(warteschlange_.begin(), warteschlange_.end(), n);
  if (it == warteschlange_.end()) return;
  // The 1-based position of the removed entry, matching cursor_'s counting.
  const size_t i = static_cast<size_t>(it - warteschlange_.begin()) + 1;
  warteschlange_.erase(it);
  // The round-robin cursor keeps pointing at the element it would have drawn next.
  if (cursor_ > i) --cursor_;
  blenden_[static_cast<size_t>(n)].Start = 0;
}

// ---- Page change ---------------------------------------------------------------------------

void Seitensteuerung::Hintergrund(int seite) {
  Aktionen& a = u_.aktionen;
  // 7. The background picture, with playback kept fed around the slow load.
  platform::BildStruct hg;
  // Row 0 of Seitenzeilen names a page's background picture, and row 1 its element picture, which
  // is loaded into slot 0 at the end.
  hg.Datei = Bilddatei(u_.daten.Seitenzeilen[0][static_cast<size_t>(seite)]);
  a.transport.PlayUpdate(2);
  u_.engine.ALoad(hg);
  a.transport.PlayUpdate(2);
  // 8. Before the main view exists, the margins round the layout are painted black as well.
  if (HauptansichtBereit) {
    // Once the main view is ready, only the layout area is redrawn and invalidated.
    Male(0, 0, hg.Breite, hg.Hoehe, hg.dc, 0, 0);
  } else if (F()) {
    platform::Window& f = *F();
    f.SetPersistent(true);
    // The layout offsets are the margin widths. A margin of 0 on an axis paints no bands on that
    // axis.
    const int vx = u_.layout.VersatzX, vy = u_.layout.VersatzY;
    auto malen = [&] {
      BitB(0, 0, hg.Breite, hg.Hoehe, hg.dc, 0, 0);
      if (vy > 0) {
        platform::FillRect(f.Back(), {0, 0, f.Width(), vy}, 0xFF000000u);
        platform::FillRect(f.Back(), {0, f.Height() - vy, f.Width(), vy}, 0xFF000000u);
      }
      if (vx > 0) {
        platform::FillRect(f.Back(), {0, 0, vx, f.Height()}, 0xFF000000u);
        platform::FillRect(f.Back(), {f.Width() - vx, 0, vx, f.Height()}, 0xFF000000u);
      }
    };
    // The frame is drawn and the whole window invalidated both before and after Present.
    malen();
    f.InvalidateAll();
    f.Present();
    malen();
    f.InvalidateAll();
  }
  // 9. The background is released once copied; the element picture stays in slot 0.
  a.transport.PlayUpdate(2);
  u_.engine.AClose(hg);
  G_AInit(u_.ordner.Grafikordner + u_.daten.Seitenzeilen[1][static_cast<size_t>(seite)] + u_.ordner.Grafikbuchstabe +
          ".");
}

void Seitensteuerung::SzeneAktivieren(const std::string& befehl, int neuerZustand) {
  Aktionen& a = u_.aktionen;
  Objekte& o = u_.objekte;
  // Raising Zeichentiefe keeps the nested BlendFertig from presenting. Finishing every fade first
  // keeps old fades from drawing over the new page.
  ++Zeichentiefe;
  u_.engine.RWaveParam(50, 1);
  a.programm.Sanduhr();
  BlendFertig();

  // While recording, everything is stopped. Otherwise only the named effect is stopped.
  auto stopp = [&](const char* effekt) {
    if (a.werkzeuge.NimmtAuf())
      a.transport.AllStop("Normal");
    else
      a.effekte.Effektstop(effekt);
  };
  if (EqualsNoCase(befehl, "Matrixbild")) {
    a.transport.SofortAus("");
    for (int e : {670, 669, 671}) o[e].Wert = 0;
    stopp("effekt");
    // Element 11's value opens the matrix page, replacing the main page and every panel. Elements
    // 9 and 13 are reset so that only one page button stays on.
    if (o[11].Wert) {
      SMinus(Timestretch | Mixer | Soundgruppen | Effect | Drumpads | Hauptbild);
      SPlus(Matrix);
      o[9].Wert = o[13].Wert = 0;
    } else {
      SMinus(Matrix);
      SPlus(Hauptbild);
    }
  }
  if (EqualsNoCase(befehl, "Effektbild")) {
    a.transport.SofortAus("");
    stopp("immer");
    if (o[13].Wert) {
      SMinus(Drumpads | Matrix | Hauptbild);
      SPlus(Effect);
      o[11].Wert = o[9].Wert = 0;
    } else {
      SMinus(Effect);
      SPlus(Hauptbild);
    }
  }
  if (EqualsNoCase(befehl, "Hauptbild")) {
    a.transport.SofortAus("");
    stopp("effekt");
    SPlus(Hauptbild);
    SMinus(Drumpads | Matrix | Effect);
    o[11].Wert = o[9].Wert = o[13].Wert = 0;
  }
  // The mixer and the time-stretch panel exclude each other; state 2 closes the named one.
  auto panel = [&](int bit, int knopf, int anderesBit, int andererKnopf) {
    if (neuerZustand != 2 && o[knopf].Wert) {
      SPlus(bit);
      if (SeiteAktiv(anderesBit) || o[andererKnopf].Wert) {
        Ausblenden(andererKnopf);
        o[andererKnopf].Wert = 0;
        SMinus(anderesBit);
      }
      SMinus(Soundgruppen);
    } else {
      SMinus(bit);
      if (neuerZustand == 2) {
        Ausblenden(knopf);
        o[knopf].Wert = 0;
      }
    }
  };
  if (EqualsNoCase(befehl, "Mixerbild")) panel(Mixer, 17, Timestretch, 15);
  if (EqualsNoCase(befehl, "TimeStretchbild")) {
    a.transport.SofortAus("");
    panel(Timestretch, 15, Mixer, 17);
  }
  // With no panel and no matrix page left, the sound-groups panel is the default.
  if (!SeiteAktiv(Mixer | Timestretch | Soundgruppen | Matrix)) SPlus(Soundgruppen);

  // The main page: the last that applies.
  int neueSeite = 0;
  // Hauptseite records the page already shown, so an unchanged page leaves neueSeite at 0 and
  // nothing is reloaded.
  if (SeiteAktiv(Hauptbild) && Hauptseite != Hauptbild) {
    neueSeite = SeiteHaupt;
    Hauptseite = Hauptbild;
  }
  if (SeiteAktiv(Matrix) && Hauptseite != Matrix) {
    neueSeite = SeiteMatrix;
    Hauptseite = Matrix;
  }
  if (SeiteAktiv(Effect) && Hauptseite != Effect) {
    neueSeite = SeiteEffect;
    Hauptseite = Effect;
  }
  bool hauptNeu = false;
  if (neueSeite) {
    Hintergrund(neueSeite);
    Panelseite = 0;  // 10. the panel is drawn again over the new background
    hauptNeu = true;
    if (neueSeite == SeiteEffect) a.effekte.EffektNeuLaden();
    // The page's buttons that are switched on show as active over the fresh background.
    AktiviereElemente(Hauptseite);
    a.transport.PlayUpdate(2);
    // The button of the page just opened fades to its pressed image.
    if (neueSeite == SeiteMatrix) EinblendenDruck(11);
    if (neueSeite == SeiteEffect) EinblendenDruck(13);
  }

  // The panel: the last that applies. The matrix page shows none.
  int panelSeite = 0, platzhalter = 0, panelBit = 0;
  if (SeiteAktiv(Mixer) && Panelseite != Mixer) {
    panelSeite = SeiteMixer, platzhalter = 237, panelBit = Mixer;
  }
  if (SeiteAktiv(Timestretch) && Panelseite != Timestretch) {
    panelSeite = SeiteTimestretch, platzhalter = 307, panelBit = Timestretch;
  }
  if (SeiteAktiv(Soundgruppen) && Panelseite != Soundgruppen) {
    panelSeite = SeiteSoundgruppen, platzhalter = 349, panelBit = Soundgruppen;
  }
  bool panelNeu = false;
  if (panelSeite) {
    if (panelBit == Mixer) EinblendenDruck(17);
    if (panelBit == Timestretch) EinblendenDruck(15);
    Panelseite = static_cast<int16_t>(panelBit);
    // The panel picture is reloaded only when its file differs from the loaded one.
    std::string datei = Bilddatei(u_.daten.Seitenzeilen[0][static_cast<size_t>(panelSeite)]);
    if (datei != panelbild_.Datei) {
      u_.engine.AClose(panelbild_);
      panelbild_.Datei = datei;
      u_.engine.ALoad(panelbild_);
    }
    // Slot 1 takes over the panel picture's fields, so elements with Ebene 1 draw from the panel.
    // It does not own the surface.
    slots_[1].dc = panelbild_.dc;
    slots_[1].Breite = panelbild_.Breite;
    slots_[1].Hoehe = panelbild_.Hoehe;
    slots_[1].Extra1 = panelbild_.Extra1;
    slots_[1].Extra2 = panelbild_.Extra2;
    a.transport.PlayUpdate(2);
    // The placeholder element gives the rectangle the panel occupies on screen and where it lies
    // in the panel picture.
    const ObjektStruct& p = o[platzhalter];
    Male(p.X, p.Y, p.Breite, p.Hoehe, slots_[1].dc, p.QuelleX, p.QuelleY);
    a.transport.PlayUpdate(2);
    AktiviereElemente(Panelseite);
    panelNeu = true;
  }

  // Follow-up, in this order.
  if (SeiteAktiv(Hauptbild)) a.effekte.Effektstop("effekt");
  // Closing the time-stretch panel also ends its stretch mode.
  if (!SeiteAktiv(Timestretch) && a.werkzeuge.StretchModus()) {
    a.effekte.Effektstop("immer");
    u_.engine.REffekt("StretchMode", 0);
    a.werkzeuge.StretchModusAus();
  }
  // Group buttons are only drawn for a newly shown sound-groups panel once the main view exists.
  if (SeiteAktiv(Soundgruppen) && panelNeu && Panelseite == Soundgruppen && HauptansichtBereit)
    a.bibliothek.GruppenknoepfeZeigen();
  if (SeiteAktiv(Hauptbild) && hauptNeu) {
    a.arrangement.ArrangementEinrichten(75);
    if (a.transport.Spielt()) {
      a.arrangement.AufSpielpositionScrollen();
      a.arrangement.SpurenZeichnen();
    }
  }
  if (SeiteAktiv(Matrix) && hauptNeu) a.arrangement.MatrixStreifenEinrichten(315);
  if (SeiteAktiv(Hauptbild) && hauptNeu && HauptansichtBereit) a.arrangement.SpurenZeichnen();
  if (SeiteAktiv(Hauptbild | Matrix | Drumpads | Effect) && hauptNeu) {
    a.arrangement.Taktlineal();
    Textanzeige("Mix", platform::AnsiUpper(a.disk.MixName()));
  }
  if (a.transport.Spielt() && !SeiteAktiv(Matrix)) {
    ZeigeAktiv(37);
    if (a.transport.LoopAn()) ZeigeAktiv(29);
  }
  if (SeiteAktiv(Effect) && hauptNeu) {
    a.widgets.TastaturEinrichten(352);
    if (a.effekte.EffektSampleGewaehlt()) {
      Textanzeige("EffektSample", a.effekte.EffektSampleName());
      a.effekte.EffektPlay("alt");
    } else {
      Textanzeige("EffektSample", u_.texte[199]);
    }
  }
  if (SeiteAktiv(Timestretch)) {
    Textanzeige("TimeStretchOrginal", "");
    Textanzeige("TimeStretchZiel", "");
  }
  if (SeiteAktiv(Matrix) && hauptNeu) {
    a.widgets.MatrixEinrichten(316);
    a.werkzeuge.GeneratorEinrichten();
    a.werkzeuge.MatrixPlay("neu", 0);
  }
  if (SeiteAktiv(Timestretch)) {
    // Slider value 32767 - (source/target - 0.5) * 32767. With equal tempos the ratio is 1, giving
    // 16383.5, which nearbyint rounds to 16384 under the default rounding mode; ratio 0.5 gives
    // 32767 and ratio 1.5 gives 0. A target of 0 uses ratio 0.5.
    double ziel = a.werkzeuge.ZielTempo();
    double verhaeltnis = ziel != 0 ? a.werkzeuge.QuellTempo() / ziel : 0.5;
    double wert = std::nearbyint(32767.0 - (verhaeltnis - 0.5) * 32767.0);
    // Clamping before the cast keeps the double inside the int32 range, because converting an
    // out-of-range value is undefined.
    o[310].Wert = static_cast<int32_t>(std::clamp(wert, -2147483648.0, 2147483647.0));
    o[661].Wert = 16384;
    a.widgets.ReglerSetzen(661, 16384);
  }
  a.transport.PlayUpdate(2);
  a.widgets.ReglerAktivieren();
  if (SeiteAktiv(Hauptbild) && hauptNeu) a.widgets.ReglerSetAdder(77, 667);
  // The first main page makes the view ready. From then on, Hintergrund no longer paints margins,
  // and the track and group drawing above can run.
  if (hauptNeu) HauptansichtBereit = true;
  --Zeichentiefe;
  a.programm.NormalZeiger();
  // The wave parameter set to 1 at the start is reset only while playing.
  if (a.transport.Spielt()) u_.engine.RWaveParam(50, 0);
}

// ---- Text fields ---------------------------------------------------------------------------

std::string Seitensteuerung::FeldText(const std::string& ziel, const std::string& text) const {
  const Aktionen& a = u_.aktionen;
  // Each field caps its text length. For "PadNamen", a name longer than 8 characters keeps 9 and
  // gets "...", so "Snaredrum1" becomes "Snaredrum...".
  if (EqualsNoCase(ziel, "Mix")) return text.substr(0, 27);
  if (EqualsNoCase(ziel, "MixPos")) return text.substr(0, 32);
  if (EqualsNoCase(ziel, "EffektSample") || EqualsNoCase(ziel, "HyperSample")) return text.substr(0, 40);
  if (EqualsNoCase(ziel, "PadNamen")) return text.size() > 8 ? text.substr(0, 9) + "..." : text;
  // The time-stretch fields ignore text and build theirs from text entries 191 and 192 with the
  // current tempo. The source line is cut to 58 characters plus "...".
  if (EqualsNoCase(ziel, "TimeStretchOrginal")) {
    std::string t = MitTempo(u_.texte[191], a.werkzeuge.QuellTempo());
    std::string quelle = a.werkzeuge.StretchQuelle();
    if (!quelle.empty()) t += "  [" + quelle + "]";
    return t.size() > 58 ? t.substr(0, 58) + "..." : t;
  }
  if (EqualsNoCase(ziel, "TimeStretchZiel")) return MitTempo(u_.texte[192], a.werkzeuge.ZielTempo());
  // Unknown targets pass the text through unchanged.
  return text;
}

// Maps each target to an element and a font role. The mix name is not shown on the matrix page,
// and "MixPos" writes left-aligned into the same element 59. Unknown targets draw nothing.
void Seitensteuerung::Textanzeige(const std::string& ziel, const std::string& text, int num) {
  const std::string t = FeldText(ziel, text);
  if (EqualsNoCase(ziel, "Mix")) {
    if (!SeiteAktiv(Matrix)) Textfeld(59, 0, "weiss", t, true);
  } else if (EqualsNoCase(ziel, "MixPos")) {
    Textfeld(59, 0, "weiss", t, false);
  } else if (EqualsNoCase(ziel, "EffektSample")) {
    Textfeld(382, 4, "weiss", t, true);
  } else if (EqualsNoCase(ziel, "HyperSample")) {
    Textfeld(674, 4, "weiss", t, true);
  } else if (EqualsNoCase(ziel, "PadNamen")) {
    Textfeld(195 + num, 6, "weiss", t, true);
  } else if (EqualsNoCase(ziel, "TimeStretchOrginal")) {
    Textfeld(308, 9, "weiss", t, true);
  } else if (EqualsNoCase(ziel, "TimeStretchZiel")) {
    Textfeld(309, 9, "weiss", t, true);
  }
}

void Seitensteuerung::Textfeld(int n, int rolle, const std::string& farbe, std::string text, bool zentriert, int s) {
  if (!Objekte::Gueltig(n) || n <= 0 || !F()) return;
  // A copy, so widening a ruler cell never changes the table.
  ObjektStruct e = u_.objekte[n];
  // A ruler cell (s = its offset along element 4's row, 0 for the first bar) is one bar wide.
  const bool zelle = s >= 0;
  s = std::max(s, 0);
  if (zelle) {
    e.X = static_cast<int16_t>(e.X + s);
    // A cell is two pixels narrower than a bar; with PixelProTakt 40 the width is 38.
    e.Breite = static_cast<int16_t>(std::max(u_.masse.PixelProTakt - 2, 0));
  }
  // Both the role and the resolution index are clamped to 0..12 before indexing the font table.
  const size_t ai = static_cast<size_t>(std::clamp<int>(u_.layout.Aufloesungsindex, 0, 12));
  platform::FontSpec font = u_.fonttabelle[static_cast<size_t>(std::clamp(rolle, 0, 12))][ai];
  letzteRolle_ = rolle + 1;
  const int fx = font.XVersatz, fy = font.YVersatz;
  font.XVersatz = font.YVersatz = 0;  // the field's origin already holds them
  const int x0 = e.X + fx + u_.layout.VersatzX, y0 = e.Y + u_.layout.VersatzY + fy;
  SDL_Surface* back = F()->Back();

  // The background: the element's normal image under the text.
  ++Zeichentiefe;
  const platform::BildStruct& slot = slots_.at(static_cast<size_t>(std::clamp<int>(e.Ebene, 0, 4)));
  SDL_Surface* puffer = u_.arbeitspuffer ? *u_.arbeitspuffer : nullptr;
  if (slot.dc && e.Breite > 0 && e.Hoehe > 0) {
    // The source position includes the font offset and the cell offset, so the image under the
    // text lines up with the shifted target. For example, the third ruler cell at 40 pixels per
    // bar takes the part of the ruler image 80 pixels further on.
    const int qx = u_.objekte[n].QuelleX + fx + s, qy = e.QuelleY + fy;
    for (int ab = 0; ab < e.Breite; ab += kStreifen) {
      const int b = std::min(kStreifen, e.Breite - ab);
      if (puffer) {
        // At 100 percent, the mixing gives the normal image unchanged.
        u_.gfx.GFX_AnimationPhase(slot.dc, slot.Breite, slot.Hoehe, slot.Extra1, qx + ab, qy, qx + ab, qy, b,
                                  e.Hoehe, 100);
        platform::BitBlt(back, x0 + ab, y0, b, e.Hoehe, puffer, 0, 0, platform::Rop::SrcCopy);
      } else {
        platform::BitBlt(back, x0 + ab, y0, b, e.Hoehe, slot.dc, qx + ab, qy, platform::Rop::SrcCopy);
      }
    }
  }
  --Zeichentiefe;

  const platform::Farbe c = FarbeVon(farbe);
  if (zentriert) {
    auto [w, h] = u_.fonts.Measure(font, text);
    // Each pass drops one more visible character before the "...": "Kickdrum" becomes
    // "Kickdru...", then "Kickdr...". The loop stops at 4 characters even if the text is still too
    // wide.
    while (w > e.Breite && text.size() > 4) {
      bool punkte = text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
      text = text.substr(0, text.size() - (punkte ? 4 : 1)) + "...";
      std::tie(w, h) = u_.fonts.Measure(font, text);
    }
    u_.fonts.Draw(back, font, text, x0 + (e.Breite - w) / 2, y0 + (e.Hoehe - h) / 2, c);
    // A text taller or wider than its field reaches past it: what it covers is shown too.
    Invalidate(x0 + (e.Breite - w) / 2, y0 + (e.Hoehe - h) / 2, w, h);
  } else {
    auto [w, h] = u_.fonts.Measure(font, text);
    // The left edge comes from the first text drawn this way and, while nonzero, is reused, so
    // later texts start at the same x.
    if (textLinks_ == 0) textLinks_ = x0 + (e.Breite - w) / 2;
    u_.fonts.Draw(back, font, text, textLinks_, y0 + (e.Hoehe - h) / 2, c);
    Invalidate(textLinks_, y0 + (e.Hoehe - h) / 2, w, h);
  }
  Invalidate(x0, y0, e.Breite, e.Hoehe);
}

void Seitensteuerung::Taktzahl(int spalte, bool normal) {
  // Only the 22 ruler columns are drawn, and never on the matrix page.
  if (SeiteAktiv(Matrix) || spalte < 1 || spalte > 22) return;
  const int takt = spalte + u_.aktionen.arrangement.ErsterSichtbarerTakt();
  // The number as the ruler writes it: a sign place, and one more space below 100.
  const std::string zahl = std::to_string(takt);
  // Non-negative numbers get one leading space and numbers below 100 one more: bar 7 gives "  7",
  // bar 123 gives " 123" and bar -3 gives " -3".
  std::string text(static_cast<size_t>((takt < 0 ? 0 : 1) + (takt < 100 ? 1 : 0)), ' ');
  text.append(zahl);
  // The number is red when not normal, green inside the loop, and white otherwise.
  std::string farbe = !normal ? "rot" : (u_.aktionen.transport.ImLoop(takt) ? "gr\xfcn" : "weiss");
  Textfeld(4, 1, farbe, text, true, (spalte - 1) * u_.masse.PixelProTakt);
}

// Toggles the info popup. A visible popup is hidden and playback of "Sampi" stopped; otherwise the
// "zelo50" picture is centred on the popup layer with text entry 193 over it.
void Seitensteuerung::InfoBild() {
  Aktionen& a = u_.aktionen;
  platform::Window* f = F();
  if (PopupBildSichtbar) {
    a.transport.SampiAus();
    if (f) f->ShowLayer(platform::Layer::Popup, false);
    PopupBildSichtbar = false;
    return;
  }
  a.programm.Sanduhr();
  a.transport.SofortAus("");
  platform::BildStruct bild;
  bild.Datei = platform::ResolvePath(u_.ordner.Grafikordner + "zelo50" + u_.ordner.Grafikbuchstabe + ".");
  u_.engine.ALoad(bild);
  if (f && bild.dc) {
    SDL_Surface* ebene = f->LayerSurface(platform::Layer::Popup);
    const int x = (f->Width() - bild.Breite) / 2, y = (f->Height() - bild.Hoehe) / 2;
    f->ClearLayer(platform::Layer::Popup, {0, 0, f->Width(), f->Height()});
    platform::BitBlt(ebene, x, y, bild.Breite, bild.Hoehe, bild.dc, 0, 0, platform::Rop::SrcCopy);
    // Element 554's rectangle places the text box relative to the picture's corner.
    const ObjektStruct& t = u_.objekte[554];
    const size_t ai = static_cast<size_t>(std::clamp<int>(u_.layout.Aufloesungsindex, 0, 12));
    platform::FontSpec font = u_.fonttabelle[10][ai];
    // The text is black when the folder has the "ENGLAND" mark and white otherwise.
    platform::Farbe farbe = config::HatKennung(u_.ordner, "ENGLAND") ? platform::Farbe{0, 0, 0, 255}
                                                                        : platform::Farbe{255, 255, 255, 255};
    font.XVersatz = font.YVersatz = 0;
    // The text is set in centred lines that keep inside the box, a twentieth of it from its sides.
    const std::vector<std::string> zeilen = Umbrechen(u_.texte[193], t.Breite - t.Breite / 10,
                                                      [&](const std::string& z) { return u_.fonts.Measure(font, z).first; });
    const int zeilenhoehe = u_.fonts.Measure(font, "Ag").second;
    // Only whole lines that fit the box height are drawn. A 100-pixel box with 18-pixel lines
    // shows 5 lines, centred vertically.
    const int sichtbar = zeilenhoehe > 0 ? std::min<int>(static_cast<int>(zeilen.size()), t.Hoehe / zeilenhoehe) : 0;
    int zy = y + t.Y + (t.Hoehe - sichtbar * zeilenhoehe) / 2;
    for (int i = 0; i < sichtbar; ++i) {
      const std::string& z = zeilen[static_cast<size_t>(i)];
      const int w = u_.fonts.Measure(font, z).first;
      u_.fonts.Draw(ebene, font, z, x + t.X + (t.Breite - w) / 2, zy, farbe);
      zy += zeilenhoehe;
    }
    f->ShowLayer(platform::Layer::Popup, true);
    f->InvalidateLayer(platform::Layer::Popup, {x, y, bild.Breite, bild.Hoehe});
    f->Present();
  }
  // The picture is released once copied to the layer. The popup counts as visible even when
  // loading gave no surface, so the next call hides the layer.
  u_.engine.AClose(bild);
  PopupBildSichtbar = true;
  a.programm.NormalZeiger();
}

// Splits at "\r", "\n" or "\r\n", and every paragraph gives at least one line, so an empty text
// gives one empty line and a trailing break gives a final empty line. Runs of spaces collapse to
// one. A word wider than breite is never split; it gets a line of its own. For example, if "one
// two" fits but "one two three" does not, the result is "one two" and "three".
std::vector<std::string> Umbrechen(const std::string& text, int breite,
                                   const std::function<int(const std::string&)>& messen) {
  std::vector<std::string> zeilen;
  size_t absatz = 0;
  while (absatz <= text.size()) {
    size_t ende = text.find_first_of("\r\n", absatz);
    if (ende == std::string::npos) ende = text.size();
    std::string zeile;
    size_t a = absatz;
    while (a < ende) {
      if (text[a] == ' ') {
        ++a;
        continue;
      }
      size_t e = std::min(text.find(' ', a), ende);
      const std::string wort = text.substr(a, e - a);
      const std::string laenger = zeile.empty() ? wort : zeile + " " + wort;
      if (!zeile.empty() && messen(laenger) > breite) {
        zeilen.push_back(zeile);
        zeile = wort;
      } else {
        zeile = laenger;
      }
      a = e;
    }
    zeilen.push_back(zeile);
    // A "\r\n" pair is skipped as a single break, so it does not add an empty line.
    if (ende < text.size() && text[ende] == '\r' && ende + 1 < text.size() && text[ende + 1] == '\n') ++ende;
    absatz = ende + 1;
  }
  return zeilen;
}

}  // namespace zelo::pages
