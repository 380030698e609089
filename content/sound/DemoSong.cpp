#include "content/sound/DemoSong.h"

#include <algorithm>

#include "arrangement/Mixdatei.h"
#include "content/screen/TextTable.h"

namespace zelo::content::sound {

namespace {

/// The four-bar progression the whole song moves through; every group with harmony has
/// samples on it.
const Progression& SongProgression() {
  static const Progression p = ProgressionsOfBars(4)[0];  // Am F C G
  return p;
}

/// The n-th sample of `group` with `bars` bars (and the song's progression, where the group
/// has harmony, and a second name line starting with `kind`, where given); 0 when there is
/// none.
int Pick(const std::vector<PlannedSample>& plan, int group, int bars, int n = 0, const std::string& kind = "") {
  const bool harmony = group != kGroupDrum && group != kGroupEffect && group != kGroupVoice;
  for (const PlannedSample& p : plan) {
    if (p.group != group || p.bars != bars) continue;
    if (harmony && p.chords != SongProgression()) continue;
    if (p.name2.rfind(kind, 0) != 0) continue;
    if (n-- == 0) return p.number;
  }
  return 0;
}

}  // namespace

bool WriteDemoSong(const std::string& path, const std::vector<PlannedSample>& plan) {
  library::Katalog katalog;
  for (const PlannedSample& p : plan) {
    const auto n = static_cast<size_t>(p.number);
    katalog.SampleOrt[n] = library::kOrtHauptcontainer;
    katalog.SampleTakte[n] = p.bars;
    katalog.SampleGruppe[n] = static_cast<int16_t>(p.group);
  }
  katalog.BreitenBerechnen(50);
  arrangement::Spuren spuren(katalog);
  spuren.PixelProTaktSetzen(50);

  // 88 bars at 140 beats per minute: two and a half minutes. Intro 0-8, A 8-24, B 24-40,
  // break 40-48, A 48-64, B 64-80, outro 80-88.
  struct Part {
    int track, sample, from, to, step;
    int16_t volume;
  };
  const int loop = Pick(plan, kGroupLoop, 4), drums = Pick(plan, kGroupDrum, 4), fill = Pick(plan, kGroupDrum, 4, 1);
  const int bass = Pick(plan, kGroupBass, 4), pad = Pick(plan, kGroupLayer, 4), pad2 = Pick(plan, kGroupLayer, 4, 1);
  const int seq = Pick(plan, kGroupSequence, 4), xtra = Pick(plan, kGroupXtra, 4);
  const int hit = Pick(plan, kGroupEffect, 1, 0, "Impact"), riser = Pick(plan, kGroupEffect, 1, 0, "Riser");
  const std::vector<Part> parts = {
      {0, loop, 0, 24, 4, 0},      {0, loop, 48, 64, 4, 0},    {0, loop, 80, 88, 4, 0},
      {1, drums, 8, 40, 4, 0},     {1, drums, 48, 80, 4, 0},   {2, fill, 24, 40, 4, -3000},
      {2, fill, 64, 80, 4, -3000}, {3, bass, 4, 40, 4, 0},     {3, bass, 40, 88, 4, 0},
      {4, pad, 24, 48, 4, -1000},  {4, pad, 64, 88, 4, -1000}, {5, pad2, 40, 48, 4, 0},
      {6, seq, 8, 24, 4, -1500},   {6, seq, 40, 80, 4, -1500}, {7, xtra, 24, 40, 4, -2000},
      {7, xtra, 64, 80, 4, -2000},
  };
  for (const Part& p : parts) {
    if (p.sample == 0) return false;
    for (int bar = p.from; bar < p.to; bar += p.step) {
      const int32_t i = spuren.SampleSetzen(p.track, bar * arrangement::kTicksProTakt, p.sample);
      if (i < 0) return false;
      spuren[p.track].Eintrag[static_cast<size_t>(i)].Lautstaerke = p.volume;
    }
  }
  // Effects at the joins, and the voices where a part begins.
  for (int bar : {7, 23, 39, 63, 79}) spuren.SampleSetzen(8, bar * arrangement::kTicksProTakt, riser);
  for (int bar : {8, 24, 48, 64, 87}) spuren.SampleSetzen(9, bar * arrangement::kTicksProTakt, hit);
  int phrase = 0;
  for (int bar : {4, 16, 32, 44, 56, 72, 84}) {
    // Spoken chops: they carry no chords, so they sit over any bar of the song.
    int voice = 0;
    for (int n = phrase++ % 4; const PlannedSample& p : plan) {
      const bool chop = p.name.size() >= 4 && p.name.compare(p.name.size() - 4, 4, "Chop") == 0;
      if (p.group == kGroupVoice && p.bars == 2 && chop && n-- == 0) voice = p.number;
    }
    if (voice == 0 || spuren.SampleSetzen(10, bar * arrangement::kTicksProTakt, voice) < 0) return false;
  }

  mixer::Kanaltabellen kanaele;
  arrangement::Mixdaten daten;
  daten.Songname = "Zelo demo";
  daten.Komponist = "Zelo";
  std::string caption;
  for (const TextEntry& t : TextTable())
    if (t.Index == 128) caption = t.Text;
  return arrangement::MixSpeichernNach(path, arrangement::Mixquelle{spuren, katalog, kanaele, daten, caption},
                                       arrangement::Einbettung::Ohne, platform::KeepBackup::No);
}

}  // namespace zelo::content::sound
