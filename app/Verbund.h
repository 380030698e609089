#pragma once
// The subsystems of the running program, joined to the application: each routine of
// Subsysteme that a subsystem serves is forwarded to it here, and the page engine's requests
// (pages::Aktionen) reach the library, the arrangement and playback through it. Verbund owns
// the catalogue, the containers, the track store and the playback state of one program run.
// UI thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/Subsysteme.h"
#include "arrangement/Spuren.h"
#include "library/Container.h"
#include "library/Katalog.h"
#include "library/Zubs.h"
#include "mixer/Mischpult.h"
#include "pages/Aktionen.h"
#include "pages/Szenen.h"
#include "playback/Wiedergabe.h"

struct SDL_Surface;

namespace zelo::arrangement {
class Ansicht;
class Ansichtsteuerung;
class Mixverwaltung;
}  // namespace zelo::arrangement
namespace zelo::input {
class Eingabe;
}
namespace zelo::library {
class Soundgruppen;
struct Registrierung;
}  // namespace zelo::library
namespace zelo::pages {
class Seitensteuerung;
}
namespace zelo::playback {
class Transportsteuerung;
}
namespace zelo::dialogs {
class Fortschrittsbox;
class Hilfetip;
class ImGuiDateidialoge;
class Menuefenster;
}  // namespace zelo::dialogs
namespace zelo::io {
class Importexport;
}
namespace zelo::setup {
class SetupFenster;
}
namespace zelo::widgets {
class Bildbox;
class Grafik_FX;
class Seitenregler;
}  // namespace zelo::widgets

namespace zelo::tools {
class Effekteinheit;
class Generator;
class Aufnahme;
class Speicher;
class Zeitdehnung;
}  // namespace zelo::tools

namespace zelo::app {

class Anwendung;
class Effektanbindung;
class Generatoranbindung;
class Stretchanbindung;
class Aufnahmeanbindung;
class Ansichtseite;
class Listenseite;
class Importseite;
class Transportseite;

class Verbund final : public Subsysteme {
 public:
  Verbund();
  ~Verbund() override;
  /// Joins the subsystems to the application once it exists (it owns the shared stores).
  void Verbinden(Anwendung& anwendung);

  // Start values and layout.
  void StartwerteSetzen() override;
  void LayoutMasseGesetzt() override;

  // Page engine.
  void SeitendateiLesen(int durchgang, platform::DamageReport& schaeden) override;
  void KoordinatenLesen(const std::string& datei, platform::DamageReport& schaeden) override;
  void SzeneAktivieren(const std::string& seite, int zustand) override;
  void ElementKlick(int element) override;
  void ZeigeAktiv(int element) override;
  void Ausblenden(int element) override;
  bool Blender() override;
  bool Ereignis(const SDL_Event& event) override;

  // Widgets.
  void ReglerSetzen(int element, int wert) override;

  // Library.
  void SampleBereicheSetzen() override;
  void LoadZubs(const std::string& modus) override;
  void GruppenOrdnen(int modus) override;
  void GruppenSortieren(int modus) override;
  void BlockbreitenBerechnen() override;
  void ContainerOeffnen(const std::string& hauptcontainer, const std::string& cache) override;
  void ContainerSchliessen() override;
  bool KatalogGeaendert() override { return katalog_.KatalogGeaendert; }
  void KatalogSpeichern() override;
  void IntroSampleVorbereiten() override;

  // Arrangement.
  void SpurenLeeren() override;
  void Taktlineal() override;
  void MixLaden(const std::string& pfad) override;
  bool MixGeaendert() override { return spuren_.MixGeaendert != 0; }
  bool AenderungenSichern() override;
  void MixGeaendertLoeschen() override { spuren_.MixGeaendert = 0; }

  // Playback.
  void AllStop(const std::string& grund) override;
  void TimerUpdate() override;
  bool Spielt() override { return wg_ && wg_->MixLaeuft != 0; }
  void PlayUpdate(int phase) override;
  // The recorder and the sound tools are not built yet: nothing records or sounds.
  bool NimmtAuf() override;
  bool WerkzeugKlingt() override { return false; }
  void StopGrund(int) override { offene_.Melden("StopGrund"); }
  void Effektstop(const std::string& modus) override;
  void PlayerNeuLaden() override;

