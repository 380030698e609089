#pragma once
// The one engine for tests. It writes the name of every call into `log`, keeps every call's
// arguments (`Aufrufe`), and answers from a table of answers per routine (`Antwort`); a
// routine without an answer is passed on to the engine given at construction, or answers
// nothing (0, empty, null). Handing it a real engine with the manual-clock device
// (`ManuelleEngine`) lets a test read both the calls and the sound.
//
// Every routine of the engine contract has its line in ZELO_TEST_ENGINE_ROWS: return type,
// name, parameters, and the names passed on. A routine added to platform::Engine needs that
// one line; without it this class stays abstract and the tests do not build.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/engine/ZeloEngine.h"

namespace zelo::test {

using platform::BildStruct;
using platform::ExportAbnehmer;
using platform::MappedFile;
using platform::Window;

// clang-format off
#define ZELO_TEST_ENGINE_ROWS(X) \
  X(int32_t, ANummer, (), ()) \
  X(void, ATyp, (int32_t typ), (typ)) \
  X(int32_t, ADevice, (int32_t which), (which)) \
  X(int32_t, AInit, (Window* window), (window)) \
  X(std::string, AGetString, (int32_t n), (n)) \
  X(void, ASetPfad, (const std::string& workingFolder), (workingFolder)) \
  X(void, ASelectMic, (), ()) \
  X(void, AFenster, (Window* window), (window)) \
  X(int64_t, AMemory, (), ()) \
  X(SDL_Surface*, Extra, (), ()) \
  X(int32_t, DStart, (int32_t mode), (mode)) \
  X(int32_t, AStop, (), ()) \
  X(void, ADSoff, (), ()) \
  X(void, AExit, (), ()) \
  X(void, AEnd, (), ()) \
  X(int32_t, APlay, (int32_t sampleNr, const MappedFile* container, const MappedFile* siblingCache, int64_t groesse, int64_t offset, int32_t& ort, std::string& datei, int32_t kanal, int64_t start, int64_t dauer, int64_t versatz, int32_t lautstaerke), (sampleNr, container, siblingCache, groesse, offset, ort, datei, kanal, start, dauer, versatz, lautstaerke)) \
  X(void, AStart, (int64_t ende), (ende)) \
  X(void, APos, (int64_t bytes), (bytes)) \
  X(int32_t, AGetTime, (int32_t which), (which)) \
  X(void, ASetFader, (int32_t a, int32_t b), (a, b)) \
  X(void, RTimer, (), ()) \
  X(void, DPlayUpdate, (), ()) \
  X(void, AMitte, (int32_t kanal, int32_t pan), (kanal, pan)) \
  X(void, RWaveParam, (int32_t nummer, int32_t wert), (nummer, wert)) \
  X(void, ASetPitch, (int32_t p), (p)) \
  X(int32_t, ALautGet, (int32_t which), (which)) \
  X(void, ALautSet, (int32_t wert), (wert)) \
  X(int32_t, REffekt, (const std::string& name, int32_t wert), (name, wert)) \
  X(int32_t, RDrum, (const std::string& name, int32_t wert, int32_t extra), (name, wert, extra)) \
  X(void, ADrumKennung, (std::function<bool(int32_t)> istDrum), (istDrum)) \
  X(int32_t, RWaveLaden, (const std::string& datei, int32_t mode, const MappedFile* container, int64_t offset, int64_t groesse), (datei, mode, container, offset, groesse)) \
  X(void, RWaveStop, (), ()) \
  X(int32_t, RWaveLaeuft, (), ()) \
  X(int32_t, RWavToTemp, (const std::string& quelle, const std::string& ziel, int32_t a, const MappedFile* container, int64_t offset, int64_t groesse, int32_t b), (quelle, ziel, a, container, offset, groesse, b)) \
  X(int32_t, ARecTest, (const std::string& datei), (datei)) \
  X(int32_t, ARecDuplex, (const std::string& datei), (datei)) \
  X(int32_t, ARecStop, (), ()) \
  X(int32_t, ARecTimer, (), ()) \
  X(int32_t, ARecPegel, (int32_t which), (which)) \
  X(void, ARecInput, (int32_t level), (level)) \
  X(int32_t, AGetInput, (), ()) \
  X(int64_t, AWaveDauer, (const std::string& datei), (datei)) \
  X(int64_t, BWaveDauer, (const MappedFile* container, int64_t offset, int32_t flag), (container, offset, flag)) \
  X(int32_t, AExport, (const std::string& datei, int64_t bytes), (datei, bytes)) \
  X(void, AExportAbnehmer, (ExportAbnehmer* abnehmer), (abnehmer)) \
  X(int64_t, AGetFree, (const std::string& folder), (folder)) \
  X(int32_t, ALoad, (BildStruct& bild), (bild)) \
  X(void, AClose, (BildStruct& bild), (bild)) \
  X(void, ASetCur, (int32_t sichtbar), (sichtbar)) \
  X(void, ASortInit, (), ()) \
  X(void, ASortIn, (const std::string& text), (text)) \
  X(void, ASortStart, (), ()) \
  X(void, ASortStart2, (), ()) \
  X(int32_t, ASortOut, (), ())
// clang-format on

namespace engine_zeile {

/// What a routine takes and gives, read from its place in the contract.
template <auto Row>
struct Zeile;
template <typename R, typename... A, R (platform::Engine::*Row)(A...)>
struct Zeile<Row> {
  using Ergebnis = R;
  using Argumente = std::tuple<std::decay_t<A>...>;  ///< as kept: copies, out-parameters as passed in
  using Antwort = std::function<R(A...)>;
};

/// One address per routine, the key of its calls and its answer.
template <auto Row>
inline const char kSchluessel = 0;

}  // namespace engine_zeile

class TestEngine final : public platform::Engine {
 public:
  template <auto Row>
  using Argumente = typename engine_zeile::Zeile<Row>::Argumente;

