/*
 * Writes and reads the mix file: a little-endian header with tempo, texts, channel and drum
 * settings, then a size-prefixed block of track entries, an end marker, and optionally the user's
 * own sound files appended. Writing builds header and tracks in memory with Kopfundspuren, streams
 * them through a ByteSink, then copies embedded files in chunks; MixSpeichernNach and
 * AutosaveSchreiben wrap this. Reading is split: MixZerlegen parses bytes into a Mixinhalt without
 * touching program state, then MixUebernehmen clears the current mix, unpacks embedded files,
 * registers user sounds and rebuilds each track, dropping entries the store cannot hold. Mixleser
 * clears ok and jumps to the end on any short read, so every later read returns 0.
 */
#include "arrangement/Mixdatei.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arrangement/Seltemp.h"
#include "platform/Files.h"
#include "platform/MappedFile.h"

namespace zelo::arrangement {

namespace {

template <typename T>
void Feld(std::string& out, T wert) {
  // Going through the unsigned type keeps the shifts defined for negative values; bytes go out
  // least significant first, so int16_t 300 writes 0x2C then 0x01.
  auto u = static_cast<std::make_unsigned_t<T>>(wert);
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Turns an index into a size_t for array access; it checks no range itself.
size_t Slot(int n) { return static_cast<size_t>(n); }

/// The first record of 10..16 whose range holds `sample`; 0 when none does.
int Bereichssatz(int sample, const std::array<library::Bereich, 21>& b) {
  // Records are tried from 10 upward and both bounds are inclusive, so where ranges overlap the
  // lowest record wins.
  for (int r = 10; r <= 16; ++r)
    if (sample >= b[Slot(r)].Erste && sample <= b[Slot(r)].Letzte) return r;
  return 0;
}

std::string DateiTeil(std::string_view pfad) {
  // Both slash and backslash count as separators; a path with neither comes back whole.
  size_t s = pfad.find_last_of("/\\");
  return std::string(s == std::string_view::npos ? pfad : pfad.substr(s + 1));
}

/// Largest cut the reader takes: far beyond any sample, small enough that no sum overflows.
constexpr int32_t kGroessterSchnitt = 1 << 24;

void Melden(Mixziel& z, std::string text, int titel, platform::Buttons knoepfe = platform::Buttons::OK) {
  // Every message here shows the exclamation icon, with its title taken from the text table by
  // number.
  z.dialoge.MessageBox({std::move(text), z.texte[titel], knoepfe, platform::Icon::Exclamation, 1});
}

}  // namespace

// --- Text fields ------------------------------------------------------------------------------

void TextSchreiben(std::string& out, std::string_view text) {
  // Over-long texts are cut before the length is written, so the length field always matches what
  // follows.
  text = text.substr(0, std::min(text.size(), kLaengsterText));
  // The length counts the two end bytes: "ab" writes 4, then a, b, 0x00, 0x01.
  Feld<int16_t>(out, static_cast<int16_t>(text.size() + 2));
  out.append(text);
  out.push_back('\0');
  out.push_back('\1');
}

int8_t Mixleser::Byte() {
  // On a short read ok drops and the position jumps to the end, so every later read fails too and
  // returns 0 instead of reading misaligned bytes.
  if (Rest() < 1) {
    ok = false;
    pos_ = b_.size();
    return 0;
  }
  return static_cast<int8_t>(b_[pos_++]);
}

int16_t Mixleser::Int() {
  if (Rest() < 2) {
    ok = false;
    pos_ = b_.size();
    return 0;
  }
  auto p = reinterpret_cast<const unsigned char*>(b_.data() + pos_);
  pos_ += 2;
  // Bytes 0x2C 0x01 give 300; the step through uint16_t lets 0xFF 0xFF come out as -1.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t Mixleser::Long() {
  if (Rest() < 4) {
    ok = false;
    pos_ = b_.size();
    return 0;
  }
  auto p = reinterpret_cast<const unsigned char*>(b_.data() + pos_);
  pos_ += 4;
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void Mixleser::Ueberspringen(size_t n) {
  // Skipping past the end stops at the end and clears ok, so the position never leaves the buffer.
  if (n > Rest()) {
    ok = false;
    n = Rest();
  }
  pos_ += n;
}

std::string Mixleser::TextLesen() {
  const int16_t n = Int();
  // A negative or too-large length yields an empty text and consumes only the length field.
  if (n < 0 || n >= 16540) return {};
  size_t nimm = std::min(static_cast<size_t>(n), Rest());
  // A text cut by the file's end still comes back as far as it goes, with ok cleared.
  if (nimm < static_cast<size_t>(n)) ok = false;
  std::string t(b_.substr(pos_, nimm));
  pos_ += nimm;
  // A text whose length field fell short runs on to its end byte, for at most 141 more bytes.
  for (int i = 0; i < 141 && (t.empty() || t.back() != '\1'); ++i) {
    if (Rest() == 0) {
      ok = false;
      break;
    }
    t.push_back(b_[pos_++]);
  }
  // The end byte 0x01 is stripped first, then a 0x00 before it, so a text written by TextSchreiben
  // reads back as it went in.
  if (!t.empty() && t.back() == '\1') t.pop_back();
  if (!t.empty() && t.back() == '\0') t.pop_back();
  return t;
}

std::string Mixleser::nex(int16_t v) {
  if (v == 2568) {
    const size_t vorher = pos_;
    const int16_t n = Int();
    if (n > 16539) return {};
    // The length was only peeked: the position goes back so TextLesen reads the same length field
    // again.
    pos_ = vorher;
    return TextLesen();
  }
  const int16_t n = Int();
  // This form has no end bytes; the text is taken as long as the field says, shortened at the
  // file's end without clearing ok.
  if (n < 0 || n >= 400) return {};
  const size_t nimm = std::min(static_cast<size_t>(n), Rest());
  std::string t(b_.substr(pos_, nimm));
  pos_ += nimm;
  return t;
}

// --- Writing ----------------------------------------------------------------------------------

int32_t Mixlaenge(const Spuren& spuren, int32_t tempo) {
  double m = 0;
  for (int t = 0; t < kHoerbareSpuren; ++t) {
    const Spur& s = spuren[t];
    // The count is clamped so a damaged Anzahl cannot index past the entry array.
    const int32_t n = std::clamp(s.Anzahl, 0, kMaxEintraege);
    for (int32_t i = 0; i < n; ++i) {
      const SpurEintrag& e = s.Eintrag[Slot(i)];
      // Each entry ends at its start plus the sample's length less the end cut, but no later than
      // the next entry's start on the same track; only audible tracks count.
      double ende = std::nearbyint(static_cast<double>(e.Start) + spuren.Laenge(e.SampleNr) - e.SchnittEnde);
      if (i + 1 < n && s.Eintrag[Slot(i + 1)].Start < ende) ende = s.Eintrag[Slot(i + 1)].Start;
      m = std::max(m, ende);
    }
  }
  // Ticks to bars, bars to seconds: a bar lasts 75,600 / 44,100 seconds at the library's 140.
  return static_cast<int32_t>(std::nearbyint(m / 128.0 * (75600.0 / 44100.0 * tempo / 140.0)));
}

namespace {

/// Everything up to and including the end marker, and the own files to embed, in order.
std::string Kopfundspuren(const Mixquelle& q, Einbettung einbettung, std::vector<std::string>& sammlung) {
  const auto& b = q.spuren.Bereiche();
  const library::Katalog& k = q.katalog;

  std::string out;
  // The digits of text 1: which of the add-on ranges the song uses.
  std::string ziffern(7, '0');
  for (int t = 0; t < kSpurAnzahl; ++t) {
    const Spur& s = q.spuren[t];
    for (int32_t i = 0; i < std::clamp(s.Anzahl, 0, kMaxEintraege); ++i)
      if (int r = Bereichssatz(s.Eintrag[Slot(i)].SampleNr, b)) ziffern[Slot(r - 10)] = '1';
  }
  // The fields from here to the end marker are exactly what MixZerlegen reads back, one by one, so
  // both sides must change together. The identifier goes out as a Long whose upper half the reader
  // requires to be 0.
  Feld<int32_t>(out, kMixKennung);
  Feld<int32_t>(out, Mixlaenge(q.spuren, q.kanaele.Tempo));
  Feld<int16_t>(out, static_cast<int16_t>(mixer::kGrundtempo));
  Feld<int32_t>(out, q.kanaele.Tempo);
  // Composer and range digits share text 1, separated by a 0 byte; the reader keeps only the part
  // before it.
  std::string text1 = q.daten.Komponist;
  text1.push_back('\0');
  text1 += "#SKKENNUNG#:" + ziffern;
  TextSchreiben(out, text1);
  TextSchreiben(out, q.daten.Songname);
  for (size_t i = 0; i < 18; ++i) {
    Feld<int16_t>(out, q.kanaele.KanalPan[i]);
    Feld<int16_t>(out, q.kanaele.KanalLautstaerke[i]);
  }
  // -1 here tells the reader that embedded files follow the end marker; it comes back as Waveflag.
  Feld<int16_t>(out, einbettung == Einbettung::MitEigenenSounds ? -1 : 0);
  TextSchreiben(out, q.ueberschrift);
  // The count is written as 9 while ten records, 10 through 19, follow; the reader reads count + 1
  // records.
  Feld<int16_t>(out, 9);
  for (size_t r = 10; r <= 19; ++r) {
    Feld<int32_t>(out, b[r].Erste);
    Feld<int32_t>(out, b[r].Letzte);
    TextSchreiben(out, b[r].Text);
  }
  for (const Zusatzsatz& z : q.daten.Zusatzsaetze) {
    TextSchreiben(out, z.A);
    Feld<int16_t>(out, z.B);
    TextSchreiben(out, z.C);
    Feld<int16_t>(out, z.D);
    Feld<int16_t>(out, z.E);
    Feld<int16_t>(out, z.F);
    Feld<int16_t>(out, z.G);
  }
  const mixer::Drumblock& d = q.kanaele.Drums;
  for (int16_t v : {d.DrumFilter, d.NachFilter[0], d.NachFilter[1], d.DrumEcho, d.NachEcho[0], d.NachEcho[1],
                    d.DrumVerzerrung, d.NachVerzerrung[0], d.NachVerzerrung[1]})
    Feld<int16_t>(out, v);

  // A placeholder Long for the track block's size, patched once all tracks are written.
  const size_t p = out.size();
  Feld<int32_t>(out, 0);
  for (int t = 0; t < kSpurAnzahl; ++t) {
    Spur& s = q.spuren[t];
    const int32_t n = std::clamp(s.Anzahl, 0, kMaxEintraege);
    Feld<uint8_t>(out, static_cast<uint8_t>(t + 1));
    Feld<int32_t>(out, n);
    for (int32_t i = 0; i < n; ++i) {
      SpurEintrag& e = s.Eintrag[Slot(i)];
      // A negative start is raised to 0 in the store itself, not only in the file; the compact
      // form below encodes the start as -1 - Start and needs it non-negative.
      if (e.Start < 0) e.Start = 0;
      const int16_t kat = SampleKategorie(e.SampleNr, b);
      Feld<uint8_t>(out, static_cast<uint8_t>(kat));
      // Entries with no cuts and zero volume take the compact form: the start goes out as -1 -
      // Start, always negative, which tells the reader that only the sample number follows. Start
      // 0 becomes -1, start 500 becomes -501.
      if (e.SchnittAnfang != 0 || e.SchnittEnde != 0 || e.Lautstaerke != 0) {
        Feld<int32_t>(out, e.Start);
        Feld<int16_t>(out, e.SampleNr);
        Feld<int32_t>(out, e.SchnittAnfang);
        Feld<int32_t>(out, e.SchnittEnde);
        Feld<int16_t>(out, e.Lautstaerke);
      } else {
        Feld<int32_t>(out, -1 - e.Start);
        Feld<int16_t>(out, e.SampleNr);
      }
      // Category-1 entries carry their catalogue data so the reader can register them again; each
      // file is collected once, compared without case, for embedding.
      if (kat == 1) {
        const size_t sn = Slot(e.SampleNr);
        TextSchreiben(out, k.SampleDatei[sn]);
        TextSchreiben(out, k.SampleName[sn]);
        TextSchreiben(out, k.SampleName2[sn]);
        Feld<int16_t>(out, k.SampleGruppe[sn]);
        Feld<int32_t>(out, k.SampleTakte[sn]);
        Feld<int16_t>(out, k.SampleHerkunft[sn]);
        const std::string& datei = k.SampleDatei[sn];
        if (std::none_of(sammlung.begin(), sammlung.end(),
                         [&](const std::string& x) { return platform::EqualsNoCase(x, datei); }))
          sammlung.push_back(datei);
      } else if (kat == 2) {
        // The reader expects ten Ints and two texts after a special-track entry; they carry
        // nothing in this program, so the block is written empty and the file reads back.
        out.append(20, '\0');
        TextSchreiben(out, "");
        TextSchreiben(out, "");
      }
    }
  }
  const size_t e = out.size();
  // The size runs from the placeholder's first byte to the end of the last track, placeholder
  // included; the reader adds it to the same position to find the end marker.
  const int32_t groesse = static_cast<int32_t>(e - p);
  for (size_t i = 0; i < 4; ++i) out[p + i] = static_cast<char>((static_cast<uint32_t>(groesse) >> (8 * i)) & 0xFF);
  Feld<int32_t>(out, kMixEndmarke);
  return out;
}

}  // namespace

bool MixSchreiben(platform::ByteSink& ziel, const Mixquelle& quelle, Einbettung einbettung) {
  std::vector<std::string> sammlung;
  // sammlung comes back holding each category-1 file once, in order of first use.
  const std::string kopf = Kopfundspuren(quelle, einbettung, sammlung);

  // Only files that are there and fit a Long travel with the mix; the others keep their
  // stored path in the entry and are looked for there when the mix is read.
  struct Datei {
    std::string pfad;
    int64_t laenge;
  };
  std::vector<Datei> dateien;
  if (einbettung == Einbettung::MitEigenenSounds)
    for (const std::string& p : sammlung) {
      const int64_t l = platform::FileSize(p);
      // The resolved path is what gets stored; files that cannot be measured or exceed INT32_MAX
      // are left out, and the count written below is of those that remain.
      if (l >= 0 && l <= INT32_MAX) dateien.push_back({platform::ResolvePath(p), l});
    }
  // The header goes out in kKopierstueck pieces, and the first failed write ends the save with
  // false.
  for (size_t o = 0; o < kopf.size(); o += kKopierstueck)
    if (!ziel.Write(std::string_view(kopf).substr(o, kKopierstueck))) return false;
  // With Einbettung::Ohne nothing follows the end marker, not even a count of zero.
  if (einbettung == Einbettung::Ohne) return true;

  std::string feld;
  // Each embedded file is its path as a text, its length as a Long, then its bytes.
  Feld<int32_t>(feld, static_cast<int32_t>(dateien.size()));
  if (!ziel.Write(feld)) return false;
  std::vector<char> stueck(kKopierstueck);
  for (const Datei& d : dateien) {
    feld.clear();
    TextSchreiben(feld, d.pfad);
    Feld<int32_t>(feld, static_cast<int32_t>(d.laenge));
    if (!ziel.Write(feld)) return false;
    const int fd = platform::OpenForReading(d.pfad);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
      // When fdopen fails the descriptor is still open and is closed here; once fdopen succeeds,
      // fclose closes both.
      if (fd >= 0) ::close(fd);
      return false;
    }
    // Exactly the measured length is copied, even if the file grew since, so the length field
    // stays right.
    int64_t rest = d.laenge;
    bool gut = true;
    while (gut && rest > 0) {
      const size_t n = std::fread(stueck.data(), 1, static_cast<size_t>(std::min<int64_t>(rest, kKopierstueck)), f);
      // A file that shrank since it was measured would leave the count wrong: the save fails.
      gut = n > 0 && ziel.Write(std::string_view(stueck.data(), n));
      rest -= static_cast<int64_t>(n);
    }
    std::fclose(f);
    if (!gut) return false;
  }
  return true;
}

bool MixSpeichernNach(const std::string& pfad, const Mixquelle& quelle, Einbettung einbettung,
                      platform::KeepBackup sicherung, const Ausgabehuelle& huelle) {
  return platform::WriteFileSafelyStreamed(pfad, sicherung, [&](platform::ByteSink& datei) {
    if (!huelle) return MixSchreiben(datei, quelle, einbettung);
    // When a huelle is given, the mix bytes pass through the sink it returns, which wraps the
    // file's sink; the wrapper is destroyed when the lambda returns, after MixSchreiben is done.
    std::unique_ptr<platform::ByteSink> aussen = huelle(datei);
    return MixSchreiben(*aussen, quelle, einbettung);
  });
}

bool AutosaveSchreiben(const std::string& pfad, const Mixquelle& quelle, std::string& letzterStand) {
  struct Speicher final : platform::ByteSink {
    bool Write(std::string_view bytes) override {
      inhalt.append(bytes);
      return true;
    }
    std::string inhalt;
  } speicher;
  // Reserved to the last snapshot's size, so a snapshot of similar size needs no regrowth.
  speicher.inhalt.reserve(letzterStand.size());
  // The autosave never embeds files, so it can be compared byte for byte with the previous one.
  MixSchreiben(speicher, quelle, Einbettung::Ohne);
  // An unchanged snapshot is not rewritten while the file exists; a deleted autosave is written
  // again even without changes. False means nothing was written.
  if (speicher.inhalt == letzterStand && platform::FileExists(pfad)) return false;
  if (!platform::WriteFileSafely(pfad, speicher.inhalt)) return false;
  // The last state moves on only after a successful write, so a failed write is tried again on the
  // next call even without changes.
  letzterStand = std::move(speicher.inhalt);
  return true;
}

std::string MitMixEndung(const std::string& pfad) {
  // Only the file part is checked for a dot: "a.b/song" gets ".mix", "song.txt" stays as it is.
  return DateiTeil(pfad).find('.') == std::string::npos ? pfad + ".mix" : pfad;
}

// --- Reading ----------------------------------------------------------------------------------

namespace {

bool Steuerzeichen(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

/// A name as a mix may hold it: no control characters, at most 255 bytes. A damaged file's
/// bytes never reach a message or a field as a name.
std::string Namenstext(std::string t) {
  t.erase(std::remove_if(t.begin(), t.end(), Steuerzeichen), t.end());
  if (t.size() > 255) t.resize(255);
  return t;
}

/// A sound file's path as the program writes it: not empty, no control characters, no longer
/// than a path can be. Anything else is a damaged entry, never a file to look for.
bool PlausiblerPfad(const std::string& p) {
  return !p.empty() && p.size() <= 1024 && std::none_of(p.begin(), p.end(), Steuerzeichen);
}

}  // namespace

Mixinhalt MixZerlegen(std::string_view bytes) {
  Mixinhalt m;
  Mixleser r(bytes);
  // The identifier is read as two Ints: the first must equal kMixKennung, the second, the upper
  // half of the Long written, must be 0.
  const int16_t k1 = r.Int(), k2 = r.Int();
  if (!r.ok || k1 != kMixKennung || k2 != 0) {
    // For a first Int in 2567..2570 only a name is pulled out, by a fresh reader starting again
    // after that first Int.
    if (r.ok && k1 >= 2567 && k1 <= 2570) {
      m.art = Mixinhalt::Art::Fremd;
      Mixleser f(bytes);
      f.Int();
      for (int gruppe = 0; gruppe < 2; ++gruppe)
        for (int i = 0; i < 351 * 8 && f.Rest() >= 2; ++i) f.Int();
      const int16_t v = f.Int();
      const int16_t n = f.Int();
      // The name is read only for a positive count, and goes through Namenstext before any message
      // shows it.
      if (n > 0) m.FremderName = Namenstext(f.nex(v));
    }
    // Bytes that match neither form return without art being set here; MixUebernehmen reports
    // anything not a mix as unreadable.
    return m;
  }
  m.art = Mixinhalt::Art::Mix;
  m.Laengenwert = r.Long();
  // The base tempo written at save is read past and not kept.
  r.Int();
  m.Tempo = r.Long();
  m.Komponist = r.TextLesen();
  // Only the composer's name travels on: the marker after byte 0 is written afresh at every
  // save, and keeping it would make the name grow with each snapshot.
  if (size_t null = m.Komponist.find('\0'); null != std::string::npos) m.Komponist.resize(null);
  m.Komponist = Namenstext(std::move(m.Komponist));
  m.Songname = Namenstext(r.TextLesen());
  for (size_t i = 0; i < 18; ++i) {
    m.KanalPan[i] = r.Int();
    m.KanalLautstaerke[i] = r.Int();
  }
  m.Waveflag = r.Int();
  // The heading and range records are read only to keep the position; the cap of 15 keeps a
  // damaged count from running long.
  r.TextLesen();
  const int16_t bereiche = r.Int();
  for (int i = 0; i < std::min<int>(bereiche + 1, 15); ++i) {
    r.Long();
    r.Long();
    r.TextLesen();
  }
  // Only C through G of each extra record are kept; MixUebernehmen sets A and B to empty and 0.
  for (Zusatzsatz& z : m.Zusatzsaetze) {
    r.TextLesen();
    r.Int();
    z.C = r.TextLesen();
    z.D = r.Int();
    z.E = r.Int();
    z.F = r.Int();
    z.G = r.Int();
  }
  mixer::Drumblock& d = m.Drums;
  for (int16_t* v : {&d.DrumFilter, &d.NachFilter[0], &d.NachFilter[1], &d.DrumEcho, &d.NachEcho[0], &d.NachEcho[1],
                     &d.DrumVerzerrung, &d.NachVerzerrung[0], &d.NachVerzerrung[1]})
    *v = r.Int();

  // p is the position of the size Long, the same point the writer counted from.
  const size_t p = r.Position();
  const int32_t s = r.Long();
  if (!r.ok) return m;
  // Where the end marker and the embedded files are, when the size points inside the file.
  const bool endeInnen = s >= 4 && static_cast<uint64_t>(p) + static_cast<uint64_t>(s) + 4 <= bytes.size();
  const size_t e = endeInnen ? p + static_cast<size_t>(s) : bytes.size();

  for (int t = 0; t < kSpurAnzahl && r.ok; ++t) {
    r.Byte();
    // A negative count reads no entries; a larger one is capped at kMaxEintraege.
    const int32_t c = std::min(r.Long(), kMaxEintraege);
    std::vector<Mixeintrag>& spur = m.Spuren[Slot(t)];
    for (int32_t i = 0; i < c && r.ok; ++i) {
      Mixeintrag x;
      x.Kategorie = r.Byte();
      const int32_t w = r.Long();
      // The sign of the first Long tells the long form from the writer's compact -1 - Start form.
      if (w >= 0) {
        x.Eintrag.Start = w;
        x.Eintrag.SampleNr = r.Int();
        x.Eintrag.SchnittAnfang = r.Long();
        x.Eintrag.SchnittEnde = r.Long();
        x.Eintrag.Lautstaerke = r.Int();
      } else {
        x.Eintrag.Start = -1 - w;
        x.Eintrag.SampleNr = r.Int();
      }
      if (x.Kategorie == 1) {
        x.Datei = r.TextLesen();
        x.Name = Namenstext(r.TextLesen());
        x.Name2 = Namenstext(r.TextLesen());
        x.Gruppe = r.Int();
        x.Takte = r.Long();
        x.Herkunft = r.Int();
      } else if (x.Kategorie == 2) {
        r.Ueberspringen(20);
        r.TextLesen();
        r.TextLesen();
      }
      // An entry cut short by the file's end is dropped, and with ok false the remaining tracks
      // are skipped.
      if (r.ok) spur.push_back(std::move(x));
    }
  }
  if (!endeInnen) return m;
  Mixleser ende(bytes);
  // A separate reader seeks the end marker, so where the track parse stopped does not matter; the
  // mix is complete only if the marker matches and no track read ran short.
  ende.Setzen(e);
  m.Vollstaendig = ende.Long() == kMixEndmarke && r.ok;
  // Embedded files are listed only when the header said so with -1.
  if (m.Waveflag != -1) return m;
  const int32_t anzahl = ende.Long();
  for (int32_t i = 0; i < anzahl && ende.ok; ++i) {
    Eingebettet datei;
    datei.Pfad = ende.TextLesen();
    const int32_t l = ende.Long();
    if (!ende.ok || l < 0 || static_cast<size_t>(l) > ende.Rest()) break;  // a length beyond the file's end
    // Only offset and length are recorded; the bytes stay in the buffer until WavesAuspacken cuts
    // them out, so the same bytes must be passed there.
    datei.Position = ende.Position();
    datei.Laenge = static_cast<size_t>(l);
    ende.Ueberspringen(datei.Laenge);
    m.Dateien.push_back(std::move(datei));
  }
  return m;
}

int64_t FreierPlatz(const std::string& ordner) {
  const int64_t frei = platform::FreeBytes(ordner);
  // Unknown free space gives -1; otherwise a reserve of 16,777,216 bytes is subtracted.
  return frei < 0 ? -1 : frei - 16777216;
}

std::string Auspackordner(const std::string& ordner) {
  // A slash is added only when missing: "songs" and "songs/" both give "songs/MIXWAVES/"; an empty
  // folder gives the relative "MIXWAVES/".
  return ordner.empty() || ordner.back() == '/' ? ordner + "MIXWAVES/" : ordner + "/MIXWAVES/";
}

std::vector<std::pair<std::string, std::string>> WavesAuspacken(std::string_view bytes,
                                                                 const std::vector<Eingebettet>& dateien,
                                                                 const std::string& ordnerIn, Mixziel& z) {
  // Pairs of the stored leaf name and the name actually written, which MixUebernehmen matches
  // against entries' paths.
  std::vector<std::pair<std::string, std::string>> sammlung;
  if (dateien.empty()) return sammlung;
  const std::string ordner = platform::WithSlash(ordnerIn);
  platform::MakeFolders(ordner);
  // z.freierPlatz, when set, takes the place of the disk query.
  int64_t frei = z.freierPlatz ? z.freierPlatz(ordner) : FreierPlatz(ordner);
  for (const Eingebettet& d : dateien) {
    const std::string name = platform::SafeLeafName(d.Pfad);
    if (name.empty()) continue;  // a name that would leave the folder: its bytes stay unread
    const std::string_view inhalt = bytes.substr(d.Position, d.Laenge);
    const std::string ziel = ordner + name;
    // A file of the same name and length already there is reused, not written again.
    if (platform::FileExists(ziel) && platform::FileSize(ziel) == static_cast<int64_t>(d.Laenge)) {
      sammlung.emplace_back(name, name);
      continue;
    }
    // An unknown free space does not stop the unpacking: a failing write does.
    if (frei >= 0 && frei < static_cast<int64_t>(d.Laenge)) {
      Melden(z, z.texte[217], 218);
      break;
    }
    const size_t punkt = name.find_last_of('.');
    const std::string basis = punkt == std::string::npos ? name : name.substr(0, punkt);
    const std::string endung = punkt == std::string::npos ? std::string() : name.substr(punkt);
    std::string neu = name;
    // A taken name gets a number before its extension: "kick.wav" becomes "kick0.wav", then
    // "kick1.wav", up to 100,000 tries; if all are taken the file is skipped.
    for (int i = 0; platform::FileExists(ordner + neu) && i < 100000; ++i) neu = basis + std::to_string(i) + endung;
    if (platform::FileExists(ordner + neu)) continue;
    // z.dateiSchreiben, when set, takes the place of the file write.
    const bool geschrieben = z.dateiSchreiben ? z.dateiSchreiben(ordner + neu, inhalt)
                                              : platform::WriteFileSafely(ordner + neu, inhalt);
    if (!geschrieben) {
      Melden(z, z.texte[217], 218);
      // After a failed write or too little space the message shows once and no later file is
      // unpacked; those already written are still returned.
      break;
    }
    // The known free space shrinks with each written file, so the check above holds across the
    // loop.
    if (frei >= 0) frei -= static_cast<int64_t>(d.Laenge);
    sammlung.emplace_back(name, neu);
  }
  return sammlung;
}

int16_t MixUebernehmen(const Mixinhalt& m, std::string_view bytes, const std::string& ordner, Mixziel& z) {
  // Returns 0 when the mix is not taken or is incomplete and -1 when all of it was read; an
  // incomplete mix still has its readable tracks loaded.
  if (m.art == Mixinhalt::Art::Fremd) {
    Melden(z, z.texte[170] + platform::TrimSpaces(m.FremderName) + z.texte[171], 153);
    return 0;
  }
  if (m.art != Mixinhalt::Art::Mix) {
    Melden(z, z.texte[7], 2);
    return 0;
  }
  Spuren& sp = z.spuren;
  library::Katalog& k = z.registrierung.katalog;
  const auto& b = sp.Bereiche();
  // The current mix is cleared before anything is taken over, so an incomplete file leaves what
  // could be read, not the old mix.
  sp.MixLoeschen();
  // The tempo's range is the fader's; the channel values that of the switches and faders.
  z.kanaele.Tempo = std::clamp(m.Tempo, 120, 160);
  for (size_t i = 0; i < 18; ++i) {
    z.kanaele.KanalPan[i] = std::clamp<int16_t>(m.KanalPan[i], 0, 3);
    z.kanaele.KanalLautstaerke[i] = std::clamp<int16_t>(m.KanalLautstaerke[i], 0, 32767);
  }
  z.daten.Komponist = m.Komponist;
  z.daten.Songname = m.Songname;
  for (size_t i = 0; i < z.daten.Zusatzsaetze.size(); ++i) {
    Zusatzsatz& ziel = z.daten.Zusatzsaetze[i];
    const Zusatzsatz& q = m.Zusatzsaetze[i];
    ziel = Zusatzsatz{"", 0, q.C, q.D, q.E, q.F, q.G};
  }
  z.kanaele.Drums = m.Drums;

  const std::string auspackordner = Auspackordner(ordner);
  std::vector<std::pair<std::string, std::string>> sammlung;
  // Files are unpacked only for mixes written with embedding; sammlung then maps stored names to
  // unpacked ones.
  if (m.Waveflag == -1) sammlung = WavesAuspacken(bytes, m.Dateien, auspackordner, z);

  std::array<bool, 21> fehlt{};
  bool abgebrochen = false;
  for (int t = 0; t < kSpurAnzahl; ++t) {
    Spur& spur = sp[t];
    int32_t n = 0;
    // prev is the last start seen, kept or not, and letzter the last kept start; -2 and -1 let a
    // first entry at start 0 through.
    int32_t prev = -2, letzter = -1;
    for (const Mixeintrag& x : m.Spuren[Slot(t)]) {
      SpurEintrag e = x.Eintrag;
      e.Markiert = 0;
      bool weg = false;
      // A category-1 entry with an implausible stored path is dropped without touching the file
      // system.
      if (x.Kategorie == 1 && !PlausiblerPfad(x.Datei)) {
        weg = true;
      } else if (x.Kategorie == 1) {
        std::string pfad = x.Datei;
        if (m.Waveflag == -1) {
          const std::string name = platform::SafeLeafName(x.Datei);
          // When the leaf name matches an unpacked file, compared without case, the entry points
          // into the unpack folder instead of its stored path.
          for (const auto& [gespeichert, entpackt] : sammlung)
            if (!name.empty() && platform::EqualsNoCase(gespeichert, name)) pfad = auspackordner + entpackt;
        }
        // Registration's result decides: below 0 marks a cancel, after which every later user
        // sound gets 0; 0 drops the entry.
        int nr = abgebrochen ? 0
                             : library::SampleRegistrieren(z.registrierung, pfad, x.Name, x.Name2, x.Herkunft, x.Gruppe);
        if (nr < 0) abgebrochen = true;  // Cancel skips the remaining user sounds of this mix
        e.SampleNr = static_cast<int16_t>(std::max(nr, 0));
        weg = nr < 1;
      } else if (!library::Katalog::IstNummer(e.SampleNr)) {
        weg = true;  // a number no catalogue has
      } else if (x.Kategorie != 2 && k.SampleOrt[Slot(e.SampleNr)] == library::kOrtLeer) {
        weg = true;
        if (int r = Bereichssatz(e.SampleNr, b)) fehlt[Slot(r)] = true;
      }
      // A repeated start keeps the first entry (also when that one was dropped). Beyond that
      // the store stays sorted with one entry per start, and nothing it cannot hold gets in:
      // a start out of order or past the last bar, a cut no sample has, a sample the track refuses.
      if (e.Start == prev || e.Start <= letzter || e.Start > kSpaetesterStart) weg = true;
      if (e.SchnittAnfang < 0 || e.SchnittAnfang > kGroessterSchnitt || e.SchnittEnde < 0 ||
          e.SchnittEnde > kGroessterSchnitt)
        weg = true;
      // Only entries still kept are offered to the track.
      if (!weg && !sp.SpurNimmt(t, e.SampleNr)) weg = true;
      // prev moves on for dropped entries too: starts 0, 0, 64 keep the first 0 and 64.
      prev = e.Start;
      if (weg) continue;
      letzter = e.Start;
      spur.Eintrag[Slot(n++)] = e;
    }
    spur.Anzahl = n;
    // Start -1 is written after the last kept entry.
    spur.Eintrag[Slot(n)].Start = -1;
    sp.SpurGeaendert[Slot(t)] = kWahr;
  }
  // The freshly loaded mix counts as unchanged, while every track is flagged as changed.
  sp.MixGeaendert = 0;

  if (std::any_of(fehlt.begin(), fehlt.end(), [](bool f) { return f; })) {
    // Each missing range gets its text on its own line between the two fixed texts.
    std::string text = z.texte[246] + "\r\n";
    for (int r = 10; r <= 16; ++r)
      if (fehlt[Slot(r)]) text += b[Slot(r)].Text + "\r\n";
    text += "\r\n" + z.texte[247];
    Melden(z, text, 248);
  }
  // The tracks stay loaded even for an incomplete file; only the message and the return value
  // differ.
  if (!m.Vollstaendig) {
    Melden(z, z.texte[7], 2);
    return 0;
  }
  return -1;
}

int16_t MixLesenAusBytes(std::string_view bytes, const std::string& ordner, Mixziel& z) {
  return MixUebernehmen(MixZerlegen(bytes), bytes, ordner, z);
}

int16_t MixLesen(const std::string& pfad, const std::string& ordner, Mixziel& z) {
  const std::string datei = platform::ResolvePath(pfad);
  // A missing file returns 0 without a message; an empty or unmappable file is parsed as no bytes,
  // which does not read as a mix and is reported.
  if (!platform::FileExists(datei)) return 0;
  if (platform::FileSize(datei) == 0) return MixLesenAusBytes({}, ordner, z);
  platform::MappedFile f;
  if (!f.Open(datei, platform::MapMode::ReadOnly)) return MixLesenAusBytes({}, ordner, z);
  // The mapping stays open until the whole read is done, so the views into it, those used for
  // unpacking included, stay valid.
  return MixLesenAusBytes(std::string_view(reinterpret_cast<const char*>(f.Data()), static_cast<size_t>(f.Size())),
                          ordner, z);
}

}  // namespace zelo::arrangement
