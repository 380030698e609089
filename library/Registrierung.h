#pragma once
// Registering a sound file as a user sample: the import, the recorder, the renders and the
// mix reader all enter their files through `SampleRegistrieren`, which finds or takes a slot
// of the user range (10200 to 12999) of the catalogue. UI thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "library/Katalog.h"
#include "platform/Dialogs.h"
#include "text/Texte.h"

namespace zelo::library {

/// What a registration needs of the rest of the program. The application owns one for the
/// run (it keeps the last registration folder); tests make their own.
struct Registrierung {
  Katalog& katalog;
  platform::DialogHost& dialoge;
  const text::Texte& texte;
  /// Length of a sound file's audio in engine bytes (302,400 a bar); 0 when unreadable.
  std::function<int64_t(const std::string& pfad)> waveDauer;
  /// Opens the import dialog once more when the user wants to look for a missing file;
  /// returns the chosen path, empty for Cancel. Unset: the question is not offered a way on.
  std::function<std::string()> importDialog;
  int32_t pixelProTakt = 0;
  /// True once MP3 decoding is available; until then MP3 files are taken for what they are.
  bool mp3Verfuegbar = false;
  /// True when a file holds MP3 frames (whatever its name).
  std::function<bool(const std::string& pfad)> istMp3;
  /// Decodes an MP3 file into a WAV (with the progress box): kDekodiert, kDekodierFehler when
  /// it held no usable audio, kDekodierAbbruch when the user cancelled.
  std::function<int(const std::string& quelle, const std::string& ziel)> mp3Dekodieren;
  /// True when the file holds audio that can be played (not a picture or a text).
  std::function<bool(const std::string& pfad)> istKlang;
  /// Folder of the last registered file; a missing file is looked for there once.
  std::string letzterOrdner;
};

/// Result of a registration beside a slot number above 0.
inline constexpr int kRegistrierungUebersprungen = 0;
inline constexpr int kRegistrierungAbgebrochen = -1;

/// Enters `pfad` as a user sample and returns its slot, 0 when skipped, -1 when the user
/// cancels the whole operation. A slot whose file is the same path (or, for `herkunft` 0, whose
/// two name lines match) is used again.
int SampleRegistrieren(Registrierung& r, const std::string& pfad, const std::string& name,
                       const std::string& name2, int herkunft, int gruppe);

/// The file an import actually registers: the decoded ".wav" beside an MP3 file, or the path
/// itself.
std::string ImportZiel(const Registrierung& r, const std::string& pfad);
inline constexpr int kDekodiert = 1;
inline constexpr int kDekodierFehler = 0;
inline constexpr int kDekodierAbbruch = -1;

}  // namespace zelo::library