  /// `weiter`: the engine that answers the routines without an answer of their own.
  explicit TestEngine(platform::Engine* weiter = nullptr) : weiter_(weiter) {}

  std::vector<std::string> log;    ///< the name of every call, in order
  std::vector<std::string> quiet;  ///< calls with these names stay out of `log` (not out of Aufrufe)
  bool behalten = true;            ///< false: neither `log` nor Aufrufe keep anything (benchmarks)

  /// The arguments of every call of the routine, oldest first: Aufrufe<&platform::Engine::APlay>().
  template <auto Row>
  const std::vector<Argumente<Row>>& Aufrufe() const {
    static const std::vector<Argumente<Row>> keine;
    auto it = aufrufe_.find(&engine_zeile::kSchluessel<Row>);
    return it == aufrufe_.end() ? keine : std::any_cast<const std::vector<Argumente<Row>>&>(it->second);
  }

  /// The routine's answer from now on: a function taking the routine's arguments (it may fill
  /// out-parameters), or a fixed value.
  template <auto Row, typename F>
  void Antwort(F antwort) {
    using Zeile = engine_zeile::Zeile<Row>;
    typename Zeile::Antwort f;
    if constexpr (std::is_constructible_v<typename Zeile::Antwort, F>)
      f = std::move(antwort);
    else
      f = [wert = typename Zeile::Ergebnis(antwort)](auto&&...) { return wert; };
    antworten_[&engine_zeile::kSchluessel<Row>] = std::move(f);
  }

  /// Forgets the calls so far (log and arguments); the answers stay.
  void Vergessen() {
    log.clear();
    aufrufe_.clear();
  }
  /// Forgets the kept arguments of one routine.
  template <auto Row>
  void Vergessen() {
    aufrufe_.erase(&engine_zeile::kSchluessel<Row>);
  }

#define ZELO_TEST_ENGINE_OVERRIDE(R, Name, Params, Args) \
  R Name Params override { return Ruf<&platform::Engine::Name>(#Name, std::forward_as_tuple Args); }
  ZELO_TEST_ENGINE_ROWS(ZELO_TEST_ENGINE_OVERRIDE)
#undef ZELO_TEST_ENGINE_OVERRIDE

 private:
  template <auto Row, typename... P>
  typename engine_zeile::Zeile<Row>::Ergebnis Ruf(const char* name, std::tuple<P&...> args) {
    using Zeile = engine_zeile::Zeile<Row>;
    const void* schluessel = &engine_zeile::kSchluessel<Row>;
    if (behalten) {
      bool still = false;
      for (const auto& q : quiet) still = still || q == name;
      if (!still) log.emplace_back(name);
      std::any& liste = aufrufe_[schluessel];
      if (!liste.has_value()) liste = std::vector<typename Zeile::Argumente>();
      std::any_cast<std::vector<typename Zeile::Argumente>&>(liste).emplace_back(args);
    }
    if (auto it = antworten_.find(schluessel); it != antworten_.end())
      return std::apply(std::any_cast<typename Zeile::Antwort&>(it->second), args);
    if (weiter_) return std::apply([&](P&... a) { return (weiter_->*Row)(a...); }, args);
    if constexpr (!std::is_void_v<typename Zeile::Ergebnis>) return typename Zeile::Ergebnis{};
  }

  platform::Engine* weiter_;
  std::map<const void*, std::any> aufrufe_;
  std::map<const void*, std::any> antworten_;
};

/// A real engine on the manual-clock device: nothing is heard, and the test renders the sound
/// itself (audio::MixEngine::RenderManual) at the pace of `uhr`.
inline std::unique_ptr<platform::ZeloEngine> ManuelleEngine(platform::Clock& uhr, const std::string& tempFolder) {
  platform::EngineOptions o;
  o.device = platform::AudioDevice::Manual;
  o.tempFolder = tempFolder;
  o.clock = &uhr;
  return std::make_unique<platform::ZeloEngine>(o);
}

}  // namespace zelo::test
