#include "platform/audio/MixEngine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/MappedFile.h"
#include "platform/audio/Devices.h"
#include "platform/audio/Recorder.h"
#include "platform/audio/Stretcher.h"
#include "platform/audio/WaveWriter.h"

namespace zelo::platform::audio {
namespace {

/// The SDL output's block: 11.6 ms, short enough for a responsive playhead, long enough to
/// ride out a busy moment of the system.
constexpr int kDeviceBlockFrames = 512;
constexpr int kNullBlockFrames = 256;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t BytesToFrames(int64_t bytes) { return FloorDiv(bytes, kBytesPerFrame); }
int64_t TimelineFrames(int64_t bytes) { return std::clamp<int64_t>(BytesToFrames(bytes), 0, kMaxTimelineFrames); }

}  // namespace

/// The file of a running wave export: written under a temporary name in the target's folder
/// and renamed over the target only when complete, so an earlier file survives a failure.
class WaveExport {
 public:
  WaveExport(std::string path, int64_t limitFrames, uint32_t serial)
      : file_(std::move(path)), limitFrames_(limitFrames), serial_(serial) {}

  bool Open() {
    buffer_.reserve(kBufferFrames * 2);
    return file_.Ok();
  }
  /// Export worker thread. The buffer never grows past what Open reserved: the worker
  /// allocates nothing while it runs.
  void Write(const int16_t* pcm, int frames) {
    const auto n = static_cast<size_t>(frames) * 2;
    if (buffer_.size() + n > buffer_.capacity()) Flush();
    if (n > buffer_.capacity()) {
      file_.Write(pcm, frames);
      return;
    }
    buffer_.insert(buffer_.end(), pcm, pcm + n);
    if (buffer_.size() == buffer_.capacity()) Flush();
  }
  /// UI thread, after the worker ended.
  bool Finish() {
    Flush();
    return file_.Finish();
  }
  /// UI thread, after the worker ended: the file goes, the name keeps what it held.
  void Discard() { file_.Discard(); }
  int64_t LimitFrames() const { return limitFrames_; }
  uint32_t Serial() const { return serial_; }

