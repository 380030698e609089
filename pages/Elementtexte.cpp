/*
 * Bridges the text readers to the element table. Each name the "pkonst" reader reports through its
 * callback goes into the table, and each key the language-file reader reports gives its text to
 * every element of that name. The DialogHost overload only wraps a report around the first reader.
 * Names must be read before the language file, because the name lookup is built from the table as
 * it stands when SprachdateiLaden is called.
 */
#include "pages/Elementtexte.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Files.h"

namespace zelo::pages {

void PkonstLesen(std::string_view datei, text::Konstanten& konstanten, Objekte& objekte,
                 platform::DamageReport& schaeden) {
  text::PkonstLesen(
      datei, konstanten,
      [&](int element, const std::string& name) {
        // Element numbers that the table cannot hold are ignored rather than written.
        if (Objekte::Gueltig(element)) objekte[element].Name = name;
      },
      schaeden);
}

void PkonstLesen(std::string_view datei, text::Konstanten& konstanten, Objekte& objekte,
                 platform::DialogHost& dialoge) {
  platform::DamageReport schaeden(dialoge);
  PkonstLesen(datei, konstanten, objekte, schaeden);
}

void SprachdateiLaden(std::string_view datei, Objekte& objekte, text::DiskMenue& disk, bool mp3,
                      const text::DialogSchluessel& dialog) {
  // Upper-cased names map to every element that carries them, so elements sharing a name all get
  // the same text. Empty names are left out and never match.
  std::unordered_map<std::string, std::vector<int>> elemente;
  for (int i = 0; i < kElemente; ++i)
    if (!objekte[i].Name.empty()) elemente[platform::AnsiUpper(objekte[i].Name)].push_back(i);
  text::SprachdateiLaden(
      datei,
      [&](const std::string& schluessel, const std::string& text) {
        // The key is upper-cased the same way, so matching ignores case. A key with no element is
        // ignored.
        auto it = elemente.find(platform::AnsiUpper(schluessel));
        if (it != elemente.end())
          for (int e : it->second) objekte[e].Text = text;
      },
      disk, mp3, dialog);
}

}  // namespace zelo::pages
