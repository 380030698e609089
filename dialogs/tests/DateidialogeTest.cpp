// The file dialogs: their filters, the folder listing, the result text and the folders used
// last on their own; then the real dialogs in an offscreen window, driven by keys, text and
// clicks as the user gives them.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "dialogs/ImGuiDateidialoge.h"
#include "platform/Files.h"
#include "platform/ImGuiHost.h"
#include "platform/Window.h"
#include "tests/support/TestEnv.h"

namespace zelo::dialogs {
namespace {

using Namen = std::vector<std::string>;

// --- The parts -----------------------------------------------------------------------------

TEST(Dateifilter, FilterTextsSplitIntoTypesAndPatterns) {
  auto f = FilterLesen("Sounds (*.zub, *.wav)|*.zub;*.wav|MP3 Normal|*.mb3|All files|*");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].beschreibung, "Sounds (*.zub, *.wav)");
  EXPECT_EQ(f[0].muster, (Namen{"*.zub", "*.wav"}));
  EXPECT_EQ(f[1].muster, Namen{"*.mb3"});
  EXPECT_EQ(StandardEndung(f[0]), "zub");
  EXPECT_EQ(StandardEndung(f[1]), "mb3");
  EXPECT_EQ(StandardEndung(f[2]), "") << "no extension to add from \"*\"";
  EXPECT_TRUE(FilterLesen("").empty());
  auto ohne = FilterLesen("Everything");
  ASSERT_EQ(ohne.size(), 1u);
  EXPECT_TRUE(PasstZuFilter("x.anything", ohne[0])) << "a type without patterns shows every file";

  struct Fall {
    const char* name;
    const char* muster;
    bool passt;
  };
  for (const Fall& c : {Fall{"loop.wav", "*.wav", true}, Fall{"LOOP.WAV", "*.wav", true}, Fall{"loop.wav.bak", "*.wav", false},
                        Fall{"a.zub", "*.z?b", true}, Fall{".wav", "*.wav", true}, Fall{"wav", "*.wav", false},
                        Fall{"x", "*", true}, Fall{"ab", "a*b*", true}, Fall{"acb", "a*b", true}, Fall{"acbd", "a*b", false}})
    EXPECT_EQ(PasstZuMuster(c.name, c.muster), c.passt) << c.name << " ~ " << c.muster;
}

class OrdnerTest : public ::testing::Test {
 protected:
  void SetUp() override { wurzel = test::FreshHome() + "w/"; }
  void Datei(const std::string& n, const std::string& inhalt = "x") { test::WriteFile(wurzel + n, inhalt); }
  void Ordner(const std::string& n) { std::filesystem::create_directories(wurzel + n); }
  static Namen NamenVon(const std::vector<Ordnereintrag>& e) {
    Namen n;
    for (const auto& x : e) n.push_back(x.name);
    return n;
  }
  std::string wurzel;
};

TEST_F(OrdnerTest, FoldersComeFirstNamesWithoutCaseHiddenOnesAreLeftOut) {
  for (const char* n : {"b.wav", "A.wav", "c.WAV", ".hidden.wav", "Zed loop.wav", "\xE4rger.wav", "K\xC3\xA4se.wav"})
    Datei(n, "12345");
  for (const char* n : {"zz", "Loops", "beats", ".config"}) Ordner(n);
  std::filesystem::create_directory_symlink(wurzel + "Loops", wurzel + "link to loops");
  auto e = OrdnerLesen(wurzel);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(NamenVon(*e), (Namen{"beats", "link to loops", "Loops", "zz", "A.wav", "b.wav", "c.WAV",
                                 "K\xC3\xA4se.wav", "Zed loop.wav", "\xE4rger.wav"}));
  EXPECT_TRUE((*e)[1].ordner) << "a link to a folder is a folder";
  EXPECT_EQ((*e)[4].groesse, 5);
  EXPECT_EQ((*e)[7].anzeige, "K\xC3\xA4se.wav") << "UTF-8 names show as they are";
  EXPECT_EQ((*e)[9].anzeige, "\xC3\xA4rger.wav") << "other bytes show as Windows-1252";
  EXPECT_FALSE(OrdnerLesen(wurzel + "nothing/").has_value());
  if (geteuid() != 0) {
    Ordner("closed");
    ::chmod((wurzel + "closed").c_str(), 0);
    EXPECT_FALSE(OrdnerLesen(wurzel + "closed/").has_value());
    ::chmod((wurzel + "closed").c_str(), 0755);
  }
}

