/*
 * Builds the faders of the visible pages from the element table and keeps a two-way link between
 * page elements and fader handles. ReglerAktivieren walks elements 1..Hoechste, capped at
 * kElemente - 1. For each Regler or QRegler element on the requested pages it fills a ReglerStruct
 * and passes it to fx_.ReglerInit. The element stores the returned handle plus one, and
 * elementVonHandle_ stores the element number at that handle. ReglerCloseAll clears both links,
 * Element and Handle read them, and ReglerSetzen writes the element's value before the fader's.
 * angelegt_ makes every activation after the first close the previous set before it builds a new
 * one.
 */
#include "widgets/Seitenregler.h"

#include <algorithm>

#include "pages/Objekte.h"

namespace zelo::widgets {

Seitenregler::Seitenregler(Grafik_FX& fx, pages::Objekte& objekte) : fx_(fx), objekte_(objekte) {}

namespace {

// Fixed faders (Regler) and quick faders (QRegler) are the only kinds that get a fader; buttons
// and every other kind are skipped.
bool IstRegler(const pages::ObjektStruct& o) { return o.Typ == pages::Regler || o.Typ == pages::QRegler; }

// Bounds-checked table lookup: a negative index or one past the table gives null, so an element
// whose Ebene or Bild is out of range keeps zeroed picture fields instead of reading outside the
// span.
const platform::BildStruct* Eintrag(std::span<const platform::BildStruct> tabelle, int i) {
  if (i < 0 || static_cast<size_t>(i) >= tabelle.size()) return nullptr;
  return &tabelle[static_cast<size_t>(i)];
}

}  // namespace

void Seitenregler::ReglerAktivieren(int16_t seitenmenge, const Reglerbilder& bilder) {
  // Closing first frees the previous set's records before new ones are taken, so handles start
  // again from the lowest free record.
  if (angelegt_) ReglerCloseAll();
  angelegt_ = true;
  fx_.setsampi(bilder.Sampi);
  // The cap keeps the loop inside the element table even if Hoechste is larger than the table
  // allows.
  const int hoechste = std::min(objekte_.Hoechste, pages::kElemente - 1);
  for (int n = 1; n <= hoechste; ++n) {
    pages::ObjektStruct& o = objekte_[n];
    // Seiten is a bit set: an element on Hauptbild | Mixer matches a request for either page.
    if ((o.Seiten & seitenmenge) == 0 || !IstRegler(o)) continue;
    const bool fest = o.Typ == pages::Regler;
    ReglerStruct r{};
    r.AusgabeHDC = r.ZielHDC = bilder.Ziel;
    r.MainHWND = bilder.Fenster;
    r.FixFlag = fest ? kWahr : 0;
    if (fest) {
      // A fixed fader's background is cut from the picture of its element's layer, at
      // QuelleX/QuelleY with the element's own size.
      if (const platform::BildStruct* seite = Eintrag(bilder.Seitenbilder, o.Ebene)) r.RHintergrundHDC = seite->dc;
      r.RHintergrundXPos = o.QuelleX;
      r.RHintergrundYPos = o.QuelleY;
      r.RHintergrundBreite = o.Breite;
      r.RHintergrundHoehe = o.Hoehe;
    } else if (bilder.Quickbild) {
      r.RHintergrundHDC = bilder.Quickbild->dc;
      r.RHintergrundBreite = bilder.Quickbild->Breite;
      r.RHintergrundHoehe = bilder.Quickbild->Hoehe;
    }
    r.ZielXPos = r.XClickPos = o.X + bilder.VersatzX;
    r.ZielYPos = r.YClickPos = o.Y + bilder.VersatzY;
    r.ZielBreite = r.ClickPosBreite = o.Breite;
    r.ZielHoehe = r.ClickPosHoehe = o.Hoehe;
    if (const platform::BildStruct* knopf = Eintrag(bilder.Knopfbilder, o.Bild)) {
      r.RKopfHDC = knopf->dc;
      r.RKopfBreite = knopf->Breite;
      r.RKopfHoehe = knopf->Hoehe;
    }
    // The background is never narrower or lower than the knob: an element 10 pixels wide with a
    // 20-pixel knob gets a 20-pixel background, while ZielBreite stays 10.
    r.RHintergrundBreite = std::max(r.RHintergrundBreite, r.RKopfBreite);
    r.RHintergrundHoehe = std::max(r.RHintergrundHoehe, r.RKopfHoehe);
    r.RAktWert = o.Wert;  // the element keeps its fader's last value across page changes
    if (fest) {
      r.ReglerDX = o.Breite;
      r.ReglerDY = o.Hoehe;
    } else if (bilder.Quickbild) {
      r.ReglerDX = bilder.Quickbild->Breite;
      // A quick fader's travel is the picture height less QAbstand at each end: 136 - 2 x 8 = 120.
      r.ReglerDY = bilder.Quickbild->Hoehe - 2 * fx_.QAbstand;
    }
    r.RAddWert = 5000;
    const int16_t h = fx_.ReglerInit(r);
    // Stored as handle + 1 so that 0 means no fader; a failed ReglerInit (-1) stores 0.
    o.Regler = h + 1;
    // The reverse table is filled only when a record was actually taken.
    if (h >= 0) elementVonHandle_[static_cast<size_t>(h)] = static_cast<int16_t>(n);
  }
}

void Seitenregler::ReglerCloseAll() {
  const int hoechste = std::min(objekte_.Hoechste, pages::kElemente - 1);
  for (int n = 0; n <= hoechste; ++n) {
    pages::ObjektStruct& o = objekte_[n];
    // Only fader elements that hold a live handle are closed.
    if (!IstRegler(o) || o.Regler < 1) continue;
    const int16_t h = static_cast<int16_t>(o.Regler - 1);
    fx_.ReglerClose(h);
    if (h >= 0 && static_cast<size_t>(h) < elementVonHandle_.size()) elementVonHandle_[static_cast<size_t>(h)] = 0;
    o.Regler = 0;
  }
}

// Element numbers start at 1, so 0 doubles as the answer for unknown or out-of-range handles.
int Seitenregler::Element(int handle) const {
  if (handle < 0 || static_cast<size_t>(handle) >= elementVonHandle_.size()) return 0;
  return elementVonHandle_[static_cast<size_t>(handle)];
}

int16_t Seitenregler::Handle(int element) const {
  if (!pages::Objekte::Gueltig(element)) return -1;
  // An element without a fader holds Regler 0 and so yields -1.
  return static_cast<int16_t>(objekte_[element].Regler - 1);
}

void Seitenregler::ReglerSetzen(int element, int32_t wert) {
  if (!pages::Objekte::Gueltig(element)) return;
  pages::ObjektStruct& o = objekte_[element];
  // The element's value is written even when no fader exists, so the next ReglerAktivieren starts
  // the fader from it.
  o.Wert = wert;
  const int16_t h = Handle(element);
  if (h < 0) return;
  // Horizontal faders store their value inverted.
  fx_.ReglerSetWert(h, fx_.Regler(h).Vertikal ? wert : kReglerMax - wert);
}


}  // namespace zelo::widgets
