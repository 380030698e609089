#pragma once
// Readers of the text content files: "fonts", "pkonst", "e2inf" and the language file
// "f_zelo2". Each reads from memory and returns cleanly on any input. Malformed lines of the
// font table and the element table are faults of a damaged file: they go into a DamageReport,
// which shows a few of them and then one message saying how to repair the file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "text/Texte.h"

namespace zelo::platform {
class DialogHost;
class DamageReport;
class FileDamage;
}

namespace zelo::text {

/// One line read by the element-line rule: the text before any "(" trimmed, and the element
/// number when the line names an element in brackets.
struct Elementzeile {
  std::string Text;
  std::optional<int> Nummer;
};

/// Reads the next non-empty element line. A line holding "[" and "]" names an element that
/// is looked up in Konstanten; an unknown name is a fault of the file read (`schaden`) and the
/// line comes back without a number. False at the end of the source.
bool ElementzeileLesen(platform::LineSource& quelle, const Konstanten& konstanten, platform::FileDamage& schaden,
                       Elementzeile& zeile);

/// "fonts": records of name, "bold", size, x offset, y offset and extra value, filling role 0
/// columns 0..9, then role 1, and so on.
void FontsLesen(std::string_view datei, const Konstanten& konstanten, platform::DamageReport& schaeden,
                Fonttabelle& fonts);
/// The same with a report of its own, whose closing message comes when the reading ends.
void FontsLesen(std::string_view datei, const Konstanten& konstanten, platform::DialogHost& dialoge,
                Fonttabelle& fonts);

/// Receives each element number that "pkonst" names, with its name. The numbers are passed
/// as read: the element table above this layer decides which of them it holds.
using ElementName = std::function<void(int element, const std::string& name)>;

/// "pkonst": pairs of name and number lines; sets Konstanten and reports the element names.
void PkonstLesen(std::string_view datei, Konstanten& konstanten, const ElementName& element,
                 platform::DamageReport& schaeden);
/// The same with a report of its own.
void PkonstLesen(std::string_view datei, Konstanten& konstanten, const ElementName& element,
                 platform::DialogHost& dialoge);

/// "e2inf": pairs of message name and text number.
void E2infLesen(std::string_view datei, Textnummern& nummern);

/// The language file as the first start-up stage reads it: every block except the "DLG" and
/// "H_" ones goes into the text table, with its variants split at the "##" markers.
void SprachdateiTexte(std::string_view datei, const Textnummern& nummern, Texte& texte);

/// Receives each dialog key and its text for the file dialogs.
using DialogSchluessel = std::function<void(const std::string& schluessel, const std::string& text)>;

/// Receives each "H_" block's key and its help text.
using Hilfetext = std::function<void(const std::string& schluessel, const std::string& text)>;

/// A block's lines as one text: the first line as it is; each further line joined with CR LF,
/// the whole then trimmed of spaces at both ends. Linear in the block's size.
std::string BlocktextVerbunden(const std::vector<std::string>& zeilen);

/// The language file as Laden reads it: "H_" blocks go to `hilfe` (the element help texts),
/// "DISK" blocks fill the disk menu, "DLG" blocks go to `dialog` (the two file filters widened
/// when `mp3`).
void SprachdateiLaden(std::string_view datei, const Hilfetext& hilfe, DiskMenue& disk, bool mp3,
                      const DialogSchluessel& dialog);

/// The first stage's texts: entry 2 becomes "Zelo", then "e2inf" and the language file are
/// read, each from the alternate data folder when it is there, else from the data folder.
void TexteLesen(const std::string& alternativordner, const std::string& datenordner, Textnummern& nummern,
                Texte& texte);

}  // namespace zelo::text
