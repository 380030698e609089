// The recorder with a capture file standing in for the sound card: the take begins with the
// song's first frame and lines up with it to the frame, the input level and meter, a missing
// input, and a disk that fills mid-take (the take so far is kept and the problem reported).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/Recorder.h"
#include "platform/tests/AudioProben.h"

namespace zelo::platform::klangtest {
namespace {

class RecordEngineTest : public AudioEngineTest {
 protected:
  RecordEngineTest() {
    ordner_ = zelo::test::FreshHome();
    eingang_ = Ramp(60000);
    EXPECT_TRUE(WriteWav(ordner_ + "input.wav", eingang_));
    setenv("ZELO_CAPTURE_FILE", (ordner_ + "input.wav").c_str(), 1);
  }
  ~RecordEngineTest() override {
    engine_.ARecStop();
    unsetenv("ZELO_CAPTURE_FILE");
  }
  std::string ordner_;
  Pcm eingang_;
};

TEST_F(RecordEngineTest, ATakeFromTheCaptureFileLinesUpWithTheSongToTheFrame) {
  // The song: a sound on channel 0 from its first frame.
  Container song({Sine(40000, 441, 8000)});
  const std::string take = ordner_ + "record001.wav";
  ASSERT_EQ(engine_.ARecTest(take), 2);
  // Blocks before the song starts belong to no take.
  Render(3000, 7);
  StartMix();
  ASSERT_TRUE(Play(song, 0, {}));
  const Pcm gehoert = Render(40000, 3);
  EXPECT_EQ(engine_.ARecTimer(), 0);
  EXPECT_EQ(engine_.ARecStop(), 0);
  SF_INFO info;
  const Pcm aufnahme = ReadWav(take, info);
  ASSERT_EQ(info.frames, 40000) << "one frame of take for every frame of the song";
  // The capture file plays as if from the sound card with no latency: frame i of the take is
  // frame i of the input, heard while frame i of the song played.
  for (int64_t i = 0; i < 40000; ++i) {
    ASSERT_EQ(L(aufnahme, i), L(eingang_, i)) << i;
    ASSERT_EQ(R(aufnahme, i), R(eingang_, i)) << i;
  }
  EXPECT_NE(MaxStep(gehoert), 0) << "the song played meanwhile";
  EXPECT_EQ(engine_.Mix().Recording().DroppedFrames(), 0u);
}

TEST_F(RecordEngineTest, TheInputLevelScalesTheTakeAndTheMeterReadsIt) {
  const std::string take = ordner_ + "record002.wav";
  engine_.ARecInput(8192);  // half
  ASSERT_EQ(engine_.ARecTest(take), 2);
  StartMix();
  Render(5000);
  EXPECT_NEAR(engine_.ARecPegel(1), 20000 / 2, 10);
  EXPECT_EQ(engine_.ARecPegel(1), 0) << "taken by the last look";
  engine_.ARecStop();
  SF_INFO info;
  const Pcm aufnahme = ReadWav(take, info);
  ASSERT_EQ(info.frames, 5000);
  for (int64_t i = 0; i < 5000; i += 97) EXPECT_NEAR(L(aufnahme, i), L(eingang_, i) / 2.0, 1) << i;
}

TEST_F(RecordEngineTest, WithoutAnInputNothingIsRecorded) {
  setenv("ZELO_CAPTURE_FILE", (ordner_ + "missing.wav").c_str(), 1);
  EXPECT_EQ(engine_.ARecTest(ordner_ + "record003.wav"), 0);
  EXPECT_FALSE(std::filesystem::exists(ordner_ + "record003.wav"));
  EXPECT_EQ(engine_.ARecStop(), 0);
  // A take's file that cannot be made: no recording either.
  setenv("ZELO_CAPTURE_FILE", (ordner_ + "input.wav").c_str(), 1);
  EXPECT_EQ(engine_.ARecTest(ordner_ + "no/such/folder/record.wav"), 0);
}

TEST_F(RecordEngineTest, ADiskThatFillsMidTakeKeepsTheTakeSoFarAndSaysSo) {
  const std::string take = ordner_ + "record004.wav";
  ASSERT_EQ(engine_.ARecTest(take), 2);
  // The file may grow to 100,000 bytes: a full disk for the writer from then on.
  struct rlimit vorher {};
  getrlimit(RLIMIT_FSIZE, &vorher);
  auto* alt = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit grenze = vorher;
  grenze.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &grenze);
  StartMix();
  Render(60000);
  const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (engine_.ARecTimer() == 0 && std::chrono::steady_clock::now() < bis)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(engine_.ARecTimer(), audio::kRecProblem);
  EXPECT_EQ(engine_.ARecStop(), audio::kRecProblem);
  setrlimit(RLIMIT_FSIZE, &vorher);
  std::signal(SIGXFSZ, alt);
  SF_INFO info;
  const Pcm aufnahme = ReadWav(take, info);
  EXPECT_GT(info.frames, 10000) << "what was written before the disk filled is kept";
  EXPECT_LE(info.frames, 25000);
  for (int64_t i = 0; i < info.frames; i += 101) ASSERT_EQ(L(aufnahme, i), L(eingang_, i)) << i;
}

}  // namespace
}  // namespace zelo::platform::klangtest
