/*
 * Builds and connects the program's subsystems and serves the Subsysteme calls of start-up, the
 * main loop and shutdown. Verbinden must run once, with the Anwendung, before anything else. It
 * creates the parts in an order where each constructor finds the parts it takes, and hands over
 * parts made later or on demand as lambdas that read the member when called. Nested adapter
 * classes answer the pages' requests by forwarding to the application, the widget engine, the
 * sample groups and the tools. The file also draws the playhead line into the window's back
 * surface, saving the column beneath, and blinks the open group's button.
 */
#include "app/Verbund.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/Anbindungen.h"
#include "app/Anwendung.h"
#include "app/Effektanbindung.h"
#include "app/Generatoranbindung.h"
#include "app/Aufnahmeanbindung.h"
#include "app/Stretchanbindung.h"
#include "arrangement/Ansicht.h"
#include "arrangement/Ansichtsteuerung.h"
#include "arrangement/Mixverwaltung.h"
#include "dialogs/Fortschritt.h"
#include "dialogs/Hilfe.h"
#include "dialogs/ImGuiDateidialoge.h"
#include "dialogs/ImGuiKleindialoge.h"
#include "dialogs/Menuefenster.h"
#include "input/Eingabe.h"
#include "io/Importexport.h"
#include "playback/Transportsteuerung.h"
#include "library/KatalogDateien.h"
#include "library/Registrierung.h"
#include "library/ui/ListenAnsicht.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"
#include "platform/ImGuiHost.h"
#include "platform/audio/SoundFiles.h"
#include "setup/ImGuiSetupFenster.h"
#include "setup/KatalogBibliothek.h"
#include "setup/Setup.h"
#include "widgets/Bildbox.h"
#include "widgets/Grafik_FX.h"
#include "widgets/Seitenregler.h"
#include "tools/Effekteinheit.h"
#include "tools/Generator.h"
#include "tools/Aufnahme.h"
#include "tools/Speichern.h"
#include "tools/Zeitdehnung.h"

namespace zelo::app {

// The parts of what the pages ask for that the application serves itself, because they need
// the window, the view it makes late or the flags of start-up. The mixer serves its own part,
// the disk part is `arrangement::Mixverwaltung`; the parts of the rooms not built yet report
// each action to `OffeneAktionen`.

/// The application: start-up flags, pointers, the quit question, and the dialogs.
class Verbund::Programmteil final : public pages::Programmbedienung, public pages::Dialogbedienung {
 public:
  // Forwards start-up flags, pointer shapes and window calls to the application, and the help tip,
  // menu and prompt to the Verbund. Both references must outlive this object.
  Programmteil(Anwendung& app, Verbund& verbund) : app_(app), verbund_(verbund) {}

  bool ErsteAktivierungOffen() override { return app_.ErsteAktivierung(); }
  bool IntroFlag() override { return app_.IntroFlag(); }
  void IntroLoeschen() override { app_.IntroBeenden(); }
  bool Beendet() override { return app_.Beendet(); }
  void ProzessEnde() override { app_.ProzessEnde(); }
  void EndeMeldung(int element) override { app_.EndeMeldung(element); }
  // Without a window, nothing happens.
  void Minimieren() override {
    if (app_.Fenster()) app_.Fenster()->Minimize();
  }
  void Sanduhr() override { app_.Sanduhr(); }
  void NormalZeiger() override { app_.NormalZeiger(); }
  void ZeigeWindow() override { app_.ZeigeWindow(); }

  // The help picture over the pages is the hover tip.
  bool HilfebildSichtbar() override { return verbund_.hilfetip_ && verbund_.hilfetip_->Sichtbar(); }
  void HilfeVerbergen() override {
    if (verbund_.hilfetip_) verbund_.hilfetip_->HilfeVerbergen();
  }
  // The menu takes the layout's offsets, and the click point is passed relative to them: x = 500
  // with VersatzX = 40 opens it at 460.
  void DiskMenue(int x, int y) override {
    dialogs::Menuefenster& m = verbund_.Menue();
    m.VersatzX = app_.Layout().VersatzX;
    m.VersatzY = app_.Layout().VersatzY;
    m.DiskMenue(1, x - m.VersatzX, y - m.VersatzY);
  }
  void HilfePrompt() override { verbund_.HilfePrompt(); }
  // False until the menu has been built by Menue().
  bool ExternerDialogOffen() override { return verbund_.menue_ && verbund_.menue_->ExternerDialog; }
  void ExternerDialogMarkieren() override {}  // the file dialogs run inside the program's window
  void DLG_CloseExternal() override {
    if (verbund_.menue_) verbund_.menue_->ExternerDialog = false;
  }
  void TempoFrageAusfuehren() override {}  // a tempo question is only ever asked by the time stretcher
  // Both always answer false, so through this part the pages never lock input and never treat a
  // tool as modal.
  bool Eingabesperre() override { return false; }
  bool ModalesWerkzeug() override { return false; }

 private:
  Anwendung& app_;
  Verbund& verbund_;
};

/// The widget engine's faders, keyboard, LED matrix and sample editor on the pages.
class Verbund::Widgetteil final : public pages::Widgetbedienung {
 public:
  // Forwards mouse and fader calls to the Verbund's Grafik_FX and Seitenregler, which exist from
  // Verbinden on.
  Widgetteil(Anwendung& app, Verbund& verbund) : app_(app), verbund_(verbund) {}

