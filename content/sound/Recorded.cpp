#include "content/sound/Recorded.h"

#include <algorithm>
#include <cstdio>
#include <sndfile.h>

#include "content/sound/Voices.h"
#include "platform/Files.h"

namespace zelo::content::sound {

const std::vector<std::string>& RecordedNames() {
  // Load reads files in this order, and the credits list the files in the same order.
  static const std::vector<std::string> kNames = {
      "bd_808",        "bd_haus",         "bd_tek",           "bd_klub",          "bd_boom",         "bd_fat",
      "bd_zum",        "drum_heavy_kick", "sn_dub",           "sn_dolf",          "sn_zome",         "elec_hi_snare",
      "elec_snare",    "elec_filt_snare", "elec_tick",        "elec_blip",        "elec_ping",       "elec_triangle",
      "elec_cymbal",   "elec_wood",       "elec_bong",        "elec_twip",        "perc_snap",       "perc_snap2",
      "perc_swash",    "perc_till",       "drum_cymbal_open", "drum_cymbal_hard", "drum_splash_hard", "drum_roll",
      "drum_cowbell",  "tabla_na",        "tabla_te1",        "tabla_ghe1",       "tabla_tun1",      "vinyl_hiss",
      "vinyl_scratch", "vinyl_backspin",  "vinyl_rewind",     "ambi_swoosh",      "ambi_dark_woosh", "ambi_choir",
      "ambi_glass_rub", "ambi_lunar_land", "misc_cineboom",   "bass_hit_c",       "bass_voxy_hit_c", "elec_chime",
      "elec_fuzz_tom",
  };
  return kNames;
}

void RecordedBank::Load() {
  for (const std::string& name : RecordedNames()) {
    const std::string path = std::string(kRecordedFolder) + name + ".flac";
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
      std::fprintf(stderr, "zelo_content: could not read %s; its parts stay silent\n", path.c_str());
      continue;
    }
    // A file reporting zero channels would give a zero stride, so at least one channel is assumed.
    const auto channels = static_cast<size_t>(std::max(info.channels, 1));
    std::vector<float> x(static_cast<size_t>(info.frames) * channels);
    const sf_count_t got = sf_readf_float(f, x.data(), info.frames);
    sf_close(f);
    // Only the frames actually read are kept; a negative count from libsndfile becomes an empty
    // sound.
    std::vector<float> l(static_cast<size_t>(std::max<sf_count_t>(got, 0))), r(l.size());
    for (size_t i = 0; i < l.size(); ++i) {
      l[i] = x[i * channels];
      // A mono file has offset 0 here, so its right channel repeats the left.
      r[i] = x[i * channels + (channels > 1 ? 1 : 0)];
    }
    // A 48,000 Hz file gives ratio 48000 / 44100 ≈ 1.088. A zero or negative rate leaves the sound
    // as read.
    if (info.samplerate != kRate && info.samplerate > 0) {
      const double ratio = static_cast<double>(info.samplerate) / kRate;
      l = Repitch(l, ratio);
      r = Repitch(r, ratio);
    }
    Stereo s;
    s.l = std::move(l);
    s.r = std::move(r);
    sounds_[name] = std::move(s);
  }
}

const Stereo& RecordedBank::Get(const std::string& name) const {
  auto it = sounds_.find(name);
  // The missing case returns a member, so the reference stays valid as long as the bank does.
  return it == sounds_.end() ? empty_ : it->second;
}

void AddRecorded(Stereo& out, const Stereo& sound, size_t at, double gain, double pan, double ratio,
                 Direction direction) {
  // Sounds under four frames are not mixed.
  if (sound.size() < 4) return;
  Stereo s = sound;
  if (ratio != 1.0) {
    s.l = Repitch(s.l, ratio);
    s.r = Repitch(s.r, ratio);
  }
  if (direction == Direction::Reversed) {
    std::reverse(s.l.begin(), s.l.end());
    std::reverse(s.r.begin(), s.r.end());
  }
  float gl, gr;
  PanGains(pan, gl, gr);
  // 44 frames is 1 ms at 44.1 kHz. A 10-frame sound gets fade 5, so the fade-in and fade-out meet
  // in the middle.
  const size_t n = s.size(), fade = std::min<size_t>(44, n / 2);
  for (size_t i = 0; i < n; ++i) {
    float g = static_cast<float>(gain);
    if (i < fade) g *= static_cast<float>(i) / static_cast<float>(fade);
    // n - 1 - i counts frames from the end, so the last frame gets gain 0.
    if (n - 1 - i < fade) g *= static_cast<float>(n - 1 - i) / static_cast<float>(fade);
    out.Add(at + i, s.l[i] * g * gl, s.r[i] * g * gr);
  }
}

const std::vector<SourcePackage>& SourcePackages() {
  static const std::vector<SourcePackage> kPackages = {
      {"fluid-soundfont-gm", "The General MIDI SoundFont FluidR3_GM: every instrument and drum kit the library and the "
                             "sound generator play."},
      {"sonic-pi-samples", "Recorded one-shots (drum hits, vinyl, swooshes, impacts) from the Sonic Pi sample set, "
                           "only files released under CC0."},
      {"espeak-ng-data", "The eSpeak NG voices that speak the phrases of the voice chops."},
  };
  return kPackages;
}

std::string CreditsText() {
  std::string text =
      "Zelo's sounds\r\n\r\n"
      "Every sound of Zelo's library and sound generator was rendered by Zelo's own content generator from the free\r\n"
      "instrument material below. Each package's copyright and licence follow, as the package states them.\r\n";
  for (const SourcePackage& p : SourcePackages()) {
    text += "\r\n==== " + std::string(p.name) + " ====\r\n" + p.what + "\r\n";
    // Only this package has a per-file list, taken from RecordedNames.
    if (std::string(p.name) == "sonic-pi-samples") {
      text += "Files used:";
      for (const std::string& n : RecordedNames()) text += " " + n + ".flac";
      text += "\r\n";
    }
    text += "\r\n";
    auto copyright = platform::ReadWholeFile(std::string("/usr/share/doc/") + p.name + "/copyright");
    if (!copyright) {
      text += "(the copyright file of " + std::string(p.name) + " was not found on the machine that made this medium)\r\n";
      continue;
    }
    // Line feeds become CRLF to match the rest of the text.
    for (char c : *copyright) {
      if (c == '\n') text += "\r\n";
      else text += c;
    }
  }
  return text;
}

}  // namespace zelo::content::sound
