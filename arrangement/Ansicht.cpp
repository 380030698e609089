/*
 * Draws the arrangement's track rows into the window's back buffer and turns pointer, ruler, list
 * and timer events into edits of the tracks. Drawing is driven by the per-track SpurGeaendert
 * flags: SpurenZeichnen redraws each flagged row from entries and erases gaps from the leer_
 * snapshot taken in SpurGeometrieSetzen, so geometry must be set before anything draws.
 * SampleToHdc renders one block at a time into the shared Blockbild picture and caches which block
 * that is. A press (SpurMausDown or SampleKlick) sets the drag state, moves (SpurMausMove,
 * ListenZugBewegen) show the picture and outline on overlay layers, and the release (SpurMausUp,
 * ListenAbwurf) commits; ZugBeenden clears that state. Zeitarbeit and Halteklick are called from a
 * timer for scroll repeat, edge scrolling, the group drop target and the delayed sample editor.
 */
#include "arrangement/Ansicht.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/gfx/GrafikEffekte.h"

namespace zelo::arrangement {

namespace {

// Button bits: moves test them with &, while the drop code compares the whole value, so button ==
// kLinks means the left button alone.
constexpr int kLinks = 1, kRechts = 2;
// Modifier bits; shift == kShift or shift == kCtrl requires that key alone, while shift & kAlt
// accepts Alt together with others.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
/// Drawn picture widths: a grabbed block, a list sample, and the selection outline.
constexpr int kZugbildMax = 4000, kListenbildMax = 5000, kUmrissMax = 3200;
/// Timer steps from a click on a block until the sample editor opens (300 ms).
constexpr int kHalteSchritte = 15;
/// Scroll button auto-repeat: first delay, then the interval; edge scrolling likewise.
constexpr uint32_t kScrollVerzoegerung = 500, kScrollTakt = 230;
// Edge scrolling starts after the pointer has rested 700 ms at an edge and then moves one bar
// every 120 ms.
constexpr uint32_t kRandVerzoegerung = 700, kRandTakt = 120;
/// The outline of a band and of a dragged selection.
constexpr uint32_t kBandfarbe = 0xFFFFFFFFu;
// Mode string handed to AllStop and PlayInit when playback is restarted.
const std::string kNormal = "Normal";

// The right and bottom lines sit at x + w and y + h, so the outline covers w + 1 by h + 1 pixels;
// for {10, 20, 5, 3} the top line spans x 10 to 15 and the bottom line lies at y 23.
void Rahmenlinien(SDL_Surface* s, const platform::Rect& r, uint32_t farbe) {
  platform::FillRect(s, {r.x, r.y, r.w + 1, 1}, farbe);
  platform::FillRect(s, {r.x, r.y + r.h, r.w + 1, 1}, farbe);
  platform::FillRect(s, {r.x, r.y, 1, r.h + 1}, farbe);
  platform::FillRect(s, {r.x + r.w, r.y, 1, r.h + 1}, farbe);
}

// One pixel of margin on every side of the outline drawn by Rahmenlinien, used as the region to
// clear and invalidate.
platform::Rect Erweitert(const platform::Rect& r) { return {r.x - 1, r.y - 1, r.w + 3, r.h + 3}; }

}  // namespace

// Only stores its collaborators; nothing is drawn until a geometry is set.
Ansicht::Ansicht(Spuren& spuren, const library::Katalog& katalog, Transportwerte transport, platform::Clock& uhr,
                 Ansichtumgebung& umgebung, Sampleliste& liste, Blockmittel mittel)
    : spuren_(spuren), katalog_(katalog), t_(transport), uhr_(uhr), u_(umgebung), liste_(liste), mittel_(mittel) {}

// Both surfaces are created and owned by this view; a null pointer means none was made.
Ansicht::~Ansicht() {
  if (leer_) SDL_FreeSurface(leer_);
  if (zugInhalt_) SDL_FreeSurface(zugInhalt_);
}

// --- Setup ---------------------------------------------------------------------------------

void Ansicht::SpurGeometrieSetzen(const Spurgeometrie& g) {
  geo_ = g;
  // Leaves strip mode, so Zeichnet can become true again.
  streifen_ = false;
  spuren_.PixelProTaktSetzen(g.PixelProTakt);
  // The cached block picture was rendered at the old size, so the next SampleToHdc must render
  // afresh.
  gerendertSample_ = -1;
  // As long as the first bar differs from -1, the next SpurenZeichnen marks every audible row
  // changed.
  gezeichneterErsterTakt_ = -1;
  platform::Window* f = u_.Fenster();
  if (leer_) SDL_FreeSurface(leer_);
  leer_ = nullptr;
  // Without a window or a valid geometry leer_ stays null and Hintergrund erases nothing.
  if (!f || !g.Gueltig()) return;
  // Snapshot of 16 row pitches of the track area, copied from whatever the back buffer holds at
  // its screen position; Hintergrund copies from it to erase.
  leer_ = platform::NewSurface(g.Breite(), 16 * g.Pitch());
  if (leer_)
    platform::BitBlt(leer_, 0, 0, leer_->w, leer_->h, f->Back(), g.Links + g.VersatzX, g.Oben + g.VersatzY,
                     platform::Rop::SrcCopy);
}

// Strip mode keeps leer_ but moves Oben up by 16 pitches from the strip's top; with streifen_ set,
// Zeichnet is false and rows are not drawn.
void Ansicht::StreifenGeometrieSetzen(const Spurgeometrie& g, int streifenOben) {
  Spurgeometrie s = g;
  s.Oben = streifenOben - 16 * g.Pitch();
  geo_ = s;
  streifen_ = true;
  spuren_.PixelProTaktSetzen(g.PixelProTakt);
  gerendertSample_ = -1;
}

// --- Drawing -------------------------------------------------------------------------------

bool Ansicht::Zeichnet() const { return geo_.Gueltig() && u_.Hauptseite() && !streifen_; }

// Track-area coordinates to window coordinates: only the position is shifted, the size is kept.
platform::Rect Ansicht::Bildschirm(const platform::Rect& r) const {
  return {r.x + geo_.VersatzX, r.y + geo_.VersatzY, r.w, r.h};
}

void Ansicht::ZSpuren() {
  // Tracks are shown only on the main and pattern pages.
  if (!u_.Hauptseite() && !u_.Musterseite()) return;
  if (t_.MixLaeuft) u_.FadenLoeschen();
  // The quick faders and the sample editor are drawn after the rows, so in the back buffer they
  // lie over them.
  SpurenZeichnen();
  u_.Schnellregler();
  u_.SampleEditorZeichnen();
}

void Ansicht::AlleNeuZeichnen() {
  // Flags every audible track so ZSpuren redraws them all.
  for (int s = 0; s < kHoerbareSpuren; ++s) spuren_.SpurGeaendert[static_cast<size_t>(s)] = kWahr;
  ZSpuren();
}

void Ansicht::SpurenZeichnen() {
  // The special row is emptied on every call, even when nothing is drawn.
  spuren_.SonderspurLeeren();
  if (!Zeichnet()) return;
  // A changed first bar moves every block on screen, so all audible rows are flagged.
  if (t_.ErsterTakt != gezeichneterErsterTakt_) {
    for (int s = 0; s < kHoerbareSpuren; ++s) spuren_.SpurGeaendert[static_cast<size_t>(s)] = kWahr;
    gezeichneterErsterTakt_ = t_.ErsterTakt;
  }
  for (int s = 0; s < kHoerbareSpuren; ++s) {
    if (!spuren_.SpurGeaendert[static_cast<size_t>(s)]) continue;
    // The flag is cleared before drawing, so a row is drawn once per change.
    spuren_.SpurGeaendert[static_cast<size_t>(s)] = 0;
    ZeileZeichnen(s);
  }
}

void Ansicht::SpurZeichnen(int spur) {
  // Tracks up to kSpurAnzahl are accepted so the special row's flag can be cleared too.
  if (spur < 0 || spur >= kSpurAnzahl || !Zeichnet()) return;
  spuren_.SpurGeaendert[static_cast<size_t>(spur)] = 0;
  // Entries of the transient row are never drawn.
  if (spur == kSonderspur) return;
  // Only audible rows reach here.
  ZeileZeichnen(spur);
}

void Ansicht::ZeileZeichnen(int spur) {
  platform::Window* f = u_.Fenster();
  const Spur& t = spuren_[spur];
  bool gezeichnet = false;
  // Entries are walked in order and the loop stops at the first one past the view, so they must be
  // sorted by start.
  for (int32_t i = 0; i < t.Anzahl; ++i) {
    const SpurEintrag& e = t.Eintrag[static_cast<size_t>(i)];
    // Entries with a negative start are passed over.
    if (e.Start < 0) continue;
    // The sample number is clamped into the catalog's range before its width is read.
    const int32_t breite = katalog_.SampleBreite[static_cast<size_t>(std::clamp<int>(e.SampleNr, 0, library::kHoechsteSampleNummer))];
    const Sichtbarkeit s = EintragSichtbar(geo_, e.Start, breite, t_.ErsterTakt);
    if (s == Sichtbarkeit::Danach) break;
    if (s == Sichtbarkeit::Auslassen) continue;
    // The next entry's start, or -1 for the last one, lets BlockteilBerechnen size the gap after
    // this block.
    const int32_t naechster = i + 1 < t.Anzahl ? t.Eintrag[static_cast<size_t>(i + 1)].Start : -1;
    // The last argument is true only for the first visible entry, which also owns the background
    // before it.
    const Blockteil teil = BlockteilBerechnen(geo_, e.Start, breite, e.SchnittAnfang, e.SchnittEnde, naechster,
                                              t_.ErsterTakt, !gezeichnet);
    gezeichnet = true;
    const int y = geo_.ZeileOben(spur);
    if (teil.VorBreite > 0) Hintergrund(teil.VorX, y, teil.VorBreite);
    // If the block cannot be rendered, its span is erased instead so no stale picture remains.
    if (teil.Block && SampleToHdc(e.SampleNr, e.Markiert != 0) && f)
      platform::BitBlt(f->Back(), teil.ZielX + geo_.VersatzX, y + geo_.VersatzY, teil.Breite, geo_.Zeilenhoehe,
                       mittel_.Blockbild, teil.QuelleX, 0, platform::Rop::SrcCopy);
    else if (teil.Block)
      Hintergrund(teil.ZielX, y, teil.Breite);
    if (teil.LueckeBreite > 0) Hintergrund(teil.LueckeX, y, teil.LueckeBreite);
  }
  // A row with no visible entry is erased over its full width.
  if (!gezeichnet) ZeileLoeschen(spur);
  // The row is invalidated whether or not it was drawn.
  ZeileInvalidieren(spur);
}

void Ansicht::ZeileLoeschen(int spur) {
  // Only audible rows are erased.
  if (spur < 0 || spur >= kHoerbareSpuren) return;
  Hintergrund(geo_.Links, geo_.ZeileOben(spur), geo_.Breite());
}

void Ansicht::Hintergrund(int x, int y, int breite) {
  platform::Window* f = u_.Fenster();
  if (!f || !leer_ || breite <= 0) return;
  // The source is the same spot in the snapshot: x = Links + 40, y = Oben + 2 pitches reads leer_
  // at (40, 2 pitches).
  platform::BitBlt(f->Back(), x + geo_.VersatzX, y + geo_.VersatzY, breite, geo_.Zeilenhoehe, leer_, x - geo_.Links,
                   y - geo_.Oben, platform::Rop::SrcCopy);
}

void Ansicht::ZeileInvalidieren(int spur) {
  if (platform::Window* f = u_.Fenster())
    f->Invalidate(Bildschirm({geo_.Links, geo_.ZeileOben(spur), geo_.Breite(), geo_.Zeilenhoehe}));
}

bool Ansicht::SampleToHdc(int sample, bool ausgewaehlt) {
  // False for a sample number outside the catalog, missing graphics or missing picture; callers
  // then draw background or skip the drag picture.
  if (!library::Katalog::IstNummer(sample) || !mittel_.Gfx || !mittel_.Blockbild) return false;
  const auto i = static_cast<size_t>(sample);
  const int gruppe = katalog_.SampleGruppe[i];
  // Catalog groups are 1 to 12; the renderer takes them 0-based.
  if (gruppe < 1 || gruppe > 12) return false;
  // The names are part of the key: a renamed sample is rendered afresh.
  if (sample == gerendertSample_ && ausgewaehlt == gerendertAuswahl_ && katalog_.SampleName[i] == gerendertName_ &&
      katalog_.SampleName2[i] == gerendertName2_)
    return true;
  if (ausgewaehlt)
    mittel_.Gfx->GFX_SampleZeichneSel(mittel_.Texturpaar, gruppe - 1, katalog_.SampleBreite[i], katalog_.SampleName[i],
                                      katalog_.SampleName2[i], 0, 0);
  else
    mittel_.Gfx->GFX_SampleZeichne(mittel_.Texturpaar, gruppe - 1, katalog_.SampleBreite[i], katalog_.SampleName[i],
                                   katalog_.SampleName2[i], 0, 0);
  // Only one block is cached, so drawing two different samples in turn renders each time.
  gerendertSample_ = sample;
  gerendertAuswahl_ = ausgewaehlt;
  gerendertName_ = katalog_.SampleName[i];
  gerendertName2_ = katalog_.SampleName2[i];
  return true;
}

void Ansicht::LinealZeichnen() {
  // First bar and marker bar are clamped before any cell is drawn.
  t_.ErsterTakt = ErsterTaktBegrenzt(t_.ErsterTakt);
  t_.AktTakt = std::clamp(t_.AktTakt, int32_t{0}, kMaxTakte - 1);
  // Column 1 is the first bar: with first bar 8 and marker bar 10, column 3 carries the marker.
  for (int spalte = 1; spalte <= kSichtbareTakte; ++spalte)
    TaktZelleZeichnen(spalte, t_.ErsterTakt + spalte - 1 == t_.AktTakt);
  // The scrollbar is updated only on the main page.
  if (u_.Hauptseite()) u_.HScroll(HScrollWert(t_.ErsterTakt));
}

void Ansicht::TaktZelleZeichnen(int spalte, bool marker) {
  // Columns are 1-based; the pattern page draws no cells.
  if (spalte < 1 || spalte > kSichtbareTakte || u_.Musterseite()) return;
  u_.TaktZelle(spalte, !marker);
}

bool Ansicht::ImLoop(int takt) const {
  // A zero in either bound means no loop; both bounds are inclusive.
  return t_.LoopAnfang > 0 && t_.LoopEnde > 0 && takt >= t_.LoopAnfang && takt <= t_.LoopEnde;
}

// --- Ruler ---------------------------------------------------------------------------------

bool Ansicht::TaktKlick(int button, int shift, int x, int y) {
  const platform::Rect lineal = u_.Element(4);
  // Hit test against element 4 with inclusive edges; an empty rectangle never hits.
  if (lineal.Empty() || x < lineal.x || x > lineal.x + lineal.w || y < lineal.y || y > lineal.y + lineal.h) return false;
  const int spalte = LinealSpalte(geo_, x);
  // Column 0 means the click lies outside every cell.
  if (spalte == 0) return false;
  // A ruler click clears the loop.
  t_.LoopAnfang = t_.LoopEnde = 0;
  LinealZeichnen();
  // Running playback is stopped and started again so the cleared loop takes effect.
  if (t_.MixLaeuft) {
    u_.AllStop(kNormal);
    u_.ElementEin(37);
    u_.PlayInit(kNormal);
  }
  linealspalte_ = spalte;
  return true;
}

void Ansicht::SelTa(int shift, const platform::Rect& band) {
  // The band's horizontal extent becomes the loop; its height is not used.
  const Loopbereich l = LoopAusBand(geo_, band.x, band.w, t_.ErsterTakt);
  t_.LoopAnfang = l.Anfang;
  t_.LoopEnde = l.Ende;
  LinealZeichnen();
  // Clearing the selection changes blocks anywhere, so every row is redrawn.
  spuren_.NichtsMarkieren();
  AlleNeuZeichnen();
  // Playback restarts only in loop mode while the mix runs, with elements 29 and 37 switched on.
  if (t_.LoopModus && t_.MixLaeuft) {
    u_.AllStop(kNormal);
    u_.ElementEin(29);
    u_.ElementEin(37);
    u_.PlayInit(kNormal);
  }
}

// --- Pointer in the track area ---------------------------------------------------------------

platform::Rect Ansicht::Auswahlumriss() const {
  // Sentinels: the first selected entry replaces both.
  int32_t von = INT32_MAX, bis = INT32_MIN;
  int oben = -1, unten = -1;
  for (int s = 0; s < kHoerbareSpuren; ++s) {
    const Spur& t = spuren_[s];
    for (int32_t i = 0; i < t.Anzahl; ++i) {
      const SpurEintrag& e = t.Eintrag[static_cast<size_t>(i)];
      if (!e.Markiert || e.Start < 0) continue;
      von = std::min(von, e.Start);
      // The end comes from MarkierEnde, not from the start and width.
      bis = std::max(bis, spuren_.MarkierEnde(s, i));
      // Tracks are scanned in ascending order, so oben is the first selected track and unten the
      // last.
      if (oben < 0) oben = s;
      unten = s;
    }
  }
  // An empty rectangle means nothing is selected; ZugbildBewegen then shows no outline.
  if (oben < 0) return {};
  // The left edge is held at -1000 pixels and the width at kUmrissMax.
  int links = std::max(TickZuPixel(geo_, von, t_.ErsterTakt), -1000);
  int rechts = TickZuPixel(geo_, bis, t_.ErsterTakt);
  return {links, geo_.ZeileOben(oben), std::min(rechts - links, kUmrissMax),
          geo_.ZeileOben(unten) + geo_.Zeilenhoehe - geo_.ZeileOben(oben)};
}

void Ansicht::SpurMausDown(int button, int shift, int x, int y, bool nurZeile16) {
  // Any earlier drag is ended before the new press is read.
  ZugBeenden();
  u_.Schnellregler();
  // In eraser mode a press only erases; Radieren also runs on every move until release.
  if (radierer_) {
    modus_ = Mausmodus::Radieren;
    Radieren(x, y);
    return;
  }
  const int spur = SpurBeiDruck(geo_, y);
  const int32_t tick = PixelZuTick(geo_, x, t_.ErsterTakt);
  // Press data is kept for the click-or-drag decision in SpurMausUp.
  druckX_ = x, druckY_ = y, druckTick_ = tick, druckSpur_ = spur;
  int32_t index = -1;
  // With nurZeile16 only the special row is hit-tested.
  if (nurZeile16) {
    if (spur == kSonderspur) index = spuren_.SampleTreffer(spur, tick);
  } else if (Hoerbar(spur) && x > geo_.Links && x < geo_.Links + geo_.Breite()) {
    index = spuren_.SampleTreffer(spur, tick);
  }
  if (index < 0) {
    // Empty space: a rubber band starts here, anchored to the song so edge scrolling stretches it.
    bandInhaltX_ = x + t_.ErsterTakt * geo_.PixelProTakt;
    bandY_ = y;
    band_ = {x, y, 0, 0};
    modus_ = Mausmodus::Band;
    return;
  }
  SpurEintrag& e = spuren_[spur].Eintrag[static_cast<size_t>(index)];
  u_.Vorhoerauswahl(e.SampleNr, e.SchnittAnfang, e.SchnittEnde);
  // Shift alone toggles the hit block's selection without grabbing it.
  if (shift == kShift) {
    e.Markiert = e.Markiert ? 0 : kWahr;
    spuren_.SpurGeaendert[static_cast<size_t>(spur)] = kWahr;
    modus_ = Mausmodus::Geklickt;
    return;
  }
  gegriffen_ = true;
  const int32_t volleBreite = katalog_.SampleBreite[static_cast<size_t>(std::clamp<int>(e.SampleNr, 0, library::kHoechsteSampleNummer))];
  // Visible width is the full width minus both trims in pixels; trims of 64 ticks at 0.5 pixels
  // per tick remove 32 pixels each.
  const int sichtbar = volleBreite - Runden(e.SchnittAnfang * geo_.PixelProTick()) - Runden(e.SchnittEnde * geo_.PixelProTick());
  // The picture's left edge is held at 20 bars left of the view; its width is clamped to 1 ..
  // kZugbildMax.
  zugbild_ = {std::max(TickZuPixel(geo_, e.Start, t_.ErsterTakt), -20 * geo_.PixelProTakt), geo_.ZeileOben(spur),
              std::clamp(sichtbar, 1, kZugbildMax), geo_.Zeilenhoehe};
  zugStartX_ = zugbild_.x, zugStartY_ = zugbild_.y;
  // The drag picture is copied from the freshly rendered block.
  if (SampleToHdc(e.SampleNr, e.Markiert != 0)) BildFuellen(zugbild_.w, zugbild_.h);
  // Zug keeps the grabbed entry's data; SampleAblegen uses it on release.
  spuren_.Zug = Zugdaten{e.SampleNr, e.SchnittAnfang, e.SchnittEnde, e.Lautstaerke, e.Markiert != 0, spur, index, e.Start};
  // Sentinel so the first Ctrl move always shows the position text.
  feinTick_ = INT32_MIN;
  rahmen_ = Auswahlumriss();
  rahmenStartX_ = rahmen_.x, rahmenStartY_ = rahmen_.y;
}

void Ansicht::SpurMausMove(int button, int shift, int x, int y) {
  zeigerX_ = x, zeigerY_ = y;
  if (modus_ == Mausmodus::Radieren) {
    Radieren(x, y);
    return;
  }
  // With a block grabbed, any move with either button held drags it.
  if ((button & (kLinks | kRechts)) && gegriffen_) {
    modus_ = Mausmodus::Ziehen;
    ZugbildBewegen(x, y);
    // Ctrl alone shows the picture's left edge as a 1-based bar plus sixteenth, updated only when
    // that tick changes.
    if (shift == kCtrl) {
      const int32_t tick = PixelZuTick(geo_, zugbild_.x, t_.ErsterTakt);
      if (tick != feinTick_) {
        feinTick_ = tick;
        // Ticks left of the song start show as bar 1.
        const int32_t takt = tick >= 0 ? tick / kTicksProTakt : 0;
        u_.Mixtext(u_.Text(70) + std::to_string(takt + 1) + Sechzehntel(tick));
      }
    }
    return;
  }
  if (modus_ == Mausmodus::Band && (button & (kLinks | kRechts))) {
    // The band start is rebuilt from the song anchor, so it stays on its content after scrolling.
    const int startX = bandInhaltX_ - t_.ErsterTakt * geo_.PixelProTakt;
    band_ = RechteckAusPunkten(startX, bandY_, x, y);
    BandZeigen(band_);
  }
}

void Ansicht::SpurMausUp(int button, int shift, int x, int y) {
  if (modus_ == Mausmodus::Radieren) {
    modus_ = Mausmodus::Ruhe;
    return;
  }
  if (!gegriffen_) {
    if (modus_ == Mausmodus::Geklickt) {
      BandVerbergen();
      ZSpuren();
    } else if (modus_ == Mausmodus::Band) {
      const platform::Rect band = band_;
      BandVerbergen();
      // Larger than one pixel on either axis counts as a band; otherwise it was a click.
      if (band.w > 1 || band.h > 1) {
        switch (BandzielVon(geo_, band)) {
          case Bandziel::Lineal:
            SelTa(shift, band);
            break;
          case Bandziel::Spuren: {
            // On the pattern page only row 16 is taken.
            int erste = 16, letzte = 16;
            if (!u_.Musterseite()) BandSpuren(geo_, band, erste, letzte);
            // Shift alone adds the framed entries to the selection; otherwise they replace it.
            spuren_.RahmenMarkieren(erste, letzte, PixelZuTick(geo_, band.x, t_.ErsterTakt),
                                    PixelZuTick(geo_, band.x + band.w, t_.ErsterTakt),
                                    shift == kShift ? Auswahl::Erweitern : Auswahl::Ersetzen);
            ZSpuren();
            break;
          }
          case Bandziel::Liste:
            liste_.SelSa(shift, band.x, band.y, band.w, band.h);
            break;
        }
      } else if (Hoerbar(druckSpur_)) {
        // A click on empty track space moves the marker there.
        const int32_t takt = druckTick_ >= 0 ? druckTick_ / kTicksProTakt : 0;
        // The marker moves only to a bar that is on screen.
        if (takt >= t_.ErsterTakt && takt < t_.ErsterTakt + kSichtbareTakte) u_.SetRot(takt);
        // Redraws only when NichtsMarkieren reports true.
        if (spuren_.NichtsMarkieren()) ZSpuren();
      }
    }
    modus_ = Mausmodus::Ruhe;
    return;
  }

  const Zugdaten zug = spuren_.Zug;
  // Moving more than one pixel on either axis makes it a drag.
  if (std::abs(x - druckX_) > 1 || std::abs(y - druckY_) > 1) {
    // A drag: the picture's position says where the entries land.
    const int spur = SpurBeiBlockabwurf(geo_, zugbild_.y);
    int32_t tick = PixelZuTick(geo_, zugbild_.x, t_.ErsterTakt);
    // Unless Ctrl alone is held or the row is special, 64 ticks are added before truncating to a
    // whole bar, so a drop just under 64 ticks before a bar lands on it.
    if (shift != kCtrl && spur != kSonderspur) tick = (tick + 64) / kTicksProTakt * kTicksProTakt;
    tick = std::max(tick, int32_t{0});
    // Left button without Alt moves; right button or Alt copies.
    const Ablage ablage = (button == kLinks && !(shift & kAlt)) ? Ablage::Verschieben : Ablage::Kopieren;
    // Undo is saved only when the selection outline was shown during the drag.
    const bool umriss = rahmenSichtbar_;
    // On the delete target only a left-button drop acts, moving the entries to track 42.
    if (loeschziel_) {
      if (button == kLinks) {
        u_.UndoSichern();
        spuren_.SampleAblegen(42, tick, Ablage::Verschieben);
      }
    } else if (x > geo_.Links && x < geo_.Links + geo_.Breite()) {
      if (umriss) u_.UndoSichern();
      spuren_.SampleAblegen(spur, tick, ablage);
    }
    ZugBeenden();
    AlleNeuZeichnen();
    return;
  }

  // A click on a block: it alone is selected, and the sample editor opens a little later.
  spuren_.NichtsMarkieren();
  const int spur = zug.ZugSpur;
  Spur& t = spuren_[spur];
  ZugBeenden();
  // The stored index is checked against the track's current count.
  if (zug.ZugIndex >= 0 && zug.ZugIndex < t.Anzahl) {
    SpurEintrag& e = t.Eintrag[static_cast<size_t>(zug.ZugIndex)];
    e.Markiert = kWahr;
    spuren_.SpurGeaendert[static_cast<size_t>(spur)] = kWahr;
  }
  ZSpuren();
  if (Hoerbar(spur) && zug.ZugIndex >= 0 && zug.ZugIndex < t.Anzahl) {
    const SpurEintrag& e = t.Eintrag[static_cast<size_t>(zug.ZugIndex)];
    const auto s = static_cast<size_t>(std::clamp<int>(e.SampleNr, 0, library::kHoechsteSampleNummer));
    SampleToHdc(e.SampleNr, true);
    const int bx = TickZuPixel(geo_, e.Start, t_.ErsterTakt);
    // The editor job is captured now; volume, held in -16384 .. 16383, is sent shifted to 0 ..
    // 32767.
    auftrag_ = Editorauftrag{mittel_.Blockbild,  bx + geo_.VersatzX,   geo_.ZeileOben(spur) + geo_.VersatzY,
                             katalog_.SampleBreite[s], geo_.Zeilenhoehe, geo_.PixelProTakt,
                             e.SchnittAnfang,     e.SchnittEnde,       e.Lautstaerke + 16384};
    // Track and start identify the entry later in EditorWerteUebernehmen.
    klickSpur_ = spur;
    klickStart_ = e.Start;
    u_.Schnellregler();
    // The hold counter starts only when the mix is not running; Halteklick opens the editor from
    // it.
    if (!t_.MixLaeuft) haltezaehler_ = 1;
    // The marker follows only if the press lay on an audible track inside the track area.
    if (Hoerbar(SpurBeiDruck(geo_, y)) && x > geo_.Links && x < geo_.Links + geo_.Breite()) {
      const int32_t takt = druckTick_ >= 0 ? druckTick_ / kTicksProTakt : 0;
      if (takt >= t_.ErsterTakt && takt < t_.ErsterTakt + kSichtbareTakte) u_.SetRot(takt);
    }
  }
  modus_ = Mausmodus::Geklickt;
}

int32_t Ansicht::SampleAbwurf(int x, double y, int sample, Raster raster) {
  const int spur = SpurBeiAbwurf(geo_, y);
  // The pattern page accepts drops only on the special row; -1 reports a refused drop.
  if (u_.Musterseite() && spur != kSonderspur) return -1;
  // The tick is placed on the bar or sixteenth raster by AbwurfTick.
  const int32_t tick = AbwurfTick(PixelZuTick(geo_, x, t_.ErsterTakt), raster);
  return spuren_.SampleSetzen(spur, tick, sample);
}

void Ansicht::RadiererUmschalten() {
  radierer_ = !radierer_;
  if (radierer_) {
    // Undo is saved once when the eraser is switched on, covering the whole erasing session.
    u_.UndoSichern();
    u_.RadiererZeiger();
  } else {
    u_.NormalZeiger();
  }
}

void Ansicht::RadiererEnde() {
  if (!radierer_) return;
  radierer_ = false;
  if (modus_ == Mausmodus::Radieren) modus_ = Mausmodus::Ruhe;
  // Element 23 is switched off together with the eraser.
  u_.ElementAus(23);
  u_.NormalZeiger();
}

void Ansicht::Radieren(int x, int y) {
  const int spur = SpurBeiRadierer(geo_, y);
  // A negative row means the pointer is on no erasable row.
  if (spur < 0) return;
  const int32_t index = spuren_.SampleTreffer(spur, PixelZuTick(geo_, x, t_.ErsterTakt));
  // Only a hit changes the mix; sweeping over empty space leaves it unchanged.
  if (index < 0) return;
  spuren_.SampleLoeschen(spur, index);
  SpurZeichnen(spur);
}

// --- Sample list -----------------------------------------------------------------------------

bool Ansicht::Eigenes(int sample) const {
  // Own samples are the inclusive range of area 1.
  const library::Bereich& b = spuren_.Bereiche()[1];
  return sample >= b.Erste && sample <= b.Letzte;
}

bool Ansicht::SampleKlick(int button, int shift, int x, int y) {
  // List clicks count only on the sound group page.
  if (!u_.Soundgruppenseite()) return false;
  const std::vector<Listenknopf> knoepfe = liste_.Knopfliste();
  const int k = ListenTreffer(knoepfe, katalog_.SampleBreite, geo_.PixelProTakt, liste_.Blockhoehe(), x, y);
  if (k < 0) return false;
  const int s = knoepfe[static_cast<size_t>(k)].Sample;
  // The clicked sample becomes the main number before any branch runs.
  liste_.HauptnummerSetzen(s);
  gedruecktesSample_ = s;
  listensampleGedrueckt_ = true;
  // With the eraser on, a click on an own sample deletes it: highlight, rebuild the list, then
  // delete.
  if (radierer_ && Eigenes(s)) {
    liste_.Hervorheben();
    liste_.ListeAufbauen();
    liste_.Loeschen();
    u_.RadiererZeiger();
    return true;
  }
  if (button == kRechts) {
    liste_.Hervorheben();
    u_.AllStop(kNormal);
    // The menu is placed in window coordinates.
    liste_.Kontextmenue(x + geo_.VersatzX, y + geo_.VersatzY);
    return true;
  }
  if (button == kLinks) {
    const std::vector<bool> marken = liste_.Auswahlmarken();
    // The selection outline follows the picture only when the clicked button is one of the
    // selected ones.
    umrissAn_ = static_cast<size_t>(k) < marken.size() && marken[static_cast<size_t>(k)];
    if (umrissAn_) umriss_ = ListenUmriss(knoepfe, marken, katalog_.SampleBreite, liste_.Blockhoehe(), k);
    ListenZugStart(k, x, y);
  }
  return true;
}

bool Ansicht::KontextKlick(int button, int shift, int x, int y) {
  // A right click anywhere in the list area opens the menu and ends eraser mode.
  if (!u_.Soundgruppenseite() || button != kRechts) return false;
  const platform::Rect r = liste_.Listenbereich();
  if (r.Empty() || x < r.x || x > r.x + r.w || y < r.y || y > r.y + r.h) return false;
  u_.AllStop(kNormal);
  liste_.Kontextmenue(x + geo_.VersatzX, y + geo_.VersatzY);
  u_.NormalZeiger();
  RadiererEnde();
  return true;
}

void Ansicht::ListenZugStart(int knopf, int druckX, int druckY) {
  const std::vector<Listenknopf> knoepfe = liste_.Knopfliste();
  if (knopf < 0 || static_cast<size_t>(knopf) >= knoepfe.size()) return;
  const Listenknopf& b = knoepfe[static_cast<size_t>(knopf)];
  gezogenesSample_ = b.Sample;
  ziehtListe_ = true;
  // druckBereit_ stays set until the pointer first moves, and ListenAbwurf drops nothing while it
  // is set.
  druckBereit_ = true;
  druckX_ = druckX, druckY_ = druckY;
  const int32_t breite = katalog_.SampleBreite[static_cast<size_t>(std::clamp(b.Sample, 0, library::kHoechsteSampleNummer))];
  zugbild_ = {b.X, b.Y, std::clamp(breite, 1, kListenbildMax), std::max(liste_.Blockhoehe(), 1)};
  zugStartX_ = b.X, zugStartY_ = b.Y;
  rahmen_ = umrissAn_ ? umriss_ : platform::Rect{};
  rahmenStartX_ = rahmen_.x, rahmenStartY_ = rahmen_.y;
  // The picture is at most one row high even when list blocks are taller.
  if (SampleToHdc(b.Sample, umrissAn_)) BildFuellen(zugbild_.w, std::min(zugbild_.h, geo_.Zeilenhoehe));
}

void Ansicht::ListenZugBewegen(int x, int y) {
  if (!ziehtListe_) return;
  if (druckBereit_) {
    // Only an unmoved pointer is ignored; any one-pixel move starts showing the picture.
    if (std::abs(x - druckX_) < 1 && std::abs(y - druckY_) < 1) return;
    druckBereit_ = false;
  }
  zugbild_.x = zugStartX_ + x - druckX_;
  zugbild_.y = zugStartY_ + y - druckY_;
  BildZeigen(zugbild_);
  if (umrissAn_) {
    rahmen_.x = rahmenStartX_ + x - druckX_;
    rahmen_.y = rahmenStartY_ + y - druckY_;
    BandZeigen(rahmen_);
    rahmenSichtbar_ = true;
  }
}

void Ansicht::ListenAbwurf(int shift) {
  const bool gezeigt = zugbildSichtbar_;
  const platform::Rect bild = zugbild_;
  // An own sample dropped onto a group button is moved into that group.
  if (gezeigt && ziehtListe_ && Eigenes(gedruecktesSample_)) {
    // Zeitarbeit runs its scroll steps too, but is called here to recompute zielgruppe_ from the
    // picture's last position.
    Zeitarbeit();  // the group target of the picture's last position
    if (zielgruppe_ < 18) {
      // The target is 0-based; InGruppe takes it 1-based.
      const int gruppe = zielgruppe_ + 1;
      u_.Sanduhr();
      u_.SampiAus();
      liste_.InGruppe(gedruecktesSample_, gruppe);
      AlleNeuZeichnen();
      u_.NormalZeiger();
      return;
    }
  }
  // A list drop needs a shown picture and a drag that moved.
  if (gezeigt && !druckBereit_ && ziehtListe_) {
    const int sample = gezogenesSample_;
    if (loeschziel_) {
      spuren_.MixGeaendert = kWahr;
      u_.SampiAus();
      liste_.Loeschen();
    } else if (u_.Hauptseite() || u_.Musterseite()) {
      spuren_.MixGeaendert = kWahr;
      u_.SampiAus();
      // The drop row is taken at the picture's vertical middle; Ctrl alone drops on the sixteenth
      // raster, otherwise on whole bars.
      SampleAbwurf(bild.x, bild.y + bild.h / 2.0, sample, shift == kCtrl ? Raster::Sechzehntel : Raster::Takt);
      AlleNeuZeichnen();
      u_.MixnameZeigen();
      u_.NormalZeiger();
    } else {
      u_.SampiAus();
    }
    return;
  }
  // Otherwise the pointer is reset, unless it came from the info picture.
  if ((u_.Hauptseite() || u_.Musterseite()) && !u_.SampiVomInfobild()) u_.SampiAus();
}

// --- Drag display ------------------------------------------------------------------------------

void Ansicht::BildFuellen(int breite, int hoehe) {
  // The picture is copied out of Blockbild because later SampleToHdc calls render other blocks
  // into it.
  if (zugInhalt_) SDL_FreeSurface(zugInhalt_);
  zugInhalt_ = nullptr;
  if (!mittel_.Blockbild || breite <= 0 || hoehe <= 0) return;
  zugInhalt_ = platform::NewSurface(breite, hoehe);
  if (zugInhalt_) platform::BitBlt(zugInhalt_, 0, 0, breite, hoehe, mittel_.Blockbild, 0, 0, platform::Rop::SrcCopy);
}

void Ansicht::BildZeigen(const platform::Rect& r) {
  // Unchanged position and width means nothing to redraw.
  if (zugbildSichtbar_ && r.x == zugbild_.x && r.y == zugbild_.y && r.w == zugbild_.w) return;
  platform::Window* f = u_.Fenster();
  if (f && zugInhalt_) {
    SDL_Surface* ebene = f->LayerSurface(platform::Layer::Drag);
    const platform::Rect neu = Bildschirm(r);
    if (zugbildSichtbar_) f->ClearLayer(platform::Layer::Drag, bildGezeigt_);
    platform::BitBlt(ebene, neu.x, neu.y, r.w, r.h, zugInhalt_, 0, 0, platform::Rop::SrcCopy);
    f->ShowLayer(platform::Layer::Drag, true);
    // The union covers both the old spot being cleared and the new one.
    f->InvalidateLayer(platform::Layer::Drag, zugbildSichtbar_ ? platform::Union(bildGezeigt_, neu) : neu);
    bildGezeigt_ = neu;
  }
  zugbild_ = r;
  zugbildSichtbar_ = true;
}

void Ansicht::BildVerbergen() {
  platform::Window* f = u_.Fenster();
  if (f && zugbildSichtbar_) {
    f->ClearLayer(platform::Layer::Drag, bildGezeigt_);
    f->InvalidateLayer(platform::Layer::Drag, bildGezeigt_);
    f->ShowLayer(platform::Layer::Drag, false);
  }
  // The flag is cleared even without a window, so the next BildZeigen draws afresh.
  zugbildSichtbar_ = false;
}

void Ansicht::BandZeigen(const platform::Rect& r) {
  platform::Window* f = u_.Fenster();
  if (!f) return;
  SDL_Surface* ebene = f->LayerSurface(platform::Layer::Rubber);
  // The rubber band and the selection outline share one layer and bandGezeigt_, so only one of
  // them shows at a time.
  const platform::Rect neu = Erweitert(Bildschirm(r));
  if (!bandGezeigt_.Empty()) f->ClearLayer(platform::Layer::Rubber, bandGezeigt_);
  Rahmenlinien(ebene, Bildschirm(r), kBandfarbe);
  f->ShowLayer(platform::Layer::Rubber, true);
  f->InvalidateLayer(platform::Layer::Rubber, bandGezeigt_.Empty() ? neu : platform::Union(bandGezeigt_, neu));
  bandGezeigt_ = neu;
}

void Ansicht::BandVerbergen() {
  // rahmenSichtbar_ is reset even when there is no window or nothing shown.
  rahmenSichtbar_ = false;
  platform::Window* f = u_.Fenster();
  if (!f || bandGezeigt_.Empty()) return;
  f->ClearLayer(platform::Layer::Rubber, bandGezeigt_);
  f->InvalidateLayer(platform::Layer::Rubber, bandGezeigt_);
  f->ShowLayer(platform::Layer::Rubber, false);
  bandGezeigt_ = {};
}

void Ansicht::ZugBeenden() {
  // Called at every press and at the end of every drag; it also stops edge scrolling by zeroing
  // randSeit_.
  BildVerbergen();
  BandVerbergen();
  gegriffen_ = false;
  druckBereit_ = false;
  ziehtListe_ = false;
  umrissAn_ = false;
  zielgruppe_ = kKeineGruppe;
  modus_ = Mausmodus::Ruhe;
  randSeit_ = 0;
}

void Ansicht::ZugbildBewegen(int x, int y) {
  zeigerX_ = x, zeigerY_ = y;
  // List drags have their own move logic.
  if (ziehtListe_) {
    ListenZugBewegen(x, y);
    return;
  }
  if (!gegriffen_) return;
  // The picture appears only after a move of more than one pixel, the same threshold SpurMausUp
  // uses for a drag.
  if (!zugbildSichtbar_ && std::abs(x - druckX_) <= 1 && std::abs(y - druckY_) <= 1) return;
  BildZeigen({zugStartX_ + x - druckX_, zugStartY_ + y - druckY_, zugbild_.w, zugbild_.h});
  if (!rahmen_.Empty()) {
    rahmen_.x = rahmenStartX_ + x - druckX_;
    rahmen_.y = rahmenStartY_ + y - druckY_;
    BandZeigen(rahmen_);
    rahmenSichtbar_ = true;
  }
}

// --- Scrolling -------------------------------------------------------------------------------

void Ansicht::ErsterTaktSetzen(int32_t takt) {
  const int32_t neu = ErsterTaktBegrenzt(takt);
  // The ruler is always redrawn; rows only when the clamped first bar changed.
  const bool anders = neu != t_.ErsterTakt;
  t_.ErsterTakt = neu;
  LinealZeichnen();
  if (anders) AlleNeuZeichnen();
}

void Ansicht::Schritt(int richtung, int32_t takte) {
  // In marker mode the marker moves and the view is placed so it follows the marker.
  if (markermodus_) {
    t_.AktTakt = std::clamp(t_.AktTakt + richtung * takte, int32_t{0}, kMaxTakte - 1);
    u_.RotPlayRestart();
    ErsterTaktSetzen(ErsterTaktFuerMarker(t_.ErsterTakt, t_.AktTakt));
  } else {
    ErsterTaktSetzen(t_.ErsterTakt + richtung * takte);
  }
}

void Ansicht::Scrollen(int richtung) {
  if (richtung == 0) return;
  // Any direction is reduced to -1 or 1; one step is taken at once, and repeats begin 500 ms
  // later.
  richtung = richtung < 0 ? -1 : 1;
  Schritt(richtung, 1);
  scrollRichtung_ = richtung;
  wiederholung_ = 0;
  naechsteWiederholung_ = uhr_.Millis() + kScrollVerzoegerung;
}

void Ansicht::ScrollUndHalteklickStoppen() {
  scrollRichtung_ = 0;
  // Also cancels a pending sample editor opening.
  haltezaehler_ = 0;
}

void Ansicht::Blaettern(int takte) { ErsterTaktSetzen(t_.ErsterTakt + takte); }

void Ansicht::AufSpielpositionScrollen(int32_t spielTakt) {
  ErsterTaktSetzen(ErsterTaktFuerSpielposition(spielTakt));
}

void Ansicht::TaktAufNull() {
  ErsterTaktSetzen(0);
  u_.SetRot(0);
}

void Ansicht::HScrollUebernehmen(int32_t ersterTakt) {
  // A value equal to the current first bar after clamping does nothing, so the scrollbar's own
  // echo does not redraw.
  if (ErsterTaktBegrenzt(ersterTakt) == t_.ErsterTakt) return;
  ErsterTaktSetzen(ersterTakt);
}

void Ansicht::Zeitarbeit() {
  const uint32_t jetzt = uhr_.Millis();
  // A held scroll button repeats: one bar three times, then three bars, then six.
  if (scrollRichtung_ != 0) {
    // Releasing the button ends the repeat.
    if (!u_.LinkeTasteGedrueckt()) {
      scrollRichtung_ = 0;
    } else if (static_cast<int32_t>(jetzt - naechsteWiederholung_) >= 0) {
      ++wiederholung_;
      Schritt(scrollRichtung_, ScrollSchritt(wiederholung_));
      naechsteWiederholung_ = jetzt + kScrollTakt;
    }
  }
  // A dragged block or a band resting at either end of the track area scrolls the view.
  const bool ziehtBlock = gegriffen_ && zugbildSichtbar_;
  if ((ziehtBlock || modus_ == Mausmodus::Band) && geo_.Gueltig()) {
    // The edge zone is half a bar wide at each end.
    const int rand = geo_.PixelProTakt / 2;
    int richtung = 0;
    if (zeigerX_ < geo_.Links + rand) richtung = -1;
    if (zeigerX_ > geo_.Links + geo_.Breite() - rand) richtung = 1;
    if (richtung == 0) {
      randSeit_ = 0;
    } else if (randSeit_ == 0) {
      // The low bit set keeps the value nonzero even when the clock reads 0, since 0 means not
      // resting.
      randSeit_ = jetzt | 1;
      randNaechster_ = jetzt + kRandVerzoegerung;
    } else if (static_cast<int32_t>(jetzt - randNaechster_) >= 0) {
      ErsterTaktSetzen(t_.ErsterTakt + richtung);
      randNaechster_ = jetzt + kRandTakt;
      if (modus_ == Mausmodus::Band) {
        // The band is rebuilt from its song anchor after each scroll step.
        band_ = RechteckAusPunkten(bandInhaltX_ - t_.ErsterTakt * geo_.PixelProTakt, bandY_, zeigerX_, zeigerY_);
        BandZeigen(band_);
      }
    }
  } else {
    randSeit_ = 0;
  }
  // A user sound dragged from the list looks for the group button under it.
  zielgruppe_ = kKeineGruppe;
  if (zugbildSichtbar_ && ziehtListe_ && Eigenes(gedruecktesSample_) && Eigenes(liste_.Hauptnummer())) {
    std::vector<platform::Rect> knoepfe;
    // Twelve elements, 45 to 56, are the candidate targets.
    for (int b = 0; b <= 11; ++b) knoepfe.push_back(u_.Element(45 + b));
    // The test point is the picture's centre, using at most six bars of its width.
    const int w = std::min(zugbild_.w, 6 * geo_.PixelProTakt);
    zielgruppe_ = arrangement::Zielgruppe(knoepfe, Runden(zugbild_.x + w / 2.0), Runden(zugbild_.y + zugbild_.h / 2.0),
                                          w, geo_.Zeilenhoehe);
  }
}

void Ansicht::Halteklick() {
  if (haltezaehler_ <= 0) return;
  // Starting from 1, the 15th call makes the count 16 and opens the editor; every other call
  // returns.
  if (++haltezaehler_ <= kHalteSchritte) return;
  haltezaehler_ = 0;
  u_.SampleEditorOeffnen(auftrag_);
}

// --- Keys and the sample editor --------------------------------------------------------------

void Ansicht::Kopieren(const std::string& datei) { spuren_.Kopieren(datei); }

void Ansicht::Ausschneiden(const std::string& datei) { spuren_.Ausschneiden(datei); }

void Ansicht::Einfuegen(const std::string& datei) {
  // Pasted on the insert track at the start of the marker bar; the clipboard file is kept.
  spuren_.Einfuegen(datei, spuren_.EinfuegeSpur, t_.AktTakt * kTicksProTakt, Ablagedatei::Behalten);
}

void Ansicht::AllesMarkieren() { spuren_.AllesMarkieren(); }

void Ansicht::NichtsMarkieren() { spuren_.NichtsMarkieren(); }

void Ansicht::MarkierteLoeschen() { spuren_.MarkierteLoeschen(); }

void Ansicht::EditorWerteUebernehmen(int32_t schnittAnfang, int32_t schnittEnde, int32_t lautstaerke) {
  if (!Hoerbar(klickSpur_)) return;
  // The entry is found by its start: edits since the click may have moved its index.
  const int32_t index = spuren_.EintragSuchen(klickSpur_, klickStart_);
  if (index < 0) return;
  SpurEintrag& e = spuren_[klickSpur_].Eintrag[static_cast<size_t>(index)];
  e.SchnittAnfang = std::max(schnittAnfang, int32_t{0});
  e.SchnittEnde = std::max(schnittEnde, int32_t{0});
  // Volume is clamped to -16384 .. 16383, so 20000 is stored as 16383; this reverses the shift
  // made for the editor job.
  e.Lautstaerke = static_cast<int16_t>(std::clamp(lautstaerke, int32_t{-16384}, int32_t{16383}));
  spuren_.SpurGeaendert[static_cast<size_t>(klickSpur_)] = kWahr;
  spuren_.MixGeaendert = kWahr;
}

}  // namespace zelo::arrangement
