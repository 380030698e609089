/*
 * Turns pointer positions into tracks and ticks and back, snaps drops, cuts an entry into the
 * pieces a row draws, derives loop ranges and scroll positions, and hit-tests the sample list and
 * the group buttons. Every function here depends only on its arguments. The one shared scale is
 * 128 ticks per bar, with `Spurgeometrie::PixelProTick` converting between pixels and ticks. When
 * the geometry is not `Gueltig`, the functions that check it answer -1, 0 or an empty result
 * instead of dividing by zero.
 */
#include "arrangement/AnsichtRechnung.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace zelo::arrangement {

namespace {

// Floors to a multiple of `raster` toward minus infinity, since C++ division truncates toward
// zero: -5 with raster 8 gives q 0, remainder -5, so q becomes -1 and the result is -8. The 64-bit
// input keeps `tick + 64` from overflowing.
int32_t AbRunden(int64_t wert, int32_t raster) {
  int64_t q = wert / raster;
  if (wert % raster != 0 && wert < 0) --q;
  return static_cast<int32_t>(q * raster);
}

int Boden(double f) { return static_cast<int>(std::floor(f)); }

}  // namespace

// `nearbyint` rounds in the current rounding mode, to even by default. The clamp keeps the cast
// inside the int32 range.
int32_t Runden(double x) {
  return static_cast<int32_t>(std::clamp(std::nearbyint(x), -2147483648.0, 2147483647.0));
}

// --- Tracks and ticks under a point ---------------------------------------------------------

int SpurBeiDruck(const Spurgeometrie& g, int y) {
  // A y equal to `Unten()` still belongs to row 16.
  if (!g.Gueltig() || y < g.Oben || y > g.Unten()) return -1;
  if (y > g.Zeile16Oben()) return 16;
  // With Oben 100, row height 20 and gap 4 (pitch 24), y 144 gives row 1, while y 145 is 21 below
  // row 1's top and so falls in the gap.
  const int spur = (y - g.Oben) / g.Pitch();
  // A point below a row's bottom edge lies in the gap before the next row.
  if (y - g.ZeileOben(spur) > g.Zeilenhoehe) return -1;
  return spur;
}

int SpurBeiAbwurf(const Spurgeometrie& g, double y) {
  if (!g.Gueltig()) return -1;
  const double f = (y - g.Oben) / g.Pitch();
  // A centre up to 0.7 pitch above row 0 still lands on row 0; a plain floor would give -1.
  if (f > -0.7 && f < 0) return 0;
  // A centre in the lower half of row 16's pitch, or up to 0.2 pitch past it, lands on row 16.
  // Anything further down floors to 17 or more.
  if (f > 16.5 && f < 17.2) return 16;
  return Boden(f);
}

int SpurBeiBlockabwurf(const Spurgeometrie& g, int bildOben) {
  // Half a pitch is added so the top of the picture is treated like a vertical centre.
  return SpurBeiAbwurf(g, bildOben + g.Pitch() / 2.0);
}

int SpurBeiRadierer(const Spurgeometrie& g, int y) {
  if (!g.Gueltig()) return -1;
  const double f = (y - g.Oben) / static_cast<double>(g.Pitch());
  // The slack above row 0 is only 0.3 pitch, and flooring assigns each gap to the row above it.
  const int spur = (f > -0.3 && f < 0) ? 0 : Boden(f);
  return spur >= 0 && spur <= 16 ? spur : -1;
}

int32_t PixelZuTick(const Spurgeometrie& g, int x, int32_t ersterTakt) {
  if (!g.Gueltig()) return 0;
  // With PixelProTakt 32, Links 10, x 26 and ersterTakt 2, this gives 16 / 0.25 + 256 = 320.
  return Runden((x - g.Links) / g.PixelProTick() + static_cast<double>(ersterTakt) * 128);
}

int TickZuPixel(const Spurgeometrie& g, int32_t tick, int32_t ersterTakt) {
  // This is the inverse of `PixelZuTick`: tick 320 with the same values gives 80 + 10 - 64 = 26.
  return Runden(tick * g.PixelProTick()) + g.Links - ersterTakt * g.PixelProTakt;
}

