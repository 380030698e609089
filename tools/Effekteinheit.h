#pragma once
// The effects unit on the effect page: the chosen effect sample, playing it from the keyboard,
// the twelve parameter faders and five section switches of the effect page (and the ten faders
// and four switches of the matrix page, which act on the generator's sound), the loop switch,
// and stopping. All sound is the engine's effect unit, reached by its named commands; the
// values live in the page elements. UI thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "pages/Aktionen.h"

namespace zelo::platform {
class Engine;
}
namespace zelo::pages {
struct Objekte;
}
namespace zelo::library {
class Katalog;
class Containerdateien;
}  // namespace zelo::library

namespace zelo::tools {

/// Page elements of the effects unit.
inline constexpr int kEffektTastatur = 352;
inline constexpr int kLoopSchalter = 378;
inline constexpr int kEffektSpeichern = 380;

/// One parameter: its command name, its faders on the effect and matrix pages (0: none) and
/// the section switch it belongs to.
struct Effektparameter {
  const char* name;
  int effektRegler;
  int matrixRegler;
  int schalter;  ///< index into kEffektSchalter
};
/// One section switch: its command name and its elements on the two pages (0: none).
struct Effektschalter {
  const char* name;
  int effektElement;
  int matrixElement;
};
inline constexpr Effektschalter kEffektSchalter[] = {
    {"FilterLed", 354, 663}, {"EchoLed", 355, 664}, {"RoboLed", 356, 0}, {"DistortionLed", 357, 665}, {"VolLed", 358, 666},
};
inline constexpr Effektparameter kEffektParameter[] = {
    {"CutOff", 359, 689, 0},      {"Resonance", 360, 690, 0},   {"OverDrive", 361, 691, 0},
    {"FilterVolume", 362, 692, 0}, {"EchoTime", 363, 693, 1},   {"FeedBack", 364, 694, 1},
    {"EchoVolume", 365, 695, 1},  {"RobotColor", 366, 0, 2},    {"RobotVolume", 367, 0, 2},
    {"Distortion1", 368, 696, 3}, {"Distortion2", 369, 697, 3}, {"SampleVolume", 370, 698, 4},
};

/// What the effects unit asks of the rest of the program.
class Effektseite {
 public:
  virtual ~Effektseite() = default;
  /// Whether a page (a bit of the page set) is shown.
  virtual bool SeiteAktiv(int seite) = 0;
  /// Draws a switch in its on or off state where its page is shown (its value is set).
  virtual void SchalterZeigen(int element, bool an) = 0;
  /// The key the keyboard shows pressed (0..25), -1 when none.
  virtual int GedrueckteTaste() = 0;
  /// Finishes a running page transition at once.
  virtual void BlendFertig() = 0;
  virtual void Sanduhr() = 0;
  virtual void NormalZeiger() = 0;
  /// The time stretcher's flags: its sound plays; the engine is in stretch mode.
  virtual bool StretchKlingt() = 0;
  virtual void StretchKlingtAus() = 0;
  virtual bool StretchModus() = 0;
  virtual void StretchModusAus() = 0;
  /// Stops playback ("after stopping playback", before a store).
  virtual void AllStop(const std::string& grund) = 0;
  /// Stores the effect sound as a new sample (TimeEffektSave "effekt").
  virtual void Speichern(int quelle, const std::string& name) = 0;
};

struct Effektteile {
  platform::Engine& engine;
  pages::Objekte& objekte;
  const library::Katalog& katalog;
  const library::Containerdateien& container;
  Effektseite& seite;
};

class Effekteinheit final : public pages::Effektbedienung {
 public:
  explicit Effekteinheit(Effektteile t) : t_(t) {}

  // --- What the pages ask (pages::Effektbedienung) ----------------------------------------
  /// Stops the effect sound: "immer" always stops the engine's sound, any other mode only
  /// while the effect sound plays and the engine is not in stretch mode.
  void Effektstop(const std::string& modus) override;
  /// Starts or retunes the effect sound: "alt" plays the loaded sound again (or at another
  /// key), "neu" loads a newly chosen sample.
  void EffektPlay(const std::string& modus) override;
  /// A section switch or the loop switch was pressed (its element already toggled).
  void EffektSchalter(int element) override;
  /// The save button: stops playback and stores the effect sound as a new sample.
  void EffektSpeichern() override;
  bool EffektSpielt() override { return Klingt(); }
  bool EffektSampleGewaehlt() override { return !EffektName.empty(); }
  std::string EffektSampleName() override { return EffektName; }
  /// A sample was dropped on the effect tool button. While the effect page is not shown, its
  /// number is held back until EffektPlay("neu"), so the page's activation plays nothing.
  void EffektSampleSetzen(int sample) override;
  /// The effect page was activated: the sample is loaded again before it next plays (another
  /// tool may have loaded its own sound into the engine meanwhile).
  void EffektNeuLaden() override { neuLaden_ = true; }

  // --- The rest of the program ------------------------------------------------------------
  /// A parameter fader of the effect or matrix page moved to `wert`.
  void ReglerBewegt(int element, int32_t wert);
  /// Loads a catalogue sample into the engine's effect unit by its location code.
  void LadeEffekt(int sample);
  /// Sends every parameter and switch of the active set to the engine.
  void SetSFXRegler();
  /// Switches a section on because one of its parameters moved.
  void LedAktivieren(const std::string& name, int element);

  /// The state of the unit.
  int EffektSampleNr = 0;
  std::string EffektName;
  int16_t EffektLaeuft = 0;
  int16_t LoopGewaehlt = 0;
  int EffektTaste = -1;

 private:
  void Senden(const std::string& name, int32_t wert);
  /// Whether the effect sound plays: started and not ended. A sound played once ends by
  /// itself; then EffektLaeuft goes back to 0, so that the loop switch or a key starts it again.
  bool Klingt();

  Effektteile t_;
  int gehalten_ = 0;  ///< a dropped sample waiting for EffektPlay("neu")
  bool neuLaden_ = false;
};

/// Whether an element is a parameter fader of the effects unit.
bool IstEffektparameter(int element);

}  // namespace zelo::tools