 private:
  static constexpr size_t kBufferFrames = 16384;
  void Flush() {
    file_.Write(buffer_.data(), static_cast<int64_t>(buffer_.size() / 2));
    buffer_.clear();
  }
  WaveWriter file_;
  int64_t limitFrames_;
  uint32_t serial_;
  std::vector<int16_t> buffer_;
};

MixEngine::MixEngine(const EngineOptions& options)
    : options_(options),
      uiThread_(std::this_thread::get_id()),
      mixer_(std::make_unique<Mixer>()),
      active_(options.device),
      scratch_(static_cast<size_t>(kMaxBlockFrames) * 2),
      effect_(std::make_unique<EffectUnit>()),
      stretch_(std::make_unique<StretchVoice>()),
      recorder_(std::make_unique<Recorder>()) {
  std::fill(std::begin(volumes_), std::end(volumes_), kFaderReference);
  mixer_->SetEffectUnit(effect_.get());
}

MixEngine::~MixEngine() {
  EndExport();
  Close();
  // No renderer runs any more: the unit lets go of its sounds before they are freed.
  mixer_->SetEffectUnit(nullptr);
  effect_.reset();
  stretch_.reset();
  if (stretchSound_.owner) stretchSound_.owner->users.fetch_sub(1, std::memory_order_acq_rel);
  if (effectSound_.owner) effectSound_.owner->users.fetch_sub(1, std::memory_order_acq_rel);
  files_.Clear();
}

int32_t MixEngine::Open() {
  if (device_ || options_.device == AudioDevice::Manual) return 0;
  // The device's thread reads active_ from its first block on, so it is set before opening.
  int32_t status = 0;
  if (options_.device == AudioDevice::Sdl) {
    active_ = AudioDevice::Sdl;
    device_ = OpenSdlOutput(&MixEngine::RenderFromDevice, this, kDeviceBlockFrames);
    if (!device_) status = kInitWarning;
  }
  if (!device_) {
    active_ = AudioDevice::Null;
    device_ = OpenNullOutput(&MixEngine::RenderFromDevice, this, kNullBlockFrames);
  }
  return status;
}

void MixEngine::Close() {
  // The stretcher's worker reads its sound from the library's containers, which close next.
  stretch_->Stop();
  recorder_->End();
  device_.reset();
}

void MixEngine::RenderFromDevice(void* self, int16_t* out, int frames) {
  auto* engine = static_cast<MixEngine*>(self);
  engine->RenderBlock(out, frames, engine->active_ == AudioDevice::Sdl);
}

void MixEngine::RenderManual(int16_t* out, int frames) {
  if (device_) {
    std::memset(out, 0, sizeof(int16_t) * static_cast<size_t>(frames) * 2);
    return;
  }
  RenderBlock(out, frames, false);
}

void MixEngine::RenderBlock(int16_t* out, int frames, bool realTime) noexcept {
  deviceBusy_.store(true);
  if (renderer_.load() != static_cast<int>(Renderer::Device)) {
    // An export renders the mix; the device stays silent meanwhile.
    deviceBusy_.store(false);
    std::memset(out, 0, sizeof(int16_t) * static_cast<size_t>(frames) * 2);
    return;
  }
  const auto begin = std::chrono::steady_clock::now();
  mixer_->ApplyCommands();
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kMaxBlockFrames);
    mixer_->Process(scratch_.data(), n);
    // The stretched audition and its metronome join the output as the effect unit does.
    stretch_->Mix(scratch_.data(), n);
    ToPcm16(scratch_.data(), out + static_cast<ptrdiff_t>(done) * 2, n * 2);
    // The recorder counts its take from the song's run; a capture file plays in step here.
    recorder_->OnOutput(n, Mixer::SerialOf(mixer_->PublishedTime()) == recordSerial_.load(std::memory_order_relaxed));
    done += n;
  }
  const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
  int64_t worst = worstBlockNanos_.load(std::memory_order_relaxed);
  while (nanos > worst && !worstBlockNanos_.compare_exchange_weak(worst, nanos, std::memory_order_relaxed)) {
  }
  const int64_t bin = std::min<int64_t>(nanos / kBlockBinNanos, kBlockBins - 1);
  blockBins_[static_cast<size_t>(bin)].fetch_add(1, std::memory_order_relaxed);
  if (realTime && nanos > static_cast<int64_t>(frames) * 1000000000 / kSampleRate)
    underruns_.fetch_add(1, std::memory_order_relaxed);
  deviceBusy_.store(false, std::memory_order_release);
}

void MixEngine::ResetWorstBlock() {
  worstBlockNanos_.store(0, std::memory_order_relaxed);
  for (auto& b : blockBins_) b.store(0, std::memory_order_relaxed);
}

uint64_t MixEngine::BlocksCounted() const {
  uint64_t n = 0;
  for (const auto& b : blockBins_) n += b.load(std::memory_order_relaxed);
  return n;
}

int64_t MixEngine::BlockPercentileNanos(double fraction) const {
  const uint64_t n = BlocksCounted();
  if (n == 0) return 0;
  const auto ziel = static_cast<uint64_t>(std::ceil(fraction * static_cast<double>(n)));
  uint64_t bisher = 0;
  for (int i = 0; i < kBlockBins; ++i) {
    bisher += blockBins_[static_cast<size_t>(i)].load(std::memory_order_relaxed);
    if (bisher >= ziel) return (i + 1) * kBlockBinNanos;
  }
  return int64_t{kBlockBins} * kBlockBinNanos;
}

void MixEngine::AssertUiThread() const { assert(std::this_thread::get_id() == uiThread_); }

bool MixEngine::Send(const Command& command, bool mustArrive) {
  AssertUiThread();
  if (mixer_->Commands().Push(command)) return true;
  // A stop or a start must not be lost: while a thread takes commands, wait briefly for room.
  if (mustArrive && (device_ || Exporting())) {
    for (int i = 0; i < 200; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (mixer_->Commands().Push(command)) return true;
    }
  }
  droppedCommands_.fetch_add(1, std::memory_order_relaxed);
  return false;
}

