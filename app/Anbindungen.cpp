/*
 * Answers the callbacks that playback, the sound-group list, the arrangement view and the
 * import/export code make into the rest of the program. Each adapter holds only a reference to the
 * shared Verbund and forwards every call to the page engine, the application or a subsystem held
 * there. Calls that go through ansicht_, gruppen_, sampi_, importexport_ or generator_ do nothing,
 * or give an empty or false answer, while that subsystem is absent. Calls that go through seiten_,
 * app_ or disk_ are made without a check, so those must exist first. The import adapter also keeps
 * the throttling state of the progress box.
 */
#include "app/Anbindungen.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "app/Anwendung.h"
#include "app/Verbund.h"
#include "tools/Aufnahme.h"
#include "tools/Effekteinheit.h"
#include "arrangement/Mixverwaltung.h"
#include "dialogs/Fortschritt.h"
#include "dialogs/Menuefenster.h"
#include "tools/Generator.h"
#include "library/ui/Soundgruppen.h"
#include "mixer/Mischpult.h"
#include "pages/Seitensteuerung.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "widgets/Bildbox.h"
#include "widgets/Grafik_FX.h"

namespace zelo::app {

namespace {
/// The mix text area of the main page.
constexpr const char* kMixfeld = "Mix";
}  // namespace

// ---- Playback ----------------------------------------------------------------------------

void Transportseite::FadenZeichnen(int32_t x) { v_.FadenZeichnen(x); }
// The x position is ignored: the Verbund removes the playhead line without being told where it
// stands.
void Transportseite::FadenLoeschen(int32_t) { v_.FadenLoeschen(); }

// Builds a local adapter on each call, valid only for the VolBars call below, through which the
// mixer asks about pages, recording and sound tools and draws each meter.
void Transportseite::Pegelanzeigen() {
  // The meters ask the pages, the sound tools and the window; the mixer decides what shows.
  class Pegelseite final : public mixer::Pegelumgebung {
   public:
    explicit Pegelseite(Verbund& v) : v_(v) {}
    bool SeiteAktiv(int seite) override { return v_.seiten_->SeiteAktiv(seite); }
    bool NimmtAuf() override { return v_.aktionen_->werkzeuge.NimmtAuf(); }
    bool EffektKlingt() override { return v_.aktionen_->effekte.EffektSpielt(); }
    bool StretchKlingt() override { return v_.aktionen_->werkzeuge.WerkzeugKlingt(); }
    // The handle is one of the application's Pegelanzeigen. The bar goes into the window's back
    // buffer, then the element's rectangle is invalidated shifted by the layout offsets: an
    // element at X=10 with VersatzX=80 repaints from window x 90. Nothing is drawn while there is
    // no window.
    void Zeichnen(int32_t handle, int element, int32_t pegel) override {
      Anwendung& a = *v_.app_;
      platform::Window* fenster = a.Fenster();
      if (!fenster) return;
      a.Gfx().GFX_VolBarDraw(handle, pegel, fenster->Back());
      const pages::ObjektStruct& o = a.Objekte()[element];
      fenster->Invalidate({o.X + a.Layout().VersatzX, o.Y + a.Layout().VersatzY, o.Breite, o.Hoehe});
    }

   private:
    Verbund& v_;
  } seite(v_);
  // Without a mixer or a page engine the meters are not updated at all.
  if (v_.mischpult_ && v_.seiten_) v_.mischpult_->VolBars(seite, v_.app_->Grafik().Pegelanzeigen);
}

void Transportseite::TaktZelleZeichnen(int32_t spalte, bool marker) {
  if (v_.ansicht_) v_.ansicht_->TaktZelleZeichnen(spalte, marker);
}
void Transportseite::LinealZeichnen() {
  if (v_.ansicht_) v_.ansicht_->LinealZeichnen();
}
void Transportseite::SpurenZeichnen() {
  if (v_.ansicht_) v_.ansicht_->AlleNeuZeichnen();
}
void Transportseite::Mixtext(const std::string& text) { v_.seiten_->Textanzeige(kMixfeld, text); }
void Transportseite::MixnameZeigen() {
  v_.seiten_->Textanzeige(kMixfeld, platform::AnsiUpper(v_.disk_->Mixname));
}

// An invalid element number is ignored. Otherwise the new state is stored even when it is not
// drawn, so the page shows it correctly when it next appears.
void Transportseite::ElementSetzen(int element, int zustand, bool zeichnen) {
  if (!pages::Objekte::Gueltig(element)) return;
  v_.app_->Objekte()[element].Wert = zustand;
  // An element of a page that is not shown keeps its look for when the page comes: drawn now,
  // its image would land on whatever page stands there (every stop switches off the play
  // buttons of the tool pages).
  if (!zeichnen || !v_.seiten_->SeiteAktiv(v_.app_->Objekte()[element].Seiten)) return;
  // Any nonzero state takes the active look; zero takes the normal look.
  if (zustand != 0)
    v_.seiten_->ZeigeAktiv(element);
  else
    v_.seiten_->ZeigeNormal(element);
}
void Transportseite::ElementEinblenden(int element, int) { v_.seiten_->EinblendenDruck(element); }
void Transportseite::BlendenFertig() { v_.seiten_->BlendFertig(); }
bool Transportseite::MusterseiteAktiv() { return v_.seiten_->SeiteAktiv(pages::Matrix); }
void Transportseite::Sanduhr() { v_.app_->Sanduhr(); }
void Transportseite::NormalZeiger() { v_.app_->NormalZeiger(); }

// The titel argument is an index into the program's texts, not the title itself; the box has a
// single OK button.
void Transportseite::Warnung(const std::string& text, int titel) {
  v_.app_->Dialoge().MessageBox(
      {text, v_.app_->Texte()[titel], platform::Buttons::OK, platform::Icon::Exclamation, 1});
}
std::string Transportseite::Text(int n) { return v_.app_->Texte()[n]; }
void Transportseite::ExportBeendet(bool komplett) {
  if (v_.importexport_) v_.importexport_->ExportBeendet(komplett);
}

// False while the image box does not exist.
bool Transportseite::BildboxSichtbar() { return v_.sampi_ && v_.sampi_->Sichtbar(); }
void Transportseite::BildboxVerbergen() {
  if (v_.sampi_) v_.sampi_->Zeigen(false);
  if (v_.seiten_->PopupBildSichtbar) v_.seiten_->InfoBild();
}
void Transportseite::ZugBeenden() {
  if (v_.ansicht_) v_.ansicht_->ZugBeenden();
}
void Transportseite::ScrollUndHalteklickStoppen() {
  if (v_.ansicht_) v_.ansicht_->ScrollUndHalteklickStoppen();
}
bool Transportseite::ScrollWiederholt() { return v_.ansicht_ && v_.ansicht_->ScrollWiederholt(); }
// The effect preview: playback stops it; a stop of the song restarts a looping one.
void Transportseite::Effektstop() { v_.Effekte().Effektstop("immer"); }
// True only while a preview plays and the loop switch element holds a nonzero value.
bool Transportseite::EffektvorschauLoop() {
  return v_.Effekte().EffektSpielt() && v_.app_->Objekte()[tools::kLoopSchalter].Wert != 0;
}
void Transportseite::EffektNeustart() { v_.Effekte().EffektPlay("alt"); }

// QuickRegler holds the open fader's number plus one, with 0 for none: a value of 3 closes fader
// 2. It is reset to 0 in every case.
void Transportseite::SchnellreglerSchliessen() {
  widgets::Grafik_FX& fx = v_.Fx();
  if (fx.QuickRegler > 0) fx.ReglerClose(static_cast<int16_t>(fx.QuickRegler - 1));
  fx.QuickRegler = 0;
}
void Transportseite::SampleEditorSchliessen() { v_.Fx().SEClose(); }
// Called on each timer pass. Blinking and the play button always update; the generator display
// updates only when a generator exists.
void Transportseite::TimerJederDurchlauf() {
  v_.GruppenknopfBlinken();
  v_.PlayknopfZeigen();
  if (v_.generator_) v_.generator_->Anzeige();
}
void Transportseite::Halteklick() {
  if (v_.ansicht_) v_.ansicht_->Halteklick();
}
// Index 3 is used because EngineStart stores the engine's temporary names in the order 0, 1, 14,
// 2.
void Transportseite::MetronomVorbereiten() {
  Anwendung& a = *v_.app_;
  // The engine's temporary file 2 holds the click the recorder counts in with.
  a.Engine().RWavToTemp(a.Ordner().Datenordner + "metro.zub", a.TempDateien()[3], 0, nullptr, 0, 0, 0);
}
bool Transportseite::NimmtAuf() { return v_.NimmtAuf(); }
void Transportseite::AufnahmeBeenden(const std::string&) { v_.aufnahme_->Beenden(); }
void Transportseite::Aufnahmefortschritt() {
  // The stripe follows the playhead where the tracks are shown.
  if (v_.seiten_ && v_.seiten_->SeiteAktiv(pages::Hauptbild | pages::Matrix)) v_.aufnahme_->Fortschritt();
}
// Hover help runs on every call. The view's timed work and the group list's pending scroll target
// run only when those subsystems exist.
void Transportseite::Zeitarbeiten() {
  v_.Hoverhilfe();
  if (v_.ansicht_) v_.ansicht_->Zeitarbeit();
  if (v_.gruppen_) v_.gruppen_->ScrollzielUebernehmen();
}

// ---- Sound-group list --------------------------------------------------------------------

Listenseite::Listenseite(Verbund& v, int blockhoehe)
    : library::ListenAnsicht(*v.seiten_, v.app_->Objekte(), v.katalog_, v.app_->Uhr(), blockhoehe), v_(v) {}

void Listenseite::ReglerSetzen(int element, int32_t wert) { v_.ReglerSetzen(element, wert); }
void Listenseite::ReglerSetAdder(int element, int32_t schritt) {
  v_.Aktionen().widgets.ReglerSetAdder(element, schritt);
}
void Listenseite::Sanduhr() { v_.app_->Sanduhr(); }
void Listenseite::NormalZeiger() { v_.app_->NormalZeiger(); }
void Listenseite::AllStop(const std::string& grund) { v_.AllStop(grund); }
// Forgetting a held button ends any drag in the arrangement view.
void Listenseite::KnopfVergessen() {
  if (v_.ansicht_) v_.ansicht_->ZugBeenden();
}
// Without a view, the selection is cleared directly on the track data.
void Listenseite::SpurauswahlAufheben() {
  if (v_.ansicht_)
    v_.ansicht_->NichtsMarkieren();
  else
    v_.spuren_.NichtsMarkieren();
}
void Listenseite::ArrangementNeuZeichnen() {
  if (v_.ansicht_) v_.ansicht_->AlleNeuZeichnen();
}
// Each track is walked from its last entry down, so removing an entry leaves the indices still to
// visit in place. For entries [5,7,5] and sample 5: i=2 is removed, i=1 is kept, i=0 is removed.
// Returns whether anything was removed in any track.
bool Listenseite::AusSpurenEntfernen(int sample) {
  bool weg = false;
  arrangement::Spuren& s = v_.spuren_;
  for (int spur = 0; spur < arrangement::kSpurAnzahl; ++spur) {
    for (int32_t i = s[spur].Anzahl - 1; i >= 0; --i) {
      if (s[spur].Eintrag[static_cast<size_t>(i)].SampleNr != sample) continue;
      s.SampleLoeschen(spur, i);
      weg = true;
    }
  }
  return weg;
}

// ---- Arrangement view --------------------------------------------------------------------

bool Ansichtseite::Hauptseite() { return v_.seiten_->SeiteAktiv(pages::Hauptbild); }
bool Ansichtseite::Musterseite() { return v_.seiten_->SeiteAktiv(pages::Matrix); }
bool Ansichtseite::Soundgruppenseite() { return v_.seiten_->SeiteAktiv(pages::Soundgruppen); }
// An invalid number gives an empty rectangle. The coordinates are the element's own, without the
// layout offsets that meter drawing adds.
platform::Rect Ansichtseite::Element(int n) {
  if (!pages::Objekte::Gueltig(n)) return {};
  const auto& o = v_.app_->Objekte()[n];
  return {o.X, o.Y, o.Breite, o.Hoehe};
}
void Ansichtseite::TaktZelle(int spalte, bool normal) { v_.seiten_->Taktzahl(spalte, normal); }
// Horizontal scrolling is driven through fader element 77.
void Ansichtseite::HScroll(int32_t wert) { v_.ReglerSetzen(77, wert); }
// Stores 1 before drawing so the element's value and its look agree.
void Ansichtseite::ElementEin(int element) {
  if (!pages::Objekte::Gueltig(element)) return;
  v_.app_->Objekte()[element].Wert = 1;
  v_.seiten_->ZeigeAktiv(element);
}
// Stores 0 and blends the element out, rather than drawing its normal look.
void Ansichtseite::ElementAus(int element) {
  if (!pages::Objekte::Gueltig(element)) return;
  v_.app_->Objekte()[element].Wert = 0;
  v_.seiten_->Ausblenden(element);
}
void Ansichtseite::Mixtext(const std::string& text) { v_.seiten_->Textanzeige(kMixfeld, text); }
void Ansichtseite::MixnameZeigen() { v_.transportseite_->MixnameZeigen(); }
void Ansichtseite::UndoSichern() { v_.disk_->UndoSichern(); }
std::string Ansichtseite::Text(int n) { return v_.app_->Texte()[n]; }
void Ansichtseite::Sanduhr() { v_.app_->Sanduhr(); }
void Ansichtseite::NormalZeiger() { v_.app_->NormalZeiger(); }
void Ansichtseite::RadiererZeiger() { v_.app_->RadiererZeiger(); }
// Reads SDL's current button state, not the event queue, so it reports a press even while events
// are waiting.
bool Ansichtseite::LinkeTasteGedrueckt() { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }
platform::Window* Ansichtseite::Fenster() { return v_.app_->Fenster(); }
void Ansichtseite::PlayInit(const std::string& modus) { v_.wg_->PlayInit(modus); }
void Ansichtseite::AllStop(const std::string& modus) { v_.AllStop(modus); }
void Ansichtseite::SetRot(int32_t takt) { v_.wg_->SetRot(takt); }
void Ansichtseite::RotPlayRestart() { v_.wg_->RotPlayRestart(); }
void Ansichtseite::FadenLoeschen() { v_.FadenLoeschen(); }
void Ansichtseite::SampiAus() { v_.wg_->SampiAus(); }
void Ansichtseite::Schnellregler() { v_.transportseite_->SchnellreglerSchliessen(); }
// Only records the sample and cut range for the group list to play; without a group list nothing
// is kept.
void Ansichtseite::Vorhoerauswahl(int sample, int32_t schnittAnfang, int32_t schnittEnde) {
  if (!v_.gruppen_) return;
  v_.gruppen_->Hauptnummer = static_cast<int16_t>(sample);
  v_.gruppen_->SchnittAnfang = schnittAnfang;
  v_.gruppen_->SchnittEnde = schnittEnde;
}

// Copies the sample and position of each list button; the list is empty when there are no groups.
std::vector<arrangement::Listenknopf> Ansichtseite::Knopfliste() {
  std::vector<arrangement::Listenknopf> k;
  if (!v_.gruppen_) return k;
  for (const auto& b : v_.gruppen_->Knopfliste()) k.push_back({b.Sample, b.X, b.Y});
  return k;
}
// One flag per selection byte, true for any nonzero byte; empty without groups.
std::vector<bool> Ansichtseite::Auswahlmarken() {
  std::vector<bool> m;
  if (v_.gruppen_)
    for (uint8_t b : v_.gruppen_->Auswahlmarke) m.push_back(b != 0);
  return m;
}
int Ansichtseite::Blockhoehe() { return v_.app_->Masse().Spurhoehe; }
platform::Rect Ansichtseite::Listenbereich() { return Element(library::kListenElement); }
// Gives 0 when there is no group list.
int Ansichtseite::Hauptnummer() { return v_.gruppen_ ? v_.gruppen_->Hauptnummer : 0; }
void Ansichtseite::HauptnummerSetzen(int sample) {
  if (!v_.gruppen_) return;
  // A sample pressed in the list plays whole: its cuts are those of the sample itself.
  v_.gruppen_->Hauptnummer = static_cast<int16_t>(sample);
  v_.gruppen_->SchnittAnfang = 0;
  v_.gruppen_->SchnittEnde = 0;
}
void Ansichtseite::Hervorheben() {
  if (v_.gruppen_) v_.gruppen_->Hervorhebung = true;
}
void Ansichtseite::ListeAufbauen() {
  if (v_.gruppen_) v_.gruppen_->ListeAufbauen(v_.gruppen_->Gruppenseite);
}
void Ansichtseite::Loeschen() {
  if (v_.gruppen_) v_.gruppen_->imloe(v_.app_->Dialoge(), v_.app_->Texte());
}
void Ansichtseite::Kontextmenue(int x, int y) {
  if (v_.gruppen_) v_.gruppen_->Kontextmenue(v_.Menue(), x, y);
}
void Ansichtseite::SelSa(int shift, int x, int y, int breite, int hoehe) {
  if (v_.gruppen_) v_.gruppen_->SelSa(shift, x, y, breite, hoehe);
}
// Reordering, sorting and redrawing happen only when the move into the group succeeded.
void Ansichtseite::InGruppe(int sample, int gruppe) {
  library::Soundgruppen* g = v_.gruppen_.get();
  if (!g || !g->InGruppeVerschieben(sample, gruppe)) return;
  g->GruppenOrdnen(0);
  g->sorting(false);
  g->Neuzeichnen();
}

// ---- Import and export ------------------------------------------------------------------------

void Importseite::Sanduhr() { v_.app_->Sanduhr(); }
void Importseite::NormalZeiger() { v_.app_->NormalZeiger(); }

// Raises and presents the window before dropping the key state.
void Importseite::NachVorn() {
  v_.app_->ZeigeWindow();
  // Keys held when the dialog closed belong to it.
  SDL_ResetKeyboard();
}

// Reorders the groups, sorts them with true, then activates the last group button with an empty
// name.
void Importseite::GruppenNeu() {
  if (!v_.gruppen_) return;
  v_.gruppen_->GruppenOrdnen(0);
  v_.gruppen_->sorting(true);
  v_.gruppen_->AktiviereGruppe(library::kLetzterGruppenknopf, false, "");
}

// Rewinds through the view when one exists, otherwise straight through playback's SetRot(0).
void Importseite::ZumAnfang() {
  if (v_.ansicht_)
    v_.ansicht_->TaktAufNull();
  else
    v_.wg_->SetRot(0);
}

// The box is created once, on first use, and reused afterwards. Resetting gezeigt_ to -1 makes the
// next FortschrittSetzen draw, because no step equals -1.
void Importseite::FortschrittStarten(const std::string& titel) {
  Anwendung& a = *v_.app_;
  if (!v_.fortschritt_) v_.fortschritt_ = std::make_unique<dialogs::Fortschrittsbox>(a.Fenster(), &a.Fonts());
  v_.fortschritt_->Starten(titel);
  gezeigt_ = -1;
}

// The step is the clamped fraction in thousandths. 0.4567 and 0.4569 both give 456, so the second
// call is skipped; 1.3 gives 1000. SetProzent still receives the unclamped fraction.
void Importseite::FortschrittSetzen(double anteil) {
  if (!v_.fortschritt_) return;
  // The box is drawn again only when its bar moves by a tenth of a percent.
  const int stufe = static_cast<int>(std::clamp(anteil, 0.0, 1.0) * 1000.0);
  if (stufe == gezeigt_) return;
  gezeigt_ = stufe;
  v_.fortschritt_->SetProzent(anteil);
}

// False while no box has been created.
bool Importseite::FortschrittAbgebrochen() { return v_.fortschritt_ && v_.fortschritt_->Abgebrochen(); }

void Importseite::FortschrittBeenden() {
  if (v_.fortschritt_) v_.fortschritt_->Beenden();
}

// The deadline is fixed once at the start, and a negative wait counts as zero. With ms below 0 the
// loop body never runs and only the final present happens.
void Importseite::Warten(int ms) {
  // The window stays alive while a job codes: it is drawn again where uncovered, and the box's
  // Cancel takes a click; nothing else reaches the program meanwhile.
  Anwendung& a = *v_.app_;
  const uint32_t ende = SDL_GetTicks() + static_cast<uint32_t>(std::max(ms, 0));
  SDL_Event e;
  // The time left is recomputed from the deadline on each pass. Subtracting unsigned ticks keeps
  // this correct across counter wrap, and a negative result ends the loop.
  for (int warte = ms; warte >= 0; warte = static_cast<int>(ende - SDL_GetTicks())) {
    // Waits at least 1 ms so a zero remainder does not become a busy poll. A timeout with the
    // deadline still ahead waits again.
    if (SDL_WaitEventTimeout(&e, std::max(warte, 1)) == 0) {
      if (static_cast<int32_t>(ende - SDL_GetTicks()) <= 0) break;
      continue;
    }
    // Every event that arrives in time goes to the modal handler, which is how a click on the
    // box's Cancel is seen.
    v_.ModalesEreignis(e);
    if (static_cast<int32_t>(ende - SDL_GetTicks()) <= 0) break;
  }
  // Shows whatever was drawn during the wait.
  if (a.Fenster()) a.Fenster()->Present();
}

}  // namespace zelo::app
