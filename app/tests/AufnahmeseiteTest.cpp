// The recorder in the running program, recording from a capture file (ZELO_CAPTURE_FILE): the
// record button starts the song in record mode, the take is written along it, and the record
// button again stores the take as an own sound placed on the record track at its start bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/tests/Programmsitzung.h"
#include "arrangement/Spuren.h"
#include "library/Katalog.h"
#include "library/ui/Soundgruppen.h"
#include "platform/tests/AudioProben.h"
#include "playback/Wiedergabe.h"
#include "tools/Aufnahme.h"

namespace zelo::app::test {
namespace {

class Aufnahmeseite : public Programmsitzung {
 protected:
  void SetUp() override {
    Programmsitzung::SetUp();
    eingang_ = zelo::test::FreshHome() + "eingang.wav";
    ASSERT_TRUE(zelo::platform::klangtest::WriteWav(eingang_, zelo::platform::klangtest::Sine(4 * 75600, 330, 9000)));
    setenv("ZELO_CAPTURE_FILE", eingang_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZELO_CAPTURE_FILE");
    Programmsitzung::TearDown();
  }
  std::string eingang_;
};

TEST_F(Aufnahmeseite, ATakeFromTheCaptureFileLandsOnItsTrackAtTheStartBar) {
  Starten();
  NeuerMix();  // an empty song: a take needs no song to play along
  ElementKlicken(tools::kSpurknopfErster + 5);  // track 5
  V().Wiedergabe()->SetRot(5);                  // the red marker at bar index 5
  ElementKlicken(tools::kAufnahmeKnopf);
  tools::Aufnahme& a = V().Aufnahme();
  ASSERT_TRUE(a.NimmtAuf());
  EXPECT_TRUE(V().Spielt()) << "the song plays in record mode";
  const std::string take = a.Pfad;
  EXPECT_NE(take.find("RECSAV"), std::string::npos);
  Spielen(2 * 75600);
  ElementKlicken(tools::kAufnahmeKnopf);
  EXPECT_FALSE(a.NimmtAuf());
  EXPECT_FALSE(V().Spielt());

  SF_INFO info{};
  zelo::platform::klangtest::ReadWav(take, info);
  EXPECT_NEAR(static_cast<double>(info.frames), 2 * 75600, 1024) << "the take is as long as the song played";
  const arrangement::Spur& spur = V().Spuren()[5];
  ASSERT_EQ(spur.Anzahl, 1);
  EXPECT_EQ(spur.Eintrag[0].Start, 640) << "bar index 5 is tick 640";
  const library::Katalog& k = V().Katalog();
  const auto n = static_cast<size_t>(spur.Eintrag[0].SampleNr);
  EXPECT_EQ(k.SampleDatei[n], take);
  EXPECT_EQ(k.SampleGruppe[n], 10);
  EXPECT_EQ(k.SampleTakte[n], (info.frames * 4 - 2000) / 302400 + 1) << "bars as the registration counts them";
  // Its block is captioned with a short name, numbered among the recordings, never its file.
  EXPECT_EQ(k.SampleName[n], "Record 1");
  EXPECT_EQ(k.SampleName2[n], "");

  // The next take, also after a restart, counts on.
  dialoge.QueueAnswer(zp::Answer::Yes);  // quit
  app->EndeMeldung(0);
  app->Schluss();
  NeuStarten();
  ElementKlicken(tools::kAufnahmeKnopf);
  ASSERT_TRUE(V().Aufnahme().NimmtAuf());
  Spielen(75600);
  ElementKlicken(tools::kAufnahmeKnopf);
  const library::Katalog& k2 = V().Katalog();
  const auto zweite = static_cast<size_t>(V().Gruppen()->Hauptnummer);
  ASSERT_GT(zweite, n) << "the second take is the newest sample";
  EXPECT_EQ(k2.SampleDatei[zweite], V().Aufnahme().Pfad);
  EXPECT_EQ(k2.SampleName[zweite], "Record 2");
  EXPECT_EQ(k2.SampleName[n], "Record 1");
}

TEST_F(Aufnahmeseite, WithoutAnInputTheUserIsToldAndNothingIsRecorded) {
  setenv("ZELO_CAPTURE_FILE", (eingang_ + ".missing").c_str(), 1);
  Starten();
  const size_t vorher = dialoge.Shown().size();
  ElementKlicken(tools::kAufnahmeKnopf);
  EXPECT_FALSE(V().Aufnahme().NimmtAuf());
  ASSERT_EQ(dialoge.Shown().size(), vorher + 1);
  EXPECT_EQ(dialoge.Shown().back().message.prompt, app->Texte()[12]);
  EXPECT_EQ(app->Objekte()[tools::kAufnahmeKnopf].Wert, 0);
}

}  // namespace
}  // namespace zelo::app::test
