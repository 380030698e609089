// WAV to FLAC or Ogg Vorbis through libsndfile, chosen by the target's ending.
#include <sndfile.h>

#include <cerrno>
#include <cmath>

#include "io/Kodierung.h"
#include "io/Zieldatei.h"
#include "platform/Files.h"

namespace zelo::io {
namespace {

constexpr int kBlockFrames = 4096;
/// Vorbis quality 0.6 (libsndfile's scale 0..1): transparent for music at a third of FLAC's size.
constexpr double kVorbisQualitaet = 0.6;

bool EndetAuf(const std::string& pfad, const std::string& endung) {
  return pfad.size() > endung.size() && platform::EqualsNoCase(pfad.substr(pfad.size() - endung.size()), endung);
}

}  // namespace

std::unique_ptr<Kodierauftrag> TonUmwandeln(const std::string& quelle, const std::string& ziel) {
  auto auftrag = std::make_unique<Einzelauftrag>();
  const bool flac = EndetAuf(ziel, ".flac");
  if (!flac && !EndetAuf(ziel, ".ogg")) {
    auftrag->Scheitern("'" + ziel + "' ends neither in .flac nor in .ogg");
    return auftrag;
  }
  SF_INFO info{};
  const std::shared_ptr<SNDFILE> datei = QuelleOeffnen(quelle, info, *auftrag);
  if (!datei) return auftrag;
  SF_INFO aus{};
  aus.samplerate = info.samplerate;
  aus.channels = info.channels;
  aus.format = flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16 : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  if (!sf_format_check(&aus)) {
    auftrag->Scheitern("'" + quelle + "' (" + std::to_string(info.channels) + " channels, " +
                       std::to_string(info.samplerate) + " Hz) cannot be stored as " + (flac ? "FLAC" : "Ogg Vorbis"));
    return auftrag;
  }
  auftrag->Starten([datei, info, aus, flac, quelle, ziel](Kodierauftrag& job) mutable -> std::string {
    Zieldatei temp;
    std::string fehler;
    if (!temp.Anlegen(ziel, fehler)) return fehler;
    SNDFILE* neu = sf_open_fd(temp.Deskriptor(), SFM_WRITE, &aus, SF_FALSE);
    if (!neu) return "cannot write '" + ziel + "': " + sf_strerror(nullptr);
    if (!flac) {
      double q = kVorbisQualitaet;
      sf_command(neu, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof q);
    }
    int nummer = 0;
    const auto kanaele = static_cast<size_t>(info.channels);
    std::vector<float> block(kBlockFrames * kanaele);
    std::vector<int16_t> kurz(block.size());
    int64_t gelesen = 0;
    while (!job.Abbruch() && fehler.empty()) {
      const sf_count_t n = sf_readf_float(datei.get(), block.data(), kBlockFrames);
      if (n <= 0) break;
      const size_t werte = static_cast<size_t>(n) * kanaele;
      sf_count_t geschrieben = 0;
      if (flac) {
        // Our own rounding, so 16-bit sources go through unchanged and NaN becomes silence.
        for (size_t i = 0; i < werte; ++i) kurz[i] = AlsSample(block[i]);
        geschrieben = sf_writef_short(neu, kurz.data(), n);
      } else {
        for (size_t i = 0; i < werte; ++i)
          if (!std::isfinite(block[i])) block[i] = 0.0f;
        geschrieben = sf_writef_float(neu, block.data(), n);
      }
      if (geschrieben != n) {
        nummer = errno;
        fehler = "cannot write '" + ziel + "': " + sf_strerror(neu);
      }
      gelesen += n;
      job.Melden(gelesen, info.frames);
    }
    if (fehler.empty() && sf_error(datei.get()) != SF_ERR_NO_ERROR)
      fehler = "cannot read '" + quelle + "': " + sf_strerror(datei.get());
    const bool geschlossen = sf_close(neu) == 0;
    if (!geschlossen && nummer == 0) nummer = errno;  // the coder's last block, written at the close
    // The job takes the error number as the work leaves it: the one of the write that failed.
    if (!fehler.empty()) return errno = nummer, fehler;
    if (job.Abbruch()) return "cancelled";
    if (!geschlossen) return errno = nummer, "cannot write '" + ziel + "'";
    return temp.Uebernehmen(fehler) ? std::string() : fehler;
  });
  return auftrag;
}

}  // namespace zelo::io
