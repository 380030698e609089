// The platform layer's own rules: raster copies, text conversion, key and button values,
// scripted dialogs, mapped files, single instance and the engine's sorter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Input.h"
#include "platform/MappedFile.h"
#include "platform/Picture.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"
#include "platform/engine/ZeloEngine.h"
#include "tests/support/TestEnv.h"

namespace zp = zelo::platform;

namespace {

uint32_t Pixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

struct RopCase {
  zp::Rop rop;
  uint32_t dst, src;
  uint32_t expected;
};

}  // namespace

TEST(BitBlt, RasterOperationsCombinePixels) {
  const RopCase cases[] = {
      {zp::Rop::SrcCopy, 0xFF123456, 0xFFABCDEF, 0xFFABCDEF},
      {zp::Rop::SrcAnd, 0xFFF0F0F0, 0xFF0FFF00, 0xFF00F000},
      {zp::Rop::SrcPaint, 0xFF100000, 0xFF000020, 0xFF100020},
      {zp::Rop::PatAnd, 0xFFFFFFFF, 0xFF7F7F7F, 0xFF7F7F7F},
      {zp::Rop::PatAndNot, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFF00},
  };
  for (const auto& c : cases) {
    SDL_Surface* dst = zp::NewSurface(4, 4);
    SDL_Surface* src = zp::NewSurface(4, 4);
    zp::FillRect(dst, {0, 0, 4, 4}, c.dst);
    zp::FillRect(src, {0, 0, 4, 4}, c.src);
    zp::BitBlt(dst, 1, 1, 2, 2, src, 0, 0, c.rop, src);
    EXPECT_EQ(Pixel(dst, 1, 1), c.expected) << static_cast<int>(c.rop);
    EXPECT_EQ(Pixel(dst, 0, 0), c.dst) << "outside the rectangle stays";
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
  }
}

TEST(BitBlt, ClipsAgainstBothSurfaces) {
  SDL_Surface* dst = zp::NewSurface(4, 4);
  SDL_Surface* src = zp::NewSurface(2, 2);
  zp::FillRect(src, {0, 0, 2, 2}, 0xFFFFFFFF);
  zp::BitBlt(dst, -1, 3, 10, 10, src, 0, 0, zp::Rop::SrcCopy);  // partly outside both
  EXPECT_EQ(Pixel(dst, 0, 3), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(dst, 1, 3), 0xFF000000u) << "source is only two pixels wide; one lies left of the target";
  zp::BitBlt(dst, 0, 0, 4, 4, src, 5, 5, zp::Rop::SrcCopy);  // source rectangle outside: nothing
  EXPECT_EQ(Pixel(dst, 0, 0), 0xFF000000u);
  SDL_FreeSurface(dst);
  SDL_FreeSurface(src);
}

TEST(DirtyRegion, KeepsFarChangesApartAndJoinsTouchingOnes) {
  zp::DirtyRegion d;
  d.Add({10, 10, 1, 400});   // a playhead strip
  d.Add({900, 5, 80, 12});   // the time display
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d.Area(), 400 + 80 * 12);
  d.Add({11, 10, 1, 400});   // the next strip touches the first
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d.Area(), 800 + 80 * 12);
  // More rectangles than it holds: the fewest pixels are added, and every one stays covered.
  for (int i = 0; i < 20; ++i) d.Add({100 + 40 * i, 600, 10, 10});
  EXPECT_LE(d.Count(), zp::DirtyRegion::kMax);
  for (int i = 0; i < 20; ++i) {
    bool bedeckt = false;
    for (int k = 0; k < d.Count(); ++k) bedeckt = bedeckt || d[k].Contains(100 + 40 * i, 600);
    EXPECT_TRUE(bedeckt) << i;
  }
  EXPECT_LT(d.Area(), 1000 * 20);
}

