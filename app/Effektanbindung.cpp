/*
 * Serves the effects unit and the sound-tool store by forwarding to the pages, graphic effects,
 * time stretcher, tools, store, sample groups and registration that Verbund holds. Parts that
 * Verbund may lack (pages, stretcher, groups, disk menu) are checked first and give a neutral
 * answer: false, an empty text or null. Seitenbild links the element table to the page slots, and
 * TastaturEinrichten uses it to hand the keyboard widget its picture.
 */
#include "app/Effektanbindung.h"

#include "app/Anwendung.h"
#include "app/Verbund.h"
#include "arrangement/Mixverwaltung.h"
#include "library/Registrierung.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "tools/Aufnahme.h"
#include "tools/Zeitdehnung.h"
#include "platform/Dialogs.h"
#include "widgets/Grafik_FX.h"

namespace zelo::app {

bool Effektanbindung::SeiteAktiv(int seite) { return v_.seiten_ && v_.seiten_->SeiteAktiv(seite); }

void Effektanbindung::SchalterZeigen(int element, bool an) {
  pages::Seitensteuerung* s = v_.seiten_.get();
  // Only an element whose Seiten bits share at least one bit with the control's Seitenmenge is
  // redrawn; any other is left untouched.
  if (!s || (v_.app_->Objekte()[element].Seiten & s->Seitenmenge) == 0) return;
  if (an)
    s->ZeigeAktiv(element);
  else
    s->ZeigeNormal(element);
}

int Effektanbindung::GedrueckteTaste() { return v_.fx_->TastaturGetWert(); }
void Effektanbindung::BlendFertig() {
  if (v_.seiten_) v_.seiten_->BlendFertig();
}
void Effektanbindung::Sanduhr() { v_.app_->Sanduhr(); }
void Effektanbindung::NormalZeiger() { v_.app_->NormalZeiger(); }
bool Effektanbindung::StretchKlingt() { return v_.zeitdehnung_ && v_.zeitdehnung_->Klingt(); }
void Effektanbindung::StretchKlingtAus() {
  if (v_.zeitdehnung_) v_.zeitdehnung_->KlingtAus();
}
bool Effektanbindung::KonvertierungLaeuft() { return v_.zeitdehnung_ && v_.zeitdehnung_->StapelLaeuft; }
bool Effektanbindung::StretchModus() { return v_.Aktionen().werkzeuge.StretchModus(); }
void Effektanbindung::StretchModusAus() { v_.Aktionen().werkzeuge.StretchModusAus(); }
void Effektanbindung::AllStop(const std::string& grund) { v_.AllStop(grund); }
void Effektanbindung::Speichern(int quelle, const std::string& name) {
  v_.speicher_->TimeEffektSave("effekt", quelle, name);
}

std::string Effektanbindung::Mixdateiname() { return v_.disk_ ? v_.disk_->Mixname : std::string(); }
std::string Effektanbindung::Arbeitsordner() { return v_.app_->Ordner().Arbeitsordner; }
const library::Gruppenordnung* Effektanbindung::Ordnung() { return v_.gruppen_ ? &v_.gruppen_->Ordnung : nullptr; }

void Effektanbindung::NeuesSampleZeigen(int sample, int gruppenknopf) { NeuesSampleZeigen(sample, gruppenknopf, true); }

// Reorders the groups, turns sorting off, and makes `sample` the main entry with an empty cut
// range and highlighting. Then, for a button number above 0, it activates that group; 0 or less
// leaves the current group shown.
void Effektanbindung::NeuesSampleZeigen(int sample, int gruppenknopf, bool umschalt) {
  library::Soundgruppen* g = v_.gruppen_.get();
  if (!g) return;
  g->GruppenOrdnen(0);
  g->sorting(false);
  g->Hauptnummer = static_cast<int16_t>(sample);
  g->SchnittAnfang = g->SchnittEnde = 0;
  g->Hervorhebung = true;
  if (gruppenknopf > 0) g->AktiviereGruppe(gruppenknopf, umschalt, "save");
}

void Effektanbindung::Aufnahme(const std::string& pfad, const std::string& name, const std::string& name2) {
  v_.aufnahme_->Datei(pfad, name, name2);
}

void Effektanbindung::Meldung(const std::string& text, int titel) {
  Anwendung& a = *v_.app_;
  a.Dialoge().MessageBox({text, a.Texte()[titel], platform::Buttons::OK, platform::Icon::Exclamation, 1});
}

std::string Effektanbindung::Text(int n) { return v_.app_->Texte()[n]; }

int Effektanbindung::Registrieren(const std::string& pfad, const std::string& name, const std::string& name2,
                                  int herkunft, int gruppe) {
  return library::SampleRegistrieren(*v_.registrierung_, pfad, name, name2, herkunft, gruppe);
}

SDL_Surface* Effektanbindung::Seitenbild(int element) {
  if (!v_.app_->Fenster() || !v_.seiten_) return nullptr;
  const auto& slots = v_.seiten_->Slots();
  // The element's Ebene picks the slot. A negative Ebene turns into a huge size_t and, like any
  // index past the end, gives null.
  const size_t ebene = static_cast<size_t>(v_.app_->Objekte()[element].Ebene);
  return ebene < slots.size() ? slots[ebene].dc : nullptr;
}

void Effektanbindung::TastaturEinrichten(int element) {
  Anwendung& a = *v_.app_;
  platform::Window* f = a.Fenster();
  SDL_Surface* bild = Seitenbild(element);
  if (!bild) return;
  const pages::ObjektStruct& e = a.Objekte()[element];
  // The widget's screen place adds the layout offset to the element's position, and its source and
  // active corners come from the element. After the page picture, the window's back buffer fills
  // both of the next surface arguments.
  v_.fx_->TastaturInit(e.X + a.Layout().VersatzX, e.Y + a.Layout().VersatzY, e.QuelleX, e.QuelleY, e.AktivX, e.AktivY,
                       static_cast<int16_t>(a.Layout().Skalierung), bild, f->Back(), f->Back(), f, 12);
}

}  // namespace zelo::app
