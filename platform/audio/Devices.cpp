/*
 * Audio devices behind two small interfaces. OpenSdl is shared by output and capture: it requests
 * 44.1 kHz 16-bit stereo and starts the device. Each SDL class forwards SDL's byte-sized callback
 * to a plain function pointer with its user pointer, counted in stereo frames. NullOutput renders
 * into a scratch buffer on its own thread, paced by the steady clock, when no real output is
 * wanted. The factories return null when no SDL device opens, and destructors close the device and
 * quit the audio subsystem that Open initialised.
 */
#include "platform/audio/Devices.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace zelo::platform::audio {
namespace {

constexpr int kRate = 44100;

/// Opens SDL's default output (capture 0) or input (capture 1) at 44.1 kHz S16 stereo and
/// starts it. No changes allowed: SDL converts whatever the hardware wants. Returns whether the
/// audio subsystem was initialised (to be quit again); `device` stays 0 when none opened.
bool OpenSdl(int capture, SDL_AudioCallback callback, void* user, int blockFrames, SDL_AudioDeviceID& device,
             int& block) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(blockFrames);
  want.callback = callback;
  want.userdata = user;
  device = SDL_OpenAudioDevice(nullptr, capture, &want, &have, 0);
  // The subsystem is initialised even when no device opens, so true is still returned and the
  // destructor quits it again.
  if (device == 0) return true;
  // SDL may grant a different buffer size than requested, and BlockFrames reports the granted one.
  block = have.samples;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

class SdlOutput final : public OutputDevice {
 public:
  SdlOutput(RenderFn render, void* user) : render_(render), user_(user) {}
  ~SdlOutput() override {
    if (device_) SDL_CloseAudioDevice(device_);
    // SDL counts subsystem inits, so quitting here undoes only this device's own init.
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(int blockFrames) {
    initialised_ = OpenSdl(0, &SdlOutput::Callback, this, blockFrames, device_, block_);
    return device_ != 0;
  }
  int BlockFrames() const override { return block_; }

 private:
  static void SDLCALL Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlOutput*>(user);
    // A frame is 4 bytes (two 16-bit samples), so a 4096-byte stream holds 1024 frames.
    self->render_(self->user_, reinterpret_cast<int16_t*>(stream), len / 4);
  }
  RenderFn render_;
  void* user_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  int block_ = 0;
};

class SdlCapture final : public CaptureDevice {
 public:
  SdlCapture(CaptureFn take, void* user) : take_(take), user_(user) {}
  ~SdlCapture() override {
    if (device_) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool Open(int blockFrames) {
    initialised_ = OpenSdl(1, &SdlCapture::Callback, this, blockFrames, device_, block_);
    return device_ != 0;
  }
  int BlockFrames() const override { return block_; }
  // Any status other than playing, paused or stopped, counts as lost.
  bool Lost() const override { return SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING; }

 private:
  static void SDLCALL Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlCapture*>(user);
    self->take_(self->user_, reinterpret_cast<const int16_t*>(stream), len / 4);
  }
  CaptureFn take_;
  void* user_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  int block_ = 0;
};

class NullOutput final : public OutputDevice {
 public:
  NullOutput(RenderFn render, void* user, int blockFrames)
      : render_(render), user_(user), block_(blockFrames), buffer_(static_cast<size_t>(blockFrames) * 2) {
    thread_ = std::thread([this] { Run(); });
  }
  ~NullOutput() override {
    // Run checks the flag once per block, so join waits at most for one render and one block's
    // sleep.
    stop_.store(true);
    thread_.join();
  }
  int BlockFrames() const override { return block_; }

 private:
  void Run() {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    int64_t rendered = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
      render_(user_, buffer_.data(), block_);
      rendered += block_;
      // Deadlines are measured from `begin`, not from the last wake-up, so rendering time does not
      // add drift. After 44100 frames the deadline is exactly begin + 1 s, and a late thread
      // catches up without sleeping.
      std::this_thread::sleep_until(begin + std::chrono::microseconds(rendered * 1000000 / kRate));
    }
  }
  RenderFn render_;
  void* user_;
  int block_;
  std::vector<int16_t> buffer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<OutputDevice> OpenSdlOutput(RenderFn render, void* user, int blockFrames) {
  auto device = std::make_unique<SdlOutput>(render, user);
  if (!device->Open(blockFrames)) return nullptr;
  return device;
}

std::unique_ptr<CaptureDevice> OpenSdlCapture(CaptureFn take, void* user, int blockFrames) {
  auto device = std::make_unique<SdlCapture>(take, user);
  if (!device->Open(blockFrames)) return nullptr;
  return device;
}

std::unique_ptr<OutputDevice> OpenNullOutput(RenderFn render, void* user, int blockFrames) {
  return std::make_unique<NullOutput>(render, user, blockFrames);
}

}  // namespace zelo::platform::audio
