// The render from the terminal: wrong arguments and missing files end with their exit codes
// before anything starts; the stems of the demo song, each track rendered alone, add up to the
// song rendered whole.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Rendern.h"
#include "tests/support/TestEnv.h"

namespace zelo::app {
namespace {

namespace fs = std::filesystem;

std::vector<int16_t> Lesen(const std::string& pfad) {
  SF_INFO info{};
  SNDFILE* f = sf_open(pfad.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<int16_t> pcm(static_cast<size_t>(info.frames * info.channels));
  sf_read_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  sf_close(f);
  return pcm;
}

std::string Demo() { return zelo::test::MediumDataFolder() + "../demo/demo.zub"; }

TEST(Rendern, WrongArgumentsAndMissingFilesEndWithTheirCodes) {
  const std::string ordner = zelo::test::FreshHome();
  const std::string mix = ordner + "song.zub";
  zelo::test::WriteFile(mix, "no mix at all");
  struct Fall {
    std::vector<std::string> argumente;
    int code;
  } faelle[] = {
      {{}, 2},
      {{mix}, 2},
      {{mix, ordner + "a.wav", ordner + "b.wav"}, 2},
      {{mix, ordner + "a.txt"}, 2},
      {{mix, ordner + "a.wav", "--tempo", "119"}, 2},
      {{mix, ordner + "a.wav", "--tempo", "140x"}, 2},
      {{mix, ordner + "a.wav", "--track", "0"}, 2},
      {{mix, ordner + "a.wav", "--track", "17"}, 2},
      {{ordner + "missing.zub", ordner + "a.wav"}, 1},
      {{mix, ordner + "no/such/folder/a.wav"}, 1},
      {{mix, ordner + "a.wav"}, 1},  // not a mix file
  };
  for (const auto& f : faelle) {
    std::string text;
    for (const auto& a : f.argumente) text += " " + a;
    EXPECT_EQ(Rendern(zelo::test::MediumDataFolder(), f.argumente), f.code) << text;
  }
  EXPECT_FALSE(fs::exists(ordner + "a.wav"));
}

TEST(Rendern, TheStemsOfTheDemoSongAddUpToTheSong) {
  if (!fs::exists(Demo())) GTEST_SKIP() << "the kit is built without the demo song";
  const std::string ordner = zelo::test::FreshHome();
  ASSERT_EQ(Rendern(zelo::test::MediumDataFolder(), {Demo(), ordner + "song.wav"}), 0);
  const std::vector<int16_t> song = Lesen(ordner + "song.wav");
  ASSERT_GT(song.size(), 44100u * 2 * 60);
  std::vector<int32_t> summe(song.size());
  int stumm = 0;
  for (int spur = 1; spur <= 16; ++spur) {
    const std::string stem = ordner + "stem" + std::to_string(spur) + ".wav";
    ASSERT_EQ(Rendern(zelo::test::MediumDataFolder(), {Demo(), stem, "--track", std::to_string(spur)}), 0);
    const std::vector<int16_t> pcm = Lesen(stem);
    ASSERT_EQ(pcm.size(), song.size()) << "track " << spur << " keeps the song's length";
    bool leise = true;
    for (size_t i = 0; i < pcm.size(); ++i) {
      summe[i] += pcm[i];
      leise = leise && pcm[i] == 0;
    }
    stumm += leise;
    fs::remove(stem);
  }
  EXPECT_GT(stumm, 0) << "the demo leaves tracks empty, and their stems are silent from the first frame";
  EXPECT_LT(stumm, 15);
  int abweichung = 0;
  for (size_t i = 0; i < song.size(); ++i) abweichung = std::max(abweichung, std::abs(summe[i] - song[i]));
  // Each stem is rounded to 16 bits on its own.
  EXPECT_LE(abweichung, 16);
}

// A damaged mix whose entries lie beyond what the song's length says once kept the render
// printing 100 % for ever. Each case renders in a child process that must end within its
// deadline, with 0 (the song as read) or 1 (refused), and leave no part of a file behind.
TEST(Rendern, EveryDamagedMixEndsItsRender) {
  if (!fs::exists(Demo())) GTEST_SKIP() << "the kit is built without the demo song";
  const std::string ordner = zelo::test::FreshHome();
  const std::string demo = [] {
    std::ifstream f(Demo(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  struct Fall {
    const char* was;
    size_t stelle;
    int breite;  ///< bytes written at the place: 2 or 4, little-endian; 0 cuts the file there
    int64_t wert;
  };
  const Fall faelle[] = {
      {"the song name's length -40", 42, 2, -40},
      {"track 1's entry count 57", 466, 4, 57},
      {"track 1's entry count -1", 466, 4, -1},
      {"track 1's entry count huge", 466, 4, 0x7FFFFFFF},
      {"the song name's length huge", 42, 2, 0x7FFF},
      {"cut after track 1's count", 470, 0, 0},
      {"track 5's last entry cut to less than nothing", 1167, 4, 1 << 20},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    std::string bytes = demo;
    ASSERT_GT(bytes.size(), f.stelle + 4);
    if (f.breite == 0) bytes.resize(f.stelle);
    for (int i = 0; i < f.breite; ++i) bytes[f.stelle + static_cast<size_t>(i)] = static_cast<char>((f.wert >> (8 * i)) & 0xFF);
    const std::string mix = ordner + "damaged.zub", aus = ordner + "damaged.wav";
    zelo::test::WriteFile(mix, bytes);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) _exit(Rendern(zelo::test::MediumDataFolder(), {mix, aus}));
    int status = 0;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    pid_t fertig = 0;
    while ((fertig = waitpid(kind, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < ende)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (fertig == 0) {
      kill(kind, SIGKILL);
      waitpid(kind, &status, 0);
      ADD_FAILURE() << "the render did not end within two minutes";
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the render crashed (signal " << WTERMSIG(status) << ")";
    EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) << "exit " << WEXITSTATUS(status);
    for (const auto& e : fs::directory_iterator(fs::path(aus).parent_path()))
      EXPECT_EQ(e.path().filename().string().find(".zelo-"), std::string::npos) << e.path() << " is left";
    fs::remove(aus);
  }
}

// An MP3 render onto a disk that fills on the way: the space check before the render passes
// (the song's WAV fits), the WAV and the MP3 beside it do not, and the failure is told as a full
// disk with the megabytes it lacks, not as a stopped export. The disk is a 27 MB tmpfs in a
// mount space of the child's own (skipped where none can be made).
TEST(Rendern, ACodedRenderOntoAFullDiskSaysTheDiskIsFull) {
  if (!fs::exists(Demo())) GTEST_SKIP() << "the kit is built without the demo song";
  const std::string ordner = zelo::test::FreshHome() + "voll/";
  fs::create_directories(ordner);
  const std::string meldungen = zelo::test::FreshHome() + "stderr.txt";
  const pid_t kind = fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    if (unshare(CLONE_NEWNS | (geteuid() == 0 ? 0 : CLONE_NEWUSER)) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", ordner.c_str(), "tmpfs", 0, "size=27m") != 0)
      _exit(77);
    const int fd = ::open(meldungen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    const int code = Rendern(zelo::test::MediumDataFolder(), {Demo(), ordner + "song.mp3"});
    int rest = 0;
    for (const auto& e : fs::directory_iterator(ordner)) rest += !e.path().empty();
    _exit(code == 1 && rest == 0 ? 0 : 10 + code);
  }
  int status = 0;
  waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount space of its own here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "exit 1 and nothing left on the full disk";
  const std::string text = zelo::test::ReadFile(meldungen);
  EXPECT_NE(text.find("The disk is full"), std::string::npos) << text;
  EXPECT_NE(text.find("MB more are needed"), std::string::npos) << text;
}

}  // namespace
}  // namespace zelo::app
