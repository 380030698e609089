// MP3 encoding with libmp3lame: from a sound file (Mp3Kodieren) or from the frames an export
// renders (Mp3Strom). Both feed the same encoder the same 16-bit stereo samples, so a streamed
// export and an encoded WAV of it give the same file.
#include <lame/lame.h>
#include <sndfile.h>

#include <chrono>
#include <cstdarg>
#include <utility>

#include "io/Kodierung.h"
#include "io/Zieldatei.h"
#include "platform/Files.h"

namespace zelo::io {
namespace {

constexpr int kBlockFrames = 4096;
/// How far the export may run ahead of the encoder before `Schreiben` waits: ten seconds.
constexpr size_t kMaxWartendeFrames = 10 * 44100;

bool GueltigeBitrate(int kbit) { return kbit == 32 || kbit == 64 || kbit == 128 || kbit == 256; }

void Still(const char*, va_list) {}

/// The text of an ID3v2 text frame: UTF-16 with a byte-order mark, which every ID3v2.3
/// reader understands (UTF-8 came only with version 2.4). Invalid UTF-8 becomes U+FFFD.
std::string Utf16Text(const std::string& utf8) {
  std::string out = "\x01\xFF\xFE";
  auto unit = [&](uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    int laenge = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    uint32_t cp = laenge == 1 ? b : laenge == 2 ? (b & 0x1Fu) : laenge == 3 ? (b & 0x0Fu) : (b & 0x07u);
    bool gut = laenge > 0 && i + static_cast<size_t>(laenge) <= utf8.size();
    for (int k = 1; gut && k < laenge; ++k) {
      const auto f = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      gut = (f >> 6) == 2;
      cp = (cp << 6) | (f & 0x3Fu);
    }
    static constexpr uint32_t kKleinste[] = {0, 0, 0x80, 0x800, 0x10000};
    gut = gut && cp >= kKleinste[laenge] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!gut) {
      cp = 0xFFFD;
      laenge = 1;
    }
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
    i += static_cast<size_t>(laenge);
  }
  return out;
}

void GrossEndian32(std::string& out, uint32_t v, int bitsJeByte) {
  const uint32_t maske = (1u << bitsJeByte) - 1;
  for (int k = 3; k >= 0; --k) out += static_cast<char>((v >> (k * bitsJeByte)) & maske);
}

/// An ID3v2.3 tag with the title (TIT2) and artist (TPE1); empty when both are empty.
std::string Id3v2Tag(const Mp3Tags& tags) {
  std::string rahmen;
  for (const auto& [id, text] : {std::pair{"TIT2", &tags.titel}, std::pair{"TPE1", &tags.kuenstler}}) {
    if (text->empty()) continue;
    const std::string inhalt = Utf16Text(*text);
    rahmen += id;
    GrossEndian32(rahmen, static_cast<uint32_t>(inhalt.size()), 8);
    rahmen += std::string(2, '\0');
    rahmen += inhalt;
  }
  if (rahmen.empty()) return {};
  std::string tag = std::string("ID3\x03\x00\x00", 6);
  GrossEndian32(tag, static_cast<uint32_t>(rahmen.size()), 7);  // syncsafe: 7 bits a byte
  return tag + rahmen;
}

/// One LAME encoder writing into a temporary target: ID3v2 tag first, then the frames, the
/// first of which LAME leaves as a placeholder for the info frame written at the end.
class Lame {
 public:
  Lame() = default;
  Lame(const Lame&) = delete;
  Lame& operator=(const Lame&) = delete;
  ~Lame() {
    if (gf_) lame_close(gf_);
  }

