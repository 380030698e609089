/*
 * Turns sound files and byte slices into 44.1 kHz 16-bit stereo in memory and caches the results
 * for the voices. DecodeSound reads a memory buffer through libsndfile's virtual I/O and converts
 * it to stereo floats. At the engine rate these are narrowed directly; at other rates they are
 * resampled with Hermite interpolation. Bytes libsndfile rejects become raw little-endian PCM.
 * SoundFiles keys each entry by its resolved path or a slice key and stamps it with modification
 * time and size; a changed file's old sound moves to replaced_ until no voice uses it, and Trim
 * evicts the least recently used unused entries until the held bytes fit the budget.
 */
#include "platform/audio/SoundFiles.h"

#include <sndfile.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Files.h"
#include "platform/audio/Interpolation.h"

namespace zelo::platform::audio {
namespace {

/// Sounds not playing are kept while all held sounds stay under this size.
constexpr int64_t kCacheBudgetBytes = 256ll * 1024 * 1024;
/// Nothing longer than three hours is taken from one file.
constexpr int64_t kMaxFrames = 3ll * 3600 * kSampleRate;
/// The most of a sound file read into memory: three hours of 16-bit stereo and some.
constexpr int64_t kSoundReadLimit = int64_t{2} << 30;

// The buffer behind the Mem* callbacks; pos stays within 0..size because MemSeek refuses any
// target outside it and MemRead never moves past size.
struct MemoryFile {
  const uint8_t* data;
  sf_count_t size;
  sf_count_t pos;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryFile*>(user)->size; }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  // SEEK_SET, or any other whence, counts from 0. With size 100 and pos 40, SEEK_CUR +70 gives
  // 110, which is refused with -1 and leaves pos unchanged.
  sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
  sf_count_t to = base + offset;
  if (to < 0 || to > m->size) return -1;
  m->pos = to;
  return to;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  // The request is cut to what is left, so a read at the end returns 0 and a negative count reads
  // nothing.
  sf_count_t n = std::clamp<sf_count_t>(m->size - m->pos, 0, std::max<sf_count_t>(count, 0));
  if (n > 0) std::memcpy(out, m->data + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}
// Writes report zero bytes; the buffer is only opened for reading.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Rounds to the nearest frame: 48000 frames at 48000 Hz become 44100, and 1 frame at 96000 Hz
// becomes llround(0.459) = 0.
int64_t ConvertedFrames(int64_t frames, int rate) {
  if (rate == kSampleRate) return frames;
  return static_cast<int64_t>(std::llround(static_cast<double>(frames) * kSampleRate / rate));
}

// NaN and infinities give 0 before lrint sees them; 1.0 scales to 32768 and is clamped to 32767.
int16_t ToSample(float x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int16_t>(std::clamp<long>(std::lrint(x * 32768.0f), -32768, 32767));
}

/// Reads the whole stream as stereo floats at its own rate.
std::vector<float> ReadStereo(SNDFILE* file, int channels, int64_t maxFrames) {
  std::vector<float> stereo;
  // One block holds 4096 frames of every channel; only the first two channels are kept.
  std::vector<float> block(static_cast<size_t>(4096) * static_cast<size_t>(channels));
  while (static_cast<int64_t>(stereo.size() / 2) < maxFrames) {
    // Each read asks for no more than the frames still missing, so the result never exceeds
    // maxFrames.
    sf_count_t got = sf_readf_float(file, block.data(), std::min<sf_count_t>(4096, maxFrames - static_cast<int64_t>(stereo.size() / 2)));
    if (got <= 0) break;
    // A float file may hold NaN or infinities (a broken writer): they play as silence, and
    // never reach the interpolation, where they would spread to their neighbours.
    auto finite = [](float x) { return std::isfinite(x) ? x : 0.0f; };
    for (sf_count_t i = 0; i < got; ++i) {
      const float* f = block.data() + i * channels;
      stereo.push_back(finite(f[0]));
      // A mono file's single channel fills both sides.
      stereo.push_back(finite(channels > 1 ? f[1] : f[0]));
    }
  }
  return stereo;
}

/// Converts to 44.1 kHz with four-point Hermite interpolation.
void Resample(const std::vector<float>& in, int rate, std::vector<int16_t>& pcm, int64_t maxFrames) {
  const int64_t inFrames = static_cast<int64_t>(in.size() / 2);
  const int64_t outFrames = std::min(ConvertedFrames(inFrames, rate), maxFrames);
  pcm.resize(static_cast<size_t>(outFrames) * 2);
  // Points before the start or past the end read as 0, so the first and last output frames
  // interpolate against silence.
  auto at = [&](int64_t i, int c) { return i < 0 || i >= inFrames ? 0.0f : in[static_cast<size_t>(2 * i + c)]; };
  // Input frames per output frame: at 48000 Hz output frame 10 lies at 10.884, so i is 10 and f
  // about 0.884.
  const double ratio = static_cast<double>(rate) / kSampleRate;
  for (int64_t k = 0; k < outFrames; ++k) {
    const double pos = static_cast<double>(k) * ratio;
    const int64_t i = static_cast<int64_t>(pos);
    const float f = static_cast<float>(pos - static_cast<double>(i));
    for (int c = 0; c < 2; ++c) {
      pcm[static_cast<size_t>(2 * k + c)] = ToSample(Hermite(at(i - 1, c), at(i, c), at(i + 1, c), at(i + 2, c), f));
    }
  }
}

// Files outside these bounds are not taken as audio; SoundFileBytes checks the same rate bounds
// inline.
bool AudioShapeOk(const SF_INFO& info) {
  return info.channels >= 1 && info.channels <= 64 && info.samplerate >= 1000 && info.samplerate <= 768000;
}

/// True when an opened file delivers at least one frame: a header alone is no sound.
bool HasAFrame(SNDFILE* file, const SF_INFO& info) {
  // A header that claims frames is not enough: one frame must actually be read.
  if (!AudioShapeOk(info) || info.frames < 1) return false;
  std::vector<float> frame(static_cast<size_t>(info.channels));
  return sf_readf_float(file, frame.data(), 1) == 1;
}

// Returns the modification time as a raw clock count (0 when unreadable) and sets size to -1 when
// the size cannot be read, which callers treat as a missing file.
int64_t FileStamp(const std::filesystem::path& p, int64_t& size) {
  std::error_code ec;
  size = static_cast<int64_t>(std::filesystem::file_size(p, ec));
  if (ec) size = -1;
  auto t = std::filesystem::last_write_time(p, ec);
  return ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
}

}  // namespace

void DecodeSound(const uint8_t* data, size_t size, std::vector<int16_t>& pcm, int64_t maxFrames) {
  pcm.clear();
  // A negative request means the three-hour cap; larger requests are cut to it.
  maxFrames = maxFrames < 0 ? kMaxFrames : std::min(maxFrames, kMaxFrames);
  MemoryFile mem{data, static_cast<sf_count_t>(size), 0};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  // An empty buffer skips libsndfile and ends on the raw path with an empty pcm.
  SNDFILE* file = size > 0 ? sf_open_virtual(&io, SFM_READ, &info, &mem) : nullptr;
  if (file && AudioShapeOk(info)) {
    // Read no further than the frames that convert to the most wanted, plus the interpolation's reach.
    const int64_t lesen = std::min(kMaxFrames, maxFrames * info.samplerate / kSampleRate + 4);
    std::vector<float> stereo = ReadStereo(file, info.channels, lesen);
    sf_close(file);
    // At the engine rate nothing is interpolated: the floats are cut to maxFrames and converted
    // one by one.
    if (info.samplerate == kSampleRate) {
      stereo.resize(std::min(stereo.size(), static_cast<size_t>(2 * maxFrames)));
      pcm.resize(stereo.size());
      std::transform(stereo.begin(), stereo.end(), pcm.begin(), ToSample);
    } else {
      Resample(stereo, info.samplerate, pcm, maxFrames);
    }
    return;
  }
  // Also reached when libsndfile opened the data but its shape failed AudioShapeOk.
  if (file) sf_close(file);
  // Only whole frames are taken; a trailing partial frame is dropped.
  const size_t frames = std::min<size_t>(size / kBytesPerFrame, static_cast<size_t>(maxFrames));
  pcm.resize(frames * 2);
  // Each sample is two bytes, low byte first.
  for (size_t i = 0; i < frames * 2; ++i) pcm[i] = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
}

bool IsSoundData(const uint8_t* data, size_t size) {
  if (!data || size == 0) return false;
  MemoryFile mem{data, static_cast<sf_count_t>(size), 0};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
  if (!file) return false;
  // HasAFrame reads a real frame, so a header with no data behind it is refused.
  const bool ok = HasAFrame(file, info);
  sf_close(file);
  return ok;
}

bool IsSoundFile(const std::string& name) {
  const std::string path = ResolveCase(name);
  std::error_code ec;
  // The error_code form reports a missing path or a folder as false instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  const bool ok = HasAFrame(file, info);
  sf_close(file);
  return ok;
}

std::string ResolveCase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An existing path comes back unchanged. Otherwise, with "Kick.WAV" missing beside "kick.wav",
  // the folder's "kick.wav" is returned; the first case-blind match in listing order wins.
  if (path.empty() || fs::exists(path, ec)) return path;
  fs::path p(path);
  fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  const std::string name = p.filename().string();
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string candidate = entry.path().filename().string();
    if (strcasecmp(candidate.c_str(), name.c_str()) == 0) return (p.parent_path() / candidate).string();
  }
  return path;
}