TEST_F(OrdnerTest, ResultTextAndTheFoldersUsedLast) {
  EXPECT_EQ(Auswahlergebnis("/home/a/loops/", {"one.wav", "two.wav"}), "/home/a/loops/\"one.wav\"two.wav");
  EXPECT_EQ(Auswahlergebnis("/home/a/loops", {"one.wav"}), "/home/a/loops/one.wav") << "one file is its path";
  EXPECT_EQ(Auswahlergebnis("/x/", {}), "");

  const std::string datei = test::FreshHome() + "config/zelo/dialogfolders.txt";
  {
    LetzteOrdner l(datei);
    l.Lesen();
    EXPECT_TRUE(l.Ordner().empty()) << "no file yet";
    for (int i = 0; i < 10; ++i) l.Merken("/m/" + std::to_string(i));
    l.Merken("/m/5/");
    EXPECT_EQ(l.Ordner().size(), LetzteOrdner::kAnzahl);
    EXPECT_EQ(l.Ordner().front(), "/m/5/");
  }
  LetzteOrdner neu(datei);  // the next run
  neu.Lesen();
  EXPECT_EQ(neu.Ordner(), (Namen{"/m/5/", "/m/9/", "/m/8/", "/m/7/", "/m/6/", "/m/4/", "/m/3/", "/m/2/"}));
}

// --- The dialogs in a window -----------------------------------------------------------------

// Steps run one after another, a few frames apart, while the dialog is open; each may push
// events or look at the dialog. A dialog still open long after its script ended is closed by
// Escape, and the test fails.
class DateidialogTest : public OrdnerTest {
 protected:
  void SetUp() override {
    OrdnerTest::SetUp();
    fenster = std::make_unique<platform::Window>(platform::WindowOptions{900, 680, true, "files"});
    ASSERT_TRUE(fenster->Ok());
    host = std::make_unique<platform::ImGuiHost>(*fenster, [this] { Schritt(); });
    d = std::make_unique<ImGuiDateidialoge>(*host);
    Datei("a.wav");
    Datei("b.wav");
    Datei("c.wav");
    Datei("song.zub");
    Datei("notes.txt");
    Ordner("Loops");
    Datei("Loops/deep.wav");
    d->SetStartFolder(wurzel);
  }
  void TearDown() override { SDL_SetModState(KMOD_NONE); }

  void Schritt() {
    ++frame;
    if (gleichDanach.second && frame == gleichDanach.first) {
      auto f = std::move(gleichDanach.second);
      gleichDanach.second = nullptr;
      f();
    }
    if (schritte.empty() && ++nachlauf > 150 && nachlauf % 20 == 0) {
      ADD_FAILURE() << "the dialog stayed open after its script";
      Druecken(SDLK_ESCAPE);
    }
    if (frame % 5 != 0 || schritte.empty()) return;
    auto s = std::move(schritte.front());
    schritte.pop_front();
    s();
  }

