#pragma once
// The temporary target of a coding job: a file beside the target in the same folder (so the
// final rename cannot cross file systems), flushed and renamed over the target only when the
// job completed. Destroyed without `Uebernehmen`, it deletes itself: a cancelled or failed job
// leaves neither a partial target nor a stray temporary file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelo::io {

class Zieldatei {
 public:
  Zieldatei() = default;
  Zieldatei(const Zieldatei&) = delete;
  Zieldatei& operator=(const Zieldatei&) = delete;
  ~Zieldatei();

  /// Creates the temporary file for `ziel`; false with `fehler` set when the folder is missing
  /// or not writable.
  bool Anlegen(const std::string& ziel, std::string& fehler);
  /// The open descriptor (for libsndfile's sf_open_fd); -1 before Anlegen.
  int Deskriptor() const { return fd_; }
  /// Appends bytes; false on a write error.
  bool Anhaengen(const void* bytes, size_t laenge);
  /// Overwrites bytes at an offset already written (the MP3 info frame).
  bool Ueberschreiben(int64_t position, const void* bytes, size_t laenge);
  /// Flushes, closes and renames over the target; false with `fehler` set on failure (the
  /// temporary file is then gone as well).
  bool Uebernehmen(std::string& fehler);

 private:
  void Verwerfen();

  std::string ziel_;
  std::string temp_;
  int fd_ = -1;
};

/// The last error of the C library as one English line.
std::string Systemfehler();

}  // namespace zelo::io

#include <sndfile.h>

#include <memory>

#include "io/Kodierung.h"

namespace zelo::io {

/// A job of one work function: what Mp3Kodieren, Mp3Dekodieren and TonUmwandeln hand out.
class Einzelauftrag final : public Kodierauftrag {
 public:
  Einzelauftrag() = default;
  ~Einzelauftrag() override { Anhalten(); }
  using Kodierauftrag::Scheitern;
  using Kodierauftrag::Starten;
};

/// Opens a coding job's source for reading with libsndfile (closed when the last owner lets it
/// go); null after failing `auftrag` with the reason.
std::shared_ptr<SNDFILE> QuelleOeffnen(const std::string& quelle, SF_INFO& info, Einzelauftrag& auftrag);

/// The sample value of a float in -1..1 as libsndfile scales it; NaN and infinities become
/// silence instead of a full-scale click.
int16_t AlsSample(float x);

}  // namespace zelo::io
