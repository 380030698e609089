// The sound generator's side of the mixing engine: its sound, its note table and style, the
// pattern start and clock, its takes and its offline render. UI thread only; the sound itself
// is the effect unit's (EffectChain.cpp, PatternPlayer.cpp).
#include <algorithm>

#include "platform/audio/MixEngine.h"
#include "platform/audio/WaveWriter.h"

namespace zelo::platform::audio {

bool MixEngine::LoadGeneratorSound(const PlayRequest& source) {
  AssertUiThread();
  SoundView sound;
  // A sound that cannot be read is replaced by none: the pattern then plays silence.
  if (!SourceView(source, sound) || sound.frames <= 0) sound = SoundView{};
  if (sound.owner) sound.owner->users.fetch_add(2, std::memory_order_acq_rel);
  EffectCommand load;
  load.kind = EffectCommand::Kind::Load;
  load.sound = sound;
  load.value = 1;
  if (!SendEffect(load)) {
    if (sound.owner) sound.owner->users.fetch_sub(2, std::memory_order_acq_rel);
    return false;
  }
  if (effectSound_.owner) effectSound_.owner->users.fetch_sub(1, std::memory_order_acq_rel);
  effectSound_ = sound;
  return sound.bytes != nullptr;
}

void MixEngine::SetPatternNote(int index, int32_t note) {
  if (index < 0 || index >= kNoteEntries) return;
  patternNotes_[index] = note >= 1 && note <= kPatternRows ? note : 0;
  EffectCommand c;
  c.kind = EffectCommand::Kind::Note;
  c.index = index;
  c.value = patternNotes_[index];
  SendEffect(c);
}

void MixEngine::SetPatternCount(int32_t count) {
  patternCount_ = std::clamp(count, 0, kPatternSlots);
  EffectCommand c;
  c.kind = EffectCommand::Kind::Patterns;
  c.value = patternCount_;
  SendEffect(c);
}

void MixEngine::SetPatternStyle(int32_t style) {
  patternStyle_ = style != 0 ? 1 : 0;
  EffectCommand c;
  c.kind = EffectCommand::Kind::Style;
  c.value = patternStyle_;
  SendEffect(c);
}

void MixEngine::PlayMatrix(int32_t step) {
  patternMode_ = true;
  patternStart_ = std::clamp(step, 0, kNoteEntries - 1);
  EffectCommand c;
  c.kind = EffectCommand::Kind::PlayMatrix;
  c.value = patternStart_;
  SendEffect(c);
}

int32_t MixEngine::PatternClock() const { return effect_->PatternClock(); }

bool MixEngine::BeginTake(const std::string& file) {
  AssertUiThread();
  takeArmed_ = false;
  if (file.empty()) return false;
  // Pieces of an earlier take still in the queue are of no use now.
  DrainTake();
  ++takeSerial_;
  if (takeSerial_ == 0) ++takeSerial_;
  EffectCommand c;
  c.kind = EffectCommand::Kind::Take;
  c.value = static_cast<int32_t>(takeSerial_ & 0x7fffffff);
  takeSerial_ = static_cast<uint32_t>(c.value);
  if (!SendEffect(c)) return false;
  takeFile_ = file;
  take_.clear();
  takePasses_.clear();
  takeOpen_ = true;
  return true;
}

void MixEngine::DrainTake() {
  TakeChunk chunk;
  while (effect_->Takes().Pop(chunk)) {
    if (!takeOpen_ || chunk.take != takeSerial_) continue;
    if (chunk.passFrame > 0) takePasses_.push_back(chunk.passFrame);
    take_.insert(take_.end(), chunk.pcm, chunk.pcm + 2 * chunk.frames);
  }
}

bool MixEngine::EndTake() {
  AssertUiThread();
  takeArmed_ = false;
  if (!takeOpen_) return false;
  DrainTake();
  takeOpen_ = false;
  EffectCommand c;
  c.kind = EffectCommand::Kind::Take;
  c.value = 0;
  SendEffect(c);
  // The last pass whose start has been heard; none: all of it.
  const auto heard = static_cast<int64_t>(take_.size() / 2);
  int64_t frames = heard;
  for (int64_t p : takePasses_)
    if (p <= heard && (frames == heard || p > frames)) frames = p;
  WaveWriter out(takeFile_);
  out.Write(take_.data(), frames);
  const bool ok = out.Finish();
  take_.clear();
  take_.shrink_to_fit();
  return ok;
}

bool MixEngine::RenderPattern(const std::string& file) {
  if (file.empty() || patternCount_ <= 0) return false;
  WaveWriter out(file);
  if (!out.Ok()) return false;
  auto unit = std::make_unique<EffectUnit>();
  for (int i = 0; i < kEffectParamCount; ++i) unit->Set(static_cast<EffectParam>(i), effectSettings_.value[i]);
  for (int i = 0; i < kNoteEntries; ++i) unit->Pattern().SetNote(i, patternNotes_[i]);
  unit->Pattern().SetPatterns(patternCount_);
  unit->SetStyle(patternStyle_);
  unit->Load(SoundView{effectSound_.bytes, effectSound_.frames, nullptr}, true);
  unit->PlayMatrix(0);
  unit->Start();
  // The kept pass is taken as it is heard: the chain's latency after its steps.
  const int64_t from = patternCount_ * kLibraryBarFrames + EffectChain::Latency();
  const int64_t to = from + patternCount_ * kLibraryBarFrames;
  std::vector<float> mix(static_cast<size_t>(kMaxBlockFrames) * 2);
  std::vector<int16_t> pcm(static_cast<size_t>(kMaxBlockFrames) * 2);
  for (int64_t done = 0; done < to && out.Ok();) {
    const int64_t n = std::min<int64_t>(kMaxBlockFrames, (done < from ? from : to) - done);
    unit->Process(mix.data(), static_cast<int>(n), 1.0);
    if (done >= from) {
      for (int64_t i = 0; i < n * 2; ++i) mix[static_cast<size_t>(i)] = SoftClip(mix[static_cast<size_t>(i)]);
      ToPcm16(mix.data(), pcm.data(), static_cast<int>(n) * 2);
      out.Write(pcm.data(), n);
    }
    done += n;
  }
  unit->Unload();
  return out.Finish();
}

}  // namespace zelo::platform::audio
