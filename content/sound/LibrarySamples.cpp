#include "content/sound/LibrarySamples.h"

#include <algorithm>
#include <array>

#include "content/sound/Instruments.h"
#include "content/sound/Loudness.h"
#include "content/sound/Voices.h"

namespace zelo::content::sound {
namespace {

enum Style : int { kPop, kHipHop, kLoFi, kFunk, kHouse, kTechno, kDnb, kCinema };

/// A style's drum feel: the SoundFont kit, how far the off sixteenths lag (a fraction of a
/// step), how many milliseconds a player's hits wander, and a recorded hit layered on kick
/// and snare ("" none).
struct Feel {
  const char* word;  ///< first word of every name of the style
  int kit;
  double swing;
  double humaniseMs;
  const char* kick;
  const char* snare;
};

constexpr std::array<Feel, kStyles> kFeels = {{
    {"Pop", kKitStandard, 0.0, 3.0, "", ""},
    {"HipHop", kKit808, 0.12, 2.0, "bd_808", "sn_dub"},
    {"LoFi", kKitJazz, 0.2, 4.0, "bd_fat", "sn_dolf"},
    {"Funk", kKitRoom, 0.06, 3.0, "", ""},
    {"House", kKitElectronic, 0.0, 0.0, "bd_haus", ""},
    {"Techno", kKit808, 0.0, 0.0, "bd_tek", "elec_hi_snare"},
    {"DnB", kKitPower, 0.0, 2.0, "bd_klub", "sn_zome"},
    {"Cine", kKitOrchestra, 0.0, 3.0, "drum_heavy_kick", ""},
}};

/// One instrument of a style in a group: the SoundFont program and the word after the style
/// in the sample's name.
struct Voice {
  int program;
  const char* word;
};
using StyleVoices = std::array<std::array<Voice, kPatternsPerStyle>, kStyles>;

constexpr StyleVoices kBasses = {{
    {{{33, "Bass"}, {34, "Pick"}, {32, "Upright"}, {38, "Synth"}}},
    {{{39, "808"}, {33, "Bass"}, {35, "Soft"}, {38, "Synth"}}},
    {{{32, "Upright"}, {35, "Smooth"}, {33, "Bass"}, {39, "Synth"}}},
    {{{33, "Finger"}, {34, "Pick"}, {35, "Smooth"}, {38, "Synth"}}},
    {{{38, "Synth"}, {39, "Pluck"}, {33, "Bass"}, {87, "Lead"}}},
    {{{39, "Acid"}, {38, "Synth"}, {87, "Lead"}, {33, "Bass"}}},
    {{{38, "Reese"}, {39, "Sub"}, {35, "Fretless"}, {87, "Lead"}}},
    {{{43, "Contra"}, {33, "Bass"}, {38, "Synth"}, {39, "Sub"}}},
}};
constexpr StyleVoices kLayers = {{
    {{{0, "Piano"}, {25, "Guitar"}, {48, "Strings"}, {89, "Pad"}}},
    {{{4, "Keys"}, {0, "Piano"}, {49, "Str"}, {50, "Pad"}}},
    {{{5, "Rhodes"}, {24, "Nylon"}, {94, "Halo"}, {0, "Piano"}}},
    {{{7, "Clav"}, {16, "Organ"}, {27, "Guitar"}, {4, "Keys"}}},
    {{{17, "Organ"}, {1, "Piano"}, {90, "Poly"}, {50, "Str"}}},
    {{{90, "Stab"}, {95, "Sweep"}, {16, "Organ"}, {51, "Str"}}},
    {{{89, "Pad"}, {88, "Air"}, {4, "Keys"}, {49, "Strings"}}},
    {{{48, "Strings"}, {49, "Legato"}, {60, "Horns"}, {92, "Bowed"}}},
}};
constexpr StyleVoices kSequences = {{
    {{{9, "Glock"}, {46, "Harp"}, {12, "Marimba"}, {24, "Nylon"}}},
    {{{10, "Box"}, {108, "Kalim"}, {11, "Vibes"}, {45, "Pizz"}}},
    {{{11, "Vibes"}, {108, "Kalimba"}, {46, "Harp"}, {10, "Box"}}},
    {{{12, "Marimba"}, {27, "Guitar"}, {13, "Xylo"}, {107, "Koto"}}},
    {{{8, "Bell"}, {12, "Mallet"}, {46, "Harp"}, {80, "Chip"}}},
    {{{81, "Saw"}, {80, "Chip"}, {13, "Xylo"}, {108, "Kalim"}}},
    {{{9, "Glock"}, {46, "Harp"}, {14, "Bells"}, {8, "Celesta"}}},
    {{{46, "Harp"}, {8, "Celesta"}, {45, "Pizz"}, {14, "Bells"}}},
}};
constexpr StyleVoices kVoices = {{
    {{{52, "Choir"}, {53, "Oohs"}, {54, "Voice"}, {-1, "Chop"}}},
    {{{53, "Oohs"}, {52, "Choir"}, {54, "Voice"}, {-1, "Chop"}}},
    {{{53, "Oohs"}, {54, "Voice"}, {52, "Choir"}, {-1, "Chop"}}},
    {{{52, "Choir"}, {53, "Oohs"}, {54, "Voice"}, {-1, "Chop"}}},
    {{{54, "Voice"}, {52, "Choir"}, {53, "Oohs"}, {-1, "Chop"}}},
    {{{54, "Voice"}, {53, "Oohs"}, {52, "Choir"}, {-1, "Chop"}}},
    {{{52, "Choir"}, {54, "Voice"}, {53, "Oohs"}, {-1, "Chop"}}},
    {{{52, "Choir"}, {53, "Oohs"}, {91, "Space"}, {-1, "Chop"}}},
}};
constexpr StyleVoices kLeads = {{
    {{{29, "Guitar"}, {73, "Flute"}, {56, "Trumpet"}, {81, "Lead"}}},
    {{{73, "Flute"}, {66, "Sax"}, {78, "Whstl"}, {80, "Lead"}}},
    {{{26, "Guitar"}, {73, "Flute"}, {59, "Trumpet"}, {22, "Blues"}}},
    {{{61, "Brass"}, {66, "Sax"}, {57, "Bone"}, {28, "Guitar"}}},
    {{{81, "Lead"}, {62, "Brass"}, {73, "Flute"}, {65, "Sax"}}},
    {{{80, "Lead"}, {82, "Callp"}, {81, "Saw"}, {63, "Brass"}}},
    {{{40, "Violin"}, {73, "Flute"}, {81, "Lead"}, {64, "Sax"}}},
    {{{60, "Horn"}, {42, "Cello"}, {68, "Oboe"}, {56, "Trumpet"}}},
}};

constexpr std::array<const char*, kPatternsPerStyle> kDrumKinds = {"Groove", "Ghosts", "Fill", "Break"};
constexpr std::array<const char*, kPatternsPerStyle> kEffectKinds = {"Riser", "Downer", "Impact", "Reverse"};
/// Which effect each of a style's patterns is: impacts first, so that every style has a one-bar
/// impact and a one-bar riser.
constexpr std::array<int, kPatternsPerStyle> kEffectOfPattern = {2, 0, 1, 3};
int EffectKind(int variant) { return kEffectOfPattern[static_cast<size_t>(variant % kPatternsPerStyle)]; }
constexpr std::array<const char*, kPatternsPerStyle> kLoopKinds = {"Loop", "Band", "Jam", "Mix"};

/// The two lengths of each of a style's patterns: every length appears, in every style, and a
/// group's list starts with one, two and four bars.
constexpr std::array<std::array<int, 2>, kPatternsPerStyle> kLengths = {{{1, 2}, {4, 1}, {2, 4}, {4, 2}}};

const Feel& FeelOf(int style) { return kFeels[static_cast<size_t>(std::clamp(style, 0, kStyles - 1))]; }
const Voice& VoiceOf(const StyleVoices& table, int style, int variant) {
  return table[static_cast<size_t>(std::clamp(style, 0, kStyles - 1))][static_cast<size_t>(variant % kPatternsPerStyle)];
}

// --- Scores -----------------------------------------------------------------------------------

/// A score for the SoundFont: one part per instrument.
struct Score {
  std::vector<GmPart> parts;
  GmPart& Add(int bank, int program, int volume, int pan) {
    parts.push_back(GmPart{bank, program, volume, pan, 8192, {}});
    return parts.back();
  }
};

double StepAt(int step, double swing) {
  return static_cast<double>(step) * kFramesPerStep + (step % 2 ? swing * kFramesPerStep : 0.0);
}

/// Velocity of a step character: "X" accent, "x" normal, "o" ghost note; 0 for a rest.
int StepVelocity(char c) { return c == 'X' ? 118 : c == 'x' ? 96 : c == 'o' ? 42 : 0; }

/// A drum row of 16 steps repeated over the bars. Hits wander by up to `wanderMs` around the
/// grid, and velocities by a few steps, as a player's do; on the first step of the loop the
/// hit never moves ahead of the start.
void DrumRow(GmPart& part, const std::string& row, int key, int bars, double swing, double wanderMs, Random& r,
             int fromBar = 0, int toStep = 16) {
  for (int bar = fromBar; bar < bars; ++bar) {
    for (int s = 0; s < std::min(toStep, static_cast<int>(row.size())); ++s) {
      int v = StepVelocity(row[static_cast<size_t>(s)]);
      if (v == 0) continue;
      double at = bar * kFramesPerBar + StepAt(s, swing) + r.Range(-wanderMs, wanderMs) * kRate / 1000.0;
      int vel = std::clamp(v + r.Below(13) - 6, 1, 127);
      part.notes.push_back({std::max(at, 0.0), 0.3 * kRate, key, vel});
    }
  }
}

/// Adds a recorded hit wherever a row has a hit, for kits that layer a recorded sound on the
/// SoundFont's.
void RecordedRow(Stereo& out, const Stereo& hit, const std::string& row, int bars, double swing, double gain,
                 int toBar = -1) {
  if (hit.size() == 0) return;
  for (int bar = 0; bar < (toBar < 0 ? bars : toBar); ++bar) {
    for (int s = 0; s < 16; ++s) {
      int v = StepVelocity(row[static_cast<size_t>(s)]);
      if (v == 0 || v < 60) continue;
      AddRecorded(out, hit, static_cast<size_t>(bar * kFramesPerBar + StepAt(s, swing)), gain * v / 118.0, 0.0);
    }
  }
}

// --- Drums ------------------------------------------------------------------------------------

struct Groove {
  const char *kick, *snare, *hat, *open, *perc;
  int snareKey, hatKey, percKey;
};

/// Each style's two grooves: the plain one and one with ghost notes and pushes.
Groove GrooveOf(int style, bool ghosts) {
  switch (style) {
    case kPop:
      return ghosts ? Groove{"X.....x.X.x.....", "....X..o....X.o.", "xoxoxoxoxoxoxoxo", "..............x.", "................", kGmSnare, kGmHat, kGmTambourine}
                    : Groove{"X.....x.X.......", "....X.......X...", "x.x.x.x.x.x.x.x.", "................", "....x.......x...", kGmSnare, kGmHat, kGmTambourine};
    case kHipHop:
      return ghosts ? Groove{"X..x......X..x..", "....X..o....X..o", "xxx.x.xxx.x.x.xx", "................", "........o.......", kGmClap, kGmHat, kGmRim}
                    : Groove{"X......x..X.....", "....X.......X...", "x.x.x.x.x.x.x.x.", "................", "...........o....", kGmSnare, kGmHat, kGmRim};
    case kLoFi:
      return ghosts ? Groove{"X..x..x...x.....", "..o.X..o..o.X...", "x.xox.xox.xox.xo", "................", "......o.......o.", kGmSnare, kGmRide, kGmRim}
                    : Groove{"X.....x...x.....", "....X.......X..o", "x.x.x.x.x.x.x.x.", "................", "................", kGmSnare, kGmHat, kGmRim};
    case kFunk:
      return ghosts ? Groove{"X.x...x..X.....x", "....X.oo.o..X.oo", "xoxoxoxoxoxoxoxo", "......x.......x.", "..x...x...x...x.", kGmSnare, kGmHat, kGmCowbell}
                    : Groove{"X..x..x...x..x..", "....X..o.o..X..o", "xoxoxoxoxoxoxoxo", "..............x.", "................", kGmSnare, kGmHat, kGmCowbell};
    case kHouse:
      return ghosts ? Groove{"X...X...X...X..o", "....X.......X...", "oxoxoxoxoxoxoxox", "..x...x...x...x.", "o.o.o.o.o.o.o.o.", kGmClap, kGmHat, kGmShaker}
                    : Groove{"X...X...X...X...", "....X.......X...", "................", "..x...x...x...x.", "oooooooooooooooo", kGmClap, kGmHat, kGmShaker};
    case kTechno:
      return ghosts ? Groove{"X...X...X...X.o.", "....x.......x...", "oxoxoxoxoxoxoxox", "..x...x...x...x.", "..x..x....x..x..", kGmClap, kGmHat, kGmRim}
                    : Groove{"X...X...X...X...", "................", "xoxoxoxoxoxoxoxo", "..x...x...x...x.", "..x..x....x..x..", kGmClap, kGmHat, kGmRim};
    case kDnb:
      return ghosts ? Groove{"X.........x.X...", "........X..o...o", "x.xxx.xxx.xxx.xx", "......x.........", "................", kGmSnare, kGmHat, kGmRide}
                    : Groove{"X.........X.....", "........X.......", "x.x.x.x.x.x.x.x.", "..............x.", "................", kGmSnare, kGmHat, kGmRide};
    default:
      return ghosts ? Groove{"X.......X.x.....", "....o.......X.oo", "................", "................", "x.x.x.x.x.x.x.x.", kGmTomFloor, kGmRide, kGmTomLow}
                    : Groove{"X.......X.......", "............X...", "................", "................", "x...x...x...x.xx", kGmTomFloor, kGmRide, kGmTomLow};
  }
}

/// A drum pattern: groove (0), groove with ghost notes (1), groove with a tom fill in the
/// second half of the last bar (2), or a break: the kit drops to hats and percussion and a
/// snare run leads back in (3). The crash on the loop's first beat lands after the fill.
void AddDrums(Stereo& out, Score& score, const Sources& src, int style, int kind, int bars, uint64_t seed,
              double volume) {
  const Feel& feel = FeelOf(style);
  Random r(seed ^ 0xD12u);
  const Groove g = GrooveOf(style, kind == 1);
  GmPart& kit = score.Add(kDrumBank, feel.kit, static_cast<int>(110 * volume), 64);
  const double swing = feel.swing, wander = feel.humaniseMs;
  if (kind == 3) {
    DrumRow(kit, "X...............", kGmKick, 1, 0.0, 0.0, r);
    DrumRow(kit, g.hat[0] == '.' ? "x.x.x.x.x.x.x.x." : g.hat, g.hatKey, bars, swing, wander, r);
    DrumRow(kit, "x.xox.xox.xox.xo", kGmShaker, bars, swing, wander, r);
    DrumRow(kit, "o.o.o.o.o.o.o.oo", kGmCongaLow, bars, swing, wander, r);
    DrumRow(kit, "............oxxX", kGmSnare, bars, 0.0, 0.0, r, bars - 1);
    return;
  }
  // Kick and snare stay on the grid, so loops of every style line up; the rest breathes.
  const int grooveSteps = kind == 2 ? 8 : 16;
  for (int bar = 0; bar < bars; ++bar) {
    const int steps = bar == bars - 1 ? grooveSteps : 16;
    Random rb(seed + static_cast<uint64_t>(bar) * 977u);
    DrumRow(kit, g.kick, kGmKick, bar + 1, 0.0, 0.0, rb, bar, steps);
    DrumRow(kit, g.snare, g.snareKey, bar + 1, swing, 0.0, rb, bar, steps);
    DrumRow(kit, g.hat, g.hatKey, bar + 1, swing, wander, rb, bar, steps);
    DrumRow(kit, g.open, kGmOpenHat, bar + 1, swing, wander, rb, bar, steps);
    DrumRow(kit, g.perc, g.percKey, bar + 1, swing, wander, rb, bar, steps);
  }
  const Stereo& kick = src.recorded.Get(feel.kick);
  const Stereo& snare = src.recorded.Get(feel.snare);
  const int plainBars = kind == 2 ? bars - 1 : bars;
  RecordedRow(out, kick, g.kick, plainBars, 0.0, 0.55 * volume);
  RecordedRow(out, snare, g.snare, plainBars, swing, 0.45 * volume);
  if (kind == 2) {
    // The fill: sixteenths falling through the toms, louder towards the next downbeat.
    static constexpr std::array<int, 8> kRoll = {kGmTomHigh, kGmTomHigh, kGmTomHiMid, kGmTomMid,
                                                 kGmTomMid,  kGmTomLow,  kGmTomFloor, kGmSnare};
    const double from = (bars - 1) * kFramesPerBar + 8.0 * kFramesPerStep;
    for (size_t k = 0; k < kRoll.size(); ++k) {
      double at = from + static_cast<double>(k) * kFramesPerStep + r.Range(-wander, wander) * kRate / 1000.0;
      kit.notes.push_back({at, 0.3 * kRate, kRoll[k], 80 + static_cast<int>(k) * 5});
    }
    kit.notes.push_back({from, 0.3 * kRate, kGmKick, 100});
    kit.notes.push_back({0.0, 1.5 * kRate, kGmCrash, 110});
  }
}

// --- Harmony ----------------------------------------------------------------------------------

/// A bass line per style and pattern: "R" root, "o" octave, "5" fifth, "-" holds the note
/// before, "." rest. Every line starts on the root for at least an eighth.
const char* BassLine(int style, int variant) {
  static constexpr std::array<std::array<const char*, kPatternsPerStyle>, kStyles> kLines = {{
      {{"R-R-R-R-R-R-R-5-", "R---R---5---o---", "R-------R---5-R-", "R-.RR-.RR-.R5-o-"}},
      {{"R-------.....R--", "R-....R-..R-....", "R--.R-..R--.5-..", "R-----R---R-----"}},
      {{"R---..R-R---5---", "R-....R.R-..5-..", "R-------5-------", "R--.R--.5--.R-.."}},
      {{"R-.oR.5.R-.oR.5R", "R-.R-.R-R-.R-.R.", "R-..o-.RR-..5-o.", "R-.oR-.oR-.oR-.o"}},
      {{"R-.RR-.RR-.RR-.R", "R-..R-..R-..R-..", "R-.oR-.oR-.oR-.o", "R-R.R.5.R-R.o.R."}},
      {{"R-R-R-R-R-R-R-R-", "R-..R-..R-..R-..", "R-.RR.5.R-.oR.5R", "R-.R.RR.R-.R.RR."}},
      {{"R---------R-----", "R-----------R-o-", "R-------R---5---", "R---------R--5--"}},
      {{"R---------------", "R-------R-------", "R-----R-----R-5-", "R---------------"}},
  }};
  return kLines[static_cast<size_t>(style)][static_cast<size_t>(variant % kPatternsPerStyle)];
}

void AddBass(Score& score, int style, int variant, const Progression& chords, int bars, uint64_t seed, int volume) {
  const Voice& v = VoiceOf(kBasses, style, variant);
  GmPart& part = score.Add(0, v.program, volume, 64);
  const char* line = BassLine(style, variant);
  const double swing = FeelOf(style).swing;
  Random r(seed ^ 0xBA55u);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = *chords[static_cast<size_t>(bar) % chords.size()];
    for (int step = 0; step < 16; ++step) {
      char ch = line[step];
      if (ch == '.' || ch == '-') continue;
      int held = 1;
      while (step + held < 16 && line[step + held] == '-') ++held;
      int key = c.bass + (ch == 'o' ? 12 : ch == '5' ? 7 : 0);
      int vel = (step % 4 == 0 ? 112 : 92) + r.Below(9) - 4;
      // Notes end a little before the next, so each one speaks with its own attack.
      part.notes.push_back({bar * kFramesPerBar + StepAt(step, swing), (held - 0.3) * kFramesPerStep, key, vel});
    }
  }
}

/// How a style's chords are played: the rhythm of the hits (16 steps, "-" holds) and whether
/// the bass's root doubles an octave up under the voicing.
const char* CompRhythm(int style, int variant) {
  static constexpr std::array<const char*, kStyles> kComp = {
      "x-x-x-x-x-x-x-x-", "x-------..x-----", "x-----x-------x-", "..x.x..x..x.x..x",
      "..x-..x-..x-..x-", "x.....x.....x...", "x---------------", "x---------------"};
  static constexpr std::array<const char*, kStyles> kComp2 = {
      "x--.x--.x-.x--x.", "x-------x-------", "x--------x------", "x.xx.x.xx.x.x.xx",
      "x--x--x--x--x---", "..x...x...x...x.", "x-------x-------", "x-------x-------"};
  return variant % 2 ? kComp2[static_cast<size_t>(style)] : kComp[static_cast<size_t>(style)];
}

/// A program that swells and holds (pads, strings, organs, choirs) sounds best held through
/// the bar; struck ones follow the rhythm.
bool Sustains(int program) {
  return (program >= 16 && program <= 23) || (program >= 40 && program <= 55) || (program >= 88 && program <= 95);
}

void AddChords(Score& score, const Voice& v, int style, int variant, const Progression& chords, int bars, uint64_t seed,
               int volume, int pan = 64) {
  GmPart& part = score.Add(0, v.program, volume, pan);
  const std::string comp = Sustains(v.program) && style >= kDnb ? "x---------------" : CompRhythm(style, variant);
  const double swing = FeelOf(style).swing;
  const bool strum = v.program >= 24 && v.program <= 31;
  Random r(seed ^ 0xC40Du);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = *chords[static_cast<size_t>(bar) % chords.size()];
    for (int step = 0; step < 16; ++step) {
      if (comp[static_cast<size_t>(step)] != 'x') continue;
      int held = 1;
      while (step + held < 16 && comp[static_cast<size_t>(step + held)] == '-') ++held;
      const bool down = step % 4 == 0;
      for (size_t t = 0; t < c.tones.size(); ++t) {
        // A guitar's strings sound one after the other, down or up.
        size_t k = down ? t : c.tones.size() - 1 - t;
        double at = bar * kFramesPerBar + StepAt(step, swing) + (strum ? static_cast<double>(t) * 260.0 : 0.0);
        int vel = (down ? 96 : 80) + r.Below(11) - 5;
        part.notes.push_back({at, (held - 0.2) * kFramesPerStep, c.tones[k], vel});
      }
      if (style == kCinema || style == kDnb) {
        part.notes.push_back({bar * kFramesPerBar + StepAt(step, swing), (held - 0.2) * kFramesPerStep, c.bass + 12, 80});
      }
    }
  }
}

