#include "content/sound/Gm.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <fluidsynth.h>

namespace zelo::content::sound {
namespace {

/// FluidSynth renders in blocks of this many frames and applies events at block starts.
constexpr size_t kBlock = 64;
/// Every note is applied at the first block start at least this far after its frame: a note
/// sounds 0.7 to 2.2 ms after its step, and never on the very first frame, where an attack
/// would sit on a loop's seam.
constexpr size_t kLatency = kBlock / 2;

/// The lag of the deepest dip of `norm` within a semitone either side of `period`, refined
/// between lags on `d`; its depth in `depth`.
double DipNear(const std::vector<double>& d, const std::vector<double>& norm, double period, double& depth) {
  const auto lo = static_cast<size_t>(std::floor(period / 1.06));
  const auto hi = std::min(static_cast<size_t>(std::ceil(period * 1.06)), d.size() - 2);
  size_t best = lo;
  for (size_t lag = lo; lag <= hi; ++lag) {
    if (norm[lag] < norm[best]) best = lag;
  }
  depth = norm[best];
  const double before = d[best - 1], at = d[best], after = d[best + 1];
  const double curve = before - 2.0 * at + after;
  return static_cast<double>(best) + (curve > 0.0 ? 0.5 * (before - after) / curve : 0.0);
}

/// How far (cents) a tone lies from the key `key` it was played on, early in the note where a
/// short note is heard: the period found by the difference function near the key's own, or
/// near twice it where a strong second partial hides the first dip (a listener and a tuner
/// then follow the longer period). 0 when no clear period is found.
double CentsOff(const Stereo& tone, int key) {
  const size_t from = 1000, length = 5000;
  const double period = kRate / NoteHz(key);
  const auto reach = static_cast<size_t>(std::ceil(2.0 * period * 1.06)) + 2;
  if (tone.size() < from + length + reach + 1 || period < 4.0) return 0.0;
  // The pitch heard on a low note is its fundamental's; a plucked string's upper partials lie
  // sharp of the harmonic series and would pull the period short. Three one-pole low-passes
  // (at 150 Hz, or half an octave above a higher key) leave the fundamental.
  const double a = std::exp(-2.0 * kPi * std::max(150.0, 1.5 * NoteHz(key)) / kRate);
  std::vector<double> x(length + reach + 1);
  double p1 = 0.0, p2 = 0.0, p3 = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    p1 = (1.0 - a) * tone.l[from + i] + a * p1;
    p2 = (1.0 - a) * p1 + a * p2;
    p3 = (1.0 - a) * p2 + a * p3;
    x[i] = p3;
  }
  // The difference for every lag, normalised by its running mean, so that a tone that fades
  // within the window still shows its period as a clear dip.
  std::vector<double> d(reach + 1, 0.0), norm(reach + 1, 1.0);
  double running = 0.0;
  for (size_t lag = 1; lag <= reach; ++lag) {
    double sum = 0.0;
    for (size_t i = 600; i < length; ++i) sum += (x[i] - x[i + lag]) * (x[i] - x[i + lag]);
    d[lag] = sum;
    running += sum;
    norm[lag] = running > 0.0 ? sum * static_cast<double>(lag) / running : 1.0;
  }
  double depth = 1.0, depth2 = 1.0;
  double lag = DipNear(d, norm, period, depth);
  double heard = period;
  if (depth >= 0.2) {
    const double lag2 = DipNear(d, norm, 2.0 * period, depth2);
    if (depth2 < depth) {
      lag = lag2;
      depth = depth2;
      heard = 2.0 * period;
    }
  }
  if (depth > 0.5) return 0.0;  // no period of the tone near the key (noise, a drum)
  const double cents = 1200.0 * std::log2(heard / lag);
  return std::fabs(cents) < 100.0 ? cents : 0.0;
}

struct Event {
  size_t frame;
  int channel, key, velocity;  ///< velocity 0: note off
};

}  // namespace

GmSynth::GmSynth() {
  // A fresh synth names every channel that has no preset yet: worth nothing in a batch run.
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  });
  settings_ = new_fluid_settings();
  if (!settings_) return;
  fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
  // The kit adds its own room and echo, seeded and identical on every run; the synth's are off.
  fluid_settings_setint(settings_, "synth.reverb.active", 0);
  fluid_settings_setint(settings_, "synth.chorus.active", 0);
  fluid_settings_setint(settings_, "synth.polyphony", 256);
  fluid_settings_setint(settings_, "synth.cpu-cores", 1);
  fluid_settings_setnum(settings_, "synth.gain", 0.4);
  fluid_settings_setint(settings_, "synth.midi-channels", 16);
  fluid_settings_setint(settings_, "synth.verbose", 0);
  synth_ = new_fluid_synth(settings_);
  if (!synth_) return;
  const int id = fluid_synth_sfload(synth_, kSoundFontPath, 1);
  if (id != FLUID_FAILED) font_ = fluid_synth_get_sfont_by_id(synth_, id);
}

