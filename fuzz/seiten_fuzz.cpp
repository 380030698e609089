// Feeds any bytes to the page file reader and the coordinate file reader. Both must return
// cleanly on any input, whatever names, counts and numbers it holds. Bytes before a first NUL
// are read as the constants file (pkonst) the two readers look names up in, so the element
// numbers themselves are fuzzed too; without a NUL fixed names reach the table's edges.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pages/Objekte.h"
#include "pages/Szenen.h"
#include "platform/Dialogs.h"
#include "text/Leser.h"
#include "text/Texte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelo;
  std::string_view datei(reinterpret_cast<const char*>(data), size);
  zelo::platform::SilentDialogs dialoge;
  text::Konstanten konstanten;
  if (const size_t nul = datei.find('\0'); nul != std::string_view::npos) {
    text::PkonstLesen(datei.substr(0, nul), konstanten, nullptr, dialoge);
    datei.remove_prefix(nul + 1);
  } else {
    // Names that reach the element table's edges and beyond.
    for (auto [name, nummer] : {std::pair{"B_A", "1"}, std::pair{"B_Z", "860"}, std::pair{"B_X", "861"},
                                std::pair{"B_N", "-3"}, std::pair{"B_M", "237"}, std::pair{"B_T", "307"},
                                std::pair{"B_H", "2147483647"}})
      konstanten.Hinzufuegen(name, nummer);
  }

  auto objekte = std::make_unique<pages::Objekte>();
  auto daten = std::make_unique<pages::Seitendaten>();
  pages::Seitenkontext k{*objekte, *daten, konstanten, dialoge, nullptr, nullptr, "/g/", "I", 0, 0};
  pages::SzenenEinlesen(datei, k);
  for (int skalierung : {20, 40}) pages::KoordinatenLesen(datei, skalierung, *objekte, konstanten, dialoge);
  pages::SzenenEinlesen(datei, k);
  return 0;
}