/// An arpeggio over the chords: up, down, up and down or wandering, in eighths or sixteenths.
void AddArp(Score& score, const Voice& v, int style, int variant, const Progression& chords, int bars, uint64_t seed,
            int volume) {
  GmPart& part = score.Add(0, v.program, volume, variant % 2 ? 44 : 84);
  Random r(seed ^ 0x5E0u);
  const int order = (variant + style) % 4;
  const int rate = (style == kCinema || style == kLoFi || style == kHipHop) ? 2 : 1;
  const double swing = FeelOf(style).swing;
  const int lift = v.program == 81 || v.program == 80 ? 0 : 12;
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = *chords[static_cast<size_t>(bar) % chords.size()];
    std::array<int, 8> notes{};
    for (size_t k = 0; k < 4; ++k) {
      notes[k] = c.tones[k] + lift;
      notes[k + 4] = c.tones[k] + lift + 12;
    }
    for (int step = 0, k = 0; step < 16; step += rate, ++k) {
      int idx = 0;
      switch (order) {
        case 0: idx = k % 8; break;
        case 1: idx = 7 - k % 8; break;
        case 2: idx = (k % 14) < 8 ? k % 14 : 14 - k % 14; break;
        default: idx = r.Below(8); break;
      }
      int vel = (step % 4 == 0 ? 100 : 78) + r.Below(9) - 4;
      part.notes.push_back({bar * kFramesPerBar + StepAt(step, swing), rate * 0.9 * kFramesPerStep,
                            notes[static_cast<size_t>(idx)], vel});
    }
  }
}

