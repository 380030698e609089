// The sound codecs: MP3 encoding checked by an independent decoder (mpg123's own file reader),
// MP3 decoding at foreign rates, the byte check and the decoder on bad bytes, cancelling at any
// point, the streamed export encoder against the file encoder, and FLAC/Ogg conversion.
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "io/Kodierung.h"
#include "tests/support/TestEnv.h"

namespace zelo::io {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

/// Interleaved float samples of a file.
struct Ton {
  int rate = 44100;
  int kanaele = 2;
  std::vector<float> werte;
  size_t Frames() const { return werte.size() / static_cast<size_t>(kanaele); }
};

/// Left a sine at `hzLinks`, right one at `hzRechts`, at -6 dB, with a little noise so the
/// encoder has something broadband to work on.
Ton Sinus(int rate, int kanaele, double sekunden, double hzLinks, double hzRechts = 0) {
  Ton t{rate, kanaele, {}};
  const auto frames = static_cast<size_t>(sekunden * rate);
  std::mt19937 zufall(7);
  std::uniform_real_distribution<float> rauschen(-0.01f, 0.01f);
  t.werte.resize(frames * static_cast<size_t>(kanaele));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < kanaele; ++c) {
      const double hz = c == 1 && hzRechts > 0 ? hzRechts : hzLinks;
      t.werte[i * static_cast<size_t>(kanaele) + static_cast<size_t>(c)] =
          0.5f * static_cast<float>(std::sin(2 * kPi * hz * static_cast<double>(i) / rate)) + rauschen(zufall);
    }
  return t;
}

void Schreiben(const std::string& pfad, const Ton& t, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  SF_INFO info{};
  info.samplerate = t.rate;
  info.channels = t.kanaele;
  info.format = format;
  SNDFILE* f = sf_open(pfad.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  sf_writef_float(f, t.werte.data(), static_cast<sf_count_t>(t.Frames()));
  sf_close(f);
}

Ton Lesen(const std::string& pfad, int* format = nullptr) {
  SF_INFO info{};
  SNDFILE* f = sf_open(pfad.c_str(), SFM_READ, &info);
  EXPECT_NE(f, nullptr) << pfad << ": " << sf_strerror(nullptr);
  if (!f) return {};
  Ton t{info.samplerate, info.channels, {}};
  t.werte.resize(static_cast<size_t>(info.frames * info.channels));
  t.werte.resize(static_cast<size_t>(sf_readf_float(f, t.werte.data(), info.frames) * info.channels));
  if (format) *format = info.format;
  sf_close(f);
  return t;
}

std::string Bytes(const std::string& pfad) { return test::ReadFile(pfad); }

/// Waits for a job to end, with a deadline far beyond what any job here needs.
bool Warten(const Kodierauftrag& job) {
  const auto bis = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!job.Beendet() && std::chrono::steady_clock::now() < bis)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return job.Beendet();
}

/// The names in a folder, to see that no temporary file stays behind.
std::vector<std::string> Inhalt(const std::string& ordner) {
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.push_back(e.path().filename().string());
  std::sort(namen.begin(), namen.end());
  return namen;
}

/// What mpg123's own file reader makes of an MP3: a decoder path independent of ours.
struct Mpg123Ergebnis {
  long rate = 0;
  int kanaele = 0;
  std::vector<float> werte;
  off_t laenge = -1;  ///< the length the info frame announces (gapless), in samples per channel
  std::string titel, kuenstler;
  int kbit = 0;
};

Mpg123Ergebnis MitMpg123(const std::string& pfad) {
  Mpg123Ergebnis e;
  mpg123_init();
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0);
  if (mpg123_open(mh, pfad.c_str()) != MPG123_OK) {
    mpg123_delete(mh);
    return e;
  }
  int encoding = 0;
  mpg123_getformat(mh, &e.rate, &e.kanaele, &encoding);
  mpg123_scan(mh);
  e.laenge = mpg123_length(mh);
  mpg123_id3v1* v1 = nullptr;
  mpg123_id3v2* v2 = nullptr;
  if (mpg123_id3(mh, &v1, &v2) == MPG123_OK && v2) {
    if (v2->title) e.titel.assign(v2->title->p, v2->title->fill > 0 ? v2->title->fill - 1 : 0);
    if (v2->artist) e.kuenstler.assign(v2->artist->p, v2->artist->fill > 0 ? v2->artist->fill - 1 : 0);
  }
  std::vector<unsigned char> puffer(1 << 16);
  for (;;) {
    size_t fertig = 0;
    int r = mpg123_read(mh, puffer.data(), puffer.size(), &fertig);
    const auto* f = reinterpret_cast<const float*>(puffer.data());
    e.werte.insert(e.werte.end(), f, f + fertig / sizeof(float));
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
  }
  mpg123_frameinfo info{};
  if (mpg123_info(mh, &info) == MPG123_OK) e.kbit = info.bitrate;
  mpg123_close(mh);
  mpg123_delete(mh);
  return e;
}