  static void Schicken(SDL_Event e) { SDL_PushEvent(&e); }
  static void Druecken(SDL_Keycode k) {
    for (bool runter : {true, false}) {
      SDL_Event e{};
      e.type = runter ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = runter ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = k;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
      e.key.keysym.mod = static_cast<Uint16>(SDL_GetModState());  // as the window system stamps it
      Schicken(e);
    }
  }
  // A modifier held for the following steps (its state is read when key events arrive).
  static void Halten(SDL_Keycode k, SDL_Keymod mod, bool runter) {
    SDL_SetModState(runter ? mod : KMOD_NONE);
    SDL_Event e{};
    e.type = runter ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = runter ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    e.key.keysym.mod = static_cast<Uint16>(runter ? mod : KMOD_NONE);
    Schicken(e);
  }
  static void Tippen(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, t, sizeof e.text.text);
    Schicken(e);
  }
  void Klicken(const std::string& was, int mal = 1) {
    auto z = d->Zustand().zeilen;
    auto it = z.find(was);
    if (it == z.end()) {
      ADD_FAILURE() << "nothing drawn for " << was;
      return;
    }
    const int x = static_cast<int>(it->second[0] + it->second[2] / 2), y = static_cast<int>(it->second[1] + it->second[3] / 2);
    SDL_Event bewegung{};
    bewegung.type = SDL_MOUSEMOTION;
    bewegung.motion.x = x;
    bewegung.motion.y = y;
    Schicken(bewegung);
    auto klick = [x, y](int nr) {
      for (Uint32 typ : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = typ;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = static_cast<Uint8>(nr);
        e.button.x = x;
        e.button.y = y;
        Schicken(e);
      }
    };
    klick(1);
    // A press and its release take a frame each; the second click follows right after, well
    // within the double-click time even in a slow build.
    if (mal == 2) gleichDanach = {frame + 2, [klick] { klick(2); }};
  }

  // Each item becomes a step of its own.
  void Skript(std::initializer_list<std::function<void()>> s) {
    frame = nachlauf = 0;
    schritte.assign(s.begin(), s.end());
  }
  std::function<void()> Taste(SDL_Keycode k) {
    return [k] { Druecken(k); };
  }
  std::function<void()> Text(const char* t) {
    return [t] { Tippen(t); };
  }
  std::function<void()> Klick(std::string was, int mal = 1) {
    return [this, was, mal] { Klicken(was, mal); };
  }
  // A step that lets the script go on only once `ms` milliseconds have passed since it began,
  // both on the clock and in the dialogs' own time, by which Dear ImGui tells a double click (a
  // frame counts there for at most a twentieth of a second, so on a slow machine the dialogs'
  // time runs behind the clock).
  std::function<void()> Warten(Uint32 ms, std::shared_ptr<std::pair<Uint32, double>> ende = nullptr) {
    if (!ende) ende = std::make_shared<std::pair<Uint32, double>>(0, 0.0);
    return [this, ms, ende] {
      if (ende->first == 0) *ende = {SDL_GetTicks() + ms, ImGui::GetTime() + ms / 1000.0};
      if (SDL_GetTicks() < ende->first || ImGui::GetTime() < ende->second) schritte.push_front(Warten(ms, ende));
    };
  }
  static Uint32 Doppelklickzeit() { return static_cast<Uint32>(ImGui::GetIO().MouseDoubleClickTime * 1000) + 50; }
  std::function<void()> Pruefen(std::function<void(const ImGuiDateidialoge::Einblick&)> f) {
    return [this, f] { f(d->Zustand()); };
  }

  std::unique_ptr<platform::Window> fenster;
  std::unique_ptr<platform::ImGuiHost> host;
  std::unique_ptr<ImGuiDateidialoge> d;
  std::deque<std::function<void()>> schritte;
  int frame = 0, nachlauf = 0;
  std::pair<int, std::function<void()>> gleichDanach;
};

