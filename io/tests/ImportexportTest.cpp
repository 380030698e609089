// The import dialog's result text and the export's name rule.
#include "io/Importexport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestEnv.h"

namespace zelo::io {
namespace {

// The folder ends up with exactly one trailing slash, and the names are the quote-separated pieces
// after it.
TEST(Importergebnis, OnePathOrAFolderWithQuotedNames) {
  struct Fall {
    const char* ergebnis;
    const char* ordner;
    std::vector<std::string> namen;
  };
  const Fall faelle[] = {
      {"/a/\"x.wav\"y.wav", "/a/", {"x.wav", "y.wav"}},
      // A doubled separator is one, a missing one is added, a closing quote ends a name too.
      {"/a//\"x.wav\"y.wav\"", "/a/", {"x.wav", "y.wav"}},
      {"/music/loops\"one two.wav", "/music/loops/", {"one two.wav"}},
      // A quote right after another yields no name.
      {"/a/\"\"x.wav\"\"", "/a/", {"x.wav"}},
      {"/home/u/beat.mp3", "/home/u/", {"beat.mp3"}},
      {"", "", {}},
      {"   ", "", {}},
  };
  // Each expectation streams the input, so a failure names its case.
  for (const Fall& f : faelle) {
    const Importauswahl a = ImportErgebnisLesen(f.ergebnis);
    EXPECT_EQ(a.ordner, f.ordner) << f.ergebnis;
    EXPECT_EQ(a.namen, f.namen) << f.ergebnis;
  }
}

// The cases show the ending's second letter choosing the bit rate regardless of case; with mp3
// false, or any other ending, the ending is still cut but the rate is 0, and a name that is only
// an ending stays whole.
TEST(Exportname, BitRateFromTheFileTypeAndTheEndingCut) {
  struct Fall {
    const char* name;
    bool mp3;
    const char* basis;
    int32_t bitrate;
  };
  const Fall faelle[] = {
      {"/m/song.mb3", true, "/m/song", 128},   {"/m/song.MA3", true, "/m/song", 256},
      {"/m/song.mc3", true, "/m/song", 64},    {"/m/song.md3", true, "/m/song", 32},
      {"/m/song.mb3", false, "/m/song", 0},    {"/m/song.wav", true, "/m/song", 0},
      {"/m/song.txt", true, "/m/song", 0},     {"/m/song", true, "/m/song", 0},
      {"/m/a.b.mb3", true, "/m/a.b", 128},      {".wav", true, ".wav", 0},
  };
  for (const Fall& f : faelle) {
    // Starting at -1 shows the rate is written in every case, the 0 cases included.
    int32_t bitrate = -1;
    EXPECT_EQ(ExportName(f.name, f.mp3, bitrate), f.basis) << f.name;
    EXPECT_EQ(bitrate, f.bitrate) << f.name;
  }
}

TEST(Dateiloeschen, RemovesReadOnlyFilesAndAnswersForMissingOnes) {
  const std::string ordner = test::FreshHome();
  const std::string datei = ordner + "export.wav";
  test::WriteFile(datei, "RIFF");
  // A file left read-only must still be removable.
  std::filesystem::permissions(datei, std::filesystem::perms::owner_read);
  EXPECT_TRUE(DateiLoeschen(datei));
  EXPECT_FALSE(std::filesystem::exists(datei));
  // A file that is already missing counts as deleted.
  EXPECT_TRUE(DateiLoeschen(ordner + "never.wav"));
}

}  // namespace
}  // namespace zelo::io
