#pragma once
// The arrangement's part of what the page engine and the input dispatch ask for: presses,
// moves and releases over the tracks and the ruler, drops from the list, the eraser,
// scrolling and the keyboard's editing commands, all served by the view. The view is made
// when the main page is first set up with the engine running; until then there are no tracks
// on screen to act on, and the requests do nothing. UI thread only.

#include <cstdint>
#include <functional>

#include "pages/Aktionen.h"

namespace zelo::arrangement {

class Ansicht;

/// What the arrangement's part reaches outside the view.
struct Ansichtsteile {
  std::function<Ansicht*()> ansicht;
  /// True while the pattern page is shown: the tracks then answer in row 16 only.
  std::function<bool()> musterseite;
  /// The bar the playhead is in, and the first visible bar (playback's).
  std::function<int32_t()> spieltakt;
  std::function<int32_t()> ersterTakt;
  /// Sets the view on the page's track area `element` (the application knows the layout).
  std::function<void(int element)> einrichten;
  pages::OffeneAktionen& offene;
};

class Ansichtsteuerung final : public pages::Arrangementbedienung {
 public:
  explicit Ansichtsteuerung(Ansichtsteile t) : t_(std::move(t)) {}

  // Nothing holds the view still or keeps a release from dropping.
  bool AnsichtGesperrt() override { return false; }
  bool ZugLoslassenGesperrt() override { return false; }
  bool ZugRechteckSichtbar() override;
  bool ZugbildSichtbar() override;
  void ZugbildPosition(int& x, int& y) override;
  void ZugbildVerbergen() override;
  void ZugbildBewegen(int x, int y) override;
  void LoeschzielMarkieren(bool gesetzt) override;
  bool Radierer() override;
  void RadiererEnde() override;
  void RadiererUmschalten() override;
  void ArrangementEinrichten(int element) override { t_.einrichten(element); }
  void MatrixStreifenEinrichten(int) override { t_.offene.Melden("MatrixStreifenEinrichten"); }
  void SpurenZeichnen() override;
  void Taktlineal() override;
  bool SampleKlick(int b, int s, int x, int y) override;
  bool KontextKlick(int b, int s, int x, int y) override;
  bool TaktKlick(int b, int s, int x, int y) override;
  /// The drum pads' text fields answer once the drum machine joins; until then nothing is hit,
  /// and the press goes on to the tracks.
  int DrumTextKlick(int, int, int, int) override {
    t_.offene.Melden("DrumTextKlick");
    return 0;
  }
  void ArrangementKlick(int b, int s, int x, int y) override;
  void ArrangementBewegen(int b, int s, int x, int y) override;
  void ArrangementLoslassen(int b, int s, int x, int y) override;
  void SampleAbwurf(int x, int y, int shift) override;
  void EditorWerteUebernehmen(bool) override { t_.offene.Melden("EditorWerteUebernehmen"); }
  void Scrollen(int richtung) override;
  void ScrollWiederholungZuruecksetzen() override;
  void Blaettern(int takte) override;
  void AufSpielpositionScrollen() override;
  int Linealspalte() override;
  void LinealspalteLoeschen() override;
  bool ListensampleGedrueckt() override;
  int ErsterSichtbarerTakt() override { return t_.ersterTakt(); }
  void MarkierteLoeschen() override;
  void Ausschneiden(const std::string& datei) override;
  void Kopieren(const std::string& datei) override;
  void Einfuegen(const std::string& datei) override;
  void AllesMarkieren() override;
  void NichtsMarkieren() override;

 private:
  Ansichtsteile t_;
};

}  // namespace zelo::arrangement