int32_t AbwurfTick(int32_t tick, Raster raster) {
  // Adding half a step and flooring snaps to the nearest step, with halves going up. Tick 191
  // becomes 128 for a bar and 192 for a sixteenth.
  return raster == Raster::Sechzehntel ? AbRunden(int64_t{tick} + 4, 8) : AbRunden(int64_t{tick} + 64, 128);
}

const std::string& Sechzehntel(int32_t tick) {
  static const std::array<std::string, 16> kLabels{
      "   1/16 (1/4)", "   2/16        ", "   3/16 (2/8)", "   4/16        ",
      "   5/16 (2/4)", "   6/16        ", "   7/16 (4/8)", "   8/16        ",
      "   9/16 (3/4)", " 10/16        ", " 11/16 (6/8)", " 12/16        ",
      " 13/16 (4/4)", " 14/16        ", " 15/16 (8/8)", " 16/16        "};
  static const std::string kNull = "0";
  // A negative tick returns "0", which also keeps the negative `%` result from becoming an index.
  if (tick < 0) return kNull;
  return kLabels[static_cast<size_t>((tick % 128) / 8)];
}

// --- Drawing a row ------------------------------------------------------------------------

Sichtbarkeit EintragSichtbar(const Spurgeometrie& g, int32_t start, int32_t breite, int32_t ersterTakt) {
  if (!g.Gueltig()) return Sichtbarkeit::Auslassen;
  // `b0` and `b1` are the bars, rounded, where the entry starts and ends.
  const int32_t b0 = Runden(start / 128.0);
  const int32_t b1 = Runden((start + breite / g.PixelProTick()) / 128.0);
  const int32_t von = ersterTakt - 2, bis = ersterTakt + 24;
  // The window is ersterTakt-2 up to ersterTakt+24. An entry is drawn if it starts inside that
  // window, or starts before it and ends past its start.
  if ((b0 < von && von < b1) || (von <= b0 && b0 < bis)) return Sichtbarkeit::Zeichnen;
  // Only a start beyond `bis` answers `Danach`; a start exactly at `bis` is `Auslassen`.
  return b0 > bis ? Sichtbarkeit::Danach : Sichtbarkeit::Auslassen;
}

Blockteil BlockteilBerechnen(const Spurgeometrie& g, int32_t start, int32_t blockbreite, int32_t schnittAnfang,
                             int32_t schnittEnde, int32_t naechsterStart, int32_t ersterTakt, bool erster) {
  Blockteil t;
  if (!g.Gueltig()) return t;
  const double ppt = g.PixelProTick();
  const int rechts = g.Links + g.Breite();
  const int x = TickZuPixel(g, start, ersterTakt);
  int w = blockbreite - Runden(schnittAnfang * ppt) - Runden(schnittEnde * ppt);
  const int x0 = Runden(start * ppt);
  // With no next entry, 128000 ticks (1000 bars) lies past every bar up to `kMaxTakte`.
  const int32_t naechster = naechsterStart < 0 ? 128000 : naechsterStart;
  int luecke = Runden(naechster * ppt - (x0 + w));
  // The gap is clipped so it never runs past the area's right edge.
  if (x + w + luecke > rechts) luecke = rechts - (x + w);
  if (luecke < 0) {
    // The next entry (or the right edge) covers the block's end.
    w += luecke;
    luecke = 0;
  }
  // A block that starts left of the area shows from its hidden part on; far into a long block
  // the picture is read eight bars further left, where its texture looks the same.
  int verborgen = x < g.Links ? g.Links - x : 0;
  // With PixelProTakt 32, one step is 256 pixels: a hidden part of 1000 reads from 744, then from
  // 488. A hidden part above 60000 is left unchanged.
  int quelle = verborgen;
  const int achtTakte = 8 * g.PixelProTakt;
  while (quelle >= 500 && quelle <= 60000 && achtTakte > 0) quelle -= achtTakte;

  const int ziel = std::max(x, g.Links);
  // The width is limited both by the unhidden width of the block and by the space left before the
  // right edge.
  const int breite = std::min(w - verborgen, rechts - ziel);
  if (breite > 0) {
    t.Block = true;
    t.ZielX = ziel;
    t.QuelleX = quelle;
    t.Breite = breite;
  }
  int lx = x + w, lb = luecke;
  // A gap that starts left of the area loses the pixels that lie before `Links`.
  if (lx < g.Links) {
    lb -= g.Links - lx;
    lx = g.Links;
  }
  if (lb > 0) {
    t.LueckeX = lx;
    t.LueckeBreite = std::min(lb, rechts - lx);
  }
  // Only the first drawn entry of a row clears the background from the area's left edge up to its
  // block.
  if (erster && ziel > g.Links) {
    t.VorX = g.Links;
    t.VorBreite = std::min(ziel, rechts) - g.Links;
  }
  return t;
}

