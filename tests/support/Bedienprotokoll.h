/*
 * Gives tests one object that implements all ten page-facing interfaces with inert answers:
 * queries return false, zero, -1 or an empty string, and commands do nothing. Aktionen puts this
 * same object into every slot of pages::Aktionen, so an override in a derived class is seen by
 * whichever part the page engine or input dispatch consults. No member keeps any state, so calls
 * may arrive in any order and any number of times without changing later answers.
 */
#pragma once
// A stand-in for every part of what the pages ask of the program: each member answers as if
// the owner had nothing to do. Tests derive from it and override what they watch, then hand
// `Aktionen()` to the page engine or the input dispatch.

#include "pages/Aktionen.h"

namespace zelo::test {

// Every base is public and every member overrides a base routine, so a test overrides only what it
// watches and inherits the idle answer for the rest.
class Bedienprotokoll : public pages::Programmbedienung,
                        public pages::Widgetbedienung,
                        public pages::Dialogbedienung,
                        public pages::Bibliotheksbedienung,
                        public pages::Arrangementbedienung,
                        public pages::Transportbedienung,
                        public pages::Mixerbedienung,
                        public pages::Effektbedienung,
                        public pages::Werkzeugbedienung,
                        public pages::Diskbedienung {
 public:
  /// Every part served by this object.
  pages::Aktionen Aktionen() { return {*this, *this, *this, *this, *this, *this, *this, *this, *this, *this}; }

  // Programmbedienung
  bool ErsteAktivierungOffen() override { return false; }
  // With the intro flag reported as false, nothing here asks for the intro to be cleared, and
  // IntroLoeschen ignores the call anyway.
  bool IntroFlag() override { return false; }
  void IntroLoeschen() override {}
  // Reporting false keeps a caller that polls Beendet running until the test itself stops feeding
  // it.
  bool Beendet() override { return false; }
  void ProzessEnde() override {}
  void EndeMeldung(int) override {}
  void Minimieren() override {}
  void Sanduhr() override {}
  void NormalZeiger() override {}
  void ZeigeWindow() override {}
  // Widgetbedienung
  int32_t MouseDown(int, int, int, int) override { return -1; }
  // Mouse routines of the widget part answer -1, which differs from the 0 given by the SE and the
  // default of an int, so a test can tell an idle answer from a real one.
  int32_t MouseMove(int, int, int, int) override { return -1; }
  int32_t MouseUp(int, int, int, int) override { return -1; }
  int32_t MouseWheel(int, int, int) override { return -1; }
  void ReglerAktivieren() override {}
  void ReglerCloseAll() override {}
  void ReglerSetAdder(int, int32_t) override {}
  void ReglerSetzen(int, int32_t) override {}
  // QuickRegler answers -1 like the mouse routines above.
  int32_t QuickRegler() override { return -1; }
  void QuickReglerSchliessen() override {}
  // The SE routines answer 0, unlike the -1 of the widget and matrix mouse routines around them.
  int SEMouseDown(int, int, int, int) override { return 0; }
  int SEMouseMove(int, int, int, int) override { return 0; }
  int SEMouseUp(int, int, int, int) override { return 0; }
  void SEDraw() override {}
  // TastaturMouseDown alone answers a fixed nonzero value instead of -1 or 0; a test that needs
  // another keyboard answer must override it.
  int TastaturMouseDown(int, int, int, int) override { return 0x8000; }
  // Keyboard move answers -1, so only the press has the special value.
  int TastaturMouseMove(int, int, int, int) override { return -1; }
  void TastaturEinrichten(int) override {}
  int MatrixMouseDown(int, int, int, int) override { return -1; }
  int MatrixMouseMove(int, int, int, int) override { return -1; }
  void MatrixEinrichten(int) override {}
  // Dialogbedienung
  bool HilfebildSichtbar() override { return false; }
  // Hiding help is a no-op; HilfebildSichtbar stays false either way.
  void HilfeVerbergen() override {}
  void DiskMenue(int, int) override {}
  void HilfePrompt() override {}
  // No external dialog is ever reported open, so marking or closing one changes nothing.
  bool ExternerDialogOffen() override { return false; }
  void ExternerDialogMarkieren() override {}
  void DLG_CloseExternal() override {}
  void TempoFrageAusfuehren() override {}
  // No input lock and no modal tool, so input is not held back on their account.
  bool Eingabesperre() override { return false; }
  bool ModalesWerkzeug() override { return false; }
  // Bibliotheksbedienung
  void AktiviereGruppe(int) override {}
  void ListeHoch() override {}
  void ListeRunter() override {}
  void GruppenknoepfeZeigen() override {}
  // Reporting false means no redraw of the group buttons is asked for.
  bool GruppenknoepfeNeuZeichnen() override { return false; }
  bool ListenAuswahl() override { return false; }
  void SampleKontextmenue(int, int) override {}
  void SampleLoeschen() override {}
  // Sample ranges and the main number are always 0 here.
  int SampleBereich(int) override { return 0; }
  int Hauptnummer() override { return 0; }
  // An empty name stands for any sample index, valid or not.
  std::string SampleNameVoll(int) override { return {}; }
  // Arrangementbedienung
  bool AnsichtGesperrt() override { return false; }
  // No view or drag lock is reported, and no drag image or rectangle is shown.
  bool ZugLoslassenGesperrt() override { return false; }
  bool ZugRechteckSichtbar() override { return false; }
  bool ZugbildSichtbar() override { return false; }
  // The out-parameters are left as the caller set them; callers must initialise them.
  void ZugbildPosition(int&, int&) override {}
  void ZugbildVerbergen() override {}
  void ZugbildBewegen(int, int) override {}
  void LoeschzielMarkieren(bool) override {}
  // The eraser is never active, so RadiererEnde and RadiererUmschalten leave that answer as it is.
  bool Radierer() override { return false; }
  void RadiererEnde() override {}
  void RadiererUmschalten() override {}
  void ArrangementEinrichten(int) override {}
  void MatrixStreifenEinrichten(int) override {}
  void SpurenZeichnen() override {}
  void Taktlineal() override {}
  // The click tests answer false or 0, so a caller treats each click as landing on nothing.
  bool SampleKlick(int, int, int, int) override { return false; }
  bool KontextKlick(int, int, int, int) override { return false; }
  bool TaktKlick(int, int, int, int) override { return false; }
  int DrumTextKlick(int, int, int, int) override { return 0; }
  void ArrangementKlick(int, int, int, int) override {}
  void ArrangementBewegen(int, int, int, int) override {}
  void ArrangementLoslassen(int, int, int, int) override {}
  void SampleAbwurf(int, int, int) override {}
  void EditorWerteUebernehmen(bool) override {}
  void Scrollen(int) override {}
  void ScrollWiederholungZuruecksetzen() override {}
  void Blaettern(int) override {}
  void AufSpielpositionScrollen() override {}
  // The ruler column and first visible bar are 0 whatever scrolling was requested.
  int Linealspalte() override { return 0; }
  void LinealspalteLoeschen() override {}
  bool ListensampleGedrueckt() override { return false; }
  int ErsterSichtbarerTakt() override { return 0; }
  void MarkierteLoeschen() override {}
  // Clipboard routines take a text and drop it; nothing is stored for a later Einfuegen.
  void Ausschneiden(const std::string&) override {}
  void Kopieren(const std::string&) override {}
  void Einfuegen(const std::string&) override {}
  void AllesMarkieren() override {}
  void NichtsMarkieren() override {}
  // Transportbedienung
  bool Spielt() override { return false; }
  // Transport is never playing or looping, so ImLoop is false for any position.
  bool LoopAn() override { return false; }
  bool ImLoop(int) override { return false; }
  // Play position stays 0 even after PlayUpdate, ZumEnde or LinealKlick.
  int Spielposition() override { return 0; }
  void PlayUpdate(int) override {}
  // Stop requests with a reason string are accepted and ignored.
  void SofortAus(const std::string&) override {}
  void AllStop(const std::string&) override {}
  void PlayStop() override {}
  void LoopUmschalten() override {}
  void ZumAnfang() override {}
  void ZumEnde() override {}
  void Stop() override {}
  void LinealKlick(int) override {}
  void Vorhoeren() override {}
  void SampiAus() override {}
  // The sample player is never shown, from the info picture or otherwise.
  bool SampiSichtbar() override { return false; }
  bool SampiVomInfobild() override { return false; }
  // Mixerbedienung
  int SetRegler(int32_t) override { return 0; }
  void KanalKnopf(int) override {}
  // Effektbedienung
  void Effektstop(const std::string&) override {}
  // Effect play and stop do nothing, and EffektSpielt stays false afterwards.
  void EffektPlay(const std::string&) override {}
  void EffektSchalter(int) override {}
  void EffektSpeichern() override {}
  bool EffektSpielt() override { return false; }
  bool EffektSampleGewaehlt() override { return false; }
  // No effect sample is chosen, so its name is empty.
  std::string EffektSampleName() override { return {}; }
  void EffektSampleSetzen(int) override {}
  void EffektNeuLaden() override {}
  // Werkzeugbedienung
  bool NimmtAuf() override { return false; }
  // Recording never starts; NimmtAuf stays false after AufnahmeUmschalten.
  void AufnahmeUmschalten() override {}
  void AufnahmeSpur(int) override {}
  bool WerkzeugKlingt() override { return false; }
  void DrumSchalter(int) override {}
  void PadAbwurf(int) override {}
  // The generator never records, and its actions and presets are dropped.
  bool GeneratorNimmtAuf() override { return false; }
  void GeneratorAufnahmeBeenden() override {}
  void GeneratorAktion(int) override {}
  void GeneratorPreset(int) override {}
  void GeneratorQuelle(int) override {}
  void GeneratorEinrichten() override {}
  void MatrixPlay(const std::string&, int) override {}
  bool StretchModus() override { return false; }
  void StretchModusAus() override {}
  void StretchAktion(int) override {}
  void StretchLaden(int) override {}
  void StretchStarten() override {}
  // Source and target tempo answer the same value, so code comparing them sees no change of tempo.
  double QuellTempo() override { return 140; }
  double ZielTempo() override { return 140; }
  // An empty stretch source goes with StretchModus being false.
  std::string StretchQuelle() override { return {}; }
  // Diskbedienung
  void UndoSichern() override {}
  // Undo has nothing stored, so UndoHolen changes nothing.
  void UndoHolen() override {}
  void NeuerMix() override {}
  void MixSpeichern() override {}
  void MixSpeichernUnter() override {}
  void MixOeffnen() override {}
  // The mix name is empty, as for a mix never saved.
  std::string MixName() override { return {}; }
  void Import() override {}
  void Export() override {}
};

}  // namespace zelo::test
