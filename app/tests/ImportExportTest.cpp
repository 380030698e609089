// Sounds in and the song out through the disk menu of the whole program in process: the export
// writes what playback plays, MP3 and FLAC files come out of it, a cancel leaves nothing, and
// WAV and MP3 files come in through the import dialog and by a drop on the window.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "app/tests/Programmsitzung.h"
#include "arrangement/Mixverwaltung.h"
#include "dialogs/Dateidialoge.h"
#include "dialogs/Fortschritt.h"
#include "dialogs/Menuefenster.h"
#include "io/Importexport.h"
#include "library/ui/Soundgruppen.h"
#include "platform/Files.h"

namespace zelo::app::test {
namespace {

namespace fs = std::filesystem;

std::vector<int16_t> WavLesen(const std::string& pfad, SF_INFO* info = nullptr) {
  SF_INFO i{};
  SNDFILE* f = sf_open(pfad.c_str(), SFM_READ, &i);
  std::vector<int16_t> pcm;
  if (!f) return pcm;
  pcm.resize(static_cast<size_t>(i.frames * i.channels));
  sf_readf_short(f, pcm.data(), i.frames);
  sf_close(f);
  if (info) *info = i;
  return pcm;
}

/// A tone of `hz` for `sekunden`, at the given rate and channel count.
void TonSchreiben(const std::string& pfad, double hz, double sekunden, int rate, int kanaele) {
  SF_INFO i{};
  i.samplerate = rate;
  i.channels = kanaele;
  i.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(pfad.c_str(), SFM_WRITE, &i);
  ASSERT_NE(f, nullptr) << pfad;
  const auto n = static_cast<sf_count_t>(sekunden * rate);
  std::vector<int16_t> pcm(static_cast<size_t>(n * kanaele));
  for (sf_count_t k = 0; k < n; ++k)
    for (int c = 0; c < kanaele; ++c)
      pcm[static_cast<size_t>(k * kanaele + c)] =
          static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * static_cast<double>(k) / rate));
  sf_writef_short(f, pcm.data(), n);
  sf_close(f);
}

dialogs::ScriptedDateidialoge::Antwort Antwort(const std::string& ergebnis) {
  dialogs::ScriptedDateidialoge::Antwort a;
  a.ergebnis = ergebnis;
  return a;
}

class ImportExport : public Programmsitzung {
 protected:
  void Start() {
    Starten();
    V().Menue().dateidialoge = &dateien;
    ordner = zelo::test::FreshHome() + "ausgabe/";
    fs::create_directories(ordner);
  }
  io::Importexport& Ie() { return *V().Importexport(); }

  /// Runs the main loop until the export ends; `unterwegs` sees each pass.
  void ExportAbwarten(const std::function<void()>& unterwegs = {}) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (Ie().Exportiert() && std::chrono::steady_clock::now() < ende) {
      if (unterwegs) unterwegs();
      app->Ereignisse(0);
      app->Zyklus();
    }
    ASSERT_FALSE(Ie().Exportiert()) << "the export ends by itself";
  }
  std::string LetzteMeldung() { return dialoge.Shown().empty() ? "" : dialoge.Shown().back().message.prompt; }

  dialogs::ScriptedDateidialoge dateien;
  std::string ordner;
};

TEST_F(ImportExport, TheExportHoldsWhatPlaybackPlaysSampleForSample) {
  Start();
  const int32_t takte = Ie().ExportTakte();
  ASSERT_GT(takte, 0) << "the start mix holds a song";

  // Live: Space plays the song to its end through the manually clocked device.
  Taste(SDLK_SPACE, SDL_SCANCODE_SPACE);
  ASSERT_TRUE(V().Spielt());
  std::vector<int16_t> live;
  for (int sekunde = 0; V().Spielt() && sekunde < 60 * 20; ++sekunde) {
    auto stueck = Spielen(44100);
    live.insert(live.end(), stueck.begin(), stueck.end());
  }
  ASSERT_FALSE(V().Spielt()) << "the song ends";

  // The disk menu's export, into a WAV.
  dateien.Antworten(Antwort(ordner + "song.wav"));
  V().Disk().Export();
  ASSERT_EQ(dateien.aufrufe.back().dialog, "export");
  EXPECT_EQ(dateien.exportGroesse, static_cast<int32_t>(int64_t{takte} * 302400 / 1048576 + 1));
  ASSERT_TRUE(Ie().Exportiert());
  ExportAbwarten();
  EXPECT_EQ(LetzteMeldung(), app->Texte()[10]);
  SF_INFO info{};
  const std::vector<int16_t> wav = WavLesen(ordner + "song.wav", &info);
  ASSERT_EQ(info.samplerate, 44100);
  ASSERT_EQ(info.channels, 2);
  // The file ends with the song's last sound or its whole last bar, whichever is first.
  EXPECT_LE(info.frames, int64_t{takte} * 302400 / 4);
  EXPECT_GT(info.frames, (int64_t{takte} - 1) * 302400 / 4);
  ASSERT_GE(live.size(), wav.size());
  size_t verschieden = 0;
  for (size_t i = 0; i < wav.size(); ++i) verschieden += wav[i] != live[i];
  EXPECT_EQ(verschieden, 0u) << "of " << wav.size() << " samples";
  EXPECT_FALSE(fs::exists(platform::WorkingNameBeside(ordner + "song.wav", "part")));
}

