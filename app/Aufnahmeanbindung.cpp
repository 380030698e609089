/*
 * Forwards the recorder's requests to the parts of the running program that Verbund holds: pages,
 * playback, the track view, the store, the registration and the sample groups. Most methods are a
 * single call into a Verbund member; only the playhead offset, the stripe drawing and the file
 * size compute anything themselves. The stripe pattern is the one piece of state kept here: it is
 * made on the first Streifen call and freed with the object.
 */
#include "app/Aufnahmeanbindung.h"

#include <SDL.h>

#include <filesystem>

#include "app/Anwendung.h"
#include "app/Anbindungen.h"
#include "app/Effektanbindung.h"
#include "app/Verbund.h"
#include "arrangement/Ansicht.h"
#include "arrangement/Ansichtsteuerung.h"
#include "library/Registrierung.h"
#include "pages/Seitensteuerung.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "tools/Speichern.h"

namespace zelo::app {
namespace {

/// The stripe pattern: 16 x 40 pixels, a checkerboard of single pixels, red where column and
/// row add up to an even number, white elsewhere.
constexpr int kMusterBreite = 16, kMusterHoehe = 40;

}  // namespace

Aufnahmeanbindung::~Aufnahmeanbindung() {
  if (muster_) SDL_FreeSurface(muster_);
}

bool Aufnahmeanbindung::SeiteAktiv(int seite) { return v_.seiten_ && v_.seiten_->SeiteAktiv(seite); }
void Aufnahmeanbindung::SchalterZeigen(int element, bool an) { v_.effektanbindung_->SchalterZeigen(element, an); }
void Aufnahmeanbindung::Ausblenden(int element) { v_.Ausblenden(element); }
void Aufnahmeanbindung::AllStop(const std::string& grund) { v_.AllStop(grund); }
void Aufnahmeanbindung::PlayInit(const std::string& modus) { v_.wg_->PlayInit(modus); }
int Aufnahmeanbindung::AktTakt() { return v_.wg_->AktTakt; }
int Aufnahmeanbindung::ErsterTakt() { return v_.wg_->ErsterTakt; }
int Aufnahmeanbindung::PixelProTakt() { return v_.app_->Masse().PixelProTakt; }

// Gives the playhead's x inside the track area by taking off the view's left edge and its
// horizontal scroll. With no view or a negative playhead it gives 0. Example: fadenX_ 300, Links
// 100 and VersatzX 20 give 180.
int Aufnahmeanbindung::Fadenposition() {
  if (!v_.ansicht_ || v_.fadenX_ < 0) return 0;
  const arrangement::Spurgeometrie& g = v_.ansicht_->Geometrie();
  return v_.fadenX_ - g.Links - g.VersatzX;
}

void Aufnahmeanbindung::Sanduhr() { v_.app_->Sanduhr(); }
void Aufnahmeanbindung::NormalZeiger() { v_.app_->NormalZeiger(); }
// The text number is looked up in the program's text table before the effects side shows it; the
// title is passed on as a number.
void Aufnahmeanbindung::Meldung(int text, int titel) {
  v_.effektanbindung_->Meldung(v_.app_->Texte()[text], titel);
}
void Aufnahmeanbindung::MetronomVorbereiten() { v_.transportseite_->MetronomVorbereiten(); }
void Aufnahmeanbindung::ZugbildVerbergen() { v_.ansichtsteuerung_->ZugbildVerbergen(); }
void Aufnahmeanbindung::DateiWaehlen() { v_.speicher_->TimeEffektSave("record", 0); }

int Aufnahmeanbindung::Registrieren(const std::string& pfad, const std::string& name, const std::string& name2,
                                    int herkunft, int gruppe) {
  return v_.effektanbindung_->Registrieren(pfad, name, name2, herkunft, gruppe);
}

void Aufnahmeanbindung::SampleSetzen(int spur, int32_t tick, int sample) {
  v_.spuren_.SampleSetzen(spur, tick, sample);
  v_.spuren_.MixGeaendert = arrangement::kWahr;
}

void Aufnahmeanbindung::GruppenNeu(int sample) {
  // A kept take is shown like a stored sound: last in the user's own sounds, scrolled to.
  if (sample > 0)
    v_.effektanbindung_->NeuesSampleZeigen(sample, library::kLetzterGruppenknopf, false);
  else
    v_.importseite_->GruppenNeu();
}

void Aufnahmeanbindung::SpurNeuzeichnen(int spur) {
  if (v_.ansicht_) v_.ansicht_->SpurZeichnen(spur);
}

// Does nothing without a window, a track view or a valid geometry. If the pattern surface can't be
// made, it also returns and tries again on the next call.
void Aufnahmeanbindung::Streifen(int spur, int x, int breite, int spalte) {
  platform::Window* fenster = v_.app_->Fenster();
  if (!fenster || !v_.ansicht_) return;
  const arrangement::Spurgeometrie& g = v_.ansicht_->Geometrie();
  if (!g.Gueltig()) return;
  if (!muster_) {
    muster_ = platform::NewSurface(kMusterBreite, kMusterHoehe);
    if (!muster_) return;
    for (int r = 0; r < kMusterHoehe; ++r)
      for (int c = 0; c < kMusterBreite; ++c)
        platform::FillRect(muster_, {c, r, 1, 1}, (c + r) % 2 == 0 ? 0xFFFF0000u : 0xFFFFFFFFu);
  }
  // Across, the screen place is the view's left edge plus its scroll plus x; down, it is the
  // track's top row plus the vertical scroll. The copy takes at most the columns left in the
  // pattern from `spalte` on, and at most 40 rows. Example: spalte 10 and breite 12 copy 6
  // columns.
  const int sx = g.Links + g.VersatzX + x, sy = g.ZeileOben(spur) + g.VersatzY;
  const int h = std::min(g.Zeilenhoehe, kMusterHoehe);
  platform::BitBlt(fenster->Back(), sx, sy, std::min(breite, kMusterBreite - spalte), h, muster_, spalte, 0,
                   platform::Rop::SrcCopy);
  fenster->Invalidate({sx, sy, breite, h});
}

// The error_code overload is used, so a missing or unreadable file gives -1 instead of throwing.
int64_t Aufnahmeanbindung::Dateigroesse(const std::string& pfad) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(pfad, ec);
  return ec ? -1 : static_cast<int64_t>(n);
}

void Aufnahmeanbindung::Effektstop() { v_.Effektstop("immer"); }

}  // namespace zelo::app