/// A tune on the A minor pentatonic scale that keeps to the chord on each downbeat.
void AddLead(Score& score, const Voice& v, int style, int variant, const Progression& chords, int bars, uint64_t seed,
             int volume) {
  GmPart& part = score.Add(0, v.program, volume, 64);
  static constexpr std::array<const char*, 4> kRhythm = {"x..x..x.x...x...", "x.x...x..x..x.x.", "x.....x.x.x.....",
                                                         "x..x....x..x.x.."};
  const char* rhythm = kRhythm[static_cast<size_t>((variant + style) % 4)];
  const double swing = FeelOf(style).swing;
  // Low instruments sing an octave down.
  const int octave = (v.program == 42 || v.program == 57 || v.program == 60) ? -12 : 0;
  Random r(seed ^ 0xE7A4u);
  int degree = 5 + r.Below(3);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = *chords[static_cast<size_t>(bar) % chords.size()];
    const bool brassStabs = v.program == 61 || v.program == 62 || v.program == 63;
    for (int step = 0; step < 16; ++step) {
      if (rhythm[step] == '.') continue;
      int held = 1;
      while (step + held < 16 && rhythm[step + held] == '.') ++held;
      const double at = bar * kFramesPerBar + StepAt(step, swing);
      const int vel = (step % 4 == 0 ? 104 : 88) + r.Below(9) - 4;
      if (brassStabs) {
        for (size_t t = 1; t < 4; ++t) part.notes.push_back({at, 1.6 * kFramesPerStep, c.tones[t] + octave, vel});
        continue;
      }
      int key;
      if (step == 0) {
        key = c.tones[static_cast<size_t>(1 + r.Below(3))] + 12;
      } else {
        degree = std::clamp(degree + r.Below(5) - 2, 3, 10);
        key = Pentatonic(degree);
      }
      part.notes.push_back({at, (std::min(held, 4) - 0.3) * kFramesPerStep, key + octave, vel});
    }
  }
}

