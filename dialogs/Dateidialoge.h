#pragma once
// The file dialogs: load and save a mix, import and export sounds. The menu window launches
// them (by its pending dialog code); the calling subsystem reads the result afterwards, as
// from the dialog library the program was built around: the chosen path as text, the song
// and composer fields of the save dialog and its "save my own sounds with the mix" choice.
// The running program shows them as Zelo-drawn Dear ImGui windows; tests answer them from a
// script. Paths use "/". UI thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zelo::platform {
class Window;
}

namespace zelo::dialogs {

class Dateidialoge {
 public:
  virtual ~Dateidialoge() = default;

  /// Each dialog runs modally and returns when the user closed it.
  virtual void DoMixLoadDlg(platform::Window* besitzer) = 0;
  virtual void DoMixSaveDlg(platform::Window* besitzer) = 0;
  virtual void DoWaveExportDlg(platform::Window* besitzer) = 0;
  virtual void DoWaveImportDlg(platform::Window* besitzer, int importFlag) = 0;

  /// The last dialog's result: the chosen path, empty for Cancel. Several files chosen in the
  /// import dialog read as the folder (ending with "/") followed by each name after a double
  /// quote: "/home/a/loops/\"one.wav\"two.wav".
  virtual std::string DLG_GetResult() const = 0;

  /// The folder the next dialog starts in (the program made it current before a launch).
  virtual void SetStartFolder(const std::string& folder) = 0;
  /// The name the next save dialog shows in its name field (the mix's own, to keep or change).
  virtual void SetStartName(const std::string& name) = 0;
  /// A language block whose key begins with "DLG" (captions, file-type filters).
  virtual void DLG_SetKey(const std::string& key, const std::string& text) = 0;

  /// The save dialog's song and composer fields: set before, read after the dialog.
  virtual void SetMixSongName(const std::string& text) = 0;
  virtual void SetMixComposerName(const std::string& text) = 0;
  virtual std::string GetMixSongName() const = 0;
  virtual std::string GetMixComposerName() const = 0;
  /// True when the user asked to save the own sound files with the mix.
  virtual bool GetSavePlusSave() const = 0;

  /// The expected size the export dialog shows, in megabytes.
  virtual void SetWaveExportSize(int32_t megabytes) = 0;
  /// The export's rule for the file a chosen name writes (its type's ending, the bit-rate
  /// names) and the song's length as a WAV in bytes: the export dialog asks before that file
  /// is replaced, and shows the expected size of the chosen type.
  virtual void SetExportRegel(std::function<std::string(const std::string& gewaehlt)> ziel, int64_t wavBytes) = 0;
  /// Called with a file's path when the user wants to hear it before choosing it (the import
  /// dialog: as soon as one file is chosen), and with an empty path when that should end.
  virtual void SetVorhoerer(std::function<void(const std::string& pfad)> vorhoeren) = 0;
};

/// Answers from a script, in order, and keeps what was launched. An unscripted dialog is
/// cancelled (empty result); the song and composer fields keep what was set.
class ScriptedDateidialoge final : public Dateidialoge {
 public:
  struct Antwort {
    std::string ergebnis;                 ///< the result text; empty = Cancel
    std::string song, komponist;          ///< the save dialog's fields after it closed
    bool felderAendern = false;           ///< false: the fields stay as they were set
    bool mitSounds = false;               ///< the save dialog's choice
    std::function<void()> waehrenddessen; ///< runs while the dialog is open (tests)
  };
  void Antworten(Antwort a) { antworten_.push_back(std::move(a)); }

  void DoMixLoadDlg(platform::Window*) override { Laufen("load"); }
  void DoMixSaveDlg(platform::Window*) override { Laufen("save"); }
  void DoWaveExportDlg(platform::Window*) override { Laufen("export"); }
  void DoWaveImportDlg(platform::Window*, int importFlag) override { Laufen("import " + std::to_string(importFlag)); }

  std::string DLG_GetResult() const override { return ergebnis_; }
  void SetStartFolder(const std::string& folder) override { startordner = folder; }
  void SetStartName(const std::string& name) override { startname = name; }
  void DLG_SetKey(const std::string& key, const std::string& text) override { schluessel.push_back({key, text}); }
  void SetMixSongName(const std::string& text) override { song_ = text; }
  void SetMixComposerName(const std::string& text) override { komponist_ = text; }
  std::string GetMixSongName() const override { return song_; }
  std::string GetMixComposerName() const override { return komponist_; }
  bool GetSavePlusSave() const override { return mitSounds_; }
  void SetWaveExportSize(int32_t megabytes) override { exportGroesse = megabytes; }
  void SetExportRegel(std::function<std::string(const std::string&)> ziel, int64_t wavBytes) override {
    exportZiel = std::move(ziel);
    exportBytes = wavBytes;
  }
  void SetVorhoerer(std::function<void(const std::string&)> vorhoeren) override { vorhoerer = std::move(vorhoeren); }

  /// What was launched, in order: "load", "save", "export", "import 0" or "import 1", each
  /// with the start folder and the song and composer fields at the launch.
  struct Aufruf {
    std::string dialog, startordner, song, komponist;
  };
  std::vector<Aufruf> aufrufe;
  std::string startordner, startname;
  std::vector<std::pair<std::string, std::string>> schluessel;
  int32_t exportGroesse = 0;
  std::function<std::string(const std::string&)> exportZiel;
  int64_t exportBytes = 0;
  std::function<void(const std::string&)> vorhoerer;

 private:
  void Laufen(std::string dialog) {
    aufrufe.push_back({std::move(dialog), startordner, song_, komponist_});
    Antwort a;
    if (!antworten_.empty()) {
      a = std::move(antworten_.front());
      antworten_.pop_front();
    }
    if (a.waehrenddessen) a.waehrenddessen();
    ergebnis_ = a.ergebnis;
    mitSounds_ = a.mitSounds;
    if (a.felderAendern) {
      song_ = a.song;
      komponist_ = a.komponist;
    }
  }

  std::deque<Antwort> antworten_;
  std::string ergebnis_, song_, komponist_;
  bool mitSounds_ = false;
};

}  // namespace zelo::dialogs