  using B = int16_t;
  int32_t MouseDown(int b, int s, int x, int y) override { return Fx().MouseDown(B(b), B(s), x, y); }
  int32_t MouseMove(int b, int s, int x, int y) override { return Fx().MouseMove(B(b), B(s), x, y); }
  int32_t MouseUp(int b, int s, int x, int y) override { return Fx().MouseUp(B(b), B(s), x, y); }
  int32_t MouseWheel(int n, int x, int y) override { return Fx().MouseWheel(n, x, y); }
  // The picture box is made once, on the first call with a window, and then kept. Grafik_FX gets
  // the same offsets as the pictures, so mouse coordinates and drawing agree.
  void ReglerAktivieren() override {
    platform::Window* f = app_.Fenster();
    if (!f) return;
    if (!verbund_.sampi_) verbund_.sampi_ = std::make_unique<widgets::Bildbox>(f);
    widgets::Reglerbilder bilder;
    bilder.Fenster = f;
    bilder.Ziel = f->Back();
    bilder.Seitenbilder = verbund_.seiten_->Slots();
    bilder.Knopfbilder = verbund_.seitendaten_.Knopfbilder;
    bilder.Quickbild = &app_.Grafik().Sampleblockbild;
    bilder.Sampi = verbund_.sampi_.get();
    bilder.VersatzX = app_.Layout().VersatzX;
    bilder.VersatzY = app_.Layout().VersatzY;
    Fx().VersatzX = bilder.VersatzX;
    Fx().VersatzY = bilder.VersatzY;
    verbund_.regler_->ReglerAktivieren(verbund_.seiten_->Seitenmenge, bilder);
  }
  void ReglerCloseAll() override { verbund_.regler_->ReglerCloseAll(); }
  // Handle is negative for an element without an open fader; such calls are ignored.
  void ReglerSetAdder(int element, int32_t wert) override {
    int16_t h = verbund_.regler_->Handle(element);
    if (h >= 0) Fx().ReglerSetAdder(h, wert);
  }
  void ReglerSetzen(int element, int32_t wert) override { verbund_.ReglerSetzen(element, wert); }
  // Grafik_FX stores the handle plus one, with 0 meaning none: QuickRegler 4 is handle 3, and 0
  // gives −1.
  int32_t QuickRegler() override { return Fx().QuickRegler - 1; }
  // Closes handle QuickRegler − 1 when one is open, then marks none open.
  void QuickReglerSchliessen() override {
    if (Fx().QuickRegler > 0) Fx().ReglerClose(static_cast<int16_t>(Fx().QuickRegler - 1));
    Fx().QuickRegler = 0;
  }
  int SEMouseDown(int b, int s, int x, int y) override { return Fx().SEMouseDown(B(b), B(s), x, y); }
  int SEMouseMove(int b, int s, int x, int y) override { return Fx().SEMouseMove(B(b), B(s), x, y); }
  int SEMouseUp(int b, int s, int x, int y) override { return Fx().SEMouseUp(B(b), B(s), x, y); }
  void SEDraw() override { Fx().SEDraw(0); }
  int TastaturMouseDown(int b, int s, int x, int y) override { return Fx().TastaturMouseDown(B(b), B(s), x, y); }
  int TastaturMouseMove(int b, int s, int x, int y) override { return Fx().TastaturMouseMove(B(b), B(s), x, y); }
  void TastaturEinrichten(int element) override { verbund_.effektanbindung_->TastaturEinrichten(element); }
  int MatrixMouseDown(int b, int s, int x, int y) override { return Fx().MatrixMouseDown(B(b), B(s), x, y); }
  int MatrixMouseMove(int b, int s, int x, int y) override { return Fx().MatrixMouseMove(B(b), B(s), x, y); }
  void MatrixEinrichten(int element) override { verbund_.generatoranbindung_->MatrixEinrichten(element); }

 private:
  // Valid only after Verbinden has made fx_.
  widgets::Grafik_FX& Fx() { return *verbund_.fx_; }
  Anwendung& app_;
  Verbund& verbund_;
};

/// The sample library and its list.
class Verbund::Bibliotheksteil final : public pages::Bibliotheksbedienung {
 public:
  // Each group call checks for the groups first and returns 0, false or an empty name while they
  // do not exist. The two sample calls go to the view side unchecked.
  explicit Bibliotheksteil(Verbund& verbund) : verbund_(verbund) {}

  void AktiviereGruppe(int element) override {
    if (Gr()) Gr()->AktiviereGruppe(element, true, "");
  }
  void ListeHoch() override {
    if (Gr()) Gr()->ListeHoch();
  }
  void ListeRunter() override {
    if (Gr()) Gr()->ListeRunter();
  }
  void GruppenknoepfeZeigen() override {
    if (Gr()) Gr()->Neuzeichnen();
  }
  // True when ending the highlight requires the group buttons to be redrawn.
  bool GruppenknoepfeNeuZeichnen() override { return Gr() && Gr()->HervorhebungBeenden(); }
  bool ListenAuswahl() override { return Gr() && (Gr()->Hervorhebung || Gr()->AuswahlAktiv); }
  void SampleKontextmenue(int x, int y) override { verbund_.ansichtseite_->Kontextmenue(x, y); }
  void SampleLoeschen() override { verbund_.ansichtseite_->Loeschen(); }
  int SampleBereich(int sample) override { return Gr() ? Gr()->Bereich(sample) : 0; }
  int Hauptnummer() override { return Gr() ? Gr()->Hauptnummer : 0; }
  std::string SampleNameVoll(int sample) override { return Gr() ? Gr()->SampleNameVoll(sample) : std::string(); }

 private:
  library::Soundgruppen* Gr() { return verbund_.gruppen_.get(); }
  Verbund& verbund_;
};

/// The rooms not built yet: the sound tools but the effects unit. Each command is reported by
/// name; questions answer "nothing there".
class Verbund::OffeneTeile final : public pages::Werkzeugbedienung {
 public:
  explicit OffeneTeile(Verbund& verbund) : verbund_(verbund) {}

  // The recording calls and DrumSchalter go to the built recorder and mixer; WerkzeugKlingt always
  // answers false.
  bool NimmtAuf() override { return verbund_.aufnahme_->NimmtAuf(); }
  void AufnahmeUmschalten() override { verbund_.aufnahme_->Umschalten(); }
  void AufnahmeSpur(int spur) override { verbund_.aufnahme_->SpurWaehlen(spur); }
  bool WerkzeugKlingt() override { return false; }
  void DrumSchalter(int element) override { verbund_.mischpult_->DrumSchalter(element); }
  // A sample of range 2 stops playback, shows text 212 under title 213 with an OK button, and
  // changes nothing else. Any other sample sets object 9 to 1, objects 11 and 13 to 0, and
  // activates the Padbild scene in state 0.
  void PadAbwurf(int sample) override {
    // The drum pads page shows nothing in this edition: the drop only lights the pad button;
    // sounds of the second range are refused as on the other tool buttons.
    Anwendung& a = *verbund_.app_;
    if (verbund_.gruppen_ && verbund_.gruppen_->Bereich(sample) == 2) {
      verbund_.AllStop("Normal");
      a.Dialoge().MessageBox({a.Texte()[212], a.Texte()[213], platform::Buttons::OK, platform::Icon::Exclamation, 1});
      return;
    }
    a.Objekte()[9].Wert = 1;
    a.Objekte()[11].Wert = 0;
    a.Objekte()[13].Wert = 0;
    verbund_.seiten_->SzeneAktivieren("Padbild", 0);
  }
  // The sound generator is built (tools/Generator).
  bool GeneratorNimmtAuf() override { return Gen().NimmtAuf(); }
  void GeneratorAufnahmeBeenden() override { Gen().Verlassen(); }
  // Elements 348 and 351 do not reach the generator.
  void GeneratorAktion(int element) override {
    // The effect page's ARRANGE and close buttons lead here too; they leave that page only.
    if (element != 348 && element != 351) Gen().Aktion(element);
  }
  // Any positive direction goes up a preset; zero or negative goes down.
  void GeneratorPreset(int richtung) override {
    if (richtung > 0)
      Gen().HyperRauf();
    else
      Gen().HyperRunter();
  }
  void GeneratorQuelle(int sample) override { Gen().HyperQuelleSetzen(sample); }
  void GeneratorEinrichten() override { Gen().Einrichten(); }
  void MatrixPlay(const std::string& modus, int led) override { Gen().MatrixPlay(modus, led); }
  bool StretchModus() override { return Z().Modus; }
  void StretchModusAus() override { Z().ModusAus(); }
  void StretchAktion(int element) override { Z().StretchAktion(element); }
  void StretchLaden(int sample) override { Z().StretchLaden(sample); }
  void StretchStarten() override { Z().StretchStarten(); }
  double QuellTempo() override { return Z().Tempo.quelle; }
  double ZielTempo() override { return Z().Tempo.ziel; }
  // Empty while no stretch sample is loaded (Stretchsample 0 or below).
  std::string StretchQuelle() override { return Z().Stretchsample > 0 ? Z().Anzeigename : std::string(); }

