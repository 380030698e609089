// The effect unit's side of the mixing engine: loading, playing and stopping its sound, its
// named values, and writing its sound (or any sound) to a WAV file. UI thread only.
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/audio/MixEngine.h"
#include "platform/audio/WaveWriter.h"

namespace zelo::platform::audio {
namespace {

/// The longest echo tail a render writes after the sound (the feedback stays below unity, so
/// every tail ends; this bounds one that rings at the top of the travel).
constexpr int64_t kLongestTail = 30 * kSampleRate;

}  // namespace

bool MixEngine::SendEffect(const EffectCommand& command) {
  AssertUiThread();
  if (effect_->Commands().Push(command)) return true;
  // Like a start or a stop of the mix, the unit's commands must arrive: wait briefly for room.
  if (device_ || Exporting()) {
    for (int i = 0; i < 200; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (effect_->Commands().Push(command)) return true;
    }
  }
  droppedCommands_.fetch_add(1, std::memory_order_relaxed);
  return false;
}

bool MixEngine::LoadEffect(const PlayRequest& source) {
  SoundView sound;
  if (!SourceView(source, sound) || sound.frames <= 0) return false;
  // One count for the UI's copy (the offline render reads it), one for the unit.
  if (sound.owner) sound.owner->users.fetch_add(2, std::memory_order_acq_rel);
  EffectCommand load;
  load.kind = EffectCommand::Kind::Load;
  load.sound = sound;
  if (!SendEffect(load)) {
    if (sound.owner) sound.owner->users.fetch_sub(2, std::memory_order_acq_rel);
    return false;
  }
  if (effectSound_.owner) effectSound_.owner->users.fetch_sub(1, std::memory_order_acq_rel);
  effectSound_ = sound;
  patternMode_ = false;
  return RestartEffect();
}

bool MixEngine::RestartEffect() {
  // A pattern runs without a sound too: silently, as a generator sound that could not be read.
  if (!effectSound_.bytes && !patternMode_) return false;
  EffectCommand start;
  start.kind = EffectCommand::Kind::Start;
  if (!SendEffect(start)) return false;
  ++effectStarts_;
  return true;
}

bool MixEngine::EffectPlaying() const { return effect_->StartsTaken() != effectStarts_ || effect_->Sounding(); }

void MixEngine::StopEffect() {
  EffectCommand stop;
  stop.kind = EffectCommand::Kind::Stop;
  SendEffect(stop);
}

void MixEngine::SilenceEffect() {
  EffectCommand silence;
  silence.kind = EffectCommand::Kind::Silence;
  SendEffect(silence);
}

bool MixEngine::SetEffect(const std::string& name, int32_t value) {
  for (int i = 0; i < kEffectParamCount; ++i) {
    if (strcasecmp(name.c_str(), kEffectParamNames[i]) != 0) continue;
    const auto p = static_cast<EffectParam>(i);
    effectSettings_.Set(p, value);
    EffectCommand set;
    set.kind = EffectCommand::Kind::Set;
    set.param = p;
    set.value = effectSettings_[p];
    SendEffect(set);
    return true;
  }
  return false;
}

bool MixEngine::RenderEffect(const std::string& file) {
  AssertUiThread();
  if (patternMode_) return RenderPattern(file);
  if (!effectSound_.bytes || file.empty()) return false;
  WaveWriter out(file);
  if (!out.Ok()) return false;
  // A unit of its own, started clean, as the live unit starts after silence.
  auto unit = std::make_unique<EffectUnit>();
  for (int i = 0; i < kEffectParamCount; ++i)
    unit->Set(static_cast<EffectParam>(i), effectSettings_.value[i]);
  unit->Load(SoundView{effectSound_.bytes, effectSound_.frames, nullptr});
  unit->Start();
  const bool loop = effectSettings_[EffectParam::LoopMode] != 0;
  // A looping sound is let go so that its fade ends on the last whole bar.
  const int64_t letGo = loop ? std::max<int64_t>(0, unit->RenderFrames() - EffectUnit::kReleaseFrames) : -1;
  const int64_t longest = unit->RenderFrames() + kLongestTail;
  std::vector<float> mix(static_cast<size_t>(kMaxBlockFrames) * 2);
  std::vector<int16_t> pcm(static_cast<size_t>(kMaxBlockFrames) * 2);
  for (int64_t done = 0; done < longest && unit->Active() && out.Ok();) {
    int64_t n = std::min<int64_t>(kMaxBlockFrames, longest - done);
    if (done < letGo) n = std::min(n, letGo - done);
    if (done == letGo) unit->Stop();
    unit->Process(mix.data(), static_cast<int>(n), 1.0);
    for (int64_t i = 0; i < n * 2; ++i) mix[static_cast<size_t>(i)] = SoftClip(mix[static_cast<size_t>(i)]);
    ToPcm16(mix.data(), pcm.data(), static_cast<int>(n) * 2);
    out.Write(pcm.data(), n);
    done += n;
  }
  return out.Finish();
}

bool MixEngine::CopyToWave(const PlayRequest& source, const std::string& file) {
  AssertUiThread();
  SoundView sound;
  if (file.empty() || !SourceView(source, sound) || sound.frames <= 0) return false;
  WaveWriter out(file);
  // Container bytes may lie at any alignment: they are copied into whole samples first.
  std::vector<int16_t> pcm(static_cast<size_t>(kMaxBlockFrames) * 2);
  for (int64_t at = 0; at < sound.frames && out.Ok(); at += kMaxBlockFrames) {
    const int64_t n = std::min<int64_t>(kMaxBlockFrames, sound.frames - at);
    std::memcpy(pcm.data(), sound.bytes + at * kBytesPerFrame, static_cast<size_t>(n) * kBytesPerFrame);
    out.Write(pcm.data(), n);
  }
  return out.Finish();
}

}  // namespace zelo::platform::audio
