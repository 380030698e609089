#include "platform/audio/Stretcher.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

namespace zelo::platform::audio {
namespace {

using RubberBand::RubberBandStretcher;

/// The finer engine keeps transients crisp and the pitch steady; both channels are analysed
/// together so a stereo image does not wander; the stretcher runs on the thread that calls it
/// (the machine is shared, and the worker is already off the audio thread).
constexpr RubberBandStretcher::Options kCommonOptions =
    RubberBandStretcher::OptionEngineFiner | RubberBandStretcher::OptionChannelsTogether |
    RubberBandStretcher::OptionThreadingNever;
/// Frames handed to the stretcher at a time: small pieces for the audition, so the worker
/// looks at the ratio and new requests often; large ones for a render.
constexpr int64_t kPiece = 1024;
constexpr int64_t kOfflinePiece = 8192;
/// Context taken from the other end of a loop, on either side (0.5 s): more than the finer
/// engine's longest analysis window, so the seam is stretched as if the loop went on.
constexpr int64_t kLoopContext = 22050;
constexpr float kFromPcm = 1.0f / 32768.0f;

int16_t SampleAt(const uint8_t* bytes, int64_t index) {
  int16_t v;
  std::memcpy(&v, bytes + index * 2, sizeof v);
  return v;
}

/// Converts frames [from, from + n) of the sound, taken modulo its length, into two planes.
void Planes(const SoundView& s, int64_t from, int64_t n, float* left, float* right) {
  for (int64_t i = 0; i < n; ++i) {
    int64_t f = (from + i) % s.frames;
    if (f < 0) f += s.frames;
    left[i] = SampleAt(s.bytes, 2 * f) * kFromPcm;
    right[i] = SampleAt(s.bytes, 2 * f + 1) * kFromPcm;
  }
}

double Clamp(double ratio) { return std::clamp(ratio, kStretchRatioMin, kStretchRatioMax); }

}  // namespace

int64_t StretchTargetFrames(int64_t sourceFrames, int32_t regler, int32_t targetBpm) {
  if (sourceFrames <= 0) return 0;
  const double ratio = Clamp(static_cast<double>(regler) / kStretchUnity);
  const double exact = static_cast<double>(sourceFrames) * ratio;
  int64_t frames = std::max<int64_t>(1, std::llround(exact));
  if (targetBpm > 0) {
    const double beat = kSampleRate * 60.0 / targetBpm;
    const double beats = std::round(exact / beat);
    if (beats >= 1 && std::abs(exact - beats * beat) <= beat / 20) frames = std::llround(beats * beat);
  }
  return frames;
}

bool StretchOffline(const SoundView& sound, int64_t targetFrames, StretchEnds ends, const StretchSink& sink) {
  if (!sound.bytes || sound.frames <= 0 || targetFrames <= 0) return false;
  const int64_t n = sound.frames;
  // A loop is stretched with a piece of its end before it and of its start after it; the key
  // frames pin the loop's own start and end, so the middle comes out exactly targetFrames long.
  const int64_t context = ends == StretchEnds::Loop ? std::min(n, kLoopContext) : 0;
  const int64_t total = n + 2 * context;
  const double ratio = static_cast<double>(targetFrames) / static_cast<double>(n);
  const int64_t skip = std::llround(static_cast<double>(context) * ratio);
  const int64_t wanted = skip + targetFrames;

  RubberBandStretcher rb(kSampleRate, 2, kCommonOptions | RubberBandStretcher::OptionProcessOffline, ratio, 1.0);
  rb.setExpectedInputDuration(static_cast<size_t>(total));
  rb.setMaxProcessSize(static_cast<size_t>(kOfflinePiece));
  std::vector<float> l(kOfflinePiece), r(kOfflinePiece);
  float* in[2] = {l.data(), r.data()};
  for (int64_t at = 0; at < total; at += kOfflinePiece) {
    const int64_t m = std::min(kOfflinePiece, total - at);
    Planes(sound, at - context, m, l.data(), r.data());
    rb.study(in, static_cast<size_t>(m), at + m >= total);
  }
  if (context > 0) {
    std::map<size_t, size_t> keys;
    keys[static_cast<size_t>(context)] = static_cast<size_t>(skip);
    keys[static_cast<size_t>(context + n)] = static_cast<size_t>(wanted);
    rb.setKeyFrameMap(keys);
  }

  std::vector<float> ol(kOfflinePiece * 4), orr(kOfflinePiece * 4), mix(kOfflinePiece * 8);
  float* out[2] = {ol.data(), orr.data()};
  int64_t produced = 0;  // frames retrieved, counting the skipped context
  auto drain = [&]() -> bool {
    for (int avail = rb.available(); avail > 0; avail = rb.available()) {
      const auto got = static_cast<int64_t>(rb.retrieve(out, std::min<size_t>(static_cast<size_t>(avail), ol.size())));
      if (got <= 0) break;
      for (int64_t i = 0; i < got; ++i) {
        const int64_t at = produced + i;
        if (at < skip || at >= wanted) continue;
        const int64_t k = at - std::max(produced, skip);
        mix[static_cast<size_t>(2 * k)] = ol[static_cast<size_t>(i)];
        mix[static_cast<size_t>(2 * k + 1)] = orr[static_cast<size_t>(i)];
      }
      const int64_t from = std::max(produced, skip), to = std::min(produced + got, wanted);
      produced += got;
      if (to > from && !sink(mix.data(), to - from)) return false;
    }
    return true;
  };
  for (int64_t at = 0; at < total; at += kOfflinePiece) {
    const int64_t m = std::min(kOfflinePiece, total - at);
    Planes(sound, at - context, m, l.data(), r.data());
    rb.process(in, static_cast<size_t>(m), at + m >= total);
    if (!drain()) return false;
    if (produced >= wanted) break;
  }
  // Whatever the stretcher left short of the length is silence.
  std::fill(mix.begin(), mix.end(), 0.0f);
  while (produced < wanted) {
    const int64_t from = std::max(produced, skip);
    const int64_t m = std::min<int64_t>(wanted - from, kOfflinePiece * 4);
    if (!sink(mix.data(), m)) return false;
    produced = from + m;
  }
  return true;
}

// ---- FrameRing ----------------------------------------------------------------------------

FrameRing::FrameRing(int64_t capacityFrames) : data_(static_cast<size_t>(capacityFrames) * 2), capacity_(capacityFrames) {}

int64_t FrameRing::Available() const noexcept {
  return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
}

void FrameRing::Transfer(int64_t position, float* outside, int64_t frames, bool intoRing) noexcept {
  // At most two runs: up to the ring's end, then from its start.
  const int64_t at = position % capacity_;
  const int64_t first = std::min(frames, capacity_ - at);
  const size_t firstBytes = static_cast<size_t>(first) * 2 * sizeof(float);
  const size_t restBytes = static_cast<size_t>(frames - first) * 2 * sizeof(float);
  float* ring = data_.data();
  if (intoRing) {
    std::memcpy(ring + 2 * at, outside, firstBytes);
    std::memcpy(ring, outside + 2 * first, restBytes);
  } else {
    std::memcpy(outside, ring + 2 * at, firstBytes);
    std::memcpy(outside + 2 * first, ring, restBytes);
  }
}

int64_t FrameRing::Write(const float* stereo, int64_t frames) noexcept {
  const int64_t h = head_.load(std::memory_order_relaxed);
  const int64_t n = std::min(frames, capacity_ - (h - tail_.load(std::memory_order_acquire)));
  Transfer(h, const_cast<float*>(stereo), n, true);
  head_.store(h + n, std::memory_order_release);
  return n;
}

int64_t FrameRing::Read(float* stereo, int64_t frames) noexcept {
  const int64_t t = tail_.load(std::memory_order_relaxed);
  const int64_t n = std::min(frames, head_.load(std::memory_order_acquire) - t);
  Transfer(t, stereo, n, false);
  tail_.store(t + n, std::memory_order_release);
  return n;
}

void FrameRing::SkipTo(int64_t position) noexcept {
  const int64_t t = tail_.load(std::memory_order_relaxed);
  const int64_t to = std::min(position, head_.load(std::memory_order_acquire));
  if (to > t) tail_.store(to, std::memory_order_release);
}

// ---- StretchVoice -------------------------------------------------------------------------

StretchVoice::StretchVoice()
    : ring_(kRingFrames),
      stretcher_(std::make_unique<RubberBandStretcher>(
          kSampleRate, 2, kCommonOptions | RubberBandStretcher::OptionProcessRealTime, 1.0, 1.0)),
      inLeft_(kPiece),
      inRight_(kPiece),
      outLeft_(kPiece * 4),
      outRight_(kPiece * 4),
      interleaved_(kPiece * 8),
      readBuffer_(static_cast<size_t>(kMaxBlockFrames) * 2) {
  stretcher_->setMaxProcessSize(static_cast<size_t>(kPiece));
  worker_ = std::thread([this] { WorkerLoop(); });
}

StretchVoice::~StretchVoice() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  worker_.join();
  Release(current_.sound);
  Release(pending_.sound);
  MetroCommand c;
  while (metroCommands_.Pop(c)) Release(c.click);
  Release(metro_.click);
}

