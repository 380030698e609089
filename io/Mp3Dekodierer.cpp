// MP3 decoding with libmpg123's feed reader, resampled to the engine's 44.1 kHz stereo with
// libsamplerate, and the byte check that tells MP3 data from anything else.
#include <fcntl.h>
#include <mpg123.h>
#include <samplerate.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <mutex>

#include "io/Kodierung.h"
#include "io/Zieldatei.h"
#include "platform/Files.h"

namespace zelo::io {
namespace {

constexpr long kZielrate = 44100;
/// Nothing longer than three hours is taken from one file, as the engine takes no longer sound.
constexpr int64_t kMaxFrames = 3ll * 3600 * kZielrate;
constexpr size_t kLeseblock = 64 * 1024;

// --- The byte check ----------------------------------------------------------------------------

/// The length in bytes of the layer III frame whose header starts at p, 0 when it is none.
/// Layer III frames hold 1152 samples (MPEG-1) or 576 (MPEG-2 and 2.5).
size_t Rahmenlaenge(const uint8_t* p, int& version, int& rateIndex) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  version = (p[1] >> 3) & 3;  // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
  const int layer = (p[1] >> 1) & 3;
  const int bitIndex = p[2] >> 4;
  rateIndex = (p[2] >> 2) & 3;
  if (version == 1 || layer != 1 || bitIndex < 1 || bitIndex > 14 || rateIndex > 2) return 0;
  static constexpr int kBitrateMpeg1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr int kBitrateMpeg2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr int kRate[3] = {44100, 48000, 32000};
  const int teiler = version == 3 ? 1 : version == 2 ? 2 : 4;
  const int rate = kRate[rateIndex] / teiler;
  const int kbit = version == 3 ? kBitrateMpeg1[bitIndex] : kBitrateMpeg2[bitIndex];
  const int proRahmen = version == 3 ? 144 : 72;  // samples per frame / 8
  return static_cast<size_t>(proRahmen * kbit * 1000 / rate + ((p[2] >> 1) & 1));
}

/// The whole length of the ID3v2 tag whose header starts at h (header, body and footer, by
/// the syncsafe size and the footer flag); 0 when there is no tag header there.
size_t Id3Laenge(const uint8_t* h, size_t verfuegbar) {
  if (verfuegbar < 10 || h[0] != 'I' || h[1] != 'D' || h[2] != '3') return 0;
  if (h[3] == 0xFF || h[4] == 0xFF || ((h[6] | h[7] | h[8] | h[9]) & 0x80)) return 0;
  const size_t laenge = (static_cast<size_t>(h[6]) << 21) | (static_cast<size_t>(h[7]) << 14) |
                        (static_cast<size_t>(h[8]) << 7) | h[9];
  return 10 + laenge + ((h[5] & 0x10) ? 10 : 0);
}

/// The offset after the ID3v2 tags at the start; `groesse` + 1 when a tag claims more bytes
/// than there are.
size_t NachDenTags(const uint8_t* daten, size_t groesse) {
  size_t pos = 0;
  while (const size_t ganz = Id3Laenge(daten + pos, groesse - pos)) {
    if (ganz > groesse - pos) return groesse + 1;
    pos += ganz;
  }
  return pos;
}

// --- Decoding ----------------------------------------------------------------------------------

/// Receives decoded 44.1 kHz stereo frames; false stops the decoding.
using Senke = std::function<bool(const int16_t* stereo, size_t frames)>;

/// mpg123's feed reader with a resampler behind it. The output format is pinned to 16-bit, so
/// a stream at any rate arrives the same way; a format change inside the stream (joined files)
/// flushes the resampler of the old rate and starts one for the new.
class Entpacker {
 public:
  Entpacker() = default;
  Entpacker(const Entpacker&) = delete;
  Entpacker& operator=(const Entpacker&) = delete;
  ~Entpacker() {
    if (src_) src_delete(src_);
    if (mh_) mpg123_delete(mh_);
  }

