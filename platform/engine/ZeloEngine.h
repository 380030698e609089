/*
 * Declares the engine that serves the call contract by forwarding most rows to one owned mixing
 * engine, reached through mix_. AInit sets geoeffnet_ and AEnd clears it. While the flag is set,
 * WiederOeffnen reopens a closed output before AStart, RWaveLaden and "PlayMatrix" make sound.
 * ADrumKennung stores a test in istDrum_, and APlay asks it whether each sample number goes to the
 * drum bus.
 */
#pragma once
// Zelo's own audio engine behind the engine's call contract. The start and end rows, pictures,
// pointer, free space and the sorter live in ZeloEngine.cpp; every row that makes sound
// (timeline, channels, tools, recording, wave files, export) is served by the mixing engine
// in platform/audio and forwarded from ZeloEngineMix.cpp.

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/EngineOptions.h"

namespace zelo::platform {

namespace audio {
class MixEngine;
}

class ZeloEngine final : public Engine {
 public:
  explicit ZeloEngine(const EngineOptions& options);
  ~ZeloEngine() override;

  // Gives the mixer itself, for calls outside the contract such as manual rendering and reading
  // its clock in the tests. It dereferences mix_ without a check.
  audio::MixEngine& Mix() { return *mix_; }

  int32_t ANummer() override;
  void ATyp(int32_t typ) override;
  int32_t ADevice(int32_t which) override;
  int32_t AInit(Window* window) override;
  std::string AGetString(int32_t n) override;
  void ASetPfad(const std::string& workingFolder) override;
  void ASelectMic() override;
  void AFenster(Window* window) override;
  int64_t AMemory() override;
  SDL_Surface* Extra() override;
  int32_t DStart(int32_t mode) override;
  int32_t AStop() override;
  void ADSoff() override;
  void AExit() override;
  void AEnd() override;

  // Copies every argument except sampleNr into one play request; sampleNr only decides the drum
  // flag. Returns -1 when the mixer accepts the sound and 0 when it refuses it.
  int32_t APlay(int32_t sampleNr, const MappedFile* container, const MappedFile* siblingCache, int64_t groesse,
                int64_t offset, int32_t& ort, std::string& datei, int32_t kanal, int64_t start, int64_t dauer,
                int64_t versatz, int32_t lautstaerke) override;
  void AStart(int64_t ende) override;
  void APos(int64_t bytes) override;
  // Only 0 (milliseconds played) and 4 (the generator's pattern clock) give a value; any other
  // number gives 0.
  int32_t AGetTime(int32_t which) override;
  void ASetFader(int32_t a, int32_t b) override;
  void RTimer() override;
  void DPlayUpdate() override;

  void AMitte(int32_t kanal, int32_t pan) override;
  void RWaveParam(int32_t nummer, int32_t wert) override;
  void ASetPitch(int32_t p) override;
  int32_t ALautGet(int32_t which) override;
  void ALautSet(int32_t wert) override;

  int32_t REffekt(const std::string& name, int32_t wert) override;
  int32_t RDrum(const std::string& name, int32_t wert, int32_t extra) override;
  // Kept in istDrum_ until the next call replaces it; only sounds queued by APlay after that call
  // use the new test.
  void ADrumKennung(std::function<bool(int32_t)> istDrum) override;
  int32_t RWaveLaden(const std::string& datei, int32_t mode, const MappedFile* container, int64_t offset,
                     int64_t groesse) override;
  void RWaveStop() override;
  int32_t RWaveLaeuft() override;
  int32_t RWavToTemp(const std::string& quelle, const std::string& ziel, int32_t a, const MappedFile* container,
                     int64_t offset, int64_t groesse, int32_t b) override;

  int32_t ARecTest(const std::string& datei) override;
  int32_t ARecDuplex(const std::string& datei) override;
  int32_t ARecStop() override;
  int32_t ARecTimer() override;
  int32_t ARecPegel(int32_t which) override;
  void ARecInput(int32_t level) override;
  int32_t AGetInput() override;

  int64_t AWaveDauer(const std::string& datei) override;
  int64_t BWaveDauer(const MappedFile* container, int64_t offset, int32_t flag) override;
  // An empty name ends the running export instead of starting one: bytes 0 keeps the file, a
  // negative count discards it.
  int32_t AExport(const std::string& datei, int64_t bytes) override;
  void AExportAbnehmer(ExportAbnehmer* abnehmer) override;
  int64_t AGetFree(const std::string& folder) override;

  int32_t ALoad(BildStruct& bild) override;
  void AClose(BildStruct& bild) override;
  void ASetCur(int32_t sichtbar) override;

  void ASortInit() override;
  void ASortIn(const std::string& text) override;
  void ASortStart() override;
  void ASortStart2() override;
  int32_t ASortOut() override;

 private:
  /// Opens the output again after ADSoff, once AInit has opened it.
  void WiederOeffnen();

  EngineOptions options_;
  // Marks that the program asked for output. It keeps WiederOeffnen from opening a device before
  // AInit or after AEnd.
  bool geoeffnet_ = false;
  std::unique_ptr<audio::MixEngine> mix_;
  SDL_Surface* pattern_ = nullptr;
  int32_t typ_ = 0;
  std::string workingFolder_;
  std::vector<std::string> sortKeys_;
  std::vector<int32_t> sortOrder_;
  size_t sortPos_ = 0;
  // Empty until ADrumKennung is called. While it is empty, APlay marks no sample as a drum.
  std::function<bool(int32_t)> istDrum_;
};

}  // namespace zelo::platform
