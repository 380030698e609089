#include "library/Registrierung.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "tests/support/TestEnv.h"

namespace zelo::library {
namespace {

/// A catalogue and a registration whose sound lengths come from a table by file name.
class RegistrierungTest : public ::testing::Test {
 protected:
  RegistrierungTest() {
    ordner = test::FreshHome();
    for (int t : {5, 6, 7, 140, 141, 142}) texte.Setzen(t, "<" + std::to_string(t) + ">");
  }
  std::string Datei(const std::string& name, int64_t dauer, const std::string& inhalt = "RIFF") {
    test::WriteFile(ordner + name, inhalt);
    dauern[ordner + name] = dauer;
    return ordner + name;
  }

  Katalog katalog;
  text::Texte texte;
  platform::ScriptedDialogs dialoge;
  std::map<std::string, int64_t> dauern;
  Registrierung r{katalog, dialoge, texte,
                  [this](const std::string& p) { return dauern.count(p) ? dauern[p] : int64_t{0}; }, {}, 50, false, {}, {}, {}, {}};
  std::string ordner;
};

TEST_F(RegistrierungTest, BarsFollowTheLength) {
  struct Fall {
    int64_t dauer;
    int32_t takte;
  };
  const Fall faelle[] = {{2001, 1}, {304401, 2}, {1000, 0}, {302400 + 1999, 1}};
  int i = 0;
  for (const Fall& f : faelle) {
    const std::string p = Datei("s" + std::to_string(i++) + ".wav", f.dauer);
    const int n = SampleRegistrieren(r, p, "name" + std::to_string(i), "", 3, kGruppeEigene);
    ASSERT_GE(n, 10200) << f.dauer;
    EXPECT_EQ(katalog.SampleTakte[static_cast<size_t>(n)], f.takte) << f.dauer;
    EXPECT_EQ(katalog.SampleBreite[static_cast<size_t>(n)], f.takte * 50);
    EXPECT_EQ(katalog.SampleOrt[static_cast<size_t>(n)], kOrtEigeneDatei);
    EXPECT_EQ(katalog.SampleDatei[static_cast<size_t>(n)], p);
    EXPECT_EQ(katalog.SampleHerkunft[static_cast<size_t>(n)], 3);
  }
  EXPECT_TRUE(katalog.KatalogGeaendert);
}

TEST_F(RegistrierungTest, TheSameFileTakesItsSlotAgain) {
  const std::string p = Datei("loop.wav", 400000);
  const int erste = SampleRegistrieren(r, p, "Loop", "one", 0, kGruppeEigene);
  ASSERT_EQ(erste, 10200);
  katalog.SampleName[10200] = "Renamed";
  // By path: the slot keeps its names.
  EXPECT_EQ(SampleRegistrieren(r, p, "Other", "", 5, kGruppeLoop), erste);
  EXPECT_EQ(katalog.SampleName[10200], "Renamed");
  // By the two name lines, for a sound of the user's own (origin 0): the slot's file stays.
  const std::string q = Datei("copy.wav", 400000);
  EXPECT_EQ(SampleRegistrieren(r, q, "renamed", "ONE", 0, kGruppeEigene), erste);
  EXPECT_EQ(katalog.SampleDatei[10200], p);
  // A different sound takes the next free slot.
  EXPECT_EQ(SampleRegistrieren(r, q, "New", "", 0, kGruppeEigene), 10201);
}

TEST_F(RegistrierungTest, ANewSoundTakesTheSlotAfterTheHighestSoItIsListedLast) {
  // 10200 deleted, 10205 the highest in use: the next sound goes to 10206, not into the gap.
  for (int n : {10201, 10205}) {
    katalog.SampleOrt[static_cast<size_t>(n)] = kOrtEigeneDatei;
    katalog.SampleDatei[static_cast<size_t>(n)] = ordner + "old" + std::to_string(n) + ".wav";
  }
  EXPECT_EQ(SampleRegistrieren(r, Datei("a.wav", 400000), "A", "", 0, kGruppeEigene), 10206);
  // With the top of the range taken, the gaps are filled from the bottom.
  katalog.SampleOrt[12999] = kOrtEigeneDatei;
  EXPECT_EQ(SampleRegistrieren(r, Datei("b.wav", 400000), "B", "", 0, kGruppeEigene), 10200);
}

TEST_F(RegistrierungTest, AMissingFileAsksWhatToDo) {
  struct Fall {
    platform::Answer antwort;
    int ergebnis;
  };
  for (const Fall f : {Fall{platform::Answer::No, 0}, Fall{platform::Answer::Cancel, -1}}) {
    dialoge.QueueAnswer(f.antwort);
    EXPECT_EQ(SampleRegistrieren(r, ordner + "gone.wav", "g", "", 0, kGruppeEigene), f.ergebnis);
    EXPECT_EQ(dialoge.Shown().back().message.prompt, "<140> [" + platform::AnsiUpper(ordner + "gone.wav") + "] <141>");
    EXPECT_EQ(dialoge.Shown().back().message.buttons, platform::Buttons::YesNoCancel);
  }
  // Yes looks for it through the import dialog.
  const std::string gefunden = Datei("found.wav", 5000);
  r.importDialog = [&] { return gefunden; };
  dialoge.QueueAnswer(platform::Answer::Yes);
  const int n = SampleRegistrieren(r, ordner + "gone.wav", "g", "", 0, kGruppeEigene);
  ASSERT_EQ(n, 10200);
  EXPECT_EQ(katalog.SampleDatei[10200], gefunden);
  // A file missing where it was stored is found in the last registration's folder.
  test::WriteFile(ordner + "moved.wav", "x");
  dauern[ordner + "moved.wav"] = 5000;
  EXPECT_EQ(SampleRegistrieren(r, "/elsewhere/moved.wav", "m", "", 0, kGruppeEigene), 10201);
  EXPECT_EQ(katalog.SampleDatei[10201], ordner + "moved.wav");
}

TEST_F(RegistrierungTest, FilesWithoutSoundAreNotEntered) {
  dialoge.QueueAnswer(platform::Answer::OK);
  EXPECT_EQ(SampleRegistrieren(r, Datei("empty.wav", 5), "e", "", 0, kGruppeEigene), 0);
  EXPECT_EQ(dialoge.Shown().back().message.title, "<7>");
  dialoge.QueueAnswer(platform::Answer::Cancel);
  EXPECT_EQ(SampleRegistrieren(r, Datei("empty2.wav", 0), "e", "", 0, kGruppeEigene), -1);
  // A picture with a sound's name has a length but no sound.
  r.istKlang = [](const std::string& p) { return p.find("picture") == std::string::npos; };
  dialoge.QueueAnswer(platform::Answer::OK);
  EXPECT_EQ(SampleRegistrieren(r, Datei("picture.wav", 400000, "\xFF\xD8\xFF\xE0"), "p", "", 0, kGruppeEigene), 0);
  EXPECT_EQ(dialoge.Shown().back().message.prompt, "<5> [" + platform::AnsiUpper(ordner + "picture.wav") + "] <6>");
  EXPECT_FALSE(katalog.Belegt(10200));
}

TEST_F(RegistrierungTest, Mp3DataIsDecodedBesideItFirst) {
  const std::string getarnt = Datei("track.wav", 0, "mp3 frames");
  const std::string mp3 = Datei("song.MP3", 0, "mp3 frames");
  r.istMp3 = [&](const std::string& p) { return p == getarnt || p == mp3; };
  // Without decoding, nothing is renamed.
  EXPECT_EQ(ImportZiel(r, getarnt), getarnt);
  r.mp3Verfuegbar = true;
  EXPECT_EQ(ImportZiel(r, getarnt), ordner + "track!.wav");
  EXPECT_EQ(ImportZiel(r, mp3), ordner + "song.wav");
  EXPECT_EQ(ImportZiel(r, ordner + "plain.wav"), ordner + "plain.wav");
  EXPECT_EQ(ImportZiel(r, ordner + "missing.mp3"), ordner + "missing.mp3");

  std::vector<std::pair<std::string, std::string>> dekodiert;
  int antwort = kDekodiert;
  r.mp3Dekodieren = [&](const std::string& q, const std::string& z) {
    dekodiert.push_back({q, z});
    if (antwort == kDekodiert) Datei(platform::FileNamePart(z), 400000);
    return antwort;
  };
  const int n = SampleRegistrieren(r, getarnt, "t", "", 0, kGruppeEigene);
  ASSERT_EQ(n, 10200);
  EXPECT_EQ(katalog.SampleDatei[10200], ordner + "track!.wav");
  EXPECT_EQ(dekodiert.back(), std::make_pair(getarnt, ordner + "track!.wav"));
  // A cancelled decoding cancels the import; a failed one asks to skip.
  antwort = kDekodierAbbruch;
  EXPECT_EQ(SampleRegistrieren(r, mp3, "s", "", 0, kGruppeEigene), -1);
  antwort = kDekodierFehler;
  dialoge.QueueAnswer(platform::Answer::OK);
  EXPECT_EQ(SampleRegistrieren(r, mp3, "s", "", 0, kGruppeEigene), 0);
  EXPECT_FALSE(katalog.Belegt(10201));
}

}  // namespace
}  // namespace zelo::library
