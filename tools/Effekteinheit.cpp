/*
 * Drives the engine's effect unit by named commands, taking its values from the page elements.
 * EffektPlay is the central path. It first settles stretch mode, the matrix page's generator
 * sound, a held-back sample and the loop switch. It then stops the running sound, sends the key
 * and every parameter through SetSFXRegler, and either replays the loaded sound (RWaveLaden mode
 * kNochmal) or loads the sample with LadeEffekt. EffektLaeuft is -1 once a sound is started, and
 * Klingt clears it when the engine reports the sound ended. Faders and switches send single
 * commands as they move, and a moved fader also lights its section switch.
 */
#include "tools/Effekteinheit.h"

#include <algorithm>

#include "library/Container.h"
#include "library/Katalog.h"
#include "pages/Objekte.h"
#include "platform/Engine.h"
#include "platform/Files.h"

namespace zelo::tools {
namespace {

// Faders work inverted: the engine gets 32767 minus the fader value clamped to 0..32767. A fader
// at 0 sends 32767, and one at 40000 sends 0.
constexpr int32_t kReglerMax = 32767;
/// The key that plays the sound unchanged; taken when the keyboard shows none pressed.
constexpr int kTasteUnveraendert = 12;
/// RWaveLaden's mode that plays the loaded sound again.
constexpr int32_t kNochmal = 123;

// Strips blanks and tabs at both ends and returns empty for an all-blank string, so a sample whose
// second name line is empty gets no trailing space in EffektName.
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

bool IstEffektparameter(int element) {
  return std::any_of(std::begin(kEffektParameter), std::end(kEffektParameter), [&](const Effektparameter& p) {
    return p.effektRegler == element || (p.matrixRegler != 0 && p.matrixRegler == element);
  });
}

void Effekteinheit::Senden(const std::string& name, int32_t wert) { t_.engine.REffekt(name, wert); }

// Polling has a side effect: once the engine reports no wave running, EffektLaeuft is cleared
// here. This is how the end of a sound played once is noticed.
bool Effekteinheit::Klingt() {
  if (EffektLaeuft != 0 && t_.engine.RWaveLaeuft() == 0) EffektLaeuft = 0;
  return EffektLaeuft != 0;
}

// The name is taken at once, so the page can show it even while the number is held back.
void Effekteinheit::EffektSampleSetzen(int sample) {
  if (!t_.katalog.Belegt(sample)) return;
  const size_t n = static_cast<size_t>(sample);
  EffektName = Trim(t_.katalog.SampleName[n] + " " + t_.katalog.SampleName2[n]);
  if (t_.seite.SeiteAktiv(pages::Effect)) {
    EffektSampleNr = sample;
    gehalten_ = 0;
  } else {
    EffektSampleNr = 0;
    gehalten_ = sample;
  }
}

void Effekteinheit::LadeEffekt(int sample) {
  if (!t_.katalog.IstNummer(sample)) return;
  const size_t n = static_cast<size_t>(sample);
  const int ort = t_.katalog.SampleOrt[n];
  switch (ort) {
    case library::kOrtEigeneDatei: t_.engine.RWaveLaden(t_.katalog.SampleDatei[n], 0, nullptr, 0, 0); break;
    case library::kOrtPartnerCache:
    case library::kOrtCache:
    case library::kOrtContainerA:
    case library::kOrtContainerB:
    case library::kOrtContainerC:
    case library::kOrtHauptcontainer:
    case library::kOrtContainerD:
      t_.engine.RWaveLaden("", 0, t_.container.FuerOrt(ort), t_.katalog.SampleOffset[n], t_.katalog.SampleGroesse[n]);
      break;
    default: break;  // an unknown place: nothing is loaded
  }
}

void Effekteinheit::EffektPlay(const std::string& modus) {
  bool neu = platform::EqualsNoCase(modus, "neu");
  pages::Objekte& o = t_.objekte;
  // Leaving stretch mode forces a fresh load, since the engine held the stretcher's sound.
  if (t_.seite.StretchModus()) {
    Effektstop("immer");
    Senden("StretchMode", 0);
    t_.seite.StretchModusAus();
    neu = true;
  }
  if (t_.seite.SeiteAktiv(pages::Matrix)) {
    // The generator's sound, loaded by the generator, plays through the matrix page's set.
    Effektstop("immer");
    Senden("Taste", kTasteUnveraendert);
    SetSFXRegler();
    Senden("MatrixMode", 0);
    t_.engine.RWaveLaden("", kNochmal, nullptr, 0, 0);
    EffektLaeuft = -1;
    return;
  }
  EffektTaste = t_.seite.GedrueckteTaste();
  // A held-back sample is adopted only by "neu"; "alt" keeps playing the previous number.
  if (neu && gehalten_ > 0) {
    EffektSampleNr = gehalten_;
    gehalten_ = 0;
  }
  if (EffektSampleNr < 1) return;
  // With a loop chosen, the loop switch is lit again when the sound is new, when the switch was
  // off or when the sound has ended.
  if (LoopGewaehlt != 0 && (neu || o[kLoopSchalter].Wert == 0 || !Klingt())) {
    o[kLoopSchalter].Wert = 1;
    t_.seite.SchalterZeigen(kLoopSchalter, true);
  }
  const int taste = EffektTaste >= 0 ? EffektTaste : kTasteUnveraendert;
  if (!neu && o[kLoopSchalter].Wert != 0 && Klingt()) {
    // The looping sound only changes key.
    Senden("Taste", taste);
    return;
  }
  // Read before Effektstop, which clears EffektLaeuft; it decides whether the loaded sound can
  // simply be replayed.
  const bool spielte = Klingt();
  Effektstop("immer");
  Senden("Taste", taste);
  SetSFXRegler();
  // The load is skipped only for a non-"neu" play while the sound was playing and no reload was
  // flagged by the page's activation. Otherwise the sample is loaded from the catalogue.
  if (!neu && spielte && !neuLaden_)
    t_.engine.RWaveLaden("", kNochmal, nullptr, 0, 0);
  else
    LadeEffekt(EffektSampleNr);
  neuLaden_ = false;
  EffektLaeuft = -1;
}

void Effekteinheit::Effektstop(const std::string& modus) {
  // The stretcher's own sound is stopped first in every mode, and its play element 312 is cleared.
  if (t_.seite.StretchKlingt()) {
    Senden("MetroStop", 0);
    t_.engine.RWaveStop();
    t_.objekte[312].Wert = 0;
    t_.seite.SchalterZeigen(312, false);
    t_.seite.StretchKlingtAus();
  }
  const bool immer = platform::EqualsNoCase(modus, "immer");
  if ((immer || Klingt()) && (immer || !t_.seite.StretchModus())) {
    t_.engine.RWaveStop();
    t_.seite.StretchKlingtAus();
  }
  EffektLaeuft = 0;
}

void Effekteinheit::SetSFXRegler() {
  const pages::Objekte& o = t_.objekte;
  const auto wert = [&](int e) { return kReglerMax - std::clamp<int32_t>(o[e].Wert, 0, kReglerMax); };
  if (t_.seite.SeiteAktiv(pages::Effect)) {
    for (const Effektparameter& p : kEffektParameter) Senden(p.name, wert(p.effektRegler));
    for (const Effektschalter& s : kEffektSchalter) Senden(s.name, o[s.effektElement].Wert);
    Senden("LoopMode", o[kLoopSchalter].Wert);
    return;
  }
  // Only parameters and switches with a matrix element are sent (ten and four), so the robot
  // parameters keep whatever values they last had.
  for (const Effektparameter& p : kEffektParameter)
    if (p.matrixRegler != 0) Senden(p.name, wert(p.matrixRegler));
  for (const Effektschalter& s : kEffektSchalter)
    if (s.matrixElement != 0) Senden(s.name, o[s.matrixElement].Wert);
  // The generator's sound has no robot voice and always loops.
  Senden("RoboLed", 0);
  Senden("LoopMode", 1);
}

void Effekteinheit::LedAktivieren(const std::string& name, int element) {
  pages::Objekte& o = t_.objekte;
  // An already lit switch is left alone and its command is not sent again.
  if (o[element].Wert != 0) return;
  o[element].Wert = 1;
  t_.seite.SchalterZeigen(element, true);
  Senden(name, 1);
}

void Effekteinheit::ReglerBewegt(int element, int32_t wert) {
  for (const Effektparameter& p : kEffektParameter) {
    const bool effektseite = p.effektRegler == element;
    if (!effektseite && (p.matrixRegler == 0 || p.matrixRegler != element)) continue;
    // Example: effect fader 363 (EchoTime) belongs to section 1, so EchoLed's element 355 is lit;
    // its matrix fader 693 lights 664 instead. The robot faders have no matrix fader, so no matrix
    // element matches them.
    const Effektschalter& s = kEffektSchalter[p.schalter];
    const int schalter = effektseite ? s.effektElement : s.matrixElement;
    if (schalter != 0) LedAktivieren(s.name, schalter);
    Senden(p.name, kReglerMax - std::clamp<int32_t>(wert, 0, kReglerMax));
    return;
  }
}

void Effekteinheit::EffektSchalter(int element) {
  pages::Objekte& o = t_.objekte;
  if (element == kLoopSchalter) {
    const int32_t an = o[element].Wert != 0 ? 1 : 0;
    Senden("LoopMode", an);
    // The loop switch finishes any page transition before the loaded sound is replayed.
    if (an) {
      LoopGewaehlt = -1;
      t_.seite.BlendFertig();
      EffektPlay("alt");
    } else {
      Effektstop("immer");
      LoopGewaehlt = 0;
    }
    return;
  }
  for (const Effektschalter& s : kEffektSchalter)
    if (s.effektElement == element || (s.matrixElement != 0 && s.matrixElement == element))
      Senden(s.name, o[element].Wert);
}

void Effekteinheit::EffektSpeichern() {
  t_.seite.AllStop("Normal");
  t_.seite.Speichern(EffektSampleNr, EffektName);
}

}  // namespace zelo::tools
