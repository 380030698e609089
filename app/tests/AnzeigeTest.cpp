// What the window shows of the lit buttons while the program runs: the open group's button
// blinks and the play button stays lit, pass after pass, on the pixels the display got; the two master
// faders show one value.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/tests/Programmsitzung.h"
#include "library/ui/Soundgruppen.h"
#include "mixer/Mischpult.h"
#include "pages/Seitensteuerung.h"
#include "tools/Effekteinheit.h"
#include "tools/Generator.h"
#include "playback/Wiedergabe.h"
#include "widgets/Grafik_FX.h"
#include "widgets/Seitenregler.h"

namespace {

class Anzeige : public zelo::app::test::Programmsitzung {
 protected:
  zelo::platform::Window& F() { return *app->Fenster(); }

  /// The pixels of element n as the display last got them.
  std::vector<uint32_t> Gezeigt(int n) {
    const auto& e = app->Objekte()[n];
    SDL_Surface* s = SDL_GetWindowSurface(app->Fenster()->Sdl());
    std::vector<uint32_t> out;
    if (!s) return out;
    SDL_LockSurface(s);
    for (int y = Sy(e.Y); y < Sy(e.Y + e.Hoehe); ++y)
      for (int x = Sx(e.X); x < Sx(e.X + e.Breite); ++x)
        out.push_back(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x]);
    SDL_UnlockSurface(s);
    return out;
  }

  /// One main-loop pass a display frame of real time after the last, `ms` of program time on.
  void Durchlauf(uint32_t ms = 20) {
    uhr.Advance(ms);
    SDL_Delay(F().FrameMs());
    Abarbeiten();
  }
  void Leerlauf(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 20) Durchlauf();
  }
};

TEST_F(Anzeige, TheOpenGroupsButtonBlinksLitFirstFromItsClick) {
  Starten();
  ASSERT_NE(app->Fenster(), nullptr);
  ElementKlicken(45);
  Leerlauf(400);
  const std::vector<uint32_t> aus = Gezeigt(47);
  // Clicked in any phase of the group open before, the new group's button shows lit once its
  // click's fade has run out, goes out for the second 600 ms and comes back: on for the first
  // 600 ms of every 1200 ms from the click.
  for (uint32_t vorher : {0u, 300u, 700u}) {
    ElementKlicken(45);
    Leerlauf(vorher);
    ElementKlicken(47);
    uint32_t t = 0;
    for (; t < 300; t += 20) Durchlauf();  // the click's fade runs out
    const std::vector<uint32_t> an = Gezeigt(47);
    ASSERT_NE(an, aus) << "the clicked group's button lights (" << vorher << " ms into the last group)";
    for (; t < 3000; t += 20) {
      Durchlauf();
      const uint32_t phase = (t + 20) % 1200;
      if (phase < 40 || (phase > 580 && phase < 640)) continue;  // a pass on the turn
      ASSERT_EQ(Gezeigt(47), phase < 600 ? an : aus) << t + 20 << " ms after the click";
    }
  }
  ElementKlicken(45);
  Leerlauf(800);
  EXPECT_EQ(Gezeigt(47), aus) << "the button of the group that closed goes out";
}

TEST_F(Anzeige, AfterAStoreTheNewSamplesGroupButtonBlinksLit) {
  Starten();
  ASSERT_NE(app->Fenster(), nullptr);
  // Each group button's look lit and unlit, from a click on it and on another group.
  const auto aussehen = [&](int knopf, int anderer) {
    ElementKlicken(anderer);
    Leerlauf(400);
    const std::vector<uint32_t> aus = Gezeigt(knopf);
    ElementKlicken(knopf);
    Leerlauf(300);
    return std::pair{Gezeigt(knopf), aus};
  };
  // Once the page has come back, the button blinks from the store on: lit in the first 600 ms
  // of every 1200 ms.
  const auto blinkt = [&](int knopf, const std::pair<std::vector<uint32_t>, std::vector<uint32_t>>& look) {
    EXPECT_EQ(verbund.Gruppen()->Gruppenelement, knopf);
    int geprueft = 0;
    for (uint32_t t = 0; t < 3000; t += 20) {
      Durchlauf();
      const uint32_t phase = (app->Uhr().Millis() - verbund.Gruppen()->Blinkstart) % 1200;
      if (t < 400 || phase < 40 || (phase > 560 && phase < 640) || phase > 1160) continue;  // a fade, a turn
      ASSERT_EQ(Gezeigt(knopf), phase < 600 ? look.first : look.second) << t << " ms after the store, " << phase
                                                                        << " into the blink";
      ++geprueft;
    }
    EXPECT_GT(geprueft, 50);
  };

  {
    SCOPED_TRACE("a generator store, with the loop group open");
    constexpr int kSynth = 53;
    const auto look = aussehen(kSynth, 45);
    ElementKlicken(45);
    Leerlauf(400);
    ElementKlicken(11);  // the generator page
    ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(zelo::pages::Matrix));
    ElementKlicken(zelo::tools::generator::kSpeichern);
    ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(zelo::pages::Hauptbild));
    blinkt(kSynth, look);
  }
  {
    SCOPED_TRACE("an effect store of a loop, its group open all along");
    const auto look = aussehen(45, 47);
    for (uint32_t vorher : {0u, 300u, 700u}) {
      SCOPED_TRACE(vorher);
      Leerlauf(vorher);
      const auto knoepfe = verbund.Gruppen()->Knopfliste();
      ASSERT_FALSE(knoepfe.empty());
      const auto& ziel = app->Objekte()[13];
      Ziehen(knoepfe[0].X + 10 - app->Layout().VersatzX, knoepfe[0].Y + 5 - app->Layout().VersatzY,
             ziel.X + ziel.Breite / 2, ziel.Y + ziel.Hoehe / 2);
      ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(zelo::pages::Effect));
      ElementKlicken(zelo::tools::kEffektSpeichern);
      blinkt(45, look);
    }
  }
}

