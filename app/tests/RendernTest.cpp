// The render from the terminal: wrong arguments and missing files end with their exit codes
// before anything starts; the stems of the demo song, each track rendered alone, add up to the
// song rendered whole.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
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

}  // namespace
}  // namespace zelo::app
