/*
 * Keeps the song's tracks, each a Spur whose first Anzahl entries stay sorted by Start, and every
 * edit goes through the helpers here so that order holds. Lengths come from the catalog in ticks,
 * and the audible and marking ends are cut at the next entry's start. Insert, remove, selection,
 * clipboard and drop all set SpurGeaendert for each track they touch and MixGeaendert for the
 * song. The clipboard is a file under tempOrdner_ written by SeltempBytes and read back by
 * SeltempLesen. Drops build their results in the scratch tracks sammel_, rest_ and misch_.
 */
#include "arrangement/Spuren.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arrangement/Seltemp.h"
#include "platform/Files.h"

namespace zelo::arrangement {

namespace {

/// Starts of user placements snap to a sixteenth of a bar.
int32_t AufSechzehntel(int32_t tick) { return static_cast<int32_t>(std::floor((static_cast<double>(tick) + 4) / 8.0)) * 8; }

/// A dropped selection may land anywhere inside the song area of 1000 bars.
constexpr int32_t kSongflaecheEnde = 127999;

// Sample number 0 and negative numbers are never valid.
bool GueltigeSampleNr(int32_t s) { return s >= 1 && s <= library::kHoechsteSampleNummer; }

}  // namespace

// The three scratch tracks are made once and reused by every drop, so a drop allocates nothing.
Spuren::Spuren(const library::Katalog& katalog) : katalog_(katalog), bereiche_(library::SampleBereichAnlegen()) {
  for (auto& s : spuren_) s = std::make_unique<Spur>();
  sammel_ = std::make_unique<Spur>();
  rest_ = std::make_unique<Spur>();
  misch_ = std::make_unique<Spur>();
}

void Spuren::TempOrdnerSetzen(const std::string& ordner) {
  // Without a temporary folder the clipboard goes where every user may write.
  tempOrdner_ = ordner.empty() ? std::string("/tmp/") : platform::WithSlash(ordner);
}

// --- Lengths and ends -----------------------------------------------------------------------

int32_t Spuren::Laenge(int s) const {
  // Unknown numbers have length 0. With a pixel scale the length is the sample's width in bars,
  // rounded to whole ticks: width 300 at 100 pixels per bar gives 3 × kTicksProTakt.
  if (!library::Katalog::IstNummer(s)) return 0;
  auto i = static_cast<size_t>(s);
  if (pixelProTakt_ <= 0) return katalog_.SampleTakte[i] * kTicksProTakt;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(katalog_.SampleBreite[i]) / pixelProTakt_ * kTicksProTakt));
}

// Only the immediate successor cuts the end: with the next entry at 500 and an end of 620 the
// result is 500.
int32_t Spuren::Begrenzt(int spur, int index, int32_t ende) const {
  const Spur& t = (*this)[spur];
  if (index + 1 < t.Anzahl && t.Eintrag[static_cast<size_t>(index + 1)].Start < ende)
    return t.Eintrag[static_cast<size_t>(index + 1)].Start;
  return ende;
}

// Both cuts shorten the audible end: start 100, length 256, cuts 32 and 16 give 308. MarkierEnde
// drops only the end cut and gives 340.
int32_t Spuren::HoerbaresEndeFrei(int spur, int index) const {
  const SpurEintrag& e = (*this)[spur].Eintrag[static_cast<size_t>(index)];
  return e.Start + Laenge(e.SampleNr) - e.SchnittAnfang - e.SchnittEnde;
}

int32_t Spuren::HoerbaresEnde(int spur, int index) const { return Begrenzt(spur, index, HoerbaresEndeFrei(spur, index)); }

int32_t Spuren::MarkierEnde(int spur, int index) const {
  const SpurEintrag& e = (*this)[spur].Eintrag[static_cast<size_t>(index)];
  return Begrenzt(spur, index, e.Start + Laenge(e.SampleNr) - e.SchnittEnde);
}

// Samples in the special range go only on kSonderspur, and every other sample goes anywhere but
// there.
bool Spuren::SpurNimmt(int32_t spur, int32_t sample) const {
  const auto& sonder = bereiche_[2];
  bool sonderSample = sample >= sonder.Erste && sample <= sonder.Letzte;
  return sonderSample == (spur == kSonderspur);
}

// --- Insert, remove, search -----------------------------------------------------------------

