/*
 * Implements the page engine's side of Listenumgebung: page queries, scenes, fades and drawing
 * depth go to Seitensteuerung, element values to Objekte and time to Clock. For drawing,
 * ListenflaecheHerstellen copies the list area's background from its layer image, and
 * KnopfZeichnen renders a button as a sample block through the graphics library and copies it into
 * place. ListenflaecheZeigen passes the area's rectangle to the page engine.
 */
#include "library/ui/ListenAnsicht.h"

#include <algorithm>

#include "config/Layout.h"
#include "pages/Objekte.h"
#include "pages/Seitensteuerung.h"
#include "platform/Clock.h"
#include "platform/gfx/GrafikEffekte.h"

namespace zelo::library {
namespace {

/// Groups the graphics library has a colour for.
constexpr int kFarbigeGruppen = 12;

}  // namespace

Listengeometrie ListengeometrieAusSeite(const pages::Objekte& o, const config::LayoutMasse& m) {
  const pages::ObjektStruct& e = o[kListenElement];
  // Position and width come from the list element's page entry; the last two fields both take the
  // sample spacing.
  return {e.X, e.Y, e.Breite, m.PixelProTakt, m.Spurhoehe, m.SampleAbstand, m.SampleAbstand};
}

ListenAnsicht::ListenAnsicht(pages::Seitensteuerung& seiten, pages::Objekte& objekte, const Katalog& katalog,
                             platform::Clock& uhr, int blockhoehe, Listenmittel mittel)
    : seiten_(seiten), objekte_(objekte), katalog_(katalog), uhr_(uhr), blockhoehe_(blockhoehe), mittel_(mittel) {}

bool ListenAnsicht::SeiteAktiv(int bit) { return seiten_.SeiteAktiv(bit); }

void ListenAnsicht::SzeneAktivieren(const std::string& befehl, int zustand) { seiten_.SzeneAktivieren(befehl, zustand); }

void ListenAnsicht::Ausblenden(int element) { seiten_.Ausblenden(element); }

void ListenAnsicht::Zeichentiefe(int schritt) {
  // The depth is stored as int16_t, so the sum is narrowed back after the step is added.
  seiten_.Zeichentiefe = static_cast<int16_t>(seiten_.Zeichentiefe + schritt);
}

int32_t ListenAnsicht::ElementWert(int element) {
  // An invalid element number reads as 0 here and is ignored by the setter below, so callers need
  // no range check.
  return pages::Objekte::Gueltig(element) ? objekte_[element].Wert : 0;
}

void ListenAnsicht::ElementWertSetzen(int element, int32_t wert) {
  if (pages::Objekte::Gueltig(element)) objekte_[element].Wert = wert;
}

uint32_t ListenAnsicht::Millis() { return uhr_.Millis(); }

void ListenAnsicht::ListenflaecheHerstellen() {
  const pages::ObjektStruct& e = objekte_[kListenElement];
  // The element's layer is clamped to image slots 0 to 4 before the lookup; the background is
  // copied from the element's source position in that slot.
  const platform::BildStruct& bild = seiten_.Slot(std::clamp<int>(e.Ebene, 0, 4));
  seiten_.BitB(e.X, e.Y, e.Breite, e.Hoehe, bild.dc, e.QuelleX, e.QuelleY);
}

void ListenAnsicht::KnopfZeichnen(const Listenknopf& k) {
  // Without the graphics library, the block picture or a valid sample number, the button is left
  // undrawn.
  if (!mittel_.Gfx || !mittel_.Blockbild || !Katalog::IstNummer(k.Sample)) return;
  const auto s = static_cast<size_t>(k.Sample);
  const int gruppe = katalog_.SampleGruppe[s];
  // Groups 1 to 12 map to colour indices 0 to 11, so group 3 draws with colour 2; other groups,
  // and widths of zero or less, draw nothing.
  if (gruppe < 1 || gruppe > kFarbigeGruppen || k.Breite <= 0) return;
  if (k.Ausgewaehlt)
    mittel_.Gfx->GFX_SampleZeichneSel(mittel_.Texturpaar, gruppe - 1, k.Breite, katalog_.SampleName[s],
                                      katalog_.SampleName2[s], 0, 0);
  else
    mittel_.Gfx->GFX_SampleZeichne(mittel_.Texturpaar, gruppe - 1, k.Breite, katalog_.SampleName[s],
                                   katalog_.SampleName2[s], 0, 0);
  // Both draw calls render into the block picture at 0,0, which is then copied to the button's
  // position at the block height.
  seiten_.BitB(k.X, k.Y, k.Breite, blockhoehe_, mittel_.Blockbild, 0, 0);
}

void ListenAnsicht::ListenflaecheZeigen() {
  const pages::ObjektStruct& e = objekte_[kListenElement];
  seiten_.InvalMale(e.X, e.Y, e.Breite, e.Hoehe);
}

}  // namespace zelo::library
