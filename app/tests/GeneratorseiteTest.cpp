// The generator page in the running program: a sound from the menu, eight lights clicked into
// a pattern, play with the step lights following the pattern clock, a take of two passes and a
// store, each shown as a new sample in the generator's group on the main page.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>

#include "app/tests/Programmsitzung.h"
#include "library/Katalog.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "platform/audio/PatternPlayer.h"
#include "tools/Generator.h"
#include "tools/Speichern.h"
#include "widgets/Grafik_FX.h"

namespace zelo::app::test {
namespace {

int64_t Frames(const std::string& pfad) {
  SF_INFO info{};
  SNDFILE* f = sf_open(pfad.c_str(), SFM_READ, &info);
  if (!f) return -1;
  sf_close(f);
  return info.frames;
}

class Generatorseite : public Programmsitzung {
 protected:
  /// Clicks the LED of a row and step of the matrix.
  void Led(int zeile, int schritt) {
    const widgets::MatrixStruct& m = verbund.Fx().Led(schritt + 16 * zeile);
    Klick(m.DrawX + m.ZeichnenBreite / 2 - app->Layout().VersatzX, m.DrawY + m.ZeichnenHoehe / 2 - app->Layout().VersatzY);
  }
  bool ImListenblock(int sample) {
    const auto liste = verbund.Gruppen()->Knopfliste();
    return std::any_of(liste.begin(), liste.end(), [&](const auto& b) { return b.Sample == sample; });
  }
};

TEST_F(Generatorseite, ASoundFromTheMenuPlaysAPatternThatIsRecordedAndStored) {
  Starten();
  ElementKlicken(11);
  pages::Seitensteuerung& s = *verbund.Seiten();
  ASSERT_TRUE(s.SeiteAktiv(pages::Matrix));
  tools::Generator& g = verbund.Generator();
  ASSERT_GE(g.Klangliste.size(), 121u) << "the kit's sounds are listed";

  // The sound menu: the second sound of the drums' first submenu.
  dialoge.QueueMenuChoice(tools::Generator::MenueId(100, 1));
  ElementKlicken(tools::generator::kMenue);
  ASSERT_FALSE(dialoge.Shown().empty());
  EXPECT_EQ(dialoge.Shown().back().menu.size(), 4u) << "Bass, Drums, Effects, Synths";
  EXPECT_EQ(g.HyperNummer, g.Menuetabelle[1][100]);
  EXPECT_TRUE(verbund.Effekte().EffektSpielt()) << "a chosen sound plays the pattern";
  ElementKlicken(tools::generator::kPlay);  // stop
  EXPECT_FALSE(verbund.Effekte().EffektSpielt());

  // Eight lights: the first one clears the cleared pattern's note on row 12 step 0.
  Led(12, 0);
  for (int schritt = 0; schritt < 16; schritt += 2) Led(schritt % 3 == 0 ? 12 : 14, schritt);
  EXPECT_EQ(g.Muster[0][12] | g.Muster[0][14], 0x5555);
  EXPECT_TRUE(verbund.Effekte().EffektSpielt()) << "an edit while stopped starts the pattern";
  ElementKlicken(tools::generator::kPlay);  // stop, and play from the first step
  ElementKlicken(tools::generator::kPlay);
  ASSERT_TRUE(verbund.Effekte().EffektSpielt());
  Spielen(5 * 4725 + 2000);
  EXPECT_EQ(g.GezeigterSchritt, 5) << "the step light follows the pattern clock";
  EXPECT_EQ(g.GezeigterSlot, 0);

  // Record two passes: the take is two bars, a new sample of the generator's group.
  ElementKlicken(tools::generator::kAufnahme);
  ASSERT_TRUE(g.NimmtAuf());
  Spielen(2 * 75600 + 10000);
  ElementKlicken(tools::generator::kAufnahme);
  EXPECT_FALSE(g.NimmtAuf());
  EXPECT_TRUE(s.SeiteAktiv(pages::Hauptbild)) << "the main page shows the new sound";
  const library::Katalog& k = verbund.Katalog();
  const int aufnahme = verbund.Gruppen()->Hauptnummer;
  ASSERT_GT(aufnahme, 0);
  EXPECT_EQ(k.SampleGruppe[static_cast<size_t>(aufnahme)], 9) << "the group of the SYNTH button";
  EXPECT_EQ(Frames(k.SampleDatei[static_cast<size_t>(aufnahme)]), 2 * zp::audio::kLibraryBarFrames);
  EXPECT_TRUE(ImListenblock(aufnahme)) << "listed in its group";

  // Back on the page, STORE keeps one pass without recording.
  ElementKlicken(11);
  ASSERT_TRUE(s.SeiteAktiv(pages::Matrix));
  EXPECT_EQ(g.Muster[0][14], 0x5555 & ~0x1041) << "the pattern lived on";
  ElementKlicken(tools::generator::kSpeichern);
  const int gespeichert = verbund.Gruppen()->Hauptnummer;
  ASSERT_GT(gespeichert, aufnahme);
  EXPECT_EQ(Frames(k.SampleDatei[static_cast<size_t>(gespeichert)]), zp::audio::kLibraryBarFrames);
  EXPECT_TRUE(s.SeiteAktiv(pages::Hauptbild));
}

TEST_F(Generatorseite, LeavingDuringATakeStoresItAndASampleDroppedOnTheButtonIsSoundZero) {
  Starten();
  ElementKlicken(45);  // the loop group
  const auto knoepfe = verbund.Gruppen()->Knopfliste();
  ASSERT_FALSE(knoepfe.empty());
  const pages::ObjektStruct& knopf = app->Objekte()[11];
  Ziehen(knoepfe[0].X + 10 - app->Layout().VersatzX, knoepfe[0].Y + 5 - app->Layout().VersatzY,
         knopf.X + knopf.Breite / 2, knopf.Y + knopf.Hoehe / 2);
  ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(pages::Matrix));
  tools::Generator& g = verbund.Generator();
  EXPECT_EQ(g.HyperNummer, 0);
  EXPECT_EQ(g.HyperQuelle, knoepfe[0].Sample);
  EXPECT_EQ(g.Quelleintrag.text, tools::QuellBeschriftung(verbund.Gruppen()->SampleNameVoll(knoepfe[0].Sample)));

