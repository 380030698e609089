/*
 * Reads a sound file, decodes it to at most kStartSoundFrames of 16-bit stereo, and queues it on
 * an SDL output device of its own, which then plays without further calls. Play closes any earlier
 * device first, and Stop closes it.
 */
#include "platform/audio/StartSound.h"

#include <SDL.h>

#include <vector>

#include "platform/Files.h"
#include "platform/audio/SoundFiles.h"

namespace zelo::platform {

StartSound::~StartSound() { Stop(); }

std::vector<int16_t> StartSoundFrames(const uint8_t* data, size_t size) {
  std::vector<int16_t> pcm;
  if (!audio::IsSoundData(data, size)) return pcm;
  // A start sound is short; anything longer than half a minute is cut there.
  audio::DecodeSound(data, size, pcm, static_cast<int64_t>(kStartSoundFrames));
  return pcm;
}

bool StartSound::Play(const std::string& path) {
  Stop();
  const auto bytes = ReadWholeFile(path, kStartSoundLimit);
  if (!bytes) return false;
  const std::vector<int16_t> pcm = StartSoundFrames(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  if (pcm.empty()) return false;
  // Audio is set up only if nothing has done so yet; a failed setup returns false with device_
  // still 0.
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  // The size is in bytes: 1000 stereo frames are 2000 samples, which is 4000 bytes. SDL copies
  // them, so pcm may go.
  SDL_QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
  // The device opens paused; unpausing starts playback.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void StartSound::Stop() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

// Turns false once the queue drains, though the device stays open until Stop.
bool StartSound::Playing() const { return device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0; }

}  // namespace zelo::platform
