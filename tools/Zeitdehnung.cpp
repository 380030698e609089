/*
 * Runs the time-stretch page: it guesses a sample's tempo from its byte length, keeps a
 * source/target tempo pair within limits, and converts that pair to and from the two sliders and
 * the tempo dialog. StretchLaden estimates the pair through Wav2Bpm and starts StretchPlay, which
 * sends the pair to the engine and loads or replays the sample. Slider moves come through
 * ReglerBewegt. Speichern either stores the current sample or fills Stapelliste for
 * KonvertAbfrage, which handles one marked sample per call. Umwandlung converts imported samples,
 * asking once and keeping the answer in Konvertierzustand (0 not asked, 1 convert, 2 declined, 3
 * stopped).
 */
#include "tools/Zeitdehnung.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "dialogs/Kleindialoge.h"
#include "library/Container.h"
#include "library/Katalog.h"
#include "pages/Objekte.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "tools/Effekteinheit.h"
#include "widgets/Runden.h"

namespace zelo::tools {
namespace {

using widgets::Runde;

// The tempo slider runs 0..kReglerMax over the ratio 0.5..1.5, and kReglerMitte is the target
// slider's neutral place.
constexpr int32_t kReglerMax = 32767;
constexpr int32_t kReglerMitte = 16384;
constexpr int32_t kTempoMin = 70, kTempoMax = 280;
/// "KonvertMode" 3: the engine loads without playing, for the render that follows.
constexpr int32_t kKonvertLeise = 3;
/// RWaveLaden's mode that plays the loaded sound again.
constexpr int32_t kNochmal = 123;
/// The estimate's window: lengths are halved or doubled into one beat's worth at 90 to 180.
constexpr int64_t kFensterUnten = 58800, kFensterOben = 117599;
// Lengths between 58,600 and 58,799 neither double nor halve, so they leave the loop just below
// the window.
constexpr int64_t kVerdoppelnUnter = 58600, kHalbierenUeber = 117499;
constexpr int kHoechstensSchritte = 1024;

// Texts of the page.
constexpr int kTextDialog = 194, kTextQuelle = 195, kTextZiel = 196, kTextOK = 197, kTextAbbrechen = 198;
constexpr int kTextStapelEnde = 262, kTitelStapel = 260, kTextStapelFrage = 261;
constexpr int kTextUmwandeln1 = 263, kTextUmwandeln2 = 264, kTextUmwandeln3 = 265, kTextUmwandelnStop = 267;

/// Both tempi within 70..280 and their ratio within 0.5..1.5: with the target at 70 half of
/// it would leave the range, so the source's lower limit is never below 70.
Tempopaar Begrenzt(Tempopaar p) {
  // Example: a target of 300 becomes 280, and the source is then held within max(70,
  // 140)..min(280, 420), that is 140..280.
  p.ziel = std::clamp(p.ziel, kTempoMin, kTempoMax);
  p.quelle = std::clamp(p.quelle, std::max(kTempoMin, Runde(0.5 * p.ziel)), std::min(kTempoMax, Runde(1.5 * p.ziel)));
  return p;
}

}  // namespace

// ---- Tempo arithmetic ----------------------------------------------------------------------

int32_t TempoAusLaenge(int64_t bytes) {
  // Lengths under 100 bytes, including the 0 that Laenge gives for an unknown place, fall back to
  // the library tempo.
  if (bytes < 100) return kBibliothekstempo;
  int64_t d = bytes;
  for (int i = 0; i < kHoechstensSchritte && (d < kFensterUnten || d > kFensterOben); ++i) {
    if (d < kVerdoppelnUnter)
      d *= 2;
    else if (d > kHalbierenUeber)
      d = Runde(static_cast<double>(d) / 2);
    else
      break;  // 58,600 to 58,799 stays as it is
  }
  // Lengths between 75,400 and 75,800 would give about 139.6 to 140.4 and are reported as the
  // library tempo instead.
  if (d < kVerdoppelnUnter || (d > 75400 && d < 75800)) return kBibliothekstempo;
  // Example: 100,000 bytes is already in the window, so 44100 / 100000 x 240 + 0.2 = 106.04,
  // truncated to 106. 30,000 bytes doubles to 60,000 and gives 176.
  return static_cast<int32_t>(44100.0 / static_cast<double>(d) * 240 + 0.2);
}

// The target starts at the library tempo and moves only as far as the 0.5..1.5 ratio needs. For
// example, a source of 250 above 1.5 times it gets a target of Runde(250 / 1.5) = 167.
Tempopaar PaarZumTempo(int32_t tempo) {
  Tempopaar p;
  p.quelle = std::clamp(tempo, kTempoMin, kTempoMax);
  p.ziel = kBibliothekstempo;
  if (p.quelle > 1.5 * p.ziel) p.ziel = Runde(p.quelle / 1.5);
  if (0.5 * p.ziel > p.quelle) p.ziel = Runde(p.quelle / 2.0);
  return p;
}

// Maps the ratio source/target from 0.5..1.5 onto 0..kReglerMax, with equal tempi at about 16384.
// Callers show kReglerMax minus this value.
int32_t TempoReglerStellung(const Tempopaar& p) {
  if (p.ziel == 0) return 0;
  return std::clamp(Runde((static_cast<double>(p.quelle) / p.ziel - 0.5) * kReglerMax), 0, kReglerMax);
}

Tempopaar NachTempoRegler(Tempopaar p, int32_t wert) {
  // Inverts the mirrored position: for a slider showing kReglerMax − s, (kReglerMax − wert) /
  // kReglerMax is s / kReglerMax, so the source comes back as target x ratio.
  p.quelle = Runde(p.ziel * (static_cast<double>(kReglerMax - wert) / kReglerMax + 0.5));
  return p;
}

// The left half lowers the target to as little as two thirds of the source, and the right half
// raises it up to double. With a source of 120, 0 gives 80 and 32767 gives 240.
Tempopaar NachZielRegler(Tempopaar p, int32_t wert) {
  const double mitte = 16383.5;
  if (wert < mitte)
    p.ziel = Runde(p.quelle - p.quelle * ((mitte - wert) / mitte) / 3);
  else
    p.ziel = Runde(p.quelle * ((wert - mitte) / mitte + 1));
  return p;
}

// Reads the leading number the way strtod would, after spaces or tabs: "120bpm" gives 120, "abc"
// gives 0. A non-finite result also gives 0.
double ZahlAmAnfang(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t anfang = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool ziffern = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ziffern = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ziffern = true;
  }
  if (!ziffern) return 0;
  // An exponent counts only when a digit follows the "e", so "1e" reads as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      i = j;
    }
  }
  // Only the scanned prefix reaches strtod, so trailing text never changes the value.
  const double v = std::strtod(text.substr(anfang, i - anfang).c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

Tempopaar NachDialog(const std::string& quelle, const std::string& ziel) {
  Tempopaar p;
  // Each box is read from its first six characters only, and the pair is then clamped by Begrenzt.
  p.ziel = Runde(ZahlAmAnfang(ziel.substr(0, 6)));
  p.quelle = Runde(ZahlAmAnfang(quelle.substr(0, 6)));
  return Begrenzt(p);
}

int32_t StretchReglerWert(const Tempopaar& p) {
  // The source scaled against the target around the middle: 120 over 120 gives 16384, and 60 over
  // 120 gives 8192.
  return p.ziel == 0 ? kReglerMitte : Runde(static_cast<double>(p.quelle) * kReglerMitte / p.ziel);
}

// ---- The page ------------------------------------------------------------------------------

void Zeitdehnung::Senden(const std::string& name, int32_t wert) { t_.engine.REffekt(name, wert); }

void Zeitdehnung::StretchReglerSenden() {
  Senden("StretchRegler", StretchReglerWert(Tempo));
  // The render lands on whole beats of the target tempo (see the engine's stretcher).
  Senden("StretchZiel", Tempo.ziel);
}

bool Zeitdehnung::Klingt() {
  // Spielt is cleared once the engine reports the wave has finished; it is never set again here.
  if (Spielt && t_.engine.RWaveLaeuft() == 0) Spielt = false;
  return Spielt;
}

int64_t Zeitdehnung::Laenge(int sample) {
  const library::Katalog& k = t_.katalog;
  if (!k.IstNummer(sample)) return 0;
  const auto n = static_cast<size_t>(sample);
  const int16_t ort = k.SampleOrt[n];
  // Container places ask the engine. Any other place gives 0, which the estimate turns into the
  // library tempo.
  if (ort == library::kOrtEigeneDatei) return t_.engine.AWaveDauer(k.SampleDatei[n]);
  constexpr int16_t kContainerOrte[] = {library::kOrtPartnerCache, library::kOrtCache,       library::kOrtContainerA,
                                        library::kOrtContainerB,   library::kOrtContainerC,   library::kOrtHauptcontainer,
                                        library::kOrtContainerD};
  if (std::find(std::begin(kContainerOrte), std::end(kContainerOrte), ort) == std::end(kContainerOrte)) return 0;
  // The engine knows a container sample's length once it has played it; before that the
  // catalogue's size is the same figure.
  const int64_t d = t_.engine.BWaveDauer(t_.container.FuerOrt(ort), k.SampleOffset[n], 0);
  // The catalogue size is rounded down to whole 4-byte frames, so 1003 gives 1000.
  return d > 0 ? d : k.SampleGroesse[n] / 4 * 4;
}

int32_t Zeitdehnung::Wav2Bpm(int sample) {
  const int32_t tempo = TempoAusLaenge(Laenge(sample));
  Tempo = PaarZumTempo(tempo);
  // The slider object is updated even when the page is hidden, so the page shows it later. The
  // target slider is centred only while the page is shown.
  t_.objekte[kStretchTempoRegler].Wert = kReglerMax - TempoReglerStellung(Tempo);
  if (t_.seite.SeiteAktiv(pages::Timestretch)) {
    t_.seite.ReglerSetzen(kStretchTempoRegler, kReglerMax - TempoReglerStellung(Tempo));
    t_.seite.ReglerSetzen(kStretchZielRegler, kReglerMitte);
    t_.seite.AnzeigenErneuern();
  }
  return tempo;
}

// "metro" only starts the metronome. Any other mode stops the effects, sends the pair and loop
// state, and plays. "neu", or a sample not loaded yet, loads through the effects unit, while other
// modes replay the loaded sound.
void Zeitdehnung::StretchPlay(const std::string& modus) {
  t_.seite.Sanduhr();
  pages::Objekte& o = t_.objekte;
  if (!platform::EqualsNoCase(modus, "metro")) {
    t_.effekte.Effektstop("immer");
    StretchReglerSenden();
    if (LoopErzwungen) {
      o[kStretchLoop].Wert = 1;
      t_.seite.SchalterZeigen(kStretchLoop, true);
    }
    Senden("LoopMode", o[kStretchLoop].Wert != 0 ? 1 : 0);
    Senden("StretchMode", 1);
    Modus = true;
    if (!platform::EqualsNoCase(modus, "neu") && Geladen) {
      t_.engine.RWaveLaden("", kNochmal, nullptr, 0, 0);
    } else {
      t_.effekte.LadeEffekt(Stretchsample);
      Geladen = true;
    }
    Spielt = true;
  }
  if (o[kStretchMetro].Wert != 0) {
    // The metronome file is copied to temp once per object, and later starts only send the target
    // tempo.
    if (!MetroGeladen) {
      t_.engine.RWavToTemp(t_.seite.Metronomdatei(), t_.engine.AGetString(2), 0, nullptr, 0, 0, 0);
      MetroGeladen = true;
    }
    Senden("MetroStart", Tempo.ziel);
  }
  t_.seite.NormalZeiger();
}

void Zeitdehnung::StretchLaden(int sample) {
  if (!t_.katalog.Belegt(sample)) return;
  // A multiple selection in the library at load time makes the next store a batch.
  Stapel = t_.seite.Mehrfachauswahl();
  Stretchsample = sample;
  Wav2Bpm(sample);
  const auto n = static_cast<size_t>(sample);
  Anzeigename = t_.katalog.SampleName[n] + " " + t_.katalog.SampleName2[n];
  if (t_.seite.SeiteAktiv(pages::Timestretch)) {
    t_.seite.AnzeigenErneuern();
  } else {
    // The hidden page is told which tool to show before it is opened.
    t_.objekte[kStretchWerkzeug].Wert = 1;
    t_.seite.SeiteZeigen(0);
  }
  StretchPlay("neu");
}

void Zeitdehnung::StretchStarten() { Stapel = false; }

void Zeitdehnung::StretchAktion(int element) {
  pages::Objekte& o = t_.objekte;
  switch (element) {
    case kQuellAnzeige:
    case kZielAnzeige: Tempodialog(element); break;
    case kStretchLoop:
      // Switching loop on forces looping on later plays and restarts the current sample. Switching
      // it off stops playing.
      if (o[kStretchLoop].Wert != 0) {
        LoopErzwungen = true;
        if (Stretchsample > 0) StretchPlay("alt");
      } else {
        t_.effekte.Effektstop("immer");
        Senden("LoopMode", 0);
        LoopErzwungen = false;
      }
      break;
    case kStretchMetro:
      if (o[kStretchMetro].Wert != 0)
        StretchPlay("metro");
      else
        Senden("MetroStop", 0);
      break;
    case kStretchSpeichern: Speichern(); break;
    default: break;
  }
}

void Zeitdehnung::ReglerBewegt(int element, int32_t wert) {
  if (element == kStretchTempoRegler) {
    // Moving one slider re-centres the other on screen; Tempo keeps the combined result.
    t_.seite.ReglerSetzen(kStretchZielRegler, kReglerMitte);
    Tempo = NachTempoRegler(Tempo, wert);
  } else if (element == kStretchZielRegler) {
    t_.seite.ReglerSetzen(kStretchTempoRegler, kReglerMitte);
    Tempo = NachZielRegler(Tempo, wert);
  } else {
    return;
  }
  t_.seite.AnzeigenErneuern();
  if (!Klingt() && Stretchsample > 0) StretchPlay("alt");
  StretchReglerSenden();
}

void Zeitdehnung::Tempodialog(int anzeige) {
  // Playing is stopped before the dialog opens. A cancelled dialog leaves Tempo as it was.
  t_.seite.AllStop("Normal");
  dialogs::Eingabefelder f;
  f.Ueberschrift = t_.seite.Text(kTextDialog);
  f.Label1 = t_.seite.Text(kTextQuelle);
  f.Feld1 = std::to_string(Tempo.quelle);
  f.Label2 = t_.seite.Text(kTextZiel);
  f.Feld2 = std::to_string(Tempo.ziel);
  // The keyboard goes to the box of the display that was clicked.
  f.Fokusfeld = anzeige == kZielAnzeige ? 2 : 1;
  f.OK = t_.seite.Text(kTextOK);
  f.Abbrechen = t_.seite.Text(kTextAbbrechen);
  if (!t_.seite.Tempodialog(f)) return;
  Tempo = NachDialog(f.Feld1, f.Feld2);
  t_.seite.AnzeigenErneuern();
  t_.seite.ReglerSetzen(kStretchTempoRegler, kReglerMax - TempoReglerStellung(Tempo));
  t_.seite.ReglerSetzen(kStretchZielRegler, kReglerMitte);
  StretchReglerSenden();
}

void Zeitdehnung::Speichern() {
  t_.seite.AllStop("Normal");
  const std::vector<int> markiert = t_.seite.MarkierteNehmen();
  // Marks beyond the list's size are dropped, and empty places stay 0 for KonvertAbfrage to skip.
  Stapelliste.fill(0);
  for (size_t i = 0; i < markiert.size() && i < Stapelliste.size(); ++i)
    Stapelliste[i] = static_cast<int16_t>(markiert[i]);
  // In batch mode storing only arms KonvertAbfrage; nothing is written here.
  if (Stapel) {
    StapelLaeuft = true;
    Leseposition = 0;
    t_.objekte[kStretchSpeichern].Wert = 0;
    t_.seite.SchalterZeigen(kStretchSpeichern, false);
    return;
  }
  if (Stretchsample > 0) t_.seite.Speichern(Stretchsample);
  t_.objekte[kStretchSpeichern].Wert = 0;
  t_.seite.SchalterZeigen(kStretchSpeichern, false);
  t_.objekte[kStretchWerkzeug].Wert = 0;
  t_.seite.SeiteZeigen(2);
}

void Zeitdehnung::Umrechnen() {
  const auto n = static_cast<size_t>(Stretchsample);
  Anzeigename = t_.katalog.SampleName[n] + " " + t_.katalog.SampleName2[n];
  t_.seite.AnzeigenErneuern();
  Senden("KonvertMode", kKonvertLeise);
  StretchPlay("neu");
  Senden("KonvertMode", 0);
  t_.effekte.Effektstop("immer");
}

void Zeitdehnung::KonvertAbfrage() {
  if (!StapelLaeuft) return;
  while (Leseposition < kStapelPlaetze && Stapelliste[static_cast<size_t>(Leseposition)] == 0) ++Leseposition;
  if (Leseposition < kStapelPlaetze) {
    Stretchsample = Stapelliste[static_cast<size_t>(Leseposition)];
    Stapelliste[static_cast<size_t>(Leseposition)] = 0;
    if (!t_.katalog.Belegt(Stretchsample)) return;
    gruppenknopf_ = t_.katalog.SampleGruppe[static_cast<size_t>(Stretchsample)] + 44;
    Umrechnen();
    t_.seite.Speichern(Stretchsample);
    return;
  }
  StapelLaeuft = false;
  Stapel = false;
  // The group of the last converted sample, as its button (group + 44), is shown when the run
  // ends.
  if (gruppenknopf_ > 0) t_.seite.GruppeZeigen(gruppenknopf_);
  t_.objekte[kStretchWerkzeug].Wert = 0;
  t_.seite.SeiteZeigen(2);
  t_.seite.Meldung(t_.seite.Text(kTextStapelEnde), kTitelStapel);
}

bool Zeitdehnung::KonvertFrage() {
  if (!Stapel) return false;
  if (!t_.seite.Frage(t_.seite.Text(kTextStapelFrage), kTitelStapel)) return false;
  t_.objekte[kStretchWerkzeug].Wert = 0;
  t_.seite.SeiteZeigen(2);
  Stapel = false;
  StapelLaeuft = false;
  return true;
}

void Zeitdehnung::Umwandlung(int sample) {
  if (!t_.katalog.Belegt(sample)) return;
  Stretchsample = sample;
  if (Konvertierzustand == 1) {
    // The run may be stopped: a held mouse button or Escape asks.
    if (t_.seite.MausLinksGehalten() && t_.seite.Frage(t_.seite.Text(kTextUmwandelnStop), kTitelStapel))
      Konvertierzustand = 3;
    else if (t_.seite.EscapeGehalten() && t_.seite.Frage(t_.seite.Text(kTextUmwandelnStop), kTitelStapel))
      Konvertierzustand = 3;
  }
  if (Konvertierzustand == 0) {
    // Only the first file of a run, while the state is 0, is estimated and asked about. Its
    // estimate then governs the rest of the run.
    const int32_t t = Wav2Bpm(sample);
    letzteSchaetzung_ = t;
    // Estimates of 139 to 141 count as the library tempo, and no question is asked.
    if (t > 141 || t < 139) {
      const std::string ts = std::to_string(t);
      const std::string frage = t_.seite.Text(kTextUmwandeln1) + ts + t_.seite.Text(kTextUmwandeln2) + ts +
                                t_.seite.Text(kTextUmwandeln3);
      if (!t_.seite.Frage(frage, kTitelStapel)) {
        Konvertierzustand = 2;
      } else {
        Konvertierzustand = 1;
        t_.objekte[kStretchWerkzeug].Wert = 1;
        t_.seite.SeiteZeigen(0);
        t_.seite.TastenLeeren();
      }
    }
  }
  // A file at the library's tempo is left as it is; later files of a run take the pair of
  // the file that raised the question.
  if (Konvertierzustand != 1 || (letzteSchaetzung_ > 138 && letzteSchaetzung_ <= 141)) return;
  // Umrechnen loads silently with the pair that Wav2Bpm set, then the result is stored.
  Umrechnen();
  // StapelLaeuft is raised only around the store call and lowered right after.
  StapelLaeuft = true;
  t_.seite.Speichern(sample);
  StapelLaeuft = false;
  // The original slot is cleared after its converted copy is stored, so only the converted sample
  // remains.
  t_.katalog.SlotLeeren(sample);
  t_.katalog.KatalogGeaendert = true;
}

}  // namespace zelo::tools
