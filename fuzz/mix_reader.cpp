// Fuzzes the mix file reader: parsing, unpacking embedded sounds and putting the tracks in
// place. Unpacked files are not written; each target name is checked to lie in MIXWAVES.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "arrangement/Mixdatei.h"
#include "arrangement/Spuren.h"
#include "library/Registrierung.h"
#include "platform/Dialogs.h"

namespace za = zelo::arrangement;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zelo::library::Katalog katalog;
  static za::Spuren spuren(katalog);
  static zelo::mixer::Kanaltabellen kanaele;
  static za::Mixdaten daten;
  static zelo::text::Texte texte;
  static zelo::platform::SilentDialogs dialoge;
  static zelo::library::Registrierung registrierung{
      katalog, dialoge, texte, [](const std::string&) { return int64_t{302400}; }, {}, 50, false, {}, {}, {}, {}};
  static const std::string ordner = "/nonexistent-zelo-fuzz/";
  static bool eingerichtet = false;
  if (!eingerichtet) {
    for (int n : {1, 2, 100, 2100, 7300}) {
      katalog.SampleOrt[static_cast<size_t>(n)] = zelo::library::kOrtCache;
      katalog.SampleTakte[static_cast<size_t>(n)] = 1;
    }
    katalog.BreitenBerechnen(50);
    spuren.PixelProTaktSetzen(50);
    eingerichtet = true;
  }
  for (int s = 10200; s < 10300; ++s) katalog.SlotLeeren(s);

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  za::Mixziel ziel{spuren, registrierung, kanaele, daten, dialoge, texte,
                   [](const std::string&) { return int64_t{1} << 40; },
                   [](const std::string& pfad, std::string_view) {
                     // One plain name directly inside MIXWAVES, never "." or "..".
                     const std::string erlaubt = za::Auspackordner(ordner);
                     if (pfad.compare(0, erlaubt.size(), erlaubt) != 0) __builtin_trap();
                     const std::string name = pfad.substr(erlaubt.size());
                     if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
                       __builtin_trap();
                     return true;
                   }};
  za::MixLesenAusBytes(bytes, ordner, ziel);
  // What was read keeps the store's promises: sorted, one entry per start, known samples.
  for (int t = 0; t < za::kSpurAnzahl; ++t) {
    const za::Spur& s = spuren[t];
    if (s.Anzahl < 0 || s.Anzahl > za::kMaxEintraege) __builtin_trap();
    for (int32_t i = 1; i < s.Anzahl; ++i)
      if (s.Eintrag[static_cast<size_t>(i)].Start <= s.Eintrag[static_cast<size_t>(i - 1)].Start) __builtin_trap();
  }
  // And it writes again.
  struct Leer final : zelo::platform::ByteSink {
    bool Write(std::string_view) override { return true; }
  } leer;
  za::MixSchreiben(leer, za::Mixquelle{spuren, katalog, kanaele, daten, ""}, za::Einbettung::Ohne);
  return 0;
}
