/*
 * Tests the mix file writer and reader: exact bytes, the short and long entry forms, how own
 * sounds are embedded and unpacked, how the reader fills slots, a full round trip, refused and
 * damaged input, full disks, and saving that keeps the old file. The fixture keeps two worlds side
 * by side. The source catalogue and tracks are written by MixSchreiben into a Senke, which
 * collects the bytes. The target catalogue, tracks, channels and data are filled by
 * MixLesenAusBytes through a Mixziel. Bytes builds expected file contents field by field, and
 * Senke can fail a chosen write to test error paths.
 */
#include "arrangement/Mixdatei.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/Files.h"
#include "tests/support/TestEnv.h"

namespace zelo::arrangement {
namespace {

namespace fs = std::filesystem;
// One width per bar shared by both catalogues' widths, both track sets and the registration, so
// sample widths agree wherever they are computed.
constexpr int kPixelProTakt = 50;

/// Little-endian fields as the file holds them, for bytes computed by hand.
struct Bytes {
  // The bytes appended so far; every builder method returns *this so fields chain in file order.
  std::string b;
  // Appends only the low 8 bits, so B(0x1FF) pushes 0xFF and negative values wrap the same way.
  Bytes& B(int v) {
    b.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  // A 16-bit field, low byte first; because B masks each byte, I(-1) gives FF FF and I(26800)
  // gives B0 68.
  Bytes& I(int v) { return B(v).B(v >> 8); }
  Bytes& L(int32_t v) {
    // Shifting the unsigned copy keeps the shifts defined for negative values: L(-129) becomes
    // 0xFFFFFF7F and is pushed as 7F FF FF FF.
    auto u = static_cast<uint32_t>(v);
    return B(static_cast<int>(u & 0xFF)).B(static_cast<int>((u >> 8) & 0xFF)).B(static_cast<int>((u >> 16) & 0xFF)).B(static_cast<int>(u >> 24));
  }
  // A text field: a 16-bit length that counts the text plus two trailing bytes, then the text,
  // then the bytes 0 and 1; T("Song") gives 06 00 'S' 'o' 'n' 'g' 00 01.
  Bytes& T(const std::string& t) {
    I(static_cast<int>(t.size()) + 2);
    b += t;
    return B(0).B(1);
  }
};

// Reads one 32-bit field at a byte offset with the reader under test, so size and marker checks
// use the same decoding as the file reader.
int32_t LongBei(const std::string& s, size_t pos) {
  Mixleser r(s);
  r.Setzen(pos);
  return r.Long();
}

/// A sink that keeps everything and can fail its n-th write (counting from 0).
class Senke final : public platform::ByteSink {
 public:
  // With the default -1 no write fails, because the counter starts at 0 and only grows; weiter_
  // lets the sink sit in front of a real file sink.
  explicit Senke(int failAt = -1, platform::ByteSink* weiter = nullptr) : failAt_(failAt), weiter_(weiter) {}
  bool Write(std::string_view bytes) override {
    // The hook sees the index of the write about to happen, before the counter moves or the write
    // can fail.
    if (vorher) vorher(schreibvorgaenge);
    // The failing write is still counted, but its bytes are neither kept nor forwarded, so the
    // caller sees a write that did not happen.
    if (schreibvorgaenge++ == failAt_) return false;
    inhalt.append(bytes);
    // After a success the result comes from the forwarded sink, so a failure further down also
    // reaches the writer.
    return weiter_ ? weiter_->Write(bytes) : true;
  }
  // Everything written through this sink, in order; the safe-save test compares it with the saved
  // file.
  std::string inhalt;
  // Number of Write calls so far, including a failed one.
  int schreibvorgaenge = 0;
  std::function<void(int)> vorher;  ///< runs before each write