int32_t Spuren::SampleSetzen(int32_t spur, int32_t start, int32_t sample) {
  // The limit is checked before snapping and the negative start after it: -3 snaps to 0 and is
  // taken, -5 snaps to -8 and is refused. A full track refuses even a sample landing on an
  // occupied start.
  if (start > kSpaetesterStart || !GueltigeSpur(spur)) return -1;
  start = AufSechzehntel(start);
  if (!GueltigeSampleNr(sample) || !SpurNimmt(spur, sample)) return -1;
  Spur& t = (*this)[spur];
  if (t.Anzahl >= kMaxEintraege || start < 0) return -1;

  int32_t index = EintragSuchen(spur, start);
  // An entry already at this start only gets the new sample number; its cuts, volume and mark
  // stay.
  if (index >= 0) {
    t.Eintrag[static_cast<size_t>(index)].SampleNr = static_cast<int16_t>(sample);
  } else {
    auto* anfang = t.Eintrag.begin();
    auto* ende = anfang + t.Anzahl;
    // The tail moves up one slot, and the new entry goes before the first later start.
    auto* pos = std::upper_bound(anfang, ende, start, [](int32_t s, const SpurEintrag& e) { return s < e.Start; });
    std::move_backward(pos, ende, ende + 1);
    *pos = SpurEintrag{start, static_cast<int16_t>(sample), 0, 0, 0, 0};
    ++t.Anzahl;
    index = static_cast<int32_t>(pos - anfang);
  }
  SpurGeaendert[static_cast<size_t>(spur)] = kWahr;
  MixGeaendert = kWahr;
  return index;
}

int16_t Spuren::SampleLoeschen(int32_t spur, int32_t index) {
  // The song counts as changed even when nothing is removed. The return value is kWahr only when
  // an entry went.
  MixGeaendert = kWahr;
  if (!GueltigeSpur(spur)) return 0;
  Spur& t = (*this)[spur];
  if (t.Anzahl <= 0 || index < 0 || index >= t.Anzahl) return 0;
  auto* anfang = t.Eintrag.begin();
  std::move(anfang + index + 1, anfang + t.Anzahl, anfang + index);
  --t.Anzahl;
  SpurGeaendert[static_cast<size_t>(spur)] = kWahr;
  return kWahr;
}

// Binary search, so it relies on sorted starts; -1 unless a start matches exactly.
int32_t Spuren::EintragSuchen(int32_t spur, int32_t start) const {
  if (!GueltigeSpur(spur)) return -1;
  const Spur& t = (*this)[spur];
  const auto* anfang = t.Eintrag.begin();
  const auto* ende = anfang + t.Anzahl;
  const auto* pos = std::lower_bound(anfang, ende, start, [](const SpurEintrag& e, int32_t s) { return e.Start < s; });
  return (pos != ende && pos->Start == start) ? static_cast<int32_t>(pos - anfang) : -1;
}

// Gives the last entry starting at or before tick. It returns 0 both for none and for entry 0.
int32_t Spuren::EintragVor(int32_t spur, int32_t tick) const {
  if (!GueltigeSpur(spur)) return 0;
  const Spur& t = (*this)[spur];
  const auto* anfang = t.Eintrag.begin();
  const auto* pos =
      std::upper_bound(anfang, anfang + t.Anzahl, tick, [](int32_t s, const SpurEintrag& e) { return s < e.Start; });
  return pos == anfang ? 0 : static_cast<int32_t>(pos - anfang - 1);
}

int32_t Spuren::SampleTreffer(int32_t spur, int32_t tick) const {
  if (!GueltigeSpur(spur)) return -1;
  const Spur& t = (*this)[spur];
  // Backwards, so that at a shared edge the later entry wins.
  for (int32_t i = t.Anzahl - 1; i >= 0; --i) {
    const SpurEintrag& e = t.Eintrag[static_cast<size_t>(i)];
    // Entries with a negative start are cleared slots and never hit.
    if (e.Start < 0) continue;
    if (e.Start <= tick && tick <= HoerbaresEnde(spur, i)) return i;
  }
  return -1;
}

// --- Selection --------------------------------------------------------------------------------

void Spuren::SpurDemarkieren(int32_t spur) {
  if (!GueltigeSpur(spur)) return;
  Spur& t = (*this)[spur];
  for (int32_t i = 0; i < t.Anzahl; ++i) t.Eintrag[static_cast<size_t>(i)].Markiert = 0;
  SpurGeaendert[static_cast<size_t>(spur)] = kWahr;
}

void Spuren::AllesMarkieren() {
  // Only audible tracks take part, and each of them is redrawn.
  for (int s = 0; s < kHoerbareSpuren; ++s) {
    Spur& t = (*this)[s];
    for (int32_t i = 0; i < t.Anzahl; ++i) t.Eintrag[static_cast<size_t>(i)].Markiert = kWahr;
    SpurGeaendert[static_cast<size_t>(s)] = kWahr;
  }
}