TEST_F(ImportExport, Mp3AndFlacComeOutAndACancelLeavesNothing) {
  Start();
  if (!app->Mp3Verfuegbar()) GTEST_SKIP() << "no MP3 coding on this machine";
  // The 128 kbit/s type: the WAV, then the MP3 beside it, the WAV removed.
  dateien.Antworten(Antwort(ordner + "song.mb3"));
  V().Disk().Export();
  ExportAbwarten();
  EXPECT_EQ(LetzteMeldung(), app->Texte()[10]);
  EXPECT_TRUE(fs::exists(ordner + "song.mp3"));
  EXPECT_FALSE(fs::exists(ordner + "song.wav"));
  EXPECT_FALSE(fs::exists(ordner + "song.mb3"));
  EXPECT_EQ(platform::ReadWholeFile(ordner + "song.mp3")->substr(0, 3), "ID3");
  // The song's length at 128 kbit/s, give or take the tags.
  const double sekunden = Ie().ExportTakte() * 302400.0 / 4 / 44100;
  EXPECT_NEAR(static_cast<double>(fs::file_size(ordner + "song.mp3")), sekunden * 16000, sekunden * 16000 * 0.1);

  dateien.Antworten(Antwort(ordner + "song.flac"));
  V().Disk().Export();
  ExportAbwarten();
  SF_INFO info{};
  const std::vector<int16_t> flac = WavLesen(ordner + "song.flac", &info);
  EXPECT_FALSE(flac.empty());
  EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_FLAC);
  EXPECT_FALSE(fs::exists(ordner + "song.wav"));

  // The MP3 was coded while the song was rendered: it sounds as the same song coded afterwards.
  {
    SF_INFO w{};
    w.samplerate = 44100;
    w.channels = 2;
    w.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open((ordner + "ref.wav").c_str(), SFM_WRITE, &w);
    ASSERT_NE(f, nullptr);
    sf_write_short(f, flac.data(), static_cast<sf_count_t>(flac.size()));
    sf_close(f);
    auto auftrag = io::Mp3Kodieren(ordner + "ref.wav", ordner + "ref.mp3", 128, {});
    while (!auftrag->Beendet()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(auftrag->Erfolg()) << auftrag->Fehler();
    std::vector<int16_t> danach, mitgelaufen;
    const std::string a = *platform::ReadWholeFile(ordner + "ref.mp3");
    const std::string b = *platform::ReadWholeFile(ordner + "song.mp3");
    ASSERT_TRUE(io::Mp3AusSpeicher(reinterpret_cast<const uint8_t*>(a.data()), a.size(), danach));
    ASSERT_TRUE(io::Mp3AusSpeicher(reinterpret_cast<const uint8_t*>(b.data()), b.size(), mitgelaufen));
    EXPECT_TRUE(danach == mitgelaufen) << danach.size() << " and " << mitgelaufen.size() << " samples";
  }

  // Cancel in the progress box at about 40 % of an MP3: no file, no part of one, and the message.
  dateien.Antworten(Antwort(ordner + "halb.mb3"));
  V().Disk().Export();
  ASSERT_TRUE(Ie().Exportiert());
  const dialogs::Fortschrittsgeometrie g = dialogs::FortschrittLayout(app->Fenster()->Width(), app->Fenster()->Height());
  bool geklickt = false;
  const double grenze = 0.4 * Ie().ExportTakte() * 302400.0;
  ExportAbwarten([&] {
    if (geklickt || V().Wiedergabe()->Engineposition < grenze) return;
    geklickt = true;
    Knopf(SDL_MOUSEBUTTONDOWN, g.Abbrechen.x + g.Abbrechen.w / 2, g.Abbrechen.y + g.Abbrechen.h / 2);
  });
  EXPECT_TRUE(geklickt);
  EXPECT_EQ(LetzteMeldung(), app->Texte()[37]);
  for (const auto& e : fs::directory_iterator(ordner))
    EXPECT_NE(e.path().filename().string().rfind("halb", 0), 0u) << e.path();
}

