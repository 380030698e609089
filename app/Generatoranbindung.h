#pragma once
// What the sound generator needs of the running program: the matrix page's elements and
// display, the LED matrix widget, the sound menu, the folders, playback and the sample list.
// Verbund owns one. UI thread only.

#include <string>
#include <vector>

#include "tools/Generator.h"

namespace zelo::app {

class Verbund;

class Generatoranbindung final : public tools::Generatorseite {
 public:
  explicit Generatoranbindung(Verbund& v) : v_(v) {}

  bool SeiteAktiv(int seite) override;
  void Zeigen(int element, bool an) override;
  void Textanzeige(const std::string& ziel, const std::string& text) override;
  void LedsSetzen(const tools::Musterworte& worte) override;
  tools::Musterworte LedsLesen() override;
  int MenueZeigen(const std::vector<platform::MenuItem>& eintraege, int element) override;
  std::string Datenordner() override;
  std::string Quellordner() override;
  void Sanduhr() override;
  void NormalZeiger() override;
  void AllStop(const std::string& grund) override;
  void BlendFertig() override;
  void MarkierungenLoeschen() override;
  void NeuenKlangZeigen() override;
  std::string SampleName(int sample) override;

  /// Lays out the LED matrix on the page picture of element `element` (316).
  void MatrixEinrichten(int element);

 private:
  Verbund& v_;
};

}  // namespace zelo::app