TEST_F(DateidialogTest, KeysWalkTheFoldersAndOpenAFile) {
  Datei("Loops/.secret.zub");
  Datei("Loops/Beat.ZUB");
  std::string ordnerUnten, ordnerOben, markiertOben;
  int lesungen = 0;
  Skript({Pruefen([&](const auto& z) {
            EXPECT_EQ(z.ordner, wurzel);
            EXPECT_EQ(z.namen, (Namen{"..", "Loops", "song.zub"})) << "mixes only; folders first";
          }),
          Taste(SDLK_DOWN), Taste(SDLK_DOWN), Taste(SDLK_RETURN),  // ".." then "Loops", opened
          Pruefen([&](const auto& z) {
            ordnerUnten = z.ordner;
            EXPECT_EQ(z.namen, (Namen{"..", "Beat.ZUB"})) << "no hidden file; the type without case";
          }),
          Taste(SDLK_BACKSPACE),  // the name field is empty: up
          Pruefen([&](const auto& z) {
            ordnerOben = z.ordner;
            markiertOben = z.markiert.empty() ? "" : z.markiert.front();
            lesungen = z.ordnerLesungen;
          }),
          Taste(SDLK_DOWN), Taste(SDLK_RETURN)});
  d->DoMixLoadDlg(nullptr);
  EXPECT_EQ(ordnerUnten, wurzel + "Loops/");
  EXPECT_EQ(ordnerOben, wurzel);
  EXPECT_EQ(markiertOben, "Loops") << "coming up puts the cursor on the folder left";
  EXPECT_EQ(lesungen, 3) << "each folder read once on entering it, never a frame";
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "song.zub");
}

TEST_F(DateidialogTest, ATypedNameOrPathIsOpenedOrRefused) {
  Skript({Text("nothing.zub"), Taste(SDLK_RETURN),
          Pruefen([](const auto& z) { EXPECT_EQ(z.meldung, "There is no such file.") << "the load dialog needs a file"; }),
          Taste(SDLK_BACKSPACE),  // the name field is not empty: Backspace edits it
          Pruefen([&](const auto& z) {
            EXPECT_EQ(z.ordner, wurzel);
            EXPECT_EQ(z.namensfeld, "nothing.zu");
          }),
          [] { Halten(SDLK_LCTRL, KMOD_LCTRL, true); }, Taste(SDLK_a),  // Ctrl+A: the whole name, typed over
          [] { Halten(SDLK_LCTRL, KMOD_LCTRL, false); }, Text("Loops/"), Taste(SDLK_RETURN),  // a typed folder is opened
          Pruefen([&](const auto& z) {
            EXPECT_EQ(z.ordner, wurzel + "Loops/");
            EXPECT_EQ(z.namensfeld, "");
          }),
          Text("../SONG.zub"), Taste(SDLK_RETURN)});
  d->DoMixLoadDlg(nullptr);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "song.zub") << "a relative path, and the file's own case";
}

TEST_F(DateidialogTest, EscapeCancelsAndTheSaveFieldsStayAsTheyWereSet) {
  d->SetMixSongName("Old song");
  d->SetMixComposerName(std::string("Me\0#SKKENNUNG#:0000000", 23));
  Skript({Text("new"), Taste(SDLK_TAB), Text("typed"), Taste(SDLK_ESCAPE)});
  d->DoMixSaveDlg(nullptr);
  EXPECT_EQ(d->DLG_GetResult(), "");
  EXPECT_EQ(d->GetMixSongName(), "Old song");
  EXPECT_EQ(d->GetMixComposerName().size(), 23u) << "untouched by a cancelled dialog";
  EXPECT_FALSE(d->GetSavePlusSave());
  EXPECT_TRUE(std::filesystem::exists(wurzel + "song.zub"));
}

TEST_F(DateidialogTest, SaveGetsTheTypesExtensionTheFieldsAndTheEmbedChoice) {
  d->SetMixSongName("Old song");
  d->SetMixComposerName(std::string("Me\0#SKKENNUNG#:0000000", 23));
  Skript({Text("my song"),
          Taste(SDLK_TAB), Text("Neue W\xC3\xBCste"),  // Tab selects the song name: typed over
          Taste(SDLK_TAB), Taste(SDLK_END), Text("!"), Klick("<einbetten>"), Klick("<ok>")});
  d->DoMixSaveDlg(nullptr);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "my song.zub");
  EXPECT_EQ(d->GetMixSongName(), "Neue W\xFCste") << "UTF-8 typed, Windows-1252 kept";
  EXPECT_EQ(d->GetMixComposerName(), "Me!") << "the composer field holds the name before its marker";
  EXPECT_TRUE(d->GetSavePlusSave());
}