int64_t SoundFileBytes(const std::string& name) {
  const std::string path = ResolveCase(name);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return 0;
  SF_INFO info{};
  if (SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info)) {
    sf_close(file);
    // Estimated from the header: converted frames capped at three hours. Unreadable headers fall
    // through to the raw size rounded down to whole frames.
    if (info.channels > 0 && info.samplerate >= 1000 && info.samplerate <= 768000 && info.frames >= 0)
      return std::min(ConvertedFrames(info.frames, info.samplerate), kMaxFrames) * kBytesPerFrame;
  }
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path, ec));
  return ec ? 0 : std::min(size / kBytesPerFrame, kMaxFrames) * kBytesPerFrame;
}

SoundFiles::Entries::iterator SoundFiles::Current(const std::string& key, int64_t stamp, int64_t size) {
  auto it = entries_.find(key);
  // The old sound moves to replaced_ instead of being freed, so pointers voices still hold stay
  // valid until Trim sees no users.
  if (it != entries_.end() && (it->second.stamp != stamp || it->second.size != size)) {
    // The file changed (a sound tool wrote it again, the cache was filled): voices still
    // playing keep the old data.
    replaced_.push_back(std::move(it->second.sound));
    entries_.erase(it);
    it = entries_.end();
  }
  return it;
}

