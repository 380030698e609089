/*
 * Serves the time stretcher's Stretchseite by forwarding each call to the Verbund's pages, effect
 * binding, application, sample groups or store, or by reading SDL's mouse and keyboard state
 * directly. Checks against pages or groups not yet built turn those calls into nothing, false or
 * an empty list.
 */
#include "app/Stretchanbindung.h"

#include <SDL.h>

#include "app/Anwendung.h"
#include "app/Effektanbindung.h"
#include "app/Verbund.h"
#include "dialogs/ImGuiKleindialoge.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "platform/Dialogs.h"
#include "tools/Speichern.h"

namespace zelo::app {

// False while the pages are not built.
bool Stretchanbindung::SeiteAktiv(int seite) { return v_.seiten_ && v_.seiten_->SeiteAktiv(seite); }

void Stretchanbindung::SeiteZeigen(int zustand) {
  if (v_.seiten_) v_.seiten_->SzeneAktivieren("TimeStretchbild", zustand);
}

void Stretchanbindung::SchalterZeigen(int element, bool an) { v_.effektanbindung_->SchalterZeigen(element, an); }
void Stretchanbindung::ReglerSetzen(int element, int32_t wert) { v_.ReglerSetzen(element, wert); }

// Clears the original and target tempo texts, and only while the time-stretch page is shown.
void Stretchanbindung::AnzeigenErneuern() {
  if (!v_.seiten_ || !v_.seiten_->SeiteAktiv(pages::Timestretch)) return;
  v_.seiten_->Textanzeige("TimeStretchOrginal", "");
  v_.seiten_->Textanzeige("TimeStretchZiel", "");
}

void Stretchanbindung::Sanduhr() { v_.app_->Sanduhr(); }
void Stretchanbindung::NormalZeiger() { v_.app_->NormalZeiger(); }
void Stretchanbindung::AllStop(const std::string& grund) { v_.AllStop(grund); }
void Stretchanbindung::Meldung(const std::string& text, int titel) { v_.effektanbindung_->Meldung(text, titel); }

// The box's default is its first button, and the result is true only for Yes.
bool Stretchanbindung::Frage(const std::string& text, int titel) {
  Anwendung& a = *v_.app_;
  return a.Dialoge().MessageBox({text, a.Texte()[titel], platform::Buttons::YesNo, platform::Icon::Question, 1}) ==
         platform::Answer::Yes;
}

std::string Stretchanbindung::Text(int n) { return v_.app_->Texte()[n]; }

// felder is passed on by reference for the box to fill; the result is the box's own.
bool Stretchanbindung::Tempodialog(dialogs::Eingabefelder& felder) {
  Anwendung& a = *v_.app_;
  if (!a.ImGuiDialoge()) return false;  // the dialog needs the real window
  dialogs::ImGuiKleindialoge kleine(*a.ImGuiDialoge());
  return kleine.Eingabebox(felder);
}

bool Stretchanbindung::Mehrfachauswahl() { return v_.gruppen_ && v_.gruppen_->AuswahlAktiv && v_.gruppen_->HatMarkierte(); }

// One entry per group button: its sample when marked, 0 otherwise, and buttons past the end of the
// mark list count as unmarked. Three buttons with marks {0, 1} give {0, sample of button 1, 0}.
// The selection is cleared afterwards.
std::vector<int> Stretchanbindung::MarkierteNehmen() {
  std::vector<int> samples;
  library::Soundgruppen* g = v_.gruppen_.get();
  if (!g) return samples;
  const auto& knoepfe = g->Knopfliste();
  for (size_t i = 0; i < knoepfe.size(); ++i)
    samples.push_back(i < g->Auswahlmarke.size() && g->Auswahlmarke[i] != 0 ? knoepfe[i].Sample : 0);
  g->AuswahlLoeschen();
  return samples;
}

void Stretchanbindung::GruppeZeigen(int gruppenknopf) {
  if (v_.gruppen_) v_.gruppen_->AktiviereGruppe(gruppenknopf, true, "save");
}

// Reads the button state of the last event pump; nothing is pumped here.
bool Stretchanbindung::MausLinksGehalten() { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }

// SDL_PumpEvents runs first, so the key state includes presses since the last pump.
bool Stretchanbindung::EscapeGehalten() {
  SDL_PumpEvents();
  const Uint8* tasten = SDL_GetKeyboardState(nullptr);
  return tasten && tasten[SDL_SCANCODE_ESCAPE] != 0;
}

// Drops queued key events, so keys pressed meanwhile do not reach the pages later.
void Stretchanbindung::TastenLeeren() { SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP); }

std::string Stretchanbindung::Metronomdatei() { return v_.app_->Ordner().Datenordner + "metro.zub"; }

void Stretchanbindung::Speichern(int quelle) { v_.speicher_->TimeEffektSave("time", quelle); }

}  // namespace zelo::app