bool MixEngine::SourceView(const PlayRequest& r, SoundView& sound) {
  if (r.location == kLocationOwnFile) {
    SharedSound* s = files_.Get(r.file);
    if (!s) return false;
    sound.bytes = reinterpret_cast<const uint8_t*>(s->pcm.data());
    sound.frames = static_cast<int64_t>(s->pcm.size() / 2);
    sound.owner = s;
    return true;
  }
  // A container's sample reaches the voices as a copy the engine owns, read from the file:
  // the audio thread never touches a mapping that could fault or wait on the disk.
  const MappedFile* file = r.location == kLocationSiblingCache ? r.siblingCache : r.container;
  if (!file || !file->IsOpen()) return false;
  SharedSound* s = files_.GetSlice(*file, r.offset, r.size);
  if (!s) return false;
  sound.bytes = reinterpret_cast<const uint8_t*>(s->pcm.data());
  sound.frames = static_cast<int64_t>(s->pcm.size() / 2);
  sound.owner = s;
  containerSizes_[{file, r.offset}] = r.size;
  return true;
}

bool MixEngine::Play(const PlayRequest& r) {
  AssertUiThread();
  if (r.channel < 0 || r.channel >= kChannelCount) return false;
  SoundView sound;
  if (!SourceView(r, sound)) return false;

  int64_t start = BytesToFrames(r.start);
  int64_t skip = std::max<int64_t>(0, BytesToFrames(r.skip));
  int64_t end = r.duration > 0 ? BytesToFrames(r.start + r.duration) : start + (sound.frames - skip);
  if (start < 0) {
    skip -= start;
    start = 0;
  }
  end = std::min({end, start + (sound.frames - skip), kMaxTimelineFrames});
  if (skip >= sound.frames || end <= start) return false;

  Command c;
  c.kind = Command::Kind::Play;
  c.channel = r.channel;
  c.start = start;
  c.end = end;
  c.offset = skip;
  c.gain = SoundGain(r.volume);
  c.drum = r.drum;
  c.sound = sound;
  if (sound.owner) sound.owner->users.fetch_add(1, std::memory_order_acq_rel);
  if (Send(c, false)) return true;
  if (sound.owner) sound.owner->users.fetch_sub(1, std::memory_order_acq_rel);
  return false;
}

void MixEngine::Start(int64_t endBytes) {
  startSerial_ = (startSerial_ + 1) & 0xFFFF;
  underrunsAtStart_ = Underruns();
  Command c;
  c.kind = Command::Kind::Start;
  c.start = startSerial_;
  c.end = TimelineFrames(endBytes);
  Send(c, true);
}

int32_t MixEngine::Stop() {
  Command c;
  c.kind = Command::Kind::Stop;
  Send(c, true);
  const uint64_t now = Underruns();
  const int32_t flags = now > underrunsAtStart_ ? kStopUnderran : 0;
  underrunsAtStart_ = now;
  return flags;
}

void MixEngine::SetHorizon(int64_t bytes) {
  Command c;
  c.kind = Command::Kind::Horizon;
  c.start = TimelineFrames(bytes);
  Send(c, true);
}

int64_t MixEngine::TimeFrames() const {
  const uint64_t packed = mixer_->PublishedTime();
  // Until the renderer took the latest start, the time of the previous run must not show.
  if (Mixer::SerialOf(packed) != startSerial_) return 0;
  return Mixer::FrameOf(packed);
}

int32_t MixEngine::TimeMillis() const {
  return static_cast<int32_t>(std::min<int64_t>(TimeFrames() * 1000 / kSampleRate, INT32_MAX));
}

void MixEngine::Settle() {
  AssertUiThread();
  if (!device_ && !Exporting()) mixer_->ApplyCommands();
}

void MixEngine::Service() {
  files_.Trim();
  DrainTake();
}

void MixEngine::SendChannel(int32_t channel) {
  Command c;
  c.kind = Command::Kind::Channel;
  c.channel = channel;
  c.pan = PanFor(pans_[channel], ChannelGain(volumes_[channel]));
  Send(c, true);
}

void MixEngine::SetPan(int32_t channel, int32_t state) {
  if (channel < 0 || channel >= kChannelCount) return;
  pans_[channel] = std::clamp(state, 0, 3);
  SendChannel(channel);
}

void MixEngine::SetChannelVolume(int32_t channel, int32_t volume) {
  if (channel < 0 || channel >= kChannelCount) return;
  volumes_[channel] = std::clamp(volume, 0, kFaderMax);
  SendChannel(channel);
}

