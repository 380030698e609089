// The scheduler's arithmetic against the test engine, which keeps the arguments it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/MappedFile.h"
#include "playback/Wiedergabe.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestEnv.h"

namespace zelo::playback {
namespace {

using arrangement::kWahr;
using platform::Engine;
// Bytes in one bar. Entries are placed at 128 ticks per bar, and the tests below turn ticks into
// bytes with a factor of 2362.5.
constexpr int64_t kTakt = kBytesProTakt;

/// One APlay as these tests read it.
struct Abspielung {
  // The fields follow the order of APlay's arguments, so Plays can copy each recorded call into
  // one of these field by field.
  int32_t sample;
  const platform::MappedFile* container;
  const platform::MappedFile* partner;
  // Size and offset come from the catalogue; the fixture's Sample sets them to bars × kTakt and n
  // × 1000.
  int64_t groesse, offset;
  int32_t ort;
  std::string datei;
  int32_t kanal;
  // Engine bytes: when the sound begins, how long it plays and how far into the sample it starts.
  int64_t start, dauer, versatz;
  int32_t lautstaerke;
};

/// Records what the transport asked of the screen and the other subsystems.
struct TestUmgebung : Transportumgebung {
  // log keeps drawing calls and warnings in the order they came, and texte keeps every mix text,
  // so a test can count entries or read the last one.
  std::vector<std::string> log;
  std::vector<std::string> texte;
  int32_t faden = -1;
  bool aufnahme = false;
  void FadenZeichnen(int32_t x) override { faden = x; }
  void LinealZeichnen() override { log.push_back("Lineal"); }
  void SpurenZeichnen() override { log.push_back("Spuren"); }
  void Mixtext(const std::string& t) override { texte.push_back(t); }
  void MixnameZeigen() override { log.push_back("Mixname"); }
  // Each warning is logged as "Warnung <title> <text>", so a test can count one exact warning.
  void Warnung(const std::string& t, int titel) override { log.push_back("Warnung " + std::to_string(titel) + " " + t); }
  // Id 70 answers "Bar ", which the time display shows. Every other id answers "T" plus its
  // number, so a logged warning shows which text ids it used.
  std::string Text(int n) override { return n == 70 ? "Bar " : "T" + std::to_string(n); }
  bool NimmtAuf() override { return aufnahme; }
};

class SchedulerTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: katalog comes before spuren, and both come before wg,
  // which takes references to all the fixture's parts.
  SchedulerTest() : spuren(katalog), wg(engine, spuren, katalog, uhr, umgebung, kanaele) {
    // Samples 1, 2, 3 and 7300 last 2, 1, 4 and 1 bars. The tests refer to them by these lengths.
    Sample(1, 2);
    Sample(2, 1);
    Sample(3, 4);
    Sample(7300, 1);
    // The catalogue, the tracks and the scheduler all use 50 pixels per bar.
    katalog.BreitenBerechnen(50);
    spuren.PixelProTaktSetzen(50);
    wg.PixelProTaktSetzen(50);
    // Clock 0 reads whatever zeitMs holds and any other clock reads 0, so tests move engine time
    // by setting zeitMs.
    engine.Antwort<&Engine::AGetTime>([this](int32_t which) { return which == 0 ? zeitMs : 0; });
    // AStop reports stopFlags, so a test can make the engine report a stop condition, as the
    // late-output test does with 8.
    engine.Antwort<&Engine::AStop>([this] { return stopFlags; });
  }
  /// The sounds handed to the engine, oldest first.
  std::vector<Abspielung> Plays() const {
    std::vector<Abspielung> out;
    // Each recorded APlay call is a twelve-value tuple. The binding unpacks it in Abspielung's
    // field order.
    for (const auto& [s, c, p, g, o, ort, datei, k, start, dauer, versatz, l] : engine.Aufrufe<&Engine::APlay>())
      out.push_back({s, c, p, g, o, ort, datei, k, start, dauer, versatz, l});
    return out;
  }
  void Sample(int n, int takte) {
    // n indexes the catalogue arrays directly, so it must lie within their size.
    auto i = static_cast<size_t>(n);
    katalog.SampleTakte[i] = takte;
    katalog.SampleOrt[i] = library::kOrtCache;
    // An offset of n × 1000 tells samples apart: sample 2 is handed over at offset 2000.
    katalog.SampleOffset[i] = n * 1000;
    katalog.SampleGroesse[i] = takte * static_cast<int32_t>(kTakt);
  }
  /// Plays on until the engine clock shows `ms`, one scheduling step every 10 ms.
  void SpielenBis(int32_t ms) {
    // The loop starts from the current zeitMs, not from 0, so a later call carries on where the
    // last one ended. It stops early once the song stops, and does nothing when ms is below
    // zeitMs.
    for (int32_t t = zeitMs; t <= ms && wg.MixLaeuft != 0; t += 10) {
      zeitMs = t;
      wg.PlayUpdate(0);
    }
  }
  // Converts bytes to milliseconds at 176.4 bytes per ms, rounding up, so the time returned is
  // never before that byte position is reached.
  static int32_t MsFuer(int64_t bytes) { return static_cast<int32_t>(std::ceil(static_cast<double>(bytes) / 176.4)); }