/// A choir or voice singing the chords: held through the bar, or in the style's rhythm.
void AddSung(Score& score, const Voice& v, int style, int variant, const Progression& chords, int bars, uint64_t seed,
             int volume) {
  GmPart& part = score.Add(0, v.program, volume, 64);
  Random r(seed ^ 0x51u);
  const bool rhythmic = variant == 1 && style != kCinema;
  const std::string comp = rhythmic ? CompRhythm(style, 1) : "x---------------";
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = *chords[static_cast<size_t>(bar) % chords.size()];
    for (int step = 0; step < 16; ++step) {
      if (comp[static_cast<size_t>(step)] != 'x') continue;
      int len = 1;
      while (step + len < 16 && comp[static_cast<size_t>(step + len)] == '-') ++len;
      for (size_t t = 1; t < 4; ++t) {
        part.notes.push_back({bar * kFramesPerBar + StepAt(step, 0.0), (len - 0.2) * kFramesPerStep, c.tones[t],
                              92 + r.Below(9) - 4});
      }
    }
  }
}

// --- Voice chops ------------------------------------------------------------------------------

/// Adds a mono sound at frame `at`, with 3 ms fades at both ends of the piece taken.
void AddSlice(Stereo& out, const std::vector<float>& x, size_t from, size_t length, size_t at, double gain, double pan) {
  float gl, gr;
  PanGains(pan, gl, gr);
  if (from >= x.size()) return;
  length = std::min(length, x.size() - from);
  const size_t fade = std::min<size_t>(132, length / 2);
  for (size_t i = 0; i < length; ++i) {
    float g = static_cast<float>(gain);
    if (i < fade) g *= static_cast<float>(i) / static_cast<float>(fade);
    if (length - 1 - i < fade) g *= static_cast<float>(length - 1 - i) / static_cast<float>(fade);
    out.Add(at + i, x[from + i] * g * gl, x[from + i] * g * gr);
  }
}