  bool Starten(std::string& fehler) {
    static std::once_flag einmal;
    std::call_once(einmal, [] { mpg123_init(); });
    int err = MPG123_OK;
    mh_ = mpg123_new(nullptr, &err);
    if (!mh_) {
      fehler = std::string("the MP3 decoder could not be started: ") + mpg123_plain_strerror(err);
      return false;
    }
    mpg123_param(mh_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Any amount of garbage between frames is skipped; the input is finite, so this cannot hang.
    mpg123_param(mh_, MPG123_RESYNC_LIMIT, -1, 0);
    mpg123_format_none(mh_);
    const long* raten = nullptr;
    size_t anzahl = 0;
    mpg123_rates(&raten, &anzahl);
    for (size_t i = 0; i < anzahl; ++i) mpg123_format(mh_, raten[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(mh_) != MPG123_OK) {
      fehler = std::string("the MP3 decoder could not be started: ") + mpg123_strerror(mh_);
      return false;
    }
    return true;
  }

  /// Hands bytes to the decoder and passes on what comes out; false when the stream ends here
  /// (the sink wants no more or the decoder gave up).
  bool Fuettern(const uint8_t* daten, size_t groesse, const Senke& senke) {
    if (ende_) return false;
    if (groesse > 0 && mpg123_feed(mh_, daten, groesse) != MPG123_OK) return Aufhoeren();
    for (;;) {
      size_t fertig = 0;
      const int r = mpg123_read(mh_, puffer_, sizeof puffer_, &fertig);
      if (fertig > 0 && !Ausgeben(reinterpret_cast<const int16_t*>(puffer_), fertig / 2, senke)) return Aufhoeren();
      if (r == MPG123_NEW_FORMAT) {
        if (!Umstellen(senke)) return Aufhoeren();
      } else if (r == MPG123_NEED_MORE) {
        return true;
      } else if (r != MPG123_OK) {
        // MPG123_DONE or an error the reader cannot resync past: what came so far is kept.
        return Aufhoeren();
      }
    }
  }

  /// The input is complete: the resampler's tail follows.
  void Beenden(const Senke& senke) {
    if (src_ && !voll_) Nachlauf(senke);
  }

  int64_t Frames() const { return frames_; }

 private:
  bool Aufhoeren() {
    ende_ = true;
    return false;
  }

  bool Umstellen(const Senke& senke) {
    if (src_) {
      Nachlauf(senke);
      src_delete(src_);
      src_ = nullptr;
    }
    long rate = 0;
    int kanaele = 0, kodierung = 0;
    if (mpg123_getformat(mh_, &rate, &kanaele, &kodierung) != MPG123_OK || kanaele < 1 || kanaele > 2 ||
        kodierung != MPG123_ENC_SIGNED_16 || rate < 1000)
      return false;
    rate_ = rate;
    kanaele_ = kanaele;
    if (rate_ != kZielrate) {
      int err = 0;
      src_ = src_new(SRC_SINC_BEST_QUALITY, kanaele_, &err);
      if (!src_) return false;
    }
    return true;
  }

  /// Interleaved 16-bit samples of the current format.
  bool Ausgeben(const int16_t* pcm, size_t samples, const Senke& senke) {
    if (kanaele_ == 0) return false;
    const size_t frames = samples / static_cast<size_t>(kanaele_);
    if (!src_) {
      stereo_.resize(frames * 2);
      for (size_t i = 0; i < frames; ++i) {
        stereo_[2 * i] = pcm[i * static_cast<size_t>(kanaele_)];
        stereo_[2 * i + 1] = pcm[i * static_cast<size_t>(kanaele_) + static_cast<size_t>(kanaele_ - 1)];
      }
      return Abgeben(frames, senke);
    }
    ein_.resize(frames * static_cast<size_t>(kanaele_));
    src_short_to_float_array(pcm, ein_.data(), static_cast<int>(ein_.size()));
    return Umrechnen(ein_.data(), frames, false, senke);
  }

  void Nachlauf(const Senke& senke) { Umrechnen(nullptr, 0, true, senke); }

  bool Umrechnen(const float* ein, size_t frames, bool schluss, const Senke& senke) {
    const double verhaeltnis = static_cast<double>(kZielrate) / static_cast<double>(rate_);
    const size_t kanaele = static_cast<size_t>(kanaele_);
    aus_.resize((static_cast<size_t>(static_cast<double>(frames) * verhaeltnis) + 256) * kanaele);
    SRC_DATA d{};
    d.data_in = ein;
    d.input_frames = static_cast<long>(frames);
    d.end_of_input = schluss ? 1 : 0;
    d.src_ratio = verhaeltnis;
    d.data_out = aus_.data();
    d.output_frames = static_cast<long>(aus_.size() / kanaele);
    for (;;) {
      if (src_process(src_, &d) != 0) return false;
      const auto erzeugt = static_cast<size_t>(d.output_frames_gen);
      stereo_.resize(erzeugt * 2);
      for (size_t i = 0; i < erzeugt; ++i) {
        stereo_[2 * i] = AlsSample(aus_[i * kanaele]);
        stereo_[2 * i + 1] = AlsSample(aus_[i * kanaele + kanaele - 1]);
      }
      if (erzeugt > 0 && !Abgeben(erzeugt, senke)) return false;
      d.data_in += d.input_frames_used * static_cast<long>(kanaele);
      d.input_frames -= d.input_frames_used;
      if (schluss ? erzeugt == 0 : d.input_frames == 0) return true;
    }
  }

  bool Abgeben(size_t frames, const Senke& senke) {
    if (voll_) return false;
    if (frames_ + static_cast<int64_t>(frames) >= kMaxFrames) {
      frames = static_cast<size_t>(kMaxFrames - frames_);
      voll_ = true;
    }
    frames_ += static_cast<int64_t>(frames);
    return senke(stereo_.data(), frames) && !voll_;
  }

  mpg123_handle* mh_ = nullptr;
  SRC_STATE* src_ = nullptr;
  long rate_ = 0;
  int kanaele_ = 0;
  bool ende_ = false;
  bool voll_ = false;
  int64_t frames_ = 0;
  alignas(int16_t) unsigned char puffer_[64 * 1024];
  std::vector<float> ein_, aus_;
  std::vector<int16_t> stereo_;
};

class Quelldatei {
 public:
  ~Quelldatei() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Oeffnen(const std::string& pfad) {
    fd_ = platform::OpenForReading(pfad);
    return fd_ >= 0;
  }
  /// Bytes read from `position` on; 0 at the end, -1 on an error.
  ssize_t LesenAb(uint8_t* puffer, size_t groesse, int64_t position) {
    size_t fertig = 0;
    while (fertig < groesse) {
      ssize_t n = ::pread(fd_, puffer + fertig, groesse - fertig, static_cast<off_t>(position) + static_cast<off_t>(fertig));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      fertig += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(fertig);
  }
  /// Bytes read into `puffer`; 0 at the end, -1 on an error.
  ssize_t Lesen(uint8_t* puffer, size_t groesse) {
    for (;;) {
      ssize_t n = ::read(fd_, puffer, groesse);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  }

 private:
  int fd_ = -1;
};

}  // namespace

bool IstMp3Daten(const uint8_t* daten, size_t groesse) {
  if (!daten) return false;
  const size_t anfang = NachDenTags(daten, groesse);
  if (anfang > groesse) return false;
  const size_t letzter = std::min(groesse, anfang + 4096);
  for (size_t pos = anfang; pos < letzter && groesse - pos >= 4; ++pos) {
    int version = 0, rate = 0;
    const size_t laenge = Rahmenlaenge(daten + pos, version, rate);
    if (laenge == 0) continue;
    const size_t naechster = pos + laenge;
    if (naechster == groesse) return true;
    if (naechster > groesse || groesse - naechster < 4) continue;
    int version2 = 0, rate2 = 0;
    if (Rahmenlaenge(daten + naechster, version2, rate2) > 0 && version2 == version && rate2 == rate) return true;
  }
  return false;
}

bool IstMp3Datei(const std::string& pfad) {
  Quelldatei datei;
  if (!datei.Oeffnen(platform::ResolvePath(pfad))) return false;
  // A window of 8 KiB holds the first 4 KiB searched and, for a header there, the header one
  // frame later (a layer III frame is at most 1441 bytes), so ending the data at the window
  // never makes a frame look like the file's last.
  constexpr size_t kFenster = 8192;
  std::vector<uint8_t> puffer(kFenster);
  int64_t pos = 0;
  for (;;) {
    const ssize_t n = datei.LesenAb(puffer.data(), kFenster, pos);
    if (n <= 0) return false;  // also a tag that claims more than the file holds
    const auto gelesen = static_cast<size_t>(n);
    // A tag is stepped over by its size, without reading its bytes.
    if (const size_t tag = Id3Laenge(puffer.data(), gelesen)) {
      pos += static_cast<int64_t>(tag);
      continue;
    }
    return IstMp3Daten(puffer.data(), gelesen);
  }
}

bool Mp3AusSpeicher(const uint8_t* daten, size_t groesse, std::vector<int16_t>& pcm) {
  pcm.clear();
  Entpacker entpacker;
  std::string fehler;
  if (!daten || groesse == 0 || !entpacker.Starten(fehler)) return false;
  const Senke senke = [&](const int16_t* stereo, size_t frames) {
    pcm.insert(pcm.end(), stereo, stereo + frames * 2);
    return true;
  };
  for (size_t pos = 0; pos < groesse; pos += kLeseblock)
    if (!entpacker.Fuettern(daten + pos, std::min(kLeseblock, groesse - pos), senke)) break;
  entpacker.Beenden(senke);
  return !pcm.empty();
}

std::unique_ptr<Kodierauftrag> Mp3Dekodieren(const std::string& quelle, const std::string& ziel) {
  auto auftrag = std::make_unique<Einzelauftrag>();
  auto datei = std::make_shared<Quelldatei>();
  const std::string pfad = platform::ResolvePath(quelle);
  const int64_t groesse = platform::FileSize(pfad);
  if (groesse < 0 || !datei->Oeffnen(pfad)) {
    auftrag->Scheitern("cannot read '" + quelle + "': " + (groesse < 0 ? std::string("no such file") : Systemfehler()));
    return auftrag;
  }
  auto entpacker = std::make_shared<Entpacker>();
  if (std::string startfehler; !entpacker->Starten(startfehler)) {
    auftrag->Scheitern(startfehler);
    return auftrag;
  }
  auftrag->Starten([datei, entpacker, groesse, quelle, ziel](Kodierauftrag& job) -> std::string {
    // The WAV is opened once the first audio arrives: a file without a frame leaves nothing.
    Zieldatei temp;
    SNDFILE* wav = nullptr;
    std::string fehler;
    const Senke senke = [&](const int16_t* stereo, size_t frames) {
      if (!wav) {
        if (!temp.Anlegen(ziel, fehler)) return false;
        SF_INFO info{};
        info.samplerate = static_cast<int>(kZielrate);
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        wav = sf_open_fd(temp.Deskriptor(), SFM_WRITE, &info, SF_FALSE);
        if (!wav) {
          fehler = "cannot write '" + ziel + "': " + sf_strerror(nullptr);
          return false;
        }
      }
      if (sf_writef_short(wav, stereo, static_cast<sf_count_t>(frames)) != static_cast<sf_count_t>(frames)) {
        fehler = "cannot write '" + ziel + "': " + sf_strerror(wav);
        return false;
      }
      return !job.Abbruch();
    };
    std::vector<uint8_t> block(kLeseblock);
    int64_t gelesen = 0;
    while (!job.Abbruch() && fehler.empty()) {
      const ssize_t n = datei->Lesen(block.data(), block.size());
      if (n < 0) fehler = "cannot read '" + quelle + "': " + Systemfehler();
      if (n <= 0) break;
      gelesen += n;
      job.Melden(gelesen, groesse);
      if (!entpacker->Fuettern(block.data(), static_cast<size_t>(n), senke)) break;
    }
    if (fehler.empty() && !job.Abbruch()) entpacker->Beenden(senke);
    const bool geschlossen = !wav || sf_close(wav) == 0;
    if (!fehler.empty()) return fehler;
    if (job.Abbruch()) return "cancelled";
    if (entpacker->Frames() == 0) return "'" + quelle + "' holds no MPEG audio frame";
    if (!geschlossen) return "cannot write '" + ziel + "'";
    return temp.Uebernehmen(fehler) ? std::string() : fehler;
  });
  return auftrag;
}

}  // namespace zelo::io
