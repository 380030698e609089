#pragma once
// The disk part of the running program: new mix, open, save, the start mix, undo and the
// autosave that survives a crash. It owns the song's file values (`Mixname`, the song and
// composer fields, the load and save folders) and serves pages::Diskbedienung; import and
// export belong to the import room, which plugs itself in. UI thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "arrangement/Mixdatei.h"
#include "arrangement/Spuren.h"
#include "dialogs/Menuefenster.h"
#include "library/Registrierung.h"
#include "mixer/Mischpult.h"
#include "pages/Aktionen.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "text/Texte.h"

namespace zelo::arrangement {

/// The text-table entry of the question whether to restore the autosaved song.
inline constexpr int kTextWiederherstellen = 143;
/// The question before unsaved changes would go ("%s" is the mix's name), the name of a mix
/// without a file, and its three answers: save, don't save, cancel.
inline constexpr int kTextAenderungenSichern = 295;
/// The longest the autosave waits after a change before it writes.
inline constexpr uint32_t kAutosaveAbstandMs = 60000;

/// What the disk part uses of the rest of the program.
struct Diskteile {
  Spuren& spuren;
  library::Katalog& katalog;
  library::Registrierung& registrierung;
  mixer::Mischpult& mischpult;
  platform::DialogHost& dialoge;
  const text::Texte& texte;
  platform::Clock& uhr;
  pages::OffeneAktionen& offene;
  /// The menu window that launches the file dialogs (its `dateidialoge` answers them).
  std::function<dialogs::Menuefenster&()> menue;
  std::function<void(const std::string& grund)> allStop;
  /// Shows a text in the mix text area.
  std::function<void(const std::string& text)> mixtext;
  /// The song from its start: first bar, marker and scroll to 0, ruler and every track redrawn.
  std::function<void()> vomAnfang;
  /// The song's tempo to the tempo fader and the engine (after a load).
  std::function<void()> tempoAnwenden;
  std::function<void()> sanduhr;
  std::function<void()> normalZeiger;
};

/// The folders the disk part works in (each ends with "/").
struct Diskordner {
  std::string temp;     ///< the undo file and the copy of a mix on read-only media
  std::string arbeit;   ///< the autosave, and MIXWAVES for unpacked sounds
  /// The medium's root: a mix read from there is a demo song, which a save never overwrites
  /// (it asks for a file of the user's own).
  std::string medium;
};

class Mixverwaltung final : public pages::Diskbedienung {
 public:
  explicit Mixverwaltung(Diskteile teile);

  void OrdnerSetzen(Diskordner ordner) { ordner_ = std::move(ordner); }
  const Diskordner& Ordner() const { return ordner_; }

  // --- pages::Diskbedienung -------------------------------------------------------------
  /// Writes the undo snapshot (no sound files embedded); a failure is silent.
  void UndoSichern() override;
  /// Reads the undo snapshot back when there is one; the song then counts as changed.
  void UndoHolen() override;
  /// A new, empty mix, once unsaved changes were saved or let go; undo brings the song back
  /// with its name.
  void NeuerMix() override;
  /// Saves a mix that has a file straight to it; a mix without one (new, restored after a
  /// crash, or whose file cannot be written) gets the save dialog.
  void MixSpeichern() override;
  /// The save dialog with the mix's name, song and composer filled in, then the save
  /// (`MixSpeichernDialog`).
  void MixSpeichernUnter() override;
  void MixOeffnen() override;
  /// Before the song is replaced or the program ends with unsaved changes: "Save the changes
  /// to <name>?" with Save (the default), Don't save and Cancel (Escape). True when the caller
  /// may go on: nothing had changed, the changes were saved, or the user let them go.
  bool AenderungenSichern();
  std::string MixName() override { return Mixname; }
  void Import() override {
    if (importieren_) importieren_(); else teile_.offene.Melden("Import");
  }
  void Export() override {
    if (exportieren_) exportieren_(); else teile_.offene.Melden("Export");
  }
  /// The import room serves the disk menu's import and export entries.
  void ImportExportSetzen(std::function<void()> importieren, std::function<void()> exportieren) {
    importieren_ = std::move(importieren);
    exportieren_ = std::move(exportieren);
  }

  // --- The song's files -------------------------------------------------------------------
  /// Start-up: offers to restore an autosaved song left by a crash, else loads `pfad`.
  void StartmixLaden(const std::string& pfad, const std::string& ladeordner, const std::string& speicherordner);
  /// Loads the current mix path (`MixLaden`); false when it held no mix (nothing changed).
  bool MixLaden();
  /// Saves the song to `pfad` by the safe-saving rule; false (old file kept) on failure.
  bool MixSpeichernNach(const std::string& pfad, Einbettung einbettung);

  /// Called between frames: writes the autosave when the song changed and the last one is
  /// old enough. Returns true when it wrote.
  bool Autosave();
  /// Removes the autosave (a save, a new mix or a normal quit: nothing is at risk).
  void AutosaveEntfernen();
  std::string Autosavedatei() const { return ordner_.arbeit + "autosave.mix"; }
  std::string Undodatei() const { return ordner_.temp + "ZELOUNDO.TMP"; }

  Mixdaten Daten;
  std::string Mixname;
  /// The file the song was loaded from or last saved to: where a save goes without asking.
  /// Empty for a new mix and a song restored after a crash.
  std::string Mixdatei;
  std::string MixPfad;  ///< the mix being loaded or saved
  std::string Ladeordner, Speicherordner;
  /// Tests put failing writes around the save's file sink here.
  Ausgabehuelle Testhuelle;

 private:
  Mixquelle Quelle();
  Mixziel Ziel();
  /// Reads a mix file into the song; true when it was a mix (its magic was right).
  bool Einlesen(const std::string& datei, const std::string& ordner);
  void Melden(const std::string& text, int titel);
  /// Writes the song to `pfad` and makes it the mix's file; false (after saying so) when the
  /// old file had to stay.
  bool Schreiben(const std::string& pfad, Einbettung einbettung);

  Diskteile teile_;
  Diskordner ordner_;
  std::string autosaveStand_;  ///< the bytes of the last autosave: unchanged songs are not written again
  uint32_t autosaveZeit_ = 0;
  bool autosaveGelaufen_ = false;
  std::function<void()> importieren_, exportieren_;
  /// Whether the mix's own sounds go inside its file: the last save's choice, or what the
  /// loaded file held.
  Einbettung einbettung_ = Einbettung::Ohne;
  /// The name and file of the song as the undo snapshot holds it.
  std::string undoName_, undoDatei_;
};

}  // namespace zelo::arrangement
