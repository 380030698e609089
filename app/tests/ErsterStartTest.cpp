// A new user's first session, in process: the program starts on the built medium with a fresh
// home, the setup dialog is answered with the immediate start, and the demo song, the start
// mix, plays to its end on Space. For a song of one's own a new mix is started (Ctrl+N), the
// loop group is opened, three loops are dragged onto the tracks with the mouse, Space plays
// the song, and what the engine sends to its (manually clocked) device is compared with the
// same loops summed here from the main container. Then a loop range over bars 2 and 3 repeats
// seamlessly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/tests/Programmsitzung.h"
#include "arrangement/Ansicht.h"
#include "arrangement/Spuren.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"

namespace zp = zelo::platform;
using zelo::app::Anwendung;

namespace {

constexpr int64_t kFramesProTakt = 75600;
/// Every voice fades in and out over its first and last 64 frames, so no cut clicks; all the
/// loops here begin and end on bar lines, and the comparison leaves out that much around them.
constexpr int64_t kRampe = 70;
/// A new mix's channel volume plays a sound 12 dB below full scale (a quarter).
constexpr double kKanalGain = 0.25;

struct Platz {
  int spur;
  int takt;
  int sample = 0;  // found in the list when the session places it
};

class ErsterStart : public zelo::app::test::Programmsitzung {
 protected:
  /// A sample's bytes straight from the medium's main container.
  std::vector<int16_t> Quelle(int sample) {
    const auto& k = verbund.Katalog();
    const auto i = static_cast<size_t>(sample);
    std::vector<int16_t> pcm(static_cast<size_t>(k.SampleGroesse[i] / 2));
    std::ifstream f(app->Ordner().Quellordner + "zub/flint20", std::ios::binary);
    f.seekg(k.SampleOffset[i]);
    f.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    return pcm;
  }

  /// The song at song frame `pos`, side 0 or 1, as the placed loops add up.
  int16_t Referenz(int64_t pos, int seite) const {
    double summe = 0;
    for (const auto& p : plaetze) {
      const auto& pcm = quellen.at(p.sample);
      const int64_t innen = pos - p.takt * kFramesProTakt;
      if (innen >= 0 && innen * 2 < static_cast<int64_t>(pcm.size())) summe += pcm[static_cast<size_t>(innen * 2 + seite)];
    }
    return static_cast<int16_t>(std::lround(summe * kKanalGain));
  }

  /// Compares engine output with the reference away from the bar lines; `songFrame` maps an
  /// output frame to the song.
  template <typename Abbildung>
  void Vergleichen(const std::vector<int16_t>& out, Abbildung songFrame) {
    const int64_t frames = static_cast<int64_t>(out.size() / 2);
    int64_t verglichen = 0, laut = 0;
    for (int64_t f = 0; f < frames; ++f) {
      const int64_t imTakt = f % kFramesProTakt;
      if (imTakt < kRampe || imTakt > kFramesProTakt - kRampe) continue;
      for (int seite = 0; seite < 2; ++seite) {
        const int16_t ist = out[static_cast<size_t>(f * 2 + seite)];
        const int16_t soll = Referenz(songFrame(f), seite);
        ASSERT_NEAR(ist, soll, 1) << "frame " << f << " side " << seite;  // the float sum rounds once
        laut += soll != 0;
      }
      ++verglichen;
    }
    EXPECT_GT(verglichen, frames * 9 / 10);
    EXPECT_GT(laut, verglichen / 2) << "the comparison must cover sound, not only silence";
  }