/// One channel of interleaved samples.
std::vector<double> Kanal(const std::vector<float>& werte, int kanaele, int c) {
  std::vector<double> out;
  for (size_t i = static_cast<size_t>(c); i < werte.size(); i += static_cast<size_t>(kanaele)) out.push_back(werte[i]);
  return out;
}

/// Correlation of b against a after shifting b by the best lag in -maxVersatz..maxVersatz,
/// over the middle of the signal (the encoder's start and end are not compared).
double BesteKorrelation(const std::vector<double>& a, const std::vector<double>& b, int maxVersatz, int* besterVersatz) {
  double beste = -2;
  const size_t rand = 4096;
  if (a.size() < 3 * rand || b.size() < 3 * rand) return beste;
  const size_t ende = std::min(a.size(), b.size()) - rand;
  for (int v = -maxVersatz; v <= maxVersatz; ++v) {
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = rand; i < ende; ++i) {
      const double x = a[i], y = b[static_cast<size_t>(static_cast<long>(i) + v)];
      sab += x * y;
      saa += x * x;
      sbb += y * y;
    }
    const double k = sab / std::sqrt(saa * sbb);
    if (k > beste) {
      beste = k;
      if (besterVersatz) *besterVersatz = v;
    }
  }
  return beste;
}

double RmsDb(const std::vector<double>& x, size_t von, size_t bis) {
  double s = 0;
  for (size_t i = von; i < bis; ++i) s += x[i] * x[i];
  return 10 * std::log10(s / static_cast<double>(bis - von));
}

/// The frequency of a tone by its rising zero crossings.
double FrequenzAusNulldurchgaengen(const std::vector<double>& x, int rate) {
  int erster = -1, letzter = -1, anzahl = 0;
  for (size_t i = 2000; i + 1 < x.size() - 2000; ++i)
    if (x[i] < 0 && x[i + 1] >= 0) {
      if (erster < 0) erster = static_cast<int>(i);
      letzter = static_cast<int>(i);
      ++anzahl;
    }
  return anzahl > 1 ? (anzahl - 1) * static_cast<double>(rate) / (letzter - erster) : 0;
}