SharedSound* SoundFiles::GetSlice(const MappedFile& file, int64_t offset, int64_t length) {
  // Negative offsets and slices shorter than one frame are refused.
  if (offset < 0 || length < kBytesPerFrame || !file.IsOpen()) return nullptr;
  int64_t size = 0;
  const int64_t stamp = FileStamp(file.Path(), size);
  if (size < 0) return nullptr;
  // A key no file name can have: the container's path, then where the slice lies in it.
  const std::string key = std::string(1, '\0') + file.Path() + '#' + std::to_string(offset) + ':' + std::to_string(length);
  auto it = Current(key, stamp, size);
  if (it == entries_.end()) {
    // Read from the file, not from its mapping: a container that shrank since it was mapped
    // gives a short read here, never a fault, and the audio thread reads only this copy.
    auto sound = std::make_unique<SharedSound>();
    // Sized for the whole frames of length, capped at three hours.
    sound->pcm.resize(static_cast<size_t>(std::min(length, kMaxFrames * kBytesPerFrame) / kBytesPerFrame * 2));
    const int64_t got = file.Read(sound->pcm.data(), static_cast<int64_t>(sound->pcm.size() * sizeof(int16_t)), offset);
    // Less than one frame read gives null, and nothing is cached.
    if (got < kBytesPerFrame) return nullptr;
    sound->pcm.resize(static_cast<size_t>(got / kBytesPerFrame * 2));
    it = entries_.emplace(key, Entry{std::move(sound), stamp, size, 0}).first;
  }
  // The rising counter orders entries for least-recently-used eviction in Trim.
  it->second.lastUse = ++useCounter_;
  return it->second.sound.get();
}

SharedSound* SoundFiles::Get(const std::string& name) {
  const std::string path = ResolveCase(name);
  int64_t size = 0;
  const int64_t stamp = FileStamp(path, size);
  if (size < 0) return nullptr;
  auto it = Current(path, stamp, size);
  if (it == entries_.end()) {
    const auto bytes = platform::ReadWholeFile(path, kSoundReadLimit);
    if (!bytes) return nullptr;
    auto sound = std::make_unique<SharedSound>();
    DecodeSound(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), sound->pcm);
    // An empty decode is not cached, so a later call tries the file again.
    if (sound->pcm.empty()) return nullptr;
    it = entries_.emplace(path, Entry{std::move(sound), stamp, size, 0}).first;
  }
  it->second.lastUse = ++useCounter_;
  return it->second.sound.get();
}

int64_t SoundFiles::HeldBytes() const {
  int64_t total = 0;
  for (const auto& [path, e] : entries_) total += static_cast<int64_t>(e.sound->pcm.size() * sizeof(int16_t));
  for (const auto& s : replaced_) total += static_cast<int64_t>(s->pcm.size() * sizeof(int16_t));
  return total;
}

void SoundFiles::Trim() {
  std::erase_if(replaced_, [](const auto& s) { return s->users.load(std::memory_order_acquire) == 0; });
  // Each pass rescans all entries. The loop stops when every remaining sound is in use, so the
  // total can stay above the budget.
  while (HeldBytes() > kCacheBudgetBytes) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.sound->users.load(std::memory_order_acquire) == 0 &&
          (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    if (oldest == entries_.end()) break;
    entries_.erase(oldest);
  }
}

// Drops every sound whatever its users count, so every pointer handed out earlier dangles
// afterwards.
void SoundFiles::Clear() {
  entries_.clear();
  replaced_.clear();
}

}  // namespace zelo::platform::audio