  zelo::test::TestEngine engine;
  int32_t zeitMs = 0;     ///< AGetTime(0)
  int32_t stopFlags = 0;  ///< AStop's answer
  // The timer's own clock, moved by Advance. It is separate from the engine clock in zeitMs.
  platform::ManualClock uhr;
  TestUmgebung umgebung;
  mixer::Kanaltabellen kanaele;
  library::Katalog katalog;
  arrangement::Spuren spuren;
  Wiedergabe wg;
};

TEST_F(SchedulerTest, PlayStartHandsTheChannelsToTheEngineAndStartsTheTimeline) {
  // Channel 3's pan must appear as the fourth of sixteen AMitte calls, and channel 16's volume as
  // RWaveParam(76, 1234).
  kanaele.KanalPan[3] = 2;
  kanaele.KanalLautstaerke[16] = 1234;
  kanaele.PitchWert = 7000;
  // One entry of sample 2 on row 0 at tick 0 gives exactly one sound, at offset 2000 and one bar
  // long.
  spuren.SampleSetzen(0, 0, 2);
  wg.PlayInit("Normal");
  EXPECT_EQ(wg.MixLaeuft, kWahr);
  const auto& pans = engine.Aufrufe<&Engine::AMitte>();
  const auto& params = engine.Aufrufe<&Engine::RWaveParam>();
  EXPECT_EQ(pans.size(), 16u);
  EXPECT_EQ(pans[3], std::make_tuple(3, 2));
  EXPECT_NE(std::find(params.begin(), params.end(), std::make_tuple(76, 1234)), params.end());
  // The last parameter sent before the start is (50, 0). An audition sends (50, 1) instead.
  EXPECT_EQ(params.back(), std::make_tuple(50, 0));
  EXPECT_EQ(engine.log.back(), "AStart");
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_EQ(Plays()[0].container, nullptr);  // no cache opened in this test
  EXPECT_EQ(Plays()[0].offset, 2000);
  EXPECT_EQ(Plays()[0].groesse, kTakt);
}

TEST_F(SchedulerTest, AnEmptySongDoesNotStart) {
  wg.PlayInit("Normal");
  EXPECT_EQ(wg.MixLaeuft, 0);
  EXPECT_TRUE(engine.Aufrufe<&Engine::AStart>().empty());
  // With a loop range, entries that end before it count as nothing to play.
  spuren.SampleSetzen(0, 0, 2);
  // The one-bar entry at tick 0 ends before the range of bars 3 to 4, so nothing starts.
  wg.LoopModus = kWahr;
  wg.LoopAnfang = 3;
  wg.LoopEnde = 4;
  wg.PlayInit("Normal");
  EXPECT_EQ(wg.MixLaeuft, 0);
}

TEST_F(SchedulerTest, SoundsAreCutAtTheNextEntryAndByTheirOwnCuts) {
  struct Fall {
    const char* name;
    int32_t start2;         // start of a second entry on the track, -1 none
    int32_t schnittAnfang, schnittEnde;
    int64_t dauer, versatz;  // of the first entry (4 bars at tick 0)
  } faelle[] = {
      {"alone", -1, 0, 0, 4 * kTakt, 0},
      {"next entry inside", 128, 0, 0, kTakt, 0},
      {"next entry after the end", 1024, 0, 0, 4 * kTakt, 0},
      {"cut at both ends", -1, 64, 128, 4 * kTakt - 453600, 151200},
      {"cuts shorter than the gap", 384, 0, 128, 3 * kTakt, 0},
  };
  for (const auto& f : faelle) {
    // Each case clears the mix, the recorded plays and the position, and ends with AllStop, so no
    // case sees another's state.
    spuren.MixLoeschen();
    engine.Vergessen<&Engine::APlay>();
    wg.AktTakt = 0;
    spuren.SampleSetzen(0, 0, 3);
    spuren[0].Eintrag[0].SchnittAnfang = f.schnittAnfang;
    spuren[0].Eintrag[0].SchnittEnde = f.schnittEnde;
    // A second entry at tick 128 cuts the four-bar first entry to one bar. One at tick 1024 (bar
    // 8) lies past its end and cuts nothing. One at 384 meets an end cut that already ends the
    // first entry at bar 3.
    if (f.start2 >= 0) spuren.SampleSetzen(0, f.start2, 2);
    wg.PlayInit("Normal");
    ASSERT_FALSE(Plays().empty()) << f.name;
    EXPECT_EQ(Plays()[0].start, 0) << f.name;
    EXPECT_EQ(Plays()[0].dauer, f.dauer) << f.name;
    EXPECT_EQ(Plays()[0].versatz, f.versatz) << f.name;
    wg.AllStop("Normal");
  }
}

TEST_F(SchedulerTest, StartingInsideAnEntryPlaysItsRemainder) {
  spuren.SampleSetzen(0, 0, 3);  // 4 bars
  spuren[0].Eintrag[0].SchnittAnfang = 16;
  wg.AktTakt = 2;
  wg.PlayInit("Normal");
  ASSERT_EQ(Plays().size(), 1u);
  const auto p = Plays()[0];
  EXPECT_EQ(p.start, 0);  // engine time 0 stands for bar 2
  // 16 × 2362 + 8 = 37800 = 16 × 2362.5, the same 37800 taken off the length below.
  EXPECT_EQ(p.versatz, 16 * 2362 + 8 + 2 * kTakt);  // 16 ticks cut plus the two bars already passed
  EXPECT_EQ(p.dauer, 4 * kTakt - 37800 - 2 * kTakt);
}

TEST_F(SchedulerTest, EntriesAreHandedOverThreeBarsAheadAndTheHorizonNeverFalls) {
  // One-bar sounds on every second bar, twenty of them, up to bar 38.
  for (int takt = 0; takt < 40; takt += 2) spuren.SampleSetzen(0, takt * 128, 2);
  wg.PlayInit("Normal");
  EXPECT_EQ(Plays().size(), 2u);  // bars 0 and 2 lie within the first three bars
  // Just over one bar of engine time brings bar 4 within the look-ahead.
  SpielenBis(MsFuer(kTakt) + 5);
  EXPECT_EQ(Plays().size(), 3u);  // bar 4 is due one bar later
  SpielenBis(MsFuer(30 * kTakt));
  ASSERT_EQ(Plays().size(), 17u);  // bars 0 to 32: up to three bars ahead of bar 30
  for (size_t i = 0; i < Plays().size(); ++i) {
    EXPECT_EQ(Plays()[i].start, static_cast<int64_t>(i) * 2 * kTakt);
    EXPECT_EQ(Plays()[i].dauer, kTakt);
  }
  const auto& horizonte = engine.Aufrufe<&Engine::APos>();
  // The first three horizons are left out of the order check. From then on, each APos value is at
  // least the one before it.
  EXPECT_TRUE(std::is_sorted(horizonte.begin() + 3, horizonte.end()));
  // The horizon stays within the look-ahead of the engine's position.
  EXPECT_LE(std::get<0>(horizonte.back()), 34 * kTakt);
}

TEST_F(SchedulerTest, TheEngineIsNeverFreedUpToASoundNotYetHandedOver) {
  // A sound that reaches the engine after its start is late and ramps in: in an export, where the
  // engine runs up to the freed position at once, that would change the song. Walked a
  // millisecond at a time, the engine position takes every alignment to the bar lines.
  for (int takt = 0; takt < 40; ++takt) spuren.SampleSetzen(0, takt * 128, 2);
  // The walk runs once with the default look-ahead and once with 16 × 128 ticks. Each run resets
  // the recorded calls, the clock and the position.
  for (int32_t vorlauf : {kVorlauf, 16 * 128}) {
    engine.Vergessen();
    zeitMs = 0;
    wg.Vorlauf = vorlauf;
    wg.AktTakt = 0;
    wg.PlayInit("Normal");
    for (int32_t t = 0; t <= MsFuer(20 * kTakt); ++t) {
      zeitMs = t;
      wg.PlayUpdate(0);
      // Every bar holds one one-bar sound, so the first sound not yet handed over begins at
      // (sounds handed over) × kTakt. The freed position may reach it but not pass it.
      const int64_t naechster = static_cast<int64_t>(Plays().size()) * kTakt;
      ASSERT_LE(std::get<0>(engine.Aufrufe<&Engine::APos>().back()), naechster) << "at " << t << " ms, look-ahead " << vorlauf;
    }
    // MixStop ends the run before the next look-ahead starts again from bar 0.
    wg.MixStop("Normal");
  }
}

// A damaged mix can cut an entry to less than nothing. Such an entry, the last of its track,
// once held the horizon at its start: an export waited there for ever at 90 %.
TEST_F(SchedulerTest, AnEntryCutToNothingNeitherSoundsNorHoldsTheHorizon) {
  for (int takt = 0; takt < 8; ++takt) spuren.SampleSetzen(0, takt * 128, 2);
  spuren.SampleSetzen(1, 0, 1);
  // Row 1 holds a two-bar entry from tick 0 and, as its last entry, one from bar 2. The latter's
  // end cut of 2^20 ticks is far longer than its sound.
  const int32_t i = spuren.SampleSetzen(1, 2 * 128, 2);
  ASSERT_GE(i, 0);
  spuren[1].Eintrag[static_cast<size_t>(i)].SchnittEnde = 1 << 20;
  wg.PlayInit("Normal");
  SpielenBis(MsFuer(6 * kTakt));
  int aufSpur1 = 0;
  // Only the first entry on row 1 may reach channel 1.
  for (const auto& p : Plays()) aufSpur1 += p.kanal == 1;
  EXPECT_EQ(aufSpur1, 1) << "the entry before it sounds once, the cut-away one never";
  EXPECT_GE(std::get<0>(engine.Aufrufe<&Engine::APos>().back()), 6 * kTakt) << "the horizon moves on past it";
}

TEST_F(SchedulerTest, TheTransientRowNeverSoundsButIsScheduled) {
  // Row 16 gets sample 7300 (one bar) at ticks 0 and 256, beside an ordinary entry on row 0.
  spuren.SampleSetzen(16, 0, 7300);
  spuren.SampleSetzen(16, 256, 7300);
  spuren.SampleSetzen(0, 0, 2);
  wg.PlayInit("Normal");
  for (const auto& p : Plays()) EXPECT_NE(p.kanal, 16);
  // Row 16 is still planned up to the last tick of its second entry: 256 + 128 − 1 = 383.
  EXPECT_EQ(wg.GeplantBis[16], 256 + 128 - 1);
}

TEST_F(SchedulerTest, TheSongStopsWhenTheEngineTimePassesItsEnd) {
  spuren.SampleSetzen(0, 0, 1);  // 2 bars
  spuren.SampleSetzen(3, 128, 1);  // 2 bars from bar 1: the song ends after bar 3
  wg.PlayInit("Normal");
  // 20 ms before three bars of engine time the song still runs. 20 ms after, it has stopped with
  // EndeErreicht set, and no extra sound was handed over.
  SpielenBis(MsFuer(3 * kTakt) - 20);
  EXPECT_EQ(wg.MixLaeuft, kWahr);
  EXPECT_FALSE(wg.EndeErreicht);
  SpielenBis(MsFuer(3 * kTakt) + 20);
  EXPECT_EQ(wg.MixLaeuft, 0);
  EXPECT_TRUE(wg.EndeErreicht);
  EXPECT_EQ(Plays().size(), 2u);
}

TEST_F(SchedulerTest, AtTheSongEndTheMarkerStandsOnTheEndAndTheNextStartPlaysFromTheBeginning) {
  struct Fall {
    int32_t start;       // tick of a one-bar sample after a two-bar one at tick 0
    int32_t endeTakt;    // the bar where the song ends
  } faelle[] = {{128, 2}, {256, 3}, {192, 3}};  // the last one ends in the middle of bar 3
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.start);
    // Setting the counts of rows 0 and 1 to zero empties them between cases without MixLoeschen.
    spuren[0].Anzahl = spuren[1].Anzahl = 0;
    spuren.SampleSetzen(0, 0, 1);
    spuren.SampleSetzen(1, f.start, 2);
    zeitMs = 0;
    wg.AktTakt = 0;
    wg.PlayInit("Normal");
    // Plays on until 40 ms after the second entry ends, at (start + 128) ticks × 2362.5 bytes.
    SpielenBis(MsFuer(static_cast<int64_t>((f.start + 128) * 2362.5)) + 40);
    ASSERT_EQ(wg.MixLaeuft, 0);
    ASSERT_TRUE(wg.EndeErreicht);
    // The marker stands on the end bar: an end at tick 192 + 128, in the middle of bar 3, still
    // gives 3.
    EXPECT_EQ(wg.AktTakt, f.endeTakt);
    zeitMs = 0;
    // Starting again after the end begins at bar 0 with no start offset.
    wg.PlayInit("Normal");
    EXPECT_EQ(wg.AktTakt, 0);
    EXPECT_EQ(wg.StartVersatz, 0.0);
    wg.AllStop("Normal");
  }
}