// --- Ruler, loop range and scrolling --------------------------------------------------------

Loopbereich LoopAusBand(const Spurgeometrie& g, int x, int breite, int32_t ersterTakt) {
  if (g.PixelProTakt <= 0) return {};
  const double p = g.PixelProTakt;
  const double z = g.Linealx;
  // Each edge is rounded to the nearest bar boundary. With p 32, Linealx 100, x 100, breite 64 and
  // ersterTakt 0, ende is 2 and anfang is 1. A band of 10 pixels inside one cell gives anfang 1
  // and ende 1, so no range.
  int32_t ende = Boden((x + 0.5 + breite - z + p / 2) / p) + ersterTakt;
  int32_t anfang = Boden((x - z + p / 2) / p + 0.5) + ersterTakt;
  // A band starting at or before bar 0 begins the range at bar 1.
  if (ende > 0 && anfang <= 0) anfang = 1;
  if (anfang >= ende) return {};
  return {static_cast<int16_t>(std::clamp(anfang, 0, int32_t{kMaxTakte})),
          static_cast<int16_t>(std::clamp(ende, 0, int32_t{kMaxTakte}))};
}

// First bar 0 maps to 0 and first bar 977 maps to 32767.
int32_t HScrollWert(int32_t ersterTakt) { return Runden(ersterTakt * 32767.0 / kLetzterErsterTakt); }

int32_t ErsterTaktBegrenzt(int32_t takt) { return std::clamp(takt, int32_t{0}, kLetzterErsterTakt); }

int32_t ErsterTaktFuerMarker(int32_t ersterTakt, int32_t aktTakt) {
  // The marker is kept between offsets 2 and 19 from the first bar: ersterTakt 10 with aktTakt 11
  // becomes 9.
  if (aktTakt < ersterTakt + 2) ersterTakt = aktTakt - 2;
  if (aktTakt > ersterTakt + 19) ersterTakt = aktTakt - 19;
  return ErsterTaktBegrenzt(ersterTakt);
}

// Play bar 20 gives first bar 12; play bar 3 gives 0 after the clamp.
int32_t ErsterTaktFuerSpielposition(int32_t spielTakt) { return ErsterTaktBegrenzt(spielTakt - 8); }

int32_t ScrollSchritt(int wiederholung) {
  if (wiederholung <= 3) return 1;
  if (wiederholung <= 6) return 3;
  return 6;
}

int LinealSpalte(const Spurgeometrie& g, int x) {
  if (g.PixelProTakt <= 0 || x < g.Linealx) return 0;
  // With Linealx 100 and p 32, x 163 gives column 2. Columns past 22 answer 0.
  const int spalte = (x - g.Linealx) / g.PixelProTakt + 1;
  return spalte <= kSichtbareTakte ? spalte : 0;
}

// --- Rectangles --------------------------------------------------------------------------

