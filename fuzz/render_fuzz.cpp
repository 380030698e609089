// Fuzzes the render of a damaged mix: the mix read into the tracks as the reader does, the
// song's length taken as the export takes it, then the song played from its start as the
// export plays it, for a bounded number of engine blocks (the engine's clock moves 10 ms a
// step). Whatever the file says, the length is a length a file can have, the playhead only
// moves on, and the scheduling keeps to the tracks it was given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "arrangement/Mixdatei.h"
#include "arrangement/Spuren.h"
#include "library/Registrierung.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "playback/Wiedergabe.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace zelo;

struct Render {
  Render() : spuren(katalog), wg(engine, spuren, katalog, uhr, umgebung, kanaele) {
    for (int n : {1, 2, 100, 2100, 7300}) {
      katalog.SampleOrt[static_cast<size_t>(n)] = library::kOrtCache;
      katalog.SampleTakte[static_cast<size_t>(n)] = 1;
    }
    katalog.BreitenBerechnen(50);
    spuren.PixelProTaktSetzen(50);
    engine.behalten = false;
    engine.Antwort<&platform::Engine::AGetTime>([this](int32_t which) { return which == 0 ? zeitMs : 0; });
  }
  test::TestEngine engine;
  int32_t zeitMs = 0;
  platform::ManualClock uhr;
  playback::Transportumgebung umgebung;
  mixer::Kanaltabellen kanaele;
  library::Katalog katalog;
  arrangement::Spuren spuren;
  playback::Wiedergabe wg;
  arrangement::Mixdaten daten;
  text::Texte texte;
  platform::SilentDialogs dialoge;
  library::Registrierung registrierung{
      katalog, dialoge, texte, [](const std::string&) { return int64_t{302400}; }, {}, 50, false, {}, {}, {}, {}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Render* r = new Render();
  for (int s = 10200; s < 10300; ++s) r->katalog.SlotLeeren(s);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  arrangement::Mixziel ziel{r->spuren, r->registrierung, r->kanaele, r->daten, r->dialoge, r->texte,
                            [](const std::string&) { return int64_t{1} << 40; },
                            [](const std::string&, std::string_view) { return true; }};
  arrangement::MixLesenAusBytes(bytes, "/nonexistent-zelo-fuzz/", ziel);

  // The length the export writes: the latest audible end over the tracks.
  int64_t ende = 0;
  for (int t = 0; t < arrangement::kSpurAnzahl; ++t) {
    const arrangement::Spur& s = r->spuren[t];
    if (s.Anzahl > 0) ende = std::max<int64_t>(ende, r->spuren.HoerbaresEnde(t, s.Anzahl - 1));
  }
  if (ende < 0 || ende > int64_t{arrangement::kSpaetesterStart} + 64 * arrangement::kTicksProTakt) __builtin_trap();

  // Two seconds of the song, block by block.
  r->zeitMs = 0;
  r->wg.AktTakt = 0;
  r->wg.PlayInit("Normal");
  double vorher = r->wg.Engineposition;
  for (int schritt = 0; schritt < 200; ++schritt) {
    r->zeitMs += 10;
    r->wg.PlayUpdate(0);
    if (!std::isfinite(r->wg.Engineposition) || r->wg.Engineposition < vorher) __builtin_trap();
    vorher = r->wg.Engineposition;
  }
  r->wg.AllStop("Normal");
  return 0;
}
