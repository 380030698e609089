// Every control of the shipped page kit reaches an owner: each clickable element has an action,
// each fader a row in the mixer's handler, each key of the key tables its handler; an action
// that reaches a room not built yet is named in one list here. And the tempo fader, moved with
// the mouse, sets the tempo the song plays at; the drum switches reach the engine, the pad
// button lights or refuses, and the mixer panel's level meter is drawn on the timer steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>

#include "app/tests/Programmsitzung.h"
#include "arrangement/Ansicht.h"
#include "input/Eingabe.h"
#include "library/Katalog.h"
#include "mixer/Mischpult.h"
#include "platform/audio/DrumEffects.h"
#include "library/ui/Soundgruppen.h"
#include "pages/Seitensteuerung.h"
#include "platform/Input.h"
#include "widgets/Grafik_FX.h"

namespace zelo::app::test {
namespace {

/// The actions whose rooms are not built yet. Each room that joins takes its names off.
const std::set<std::string> kNochNichtGebaut = {
    // The sound tools: the drum text hook and the matrix page's stripe.
    "DrumTextKlick", "MatrixStreifenEinrichten",
    "StopGrund",
    // The disk: import and export.
    "Import", "Export",
    // The sample editor over a clicked block.
    "EditorWerteUebernehmen", "EditorLautstaerke"};

/// Elements that take no click: the delete target takes what is dropped on it.
const std::set<int> kOhneAktion = {25};

bool Klickbar(int16_t typ) {
  return typ == pages::RollOverButton || typ == pages::OnOffRollOverButton || typ == pages::OnOffButton ||
         typ == pages::Button || typ == pages::RadioButton || typ == pages::Special;
}

constexpr int kArbeitsseiten = pages::Hauptbild | pages::Soundgruppen | pages::Drumpads | pages::Mixer |
                               pages::Timestretch | pages::Matrix | pages::Effect;

class Bedienung : public Programmsitzung {
 protected:
  /// Frames of engine time until the song stops by itself, rendered as the device would.
  int64_t FramesBisZumEnde(int64_t hoechstens) {
    playback::Wiedergabe& wg = *verbund.Wiedergabe();
    int64_t frames = 0;
    while (wg.MixLaeuft != 0 && frames < hoechstens) {
      Spielen(512);
      frames += 512;
    }
    return frames;
  }