/// A spoken phrase: whole on the bar's first beat, answered by sixteenths cut from it.
void AddChop(Stereo& out, const std::vector<float>& phrase, int bars, uint64_t seed) {
  if (phrase.empty()) return;
  Random r(seed ^ 0x0ECEu);
  Stereo v(out.size());
  const size_t slice = kFramesPerStep;
  static constexpr const char* kGroove = "..........x.xx.x";
  for (int bar = 0; bar < bars; ++bar) {
    const size_t at = static_cast<size_t>(bar) * kFramesPerBar;
    AddSlice(v, phrase, 0, std::min(phrase.size(), static_cast<size_t>(10 * kFramesPerStep)), at, 1.0,
             bar % 2 ? 0.15 : -0.15);
    for (int step = 0; step < 16; ++step) {
      if (kGroove[step] == '.') continue;
      size_t pieces = std::max<size_t>(1, phrase.size() / slice);
      size_t piece = static_cast<size_t>(r.Below(static_cast<int>(std::min<size_t>(pieces, 6))));
      AddSlice(v, phrase, piece * slice, slice, at + static_cast<size_t>(step) * kFramesPerStep, 0.8,
               r.Range(-0.3, 0.3));
    }
  }
  AddPingPong(v, kFramesPerStep * 3, 0.3, 0.25);
  AddReverb(v, 0.25, 0.7, 0.4);
  Mix(out, v, 1.0f);
}