/// Every file of a folder with its bytes.
std::map<std::string, std::string> Ordnerstand(const std::string& ordner) {
  std::map<std::string, std::string> stand;
  for (const auto& e : fs::directory_iterator(ordner))
    stand[e.path().filename().string()] = platform::ReadWholeFile(e.path().string()).value_or("<unreadable>");
  return stand;
}

TEST_F(ImportExport, AnExportTouchesOnlyTheFileTheUserNamed) {
  Start();
  if (!app->Mp3Verfuegbar()) GTEST_SKIP() << "no MP3 coding on this machine";
  // The user's own files of every ending beside the targets.
  const std::map<std::string, std::string> eigene = {{"song.wav", "the user's WAV"},
                                                     {"song.mp3", "the user's MP3"},
                                                     {"song.flac", "the user's FLAC"},
                                                     {"song.ogg", "the user's Ogg"}};
  const dialogs::Fortschrittsgeometrie g = dialogs::FortschrittLayout(app->Fenster()->Width(), app->Fenster()->Height());
  const std::string temp = app->Ordner().Tempordner;
  enum class Wie { Fertig, Abbruch, VollePlatte };
  struct Fall {
    const char* gewaehlt;  ///< the dialog's result
    const char* ziel;      ///< the one file that may change
  };
  for (Fall f : {Fall{"song.wav", "song.wav"}, Fall{"song.mb3", "song.mp3"}, Fall{"song.flac", "song.flac"},
                 Fall{"song.ogg", "song.ogg"}, Fall{"song", "song.wav"}}) {
    for (Wie wie : {Wie::Abbruch, Wie::VollePlatte, Wie::Fertig}) {
      const char* name = wie == Wie::Fertig ? "done" : wie == Wie::Abbruch ? "cancelled at 40 %" : "on a full disk";
      SCOPED_TRACE(std::string(f.gewaehlt) + ", " + name);
      fs::remove_all(ordner);
      fs::create_directories(ordner);
      for (const auto& [n, inhalt] : eigene) zelo::test::WriteFile(ordner + n, inhalt);
      // A full disk: no file of the process grows past 64 kB while the export runs.
      rlimit vorher{};
      getrlimit(RLIMIT_FSIZE, &vorher);
      if (wie == Wie::VollePlatte) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit eng = vorher;
        eng.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &eng);
      }
      dateien.Antworten(Antwort(ordner + f.gewaehlt));
      V().Disk().Export();
      ASSERT_TRUE(Ie().Exportiert());
      bool geklickt = false;
      const double grenze = 0.4 * Ie().ExportTakte() * 302400.0;
      ExportAbwarten([&] {
        if (wie != Wie::Abbruch || geklickt || V().Wiedergabe()->Engineposition < grenze) return;
        geklickt = true;
        Knopf(SDL_MOUSEBUTTONDOWN, g.Abbrechen.x + g.Abbrechen.w / 2, g.Abbrechen.y + g.Abbrechen.h / 2);
      });
      setrlimit(RLIMIT_FSIZE, &vorher);

      const std::map<std::string, std::string> danach = Ordnerstand(ordner);
      for (const auto& [n, inhalt] : eigene) {
        ASSERT_TRUE(danach.count(n)) << n << " is gone";
        if (wie != Wie::Fertig || n != f.ziel) {
          EXPECT_EQ(danach.at(n), inhalt) << n << " changed";
        }
      }
      EXPECT_EQ(danach.size(), eigene.size()) << "no other file is left beside them";
      if (wie == Wie::Fertig) {
        EXPECT_EQ(LetzteMeldung(), app->Texte()[10]);
        EXPECT_GT(danach.at(f.ziel).size(), 100000u) << f.ziel << " holds the song";
        EXPECT_EQ(Ie().LetzteAusgabe(), ordner + f.ziel);
      } else if (wie == Wie::VollePlatte && std::string(f.ziel) == "song.mp3") {
        // The MP3 is coded while the song renders; its own write failed (a file too large for
        // the disk, as on a full one), and that is said.
        EXPECT_EQ(LetzteMeldung().rfind(app->Texte()[309] + ". The disk is full", 0), 0u) << LetzteMeldung();
      } else {
        EXPECT_EQ(LetzteMeldung(), app->Texte()[37]);
      }
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(temp, ec))
        EXPECT_EQ(e.path().filename().string().find("export"), std::string::npos) << e.path() << " is left";
    }
  }
}