 private:
  void Melden(const char* name) { verbund_.offene_.Melden(name); }
  tools::Generator& Gen() { return *verbund_.generator_; }
  tools::Zeitdehnung& Z() { return *verbund_.zeitdehnung_; }
  Verbund& verbund_;
};

/// What the mixer's faders move in the other rooms.
class Verbund::Mischpultziele final : public mixer::Reglerziele {
 public:
  // Carries the mixer's fader moves to playback, the sample list, the view, the tools and the
  // pages.
  explicit Mischpultziele(Verbund& verbund) : verbund_(verbund) {}

  void QuickReglerSchliessen() override { verbund_.wg_->SofortAus("quickregler"); }
  void EditorLautstaerke(int32_t) override { verbund_.offene_.Melden("EditorLautstaerke"); }
  void ListeScrollen(int32_t wert) override {
    if (verbund_.gruppen_) verbund_.gruppen_->ScrollReglerBewegt(wert);
  }
  void ErsterTaktZiel(int32_t takt) override {
    if (verbund_.ansicht_) verbund_.ansicht_->HScrollUebernehmen(takt);
  }
  void Zeitdehnung(int element, int32_t wert) override { verbund_.zeitdehnung_->ReglerBewegt(element, wert); }
  void Effektparameter(int element, int32_t wert) override { verbund_.effekte_->ReglerBewegt(element, wert); }
  // bisMs is stored unchanged as the playback's display lock, then the text goes to the transport
  // page.
  void Mixtext(const std::string& text, uint32_t bisMs) override {
    verbund_.wg_->AnzeigeSperreBis = bisMs;
    verbund_.transportseite_->Mixtext(text);
  }
  void ZeigerWachhalten(uint32_t ms) override {
    if (verbund_.eingabe_) verbund_.eingabe_->TriggerMaus(ms);
  }
  // The element is drawn only when one of its page bits is in the current page set. For example,
  // Seiten 0b0100 & Seitenmenge 0b0011 = 0, so nothing is drawn.
  void SchalterZeigen(int element, bool an) override {
    pages::Seitensteuerung& s = *verbund_.seiten_;
    if ((verbund_.app_->Objekte()[element].Seiten & s.Seitenmenge) == 0) return;
    if (an)
      s.ZeigeAktiv(element);
    else
      s.ZeigeNormal(element);
  }

