#pragma once
// The element table's share of the text content files: the element names from "pkonst" and
// the help texts from the language file's "H_" blocks. The text readers report both; these
// put them into the table.

#include <string_view>

#include "pages/Objekte.h"
#include "text/Leser.h"

namespace zelo::platform {
class DialogHost;
class DamageReport;
}

namespace zelo::pages {

/// "pkonst" through text::PkonstLesen; every element number inside the table gets its name.
void PkonstLesen(std::string_view datei, text::Konstanten& konstanten, Objekte& objekte,
                 platform::DamageReport& schaeden);
/// The same with a report of its own.
void PkonstLesen(std::string_view datei, text::Konstanten& konstanten, Objekte& objekte,
                 platform::DialogHost& dialoge);

/// The language file through text::SprachdateiLaden; an "H_" block becomes the help text of
/// every element named like its key (without case), as the names stand before the reading.
void SprachdateiLaden(std::string_view datei, Objekte& objekte, text::DiskMenue& disk, bool mp3,
                      const text::DialogSchluessel& dialog);

}  // namespace zelo::pages
