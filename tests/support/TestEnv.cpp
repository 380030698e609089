/*
 * Gives each test a fresh home folder and removes it again, finds the content and source folders
 * from the environment or build defaults, and offers file and child-process helpers.
 * MakeFreshHome, FreshHome and RemoveFreshHome share g_home, so one home is known at a time, and
 * calling MakeFreshHome again forgets the earlier folder without deleting it.
 */
#include "tests/support/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace zelo::test {
namespace {
std::string g_home;
// Adds a slash only to a non-empty string that lacks one, so callers can append names with +.
std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}
}  // namespace

std::string MakeFreshHome() {
  // The base is taken once, before the first test moves TMPDIR into its own folder.
  static const std::string base = (fs::temp_directory_path() / "zelo-tests").string();
  fs::create_directories(base);
  std::string pattern = base + "/home-XXXXXX";
  // mkdtemp fills in the XXXXXX in place; if it fails, the shared base is used as the home.
  char* made = mkdtemp(pattern.data());
  g_home = WithSlash(made ? std::string(made) : base);
  fs::create_directories(g_home + ".config");
  fs::create_directories(g_home + "tmp");
  setenv("HOME", g_home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_home + ".config").c_str(), 1);
  setenv("TMPDIR", (g_home + "tmp").c_str(), 1);
  return g_home;
}

void RemoveFreshHome() {
  // Does nothing when no home was made or it was already removed.
  if (g_home.empty()) return;
  std::error_code ec;
  fs::remove_all(g_home, ec);
  g_home.clear();
}

std::string FreshHome() { return g_home; }

std::string MediumDataFolder() {
  const char* m = std::getenv("ZELO_MEDIUM");
  // An unset or empty variable falls back to the build default.
  if (!m || !*m) m = ZELO_TEST_MEDIUM;
  // A build without the content kit still has the folder (it holds the program file).
  if (!fs::exists(fs::path(m) / "seiten")) return {};
  return WithSlash(m);
}

std::string SourceFolder() {
  const char* s = std::getenv("ZELO_SOURCE_DIR");
  return WithSlash(s && *s ? s : ZELO_TEST_SOURCE);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs work in a forked child and kills it with SIGKILL once afterUs microseconds from the start
// have passed, polling every 50 µs. Returns the elapsed microseconds, or 0 if fork fails.
int64_t KilledInAChild(const std::function<void()>& work, int64_t afterUs) {
  using Uhr = std::chrono::steady_clock;
  const auto start = Uhr::now();
  const pid_t kind = ::fork();
  if (kind == 0) {
    work();
    ::_exit(0);
  }
  if (kind < 0) return 0;
  const auto bis = start + std::chrono::microseconds(afterUs);
  int status = 0;
  while (::waitpid(kind, &status, WNOHANG) == 0) {
    if (Uhr::now() >= bis) {
      ::kill(kind, SIGKILL);
      ::waitpid(kind, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(Uhr::now() - start).count();
}

}  // namespace zelo::test