TEST_F(DateidialogTest, OneTabHeldThroughASlowFrameMovesOnOneField) {
  // On a busy machine the frame after a key's press may take long before its release arrives;
  // that must not count as holding the key until it repeats.
  d->SetMixSongName("Old song");
  d->SetMixComposerName("Old composer");
  Skript({Text("slow"), [] { Halten(SDLK_TAB, KMOD_NONE, true); },
          [] {
            SDL_Delay(400);  // this frame is slow, and the release comes after it
            Halten(SDLK_TAB, KMOD_NONE, false);
          },
          Text("New song"), Taste(SDLK_RETURN)});
  d->DoMixSaveDlg(nullptr);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "slow.zub");
  EXPECT_EQ(d->GetMixSongName(), "New song");
  EXPECT_EQ(d->GetMixComposerName(), "Old composer");
}

TEST_F(DateidialogTest, ReplacingAFileIsAskedFirst) {
  bool gefragt = false, nachNein = true;
  Skript({Text("song"), Taste(SDLK_RETURN),
          Pruefen([&](const auto& z) { gefragt = z.frageOffen; }),
          [] {
            Druecken(SDLK_n);
            Tippen("n");  // the key's text goes nowhere while the question is open
          },
          Pruefen([&](const auto& z) {
            nachNein = z.frageOffen;
            EXPECT_EQ(z.namensfeld, "song");
          }),
          Taste(SDLK_RETURN), Taste(SDLK_RETURN),  // asked again: Return keeps the file (No)
          Pruefen([&](const auto& z) { EXPECT_FALSE(z.frageOffen); }),
          Taste(SDLK_RETURN), Taste(SDLK_y)});
  d->DoMixSaveDlg(nullptr);
  EXPECT_TRUE(gefragt) << "song.zub exists";
  EXPECT_FALSE(nachNein);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "song.zub");
}

TEST_F(DateidialogTest, TheFileTypeFiltersTheListAndNamesTheExportsExtension) {
  d->DLG_SetKey("DLG_SE_FILEFILTER", "Wave (*.wav)|*.wav|MP3 Normal-Quality 128kbit/s|*.mb3");
  Datei("older.mb3");
  Namen vorher, nachher;
  int lesungen = 0;
  Skript({Pruefen([&](const auto& z) { vorher = z.namen; }), Klick("<typ>"), Klick("<typ 1>"),
          Pruefen([&](const auto& z) {
            nachher = z.namen;
            lesungen = z.ordnerLesungen;
          }),
          Text("mix"), Taste(SDLK_RETURN)});
  d->SetWaveExportSize(17);
  d->DoWaveExportDlg(nullptr);
  EXPECT_EQ(vorher, (Namen{"..", "Loops", "a.wav", "b.wav", "c.wav"}));
  EXPECT_EQ(nachher, (Namen{"..", "Loops", "older.mb3"}));
  EXPECT_EQ(lesungen, 1) << "a new type filters the folder as read";
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "mix.mb3") << "the quality is chosen by the extension";
}

