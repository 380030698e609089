/*
 * Runs the matrix page's step sequencer. Four patterns of 18 rows, each row a 16-bit word with one
 * bit per step, play over a sound taken either from the list read from the "hypsound" file
 * (numbers 1 up) or from a catalogue source sample (number 0). KlangLaden copies the sound into
 * the engine's temp file 14, and NotenSenden flattens the participating patterns into a 64-note
 * table of engine parameters. MatrixPlay joins both and has the effects unit start the sound.
 * Takes and saves go through the store's TimeEffektSave, with Aufnahmezustand 1 for a running take
 * and 2 while an ended one is stored.
 */
#include "tools/Generator.h"

#include <algorithm>
#include <cctype>

#include "library/Container.h"
#include "library/Katalog.h"
#include "pages/Objekte.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "tools/Effekteinheit.h"
#include "tools/Speichern.h"

namespace zelo::tools {
namespace {

using namespace generator;

/// The engine's temp file that holds the generator's sound.
constexpr int32_t kEffektTemp = 14;
/// The source of a generator render (no library sample).
constexpr int kMatrixQuelle = 12999;
/// The menu field of sound 0's item.
constexpr int kQuellfeld = 400;
/// The row the cleared pattern plays on its first step.
constexpr int kStartzeile = 12;

// Step s is bit s of the row's 16-bit word.
bool IstAn(int16_t wort, int schritt) { return (static_cast<uint16_t>(wort) >> schritt) & 1u; }

}  // namespace

// Lines are split at '\n' and lose a trailing '\r'. Each sound takes three lines (file, title,
// category); an incomplete last group is ignored, and the list stops at kHoechsteKlaenge.
std::vector<Hypklang> HypsoundLesen(std::string_view text) {
  std::vector<std::string> zeilen;
  for (size_t at = 0; at < text.size();) {
    size_t ende = text.find('\n', at);
    const bool letzte = ende == std::string_view::npos;
    if (letzte) ende = text.size();
    std::string z(text.substr(at, ende - at));
    if (!z.empty() && z.back() == '\r') z.pop_back();
    zeilen.push_back(std::move(z));
    at = ende + 1;
  }
  std::vector<Hypklang> klaenge;
  for (size_t i = 0; i + 2 < zeilen.size() && klaenge.size() < kHoechsteKlaenge; i += 3) {
    Hypklang k;
    k.datei = zeilen[i];
    std::string titel = zeilen[i + 1];
    // A short title takes the file name without its five-character prefix and extension.
    if (titel.size() < 5 && k.datei.size() > 9) titel = k.datei.substr(5, k.datei.size() - 9) + titel;
    // The title's first three characters are dropped, then any trailing three-digit number above
    // zero: "xx Bass007" becomes "Bass", while a trailing "000" stays.
    titel = platform::TrimSpaces(titel.size() > 3 ? std::string_view(titel).substr(3) : std::string_view());
    if (titel.size() >= 3) {
      const std::string ende = titel.substr(titel.size() - 3);
      if (std::all_of(ende.begin(), ende.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
          std::stoi(ende) > 0)
        titel.resize(titel.size() - 3);
    }
    // Labels count from 1 in file order, matching the sound's index in Klangliste after entry 0;
    // "Bass" read third becomes "Bass (3)".
    k.beschriftung = titel + " (" + std::to_string(klaenge.size() + 1) + ")";
    const std::string& kategorie = zeilen[i + 2];
    // A second character 0..3 picks the top menu, otherwise menue keeps its default; the submenu
    // name runs from the fourth character on.
    if (kategorie.size() >= 2 && kategorie[1] >= '0' && kategorie[1] <= '3') k.menue = kategorie[1] - '0';
    k.untermenue = kategorie.size() > 3 ? kategorie.substr(3) : std::string();
    klaenge.push_back(std::move(k));
  }
  return klaenge;
}

// Example: a 25-character name becomes "[" plus its first 20 characters plus "...]".
std::string QuellBeschriftung(const std::string& name) {
  const std::string n = platform::TrimSpaces(name);
  return n.size() > 20 ? "[" + n.substr(0, 20) + "...]" : "[" + n + "]";
}

// Entry 0 of Klangliste is reserved for the source sample.
Generator::Generator(Generatorteile t) : t_(t) {
  Klangliste.resize(1);
  // A first play sounds: the cleared pattern's one note.
  Muster[0][kStartzeile] = 1;
}

bool Generator::NimmtAuf() const { return t_.speicher.Aufnahmezustand == 1; }
bool Generator::Spielt() { return t_.effekte.EffektSpielt(); }

void Generator::LadeHypMenu() {
  t_.seite.Sanduhr();
  // Entry 0, the source sample, survives the reload; the file's sounds follow as numbers 1 upward.
  const Hypklang quelle = Klangliste.empty() ? Hypklang{} : Klangliste[0];
  Klangliste.assign(1, quelle);
  for (auto& zeile : Menuetabelle) zeile.fill(0);
  for (int d = 0; d < 4; ++d) Menues[static_cast<size_t>(d)] = platform::MenuItem{0, kMenuenamen[d], false, true, false, {}};
  const auto text = platform::ReadWholeFile(t_.seite.Datenordner() + "hypsound");
  const std::vector<Hypklang> gelesen = text ? HypsoundLesen(*text) : std::vector<Hypklang>{};
  int position = 0, index = 0;
  for (size_t i = 0; i < gelesen.size(); ++i) {
    const Hypklang& k = gelesen[i];
    const int n = static_cast<int>(i) + 1;
    Klangliste.push_back(k);
    // Placement compares each sound only with the one before it. A new top menu resets the submenu
    // index and position, a new submenu name (case ignored) advances the index, and the same
    // submenu advances the position. Example: sounds 1 and 2 in menu 0 "Drums", then sound 3 in
    // menu 0 "Pads", give field 0 positions 0 and 1, then field 1 position 0.
    if (i > 0) {
      const Hypklang& vorher = gelesen[i - 1];
      if (k.menue != vorher.menue) {
        index = 0;
        position = 0;
      } else if (!platform::EqualsNoCase(k.untermenue, vorher.untermenue)) {
        ++index;
        position = 0;
      } else {
        ++position;
      }
    }
    // Sounds beyond the menu's limits stay in Klangliste, reachable by HyperRauf and HyperRunter,
    // but get no menu item.
    if (k.menue < 0 || index >= kUntermenues[k.menue] || position >= kMenuePositionen) continue;
    const int feld = k.menue * 100 + index;
    Menuetabelle[static_cast<size_t>(position)][static_cast<size_t>(feld)] = static_cast<int16_t>(n);
    auto& kopf = Menues[static_cast<size_t>(k.menue)].sub;
    if (kopf.size() <= static_cast<size_t>(index)) kopf.resize(static_cast<size_t>(index) + 1);
    platform::MenuItem& unter = kopf[static_cast<size_t>(index)];
    unter.text = k.untermenue;
    if (unter.sub.size() <= static_cast<size_t>(position)) unter.sub.resize(static_cast<size_t>(position) + 1);
    unter.sub[static_cast<size_t>(position)] = platform::MenuItem{MenueId(feld, position), k.beschriftung, false, true, false, {}};
  }
  Quelleintrag = platform::MenuItem{MenueId(kQuellfeld, 0), HyperQuelle > 0 ? Klangliste[0].beschriftung : "", false,
                                    true, false, {}};
  // A number past the end of the new list falls back to sound 1.
  if (HyperNummer >= static_cast<int>(Klangliste.size()) && HyperNummer > 0) HyperNummer = 1;
  t_.seite.NormalZeiger();
}

void Generator::SetHyper(int feld, int position) {
  // Fields above 399 are the source item (field 400) and choose sound 0; an empty table cell also
  // yields 0.
  if (feld > 399) {
    HyperNummer = 0;
  } else {
    if (feld < 0 || position < 0 || position >= kMenuePositionen) return;
    HyperNummer = Menuetabelle[static_cast<size_t>(position)][static_cast<size_t>(feld)];
  }
  MatrixPlay("neu", 0);
}

bool Generator::KlangDa(int n) const {
  if (n == 0) return HyperQuelle > 0;
  if (n < 0 || n >= static_cast<int>(Klangliste.size())) return false;
  const std::string& datei = Klangliste[static_cast<size_t>(n)].datei;
  // A numbered sound counts only when its file exists under the source folder's "zub/".
  return !datei.empty() && platform::FileExists(t_.seite.Quellordner() + "zub/" + datei);
}

void Generator::HyperRauf() {
  const int start = HyperNummer;
  int n = start;
  // One full cycle at most: 504 numbers and sound 0.
  for (int i = 0; i <= kHoechsterSchritt + 1; ++i) {
    // Counts up, wrapping from kHoechsterSchritt to 0 when a source is set, else to 1. Unavailable
    // numbers are skipped, and coming back to the start changes nothing.
    n = n < kHoechsterSchritt ? n + 1 : (HyperQuelle > 0 ? 0 : 1);
    if (n == start) return;
    if (KlangDa(n)) {
      HyperNummer = static_cast<int16_t>(n);
      MatrixPlay("neu", 0);
      return;
    }
  }
}

void Generator::HyperRunter() {
  const int start = HyperNummer;
  int n = start;
  for (int i = 0; i <= kHoechsteKlaenge + 1; ++i) {
    // Counts down: from 1 it goes to 0 when a source is set; from 0, or from 1 without a source,
    // it goes to kHoechsterSchritt.
    if (n > 1)
      n = n - 1;
    else
      n = (HyperQuelle > 0 && n > 0) ? 0 : kHoechsterSchritt;
    if (n == start) return;
    if (KlangDa(n)) {
      HyperNummer = static_cast<int16_t>(n);
      MatrixPlay("neu", 0);
      return;
    }
  }
}

// Sound 0 becomes current but is heard only at the next MatrixPlay.
void Generator::HyperQuelleSetzen(int sample) {
  if (!t_.katalog.Belegt(sample)) return;
  HyperQuelle = sample;
  if (Klangliste.empty()) Klangliste.resize(1);
  Klangliste[0].beschriftung = QuellBeschriftung(t_.seite.SampleName(sample));
  Quelleintrag = platform::MenuItem{MenueId(kQuellfeld, 0), Klangliste[0].beschriftung, false, true, false, {}};
  HyperNummer = 0;
}

void Generator::KlangLaden() {
  platform::Engine& e = t_.engine;
  // Each branch copies into the path the engine reports for temp file 14, with an empty source
  // when there is nothing to copy.
  const std::string ziel = e.AGetString(kEffektTemp);
  if (HyperNummer > 0) {
    // A number the list does not hold copies nothing, and nothing is heard.
    const bool da = HyperNummer < static_cast<int>(Klangliste.size());
    e.RWavToTemp(da ? t_.seite.Quellordner() + "zub/" + Klangliste[static_cast<size_t>(HyperNummer)].datei : "", ziel,
                 0, nullptr, 0, 0, 0);
    return;
  }
  const int s = HyperQuelle;
  if (!t_.katalog.Belegt(s)) {
    e.RWavToTemp("", ziel, 0, nullptr, 0, 0, 0);
    return;
  }
  const size_t i = static_cast<size_t>(s);
  const int ort = t_.katalog.SampleOrt[i];
  // An own file is copied by its path; a container sample is copied by its offset and size within
  // the mapped file for its place.
  if (ort == library::kOrtEigeneDatei) {
    e.RWavToTemp(t_.katalog.SampleDatei[i], ziel, 0, nullptr, 0, 0, 0);
    return;
  }
  // A container that is not open copies nothing: the generator stays silent.
  const platform::MappedFile* f = t_.container.FuerOrt(ort);
  if (f)
    e.RWavToTemp(t_.katalog.SampleDatei[i], ziel, 0, f, t_.katalog.SampleOffset[i], t_.katalog.SampleGroesse[i], 0);
  else
    e.RWavToTemp("", ziel, 0, nullptr, 0, 0, 0);
}

int Generator::NotenSenden() {
  pages::Objekte& o = t_.objekte;
  // Each participating pattern fills one 16-step slot in turn. Entries m*16 to m*16+15 hold row+1
  // of the highest lit row, 0 is a rest, and Spielfolge[m] names the pattern. Example: patterns 0
  // and 2 on give Spielfolge {0, 2}, with entries 16..31 taken from pattern 2.
  Notentabelle.fill(0);
  Spielfolge.fill(0);
  int m = 0;
  for (int b = 0; b < 4; ++b) {
    if (o[kTeilnahme + 3 * b].Wert == 0) continue;
    // Rows in ascending order: a higher row wins a step.
    for (int j = 0; j < 18; ++j)
      for (int s = 0; s < 16; ++s)
        if (IstAn(Muster[static_cast<size_t>(b)][static_cast<size_t>(j)], s))
          Notentabelle[static_cast<size_t>(m * 16 + s)] = static_cast<int16_t>(j + 1);
    Spielfolge[static_cast<size_t>(m)] = static_cast<int16_t>(b);
    ++m;
  }
  // Engine parameters 100..163 take the table, 164 the slot count and 165 the mode element's
  // value.
  for (int i = 0; i < 64; ++i) t_.engine.RWaveParam(100 + i, Notentabelle[static_cast<size_t>(i)]);
  t_.engine.RWaveParam(164, m);
  t_.engine.RWaveParam(165, o[kModus].Wert);
  Gesendet = static_cast<int16_t>(m);
  return m;
}

void Generator::MatrixPlay(const std::string& modus, int abposition) {
  pages::Objekte& o = t_.objekte;
  bool neu = platform::EqualsNoCase(modus, "neu");
  if (!neu) {
    // The matrix holds the edit: it goes into the pattern first, also into one that does not
    // play now, so nothing drawn is lost.
    if (t_.seite.SeiteAktiv(pages::Matrix)) Muster[static_cast<size_t>(AktuellesMuster)] = t_.seite.LedsLesen();
    if (o[kTeilnahme + 3 * AktuellesMuster].Wert == 0) return;
    // A jump to a step while nothing sounds becomes a fresh start from the beginning.
    if (abposition != 0 && !Spielt()) {
      neu = true;
      abposition = 0;
    }
  }
  const bool spielte = Spielt();
  if (neu) {
    // A sound that plays is left running while the temp file is refreshed.
    if (!spielte) t_.effekte.Effektstop("immer");
    KlangLaden();
  }
  const size_t nummer = static_cast<size_t>(HyperNummer);
  t_.seite.Textanzeige("HyperSample", nummer < Klangliste.size() ? Klangliste[nummer].beschriftung : std::string());
  NotenSenden();
  int start = 0;
  // c counts the participating patterns up to the current one, so the current pattern's slot
  // begins at (c-1)*16. The search runs back from the wanted step to the nearest note and starts
  // just after it. Example: patterns 0 and 1 on, current pattern 1, abposition 21 gives s 5 and a
  // search from 21; a first note at 19 gives start 20, and no note leaves 0.
  if (!neu && abposition > 0) {
    int c = 0;
    for (int b = 0; b <= AktuellesMuster; ++b)
      if (o[kTeilnahme + 3 * b].Wert != 0) ++c;
    const int s = abposition % 16;
    for (int i = c * 16 + s - 16; i >= 0; --i) {
      if (i < 64 && Notentabelle[static_cast<size_t>(i)] != 0) {
        start = i + 1;
        break;
      }
    }
  }
  t_.engine.REffekt("PlayMatrix", start);
  t_.engine.REffekt("MatrixMode", 0);
  // Only a new start from silence has the effects unit start the sound; on the matrix page
  // EffektPlay replays the loaded sound with the matrix page's set.
  if (neu && !spielte) t_.effekte.EffektPlay("alt");
  if (t_.seite.SeiteAktiv(pages::Matrix)) {
    o[kPlay].Wert = 1;
    t_.seite.Zeigen(kPlay, true);
  }
}

void Generator::MusterWaehlen(int muster) {
  pages::Objekte& o = t_.objekte;
  for (int p = 0; p < 4; ++p) {
    // Exactly one selector and one pattern picture end up lit.
    const bool an = p == muster;
    o[kAuswahl + 3 * p].Wert = an ? 1 : 0;
    t_.seite.Zeigen(kAuswahl + 3 * p, an);
    t_.seite.Zeigen(kBildA + p, an);
  }
  AktuellesMuster = static_cast<int16_t>(muster);
  t_.seite.LedsSetzen(Muster[static_cast<size_t>(muster)]);
}

void Generator::Aktion(int element) {
  pages::Objekte& o = t_.objekte;
  platform::Engine& e = t_.engine;
  // The matrix page's section switches 663..666 go straight to the engine under their command
  // name.
  if (element >= 663 && element <= 666) {
    for (const Effektschalter& s : kEffektSchalter)
      if (s.matrixElement == element) e.REffekt(s.name, o[element].Wert);
    return;
  }
  // Elements from kAuswahl to 686 come in threes per pattern: offset 0 selects the pattern, offset
  // 2 toggles whether it plays, and offset 1 does nothing here.
  if (element >= kAuswahl && element <= 686) {
    const int p = (element - kAuswahl) / 3;
    const int art = (element - kAuswahl) % 3;
    if (art == 0) {
      MusterWaehlen(p);
    } else if (art == 2) {
      bool eines = false;
      for (int b = 0; b < 4; ++b) eines = eines || o[kTeilnahme + 3 * b].Wert != 0;
      // The patterns never all fall silent: the last one stays on.
      if (!eines) {
        o[element].Wert = 1;
        t_.seite.Zeigen(element, true);
      }
      MatrixPlay("neu", 0);
    }
    return;
  }
  switch (element) {
    case kModus: MatrixPlay("neu", 0); break;
    case kPlay:
      if (o[kPlay].Wert != 0) {
        MatrixPlay("neu", 0);
      } else {
        t_.seite.AllStop("Taste");
        e.ADSoff();
        AnzeigeLoeschen();
      }
      break;
    case kZurueck: HyperRunter(); break;
    case kWeiter: HyperRauf(); break;
    case kMenue: {
      std::vector<platform::MenuItem> eintraege(Menues.begin(), Menues.end());
      if (!Quelleintrag.text.empty()) {
        platform::MenuItem trenner;
        trenner.separator = true;
        eintraege.push_back(trenner);
        eintraege.push_back(Quelleintrag);
      }
      const int id = t_.seite.MenueZeigen(eintraege, kMenue);
      // Ids below MenueId(0, 0) mean no choice and are ignored; the rest split into a field (the
      // hundreds) and a position.
      if (id >= MenueId(0, 0)) SetHyper((id - MenueId(0, 0)) / 100, (id - MenueId(0, 0)) % 100);
      break;
    }
    case kLoeschen:
      // Clearing restores the start state: sound 1, a single note at row kStartzeile of pattern 0,
      // and only pattern 0 playing.
      for (auto& m : Muster) m.fill(0);
      HyperNummer = 1;
      Muster[0][kStartzeile] = 1;
      for (int b = 0; b < 4; ++b) {
        o[kTeilnahme + 3 * b].Wert = b == 0 ? 1 : 0;
        t_.seite.Zeigen(kTeilnahme + 3 * b, b == 0);
      }
      MusterWaehlen(0);
      MatrixPlay("neu", 0);
      break;
    case kSpeichern:
      // The save button during a take ends the take, which also stores it.
      if (NimmtAuf()) {
        Aufnahme();
        break;
      }
      Speichern();
      break;
    case kAufnahme: Aufnahme(); break;
    case kStop:
    case 236:
    case 688: Verlassen(); break;
    default: break;
  }
}

void Generator::Aufnahme() {
  pages::Objekte& o = t_.objekte;
  platform::Engine& e = t_.engine;
  Speicher& sp = t_.speicher;
  // Starting a take sets state 1 before the store is called and then plays afresh. Stopping calls
  // the store with state 2 and then resets the state to 0.
  if (sp.Aufnahmezustand == 0) {
    t_.seite.AllStop("Taste");
    e.ADSoff();
    e.REffekt("RecordAn", 4);
    sp.Aufnahmezustand = 1;
    sp.TimeEffektSave("hyper", kMatrixQuelle);
    o[kAufnahme].Wert = 1;
    t_.seite.Zeigen(kAufnahme, true);
    MatrixPlay("neu", 0);
    return;
  }
  e.REffekt("RecordAus", 0);
  t_.seite.AllStop("Taste");
  e.ADSoff();
  AnzeigeLoeschen();
  sp.Aufnahmezustand = 2;
  sp.TimeEffektSave("hyper", kMatrixQuelle);
  sp.Aufnahmezustand = 0;
  o[kAufnahme].Wert = 0;
  o[kPlay].Wert = 0;
  t_.seite.NeuenKlangZeigen();
}

void Generator::Speichern() {
  pages::Objekte& o = t_.objekte;
  t_.seite.AllStop("Taste");
  t_.engine.ADSoff();
  AnzeigeLoeschen();
  t_.seite.MarkierungenLoeschen();
  o[kSpeichern].Wert = 0;
  o[kPlay].Wert = 0;
  // A pattern that was never played has not reached the engine yet.
  KlangLaden();
  NotenSenden();
  t_.speicher.TimeEffektSave("hyper", kMatrixQuelle);
  t_.seite.NeuenKlangZeigen();
}

void Generator::Verlassen() {
  pages::Objekte& o = t_.objekte;
  if (o[kPlay].Wert != 0) {
    o[kPlay].Wert = 0;
    t_.seite.Zeigen(kPlay, false);
  }
  t_.seite.BlendFertig();
  const bool nahmAuf = NimmtAuf();
  if (nahmAuf) t_.engine.REffekt("RecordAus", 0);
  t_.seite.AllStop("Taste");
  t_.engine.ADSoff();
  AnzeigeLoeschen();
  // A recording ended elsewhere (a key) arrives here with its file written: it is stored too.
  if (nahmAuf || t_.speicher.Aufnahmezustand == 2) {
    Speicher& sp = t_.speicher;
    sp.Aufnahmezustand = 2;
    sp.TimeEffektSave("hyper", kMatrixQuelle);
    sp.Aufnahmezustand = 0;
    o[kAufnahme].Wert = 0;
    t_.seite.NeuenKlangZeigen();
  }
}

void Generator::Einrichten() {
  pages::Objekte& o = t_.objekte;
  LadeHypMenu();
  bool eines = false;
  for (int b = 0; b < 4; ++b) eines = eines || o[kTeilnahme + 3 * b].Wert != 0;
  // At least one pattern must play, so the current one is switched on when none is.
  if (!eines) o[kTeilnahme + 3 * AktuellesMuster].Wert = 1;
  MusterWaehlen(AktuellesMuster);
  for (int b = 0; b < 4; ++b) t_.seite.Zeigen(kTeilnahme + 3 * b, o[kTeilnahme + 3 * b].Wert != 0);
  const size_t nummer = static_cast<size_t>(HyperNummer);
  t_.seite.Textanzeige("HyperSample", nummer < Klangliste.size() ? Klangliste[nummer].beschriftung : std::string());
  // -1 marks that no light is lit, so the next Anzeige lights the current slot and step.
  GezeigterSlot = GezeigterSchritt = -1;
}

void Generator::AnzeigeLoeschen() {
  if (GezeigterSchritt >= 0) t_.seite.Zeigen(kSchrittlicht + GezeigterSchritt, false);
  if (GezeigterSlot >= 0) t_.seite.Zeigen(kAnzeige + 3 * Spielfolge[static_cast<size_t>(GezeigterSlot)], false);
  GezeigterSlot = GezeigterSchritt = -1;
}

void Generator::Anzeige() {
  if (!t_.seite.SeiteAktiv(pages::Matrix)) {
    // Another page was chosen during a take: it ends and is kept, as leaving the page does,
    // instead of recording silence until a key is pressed.
    if (NimmtAuf()) Verlassen();
    return;
  }
  if (!Spielt()) {
    AnzeigeLoeschen();
    return;
  }
  // The engine time becomes a step count q = t*7/375 after 5 is taken off; the slot is (q/16) mod
  // Gesendet and the step is q mod 16. Example: t 380 becomes 375 and gives q 7, so slot 0, step
  // 7; with two slots, q 40 gives slot 0, step 8.
  int64_t t = t_.engine.AGetTime(4);
  if (t > 5) t -= 5;
  const int64_t q = t * 7 / 375;
  // With no slot sent there is nothing to light, and the modulo by Gesendet below needs it above
  // zero.
  if (Gesendet <= 0) return;
  const int slot = static_cast<int>((q / 16) % Gesendet);
  const int schritt = static_cast<int>(q % 16);
  if (slot != GezeigterSlot) {
    if (GezeigterSlot >= 0) t_.seite.Zeigen(kAnzeige + 3 * Spielfolge[static_cast<size_t>(GezeigterSlot)], false);
    GezeigterSlot = static_cast<int16_t>(slot);
    t_.seite.Zeigen(kAnzeige + 3 * Spielfolge[static_cast<size_t>(slot)], true);
  }
  const int muster = Spielfolge[static_cast<size_t>(slot)];
  // The step light follows only while the playing pattern is the selected one, whose LEDs are
  // shown; otherwise it is turned off.
  if (t_.objekte[kAuswahl + 3 * muster].Wert != 0) {
    if (schritt != GezeigterSchritt) {
      if (GezeigterSchritt >= 0) t_.seite.Zeigen(kSchrittlicht + GezeigterSchritt, false);
      GezeigterSchritt = static_cast<int16_t>(schritt);
      t_.seite.Zeigen(kSchrittlicht + schritt, true);
    }
  } else if (GezeigterSchritt >= 0) {
    t_.seite.Zeigen(kSchrittlicht + GezeigterSchritt, false);
    GezeigterSchritt = -1;
  }
}

}  // namespace zelo::tools