 private:
  Verbund& verbund_;
};

Verbund::Verbund() = default;

// The remaining members go in reverse declaration order after this body. The playhead's saved
// column is an SDL surface and is freed by hand.
Verbund::~Verbund() {
  // The run ends normally: nothing is at risk any more, so no restore is offered next time.
  if (disk_) disk_->AutosaveEntfernen();
  // The view and the list draw with pictures the application owns; they go first.
  ansicht_.reset();
  if (fadenUnter_) SDL_FreeSurface(fadenUnter_);
}

// Order matters: fx_ before regler_; effekte_ and speicher_ before the generator and stretcher
// that take them; mischpult_ before wg_, which takes its channel tables; wg_ and mischpult_ before
// DiskAnlegen; disk_ before aktionen_; aktionen_ before the pages and input. Calling it twice
// would rebuild every part.
void Verbund::Verbinden(Anwendung& anwendung) {
  app_ = &anwendung;
  Anwendung& a = anwendung;
  fx_ = std::make_unique<widgets::Grafik_FX>(a.Objekte());
  regler_ = std::make_unique<widgets::Seitenregler>(*fx_, a.Objekte());
  programmteil_ = std::make_unique<Programmteil>(a, *this);
  widgetteil_ = std::make_unique<Widgetteil>(a, *this);
  bibliotheksteil_ = std::make_unique<Bibliotheksteil>(*this);
  // Lambdas, because the view and pages do not exist yet and wg_ is made further down. They read
  // the members only when called, so they must not be called before Verbinden has finished.
  ansichtsteuerung_ = std::make_unique<arrangement::Ansichtsteuerung>(arrangement::Ansichtsteile{
      [this] { return ansicht_.get(); }, [this] { return seiten_ && seiten_->SeiteAktiv(pages::Matrix); },
      [this] { return wg_->SpielTakt; }, [this] { return wg_->ErsterTakt; },
      [this](int element) { ArrangementEinrichten(element); }, offene_});
  offeneTeile_ = std::make_unique<OffeneTeile>(*this);
  mischpultziele_ = std::make_unique<Mischpultziele>(*this);
  effektanbindung_ = std::make_unique<Effektanbindung>(*this);
  effekte_ = std::make_unique<tools::Effekteinheit>(
      tools::Effektteile{a.Engine(), a.Objekte(), katalog_, container_, *effektanbindung_});
  speicher_ = std::make_unique<tools::Speicher>(a.Engine(), katalog_, *effektanbindung_);
  generatoranbindung_ = std::make_unique<Generatoranbindung>(*this);
  generator_ = std::make_unique<tools::Generator>(
      tools::Generatorteile{a.Engine(), a.Objekte(), katalog_, container_, *effekte_, *speicher_, *generatoranbindung_});
  stretchanbindung_ = std::make_unique<Stretchanbindung>(*this);
  zeitdehnung_ = std::make_unique<tools::Zeitdehnung>(
      tools::Stretchteile{a.Engine(), a.Objekte(), katalog_, container_, *effekte_, *stretchanbindung_});
  aufnahmeanbindung_ = std::make_unique<Aufnahmeanbindung>(*this);
  aufnahme_ = std::make_unique<tools::Aufnahme>(a.Engine(), a.Objekte(), *aufnahmeanbindung_);
  // The mixer learns the drum sounds from the catalogue as soon as it exists.
  mischpult_ = std::make_unique<mixer::Mischpult>(
      mixer::Mischpultumgebung{a.Engine(), a.Objekte(), *fx_, *regler_, a.Texte(), a.Uhr(), *mischpultziele_});
  mischpult_->DrumklaengeKennen(katalog_);
  transportseite_ = std::make_unique<Transportseite>(*this);
  wg_ = std::make_unique<playback::Wiedergabe>(a.Engine(), spuren_, katalog_, a.Uhr(), *transportseite_,
                                             mischpult_->Kanaele());
  DiskAnlegen();
  // The pages, view, groups and picture box are made later or on demand, so they are reached
  // through lambdas.
  transportsteuerung_ = std::make_unique<playback::Transportsteuerung>(playback::Transportteile{
      *wg_, spuren_, a.Objekte(), [this] { return seiten_.get(); }, [this] { return ansicht_.get(); },
      [this] { return gruppen_.get(); }, [this] { return sampi_.get(); }});
  // programmteil_ appears twice, once for each of the two interfaces it implements.
  aktionen_ = std::make_unique<pages::Aktionen>(pages::Aktionen{
      *programmteil_, *widgetteil_, *programmteil_, *bibliotheksteil_, *ansichtsteuerung_, *transportsteuerung_,
      *mischpult_, *effekte_, *offeneTeile_, *disk_});
  // The window is handed over as a lambda, so the pages always get the application's current
  // window rather than the one at this moment.
  pages::SeitenUmgebung su{a.Objekte(),     seitendaten_, a.Ordner(), a.Layout(), a.Masse(),
                           a.Texte(),       a.Fonttabelle(), a.Engine(), a.Gfx(),  a.Fonts(),
                           a.Uhr(),         [&a] { return a.Fenster(); }, *aktionen_,
                           &a.Grafik().Arbeitspuffer, &config::LokaleKopie};
  seiten_ = std::make_unique<pages::Seitensteuerung>(std::move(su));
  eingabe_ = std::make_unique<input::Eingabe>(input::EingabeUmgebung{
      a.Objekte(), *seiten_, *aktionen_, a.Engine(), a.Uhr(), a.Dialoge(), a.Layout(), a.Masse(), a.Texte(),
      a.Fonttabelle()});

  // The list side must exist before the groups, which keep a reference to it.
  listenseite_ = std::make_unique<Listenseite>(*this, 0);
  gruppen_ = std::make_unique<library::Soundgruppen>(katalog_, a.Engine(), *listenseite_);
  ansichtseite_ = std::make_unique<Ansichtseite>(*this);
  zubs_.texte = &a.Texte();
  zubs_.dialoge = &a.Dialoge();
  zubs_.normalZeiger = [&a] { a.NormalZeiger(); };
}

pages::Aktionen& Verbund::Aktionen() { return *aktionen_; }

// Credits are empty when the file is missing. When the dialog reports a changed option, the
// catalogue is flagged so its state file is written.
void Verbund::HilfePrompt() {
  Anwendung& a = *app_;
  if (!a.ImGuiDialoge()) return;  // the prompt needs the real window
  dialogs::ImGuiKleindialoge kleine(*a.ImGuiDialoge());
  const std::string credits = platform::ReadWholeFile(a.Ordner().Datenordner + "credits.txt").value_or("");
  auto oeffnen = [](const std::string& datei) { platform::OpenWithDesktop(datei); };
  // A changed option must reach the state file at the end of the run.
  if (dialogs::HilfefrageZeigen(a.Texte(), kleine, katalog_.Kopf.Hilfeabfrage, a.Ordner().Hilfedatei(), oeffnen, credits))
    katalog_.KatalogGeaendert = true;
}

// Shows nothing when hover help is off, the input is not built or there is no window. The tip is
// made on first use. While it is visible no new one is started, and element 0 means nothing is
// under the pointer.
void Verbund::Hoverhilfe() {
  Anwendung& a = *app_;
  if (!katalog_.Kopf.Hilfeabfrage || !eingabe_ || !a.Fenster()) return;
  if (!hilfetip_) {
    hilfetip_ = std::make_unique<dialogs::Hilfetip>(a.Fenster(), a.Fonts());
    // The tip took its place from the window: an open sample editor is drawn there again.
    hilfetip_->editorNeuZeichnen = [this] { Fx().SEDraw(0); };
  }
  if (hilfetip_->Sichtbar()) return;
  const bool links = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
  int x = 0, y = 0;
  const int n = eingabe_->Hilfeelement(links, x, y);
  if (n == 0) return;
  std::string text = a.Objekte()[n].Text;
  // Over the sample list the tip names the sample under the pointer.
  if (n == 3 && gruppen_) {
    const int sample = gruppen_->SampleUnter(x, y);
    if (!library::Katalog::IstNummer(sample) || sample == 0) return;
    const auto i = static_cast<size_t>(sample);
    text = katalog_.SampleName[i] + "\r\n" + katalog_.SampleName2[i];
  }
  if (text.empty()) return;
  // The resolution index is clamped to the font table's 13 columns: index 15 uses column 12. Row 2
  // is the tip's font.
  const size_t ai = static_cast<size_t>(std::clamp<int>(a.Layout().Aufloesungsindex, 0, 12));
  hilfetip_->Schrift = a.Fonttabelle()[2][ai];
  hilfetip_->LayoutBreite = a.Layout().Breite;
  hilfetip_->VersatzX = a.Layout().VersatzX;
  hilfetip_->VersatzY = a.Layout().VersatzY;
  hilfetip_->HilfeZeigen(x, y, text);
}

// Built on the first call and kept; its callbacks capture this and the application. The window
// pointer is refreshed on every call. File dialogs are made only during that first build, so a
// menu built without the ImGui host keeps none.
dialogs::Menuefenster& Verbund::Menue() {
  Anwendung& a = *app_;
  if (!menue_) {
    menue_ = std::make_unique<dialogs::Menuefenster>(a.Dialoge(), a.Texte(), a.DiskMenue());
    dialogs::Menueaktionen& m = menue_->aktionen;
    m.zeigeWindow = [&a] { a.ZeigeWindow(); };
    m.normalZeiger = [&a] { a.NormalZeiger(); };
    m.sortieren = [this](int16_t modus) { gruppen_->SortierungWaehlen(modus); };
    m.mixOeffnen = [this] { disk_->MixOeffnen(); };
    m.mixSpeichern = [this] { disk_->MixSpeichern(); };
    m.mixSpeichernUnter = [this] { disk_->MixSpeichernUnter(); };
    m.importieren = [this](int) { disk_->Import(); };
    m.exportieren = [this] { disk_->Export(); };
    m.loeschen = [this, &a] { gruppen_->imloe(a.Dialoge(), a.Texte()); };
    m.umbenennen = [this, &a] {
      if (!a.ImGuiDialoge()) return;  // the rename box needs the real window
      dialogs::ImGuiKleindialoge kleine(*a.ImGuiDialoge());
      gruppen_->msgname(kleine, a.Texte());
    };
    // The file dialogs need the real window; they get every "DLG" block of the language file
    // (the file filters already widened for MP3), the places of their side list and the
    // audition of a file.
    if (a.ImGuiDialoge()) {
      dateidialoge_ = std::make_unique<dialogs::ImGuiDateidialoge>(*a.ImGuiDialoge());
      for (const auto& [schluessel, text] : a.DialogSchluessel()) dateidialoge_->DLG_SetKey(schluessel, text);
      dialogs::Dialogorte orte;
      orte.arbeitsordner = a.Ordner().Arbeitsordner;
      orte.demo = a.Ordner().Quellordner + "demo/";
      orte.letzteDatei = a.Ordner().Systemordner + dialogs::kLetzteOrdnerDatei;
      orte.exportDatei = a.Ordner().Systemordner + "dlgexport.inf";
      dateidialoge_->OrteSetzen(orte);
      // An empty path stops the engine; any other path is auditioned through playback once wg_
      // exists.
      dateidialoge_->SetVorhoerer([this, &a](const std::string& pfad) {
        // An empty name ends what the dialog played.
        if (pfad.empty())
          a.Engine().AStop();
        else if (wg_)
          wg_->VorhoerRueckruf(pfad.c_str());
      });
      menue_->dateidialoge = dateidialoge_.get();
    }
  }
  menue_->fenster = a.Fenster();
  return *menue_;
}

// Replaces the channel tables with a default-constructed set; nothing else is reset here.
void Verbund::StartwerteSetzen() {
  // The song starts at the library's tempo with every channel at its start volume, both
  // switches on; the other rooms start with their own values.
  if (mischpult_) mischpult_->Kanaele() = mixer::Kanaltabellen{};
}

// Passes pixels per bar to the tracks, playback and registration, and the folders to the disk
// part. It also sets the list's block height and the groups' geometry from the page objects.
void Verbund::LayoutMasseGesetzt() {
  if (!app_) return;
  Anwendung& a = *app_;
  // The MP3 check of the start-up has run by now.
  if (registrierung_) registrierung_->mp3Verfuegbar = a.Mp3Verfuegbar();
  if (importexport_) importexport_->Mp3Verfuegbar = a.Mp3Verfuegbar();
  const int ppt = a.Masse().PixelProTakt;
  spuren_.PixelProTaktSetzen(ppt);
  wg_->PixelProTaktSetzen(ppt);
  spuren_.TempOrdnerSetzen(a.Ordner().Tempordner);
  registrierung_->pixelProTakt = ppt;
  disk_->OrdnerSetzen({a.Ordner().Tempordner, a.Ordner().Arbeitsordner, a.Ordner().Wurzel});
  listenseite_->BlockhoeheSetzen(a.Masse().Spurhoehe);
  gruppen_->GeometrieSetzen(library::ListengeometrieAusSeite(a.Objekte(), a.Masse()));
}

// ---- Library -------------------------------------------------------------------------------

void Verbund::SampleBereicheSetzen() {
  // Texts 223 to 229, seven names, make one range table given to both tracks and groups, so both
  // classify samples alike.
  if (!app_) return;
  std::vector<std::string> texte;
  for (int n = 223; n <= 229; ++n) texte.push_back(app_->Texte()[n]);
  const auto bereiche = library::SampleBereichAnlegen(texte);
  spuren_.BereicheSetzen(bereiche);
  gruppen_->BereicheSetzen(bereiche);
}

// The dialog pointer is refreshed before loading. The four folders are passed in the order system,
// source, data, alternative data.
void Verbund::LoadZubs(const std::string& modus) {
  if (!app_) return;
  const config::Ordner& o = app_->Ordner();
  zubs_.dialoge = &app_->Dialoge();
  library::LoadZubs(katalog_, zubs_, {o.Systemordner, o.Quellordner, o.Datenordner, o.AlternativDatenordner}, modus);
}

void Verbund::GruppenOrdnen(int modus) { gruppen_->GruppenOrdnen(modus); }
// Start-up sorts the groups in the order chosen in the sample menu (import order at first).
void Verbund::GruppenSortieren(int neu) { gruppen_->sorting(neu != 0); }

// Block widths depend on pixels per bar, so this needs the layout metrics.
void Verbund::BlockbreitenBerechnen() {
  if (app_) katalog_.BreitenBerechnen(app_->Masse().PixelProTakt);
}

// After opening, playback gets the seven container handles in this order. The cache and the main
// container come first.
void Verbund::ContainerOeffnen(const std::string& hauptcontainer, const std::string& cache) {
  if (!app_) return;
  container_.ContainerOeffnen(katalog_, hauptcontainer, cache, app_->Ordner().Systemordner);
  const library::Containerdateien& c = container_;
  wg_->ContainerSetzen({c.Cache(), c.Partnercache(), c.Hauptcontainer(), c.ContainerA(), c.ContainerB(),
                        c.ContainerC(), c.ContainerD()});
}

void Verbund::ContainerSchliessen() {
  // The engine has stopped every voice (shutdown stops it first), so no sound reads from them.
  wg_->ContainerSetzen({});
  container_.ContainerSchliessen();
}

// The intro music plays from its own file; slot 0 stays the catalogue's scratch slot.
void Verbund::IntroSampleVorbereiten() {}

// The changed flag is cleared only when the save succeeds, so a failed save still reports the
// catalogue as changed.
void Verbund::KatalogSpeichern() {
  if (!app_) return;
  if (library::KatalogSpeichern(katalog_, app_->Ordner().Zustandsdatei())) katalog_.KatalogGeaendert = false;
}

// ---- Arrangement and playback --------------------------------------------------------------

void Verbund::SpurenLeeren() { spuren_.MixLoeschen(); }

void Verbund::Taktlineal() {
  if (ansicht_) ansicht_->LinealZeichnen();
}

// The disk's folders are set here too, then the start mix loads with its own folder passed as the
// place to look for its files.
void Verbund::MixLaden(const std::string& pfad) {
  if (!app_) return;
  const config::Ordner& o = app_->Ordner();
  disk_->OrdnerSetzen({o.Tempordner, o.Arbeitsordner, o.Wurzel});
  disk_->StartmixLaden(pfad, platform::FolderPart(pfad), o.Arbeitsordner);
}

// The registration is made first because the disk part takes it. The disk's callbacks cover, in
// order: the menu, AllStop, the mix text, the reset to bar 0 with a redrawn view, applying a
// loaded tempo, and the two pointer shapes.
void Verbund::DiskAnlegen() {
  Anwendung& a = *app_;
  registrierung_ = std::make_unique<library::Registrierung>(library::Registrierung{
      katalog_, a.Dialoge(), a.Texte(), [&a](const std::string& pfad) { return a.Engine().AWaveDauer(pfad); }, {}, 0, false, {}, {}, {}, {}});
  disk_ = std::make_unique<arrangement::Mixverwaltung>(arrangement::Diskteile{
      spuren_, katalog_, *registrierung_, *mischpult_, a.Dialoge(), a.Texte(), a.Uhr(), offene_,
      [this]() -> dialogs::Menuefenster& { return Menue(); },
      [this](const std::string& grund) { AllStop(grund); },
      [this](const std::string& text) { transportseite_->Mixtext(text); },
      [this] {
        wg_->AktTakt = 0;
        wg_->ErsterTakt = 0;
        ansichtseite_->HScroll(0);
        if (ansicht_) {
          ansicht_->LinealZeichnen();
          ansicht_->AlleNeuZeichnen();
        }
      },
      [this, &a] {
        // The loaded tempo reaches the tempo fader and the engine's pitch.
        mixer::Kanaltabellen& k = mischpult_->Kanaele();
        // Tempo 140 gives pitch 6300; the fader value from ReglerAusTempo goes into the object
        // table and onto the fader, then the engine takes the pitch.
        k.PitchWert = 315 * (k.Tempo - 120);
        const int32_t wert = mixer::ReglerAusTempo(k.Tempo);
        a.Objekte()[mixer::kTempoRegler].Wert = wert;
        ReglerSetzen(mixer::kTempoRegler, wert);
        a.Engine().ASetPitch(k.PitchWert);
      },
      [&a] { a.Sanduhr(); }, [&a] { a.NormalZeiger(); }});
  registrierung_->istMp3 = [](const std::string& pfad) { return io::IstMp3Datei(pfad); };
  registrierung_->istKlang = [](const std::string& pfad) { return platform::audio::IsSoundFile(pfad); };
  // Returns an empty name when the menu has no file dialogs.
  registrierung_->importDialog = [this]() -> std::string {
    // Looking for a missing file: the import dialog for one file.
    dialogs::Menuefenster& m = Menue();
    m.DialogOeffnen(dialogs::WaveImportDialog, false);
    return m.dateidialoge ? m.dateidialoge->DLG_GetResult() : std::string();
  };
  // The import side must exist before Importexport, which takes it.
  importseite_ = std::make_unique<Importseite>(*this);
  importexport_ = std::make_unique<io::Importexport>(io::Importteile{
      spuren_, katalog_, *registrierung_, *wg_, a.Engine(), a.Dialoge(), a.Texte(), *importseite_,
      [this]() -> dialogs::Menuefenster* { return &Menue(); },
      [this]() { return io::Mp3Tags{disk_->Daten.Songname, disk_->Daten.Komponist}; },
      [this] { zeitdehnung_->ImportBeginnt(); }, [this](int sample) { zeitdehnung_->Umwandlung(sample); }});
  importexport_->Tempordner = a.Ordner().Tempordner;
  // The disk's import and export reach Importexport through lambdas because it is made after the
  // disk part.
  disk_->ImportExportSetzen([this] { importexport_->Importieren(); }, [this] { importexport_->Exportieren(); });
}

// During an export, the main input does not see events. The whole window is repainted on expose,
// show and restore, and a left click goes to the progress box.
void Verbund::ModalesEreignis(const SDL_Event& e) {
  if (!app_) return;
  platform::Window* f = app_->Fenster();
  if (e.type == SDL_WINDOWEVENT && f &&
      (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
       e.window.event == SDL_WINDOWEVENT_RESTORED))
    f->InvalidateAll();
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && fortschritt_)
    fortschritt_->MausDown(e.button.x, e.button.y);
  // Escape is the box's Cancel as well.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && fortschritt_ && fortschritt_->Offen()) {
    // Escape is turned into a click one pixel inside the Cancel rectangle: a rectangle at x 100, y
    // 50 gets a click at 101, 51.
    const platform::Rect& k = fortschritt_->Geometrie().Abbrechen;
    fortschritt_->MausDown(k.x + 1, k.y + 1);
  }
}

