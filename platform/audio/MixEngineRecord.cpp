// The recorder's side of the mixing engine: a take along the song. UI thread only.
#include "platform/audio/Devices.h"
#include "platform/audio/MixEngine.h"
#include "platform/audio/Recorder.h"

namespace zelo::platform::audio {

int32_t MixEngine::BeginRecording(const std::string& file, const std::string& captureFile) {
  AssertUiThread();
  if (file.empty()) return 0;
  // The take belongs to the next run: the one the recording's playback start begins.
  recordSerial_.store((startSerial_ + 1) & 0xFFFF, std::memory_order_relaxed);
  const int outputLatency = device_ ? device_->BlockFrames() : 0;
  return recorder_->Begin(file, captureFile, outputLatency);
}

int32_t MixEngine::EndRecording() {
  AssertUiThread();
  const int32_t flags = recorder_->End();
  recordSerial_.store(0xFFFFFFFF, std::memory_order_relaxed);
  return flags;
}

int32_t MixEngine::RecordingFlags() const { return recorder_->Armed() ? recorder_->Flags() : 0; }
void MixEngine::SetInputLevel(int32_t level) { recorder_->SetInputLevel(level); }
int32_t MixEngine::TakeInputPeak() { return recorder_->TakeLevel(); }

}  // namespace zelo::platform::audio