/// An MP3 made by LAME directly (rates and layouts the export never makes), with its info
/// frame in place.
std::string LameDirekt(const Ton& t, int kbit) {
  lame_global_flags* gf = lame_init();
  lame_set_in_samplerate(gf, t.rate);
  lame_set_out_samplerate(gf, t.rate);
  lame_set_num_channels(gf, t.kanaele);
  lame_set_mode(gf, t.kanaele == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(gf, kbit);
  lame_set_quality(gf, 7);
  lame_set_write_id3tag_automatic(gf, 0);
  EXPECT_GE(lame_init_params(gf), 0);
  std::vector<short> pcm(t.werte.size());
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<short>(std::lrint(t.werte[i] * 32767));
  std::vector<unsigned char> puffer(pcm.size() * 5 / 4 + 7200);
  const auto frames = static_cast<int>(t.Frames());
  int n = t.kanaele == 1 ? lame_encode_buffer(gf, pcm.data(), pcm.data(), frames, puffer.data(), static_cast<int>(puffer.size()))
                         : lame_encode_buffer_interleaved(gf, pcm.data(), frames, puffer.data(), static_cast<int>(puffer.size()));
  std::string mp3(reinterpret_cast<char*>(puffer.data()), static_cast<size_t>(n));
  n = lame_encode_flush(gf, puffer.data(), static_cast<int>(puffer.size()));
  mp3.append(reinterpret_cast<char*>(puffer.data()), static_cast<size_t>(n));
  const size_t info = lame_get_lametag_frame(gf, puffer.data(), puffer.size());
  mp3.replace(0, info, reinterpret_cast<char*>(puffer.data()), info);
  lame_close(gf);
  return mp3;
}

class KodierungTest : public testing::Test {
 protected:
  std::string ordner_ = test::FreshHome() + "codec/";
  void SetUp() override { fs::create_directories(ordner_); }

  /// A short stereo MP3 at 128 kbit/s from our encoder, without tags.
  std::string KurzesMp3(double sekunden = 1.0) {
    Schreiben(ordner_ + "kurz.wav", Sinus(44100, 2, sekunden, 440, 660));
    auto job = Mp3Kodieren(ordner_ + "kurz.wav", ordner_ + "kurz.mp3", 128, {});
    EXPECT_TRUE(Warten(*job));
    EXPECT_TRUE(job->Erfolg()) << job->Fehler();
    std::string mp3 = Bytes(ordner_ + "kurz.mp3");
    fs::remove(ordner_ + "kurz.wav");
    fs::remove(ordner_ + "kurz.mp3");
    return mp3;
  }
};

/// The length of the MPEG-1 layer III frame at `pos` (the only kind our encoder makes at 44.1 kHz).
size_t Mpeg1Rahmen(const std::string& mp3, size_t pos) {
  static constexpr int kKbit[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  const auto b2 = static_cast<unsigned char>(mp3[pos + 2]);
  return static_cast<size_t>(144 * kKbit[b2 >> 4] * 1000 / 44100 + ((b2 >> 1) & 1));
}

TEST_F(KodierungTest, EncodesWhatAnIndependentDecoderReadsBackWithTagsAndInfoFrame) {
  const Ton quelle = Sinus(44100, 2, 4.0, 440, 1250);
  Schreiben(ordner_ + "mix.wav", quelle);
  const Mp3Tags tags{"Über den Wolken ☁", "Zelo-Gruppe 𝄞"};
  auto job = Mp3Kodieren(ordner_ + "mix.wav", ordner_ + "mix.mp3", 128, tags);
  int vorher = 0;
  while (!job->Beendet()) {
    const int jetzt = job->Fortschritt();
    ASSERT_GE(jetzt, vorher) << "progress never goes back";
    vorher = jetzt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(job->Erfolg()) << job->Fehler();
  EXPECT_EQ(job->Fortschritt(), 1000);
  EXPECT_EQ(Inhalt(ordner_), (std::vector<std::string>{"mix.mp3", "mix.wav"}));

  const std::string mp3 = Bytes(ordner_ + "mix.mp3");
  ASSERT_EQ(mp3.substr(0, 3), "ID3");
  EXPECT_TRUE(IstMp3Daten(reinterpret_cast<const uint8_t*>(mp3.data()), mp3.size()));
  // The first frame after the tag is LAME's info frame ("Info" for constant bit rate), after the
  // 4-byte header and 32 bytes of MPEG-1 stereo side information.
  const size_t tagLaenge = 10 + ((static_cast<size_t>(mp3[6]) << 21) | (static_cast<size_t>(mp3[7]) << 14) |
                                 (static_cast<size_t>(mp3[8]) << 7) | static_cast<size_t>(mp3[9]));
  EXPECT_EQ(mp3.substr(tagLaenge + 36, 4), "Info");
  EXPECT_NE(mp3.find("LAME", tagLaenge + 36), std::string::npos);

  const Mpg123Ergebnis e = MitMpg123(ordner_ + "mix.mp3");
  EXPECT_EQ(e.titel, tags.titel);
  EXPECT_EQ(e.kuenstler, tags.kuenstler);
  EXPECT_EQ(e.kbit, 128);
  ASSERT_EQ(e.rate, 44100);
  ASSERT_EQ(e.kanaele, 2);
  // The info frame carries the encoder delay and padding, so a gapless player gets the exact length.
  EXPECT_EQ(e.laenge, static_cast<off_t>(quelle.Frames()));
  for (int c = 0; c < 2; ++c) {
    const auto a = Kanal(quelle.werte, 2, c);
    const auto b = Kanal(e.werte, 2, c);
    int versatz = 0;
    // 0.99: 128 kbit/s keeps two clean tones nearly untouched; the faint noise is what it drops.
    EXPECT_GT(BesteKorrelation(a, b, 1200, &versatz), 0.99) << "channel " << c;
    const size_t von = 4096, bis = std::min(a.size(), b.size()) - 4096;
    EXPECT_NEAR(RmsDb(a, von, bis), RmsDb(b, von, bis), 0.5) << "channel " << c;
  }
}

TEST_F(KodierungTest, EveryBitRateGivesAConstantRateFileOfThatRate) {
  Schreiben(ordner_ + "a.wav", Sinus(44100, 2, 1.0, 440));
  for (int kbit : {32, 64, 128, 256}) {
    const std::string ziel = ordner_ + std::to_string(kbit) + ".mp3";
    auto job = Mp3Kodieren(ordner_ + "a.wav", ziel, kbit, {});
    ASSERT_TRUE(Warten(*job));
    ASSERT_TRUE(job->Erfolg()) << job->Fehler();
    const Mpg123Ergebnis e = MitMpg123(ziel);
    EXPECT_EQ(e.kbit, kbit);
    EXPECT_EQ(e.kanaele, 2);
    // Low rates make LAME choose a lower sample rate; the length in seconds stays. Its info
    // frame gives the exact length, but a 32 kbit/s frame is too small to hold one: there
    // players count whole frames, which adds the encoder's delay and padding (under two frames
    // of 576 samples and LAME's 1105-sample delay).
    const double toleranz = kbit == 32 ? (2 * 576.0 + 1105) / static_cast<double>(e.rate) : 0.0;
    EXPECT_NEAR(static_cast<double>(e.laenge) / static_cast<double>(e.rate), 1.0, toleranz + 1e-9) << kbit;
  }
  auto falsch = Mp3Kodieren(ordner_ + "a.wav", ordner_ + "x.mp3", 100, {});
  EXPECT_TRUE(falsch->Beendet());
  EXPECT_FALSE(falsch->Erfolg());
  EXPECT_NE(falsch->Fehler().find("bit rate"), std::string::npos);
}

TEST_F(KodierungTest, ForeignRateMonoDecodesTo44kStereoAtTheRightLengthAndPitch) {
  struct Fall {
    int rate, kanaele, kbit;
  };
  for (const Fall& f : {Fall{48000, 1, 64}, Fall{22050, 2, 64}, Fall{44100, 1, 64}}) {
    const Ton ton = Sinus(f.rate, f.kanaele, 2.0, 1000);
    test::WriteFile(ordner_ + "fremd.mp3", LameDirekt(ton, f.kbit));
    auto job = Mp3Dekodieren(ordner_ + "fremd.mp3", ordner_ + "fremd.wav");
    ASSERT_TRUE(Warten(*job));
    ASSERT_TRUE(job->Erfolg()) << job->Fehler();
    const Ton wav = Lesen(ordner_ + "fremd.wav");
    EXPECT_EQ(wav.rate, 44100);
    ASSERT_EQ(wav.kanaele, 2);
    // Within one frame: 1152 samples at the source rate.
    const double erwartet = 2.0 * 44100;
    EXPECT_NEAR(static_cast<double>(wav.Frames()), erwartet, 1152.0 * 44100 / f.rate) << f.rate;
    const auto links = Kanal(wav.werte, 2, 0);
    // 1 Hz: the crossings of two seconds fix the pitch far closer than any rate mix-up (8.8 %).
    EXPECT_NEAR(FrequenzAusNulldurchgaengen(links, 44100), 1000.0, 1.0) << f.rate;
    if (f.kanaele == 1) {
      EXPECT_EQ(Kanal(wav.werte, 2, 1), links) << "mono is doubled";
    }
    fs::remove(ordner_ + "fremd.wav");
  }
}

TEST_F(KodierungTest, BadBytesAreNoMp3AndDecodeToNothing) {
  const std::string mp3 = KurzesMp3();
  // Frame boundaries of our encoder's output: the info frame, then the audio frames.
  std::vector<size_t> grenzen{0};
  while (grenzen.back() + 4 <= mp3.size()) grenzen.push_back(grenzen.back() + Mpeg1Rahmen(mp3, grenzen.back()));
  ASSERT_GT(grenzen.size(), 20u);
  std::string garbage(700, '\0');
  std::mt19937 zufall(3);
  for (char& c : garbage) c = static_cast<char>(zufall() % 0xE0);  // never a sync byte
  std::string zwischen = mp3;
  zwischen.insert(grenzen[10], garbage);
  const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xDB\x00\x43\x00", 25);
  std::string id3ZuLang = std::string("ID3\x03\x00\x00\x00\x10\x00\x00", 10) + mp3;  // 256 KiB claimed

  struct Fall {
    const char* name;
    std::string bytes;
    bool istMp3;
    double sekunden;  ///< decoded length; 0: nothing decodes
  };
  const std::vector<Fall> faelle = {
      {"whole", mp3, true, 1.0},
      {"garbage between frames", zwischen, true, 1.0},
      {"garbage before the first frame", garbage + mp3, true, 1.0},
      {"truncated inside the first frame", mp3.substr(0, grenzen[1] / 2), false, 0},
      {"truncated inside the second frame", mp3.substr(0, grenzen[1] + 100), true, 0},
      {"one byte", "\xFF", false, 0},
      {"nine bytes", mp3.substr(0, 9), false, 0},
      {"ten bytes", mp3.substr(0, 10), false, 0},
      {"JPEG header", jpeg + std::string(2000, 'x'), false, 0},
      {"ID3v2 tag claiming more than there is", id3ZuLang, false, 0},
      {"text", std::string(5000, 'a'), false, 0},
      {"empty", "", false, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto* p = reinterpret_cast<const uint8_t*>(f.bytes.data());
    EXPECT_EQ(IstMp3Daten(p, f.bytes.size()), f.istMp3);
    std::vector<int16_t> pcm;
    EXPECT_EQ(Mp3AusSpeicher(p, f.bytes.size(), pcm), f.sekunden > 0);
    // The garbage is skipped whole: the length stays within a frame of the clean file's.
    if (f.sekunden > 0) {
      EXPECT_NEAR(static_cast<double>(pcm.size() / 2), f.sekunden * 44100, 1152);
    }

    // The file decoder agrees, and a refusal leaves no file of any name.
    test::WriteFile(ordner_ + "ein.mp3", f.bytes);
    auto job = Mp3Dekodieren(ordner_ + "ein.mp3", ordner_ + "aus.wav");
    ASSERT_TRUE(Warten(*job));
    EXPECT_EQ(job->Erfolg(), f.sekunden > 0) << job->Fehler();
    if (f.sekunden > 0) {
      EXPECT_EQ(Lesen(ordner_ + "aus.wav").Frames(), pcm.size() / 2);
    } else {
      EXPECT_FALSE(job->Fehler().empty());
      EXPECT_EQ(Inhalt(ordner_), std::vector<std::string>{"ein.mp3"});
    }
    fs::remove(ordner_ + "aus.wav");
  }
}

TEST_F(KodierungTest, TheFileCheckStepsOverLargeTagsWithoutReadingThem) {
  const std::string mp3 = KurzesMp3(0.5);
  // A 300 KiB tag, as a cover picture makes it: its size is syncsafe, 7 bits a byte.
  const size_t tagGroesse = 300 * 1024;
  std::string tag = std::string("ID3\x03\x00\x00", 6);
  for (int k = 3; k >= 0; --k) tag += static_cast<char>((tagGroesse >> (7 * k)) & 0x7F);
  tag += std::string(tagGroesse, '\0');
  std::string zweiTags = tag + tag.substr(0, 10) + std::string(tagGroesse, '\0') + mp3;
  struct Fall {
    const char* name;
    std::string bytes;
    bool istMp3;
  };
  const std::vector<Fall> faelle = {
      {"lied.mp3", mp3, true},
      {"bild.wav", tag + mp3, true},
      {"zwei.tags", zweiTags, true},
      {"kurz.dat", tag + mp3.substr(0, 300), false},
      {"zu.lang", tag.substr(0, 2000), false},
      {"text.wav", std::string(9000, 't'), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    test::WriteFile(ordner_ + f.name, f.bytes);
    EXPECT_EQ(IstMp3Datei(ordner_ + f.name), f.istMp3);
    EXPECT_EQ(IstMp3Daten(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size()), f.istMp3);
  }
  // The first 64 KiB alone end inside the tag: not enough to tell.
  const std::string bild = tag + mp3;
  EXPECT_FALSE(IstMp3Daten(reinterpret_cast<const uint8_t*>(bild.data()), 65536));
  EXPECT_FALSE(IstMp3Datei(ordner_ + "fehlt.mp3"));
}

TEST_F(KodierungTest, MissingOrUnreadableSourcesFailAtOnce) {
  test::WriteFile(ordner_ + "text.wav", "no sound in here at all");
  for (const std::string& quelle : {ordner_ + "fehlt.wav", ordner_ + "text.wav", ordner_}) {
    SCOPED_TRACE(quelle);
    std::vector<std::unique_ptr<Kodierauftrag>> jobs;
    jobs.push_back(Mp3Kodieren(quelle, ordner_ + "x.mp3", 128, {}));
    jobs.push_back(TonUmwandeln(quelle, ordner_ + "x.flac"));
    if (quelle != ordner_ + "text.wav") jobs.push_back(Mp3Dekodieren(quelle, ordner_ + "x.wav"));
    for (const auto& job : jobs) {
      EXPECT_TRUE(job->Beendet());
      EXPECT_FALSE(job->Erfolg());
      EXPECT_EQ(job->Fortschritt(), 1000);
      EXPECT_FALSE(job->Fehler().empty());
      EXPECT_EQ(job->Fehler().find('\n'), std::string::npos);
    }
  }
  // A target in a folder that does not exist.
  Schreiben(ordner_ + "gut.wav", Sinus(44100, 2, 0.2, 440));
  auto job = Mp3Kodieren(ordner_ + "gut.wav", ordner_ + "fehlt/x.mp3", 128, {});
  EXPECT_TRUE(job->Beendet());
  EXPECT_NE(job->Fehler().find("fehlt"), std::string::npos);
  auto strom = Mp3Strom::Oeffnen(ordner_ + "fehlt/x.mp3", 128, {}, 1000);
  ASSERT_NE(strom, nullptr);
  EXPECT_TRUE(strom->Beendet());
  EXPECT_FALSE(strom->Erfolg());
  std::vector<int16_t> stille(2000);
  strom->Schreiben(stille.data(), 1000);  // dropped, never blocks
  strom->Fertigstellen();
}

TEST_F(KodierungTest, CancelAtFortyPercentLeavesNoTargetAndKeepsAnOldOne) {
  // Long enough that 40 % is seen by polling on a slow machine.
  Schreiben(ordner_ + "lang.wav", Sinus(44100, 2, 60.0, 440, 660));
  test::WriteFile(ordner_ + "lang.mp3", LameDirekt(Sinus(48000, 1, 30.0, 1000), 64));
  struct Fall {
    const char* name;
    std::function<std::unique_ptr<Kodierauftrag>(const std::string& ziel)> starten;
    std::string ziel;
  };
  const std::vector<Fall> faelle = {
      {"encode", [&](const std::string& z) { return Mp3Kodieren(ordner_ + "lang.wav", z, 128, {"t", "k"}); }, "neu.mp3"},
      {"decode", [&](const std::string& z) { return Mp3Dekodieren(ordner_ + "lang.mp3", z); }, "neu.wav"},
      {"convert", [&](const std::string& z) { return TonUmwandeln(ordner_ + "lang.wav", z); }, "neu.ogg"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (bool alteDatei : {false, true}) {
      if (alteDatei) test::WriteFile(ordner_ + f.ziel, "the previous file");
      const auto vorher = Inhalt(ordner_);
      auto job = f.starten(ordner_ + f.ziel);
      while (!job->Beendet() && job->Fortschritt() < 400) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_FALSE(job->Beendet()) << "the job ended before 40 %: " << job->Fehler();
      EXPECT_LT(job->Fortschritt(), 1000);
      job->Abbrechen();
      EXPECT_TRUE(job->Beendet());
      EXPECT_FALSE(job->Erfolg());
      EXPECT_EQ(job->Fortschritt(), 1000);
      EXPECT_EQ(Inhalt(ordner_), vorher) << "no target and no temporary file";
      if (alteDatei) {
        EXPECT_EQ(Bytes(ordner_ + f.ziel), "the previous file");
      }
      fs::remove(ordner_ + f.ziel);
    }
  }
}

TEST_F(KodierungTest, StreamedExportGivesTheSameFileAsEncodingTheWav) {
  const Ton ton = Sinus(44100, 2, 3.0, 330, 550);
  Schreiben(ordner_ + "export.wav", ton);
  const Mp3Tags tags{"Mix", "Ich"};
  auto datei = Mp3Kodieren(ordner_ + "export.wav", ordner_ + "datei.mp3", 128, tags);

  // The rendered frames as the export hands them over: the WAV's 16-bit values, in blocks of
  // changing size.
  const Ton wav = Lesen(ordner_ + "export.wav");
  std::vector<int16_t> pcm(wav.werte.size());
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(std::lrint(wav.werte[i] * 32768.0f));
  auto strom = Mp3Strom::Oeffnen(ordner_ + "strom.mp3", 128, tags, static_cast<int64_t>(ton.Frames()));
  std::mt19937 zufall(11);
  for (size_t pos = 0; pos < ton.Frames();) {
    const size_t n = std::min<size_t>(1 + zufall() % 5000, ton.Frames() - pos);
    strom->Schreiben(pcm.data() + 2 * pos, static_cast<int>(n));
    pos += n;
  }
  const auto unterwegs = Inhalt(ordner_);
  EXPECT_EQ(std::count(unterwegs.begin(), unterwegs.end(), "strom.mp3"), 0) << "nothing is in place before Fertigstellen";
  EXPECT_FALSE(strom->Beendet());
  strom->Fertigstellen();
  ASSERT_TRUE(Warten(*strom));
  ASSERT_TRUE(Warten(*datei));
  ASSERT_TRUE(strom->Erfolg()) << strom->Fehler();
  ASSERT_TRUE(datei->Erfolg()) << datei->Fehler();
  EXPECT_TRUE(Bytes(ordner_ + "strom.mp3") == Bytes(ordner_ + "datei.mp3")) << "the same bytes";

  // An export that never finishes leaves nothing behind.
  {
    auto abgebrochen = Mp3Strom::Oeffnen(ordner_ + "halb.mp3", 128, tags, 44100);
    abgebrochen->Schreiben(pcm.data(), 20000);
  }
  EXPECT_EQ(Inhalt(ordner_), (std::vector<std::string>{"datei.mp3", "export.wav", "strom.mp3"}));
}

TEST_F(KodierungTest, FlacIsBitExactAndOggReadsBack) {
  const Ton ton = Sinus(48000, 2, 1.5, 440, 880);
  Schreiben(ordner_ + "quelle.wav", ton);
  const Ton original = Lesen(ordner_ + "quelle.wav");  // the 16-bit values the WAV holds
  for (const char* name : {"a.flac", "B.FLAC", "c.ogg", "D.Ogg"}) {
    SCOPED_TRACE(name);
    auto job = TonUmwandeln(ordner_ + "quelle.wav", ordner_ + name);
    ASSERT_TRUE(Warten(*job));
    ASSERT_TRUE(job->Erfolg()) << job->Fehler();
    int format = 0;
    const Ton neu = Lesen(ordner_ + name, &format);
    EXPECT_EQ(neu.rate, 48000);
    EXPECT_EQ(neu.kanaele, 2);
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) {
      EXPECT_EQ(format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
      EXPECT_EQ(neu.werte, original.werte);
    } else {
      EXPECT_EQ(format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
      EXPECT_EQ(neu.Frames(), original.Frames());
      for (int c = 0; c < 2; ++c)
        EXPECT_GT(BesteKorrelation(Kanal(original.werte, 2, c), Kanal(neu.werte, 2, c), 0, nullptr), 0.99);
    }
  }
  auto falsch = TonUmwandeln(ordner_ + "quelle.wav", ordner_ + "x.mp3");
  EXPECT_TRUE(falsch->Beendet());
  EXPECT_FALSE(falsch->Erfolg());
}

TEST_F(KodierungTest, NanSamplesEncodeAndConvertAsSilence) {
  Ton nan{44100, 2, std::vector<float>(44100 * 2, std::nanf(""))};
  for (size_t i = 0; i < nan.werte.size(); i += 7) nan.werte[i] = INFINITY;
  Schreiben(ordner_ + "nan.wav", nan, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  auto flac = TonUmwandeln(ordner_ + "nan.wav", ordner_ + "nan.flac");
  auto mp3 = Mp3Kodieren(ordner_ + "nan.wav", ordner_ + "nan.mp3", 128, {});
  ASSERT_TRUE(Warten(*flac) && Warten(*mp3));
  ASSERT_TRUE(flac->Erfolg() && mp3->Erfolg());
  const Ton f = Lesen(ordner_ + "nan.flac");
  EXPECT_TRUE(std::all_of(f.werte.begin(), f.werte.end(), [](float x) { return x == 0; }));
  const Mpg123Ergebnis m = MitMpg123(ordner_ + "nan.mp3");
  ASSERT_FALSE(m.werte.empty());
  float spitze = 0;
  for (float x : m.werte) spitze = std::max(spitze, std::abs(x));
  EXPECT_LT(spitze, 1e-3f);
}

}  // namespace
}  // namespace zelo::io