void Verbund::Effektstop(const std::string& modus) {
  if (effekte_) effekte_->Effektstop(modus);
}

void Verbund::PlayerNeuLaden() {
  if (effekte_) effekte_->EffektNeuLaden();
}

void Verbund::AllStop(const std::string& grund) {
  if (wg_) wg_->AllStop(grund);
}

// False while no recorder exists.
bool Verbund::NimmtAuf() { return aufnahme_ && aufnahme_->NimmtAuf(); }

// True without a disk part, so quitting goes ahead with nothing to save.
bool Verbund::AenderungenSichern() { return !disk_ || disk_->AenderungenSichern(); }

void Verbund::TimerUpdate() {
  if (wg_) wg_->TimerUpdate();
  // A batch conversion takes one sample a tick.
  if (zeitdehnung_ && zeitdehnung_->StapelLaeuft) zeitdehnung_->KonvertAbfrage();
  // Between frames, on the UI thread: the song's copy against a crash, when it changed.
  if (disk_) disk_->Autosave();
}

// The song advances only while MixLaeuft is nonzero; the import/export cycle runs on every call.
void Verbund::PlayUpdate(int phase) {
  if (wg_ && wg_->MixLaeuft != 0) wg_->PlayUpdate(phase);
  if (importexport_) importexport_->Zyklus();
}


