// The song survives: saved through the disk menu and loaded again at the next start, brought
// back by Ctrl+Z, and offered back after a crash. The whole program in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "app/tests/Programmsitzung.h"
#include "arrangement/Mixdatei.h"
#include "arrangement/Mixverwaltung.h"
#include "dialogs/Dateidialoge.h"
#include "dialogs/Menuefenster.h"
#include "mixer/Mischpult.h"
#include "library/ui/Soundgruppen.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "text/Texte.h"

namespace zelo::app::test {
namespace {

namespace fs = std::filesystem;
using arrangement::SpurEintrag;

/// A program run in process, and a second one in the same home, as after quitting (or a crash).
class Mixdateien : public Programmsitzung {
 protected:
  /// Starts the program again in the same home; its disk menu uses the scripted file dialogs.
  void NeuStarten() {
    Programmsitzung::NeuStarten();
    V().Menue().dateidialoge = &dateien;
  }
  void ErsterStart() {
    Starten();
    V().Menue().dateidialoge = &dateien;
  }

  /// A new mix (Ctrl+N, Yes), then loops of the loop group placed on tracks 0 to 2, one of them
  /// with cuts and a volume.
  void SongSetzen() {
    ASSERT_NO_FATAL_FAILURE(NeuerMix());
    ElementKlicken(45);
    const auto knoepfe = V().Gruppen()->Knopfliste();
    ASSERT_GE(knoepfe.size(), 3u);
    arrangement::Spuren& s = V().Spuren();
    for (int t = 0; t < 3; ++t) ASSERT_GE(s.SampleSetzen(t, 128 * 2 * t, knoepfe[static_cast<size_t>(t)].Sample), 0);
    s[1].Eintrag[0].SchnittAnfang = 16;
    s[1].Eintrag[0].Lautstaerke = -2000;
    ASSERT_GE(s.SampleSetzen(0, 128 * 8, knoepfe[1].Sample), 0);
    s.MixGeaendert = arrangement::kWahr;
  }

  std::vector<std::vector<SpurEintrag>> Spuren() {
    std::vector<std::vector<SpurEintrag>> r;
    for (int t = 0; t < arrangement::kHoerbareSpuren; ++t) {
      const arrangement::Spur& s = V().Spuren()[t];
      r.emplace_back(s.Eintrag.begin(), s.Eintrag.begin() + s.Anzahl);
    }
    return r;
  }
  static bool Gleich(const std::vector<std::vector<SpurEintrag>>& a, const std::vector<std::vector<SpurEintrag>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t t = 0; t < a.size(); ++t) {
      if (a[t].size() != b[t].size()) return false;
      for (size_t i = 0; i < a[t].size(); ++i) {
        const SpurEintrag &x = a[t][i], &y = b[t][i];
        if (x.Start != y.Start || x.SampleNr != y.SampleNr || x.SchnittAnfang != y.SchnittAnfang ||
            x.SchnittEnde != y.SchnittEnde || x.Lautstaerke != y.Lautstaerke)
          return false;
      }
    }
    return true;
  }
  size_t Eintraege() {
    size_t n = 0;
    for (const auto& t : Spuren()) n += t.size();
    return n;
  }