TEST_F(SchedulerTest, WithLoopModeTheWholeSongStartsAgain) {
  spuren.SampleSetzen(0, 0, 1);
  wg.LoopModus = kWahr;
  wg.PlayInit("Normal");
  // One two-bar entry with loop mode and no range: within seven bars it starts at bars 0, 2, 4 and
  // 6.
  SpielenBis(MsFuer(7 * kTakt));
  EXPECT_EQ(wg.MixLaeuft, kWahr);
  ASSERT_GE(Plays().size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Plays()[i].start, static_cast<int64_t>(i) * 2 * kTakt);
}

TEST_F(SchedulerTest, ALoopRangeRepeatsSeamlesslyAndCutsWhatRunsPastItsEnd) {
  for (int takt = 0; takt < 10; ++takt) spuren.SampleSetzen(0, takt * 128, 2);
  spuren.SampleSetzen(1, 6 * 128, 3);  // 4 bars from bar 6: runs past the loop's end
  wg.LoopModus = kWahr;
  wg.LoopAnfang = 5;
  wg.LoopEnde = 8;
  // Bar 1 lies before the range, so PlayInit moves the position to 4, which is the range's first
  // bar counted from 0.
  wg.AktTakt = 1;
  wg.PlayInit("Normal");
  EXPECT_EQ(wg.AktTakt, 4);  // playback starts at the loop's first bar
  SpielenBis(MsFuer(12 * kTakt));
  std::vector<int64_t> starts0, starts1;
  for (const auto& p : Plays()) {
    (p.kanal == 0 ? starts0 : starts1).push_back(p.start);
    // Channel 1 plays bars 7 and 8 of its 4-bar sound: the loop ends there.
    EXPECT_EQ(p.dauer, p.kanal == 0 ? kTakt : 2 * kTakt);
  }
  ASSERT_GE(starts0.size(), 12u);
  // Channel 0 plays one sound per bar with no gap across the loop's turns: its first 12 starts
  // fall on bars 0 to 11.
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(starts0[i], static_cast<int64_t>(i) * kTakt) << i;
  ASSERT_GE(starts1.size(), 3u);
  // Channel 1's entry sits two bars into the four-bar range, so it starts at bars 2, 6 and 10.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(starts1[i], static_cast<int64_t>(i) * 4 * kTakt + 2 * kTakt) << i;
  EXPECT_EQ(wg.MixLaeuft, kWahr);
}

