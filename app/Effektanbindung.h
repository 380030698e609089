#pragma once
// What the effects unit and the store of the sound tools need of the running program: the
// pages, the keyboard, the pointer, playback, the sample list and the registration. Verbund
// owns one. UI thread only.

#include <string>

struct SDL_Surface;

#include "tools/Effekteinheit.h"
#include "tools/Speichern.h"

namespace zelo::app {

class Verbund;

class Effektanbindung final : public tools::Effektseite, public tools::Speicherseite {
 public:
  explicit Effektanbindung(Verbund& v) : v_(v) {}

  // tools::Effektseite
  bool SeiteAktiv(int seite) override;
  void SchalterZeigen(int element, bool an) override;
  int GedrueckteTaste() override;
  void BlendFertig() override;
  void Sanduhr() override;
  void NormalZeiger() override;
  bool StretchKlingt() override;
  void StretchKlingtAus() override;
  bool StretchModus() override;
  void StretchModusAus() override;
  void AllStop(const std::string& grund) override;
  void Speichern(int quelle, const std::string& name) override;

  // tools::Speicherseite
  std::string Mixdateiname() override;
  std::string Arbeitsordner() override;
  const library::Gruppenordnung* Ordnung() override;
  void NeuesSampleZeigen(int sample, int gruppenknopf) override;
  /// As above; `umschalt` false leaves an open mixer or stretch panel open (a recording is
  /// made with the mixer's input fader in view).
  void NeuesSampleZeigen(int sample, int gruppenknopf, bool umschalt);
  void Aufnahme(const std::string& pfad, const std::string& name, const std::string& name2) override;
  bool KonvertierungLaeuft() override;
  // The time stretcher remembers the group of a batch itself (tools::Zeitdehnung).
  void Gruppenknopf(int) override {}
  void Meldung(const std::string& text, int titel) override;
  std::string Text(int n) override;
  int Registrieren(const std::string& pfad, const std::string& name, const std::string& name2, int herkunft,
                   int gruppe) override;

  /// Sets up the effect page's keyboard on element `element` with key 12 pressed.
  void TastaturEinrichten(int element);
  /// The page picture an element's widget is cut from; null before the window and pages exist.
  SDL_Surface* Seitenbild(int element);

 private:
  Verbund& v_;
};

}  // namespace zelo::app