// --- Effects ----------------------------------------------------------------------------------

/// Filtered noise and a tone climbing to the end (a riser) or falling from the start.
void AddSweepNoise(Stereo& out, bool up, size_t n, uint64_t seed, double level) {
  Filter fl(FilterMode::BandPass), fr(FilterMode::BandPass);
  Oscillator tone(Wave::Saw);
  Random noise(seed), r(seed ^ 0xEFFu);
  const double lo = 200.0, hi = r.Range(6000.0, 10000.0);
  const double toneLo = NoteHz(45), toneHi = NoteHz(81);
  for (size_t i = 0; i < n && i < out.size(); ++i) {
    double x = static_cast<double>(i) / static_cast<double>(n);
    double p = up ? x : 1.0 - x;
    double cutoff = lo * std::pow(hi / lo, p * p);
    if (i % 16 == 0) {
      fl.Set(cutoff, 0.5);
      fr.Set(cutoff * 1.03, 0.5);
    }
    // Both ends stay audible over four bars: a riser starts from a breath, a downer is still
    // falling at its end.
    double env = up ? 0.05 + 0.95 * std::pow(x, 1.5)
                    : (0.08 + 0.92 * std::pow(1.0 - x, 1.2)) * std::min(1.0, static_cast<double>(i) / 220.0) *
                          std::min(1.0, static_cast<double>(n - i) / 441.0);
    float t = tone.Next(toneLo * std::pow(toneHi / toneLo, p)) * 0.12f;
    float l = fl.Process(noise.Bipolar()) + t, rr = fr.Process(noise.Bipolar()) + t;
    out.Add(i, static_cast<float>(l * env * level), static_cast<float>(rr * env * level));
  }
}

/// A low rumble dying away over the length, under an impact.
void AddRumble(Stereo& out, size_t n, uint64_t seed) {
  Filter fl(FilterMode::LowPass), fr(FilterMode::LowPass);
  Oscillator sub(Wave::Sine);
  Random noise(seed + 4);
  for (size_t i = 0; i < n && i < out.size(); ++i) {
    double x = static_cast<double>(i) / static_cast<double>(n);
    if (i % 16 == 0) {
      fl.Set(1200.0 * std::pow(0.15, x), 0.3);
      fr.Set(1300.0 * std::pow(0.15, x), 0.3);
    }
    double env = std::exp(-2.5 * x) * std::min(1.0, static_cast<double>(i) / 4410.0) *
                 std::min(1.0, static_cast<double>(n - i) / 441.0);
    float s = sub.Next(NoteHz(33) * std::pow(0.5, x)) * 0.25f;
    out.Add(i, static_cast<float>((fl.Process(noise.Bipolar()) * 0.4f + s) * env),
            static_cast<float>((fr.Process(noise.Bipolar()) * 0.4f + s) * env));
  }
}