  // Setup.
  void SetupDialog(int betriebsart) override;
  /// The window the setup dialog is shown in; null (the default) uses the Dear ImGui window.
  /// Tests put a scripted one here.
  void SetupFensterSetzen(setup::SetupFenster* fenster) { setupFenster_ = fenster; }

  // The parts, for the code that serves them and for tests.
  pages::Seitensteuerung* Seiten() { return seiten_.get(); }
  input::Eingabe* Eingabe() { return eingabe_.get(); }
  pages::Seitendaten& Seitendaten() { return seitendaten_; }
  /// What the pages and the input dispatch ask of the program, one part per owner.
  pages::Aktionen& Aktionen();
  /// The actions that reached a room not built yet.
  const pages::OffeneAktionen& Offene() const { return offene_; }
  pages::OffeneAktionen& Offene() { return offene_; }
  mixer::Mischpult& Mischpult() { return *mischpult_; }
  /// The popup menu window of the disk button and the sample list, made on first use.
  dialogs::Menuefenster& Menue();
  library::Katalog& Katalog() { return katalog_; }
  library::Containerdateien& Container() { return container_; }
  library::Soundgruppen* Gruppen() { return gruppen_.get(); }
  arrangement::Spuren& Spuren() { return spuren_; }
  /// The disk part: mix files, undo, the autosave, and `Mixname`.
  arrangement::Mixverwaltung& Disk() { return *disk_; }
  /// Registers sound files as user samples (mix files now, the import later).
  library::Registrierung& Registrierung() { return *registrierung_; }
  playback::Wiedergabe* Wiedergabe() { return wg_.get(); }
  /// Import and export; null until the disk part exists.
  io::Importexport* Importexport() { return importexport_.get(); }
  /// An event while a coding job holds the window: the progress box's Cancel and repaints.
  void ModalesEreignis(const SDL_Event& e);
  mixer::Kanaltabellen& Kanaele() { return mischpult_->Kanaele(); }
  /// The effects unit of the effect page, and the store of the sound tools.
  tools::Effekteinheit& Effekte() { return *effekte_; }
  tools::Speicher& Speicher() { return *speicher_; }
  /// The sound generator of the matrix page.
  tools::Generator& Generator() { return *generator_; }
  tools::Zeitdehnung& Zeitdehnung() { return *zeitdehnung_; }
  tools::Aufnahme& Aufnahme() { return *aufnahme_; }
  /// The arrangement view; null until the main page was first shown with the engine running.
  arrangement::Ansicht* Ansicht() { return ansicht_.get(); }
  widgets::Grafik_FX& Fx() { return *fx_; }
  widgets::Seitenregler& Regler() { return *regler_; }
  Anwendung& App() { return *app_; }

  /// The playhead line: drawn into the back image with what it covered kept aside, so that
  /// taking it away restores the picture exactly.
  void FadenZeichnen(int32_t x);
  void FadenLoeschen();

  /// Makes the arrangement view once the block picture exists; true when it is there.
  bool AnsichtAnlegen();
  /// The main page's track area from element `element` (75) and the ruler.
  void ArrangementEinrichten(int element);
  /// Keeps the play button lit while the song plays.
  void PlayknopfZeigen();
  /// The current sound-group button blinks on the panels that show it, lit first.
  void GruppenknopfBlinken();
  /// Makes the disk part and the sample registration it shares with the import.
  void DiskAnlegen();
  /// The help prompt (element 65, F1) with its hover-help option and the medium's credits.
  void HilfePrompt();
  /// The timer's hover help: with the option on, a tip over the Help element the pointer rests on.
  void Hoverhilfe();
  /// The hover tip, made with the window; null before and in tests without one.
  dialogs::Hilfetip* Hilfetip() { return hilfetip_.get(); }

