#pragma once
// Sounds in, songs out. The import takes the user's WAV and MP3 files (from the import dialog
// or dropped on the window) into the library as own samples; the export plays the song into a
// WAV file faster than real time and, when an MP3, FLAC or Ogg file was asked for, codes it
// afterwards. The coding jobs run on their own threads behind the progress box. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arrangement/Spuren.h"
#include "dialogs/Menuefenster.h"
#include "io/Kodierung.h"
#include "library/Registrierung.h"
#include "platform/Dialogs.h"
#include "platform/Engine.h"
#include "playback/Wiedergabe.h"
#include "text/Texte.h"

namespace zelo::io {

/// "The export could not be written", followed by why.
inline constexpr int kTextExportNichtGeschrieben = 309;

/// What the import and export need of the screen and the rest of the program.
class Importumgebung {
 public:
  virtual ~Importumgebung() = default;
  virtual void Sanduhr() {}
  virtual void NormalZeiger() {}
  /// The main window comes to the front; keys still held are forgotten.
  virtual void NachVorn() {}
  /// The sound groups rebuilt and sorted, the list at its top and group 10 shown.
  virtual void GruppenNeu() {}
  /// The playhead to the song's start (first bar on screen, marker on bar 1).
  virtual void ZumAnfang() {}
  /// The progress box: opened with a title, moved to a fraction 0..1, asked whether the user
  /// pressed its Cancel, closed.
  virtual void FortschrittStarten(const std::string& titel) {}
  virtual void FortschrittSetzen(double anteil) {}
  virtual bool FortschrittAbgebrochen() { return false; }
  virtual void FortschrittBeenden() {}
  /// Keeps the window alive (events, drawing, the box) for about `ms` while a job works.
  virtual void Warten(int ms) {}
};

/// The result of the import dialog taken apart: the folder (ending with "/") and the names.
struct Importauswahl {
  std::string ordner;
  std::vector<std::string> namen;
};
/// One path, or the folder followed by names each after a double quote.
Importauswahl ImportErgebnisLesen(const std::string& ergebnis);

/// The export's target formats beside the WAV the engine writes.
enum class Zielformat { Wav, Mp3, Flac, Ogg };

/// What an export to a chosen name writes: the type, the MP3 bit rate (0 for no MP3) and the
/// one file the user gets. Any other file the export needs on the way lives in the program's
/// temp folder, never beside it.
struct Exportziel {
  Zielformat format = Zielformat::Wav;
  int32_t bitrate = 0;
  std::string datei;
};
/// The name rule of the export: ".flac" and ".ogg" keep their names; ".ma3" to ".md3" (with
/// MP3 coding) give the name with ".mp3"; any other three-letter ending, or none, gives ".wav".
Exportziel ExportZielBestimmen(const std::string& gewaehlt, bool mp3Verfuegbar);

/// The export name rule: the bit rate from .ma3/.mb3/.mc3/.md3 (256, 128, 64, 32; 0 for any
/// other name or without MP3 coding) and the name without its ending.
std::string ExportName(const std::string& name, bool mp3Verfuegbar, int32_t& mp3Bitrate);

/// Deletes a file, trying again for at most 800 ms while it still exists; true when it is gone.
bool DateiLoeschen(const std::string& pfad);

struct Importteile {
  arrangement::Spuren& spuren;
  library::Katalog& katalog;
  library::Registrierung& registrierung;
  playback::Wiedergabe& wiedergabe;
  platform::Engine& engine;
  platform::DialogHost& dialoge;
  const text::Texte& texte;
  Importumgebung& umgebung;
  /// The menu window that launches the file dialogs; unset where no dialog can run.
  std::function<dialogs::Menuefenster*()> menue;
  /// The song's name and composer for the tags of an MP3.
  std::function<Mp3Tags()> tags;
  /// The time stretcher's conversion of imported samples to the library's tempo: told when an
  /// import begins (its question is asked at most once per import), then handed each
  /// registered sample (`Umwandlung`). Unset where no stretcher exists.
  std::function<void()> importBeginnt;
  std::function<void(int)> umwandlung;
};

class Importexport {
 public:
  explicit Importexport(Importteile teile);
  ~Importexport();

  // --- Import --------------------------------------------------------------------------------
  /// The disk menu's import: the dialog (several files), then each file registered.
  void Importieren();
  /// Registers files of one folder in order (the dialog's choice, a drop on the window): MP3
  /// data decoded first; a cancel stops the rest. Returns the slots registered.
  std::vector<int> DateienImportieren(const std::string& ordner, const std::vector<std::string>& namen);
  /// Files and folders dropped on the window: sound files of a folder are taken in name order.
  std::vector<int> Ablegen(const std::vector<std::string>& pfade);
  /// Decodes an MP3 file into a WAV behind the progress box; false when it failed or the user
  /// cancelled (no WAV is left then).
  bool Mp3Dekodieren(const std::string& quelle, const std::string& ziel);

  // --- Export --------------------------------------------------------------------------------
  /// The disk menu's export: the size, the dialog, the free-space check, the run.
  void Exportieren();
  /// Length of the song in bars as the export counts it (0 when it is empty).
  int32_t ExportTakte() const;
  /// The export from a chosen name on: its formats, the free space, the engine's file and the
  /// playback run. False when nothing started (a message told why).
  bool ExportStarten(const std::string& pfad);
  /// The stop routine ended a run while exporting: finishes the file, codes it when asked for
  /// and tells the user.
  void ExportBeendet(bool komplett);
  /// Every main-loop pass while exporting: the progress box, and its Cancel stops the run.
  void Zyklus();
  bool Exportiert() const { return teile_.wiedergabe.ExportLaeuft; }
  /// The file the engine writes while exporting (for a coded type a WAV in the temp folder);
  /// empty when idle.
  const std::string& Exportpfad() const { return exportPfad_; }
  /// The file the user asked for, after the last finished export (empty when it failed).
  const std::string& LetzteAusgabe() const { return letzteAusgabe_; }
  /// What the last export ended with: true when its file is complete.
  bool LetzterErfolg() const { return letzterErfolg_; }

  bool Mp3Verfuegbar = false;
  int32_t Mp3Bitrate = 0;
  std::string Importordner, Exportordner;
  /// The program's temp folder (ending with "/"): a coded export renders its WAV there.
  std::string Tempordner;

 private:
  bool Kodieren(const std::string& titel, Kodierauftrag& auftrag);
  void Melden(int text, int titel, platform::Icon icon);

  /// Hands the export's frames to the MP3 coder as they are rendered.
  struct Mp3Abnehmer final : platform::ExportAbnehmer {
    Mp3Strom* strom = nullptr;
    void Frames(const int16_t* stereo, int frames) override { strom->Schreiben(stereo, frames); }
  };

  Importteile teile_;
  /// An MP3 export codes the song on its own thread while the engine renders it.
  std::unique_ptr<Mp3Strom> strom_;
  Mp3Abnehmer abnehmer_;
  std::string exportPfad_;  ///< the file the engine writes: the target, or the temp WAV of a coded one
  std::string letzteAusgabe_;
  Zielformat format_ = Zielformat::Wav;
  std::string formatZiel_;  ///< the coded file the user asked for
  int64_t exportBytes_ = 0;
  int16_t loopVorher_ = 0;
  bool letzterErfolg_ = false;
  /// The user cancelled the running export (or its coding): no cause to tell.
  bool exportAbgebrochen_ = false;
  bool abgebrochen_ = false;  ///< the user cancelled the last import
};

}  // namespace zelo::io
