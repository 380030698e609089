#include "platform/audio/WaveWriter.h"

#include <cstdio>
#include <utility>

#include "platform/Files.h"
#include "platform/audio/Mixer.h"

namespace zelo::platform::audio {

// The file grows under a working name beside its own until it is complete; a later start
// removes it when this run was killed.
WaveWriter::WaveWriter(std::string path) : path_(std::move(path)), temp_(WorkingNameBeside(path_, "part")) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  file_ = sf_open(temp_.c_str(), SFM_WRITE, &info);
}

WaveWriter::~WaveWriter() { Discard(); }

void WaveWriter::Write(const int16_t* pcm, int64_t frames) {
  if (!Ok() || frames <= 0) return;
  if (sf_writef_short(file_, pcm, frames) != frames) failed_ = true;
}

bool WaveWriter::Finish() {
  if (!file_) return false;
  sf_write_sync(file_);
  // Closed in any case: a file whose writes failed (a full disk) still holds its handle.
  const bool geschlossen = sf_close(file_) == 0;
  bool ok = !failed_ && geschlossen;
  file_ = nullptr;
  ok = ok && std::rename(temp_.c_str(), path_.c_str()) == 0;
  if (!ok) std::remove(temp_.c_str());
  return ok;
}

void WaveWriter::Discard() {
  if (!file_) return;
  sf_close(file_);
  file_ = nullptr;
  std::remove(temp_.c_str());
}

}  // namespace zelo::platform::audio
