#pragma once
// What the pages and the input dispatch ask of the rest of the program, in one part per owner:
// the application, the widget engine, the dialogs, the sample library, the arrangement,
// playback, the mixer, the effects unit, the sound tools, and the disk (mix files, undo,
// import and export). Every member is pure: an owner implements its whole part, so an action
// nobody serves cannot compile. A part that is not built yet is served by an object that says
// so (`OffeneAktionen`), which the program and its tests can read. UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace zelo::pages {

/// The application: start-up flags, pointers, the quit question.
class Programmbedienung {
 public:
  virtual ~Programmbedienung() = default;
  /// True while start-up's first activation has not run yet.
  virtual bool ErsteAktivierungOffen() = 0;
  /// True while the start-up intro is shown (a click or key only ends it).
  virtual bool IntroFlag() = 0;
  virtual void IntroLoeschen() = 0;
  /// True once shutdown has begun.
  virtual bool Beendet() = 0;
  virtual void ProzessEnde() = 0;
  /// The quit question; `element` is faded back and switched off when the user stays.
  virtual void EndeMeldung(int element) = 0;
  virtual void Minimieren() = 0;
  virtual void Sanduhr() = 0;
  virtual void NormalZeiger() = 0;
  /// Brings the window to the front and paints it at once.
  virtual void ZeigeWindow() = 0;
};

/// The widget engine: page faders, keyboard, LED matrix and sample editor.
class Widgetbedienung {
 public:
  virtual ~Widgetbedienung() = default;
  /// Pointer events for the faders: a fader handle, or -1 when no fader took the event.
  virtual int32_t MouseDown(int button, int shift, int x, int y) = 0;
  virtual int32_t MouseMove(int button, int shift, int x, int y) = 0;
  virtual int32_t MouseUp(int button, int shift, int x, int y) = 0;
  /// The wheel over a fader (window pixels): `schritte` steps up or right; a handle or -1.
  virtual int32_t MouseWheel(int schritte, int x, int y) = 0;
  /// Creates the faders of the visible pages; closes all of them.
  virtual void ReglerAktivieren() = 0;
  virtual void ReglerCloseAll() = 0;
  virtual void ReglerSetAdder(int element, int32_t wert) = 0;
  /// Moves the fader of an element to a value (widget and element value).
  virtual void ReglerSetzen(int element, int32_t wert) = 0;
  /// The handle of the open quick fader, -1 when none; closing it forgets it.
  virtual int32_t QuickRegler() = 0;
  virtual void QuickReglerSchliessen() = 0;
  /// The sample editor on the main page: not 0 when it took the event.
  virtual int SEMouseDown(int button, int shift, int x, int y) = 0;
  virtual int SEMouseMove(int button, int shift, int x, int y) = 0;
  virtual int SEMouseUp(int button, int shift, int x, int y) = 0;
  virtual void SEDraw() = 0;
  /// The keyboard of the effect page: key 0..25, or -1; bit 0x8000 set when no key was hit.
  virtual int TastaturMouseDown(int button, int shift, int x, int y) = 0;
  virtual int TastaturMouseMove(int button, int shift, int x, int y) = 0;
  virtual void TastaturEinrichten(int element) = 0;
  /// The LED matrix of the generator page: an LED index, or -1.
  virtual int MatrixMouseDown(int button, int shift, int x, int y) = 0;
  virtual int MatrixMouseMove(int button, int shift, int x, int y) = 0;
  virtual void MatrixEinrichten(int element) = 0;
};

/// Dialogs and modal states.
class Dialogbedienung {
 public:
  virtual ~Dialogbedienung() = default;
  virtual bool HilfebildSichtbar() = 0;
  virtual void HilfeVerbergen() = 0;
  /// The disk popup menu at the pointer (window position).
  virtual void DiskMenue(int x, int y) = 0;
  /// The help prompt, modal.
  virtual void HilfePrompt() = 0;
  /// True while an external file dialog is open; closes it.
  virtual bool ExternerDialogOffen() = 0;
  virtual void ExternerDialogMarkieren() = 0;
  virtual void DLG_CloseExternal() = 0;
  /// A pending tempo-conversion question runs now.
  virtual void TempoFrageAusfuehren() = 0;
  /// True while a modal tool or operation holds the input (mouse and keys are ignored).
  virtual bool Eingabesperre() = 0;
  virtual bool ModalesWerkzeug() = 0;
};