void MixEngine::SetPitch(int32_t p) {
  pitch_ = p;
  Command c;
  c.kind = Command::Kind::Pitch;
  c.start = std::llround(RateForPitch(p) * static_cast<double>(kFixedOne));
  Send(c, true);
}

void MixEngine::SetMasterVolume(int32_t value) {
  master_ = std::clamp(value, 0, kFaderMax);
  Command c;
  c.kind = Command::Kind::Master;
  c.gain = MasterGain(master_);
  Send(c, true);
}

void MixEngine::SetDrumEffect(DrumEffect effect, bool on) {
  const int i = static_cast<int>(effect);
  if (i < 0 || i >= kDrumEffectCount) return;
  drumEffects_[i] = on;
  Command c;
  c.kind = Command::Kind::Drum;
  c.channel = i;
  c.start = on ? 1 : 0;
  Send(c, true);
}

int64_t MixEngine::WaveBytes(const std::string& file) { return SoundFileBytes(file); }

int64_t MixEngine::ContainerSampleBytes(const MappedFile* container, int64_t offset) const {
  auto it = containerSizes_.find({container, offset});
  return it == containerSizes_.end() ? 0 : it->second / kBytesPerFrame * kBytesPerFrame;
}

void MixEngine::SetRenderer(Renderer renderer) {
  renderer_.store(static_cast<int>(renderer));
  // The device may be inside a block that began before the switch: let it finish.
  while (deviceBusy_.load()) std::this_thread::yield();
}

bool MixEngine::BeginExport(const std::string& file, int64_t bytes) {
  EndExport();
  if (file.empty()) return false;
  auto target = std::make_unique<WaveExport>(file, TimelineFrames(bytes),
                                             (startSerial_ + 1) & 0xFFFF);
  if (!target->Open()) return false;
  // The file holds the mix alone: an effect sound or its echo still ringing is not written.
  SilenceEffect();
  export_ = std::move(target);
  receiver_ = nextReceiver_;
  exportedFrames_.store(0);
  exportStop_.store(false);
  // The worker's blocks are laid out here, so it allocates nothing once it runs.
  exportMix_.assign(static_cast<size_t>(kMaxBlockFrames) * 2, 0.0f);
  exportPcm_.assign(static_cast<size_t>(kMaxBlockFrames) * 2, 0);
  SetRenderer(Renderer::Export);
  exportThread_ = std::thread([this] { ExportLoop(); });
  return true;
}

bool MixEngine::EndExport(bool keep) {
  if (!exportThread_.joinable()) return false;
  exportStop_.store(true);
  exportThread_.join();
  renderer_.store(static_cast<int>(Renderer::Device));
  const bool ok = keep ? export_->Finish() : (export_->Discard(), false);
  export_.reset();
  return ok;
}

void MixEngine::ExportLoop() {
  std::vector<float>& mix = exportMix_;
  std::vector<int16_t>& pcm = exportPcm_;
  const int64_t limit = export_->LimitFrames();
  while (!exportStop_.load(std::memory_order_acquire)) {
    mixer_->ApplyCommands();
    int64_t n = std::min<int64_t>(mixer_->FramesToHorizon(), kMaxBlockFrames);
    if (n <= 0) {
      // Held at the horizon: the UI thread hands out more as it schedules.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    // The file takes the run that began with the first start after the export began, up to
    // its length; beyond it the mix goes on (muted) so that the playhead reaches the end.
    bool writing = Mixer::SerialOf(mixer_->PublishedTime()) == export_->Serial() &&
                   (limit == 0 || mixer_->TimelineFrame() < limit);
    if (writing && limit > 0) n = std::min(n, mixer_->FramesUntil(limit));
    mixer_->Process(mix.data(), static_cast<int>(n));
    if (writing) {
      ToPcm16(mix.data(), pcm.data(), static_cast<int>(n) * 2);
      export_->Write(pcm.data(), static_cast<int>(n));
      if (receiver_) receiver_->Frames(pcm.data(), static_cast<int>(n));
      exportedFrames_.fetch_add(n, std::memory_order_release);
    }
  }
}

}  // namespace zelo::platform::audio
