#pragma once
// The file dialogs of the running program: load and save a mix, import and export sounds, as
// Dear ImGui windows drawn in Zelo's look and run modally through the platform's ImGui host,
// so the main loop keeps serving playback underneath. A side list of places (the working
// folder, home, the medium's demo songs, the folders used last), the folder's entries
// (folders first, then names without case; hidden entries left out), a name field, the
// file-type filters of the "DLG" texts. Paths are the file system's bytes, never converted;
// only what is shown is made UTF-8. UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/Dateidialoge.h"

namespace zelo::platform {
class ImGuiHost;
}

namespace zelo::dialogs {

// --- The parts the dialogs are made of (tested on their own) ---------------------------------

/// One file type of a filter text: its description and its patterns ("*.wav").
struct Dateifilter {
  std::string beschreibung;
  std::vector<std::string> muster;
};
/// The file types of a "DLG_" filter text: "Description|*.a;*.b|Other|*.c". A description
/// without patterns matches every file.
std::vector<Dateifilter> FilterLesen(const std::string& text);
/// True when the name matches the pattern ("*" any run, "?" one character), without case.
bool PasstZuMuster(const std::string& name, const std::string& muster);
/// True when the name matches one of the filter's patterns (or the filter has none).
bool PasstZuFilter(const std::string& name, const Dateifilter& filter);
/// The extension a typed name without one gets: the first pattern's, when it is "*.ext"
/// without wildcards ("wav" for "*.wav;*.zub"); empty otherwise.
std::string StandardEndung(const Dateifilter& filter);

/// One entry of a folder as the dialogs list it.
struct Ordnereintrag {
  std::string name;     ///< the file system's bytes
  std::string anzeige;  ///< shown text: the name as UTF-8 (Windows-1252 when it is none)
  bool ordner = false;
  int64_t groesse = 0;
};
/// The entries of a folder, hidden ones (a leading ".") left out, folders first, then by name
/// without case; nullopt when the folder cannot be read.
std::optional<std::vector<Ordnereintrag>> OrdnerLesen(const std::string& ordner);

/// The size a song of `wavBytes` as a 16-bit stereo WAV comes to in the type of the ending
/// ("wav", "ma3" to "md3" for MP3 at 256 to 32 kbit/s, "mp3" at 128, "flac", "ogg"); a FLAC
/// or Ogg file's size depends on the music, so theirs is what a typical song comes to.
int64_t ExportGroesse(int64_t wavBytes, const std::string& endung);

/// The result text for files chosen in one folder: one file is its path; several are the
/// folder (ending with "/") followed by each name after a double quote.
std::string Auswahlergebnis(const std::string& ordner, const std::vector<std::string>& namen);

/// The folders used last, newest first, kept in a text file of one folder a line.
/// The file of the folders used last, in the system folder.
inline constexpr const char* kLetzteOrdnerDatei = "dlgordner.inf";

class LetzteOrdner {
 public:
  static constexpr size_t kAnzahl = 8;
  explicit LetzteOrdner(std::string datei = {}) : datei_(std::move(datei)) {}
  /// Reads the file; a missing or unreadable file gives an empty list.
  void Lesen();
  /// Puts the folder first (once) and writes the file.
  void Merken(const std::string& ordner);
  const std::vector<std::string>& Ordner() const { return ordner_; }

 private:
  std::string datei_;
  std::vector<std::string> ordner_;
};

// --- The dialogs -----------------------------------------------------------------------------

/// The places of the side list; the application passes them. Empty or missing ones are left out.
struct Dialogorte {
  std::string arbeitsordner;  ///< the working folder
  std::string heim;           ///< the user's home
  std::string demo;           ///< the medium's demo songs
  std::string letzteDatei;    ///< the file that keeps the folders used last
  std::string exportDatei;    ///< the file that keeps the export's last folder and file type
};

class ImGuiDateidialoge final : public Dateidialoge {
 public:
  explicit ImGuiDateidialoge(platform::ImGuiHost& host);
  ~ImGuiDateidialoge() override;

  /// The side list's places; reads the folders used last.
  void OrteSetzen(const Dialogorte& orte);

  void DoMixLoadDlg(platform::Window* besitzer) override;
  void DoMixSaveDlg(platform::Window* besitzer) override;
  void DoWaveExportDlg(platform::Window* besitzer) override;
  /// Import flag 1 lets the user choose several files; 0 (looking for one missing file) one.
  void DoWaveImportDlg(platform::Window* besitzer, int importFlag) override;

  std::string DLG_GetResult() const override { return ergebnis_; }
  void SetStartFolder(const std::string& folder) override { startordner_ = folder; }
  void SetStartName(const std::string& name) override { startname_ = name; }
  void DLG_SetKey(const std::string& key, const std::string& text) override;
  void SetMixSongName(const std::string& text) override { song_ = text; }
  void SetMixComposerName(const std::string& text) override { komponist_ = text; }
  std::string GetMixSongName() const override { return song_; }
  std::string GetMixComposerName() const override { return komponist_; }
  bool GetSavePlusSave() const override { return mitSounds_; }
  void SetWaveExportSize(int32_t megabytes) override { exportGroesse_ = megabytes; }
  void SetExportRegel(std::function<std::string(const std::string&)> ziel, int64_t wavBytes) override {
    exportZiel_ = std::move(ziel);
    exportBytes_ = wavBytes;
  }
  void SetVorhoerer(std::function<void(const std::string& pfad)> vorhoeren) override {
    vorhoerer_ = std::move(vorhoeren);
  }

  /// What a test may look at while a dialog is open (between frames).
  struct Einblick {
    std::string ordner;               ///< the folder shown
    std::vector<std::string> namen;   ///< the entries shown, in order ("..": the parent entry)
    std::vector<std::string> markiert;
    std::string namensfeld;           ///< UTF-8
    std::string meldung;              ///< the line under the list (unreadable folder, no file)
    bool frageOffen = false;          ///< the overwrite question is shown
    int ordnerLesungen = 0;           ///< folder reads since the dialog opened
    /// Screen rectangle (x, y, w, h) of each entry drawn in the last frame, by name.
    std::map<std::string, std::array<float, 4>> zeilen;
  };
  Einblick Zustand() const;

  /// The text of a "DLG_" key, or the built-in English one when the key was not given.
  std::string Text(const std::string& key) const;

 private:
  struct Sitzung;
  enum class Art { Laden, Speichern, Export, Import };
  void Laufen(Art art, int importFlag);

  platform::ImGuiHost& host_;
  std::map<std::string, std::string> texte_;
  Dialogorte orte_;
  LetzteOrdner letzte_;
  std::string startordner_, startname_, ergebnis_, song_, komponist_;
  bool mitSounds_ = false;
  int32_t exportGroesse_ = 0;
  std::function<std::string(const std::string&)> exportZiel_;
  int64_t exportBytes_ = 0;
  std::function<void(const std::string&)> vorhoerer_;
  std::unique_ptr<Sitzung> sitzung_;  // the open dialog
};

}  // namespace zelo::dialogs
