#pragma once
// The mixing side of the engine: the UI thread's face of the mixer. Every method here runs on
// the UI thread (the thread that owns the ZeloEngine) unless it says otherwise. Calls become
// commands on a fixed-size queue that the rendering thread takes before each block:
// the output device's thread while playing, or the export worker while a wave export runs.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/EffectChain.h"
#include "platform/audio/EngineOptions.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundFiles.h"

namespace zelo::platform {
class MappedFile;
}

namespace zelo::platform::audio {

class OutputDevice;
class Recorder;
class StretchVoice;
class WaveExport;

/// One sound for the timeline, in APlay's terms (engine bytes).
struct PlayRequest {
  const MappedFile* container = nullptr;
  const MappedFile* siblingCache = nullptr;
  int64_t size = 0;    ///< bytes of the sample in its container
  int64_t offset = 0;  ///< where the sample starts in its container
  int32_t location = 0;
  std::string file;  ///< location 99
  int32_t channel = 0;
  int64_t start = 0;
  int64_t duration = 0;  ///< 0 or less: to the end of the sound
  int64_t skip = 0;      ///< bytes of the sound left out at its start
  int32_t volume = 256;  ///< 0 to 512, 256 = unity
  bool drum = false;     ///< a drum sound: it passes the drum effects
};

/// The flag AStop reports when the output ran dry since the last start.
inline constexpr int32_t kStopUnderran = 0x08;
inline constexpr int32_t kLocationOwnFile = 99;
inline constexpr int32_t kLocationSiblingCache = 1;

class MixEngine {
 public:
  explicit MixEngine(const EngineOptions& options);
  ~MixEngine();
  MixEngine(const MixEngine&) = delete;
  MixEngine& operator=(const MixEngine&) = delete;

  // --- Output ---------------------------------------------------------------------------
  /// Opens the output the options ask for. Returns 0, or kInitWarning when the SDL output did
  /// not open and the null device took its place. Opening twice does nothing.
  int32_t Open();
  /// Closes the output; the mixer stays as it is.
  void Close();
  bool IsOpen() const { return device_ != nullptr; }
  /// The device in use (Manual before Open with the manual option).
  AudioDevice Device() const { return active_; }

  // --- Timeline -------------------------------------------------------------------------
  /// Schedules one sound; true when it was queued.
  bool Play(const PlayRequest& request);
  /// Starts engine time 0 with the horizon at `endBytes`.
  void Start(int64_t endBytes);
  /// Stops the timeline and every voice; returns the engine's flags (kStopUnderran).
  int32_t Stop();
  /// The horizon up to which the engine may mix.
  void SetHorizon(int64_t bytes);
  /// Milliseconds of engine time since the last Start, by frames rendered.
  int32_t TimeMillis() const;
  /// Engine time since the last Start in frames of the material.
  int64_t TimeFrames() const;
  /// Without an output and an export, takes the queued commands on the calling thread, so
  /// that what they stop reads as stopped.
  void Settle();
  /// Housekeeping once a main-loop tick: frees own sounds no voice plays any more.
  void Service();

  // --- Channels -------------------------------------------------------------------------
  void SetPan(int32_t channel, int32_t state);
  void SetChannelVolume(int32_t channel, int32_t volume);
  void SetPitch(int32_t p);
  void SetMasterVolume(int32_t value);
  int32_t MasterVolume() const { return master_; }
  /// RWaveParam(50, x): 1 while a single sound is auditioned, 0 for mix playback.
  void SetAuditionMode(int32_t mode) { audition_ = mode; }
  int32_t AuditionMode() const { return audition_; }

  // --- Drum effects and levels ---------------------------------------------------------
  /// Switches a drum effect of the drum bus; it fades in or out.
  void SetDrumEffect(DrumEffect effect, bool on);
  bool DrumEffectOn(DrumEffect effect) const { return drumEffects_[static_cast<int>(effect)]; }
  /// The largest output sample (0..32767) since the last call; the renderer measures it.
  int32_t TakeOutputPeak() { return mixer_->TakePeak(); }