/// The sample library and its list on the sound-group panel.
class Bibliotheksbedienung {
 public:
  virtual ~Bibliotheksbedienung() = default;
  virtual void AktiviereGruppe(int element) = 0;
  virtual void ListeHoch() = 0;
  virtual void ListeRunter() = 0;
  /// Shows the current group's sample buttons from its first page.
  virtual void GruppenknoepfeZeigen() = 0;
  virtual bool GruppenknoepfeNeuZeichnen() = 0;
  virtual bool ListenAuswahl() = 0;
  virtual void SampleKontextmenue(int x, int y) = 0;
  virtual void SampleLoeschen() = 0;
  /// The range code of a sample (2 = a range that the tools refuse).
  virtual int SampleBereich(int sample) = 0;
  virtual int Hauptnummer() = 0;
  virtual std::string SampleNameVoll(int sample) = 0;
};

/// The arrangement view: tracks, ruler, dragging and editing.
class Arrangementbedienung {
 public:
  virtual ~Arrangementbedienung() = default;
  virtual bool AnsichtGesperrt() = 0;
  virtual bool ZugLoslassenGesperrt() = 0;
  virtual bool ZugRechteckSichtbar() = 0;
  virtual bool ZugbildSichtbar() = 0;
  /// Top-left of the dragged sample picture in layout pixels.
  virtual void ZugbildPosition(int& x, int& y) = 0;
  virtual void ZugbildVerbergen() = 0;
  virtual void ZugbildBewegen(int x, int y) = 0;
  virtual void LoeschzielMarkieren(bool gesetzt) = 0;
  virtual bool Radierer() = 0;
  virtual void RadiererEnde() = 0;
  virtual void RadiererUmschalten() = 0;
  virtual void ArrangementEinrichten(int element) = 0;
  virtual void MatrixStreifenEinrichten(int element) = 0;
  virtual void SpurenZeichnen() = 0;
  virtual void Taktlineal() = 0;
  /// The arrangement's answers to a click that no element consumed.
  virtual bool SampleKlick(int button, int shift, int x, int y) = 0;
  virtual bool KontextKlick(int button, int shift, int x, int y) = 0;
  virtual bool TaktKlick(int button, int shift, int x, int y) = 0;
  /// The drum text hook; its 0 (no drum text here) lets the press go on to the tracks.
  virtual int DrumTextKlick(int button, int shift, int x, int y) = 0;
  virtual void ArrangementKlick(int button, int shift, int x, int y) = 0;
  virtual void ArrangementBewegen(int button, int shift, int x, int y) = 0;
  virtual void ArrangementLoslassen(int button, int shift, int x, int y) = 0;
  virtual void SampleAbwurf(int x, int y, int shift) = 0;
  /// The selected event takes the sample editor's marks and volume.
  virtual void EditorWerteUebernehmen(bool neuEinsortieren) = 0;
  virtual void Scrollen(int richtung) = 0;
  virtual void ScrollWiederholungZuruecksetzen() = 0;
  /// Paging by bars (Page Up/Down, double click on the ruler, Clear while playing).
  virtual void Blaettern(int takte) = 0;
  virtual void AufSpielpositionScrollen() = 0;
  virtual int Linealspalte() = 0;
  /// Every press forgets what the press before it hit for a double click: the ruler column and
  /// the sample button of the list.
  virtual void LinealspalteLoeschen() = 0;
  /// Whether the last press hit a sample button of the list: a double click there pre-listens.
  virtual bool ListensampleGedrueckt() = 0;
  virtual int ErsterSichtbarerTakt() = 0;
  virtual void MarkierteLoeschen() = 0;
  virtual void Ausschneiden(const std::string& datei) = 0;
  virtual void Kopieren(const std::string& datei) = 0;
  virtual void Einfuegen(const std::string& datei) = 0;
  virtual void AllesMarkieren() = 0;
  virtual void NichtsMarkieren() = 0;
};

/// Playback and the transport buttons.
class Transportbedienung {
 public:
  virtual ~Transportbedienung() = default;
  virtual bool Spielt() = 0;
  virtual bool LoopAn() = 0;
  /// Whether a bar (1-based) lies in the loop range.
  virtual bool ImLoop(int takt) = 0;
  virtual int Spielposition() = 0;
  virtual void PlayUpdate(int phase) = 0;
  virtual void SofortAus(const std::string& modus) = 0;
  virtual void AllStop(const std::string& grund) = 0;
  virtual void PlayStop() = 0;
  virtual void LoopUmschalten() = 0;
  virtual void ZumAnfang() = 0;
  virtual void ZumEnde() = 0;
  virtual void Stop() = 0;
  /// The ruler cell under the pointer becomes the playhead bar.
  virtual void LinealKlick(int spalte) = 0;
  virtual void Vorhoeren() = 0;
  virtual void SampiAus() = 0;
  virtual bool SampiSichtbar() = 0;
  virtual bool SampiVomInfobild() = 0;
};