// Returns kWahr when any mark was cleared; only tracks that lost a mark are redrawn.
int16_t Spuren::NichtsMarkieren() {
  int16_t etwas = 0;
  for (int s = 0; s < kHoerbareSpuren; ++s) {
    Spur& t = (*this)[s];
    for (int32_t i = 0; i < t.Anzahl; ++i) {
      auto& e = t.Eintrag[static_cast<size_t>(i)];
      if (e.Markiert != 0) {
        e.Markiert = 0;
        etwas = kWahr;
        SpurGeaendert[static_cast<size_t>(s)] = kWahr;
      }
    }
  }
  return etwas;
}

void Spuren::RahmenMarkieren(int32_t ersteSpur, int32_t letzteSpur, int32_t a, int32_t b, Auswahl auswahl) {
  // Tracks are clamped to all kSpurAnzahl, but Ersetzen clears marks only on audible tracks.
  ersteSpur = std::clamp(ersteSpur, 0, kSpurAnzahl - 1);
  letzteSpur = std::clamp(letzteSpur, 0, kSpurAnzahl - 1);
  if (ersteSpur > letzteSpur) std::swap(ersteSpur, letzteSpur);
  if (auswahl == Auswahl::Ersetzen)
    for (int s = 0; s < kHoerbareSpuren; ++s) SpurDemarkieren(s);
  for (int s = ersteSpur; s <= letzteSpur; ++s) {
    Spur& t = (*this)[s];
    for (int32_t i = 0; i < t.Anzahl; ++i) {
      auto& e = t.Eintrag[static_cast<size_t>(i)];
      int32_t ende = MarkierEnde(s, i);
      // An entry is taken when its start or marking end lies in [a, b] or it spans the range: with
      // a=100 and b=200, an entry from 50 to 250 is marked. Entries outside keep their marks.
      bool innen = (e.Start >= a && e.Start <= b) || (ende >= a && ende <= b) || (e.Start <= a && ende >= b);
      if (innen) e.Markiert = kWahr;
    }
    SpurGeaendert[static_cast<size_t>(s)] = kWahr;
  }
}

void Spuren::MarkierteLoeschen() {
  // The index is not advanced after a removal, because the tail has moved into its slot.
  // Negative-start entries stay.
  for (int s = kHoerbareSpuren - 1; s >= 0; --s) {
    Spur& t = (*this)[s];
    for (int32_t i = 0; i < t.Anzahl;) {
      const auto& e = t.Eintrag[static_cast<size_t>(i)];
      if (e.Markiert != 0 && e.Start >= 0)
        SampleLoeschen(s, i);
      else
        ++i;
    }
  }
}

// --- Clipboard ---------------------------------------------------------------------------------

bool Spuren::Kopieren(const std::string& name) {
  std::vector<SeltempSatz> saetze;
  int32_t kleinsterStart = INT32_MAX;
  int niedrigsteSpur = -1;
  for (int s = 0; s < kHoerbareSpuren; ++s) {
    const Spur& t = (*this)[s];
    for (int32_t i = 0; i < t.Anzahl; ++i) {
      const auto& e = t.Eintrag[static_cast<size_t>(i)];
      if (e.Markiert == 0 || e.Start < 0) continue;
      // Tracks are scanned upward, so EinfuegeSpur becomes the lowest track holding a mark.
      if (niedrigsteSpur < 0) niedrigsteSpur = s;
      kleinsterStart = std::min(kleinsterStart, e.Start);
      saetze.push_back({SampleKategorie(e.SampleNr, bereiche_), s, i, e.Start, e.SampleNr, e.SchnittAnfang,
                        e.SchnittEnde, e.Lautstaerke, e.Markiert});
    }
  }
  if (niedrigsteSpur >= 0) EinfuegeSpur = static_cast<int16_t>(niedrigsteSpur);
  if (saetze.empty()) kleinsterStart = 0;
  // Starts are stored relative to the earliest: 256 and 384 become 0 and 128. An empty selection
  // still writes an empty clipboard.
  for (auto& s : saetze) s.Relativstart -= kleinsterStart;
  return platform::WriteFileSafely(tempOrdner_ + name, SeltempBytes(saetze));
}

bool Spuren::Ausschneiden(const std::string& name) {
  // A selection that could not be saved is not removed: it would be lost.
  if (!Kopieren(name)) return false;
  MarkierteLoeschen();
  return true;
}

