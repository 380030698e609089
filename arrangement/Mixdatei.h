#pragma once
// The mix file: one arrangement with the song's values, the mixer's channel tables, the drum
// switches, ten carried records and, on request, copies of the user's own sound files. The
// same format is the undo snapshot. Binary, little-endian, no padding (docs/mix-files.md).
//
// Writing streams into a platform::ByteSink, so a save goes through the safe-saving rule (a
// complete new file beside the old one, flushed, then renamed over it; the old one kept as
// ".bak") and a test can make any single write fail. Reading works on bytes in memory (the
// file is mapped), in two steps: `MixZerlegen` only parses and never touches anything, so a
// file with a wrong magic leaves the current song as it was; `MixUebernehmen` then unpacks the
// embedded files, registers the user sounds and puts the tracks in place.
// UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arrangement/Spuren.h"
#include "library/Katalog.h"
#include "library/Registrierung.h"
#include "mixer/Kanaele.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "text/Texte.h"

namespace zelo::arrangement {

/// Field 1 of every mix file.
inline constexpr int32_t kMixKennung = 2185;
/// Field 16, right after the tracks.
inline constexpr int32_t kMixEndmarke = 25852585;
/// The longest text the reader takes: n must stay below 16540 with its two end bytes.
inline constexpr size_t kLaengsterText = 16537;
/// Embedded files are copied in pieces of this size.
inline constexpr size_t kKopierstueck = 16384;

/// One carried record: A and B are never set; C to G come from a file and go back unchanged.
struct Zusatzsatz {
  std::string A;
  int16_t B = 0;
  std::string C;
  int16_t D = 0, E = 0, F = 0, G = 0;
  bool operator==(const Zusatzsatz&) const = default;
};

/// The song's values the mix file holds besides the tracks and the mixer's tables.
struct Mixdaten {
  std::string Komponist;
  std::string Songname;
  std::array<Zusatzsatz, 10> Zusatzsaetze{};
};

/// What the writer reads. Negative starts are written as 0 and set to 0 in the tracks.
struct Mixquelle {
  Spuren& spuren;
  const library::Katalog& katalog;
  const mixer::Kanaltabellen& kanaele;
  const Mixdaten& daten;
  std::string ueberschrift;  ///< field 9: text-table entry 128
};

/// Whether the user's own sound files travel inside the mix file.
enum class Einbettung { Ohne, MitEigenenSounds };

// --- Text fields ------------------------------------------------------------------------------

/// Int n = length + 2, the characters, byte 0, byte 1. Longer texts are cut to kLaengsterText.
void TextSchreiben(std::string& out, std::string_view text);

/// Bytes in memory read field by field. Reading past the end gives zeros and clears `ok`;
/// nothing is ever read outside the bytes.
class Mixleser {
 public:
  explicit Mixleser(std::string_view bytes) : b_(bytes) {}
  int8_t Byte();
  int16_t Int();
  int32_t Long();
  /// The text field rule of the format (see TextSchreiben).
  std::string TextLesen();
  /// A name field of a foreign mix file, by the rules of its version `v`.
  std::string nex(int16_t v);
  /// Skips n bytes (fewer at the end).
  void Ueberspringen(size_t n);
  size_t Position() const { return pos_; }
  void Setzen(size_t pos) { pos_ = pos <= b_.size() ? pos : b_.size(), ok = ok && pos <= b_.size(); }
  size_t Rest() const { return b_.size() - pos_; }
  std::string_view Bytes() const { return b_; }
  bool ok = true;

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

// --- Writing ----------------------------------------------------------------------------------

/// The song's length in the unit of field 2 (seconds of the song at its tempo).
int32_t Mixlaenge(const Spuren& spuren, int32_t tempo);

/// The mix file into `ziel`. False as soon as a write failed or an embedded file could not
/// be read whole. Own sound files that no longer exist at save time are left out.
bool MixSchreiben(platform::ByteSink& ziel, const Mixquelle& quelle, Einbettung einbettung);

/// A sink put around the file's sink: tests make writes fail with it.
using Ausgabehuelle = std::function<std::unique_ptr<platform::ByteSink>(platform::ByteSink& datei)>;

/// Saves the mix to `pfad` by the safe-saving rule (with KeepBackup::Yes the previous file
/// stays as ".bak"). False (the previous file untouched, no temporary file left) when
/// anything failed.
bool MixSpeichernNach(const std::string& pfad, const Mixquelle& quelle, Einbettung einbettung,
                      platform::KeepBackup sicherung, const Ausgabehuelle& huelle = {});

/// The autosave's write: the song without sound files, written by the safe-saving rule only
/// when its bytes differ from `letzterStand` (the last copy written), which it then becomes.
/// True when it wrote. Short enough to run between two frames of the UI thread.
bool AutosaveSchreiben(const std::string& pfad, const Mixquelle& quelle, std::string& letzterStand);

// --- Reading ----------------------------------------------------------------------------------

/// One entry as the file holds it.
struct Mixeintrag {
  int8_t Kategorie = 0;
  SpurEintrag Eintrag;
  // Category 1 (user sounds) only.
  std::string Datei, Name, Name2;
  int16_t Gruppe = 0;
  int32_t Takte = 0;
  int16_t Herkunft = 0;
};

/// An embedded sound file: where its bytes lie in the mix file.
struct Eingebettet {
  std::string Pfad;
  size_t Position = 0;
  size_t Laenge = 0;
};

/// What a mix file holds, parsed without touching anything.
struct Mixinhalt {
  enum class Art {
    Mix,    ///< field 1 was right: what follows was read as far as the bytes reach
    Fremd,  ///< a mix file of another program of the maker (first Int 2567 to 2570)
    Falsch  ///< anything else
  };
  Art art = Art::Falsch;
  std::string FremderName;  ///< the foreign file's name field