GmSynth::~GmSynth() {
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

double GmSynth::Offset(int program, int key) {
  const int id = program * 128 + key;
  auto it = offsets_.find(id);
  if (it != offsets_.end()) return it->second;
  // The note alone on a fresh synth, untuned: what the SoundFont's sample gives for the key.
  GmPart probe{0, program, 110, 64, 8192, {}};
  probe.notes.push_back({0.0, 0.5 * kRate, key, 100});
  const double cents = CentsOff(Play({probe}, kRate / 2, Tuning::AsRecorded, Onset::AfterStep), key);
  offsets_[id] = cents;
  return cents;
}

Stereo GmSynth::Render(const std::vector<GmPart>& parts, size_t frames, Onset onset) {
  return Play(parts, frames, Tuning::InTune, onset);
}

Stereo GmSynth::Play(const std::vector<GmPart>& parts, size_t frames, Tuning tuning, Onset onset) {
  Stereo out(frames);
  if (!Ready() || parts.empty()) return out;
  // A fresh synth for every render: a used one keeps traces of what it played before (voice
  // filters, the mixer's last blocks), and the bytes must not depend on that. The SoundFont,
  // loaded once, is lent to it.
  fluid_synth_t* synth = new_fluid_synth(settings_);
  if (!synth) return out;
  const int font = fluid_synth_add_sfont(synth, font_);
  if (font == FLUID_FAILED) {
    delete_fluid_synth(synth);
    return out;
  }
  std::vector<Event> events;
  const size_t channels = std::min<size_t>(parts.size(), 16);
  for (size_t c = 0; c < channels; ++c) {
    const GmPart& p = parts[c];
    const int ch = static_cast<int>(c);
    fluid_synth_program_select(synth, ch, font, p.bank, p.program);
    if (p.bank != kDrumBank && tuning == Tuning::InTune) {
      // Each key of the instrument is moved by what it lies off its equal-tempered pitch.
      std::vector<double> pitch(128);
      for (int k = 0; k < 128; ++k) pitch[static_cast<size_t>(k)] = 100.0 * k;
      for (const GmNote& n : p.notes) {
        const int k = std::clamp(n.key, 0, 127);
        pitch[static_cast<size_t>(k)] = 100.0 * k - Offset(p.program, k);
      }
      fluid_synth_activate_key_tuning(synth, 0, ch, "in tune", pitch.data(), 0);
      fluid_synth_activate_tuning(synth, ch, 0, ch, 0);
    }
    fluid_synth_cc(synth, ch, 7, std::clamp(p.volume, 0, 127));
    fluid_synth_cc(synth, ch, 10, std::clamp(p.pan, 0, 127));
    fluid_synth_cc(synth, ch, 91, 0);
    fluid_synth_cc(synth, ch, 93, 0);
    fluid_synth_pitch_bend(synth, ch, std::clamp(p.bend, 0, 16383));
    for (const GmNote& n : p.notes) {
      if (n.at < 0.0 || n.at >= static_cast<double>(frames)) continue;
      size_t on = static_cast<size_t>(n.at) + (onset == Onset::AfterStep ? kLatency : 0);
      size_t off = std::max(on + 1, static_cast<size_t>(n.at + std::max(n.length, 1.0)));
      int key = std::clamp(n.key, 0, 127);
      events.push_back({on, ch, key, std::clamp(n.velocity, 1, 127)});
      events.push_back({off, ch, key, 0});
    }
  }
  // Offs before ons at the same frame, so a repeated note is struck again, not cut.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : (a.velocity == 0) > (b.velocity == 0);
  });
  // Whole blocks only: the synth's block position is back at a block start after every
  // render, so the next render's events fall on the same frames whatever was played before.
  const size_t total = (frames + kBlock - 1) / kBlock * kBlock;
  std::vector<float> l(total, 0.0f), r(total, 0.0f);
  size_t at = 0, e = 0;
  while (at < total) {
    while (e < events.size() && events[e].frame <= at) {
      const Event& ev = events[e++];
      if (ev.velocity > 0) {
        fluid_synth_noteon(synth, ev.channel, ev.key, ev.velocity);
      } else {
        fluid_synth_noteoff(synth, ev.channel, ev.key);
      }
    }
    size_t until = e < events.size() ? std::min(total, events[e].frame) : total;
    // Every event sits at a block start of its own: the synth's timing is then exact to the
    // block (1.5 ms) and the same on every run.
    until = std::max(at + kBlock, (until + kBlock - 1) / kBlock * kBlock);
    until = std::min(until, total);
    fluid_synth_write_float(synth, static_cast<int>(until - at), l.data() + at, 0, 1, r.data() + at, 0, 1);
    at = until;
  }
  fluid_synth_system_reset(synth);
  fluid_synth_remove_sfont(synth, font_);
  delete_fluid_synth(synth);
  std::copy(l.begin(), l.begin() + static_cast<long>(frames), out.l.begin());
  std::copy(r.begin(), r.begin() + static_cast<long>(frames), out.r.begin());
  return out;
}

}  // namespace zelo::content::sound
