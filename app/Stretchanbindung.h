#pragma once
// What the time stretcher needs of the running program: the pages, the faders, the message
// boxes and the tempo dialog, the sample list's selection, the pointer and the keys, and the
// store. Verbund owns one. UI thread only.

#include <string>
#include <vector>

#include "tools/Zeitdehnung.h"

namespace zelo::app {

class Verbund;

/// The time stretcher's side of the running program.
class Stretchanbindung final : public tools::Stretchseite {
 public:
  explicit Stretchanbindung(Verbund& v) : v_(v) {}

  // The page, its faders and switches.
  bool SeiteAktiv(int seite) override;
  void SeiteZeigen(int zustand) override;
  void SchalterZeigen(int element, bool an) override;
  void ReglerSetzen(int element, int32_t wert) override;
  void AnzeigenErneuern() override;
  // Pointer, playback, the message boxes and the tempo dialog.
  void Sanduhr() override;
  void NormalZeiger() override;
  void AllStop(const std::string& grund) override;
  void Meldung(const std::string& text, int titel) override;
  bool Frage(const std::string& text, int titel) override;
  std::string Text(int n) override;
  bool Tempodialog(dialogs::Eingabefelder& felder) override;
  // The sample list's selection, the keys held, the click and the store.
  bool Mehrfachauswahl() override;
  std::vector<int> MarkierteNehmen() override;
  void GruppeZeigen(int gruppenknopf) override;
  bool MausLinksGehalten() override;
  bool EscapeGehalten() override;
  void TastenLeeren() override;
  std::string Metronomdatei() override;
  void Speichern(int quelle) override;

 private:
  Verbund& v_;
};

}  // namespace zelo::app
