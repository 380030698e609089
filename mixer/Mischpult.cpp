/*
 * Turns mixer fader and switch events into engine calls and keeps `Kanaltabellen` matching what
 * was sent. `SetRegler` maps a fader handle to its element and sends the value to the matching
 * target. `KanaeleAnwenden` and `DrumAnwenden` push the stored tables back to the engine and the
 * switches. Drum recognition is a callback into the catalogue that the destructor removes.
 * `VolBars` draws the level meters for whichever pages are up.
 */
#include "mixer/Mischpult.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "library/Katalog.h"
#include "pages/Objekte.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "text/Texte.h"
#include "widgets/Grafik_FX.h"
#include "widgets/Seitenregler.h"

namespace zelo::mixer {

namespace {

// The value `SetRegler` returns when it handled a fader, and also the "on" state of a drum effect.
constexpr int16_t kWahr = -1;
constexpr int32_t kReglerMax = 32767;
/// How long the mix display keeps the tempo after the fader moved.
constexpr uint32_t kTempoAnzeigeMs = 1000;

/// The drum switches, the engine's names for them and their states.
struct Drumknopf {
  int element;
  const char* name;
  // A pointer to a member lets one loop both read and write each switch's state in `Drumblock`.
  int16_t Drumblock::*zustand;
};
constexpr Drumknopf kDrumknoepfe[] = {
    {kDrumFilterKnopf, "DFilterLed", &Drumblock::DrumFilter},
    {kDrumEchoKnopf, "DEchoLed", &Drumblock::DrumEcho},
    {kDrumVerzerrungKnopf, "DDistortionLed", &Drumblock::DrumVerzerrung},
};

/// Rounds to the nearest integer, halves to even.
int32_t Rund(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

}  // namespace

Tempowahl TempoAusRegler(int32_t wert) {
  // At the middle, 16384 gives f 6300, tempo (6300+37800)/315 = 140 and pitch
  // (140*12600-1512000)/40 = 6300. At 0 this gives 120 and pitch 0; at 32767 it gives 160 and
  // pitch 12600.
  const int32_t f = Rund(wert * 12600.0 / 32767.0);
  const int32_t tempo = Rund((f + 37800) / 315.0);
  const int32_t pitch = Rund((tempo * 12600.0 - 1512000.0) / 40.0);
  // The display tempo is read back from the pitch the engine got.
  return {Rund((pitch + 37800) / 315.0), pitch};
}

// For 140 this gives (4587380-3932040)/40 = 16383.5, which rounds to even as 16384;
// `TempoAusRegler` maps that back to 140.
int32_t ReglerAusTempo(int32_t tempo) { return Rund((tempo * 32767.0 - 3932040.0) / 40.0); }

Mischpult::~Mischpult() {
  // The engine may outlive the catalogue the drum test reads.
  if (drumKennung_) u_.engine.ADrumKennung({});
}

int Mischpult::SetRegler(int32_t handle) {
  // A negative handle returns 0; every other path returns `kWahr`.
  if (handle < 0) return 0;
  const int16_t h = static_cast<int16_t>(handle);
  const int32_t v = std::min(u_.fx.ReglerGetWert(h), kReglerMax);
  // `QuickRegler` holds the handle plus one.
  if (handle + 1 == u_.fx.QuickRegler) {
    u_.ziele.EditorLautstaerke(v);
    return kWahr;
  }
  // Any other fader closes the quick fader first.
  u_.ziele.QuickReglerSchliessen();
  const int e = u_.regler.Element(h);
  if (e <= 0) return kWahr;
  u_.objekte[e].Wert = v;

  if (e == kListenRegler) {
    u_.ziele.ListeScrollen(v);
  } else if (e == kHScrollRegler) {
    // Scales the fader linearly to a first bar: the maximum gives `kLetzterErsterTakt`.
    u_.ziele.ErsterTaktZiel(Rund(kLetzterErsterTakt * static_cast<double>(v) / kReglerMax));
  } else if (e == kMasterRegler || e == kMasterRegler2) {
    // The top bar's master and the mixer page's are one control: the other fader moves along.
    u_.regler.ReglerSetzen(e == kMasterRegler ? kMasterRegler2 : kMasterRegler, v);
    kanaele_.Masterlautstaerke = v;
    u_.engine.ALautSet(v);
  } else if (e == kTempoRegler) {
    Tempo(v);
  } else if (e >= kErsterKanalRegler && e < kErsterKanalRegler + 16) {
    const int i = e - kErsterKanalRegler;
    kanaele_.KanalLautstaerke[static_cast<size_t>(i)] = static_cast<int16_t>(v);
    // Channel i is engine wave parameter 60 + i, and only the first 16 of the 18 channels have
    // faders.
    u_.engine.RWaveParam(60 + i, v);
    u_.ziele.ZeigerWachhalten(8000);
  } else if (e == kEingangsRegler) {
    u_.engine.ARecInput(v);
  } else if (e == kQuellTempoRegler || e == kZielTempoRegler) {
    u_.ziele.Zeitdehnung(e, v);
  } else if (IstEffektRegler(e)) {
    u_.ziele.Effektparameter(e, v);
  }
  return kWahr;
}

void Mischpult::Tempo(int32_t wert) {
  const Tempowahl t = TempoAusRegler(wert);
  kanaele_.PitchWert = t.PitchWert;
  kanaele_.Tempo = t.Tempo;
  u_.engine.ASetPitch(t.PitchWert);
  u_.ziele.Mixtext(u_.texte[177] + std::to_string(t.Tempo), u_.uhr.Millis() + kTempoAnzeigeMs);
}

void Mischpult::SchalterZeigen(int element, int32_t wert) {
  u_.objekte[element].Wert = wert;
  u_.ziele.SchalterZeigen(element, wert != 0);
}

void Mischpult::KanalKnopf(int element) {
  int kanal = -1, a = 0, b = 0;
  for (int basis : {kSchalterA, kSchalterA2, kSchalterB, kSchalterB2})
    if (element >= basis && element < basis + 16) kanal = element - basis;
  if (kanal < 0) return;
  const bool istA = (element >= kSchalterA && element < kSchalterA + 16) ||
                    (element >= kSchalterA2 && element < kSchalterA2 + 16);
  const int zwilling = istA ? (element < kSchalterA2 ? element - kSchalterA + kSchalterA2 : element - kSchalterA2 + kSchalterA)
                            : (element < kSchalterB2 ? element - kSchalterB + kSchalterB2 : element - kSchalterB2 + kSchalterB);
  const int32_t wert = u_.objekte[element].Wert != 0 ? 1 : 0;
  // The twin is the same channel's switch in the other bank of the same side. Setting it first
  // puts the pressed state into the A or B bank element that the pan is read from.
  SchalterZeigen(zwilling, wert);
  a = u_.objekte[kSchalterA + kanal].Wert != 0;
  b = u_.objekte[kSchalterB + kanal].Wert != 0;
  // A on and B off gives 1, for example; the coding is the one `KanalPan` documents.
  const int16_t pan = a ? (b ? 0 : 1) : (b ? 2 : 3);
  kanaele_.KanalPan[static_cast<size_t>(kanal)] = pan;
  u_.engine.AMitte(kanal, pan);
}

void Mischpult::KanaeleAnwenden() {
  for (int i = 0; i < 16; ++i) {
    const int16_t pan = kanaele_.KanalPan[static_cast<size_t>(i)];
    u_.engine.AMitte(i, pan);
    // The inverse of the coding in `KanalKnopf`: 0 turns both switches on, 1 only A, 2 only B, and
    // 3 neither.
    const int32_t a = pan <= 1 ? 1 : 0, b = (pan == 0 || pan == 2) ? 1 : 0;
    SchalterZeigen(kSchalterA + i, a);
    SchalterZeigen(kSchalterA2 + i, a);
    SchalterZeigen(kSchalterB + i, b);
    SchalterZeigen(kSchalterB2 + i, b);
  }
  for (int i = 0; i < 16; ++i) {
    const int32_t v = kanaele_.KanalLautstaerke[static_cast<size_t>(i)];
    u_.engine.RWaveParam(60 + i, v);
    // Sets the element's value, and the fader when the mixer page shows it.
    u_.regler.ReglerSetzen(kErsterKanalRegler + i, v);
  }
}

// Only the volumes are reset; the pan states stay as they are.
void Mischpult::NeueKanaele() {
  for (int i = 0; i < 16; ++i) {
    kanaele_.KanalLautstaerke[static_cast<size_t>(i)] = kNeueKanalLautstaerke;
    u_.engine.RWaveParam(60 + i, kNeueKanalLautstaerke);
    u_.regler.ReglerSetzen(kErsterKanalRegler + i, kNeueKanalLautstaerke);
  }
}

void Mischpult::DrumSchalter(int element) {
  for (const Drumknopf& k : kDrumknoepfe) {
    if (k.element != element) continue;
    // An element that is not one of the three drum switches matches no entry and changes nothing.
    const int16_t zustand = u_.objekte[element].Wert != 0 ? kWahr : 0;
    kanaele_.Drums.*k.zustand = zustand;
    u_.engine.RDrum(k.name, zustand, 0);
  }
}

void Mischpult::DrumAnwenden() {
  for (const Drumknopf& k : kDrumknoepfe) {
    // Any nonzero stored state, as read from a mix file, is sent as -1.
    const int16_t zustand = kanaele_.Drums.*k.zustand != 0 ? kWahr : 0;
    SchalterZeigen(k.element, zustand != 0 ? 1 : 0);
    u_.engine.RDrum(k.name, zustand, 0);
  }
}

void Mischpult::DrumklaengeKennen(const library::Katalog& katalog) {
  // The callback holds the catalogue by reference and checks the index, so samples out of range
  // are never drums.
  u_.engine.ADrumKennung([&katalog](int32_t sample) {
    return sample > 0 && static_cast<size_t>(sample) < katalog.SampleGruppe.size() &&
           katalog.SampleGruppe[static_cast<size_t>(sample)] == library::kGruppeDrum;
  });
  drumKennung_ = true;
}

void Mischpult::VolBars(Pegelumgebung& u, const std::array<int32_t, 3>& handles) {
  // Meter 288 on the mixer page shows the recording input while a recording runs; 699 on the
  // matrix page and 371 on the effect page show the effect sound (the output), and their
  // lowest segment while none plays; 371 rests while the time stretcher plays.
  const auto effektpegel = [&] { return u.EffektKlingt() ? std::abs(u_.engine.ARecPegel(0)) : 1; };
  for (size_t i = 0; i < kPegelElemente.size(); ++i) {
    // A meter whose handle is 0 is skipped.
    if (handles[i] == 0) continue;
    const int e = kPegelElemente[i];
    int32_t pegel = 0;
    if (e == 288) {
      if (!u.SeiteAktiv(pages::Mixer)) continue;
      pegel = u.NimmtAuf() ? u_.engine.ARecPegel(1) : 0;
    } else if (e == 699) {
      if (!u.SeiteAktiv(pages::Matrix)) continue;
      pegel = effektpegel();
    } else {
      if (!u.SeiteAktiv(pages::Effect) || u.StretchKlingt()) continue;
      pegel = effektpegel();
    }
    // The clamp keeps even silence at 1, so a meter always shows its lowest segment.
    u.Zeichnen(handles[i], e, std::clamp<int32_t>(pegel, 1, kReglerMax));
  }
}

}  // namespace zelo::mixer