  bool Oeffnen(const std::string& ziel, int rate, int kbit, const Mp3Tags& tags, std::string& fehler) {
    if (!GueltigeBitrate(kbit)) {
      fehler = "unsupported MP3 bit rate " + std::to_string(kbit) + " kbit/s";
      return false;
    }
    gf_ = lame_init();
    if (!gf_) {
      fehler = "the MP3 encoder could not be started";
      return false;
    }
    lame_set_errorf(gf_, Still);
    lame_set_debugf(gf_, Still);
    lame_set_msgf(gf_, Still);
    lame_set_in_samplerate(gf_, rate);
    lame_set_num_channels(gf_, 2);
    lame_set_brate(gf_, kbit);
    lame_set_VBR(gf_, vbr_off);
    lame_set_mode(gf_, JOINT_STEREO);
    lame_set_quality(gf_, 5);  // LAME's "good quality, fast": the export waits for it
    lame_set_bWriteVbrTag(gf_, 1);
    lame_set_write_id3tag_automatic(gf_, 0);
    if (lame_init_params(gf_) < 0) {
      fehler = "the MP3 encoder refuses a sample rate of " + std::to_string(rate) + " Hz";
      return false;
    }
    if (!datei_.Anlegen(ziel, fehler)) return false;
    const std::string tag = Id3v2Tag(tags);
    infoPosition_ = static_cast<int64_t>(tag.size());
    if (!datei_.Anhaengen(tag.data(), tag.size())) {
      fehler = "cannot write '" + ziel + "': " + Systemfehler();
      return false;
    }
    ziel_ = ziel;
    return true;
  }

  /// Encodes interleaved stereo frames; false on a write error.
  bool Kodieren(int16_t* stereo, int frames) {
    puffer_.resize(static_cast<size_t>(frames) * 5 / 4 + 7200);
    int n = lame_encode_buffer_interleaved(gf_, stereo, frames, puffer_.data(), static_cast<int>(puffer_.size()));
    return n >= 0 && datei_.Anhaengen(puffer_.data(), static_cast<size_t>(n));
  }

  /// Flushes the last frames, writes the info frame over its placeholder and renames the
  /// target into place; the error text, empty on success.
  std::string Abschliessen(const Kodierauftrag& auftrag) {
    puffer_.resize(7200);
    int n = lame_encode_flush(gf_, puffer_.data(), static_cast<int>(puffer_.size()));
    if (n < 0 || !datei_.Anhaengen(puffer_.data(), static_cast<size_t>(n))) return Schreibfehler();
    std::vector<unsigned char> info(lame_get_lametag_frame(gf_, nullptr, 0));
    if (!info.empty()) {
      const size_t laenge = lame_get_lametag_frame(gf_, info.data(), info.size());
      if (laenge != info.size() || !datei_.Ueberschreiben(infoPosition_, info.data(), laenge)) return Schreibfehler();
    }
    if (auftrag.Abbruch()) return "cancelled";
    std::string fehler;
    return datei_.Uebernehmen(fehler) ? std::string() : fehler;
  }

  std::string Schreibfehler() const { return "cannot write '" + ziel_ + "': " + Systemfehler(); }

 private:
  lame_global_flags* gf_ = nullptr;
  Zieldatei datei_;
  std::string ziel_;
  int64_t infoPosition_ = 0;
  std::vector<unsigned char> puffer_;
};

}  // namespace

