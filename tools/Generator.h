#pragma once
// The sound generator on the matrix page: the list of generator sounds ("hypsound") and its
// popup menu, stepping through the sounds, a library sample as sound 0, the four 16-step
// patterns on the LED matrix, the note table the engine plays, the play display driven by the
// engine's pattern clock, and recording and storing the result as a new sample. The sound is
// the engine's effect unit in pattern mode (docs/generator.md). UI thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialogs.h"
#include "tools/Effekteinheit.h"

namespace zelo::tools {

class Speicher;

/// At most this many sounds are read; stepping wraps after kHoechsterSchritt.
inline constexpr int kHoechsteKlaenge = 600;
inline constexpr int kHoechsterSchritt = 504;
/// The menu table: positions 0..20 in a submenu, fields menu digit x 100 + submenu index.
inline constexpr int kMenuePositionen = 21;
inline constexpr int kMenueFelder = 401;
/// The number of submenus each of the four menus has.
inline constexpr int kUntermenues[4] = {12, 6, 6, 13};
inline constexpr const char* kMenuenamen[4] = {"Bass", "Drums", "Effects", "Synths"};

/// One sound of the list as the file gives it.
struct Hypklang {
  std::string datei;         ///< below "zub/" in the source folder
  std::string beschriftung;  ///< title + " (" + number + ")"
  int menue = -1;            ///< 0..3, -1 when the category names no menu
  std::string untermenue;
};

/// Reads the text of "hypsound": three lines per sound (file, title, category); a sound whose
/// three lines are not complete is dropped, and at most 600 are kept. Never fails.
std::vector<Hypklang> HypsoundLesen(std::string_view text);

/// The caption of a library sample used as sound 0: "[" + name + "]", a name longer than 20
/// characters cut to 20 and closed with "...]".
std::string QuellBeschriftung(const std::string& name);

/// Row words of one pattern: bit s of word j set when step s plays row j (bit 15 the sign).
using Musterworte = std::array<int16_t, 19>;

/// What the generator asks of the rest of the program.
class Generatorseite {
 public:
  virtual ~Generatorseite() = default;
  virtual bool SeiteAktiv(int seite) = 0;
  /// Draws an element in its on (active) or normal look where its page is shown.
  virtual void Zeigen(int element, bool an) = 0;
  virtual void Textanzeige(const std::string& ziel, const std::string& text) = 0;
  /// The LED matrix: set from and read into 18 row words.
  virtual void LedsSetzen(const Musterworte& worte) = 0;
  virtual Musterworte LedsLesen() = 0;
  /// Shows the sound menu at an element's position; the chosen id, 0 when dismissed.
  virtual int MenueZeigen(const std::vector<platform::MenuItem>& eintraege, int element) = 0;
  virtual std::string Datenordner() = 0;
  virtual std::string Quellordner() = 0;
  virtual void Sanduhr() = 0;
  virtual void NormalZeiger() = 0;
  virtual void AllStop(const std::string& grund) = 0;
  virtual void BlendFertig() = 0;
  virtual void MarkierungenLoeschen() = 0;
  /// Shows the new sound: the sound-group page of element 53, and the main page when the
  /// generator's page is shown.
  virtual void NeuenKlangZeigen() = 0;
  /// The caption of a library sample ("name name2", trimmed).
  virtual std::string SampleName(int sample) = 0;
};

struct Generatorteile {
  platform::Engine& engine;
  pages::Objekte& objekte;
  const library::Katalog& katalog;
  const library::Containerdateien& container;
  Effekteinheit& effekte;
  Speicher& speicher;
  Generatorseite& seite;
};

/// Page elements of the generator.
namespace generator {
inline constexpr int kModus = 662;
inline constexpr int kLoeschen = 667, kSpeichern = 668, kAufnahme = 669, kStop = 670, kPlay = 671;
inline constexpr int kZurueck = 672, kWeiter = 673, kMenue = 674;
inline constexpr int kAuswahl = 675, kAnzeige = 676, kTeilnahme = 677;  ///< + 3 x pattern
inline constexpr int kSchrittlicht = 328;                                ///< + step
inline constexpr int kBildA = 764, kBildB = 760;                         ///< + pattern
}  // namespace generator

class Generator {
 public:
  explicit Generator(Generatorteile t);

  // --- The sound list ----------------------------------------------------------------------
  /// Reads "hypsound" and builds the sound menu (page activation, after file dialogs).
  void LadeHypMenu();
  /// The sound of a menu item: field (menu digit x 100 + submenu index, above 399 sound 0) and
  /// position in its submenu.
  void SetHyper(int feld, int position);
  void HyperRauf();
  void HyperRunter();
  /// A library sample dropped on the generator button becomes sound 0.
  void HyperQuelleSetzen(int sample);

  // --- Patterns and playing ----------------------------------------------------------------
  /// "neu": a new sound or a restart; "led": a step was edited (`abposition` the LED).
  void MatrixPlay(const std::string& modus, int abposition);
  /// A page element of the generator was pressed (the button dispatch toggled it already).
  void Aktion(int element);
  /// The matrix page was activated: the list, the menu, the pattern and the caption.
  void Einrichten();
  /// Every timer pass: while the page is shown the step and pattern lights follow the clock;
  /// a take still running after another page was chosen is ended and kept.
  void Anzeige();
  /// Leaving the page: playing ends; a running recording is ended and stored.
  void Verlassen();
  bool NimmtAuf() const;

  // --- State (read by tests and the page) --------------------------------------------------
  std::vector<Hypklang> Klangliste;  ///< [0] stands for the library sample
  std::array<std::array<int16_t, kMenueFelder>, kMenuePositionen> Menuetabelle{};
  std::array<platform::MenuItem, 4> Menues;
  platform::MenuItem Quelleintrag;  ///< sound 0's item, empty text when there is none
  int16_t HyperNummer = 1;
  int HyperQuelle = 0;
  std::array<Musterworte, 11> Muster{};
  int16_t AktuellesMuster = 0;
  std::array<int16_t, 64> Notentabelle{};
  std::array<int16_t, 5> Spielfolge{};
  int16_t Gesendet = 1;  ///< the number of patterns sent last
  int16_t GezeigterSlot = -1, GezeigterSchritt = -1;

  /// The menu id of an item and the field and position it stands for.
  static int MenueId(int feld, int position) { return 100000 + feld * 100 + position; }

 private:
  bool Spielt();
  bool KlangDa(int n) const;
  void KlangLaden();
  /// Builds the note table from the enabled patterns and sends it; returns the count.
  int NotenSenden();
  void MusterWaehlen(int muster);
  void Aufnahme();
  void Speichern();
  void AnzeigeLoeschen();

  Generatorteile t_;
};

}  // namespace zelo::tools
