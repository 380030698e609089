// Finds where a piece of heard sound sits in a sound file and how alike the two are there.
//   zelo_wav_match FILE CAPTURE [SECONDS]
// FILE is any sound file libsndfile reads (44.1 kHz); CAPTURE is raw signed 16-bit stereo at
// 44.1 kHz, as the program's disk output writes it. The loudest SECONDS (default 0.5) of the
// capture are looked for at every position of the file; the best match is printed as
// "<correlation> <gain dB> <offset in frames>", correlation 1 meaning the same wave at another
// level. The scenarios use it to show that a stored sound is what the user heard.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<float> Mono(const std::vector<float>& stereo) {
  std::vector<float> m(stereo.size() / 2);
  for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return m;
}

/// Averages of four frames: a coarse picture for the search, a quarter the work.
std::vector<float> Coarse(const std::vector<float>& x) {
  std::vector<float> c(x.size() / 4);
  for (size_t i = 0; i < c.size(); ++i) c[i] = x[4 * i] + x[4 * i + 1] + x[4 * i + 2] + x[4 * i + 3];
  return c;
}

struct Match {
  double korrelation = -2;
  double gain = 0;
  long versatz = 0;
};

Match Vergleich(const std::vector<float>& datei, const std::vector<float>& stueck, long von, long bis, long schritt = 1) {
  Match best;
  const long n = static_cast<long>(stueck.size());
  double ss = 0;
  for (float v : stueck) ss += static_cast<double>(v) * v;
  for (long o = std::max(0L, von); o <= bis && o + n <= static_cast<long>(datei.size()); o += schritt) {
    double sd = 0, dd = 0;
    for (long i = 0; i < n; ++i) {
      const double d = datei[static_cast<size_t>(o + i)];
      sd += d * stueck[static_cast<size_t>(i)];
      dd += d * d;
    }
    if (dd <= 0 || ss <= 0) continue;
    const double k = sd / std::sqrt(dd * ss);
    if (k > best.korrelation) best = {k, 10 * std::log10(ss / dd), o};
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FILE CAPTURE [SECONDS]\n", argv[0]);
    return 2;
  }
  SF_INFO info{};
  SNDFILE* f = sf_open(argv[1], SFM_READ, &info);
  if (!f || info.channels < 1 || info.channels > 2) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<float> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_readf_float(f, raw.data(), info.frames);
  sf_close(f);
  if (info.channels == 1) {
    std::vector<float> st(raw.size() * 2);
    for (size_t i = 0; i < raw.size(); ++i) st[2 * i] = st[2 * i + 1] = raw[i];
    raw.swap(st);
  }
  const std::vector<float> datei = Mono(raw);

  std::ifstream in(argv[2], std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> cap(bytes.size() / 2);
  for (size_t i = 0; i < cap.size(); ++i) {
    int16_t s;
    std::copy_n(&bytes[2 * i], 2, reinterpret_cast<char*>(&s));
    cap[i] = s / 32768.0f;
  }
  const std::vector<float> gehoert = Mono(cap);

  const double sekunden = argc > 3 ? std::atof(argv[3]) : 0.5;
  const long n = std::max(64L, static_cast<long>(sekunden * 44100)) / 4 * 4;
  if (static_cast<long>(gehoert.size()) < n || static_cast<long>(datei.size()) < n) {
    std::fprintf(stderr, "too short: file %zu frames, capture %zu frames, piece %ld\n", datei.size(), gehoert.size(), n);
    return 2;
  }
  // The loudest piece of the capture, so silence before or after the sound is not compared.
  long start = 0;
  double loudest = -1;
  for (long s = 0; s + n <= static_cast<long>(gehoert.size()); s += n / 4) {
    double e = 0;
    for (long i = 0; i < n; ++i) e += static_cast<double>(gehoert[static_cast<size_t>(s + i)]) * gehoert[static_cast<size_t>(s + i)];
    if (e > loudest) loudest = e, start = s;
  }
  const std::vector<float> stueck(gehoert.begin() + start, gehoert.begin() + start + n);

  const std::vector<float> cd = Coarse(datei), cs = Coarse(stueck);
  const Match grob = Vergleich(cd, cs, 0, static_cast<long>(cd.size()));
  const Match fein = Vergleich(datei, stueck, grob.versatz * 4 - 8, grob.versatz * 4 + 8);
  std::printf("%.5f %.2f %ld\n", fein.korrelation, fein.gain, fein.versatz);
  return 0;
}