TEST_F(ImportExport, WavAndMp3FilesComeInThroughTheDialogAndByADrop) {
  Start();
  if (!app->Mp3Verfuegbar()) GTEST_SKIP() << "no MP3 coding on this machine";
  // A WAV of two seconds, an MP3 coded from a 48 kHz mono tone, a picture named like a sound.
  const std::string quellen = zelo::test::FreshHome() + "quellen/";
  fs::create_directories(quellen);
  ASSERT_NO_FATAL_FAILURE(TonSchreiben(ordner + "a.wav", 440, 2.0, 44100, 2));
  ASSERT_NO_FATAL_FAILURE(TonSchreiben(quellen + "mono48.wav", 1000, 3.0, 48000, 1));
  auto kodierung = io::Mp3Kodieren(quellen + "mono48.wav", ordner + "b.mp3", 128, {});
  while (!kodierung->Beendet()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(kodierung->Erfolg()) << kodierung->Fehler();
  zelo::test::WriteFile(ordner + "picture.wav", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + std::string(4000, 'x'));

  dateien.Antworten(Antwort(ordner + "\"a.wav\"b.mp3\"picture.wav"));
  // a.wav estimates at 120 beats a minute: its tempo question is declined for the whole import.
  dialoge.QueueAnswer(zp::Answer::No);
  dialoge.QueueAnswer(zp::Answer::OK);  // the picture is skipped
  V().Disk().Import();
  EXPECT_EQ(dateien.aufrufe.back().dialog, "import 1");
  library::Katalog& k = V().Katalog();
  EXPECT_EQ(k.SampleDatei[10200], ordner + "a.wav");
  EXPECT_EQ(k.SampleDatei[10201], ordner + "b.wav");
  EXPECT_EQ(k.SampleGruppe[10200], 10);
  EXPECT_EQ(k.SampleTakte[10200], 2);  // 2 s at 140 beats a minute: more than one bar
  EXPECT_FALSE(k.Belegt(10202));
  EXPECT_NE(LetzteMeldung().find(app->Texte()[5]), std::string::npos);
  EXPECT_NE(LetzteMeldung().find(platform::AnsiUpper(ordner + "picture.wav")), std::string::npos);
  EXPECT_EQ(V().Gruppen()->Gruppenelement, library::kLetzterGruppenknopf);

  // The MP3 plays at its pitch and length: 3 s of 1 kHz at 44.1 kHz stereo.
  SF_INFO info{};
  const std::vector<int16_t> b = WavLesen(ordner + "b.wav", &info);
  ASSERT_EQ(info.samplerate, 44100);
  ASSERT_EQ(info.channels, 2);
  EXPECT_NEAR(static_cast<double>(info.frames), 3.0 * 44100, 1152 * 2);
  int wechsel = 0;
  for (size_t i = 2 * 4410; i + 2 < 2 * 48510; i += 2) wechsel += (b[i] < 0) != (b[i + 2] < 0);
  EXPECT_NEAR(wechsel / 2.0, 1000.0, 5.0) << "zero crossings in one second";

  // The same file again keeps its slot; a dropped file comes in as the next.
  dateien.Antworten(Antwort(ordner + "a.wav"));
  dialoge.QueueAnswer(zp::Answer::No);  // each import asks its own question
  V().Disk().Import();
  EXPECT_FALSE(k.Belegt(10202));
  dialoge.QueueAnswer(zp::Answer::No);
  ASSERT_NO_FATAL_FAILURE(TonSchreiben(quellen + "d.wav", 220, 1.0, 22050, 2));
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = SDL_strdup((quellen + "d.wav").c_str());
  Senden(e);
  e = SDL_Event{};
  e.type = SDL_DROPCOMPLETE;
  Senden(e);
  Abarbeiten();
  EXPECT_EQ(k.SampleDatei[10202], quellen + "d.wav");
}

}  // namespace
}  // namespace zelo::app::test