  // --- Files ----------------------------------------------------------------------------
  /// Length in engine bytes of an own sound file; 0 when missing.
  int64_t WaveBytes(const std::string& file);
  /// Length in engine bytes of the sample at `offset` in a container, as far as the engine
  /// has been told it (with a Play); 0 when unknown.
  int64_t ContainerSampleBytes(const MappedFile* container, int64_t offset) const;
  /// Starts writing the output to a 16-bit stereo 44.1 kHz WAV file, `bytes` of engine time
  /// long from the next Start (all of it until EndExport when 0). The device is muted meanwhile
  /// and the mix is rendered as fast as the horizon allows. False when the file cannot be made.
  bool BeginExport(const std::string& file, int64_t bytes);
  /// The next BeginExport also hands its frames to `receiver` on the export thread (nullptr:
  /// to none); an export already running keeps the receiver it began with.
  void SetExportReceiver(ExportAbnehmer* receiver) { nextReceiver_ = receiver; }
  /// Ends the export and puts the file in place; false when none ran or writing failed.
  /// `keep` false throws the file away (a run that did not reach the end); true when a
  /// complete file took its name.
  bool EndExport(bool keep = true);
  bool Exporting() const { return exportThread_.joinable(); }
  /// Output frames the running export has written so far.
  int64_t ExportedFrames() const { return exportedFrames_.load(std::memory_order_acquire); }

  // --- Effect unit (MixEngineEffects.cpp) -------------------------------------------------
  /// Loads a sound (a container slice, or an own file for location 99) into the effect unit
  /// and plays it from its start. False when it cannot be read; the unit keeps its sound then.
  bool LoadEffect(const PlayRequest& source);
  /// Plays the loaded sound again from its start; false when none is loaded.
  bool RestartEffect();
  /// The effect sound fades out; its echo rings on.
  void StopEffect();
  /// The effect sound and its echo end at once (a wave export holds the mix alone).
  void SilenceEffect();
  /// Sets a named value of the unit (names without case); false for an unknown name.
  bool SetEffect(const std::string& name, int32_t value);
  const EffectSettings& EffectValues() const { return effectSettings_; }
  bool EffectLoaded() const { return effectSound_.bytes != nullptr; }
  /// True from a start until the renderer finds the sound ended (or stopped and faded).
  bool EffectPlaying() const;
  /// Writes the loaded sound through the chain, with the current values, to a 16-bit stereo
  /// WAV file, on the calling thread and faster than real time: one pass (while looping, the
  /// whole bars nearest to one pass) and the echo's tail, in the library's time (140 beats per
  /// minute). Exactly what the unit plays at that tempo. The file is written beside its name
  /// and renamed into place when complete; false when nothing is loaded or writing failed.
  bool RenderEffect(const std::string& file);
  /// Writes a sound (a container slice, or an own file) as a 16-bit stereo WAV file, the same
  /// way; false when it cannot be read or written.
  bool CopyToWave(const PlayRequest& source, const std::string& file);

  // --- Sound generator (MixEngineMatrix.cpp) ----------------------------------------------
  /// Loads the generator's sound into the effect unit without playing it; the unit stays in
  /// pattern mode. A sound that cannot be read leaves the unit silent (nothing is heard).
  bool LoadGeneratorSound(const PlayRequest& source);
  /// The note table (entry 0..63: 0 rest, 1..18 row + 1), the number of patterns that play
  /// and the playing style (PatternStyle).
  void SetPatternNote(int index, int32_t note);
  void SetPatternCount(int32_t count);
  void SetPatternStyle(int32_t style);
  /// Pattern mode on; the pattern starts at `step` with the next start, or jumps there now.
  void PlayMatrix(int32_t step);
  /// The pattern clock (see PatternPlayer::Clock); 0 while no pattern runs.
  int32_t PatternClock() const;
  /// "RecordAn": the next BeginTake records the generator instead of rendering it.
  void ArmTake() { takeArmed_ = true; }
  bool TakeArmed() const { return takeArmed_; }
  /// Starts a take into `file`: it begins with the next pattern start, in the library's tempo.
  bool BeginTake(const std::string& file);
  /// "RecordAus": ends the take and writes it, cut at the last pattern pass that began (whole
  /// passes; a take shorter than one pass is kept as it is). The take leaves out the effect
  /// chain's latency, so its notes lie on their steps. False when none ran or writing failed.
  bool EndTake();
  uint64_t DroppedTakeChunks() const { return effect_->DroppedTakeChunks(); }

