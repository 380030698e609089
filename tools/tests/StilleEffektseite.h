#pragma once
// The effect page as the generator's and the stretcher's tests need it: the effects unit they
// share runs against it, and nothing it asks of the page matters to them. `seiten` names the
// pages that count as shown.
#include <string>

#include "tools/Effekteinheit.h"

namespace zelo::tools {

class StilleEffektseite : public Effektseite {
 public:
  explicit StilleEffektseite(int shown = 0) : seiten(shown) {}
  int seiten;
  bool SeiteAktiv(int s) override { return (s & seiten) != 0; }
  void SchalterZeigen(int, bool) override {}
  int GedrueckteTaste() override { return 12; }
  void BlendFertig() override {}
  void Sanduhr() override {}
  void NormalZeiger() override {}
  bool StretchKlingt() override { return false; }
  void StretchKlingtAus() override {}
  bool StretchModus() override { return false; }
  void StretchModusAus() override {}
  void AllStop(const std::string&) override {}
  void Speichern(int, const std::string&) override {}
};

}  // namespace zelo::tools