// The window shows a change once, at most once per display frame, and a dialog drawn over it
// (which leaves its clip rectangle behind on the frame) does not keep later changes away.
TEST(Window, PresentsWhatChangedOnceAndNotThroughADialogsClip) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  {
    zp::Window w(zp::WindowOptions{200, 100, true, "present"});
    ASSERT_TRUE(w.Ok());
    auto pixel = [&](int x, int y) {
      return static_cast<const uint32_t*>(w.Frame()->pixels)[y * w.Frame()->pitch / 4 + x] & 0xFFFFFFu;
    };
    auto naechsterFrame = [&] { SDL_Delay(w.FrameMs() + 1); };
    w.Present();
    const uint64_t erste = w.Presents();
    naechsterFrame();
    w.Present();
    EXPECT_EQ(w.Presents(), erste) << "nothing changed";

    zp::FillRect(w.Back(), {10, 10, 20, 20}, 0xFF00FF00u);
    w.Invalidate({10, 10, 20, 20});
    naechsterFrame();
    w.Present();
    EXPECT_EQ(pixel(15, 15), 0x00FF00u);
    EXPECT_EQ(w.PresentedPixels() - 200 * 100, 400u);
    zp::FillRect(w.Back(), {10, 10, 20, 20}, 0xFF0000FFu);
    w.Invalidate({10, 10, 20, 20});
    w.Present();  // within the same frame: waits
    EXPECT_TRUE(w.PresentPending());
    naechsterFrame();
    w.Present();
    EXPECT_FALSE(w.PresentPending());
    EXPECT_EQ(pixel(15, 15), 0x0000FFu);

    w.overlayDraw = [](SDL_Renderer* r) {
      SDL_Rect clip{100, 50, 20, 20};
      SDL_RenderSetClipRect(r, &clip);
      SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
      SDL_RenderFillRect(r, nullptr);
    };
    w.overlayBounds = {100, 50, 20, 20};
    naechsterFrame();
    w.Present();
    EXPECT_EQ(pixel(110, 60), 0xFF0000u);
    w.overlayDraw = nullptr;
    EXPECT_TRUE(w.PresentPending()) << "the dialog's picture must go";
    zp::FillRect(w.Back(), {10, 10, 20, 20}, 0xFFFFFFFFu);
    w.Invalidate({10, 10, 20, 20});
    naechsterFrame();
    w.Present();
    EXPECT_EQ(pixel(15, 15), 0xFFFFFFu) << "outside the dialog's last clip";
    EXPECT_EQ(pixel(110, 60), 0x000000u) << "the window's own picture back where the dialog was";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Text, AnsiAndUtf8RoundTrip) {
  std::string ansi = "Gr\xFC\xDF" "e \x80 \x93zitat\x94";
  std::string utf8 = zp::Utf8FromAnsi(ansi);
  EXPECT_EQ(utf8, "Grüße € “zitat”");
  EXPECT_EQ(zp::AnsiFromUtf8(utf8), ansi);
  EXPECT_EQ(zp::AnsiFromUtf8("日"), "?");
}

TEST(Input, KeysButtonsAndShiftHaveTheProgramsValues) {
  auto key = [](SDL_Keycode k, Uint16 mod = 0) {
    SDL_Keysym s{};
    s.sym = k;
    s.mod = mod;
    return s;
  };
  EXPECT_EQ(zp::VbKeyCode(key(SDLK_ESCAPE)), 27);
  EXPECT_EQ(zp::VbKeyCode(key(SDLK_SPACE)), 32);
  EXPECT_EQ(zp::VbKeyCode(key(SDLK_F4)), 115);
  EXPECT_EQ(zp::VbKeyCode(key(SDLK_c)), 'C');
  EXPECT_EQ(zp::VbKeyCode(key(SDLK_KP_5)), zp::vbKeyClear) << "keypad 5 without Num Lock";
  EXPECT_EQ(zp::VbKeyCode(key(SDLK_KP_5, KMOD_NUM)), 101);
  EXPECT_EQ(zp::ShiftState(KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT), 7);
  EXPECT_EQ(zp::ButtonValue(SDL_BUTTON_LEFT), 1);
  EXPECT_EQ(zp::ButtonValue(SDL_BUTTON_RIGHT), 2);
  EXPECT_EQ(zp::ButtonValue(SDL_BUTTON_MIDDLE), 4);
  SDL_KeyboardEvent ctrlC{};
  ctrlC.keysym = key(SDLK_c, KMOD_LCTRL);
  EXPECT_EQ(zp::KeyPressChar(ctrlC), 3);
}