  int32_t Laengenwert = 0;
  int32_t Tempo = mixer::kGrundtempo;
  std::string Komponist, Songname;
  std::array<int16_t, 18> KanalPan{};
  std::array<int16_t, 18> KanalLautstaerke{};
  int16_t Waveflag = 0;
  std::array<Zusatzsatz, 10> Zusatzsaetze{};
  mixer::Drumblock Drums;
  std::array<std::vector<Mixeintrag>, kSpurAnzahl> Spuren;
  /// The end marker was found where the track area size says.
  bool Vollstaendig = false;
  /// Field 17 when the wave flag is -1 and it is there whole or in part.
  std::vector<Eingebettet> Dateien;
};

/// Parses a mix file's bytes. Never reads outside them, whatever they hold.
Mixinhalt MixZerlegen(std::string_view bytes);

/// What reading a mix changes, and whom it asks.
struct Mixziel {
  Spuren& spuren;
  library::Registrierung& registrierung;
  mixer::Kanaltabellen& kanaele;
  Mixdaten& daten;
  platform::DialogHost& dialoge;
  const text::Texte& texte;
  /// Free bytes for unpacking into a folder; FreierPlatz unless a test says otherwise.
  std::function<int64_t(const std::string& ordner)> freierPlatz;
  /// Writes an unpacked file; platform::WriteFileSafely unless a test says otherwise.
  std::function<bool(const std::string& pfad, std::string_view bytes)> dateiSchreiben;
};

/// Puts a parsed mix (`bytes` are the file it came from) in place: unpacks embedded files into `ordner` + "MIXWAVES/", registers
/// the user sounds, drops entries whose samples are missing, shows the messages. Only a file
/// of art Mix changes anything. -1 when read completely with its end marker, else 0.
int16_t MixUebernehmen(const Mixinhalt& inhalt, std::string_view bytes, const std::string& ordner, Mixziel& ziel);

/// `MixLesen`(path, folder): nothing when the file is missing (0, no message); otherwise
/// parses and takes it over, with the messages of a foreign or damaged file.
int16_t MixLesen(const std::string& pfad, const std::string& ordner, Mixziel& ziel);
/// The same over bytes in memory (the fuzz target reads this way).
int16_t MixLesenAusBytes(std::string_view bytes, const std::string& ordner, Mixziel& ziel);

/// The folder embedded files are unpacked into, for the base folder `ordner`.
std::string Auspackordner(const std::string& ordner);
/// Unpacks the embedded files into `ordner`; returns stored file name -> unpacked file name.
/// Stops with text 217 when the space runs out or a write fails.
std::vector<std::pair<std::string, std::string>> WavesAuspacken(std::string_view bytes,
                                                                 const std::vector<Eingebettet>& dateien,
                                                                 const std::string& ordner, Mixziel& ziel);

/// Bytes free for files in `ordner`, less a reserve of 16 MiB; -1 when it cannot be asked.
int64_t FreierPlatz(const std::string& ordner);

/// `pfad` with ".mix" appended when its file name holds no dot.
std::string MitMixEndung(const std::string& pfad);

}  // namespace zelo::arrangement