  dialogs::ScriptedDateidialoge dateien;
};

TEST_F(Mixdateien, SavedThroughTheDiskMenuIsTheStartMixOfTheNextRun) {
  ErsterStart();
  SongSetzen();
  const auto song = Spuren();
  const std::string ordner = zelo::test::FreshHome() + "songs/";
  fs::create_directories(ordner);
  dateien.Antworten({ordner + "first song", "My song ", " Me", true, false, {}});
  dialoge.QueueMenuChoice(2);  // the disk menu's "Save mix..."
  ElementKlicken(19);
  ASSERT_EQ(dateien.aufrufe.size(), 1u);
  EXPECT_EQ(dateien.aufrufe[0].dialog, "save");
  EXPECT_EQ(dateien.aufrufe[0].startordner, app->Ordner().Arbeitsordner);
  ASSERT_TRUE(platform::FileExists(ordner + "first song.mix"));
  EXPECT_EQ(V().Disk().Mixname, "first song.mix");
  EXPECT_EQ(V().Disk().Daten.Songname, "My song");
  EXPECT_FALSE(V().MixGeaendert());

  // Quit: the mix is saved, so only the quit question is asked.
  const size_t vorher = dialoge.Shown().size();
  dialoge.QueueAnswer(zp::Answer::Yes);
  app->EndeMeldung(0);
  EXPECT_TRUE(app->QuitFlag());
  EXPECT_EQ(dialoge.Shown().size(), vorher + 1);

  // What a killed run was writing beside the mix, in the working folder and in the temp folder
  // is gone after the next start; the user's own hidden file stays.
  const std::string arbeit = app->Ordner().Arbeitsordner, temp = app->Ordner().Tempordner;
  const std::vector<std::string> reste = {ordner + ".first song.mix.zelo-999999999-a1b2c3",
                                          arbeit + ".song.wav.zelo-999999999-part",
                                          temp + ".zelo-export-999999999-1.wav"};
  for (const std::string& r : reste) zelo::test::WriteFile(r, "left by a killed run");
  zelo::test::WriteFile(ordner + ".notes", "the user's");

  NeuStarten();
  for (const std::string& r : reste) EXPECT_FALSE(fs::exists(r)) << r;
  EXPECT_TRUE(fs::exists(ordner + ".notes"));
  EXPECT_TRUE(Gleich(Spuren(), song));
  EXPECT_EQ(V().Disk().Mixname, "first song.mix");
  EXPECT_EQ(V().Disk().Daten.Songname, "My song");
  EXPECT_EQ(V().Disk().Daten.Komponist, "Me");
  EXPECT_FALSE(V().MixGeaendert());
}

TEST_F(Mixdateien, CtrlSSavesANamedMixInPlaceAndTheQuestionsKeepTheWork) {
  ErsterStart();
  // The start mix is a demo song of the medium: Ctrl+S never overwrites it but asks.
  Strg(SDLK_s, SDL_SCANCODE_S);
  ASSERT_EQ(dateien.aufrufe.size(), 1u);
  SongSetzen();
  const std::string ordner = zelo::test::FreshHome() + "songs/";
  fs::create_directories(ordner);
  // A new mix has no file: Ctrl+S asks for one.
  dateien.Antworten({ordner + "walk", "Walk", "Ada", true, false, {}});
  Strg(SDLK_s, SDL_SCANCODE_S);
  ASSERT_EQ(dateien.aufrufe.size(), 2u);
  const std::string datei = ordner + "walk.mix";
  ASSERT_TRUE(platform::FileExists(datei));
  const std::string gespeichert = *platform::ReadWholeFile(datei);

  // A named mix: Ctrl+S writes it in place at once, no dialog.
  V().Spuren().SampleSetzen(5, 128 * 4, V().Spuren()[0].Eintrag[0].SampleNr);
  V().Spuren().MixGeaendert = arrangement::kWahr;
  const auto song = Spuren();
  Strg(SDLK_s, SDL_SCANCODE_S);
  EXPECT_EQ(dateien.aufrufe.size(), 2u) << "no dialog";
  EXPECT_NE(*platform::ReadWholeFile(datei), gespeichert) << "the file holds the new song";
  EXPECT_FALSE(V().MixGeaendert());

  // Ctrl+Shift+S asks, with the mix's name, song and composer filled in.
  Taste(SDLK_s, SDL_SCANCODE_S, static_cast<Uint16>(KMOD_LCTRL | KMOD_LSHIFT));
  ASSERT_EQ(dateien.aufrufe.size(), 3u);
  EXPECT_EQ(dateien.aufrufe[2].dialog, "save");
  EXPECT_EQ(dateien.startname, "walk.mix");
  EXPECT_EQ(dateien.aufrufe[2].startordner, ordner);
  EXPECT_EQ(dateien.aufrufe[2].song, "Walk");

  // Ctrl+N with changes: "Save the changes to walk.mix?", Save the default; Cancel and Escape
  // keep the song, Save saves it in place and goes on, and Ctrl+Z brings it back with its name.
  V().Spuren().SampleSetzen(6, 0, V().Spuren()[0].Eintrag[0].SampleNr);
  V().Spuren().MixGeaendert = arrangement::kWahr;
  const auto geaendert = Spuren();
  dialoge.QueueAnswer(zp::Answer::Cancel);
  Strg(SDLK_n, SDL_SCANCODE_N);
  const zp::MessageRequest frage = dialoge.Shown().back().message;
  EXPECT_NE(frage.prompt.find("walk.mix"), std::string::npos) << frage.prompt;
  EXPECT_EQ(frage.buttons, zp::Buttons::YesNoCancel);
  EXPECT_EQ(frage.defaultButton, 1);
  EXPECT_EQ(frage.labels, (std::vector<std::string>{"Save", "Don't save", "Cancel"}));
  EXPECT_EQ(zp::DefaultAnswer(frage), zp::Answer::Yes) << "Return saves";
  EXPECT_TRUE(Gleich(Spuren(), geaendert)) << "Cancel keeps the song";
  dialoge.QueueAnswer(zp::Answer::Yes);
  Strg(SDLK_n, SDL_SCANCODE_N);
  EXPECT_EQ(Eintraege(), 0u) << "saved, then a new mix";
  EXPECT_EQ(V().Disk().Mixname, "");
  EXPECT_EQ(dateien.aufrufe.size(), 3u) << "saved in place";
  Strg(SDLK_z, SDL_SCANCODE_Z);
  EXPECT_TRUE(Gleich(Spuren(), geaendert));
  EXPECT_EQ(V().Disk().Mixname, "walk.mix") << "undo brings the name back";
  const arrangement::Mixinhalt inhalt = arrangement::MixZerlegen(*platform::ReadWholeFile(datei));
  EXPECT_EQ(inhalt.Spuren[6].size(), 1u) << "the save before the new mix went to walk.mix";
}

// Without a start mix to read (a first start, or one whose start mix is gone) the channels keep
// their tables: both sides on. The switches must show that, or a press on a switch that looks
// off takes the other side away.
TEST_F(Mixdateien, WithoutAStartMixTheChannelSwitchesShowHowTheChannelsSound) {
  // With or without a start mix to read (the kit ships the demo song), the switches show
  // how the channels sound.
  ErsterStart();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(V().Kanaele().KanalPan[static_cast<size_t>(i)], 0) << "channel " << i;
    for (int basis : {mixer::kSchalterA, mixer::kSchalterA2, mixer::kSchalterB, mixer::kSchalterB2})
      EXPECT_EQ(app->Objekte()[basis + i].Wert, 1) << "switch " << basis + i;
  }
  // A press on track 1's lit A switch turns that side off: only B sounds.
  ElementKlicken(mixer::kSchalterA);
  EXPECT_EQ(app->Objekte()[mixer::kSchalterA].Wert, 0);
  EXPECT_EQ(app->Objekte()[mixer::kSchalterA2].Wert, 0);
  EXPECT_EQ(V().Kanaele().KanalPan[0], 2);
}