void Spuren::Einfuegen(const std::string& name, int32_t basisSpur, int32_t basisTick, Ablagedatei datei) {
  const std::string pfad = tempOrdner_ + name;
  auto bytes = platform::ReadWholeFile(pfad);
  if (!bytes) return;
  auto saetze = SeltempLesen(*bytes);
  if (!saetze.empty()) {
    // Tracks keep their distance to the first record's track: records from tracks 2 and 3 pasted
    // at track 5 go to 5 and 6.
    const int64_t bezugsSpur = saetze.front().Spur;
    for (const auto& r : saetze) {
      int64_t zielSpur64 = static_cast<int64_t>(r.Spur) + basisSpur - bezugsSpur;
      int64_t zielStart64 = static_cast<int64_t>(r.Relativstart) + basisTick;
      // Records landing at -64 or earlier are dropped, and -63 to -1 are moved to 0.
      if (zielStart64 <= -64) continue;
      if (zielStart64 < 0) zielStart64 = 0;
      // A record from a damaged file names no track or lies beyond the song: nothing to place.
      if (zielSpur64 < 0 || zielSpur64 >= kSpurAnzahl || zielStart64 > kSpaetesterStart) continue;
      auto zielSpur = static_cast<int32_t>(zielSpur64);
      auto zielStart = static_cast<int32_t>(zielStart64);
      // The track counts as changed before the cut check, so a record refused below still marks
      // it.
      SpurGeaendert[static_cast<size_t>(zielSpur)] = kWahr;
      MixGeaendert = kWahr;
      if (r.SchnittAnfang < 0 || r.SchnittEnde < 0) continue;
      // SampleSetzen snaps the start and may refuse (full track, wrong track for the sample). The
      // exact start is restored afterwards.
      int32_t index = SampleSetzen(zielSpur, zielStart, r.SampleNr);
      if (index < 0) continue;
      Spur& t = (*this)[zielSpur];
      auto& e = t.Eintrag[static_cast<size_t>(index)];
      e.SchnittAnfang = r.SchnittAnfang;
      e.SchnittEnde = r.SchnittEnde;
      e.Lautstaerke = r.Lautstaerke;
      e.SampleNr = r.SampleNr;
      e.Markiert = r.Markiert != 0 ? kWahr : int16_t{0};
      // The exact start is kept unless it would pass a neighbour and break the order.
      bool nachVorgaenger = index == 0 || t.Eintrag[static_cast<size_t>(index - 1)].Start < zielStart;
      bool vorNachfolger = index + 1 >= t.Anzahl || t.Eintrag[static_cast<size_t>(index + 1)].Start > zielStart;
      if (nachVorgaenger && vorNachfolger) e.Start = zielStart;
    }
  }
  // The file stays for another paste unless the caller asks for it to be removed.
  if (datei == Ablagedatei::Loeschen) std::remove(pfad.c_str());
}

// --- Drop ----------------------------------------------------------------------------------------

void Spuren::Zusammenfuehren(int ziel, const Spur& neu) {
  Spur& t = (*this)[ziel];
  Spur& m = *misch_;
  m.Anzahl = 0;
  int32_t i = 0, j = 0;
  auto anhaengen = [&m](const SpurEintrag& e) {
    if (m.Anzahl < kMaxEintraege) m.Eintrag[static_cast<size_t>(m.Anzahl++)] = e;
  };
  while (i < t.Anzahl || j < neu.Anzahl) {
    if (j >= neu.Anzahl) {
      anhaengen(t.Eintrag[static_cast<size_t>(i++)]);
    } else if (i >= t.Anzahl) {
      anhaengen(neu.Eintrag[static_cast<size_t>(j++)]);
    } else {
      const auto& alt = t.Eintrag[static_cast<size_t>(i)];
      const auto& dazu = neu.Eintrag[static_cast<size_t>(j)];
      if (alt.Start < dazu.Start) {
        anhaengen(alt);
        ++i;
      } else {
        if (alt.Start == dazu.Start) ++i;  // the dropped entry replaces the one it lands on
        anhaengen(dazu);
        ++j;
      }
    }
  }
  // The result is built apart in misch_ so that reading t is never disturbed by writing to it.
  std::copy(m.Eintrag.begin(), m.Eintrag.begin() + m.Anzahl, t.Eintrag.begin());
  t.Anzahl = m.Anzahl;
  SpurGeaendert[static_cast<size_t>(ziel)] = kWahr;
}