platform::Rect RechteckAusPunkten(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

Bandziel BandzielVon(const Spurgeometrie& g, const platform::Rect& band) {
  // The band's vertical centre decides the target; a centre exactly at `Unten()` still counts as
  // the tracks.
  const double mitte = band.y + band.h / 2.0;
  if (mitte < g.Oben) return Bandziel::Lineal;
  if (mitte <= g.Unten()) return Bandziel::Spuren;
  return Bandziel::Liste;
}

void BandSpuren(const Spurgeometrie& g, const platform::Rect& band, int& erste, int& letzte) {
  if (!g.Gueltig()) {
    erste = letzte = 0;
    return;
  }
  // The clamp lets a band that reaches above or below the rows still cover row 0 or row 16.
  auto spur = [&](int y) { return std::clamp(Boden((y - g.Oben) / static_cast<double>(g.Pitch())), 0, 16); };
  erste = spur(band.y);
  letzte = spur(band.y + band.h);
}

// --- The sample list ------------------------------------------------------------------------

namespace {
int32_t BreiteVon(const std::vector<int32_t>& breite, int sample) {
  // A sample outside the width table counts as width 0.
  return sample >= 0 && static_cast<size_t>(sample) < breite.size() ? breite[static_cast<size_t>(sample)] : 0;
}
}  // namespace

int ListenTreffer(const std::vector<Listenknopf>& knoepfe, const std::vector<int32_t>& breite, int pixelProTakt,
                  int blockhoehe, int x, int y) {
  for (size_t k = 0; k < knoepfe.size(); ++k) {
    const Listenknopf& b = knoepfe[k];
    // A block is hit only over its drawn part, at most 14 bars wide. The first button in list
    // order that matches wins.
    const int32_t w = std::min(BreiteVon(breite, b.Sample), kListenblockTakte * pixelProTakt);
    if (x >= b.X && x <= b.X + w && y >= b.Y && y <= b.Y + blockhoehe) return static_cast<int>(k);
  }
  return -1;
}

platform::Rect ListenUmriss(const std::vector<Listenknopf>& knoepfe, const std::vector<bool>& marken,
                            const std::vector<int32_t>& breite, int blockhoehe, int gedrueckt) {
  int links = 0, oben = 0, rechts = 0, unten = 0;
  bool erster = true;
  for (size_t k = 0; k < knoepfe.size(); ++k) {
    const bool markiert = k < marken.size() && marken[k];
    // Marks align with the buttons by index, and a button with no mark counts as unmarked. The
    // pressed button is included even when it is unmarked.
    if (!markiert && static_cast<int>(k) != gedrueckt) continue;
    const Listenknopf& b = knoepfe[k];
    const int r = b.X + BreiteVon(breite, b.Sample), u = b.Y + blockhoehe;
    if (erster) {
      links = b.X, oben = b.Y, rechts = r, unten = u;
      erster = false;
    } else {
      links = std::min(links, b.X), oben = std::min(oben, b.Y);
      rechts = std::max(rechts, r), unten = std::max(unten, u);
    }
  }
  if (erster) return {};
  return {links - 2, oben - 2, rechts - links + 4, unten - oben + 4};
}

int Zielgruppe(const std::vector<platform::Rect>& knoepfe, int x, int y, int w, int zeilenhoehe) {
  int beste = kKeineGruppe, besteDy = 9999, besteDx = 9999;
  // Only buttons 0 to 11 are tried, without 10, and an empty rectangle is skipped.
  for (int b = 0; b <= 11 && static_cast<size_t>(b) < knoepfe.size(); ++b) {
    if (b == 10) continue;
    const platform::Rect& r = knoepfe[static_cast<size_t>(b)];
    if (r.Empty()) continue;
    const int ex = Runden(r.x + r.w / 2.0), ey = Runden(r.y + r.h / 2.0);
    const int dy = std::abs(y - ey), dx = std::abs(x - ex);
    // Because `besteDy` starts at 9999, the first candidate always takes the nearer-row test,
    // which needs it to overlap the picture. A later button within 4 pixels of the best row counts
    // as the same row.
    if (dy > besteDy + 4) continue;
    bool gewinnt;
    if (dy > besteDy - 4)  // the same row as the best so far: the nearer one across wins
      gewinnt = dx < besteDx && (dx < w / 2.0 || dx < r.w / 2.0);
    else  // a nearer row: the picture must overlap the button
      gewinnt = dy < zeilenhoehe && w / 2.0 + r.w / 2.0 > dx && r.x + r.w > x - w / 2.0;
    if (gewinnt) beste = b, besteDy = dy, besteDx = dx;
  }
  return beste;
}

}  // namespace zelo::arrangement
