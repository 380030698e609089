/*
 * Checks UTF-8 and implements the scripted small dialogs, which record each request shown and
 * answer from queues filled beforehand, front first.
 */
#include "dialogs/Kleindialoge.h"

namespace zelo::dialogs {

bool GueltigesUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // folge counts the continuation bytes a lead byte needs (1 for C2–DF, 2 for E0–EF, 3 for
    // F0–F4); other bytes give 9 and fail. A lone "\xC3": folge 1, 0 + 1 >= 1, false.
    const size_t folge = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : 9;
    if (folge == 9 || i + folge >= s.size() + (folge == 0 ? 1 : 0)) return false;
    for (size_t k = 1; k <= folge; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += folge + 1;
  }
  return true;
}

bool ScriptedKleindialoge::Eingabebox(Eingabefelder& felder) {
  gezeigteEingaben_.push_back(felder);
  if (eingaben_.empty()) return false;
  Eingabe e = std::move(eingaben_.front());
  eingaben_.pop_front();
  if (!e.ok) return false;
  felder.Feld1 = std::move(e.feld1);
  felder.Feld2 = std::move(e.feld2);
  return true;
}

Hilfeantwort ScriptedKleindialoge::Hilfefrage(const Hilfefelder& felder) {
  gezeigteHilfen_.push_back(felder);
  if (hilfen_.empty()) return {felder.OptionAn, false, false};
  Hilfeantwort a = hilfen_.front();
  hilfen_.pop_front();
  return a;
}

void ScriptedKleindialoge::Textfenster(const std::string& titel, const std::string& text) {
  gezeigteTexte_.emplace_back(titel, text);
}

}  // namespace zelo::dialogs