void AddEffect(Stereo& out, const Sources& src, int style, int kind, const Progression& chords, int bars, uint64_t seed) {
  const size_t n = static_cast<size_t>(bars) * kFramesPerBar;
  const RecordedBank& rec = src.recorded;
  Score score;
  switch (kind) {
    case 0: {  // riser: noise climbing, the SoundFont's reverse cymbal and a swoosh into the end
      AddSweepNoise(out, true, n, seed, 0.5);
      GmPart& cym = score.Add(0, 119, 110, 64);
      const double cymLen = std::min<double>(static_cast<double>(n), 2.2 * kRate);
      cym.notes.push_back({static_cast<double>(n) - cymLen, cymLen, 60, 110});
      const Stereo& swoosh = rec.Get(style % 2 ? "ambi_swoosh" : "vinyl_backspin");
      if (swoosh.size() > 0 && swoosh.size() < n) AddRecorded(out, swoosh, n - swoosh.size(), 0.4, 0.0);
      break;
    }
    case 1: {  // downer: a hit and everything falling away from it
      AddSweepNoise(out, false, n, seed, 0.5);
      AddRecorded(out, rec.Get(style == kLoFi || style == kHipHop ? "vinyl_rewind" : "ambi_dark_woosh"), 0, 0.5, 0.0);
      AddRecorded(out, rec.Get(FeelOf(style).kick[0] ? FeelOf(style).kick : "bd_boom"), 0, 0.8, 0.0);
      break;
    }
    case 2: {  // impact: a boom with a crash and timpani, then a rumble dying away
      AddRecorded(out, rec.Get(style == kCinema || style == kDnb ? "misc_cineboom" : "bd_boom"), 0, 0.9, 0.0);
      AddRumble(out, n, seed);
      GmPart& kit = score.Add(kDrumBank, FeelOf(style).kit, 120, 64);
      kit.notes.push_back({0.0, 2.0 * kRate, kGmCrash, 120});
      kit.notes.push_back({0.0, 0.5 * kRate, kGmKick, 127});
      GmPart& timp = score.Add(0, 47, 120, 64);
      timp.notes.push_back({0.0, 2.0 * kRate, 33, 127});
      break;
    }
    default: {  // reverse: a held chord and a crash, played backwards into the next downbeat
      Score held;
      // Instruments that hold their tone: the backwards sound is heard from its first bar on.
      GmPart& pad = held.Add(0, style % 2 ? 48 : 89, 110, 64);
      const Chord& c = *chords.front();
      for (int t : c.tones) pad.notes.push_back({0.0, static_cast<double>(n) - 0.1 * kRate, t, 100});
      GmPart& kit = held.Add(kDrumBank, FeelOf(style).kit, 110, 64);
      kit.notes.push_back({0.0, static_cast<double>(n), kGmCrash, 120});
      Stereo forward = src.synth.Render(held.parts, n);
      AddReverb(forward, 0.4, 0.85, 0.3);
      std::reverse(forward.l.begin(), forward.l.end());
      std::reverse(forward.r.begin(), forward.r.end());
      Mix(out, forward, 1.0f);
      break;
    }
  }
  if (!score.parts.empty()) {
    Stereo gm = src.synth.Render(score.parts, out.size());
    if (kind == 2) AddReverb(gm, 0.5, 0.88, 0.25);
    Mix(out, gm, 1.0f);
  }
}

// --- Plan -------------------------------------------------------------------------------------

/// The chords of a pattern's version of `bars` bars: the styles and patterns walk through the
/// progressions, so the patterns of one style never share them.
Progression ChordsOf(int style, int variant, int bars) {
  auto list = ProgressionsOfBars(bars);
  // Four bars start one progression later, so that the first style's first four-bar pattern
  // plays the key's main progression (Am F C G).
  return list[static_cast<size_t>(style + variant + (bars == 4 ? 4 : 0)) % list.size()];
}

bool HasHarmony(int group, int variant) {
  return group != kGroupDrum && group != kGroupEffect && !(group == kGroupVoice && variant == 3);
}

/// The first name line: the style and what plays, at most 12 characters.
std::string FirstLine(int group, int style, int variant) {
  const std::string word = FeelOf(style).word;
  const auto v = static_cast<size_t>(variant);
  switch (group) {
    case kGroupLoop: return word + " " + kLoopKinds[v];
    case kGroupDrum: return word + " Drums";
    case kGroupBass: return word + " " + VoiceOf(kBasses, style, variant).word;
    case kGroupLayer: return word + " " + VoiceOf(kLayers, style, variant).word;
    case kGroupSequence: return word + " " + VoiceOf(kSequences, style, variant).word;
    case kGroupVoice: return word + " " + VoiceOf(kVoices, style, variant).word;
    case kGroupEffect: return word + " FX";
    default: return word + " " + VoiceOf(kLeads, style, variant).word;
  }
}

std::string BarsWord(int bars) { return std::to_string(bars) + (bars == 1 ? " bar" : " bars"); }

}  // namespace

double GroupLoudnessLufs(int group) {
  static constexpr std::array<double, 8> kTarget = {-14.0, -15.0, -16.0, -18.0, -18.0, -18.0, -19.0, -18.0};
  return kTarget[static_cast<size_t>(std::clamp(group, 1, 8) - 1)];
}

std::vector<PhraseRequest> PhrasesToSpeak() {
  return {{"yeah", "en", 40, 150},          {"come on", "en-us", 55, 160},     {"let's go", "en", 45, 170},
          {"get up", "en-us+m3", 35, 160},  {"hands up", "en+f3", 60, 160},    {"everybody", "en-us", 50, 180},
          {"feel it", "en+f2", 55, 150},    {"check this out", "en", 40, 190}, {"higher", "en-us+f3", 65, 140},
          {"zelo", "en", 45, 130},          {"drop", "en-us+m3", 30, 150},     {"all night", "en+f3", 55, 150},
          {"hey", "en-us", 50, 160},        {"oh yeah", "en+m3", 40, 140},     {"right now", "en-us+f2", 60, 170},
          {"listen", "en", 45, 150}};
}

