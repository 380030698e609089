// The effect page in the running program: a loop dropped on the effects button plays, keys
// change its pitch, faders and switches reach the engine, page changes and playback stop it,
// and the store keeps it as a new sample beside its source, equal to the engine's render.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/tests/Programmsitzung.h"
#include "library/Katalog.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "tools/Effekteinheit.h"
#include "widgets/Grafik_FX.h"

namespace zelo::app::test {
namespace {

using zp::audio::EffectParam;

std::vector<int16_t> Lesen(const std::string& pfad) {
  SF_INFO info{};
  SNDFILE* f = sf_open(pfad.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<int16_t> pcm(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(f, pcm.data(), info.frames);
  sf_close(f);
  return pcm;
}

int Spitze(const std::vector<int16_t>& pcm) {
  int m = 0;
  for (int16_t x : pcm) m = std::max(m, std::abs(static_cast<int>(x)));
  return m;
}

class Effektseite : public Programmsitzung {
 protected:
  const zp::audio::EffectSettings& Werte() { return engine->Mix().EffectValues(); }
  /// The middle of a key of the keyboard, in layout pixels.
  void TasteDruecken(int taste) {
    const widgets::TastaturStruct& t = verbund.Fx().Taste(taste);
    const bool weiss = t.Abschnitt2_Breite > 0;
    const int x = weiss ? t.Abschnitt2_X + t.Abschnitt2_Breite / 2 : t.Abschnitt1_X + t.Abschnitt1_Breite / 2;
    const int y = weiss ? t.Abschnitt2_Y + t.Abschnitt2_Hoehe / 2 : t.Abschnitt1_Y + t.Abschnitt1_Hoehe / 2;
    Klick(x - app->Layout().VersatzX, y - app->Layout().VersatzY);
  }
  /// Grabs a vertical fader's knob where it stands and drags it by `dy` layout pixels.
  void FaderZiehen(int element, int dy) {
    const pages::ObjektStruct& e = app->Objekte()[element];
    ASSERT_GT(e.Regler, 0) << element << " is shown";
    const widgets::ReglerStruct& r = verbund.Fx().Regler(static_cast<int16_t>(e.Regler - 1));
    const int y = static_cast<int>(std::lround(r.ZielYPos + r.RHintergrundHoehe - r.RKopfHoehe - r.RAktWert / r.WertProPixel)) +
                  r.RKopfHoehe / 2 - app->Layout().VersatzY;
    const int x = e.X + e.Breite / 2;
    Ziehen(x, y, x, y + dy);
  }
};

TEST_F(Effektseite, ALoopDroppedOnTheEffectsButtonPlaysChangesWithTheControlsAndIsKept) {
  Starten();
  ElementKlicken(45);  // the loop group
  const auto knoepfe = verbund.Gruppen()->Knopfliste();
  ASSERT_FALSE(knoepfe.empty());
  const int quelle = knoepfe[0].Sample;
  const pages::ObjektStruct& knopf = app->Objekte()[13];
  const int kx = knoepfe[0].X + 10 - app->Layout().VersatzX, ky = knoepfe[0].Y + 5 - app->Layout().VersatzY;
  Ziehen(kx, ky, knopf.X + knopf.Breite / 2, knopf.Y + knopf.Hoehe / 2);

  pages::Seitensteuerung& s = *verbund.Seiten();
  ASSERT_TRUE(s.SeiteAktiv(pages::Effect));
  tools::Effekteinheit& e = verbund.Effekte();
  EXPECT_EQ(e.EffektSampleNr, quelle);
  EXPECT_TRUE(e.EffektSpielt());
  EXPECT_EQ(Werte()[EffectParam::Taste], 12);
  EXPECT_GT(Spitze(Spielen(44100 / 2)), 1000) << "the loop sounds";

  // Three keys: each plays at its pitch.
  for (int taste : {24, 7, 16}) {
    TasteDruecken(taste);
    EXPECT_EQ(Werte()[EffectParam::Taste], taste);
    EXPECT_GT(Spitze(Spielen(4410)), 500) << "key " << taste;
  }

  // The cut-off fader switches the filter on and moves the cut-off; the echo switch.
  ASSERT_EQ(app->Objekte()[354].Wert, 0);
  const int32_t vorher = Werte()[EffectParam::CutOff];
  ASSERT_NO_FATAL_FAILURE(FaderZiehen(359, 60));
  EXPECT_EQ(app->Objekte()[354].Wert, 1);
  EXPECT_EQ(Werte()[EffectParam::FilterLed], 1);
  EXPECT_GT(Werte()[EffectParam::CutOff], vorher) << "down the travel: a lower cut-off, a larger value";
  EXPECT_EQ(Werte()[EffectParam::CutOff], 32767 - app->Objekte()[359].Wert);
  ElementKlicken(355);
  EXPECT_EQ(Werte()[EffectParam::EchoLed], 1);

  // Store: the new sample comes last in the loop group, highlighted, named after its source.
  const size_t samples = verbund.Katalog().SampleName.size();
  ElementKlicken(tools::kEffektSpeichern);
  const library::Katalog& k = verbund.Katalog();
  const int neu = verbund.Gruppen()->Hauptnummer;
  ASSERT_GT(neu, 0);
  ASSERT_NE(neu, quelle);
  EXPECT_EQ(samples, k.SampleName.size());
  EXPECT_EQ(k.SampleName[static_cast<size_t>(neu)], k.SampleName[static_cast<size_t>(quelle)]);
  EXPECT_EQ(k.SampleName2[static_cast<size_t>(neu)], k.SampleName2[static_cast<size_t>(quelle)] + "-FX 1");
  EXPECT_EQ(k.SampleGruppe[static_cast<size_t>(neu)], k.SampleGruppe[static_cast<size_t>(quelle)]);
  EXPECT_EQ(k.SampleHerkunft[static_cast<size_t>(neu)], quelle);
  const std::string datei = k.SampleDatei[static_cast<size_t>(neu)];
  EXPECT_EQ(std::filesystem::path(datei).parent_path().filename(), "EFFECSAV");
  EXPECT_TRUE(verbund.Gruppen()->Hervorhebung);
  const auto liste = verbund.Gruppen()->Knopfliste();
  ASSERT_FALSE(liste.empty());
  EXPECT_EQ(liste.back().Sample, neu) << "the loop group's page shows the new sample at its end";
  EXPECT_EQ(app->Objekte()[45].Wert, 1) << "the loop group's button is on";
  EXPECT_FALSE(e.EffektSpielt()) << "storing stopped the sound";

  // The file is what the engine renders for the same settings.
  const std::vector<int16_t> gespeichert = Lesen(datei);
  const std::string nochmal = zelo::test::FreshHome() + "again.wav";
  ASSERT_EQ(engine->REffekt(nochmal, -123), -1);
  EXPECT_GT(Spitze(gespeichert), 1000);
  EXPECT_EQ(gespeichert, Lesen(nochmal));

  // A second store of the same sample counts on.
  ElementKlicken(13);
  if (!s.SeiteAktiv(pages::Effect)) ElementKlicken(13);
  ASSERT_TRUE(s.SeiteAktiv(pages::Effect));
  ElementKlicken(tools::kEffektSpeichern);
  const int zweiter = verbund.Gruppen()->Hauptnummer;
  EXPECT_EQ(k.SampleName2[static_cast<size_t>(zweiter)], k.SampleName2[static_cast<size_t>(quelle)] + "-FX 2");
  EXPECT_EQ(verbund.Gruppen()->Knopfliste().back().Sample, zweiter);
}

TEST_F(Effektseite, PageChangesAndPlaybackStopTheSound) {
  Starten();
  ElementKlicken(45);
  const int quelle = verbund.Gruppen()->Knopfliste().at(0).Sample;
  verbund.Aktionen().effekte.EffektSampleSetzen(quelle);
  verbund.Seiten()->SzeneAktivieren("Effektbild", 0);
  app->Objekte()[13].Wert = 1;
  verbund.Seiten()->SzeneAktivieren("Effektbild", 0);
  verbund.Aktionen().effekte.EffektPlay("neu");
  tools::Effekteinheit& e = verbund.Effekte();
  ASSERT_TRUE(e.EffektSpielt());
  Spielen(4410);
  verbund.Seiten()->SzeneAktivieren("Hauptbild", 0);
  EXPECT_FALSE(e.EffektSpielt());
  Spielen(44100 * 3);  // the echo dies away
  EXPECT_EQ(Spitze(Spielen(4410)), 0);

  // Back on the effect page it plays again; the song's start stops it.
  app->Objekte()[13].Wert = 1;
  verbund.Seiten()->SzeneAktivieren("Effektbild", 0);
  EXPECT_TRUE(e.EffektSpielt());
  verbund.Aktionen().transport.PlayStop();
  EXPECT_FALSE(e.EffektSpielt());
}

TEST_F(Effektseite, WithoutASampleThePageSaysSoAndStoresNothing) {
  Starten();
  app->Objekte()[13].Wert = 1;
  verbund.Seiten()->SzeneAktivieren("Effektbild", 0);
  tools::Effekteinheit& e = verbund.Effekte();
  EXPECT_FALSE(e.EffektSpielt());
  TasteDruecken(20);
  EXPECT_FALSE(e.EffektSpielt());
  const int vorher = verbund.Gruppen()->Hauptnummer;
  ElementKlicken(tools::kEffektSpeichern);
  EXPECT_EQ(verbund.Gruppen()->Hauptnummer, vorher);
  EXPECT_FALSE(std::filesystem::exists(app->Ordner().Arbeitsordner + "EFFECSAV/effect001.wav"));
}

}  // namespace
}  // namespace zelo::app::test
