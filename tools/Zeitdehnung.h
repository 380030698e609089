#pragma once
// The time-stretch page: a sample's tempo estimated from its length, the source and target
// tempo with their limits, the two faders and the tempo dialog, the looped audition with its
// metronome, storing the stretched sound, the batch conversion of a multi-selection, and the
// conversion of imported samples to the library's tempo. The stretching itself is the
// engine's (its named values "StretchRegler", "StretchMode", "LoopMode", "KonvertMode",
// "StretchZiel", "MetroStart" and "MetroStop"); the sound goes through the effect player.
// UI thread only.

#include <array>
#include <vector>

#include "tools/Effekteinheit.h"

namespace zelo::dialogs {
struct Eingabefelder;
}

namespace zelo::tools {

/// Page elements of the time stretcher: the tool button (a drop target too), the two tempo
/// displays, the two faders, close, loop, metronome and store.
enum Stretchelement : int {
  kStretchWerkzeug = 15,
  kQuellAnzeige = 308, kZielAnzeige = 309,
  kStretchTempoRegler = 310, kStretchZielRegler = 661,
  kStretchSchliessen = 311, kStretchLoop = 312, kStretchMetro = 313, kStretchSpeichern = 314,
};
/// Every sample of the library is made at this tempo; a batch holds up to 731 samples.
inline constexpr int32_t kBibliothekstempo = 140;
inline constexpr int kStapelPlaetze = 731;

// ---- Tempo arithmetic (pure; the tests and the docs use it) ------------------------------

struct Tempopaar {
  int32_t quelle = kBibliothekstempo;
  int32_t ziel = kBibliothekstempo;
};
/// The tempo a sound of `bytes` engine bytes has as a loop of whole beats (140 when nothing
/// fits: very short sounds and one bar at 140).
int32_t TempoAusLaenge(int64_t bytes);
/// The pair for an estimated tempo: the source limited to 70..280, the target 140 unless the
/// ratio would leave 0.5..1.5.
Tempopaar PaarZumTempo(int32_t tempo);
/// The tempo fader's position (0 bottom .. 32767 top) for a pair.
int32_t TempoReglerStellung(const Tempopaar& p);
/// The faders moved to `wert` (32767 minus the position, as the fader handler passes it).
Tempopaar NachTempoRegler(Tempopaar p, int32_t wert);
Tempopaar NachZielRegler(Tempopaar p, int32_t wert);
/// The dialog's two boxes taken: each read as the number its first six characters begin with
/// (0 when none), the target limited to 70..280, the source to half to one and a half of it.
Tempopaar NachDialog(const std::string& quelle, const std::string& ziel);
/// "StretchRegler": source over target times 16384.
int32_t StretchReglerWert(const Tempopaar& p);
/// The number a text begins with, read as the program always read typed numbers: leading
/// blanks skipped, a sign, digits, a decimal point and an exponent; 0 for anything else.
double ZahlAmAnfang(const std::string& text);

/// What the time stretcher asks of the rest of the program.
class Stretchseite {
 public:
  virtual ~Stretchseite() = default;
  virtual bool SeiteAktiv(int seite) = 0;
  /// Opens (0) or closes (2) the time-stretch page.
  virtual void SeiteZeigen(int zustand) = 0;
  /// Draws a switch in its state where its page is shown (its value is already set).
  virtual void SchalterZeigen(int element, bool an) = 0;
  /// Sets a fader's element value (32767 minus its position) and its handle, without moving
  /// anything else.
  virtual void ReglerSetzen(int element, int32_t wert) = 0;
  /// Redraws the two tempo displays from QuellTempo, ZielTempo and the display name.
  virtual void AnzeigenErneuern() = 0;
  virtual void Sanduhr() = 0;
  virtual void NormalZeiger() = 0;
  virtual void AllStop(const std::string& grund) = 0;
  /// A message box with a warning icon; a question with Yes and No (true for Yes).
  virtual void Meldung(const std::string& text, int titel) = 0;
  virtual bool Frage(const std::string& text, int titel) = 0;
  virtual std::string Text(int n) = 0;
  /// The tempo dialog: true for OK with the boxes written back.
  virtual bool Tempodialog(dialogs::Eingabefelder& felder) = 0;
  /// Whether a multi-selection is active in the sample list.
  virtual bool Mehrfachauswahl() = 0;
  /// The samples of the visible buttons in order, 0 where a button is not marked; the marks
  /// are cleared.
  virtual std::vector<int> MarkierteNehmen() = 0;
  /// Shows a sound group's page (its group button, "save" mode).
  virtual void GruppeZeigen(int gruppenknopf) = 0;
  /// Whether the left mouse button or Escape is held down now; clears pending key states.
  virtual bool MausLinksGehalten() = 0;
  virtual bool EscapeGehalten() = 0;
  virtual void TastenLeeren() = 0;
  /// The metronome click in the data folder.
  virtual std::string Metronomdatei() = 0;
  /// Stores the stretched sound of `quelle` as a new user sample (TimeEffektSave "time").
  virtual void Speichern(int quelle) = 0;
};

struct Stretchteile {
  platform::Engine& engine;
  pages::Objekte& objekte;
  library::Katalog& katalog;
  const library::Containerdateien& container;
  Effekteinheit& effekte;
  Stretchseite& seite;
};

class Zeitdehnung {
 public:
  explicit Zeitdehnung(Stretchteile t) : t_(t) {}

