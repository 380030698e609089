// The time stretcher's side of the mixing engine: its named values, the stretched audition,
// the metronome and the render of the stretched sound. UI thread only.
#include <strings.h>

#include <vector>

#include "platform/audio/MixEngine.h"
#include "platform/audio/Stretcher.h"
#include "platform/audio/WaveWriter.h"

namespace zelo::platform::audio {
namespace {

/// "KonvertMode" 3: a conversion run loads sounds only to render them; nothing is heard.
constexpr int32_t kKonvertSilent = 3;

// strcasecmp makes the match case-insensitive, so "stretchregler" selects the same value as
// "StretchRegler".
bool Named(const std::string& name, const char* wanted) { return strcasecmp(name.c_str(), wanted) == 0; }

}  // namespace

// Returns true when the name was handled. LoopMode reaches the stretcher yet still returns false,
// as does any unknown name.
bool MixEngine::SetStretch(const std::string& name, int32_t value) {
  AssertUiThread();
  if (Named(name, "StretchRegler")) {
    stretchRegler_ = value;
    // The slider value is scaled by kStretchUnity, so a value equal to kStretchUnity gives a ratio
    // of 1.0.
    stretch_->SetRatio(static_cast<double>(value) / kStretchUnity);
    return true;
  }
  if (Named(name, "StretchMode")) {
    // Leaving the mode (the page closed) ends the stretched sound and its metronome.
    if (stretchMode_ && value == 0) {
      StopStretch();
      StopMetronome();
    }
    stretchMode_ = value != 0;
    return true;
  }
  if (Named(name, "KonvertMode")) {
    konvertMode_ = value;
    return true;
  }
  if (Named(name, "StretchZiel")) {
    stretchZiel_ = value;
    return true;
  }
  if (Named(name, "MetroStop")) {
    StopMetronome();
    return true;
  }
  // The loop switch is the effect unit's value as well: it is stored there too.
  if (Named(name, "LoopMode")) stretch_->SetLoop(value != 0);
  return false;
}

bool MixEngine::LoadStretch(const PlayRequest& source) {
  AssertUiThread();
  SoundView sound;
  if (!SourceView(source, sound) || sound.frames <= 0) return false;
  // The new sound gains a user before the old one loses one, so reloading the same sound never
  // lets its count pass through zero.
  if (sound.owner) sound.owner->users.fetch_add(1, std::memory_order_acq_rel);
  if (stretchSound_.owner) stretchSound_.owner->users.fetch_sub(1, std::memory_order_acq_rel);
  stretchSound_ = sound;
  // A silent conversion stops any audition but keeps the sound in stretchSound_ for RenderStretch.
  if (konvertMode_ == kKonvertSilent) {
    StopStretch();
    return true;
  }
  return RestartStretch();
}

bool MixEngine::RestartStretch() {
  AssertUiThread();
  if (!stretchSound_.bytes) return false;
  // Each restart takes one more user for the stretcher's playback, apart from the one
  // stretchSound_ holds. The ratio and loop switch are re-read so playback matches the current
  // settings.
  if (stretchSound_.owner) stretchSound_.owner->users.fetch_add(1, std::memory_order_acq_rel);
  stretch_->SetRatio(static_cast<double>(stretchRegler_) / kStretchUnity);
  stretch_->Play(stretchSound_, effectSettings_[EffectParam::LoopMode] != 0);
  return true;
}

void MixEngine::StopStretch() { stretch_->Stop(); }

bool MixEngine::StretchPlaying() const { return stretch_->Playing(); }

bool MixEngine::RenderStretch(const std::string& file) {
  AssertUiThread();
  if (!stretchSound_.bytes || file.empty()) return false;
  // The output length comes from the source length, the slider and the target value together.
  const int64_t frames = StretchTargetFrames(stretchSound_.frames, stretchRegler_, stretchZiel_);
  WaveWriter out(file);
  if (!out.Ok()) return false;
  std::vector<int16_t> pcm;
  const StretchEnds ends = effectSettings_[EffectParam::LoopMode] != 0 ? StretchEnds::Loop : StretchEnds::Once;
  // The view has a null owner, so the offline render takes no user count; stretchSound_ still
  // holds one.
  const bool ok = StretchOffline(SoundView{stretchSound_.bytes, stretchSound_.frames, nullptr}, frames, ends,
                                 [&](const float* stereo, int64_t n) {
                                   // A chunk of n stereo frames becomes 2n 16-bit samples; the
                                   // callback's result reports whether the writer is still good.
                                   pcm.resize(static_cast<size_t>(n) * 2);
                                   ToPcm16(stereo, pcm.data(), static_cast<int>(n) * 2);
                                   out.Write(pcm.data(), n);
                                   return out.Ok();
                                 });
  // On failure the partly written file is dropped rather than finished.
  if (!ok) {
    out.Discard();
    return false;
  }
  return out.Finish();
}

bool MixEngine::StartMetronome(const std::string& clickFile, int32_t bpm) {
  AssertUiThread();
  PlayRequest r;
  r.location = kLocationOwnFile;
  r.file = clickFile;
  SoundView click;
  // A non-positive tempo, an unloadable click file or an empty click all refuse to start.
  if (bpm <= 0 || !SourceView(r, click) || click.frames <= 0) return false;
  // The metronome's playback takes its own user on the click sound.
  if (click.owner) click.owner->users.fetch_add(1, std::memory_order_acq_rel);
  stretch_->StartMetronome(click, bpm);
  return true;
}

void MixEngine::StopMetronome() { stretch_->StopMetronome(); }

}  // namespace zelo::platform::audio
