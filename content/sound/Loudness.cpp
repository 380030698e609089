#include "content/sound/Loudness.h"

#include <algorithm>
#include <ebur128.h>

namespace zelo::content::sound {
namespace {

/// Feeds both channels into a meter of the given mode; nullptr when it cannot start.
ebur128_state* Measure(const Stereo& b, int mode) {
  ebur128_state* st = ebur128_init(2, kRate, mode);
  if (!st) return nullptr;
  constexpr size_t kChunk = 4096;
  std::vector<float> frames(2 * kChunk);
  for (size_t at = 0; at < b.size(); at += kChunk) {
    size_t n = std::min(kChunk, b.size() - at);
    for (size_t i = 0; i < n; ++i) {
      frames[2 * i] = b.l[at + i];
      frames[2 * i + 1] = b.r[at + i];
    }
    ebur128_add_frames_float(st, frames.data(), n);
  }
  return st;
}

}  // namespace

double IntegratedLufs(const Stereo& b) {
  ebur128_state* st = Measure(b, EBUR128_MODE_I);
  double lufs = -HUGE_VAL;
  if (st && ebur128_loudness_global(st, &lufs) != EBUR128_SUCCESS) lufs = -HUGE_VAL;
  if (st) ebur128_destroy(&st);
  return std::isfinite(lufs) ? lufs : -240.0;
}

double TruePeakDb(const Stereo& b) {
  ebur128_state* st = Measure(b, EBUR128_MODE_TRUE_PEAK);
  if (!st) return PeakDb(b);
  double peak = 0.0;
  for (unsigned c = 0; c < 2; ++c) {
    double p = 0.0;
    if (ebur128_true_peak(st, c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
  }
  ebur128_destroy(&st);
  return GainToDb(peak);
}

void LevelLoudness(Stereo& b, double targetLufs, double ceilingDbtp, bool circular) {
  // The limiter holds sample peaks; true peaks between samples may still lie above them, so
  // its ceiling is lowered by what the last pass let through.
  double sampleCeiling = ceilingDbtp;
  for (int pass = 0; pass < 6; ++pass) {
    const double have = IntegratedLufs(b);
    if (have < -200.0) return;
    Scale(b, DbToGain(std::clamp(targetLufs - have, -60.0, 60.0)));
    if (PeakDb(b) > sampleCeiling) Level(b, RmsDb(b), sampleCeiling, circular);
    const double over = TruePeakDb(b) - ceilingDbtp;
    if (over > 0.0) {
      sampleCeiling -= over + 0.05;
      continue;
    }
    if (std::fabs(IntegratedLufs(b) - targetLufs) < 0.15) return;
  }
  // Whatever the passes left: the ceiling is a promise, the loudness a goal.
  const double over = TruePeakDb(b) - ceilingDbtp;
  if (over > 0.0) Scale(b, DbToGain(-over - 0.02));
}

}  // namespace zelo::content::sound