void StretchVoice::Release(SoundView& s) noexcept {
  if (s.owner) s.owner->users.fetch_sub(1, std::memory_order_acq_rel);
  s = SoundView{};
}

void StretchVoice::Play(const SoundView& sound, bool loop) {
  loop_.store(loop);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Release(pending_.sound);  // a request the worker never took
    pending_.sound = sound;
    pending_.loop = loop;
    ++requestSerial_;
    requested_.store(requestSerial_);
  }
  playing_.store(true);
  wake_.notify_all();
}

void StretchVoice::Stop() {
  std::unique_lock<std::mutex> lock(mutex_);
  Release(pending_.sound);
  pending_ = Request{};
  const uint64_t serial = ++requestSerial_;
  requested_.store(serial);
  playing_.store(false);
  wake_.notify_all();
  // The caller may close the sound's file next: wait until the worker has let go of it (it
  // looks for new requests between pieces, so this takes at most one piece of work).
  taken_.wait(lock, [&] { return takenSerial_ >= serial || quit_; });
}

void StretchVoice::SetRatio(double ratio) {
  ratio_.store(Clamp(ratio));
  wake_.notify_all();
}

void StretchVoice::SetLoop(bool loop) { loop_.store(loop); }

bool StretchVoice::Playing() const {
  if (!playing_.load()) return false;
  // The worker has not yet dropped the run before, or it still feeds, or the ring holds the end.
  return requested_.load() != runSerial_.load() || running_.load() || ring_.Available() > 0;
}