/// The mixer: the one fader handler and the channel switches.
class Mixerbedienung {
 public:
  virtual ~Mixerbedienung() = default;
  /// The one fader handler; not 0 when a fader movement was applied.
  virtual int SetRegler(int32_t handle) = 0;
  /// A channel's switch A or B was pressed.
  virtual void KanalKnopf(int element) = 0;
};

/// The effects unit on the effect page.
class Effektbedienung {
 public:
  virtual ~Effektbedienung() = default;
  virtual void Effektstop(const std::string& modus) = 0;
  virtual void EffektPlay(const std::string& modus) = 0;
  virtual void EffektSchalter(int element) = 0;
  virtual void EffektSpeichern() = 0;
  virtual bool EffektSpielt() = 0;
  virtual bool EffektSampleGewaehlt() = 0;
  virtual std::string EffektSampleName() = 0;
  virtual void EffektSampleSetzen(int sample) = 0;
  virtual void EffektNeuLaden() = 0;
};

/// The sound tools: recorder, drum switches, sound generator, time stretch.
class Werkzeugbedienung {
 public:
  virtual ~Werkzeugbedienung() = default;
  virtual bool NimmtAuf() = 0;
  virtual void AufnahmeUmschalten() = 0;
  virtual void AufnahmeSpur(int spur) = 0;
  virtual bool WerkzeugKlingt() = 0;
  virtual void DrumSchalter(int element) = 0;
  virtual void PadAbwurf(int sample) = 0;
  virtual bool GeneratorNimmtAuf() = 0;
  virtual void GeneratorAufnahmeBeenden() = 0;
  virtual void GeneratorAktion(int element) = 0;
  virtual void GeneratorPreset(int richtung) = 0;
  virtual void GeneratorQuelle(int sample) = 0;
  virtual void GeneratorEinrichten() = 0;
  virtual void MatrixPlay(const std::string& modus, int led) = 0;
  virtual bool StretchModus() = 0;
  virtual void StretchModusAus() = 0;
  virtual void StretchAktion(int element) = 0;
  virtual void StretchLaden(int sample) = 0;
  virtual void StretchStarten() = 0;
  virtual double QuellTempo() = 0;
  virtual double ZielTempo() = 0;
  virtual std::string StretchQuelle() = 0;
};

/// The disk: mix files, undo, import and export.
class Diskbedienung {
 public:
  virtual ~Diskbedienung() = default;
  virtual void UndoSichern() = 0;
  virtual void UndoHolen() = 0;
  virtual void NeuerMix() = 0;
  /// Saves a mix that has a file straight to it, else asks for one.
  virtual void MixSpeichern() = 0;
  /// Asks for a file to save to, with the current name filled in.
  virtual void MixSpeichernUnter() = 0;
  virtual void MixOeffnen() = 0;
  virtual std::string MixName() = 0;
  virtual void Import() = 0;
  virtual void Export() = 0;
};

/// Every part, as the application hands them out: each reference names the owner that serves it.
struct Aktionen {
  Programmbedienung& programm;
  Widgetbedienung& widgets;
  Dialogbedienung& dialoge;
  Bibliotheksbedienung& bibliothek;
  Arrangementbedienung& arrangement;
  Transportbedienung& transport;
  Mixerbedienung& mixer;
  Effektbedienung& effekte;
  Werkzeugbedienung& werkzeuge;
  Diskbedienung& disk;
};

/// The record of actions that reached a part not built yet: each such action does nothing for
/// the user and is noted here by name, once, so the program and its tests can tell which
/// connections are still open.
class OffeneAktionen {
 public:
  void Melden(const char* name) {
    for (const std::string& n : erreicht_)
      if (n == name) return;
    erreicht_.emplace_back(name);
  }
  const std::vector<std::string>& Erreicht() const { return erreicht_; }
  void Vergessen() { erreicht_.clear(); }

 private:
  std::vector<std::string> erreicht_;
};

}  // namespace zelo::pages