TEST_F(Mixdateien, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
  ErsterStart();
  SongSetzen();
  const std::string ziel = zelo::test::FreshHome() + "kept.mix";
  zelo::test::WriteFile(ziel, "the previous mix");
  // The disk fills in the middle of the save.
  V().Disk().Testhuelle = [](platform::ByteSink& datei) {
    struct Voll final : platform::ByteSink {
      explicit Voll(platform::ByteSink& d) : d_(d) {}
      bool Write(std::string_view b) override {
        if (++n_ < 2) return d_.Write(b);
        errno = ENOSPC;
        return false;
      }
      platform::ByteSink& d_;
      int n_ = 0;
    };
    return std::make_unique<Voll>(datei);
  };
  const std::string name = V().Disk().Mixname;
  dateien.Antworten({ziel, "", "", false, true, {}});
  Strg(SDLK_s, SDL_SCANCODE_S);
  EXPECT_EQ(zelo::test::ReadFile(ziel), "the previous mix");
  ASSERT_FALSE(dialoge.Shown().empty());
  const zp::MessageRequest& m = dialoge.Shown().back().message;
  EXPECT_EQ(m.prompt, app->Texte()[54] + " " + ziel + zelo::text::Ersetze(app->Texte()[300], "%s", "1"))
      << "the cause, with what the disk lacks";
  EXPECT_NE(m.prompt.find("The disk is full"), std::string::npos);
  EXPECT_EQ(m.title, app->Texte()[56]);
  EXPECT_TRUE(V().MixGeaendert()) << "a failed save leaves the song unsaved";
  EXPECT_EQ(V().Disk().Mixname, name);

  // Into a folder that does not exist: the same message, nothing written.
  V().Disk().Testhuelle = {};
  const size_t gezeigt = dialoge.Shown().size();
  const std::string nirgends = zelo::test::FreshHome() + "no/such/folder/x.mix";
  dateien.Antworten({nirgends, "", "", false, false, {}});
  Strg(SDLK_s, SDL_SCANCODE_S);
  ASSERT_EQ(dialoge.Shown().size(), gezeigt + 1);
  EXPECT_EQ(dialoge.Shown().back().message.title, app->Texte()[56]);
  EXPECT_EQ(dialoge.Shown().back().message.prompt, app->Texte()[54] + " " + nirgends + app->Texte()[302]);
  EXPECT_FALSE(fs::exists(zelo::test::FreshHome() + "no"));

  // Into a folder nobody may write to (root may write anywhere, so only for a user).
  if (::geteuid() != 0) {
    const std::string gesperrt = zelo::test::FreshHome() + "locked/";
    fs::create_directories(gesperrt);
    zelo::test::WriteFile(gesperrt + "a.mix", "old");
    fs::permissions(gesperrt, fs::perms::owner_read | fs::perms::owner_exec);
    dateien.Antworten({gesperrt + "a.mix", "", "", false, false, {}});
    Strg(SDLK_s, SDL_SCANCODE_S);
    fs::permissions(gesperrt, fs::perms::owner_all);
    EXPECT_EQ(zelo::test::ReadFile(gesperrt + "a.mix"), "old");
    EXPECT_EQ(dialoge.Shown().back().message.title, app->Texte()[56]);
  }
}