  /// Estimates a sample's tempo from its length, sets the pair and, with the page shown, the
  /// faders and displays. Returns the estimate.
  int32_t Wav2Bpm(int sample);
  /// "neu" loads the sample and plays it, "alt" plays it again with new values, "metro" only
  /// (re)starts the metronome.
  void StretchPlay(const std::string& modus);
  /// A sample dropped on the tool button (range 2 was refused before).
  void StretchLaden(int sample);
  /// The tool button was clicked and opened the page.
  void StretchStarten();
  /// A control of the page: the displays (the tempo dialog), loop, metronome, store.
  void StretchAktion(int element);
  /// One of the two faders moved to `wert`.
  void ReglerBewegt(int element, int32_t wert);
  /// Every timer tick while a batch runs: converts the next sample of the list.
  void KonvertAbfrage();
  /// While a batch is pending, asks whether to drop it; true when it was dropped.
  bool KonvertFrage();
  /// An import begins: its question has not been asked.
  void ImportBeginnt() { Konvertierzustand = 0; }
  /// An imported sample: converted to the library's tempo when the user agrees.
  void Umwandlung(int sample);

  /// The effect chain stopped the stretched sound; the engine left stretch mode.
  void KlingtAus() { Spielt = false; }
  void ModusAus() { Modus = false; }
  /// Whether the stretched sound plays (a sound played once ends by itself).
  bool Klingt();

  Tempopaar Tempo;
  int Stretchsample = 0;
  std::string Anzeigename;
  bool Spielt = false;  ///< the stretch counts as playing
  bool Modus = false;   ///< the engine is in stretch mode
  bool LoopErzwungen = false;
  bool Geladen = false;
  bool MetroGeladen = false;
  bool Stapel = false;  ///< the page was opened by dropping a multi-selection
  bool StapelLaeuft = false;
  std::array<int16_t, kStapelPlaetze> Stapelliste{};
  int Leseposition = 0;
  int16_t Konvertierzustand = 0;  ///< 0 not asked, 1 convert, 2 declined, 3 stopped

 private:
  void Senden(const std::string& name, int32_t wert);
  void StretchReglerSenden();
  /// The tempo dialog, opened from one of the two tempo displays.
  void Tempodialog(int anzeige);
  void Speichern();
  /// Converts the current Stretchsample with the current pair and stores the result.
  void Umrechnen();
  int64_t Laenge(int sample);

  Stretchteile t_;
  int gruppenknopf_ = 0;  ///< the group to show when a batch ends
  int32_t letzteSchaetzung_ = kBibliothekstempo;  ///< the tempo an import estimated last
};

}  // namespace zelo::tools
