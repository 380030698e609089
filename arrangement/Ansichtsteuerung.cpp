/*
 * Every request looks up the current view through the ansicht callback and, when one exists,
 * passes the call on to it. With no view, queries answer false, or 0 for the ruler column, and
 * commands do nothing. A few calls add state from the other callbacks: a press over the tracks
 * carries whether the pattern page is shown, and scrolling to the playhead carries the playhead's
 * bar.
 */
#include "arrangement/Ansichtsteuerung.h"

#include "arrangement/Ansicht.h"

namespace zelo::arrangement {

bool Ansichtsteuerung::ZugRechteckSichtbar() {
  // The view is fetched anew on every call rather than kept, so requests reach it as soon as the
  // callback returns one.
  Ansicht* av = t_.ansicht();
  return av && av->ZugRechteckSichtbar();
}

bool Ansichtsteuerung::ZugbildSichtbar() {
  Ansicht* av = t_.ansicht();
  return av && av->ZugbildSichtbar();
}

void Ansichtsteuerung::ZugbildPosition(int& x, int& y) {
  if (Ansicht* av = t_.ansicht()) {
    // x and y are written only when a view exists; otherwise the caller's values stay as they
    // were, so callers should set them beforehand.
    const platform::Rect r = av->Zugbild();
    x = r.x, y = r.y;
  }
}

void Ansichtsteuerung::ZugbildVerbergen() {
  // Hiding the drag image ends the drag in the view, not just its drawing.
  if (Ansicht* av = t_.ansicht()) av->ZugBeenden();
}

void Ansichtsteuerung::ZugbildBewegen(int x, int y) {
  if (Ansicht* av = t_.ansicht()) av->ZugbildBewegen(x, y);
}

void Ansichtsteuerung::LoeschzielMarkieren(bool gesetzt) {
  if (Ansicht* av = t_.ansicht()) av->LoeschzielSetzen(gesetzt);
}

bool Ansichtsteuerung::Radierer() {
  Ansicht* av = t_.ansicht();
  return av && av->Radierer();
}

void Ansichtsteuerung::RadiererEnde() {
  if (Ansicht* av = t_.ansicht()) av->RadiererEnde();
}

void Ansichtsteuerung::RadiererUmschalten() {
  if (Ansicht* av = t_.ansicht()) av->RadiererUmschalten();
}

void Ansichtsteuerung::SpurenZeichnen() {
  if (Ansicht* av = t_.ansicht()) av->ZSpuren();
}

void Ansichtsteuerung::Taktlineal() {
  if (Ansicht* av = t_.ansicht()) av->LinealZeichnen();
}

bool Ansichtsteuerung::SampleKlick(int b, int s, int x, int y) {
  Ansicht* av = t_.ansicht();
  return av && av->SampleKlick(b, s, x, y);
}

bool Ansichtsteuerung::KontextKlick(int b, int s, int x, int y) {
  Ansicht* av = t_.ansicht();
  return av && av->KontextKlick(b, s, x, y);
}

bool Ansichtsteuerung::TaktKlick(int b, int s, int x, int y) {
  Ansicht* av = t_.ansicht();
  return av && av->TaktKlick(b, s, x, y);
}

void Ansichtsteuerung::ArrangementKlick(int b, int s, int x, int y) {
  // Only the press takes the pattern-page flag, read at the moment of the press; move and release
  // reach the view without it.
  if (Ansicht* av = t_.ansicht()) av->SpurMausDown(b, s, x, y, t_.musterseite());
}

void Ansichtsteuerung::ArrangementBewegen(int b, int s, int x, int y) {
  if (Ansicht* av = t_.ansicht()) av->SpurMausMove(b, s, x, y);
}

void Ansichtsteuerung::ArrangementLoslassen(int b, int s, int x, int y) {
  if (Ansicht* av = t_.ansicht()) av->SpurMausUp(b, s, x, y);
}

// The drop's x and y are not passed on; only the shift state reaches the view.
void Ansichtsteuerung::SampleAbwurf(int, int, int shift) {
  if (Ansicht* av = t_.ansicht()) av->ListenAbwurf(shift);
}

void Ansichtsteuerung::Scrollen(int richtung) {
  if (Ansicht* av = t_.ansicht()) av->Scrollen(richtung);
}

void Ansichtsteuerung::ScrollWiederholungZuruecksetzen() {
  if (Ansicht* av = t_.ansicht()) av->ScrollWiederholungZuruecksetzen();
}

void Ansichtsteuerung::Blaettern(int takte) {
  if (Ansicht* av = t_.ansicht()) av->Blaettern(takte);
}

void Ansichtsteuerung::AufSpielpositionScrollen() {
  // The playhead's bar is read from playback at call time and handed to the view as the place to
  // scroll to.
  if (Ansicht* av = t_.ansicht()) av->AufSpielpositionScrollen(t_.spieltakt());
}

int Ansichtsteuerung::Linealspalte() {
  Ansicht* av = t_.ansicht();
  // Without a view the ruler column reads as 0.
  return av ? av->Linealspalte() : 0;
}

void Ansichtsteuerung::LinealspalteLoeschen() {
  if (Ansicht* av = t_.ansicht()) av->LinealspalteLoeschen();
}

bool Ansichtsteuerung::ListensampleGedrueckt() {
  Ansicht* av = t_.ansicht();
  return av && av->ListensampleGedrueckt();
}

void Ansichtsteuerung::MarkierteLoeschen() {
  if (Ansicht* av = t_.ansicht()) av->MarkierteLoeschen();
}

void Ansichtsteuerung::Ausschneiden(const std::string& datei) {
  // The file name goes to the view unchanged.
  if (Ansicht* av = t_.ansicht()) av->Ausschneiden(datei);
}

void Ansichtsteuerung::Kopieren(const std::string& datei) {
  if (Ansicht* av = t_.ansicht()) av->Kopieren(datei);
}

void Ansichtsteuerung::Einfuegen(const std::string& datei) {
  if (Ansicht* av = t_.ansicht()) av->Einfuegen(datei);
}

void Ansichtsteuerung::AllesMarkieren() {
  if (Ansicht* av = t_.ansicht()) av->AllesMarkieren();
}

void Ansichtsteuerung::NichtsMarkieren() {
  if (Ansicht* av = t_.ansicht()) av->NichtsMarkieren();
}

}  // namespace zelo::arrangement