  // --- Time stretch (MixEngineStretch.cpp) ------------------------------------------------
  /// Takes a named value of the stretcher ("StretchRegler", "StretchMode", "KonvertMode",
  /// "StretchZiel", "MetroStop"; "LoopMode" is also the effect unit's and answers false).
  /// False for a name that is not the stretcher's.
  bool SetStretch(const std::string& name, int32_t value);
  /// True while the effect player's sound goes through the stretcher ("StretchMode" 1).
  bool StretchMode() const { return stretchMode_; }
  /// Loads a sound for the stretcher and plays it stretched from its start; in a conversion
  /// run ("KonvertMode" 3) it is only loaded, for the render that follows.
  bool LoadStretch(const PlayRequest& source);
  /// Plays the loaded sound again from its start with the current values.
  bool RestartStretch();
  void StopStretch();
  bool StretchPlaying() const;
  /// Writes the loaded sound, stretched by the current ratio to its exact length (whole beats
  /// of the target tempo when it is that close), as a 16-bit stereo WAV file beside its name
  /// and renamed into place; false when nothing is loaded or writing failed.
  bool RenderStretch(const std::string& file);
  /// Clicks the sound in `clickFile` on every beat at `bpm`; false when it cannot be read.
  bool StartMetronome(const std::string& clickFile, int32_t bpm);
  void StopMetronome();
  StretchVoice& Stretch() { return *stretch_; }

  // --- Recording (MixEngineRecord.cpp) ----------------------------------------------------
  /// Opens the input (the capture file when named, else the capture device) and the take's
  /// file; the take begins with the first frame of the next Start's run. 0 when recording is
  /// impossible, 2 when it works.
  int32_t BeginRecording(const std::string& file, const std::string& captureFile);
  /// Ends the take and closes its file; the flags (kRecProblem) of the take.
  int32_t EndRecording();
  int32_t RecordingFlags() const;
  void SetInputLevel(int32_t level);
  int32_t TakeInputPeak();
  Recorder& Recording() { return *recorder_; }

  // --- Tests and measurement ------------------------------------------------------------
  /// The manual device: renders `frames` frames of output now, on the calling thread.
  void RenderManual(int16_t* out, int frames);
  uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }
  uint64_t DroppedCommands() const { return droppedCommands_.load(std::memory_order_relaxed); }
  uint64_t DroppedVoices() const { return mixer_->DroppedVoices(); }
  /// Longest time one device block took to render, in nanoseconds.
  int64_t WorstBlockNanos() const { return worstBlockNanos_.load(std::memory_order_relaxed); }
  void ResetWorstBlock();
  /// Block times of the device's thread since the last reset, counted in bins of
  /// kBlockBinNanos (the last bin holds every longer block); read by the benchmarks.
  static constexpr int kBlockBins = 1024;
  static constexpr int64_t kBlockBinNanos = 20000;
  /// The block time that `fraction` of the blocks since the reset stayed within (upper edge
  /// of its bin), and how many blocks were counted.
  int64_t BlockPercentileNanos(double fraction) const;
  uint64_t BlocksCounted() const;

 private:
  enum class Renderer : int { Device, Export };

