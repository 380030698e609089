#pragma once
// A 16-bit stereo 44.1 kHz WAV file written beside its name ("name.part") and renamed into
// place only when complete and flushed: a failure (a full or read-only folder, a name taken by
// a folder) leaves no file, and an earlier file of that name stays as it was. One thread at a
// time; it touches files, so never the audio thread.

#include <sndfile.h>

#include <cstdint>
#include <string>

namespace zelo::platform::audio {

class WaveWriter {
 public:
  explicit WaveWriter(std::string path);
  ~WaveWriter();
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;

  /// True while the file is open and every write went through.
  bool Ok() const { return file_ != nullptr && !failed_; }
  void Write(const int16_t* pcm, int64_t frames);
  /// Flushes, closes and renames the file into place; false when any step failed (the
  /// partial file is removed then).
  bool Finish();
  /// Closes and removes the partial file; the name keeps what it held.
  void Discard();

 private:
  std::string path_, temp_;
  SNDFILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace zelo::platform::audio
