#include "text/Leser.h"

#include <algorithm>
#include <vector>

#include "platform/Dialogs.h"

namespace zelo::text {
namespace {

using platform::EqualsNoCase;
using platform::FindNoCase;
using platform::StartsWithNoCase;
using platform::TrimSpaces;

/// Text before the first "(", trimmed: parentheses carry comments.
std::string OhneKommentar(std::string_view zeile) {
  size_t klammer = zeile.find('(');
  return TrimSpaces(zeile.substr(0, klammer));
}

std::string Ab(const std::string& s, size_t i) { return i < s.size() ? s.substr(i) : std::string(); }

bool IstBlockanfang(std::string_view zeile) {
  return StartsWithNoCase(zeile, "M_") || StartsWithNoCase(zeile, "DLG_") || StartsWithNoCase(zeile, "H_") ||
         StartsWithNoCase(zeile, "DISK_");
}

/// Calls `block` for every key line with its text lines. The first line always opens a block.
template <typename Block>
void BloeckeLesen(std::string_view datei, Block&& block) {
  platform::LineSource quelle(datei);
  std::string zeile, schluessel;
  std::vector<std::string> zeilen;
  bool offen = false;
  while (quelle.Next(zeile)) {
    if (!offen || IstBlockanfang(zeile)) {
      if (offen) block(schluessel, zeilen);
      schluessel = zeile;
      zeilen.clear();
      offen = true;
    } else {
      zeilen.push_back(zeile);
    }
  }
  if (offen) block(schluessel, zeilen);
}

/// Stores a block text at n, splitting off its variants at the "##" markers. A marker pair
/// "##name##" separates the variants; the part after a closing marker at the end of the
/// text, or after the fourth marker, starts one character later (that character separates).
void Teilen(const std::string& s, int n, Texte& texte) {
  if (n < 0 || n >= kTextanzahl) return;
  constexpr std::string_view kMarke = "##";
  const size_t m1 = FindNoCase(s, kMarke);
  if (m1 == std::string::npos) {
    texte.Setzen(n, s);
    return;
  }
  if (FindNoCase(s, "##PRODUCT##") != std::string::npos) {
    texte.Setzen(n, Ab(s, 11));
    return;
  }
  texte.Setzen(n, s.substr(0, m1));
  const size_t m2 = FindNoCase(s, kMarke, m1 + 1);
  if (m2 == std::string::npos) return;
  const size_t m3 = FindNoCase(s, kMarke, m2 + 1);
  if (m3 == std::string::npos) {
    texte.Setzen(n + 1, Ab(s, m2 + 3));
    return;
  }
  texte.Setzen(n + 1, m3 > m2 + 2 ? s.substr(m2 + 2, m3 - m2 - 2) : std::string());
  const size_t m4 = FindNoCase(s, kMarke, m3 + 1);
  if (m4 == std::string::npos) return;
  // Text 74's third part belongs to text 75, and the part stored there moves on to text 100.
  if (n == 74) {
    texte.Setzen(100, texte[75]);
    texte.Setzen(75, Ab(s, m4 + 3));
  } else {
    texte.Setzen(n + 2, Ab(s, m4 + 3));
  }
}

}  // namespace

std::string BlocktextVerbunden(const std::vector<std::string>& zeilen) {
  // Each further line is joined with CR LF and the whole trimmed of spaces at both ends. Only
  // the first line can begin with spaces, and a join only adds spaces at the end, so trimming
  // the front once and the end after each join gives the same text in one pass over it.
  if (zeilen.empty()) return {};
  std::string text = zeilen[0];
  for (size_t i = 1; i < zeilen.size(); ++i) {
    if (i == 1) text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    text += "\r\n";
    text += zeilen[i];
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  return text;
}

bool ElementzeileLesen(platform::LineSource& quelle, const Konstanten& konstanten, platform::FileDamage& schaden,
                       Elementzeile& zeile) {
  std::string roh;
  while (quelle.Next(roh)) {
    std::string text = OhneKommentar(roh);
    if (text.empty()) continue;
    zeile.Text = text;
    zeile.Nummer.reset();
    if (roh.find('[') != std::string::npos && roh.find(']') != std::string::npos) {
      if (auto nummer = konstanten.Nummer(text))
        zeile.Nummer = Ganzzahl(Zahlwert(*nummer));
      else
        schaden.Fault("The entry \"" + platform::FileExcerpt(text) + "\" is not among the element names of \"pkonst\".");
    }
    return true;
  }
  return false;
}

/// The largest size or offset a fonts file may give, in pixels.
constexpr int kFontwertGrenze = 4096;

void FontsLesen(std::string_view datei, const Konstanten& konstanten, platform::DamageReport& schaeden,
                Fonttabelle& fonts) {
  platform::FileDamage schaden(schaeden, "fonts", "font table");
  platform::LineSource quelle(datei);
  Elementzeile z;
  auto zahl = [&](int& ziel) {
    if (!ElementzeileLesen(quelle, konstanten, schaden, z)) return false;
    // Sizes and offsets are pixels: held to a screen's range, so no sum with them overflows.
    ziel = std::clamp(Ganzzahl(Zahlwert(z.Text)).value_or(0), -kFontwertGrenze, kFontwertGrenze);
    return true;
  };
  for (size_t rolle = 0; rolle < fonts.size(); ++rolle) {
    for (size_t spalte = 0; spalte < 10; ++spalte) {
      if (!ElementzeileLesen(quelle, konstanten, schaden, z)) return;
      platform::FontSpec& f = fonts[rolle][spalte];
      f.Name = z.Text;
      if (!ElementzeileLesen(quelle, konstanten, schaden, z)) return;
      f.Fett = EqualsNoCase(z.Text, "bold");
      if (!zahl(f.Groesse) || !zahl(f.XVersatz) || !zahl(f.YVersatz) || !zahl(f.Extra)) return;
    }
  }
}

void FontsLesen(std::string_view datei, const Konstanten& konstanten, platform::DialogHost& dialoge,
                Fonttabelle& fonts) {
  platform::DamageReport schaeden(dialoge);
  FontsLesen(datei, konstanten, schaeden, fonts);
}

void PkonstLesen(std::string_view datei, Konstanten& konstanten, const ElementName& element,
                 platform::DamageReport& schaeden) {
  platform::FileDamage schaden(schaeden, "pkonst", "element table");
  platform::LineSource quelle(datei);
  std::string name, nummer, vorige;
  while (quelle.Next(name)) {
    name = TrimSpaces(name);
    if (!quelle.Next(nummer)) break;
    nummer = TrimSpaces(nummer);
    // Element names are words: a number where a name belongs means a line is missing above.
    if (Zahlwert(name) > 10)
      schaden.Fault("The line \"" + platform::FileExcerpt(name) + "\" after \"" + platform::FileExcerpt(vorige) +
                    "\" stands where an element name belongs: a line is missing above it.");
    konstanten.Hinzufuegen(name, nummer);
    // An empty or wordy number line names no element (it would otherwise read as element 0).
    auto nr = nummer.find_first_of("0123456789") == std::string::npos ? std::nullopt : Ganzzahl(Zahlwert(nummer));
    if (nr && *nr > konstanten.Hoechste) konstanten.Hoechste = *nr;
    if (nr && element) element(*nr, name);
    vorige = nummer;
  }
}

void PkonstLesen(std::string_view datei, Konstanten& konstanten, const ElementName& element,
                 platform::DialogHost& dialoge) {
  platform::DamageReport schaeden(dialoge);
  PkonstLesen(datei, konstanten, element, schaeden);
}

void E2infLesen(std::string_view datei, Textnummern& nummern) {
  platform::ValueSource werte(datei);
  std::string name, nummer;
  while (werte.Next(name) && werte.Next(nummer)) {
    // A number without any digit is a broken line, not text 0.
    if (nummer.find_first_of("0123456789") == std::string::npos) continue;
    if (auto n = Ganzzahl(Zahlwert(nummer))) nummern.Hinzufuegen(name, *n);
  }
}

void SprachdateiTexte(std::string_view datei, const Textnummern& nummern, Texte& texte) {
  BloeckeLesen(datei, [&](const std::string& schluessel, const std::vector<std::string>& zeilen) {
    if (StartsWithNoCase(schluessel, "DLG") || StartsWithNoCase(schluessel, "H_")) return;
    auto n = nummern.Nummer(schluessel);
    if (!n) return;
    std::string text;
    for (size_t i = 0; i < zeilen.size(); ++i) {
      if (i > 0) text += "\r\n";
      text += zeilen[i];
    }
    Teilen(text, *n, texte);
  });
}

void SprachdateiLaden(std::string_view datei, const Hilfetext& hilfe, DiskMenue& disk, bool mp3,
                      const DialogSchluessel& dialog) {
  BloeckeLesen(datei, [&](const std::string& roh, const std::vector<std::string>& zeilen) {
    const std::string schluessel = OhneKommentar(roh);
    std::string text = BlocktextVerbunden(zeilen);

    if (StartsWithNoCase(schluessel, "H_")) {
      if (hilfe) hilfe(schluessel, text);
    } else if (StartsWithNoCase(schluessel, "DISK")) {
      disk.Hinzufuegen(schluessel, text);
    } else if (StartsWithNoCase(schluessel, "DLG")) {
      if (mp3 && EqualsNoCase(schluessel, "DLG_LI_FILEFILTER")) {
        constexpr std::string_view kMitMp3 = "(*.zub, *.wav, *.mp3)|*.zub;*.wav;*.mp3";
        text = Ersetze(text, "(*.zub, *.wav)|*.zub;*.wav", kMitMp3);
        text = Ersetze(text, "(*.zub,*.wav)|*.zub;*.wav", kMitMp3);
      } else if (EqualsNoCase(schluessel, "DLG_SE_FILEFILTER")) {
        if (mp3)
          text = Ersetze(text, "(*.wav)|*.wav",
                         "(*.wav)|*.wav|MP3 HighQuality 256kbit/s|*.ma3|MP3 Normal-Quality 128kbit/s|*.mb3|"
                         "MP3 Half-Quality 64kbit/s|*.mc3|MP3 Low-Quality 32kbit/s|*.md3");
        // The lossless and the free lossy format come from the WAV as an MP3 does.
        if (text.find("*.flac") == std::string::npos) text += "|FLAC (*.flac)|*.flac|Ogg Vorbis (*.ogg)|*.ogg";
      }
      if (dialog) dialog(schluessel, text);
    }
  });
}

void TexteLesen(const std::string& alternativordner, const std::string& datenordner, Textnummern& nummern,
                Texte& texte) {
  texte.Setzen(2, "Zelo");
  auto lesen = [&](const char* name) {
    auto bytes = platform::ReadWholeFile(alternativordner + name);
    if (!bytes) bytes = platform::ReadWholeFile(datenordner + name);
    return bytes.value_or(std::string());
  };
  E2infLesen(lesen("e2inf"), nummern);
  SprachdateiTexte(lesen("f_zelo2"), nummern, texte);
}

}  // namespace zelo::text