// Made once and kept. Without the block picture it returns false and is tried again on the next
// call. The list gets the same drawing resources.
bool Verbund::AnsichtAnlegen() {
  if (ansicht_) return true;
  if (!app_ || !app_->Grafik().Blockbild) return false;
  Anwendung& a = *app_;
  arrangement::Blockmittel mittel{&a.Gfx(), a.Grafik().Blockbild, a.Grafik().Texturpaar};
  playback::Wiedergabe& w = *wg_;
  arrangement::Transportwerte t{w.ErsterTakt, w.AktTakt, w.LoopAnfang, w.LoopEnde, w.LoopModus, w.MixLaeuft};
  ansicht_ = std::make_unique<arrangement::Ansicht>(spuren_, katalog_, t, a.Uhr(), *ansichtseite_, *ansichtseite_,
                                                    mittel);
  listenseite_->MittelSetzen({&a.Gfx(), a.Grafik().Blockbild, a.Grafik().Texturpaar});
  return true;
}

// Track geometry comes from the area element's rectangle. The gap is spacing minus row height,
// floored at 0: Spurabstand 40 and Spurhoehe 32 give 8. The ruler's x is object 4's x plus the
// font offset.
void Verbund::ArrangementEinrichten(int element) {
  if (!AnsichtAnlegen()) return;
  Anwendung& a = *app_;
  const pages::ObjektStruct& flaeche = a.Objekte()[element];
  const config::LayoutMasse& m = a.Masse();
  const size_t ai = static_cast<size_t>(std::clamp<int>(a.Layout().Aufloesungsindex, 0, 12));
  arrangement::Spurgeometrie g;
  g.Links = flaeche.X;
  g.Oben = flaeche.Y;
  g.Zeilenhoehe = m.Spurhoehe;
  g.Abstand = std::max(0, m.Spurabstand - m.Spurhoehe);
  g.PixelProTakt = m.PixelProTakt;
  g.VersatzX = a.Layout().VersatzX;
  g.VersatzY = a.Layout().VersatzY;
  g.Linealx = a.Objekte()[4].X + a.Fonttabelle()[1][ai].XVersatz;
  // The page background was just drawn: whatever the playhead kept aside is gone with it.
  fadenX_ = -1;
  ansicht_->SpurGeometrieSetzen(g);
}