TEST(Input, AModifierLetGoRightAfterAButtonStillCountsForIt) {
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  auto taste = [](Uint32 typ, SDL_Scancode code, Uint16 modDanach) {
    SDL_Event e{};
    e.type = typ;
    e.key.state = typ == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = modDanach;
    SDL_PushEvent(&e);
  };
  // Nothing waiting: SDL's state as it is.
  SDL_SetModState(KMOD_LSHIFT);
  EXPECT_EQ(zp::ModsBeimEreignis(), KMOD_LSHIFT);
  // Ctrl was let go after the button, and SDL already read it: it still counts for the button.
  SDL_SetModState(KMOD_NONE);
  taste(SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_NONE);
  EXPECT_EQ(zp::ShiftState(zp::ModsBeimEreignis()), zp::kCtrl);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Shift pressed after the button does not count for it; an ordinary key changes nothing.
  SDL_SetModState(KMOD_LSHIFT);
  taste(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE);
  taste(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
  EXPECT_EQ(zp::ModsBeimEreignis(), KMOD_NONE);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_SetModState(KMOD_NONE);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(ScriptedDialogs, AnswersInOrderThenTakesTheDefault) {
  zp::ScriptedDialogs d;
  d.QueueAnswer(zp::Answer::No);
  zp::MessageRequest q{"Quit?", "Zelo", zp::Buttons::YesNo, zp::Icon::Question, 2};
  EXPECT_EQ(d.MessageBox(q), zp::Answer::No);
  EXPECT_EQ(d.MessageBox(q), zp::Answer::No) << "second button is the default";
  q.defaultButton = 1;
  EXPECT_EQ(d.MessageBox(q), zp::Answer::Yes);
  zp::MenuItem laden;
  laden.id = 1;
  laden.text = "Load";
  EXPECT_EQ(d.PopupMenu({laden}, 0, 0), 0);
  ASSERT_EQ(d.Shown().size(), 4u);
  EXPECT_EQ(d.Shown()[0].message.prompt, "Quit?");
}

TEST(FileExcerpt, CutsLongTextsAndReplacesWhatIsNoCharacter) {
  struct Fall {
    std::string text, erwartet;
  } const faelle[] = {
      {"B_INFO", "B_INFO"},
      {std::string(40, 'x'), std::string(40, 'x')},
      {std::string(41, 'x'), std::string(37, 'x') + "..."},
      {"\x01\x1b[2J\x7f", "??[2J?"},
      {std::string("a\0b", 3), "a?b"},
      {"\x81\x8d\x8f\x90\x9d", "?????"},  // the bytes Windows-1252 gives no character
      {"M\xfcller \x80", "M\xfcller \x80"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(zp::FileExcerpt(f.text), f.erwartet) << f.text;
}

TEST(DamageReport, ShowsAFewFaultsOverAllFilesAndOneClosingMessage) {
  zp::ScriptedDialogs d;
  {
    zp::DamageReport bericht(d);
    {
      zp::FileDamage seiten(bericht, "seiten", "page file");
      for (int i = 0; i < 4; ++i) seiten.Fault("entry " + std::to_string(i));
    }
    {
      // The same file read again: its faults shown before stay quiet, and the worse reading counts.
      zp::FileDamage seiten(bericht, "seiten", "page file");
      for (int i = 0; i < 3; ++i) seiten.Fault("entry " + std::to_string(i));
    }
    zp::FileDamage pkonst(bericht, "pkonst", "element table");
    for (int i = 0; i < 100; ++i) pkonst.Fault("line " + std::to_string(i));
  }
  ASSERT_EQ(d.Shown().size(), 6u);
  for (const auto& s : d.Shown()) EXPECT_EQ(s.message.icon, zp::Icon::Exclamation);
  EXPECT_EQ(d.Shown()[0].message.title, "Zelo - damaged page file \"seiten\"");
  EXPECT_EQ(d.Shown()[0].message.prompt, "entry 0");
  EXPECT_EQ(d.Shown()[4].message.title, "Zelo - damaged element table \"pkonst\"");
  EXPECT_EQ(d.Shown()[4].message.prompt, "line 0");
  EXPECT_EQ(d.Shown()[5].message.title, "Zelo");
  EXPECT_EQ(d.Shown()[5].message.prompt,
            "Some of Zelo's files are damaged: the page file \"seiten\" (4 entries could not be read); the element "
            "table \"pkonst\" (100 entries could not be read). Reinstall Zelo (run its setup again) to repair them. "
            "Zelo goes on with what it could read.");

  zp::ScriptedDialogs still;
  { zp::DamageReport bericht(still); }
  EXPECT_TRUE(still.Shown().empty()) << "sound files are read without a word";
}

TEST(SafeSave, AStreamedSaveReplacesTheFileOnlyWhenComplete) {
  const std::string ordner = zelo::test::FreshHome() + "save/";
  const std::string ziel = ordner + "song.mix";
  zelo::test::WriteFile(ziel, "old");
  auto andere = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(ordner))
      n += e.path().filename() != "song.mix" && e.path().filename() != "song.mix.bak";
    return n;
  };
  // Abandoned after two pieces: the old file and nothing else.
  EXPECT_FALSE(zp::WriteFileSafelyStreamed(ziel, zp::KeepBackup::Yes, [](zp::ByteSink& s) {
    return s.Write("new ") && s.Write("bytes") && false;
  }));
  EXPECT_EQ(zelo::test::ReadFile(ziel), "old");
  EXPECT_EQ(andere(), 0);
  EXPECT_TRUE(zp::WriteFileSafelyStreamed(ziel, zp::KeepBackup::Yes, [](zp::ByteSink& s) {
    return s.Write("new ") && s.Write("bytes");
  }));
  EXPECT_EQ(zelo::test::ReadFile(ziel), "new bytes");
  EXPECT_EQ(zelo::test::ReadFile(ziel + ".bak"), "old");
  EXPECT_EQ(andere(), 0);
  // A folder that does not exist: nothing is written and the save says so.
  EXPECT_FALSE(zp::WriteFileSafelyStreamed(ordner + "no/such.mix", zp::KeepBackup::No,
                                           [](zp::ByteSink& s) { return s.Write("x"); }));
}

// Saves killed at any moment: the file is always whole, and once a backup exists one always
// does (the old or the new), never neither.
TEST(SafeSave, AKillAtAnyStepKeepsTheFileAndABackup) {
  const std::string ordner = zelo::test::FreshHome() + "kill/";
  const std::string ziel = ordner + "song.mix";
  std::filesystem::create_directories(ordner);
  const std::string inhalt(200000, 'x');
  ASSERT_TRUE(zp::WriteFileSafely(ziel, inhalt, zp::KeepBackup::Yes));
  ASSERT_TRUE(zp::WriteFileSafely(ziel, inhalt, zp::KeepBackup::Yes));
  for (int i = 0; i < 40; ++i) {
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      for (;;) zp::WriteFileSafely(ziel, inhalt, zp::KeepBackup::Yes);
    }
    usleep(static_cast<useconds_t>(2000 + (i * 7919) % 20000));
    kill(kind, SIGKILL);
    int status = 0;
    waitpid(kind, &status, 0);
    EXPECT_EQ(zelo::test::ReadFile(ziel), inhalt) << "kill " << i;
    EXPECT_EQ(zelo::test::ReadFile(ziel + ".bak"), inhalt) << "kill " << i << ": the backup is gone";
  }
  // What the killed saves were writing is removed by the next start's sweep, and only that: a
  // user's files that look alike stay, and so does a file a running process is writing.
  const std::vector<std::string> eigene = {"song.mix", "song.mix.bak", "notes.zelo-1-x", ".hidden", ".a.zelo-12x-b",
                                           ".zelo-export-abc-1.wav", ("." + std::string("mine.zelo-") + "-1")};
  for (const std::string& n : eigene)
    if (!std::filesystem::exists(ordner + n)) zelo::test::WriteFile(ordner + n, "user");
  const std::string laufend = zp::WorkingNameBeside(ordner + "live.mix", "abc");
  zelo::test::WriteFile(laufend, "being written");
  zelo::test::WriteFile(ordner + ".zelo-export-999999999-3.wav", "an export's WAV of an ended run");
  std::filesystem::create_directories(ordner + ".dir.zelo-999999999-x");
  zp::RemoveLeftovers(ordner);
  std::vector<std::string> danach;
  for (const auto& e : std::filesystem::directory_iterator(ordner)) danach.push_back(e.path().filename().string());
  std::sort(danach.begin(), danach.end());
  std::vector<std::string> erwartet = eigene;
  erwartet.push_back(std::filesystem::path(laufend).filename().string());
  erwartet.push_back(".dir.zelo-999999999-x");
  std::sort(erwartet.begin(), erwartet.end());
  EXPECT_EQ(danach, erwartet);
}

// Each way a save can fail has its own cause, and a full disk says how much more it needs.
TEST(SafeSave, AFailedSaveNamesItsCause) {
  const std::string ordner = zelo::test::FreshHome() + "causes/";
  std::filesystem::create_directories(ordner);
  EXPECT_TRUE(zp::WriteFileSafely(ordner + "ok.mix", "x"));
  EXPECT_EQ(zp::LastWriteProblem().fault, zp::WriteFault::None);
  EXPECT_FALSE(zp::WriteFileSafely(ordner + "no/such.mix", "x"));
  EXPECT_EQ(zp::LastWriteProblem().fault, zp::WriteFault::NoFolder);
  std::filesystem::create_directories(ordner + "taken.mix/");
  EXPECT_FALSE(zp::WriteFileSafely(ordner + "taken.mix", "x"));
  EXPECT_EQ(zp::LastWriteProblem().fault, zp::WriteFault::Other) << "a folder in the file's place";
  // A sink wrapped around the file's that finds the disk full (as the program's test hull does).
  EXPECT_FALSE(zp::WriteFileSafelyStreamed(ordner + "full.mix", zp::KeepBackup::No, [&](zp::ByteSink& s) {
    if (!s.Write("first kB")) return false;
    errno = ENOSPC;
    return false;
  }));
  EXPECT_EQ(zp::LastWriteProblem().fault, zp::WriteFault::DiskFull);
  EXPECT_GE(zp::LastWriteProblem().missingBytes, 1);
  // A real disk of 1 MB, in a mount space of the test's own (skipped where none can be made):
  // a 3 MB save fails as a full disk that lacks about the 2 MB it could not hold.
  const pid_t kind = fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    const std::string platte = ordner + "disk/";
    std::filesystem::create_directories(platte);
    if (unshare(CLONE_NEWNS | (geteuid() == 0 ? 0 : CLONE_NEWUSER)) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", platte.c_str(), "tmpfs", 0, "size=1m") != 0)
      _exit(77);
    const std::string stueck(65536, 'm');
    const bool ok = zp::WriteFileSafelyStreamed(platte + "big.mix", zp::KeepBackup::No, [&](zp::ByteSink& s) {
      for (int i = 0; i < 48; ++i)
        if (!s.Write(stueck)) return false;
      return true;
    });
    const zp::WriteProblem p = zp::LastWriteProblem();
    const int64_t mb = p.missingBytes >> 20;
    int rest = 0;
    for (const auto& e : std::filesystem::directory_iterator(platte)) rest += e.path().filename() != "";
    _exit(!ok && p.fault == zp::WriteFault::DiskFull && mb >= 1 && mb <= 2 && rest == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) != 77) {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save into a full disk of 1 MB: the cause or the size it lacks is wrong";
  }

  struct Fall {
    int err;
    zp::WriteFault fault;
  };
  for (Fall f : {Fall{ENOSPC, zp::WriteFault::DiskFull}, Fall{EDQUOT, zp::WriteFault::DiskFull},
                 Fall{EFBIG, zp::WriteFault::DiskFull}, Fall{EACCES, zp::WriteFault::NoPermission},
                 Fall{EROFS, zp::WriteFault::NoPermission}, Fall{ENOENT, zp::WriteFault::NoFolder},
                 Fall{EIO, zp::WriteFault::Other}})
    EXPECT_EQ(zp::WriteFaultOf(f.err), f.fault) << f.err;
  // Told afterwards from the folder: gone, or without the room.
  EXPECT_EQ(zp::WriteProblemAt(ordner + "gone/x.wav", 10).fault, zp::WriteFault::NoFolder);
  const zp::WriteProblem voll = zp::WriteProblemAt(ordner + "x.wav", int64_t{1} << 60);
  EXPECT_EQ(voll.fault, zp::WriteFault::DiskFull);
  EXPECT_GT(voll.missingBytes, int64_t{1} << 59);
  EXPECT_EQ(zp::WriteProblemAt(ordner + "x.wav", 10).fault, zp::WriteFault::Other);
}

TEST(MappedFile, ReadsWritesAndGrows) {
  std::string path = zelo::test::FreshHome() + "cache";
  zp::MappedFile f;
  ASSERT_TRUE(f.Open(path, zp::MapMode::ReadWrite));
  EXPECT_EQ(f.Size(), 0);
  ASSERT_TRUE(f.Resize(16));
  EXPECT_EQ(f.Write("abcd", 4, 8), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.Data()) + 8, 4), "abcd");
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 8, 12), 4) << "a read stops at the end of the file";
  EXPECT_EQ(f.Read(buf, 8, 16), 0);
  EXPECT_EQ(f.Read(buf, 8, -1), 0);
  EXPECT_EQ(f.Write("xy", 2, 20), 2);
  EXPECT_EQ(f.Size(), 22);
  zp::MappedFile ro;
  EXPECT_FALSE(ro.Open(path + ".missing", zp::MapMode::ReadOnly));
  ASSERT_TRUE(ro.Open(path, zp::MapMode::ReadOnly));
  EXPECT_EQ(ro.Write("z", 1, 0), 0) << "read-only files take no writes";
}

