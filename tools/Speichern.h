#pragma once
// Keeping what a sound tool made: `TimeEffektSave` chooses a new numbered file in the tool's
// save folder, has the engine write the processed sound there, and enters the file as a user
// sample named after its source, so it is listed beside it. One routine serves the effects
// unit ("effekt"), the sound generator ("hyper"), the recorder ("record") and the time
// stretcher (any other mode, "time"). UI thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace zelo::platform {
class Engine;
}
namespace zelo::library {
class Katalog;
class Gruppenordnung;
struct Registrierung;
}  // namespace zelo::library

namespace zelo::tools {

/// The four tools: save folder (in the working folder), name stem and engine mode.
struct Speicherart {
  const char* ordner;
  const char* stamm;
};
/// The highest number the first search takes; past it, counting goes on to the first free name.
inline constexpr int kHoechsteNummer = 1200;

/// What the store asks of the rest of the program.
class Speicherseite {
 public:
  virtual ~Speicherseite() = default;
  virtual void Sanduhr() = 0;
  virtual void NormalZeiger() = 0;
  /// The current mix's file name after its last separator, extension included ("" for none).
  virtual std::string Mixdateiname() = 0;
  virtual std::string Arbeitsordner() = 0;
  /// The order of the sound groups (for the name search); null before the library exists.
  virtual const library::Gruppenordnung* Ordnung() = 0;
  /// The new sample: made current and highlighted, the groups ordered and sorted again, and
  /// its group's page shown (group button `gruppenknopf`, "save" mode).
  virtual void NeuesSampleZeigen(int sample, int gruppenknopf) = 0;
  /// The recorder takes its file and names and registers it itself.
  virtual void Aufnahme(const std::string& pfad, const std::string& name, const std::string& name2) = 0;
  /// True while a batch tempo conversion runs; `Gruppenknopf` remembers the button to show.
  virtual bool KonvertierungLaeuft() = 0;
  virtual void Gruppenknopf(int element) = 0;
  /// A message box (text, title from the text table).
  virtual void Meldung(const std::string& text, int titel) = 0;
  virtual std::string Text(int n) = 0;
  /// Registers a sound file as a user sample: its slot, or 0 / -1 when that did not happen.
  virtual int Registrieren(const std::string& pfad, const std::string& name, const std::string& name2, int herkunft,
                           int gruppe) = 0;
};

class Speicher {
 public:
  Speicher(platform::Engine& engine, const library::Katalog& katalog, Speicherseite& seite)
      : engine_(engine), katalog_(katalog), seite_(seite) {}

  /// Stores the sound of the tool `modus` names. `quelle` is the source sample for "effekt"
  /// and the time stretcher (the generator and the recorder use 12999); `effektName` the
  /// effect sample's display name (nothing is stored while it is empty).
  void TimeEffektSave(const std::string& modus, int quelle, const std::string& effektName = "");

  /// The file being produced and its display name; they persist between calls for the
  /// generator's two phases.
  std::string RenderPfad, RenderName;
  /// 0 normal; 1 a generator recording starts (only the name is chosen and the engine told);
  /// 2 it ended (its file is registered without writing).
  int16_t Aufnahmezustand = 0;

  /// The first free numbered name in `ordner` for `basis`: basis + "001" and onwards, never a
  /// name that exists. Sets RenderPfad and RenderName.
  void NameWaehlen(const std::string& ordner, const std::string& basis);
  /// The number the next sound of a kind gets: one above the highest that a sample's first
  /// line (or its second, `zweiteZeile`) ends in after `marke`.
  int NaechsteNummer(const std::string& marke, bool zweiteZeile) const;
  /// The second name line for a render of `stamm` from base `b`: b + "-m[stamm]" with the first
  /// m that no sample of `block` uses with the same first line.
  std::string ZweiteZeile(int block, const std::string& name, const std::string& b, const std::string& stamm) const;

 private:
  platform::Engine& engine_;
  const library::Katalog& katalog_;
  Speicherseite& seite_;
};

}  // namespace zelo::tools