TEST_F(DateidialogTest, TheExportAsksBeforeTheFileItWritesAndComesBackWithItsTypeAndFolder) {
  d->DLG_SetKey("DLG_SE_FILEFILTER", "Wave (*.wav)|*.wav|MP3 Normal-Quality 128kbit/s|*.mb3");
  Dialogorte orte;
  orte.exportDatei = test::FreshHome() + "config/dlgexport.inf";
  d->OrteSetzen(orte);
  // The export's rule: any three-letter ending is cut, ".mb3" writes an MP3, anything else a WAV.
  d->SetExportRegel(
      [](const std::string& g) {
        const std::string ohne = g.size() > 4 && g[g.size() - 4] == '.' ? g.substr(0, g.size() - 4) : g;
        return ohne + (g.ends_with(".mb3") ? ".mp3" : ".wav");
      },
      44100 * 4 * 60);
  Datei("walk.wav", "the user's walk");
  std::string gefragt;
  // "walk.mp3" typed with the type WAV writes walk.wav: the question names it, and No keeps it.
  Skript({Text("walk.mp3"), Taste(SDLK_RETURN), Pruefen([&](const auto& z) { gefragt = z.frageOffen ? "open" : ""; }),
          Taste(SDLK_RETURN), Pruefen([&](const auto& z) { EXPECT_FALSE(z.frageOffen) << "Return is No"; }),
          Taste(SDLK_RETURN), Taste(SDLK_y)});
  d->DoWaveExportDlg(nullptr);
  EXPECT_EQ(gefragt, "open") << "walk.wav exists";
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "walk.mp3") << "Yes gives the name as typed; the export maps it";

  // The type chosen in Loops comes back in the next dialog, which starts in Loops.
  Skript({Klick("<typ>"), Klick("<typ 1>"), Text("Loops/mix"), Taste(SDLK_RETURN)});
  d->DoWaveExportDlg(nullptr);
  ASSERT_EQ(d->DLG_GetResult(), wurzel + "Loops/mix.mb3");
  std::string ordner;
  d->SetStartFolder("");
  Skript({Pruefen([&](const auto& z) { ordner = z.ordner; }), Text("next"), Taste(SDLK_RETURN)});
  d->DoWaveExportDlg(nullptr);
  EXPECT_EQ(ordner, wurzel + "Loops/");
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "Loops/next.mb3");
}

TEST(Exportgroesse, EachTypeComesToItsOwnSize) {
  const int64_t minute = 44100 * 4 * 60;  // a minute of the song as a WAV
  struct Fall {
    const char* endung;
    int64_t erwartet;
  };
  for (Fall f : {Fall{"wav", minute + 44}, Fall{"WAV", minute + 44}, Fall{"ma3", 256000 / 8 * 60},
                 Fall{"mb3", 128000 / 8 * 60}, Fall{"mp3", 128000 / 8 * 60}, Fall{"mc3", 64000 / 8 * 60},
                 Fall{"md3", 32000 / 8 * 60}, Fall{"flac", minute * 3 / 5}, Fall{"ogg", 160000 / 8 * 60}})
    EXPECT_EQ(ExportGroesse(minute, f.endung), f.erwartet) << f.endung;
}

TEST_F(DateidialogTest, SeveralSoundsAreChosenWithCtrlAndShift) {
  std::vector<std::string> gehoert;
  d->SetVorhoerer([&](const std::string& p) { gehoert.push_back(p); });
  Namen einzeln;
  Skript({Klick("a.wav"), Klick("<hoeren>"),
          [] { Halten(SDLK_LCTRL, KMOD_LCTRL, true); }, Klick("c.wav"),
          [] { Halten(SDLK_LCTRL, KMOD_LCTRL, false); },
          Pruefen([&](const auto& z) {
            EXPECT_EQ(z.markiert, (Namen{"a.wav", "c.wav"}));
            EXPECT_EQ(z.namensfeld, "\"a.wav\" \"c.wav\"");
          }),
          Klick("<hoeren>"),  // several chosen: nothing to hear
          [] { Halten(SDLK_LSHIFT, KMOD_LSHIFT, true); }, Klick("song.zub"),
          [] { Halten(SDLK_LSHIFT, KMOD_LSHIFT, false); },
          Pruefen([&](const auto& z) { EXPECT_EQ(z.markiert, (Namen{"c.wav", "song.zub"})) << "from the last Ctrl click"; }),
          [] { Halten(SDLK_LSHIFT, KMOD_LSHIFT, true); }, Taste(SDLK_UP), Taste(SDLK_UP), Taste(SDLK_UP),
          [] { Halten(SDLK_LSHIFT, KMOD_LSHIFT, false); }, Taste(SDLK_RETURN)});
  d->DoWaveImportDlg(nullptr, 1);
  // A sound chosen alone plays at once and again by the listen button; several chosen end it,
  // and a mix file is never played.
  ASSERT_GE(gehoert.size(), 3u);
  EXPECT_EQ(gehoert[0], wurzel + "a.wav");
  EXPECT_EQ(gehoert[1], wurzel + "a.wav");
  EXPECT_EQ(gehoert[2], "");
  EXPECT_EQ(gehoert.back(), "");
  for (const std::string& g : gehoert) EXPECT_EQ(g.find("song.zub"), std::string::npos);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "\"a.wav\"b.wav\"c.wav");

  // Import flag 0 looks for one file: Ctrl adds nothing.
  Skript({Klick("a.wav"), Warten(Doppelklickzeit()), [] { Halten(SDLK_LCTRL, KMOD_LCTRL, true); }, Klick("b.wav"),
          [] { Halten(SDLK_LCTRL, KMOD_LCTRL, false); }, Klick("<ok>")});
  d->DoWaveImportDlg(nullptr, 0);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "b.wav");
}