TEST(Reading, RefusesWhatIsNotARegularFileWithoutWaitingAndKeepsToItsLimit) {
  // A FIFO named where a file belongs: nobody writes into it, so an open for reading that
  // waited would wait for ever (the test's time-out would end it).
  const std::string home = zelo::test::FreshHome();
  const std::string fifo = home + "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(zp::OpenForReading(fifo), -1);
  EXPECT_FALSE(zp::ReadWholeFile(fifo));
  EXPECT_FALSE(zp::ReadLines(fifo));
  EXPECT_FALSE(zp::CopyFileSafely(fifo, home + "copy"));
  zp::MappedFile m;
  EXPECT_FALSE(m.Open(fifo, zp::MapMode::ReadOnly));
  EXPECT_FALSE(zp::ReadWholeFile(home));  // a folder
  EXPECT_FALSE(zp::ReadWholeFile("/dev/zero")) << "a device never ends; it is not read";

  const std::string datei = home + "text";
  ASSERT_TRUE(zp::WriteFileSafely(datei, std::string(100, 'x')));
  EXPECT_EQ(zp::ReadWholeFile(datei, 100).value_or(""), std::string(100, 'x'));
  EXPECT_FALSE(zp::ReadWholeFile(datei, 99)) << "larger than its kind allows";
}

