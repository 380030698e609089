/*
 * Transport commands go to the playback state in t_.wg, either by forwarding a call or by setting
 * its fields directly. Play and loop toggles also update their button objects and, when a page or
 * view exists, redraw them. The two jumps move the red marker to bar 0 or to the bar after the
 * last audible sound.
 */
#include "playback/Transportsteuerung.h"

#include <algorithm>

#include "arrangement/Ansicht.h"
#include "arrangement/AnsichtRechnung.h"
#include "arrangement/Spuren.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Objekte.h"
#include "pages/Seitensteuerung.h"
#include "playback/Wiedergabe.h"
#include "widgets/Bildbox.h"

namespace zelo::playback {

namespace {
constexpr int kLoopKnopf = 29;
constexpr int kPlayKnopf = 37;
}  // namespace

// A song counts as playing exactly while MixLaeuft is nonzero.
bool Transportsteuerung::Spielt() { return t_.wg.MixLaeuft != 0; }
bool Transportsteuerung::LoopAn() { return t_.wg.LoopModus != 0; }

bool Transportsteuerung::ImLoop(int takt) {
  arrangement::Ansicht* av = t_.ansicht();
  return av && av->ImLoop(takt);
}

int Transportsteuerung::Spielposition() { return t_.wg.SpielTakt; }

// While stopped, the update is dropped rather than passed on.
void Transportsteuerung::PlayUpdate(int phase) {
  if (t_.wg.MixLaeuft != 0) t_.wg.PlayUpdate(phase);
}

void Transportsteuerung::SofortAus(const std::string& modus) { t_.wg.SofortAus(modus); }
void Transportsteuerung::AllStop(const std::string& grund) { t_.wg.AllStop(grund); }
void Transportsteuerung::Stop() { t_.wg.AllStop(kStopNormal); }

// Acts as a toggle. It stops a running song; otherwise it marks the play button on before starting
// playback.
void Transportsteuerung::PlayStop() {
  if (Spielt()) {
    t_.wg.AllStop(kStopNormal);
    return;
  }
  t_.objekte[kPlayKnopf].Wert = 1;
  t_.wg.PlayInit(kStopNormal);
}

void Transportsteuerung::LoopUmschalten() {
  Wiedergabe& w = t_.wg;
  // Flips between 0 and kWahr, and the button value follows as 0 or 1.
  w.LoopModus = w.LoopModus != 0 ? 0 : arrangement::kWahr;
  t_.objekte[kLoopKnopf].Wert = w.LoopModus != 0 ? 1 : 0;
  // Without a page controller or view, only the state and the button value change.
  if (pages::Seitensteuerung* s = t_.seiten()) {
    if (w.LoopModus != 0)
      s->ZeigeAktiv(kLoopKnopf);
    else
      s->Ausblenden(kLoopKnopf);
  }
  if (arrangement::Ansicht* av = t_.ansicht()) av->LinealZeichnen();
}

void Transportsteuerung::ZumAnfang() {
  // A view resets the bar itself; without one, only the marker moves to bar 0.
  if (arrangement::Ansicht* av = t_.ansicht())
    av->TaktAufNull();
  else
    t_.wg.SetRot(0);
}

void Transportsteuerung::ZumEnde() {
  // With every audible track empty, ende stays 0 and the marker lands on bar 0.
  int32_t ende = 0;
  for (int s = 0; s < arrangement::kHoerbareSpuren; ++s) {
    const arrangement::Spur& spur = t_.spuren[s];
    if (spur.Anzahl > 0) ende = std::max(ende, t_.spuren.HoerbaresEnde(s, spur.Anzahl - 1));
  }
  // Rounds up, so an end one tick past a bar boundary lands on the next bar; the result is capped
  // at the last bar.
  const int32_t takt = std::min((ende + arrangement::kTicksProTakt - 1) / arrangement::kTicksProTakt,
                                arrangement::kMaxTakte - 1);
  t_.wg.SetRot(takt);
  if (arrangement::Ansicht* av = t_.ansicht()) {
    av->HScrollUebernehmen(arrangement::ErsterTaktFuerMarker(t_.wg.ErsterTakt, takt));
    av->LinealZeichnen();
  }
}

// Ruler columns count from 1, so column 1 is ErsterTakt itself.
void Transportsteuerung::LinealKlick(int spalte) { t_.wg.SetRot(t_.wg.ErsterTakt + spalte - 1); }

void Transportsteuerung::Vorhoeren() {
  if (library::Soundgruppen* g = t_.gruppen()) t_.wg.SampleVorhoeren(g->Hauptnummer, g->SchnittAnfang, g->SchnittEnde);
}

void Transportsteuerung::SampiAus() { t_.wg.SampiAus(); }

bool Transportsteuerung::SampiSichtbar() {
  widgets::Bildbox* b = t_.sampi();
  return b && b->Sichtbar();
}

}  // namespace zelo::playback