TEST_F(DateidialogTest, DoubleClickOpensFoldersAndChoosesFiles) {
  Skript({Klick("b.wav", 2)});
  d->DoWaveImportDlg(nullptr, 1);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "b.wav");
  // Two double clicks in a row are told apart only after the double-click time.
  Skript({Klick("Loops", 2), Pruefen([&](const auto& z) { EXPECT_EQ(z.ordner, wurzel + "Loops/"); }),
          Warten(Doppelklickzeit()), Klick("deep.wav", 2)});
  d->DoWaveImportDlg(nullptr, 1);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "Loops/deep.wav");
}

TEST_F(DateidialogTest, OddNamesComeBackAsTheirBytes) {
  Ordner("Mein Ordner \xC3\xA4");
  Datei("Mein Ordner \xC3\xA4/loop \xE4 1.wav");
  Skript({Text("Mein Ordner \xC3\xA4"), Taste(SDLK_RETURN), Taste(SDLK_DOWN), Taste(SDLK_DOWN), Taste(SDLK_RETURN)});
  d->DoWaveImportDlg(nullptr, 1);
  EXPECT_EQ(d->DLG_GetResult(), wurzel + "Mein Ordner \xC3\xA4/loop \xE4 1.wav");
}

TEST_F(DateidialogTest, AFolderThatCannotBeReadKeepsTheListAsItWas) {
  Ordner("gone");
  std::string meldung, ordner;
  Skript({[this] { std::filesystem::remove(wurzel + "gone"); },  // removed while the list shows it
          Klick("gone", 2), Pruefen([&](const auto& z) {
            meldung = z.meldung;
            ordner = z.ordner;
          }),
          Taste(SDLK_ESCAPE)});
  d->DoMixLoadDlg(nullptr);
  EXPECT_EQ(meldung, "This folder cannot be read.");
  EXPECT_EQ(ordner, wurzel);

  // A start folder that is not there starts at the nearest folder above it.
  d->SetStartFolder(wurzel + "Loops/not/there/");
  Skript({Pruefen([&](const auto& z) { ordner = z.ordner; }), Taste(SDLK_ESCAPE)});
  d->DoMixLoadDlg(nullptr);
  EXPECT_EQ(ordner, wurzel + "Loops/");
}

TEST_F(DateidialogTest, AFolderOfThousandsOfFilesIsReadOnce) {
  Ordner("many");
  for (int i = 0; i < 5000; ++i) Datei("many/take " + std::to_string(i) + ".wav", "");
  int lesungen = 0;
  size_t gezeichnet = 0;
  Skript({Text("many"), Taste(SDLK_RETURN), Taste(SDLK_END), Taste(SDLK_PAGEUP), Taste(SDLK_UP),
          Pruefen([&](const auto& z) {
            lesungen = z.ordnerLesungen;
            gezeichnet = z.zeilen.size();
          }),
          Taste(SDLK_RETURN)});
  d->DoWaveImportDlg(nullptr, 1);
  EXPECT_EQ(lesungen, 2) << "the start folder and the big one, each once";
  EXPECT_LT(gezeichnet, 100u) << "only the rows in view are drawn";
  ASSERT_FALSE(d->DLG_GetResult().empty());
  EXPECT_EQ(d->DLG_GetResult().rfind(wurzel + "many/take ", 0), 0u);
}

