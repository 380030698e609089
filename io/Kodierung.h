#pragma once
// The sound codecs of import and export: MP3 encoding (libmp3lame) and decoding (libmpg123,
// resampled with libsamplerate), FLAC and Ogg Vorbis through libsndfile. Each coding job runs
// on its own thread so the progress box stays live; the UI thread starts it, reads its
// progress and may cancel it. A target is written as a temporary file in its own folder and
// renamed into place only when complete, so a cancelled or failed job never leaves a partial
// target behind and never destroys the previous file of that name.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelo::io {

/// A coding job on its own thread. Progress in thousandths; a cancelled or failed job leaves
/// no target file. All members may be called from any one controlling thread (the UI thread).
class Kodierauftrag {
 public:
  Kodierauftrag(const Kodierauftrag&) = delete;
  Kodierauftrag& operator=(const Kodierauftrag&) = delete;
  /// A job still running is cancelled and joined.
  virtual ~Kodierauftrag();

  /// 0..1000 (values beyond are never shown); 1000 once ended.
  int Fortschritt() const;
  /// Ended: done, failed or cancelled.
  bool Beendet() const;
  /// Ended and the target is complete (renamed into place).
  bool Erfolg() const;
  /// Stops the work, joins the thread and deletes the partial target; Erfolg() is then false.
  /// A job that had already put its target in place before the call keeps it (Erfolg() stays
  /// true): the target exists exactly when Erfolg() says so.
  void Abbrechen();
  /// Why it failed, English, one line (terminal and log); empty while running or after success.
  std::string Fehler() const;
  /// The system's error number as the failed work left it (a full disk: ENOSPC), 0 when it
  /// did not fail or not in a system call.
  int Fehlernummer() const;

 protected:
  /// The work of a job: reports progress through `Melden`, polls `Abbruch` between blocks and
  /// returns the error text, empty on success.
  using Arbeit = std::function<std::string(Kodierauftrag&)>;

  Kodierauftrag() = default;
  /// Runs `arbeit` on the job's own thread. Called once.
  void Starten(Arbeit arbeit);
  /// Ends the job at once with an error, without a thread (a source that cannot be read).
  void Scheitern(std::string fehler);
  /// Stops and joins the thread; derived jobs call it first in their destructor so the
  /// thread never outlives their members.
  void Anhalten();

 public:
  /// Work thread: true once a cancel was asked for.
  bool Abbruch() const { return abbrechen_.load(std::memory_order_acquire); }
  /// Work thread: the progress so far, in thousandths (kept below 1000 until the job ends).
  void Melden(int64_t teil, int64_t ganzes);

 private:
  std::thread thread_;
  std::atomic<int> fortschritt_{0};
  std::atomic<bool> beendet_{false};
  std::atomic<bool> erfolg_{false};
  std::atomic<bool> abbrechen_{false};
  mutable std::mutex fehlerMutex_;
  std::string fehler_;
  int fehlernummer_ = 0;
};

/// UTF-8; written as an ID3v2 tag (an empty field is left out, no tag when both are empty).
struct Mp3Tags {
  std::string titel, kuenstler;
};

/// WAV (any file libsndfile reads) -> MP3 at kbit 32/64/128/256 (CBR, LAME quality "good",
/// joint stereo), with the LAME/Xing info frame so players show the right length, and the
/// ID3v2 tag. Progress by frames read of the source's length.
std::unique_ptr<Kodierauftrag> Mp3Kodieren(const std::string& quelle, const std::string& ziel, int kbit,
                                           const Mp3Tags& tags);
/// MP3 (MPEG-1/2/2.5 layer III, mono or stereo, any rate) -> 16-bit 44.1 kHz stereo WAV,
/// resampled with libsamplerate SRC_SINC_BEST_QUALITY (mono doubled). Garbage between frames
/// is skipped; a file with no frame fails. Progress by input bytes consumed.
std::unique_ptr<Kodierauftrag> Mp3Dekodieren(const std::string& quelle, const std::string& ziel);
/// WAV -> FLAC (16-bit) or Ogg Vorbis (quality 0.6) by the target's ending (.flac/.ogg, any
/// case), via libsndfile.
std::unique_ptr<Kodierauftrag> TonUmwandeln(const std::string& quelle, const std::string& ziel);

/// Streaming MP3 encoder for an export: the export thread hands it the rendered 16-bit
/// 44.1 kHz stereo frames as they come, while its own thread encodes (the second core).
/// `Schreiben` copies into a bounded queue and waits only when the encoder is far behind.
/// `Fertigstellen`: the source is complete -> finish, write the info frame, rename into place;
/// Erfolg() tells when done. Abbrechen() as for every job.
class Mp3Strom : public Kodierauftrag {
 public:
  /// Opens the temporary target and starts the encoder thread. `erwarteteFrames` (the
  /// export's length) drives the progress. A target that cannot be created gives a job that
  /// has already failed.
  static std::unique_ptr<Mp3Strom> Oeffnen(const std::string& ziel, int kbit, const Mp3Tags& tags,
                                           int64_t erwarteteFrames);
  ~Mp3Strom() override;

  /// Any thread, one writer. Dropped once the job has ended (failed or cancelled).
  void Schreiben(const int16_t* stereo, int frames);
  /// The writer's thread: no more frames follow.
  void Fertigstellen();

 private:
  Mp3Strom() = default;
  /// The encoder thread's side of the queue: the next block, false when the source is complete
  /// and the queue empty or the job is cancelled.
  bool Naechster(std::vector<int16_t>& block);

  std::mutex mutex_;
  std::condition_variable geaendert_;
  std::deque<std::vector<int16_t>> warteschlange_;
  size_t wartendeFrames_ = 0;
  bool fertig_ = false;
};

/// True when the bytes hold MPEG audio layer III: after optional ID3v2 tags (syncsafe size,
/// footer flag), a frame header with a valid version, layer III, bit-rate index 1..14 and
/// sample-rate index 0..2, followed by a second such header of the same version and rate
/// exactly one frame length later (or the end of the data exactly there). The first header may
/// lie anywhere within the first 4 KiB after the tags (garbage before the first frame). Never
/// reads past `groesse`.
bool IstMp3Daten(const uint8_t* daten, size_t groesse);
/// IstMp3Daten for a file, reading only what the check needs however large its ID3v2 tags are
/// (cover pictures make them hundreds of kilobytes): the tag headers, then 8 KiB after them.
/// False when the file is missing.
bool IstMp3Datei(const std::string& pfad);
/// Decodes MP3 bytes from memory into 44.1 kHz 16-bit stereo, as Mp3Dekodieren does (for tests
/// and the fuzz target); false when no audio came out. At most three hours are kept.
bool Mp3AusSpeicher(const uint8_t* daten, size_t groesse, std::vector<int16_t>& pcm);

}  // namespace zelo::io