  ElementKlicken(tools::generator::kAufnahme);
  ASSERT_TRUE(g.NimmtAuf());
  const std::vector<int16_t> out = Spielen(75600 + 5000);
  int spitze = 0;
  for (int16_t x : out) spitze = std::max(spitze, std::abs(static_cast<int>(x)));
  EXPECT_GT(spitze, 500) << "the loop plays as the generator's sound";
  ElementKlicken(tools::generator::kStop);
  EXPECT_FALSE(g.NimmtAuf());
  EXPECT_TRUE(verbund.Seiten()->SeiteAktiv(pages::Hauptbild));
  const int neu = verbund.Gruppen()->Hauptnummer;
  ASSERT_GT(neu, 0);
  EXPECT_EQ(Frames(verbund.Katalog().SampleDatei[static_cast<size_t>(neu)]), zp::audio::kLibraryBarFrames);
  EXPECT_FALSE(verbund.Effekte().EffektSpielt());

  // A take left running when another page is chosen ends and is kept all the same.
  ElementKlicken(11);
  ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(pages::Matrix));
  ElementKlicken(tools::generator::kAufnahme);
  ASSERT_TRUE(g.NimmtAuf());
  Spielen(75600 + 5000);
  ElementKlicken(13);  // the effect page
  Spielen(2048);
  EXPECT_FALSE(g.NimmtAuf());
  const int danach = verbund.Gruppen()->Hauptnummer;
  ASSERT_GT(danach, neu);
  EXPECT_EQ(Frames(verbund.Katalog().SampleDatei[static_cast<size_t>(danach)]), zp::audio::kLibraryBarFrames);
}

}  // namespace
}  // namespace zelo::app::test