TEST_F(DateidialogTest, ThePlacesListTheWorkingFolderAndTheFoldersUsedLast) {
  const std::string arbeit = test::FreshHome() + "zelo/";
  std::filesystem::create_directories(arbeit);
  test::WriteFile(arbeit + "work.zub", "x");
  Dialogorte orte;
  orte.arbeitsordner = arbeit;
  orte.letzteDatei = test::FreshHome() + "cfg/dialogfolders.txt";
  d->OrteSetzen(orte);
  Skript({Text("Loops/deep.wav"), Taste(SDLK_RETURN)});
  d->DoWaveImportDlg(nullptr, 1);
  ASSERT_EQ(d->DLG_GetResult(), wurzel + "Loops/deep.wav");

  bool letzteDa = false;
  Namen imArbeitsordner;
  d = std::make_unique<ImGuiDateidialoge>(*host);  // the next run reads the folders used last
  d->OrteSetzen(orte);
  Skript({Pruefen([&](const auto& z) { letzteDa = z.zeilen.count("<ort Loops>") > 0; }), Klick("<ort Zelo folder>"),
          Pruefen([&](const auto& z) { imArbeitsordner = z.namen; }), Taste(SDLK_ESCAPE)});
  d->DoMixLoadDlg(nullptr);
  EXPECT_TRUE(letzteDa);
  EXPECT_EQ(imArbeitsordner, (Namen{"..", "work.zub"}));
}

// The save dialog over the window: Zelo's dark box with the orange folder signs. With
// ZELO_TEST_SHOTS naming a folder the picture is kept there as save_dialog.png.
TEST_F(DateidialogTest, TheSaveDialogIsDrawnInTheProgramsLook) {
  for (const char* n : {"Drums", "Vocals"}) Ordner(n);
  Datei("first jam.zub");
  Dialogorte orte;
  orte.arbeitsordner = wurzel;
  orte.letzteDatei = test::FreshHome() + "cfg/dialogfolders.txt";
  d->OrteSetzen(orte);
  d->SetMixSongName("Night Drive");
  d->SetMixComposerName("Ann");
  int orange = 0, dunkel = 0;
  Skript({Text("night drive"), Warten(100), [&] {
            SDL_Renderer* r = fenster->Renderer();
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(r, &w, &h);
            SDL_Surface* bild = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(bild, nullptr);
            ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, bild->pixels, bild->pitch), 0);
            for (int y = 0; y < h; ++y)
              for (int x = 0; x < w; ++x) {
                const uint32_t p = static_cast<const uint32_t*>(bild->pixels)[y * (bild->pitch / 4) + x];
                const int rot = (p >> 16) & 255, gruen = (p >> 8) & 255, blau = p & 255;
                orange += rot > 220 && gruen > 120 && gruen < 170 && blau < 70;
                dunkel += rot < 40 && gruen < 40 && blau < 45 && x == w / 2;
              }
            if (const char* ordner = std::getenv("ZELO_TEST_SHOTS"))
              IMG_SavePNG(bild, (platform::WithSlash(ordner) + "save_dialog.png").c_str());
            SDL_FreeSurface(bild);
          },
          Taste(SDLK_ESCAPE)});
  d->DoMixSaveDlg(nullptr);
  EXPECT_GT(orange, 4 * 20) << "the folder signs of the places' folders";
  EXPECT_GT(dunkel, 200) << "the dialog's dark box down the middle";
}

}  // namespace
}  // namespace zelo::dialogs
