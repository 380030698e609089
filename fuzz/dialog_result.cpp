// Feeds any bytes to what reads the file dialogs' texts: the "DLG_" filter texts and their
// patterns, the result text of a choice (one path, or a folder and names after double quotes)
// and the export's name rule. Each must return cleanly; a choice of several plain names read
// back from its result text gives the same folder and names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/ImGuiDateidialoge.h"
#include "io/Importexport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelo;
  const std::string text(reinterpret_cast<const char*>(data), size);

  for (const dialogs::Dateifilter& f : dialogs::FilterLesen(text)) {
    dialogs::StandardEndung(f);
    dialogs::PasstZuFilter(text, f);
    for (const std::string& m : f.muster) dialogs::PasstZuMuster(f.beschreibung, m);
  }

  const io::Importauswahl a = io::ImportErgebnisLesen(text);
  int32_t bitrate = 0;
  io::ExportName(text, true, bitrate);
  if (bitrate != 0 && bitrate != 32 && bitrate != 64 && bitrate != 128 && bitrate != 256) std::abort();

  // The names split at the first byte 0 of the input: "folder\0name\0name...".
  std::vector<std::string> teile;
  size_t von = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\0') {
      teile.push_back(text.substr(von, i - von));
      von = i + 1;
    }
  if (teile.size() < 3 || teile[0].empty() || teile[0].find('"') != std::string::npos) return 0;
  const std::vector<std::string> namen(teile.begin() + 1, teile.end());
  for (const std::string& n : namen)
    if (n.empty() || n.find('"') != std::string::npos) return 0;
  if (teile[0].find_first_not_of(' ') == std::string::npos) return 0;
  const io::Importauswahl b = io::ImportErgebnisLesen(dialogs::Auswahlergebnis(teile[0], namen));
  if (b.namen != namen) std::abort();
  (void)a;
  return 0;
}
