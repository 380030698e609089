#pragma once
// Own sound files (location 99): decoded into 44.1 kHz 16-bit stereo on the UI thread and kept
// for the voices that play them. A file the engine cannot read as audio is taken as raw 16-bit
// stereo PCM.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/MappedFile.h"
#include "platform/audio/Mixer.h"

namespace zelo::platform::audio {

/// Decodes a sound held in memory into interleaved 16-bit stereo at 44.1 kHz. Any format
/// libsndfile reads is converted (mono doubled, extra channels dropped, other rates resampled);
/// anything else is raw 16-bit stereo PCM. At most `maxFrames` frames (negative: up to three
/// hours), and no more of the input decoded than they need. Never reads past `size`.
void DecodeSound(const uint8_t* data, size_t size, std::vector<int16_t>& pcm, int64_t maxFrames = -1);
/// True when libsndfile reads the bytes as audio with 1..64 channels, 1000..768000 Hz and at
/// least one frame. The import refuses anything else (a picture, a text) instead of taking it
/// as raw PCM noise, which DecodeSound keeps doing for the engine's own files. Never reads
/// past `size`.
bool IsSoundData(const uint8_t* data, size_t size);
/// IsSoundData for a file; false when it is missing.
bool IsSoundFile(const std::string& path);
/// Length of a sound file's audio data in engine bytes after conversion; 0 when it is missing.
int64_t SoundFileBytes(const std::string& path);
/// The path itself when it exists, else a file of the same folder whose name matches without
/// case, else the path unchanged.
std::string ResolveCase(const std::string& path);

class SoundFiles {
 public:
  SoundFiles() = default;
  SoundFiles(const SoundFiles&) = delete;
  SoundFiles& operator=(const SoundFiles&) = delete;

  /// UI thread. The decoded sound of a file, loaded on first use and again when the file
  /// changed; null when it does not exist or holds no audio.
  SharedSound* Get(const std::string& path);
  /// UI thread. A copy of `length` bytes of 16-bit stereo at `offset` in a container, read
  /// from the file (shorter when the file ends sooner); null when nothing could be read.
  SharedSound* GetSlice(const MappedFile& file, int64_t offset, int64_t length);
  /// UI thread. Frees sounds that no voice uses and that were replaced or exceed the budget.
  void Trim();
  /// UI thread, only when no renderer can hold a voice any more.
  void Clear();
  int64_t HeldBytes() const;

 private:
  struct Entry {
    std::unique_ptr<SharedSound> sound;
    int64_t stamp = 0;
    int64_t size = 0;
    uint64_t lastUse = 0;
  };
  using Entries = std::unordered_map<std::string, Entry>;
  /// The entry of `key`, unless its file changed since it was read (then it is set aside).
  Entries::iterator Current(const std::string& key, int64_t stamp, int64_t size);
  Entries entries_;
  std::vector<std::unique_ptr<SharedSound>> replaced_;
  uint64_t useCounter_ = 0;
};

}  // namespace zelo::platform::audio
