/*
 * Writes a target by way of a temporary file created beside it, committed only by fchmod, fsync,
 * close and rename, and deleted on any failure or on destruction. Verwerfen is the shared cleanup:
 * Anlegen calls it first so a reused object drops its earlier temporary, and Uebernehmen calls it
 * when the commit fails. Anhaengen and Ueberschreiben loop over partial writes. Two libsndfile
 * helpers for coding jobs follow: the float-to-16-bit sample rule and the opening of a source.
 */
#include "io/Zieldatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/Files.h"

namespace zelo::io {

std::string Systemfehler() { return std::strerror(errno); }

Zieldatei::~Zieldatei() { Verwerfen(); }

void Zieldatei::Verwerfen() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool Zieldatei::Anlegen(const std::string& ziel, std::string& fehler) {
  Verwerfen();
  // A target that exists under another case is the one to replace, as every safe save does.
  ziel_ = platform::ResolvePath(ziel);
  // An empty resolved path or one ending in a slash names a folder, not a file.
  if (ziel_.empty() || ziel_.back() == '/') {
    fehler = "no target file name given";
    return false;
  }
  std::string muster = platform::WorkingNameBeside(ziel_, "XXXXXX");
  // mkstemp replaces the XXXXXX in place, so muster then holds the real name that temp_ keeps for
  // unlink and rename.
  fd_ = ::mkstemp(muster.data());
  if (fd_ < 0) {
    fehler = "cannot create a file beside '" + ziel_ + "': " + Systemfehler();
    return false;
  }
  temp_ = muster;
  return true;
}

bool Zieldatei::Anhaengen(const void* bytes, size_t laenge) {
  const auto* p = static_cast<const char*>(bytes);
  while (laenge > 0) {
    ssize_t n = ::write(fd_, p, laenge);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure too; retrying it could loop forever.
    if (n <= 0) return false;
    p += n;
    laenge -= static_cast<size_t>(n);
  }
  return true;
}

bool Zieldatei::Ueberschreiben(int64_t position, const void* bytes, size_t laenge) {
  const auto* p = static_cast<const char*>(bytes);
  auto at = static_cast<off_t>(position);
  while (laenge > 0) {
    ssize_t n = ::pwrite(fd_, p, laenge, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    at += n;
    laenge -= static_cast<size_t>(n);
  }
  return true;
}

bool Zieldatei::Uebernehmen(std::string& fehler) {
  if (fd_ < 0) {
    fehler = "the target file is not open";
    return false;
  }
  // mkstemp creates the file as 0600, so the mode is widened before the rename makes it the
  // target.
  bool ok = ::fchmod(fd_, 0644) == 0 && ::fsync(fd_) == 0;
  // close is evaluated first so the descriptor is released even when fchmod or fsync already
  // failed.
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), ziel_.c_str()) == 0;
  if (!ok) {
    fehler = "cannot write '" + ziel_ + "': " + Systemfehler();
    Verwerfen();
    return false;
  }
  // With the name cleared, the destructor's Verwerfen has nothing left to unlink.
  temp_.clear();
  return true;
}

}  // namespace zelo::io

namespace zelo::io {

int16_t AlsSample(float x) {
  if (!std::isfinite(x)) return 0;
  // Example: 0.5 gives 16384; 1.0 gives 32768, clamped to 32767; -1.0 gives -32768.
  return static_cast<int16_t>(std::clamp<long>(std::lrint(x * 32768.0f), -32768, 32767));
}

std::shared_ptr<SNDFILE> QuelleOeffnen(const std::string& quelle, SF_INFO& info, Einzelauftrag& auftrag) {
  const std::string pfad = platform::ResolvePath(quelle);
  const int fd = platform::OpenForReading(pfad);
  // The deleter skips null, since the pointer holds null when the descriptor or sf_open_fd failed.
  std::shared_ptr<SNDFILE> datei(fd >= 0 ? sf_open_fd(fd, SFM_READ, &info, SF_TRUE) : nullptr, [](SNDFILE* f) {
    if (f) sf_close(f);
  });
  if (!datei) auftrag.Scheitern("cannot read '" + quelle + "': " + sf_strerror(nullptr));
  return datei;
}

}  // namespace zelo::io