void StretchVoice::StartMetronome(const SoundView& click, int32_t bpm) {
  MetroCommand c;
  c.on = click.bytes != nullptr && click.frames > 0 && bpm > 0;
  c.click = click;
  c.beatFrames = bpm > 0 ? kSampleRate * 60.0 / bpm : 0;
  if (!metroCommands_.Push(c)) {
    SoundView s = click;
    Release(s);
    return;
  }
  metroOn_ = c.on;
}

void StretchVoice::StopMetronome() {
  if (metroCommands_.Push(MetroCommand{})) metroOn_ = false;
}

void StretchVoice::Mix(float* out, int frames) noexcept {
  MetroCommand c;
  while (metroCommands_.Pop(c)) {
    Release(metro_.click);
    metro_ = c;
    metroPhase_ = 0;
    clickPos_ = 0;
  }
  const uint64_t wanted = requested_.load(std::memory_order_acquire);
  const uint64_t run = runSerial_.load(std::memory_order_acquire);
  const bool current = run == wanted;
  if (!current) {
    // The ring holds a run the UI has left behind: none of it is heard.
    ring_.SkipTo(ring_.WritePosition());
  } else if (run != heardSerial_) {
    // A new run: the beat starts afresh with its first frame.
    ring_.SkipTo(runStart_.load(std::memory_order_acquire));
    heardSerial_ = run;
    heardAny_ = false;
    metroPhase_ = 0;
    clickPos_ = metro_.on ? 0 : -1;
  }
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kMaxBlockFrames);
    const int64_t got = current ? ring_.Read(readBuffer_.data(), n) : 0;
    float* o = out + static_cast<ptrdiff_t>(done) * 2;
    for (int64_t i = 0; i < got * 2; ++i) o[i] += readBuffer_[static_cast<size_t>(i)];
    // Before a run's first frame arrives the gap is its start (the stretcher's first hop), not a
    // starved ring.
    if (got > 0) heardAny_ = true;
    if (current && heardAny_ && got < n && running_.load(std::memory_order_acquire))
      starved_.fetch_add(1, std::memory_order_relaxed);
    if (metro_.on) {
      for (int i = 0; i < n; ++i) {
        if (clickPos_ >= 0) {
          o[2 * i] += SampleAt(metro_.click.bytes, 2 * clickPos_) * kFromPcm;
          o[2 * i + 1] += SampleAt(metro_.click.bytes, 2 * clickPos_ + 1) * kFromPcm;
          if (++clickPos_ >= metro_.click.frames) clickPos_ = -1;
        }
        metroPhase_ += 1;
        if (metroPhase_ >= metro_.beatFrames) {
          metroPhase_ -= metro_.beatFrames;
          clickPos_ = 0;
        }
      }
    }
    done += n;
  }
}

