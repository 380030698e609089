#pragma once
// The mixer: the one fader handler every fader of every page reports to, the channel switches,
// and the channel tables they keep. A fader's value is stored in its page element and applied
// by element: channel volumes, master volume and tempo go to the engine here; what belongs to
// other rooms (the list's and the arrangement's scroll positions, the sample editor, the sound
// tools' faders) goes to the `Reglerziele` the application hands in. UI thread only.

#include <array>
#include <cstdint>
#include <string>

#include "mixer/Kanaele.h"
#include "pages/Aktionen.h"

namespace zelo::platform {
class Clock;
class Engine;
}  // namespace zelo::platform
namespace zelo::pages {
struct Objekte;
}
namespace zelo::library {
class Katalog;
}
namespace zelo::text {
class Texte;
}
namespace zelo::widgets {
class Grafik_FX;
class Seitenregler;
}  // namespace zelo::widgets

namespace zelo::mixer {

/// Page elements of the fader table.
inline constexpr int kListenRegler = 5;
inline constexpr int kMasterRegler = 61;
inline constexpr int kMasterRegler2 = 660;
inline constexpr int kTempoRegler = 63;
inline constexpr int kHScrollRegler = 77;
inline constexpr int kErsterKanalRegler = 270;
inline constexpr int kEingangsRegler = 287;
inline constexpr int kQuellTempoRegler = 310;
inline constexpr int kZielTempoRegler = 661;
/// Switch A of channels 0..15 on the mixer panel and its twin page; switch B likewise.
inline constexpr int kSchalterA = 99, kSchalterA2 = 238, kSchalterB = 116, kSchalterB2 = 254;
/// The drum effect switches: filter, echo, distortion.
inline constexpr int kDrumFilterKnopf = 220, kDrumEchoKnopf = 221, kDrumVerzerrungKnopf = 222;
/// The areas of the three level meters: mixer page, matrix page, effect page.
inline constexpr std::array<int, 3> kPegelElemente = {288, 699, 371};
/// The first visible bar can go up to the last bars minus the visible ones.
inline constexpr int32_t kLetzterErsterTakt = 977;

/// Whether an element is an effect parameter fader.
constexpr bool IstEffektRegler(int e) { return (e >= 359 && e <= 370) || (e >= 689 && e <= 698); }

/// What a fader moves outside the mixer.
class Reglerziele {
 public:
  virtual ~Reglerziele() = default;
  /// Closes the sample editor's quick fader and the editor; stops no playback.
  virtual void QuickReglerSchliessen() = 0;
  /// The sample editor's volume fader: the edited event takes the value.
  virtual void EditorLautstaerke(int32_t wert) = 0;
  /// The sound-group list's scroll fader moved.
  virtual void ListeScrollen(int32_t wert) = 0;
  /// The arrangement's first visible bar is to become `takt`.
  virtual void ErsterTaktZiel(int32_t takt) = 0;
  /// The time-stretch tempo faders (source and target).
  virtual void Zeitdehnung(int element, int32_t wert) = 0;
  /// An effect parameter fader of the effect or matrix page.
  virtual void Effektparameter(int element, int32_t wert) = 0;
  /// Text in the mix display, kept there until `bisMs` of the program clock.
  virtual void Mixtext(const std::string& text, uint32_t bisMs) = 0;
  /// Keeps the pointer awake for `ms` while the song plays.
  virtual void ZeigerWachhalten(uint32_t ms) = 0;
  /// Shows a switch on or off where its page is shown (its value is already set).
  virtual void SchalterZeigen(int element, bool an) = 0;
};

/// What the level meters need to know and do outside the mixer.
class Pegelumgebung {
 public:
  virtual ~Pegelumgebung() = default;
  /// Whether a page (a bit of the page set) is shown.
  virtual bool SeiteAktiv(int seite) = 0;
  /// A recording runs.
  virtual bool NimmtAuf() = 0;
  /// A sound of the effects unit plays.
  virtual bool EffektKlingt() = 0;
  /// A sound of the time stretcher plays.
  virtual bool StretchKlingt() = 0;
  /// Draws meter `handle` at `pegel` (1..32767) into the window's back image and asks for the
  /// repaint of element `element`'s rectangle.
  virtual void Zeichnen(int32_t handle, int element, int32_t pegel) = 0;
};

struct Mischpultumgebung {
  platform::Engine& engine;
  pages::Objekte& objekte;
  widgets::Grafik_FX& fx;
  widgets::Seitenregler& regler;
  const text::Texte& texte;
  platform::Clock& uhr;
  Reglerziele& ziele;
};

class Mischpult final : public pages::Mixerbedienung {
 public:
  explicit Mischpult(Mischpultumgebung u) : u_(u) {}
  ~Mischpult() override;
  Mischpult(const Mischpult&) = delete;
  Mischpult& operator=(const Mischpult&) = delete;

  /// The fader handler: 0 when `handle` < 0 (no fader was hit), otherwise -1.
  int SetRegler(int32_t handle) override;
  /// A channel switch was pressed (its element already switched): the twin follows, the
  /// channel's pan state goes to the engine.
  void KanalKnopf(int element) override;

  /// Sends the whole channel state to the engine and shows it on the switches and faders
  /// (after a mix was loaded).
  void KanaeleAnwenden();
  /// A new mix: channels 0..15 back to their start volume.
  void NeueKanaele();

  /// A drum effect switch was pressed (its element already switched): its state follows the
  /// element and goes to the engine.
  void DrumSchalter(int element);
  /// Sends the three drum effect states to the engine and shows them on their switches (for
  /// a mix whose drum block should sound at once).
  void DrumAnwenden();
  /// Lets the engine tell drum sounds by the catalogue's sound group ("drum"), read at every
  /// sound it is handed, so a sample moved to another group is treated accordingly at once.
  void DrumklaengeKennen(const library::Katalog& katalog);

  /// Draws the level meters of the pages shown (`handles` of the meters on kPegelElemente,
  /// 0 for a meter that was not made). Called on every second timer step.
  void VolBars(Pegelumgebung& u, const std::array<int32_t, 3>& handles);

  Kanaltabellen& Kanaele() { return kanaele_; }
  const Kanaltabellen& Kanaele() const { return kanaele_; }

 private:
  void Tempo(int32_t wert);
  void SchalterZeigen(int element, int32_t wert);

  Mischpultumgebung u_;
  Kanaltabellen kanaele_;
  bool drumKennung_ = false;
};

}  // namespace zelo::mixer