 private:
  int failAt_;
  platform::ByteSink* weiter_;
};

/// A catalogue with library samples, a missing-range sample, a special-row sample and two
/// user sounds in their own files; a song on top.
class MixdateiTest : public ::testing::Test {
 protected:
  // Both catalogues get the same library samples, but only the source gets the two own sounds, so
  // the reader has to recreate them from the embedded copies or from their paths.
  MixdateiTest() : spuren(katalog), ziel_spuren(ziel_katalog) {
    for (auto* k : {&katalog, &ziel_katalog}) {
      Sample(*k, 1, 2);
      Sample(*k, 2, 1);
      Sample(*k, 100, 4);
      Sample(*k, 2100, 1);  // range record 10
      Sample(*k, 7300, 1);  // the special row
    }
    // Every file the tests create lies under this folder.
    ordner = test::FreshHome();
    wav1 = ordner + "sounds/loop.wav";
    // An upper-case ending, so the own sounds do not all share the same spelling.
    wav2 = ordner + "sounds/Other.WAV";
    test::WriteFile(wav1, std::string(40000, 'a'));
    test::WriteFile(wav2, std::string(20000, 'b'));
    // Slots 10300 and 10301 become own sounds backed by the two files written just above, 40000
    // and 20000 bytes long.
    Eigenes(katalog, 10300, wav1, "My", "Loop");
    Eigenes(katalog, 10301, wav2, "Other", "");
    // Widths are computed after all samples are set, so every filled slot, including the own
    // sounds, gets a width.
    for (auto* k : {&katalog, &ziel_katalog}) k->BreitenBerechnen(kPixelProTakt);
    for (auto* s : {&spuren, &ziel_spuren}) {
      s->PixelProTaktSetzen(kPixelProTakt);
      // Both track sets get the same range table; the writer copies its records 10 to 19 into the
      // file.
      s->BereicheSetzen(library::SampleBereichAnlegen({"Drum machine", "Kit 1", "Kit 2", "Kit 3", "A", "B", "C"}));
    }
    // Each used text number n reads as "<n>", so a message can be checked by which texts it is
    // built from, for example "<246>".
    for (int t : {2, 7, 128, 140, 141, 153, 170, 171, 217, 218, 246, 247, 248}) texte.Setzen(t, "<" + std::to_string(t) + ">");
  }
  // Fills slot n as a loop from the cache location with the given length in bars.
  static void Sample(library::Katalog& k, int n, int takte) {
    k.SampleTakte[static_cast<size_t>(n)] = takte;
    k.SampleOrt[static_cast<size_t>(n)] = library::kOrtCache;
    k.SampleGruppe[static_cast<size_t>(n)] = library::kGruppeLoop;
  }
  // Fills slot n as an own sound from a file of one bar, with two name parts and a source value of
  // 7.
  static void Eigenes(library::Katalog& k, int n, const std::string& datei, const std::string& name,
                      const std::string& name2) {
    const size_t s = static_cast<size_t>(n);
    k.SampleOrt[s] = library::kOrtEigeneDatei;
    k.SampleDatei[s] = datei;
    k.SampleName[s] = name;
    k.SampleName2[s] = name2;
    k.SampleTakte[s] = 1;
    k.SampleGruppe[s] = library::kGruppeEigene;
    k.SampleHerkunft[s] = 7;
  }
  // SampleSetzen gives the new entry's index, or a negative value when it refuses; cuts and level
  // are then set directly on that entry.
  void Setzen(int spur, int32_t start, int sample, int32_t sa = 0, int32_t se = 0, int16_t laut = 0) {
    const int32_t i = spuren.SampleSetzen(spur, start, sample);
    ASSERT_GE(i, 0) << spur << " " << start << " " << sample;
    SpurEintrag& e = spuren[spur].Eintrag[static_cast<size_t>(i)];
    e.SchnittAnfang = sa, e.SchnittEnde = se, e.Lautstaerke = laut;
  }
  // Writing into a memory sink must succeed; the bytes are returned for the test to inspect or
  // change.
  std::string Schreiben(Einbettung einbettung = Einbettung::Ohne) {
    Senke s;
    EXPECT_TRUE(MixSchreiben(s, Quelle(), einbettung));
    return s.inhalt;
  }
  // The last field is a text that the empty-arrangement test finds written right after the channel
  // block.
  Mixquelle Quelle() { return Mixquelle{spuren, katalog, kanaele, daten, "<128>"}; }
  Mixziel Ziel() {
    library::Registrierung& r = registrierung;
    // The target uses its own tracks, channels and data, the registration over the target
    // catalogue, the scripted dialogs and the test texts; the two empty members are the hooks that
    // the disk-full test fills.
    return Mixziel{ziel_spuren, r, ziel_kanaele, ziel_daten, dialoge, texte, {}, {}};
  }
  // In these tests -1 means the file was taken and 0 means it was refused.
  int16_t Lesen(std::string_view bytes, const std::string& basis) {
    Mixziel z = Ziel();
    return MixLesenAusBytes(bytes, basis, z);
  }
  // The prompts of all dialogs shown so far, in order.
  std::vector<std::string> Meldungen() const {
    std::vector<std::string> m;
    for (const auto& d : dialoge.Shown()) m.push_back(d.message.prompt);
    return m;
  }