std::unique_ptr<Kodierauftrag> Mp3Kodieren(const std::string& quelle, const std::string& ziel, int kbit,
                                           const Mp3Tags& tags) {
  auto auftrag = std::make_unique<Einzelauftrag>();
  SF_INFO info{};
  const std::shared_ptr<SNDFILE> datei = QuelleOeffnen(quelle, info, *auftrag);
  if (!datei) return auftrag;
  if (info.channels < 1 || info.channels > 64) {
    auftrag->Scheitern("'" + quelle + "' has " + std::to_string(info.channels) + " channels");
    return auftrag;
  }
  auto lame = std::make_shared<Lame>();
  std::string fehler;
  if (!lame->Oeffnen(ziel, info.samplerate, kbit, tags, fehler)) {
    auftrag->Scheitern(fehler);
    return auftrag;
  }
  auftrag->Starten([datei, lame, info, quelle](Kodierauftrag& job) -> std::string {
    const auto kanaele = static_cast<size_t>(info.channels);
    std::vector<float> block(kBlockFrames * kanaele);
    std::vector<int16_t> stereo(kBlockFrames * 2);
    int64_t gelesen = 0;
    while (!job.Abbruch()) {
      const sf_count_t n = sf_readf_float(datei.get(), block.data(), kBlockFrames);
      if (n <= 0) break;
      for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        // Mono is doubled; of more channels the first two are the stereo pair, as playback takes them.
        const float* f = block.data() + i * kanaele;
        stereo[2 * i] = AlsSample(f[0]);
        stereo[2 * i + 1] = AlsSample(kanaele > 1 ? f[1] : f[0]);
      }
      if (!lame->Kodieren(stereo.data(), static_cast<int>(n))) return lame->Schreibfehler();
      gelesen += n;
      job.Melden(gelesen, info.frames);
    }
    if (job.Abbruch()) return "cancelled";
    if (sf_error(datei.get()) != SF_ERR_NO_ERROR)
      return "cannot read '" + quelle + "': " + sf_strerror(datei.get());
    return lame->Abschliessen(job);
  });
  return auftrag;
}

std::unique_ptr<Mp3Strom> Mp3Strom::Oeffnen(const std::string& ziel, int kbit, const Mp3Tags& tags,
                                            int64_t erwarteteFrames) {
  std::unique_ptr<Mp3Strom> strom(new Mp3Strom());
  auto lame = std::make_shared<Lame>();
  std::string fehler;
  if (!lame->Oeffnen(ziel, 44100, kbit, tags, fehler)) {
    strom->Scheitern(fehler);
    return strom;
  }
  Mp3Strom* s = strom.get();
  strom->Starten([s, lame, erwarteteFrames](Kodierauftrag& job) -> std::string {
    std::vector<int16_t> block;
    int64_t kodiert = 0;
    while (s->Naechster(block)) {
      if (!lame->Kodieren(block.data(), static_cast<int>(block.size() / 2))) return lame->Schreibfehler();
      kodiert += static_cast<int64_t>(block.size() / 2);
      job.Melden(kodiert, erwarteteFrames);
    }
    if (job.Abbruch()) return "cancelled";
    return lame->Abschliessen(job);
  });
  return strom;
}

Mp3Strom::~Mp3Strom() { Anhalten(); }

void Mp3Strom::Schreiben(const int16_t* stereo, int frames) {
  if (frames <= 0 || !stereo) return;
  std::unique_lock lock(mutex_);
  // The encoder polls the cancel flag, so a bounded wait here always ends.
  while (wartendeFrames_ >= kMaxWartendeFrames && !Beendet() && !Abbruch())
    geaendert_.wait_for(lock, std::chrono::milliseconds(20));
  if (fertig_ || Beendet() || Abbruch()) return;
  warteschlange_.emplace_back(stereo, stereo + static_cast<size_t>(frames) * 2);
  wartendeFrames_ += static_cast<size_t>(frames);
  geaendert_.notify_all();
}

void Mp3Strom::Fertigstellen() {
  std::lock_guard lock(mutex_);
  fertig_ = true;
  geaendert_.notify_all();
}

bool Mp3Strom::Naechster(std::vector<int16_t>& block) {
  std::unique_lock lock(mutex_);
  while (warteschlange_.empty() && !fertig_ && !Abbruch()) geaendert_.wait_for(lock, std::chrono::milliseconds(50));
  if (Abbruch() || warteschlange_.empty()) return false;
  block = std::move(warteschlange_.front());
  warteschlange_.pop_front();
  wartendeFrames_ -= block.size() / 2;
  geaendert_.notify_all();
  return true;
}

}  // namespace zelo::io
