// A save killed at any moment never leaves the mix missing or damaged.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "arrangement/Mixdatei.h"
#include "platform/Files.h"
#include "tests/support/TestEnv.h"

namespace zelo::arrangement {
namespace {

/// Starts the save loop; returns its pid once it reports its first finished save.
pid_t SchleifeStarten(const std::string& ziel, const std::string& sound) {
  int rohr[2];
  if (::pipe(rohr) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(rohr[1], 1);
    ::close(rohr[0]);
    ::execl(ZELO_SPEICHERSCHLEIFE, ZELO_SPEICHERSCHLEIFE, ziel.c_str(), sound.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(rohr[1]);
  // Wait for the first save, with a deadline for a slow machine.
  pollfd p{rohr[0], POLLIN, 0};
  const bool bereit = ::poll(&p, 1, 60000) == 1;
  ::close(rohr[0]);
  if (!bereit) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

TEST(MixSicherung, KilledWhileSavingLeavesAWholeMix) {
  const std::string ordner = test::FreshHome();
  const std::string ziel = ordner + "song.mix", sound = ordner + "own.wav";
  // An own sound of a megabyte makes every save long enough to be hit in the middle.
  test::WriteFile(sound, std::string(1 << 20, 'w'));
  std::mt19937 zufall(11);
  for (int durchgang = 0; durchgang < 30; ++durchgang) {
    const pid_t pid = SchleifeStarten(ziel, sound);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(zufall() % 40000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    auto bytes = platform::ReadWholeFile(ziel);
    ASSERT_TRUE(bytes.has_value()) << "the mix is missing after kill " << durchgang;
    const Mixinhalt m = MixZerlegen(*bytes);
    ASSERT_EQ(m.art, Mixinhalt::Art::Mix) << durchgang;
    ASSERT_TRUE(m.Vollstaendig) << durchgang;
    ASSERT_EQ(m.Songname.rfind("round ", 0), 0u);
    const int runde = std::stoi(m.Songname.substr(6));
    size_t eintraege = 0;
    for (const auto& spur : m.Spuren) eintraege += spur.size();
    EXPECT_EQ(eintraege, static_cast<size_t>(runde % 200 + 1)) << durchgang;
    ASSERT_EQ(m.Dateien.size(), 1u);
    EXPECT_EQ(m.Dateien[0].Laenge, size_t{1} << 20);
    EXPECT_EQ(m.Dateien[0].Position + m.Dateien[0].Laenge, bytes->size());
  }
}

}  // namespace
}  // namespace zelo::arrangement
