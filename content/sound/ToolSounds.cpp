/*
 * Builds the list of one-shot sounds for the tools' menus and renders each one, plus the logo,
 * intro and metronome click. Menus() lays out the submenus in a fixed order, with menu 0 for
 * basses, 1 for drums, 2 for effects and 3 for melodic instruments. PlanToolSounds() numbers every
 * entry in that order into a file name. RenderToolSound() turns an entry into audio from a
 * recorded sample, a filtered noise sweep or one General MIDI note. HypsoundText() writes the menu
 * list that pairs each file with its title and submenu. The sound kit renders the list, writes
 * each sound under its file name and deletes hs*.wav files the list no longer names.
 */
#include "content/sound/ToolSounds.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "content/sound/Instruments.h"
#include "content/sound/Music.h"

namespace zelo::content::sound {
namespace {

/// 0.1 dB below -1 dBFS, so that rounding to 16 bits never crosses it.
constexpr double kOneShotCeilingDb = -1.1;

// Spaces become underscores and every other character is lowercased and kept, so "Kick Haus" gives
// "kick_haus". The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Slug(const std::string& title) {
  std::string s;
  for (char c : title) s += (c == ' ') ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

/// One sound of a submenu before it is numbered.
struct Entry {
  std::string title;
  ToolSource source;
};

// A submenu: `menu` is the top-level number later written in brackets in the hypsound list, and
// `submenu` is its name there.
struct Menu {
  int menu;
  std::string submenu;
  std::vector<Entry> entries;
};

// A synthesized source: bank and program pick the SoundFont instrument, and key and velocity the
// note. `held` is the note length in seconds, since the renderer multiplies it by kRate.
ToolSource Gm(int bank, int program, int key, int velocity, double held) {
  ToolSource t;
  t.bank = bank;
  t.program = program;
  t.key = key;
  t.velocity = velocity;
  t.held = held;
  return t;
}

// A source read from the recorded set by name, played forwards unless Direction::Reversed is
// passed.
ToolSource Recorded(const std::string& name, Direction direction = Direction::Forward) {
  ToolSource t;
  t.recorded = name;
  t.direction = direction;
  return t;
}

// A noise sweep: `sweep` is +1 rising or -1 falling. `variant` (0 to 3 here) sets the filter span,
// and odd variants add a saw tone.
ToolSource Swept(bool up, int variant) {
  ToolSource t;
  t.sweep = up ? 1 : -1;
  t.variant = variant;
  return t;
}

// Pairs a number, which is a program, kit or drum key depending on the table, with the word used
// in titles.
struct Named {
  int number;
  const char* word;
};

/// Every menu of the generator: basses on A1 and A2, drum hits of the SoundFont's kits and of
/// the recorded set, effects, and the SoundFont's melodic instruments on A3 (A4 for bells and
/// leads).
std::vector<Menu> Menus() {
  // The order of pushes here is the numbering order: inserting or moving an entry renumbers every
  // later file and hypsound line.
  std::vector<Menu> menus;
  // Basses: each instrument low and high, soft, hard and held.
  // Basses: each instrument on A1, soft, hard, short, long and in between.
  static constexpr Named kBasses[] = {{33, "Finger"}, {34, "Pick"},  {32, "Upright"}, {35, "Fretless"},
                                      {38, "Synth"},  {39, "Pluck"}, {87, "Lead"},    {43, "Contra"}};
  // Five variants per bass, all on key 33; they differ only in velocity and held seconds, so
  // "Short" holds 0.3 s and "Long" 1.2 s.
  for (const Named& b : kBasses) {
    Menu m{0, b.word, {}};
    const std::string word = b.word;
    m.entries.push_back({word + " Soft", Gm(0, b.number, 33, 70, 0.4)});
    m.entries.push_back({word + " Hard", Gm(0, b.number, 33, 120, 0.4)});
    m.entries.push_back({word + " Short", Gm(0, b.number, 33, 100, 0.3)});
    m.entries.push_back({word + " Long", Gm(0, b.number, 33, 100, 1.2)});
    m.entries.push_back({word + " Round", Gm(0, b.number, 33, 90, 0.7)});
    menus.push_back(std::move(m));
  }
  // Drums: the SoundFont's eight kits, then recorded hits.
  static constexpr Named kKits[] = {{kKitStandard, "Standard"}, {kKitRoom, "Room"},   {kKitPower, "Power"},
                                    {kKitElectronic, "Electro"},  {kKit808, "Machine"}, {kKitJazz, "Jazz"},
                                    {kKitBrush, "Brush"},         {kKitOrchestra, "Concert"}};
  // One entry per kit and key, followed by any named recorded hits. With two keys, the first is
  // titled "Closed" and the second "Open", as in "Hat Standard Closed".
  auto kitMenu = [&](const char* name, const char* word, std::vector<int> keys, std::vector<const char*> recorded) {
    Menu m{1, name, {}};
    for (const Named& k : kKits) {
      for (size_t i = 0; i < keys.size(); ++i) {
        std::string title = std::string(word) + " " + k.word + (keys.size() > 1 ? (i ? " Open" : " Closed") : "");
        m.entries.push_back({title, Gm(kDrumBank, k.number, keys[i], 118, 0.5)});
      }
    }
    for (const char* r : recorded) m.entries.push_back({std::string(word) + " " + r, Recorded(r)});
    menus.push_back(std::move(m));
  };
  // Each appended entry goes to menus.back(), the menu kitMenu just pushed, so these lines must
  // stay directly after their kitMenu call.
  kitMenu("Kicks", "Kick", {kGmKick}, {});
  menus.back().entries.push_back({"Kick Eight Oh Eight", Recorded("bd_808")});
  menus.back().entries.push_back({"Kick Haus", Recorded("bd_haus")});
  menus.back().entries.push_back({"Kick Tek", Recorded("bd_tek")});
  menus.back().entries.push_back({"Kick Klub", Recorded("bd_klub")});
  menus.back().entries.push_back({"Kick Boom", Recorded("bd_boom")});
  menus.back().entries.push_back({"Kick Fat", Recorded("bd_fat")});
  menus.back().entries.push_back({"Kick Zum", Recorded("bd_zum")});
  menus.back().entries.push_back({"Kick Heavy", Recorded("drum_heavy_kick")});
  kitMenu("Snares", "Snare", {kGmSnare}, {});
  for (auto [title, file] : std::vector<std::pair<const char*, const char*>>{
           {"Snare Dub", "sn_dub"}, {"Snare Dolf", "sn_dolf"}, {"Snare Zome", "sn_zome"}, {"Snare Bright", "elec_hi_snare"},
           {"Snare Plain", "elec_snare"}, {"Snare Filtered", "elec_filt_snare"}}) {
    menus.back().entries.push_back({title, Recorded(file)});
  }
  menus.back().entries.push_back({"Rim Shot Standard", Gm(kDrumBank, kKitStandard, kGmRim, 118, 0.3)});
  menus.back().entries.push_back({"Rim Shot Machine", Gm(kDrumBank, kKit808, kGmRim, 118, 0.3)});
  kitMenu("Hats", "Hat", {kGmHat, kGmOpenHat}, {});
  menus.back().entries.push_back({"Hat Tick", Recorded("elec_tick")});
  menus.back().entries.push_back({"Hat Cymbal", Recorded("elec_cymbal")});
  menus.back().entries.push_back({"Hat Open Swash", Recorded("perc_swash")});
  menus.back().entries.push_back({"Hat Open Cymbal", Recorded("drum_cymbal_open")});
  menus.back().entries.push_back({"Hat Pedal", Gm(kDrumBank, kKitStandard, kGmPedalHat, 110, 0.3)});
  // Claps, toms and perc are built in locals and pushed once complete, so they do not depend on
  // menus.back().
  Menu claps{1, "Claps", {}};
  for (const Named& k : kKits) claps.entries.push_back({std::string("Clap ") + k.word, Gm(kDrumBank, k.number, kGmClap, 118, 0.4)});
  claps.entries.push_back({"Snap Finger", Recorded("perc_snap")});
  claps.entries.push_back({"Snap Dry", Recorded("perc_snap2")});
  claps.entries.push_back({"Crash Standard", Gm(kDrumBank, kKitStandard, kGmCrash, 118, 1.5)});
  claps.entries.push_back({"Crash Hard", Recorded("drum_cymbal_hard")});
  claps.entries.push_back({"Crash Splash", Recorded("drum_splash_hard")});
  claps.entries.push_back({"Ride Jazz", Gm(kDrumBank, kKitJazz, kGmRide, 110, 1.0)});
  claps.entries.push_back({"Ride Bell", Gm(kDrumBank, kKitStandard, kGmRideBell, 110, 1.0)});
  claps.entries.push_back({"China Power", Gm(kDrumBank, kKitPower, kGmChina, 118, 1.5)});
  menus.push_back(std::move(claps));
  Menu toms{1, "Toms", {}};
  for (const Named& k : kKits) {
    toms.entries.push_back({std::string("Tom Low ") + k.word, Gm(kDrumBank, k.number, kGmTomFloor, 110, 0.6)});
    toms.entries.push_back({std::string("Tom High ") + k.word, Gm(kDrumBank, k.number, kGmTomHigh, 110, 0.6)});
  }
  toms.entries.push_back({"Tom Fuzz", Recorded("elec_fuzz_tom")});
  menus.push_back(std::move(toms));
  Menu perc{1, "Perc", {}};
  static constexpr Named kPerc[] = {{kGmCowbell, "Cowbell"},      {kGmCongaHigh, "Conga High"}, {kGmCongaLow, "Conga Low"},
                                    {kGmBongoHigh, "Bongo High"}, {kGmBongoLow, "Bongo Low"},   {kGmTambourine, "Tambourine"},
                                    {kGmShaker, "Maracas"},       {kGmCabasa, "Cabasa"},        {kGmClaves, "Claves"},
                                    {kGmWoodHigh, "Wood Block"},  {kGmTriangleOpen, "Triangle"}, {kGmAgogo, "Agogo"},
                                    {kGmTimbaleHigh, "Timbale"}};
  for (const Named& p : kPerc) perc.entries.push_back({p.word, Gm(kDrumBank, kKitStandard, p.number, 110, 0.8)});
  for (auto [title, file] : std::vector<std::pair<const char*, const char*>>{
           {"Tabla Na", "tabla_na"}, {"Tabla Te", "tabla_te1"}, {"Tabla Ghe", "tabla_ghe1"}, {"Tabla Tun", "tabla_tun1"},
           {"Wood Electro", "elec_wood"}, {"Bong Electro", "elec_bong"}, {"Chimes Till", "perc_till"}}) {
    perc.entries.push_back({title, Recorded(file)});
  }
  menus.push_back(std::move(perc));
  // Effects.
  Menu risers{2, "Risers", {}};
  // "ABCD"[v] picks the variant letter, so v = 2 gives "Rise Noise C", rendered as Swept(true, 2).
  for (int v = 0; v < 4; ++v) risers.entries.push_back({std::string("Rise Noise ") + "ABCD"[v], Swept(true, v)});
  for (int v = 0; v < 4; ++v) risers.entries.push_back({std::string("Fall Noise ") + "ABCD"[v], Swept(false, v)});
  risers.entries.push_back({"Rise Cymbal", Gm(0, 119, 60, 120, 2.0)});
  risers.entries.push_back({"Rise Swoosh", Recorded("ambi_swoosh")});
  risers.entries.push_back({"Fall Dark Woosh", Recorded("ambi_dark_woosh")});
  menus.push_back(std::move(risers));
  Menu impacts{2, "Impacts", {}};
  impacts.entries.push_back({"Impact Cinema", Recorded("misc_cineboom")});
  impacts.entries.push_back({"Impact Boom", Recorded("bd_boom")});
  impacts.entries.push_back({"Impact Heavy", Recorded("drum_heavy_kick")});
  impacts.entries.push_back({"Impact Timpani", Gm(0, 47, 33, 127, 1.5)});
  impacts.entries.push_back({"Impact Orchestra", Gm(0, 55, 45, 127, 1.0)});
  impacts.entries.push_back({"Impact Taiko", Gm(0, 116, 45, 127, 1.0)});
  impacts.entries.push_back({"Impact Bass Hit", Recorded("bass_hit_c")});
  impacts.entries.push_back({"Impact Voxy", Recorded("bass_voxy_hit_c")});
  menus.push_back(std::move(impacts));
  Menu reverses{2, "Reverse", {}};
  reverses.entries.push_back({"Reverse Crash", Recorded("drum_cymbal_hard", Direction::Reversed)});
  reverses.entries.push_back({"Reverse Splash", Recorded("drum_splash_hard", Direction::Reversed)});
  reverses.entries.push_back({"Reverse Boom", Recorded("misc_cineboom", Direction::Reversed)});
  reverses.entries.push_back({"Reverse Choir", Recorded("ambi_choir", Direction::Reversed)});
  reverses.entries.push_back({"Reverse Glass", Recorded("ambi_glass_rub", Direction::Reversed)});
  reverses.entries.push_back({"Reverse Chime", Recorded("elec_chime", Direction::Reversed)});
  menus.push_back(std::move(reverses));
  Menu vinyl{2, "Vinyl", {}};
  for (auto [title, file] : std::vector<std::pair<const char*, const char*>>{
           {"Vinyl Scratch", "vinyl_scratch"}, {"Vinyl Backspin", "vinyl_backspin"}, {"Vinyl Rewind", "vinyl_rewind"},
           {"Vinyl Hiss", "vinyl_hiss"}, {"Blip Electro", "elec_blip"}, {"Ping Electro", "elec_ping"},
           {"Twip Electro", "elec_twip"}, {"Triangle Electro", "elec_triangle"}, {"Lunar Land", "ambi_lunar_land"}}) {
    vinyl.entries.push_back({title, Recorded(file)});
  }
  menus.push_back(std::move(vinyl));
  Menu atmos{2, "Atmos", {}};
  static constexpr Named kAtmos[] = {{96, "Rain"},   {97, "Soundtrack"}, {98, "Crystal"},   {99, "Atmosphere"},
                                     {100, "Bright"}, {101, "Goblins"},   {102, "Echo Drops"}, {103, "Star Theme"},
                                     {120, "Fret Noise"}, {122, "Seashore"}, {123, "Birds"}, {125, "Helicopter"}};
  // Every atmosphere program plays key 57 at velocity 110, held 1.2 s.
  for (const Named& a : kAtmos) atmos.entries.push_back({a.word, Gm(0, a.number, 57, 110, 1.2)});
  menus.push_back(std::move(atmos));
  // The SoundFont's melodic instruments.
  auto synthMenu = [&](const char* name, std::vector<Named> programs, int key) {
    Menu m{3, name, {}};
    for (const Named& p : programs) m.entries.push_back({p.word, Gm(0, p.number, key, 104, 1.0)});
    menus.push_back(std::move(m));
  };
  synthMenu("Pianos", {{0, "Grand Piano"}, {1, "Bright Piano"}, {2, "Electric Grand"}, {3, "Honky Tonk"}, {6, "Harpsichord"}}, 57);
  synthMenu("Keys", {{4, "Tine Piano"}, {5, "FM Piano"}, {7, "Clavinet"}}, 57);
  synthMenu("Organs", {{16, "Drawbar Organ"}, {17, "Perc Organ"}, {18, "Rock Organ"}, {19, "Church Organ"},
                       {20, "Reed Organ"}, {21, "Accordion"}, {23, "Bandoneon"}}, 57);
  synthMenu("Strings", {{48, "String Section"}, {49, "Slow Strings"}, {50, "Synth Strings"}, {51, "Synth Strings Soft"},
                        {40, "Violin"}, {41, "Viola"}, {42, "Cello"}, {44, "Tremolo"}, {45, "Pizzicato"}}, 57);
  synthMenu("Pads", {{88, "New Age Pad"}, {89, "Warm Pad"}, {90, "Poly Pad"}, {91, "Choir Pad"}, {92, "Bowed Pad"},
                     {93, "Metal Pad"}, {94, "Halo Pad"}, {95, "Sweep Pad"}}, 57);
  synthMenu("Guitars", {{24, "Nylon Guitar"}, {25, "Steel Guitar"}, {26, "Jazz Guitar"}, {27, "Clean Guitar"},
                        {28, "Muted Guitar"}, {29, "Overdrive Guitar"}, {30, "Distortion Guitar"}}, 57);
  synthMenu("Plucks", {{46, "Harp"}, {104, "Sitar"}, {105, "Banjo"}, {106, "Shamisen"}, {107, "Koto"}, {108, "Kalimba"}}, 57);
  synthMenu("Mallets", {{8, "Celesta"}, {9, "Glockenspiel"}, {10, "Music Box"}, {11, "Vibraphone"}, {12, "Marimba"},
                        {13, "Xylophone"}, {14, "Tubular Bells"}, {112, "Tinkle Bell"}, {114, "Steel Drum"}}, 69);
  synthMenu("Brass", {{56, "Trumpet"}, {57, "Trombone"}, {58, "Tuba"}, {59, "Muted Trumpet"}, {60, "French Horn"},
                      {61, "Brass Section"}, {62, "Synth Brass"}, {63, "Synth Brass Soft"}}, 57);
  synthMenu("Winds", {{64, "Soprano Sax"}, {65, "Alto Sax"}, {66, "Tenor Sax"}, {68, "Oboe"}, {71, "Clarinet"},
                      {73, "Flute"}, {75, "Pan Flute"}, {78, "Whistle"}, {79, "Ocarina"}, {22, "Harmonica"}}, 69);
  synthMenu("Leads", {{80, "Square Lead"}, {81, "Saw Lead"}, {82, "Calliope Lead"}, {83, "Chiff Lead"},
                      {84, "Charang Lead"}, {85, "Voice Lead"}, {86, "Fifths Lead"}}, 69);
  synthMenu("Voices", {{52, "Choir Aahs"}, {53, "Voice Oohs"}, {54, "Synth Voice"}}, 57);
  return menus;
}

}  // namespace

std::vector<ToolSound> PlanToolSounds() {
  std::vector<ToolSound> list;
  for (const Menu& m : Menus()) {
    for (const Entry& e : m.entries) {
      ToolSound t;
      char prefix[8];
      // Numbers are 1-based and zero-padded, so the first entry, "Finger Soft", becomes
      // "hs001_finger_soft.wav". That name fits the sound kit's stale-file test: longer than 9
      // characters, starting "hs" and ending ".wav".
      std::snprintf(prefix, sizeof prefix, "hs%03d", static_cast<int>(list.size() + 1));
      t.title = e.title;
      t.file = std::string(prefix) + "_" + Slug(t.title) + ".wav";
      t.menu = m.menu;
      t.submenu = m.submenu;
      t.source = e.source;
      list.push_back(std::move(t));
    }
  }
  return list;
}

Stereo RenderToolSound(const ToolSound& t, const RecordedBank& recorded, GmSynth& synth) {
  const ToolSource& s = t.source;
  // Buffer length by menu: effects 2.5 s, melodic 2.0 s, basses 1.5 s, and drums (and any other
  // number) 1.2 s.
  const double seconds = t.menu == 2 ? 2.5 : t.menu == 3 ? 2.0 : t.menu == 0 ? 1.5 : 1.2;
  Stereo out(static_cast<size_t>(seconds * kRate));
  if (!s.recorded.empty()) {
    AddRecorded(out, recorded.Get(s.recorded), 0, 1.0, 0.0, 1.0, s.direction);
    if (s.direction == Direction::Reversed) {
      // A reversed sound ends on its attack: it is placed so that the attack ends the sound.
      const Stereo& x = recorded.Get(s.recorded);
      // For a reversed sound the buffer is replaced by one as long as the recording, capped at 4
      // s, so the end of the recording is not cut off by the menu's fixed length.
      out = Stereo(std::min(x.size(), static_cast<size_t>(4 * kRate)));
      AddRecorded(out, x, 0, 1.0, 0.0, 1.0, s.direction);
    }
  } else if (s.sweep != 0) {
    // The seed differs per variant and direction (variant * 2 + rising), so variant 3 rising adds
    // 7. Each sweep always gets the same noise.
    const uint64_t seed = 0x7001000ull + static_cast<uint64_t>(s.variant * 2 + (s.sweep > 0));
    Filter f(FilterMode::BandPass);
    Oscillator tone(Wave::Saw);
    Random noise(seed);
    const bool up = s.sweep > 0;
    const size_t n = out.size();
    // The band-pass centre moves between 300 Hz and 300 * span. Variant 0 spans 300 to 3000 Hz and
    // variant 3 spans 300 to 12000 Hz; a fall runs the same path backwards because p = 1 - x.
    const double span = 10.0 + 10.0 * s.variant;
    for (size_t i = 0; i < n; ++i) {
      double x = static_cast<double>(i) / static_cast<double>(n);
      double p = up ? x : 1.0 - x;
      // Retuning only every 16 frames keeps the filter-coefficient work down; the sweep still
      // changes smoothly at that rate.
      if (i % 16 == 0) f.Set(300.0 * std::pow(span, p), 0.5);
      // A fall starts loud: it rises over 5 ms, so it does not start with a click.
      double env = up ? x * x : (1.0 - x) * (1.0 - x) * std::min(1.0, static_cast<double>(i) / (0.005 * kRate));
      // Even variants are pure noise at full level. Odd variants lower the noise to 0.3 and add a
      // saw at 0.2 that rises from NoteHz(57) to four times that frequency as p goes from 0 to 1.
      float v = f.Process(noise.Bipolar()) * (s.variant % 2 ? 0.3f : 1.0f) +
                (s.variant % 2 ? tone.Next(NoteHz(57) * std::pow(4.0, p)) * 0.2f : 0.0f);
      out.Add(i, static_cast<float>(v * env), static_cast<float>(v * env));
    }
  } else {
    // One note at frame 0 lasting held * kRate frames, rendered to exactly the buffer's length.
    GmPart part{s.bank, s.program, 120, 64, 8192, {}};
    part.notes.push_back({0.0, s.held * kRate, s.key, s.velocity});
    out = synth.Render({part}, out.size(), GmSynth::Onset::OnFrame);
    // Only basses (menu 0) are saturated.
    if (t.menu == 0) Saturate(out, 1.2);
  }
  RemoveDc(out);
  // Sweeps and reversed sounds are not trimmed: their quiet start is part of the sound.
  if (s.sweep == 0 && s.direction == Direction::Forward) {
    // The generator plays a sound on its step: whatever quiet lead-in the instrument's sample
    // has is cut, so the attack is on the step.
    const double peak = std::pow(10.0, PeakDb(out) / 20.0);
    // A frame counts as lead-in while both channels stay at or below 5% of the peak; a peak of -6
    // dB (0.50) gives a threshold of about 0.025. A silent sound has a zero threshold, so every
    // frame passes and first reaches the end.
    size_t first = 0;
    while (first < out.size() && std::max(std::fabs(out.l[first]), std::fabs(out.r[first])) <= 0.05 * peak) ++first;
    // first == size means nothing rose above the threshold, and the buffer is then left whole
    // rather than emptied.
    if (first > 0 && first < out.size()) {
      out.l.erase(out.l.begin(), out.l.begin() + static_cast<long>(first));
      out.r.erase(out.r.begin(), out.r.begin() + static_cast<long>(first));
    }
  }
  // A cut attack rises over 8 frames (0.2 ms), so the sound still starts from silence.
  FadeEnds(out, s.direction == Direction::Reversed ? 441 : 8, static_cast<size_t>(0.05 * kRate));
  // -1.1 dB is the ceiling. -14.0 and 0.3 s worth of frames are this renderer's other level
  // settings, where the logo passes -16.0 and its whole length.
  LevelOneShot(out, kOneShotCeilingDb, -14.0, kRate * 3 / 10);
  return out;
}

// Three CRLF lines per sound: the file name, a number and the title, then "[menu]submenu". The
// first sound gives "hs001_finger_soft.wav", "00 Finger Soft" and "[0]Finger".
std::string HypsoundText(const std::vector<ToolSound>& sounds) {
  std::string out;
  for (size_t i = 0; i < sounds.size(); ++i) {
    char number[8];
    // The number wraps at 100 and starts at 0, unlike the 1-based file numbers, and is always two
    // digits plus a space, three characters in all.
    std::snprintf(number, sizeof number, "%02d ", static_cast<int>(i % 100));
    out += sounds[i].file + "\r\n";
    // The first three characters of a title are dropped when the list is read.
    out += std::string(number) + sounds[i].title + "\r\n";
    out += "[" + std::to_string(sounds[i].menu) + "]" + sounds[i].submenu + "\r\n";
  }
  return out;
}

// A rising four-note bell figure over a held pad chord, with reverb, in a 2.2 s buffer that fades
// out over its last 0.3 s.
Stereo RenderLogo() {
  Stereo out(static_cast<size_t>(2.2 * kRate));
  Synth bell = BellPatch(3.5, 2.0);
  const std::array<int, 4> notes = {69, 72, 76, 81};  // A C E A: the key's chord, rising
  for (size_t k = 0; k < notes.size(); ++k) {
    // Notes start 8820 frames apart; each is 0.1 quieter than the last (1.0 down to 0.7) and moves
    // from -0.3 to +0.3 in pan.
    PlayNote(out, bell, static_cast<size_t>(k) * 4410 * 2, 0.8, notes[k], 1.0 - 0.1 * static_cast<double>(k),
             -0.3 + 0.2 * static_cast<double>(k), 77 + k);
  }
  Synth pad = PadPatch(1800.0, 0.5);
  pad.level = 0.1;
  // The pad chord starts with the first bell and lasts 1.4 s at level 0.1, under the bells.
  for (int n : {45, 57, 60, 64}) PlayNote(out, pad, 0, 1.4, n, 1.0, 0.0, 99 + static_cast<uint64_t>(n));
  AddReverb(out, 0.5, 0.85, 0.3);
  RemoveDc(out);
  FadeEnds(out, 0, static_cast<size_t>(0.3 * kRate));
  LevelOneShot(out, kOneShotCeilingDb, -16.0, out.size());
  return out;
}

// Eight bars over Am F C G played twice: pad and arpeggio throughout, then bass, kick, open hat
// and claps from bar 4, with a crash leading into them.
Stereo RenderIntro() {
  const int bars = 8;
  // One bar more than the music, so the echo and reverb tails have room before the last-bar fade.
  Stereo out(static_cast<size_t>(bars + 1) * kFramesPerBar);
  Progression prog = {&kAm, &kF, &kC, &kG};
  Synth pad = PadPatch(2000.0, 0.4);
  pad.level = 0.12;
  Synth arp = BellPatch(3.5, 1.8);
  arp.amp = {0.002, 0.7, 0.0, 0.2};
  arp.level = 0.16;
  Synth bass = SubPatch(220.0);
  DrumKit kit;
  for (int bar = 0; bar < bars; ++bar) {
    // Bar 5 reuses the first chord, because bar % 4 indexes the four-chord progression.
    const Chord& c = *prog[static_cast<size_t>(bar) % prog.size()];
    size_t at = static_cast<size_t>(bar) * kFramesPerBar;
    for (size_t t = 0; t < 4; ++t) PlayNote(out, pad, at, 1.6, c.tones[t], 1.0, -0.3 + 0.2 * static_cast<double>(t), 500 + t);
    // Eighth-note arpeggio, one octave above the chord tones, cycling through them. On-beat steps
    // (s % 4 == 0) play at 1.0 panned left, and the others at 0.7 panned right.
    for (int s = 0; s < 16; s += 2) {
      int note = c.tones[static_cast<size_t>((s / 2) % 4)] + 12;
      PlayNote(out, arp, at + static_cast<size_t>(s) * kFramesPerStep, 0.2, note, s % 4 ? 0.7 : 1.0, s % 4 ? 0.3 : -0.3,
               600 + static_cast<uint64_t>(bar * 16 + s));
    }
    // From bar 4: bass on steps 0, 6, 8 and 14, a kick on every beat, an open hat two steps after
    // each beat, and claps on beats 2 and 4.
    if (bar >= 4) {
      for (int s : {0, 6, 8, 14}) {
        PlayNote(out, bass, at + static_cast<size_t>(s) * kFramesPerStep, 0.2, c.bass, 1.0, 0.0, 700 + static_cast<uint64_t>(s));
      }
      for (int b = 0; b < 4; ++b) {
        PlayDrum(out, kit, Drum::Kick, at + static_cast<size_t>(b) * kFramesPerBeat, 0.9, 0.0, 800 + static_cast<uint64_t>(bar * 4 + b));
        PlayDrum(out, kit, Drum::OpenHat, at + static_cast<size_t>(b) * kFramesPerBeat + 2 * kFramesPerStep, 0.4, 0.3,
                 900 + static_cast<uint64_t>(bar * 4 + b));
      }
      PlayDrum(out, kit, Drum::Clap, at + kFramesPerBeat, 0.7, 0.0, 950 + static_cast<uint64_t>(bar));
      PlayDrum(out, kit, Drum::Clap, at + 3 * kFramesPerBeat, 0.7, 0.0, 960 + static_cast<uint64_t>(bar));
    } else if (bar == 3) {
      // at + kFramesPerBar is the first frame of bar 4, so the crash lands with the drums' entry.
      PlayDrum(out, kit, Drum::Crash, at + kFramesPerBar, 0.6, 0.0, 999);
    }
  }
  AddPingPong(out, kFramesPerStep * 3, 0.3, 0.3);
  AddReverb(out, 0.3, 0.8, 0.35);
  RemoveDc(out);
  FadeEnds(out, 0, static_cast<size_t>(kFramesPerBar));
  // -15.0 is the level and kOneShotCeilingDb the ceiling, the same ceiling the one-shots use.
  Level(out, -15.0, kOneShotCeilingDb, false);
  return out;
}

// A 0.05 s metronome click: 2000 Hz at 0.7 plus 1000 Hz at 0.3.
Stereo RenderClick() {
  Stereo out(static_cast<size_t>(0.05 * kRate));
  Oscillator hi(Wave::Sine), lo(Wave::Sine);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // A linear rise over the first 22 frames stops the click starting with a jump, then an
    // exponential decay with an 8 ms time constant follows, which is about 0.37 at 8 ms and 0.002
    // at the 50 ms end.
    float env = static_cast<float>((i < 22 ? static_cast<double>(i) / 22.0 : 1.0) * std::exp(-t / 0.008));
    float x = (hi.Next(2000.0) * 0.7f + lo.Next(1000.0) * 0.3f) * env;
    out.Add(i, x, x);
  }
  FadeEnds(out, 0, 64);
  LevelOneShot(out, kOneShotCeilingDb, -6.0, out.size());
  return out;
}

}  // namespace zelo::content::sound
