// The rows of the call contract that make sound, forwarded to the mixing engine. The drum
// effects switch the mixer's drum bus; the effect unit's rows (REffekt, RWaveLaden, RWaveStop,
// RWavToTemp) reach the effect unit or, in stretch mode, the time stretcher, and so do the
// generator's (RWaveParam 100 to 165, "PlayMatrix", "RecordAn", "RecordAus", AGetTime 4); the
// recording rows reach the recorder; the other tools' named commands answer as an engine
// without those tools does.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/audio/MixEngine.h"
#include "platform/engine/ZeloEngine.h"

namespace zelo::platform {
namespace {

/// RWaveParam numbers: 50 the audition mode, 60 + channel a channel's volume, 100 + entry the
/// generator's note table, 164 its number of patterns, 165 its playing style.
constexpr int32_t kParamAudition = 50;
constexpr int32_t kParamChannelVolume = 60;
constexpr int32_t kParamNotes = 100;
constexpr int32_t kParamPatterns = 164;
constexpr int32_t kParamStyle = 165;
/// DStart's failure bit.
constexpr int32_t kDirectStartFailed = 0x04;
/// REffekt's value that makes the name a file path: the effect sound is written there.
constexpr int32_t kEffektSchreiben = -123;
/// The temp file number of the generator's sound.
constexpr int32_t kEffektTemp = 14;

}  // namespace

int32_t ZeloEngine::AInit(Window*) {
  geoeffnet_ = true;
  return mix_->Open();
}

int32_t ZeloEngine::DStart(int32_t) {
  // AInit already reported a missing device; the null device always runs.
  mix_->Open();
  return mix_->IsOpen() || mix_->Device() == AudioDevice::Manual ? 0 : kDirectStartFailed;
}

int32_t ZeloEngine::AStop() { return mix_->Stop(); }
void ZeloEngine::ADSoff() {
  // The direct output is the tools' sound: it ends. The output itself is given up only where it
  // is the silent stand-in for a sound card that would not open (another program held it), so
  // that AInit tries the card again; a working output stays open, and the tools' next sound
  // needs no new start of the card.
  mix_->Stop();
  mix_->StopEffect();
  if (mix_->Device() == AudioDevice::Null && options_.device == AudioDevice::Sdl) mix_->Close();
  // Without a renderer the stop is taken at once, so the unit reads as stopped.
  mix_->Settle();
}
void ZeloEngine::AExit() {
  mix_->EndExport();
  mix_->Stop();
}
void ZeloEngine::AEnd() {
  geoeffnet_ = false;
  mix_->Close();
}

int32_t ZeloEngine::APlay(int32_t sampleNr, const MappedFile* container, const MappedFile* siblingCache,
                          int64_t groesse, int64_t offset, int32_t& ort, std::string& datei, int32_t kanal, int64_t start,
                          int64_t dauer, int64_t versatz, int32_t lautstaerke) {
  audio::PlayRequest r;
  r.container = container;
  r.siblingCache = siblingCache;
  r.size = groesse;
  r.offset = offset;
  r.location = ort;
  r.file = datei;
  r.channel = kanal;
  r.start = start;
  r.duration = dauer;
  r.skip = versatz;
  r.volume = lautstaerke;
  r.drum = istDrum_ && istDrum_(sampleNr);
  return mix_->Play(r) ? -1 : 0;
}

void ZeloEngine::AStart(int64_t ende) {
  WiederOeffnen();
  mix_->Start(ende);
}

void ZeloEngine::WiederOeffnen() {
  // ADSoff closes the output; the next sound the program asks for opens it again.
  if (geoeffnet_ && !mix_->IsOpen()) mix_->Open();
}
void ZeloEngine::APos(int64_t bytes) { mix_->SetHorizon(bytes); }
int32_t ZeloEngine::AGetTime(int32_t which) {
  if (which == 4) return mix_->PatternClock();
  return which == 0 ? mix_->TimeMillis() : 0;
}
// The engine fader is always open; the program only ever resets it before a start.
void ZeloEngine::ASetFader(int32_t, int32_t) {}
void ZeloEngine::RTimer() { mix_->Service(); }
void ZeloEngine::DPlayUpdate() { mix_->Service(); }

void ZeloEngine::AMitte(int32_t kanal, int32_t pan) { mix_->SetPan(kanal, pan); }

void ZeloEngine::RWaveParam(int32_t nummer, int32_t wert) {
  if (nummer == kParamAudition)
    mix_->SetAuditionMode(wert);
  else if (nummer >= kParamChannelVolume && nummer < kParamChannelVolume + audio::kChannelCount)
    mix_->SetChannelVolume(nummer - kParamChannelVolume, wert);
  else if (nummer >= kParamNotes && nummer < kParamNotes + audio::kNoteEntries)
    mix_->SetPatternNote(nummer - kParamNotes, wert);
  else if (nummer == kParamPatterns)
    mix_->SetPatternCount(wert);
  else if (nummer == kParamStyle)
    mix_->SetPatternStyle(wert);
}

void ZeloEngine::ASetPitch(int32_t p) { mix_->SetPitch(p); }
int32_t ZeloEngine::ALautGet(int32_t) { return mix_->MasterVolume(); }
void ZeloEngine::ALautSet(int32_t wert) { mix_->SetMasterVolume(wert); }

int32_t ZeloEngine::REffekt(const std::string& name, int32_t wert) {
  if (mix_->SetStretch(name, wert)) return -1;
  // The metronome clicks the sound RWavToTemp put into temp file 2.
  if (strcasecmp(name.c_str(), "MetroStart") == 0) return mix_->StartMetronome(AGetString(2), wert) ? -1 : 0;
  if (mix_->SetEffect(name, wert)) return -1;
  if (strcasecmp(name.c_str(), "PlayMatrix") == 0) {
    // 0 and 1 start at the first step; n starts at step n - 1 (the note the page found).
    WiederOeffnen();
    mix_->PlayMatrix(std::max(0, wert - 1));
    return -1;
  }
  // The playing style is parameter 165; the named switch is taken and changes nothing.
  if (strcasecmp(name.c_str(), "MatrixMode") == 0) return -1;
  if (strcasecmp(name.c_str(), "RecordAn") == 0) {
    mix_->ArmTake();
    return -1;
  }
  if (strcasecmp(name.c_str(), "RecordAus") == 0) return mix_->EndTake() ? -1 : 0;
  if (wert == kEffektSchreiben) {
    // Armed by "RecordAn", the file receives the generator's take; otherwise the sound is
    // rendered into it now.
    if (mix_->TakeArmed()) return mix_->BeginTake(name) ? -1 : 0;
    const bool ok = mix_->StretchMode() ? mix_->RenderStretch(name) : mix_->RenderEffect(name);
    return ok ? -1 : 0;
  }
  return 0;
}
int32_t ZeloEngine::RDrum(const std::string& name, int32_t wert, int32_t) {
  static constexpr std::pair<const char*, audio::DrumEffect> kNamen[] = {
      {"DFilterLed", audio::DrumEffect::Filter},
      {"DEchoLed", audio::DrumEffect::Echo},
      {"DDistortionLed", audio::DrumEffect::Distortion},
  };
  for (const auto& [n, effekt] : kNamen) {
    if (strcasecmp(name.c_str(), n) != 0) continue;
    mix_->SetDrumEffect(effekt, wert != 0);
    return -1;
  }
  return 0;
}

void ZeloEngine::ADrumKennung(std::function<bool(int32_t)> istDrum) { istDrum_ = std::move(istDrum); }
namespace {

/// RWaveLaden's mode that plays the loaded sound again.
constexpr int32_t kWaveNochmal = 123;

/// The sound RWaveLaden and RWavToTemp name: a slice of a container when one is given,
/// otherwise an own file.
audio::PlayRequest Quelle(const std::string& datei, const MappedFile* container, int64_t offset, int64_t groesse) {
  audio::PlayRequest r;
  if (container) {
    r.container = container;
    r.location = 0;
    r.offset = offset;
    r.size = groesse;
  } else {
    r.location = audio::kLocationOwnFile;
    r.file = datei;
  }
  return r;
}

}  // namespace

int32_t ZeloEngine::RWaveLaden(const std::string& datei, int32_t mode, const MappedFile* container, int64_t offset,
                               int64_t groesse) {
  WiederOeffnen();
  // While "StretchMode" is on, the effect player's sound goes through the time stretcher.
  if (mix_->StretchMode()) {
    if (mode == kWaveNochmal) return mix_->RestartStretch() ? -1 : 0;
    return mix_->LoadStretch(Quelle(datei, container, offset, groesse)) ? -1 : 0;
  }
  if (mode == kWaveNochmal) return mix_->RestartEffect() ? -1 : 0;
  return mix_->LoadEffect(Quelle(datei, container, offset, groesse)) ? -1 : 0;
}

void ZeloEngine::RWaveStop() {
  mix_->StopStretch();
  mix_->StopEffect();
}
int32_t ZeloEngine::RWaveLaeuft() { return mix_->EffectPlaying() || mix_->StretchPlaying() ? -1 : 0; }

int32_t ZeloEngine::RWavToTemp(const std::string& quelle, const std::string& ziel, int32_t, const MappedFile* container,
                               int64_t offset, int64_t groesse, int32_t) {
  const audio::PlayRequest r = Quelle(quelle, container, offset, groesse);
  const bool kopiert = mix_->CopyToWave(r, ziel);
  // The effect temp file holds the generator's sound: the unit plays it from there on.
  if (ziel == AGetString(kEffektTemp)) mix_->LoadGeneratorSound(r);
  return kopiert ? -1 : 0;
}

int32_t ZeloEngine::ARecTest(const std::string& datei) {
  // A WAV file named by ZELO_CAPTURE_FILE stands in for the sound card's input (machines
  // without a microphone, the tests).
  const char* ersatz = std::getenv("ZELO_CAPTURE_FILE");
  return mix_->BeginRecording(datei, ersatz ? ersatz : "");
}
// The duplex test mode is the engine's: this engine records and plays at once always.
int32_t ZeloEngine::ARecDuplex(const std::string&) { return 0; }
int32_t ZeloEngine::ARecStop() { return mix_->EndRecording(); }
int32_t ZeloEngine::ARecTimer() { return mix_->RecordingFlags(); }
int32_t ZeloEngine::ARecPegel(int32_t which) { return which == 0 ? mix_->TakeOutputPeak() : mix_->TakeInputPeak(); }
void ZeloEngine::ARecInput(int32_t level) { mix_->SetInputLevel(level); }
int32_t ZeloEngine::AGetInput() { return 0; }

int64_t ZeloEngine::AWaveDauer(const std::string& datei) { return mix_->WaveBytes(datei); }
int64_t ZeloEngine::BWaveDauer(const MappedFile* container, int64_t offset, int32_t) {
  return mix_->ContainerSampleBytes(container, offset);
}

int32_t ZeloEngine::AExport(const std::string& datei, int64_t bytes) {
  // An empty name ends the export: with bytes 0 the file is finished, below 0 thrown away.
  if (datei.empty()) return mix_->EndExport(bytes >= 0) ? -1 : 0;
  return mix_->BeginExport(datei, bytes) ? -1 : 0;
}

void ZeloEngine::AExportAbnehmer(ExportAbnehmer* abnehmer) { mix_->SetExportReceiver(abnehmer); }

}  // namespace zelo::platform
