#include "platform/audio/Recorder.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/audio/Devices.h"
#include "platform/audio/SoundFiles.h"

namespace zelo::platform::audio {
namespace {

/// 12 s of input: what the writer may fall behind by (a disk stall, a swapped machine)
/// before a frame is lost.
constexpr int64_t kRingFrames = int64_t{1} << 19;
constexpr int kCaptureBlock = 512;
constexpr int kWritePiece = 4096;

}  // namespace

Recorder::Recorder() : ring_(kRingFrames), takeBuffer_(static_cast<size_t>(kMaxBlockFrames) * 2) {}

Recorder::~Recorder() { End(); }

int32_t Recorder::Begin(const std::string& file, const std::string& captureFile, int outputLatencyFrames) {
  End();
  captureFile_.clear();
  filePos_ = 0;
  if (!captureFile.empty()) {
    // The file stands in for the sound card: decoded now, handed on by the render thread.
    const std::string path = ResolveCase(captureFile);
    if (!IsSoundFile(path)) return 0;
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      std::fseek(f, 0, SEEK_END);
      const long size = std::ftell(f);
      std::fseek(f, 0, SEEK_SET);
      bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
      if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
      std::fclose(f);
    }
    DecodeSound(bytes.data(), bytes.size(), captureFile_);
    if (captureFile_.empty()) return 0;
    latency_ = 0;
  } else {
    device_ = OpenSdlCapture(&Recorder::FromDevice, this, kCaptureBlock);
    if (!device_) return 0;
    // What the user hears left the program one output buffer ago and reaches it again after
    // one input buffer: the take is moved earlier by both.
    latency_ = outputLatencyFrames + device_->BlockFrames();
  }
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  file_ = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!file_) {
    device_.reset();
    captureFile_.clear();
    return 0;
  }
  skip_.store(latency_);
  started_.store(false);
  stop_.store(false);
  diskFull_.store(false);
  written_.store(0);
  dropped_.store(0);
  ring_.SkipTo(ring_.WritePosition());
  armed_.store(true, std::memory_order_release);
  writer_ = std::thread([this] { WriterLoop(); });
  return 2;
}

int32_t Recorder::End() {
  if (!writer_.joinable()) return 0;
  const int32_t flags = Flags();
  armed_.store(false, std::memory_order_release);
  // The device stops before the writer drains the ring: nothing arrives after the last read.
  device_.reset();
  stop_.store(true, std::memory_order_release);
  writer_.join();
  sf_close(file_);
  file_ = nullptr;
  captureFile_.clear();
  return flags;
}

int32_t Recorder::Flags() const {
  const bool lost = device_ && device_->Lost();
  return lost || diskFull_.load(std::memory_order_acquire) ? kRecProblem : 0;
}

void Recorder::SetInputLevel(int32_t level) {
  gain_.store(static_cast<float>(std::clamp(level, 0, 32767)) / 16384.0f, std::memory_order_relaxed);
}

void Recorder::FromDevice(void* self, const int16_t* in, int frames) {
  auto* r = static_cast<Recorder*>(self);
  if (!r->armed_.load(std::memory_order_acquire) || !r->started_.load(std::memory_order_acquire)) return;
  // The first frames after the song began were played before it: the latency is dropped.
  const int64_t skip = r->skip_.load(std::memory_order_relaxed);
  const int drop = static_cast<int>(std::min<int64_t>(skip, frames));
  if (drop > 0) r->skip_.store(skip - drop, std::memory_order_relaxed);
  r->Take(in + 2 * drop, frames - drop);
}

void Recorder::OnOutput(int frames, bool songRuns) noexcept {
  if (!armed_.load(std::memory_order_acquire) || !songRuns) return;
  started_.store(true, std::memory_order_release);
  if (captureFile_.empty()) return;
  // The capture file goes on in step with the output; past its end the input is silent.
  static constexpr int16_t kStille[2 * kMaxBlockFrames] = {};
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kMaxBlockFrames);
    const int64_t total = static_cast<int64_t>(captureFile_.size() / 2);
    if (filePos_ + n <= total) {
      Take(captureFile_.data() + 2 * filePos_, n);
    } else {
      const int rest = static_cast<int>(std::max<int64_t>(0, total - filePos_));
      if (rest > 0) Take(captureFile_.data() + 2 * filePos_, rest);
      Take(kStille, n - rest);
    }
    filePos_ += n;
    done += n;
  }
}

void Recorder::Take(const int16_t* in, int frames) noexcept {
  const float gain = gain_.load(std::memory_order_relaxed);
  int32_t peak = 0;
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kMaxBlockFrames);
    for (int i = 0; i < 2 * n; ++i) {
      const float v = std::clamp(static_cast<float>(in[2 * done + i]) * gain, -32768.0f, 32767.0f);
      takeBuffer_[static_cast<size_t>(i)] = v;
      peak = std::max(peak, static_cast<int32_t>(std::fabs(v)));
    }
    const int64_t moved = ring_.Write(takeBuffer_.data(), n);
    if (moved < n) dropped_.fetch_add(static_cast<uint64_t>(n - moved), std::memory_order_relaxed);
    done += n;
  }
  int32_t old = peak_.load(std::memory_order_relaxed);
  while (peak > old && !peak_.compare_exchange_weak(old, std::min(peak, 32767), std::memory_order_relaxed)) {
  }
}

void Recorder::WriterLoop() {
  std::vector<float> stereo(static_cast<size_t>(kWritePiece) * 2);
  std::vector<int16_t> pcm(static_cast<size_t>(kWritePiece) * 2);
  for (;;) {
    const bool last = stop_.load(std::memory_order_acquire);
    const int64_t n = ring_.Read(stereo.data(), kWritePiece);
    if (n > 0 && !diskFull_.load(std::memory_order_relaxed)) {
      for (int64_t i = 0; i < 2 * n; ++i) pcm[static_cast<size_t>(i)] = static_cast<int16_t>(std::lrint(stereo[static_cast<size_t>(i)]));
      const sf_count_t put = sf_writef_short(file_, pcm.data(), n);
      if (put > 0) written_.fetch_add(put, std::memory_order_relaxed);
      // A full disk: what is written stays, the header is closed over it at the end.
      if (put < n) diskFull_.store(true, std::memory_order_release);
    }
    if (n == kWritePiece) continue;
    if (last) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace zelo::platform::audio