  static void RenderFromDevice(void* self, int16_t* out, int frames);
  /// Any rendering thread: one device block.
  void RenderBlock(int16_t* out, int frames, bool realTime) noexcept;
  bool Send(const Command& command, bool mustArrive);
  /// The sound a request names, as the renderer reads it; the owner of an own file is not
  /// counted up. False when it cannot be read.
  bool SourceView(const PlayRequest& r, SoundView& sound);
  bool SendEffect(const EffectCommand& command);
  void SendChannel(int32_t channel);
  void ExportLoop();
  void SetRenderer(Renderer renderer);
  /// Takes the pieces of the running take from the renderer (Service, EndTake).
  void DrainTake();
  /// The generator's pattern rendered offline to `file`: a pass to let the echo in, then the
  /// pass that is kept, so the file loops as the pattern does.
  bool RenderPattern(const std::string& file);

  /// Debug builds check that every call comes from the thread that made the engine.
  void AssertUiThread() const;

  EngineOptions options_;
  std::thread::id uiThread_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<OutputDevice> device_;
  AudioDevice active_;
  SoundFiles files_;
  std::vector<float> scratch_;

  int32_t volumes_[kChannelCount];
  int32_t pans_[kChannelCount] = {};
  int32_t master_ = kFaderReference;
  int32_t pitch_ = 6300;
  int32_t audition_ = 0;
  bool drumEffects_[kDrumEffectCount] = {};
  uint32_t startSerial_ = 0;
  uint64_t underrunsAtStart_ = 0;
  std::map<std::pair<const MappedFile*, int64_t>, int64_t> containerSizes_;

  std::atomic<int> renderer_{static_cast<int>(Renderer::Device)};
  std::atomic<bool> deviceBusy_{false};
  std::atomic<uint64_t> underruns_{0};
  std::atomic<uint64_t> droppedCommands_{0};
  std::atomic<int64_t> worstBlockNanos_{0};
  std::array<std::atomic<uint32_t>, kBlockBins> blockBins_{};

  std::unique_ptr<EffectUnit> effect_;
  EffectSettings effectSettings_;
  SoundView effectSound_;  ///< the loaded sound, with one count of its owner for the UI thread
  uint32_t effectStarts_ = 0;  ///< starts sent to the unit

  // The generator as the UI thread last set it (an offline render plays the same).
  bool patternMode_ = false;
  int32_t patternStart_ = 0;
  int32_t patternNotes_[kNoteEntries] = {};
  int32_t patternCount_ = 1;
  int32_t patternStyle_ = 0;
  bool takeArmed_ = false;
  bool takeOpen_ = false;
  uint32_t takeSerial_ = 0;
  std::string takeFile_;
  std::vector<int16_t> take_;
  std::vector<int64_t> takePasses_;  ///< the frames of the take where passes are heard to begin
  std::unique_ptr<StretchVoice> stretch_;
  SoundView stretchSound_;  ///< the stretcher's sound, with one count of its owner for the UI
  bool stretchMode_ = false;
  int32_t stretchRegler_ = 16384;
  int32_t stretchZiel_ = 0;
  int32_t konvertMode_ = 0;

  std::unique_ptr<Recorder> recorder_;
  /// The serial of the run a take belongs to (the Start after BeginRecording); read by the
  /// renderer.
  std::atomic<uint32_t> recordSerial_{0xFFFFFFFF};

  std::unique_ptr<WaveExport> export_;
  ExportAbnehmer* nextReceiver_ = nullptr;  ///< UI thread
  ExportAbnehmer* receiver_ = nullptr;      ///< the running export's; set before its thread starts
  std::thread exportThread_;
  std::vector<float> exportMix_;    ///< the export worker's mix block
  std::vector<int16_t> exportPcm_;  ///< the same as written
  std::atomic<bool> exportStop_{false};
  std::atomic<int64_t> exportedFrames_{0};
};

}  // namespace zelo::platform::audio
