/*
 * Keeps one running instance per configuration folder and lets a later start bring that instance
 * to the front. The constructor tries a non-blocking exclusive flock on the lock file. The holder
 * becomes first and listens on a non-blocking local socket. A later start fails the lock and calls
 * AskFirstToFront, which connects and writes one line. The first instance polls FrontRequested,
 * which drains the waiting connections. OpenWithDesktop runs xdg-open on a path and waits for it
 * to exit.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/Files.h"

extern char** environ;

namespace zelo::platform {
namespace {

bool FillAddress(sockaddr_un& addr, const std::string& path) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // sun_path must also hold the NUL terminator copied below, so a path as long as sun_path is
  // refused. The caller then gets no socket rather than a cut-off name.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

std::string SocketPath(const std::string& folder) {
  // A socket's path is short (about 100 bytes): the runtime folder is made for them; a name
  // from the folder's hash keeps one socket per configuration.
  const char* laufzeit = std::getenv("XDG_RUNTIME_DIR");
  if (laufzeit && *laufzeit == '/') {
    char name[40];
    std::snprintf(name, sizeof name, "/zelo-%016llx.sock",
                  static_cast<unsigned long long>(std::hash<std::string>{}(folder)));
    const std::string p = laufzeit + std::string(name);
    if (p.size() < sizeof(sockaddr_un::sun_path)) return p;
  }
  // This is the fallback when the runtime folder is unset, not absolute, or gives a path too long
  // for sun_path; `folder` already ends with "/".
  return folder + "zelo.sock";
}

}  // namespace

SingleInstance::SingleInstance(const std::string& folder)
    : lockPath_(folder + "zelo.lock"), socketPath_(SocketPath(folder)) {
  MakeFolders(folder);
  lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    first_ = true;  // without a lock there is no way to know: never refuse to start
    return;
  }
  // With LOCK_NB a lock held elsewhere fails at once instead of blocking. The lock lasts while
  // lockFd_ stays open.
  first_ = ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
  if (!first_) return;
  ::unlink(socketPath_.c_str());
  sockaddr_un addr;
  if (!FillAddress(addr, socketPath_)) return;
  // The socket is non-blocking so that accept4 in FrontRequested returns -1 when no request waits,
  // instead of stalling the UI thread.
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 4) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
  }
}

SingleInstance::~SingleInstance() {
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
}

bool SingleInstance::AskFirstToFront() {
  sockaddr_un addr;
  if (!FillAddress(addr, socketPath_)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The first instance never reads the text. The successful connect and write are what count as
  // the request.
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::write(fd, "front\n", 6) == 6;
  ::close(fd);
  return ok;
}

bool SingleInstance::FrontRequested() {
  if (listenFd_ < 0) return false;
  bool asked = false;
  for (;;) {
    // The loop accepts until none are left, so several starts since the last call give a single
    // true.
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;
    asked = true;
    ::close(fd);
  }
  return asked;
}

bool OpenWithDesktop(const std::string& path) {
  const char* argv[] = {"xdg-open", path.c_str(), nullptr};
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // xdg-open's standard output and error go to /dev/null so that they do not mix into this
  // program's output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // xdg-open hands the file on and ends at once; reap it so it leaves no zombie.
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A non-zero exit or an end by signal counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zelo::platform