 private:
  // The parts of what the pages ask for (Verbund.cpp says who serves which).
  class Programmteil;
  class Widgetteil;
  class Bibliotheksteil;
  class OffeneTeile;
  class Mischpultziele;
  friend class Ansichtseite;
  friend class Listenseite;
  friend class Transportseite;
  friend class Importseite;
  friend class Effektanbindung;
  friend class Generatoranbindung;
  friend class Stretchanbindung;
  friend class Aufnahmeanbindung;

  Anwendung* app_ = nullptr;
  pages::Seitendaten seitendaten_;
  pages::OffeneAktionen offene_;
  std::unique_ptr<Programmteil> programmteil_;
  std::unique_ptr<Widgetteil> widgetteil_;
  std::unique_ptr<Bibliotheksteil> bibliotheksteil_;
  std::unique_ptr<arrangement::Ansichtsteuerung> ansichtsteuerung_;
  std::unique_ptr<OffeneTeile> offeneTeile_;
  std::unique_ptr<Mischpultziele> mischpultziele_;
  std::unique_ptr<Effektanbindung> effektanbindung_;
  std::unique_ptr<tools::Effekteinheit> effekte_;
  std::unique_ptr<tools::Speicher> speicher_;
  std::unique_ptr<Generatoranbindung> generatoranbindung_;
  std::unique_ptr<tools::Generator> generator_;  // the sound generator of the matrix page
  std::unique_ptr<Stretchanbindung> stretchanbindung_;
  std::unique_ptr<tools::Zeitdehnung> zeitdehnung_;
  std::unique_ptr<Aufnahmeanbindung> aufnahmeanbindung_;
  std::unique_ptr<tools::Aufnahme> aufnahme_;
  std::unique_ptr<mixer::Mischpult> mischpult_;
  std::unique_ptr<pages::Aktionen> aktionen_;
  std::unique_ptr<pages::Seitensteuerung> seiten_;
  std::unique_ptr<input::Eingabe> eingabe_;
  std::unique_ptr<widgets::Grafik_FX> fx_;
  std::unique_ptr<widgets::Seitenregler> regler_;
  std::unique_ptr<widgets::Bildbox> sampi_;  // the popup picture box, once the window exists
  std::unique_ptr<dialogs::Menuefenster> menue_;  // the menu window, once the dialogs exist
  std::unique_ptr<dialogs::ImGuiDateidialoge> dateidialoge_;  // its file dialogs, in the real window
  std::unique_ptr<dialogs::Hilfetip> hilfetip_;  // the hover tip, once the window exists

  // The sample library.
  library::Katalog katalog_;
  library::Zubs zubs_;
  library::Containerdateien container_;
  std::unique_ptr<Listenseite> listenseite_;
  std::unique_ptr<library::Soundgruppen> gruppen_;

  // The arrangement and playback.
  arrangement::Spuren spuren_{katalog_};
  std::unique_ptr<Transportseite> transportseite_;
  std::unique_ptr<playback::Wiedergabe> wg_;
  std::unique_ptr<playback::Transportsteuerung> transportsteuerung_;
  std::unique_ptr<Ansichtseite> ansichtseite_;
  std::unique_ptr<arrangement::Ansicht> ansicht_;
  std::unique_ptr<library::Registrierung> registrierung_;
  std::unique_ptr<arrangement::Mixverwaltung> disk_;
  std::unique_ptr<Importseite> importseite_;
  std::unique_ptr<io::Importexport> importexport_;
  std::unique_ptr<dialogs::Fortschrittsbox> fortschritt_;  // the progress box of import and export
  std::vector<std::string> abgelegt_;  // files dropped on the window, imported when the drop ends

  // The playhead's strip of the back image it covers, and where it stands (-1: not drawn).
  SDL_Surface* fadenUnter_ = nullptr;
  int fadenX_ = -1, fadenY_ = 0, fadenH_ = 0;
  int blinkPhase_ = -1;    // the open group button's blink phase as drawn, -1 to draw anew
  int blinkElement_ = 0;   // the group button it was drawn on
  bool playknopfAn_ = false;

  setup::SetupFenster* setupFenster_ = nullptr;
};

}  // namespace zelo::app