// Headers the picture reader meets: the kinds the program's files are, and headers that
// declare more than any page could need (the decoder would allocate what they say).
std::string Png(uint32_t w, uint32_t h) {
  std::string d = "\x89PNG\r\n\x1a\n";
  d += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int b = 3; b >= 0; --b) d += static_cast<char>((v >> (8 * b)) & 0xFF);
  return d + std::string(13, '\0');
}
std::string Le32(int64_t v) {
  std::string d;
  for (int b = 0; b < 4; ++b) d += static_cast<char>((static_cast<uint64_t>(v) >> (8 * b)) & 0xFF);
  return d;
}
std::string Bmp(int32_t w, int32_t h) { return "BM" + std::string(12, '\0') + Le32(40) + Le32(w) + Le32(h) + std::string(28, '\0'); }
// A cursor whose one image is a bitmap header of its own (its height counts colour and mask).
std::string Cur(int32_t w, int32_t h) {
  std::string d("\0\0\2\0\1\0", 6);
  d += std::string("\x20\x20\0\0\0\0\0\0", 8) + Le32(40) + Le32(22);
  return d + Le32(40) + Le32(w) + Le32(2 * h) + std::string(28, '\0');
}

TEST(Picture, HeadersDeclaringTooMuchAreRefusedBeforeDecoding) {
  struct Fall {
    std::string daten;
    int breite, hoehe;  // 0: refused
  } faelle[] = {
      {Png(640, 480), 640, 480},
      {Png(100000, 10), 0, 0},
      {Png(8192, 8192), 0, 0},  // each side allowed, too many pixels
      {Png(640, 480).substr(0, 20), 0, 0},
      {Bmp(32, -16), 32, 16},  // top-down rows
      {Bmp(32, 0), 0, 0},
      {Bmp(-32, 16), 0, 0},
      {Cur(32, 32), 32, 32},
      {Cur(40000, 40000), 0, 0},  // the directory says 32x32, the image inside says more
      {"GIF89a\x10\0\x10\0", 0, 0},  // not a kind the program's pictures are
      {"", 0, 0},
  };
  for (const auto& f : faelle) {
    const auto g = zp::PictureHeaderSize(reinterpret_cast<const uint8_t*>(f.daten.data()), f.daten.size());
    EXPECT_EQ(g ? g->width : 0, f.breite) << testing::PrintToString(f.daten);
    EXPECT_EQ(g ? g->height : 0, f.hoehe) << testing::PrintToString(f.daten);
  }
}

