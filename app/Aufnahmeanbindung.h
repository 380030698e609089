#pragma once
// What the recorder needs of the running program: playback, the track view and its stripe,
// the store and the registration, the sample list. Verbund owns one. UI thread only.

#include <string>

#include "tools/Aufnahme.h"

struct SDL_Surface;

namespace zelo::app {

class Verbund;

/// The recorder's side of the running program.
class Aufnahmeanbindung final : public tools::Aufnahmeseite {
 public:
  explicit Aufnahmeanbindung(Verbund& v) : v_(v) {}
  ~Aufnahmeanbindung() override;

  // Pages, playback and the playhead.
  bool SeiteAktiv(int seite) override;
  void SchalterZeigen(int element, bool an) override;
  void Ausblenden(int element) override;
  void AllStop(const std::string& grund) override;
  void PlayInit(const std::string& modus) override;
  int AktTakt() override;
  int ErsterTakt() override;
  int PixelProTakt() override;
  int Fadenposition() override;
  void Sanduhr() override;
  void NormalZeiger() override;
  void Meldung(int text, int titel) override;
  void MetronomVorbereiten() override;
  void ZugbildVerbergen() override;
  // The take: its file, its registration and its place; the tracks and the stripe.
  void DateiWaehlen() override;
  int Registrieren(const std::string& pfad, const std::string& name, const std::string& name2, int herkunft,
                   int gruppe) override;
  void SampleSetzen(int spur, int32_t tick, int sample) override;
  void GruppenNeu(int sample) override;
  void SpurNeuzeichnen(int spur) override;
  void Streifen(int spur, int x, int breite, int spalte) override;
  int64_t Dateigroesse(const std::string& pfad) override;
  void Effektstop() override;

 private:
  Verbund& v_;
  SDL_Surface* muster_ = nullptr;  ///< the stripe pattern (RecSelect), made at its first use
};

}  // namespace zelo::app