  std::vector<Platz> plaetze = {{0, 0}, {1, 0}, {2, 2}};
  std::map<int, std::vector<int16_t>> quellen;
};

TEST_F(ErsterStart, InstallPlaceThreeLoopsAndPlayThemAsTheirSum) {
  // A fresh home: no state file, so the setup dialog comes, and the immediate start ends it.
  Starten();
  ASSERT_FALSE(app->QuitFlag());
  EXPECT_EQ(setupfenster.Modalaufrufe, 1);
  EXPECT_EQ(app->Ordner().Betriebsart, zelo::config::BetriebNormal);
  EXPECT_TRUE(std::filesystem::exists(app->Ordner().Zustandsdatei()));
  zelo::pages::Seitensteuerung& seiten = *verbund.Seiten();
  ASSERT_TRUE(seiten.SeiteAktiv(zelo::pages::Hauptbild));
  ASSERT_TRUE(seiten.SeiteAktiv(zelo::pages::Soundgruppen));
  ASSERT_NE(verbund.Ansicht(), nullptr);
  EXPECT_TRUE(dialoge.Shown().empty()) << dialoge.Shown().front().message.prompt;
  // The start mix is on the tracks; the user's own song begins with a new mix.
  ASSERT_NO_FATAL_FAILURE(NeuerMix());

  // Open the loop group (its button is the first group button).
  ElementKlicken(45);
  zelo::library::Soundgruppen& gruppen = *verbund.Gruppen();
  const auto knoepfe = gruppen.Knopfliste();
  ASSERT_GE(knoepfe.size(), 3u);
  for (const auto& k : knoepfe) EXPECT_EQ(verbund.Katalog().SampleGruppe[static_cast<size_t>(k.Sample)], 1);

  // Drag the first three loops onto tracks 0 to 2: bar 0, bar 0, bar 2. Each is pressed near
  // its left edge, and released so that the block's left edge lands on the bar line.
  const auto& g = verbund.Ansicht()->Geometrie();
  for (size_t i = 0; i < plaetze.size(); ++i) {
    Platz& p = plaetze[i];
    const auto& k = knoepfe[i];
    p.sample = k.Sample;
    const int dx = 4, dy = g.Zeilenhoehe / 2;
    Ziehen(k.X + dx, k.Y + dy, g.Links + p.takt * g.PixelProTakt + dx, g.ZeileOben(p.spur) + dy);
  }
  for (const auto& p : plaetze) {
    const auto& spur = verbund.Spuren()[p.spur];
    ASSERT_EQ(spur.Anzahl, 1) << "track " << p.spur;
    EXPECT_EQ(spur.Eintrag[0].SampleNr, p.sample);
    EXPECT_EQ(spur.Eintrag[0].Start, p.takt * 128);
    quellen[p.sample] = Quelle(p.sample);
  }
  EXPECT_TRUE(verbund.MixGeaendert());
  int64_t songEnde = 0;
  for (const auto& p : plaetze)
    songEnde = std::max<int64_t>(songEnde, p.takt * kFramesProTakt + static_cast<int64_t>(quellen[p.sample].size() / 2));
  ASSERT_LT(songEnde, 11 * kFramesProTakt) << "the song must end within the 12 bars played";

  // Space plays the song; twelve bars of engine time later it has stopped at its end.
  Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
  zelo::playback::Wiedergabe& wg = *verbund.Wiedergabe();
  ASSERT_NE(wg.MixLaeuft, 0);
  auto out = Spielen(12 * kFramesProTakt);
  EXPECT_EQ(wg.MixLaeuft, 0);
  EXPECT_TRUE(wg.EndeErreicht);
  Vergleichen(out, [](int64_t f) { return f; });
  EXPECT_EQ(engine->Mix().DroppedCommands(), 0u);

  // Home, a band over ruler cells 2 and 3 sets the loop range, the loop button switches it on.
  Taste(SDLK_HOME, SDL_SCANCODE_HOME);
  EXPECT_EQ(wg.AktTakt, 0);
  const auto& lineal = app->Objekte()[4];
  const int ly = lineal.Y + lineal.Hoehe / 2;
  Ziehen(g.Linealx + g.PixelProTakt + 5, ly, g.Linealx + 3 * g.PixelProTakt - 5, ly);
  EXPECT_EQ(wg.LoopAnfang, 2);
  EXPECT_EQ(wg.LoopEnde, 3);
  ElementKlicken(29);
  ASSERT_NE(wg.LoopModus, 0);

  // Played again, bars 2 and 3 repeat without a seam for as long as it runs.
  Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
  ASSERT_NE(wg.MixLaeuft, 0);
  out = Spielen(12 * kFramesProTakt);
  EXPECT_NE(wg.MixLaeuft, 0);
  Vergleichen(out, [](int64_t f) { return kFramesProTakt + f % (2 * kFramesProTakt); });

  // Space stops it.
  Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
  EXPECT_EQ(wg.MixLaeuft, 0);
  EXPECT_EQ(engine->Mix().DroppedCommands(), 0u);
}

TEST_F(ErsterStart, TheDemoSongIsTheStartMixAndSpacePlaysItToItsEnd) {
#ifndef ZELO_DEMO_SONG
  GTEST_SKIP() << "the kit is built without the demo song (ZELO_DEMO_SONG)";
#endif
  // Nothing is asked: the start mix is simply there, unchanged, on every sound group.
  Starten();
  EXPECT_TRUE(dialoge.Shown().empty()) << dialoge.Shown().front().message.prompt;
  EXPECT_FALSE(verbund.MixGeaendert());
  EXPECT_EQ(verbund.Kanaele().Tempo, 140);
  int spuren = 0, ende = 0;
  std::set<int> gruppen;
  for (int t = 0; t < zelo::arrangement::kHoerbareSpuren; ++t) {
    const auto& spur = verbund.Spuren()[t];
    spuren += spur.Anzahl > 0;
    for (int32_t i = 0; i < spur.Anzahl; ++i) {
      const auto& e = spur.Eintrag[static_cast<size_t>(i)];
      gruppen.insert(verbund.Katalog().SampleGruppe[static_cast<size_t>(e.SampleNr)]);
      ende = std::max(ende, e.Start / 128 + verbund.Katalog().SampleTakte[static_cast<size_t>(e.SampleNr)]);
    }
  }
  EXPECT_GE(spuren, 8);
  EXPECT_EQ(gruppen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_EQ(ende, 88) << "the song's last bar";

  // Space plays it from bar 1 to its end, where it stops by itself. Every eight bars sound at
  // a steady level without reaching full scale.
  Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
  zelo::playback::Wiedergabe& wg = *verbund.Wiedergabe();
  ASSERT_NE(wg.MixLaeuft, 0);
  const auto out = Spielen(90 * kFramesProTakt);
  EXPECT_EQ(wg.MixLaeuft, 0);
  EXPECT_TRUE(wg.EndeErreicht);
  EXPECT_EQ(engine->Mix().DroppedCommands(), 0u);
  for (int teil = 0; teil < 11; ++teil) {
    double quadrate = 0;
    int spitze = 0;
    const size_t von = static_cast<size_t>(teil * 8 * kFramesProTakt * 2), bis = von + 8 * kFramesProTakt * 2;
    for (size_t i = von; i < bis; ++i) {
      quadrate += static_cast<double>(out[i]) * out[i];
      spitze = std::max(spitze, std::abs(static_cast<int>(out[i])));
    }
    const double db = 10 * std::log10(quadrate / static_cast<double>(bis - von) / (32768.0 * 32768.0));
    SCOPED_TRACE("bars " + std::to_string(teil * 8 + 1) + " to " + std::to_string(teil * 8 + 8));
    EXPECT_GT(db, -26.0);
    EXPECT_LT(db, -19.0);
    EXPECT_LT(spitze, 19500) << "headroom below full scale";
  }
  // After its end only silence.
  for (size_t i = static_cast<size_t>(89 * kFramesProTakt * 2); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(ErsterStart, AStopLeavesTheSoundListAsItWas) {
  // Every stop switches off the play buttons of the tool pages; with the sound groups shown,
  // none of them may be drawn over the list. The disk menu stops everything before it opens.
  Starten();
  ElementKlicken(45);
  zelo::pages::Seitensteuerung& seiten = *verbund.Seiten();
  ASSERT_TRUE(seiten.SeiteAktiv(zelo::pages::Soundgruppen));
  ASSERT_FALSE(seiten.SeiteAktiv(zelo::pages::Timestretch));
  SDL_Surface* back = app->Fenster()->Back();
  // The panel below its group buttons (the chosen one lit).
  const auto& panel = app->Objekte()[349];
  const int oben = app->Objekte()[45].Y + app->Objekte()[45].Hoehe + 1;
  auto liste = [&] {
    std::vector<uint32_t> pixel;
    for (int y = Sy(oben); y < Sy(panel.Y + panel.Hoehe); ++y) {
      const auto* zeile = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(back->pixels) + y * back->pitch);
      pixel.insert(pixel.end(), zeile + Sx(panel.X), zeile + Sx(panel.X + panel.Breite));
    }
    return pixel;
  };
  const std::vector<uint32_t> vorher = liste();
  ElementKlicken(19);
  ASSERT_FALSE(dialoge.Shown().empty());
  EXPECT_EQ(dialoge.Shown().back().kind, "menu");
  EXPECT_TRUE(liste() == vorher) << "the list changed under the disk menu";
  EXPECT_EQ(app->Objekte()[312].Wert, 0);  // switched off all the same
}

}  // namespace
