// The scheduler: play start, the per-pass look-ahead, wraps at the song end and the loop
// range, and the single sounds of auditions.
#include "playback/Wiedergabe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Files.h"
#include "platform/MappedFile.h"

namespace zelo::playback {

namespace {

/// Rounds to the nearest whole number, halves to even (the default rounding mode).
double Rund(double x) { return std::nearbyint(x); }

/// A fixed-point value as a 32-bit integer, halves to even.
int32_t I(double x) { return static_cast<int32_t>(std::clamp(Rund(x), -2147483648.0, 2147483647.0)); }

/// Keeps four decimal places, as the fixed-point quantities hold them.
double Fest(double x) { return Rund(x * 10000.0) / 10000.0; }

// Compares the start mode without regard to case, so "recmode" also selects record mode.
bool GleichOhneFall(const std::string& a, const std::string& b) { return platform::EqualsNoCase(a, b); }

}  // namespace

// The engine, tracks, catalogue, clock, environment and channel tables are held by reference and
// must outlive this object.
Wiedergabe::Wiedergabe(platform::Engine& engine, arrangement::Spuren& spuren, library::Katalog& katalog,
                       platform::Clock& uhr, Transportumgebung& umgebung, const mixer::Kanaltabellen& kanaele)
    : engine_(engine), spuren_(spuren), katalog_(katalog), uhr_(uhr), umgebung_(umgebung), kanaele_(kanaele) {}

// --- Lengths -----------------------------------------------------------------------------------

double Wiedergabe::LaengeBytes(int32_t s) const {
  // A number that names no catalogue slot has length 0. Without a pixel scale the sample's whole
  // bar count is used.
  if (!library::Katalog::IstNummer(s)) return 0;
  auto i = static_cast<size_t>(s);
  if (pixelProTakt_ <= 0) return static_cast<double>(katalog_.SampleTakte[i]) * kBytesProTakt;
  // Otherwise the length comes from the drawn width: 75 pixels at 50 pixels a bar is 1.5 bars,
  // 453,600 bytes.
  return Fest(static_cast<double>(katalog_.SampleBreite[i]) / pixelProTakt_ * kBytesProTakt);
}

double Wiedergabe::HoerbareBytes(const arrangement::SpurEintrag& e) const {
  // Cuts are in ticks. A head cut of 10 and a tail cut of 6 take 16 × 2362.5 = 37,800 bytes off.
  // The sum is taken in double.
  return LaengeBytes(e.SampleNr) - (static_cast<double>(e.SchnittAnfang) + e.SchnittEnde) * kBytesProTick;
}

// --- Play start ----------------------------------------------------------------------------------

bool Wiedergabe::SongLeer() const {
  // Stays true only if no audible track has entries. Without a loop, any entry at all makes the
  // song non-empty.
  bool leer = true;
  for (int t = 0; t < arrangement::kHoerbareSpuren; ++t) {
    const auto& s = spuren_[t];
    if (s.Anzahl == 0) continue;
    if (!LoopAktiv()) return false;
    // With a loop range the song needs something that still sounds inside it.
    if (spuren_.HoerbaresEnde(t, s.Anzahl - 1) > (LoopAnfang - 1) * arrangement::kTicksProTakt) return false;
  }
  // A loop starting at bar 3 needs a last sound ending after tick (3−1) × 128 = 256.
  return leer;
}

void Wiedergabe::PlayInit(const std::string& modus) {
  engine_.REffekt("RecMode", GleichOhneFall(modus, "RecMode") ? 1 : 0);
  // An empty song, when not recording, stops with the reason "Leer" and never starts the engine.
  if (SongLeer() && !umgebung_.NimmtAuf()) {
    MixStop(kStopLeer);
    umgebung_.NormalZeiger();
    return;
  }

  AnzeigeZeit = -1;
  AnzeigeTakt = -1;
  engine_.AStop();
  // Read before Effektstop, which ends the preview and would make it read false.
  effektNeustart_ = umgebung_.EffektvorschauLoop();
  umgebung_.Effektstop();
  Engineposition = 0;

  // Runs 17 times: volumes go to parameters 60 to 76, pans only to channels 0 to 15.
  for (int k = 0; k <= 16; ++k) {
    if (k < 16) engine_.AMitte(k, kanaele_.KanalPan[static_cast<size_t>(k)]);
    engine_.RWaveParam(60 + k, kanaele_.KanalLautstaerke[static_cast<size_t>(k)]);
  }
  // Auditions set this parameter to 1.
  engine_.RWaveParam(50, 0);
  engine_.ASetPitch(kanaele_.PitchWert);

  // A marker at or past the song end starts the song from its beginning.
  int64_t songEnde = 0;
  // Song end uses the full sample length over every track. A last entry at tick 256 of a one-bar
  // sample ends at 384, so a marker at bar 3 restarts from bar 0.
  for (int t = 0; t < arrangement::kSpurAnzahl; ++t) {
    const auto& s = spuren_[t];
    if (s.Anzahl == 0) continue;
    const auto& letzter = s.Eintrag[static_cast<size_t>(s.Anzahl - 1)];
    songEnde = std::max<int64_t>(songEnde, static_cast<int64_t>(letzter.Start) + spuren_.Laenge(letzter.SampleNr));
  }
  bool neuZeichnen = false;
  if (static_cast<int64_t>(AktTakt) * arrangement::kTicksProTakt >= songEnde && !umgebung_.NimmtAuf()) {
    AktTakt = 0;
    ErsterTakt = 0;
    neuZeichnen = true;
  }
  // Scrolls the marker into view: bar 20 gives first bar 12, so the marker sits in column 8.
  if (!Sichtbar(AktTakt)) {
    ErsterTakt = AktTakt < 9 ? 0 : AktTakt - 8;
    neuZeichnen = true;
  }
  // AktTakt is 0-based and the loop bounds 1-based. With a range of 2 to 3, markers at 0 or 3 jump
  // to bar 1.
  if (LoopAktiv() && (AktTakt >= LoopEnde || AktTakt + 1 < LoopAnfang)) {
    AktTakt = LoopAnfang - 1;
    if (!Sichtbar(AktTakt)) ErsterTakt = std::max(0, AktTakt - 6);
    neuZeichnen = true;
  }
  // The ruler and tracks are redrawn once, whichever steps above moved the marker.
  if (neuZeichnen) {
    MarkerSpalte = static_cast<int16_t>(AktTakt - ErsterTakt);
    umgebung_.LinealZeichnen();
    umgebung_.SpurenZeichnen();
  }

  StartVersatz = AnzeigeVersatz = static_cast<double>(AktTakt) * kBytesProTakt;
  // With a loop, the display offset counts from the loop start.
  if (LoopAktiv()) AnzeigeVersatz -= static_cast<double>(LoopAnfang - 1) * kBytesProTakt;

  // Every track counts as scheduled up to the tick before the marker: bar 2 gives 255. Planen
  // begins at the marker.
  GeplantBis.fill(AktTakt * arrangement::kTicksProTakt - 1);
  Startgrenze = 0;
  Umlaufversatz = 0;
  Lesemarke = 0;
  // Umlauf writes each wrap's display mark at Schreibmarke, then advances it modulo 100.
  Schreibmarke = 1;
  Umlaufmarken.fill(0);

  // The element is drawn only when the pattern page is active.
  umgebung_.ElementSetzen(345, 0, umgebung_.MusterseiteAktiv());

  // Three passes fill the engine before it starts. Phase 1 never wraps, and while MixLaeuft is 0
  // no pass reads the timer or moves the playhead.
  PlayUpdate(1);
  // During a restart the shown time is kept.
  if (Neustartzaehler == 0) umgebung_.Mixtext("0:00");
  PlayUpdate(0);
  PlayUpdate(0);

  engine_.ASetFader(0, 0);
  // Startgrenze is 0, unless a wrap in the passes above already opened the horizon of a fully
  // scheduled song.
  engine_.AStart(Startgrenze);
  Freigabe = 0;
  ersterSchritt_ = true;
  // Set last, so timer and playhead work in PlayUpdate only begins once the engine runs.
  MixLaeuft = arrangement::kWahr;
}

// --- The scheduling step ---------------------------------------------------------------------------

void Wiedergabe::PlayUpdate(int phase) {
  if (phase == 2 && MixLaeuft == 0) return;
  // While running, phase 2 lets the engine service itself. The other phases move the playhead, and
  // PlotFaden may end the mix there.
  if (MixLaeuft != 0) {
    engine_.RTimer();
    if (phase == 2) {
      engine_.DPlayUpdate();
    } else {
      PlotFaden();
      // The playhead ended the song: nothing more is handed to a stopped engine.
      if (MixLaeuft == 0) return;
    }
  }
  // A wrap happens only once every track is handed out to its end or loop end, and never in phase
  // 1.
  if (phase != 1 && AlleSpurenGeplant()) Umlauf();
  Planen();
}

bool Wiedergabe::AlleSpurenGeplant() const {
  const int32_t loopEnde = LoopEnde * arrangement::kTicksProTakt;
  for (int t = 0; t < arrangement::kSpurAnzahl; ++t) {
    const auto& s = spuren_[t];
    if (s.Anzahl == 0) continue;
    const int32_t geplant = GeplantBis[static_cast<size_t>(t)];
    // Without a loop, a track is done when scheduling passed its last entry's start, since that
    // entry is handed out whole.
    if (!LoopAktiv()) {
      if (geplant < s.Eintrag[static_cast<size_t>(s.Anzahl - 1)].Start) return false;
      continue;
    }
    // Scanning starts three entries before the scheduled point to catch entries still sounding
    // there.
    for (int32_t i = std::max(0, spuren_.EintragVor(t, geplant) - 3); i < s.Anzahl; ++i) {
      const int32_t start = s.Eintrag[static_cast<size_t>(i)].Start;
      if (start > geplant) {
        if (start < loopEnde) return false;
        break;  // later entries start later still
      }
      // An entry's span ends before the next entry or at its audible end. Work remains if that end
      // lies after the scheduled point but inside the loop.
      int32_t ende = i + 1 < s.Anzahl ? s.Eintrag[static_cast<size_t>(i + 1)].Start : spuren_.HoerbaresEnde(t, i) - 1;
      if (geplant < ende && ende < loopEnde) return false;
    }
  }
  return true;
}

// Per wrap the tick offset grows by the loop end and StartVersatz by the bars before the loop. A
// range of 2 to 3 adds 384 × 2362.5 − 302,400 = 604,800 bytes, two bars.
void Wiedergabe::Umlauf() {
  double laenge = 0;
  if (LoopAktiv()) {
    laenge = static_cast<double>(LoopEnde) * arrangement::kTicksProTakt;
  } else {
    for (int t = 0; t < arrangement::kSpurAnzahl; ++t)
      if (spuren_[t].Anzahl > 0) laenge = std::max<double>(laenge, spuren_.HoerbaresEnde(t, spuren_[t].Anzahl - 1));
  }
  Umlaufversatz = Fest(Umlaufversatz + laenge);
  if (LoopAktiv()) StartVersatz = Fest(StartVersatz + static_cast<double>(LoopAnfang - 1) * kBytesProTakt);
  // Records where the wrap lands in display bytes.
  Umlaufmarken[static_cast<size_t>(Schreibmarke)] = I(Umlaufversatz * kBytesProTick - StartVersatz + AnzeigeVersatz);

  if (LoopAktiv()) {
    // Output position of the loop start after this wrap; Freigabe only grows.
    double x = Umlaufversatz * kBytesProTick - StartVersatz + static_cast<double>(LoopAnfang - 1) * kBytesProTakt;
    if (x > Freigabe) Freigabe = I(x);
    Schreibmarke = static_cast<int16_t>((Schreibmarke + 1) % 100);
    // Scheduling resumes at the tick before the loop start.
    GeplantBis.fill((LoopAnfang - 1) * arrangement::kTicksProTakt - 1);
  } else if (LoopModus != 0) {
    Schreibmarke = static_cast<int16_t>((Schreibmarke + 1) % 100);
    GeplantBis.fill(-1);
  } else {
    Startgrenze = kOffenerHorizont;
    engine_.APos(Startgrenze);
    Umlaufversatz = 0;
  }
}

void Wiedergabe::Planen() {
  // Engine position in ticks plus the look-ahead. Position 0 with the marker at bar 1 gives 128 +
  // 384 = 512.
  const double fenster = (Engineposition + StartVersatz) * arrangement::kTicksProTakt / kBytesProTakt + Vorlauf;
  Planungsgrenze = static_cast<double>(kOffenerHorizont);
  // With a loop, sounds are cut at the loop end in output bytes.
  if (LoopAktiv())
    Planungsgrenze = Fest(Umlaufversatz * kBytesProTick + static_cast<double>(LoopEnde) * kBytesProTakt - StartVersatz);
  double frueh = static_cast<double>(kOffenerHorizont);  // the earliest end handed over in this pass

  for (int t = 0; t < arrangement::kSpurAnzahl; ++t) {
    const auto& s = spuren_[t];
    int32_t& geplant = GeplantBis[static_cast<size_t>(t)];
    for (int32_t i = std::max(0, spuren_.EintragVor(t, geplant) - 3); i < s.Anzahl; ++i) {
      const auto& e = s.Eintrag[static_cast<size_t>(i)];
      // Entries lie in start order, so the first one beyond the window ends the track.
      if (e.Start + Umlaufversatz > fenster) break;
      const bool letzter = i + 1 == s.Anzahl;
      const int32_t naechster = letzter ? 0 : s.Eintrag[static_cast<size_t>(i + 1)].Start;
      const int32_t ende = spuren_.HoerbaresEnde(t, i);
      // Skips entries already scheduled to their span end.
      if (e.Start <= geplant && ((!letzter && naechster - 1 <= geplant) || ende - 1 <= geplant)) continue;
      if (ende <= e.Start) {
        // Cut to nothing (only a damaged file gives that): nothing sounds, and nothing may
        // hold the horizon at its start, or the engine would wait there for ever.
        geplant = letzter ? e.Start : naechster - 1;
        continue;
      }

      // A sound plays up to the next entry's start or its own audible end, whichever is first.
      const double hoerbar = Rund(HoerbareBytes(e));
      // A next entry 64 ticks later limits the sound to 151,200 bytes, or less if the audible part
      // is shorter.
      double dauer = letzter ? hoerbar : std::min(Rund((naechster - e.Start) * kBytesProTick), hoerbar);
      double start = e.Start * kBytesProTick;
      double nachhol = 0;  // the part of an entry that began before scheduling resumed
      // Part of the entry is already past: scheduled to 255, start 200 skips 56 ticks, 132,300
      // bytes. The skip also advances into the sample.
      if (geplant >= e.Start) {
        nachhol = Rund((static_cast<double>(geplant) - e.Start + 1) * kBytesProTick);
        start += nachhol;
      }
      dauer -= nachhol;
      const double versatz = Rund(e.SchnittAnfang * kBytesProTick) + nachhol;
      start = Fest(start + Umlaufversatz * kBytesProTick - StartVersatz);
      // A sound crossing the loop end is cut there.
      if (start + dauer > Planungsgrenze) dauer = I(Planungsgrenze - start);
      // The special track is scheduled like any other but never sounds.
      if (t != arrangement::kSonderspur && dauer > 0)
        PlaySample(e.SampleNr, t, I(start), I(dauer), I(versatz), e.Lautstaerke);
      geplant = letzter ? ende - 1 : naechster - 1;
      // Remembers the earliest positive end handed out in this pass.
      if (start + dauer > 0 && start + dauer < frueh) frueh = I(start + dauer);
    }
  }

  // The release point is the window in bytes rounded to a multiple of 128. It is capped at that
  // earliest end, and it never moves back.
  double horizont = 128.0 * Rund((fenster * kBytesProTick - StartVersatz) / 128.0);
  if (horizont > frueh) horizont = frueh;
  if (horizont > Freigabe) Freigabe = I(horizont);
  engine_.APos(Freigabe);
}

// --- Single sounds ---------------------------------------------------------------------------------

void Wiedergabe::PlaySample(int32_t s, int32_t spur, int32_t start, int32_t dauer, int32_t versatz, int32_t lautstaerke) {
  // A number from a damaged mix names no slot of the catalogue.
  if (!library::Katalog::IstNummer(s)) return;
  const auto i = static_cast<size_t>(s);
  // Maps -16384..16383 to 0..512: 0 gives 256, -16384 gives 0, 16383 rounds to 512.
  const int32_t volumen = std::clamp(I((static_cast<double>(lautstaerke) + 16384.0) / 64.0), 0, 512);
  const platform::MappedFile* behaelter = nullptr;
  const platform::MappedFile* partner = nullptr;
  int64_t groesse = katalog_.SampleGroesse[i];
  int64_t offset = katalog_.SampleOffset[i];
  switch (katalog_.SampleOrt[i]) {
    case library::kOrtPartnerCache: partner = container_.Partnercache; break;
    case library::kOrtCache: behaelter = container_.Cache; break;
    case library::kOrtContainerA: behaelter = container_.A; break;
    case library::kOrtContainerB: behaelter = container_.B; break;
    case library::kOrtContainerC: behaelter = container_.C; break;
    case library::kOrtHauptcontainer: behaelter = container_.Hauptcontainer; break;
    case library::kOrtContainerD: behaelter = container_.D; break;
    // A sound in its own file is read whole from the file named in the catalogue.
    case library::kOrtEigeneDatei:
      groesse = 0;
      offset = 0;
      break;
    default: return;  // not playable
  }
  // Location and file are written back after APlay, so any change it makes to them is kept. The
  // location is narrowed only when it fits 16 bits.
  int32_t ort = katalog_.SampleOrt[i];
  std::string datei = katalog_.SampleDatei[i];
  const int32_t gespielt =
      engine_.APlay(s, behaelter, partner, groesse, offset, ort, datei, spur, start, dauer, versatz, volumen);
  // A container that lost the sound's bytes (cut short or gone since it was opened) leaves
  // the sound silent; the user hears of it once, not at every bar.
  const platform::MappedFile* quelle = behaelter ? behaelter : partner;
  // Warns only for an open container with a nonzero size that played nothing. The set insert makes
  // it once per sample.
  if (gespielt == 0 && quelle && quelle->IsOpen() && groesse > 0 && stummeSamples_.insert(s).second)
    umgebung_.Warnung(umgebung_.Text(257) + " " + katalog_.SampleName[i] + " - " + katalog_.SampleName2[i] + " (" +
                          quelle->Path() + ") " + umgebung_.Text(258),
                      259);
  if (ort >= INT16_MIN && ort <= INT16_MAX) katalog_.SampleOrt[i] = static_cast<int16_t>(ort);
  katalog_.SampleDatei[i] = datei;
}

// Ends scrolling, the popup picture, the quick fader and any running mix before the audition takes
// channel 0.
void Wiedergabe::SampleVorhoeren(int32_t s, int32_t schnittAnfang, int32_t schnittEnde) {
  umgebung_.ScrollUndHalteklickStoppen();
  umgebung_.Sanduhr();
  SampiAus();
  umgebung_.SchnellreglerSchliessen();
  if (MixLaeuft != 0)
    MixStop(kStopDoppel);
  else
    engine_.AStop();
  engine_.AMitte(0, 0);
  engine_.RWaveParam(60, kVorhoerLautstaerke);
  // An invalid number plays nothing, but the engine is still started and stopped as usual.
  if (library::Katalog::IstNummer(s)) {
    const auto i = static_cast<size_t>(s);
    const int32_t dauer = I(LaengeBytes(s) - (static_cast<double>(schnittAnfang) + schnittEnde) * kBytesProTick);
    const int32_t versatz = I(schnittAnfang * kBytesProTick);
    // A missing own file is reported instead of played.
    if (katalog_.SampleOrt[i] == library::kOrtEigeneDatei && !platform::FileExists(katalog_.SampleDatei[i])) {
      umgebung_.Warnung(umgebung_.Text(257) + " " + katalog_.SampleName[i] + " - " + katalog_.SampleName2[i] + " (" +
                            katalog_.SampleDatei[i] + ") " + umgebung_.Text(258),
                        259);
    } else {
      PlaySample(s, 0, 0, dauer, versatz, 0);
    }
  }
  // The engine runs up to 999 seconds of bytes, and the 20 ms pauses sit around the start.
  engine_.ASetFader(0, 0);
  uhr_.Sleep(20);
  engine_.AStart(kVorhoerEnde);
  engine_.RWaveParam(50, 1);
  uhr_.Sleep(20);
  umgebung_.NormalZeiger();
}

void Wiedergabe::VorhoerRueckruf(const char* puffer) {
  // Takes at most 1000 bytes, even when no NUL ends them.
  std::string datei = puffer ? std::string(puffer, strnlen(puffer, 1000)) : std::string();
  engine_.AStop();
  engine_.AMitte(0, 0);
  engine_.RWaveParam(60, kVorhoerLautstaerke);
  // Catalogue slot 0 serves as the scratch entry for the dialog's file.
  katalog_.SampleOrt[0] = library::kOrtEigeneDatei;
  int32_t ort = katalog_.SampleOrt[0];
  // The name goes as the dialog gave it: on this file system case names another file.
  engine_.APlay(0, nullptr, nullptr, 0, 0, ort, datei, 0, 0, 0, 0, 256);
  engine_.ASetFader(0, 0);
  engine_.AStart(kVorhoerEnde);
  engine_.RWaveParam(50, 1);
}

}  // namespace zelo::playback
