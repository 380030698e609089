// The time-stretch page in the running program: a loop dropped on the stretch button plays
// through the stretcher and is stored at the target tempo, and imported loops are converted to
// the library's tempo when the user says yes (asked once per import, never for a loop at 140).
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/tests/Programmsitzung.h"
#include "platform/tests/AudioProben.h"
#include "library/Katalog.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "platform/audio/Stretcher.h"
#include "tools/Zeitdehnung.h"

namespace zelo::app::test {
namespace {

namespace fs = std::filesystem;

/// A click on every beat: `beats` beats of `spacing` frames, 44.1 kHz stereo.
void ClickLoop(const std::string& pfad, int beats, int spacing) {
  std::vector<int16_t> pcm(static_cast<size_t>(beats) * spacing * 2, 0);
  for (int b = 0; b < beats; ++b)
    for (int i = 0; i < 441; ++i)
      pcm[2 * (static_cast<size_t>(b) * spacing + i)] = pcm[2 * (static_cast<size_t>(b) * spacing + i) + 1] =
          static_cast<int16_t>(20000 * std::exp(-i / 80.0) * std::sin(i * 0.285));
  ASSERT_TRUE(zelo::platform::klangtest::WriteWav(pfad, pcm));
}

sf_count_t Frames(const std::string& pfad) {
  SF_INFO info{};
  SNDFILE* f = sf_open(pfad.c_str(), SFM_READ, &info);
  if (!f) return -1;
  sf_close(f);
  return info.frames;
}

std::vector<std::string> Gespeichert(const std::string& ordner) {
  std::vector<std::string> dateien;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ordner, ec))
    if (e.path().extension() == ".wav") dateien.push_back(e.path().string());
  std::sort(dateien.begin(), dateien.end());
  return dateien;
}

class Zeitdehnungsseite : public Programmsitzung {
 protected:
  void Ablegen(const std::vector<std::string>& pfade) {
    for (const std::string& p : pfade) {
      SDL_Event e{};
      e.type = SDL_DROPFILE;
      e.drop.file = SDL_strdup(p.c_str());
      Senden(e);
    }
    SDL_Event e{};
    e.type = SDL_DROPCOMPLETE;
    Senden(e);
    Abarbeiten();
  }
  std::string Zeitordner() { return app->Ordner().Arbeitsordner + "TIMESAV/"; }
  /// Renders as the sound card would, once the stretcher's worker has the next block ready.
  std::vector<int16_t> Hoeren(int frames) {
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine->Mix().Stretch().Buffered() < frames && std::chrono::steady_clock::now() < bis)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Spielen(frames);
  }
};

TEST_F(Zeitdehnungsseite, ALoopOnTheStretchButtonPlaysStretchedAndIsStoredAtTheTarget) {
  Starten();
  ElementKlicken(45);  // the loop group
  const auto knoepfe = verbund.Gruppen()->Knopfliste();
  ASSERT_FALSE(knoepfe.empty());
  const int quelle = knoepfe[0].Sample;
  const pages::ObjektStruct& knopf = app->Objekte()[tools::kStretchWerkzeug];
  Ziehen(knoepfe[0].X + 10 - app->Layout().VersatzX, knoepfe[0].Y + 5 - app->Layout().VersatzY,
         knopf.X + knopf.Breite / 2, knopf.Y + knopf.Hoehe / 2);

  ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(pages::Timestretch));
  tools::Zeitdehnung& z = verbund.Zeitdehnung();
  EXPECT_EQ(z.Stretchsample, quelle);
  EXPECT_EQ(z.Tempo.quelle, 140) << "a library loop is at 140";
  EXPECT_TRUE(engine->Mix().StretchMode());
  const std::vector<int16_t> gehoert = Hoeren(4096);
  EXPECT_GT(*std::max_element(gehoert.begin(), gehoert.end()), 1000) << "the loop sounds through the stretcher";

  // The target fader at its right end: twice the tempo, so the stored loop is half as long.
  verbund.Zeitdehnung().ReglerBewegt(tools::kStretchZielRegler, 32767);
  EXPECT_EQ(z.Tempo.ziel, 280);
  ElementKlicken(tools::kStretchSpeichern);
  const auto dateien = Gespeichert(Zeitordner());
  ASSERT_EQ(dateien.size(), 1u);
  const library::Katalog& k = V().Katalog();
  const int64_t quellFrames = k.SampleGroesse[static_cast<size_t>(quelle)] / 4;
  EXPECT_EQ(Frames(dateien[0]), quellFrames / 2);
  EXPECT_FALSE(verbund.Seiten()->SeiteAktiv(pages::Timestretch)) << "storing closes the page";
  const int neu = verbund.Gruppen()->Hauptnummer;
  EXPECT_EQ(k.SampleDatei[static_cast<size_t>(neu)], dateien[0]);
  EXPECT_NE(k.SampleName2[static_cast<size_t>(neu)].find("-1[time]"), std::string::npos);
}