// Dragging from track 2 at tick 256 to track 4 at tick 384 gives a track offset of 2 and a tick
// offset of 128.
void Spuren::SampleAblegen(int32_t a, int32_t tick, Ablage ablage) {
  MixGeaendert = kWahr;
  tick = AufSechzehntel(tick);
  const int64_t delta = static_cast<int64_t>(tick) - Zug.ZugStart;
  const bool verschieben = ablage == Ablage::Verschieben;

  // A single entry drops alone. All marks are cleared first, and the placed entry is marked and
  // keeps the dragged cuts and volume.
  if (!Zug.ZugMehrfach) {
    for (int s = 0; s < kHoerbareSpuren; ++s) SpurDemarkieren(s);
    if (verschieben) SampleLoeschen(Zug.ZugSpur, Zug.ZugIndex);
    int32_t index = SampleSetzen(a, tick, Zug.ZugSample);
    if (index >= 0) {
      auto& e = (*this)[a].Eintrag[static_cast<size_t>(index)];
      e.SchnittAnfang = Zug.ZugSchnittAnfang;
      e.SchnittEnde = Zug.ZugSchnittEnde;
      e.Lautstaerke = Zug.ZugLautstaerke;
      e.Markiert = kWahr;
    }
    return;
  }

  const int64_t d = static_cast<int64_t>(a) - Zug.ZugSpur;
  // Moving down, the lower tracks go first so that no entry is moved twice.
  const bool abwaerts = a > Zug.ZugSpur;
  for (int k = 0; k < kHoerbareSpuren; ++k) {
    const int m = abwaerts ? kHoerbareSpuren - 1 - k : k;
    const int64_t h = m + d;
    Spur& quelle = (*this)[m];
    if (h >= 0 && h < kHoerbareSpuren) {
      if (quelle.Anzahl == 0) continue;
      Spur& sammel = *sammel_;
      sammel.Anzahl = 0;
      // Moving splits the source into kept entries (rest_) and shifted marked ones (sammel_).
      // Marked entries pushed outside the song area are left out of both.
      if (verschieben) {
        Spur& rest = *rest_;
        rest.Anzahl = 0;
        for (int32_t i = 0; i < quelle.Anzahl; ++i) {
          SpurEintrag e = quelle.Eintrag[static_cast<size_t>(i)];
          if (e.Markiert == 0) {
            rest.Eintrag[static_cast<size_t>(rest.Anzahl++)] = e;
            continue;
          }
          int64_t neu = e.Start + delta;
          if (neu < 0 || neu > kSongflaecheEnde) continue;
          e.Start = static_cast<int32_t>(neu);
          sammel.Eintrag[static_cast<size_t>(sammel.Anzahl++)] = e;
        }
        std::copy(rest.Eintrag.begin(), rest.Eintrag.begin() + rest.Anzahl, quelle.Eintrag.begin());
        quelle.Anzahl = rest.Anzahl;
        SpurGeaendert[static_cast<size_t>(m)] = kWahr;
      } else {
        for (int32_t i = 0; i < quelle.Anzahl; ++i) {
          auto& e = quelle.Eintrag[static_cast<size_t>(i)];
          if (e.Markiert == 0) continue;
          int64_t neu = e.Start + delta;
          if (neu < 0 || neu > kSongflaecheEnde) continue;
          e.Markiert = 0;
          SpurEintrag kopie = e;
          kopie.Start = static_cast<int32_t>(neu);
          kopie.Markiert = kWahr;
          sammel.Eintrag[static_cast<size_t>(sammel.Anzahl++)] = kopie;
          SpurGeaendert[static_cast<size_t>(m)] = kWahr;
        }
      }
      // sammel_ stays sorted because every entry shifts by the same delta; entries landing on an
      // occupied start replace it.
      Zusammenfuehren(static_cast<int>(h), sammel);
    } else if (verschieben) {
      for (int32_t i = 0; i < quelle.Anzahl;) {
        if (quelle.Eintrag[static_cast<size_t>(i)].Markiert != 0)
          SampleLoeschen(m, i);
        else
          ++i;
      }
    }
  }
}

// --- Clearing ------------------------------------------------------------------------------------

void Spuren::MixLoeschen() {
  for (int s = 0; s < kSpurAnzahl; ++s) {
    Spur& t = (*this)[s];
    // Eleven slots are reset to start -1 as well as emptying the count. The song then counts as
    // unchanged.
    for (size_t i = 0; i <= 10; ++i) t.Eintrag[i] = SpurEintrag{-1, 0, 0, 0, 0, 0};
    t.Anzahl = 0;
    SpurGeaendert[static_cast<size_t>(s)] = kWahr;
  }
  MixGeaendert = 0;
}

// Neither track nor song is flagged as changed here.
void Spuren::SonderspurLeeren() {
  Spur& t = (*this)[kSonderspur];
  t.Anzahl = 0;
  t.Eintrag[0].Start = -1;
}

}  // namespace zelo::arrangement