  /// Back to the main page with the sound-group panel, as after start-up.
  void Grundstellung() {
    verbund.AllStop("Normal");
    verbund.Seiten()->SzeneAktivieren("Hauptbild", 0);
    Abarbeiten();
  }
};

TEST_F(Bedienung, EveryControlOfTheKitReachesAnOwner) {
  Starten();
  ASSERT_FALSE(app->QuitFlag());
  pages::Objekte& o = app->Objekte();
  input::Eingabe& eingabe = *verbund.Eingabe();
  verbund.Offene().Vergessen();

  // Every clickable element of the work pages. The quit buttons ask the quit question, which
  // has tests of its own.
  std::vector<int> ohneAktion;
  int geklickt = 0;
  for (int n = 1; n <= o.Hoechste; ++n) {
    if (!Klickbar(o[n].Typ) || (o[n].Seiten & kArbeitsseiten) == 0 || n == 27 || n == 69) continue;
    const int x = o[n].X + o[n].Breite / 2, y = o[n].Y + o[n].Hoehe / 2;
    if (!eingabe.OKlick(n, platform::kLinks, 0, x, y) && !kOhneAktion.count(n)) ohneAktion.push_back(n);
    ++geklickt;
    Abarbeiten();
    if (n % 40 == 0) Grundstellung();
  }
  EXPECT_GT(geklickt, 100);
  EXPECT_TRUE(ohneAktion.empty()) << "elements without an action: " << testing::PrintToString(ohneAktion);

  // Every fader of every page, at its top.
  Grundstellung();
  for (const char* seite : {"Mixerbild", "TimeStretchbild", "Effektbild", "Matrixbild", "Hauptbild"}) {
    verbund.Seiten()->SzeneAktivieren(seite, 0);
    for (int n = 1; n <= o.Hoechste; ++n) {
      if (o[n].Regler <= 0) continue;
      verbund.ReglerSetzen(n, 32767);
      EXPECT_EQ(verbund.Aktionen().mixer.SetRegler(o[n].Regler - 1), -1) << "element " << n;
    }
  }

  // Every key of the key tables, plain and with Shift and Ctrl; Ctrl with a letter arrives as
  // its control character. Escape and Alt+F4 ask the quit question.
  Grundstellung();
  for (int shift : {0, platform::kShift, platform::kCtrl}) {
    for (int taste = 1; taste < 256; ++taste) {
      if (taste == platform::vbKeyEscape || taste == platform::vbKeyF4) continue;
      eingabe.Form_KeyDown(taste, shift);
      Abarbeiten();
    }
    Grundstellung();
  }
  for (int zeichen = 1; zeichen < 128; ++zeichen) {
    if (zeichen == 27) continue;  // Escape
    eingabe.Form_KeyPress(zeichen);
    Abarbeiten();
  }
  EXPECT_FALSE(app->QuitFlag());

  std::vector<std::string> erreicht = verbund.Offene().Erreicht();
  std::sort(erreicht.begin(), erreicht.end());
  std::cout << "Actions of rooms not built yet, reached by the kit's controls and keys:\n";
  for (const std::string& name : erreicht) std::cout << "  " << name << "\n";
  for (const std::string& name : erreicht)
    EXPECT_TRUE(kNochNichtGebaut.count(name)) << name << " reaches no owner and is not listed as not built yet";
}

TEST_F(Bedienung, TempoFaderDraggedWithTheMouseSetsTheSongTempo) {
  Starten();
  ASSERT_NO_FATAL_FAILURE(NeuerMix());
  // One one-bar loop on bar 7 makes a song of 8 bars.
  ElementKlicken(45);
  const auto knoepfe = verbund.Gruppen()->Knopfliste();
  int sample = 0;
  for (const auto& k : knoepfe)
    if (verbund.Katalog().SampleTakte[static_cast<size_t>(k.Sample)] == 1) sample = k.Sample;
  ASSERT_GT(sample, 0) << "the loop group has a one-bar loop";
  verbund.Spuren().SampleSetzen(0, 7 * 128, sample);
  ASSERT_EQ(verbund.Spuren()[0].Anzahl, 1);

  widgets::Grafik_FX& fx = verbund.Fx();
  const pages::ObjektStruct& e = app->Objekte()[mixer::kTempoRegler];
  ASSERT_GT(e.Regler, 0) << "the tempo fader is on the main page";
  const int16_t h = static_cast<int16_t>(e.Regler - 1);
  const int y = e.Y + e.Hoehe / 2;
  // Grabs the knob where it stands and drags it by `dx` layout pixels.
  auto ziehen = [&](int dx) {
    const widgets::ReglerStruct& r = fx.Regler(h);
    const int knopf = static_cast<int>(std::lround(r.ZielXPos + r.RHintergrundBreite - r.RKopfBreite -
                                                   r.RAktWert / r.WertProPixel)) +
                      r.RKopfBreite / 2 - app->Layout().VersatzX;
    Ziehen(knopf, y, knopf + dx, y);
  };

  struct Fall {
    int dx;  // from where the knob stands
    int32_t tempo;
  };
  // Top, back to the middle, bottom.
  for (Fall f : {Fall{200, 160}, Fall{-(e.Breite / 2), 140}, Fall{-200, 120}}) {
    if (f.tempo == 140) {
      // The middle: from the top, half the knob's travel back.
      const widgets::ReglerStruct& r = fx.Regler(h);
      f.dx = -static_cast<int>(std::lround((r.ReglerDX - r.RKopfBreite) / 2.0));
    }
    ziehen(f.dx);
    EXPECT_EQ(verbund.Kanaele().Tempo, f.tempo);
    Taste(SDLK_HOME, SDL_SCANCODE_HOME);
    Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
    ASSERT_NE(verbund.Wiedergabe()->MixLaeuft, 0);
    const int64_t frames = FramesBisZumEnde(60 * 44100);
    // Eight bars of four beats; the song ends at the first timer step after its end, within a
    // few device blocks.
    const double erwartet = 8 * 4 * 60.0 / f.tempo * 44100;
    EXPECT_NEAR(static_cast<double>(frames), erwartet, 4 * 512) << "tempo " << f.tempo;
  }
}

TEST_F(Bedienung, DrumSwitchesAndThePadButtonInTheRunningProgram) {
  Starten();
  // Each drum switch on the main page switches its effect in the engine and keeps its state.
  struct Fall {
    int element;
    platform::audio::DrumEffect effekt;
    int16_t mixer::Drumblock::*zustand;
  };
  for (Fall f : {Fall{mixer::kDrumFilterKnopf, platform::audio::DrumEffect::Filter, &mixer::Drumblock::DrumFilter},
                 Fall{mixer::kDrumEchoKnopf, platform::audio::DrumEffect::Echo, &mixer::Drumblock::DrumEcho},
                 Fall{mixer::kDrumVerzerrungKnopf, platform::audio::DrumEffect::Distortion,
                      &mixer::Drumblock::DrumVerzerrung}}) {
    SCOPED_TRACE(f.element);
    ElementKlicken(f.element);
    EXPECT_TRUE(engine->Mix().DrumEffectOn(f.effekt));
    EXPECT_EQ(verbund.Mischpult().Kanaele().Drums.*f.zustand, -1);
    ElementKlicken(f.element);
    EXPECT_FALSE(engine->Mix().DrumEffectOn(f.effekt));
    EXPECT_EQ(verbund.Mischpult().Kanaele().Drums.*f.zustand, 0);
  }

  // A sample dropped on the pad button lights it and puts out the matrix and effect buttons.
  pages::Objekte& o = app->Objekte();
  o[11].Wert = o[13].Wert = 1;
  int sample = 0;
  for (int s = 1; s < 17100 && sample == 0; ++s)
    if (verbund.Katalog().SampleGruppe[static_cast<size_t>(s)] == library::kGruppeDrum &&
        verbund.Gruppen()->Bereich(s) != 2)
      sample = s;
  ASSERT_GT(sample, 0) << "the kit has a drum sample";
  verbund.Aktionen().werkzeuge.PadAbwurf(sample);
  EXPECT_EQ(o[9].Wert, 1);
  EXPECT_EQ(o[11].Wert, 0);
  EXPECT_EQ(o[13].Wert, 0);
  EXPECT_TRUE(dialoge.Shown().empty());
  // One of the second range is refused with its message.
  for (int s = 1; s < 17100; ++s) {
    if (verbund.Gruppen()->Bereich(s) != 2) continue;
    o[9].Wert = 0;
    verbund.Aktionen().werkzeuge.PadAbwurf(s);
    ASSERT_EQ(dialoge.Shown().size(), 1u);
    EXPECT_EQ(dialoge.Shown()[0].message.prompt, app->Texte()[212]);
    EXPECT_EQ(dialoge.Shown()[0].message.title, app->Texte()[213]);
    EXPECT_EQ(o[9].Wert, 0);
    break;
  }
}

TEST_F(Bedienung, TheMixerPanelsLevelMeterIsDrawnOnTheTimerSteps) {
  Starten();
  ElementKlicken(17);
  ASSERT_TRUE(verbund.Seiten()->SeiteAktiv(pages::Mixer));
  // The meter's place painted over; the timer steps of 100 ms of play draw the meter again:
  // no recording runs, so it shows its lowest level, every segment dark green.
  const pages::ObjektStruct& o = app->Objekte()[288];
  SDL_Surface* back = app->Fenster()->Back();
  SDL_Rect platz{Sx(o.X), Sy(o.Y), o.Breite, o.Hoehe};
  const uint32_t fremd = SDL_MapRGB(back->format, 255, 0, 255), dunkelgruen = SDL_MapRGB(back->format, 10, 50, 15);
  SDL_FillRect(back, &platz, fremd);
  Spielen(4410);
  int uebrig = 0, gruen = 0;
  for (int y = platz.y; y < platz.y + platz.h; ++y) {
    const auto* zeile = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(back->pixels) + y * back->pitch);
    for (int x = platz.x; x < platz.x + platz.w; ++x) {
      uebrig += zeile[x] == fremd;
      gruen += zeile[x] == dunkelgruen;
    }
  }
  EXPECT_EQ(uebrig, 0);
  EXPECT_GT(gruen, platz.w * platz.h / 3);
}

}  // namespace
}  // namespace zelo::app::test