TEST_F(Zeitdehnungsseite, ImportedLoopsAreConvertedTo140WhenTheUserSaysYes) {
  Starten();
  const std::string quellen = zelo::test::FreshHome() + "quellen/";
  fs::create_directories(quellen);
  ASSERT_NO_FATAL_FAILURE(ClickLoop(quellen + "a140.wav", 8, 18900));
  ASSERT_NO_FATAL_FAILURE(ClickLoop(quellen + "b120.wav", 8, 22050));
  ASSERT_NO_FATAL_FAILURE(ClickLoop(quellen + "c100.wav", 16, 26460));
  const size_t vorher = dialoge.Shown().size();
  Ablegen({quellen + "a140.wav"});
  EXPECT_EQ(dialoge.Shown().size(), vorher) << "a loop at 140 asks nothing";
  EXPECT_TRUE(Gespeichert(Zeitordner()).empty());

  dialoge.QueueAnswer(zp::Answer::Yes);
  Ablegen({quellen + "b120.wav", quellen + "c100.wav"});
  ASSERT_EQ(dialoge.Shown().size(), vorher + 1) << "one question for the import";
  EXPECT_NE(dialoge.Shown().back().message.prompt.find("120"), std::string::npos);
  const auto dateien = Gespeichert(Zeitordner());
  ASSERT_EQ(dateien.size(), 2u);
  // Both with the pair of the first: 2 bars at 120 become exactly 2 bars at 140; the loop at
  // 100 is stretched by the same ratio.
  EXPECT_EQ(Frames(dateien[0]), 2 * 75600);
  EXPECT_EQ(Frames(dateien[1]), std::llround(16 * 26460 * (14043.0 / 16384)));
  const library::Katalog& k = V().Katalog();
  for (int n = 10200; n <= 10212; ++n) {
    const auto i = static_cast<size_t>(n);
    EXPECT_NE(k.SampleDatei[i], quellen + "b120.wav") << "the imported original gives way to its conversion";
  }
  EXPECT_TRUE(verbund.Seiten()->SeiteAktiv(pages::Timestretch)) << "the conversion shows the page";
}

TEST_F(Zeitdehnungsseite, AConvertedImportIsOneFileAndOneSampleAlsoAfterStoreAndARestart) {
  Starten();
  const std::string quellen = zelo::test::FreshHome() + "quellen/";
  fs::create_directories(quellen);
  ASSERT_NO_FATAL_FAILURE(ClickLoop(quellen + "b120.wav", 8, 22050));
  dialoge.QueueAnswer(zp::Answer::Yes);
  Ablegen({quellen + "b120.wav"});
  ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(pages::Timestretch));
  // The page still shows after the conversion; its STORE has nothing left to store.
  ElementKlicken(tools::kStretchSpeichern);
  const auto dateien = Gespeichert(Zeitordner());
  ASSERT_EQ(dateien.size(), 1u);

  auto eigene = [&] {
    std::vector<std::string> belegt;
    const library::Katalog& k = V().Katalog();
    for (int n = 10200; n <= 12999; ++n)
      if (k.Belegt(n)) belegt.push_back(k.SampleDatei[static_cast<size_t>(n)]);
    return belegt;
  };
  EXPECT_EQ(eigene(), std::vector<std::string>{dateien[0]});
  dialoge.QueueAnswer(zp::Answer::Yes);  // quit
  app->EndeMeldung(0);
  app->Schluss();
  NeuStarten();
  EXPECT_EQ(eigene(), std::vector<std::string>{dateien[0]}) << "one sample after a restart";
  EXPECT_EQ(Gespeichert(Zeitordner()), dateien);
}

}  // namespace
}  // namespace zelo::app::test
