#pragma once
// A stand-in for every subsystem the spine of the program calls: each routine does nothing and
// answers "nothing there". Tests derive from it and record what they watch; benchmarks of the
// spine alone use it as it is.

#include <SDL.h>

#include <string>

#include "app/Subsysteme.h"

namespace zelo::test {

class Stillsysteme : public app::Subsysteme {
 public:
  void StartwerteSetzen() override {}
  void LayoutMasseGesetzt() override {}
  void SeitendateiLesen(int, platform::DamageReport&) override {}
  void KoordinatenLesen(const std::string&, platform::DamageReport&) override {}
  void SzeneAktivieren(const std::string&, int) override {}
  void ElementKlick(int) override {}
  void ZeigeAktiv(int) override {}
  void Ausblenden(int) override {}
  bool Blender() override { return false; }
  bool Ereignis(const SDL_Event&) override { return false; }
  void ReglerSetzen(int, int) override {}
  void SampleBereicheSetzen() override {}
  void LoadZubs(const std::string&) override {}
  void GruppenOrdnen(int) override {}
  void GruppenSortieren(int) override {}
  void BlockbreitenBerechnen() override {}
  void ContainerOeffnen(const std::string&, const std::string&) override {}
  void ContainerSchliessen() override {}
  void IntroSampleVorbereiten() override {}
  bool KatalogGeaendert() override { return false; }
  void KatalogSpeichern() override {}
  void SpurenLeeren() override {}
  void Taktlineal() override {}
  void MixLaden(const std::string&) override {}
  bool MixGeaendert() override { return false; }
  bool AenderungenSichern() override { return true; }
  void MixGeaendertLoeschen() override {}
  void AllStop(const std::string&) override {}
  void TimerUpdate() override {}
  bool Spielt() override { return false; }
  void PlayUpdate(int) override {}
  bool NimmtAuf() override { return false; }
  void StopGrund(int) override {}
  bool WerkzeugKlingt() override { return false; }
  void Effektstop(const std::string&) override {}
  void PlayerNeuLaden() override {}
  void SetupDialog(int) override {}
};

}  // namespace zelo::test