TEST_F(Mixdateien, CtrlZAfterADeleteBringsTheEntriesBack) {
  ErsterStart();
  // Ctrl+Z before any snapshot, with no undo file: the start mix stays as it is.
  const auto start = Spuren();
#ifdef ZELO_DEMO_SONG
  ASSERT_GT(Eintraege(), 0u) << "the demo song is the start mix";
#endif
  ASSERT_FALSE(platform::FileExists(V().Disk().Undodatei()));
  Strg(SDLK_z, SDL_SCANCODE_Z);
  EXPECT_TRUE(Gleich(Spuren(), start));

  // The new mix keeps the start mix as its snapshot.
  SongSetzen();
  const auto song = Spuren();
  ASSERT_TRUE(platform::FileExists(V().Disk().Undodatei()));
  const std::string neuerMix = zelo::test::ReadFile(V().Disk().Undodatei());

  Strg(SDLK_a, SDL_SCANCODE_A);
  // Delete, answered No: no snapshot is taken.
  dialoge.QueueAnswer(zp::Answer::No);
  Taste(SDLK_DELETE, SDL_SCANCODE_DELETE);
  EXPECT_TRUE(Gleich(Spuren(), song));
  EXPECT_EQ(zelo::test::ReadFile(V().Disk().Undodatei()), neuerMix);

  dialoge.QueueAnswer(zp::Answer::Yes);
  Taste(SDLK_DELETE, SDL_SCANCODE_DELETE);
  EXPECT_EQ(Eintraege(), 0u);
  EXPECT_NE(zelo::test::ReadFile(V().Disk().Undodatei()), neuerMix);

  // Twice in a row: the same snapshot both times.
  for (int mal = 0; mal < 2; ++mal) {
    Strg(SDLK_z, SDL_SCANCODE_Z);
    EXPECT_TRUE(Gleich(Spuren(), song)) << mal;
    EXPECT_TRUE(V().MixGeaendert()) << "the restored song is not the saved file";
    V().Spuren().SampleLoeschen(0, 0);
  }
}