void StretchVoice::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (requestSerial_ != takenSerial_) {
      Release(current_.sound);
      current_ = pending_;
      pending_ = Request{};
      const uint64_t serial = requestSerial_;
      lock.unlock();
      BeginRun(serial);
      lock.lock();
      takenSerial_ = serial;
      taken_.notify_all();
      continue;
    }
    lock.unlock();
    const bool worked = Produce();
    lock.lock();
    if (!worked && !quit_ && requestSerial_ == takenSerial_)
      wake_.wait_for(lock, std::chrono::milliseconds(2));
  }
}

void StretchVoice::BeginRun(uint64_t serial) {
  running_.store(false, std::memory_order_release);
  sourcePos_ = 0;
  inputEnded_ = current_.sound.bytes == nullptr || current_.sound.frames <= 0;
  stretcher_->reset();
  appliedRatio_ = ratio_.load();
  stretcher_->setTimeRatio(appliedRatio_);
  // The stretcher wants some silence before the first frame and holds the output back by its
  // start delay; both are paid here, so the first frame heard is the sound's first frame.
  std::fill(inLeft_.begin(), inLeft_.end(), 0.0f);
  std::fill(inRight_.begin(), inRight_.end(), 0.0f);
  float* in[2] = {inLeft_.data(), inRight_.data()};
  if (!inputEnded_) {
    for (auto pad = static_cast<int64_t>(stretcher_->getPreferredStartPad()); pad > 0; pad -= kPiece)
      stretcher_->process(in, static_cast<size_t>(std::min(pad, kPiece)), false);
  }
  dropFrames_ = static_cast<int64_t>(stretcher_->getStartDelay());
  // The reader skips to here when it first hears this run.
  runStart_.store(ring_.WritePosition(), std::memory_order_release);
  running_.store(!inputEnded_, std::memory_order_release);
  runSerial_.store(serial, std::memory_order_release);
}

bool StretchVoice::Produce() {
  if (!running_.load(std::memory_order_relaxed)) return false;
  bool worked = false;
  float* in[2] = {inLeft_.data(), inRight_.data()};
  float* out[2] = {outLeft_.data(), outRight_.data()};
  // Work while the ring has room for what one more piece can give at the slowest ratio.
  while (ring_.Space() >= static_cast<int64_t>(outLeft_.size()) &&
         requested_.load(std::memory_order_acquire) == runSerial_.load(std::memory_order_relaxed)) {
    const auto begin = std::chrono::steady_clock::now();
    const double r = ratio_.load();
    if (r != appliedRatio_) {
      stretcher_->setTimeRatio(r);
      appliedRatio_ = r;
    }
    const int avail = stretcher_->available();
    if (avail < 0) {  // a sound played once has been given out to its end
      running_.store(false, std::memory_order_release);
      return worked;
    }
    if (avail == 0) {
      if (inputEnded_) return worked;  // the last frames are still on their way
      const SoundView& s = current_.sound;
      int64_t m = std::min<int64_t>(kPiece, std::max<size_t>(1, stretcher_->getSamplesRequired()));
      bool last = false;
      if (!loop_.load()) {
        m = std::min(m, s.frames - sourcePos_ % s.frames);
        last = sourcePos_ + m >= s.frames;
        sourcePos_ %= s.frames;
      }
      Planes(s, sourcePos_, m, inLeft_.data(), inRight_.data());
      sourcePos_ = (sourcePos_ + m) % s.frames;
      stretcher_->process(in, static_cast<size_t>(m), last);
      inputEnded_ = last;
    } else {
      auto got = static_cast<int64_t>(stretcher_->retrieve(out, std::min<size_t>(static_cast<size_t>(avail), outLeft_.size())));
      int64_t from = std::min(got, dropFrames_);
      dropFrames_ -= from;
      for (int64_t i = from; i < got; ++i) {
        interleaved_[static_cast<size_t>(2 * (i - from))] = outLeft_[static_cast<size_t>(i)];
        interleaved_[static_cast<size_t>(2 * (i - from) + 1)] = outRight_[static_cast<size_t>(i)];
      }
      ring_.Write(interleaved_.data(), got - from);
    }
    worked = true;
    const int64_t nanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
    if (nanos > worstWork_.load(std::memory_order_relaxed)) worstWork_.store(nanos, std::memory_order_relaxed);
  }
  return worked;
}

}  // namespace zelo::platform::audio