// Removes any previous line first. Nothing is drawn with invalid geometry or when the column
// leaves the back surface, and then fadenX_ stays −1. The height covers 16 rows: Pitch 40 and
// Zeilenhoehe 32 give 15 × 40 + 32 = 632. The saved column's surface is reused while that height
// stays the same.
void Verbund::FadenZeichnen(int32_t x) {
  if (!app_ || !ansicht_ || !app_->Fenster()) return;
  FadenLoeschen();
  const arrangement::Spurgeometrie& g = ansicht_->Geometrie();
  if (!g.Gueltig()) return;
  SDL_Surface* back = app_->Fenster()->Back();
  const int sx = g.Links + g.VersatzX + x, sy = g.Oben + g.VersatzY;
  const int h = 15 * g.Pitch() + g.Zeilenhoehe;
  if (sx < 0 || sx >= back->w || sy < 0 || sy + h > back->h) return;
  if (!fadenUnter_ || fadenUnter_->h != h) {
    if (fadenUnter_) SDL_FreeSurface(fadenUnter_);
    fadenUnter_ = platform::NewSurface(1, h);
    if (!fadenUnter_) return;
  }
  // The column under the line is kept before it is painted white, so FadenLoeschen can put it
  // back.
  platform::BitBlt(fadenUnter_, 0, 0, 1, h, back, sx, sy, platform::Rop::SrcCopy);
  platform::FillRect(back, {sx, sy, 1, h}, 0xFFFFFFFFu);
  app_->Fenster()->Invalidate({sx, sy, 1, h});
  fadenX_ = sx, fadenY_ = sy, fadenH_ = h;
}

// Reads pixels as 32-bit words. Example: a pixel still 0xFFFFFFFF gets its saved value back, while
// one repainted since keeps its new colour. fadenX_ −1 marks no line drawn.
void Verbund::FadenLoeschen() {
  if (fadenX_ < 0 || !fadenUnter_ || !app_ || !app_->Fenster()) return;
  SDL_Surface* back = app_->Fenster()->Back();
  // Only pixels that still show the line go back: rows redrawn since then keep their picture.
  SDL_LockSurface(back);
  SDL_LockSurface(fadenUnter_);
  for (int i = 0; i < fadenH_; ++i) {
    auto* ziel = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) + (fadenY_ + i) * back->pitch) + fadenX_;
    const auto* quelle = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(fadenUnter_->pixels) +
                                                          i * fadenUnter_->pitch);
    if (*ziel == 0xFFFFFFFFu) *ziel = *quelle;
  }
  SDL_UnlockSurface(fadenUnter_);
  SDL_UnlockSurface(back);
  app_->Fenster()->Invalidate({fadenX_, fadenY_, 1, fadenH_});
  fadenX_ = -1;
}

// Not playing, no pages yet or the matrix page shown resets the flag, so the button is drawn again
// on the next start. With object 37's value at 0, nothing changes.
void Verbund::PlayknopfZeigen() {
  if (!Spielt() || !seiten_ || seiten_->SeiteAktiv(pages::Matrix)) {
    playknopfAn_ = false;
    return;
  }
  if (app_->Objekte()[37].Wert == 0) return;
  // Space presses the play button as a key does, which fades it back out; while the song
  // plays that fade is cut short, so the button never dims, not even for its last frame.
  const auto& warten = seiten_->Warteschlange();
  const bool blendet = std::find(warten.begin(), warten.end(), 37) != warten.end();
  if (playknopfAn_ && !blendet) return;
  if (blendet) seiten_->StopFade(37);
  seiten_->ZeigeAktiv(37);
  playknopfAn_ = true;
}

// Stops blinking, and sets the phase to −1 so the next start redraws, when no group button is open
// or none of the three pages is shown.
void Verbund::GruppenknopfBlinken() {
  if (!app_ || !gruppen_ || !seiten_) return;
  const int e = gruppen_->Gruppenelement;
  if (e < library::kErsterGruppenknopf || e > library::kLetzterGruppenknopf ||
      !seiten_->SeiteAktiv(pages::Soundgruppen | pages::Drumpads | pages::Timestretch)) {
    blinkPhase_ = -1;
    return;
  }
  // While the button's own fade (its click) runs, the fade draws it; the blink takes over
  // when it has ended, so the button is never left as the fade left it.
  const auto& warten = seiten_->Warteschlange();
  if (std::find(warten.begin(), warten.end(), e) != warten.end()) {
    blinkPhase_ = -1;
    return;
  }
  // On for the first 600 ms of every 1200 ms from the click that opened the group. A newly
  // opened group is drawn whatever phase the one before was in: its cycle starts lit.
  const int phase = ((app_->Uhr().Millis() - gruppen_->Blinkstart) % 1200) < 600 ? 1 : 0;
  if (phase == blinkPhase_ && e == blinkElement_) return;
  blinkPhase_ = phase;
  blinkElement_ = e;
  if (phase)
    seiten_->ZeigeAktiv(e);
  else
    seiten_->ZeigeNormal(e);
}