// Fifty damaged copies of the demo song, each opened through the open dialog: every open
// returns, nothing the program shows holds control bytes or runs longer than a message may, and
// the program goes on (the whole song opens afterwards as it is).
TEST_F(Mixdateien, DamagedMixesOpenWithoutHangOrGarbage) {
  ErsterStart();
  const std::string demo = zelo::test::MediumDataFolder() + "../demo/demo.zub";
  if (!fs::exists(demo)) GTEST_SKIP() << "the kit is built without the demo song";
  const std::string gut = zelo::test::ReadFile(demo);
  const std::string ordner = zelo::test::FreshHome() + "damaged/";
  fs::create_directories(ordner);
  std::mt19937 zufall(25);
  auto oeffnen = [&](const std::string& pfad) {
    V().Spuren().MixGeaendert = 0;
    dateien.Antworten({pfad, "", "", false, false, {}});
    V().Disk().MixOeffnen();
    Abarbeiten();
  };
  for (int i = 0; i < 50; ++i) {
    std::string b = gut;
    if (i % 3 == 0) {  // bits flipped
      for (int k = 0; k < 4; ++k) b[zufall() % b.size()] ^= static_cast<char>(1 << (zufall() % 8));
    } else if (i % 3 == 1) {  // cut short
      b.resize(zufall() % b.size());
    } else {  // a 16- or 32-bit field set to -1, 0, huge or past the end
      const int32_t werte[] = {-1, 0, 0x7FFFFFFF, static_cast<int32_t>(b.size() + 100)};
      const int32_t v = werte[zufall() % 4];
      std::memcpy(&b[zufall() % (b.size() - 4)], &v, i % 2 ? 4 : 2);
    }
    const std::string pfad = ordner + "m" + std::to_string(i) + ".zub";
    zelo::test::WriteFile(pfad, b);
    const size_t vorher = dialoge.Shown().size();
    oeffnen(pfad);
    for (size_t n = vorher; n < dialoge.Shown().size(); ++n) {
      const std::string& text = dialoge.Shown()[n].message.prompt;
      EXPECT_LE(text.size(), 1200u) << "mix " << i;
      EXPECT_TRUE(std::none_of(text.begin(), text.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n'; }))
          << "mix " << i << ": " << text;
    }
  }
  oeffnen(demo);
  EXPECT_EQ(V().Disk().Mixname, "demo.zub");
  EXPECT_GT(Eintraege(), 0u);
}

TEST_F(Mixdateien, UndoRestoresTheTempoButNotThePitch) {
  ErsterStart();
  SongSetzen();
  Strg(SDLK_a, SDL_SCANCODE_A);
  dialoge.QueueAnswer(zp::Answer::Yes);
  Taste(SDLK_DELETE, SDL_SCANCODE_DELETE);  // the snapshot holds tempo 140
  const auto& e = app->Objekte()[mixer::kTempoRegler];
  V().ReglerSetzen(mixer::kTempoRegler, 32767);
  V().Aktionen().mixer.SetRegler(e.Regler - 1);
  ASSERT_EQ(V().Kanaele().Tempo, 160);
  const int32_t pitch = V().Kanaele().PitchWert;
  Strg(SDLK_z, SDL_SCANCODE_Z);
  EXPECT_EQ(V().Kanaele().Tempo, 140);
  EXPECT_EQ(V().Kanaele().PitchWert, pitch);
}

TEST_F(Mixdateien, AfterACrashTheNextStartOffersTheAutosave) {
  ErsterStart();
  SongSetzen();
  const auto song = Spuren();
  Abarbeiten();  // the first change is copied at the next frame
  const std::string sicherung = V().Disk().Autosavedatei();
  ASSERT_TRUE(platform::FileExists(sicherung));
  // The run ends without quitting: the autosave stays, as after a crash or a kill.
  dialoge.QueueAnswer(zp::Answer::Yes);
  NeuStarten();
  const zp::MessageRequest& frage = dialoge.Shown().back().message;
  EXPECT_EQ(frage.prompt, app->Texte()[arrangement::kTextWiederherstellen]);
  EXPECT_EQ(frage.buttons, zp::Buttons::YesNo);
  EXPECT_TRUE(Gleich(Spuren(), song));
  EXPECT_TRUE(V().MixGeaendert()) << "the restored song is not saved yet";

  // A normal quit, the changes let go, removes it; the next start asks nothing.
  dialoge.QueueAnswer(zp::Answer::Yes);
  dialoge.QueueAnswer(zp::Answer::No);
  app->EndeMeldung(0);
  ASSERT_TRUE(app->QuitFlag());
  EXPECT_EQ(dialoge.Shown().back().message.labels.at(1), app->Texte()[arrangement::kTextAenderungenSichern + 3]);
  app.reset();
  zweiterVerbund.reset();
  EXPECT_FALSE(platform::FileExists(sicherung));
}

TEST_F(Mixdateien, DecliningOrAnUnreadableAutosaveStartsWithTheStartMix) {
  const std::string arbeit = zelo::test::FreshHome() + "zelo/";  // a new user's working folder
  for (zp::Answer antwort : {zp::Answer::No, zp::Answer::Yes}) {
    zelo::test::WriteFile(arbeit + "autosave.mix", "not a mix at all");
    const size_t vorher = dialoge.Shown().size();
    dialoge.QueueAnswer(antwort);
    if (antwort == zp::Answer::No) {
      ErsterStart();
    } else {
      dialoge.QueueAnswer(zp::Answer::OK);  // the unreadable file's message
      NeuStarten();
    }
    ASSERT_EQ(app->Ordner().Arbeitsordner, arbeit);
    bool gefragt = false;
    for (size_t i = vorher; i < dialoge.Shown().size(); ++i)
      gefragt |= dialoge.Shown()[i].message.title == app->Texte()[arrangement::kTextWiederherstellen + 1] &&
                 dialoge.Shown()[i].message.buttons == zp::Buttons::YesNo;
    EXPECT_TRUE(gefragt);
    EXPECT_FALSE(platform::FileExists(arbeit + "autosave.mix"));
    EXPECT_FALSE(V().MixGeaendert()) << "the start mix, not a restored song";
#ifdef ZELO_DEMO_SONG
    EXPECT_GT(Eintraege(), 0u) << "the demo song is the start mix";
#endif
  }
}

}  // namespace
}  // namespace zelo::app::test
