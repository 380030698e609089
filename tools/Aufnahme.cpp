#include "tools/Aufnahme.h"

#include <algorithm>
#include <cstdlib>

#include "arrangement/Spuren.h"
#include "pages/Objekte.h"
#include "platform/Engine.h"

namespace zelo::tools {
namespace {

/// The recorder's messages: text and title in the text table.
struct Meldungstext {
  int text, titel;
};
constexpr Meldungstext kDuplex{255, 256}, kKeineAufnahme{12, 13}, kProblem{14, 15};
/// ARecTest's answer for a recording that works with a limitation.
constexpr int32_t kMitEinschraenkung = 1;
/// Takes of fewer bytes hold no sound worth keeping (a WAV header and a few frames).
constexpr int64_t kKleinsteAufnahme = 8001;

}  // namespace

void Aufnahme::Umschalten() {
  if (objekte_[kAufnahmeKnopf].Wert != 0 && Aufnahmeflag == 0)
    Starten();
  else if (Aufnahmeflag != 0)
    seite_.AllStop("Normal");  // its stop routine ends the take
}

void Aufnahme::Starten() {
  seite_.AllStop("Normal");
  if (seite_.SeiteAktiv(pages::Matrix) && Aufnahmespur != 16) {
    // The generator records to the special last track.
    objekte_[kSpurknopfErster + Aufnahmespur].Wert = 0;
    seite_.SchalterZeigen(kSpurknopfErster + Aufnahmespur, false);
    Aufnahmespur = 16;
    objekte_[kSpurknopf16].Wert = 1;
    seite_.SchalterZeigen(kSpurknopf16, true);
  }
  seite_.MetronomVorbereiten();
  if (!seite_.SeiteAktiv(pages::Matrix)) {
    objekte_[kPlayKnopf].Wert = 1;
    seite_.SchalterZeigen(kPlayKnopf, true);
  }
  Pfad.clear();
  seite_.DateiWaehlen();
  seite_.Sanduhr();
  seite_.ZugbildVerbergen();
  const int32_t r = Pfad.empty() ? 0 : engine_.ARecTest(Pfad);
  if (r == kMitEinschraenkung && !duplexGewarnt_) {
    duplexGewarnt_ = true;
    seite_.Meldung(kDuplex.text, kDuplex.titel);
  }
  if (r != 0) {
    gemeldet_ = false;
    Aufnahmeflag = 1;
    seite_.PlayInit("RecMode");
    Starttakt = seite_.AktTakt();
    // A width beyond the playhead: the next tick repaints the row and the stripe starts there.
    Fortschrittsbreite = 0;
    RecZeichne(-((Starttakt - seite_.ErsterTakt()) * seite_.PixelProTakt() + 1));
  } else {
    seite_.Meldung(kKeineAufnahme.text, kKeineAufnahme.titel);
    engine_.ARecStop();
    Aufnahmeflag = 0;
    objekte_[kAufnahmeKnopf].Wert = 0;
    seite_.SchalterZeigen(kAufnahmeKnopf, false);
    objekte_[kPlayKnopf].Wert = 0;
    seite_.SchalterZeigen(kPlayKnopf, false);
  }
  seite_.NormalZeiger();
}

void Aufnahme::Datei(const std::string& pfad, const std::string& name, const std::string& name2) {
  Pfad = pfad;
  Name = name;
  Name2 = name2;
}

void Aufnahme::Beenden() {
  if (Aufnahmeflag == 0) return;
  seite_.Sanduhr();
  // A problem the engine reported through ARecTimer made the main loop stop and tell the user
  // itself: it is not told twice.
  const bool schonGesehen = (engine_.ARecTimer() & kAufnahmeProblem) != 0;
  const int32_t flags = engine_.ARecStop();
  if ((flags & kAufnahmeProblem) && !gemeldet_ && !schonGesehen) seite_.Meldung(kProblem.text, kProblem.titel);
  objekte_[kAufnahmeKnopf].Wert = 0;
  seite_.SchalterZeigen(kAufnahmeKnopf, false);
  if (seite_.Dateigroesse(Pfad) >= kKleinsteAufnahme) {
    const int n = seite_.Registrieren(Pfad, Name, Name2, 0, 10);  // an own sound (group 10)
    if (n > 0) seite_.SampleSetzen(Aufnahmespur, Starttakt * arrangement::kTicksProTakt, n);
    seite_.GruppenNeu(n > 0 ? n : 0);
  }
  Aufnahmeflag = 0;
  Fortschrittsbreite = 0;
  seite_.SpurNeuzeichnen(Aufnahmespur);
  engine_.REffekt("RecMode", 0);
  seite_.Effektstop();
  seite_.NormalZeiger();
}

void Aufnahme::SpurWaehlen(int spur) {
  if (spur < 0 || spur > 16) return;
  // The running take is stopped and stored on its old track first.
  if (Aufnahmeflag != 0) seite_.AllStop("Normal");
  Aufnahmespur = spur;
}

void Aufnahme::RecZeichne(int position) {
  if (position < 1 || position < Fortschrittsbreite) {
    if (Fortschrittsbreite > 0) seite_.SpurNeuzeichnen(Aufnahmespur);
    Fortschrittsbreite = std::abs(position);
    return;
  }
  // Pieces of at most 12 pixels; the pattern's column follows the width's parity, so the
  // checkerboard runs on without a seam.
  constexpr int kStreifenStueck = 12;
  for (int stueck = kStreifenStueck; stueck == kStreifenStueck && Fortschrittsbreite < position;) {
    stueck = std::min(kStreifenStueck, position - Fortschrittsbreite);
    seite_.Streifen(Aufnahmespur, Fortschrittsbreite, stueck, Fortschrittsbreite % 2 != 0 ? 1 : 2);
    Fortschrittsbreite += stueck;
  }
}

}  // namespace zelo::tools