TEST(Picture, LoadsAWrittenPictureAndNeverWaitsOnAPipe) {
  const std::string home = zelo::test::FreshHome();
  SDL_Surface* bild = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(bild, nullptr);
  ASSERT_EQ(SDL_SaveBMP(bild, (home + "bild").c_str()), 0);
  SDL_FreeSurface(bild);
  SDL_Surface* geladen = zp::LoadPicture(home + "bild");
  ASSERT_NE(geladen, nullptr);
  EXPECT_EQ(geladen->w, 7);
  EXPECT_EQ(geladen->h, 5);
  EXPECT_EQ(geladen->format->format, SDL_PIXELFORMAT_ARGB8888);
  SDL_FreeSurface(geladen);
  ASSERT_EQ(::mkfifo((home + "pipe").c_str(), 0600), 0);
  EXPECT_EQ(zp::LoadPicture(home + "pipe"), nullptr);
  EXPECT_EQ(zp::LoadPicture(home + "fehlt"), nullptr);
  // A PNG whose chunk runs past the end of the data: read on past it, the decoder looped for ever.
  const std::string abgeschnitten("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x20\x00\x00\x00\x20\x08\x06\x00\x00\x00\x73\x7a\x7a\xf4\x00\x00\x00\xde\x62\x4b\x47\x44\x00\xff\x00\xff\x00\x00\x00\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\x0a\x01\x00\x00\x01\x00\x00\x00\xfe\xff\x01\x00\xff\x40\x01\x00\x00\x00\xef\x06\x10\x20\x00\x01\x47\x01\xa0\x88\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 101);
  EXPECT_EQ(zp::DecodePicture(reinterpret_cast<const uint8_t*>(abgeschnitten.data()), abgeschnitten.size()), nullptr);
}

TEST(SingleInstance, SecondStartAsksTheFirstToTheFront) {
  std::string folder = zelo::test::FreshHome();
  zp::SingleInstance first(folder);
  ASSERT_TRUE(first.First());
  EXPECT_FALSE(first.FrontRequested());
  {
    zp::SingleInstance second(folder);
    EXPECT_FALSE(second.First());
    EXPECT_TRUE(second.AskFirstToFront());
  }
  EXPECT_TRUE(first.FrontRequested());
}

TEST(EngineSorter, SortsStablyInBothOrdersAndReadsOutAfterInit) {
  zp::EngineOptions o;
  o.device = zp::AudioDevice::Manual;
  zp::ZeloEngine e(o);
  auto sorted = [&](bool second, std::vector<std::string> keys) {
    e.ASortInit();
    for (auto& k : keys) e.ASortIn(k);
    second ? e.ASortStart2() : e.ASortStart();
    e.ASortInit();  // the callers reset the read-out before taking the order
    std::vector<int> out;
    for (int i; (i = e.ASortOut()) >= 0;) out.push_back(i);
    return out;
  };
  EXPECT_EQ(sorted(false, {"beat", "Alpha", "alpha", "Loop 10", "Loop 9"}), (std::vector<int>{1, 2, 0, 3, 4}));
  EXPECT_EQ(sorted(true, {"Loop 10", "loop 9", "Loop 09b", "Bass"}), (std::vector<int>{3, 1, 2, 0}));
  EXPECT_EQ(sorted(false, {}), std::vector<int>{});
}

TEST(Engine, FreeSpaceOfAFolderThatDoesNotExistYet) {
  zp::EngineOptions o;
  o.device = zp::AudioDevice::Manual;
  zp::ZeloEngine e(o);
  int64_t home = e.AGetFree(zelo::test::FreshHome());
  EXPECT_GT(home, 0);
  EXPECT_EQ(e.AGetFree(zelo::test::FreshHome() + "not/yet/made/"), home);
}
