/*
 * Gives the sound generator the program's side of its matrix page: page and switch drawing
 * borrowed from Effektanbindung, the LED rows of the graphic-effects matrix, menus placed under an
 * element, folders, the pointer and the sample groups. Text and LED writes take effect only while
 * the Matrix page is active.
 */
#include "app/Generatoranbindung.h"

#include "app/Anwendung.h"
#include "app/Effektanbindung.h"
#include "app/Verbund.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "platform/Dialogs.h"
#include "widgets/Grafik_FX.h"

namespace zelo::app {
namespace {

/// The sound-group button that shows the generator's sounds.
constexpr int kGeneratorGruppe = 53;

}  // namespace

// The page and its switches are drawn as the effects unit draws its own.
bool Generatoranbindung::SeiteAktiv(int seite) { return v_.effektanbindung_->SeiteAktiv(seite); }
void Generatoranbindung::Zeigen(int element, bool an) { v_.effektanbindung_->SchalterZeigen(element, an); }

void Generatoranbindung::Textanzeige(const std::string& ziel, const std::string& text) {
  if (v_.seiten_ && v_.seiten_->SeiteAktiv(pages::Matrix)) v_.seiten_->Textanzeige(ziel, text);
}

// The generator's row type and the widget's row type differ, so rows are copied one by one, for as
// many rows as the widget's type holds.
void Generatoranbindung::LedsSetzen(const tools::Musterworte& worte) {
  if (!SeiteAktiv(pages::Matrix)) return;
  widgets::Zeilenworte z{};
  for (size_t r = 0; r < z.size(); ++r) z[r] = worte[r];
  v_.fx_->MatrixSetLeds(z);
}

tools::Musterworte Generatoranbindung::LedsLesen() {
  widgets::Zeilenworte z{};
  v_.fx_->MatrixGetLeds(z);
  tools::Musterworte w{};
  for (size_t r = 0; r < z.size(); ++r) w[r] = z[r];
  return w;
}

// The menu opens below the element, at its left edge and its bottom edge plus the layout offset.
// Example: Y 100, Hoehe 20 and VersatzY 10 put the menu at y 130.
int Generatoranbindung::MenueZeigen(const std::vector<platform::MenuItem>& eintraege, int element) {
  Anwendung& a = *v_.app_;
  const pages::ObjektStruct& e = a.Objekte()[element];
  return a.Dialoge().PopupMenu(eintraege, e.X + a.Layout().VersatzX, e.Y + e.Hoehe + a.Layout().VersatzY);
}

std::string Generatoranbindung::Datenordner() { return v_.app_->Ordner().Datenordner; }
std::string Generatoranbindung::Quellordner() { return v_.app_->Ordner().Quellordner; }
void Generatoranbindung::Sanduhr() { v_.app_->Sanduhr(); }
void Generatoranbindung::NormalZeiger() { v_.app_->NormalZeiger(); }
void Generatoranbindung::AllStop(const std::string& grund) { v_.AllStop(grund); }
void Generatoranbindung::BlendFertig() {
  if (v_.seiten_) v_.seiten_->BlendFertig();
}
void Generatoranbindung::MarkierungenLoeschen() {
  if (v_.gruppen_) v_.gruppen_->AuswahlLoeschen();
}

void Generatoranbindung::NeuenKlangZeigen() {
  Anwendung& a = *v_.app_;
  pages::Objekte& o = a.Objekte();
  // The generator's page and button go out; the new sound is shown in its group.
  o[11].Wert = 0;
  if (v_.gruppen_) v_.gruppen_->AktiviereGruppe(kGeneratorGruppe, true, "save");
  // The switch back to the scene "Hauptbild" happens only while the Matrix page is still active.
  if (v_.seiten_ && v_.seiten_->SeiteAktiv(pages::Matrix)) v_.seiten_->SzeneAktivieren("Hauptbild", 2);
}

std::string Generatoranbindung::SampleName(int sample) {
  return v_.gruppen_ ? v_.gruppen_->SampleNameVoll(sample) : std::string();
}

void Generatoranbindung::MatrixEinrichten(int element) {
  Anwendung& a = *v_.app_;
  platform::Window* f = a.Fenster();
  SDL_Surface* bild = v_.effektanbindung_->Seitenbild(element);
  if (!bild) return;
  const pages::ObjektStruct& e = a.Objekte()[element];
  // Unlike the keyboard set-up, the element's X and Y go in without the layout offset, and the
  // active corner is passed twice.
  v_.fx_->MatrixInit(e.X, e.Y, e.QuelleX, e.QuelleY, e.AktivX, e.AktivY, e.AktivX, e.AktivY,
                     static_cast<int16_t>(a.Layout().Skalierung), bild, f->Back(), f->Back(), f, 21, 22);
}

}  // namespace zelo::app
