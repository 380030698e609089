#pragma once
// The recorder: the start and stop of a take along the playing song, the record track and its
// buttons, the striped progress bar over the record track, and the take registered as a user
// sample and placed at the bar where it began. The engine records (ARecTest, ARecStop,
// ARecTimer); the take's file and names come from the store (TimeEffektSave "record").
// UI thread only.

#include <cstdint>
#include <string>

namespace zelo::platform {
class Engine;
}
namespace zelo::pages {
struct Objekte;
}

namespace zelo::tools {

/// Page elements of the recorder: the record button, play, the generator page's track (95)
/// and the track buttons 79 to 94.
enum Aufnahmeelement : int {
  kAufnahmeKnopf = 43,
  kPlayKnopf = 37,
  kSpurknopfErster = 79,
  kSpurknopf16 = 95,
};
/// Engine flag of ARecStop and ARecTimer: the take had a problem (what was taken is kept).
inline constexpr int32_t kAufnahmeProblem = 0x10;

/// What the recorder asks of the rest of the program.
class Aufnahmeseite {
 public:
  virtual ~Aufnahmeseite() = default;
  virtual bool SeiteAktiv(int seite) = 0;
  /// Draws a button in its state where its page is shown (its value is already set).
  virtual void SchalterZeigen(int element, bool an) = 0;
  /// A track button fades back to normal.
  virtual void Ausblenden(int element) = 0;
  virtual void AllStop(const std::string& grund) = 0;
  /// Starts playback from the red bar marker in the given mode ("RecMode").
  virtual void PlayInit(const std::string& modus) = 0;
  /// The playhead's bar and the first bar shown.
  virtual int AktTakt() = 0;
  virtual int ErsterTakt() = 0;
  virtual int PixelProTakt() = 0;
  /// The playhead's x position from the track area's left edge (layout pixels).
  virtual int Fadenposition() = 0;
  virtual void Sanduhr() = 0;
  virtual void NormalZeiger() = 0;
  /// A message box with a warning icon: text and title from the text table.
  virtual void Meldung(int text, int titel) = 0;
  /// The metronome click into the engine's temp file 2.
  virtual void MetronomVorbereiten() = 0;
  virtual void ZugbildVerbergen() = 0;
  /// TimeEffektSave("record"): chooses the take's file and names and hands them to Datei.
  virtual void DateiWaehlen() = 0;
  virtual int Registrieren(const std::string& pfad, const std::string& name, const std::string& name2, int herkunft,
                           int gruppe) = 0;
  /// Places a sample on a track at a tick (the mix is changed).
  virtual void SampleSetzen(int spur, int32_t tick, int sample) = 0;
  /// Builds and sorts the sound groups again and shows the list of the user's own sounds,
  /// scrolled to the new take `sample` and highlighting it (0: none was kept).
  virtual void GruppenNeu(int sample) = 0;
  virtual void SpurNeuzeichnen(int spur) = 0;
  /// Copies a piece of the stripe pattern, `breite` wide and a block high, from its column
  /// `spalte` onto the record track at `x` (from the track area's left edge).
  virtual void Streifen(int spur, int x, int breite, int spalte) = 0;
  /// The size of a file in bytes, -1 when it is missing.
  virtual int64_t Dateigroesse(const std::string& pfad) = 0;
  /// Stops the sound tools' preview ("immer").
  virtual void Effektstop() = 0;
};

class Aufnahme {
 public:
  Aufnahme(platform::Engine& engine, pages::Objekte& objekte, Aufnahmeseite& seite)
      : engine_(engine), objekte_(objekte), seite_(seite) {}

  bool NimmtAuf() const { return Aufnahmeflag != 0; }
  /// The record button was pressed (its element already toggled): starts or stops a take.
  void Umschalten();
  /// A track button chose the record track (0..16); a running take is stopped first.
  void SpurWaehlen(int spur);
  /// The store chose the take's file and its two name lines.
  void Datei(const std::string& pfad, const std::string& name, const std::string& name2);
  /// Every stop of playback while recording: the take is ended, registered and placed.
  void Beenden();
  /// Every tick while recording: the stripe follows the playhead.
  void Fortschritt() { RecZeichne(seite_.Fadenposition()); }
  /// The main loop has told the user that the take ran out (message 14).
  void ProblemGemeldet() { gemeldet_ = true; }

  int16_t Aufnahmeflag = 0;
  int Aufnahmespur = 0;
  int Starttakt = 0;
  int Fortschrittsbreite = 0;
  std::string Pfad, Name, Name2;

 private:
  void Starten();
  /// The stripe from the progress width to `position`; a position below 1 or behind the width
  /// repaints the row and starts the stripe afresh there.
  void RecZeichne(int position);

  platform::Engine& engine_;
  pages::Objekte& objekte_;
  Aufnahmeseite& seite_;
  bool duplexGewarnt_ = false;
  bool gemeldet_ = false;
};

}  // namespace zelo::tools