TEST_F(Anzeige, ThePlayButtonStaysLitWhileTheSongPlays) {
  Starten();
  ASSERT_NE(app->Fenster(), nullptr);
  Leerlauf(400);
  if (verbund.Wiedergabe()->MixLaeuft) {
    ElementKlicken(37);
    Leerlauf(800);
  }
  ASSERT_EQ(verbund.Wiedergabe()->MixLaeuft, 0);
  const std::vector<uint32_t> aus = Gezeigt(37);
  ElementKlicken(37);
  ASSERT_NE(verbund.Wiedergabe()->MixLaeuft, 0) << "the start mix plays";
  Spielen(44100 / 2);  // the click's fade runs out
  Durchlauf(0);
  const std::vector<uint32_t> an = Gezeigt(37);
  ASSERT_NE(an, aus) << "the play button lights";
  // Whatever else is clicked while the song plays (a group, the mixer and back), the play
  // button shows lit after every pass.
  const auto spielenUndPruefen = [&](const char* was) {
    for (int i = 0; i < 40; ++i) {
      Spielen(2048);
      Durchlauf(0);
      ASSERT_NE(verbund.Wiedergabe()->MixLaeuft, 0) << was;
      ASSERT_EQ(Gezeigt(37), an) << "the play button went out " << was;
    }
  };
  spielenUndPruefen("while the song plays on");
  ElementKlicken(47);
  spielenUndPruefen("after a group was opened");
  ElementKlicken(17);
  spielenUndPruefen("after the mixer opened");
  ElementKlicken(306);
  spielenUndPruefen("after the mixer closed");
  // Space presses the button as a key does; the song it starts shows it lit from the start.
  ElementKlicken(37);
  Leerlauf(800);
  ASSERT_EQ(verbund.Wiedergabe()->MixLaeuft, 0);
  Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
  spielenUndPruefen("after Space started the song");
}

TEST_F(Anzeige, BothMasterFadersShowTheValueEitherWasMovedTo) {
  Starten();
  ASSERT_NE(app->Fenster(), nullptr);
  ElementKlicken(17);  // the mixer shows the second master fader beside the top bar's
  auto& fx = verbund.Fx();
  auto& regler = verbund.Regler();
  struct Fall {
    int bewegt, anderer;
    int32_t wert;
  };
  for (Fall f : {Fall{zelo::mixer::kMasterRegler, zelo::mixer::kMasterRegler2, 9000},
                 Fall{zelo::mixer::kMasterRegler2, zelo::mixer::kMasterRegler, 30000},
                 Fall{zelo::mixer::kMasterRegler, zelo::mixer::kMasterRegler2, 0}}) {
    const int16_t h = regler.Handle(f.bewegt), anders = regler.Handle(f.anderer);
    ASSERT_GE(h, 0);
    ASSERT_GE(anders, 0) << "both master faders are shown";
    regler.ReglerSetzen(f.bewegt, f.wert);
    verbund.Mischpult().SetRegler(h);
    EXPECT_EQ(fx.ReglerGetWert(anders), f.wert) << "element " << f.anderer << " follows " << f.bewegt;
    EXPECT_EQ(app->Objekte()[f.anderer].Wert, f.wert);
  }
}

}  // namespace