  library::Katalog katalog, ziel_katalog;
  Spuren spuren, ziel_spuren;
  mixer::Kanaltabellen kanaele, ziel_kanaele;
  Mixdaten daten, ziel_daten;
  text::Texte texte;
  platform::ScriptedDialogs dialoge;
  // The registration adds own sounds to the target catalogue and asks the user through the same
  // scripted dialogs, so its questions appear in Meldungen.
  library::Registrierung registrierung{ziel_katalog, dialoge, texte,
                                       [](const std::string& p) { return platform::FileSize(p) * 8; }, {},
                                       kPixelProTakt, false, {}, {}, {}, {}};
  std::string ordner, wav1, wav2;
};

// --- The writer, byte for byte -------------------------------------------------------------

TEST_F(MixdateiTest, EmptyArrangementHasTheHandComputedBytes) {
  // Values that differ from the defaults, so that each one can be found in the expected bytes
  // below.
  kanaele.Tempo = 133;
  kanaele.KanalPan[3] = 2;
  kanaele.Drums.DrumEcho = -1;
  daten.Songname = "Song";
  daten.Zusatzsaetze[4].C = "carried";
  daten.Zusatzsaetze[4].G = 9;
  const std::string datei = Schreiben();

  Bytes e;
  // A 32-bit 2185, field 2 (the song length, 0 for no entries), a 16-bit 140, the tempo 133, the
  // 20-byte identifier text and the song name.
  e.L(2185).L(0).I(140).L(133).T(std::string("\0#SKKENNUNG#:0000000", 20)).T("Song");
  // Eighteen channel pairs; only channel 3 has a pan, 2.
  for (int i = 0; i < 18; ++i) e.I(i == 3 ? 2 : 0).I(26800);
  e.I(0).T("<128>").I(9);
  const auto b = spuren.Bereiche();
  // Range records 10 to 19, each the first and last slot and a text, taken from the fixture's
  // range table.
  for (size_t r = 10; r <= 19; ++r) e.L(b[r].Erste).L(b[r].Letzte).T(b[r].Text);
  // Ten extra records; only record 4 carries the values set above, "carried" and 9.
  for (int r = 0; r < 10; ++r) e.T("").I(0).T(r == 4 ? "carried" : "").I(0).I(0).I(0).I(r == 4 ? 9 : 0);
  // The drum fields; the -1 is the DrumEcho set above.
  e.I(0).I(0).I(0).I(-1).I(0).I(0).I(0).I(0).I(0);
  // The track area: its size (89 = 4 + 17 blocks of 5 bytes), each block the track number + 1
  // and a count of 0; then the end marker.
  e.L(89);
  for (int t = 1; t <= 17; ++t) e.B(t).L(0);
  // The end marker closes the file when nothing is embedded.
  e.L(25852585);
  EXPECT_EQ(datei, e.b);
}

TEST_F(MixdateiTest, EntriesTakeTheShortOrTheLongForm) {
  Setzen(0, 0, 1);                      // start 0, nothing cut, own level: the short form
  Setzen(0, 256, 2, 8, 16, -100);       // the long form
  Setzen(3, 128, 2100);                 // a sample of range record 10 sets digit 0
  const std::string datei = Schreiben();
  Bytes spur0;
  // Track 0's block: the header track+1 = 1 and a count of 2, then the entries. Each entry is a
  // byte, a 32-bit start and a 16-bit sample number. A start stored as -1 - start (here -1 for
  // start 0) marks the short form, which has 7 bytes.
  spur0.B(1).L(2).B(0).B(0xFF).B(0xFF).B(0xFF).B(0xFF).I(1);
  // A plain start of 256 is followed by both cuts and the level, making the long form 17 bytes.
  spur0.B(0).L(256).I(2).L(8).L(16).I(-100);
  EXPECT_NE(datei.find(spur0.b), std::string::npos);
  Bytes spur3;
  // A short entry at 128 stores -1 - 128 = -129.
  spur3.B(4).L(1).B(3).L(-1 - 128).I(2100);
  EXPECT_NE(datei.find(spur3.b), std::string::npos);
  // The identifier text's first digit turns to 1 once a sample of range record 10 is used.
  EXPECT_NE(datei.find(std::string("#SKKENNUNG#:1000000")), std::string::npos);
  // The size counts the track area: 89 + entries of 7, 17 and 7 bytes.
  EXPECT_EQ(LongBei(datei, datei.size() - 4 - 120), 120);
  // The end marker is the last four bytes when nothing is embedded.
  EXPECT_EQ(LongBei(datei, datei.size() - 4), kMixEndmarke);
  // Field 2: the song ends after bar 3 (the two-bar sample on bar 2 at 256 is cut to the
  // one-bar one); 3 bars at 140 last round(3 x 75600 / 44100) = 5 seconds.
  EXPECT_EQ(LongBei(datei, 4), 5);
}

TEST_F(MixdateiTest, OneOwnFileUsedTwiceIsEmbeddedOnce) {
  Setzen(0, 0, 10300);
  Setzen(1, 512, 10300);
  const std::string datei = Schreiben(Einbettung::MitEigenenSounds);
  const Mixinhalt m = MixZerlegen(datei);
  // With embedding the flag field holds -1.
  ASSERT_EQ(m.Waveflag, -1);
  ASSERT_EQ(m.Dateien.size(), 1u);
  EXPECT_EQ(m.Dateien[0].Pfad, wav1);
  EXPECT_EQ(m.Dateien[0].Laenge, 40000u);
  // The bytes at the recorded position are the file itself, and they end the mix file.
  EXPECT_EQ(datei.substr(m.Dateien[0].Position, 40000), std::string(40000, 'a'));
  EXPECT_EQ(m.Dateien[0].Position + 40000, datei.size());
}

TEST_F(MixdateiTest, MixEndingIsAddedOnlyWithoutADot) {
  const std::pair<const char*, const char*> faelle[] = {
      {"/home/u/song", "/home/u/song.mix"},
      {"/home/u/song.v2", "/home/u/song.v2"},
      {"/home/u.d/song", "/home/u.d/song.mix"},
      {"/home/u/Song.MIX", "/home/u/Song.MIX"},
  };
  // The dot counts only in the file name: "u.d" is a folder, so song still gets .mix, while
  // "song.v2" and "Song.MIX" stay as they are.
  for (const auto& [pfad, erwartet] : faelle) EXPECT_EQ(MitMixEndung(pfad), erwartet) << pfad;
}

// --- The reader's slot rules ---------------------------------------------------------------

TEST_F(MixdateiTest, RepeatedStartKeepsTheFirstAndAMissingSampleFreesOneSlot) {
  // Track 0 as written: sample 1 at 0, sample 2 at 128, sample 100 at 256. The file is then
  // changed so that the second entry repeats the first one's start.
  Setzen(0, 0, 1);
  Setzen(0, 128, 2);
  Setzen(0, 256, 100);
  // Track 1: sample 1 at 0, the missing-range sample 2100 also at 0 (dropped twice over),
  // sample 2 at 128.
  Setzen(1, 0, 1);
  Setzen(1, 128, 2100);
  Setzen(1, 256, 2);
  std::string datei = Schreiben();
  Bytes alt, neu;
  alt.B(0).L(-1 - 128).I(2);
  neu.B(0).L(-1).I(2);
  // The second entry's start 128 (stored as -129) becomes 0 (stored as -1), repeating the first
  // entry's start.
  datei.replace(datei.find(alt.b), alt.b.size(), neu.b);
  Bytes alt1, neu1;
  alt1.B(3).L(-1 - 128).I(2100);
  neu1.B(3).L(-1).I(2100);
  datei.replace(datei.find(alt1.b), alt1.b.size(), neu1.b);
  // Emptying slot 2100 in the target makes that sample missing when the file is read.
  ziel_katalog.SlotLeeren(2100);

  EXPECT_EQ(Lesen(datei, ordner), -1);
  // Track 0 keeps sample 1 at 0, drops the repeated start and keeps sample 100; the free slot
  // after them holds the -1 end entry.
  ASSERT_EQ(ziel_spuren[0].Anzahl, 2);
  EXPECT_EQ(ziel_spuren[0].Eintrag[0].SampleNr, 1);
  EXPECT_EQ(ziel_spuren[0].Eintrag[1].SampleNr, 100);
  EXPECT_EQ(ziel_spuren[0].Eintrag[2].Start, -1);  // the sentinel
  // On track 1 the missing sample, which also repeats start 0, is dropped, and sample 2 moves up
  // into its slot.
  ASSERT_EQ(ziel_spuren[1].Anzahl, 2);
  EXPECT_EQ(ziel_spuren[1].Eintrag[0].SampleNr, 1);
  EXPECT_EQ(ziel_spuren[1].Eintrag[1].SampleNr, 2);
  // One message for the missing sample: text 246, the range text, text 247, joined by CR LF line
  // breaks.
  EXPECT_EQ(Meldungen(), std::vector<std::string>{"<246>\r\nDrum machine\r\n\r\n<247>"});
  EXPECT_EQ(dialoge.Shown()[0].message.title, "<248>");
}

TEST_F(MixdateiTest, UnpackingBesideOtherFilesNumbersTheCopies) {
  Setzen(0, 0, 10300);
  const std::string datei = Schreiben(Einbettung::MitEigenenSounds);
  const std::string basis = ordner + "work/";
  const std::string mw = basis + "MIXWAVES/";
  // A different, shorter file already has the sound's name, so unpacking cannot reuse it.
  test::WriteFile(mw + "loop.wav", "shorter");

  auto lesen = [&] {
    // Each read starts from a fresh catalogue, so the own sound has to be registered again every
    // time.
    ziel_katalog = library::Katalog();
    Sample(ziel_katalog, 1, 2);
    return Lesen(datei, basis);
  };
  // The existing loop.wav has another length, so the copy goes to loop0.wav and the entry points
  // there.
  EXPECT_EQ(lesen(), -1);
  EXPECT_EQ(test::ReadFile(mw + "loop0.wav"), std::string(40000, 'a'));
  EXPECT_EQ(ziel_katalog.SampleDatei[static_cast<size_t>(ziel_spuren[0].Eintrag[0].SampleNr)], mw + "loop0.wav");
  fs::rename(mw + "loop0.wav", mw + "keep.wav");
  // loop0.wav is taken again by a foreign file, so the next free number, 1, is used.
  test::WriteFile(mw + "loop0.wav", "x");
  EXPECT_EQ(lesen(), -1);
  EXPECT_EQ(test::ReadFile(mw + "loop1.wav"), std::string(40000, 'a'));
  // A file of the same length is taken as it is, without copying.
  test::WriteFile(mw + "loop.wav", std::string(40000, 'z'));
  EXPECT_EQ(lesen(), -1);
  EXPECT_EQ(test::ReadFile(mw + "loop.wav"), std::string(40000, 'z'));
  // With an equal-length loop.wav reused, no new numbered copy is made.
  EXPECT_FALSE(platform::FileExists(mw + "loop2.wav"));
  EXPECT_EQ(ziel_katalog.SampleDatei[static_cast<size_t>(ziel_spuren[0].Eintrag[0].SampleNr)], mw + "loop.wav");
}

// --- A whole song, there and back ----------------------------------------------------------

TEST_F(MixdateiTest, FullSongReadsBackEqual) {
  // A fixed seed gives the same song each run: starts step by 8 to 320 ticks within 40 bars, and
  // about one entry in three takes the long form.
  std::mt19937 zufall(7);
  const int samples[] = {1, 2, 100, 2100, 10300, 10301};
  for (int t = 0; t < kHoerbareSpuren; ++t)
    for (int32_t start = 0; start < 40 * 128; start += 8 * (1 + static_cast<int32_t>(zufall() % 40))) {
      const bool lang = zufall() % 3 == 0;
      Setzen(t, start, samples[zufall() % 6], lang ? 8 : 0, lang ? 16 : 0, lang ? -300 : 0);
    }
  // The special track holds the special-row sample.
  Setzen(kSonderspur, 128, 7300);
  kanaele.Tempo = 151;
  for (size_t i = 0; i < 18; ++i) {
    kanaele.KanalPan[i] = static_cast<int16_t>(i % 4);
    kanaele.KanalLautstaerke[i] = static_cast<int16_t>(1000 * i);
  }
  kanaele.Drums = {-1, {1, 2}, 0, {3, 4}, -1, {5, 6}};
  daten.Komponist = "Composer";
  daten.Songname = "Name of the song";
  for (size_t r = 0; r < 10; ++r) daten.Zusatzsaetze[r] = {"", 0, "c" + std::to_string(r), 1, 2, 3, int16_t(r)};
  const std::string datei = Schreiben(Einbettung::MitEigenenSounds);

  // Into a catalogue without the user sounds: they come back from the embedded copies.
  ASSERT_EQ(Lesen(datei, ordner + "ziel"), -1) << testing::PrintToString(Meldungen());
  // Every sample exists or comes from the file, so the reader asks nothing.
  EXPECT_TRUE(dialoge.Shown().empty());
  EXPECT_EQ(ziel_kanaele.Tempo, 151);
  EXPECT_EQ(ziel_kanaele.KanalPan, kanaele.KanalPan);
  EXPECT_EQ(ziel_kanaele.KanalLautstaerke, kanaele.KanalLautstaerke);
  EXPECT_EQ(ziel_kanaele.Drums, kanaele.Drums);
  EXPECT_EQ(ziel_daten.Komponist, "Composer");
  EXPECT_EQ(ziel_daten.Songname, "Name of the song");
  EXPECT_EQ(ziel_daten.Zusatzsaetze, daten.Zusatzsaetze);
  // A freshly read mix does not count as changed.
  EXPECT_EQ(ziel_spuren.MixGeaendert, 0);
  for (int t = 0; t < kSpurAnzahl; ++t) {
    ASSERT_EQ(ziel_spuren[t].Anzahl, spuren[t].Anzahl) << "track " << t;
    for (int32_t i = 0; i < spuren[t].Anzahl; ++i) {
      const SpurEintrag& a = spuren[t].Eintrag[static_cast<size_t>(i)];
      const SpurEintrag& b = ziel_spuren[t].Eintrag[static_cast<size_t>(i)];
      EXPECT_EQ(b.Start, a.Start);
      EXPECT_EQ(b.SchnittAnfang, a.SchnittAnfang);
      EXPECT_EQ(b.SchnittEnde, a.SchnittEnde);
      EXPECT_EQ(b.Lautstaerke, a.Lautstaerke);
      // Library samples keep their numbers; own sounds may land in other slots, so they are
      // compared by name, content and their place under the target's MIXWAVES folder.
      if (a.SampleNr < 10200) {
        EXPECT_EQ(b.SampleNr, a.SampleNr);
      } else {
        const size_t s = static_cast<size_t>(b.SampleNr);
        EXPECT_EQ(ziel_katalog.SampleName[s], katalog.SampleName[static_cast<size_t>(a.SampleNr)]);
        EXPECT_EQ(test::ReadFile(ziel_katalog.SampleDatei[s]), test::ReadFile(katalog.SampleDatei[static_cast<size_t>(a.SampleNr)]));
        EXPECT_EQ(ziel_katalog.SampleDatei[s].rfind(ordner + "ziel/MIXWAVES/", 0), 0u) << ziel_katalog.SampleDatei[s];
      }
    }
  }
}

// --- Bad files -----------------------------------------------------------------------------

TEST_F(MixdateiTest, ForeignAndWrongMagicChangeNothing) {
  Setzen(0, 0, 1);
  const std::string gut = Schreiben();
  // A good read first fills target track 0, so the later cases can check that a refused file
  // leaves it alone.
  ASSERT_EQ(Lesen(gut, ordner), -1);
  for (int magic : {2567, 2568, 2569, 2570}) {
    Bytes f;
    f.I(magic);
    // Filler of 2 x 351 x 8 16-bit fields between the leading value and the name.
    for (int i = 0; i < 2 * 351 * 8; ++i) f.I(i);
    // Version 2568 stores the name as a text field, the others as a length and raw bytes.
    f.I(magic == 2568 ? 2568 : 1).I(1);
    if (magic == 2568)
      f.T("  Old song  ");
    else
      f.I(12).b += "  Old song  ";
    dialoge = platform::ScriptedDialogs();
    // The file is refused with one message: the name with its outer spaces trimmed, between texts
    // 170 and 171, under title 153.
    EXPECT_EQ(Lesen(f.b, ordner), 0);
    ASSERT_EQ(Meldungen().size(), 1u);
    EXPECT_EQ(Meldungen()[0], "<170>Old song<171>") << magic;
    EXPECT_EQ(dialoge.Shown()[0].message.title, "<153>");
    EXPECT_EQ(ziel_spuren[0].Anzahl, 1) << "the song stays";
  }
  // Empty bytes, another file format, a cut header and a wrong first value all get only text 7.
  for (std::string falsch : {std::string(), std::string("RIFF1234WAVE"), gut.substr(0, 3), Bytes().L(2186).b}) {
    dialoge = platform::ScriptedDialogs();
    EXPECT_EQ(Lesen(falsch, ordner), 0);
    EXPECT_EQ(Meldungen(), std::vector<std::string>{"<7>"});
    EXPECT_EQ(ziel_spuren[0].Anzahl, 1);
  }
}

TEST_F(MixdateiTest, TruncatedAtEveryByteNeverCrashesAndWritesOnlyIntoMixwaves) {
  Setzen(0, 0, 10300);
  Setzen(1, 128, 10301);
  Setzen(2, 256, 1, 8, 8, 5);
  const std::string datei = Schreiben(Einbettung::MitEigenenSounds);
  const std::string basis = ordner + "t/";
  // Up to the end marker a cut file reads as incomplete; past it only embedded bytes are missing.
  const size_t endmarke = datei.find(Bytes().L(kMixEndmarke).b) + 4;
  platform::SilentDialogs still;
  // Every cut length up to 20 bytes past the marker, then steps of 997 through the embedded data.
  for (size_t n = 0; n < datei.size(); n += (n < endmarke + 20 ? 1 : 997)) {
    // Emptying the own-sound slots makes every pass start without sounds registered by earlier
    // passes.
    for (int s = 10200; s < 10210; ++s) ziel_katalog.SlotLeeren(s);
    Mixziel z{ziel_spuren, registrierung, ziel_kanaele, ziel_daten, still, texte, {}, {}};
    const int16_t r = MixLesenAusBytes(std::string_view(datei).substr(0, n), basis, z);
    // Only a cut before the marker must be refused; later cuts only have to read without crashing.
    if (n < endmarke) {
      EXPECT_EQ(r, 0) << n;
    }
  }
  // Whatever the cut passes unpacked, every created path lies under MIXWAVES.
  for (const auto& e : fs::recursive_directory_iterator(basis))
    EXPECT_EQ(e.path().string().rfind(basis + "MIXWAVES", 0), 0u) << e.path();
}

TEST_F(MixdateiTest, HostileFieldsAreRefused) {
  Setzen(0, 0, 1);
  Setzen(0, 128, 10300);
  const std::string gut = Schreiben(Einbettung::MitEigenenSounds);
  const Mixinhalt m = MixZerlegen(gut);
  ASSERT_EQ(m.Dateien.size(), 1u);
  // Offsets of the fields the cases change.
  const size_t count0 = gut.find(Bytes().B(1).L(2).b);
  ASSERT_NE(count0, std::string::npos);
  // The path text field sits before the 4-byte embedded length; its size is the path plus 4 (two
  // length bytes and two end bytes).
  const size_t pfadfeld = m.Dateien[0].Position - 4 - (wav1.size() + 4);
  const size_t laengenfeld = m.Dateien[0].Position - 4;

  struct Fall {
    const char* was;
    std::function<std::string()> datei;
  };
  // Replaces alt bytes at pos with neu in a copy of the good file.
  auto mit = [&](size_t pos, const std::string& neu, size_t alt) {
    std::string d = gut;
    d.replace(pos, alt, neu);
    return d;
  };
  const std::string boese[] = {"../../escape.wav", "/tmp/absolute.wav", "..", "a/../../b.wav", "sub\\..\\x.wav"};
  std::vector<Fall> faelle = {
      {"count 2^31-1", [&] { return mit(count0 + 1, Bytes().L(INT32_MAX).b, 4); }},
      {"count -5", [&] { return mit(count0 + 1, Bytes().L(-5).b, 4); }},
      {"sample -7", [&] { return mit(count0 + 5 + 5, Bytes().I(-7).b, 2); }},
      {"text length -1", [&] { return mit(pfadfeld, Bytes().I(-1).b, 2); }},
      {"text length 16539", [&] { return mit(pfadfeld, Bytes().I(16539).b, 2); }},
      {"embedded length past the end", [&] { return mit(laengenfeld, Bytes().L(40001).b, 4); }},
      {"embedded length 2^31-1", [&] { return mit(laengenfeld, Bytes().L(INT32_MAX).b, 4); }},
      {"embedded count 2^31-1", [&] { return mit(pfadfeld - 4, Bytes().L(INT32_MAX).b, 4); }},
  };
  for (const std::string& name : boese) {
    // Each hostile name replaces the path and its length field with a new text and 40000, keeping
    // the embedded data.
    faelle.push_back({"embedded name", [&gut, &m, &name, pfadfeld] {
                        Bytes t;
                        t.T(name).L(40000);
                        return gut.substr(0, pfadfeld) + t.b + gut.substr(m.Dateien[0].Position);
                      }});
  }
  const std::string basis = ordner + "h/";
  platform::SilentDialogs still;
  for (const Fall& f : faelle) {
    // Each case reads into a fresh target catalogue holding sample 1.
    ziel_katalog = library::Katalog();
    Sample(ziel_katalog, 1, 2);
    Mixziel z{ziel_spuren, registrierung, ziel_kanaele, ziel_daten, still, texte, {}, {}};
    MixLesenAusBytes(f.datei(), basis, z);
    // Whatever was read must keep the track invariants: counts within bounds, sample numbers valid
    // and filled, starts strictly rising.
    for (int t = 0; t < kSpurAnzahl; ++t) {
      ASSERT_LE(ziel_spuren[t].Anzahl, kMaxEintraege) << f.was;
      for (int32_t i = 0; i < ziel_spuren[t].Anzahl; ++i) {
        const SpurEintrag& e = ziel_spuren[t].Eintrag[static_cast<size_t>(i)];
        EXPECT_TRUE(library::Katalog::IstNummer(e.SampleNr)) << f.was;
        EXPECT_TRUE(ziel_katalog.Belegt(e.SampleNr)) << f.was;
        if (i > 0) {
          EXPECT_GT(e.Start, ziel_spuren[t].Eintrag[static_cast<size_t>(i - 1)].Start) << f.was;
        }
      }
    }
  }
  // No name may place a file outside the target folder.
  EXPECT_FALSE(fs::exists(ordner + "escape.wav"));
  EXPECT_FALSE(fs::exists("/tmp/absolute.wav") && platform::FileSize("/tmp/absolute.wav") == 40000);
  for (const auto& e : fs::recursive_directory_iterator(basis))
    EXPECT_EQ(e.path().string().rfind(basis + "MIXWAVES", 0), 0u) << e.path();
}

// The texts a damaged mix gives never reach the screen as they stand: names lose their control
// bytes and are cut short, and an own sound whose path is garbage is dropped without asking
// the user to look for it.
TEST_F(MixdateiTest, ADamagedMixsTextsAreCleanedBeforeAnythingShowsThem) {
  daten.Songname = "Song";
  daten.Komponist = "Me";
  Setzen(0, 0, 1);
  Setzen(0, 128, 10300);
  // Written without embedding, so the own sound can only come back from its path.
  const std::string gut = Schreiben();
  std::string d = gut;
  // 300 letters followed by a bell and a terminal escape sequence.
  const std::string lang = std::string(300, 'x') + "\x07\x1b[2J";
  // The whole text field is replaced, so its length field matches the new text.
  auto ersetzen = [&](const std::string& alt, const std::string& neu) {
    const size_t p = d.find(Bytes().T(alt).b);
    ASSERT_NE(p, std::string::npos) << alt;
    d.replace(p, Bytes().T(alt).b.size(), Bytes().T(neu).b);
  };
  ersetzen("Song", "Bad\x01\x02" + lang);
  ersetzen("My", "Na\nme\x7f");
  // A path full of control bytes, 705 bytes in all.
  ersetzen(wav1, std::string("/tmp/\x03\x04garbage") + std::string(690, '\x05'));
  const Mixinhalt m = MixZerlegen(d);
  ASSERT_EQ(m.art, Mixinhalt::Art::Mix);
  // Control bytes are removed, which leaves "[2J" after the letters, and the name is cut to 255
  // characters.
  EXPECT_EQ(m.Songname, ("Bad" + std::string(300, 'x') + "[2J").substr(0, 255));
  ASSERT_FALSE(m.Spuren[0].empty());
  // The newline and the delete byte are removed from the name part.
  EXPECT_EQ(m.Spuren[0].back().Name, "Name");
  Lesen(d, ordner + "t/");
  for (const std::string& text : Meldungen()) {
    EXPECT_EQ(text.find("GARBAGE"), std::string::npos) << "no question about a garbage path";
    EXPECT_EQ(text.find("<140>"), std::string::npos);
  }
  // With its path unusable, the own sound is dropped without a question.
  EXPECT_EQ(ziel_spuren[0].Anzahl, 1) << "the library sample stays, the damaged own sound is dropped";
}

TEST_F(MixdateiTest, DiskFillingWhileUnpackingStopsWithTheMessage) {
  Setzen(0, 0, 10300);
  Setzen(0, 128, 10301);
  const std::string datei = Schreiben(Einbettung::MitEigenenSounds);
  const std::string basis = ordner + "voll/";
  int schreibvorgaenge = 0;
  Mixziel z = Ziel();
  // Every file write fails with a full disk.
  z.dateiSchreiben = [&](const std::string&, std::string_view) {
    ++schreibvorgaenge;
    errno = ENOSPC;
    return false;
  };
  MixLesenAusBytes(datei, basis, z);
  // After the first failure no further sound is written.
  EXPECT_EQ(schreibvorgaenge, 1) << "the unpacking stops at the first failure";
  ASSERT_FALSE(Meldungen().empty());
  EXPECT_EQ(Meldungen()[0], "<217>");
  // Too little space known beforehand: the same message, nothing written.
  dialoge = platform::ScriptedDialogs();
  Mixziel klein = Ziel();
  // 1000 free bytes are fewer than the 60000 bytes of the two sounds, so nothing is written.
  klein.freierPlatz = [](const std::string&) { return int64_t{1000}; };
  MixLesenAusBytes(datei, ordner + "klein/", klein);
  ASSERT_FALSE(Meldungen().empty());
  EXPECT_EQ(Meldungen()[0], "<217>");
  EXPECT_FALSE(platform::FileExists(ordner + "klein/MIXWAVES/loop.wav"));
}

// --- Safe saving ---------------------------------------------------------------------------

/// Names in a folder besides the ones given.
std::vector<std::string> Andere(const std::string& ordner, std::initializer_list<std::string> bekannt) {
  // Names of the folder's entries that are not in bekannt, such as files left behind by an
  // interrupted save.
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(ordner)) {
    const std::string n = e.path().filename().string();
    if (std::find(bekannt.begin(), bekannt.end(), n) == bekannt.end()) r.push_back(n);
  }
  return r;
}

TEST_F(MixdateiTest, AFailureAtAnyWriteLeavesThePreviousFileAsItWas) {
  Setzen(0, 0, 10300);
  Setzen(1, 0, 10301);
  const std::string ziel = ordner + "songs/song.mix";
  fs::create_directories(ordner + "songs");
  // First save, which makes a previous version to protect.
  ASSERT_TRUE(MixSpeichernNach(ziel, Quelle(), Einbettung::MitEigenenSounds, platform::KeepBackup::Yes));
  const std::string vorher = test::ReadFile(ziel);
  Setzen(2, 0, 1);  // the song changes

  // A full write into memory shows how many writes a save takes and what it should produce.
  Senke zaehler;
  ASSERT_TRUE(MixSchreiben(zaehler, Quelle(), Einbettung::MitEigenenSounds));
  ASSERT_GT(zaehler.schreibvorgaenge, 8);
  for (int k = 0; k < zaehler.schreibvorgaenge; ++k) {
    const bool ok = MixSpeichernNach(ziel, Quelle(), Einbettung::MitEigenenSounds, platform::KeepBackup::Yes,
                                     [k](platform::ByteSink& datei) { return std::make_unique<Senke>(k, &datei); });
    EXPECT_FALSE(ok) << "write " << k;
    EXPECT_EQ(test::ReadFile(ziel), vorher) << "write " << k;
    // Besides the mix and its backup, no leftover file stays in the folder.
    EXPECT_TRUE(Andere(ordner + "songs/", {"song.mix", "song.mix.bak"}).empty()) << "write " << k;
  }
  // A save that succeeds keeps the previous version beside it.
  ASSERT_TRUE(MixSpeichernNach(ziel, Quelle(), Einbettung::MitEigenenSounds, platform::KeepBackup::Yes));
  EXPECT_EQ(test::ReadFile(ziel + ".bak"), vorher);
  // The saved file equals the counted write byte for byte.
  EXPECT_EQ(test::ReadFile(ziel), zaehler.inhalt);
}

TEST_F(MixdateiTest, AnOwnFileThatShrankMeanwhileFailsTheSave) {
  Setzen(0, 0, 10300);
  const std::string ziel = ordner + "s.mix";
  test::WriteFile(ziel, "old");
  const bool ok = MixSpeichernNach(ziel, Quelle(), Einbettung::MitEigenenSounds, platform::KeepBackup::Yes,
                                   [&](platform::ByteSink& datei) {
                                     auto s = std::make_unique<Senke>(-1, &datei);
                                     // The file is cut short after the writer measured it.
                                     s->vorher = [&](int n) {
                                       if (n == 0) fs::resize_file(wav1, 100);
                                     };
                                     return s;
                                   });
  // The writer notices the shorter file and fails, and the previous file is left untouched.
  EXPECT_FALSE(ok);
  EXPECT_EQ(test::ReadFile(ziel), "old");
}

TEST_F(MixdateiTest, MissingOwnFilesAreLeftOutOfTheEmbedding) {
  Setzen(0, 0, 10300);
  Setzen(1, 0, 10301);
  // The second own sound's file is gone before the write.
  fs::remove(wav2);
  const Mixinhalt m = MixZerlegen(Schreiben(Einbettung::MitEigenenSounds));
  ASSERT_EQ(m.Dateien.size(), 1u);
  EXPECT_EQ(m.Dateien[0].Pfad, wav1);
  // The missing file is left out, and the mix still counts as complete.
  EXPECT_TRUE(m.Vollstaendig);
}

// --- Text fields ---------------------------------------------------------------------------

TEST(MixText, FieldsReadByTheirRules) {
  struct Fall {
    std::string bytes;
    std::string text;
  };
  // Negative and too-long lengths give an empty text; a length past the end of the bytes stops at
  // that end.
  const Fall faelle[] = {
      {Bytes().T("").b, ""},
      {Bytes().T("abc").b, "abc"},
      {Bytes().I(-4).b + "abc", ""},
      {Bytes().I(16540).b + "abc", ""},
      // A length that falls short runs on to the end byte.
      {Bytes().I(2).b + std::string("abcd\0\1", 6), "abcd"},
      {Bytes().I(9).b + "ab", "ab"},  // cut off by the end of the bytes
  };
  for (const Fall& f : faelle) {
    Mixleser r(f.bytes);
    EXPECT_EQ(r.TextLesen(), f.text) << testing::PrintToString(f.bytes);
  }
  std::string lang;
  // A 40000-character text is written at the longest length a text field allows.
  TextSchreiben(lang, std::string(40000, 'x'));
  Mixleser r(lang);
  EXPECT_EQ(r.TextLesen().size(), kLaengsterText);
}

}  // namespace
}  // namespace zelo::arrangement