std::vector<PlannedSample> PlanLibrary() {
  std::vector<PlannedSample> plan;
  int number = 1;
  for (int group = 1; group <= kGroups; ++group) {
    for (int style = 0; style < kStyles; ++style) {
      for (int variant = 0; variant < kPatternsPerStyle; ++variant) {
        for (size_t version = 0; version < 2; ++version) {
          PlannedSample p;
          p.number = number++;
          p.group = group;
          p.style = style;
          p.variant = variant;
          p.pattern = ((group - 1) * kStyles + style) * kPatternsPerStyle + variant;
          p.bars = kLengths[static_cast<size_t>(variant)][version];
          p.seed = 0x5EED0000ull + static_cast<uint64_t>(p.pattern) * 16u;
          p.chords = ChordsOf(style, variant, p.bars);
          p.name = FirstLine(group, style, variant);
          if (group == kGroupDrum) {
            p.name2 = std::string(kDrumKinds[static_cast<size_t>(variant)]) + " " + BarsWord(p.bars);
          } else if (group == kGroupEffect) {
            p.name2 = std::string(kEffectKinds[static_cast<size_t>(EffectKind(variant))]) + " " + BarsWord(p.bars);
          } else if (!HasHarmony(group, variant)) {
            p.name2 = PhrasesToSpeak()[static_cast<size_t>(style * 2) + version].text;
          } else {
            p.name2 = ChordNames(p.chords);
          }
          plan.push_back(std::move(p));
        }
      }
    }
  }
  return plan;
}

std::string DescribeSample(const PlannedSample& p) {
  static constexpr std::array<const char*, 9> kGroupWords = {"", "loop", "drum", "bass", "layer", "sequence", "voice",
                                                             "effect", "xtra"};
  return std::to_string(p.number) + "\t" + kGroupWords[static_cast<size_t>(std::clamp(p.group, 0, 8))] + "\t" +
         FeelOf(p.style).word + "\tpattern " + std::to_string(p.pattern) + "\t" + std::to_string(p.bars) + "\t" +
         p.name + "\t" + p.name2;
}

Stereo RenderLibrarySample(const PlannedSample& p, const Sources& src) {
  Stereo out(static_cast<size_t>(p.bars + 2) * kFramesPerBar);
  const int s = p.style, v = p.variant;
  Score score;
  double room = 0.15;
  switch (p.group) {
    case kGroupLoop:
      AddDrums(out, score, src, s, v == 3 ? 1 : v % 2, p.bars, p.seed, 0.9);
      AddBass(score, s, v, p.chords, p.bars, p.seed + 1, 100);
      AddChords(score, VoiceOf(kLayers, s, v), s, v, p.chords, p.bars, p.seed + 2, 78, 54);
      if (v % 2 == 0) AddArp(score, VoiceOf(kSequences, s, v), s, v, p.chords, p.bars, p.seed + 3, 66);
      if (v == 3) AddLead(score, VoiceOf(kLeads, s, v), s, v, p.chords, p.bars, p.seed + 4, 70);
      break;
    case kGroupDrum: AddDrums(out, score, src, s, v, p.bars, p.seed, 1.0); room = 0.1; break;
    case kGroupBass: AddBass(score, s, v, p.chords, p.bars, p.seed, 110); room = 0.0; break;
    case kGroupLayer: AddChords(score, VoiceOf(kLayers, s, v), s, v, p.chords, p.bars, p.seed, 100); room = 0.35; break;
    case kGroupSequence: AddArp(score, VoiceOf(kSequences, s, v), s, v, p.chords, p.bars, p.seed, 100); room = 0.3; break;
    case kGroupVoice:
      if (v == 3) {
        const auto& bank = src.phrases;
        for (size_t k = 0; k < bank.words.size(); ++k) {
          if (bank.words[k] == p.name2) AddChop(out, bank.sounds[k], p.bars, p.seed);
        }
        room = 0.0;
      } else {
        AddSung(score, VoiceOf(kVoices, s, v), s, v, p.chords, p.bars, p.seed, 100);
        room = 0.4;
      }
      break;
    case kGroupEffect: AddEffect(out, src, s, EffectKind(v), ProgressionsOfBars(1)[0], p.bars, p.seed); room = 0.0; break;
    default: AddLead(score, VoiceOf(kLeads, s, v), s, v, p.chords, p.bars, p.seed, 100); room = 0.3; break;
  }
  if (!score.parts.empty()) {
    Stereo gm = src.synth.Render(score.parts, out.size());
    if (p.group == kGroupSequence || p.group == kGroupXtra) AddPingPong(gm, kFramesPerStep * 3, 0.3, 0.25);
    if (room > 0.0) AddReverb(gm, room, s == kCinema ? 0.88 : 0.78, 0.35);
    Mix(out, gm, 1.0f);
  }
  if (p.group == kGroupBass) {
    // Upper harmonics that small speakers can play: the line is driven into a soft saturation
    // from a fixed level, so every bass gets the same warmth whatever the SoundFont's level.
    Scale(out, DbToGain(-2.0 - PeakDb(out)));
    Saturate(out, 2.0);
  }
  if (s == kLoFi && (p.group == kGroupLoop || p.group == kGroupDrum)) {
    const Stereo& hiss = src.recorded.Get("vinyl_hiss");
    for (size_t at = 0; hiss.size() > 0 && at < out.size(); at += hiss.size()) AddRecorded(out, hiss, at, 0.5, 0.0);
  }
  RemoveDc(out);
  const size_t frames = static_cast<size_t>(p.bars) * kFramesPerBar;
  // A riser or a reverse builds to its end and is placed to lead into what follows: its tail
  // belongs after it, not over its quiet start, so it is cut with a short fade.
  const bool leadsIn = p.group == kGroupEffect && (EffectKind(v) == 0 || EffectKind(v) == 3);
  if (leadsIn) {
    out.l.resize(frames);
    out.r.resize(frames);
    FadeEnds(out, 441, 441);
  } else {
    FoldTail(out, frames);
  }
  LevelLoudness(out, GroupLoudnessLufs(p.group), kCeilingDb, !leadsIn);
  return out;
}

}  // namespace zelo::content::sound