// ---- Setup -------------------------------------------------------------------------------

namespace {

/// The installer's calls into the running program.
class Setupseite final : public setup::Programmseite {
 public:
  // Gives the installer the pointer, window, fade and shutdown calls; pages and playback are
  // checked before use.
  Setupseite(Anwendung& a, Verbund& v) : a_(a), v_(v) {}
  void Sanduhr() override { a_.Sanduhr(); }
  void NormalZeiger() override { a_.NormalZeiger(); }
  void BlendFertig() override {
    if (v_.Seiten()) v_.Seiten()->BlendFertig();
  }
  void ZeigeWindow() override { a_.ZeigeWindow(); }
  void SamplePopupVerbergen() override {
    if (v_.Wiedergabe()) v_.Wiedergabe()->SampiAus();
  }
  void ZustandAktivieren(const std::string& text) override { a_.ZustandAktivieren(text); }
  void Schluss() override { a_.Schluss(); }
  void ProzessEnde() override { a_.ProzessEnde(); }
  bool Beendet() override { return a_.Beendet(); }

 private:
  Anwendung& a_;
  Verbund& v_;
};

}  // namespace

// The argument is not read. The library and program sides are locals that live only while the
// dialog runs. Its rectangle is object 98 moved by the layout offsets. A set setup window is used
// first; otherwise the ImGui window, and without host or window nothing opens.
void Verbund::SetupDialog(int) {
  if (!app_) return;
  Anwendung& a = *app_;
  setup::KatalogBibliothek bibliothek(katalog_, zubs_, container_, a.Ordner(), a.Texte(), a.Engine());
  Setupseite programm(a, *this);
  const pages::ObjektStruct& e = a.Objekte()[98];
  const platform::Rect rechteck{e.X + a.Layout().VersatzX, e.Y + a.Layout().VersatzY, e.Breite, e.Hoehe};
  setup::SetupUmgebung u{a.Ordner(),
                         a.Umgebung(),
                         a.Texte(),
                         a.Engine(),
                         a.Dialoge(),
                         bibliothek,
                         programm,
                         setup::MenueordnerAusProzess(a.Umgebung().Home),
                         a.Ordner().Programmordner + "zelo",
                         rechteck,
                         &setup::SkriptStarten};
  if (setupFenster_) {
    setup::SetupDialog(u, *setupFenster_);
    return;
  }
  platform::ImGuiHost* host = a.ImGuiDialoge();
  if (!host || !a.Fenster()) return;
  setup::ImGuiSetupFenster fenster(*host, *a.Fenster());
  setup::SetupDialog(u, fenster);
}

void Verbund::SeitendateiLesen(int durchgang, platform::DamageReport& schaeden) {
  if (!app_) return;
  Anwendung& a = *app_;
  // A missing page file is read as empty text.
  std::string datei = platform::ReadWholeFile(platform::ResolvePath(a.Ordner().Datenordner + "seiten")).value_or("");
  pages::Seitenkontext k{a.Objekte(), seitendaten_, a.Konstanten(), a.Dialoge(), &a.Engine(), &a.Gfx(),
                         a.Ordner().Grafikordner, a.Ordner().Grafikbuchstabe, a.Layout().VersatzX,
                         a.Layout().VersatzY};
  pages::SzenenEinlesen(datei, k, schaeden);
}

void Verbund::KoordinatenLesen(const std::string& pfad, platform::DamageReport& schaeden) {
  if (!app_) return;
  Anwendung& a = *app_;
  // A missing coordinate file leaves every rectangle empty: nothing can be hit or drawn.
  std::string datei = platform::ReadWholeFile(platform::ResolvePath(pfad)).value_or("");
  // The damage entry names the file after its last '/'; with no '/', find_last_of gives npos, and
  // npos + 1 is 0, so the whole path is used.
  platform::FileDamage schaden(schaeden, pfad.substr(pfad.find_last_of('/') + 1), "coordinate file");
  pages::KoordinatenLesen(datei, a.Layout().Skalierung, a.Objekte(), a.Konstanten(), schaden);
}

void Verbund::SzeneAktivieren(const std::string& seite, int zustand) {
  if (seiten_) seiten_->SzeneAktivieren(seite, zustand);
}

void Verbund::ElementKlick(int element) {
  if (eingabe_) eingabe_->OKlick(element);
}

void Verbund::ZeigeAktiv(int element) {
  if (seiten_) seiten_->ZeigeAktiv(element);
}

void Verbund::Ausblenden(int element) {
  if (seiten_) seiten_->Ausblenden(element);
}

void Verbund::ReglerSetzen(int element, int wert) {
  if (regler_) regler_->ReglerSetzen(element, wert);
}

bool Verbund::Blender() { return seiten_ && seiten_->BlendenRunde(); }

bool Verbund::Ereignis(const SDL_Event& event) {
  // Files dropped from the file manager are imported when the drop is complete.
  if (event.type == SDL_DROPFILE) {
    // SDL allocates the dropped name; it is copied, then freed with SDL_free.
    if (event.drop.file) {
      abgelegt_.emplace_back(event.drop.file);
      SDL_free(event.drop.file);
    }
    return true;
  }
  if (event.type == SDL_DROPCOMPLETE) {
    std::vector<std::string> pfade;
    // The swap empties the list, so the next drop starts fresh. Paths dropped during an export are
    // discarded.
    pfade.swap(abgelegt_);
    if (importexport_ && !pfade.empty() && !importexport_->Exportiert()) {
      AllStop(playback::kStopNormal);
      importexport_->Ablegen(pfade);
    }
    return true;
  }
  // While the song is exported, the progress box takes the clicks and Escape; the song and
  // the pages wait.
  if (importexport_ && importexport_->Exportiert()) {
    ModalesEreignis(event);
    return true;
  }
  // False while the input is not built.
  return eingabe_ && eingabe_->Ereignis(event);
}

}  // namespace zelo::app
