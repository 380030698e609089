#pragma once
// Playback's part of what the page engine and the input dispatch ask for: the transport
// buttons and keys (play, stop, loop, to the start and the end, the ruler's marker), the
// audition of the current sample and the popup picture. UI thread only.

#include <functional>

#include "pages/Aktionen.h"

namespace zelo::arrangement {
class Ansicht;
class Spuren;
}  // namespace zelo::arrangement
namespace zelo::library {
class Soundgruppen;
}
namespace zelo::pages {
struct Objekte;
class Seitensteuerung;
}  // namespace zelo::pages
namespace zelo::widgets {
class Bildbox;
}

namespace zelo::playback {

class Wiedergabe;

/// What the transport reaches outside playback. The page engine is made with the parts it
/// asks for, and the view, the list and the popup picture need the window and the engine's
/// pictures, so these are asked for each time; null while they do not exist.
struct Transportteile {
  Wiedergabe& wg;
  arrangement::Spuren& spuren;
  pages::Objekte& objekte;
  std::function<pages::Seitensteuerung*()> seiten;
  std::function<arrangement::Ansicht*()> ansicht;
  std::function<library::Soundgruppen*()> gruppen;
  std::function<widgets::Bildbox*()> sampi;
};

class Transportsteuerung final : public pages::Transportbedienung {
 public:
  explicit Transportsteuerung(Transportteile t) : t_(std::move(t)) {}

  bool Spielt() override;
  bool LoopAn() override;
  bool ImLoop(int takt) override;
  int Spielposition() override;
  void PlayUpdate(int phase) override;
  void SofortAus(const std::string& modus) override;
  void AllStop(const std::string& grund) override;
  /// Plays from the marker, or stops when playing (element 37).
  void PlayStop() override;
  void LoopUmschalten() override;
  void ZumAnfang() override;
  /// The marker goes to the bar after the last sound of tracks 0 to 15.
  void ZumEnde() override;
  void Stop() override;
  void LinealKlick(int spalte) override;
  void Vorhoeren() override;
  void SampiAus() override;
  bool SampiSichtbar() override;
  /// The popup picture box never carries the info picture: that is a page overlay of its own.
  bool SampiVomInfobild() override { return false; }

 private:
  Transportteile t_;
};

}  // namespace zelo::playback