TEST_F(SchedulerTest, VolumesBecomeEngineVolumes) {
  struct Fall {
    int16_t lautstaerke;
    int32_t engine;
  } faelle[] = {{-16384, 0}, {0, 256}, {16383, 512}, {-100, 254}, {-32768, 0}, {32767, 512}};
  for (const auto& f : faelle) {
    engine.Vergessen<&Engine::APlay>();
    // The expected values match 256 + v / 64, rounded and held within 0 to 512. For example, −100
    // gives 254.4, so 254, and 16383 gives 511.98, so 512. Both extremes are held at the limits.
    wg.PlaySample(2, 0, 0, 100, 0, f.lautstaerke);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].lautstaerke, f.engine) << f.lautstaerke;
  }
}

TEST_F(SchedulerTest, AContainerSampleWithoutItsBytesIsToldOnce) {
  // The container is open but the engine finds nothing of the sample in it (cut short).
  const std::string pfad = test::FreshHome() + "flint20";
  // A file of 16 zero bytes, opened read-only, serves as the cache container, the first of seven
  // slots.
  test::WriteFile(pfad, std::string(16, '\0'));
  platform::MappedFile cache;
  ASSERT_TRUE(cache.Open(pfad, platform::MapMode::ReadOnly));
  wg.ContainerSetzen({&cache, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
  katalog.SampleOrt[2] = library::kOrtCache;
  katalog.SampleName[2] = "Eins";
  katalog.SampleName2[2] = "Zwei";
  // With APlay answering 0, three plays of sample 2 give a single warning naming both sample names
  // and the container's path.
  engine.Antwort<&Engine::APlay>([](auto&&...) { return 0; });
  for (int i = 0; i < 3; ++i) wg.PlaySample(2, 5, 10 + i, 20, 30, 0);
  EXPECT_EQ(std::count(umgebung.log.begin(), umgebung.log.end(), "Warnung 259 T257 Eins - Zwei (" + pfad + ") T258"), 1);
  // After APlay answers −1, one more play of sample 3 adds no warning.
  engine.Antwort<&Engine::APlay>([](auto&&...) { return -1; });
  wg.PlaySample(3, 5, 10, 20, 30, 0);
  EXPECT_EQ(std::count_if(umgebung.log.begin(), umgebung.log.end(), [](const std::string& l) { return l.rfind("Warnung", 0) == 0; }), 1);
}

TEST_F(SchedulerTest, EachLocationPlaysFromItsContainer) {
  platform::MappedFile cache, partner, haupt, a, b, c, d;
  // Seven containers in slot order. The table below gives each location's expected container or
  // partner.
  wg.ContainerSetzen({&cache, &partner, &haupt, &a, &b, &c, &d});
  katalog.SampleDatei[2] = "/irgendwo/eigen.wav";
  struct Fall {
    int16_t ort;
    const platform::MappedFile* container;
    const platform::MappedFile* partner;
    bool spielt;
  } faelle[] = {{1, nullptr, &partner, true}, {2, &cache, nullptr, true}, {3, &a, nullptr, true},
                {4, &b, nullptr, true},       {5, &c, nullptr, true},    {6, &haupt, nullptr, true},
                {9, &d, nullptr, true},       {99, nullptr, nullptr, true}, {7, nullptr, nullptr, false},
                {0, nullptr, nullptr, false}};
  for (const auto& f : faelle) {
    engine.Vergessen<&Engine::APlay>();
    // Location 99 hands over size 0. Locations 7 and 0 hand over nothing.
    katalog.SampleOrt[2] = f.ort;
    wg.PlaySample(2, 5, 10, 20, 30, 0);
    ASSERT_EQ(Plays().size(), f.spielt ? 1u : 0u) << f.ort;
    if (!f.spielt) continue;
    const auto p = Plays()[0];
    EXPECT_EQ(p.container, f.container) << f.ort;
    EXPECT_EQ(p.partner, f.partner) << f.ort;
    EXPECT_EQ(p.groesse, f.ort == 99 ? 0 : kTakt) << f.ort;
    EXPECT_EQ(p.ort, f.ort);
    EXPECT_EQ(p.datei, "/irgendwo/eigen.wav");
    EXPECT_EQ(p.kanal, 5);
    EXPECT_EQ(p.start, 10);
    EXPECT_EQ(p.dauer, 20);
    EXPECT_EQ(p.versatz, 30);
  }
  engine.Vergessen<&Engine::APlay>();
  // Sample numbers 20000 and −1 are out of range and play nothing.
  wg.PlaySample(20000, 0, 0, 1, 0, 0);
  wg.PlaySample(-1, 0, 0, 1, 0, 0);
  EXPECT_TRUE(Plays().empty());
}

TEST_F(SchedulerTest, AuditionsPlayTheSelectionOrWarnWhenItsFileIsGone) {
  spuren.SampleSetzen(0, 0, 2);
  wg.PlayInit("Normal");
  // Auditioning sample 3 from tick 64 stops the mix and starts the engine with kVorhoerEnde. The
  // sound skips 64 × 2362.5 = 151200 bytes and plays the rest of its four bars at volume 256.
  wg.SampleVorhoeren(3, 64, 0);
  EXPECT_EQ(wg.MixLaeuft, 0);
  EXPECT_EQ(engine.Aufrufe<&Engine::AStart>().back(), std::make_tuple(kVorhoerEnde));
  EXPECT_EQ(engine.Aufrufe<&Engine::RWaveParam>().back(), std::make_tuple(50, 1));
  const auto p = Plays().back();
  EXPECT_EQ(p.sample, 3);
  EXPECT_EQ(p.kanal, 0);
  EXPECT_EQ(p.dauer, 4 * kTakt - 151200);
  EXPECT_EQ(p.versatz, 151200);
  EXPECT_EQ(p.lautstaerke, 256);

  // When the sample's own file is missing, the audition plays nothing and warns with the names and
  // the path.
  katalog.SampleOrt[3] = library::kOrtEigeneDatei;
  katalog.SampleDatei[3] = "/gibt/es/nicht.wav";
  katalog.SampleName[3] = "Eins";
  katalog.SampleName2[3] = "Zwei";
  size_t vorher = Plays().size();
  wg.SampleVorhoeren(3, 0, 0);
  EXPECT_EQ(Plays().size(), vorher);
  EXPECT_EQ(umgebung.log.back(), "Warnung 259 T257 Eins - Zwei (/gibt/es/nicht.wav) T258");

  // The callback plays the given file as sample 0 at location 99.
  wg.VorhoerRueckruf("/Musik/Datei.WAV");
  EXPECT_EQ(Plays().back().sample, 0);
  EXPECT_EQ(Plays().back().ort, 99);
  EXPECT_EQ(Plays().back().datei, "/Musik/Datei.WAV");
  EXPECT_EQ(Plays().back().lautstaerke, 256);
}


// --- Transport ---------------------------------------------------------------------------------

TEST_F(SchedulerTest, MovingTheMarkerWhilePlayingRestartsThereAfterThirtySixSteps) {
  for (int takt = 0; takt < 20; ++takt) spuren.SampleSetzen(0, takt * 128, 2);
  wg.PlayInit("Normal");
  SpielenBis(MsFuer(kTakt) + 100);
  ASSERT_EQ(wg.SpielTakt, 1);
  wg.SetRot(1);  // the bar that plays: nothing happens
  EXPECT_EQ(wg.MixLaeuft, kWahr);
  wg.SetRot(5);
  EXPECT_EQ(wg.MixLaeuft, 0);
  // Moving to bar 5 stops playback and sets Neustartzaehler to 1.
  EXPECT_EQ(wg.Neustartzaehler, 1);
  zeitMs = 0;
  // Thirty-five timer steps of 20 ms do not restart playback. The 36th does, at bar 5 with a start
  // offset of 5 bars, as the second AStart.
  for (int i = 0; i < 35; ++i) {
    uhr.Advance(20);
    wg.TimerUpdate();
  }
  EXPECT_EQ(wg.MixLaeuft, 0);
  uhr.Advance(20);
  wg.TimerUpdate();
  EXPECT_EQ(wg.MixLaeuft, kWahr);
  EXPECT_EQ(wg.AktTakt, 5);
  EXPECT_EQ(wg.StartVersatz, 5.0 * kTakt);
  EXPECT_EQ(engine.Aufrufe<&Engine::AStart>().size(), 2u);
}

TEST_F(SchedulerTest, AnyOtherStopCancelsAPendingRestart) {
  for (int takt = 0; takt < 20; ++takt) spuren.SampleSetzen(0, takt * 128, 2);
  wg.PlayInit("Normal");
  wg.SetRot(5);
  // AllStop clears the counter, so fifty later timer steps start nothing.
  wg.AllStop("Normal");
  EXPECT_EQ(wg.Neustartzaehler, 0);
  for (int i = 0; i < 50; ++i) {
    uhr.Advance(20);
    wg.TimerUpdate();
  }
  EXPECT_EQ(wg.MixLaeuft, 0);
}

TEST_F(SchedulerTest, ThePlayheadTurnsThePageAtColumnTwentyOneAndStopsAtTheLastPage) {
  struct Fall {
    int32_t ersterTakt, spielTakt;
    int32_t ersterDanach, aktDanach;
  } faelle[] = {{0, 5, 0, 5}, {0, 19, 0, 19}, {0, 20, 19, 19}, {19, 40, 38, 38}, {960, 980, 977, 998}};
  for (const auto& f : faelle) {
    // Each case sets the run state, the first bar and the zeroed read marks directly, and places
    // the display offset at spielTakt bars with the clock at 100 ms.
    wg.MixLaeuft = kWahr;
    wg.ErsterTakt = f.ersterTakt;
    wg.AktTakt = f.ersterTakt;
    wg.Lesemarke = 0;
    wg.Umlaufmarken.fill(0);
    wg.AnzeigeVersatz = static_cast<double>(f.spielTakt) * kTakt;
    zeitMs = 100;
    wg.PlotFaden();
    EXPECT_EQ(wg.SpielTakt, f.spielTakt + 0) << f.spielTakt;  // 100 ms into the bar
    // Up to 19 bars past the first bar the page stays. At 20 it moves on by 19 bars (0 to 19, 19
    // to 38). The last case expects the first bar held at 977.
    EXPECT_EQ(wg.ErsterTakt, f.ersterDanach) << f.spielTakt;
    EXPECT_EQ(wg.AktTakt, f.aktDanach) << f.spielTakt;
  }
}

TEST_F(SchedulerTest, TheTimeDisplayRunsAtTheSongTempo) {
  struct Fall {
    int32_t tempo;
    const char* text;
  } faelle[] = {{140, "0:10  Bar 6"}, {70, "0:20  Bar 6"}, {160, "0:09  Bar 6"}};
  for (const auto& f : faelle) {
    // 10 s of engine time shows 0:10 at tempo 140 and twice that at 70. At 160 it is 8.75 s, shown
    // as 0:09.
    kanaele.Tempo = f.tempo;
    wg.MixLaeuft = kWahr;
    wg.AnzeigeZeit = -1;
    wg.AnzeigeVersatz = 0;
    zeitMs = 10000;
    wg.PlotFaden();
    ASSERT_FALSE(umgebung.texte.empty());
    EXPECT_EQ(umgebung.texte.back(), f.text) << f.tempo;
  }
}

TEST_F(SchedulerTest, TheLateOutputWarningShowsOncePerRun) {
  // AStop reports 8 on both stops, yet the warning is counted only once.
  stopFlags = 8;
  wg.AllStop("Normal");
  wg.AllStop("Normal");
  EXPECT_EQ(std::count(umgebung.log.begin(), umgebung.log.end(), "Warnung 35 T36"), 1);
}

TEST_F(SchedulerTest, AnEngineClockNearItsLimitRestartsPlayback) {
  spuren.SampleSetzen(0, 0, 1);
  wg.LoopModus = kWahr;
  wg.PlayInit("Normal");
  // A clock of 2^30 + 1 ms stops playback and asks for a restart. The next timer step performs it
  // once the clock is back at 0.
  zeitMs = 1073741825;
  wg.PlayUpdate(0);
  EXPECT_EQ(wg.MixLaeuft, 0);
  EXPECT_TRUE(wg.Neustartwunsch);
  zeitMs = 0;
  uhr.Advance(20);
  wg.TimerUpdate();
  EXPECT_FALSE(wg.Neustartwunsch);
  EXPECT_EQ(wg.MixLaeuft, kWahr);
}

TEST_F(SchedulerTest, TheTimerDoesItsFullWorkAtMostEveryTwentyMilliseconds) {
  for (int i = 0; i < 10; ++i) {
    // Ten steps of 5 ms cover 50 ms. Full work at 5, 25 and 45 ms means the first step does it,
    // and each later one needs 20 ms since the last.
    uhr.Advance(5);
    wg.TimerUpdate();
  }
  EXPECT_EQ(wg.Tickzaehler, 3);  // at 5, 25 and 45 ms after the clock's start value
}

}  // namespace
}  // namespace zelo::playback
