#pragma once
// The subsystems that start-up, the main loop and shutdown call into, as one interface. Every
// routine is pure: the program's Verbund serves each one (a room not built yet says so), and
// tests record the order of the calls with a stand-in of their own.

#include <string>

namespace zelo::platform {
class DamageReport;
}

union SDL_Event;

namespace zelo::app {

class Subsysteme {
 public:
  virtual ~Subsysteme() = default;

  /// Start values owned by other subsystems: tempo constants, sound-group selection, the
  /// time stretcher's tempos, song tempo, visible bars, channel pans.
  virtual void StartwerteSetzen() = 0;
  /// The layout metrics are known; the arrangement takes its area's geometry.
  virtual void LayoutMasseGesetzt() = 0;

  // Page engine.
  /// Reads the page file (first pass 1 before the coordinates, second pass 2 after them);
  /// what is wrong in it goes into the start's report of damaged files.
  virtual void SeitendateiLesen(int durchgang, platform::DamageReport& schaeden) = 0;
  /// Reads the coordinate file of the layout into the element table.
  virtual void KoordinatenLesen(const std::string& datei, platform::DamageReport& schaeden) = 0;
  virtual void SzeneAktivieren(const std::string& seite, int zustand) = 0;
  /// A click on a page element, as if the user had clicked it.
  virtual void ElementKlick(int element) = 0;
  virtual void ZeigeAktiv(int element) = 0;
  /// Fades an element back to its normal image.
  virtual void Ausblenden(int element) = 0;
  /// One step of the element fades; true while fades are running.
  virtual bool Blender() = 0;
  /// An input event of the main window; true when it was handled.
  virtual bool Ereignis(const SDL_Event& event) = 0;

  // Widgets.
  virtual void ReglerSetzen(int element, int wert) = 0;

  // Library.
  virtual void SampleBereicheSetzen() = 0;
  virtual void LoadZubs(const std::string& modus) = 0;
  virtual void GruppenOrdnen(int modus) = 0;
  virtual void GruppenSortieren(int modus) = 0;
  virtual void BlockbreitenBerechnen() = 0;
  virtual void ContainerOeffnen(const std::string& hauptcontainer, const std::string& cache) = 0;
  virtual void ContainerSchliessen() = 0;
  virtual void IntroSampleVorbereiten() = 0;
  virtual bool KatalogGeaendert() = 0;
  virtual void KatalogSpeichern() = 0;

  // Arrangement.
  virtual void SpurenLeeren() = 0;
  virtual void Taktlineal() = 0;
  virtual void MixLaden(const std::string& pfad) = 0;
  virtual bool MixGeaendert() = 0;
  /// Offers to save unsaved changes before the program ends; false when the user stays.
  virtual bool AenderungenSichern() = 0;
  virtual void MixGeaendertLoeschen() = 0;

  // Playback and tools.
  virtual void AllStop(const std::string& grund) = 0;
  virtual void TimerUpdate() = 0;
  virtual bool Spielt() = 0;
  virtual void PlayUpdate(int phase) = 0;
  virtual bool NimmtAuf() = 0;
  /// The reason the next AllStop reads (14: the recording ran out).
  virtual void StopGrund(int text) = 0;
  virtual bool WerkzeugKlingt() = 0;
  virtual void Effektstop(const std::string& modus) = 0;
  /// Marks the effect and time-stretch players to load their sound again before next use.
  virtual void PlayerNeuLaden() = 0;

  // Setup.
  virtual void SetupDialog(int betriebsart) = 0;
};

}  // namespace zelo::app
