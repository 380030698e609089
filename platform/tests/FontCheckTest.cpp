// The check of the dialogs' font file: damaged files are passed over for the next one, and
// whatever passes bakes in Dear ImGui without a read past the file's end.
#include <gtest/gtest.h>

#include <imgui.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "platform/FontCheck.h"
#include "platform/Fonts.h"
#include "tests/support/TestEnv.h"

namespace zp = zelo::platform;

namespace {

// The characters the dialogs bake (Dear ImGui's default ranges).
constexpr zp::CodeRange kLatin1[] = {{0x20, 0xFF}};

std::string SystemFont() { return zp::Fonts::ResolveFile("Liberation Sans", false); }

/// Bytes with unreadable memory on both sides, as far as a font's 32-bit offsets reach: a
/// read outside them stops the test program instead of passing unseen.
class Fenced {
 public:
  explicit Fenced(std::string_view bytes) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t body = (bytes.size() + page - 1) / page * page;
    // Address space only (nothing is committed); one page each side where even that is refused.
    for (size_t fence : {(size_t{1} << 32) + page, page}) {
      length_ = fence + body + fence;
      void* base = ::mmap(nullptr, length_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (base == MAP_FAILED) continue;
      base_ = static_cast<char*>(base);
      if (body) ::mprotect(base_ + fence, body, PROT_READ | PROT_WRITE);
      data_ = base_ + fence + body - bytes.size();
      std::memcpy(data_, bytes.data(), bytes.size());
      return;
    }
  }
  ~Fenced() {
    if (base_) ::munmap(base_, length_);
  }
  char* data() { return data_; }

 private:
  char* base_ = nullptr;
  char* data_ = nullptr;
  size_t length_ = 0;
};

/// Bakes the dialogs' font from `bytes` as the host does; true when the atlas holds it.
bool Bake(std::string_view bytes) {
  Fenced held(bytes);
  if (!held.data()) return false;
  ImFontAtlas atlas;
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  ImFont* font = atlas.AddFontFromMemoryTTF(held.data(), static_cast<int>(bytes.size()), 17.0f, &config,
                                            atlas.GetGlyphRangesDefault());
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
  return pixels && w > 0 && h > 0 && font && font->IsLoaded() && font->FindGlyphNoFallback('A');
}

uint16_t U16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}

}  // namespace

TEST(FontCheck, ADamagedFontIsPassedOverForTheNextOne) {
  const std::string file = SystemFont();
  if (file.empty()) GTEST_SKIP() << "no Liberation Sans installed";
  const std::string font = zelo::test::ReadFile(file);
  ASSERT_TRUE(zp::FontBakesSafely(font, kLatin1));
  const size_t tables = U16(font, 4);
  std::string collection("ttcf\0\1\0\0\0\0\0\1\x7f\0\0\0", 16);

  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"cut at half", font.substr(0, font.size() / 2)},
      {"cut at a tenth", font.substr(0, font.size() / 10)},
      {"cut after the table directory", font.substr(0, 12 + 16 * tables)},
      {"cut inside the header", font.substr(0, 7)},
      {"empty", ""},
      {"text", std::string(4000, 'x')},
      {"zeros", std::string(4000, '\0')},
      {"a collection whose font lies outside it", collection + font},
  };
  const std::string home = zelo::test::FreshHome();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(zp::FontBakesSafely(c.bytes, kLatin1));
    const std::string damaged = home + "damaged.ttf";
    zelo::test::WriteFile(damaged, c.bytes);
    auto chosen = zp::FirstSafeFont({damaged, file}, kLatin1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, file);
    EXPECT_EQ(chosen->bytes, font);
    // Alone, the damaged font leaves the choice to Dear ImGui's own font.
    EXPECT_FALSE(zp::FirstSafeFont({damaged}, kLatin1));
  }
  // Neither a folder, a pipe nor a missing file is read as a font.
  ASSERT_EQ(::mkfifo((home + "pipe.ttf").c_str(), 0600), 0);
  auto chosen = zp::FirstSafeFont({home, home + "pipe.ttf", home + "missing.ttf", file}, kLatin1);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->path, file);
}

TEST(FontCheck, WhatPassesBakesWithoutAReadPastTheFile) {
  const std::string file = SystemFont();
  if (file.empty()) GTEST_SKIP() << "no Liberation Sans installed";
  const std::string font = zelo::test::ReadFile(file);
  EXPECT_TRUE(Bake(font));
  // Every file fontconfig offers in its place passes or is refused; none of them may stop the baker.
  for (const std::string& other : zp::Fonts::CandidateFiles("Liberation Sans", false, 8)) {
    const std::string bytes = zelo::test::ReadFile(other);
    if (zp::FontBakesSafely(bytes, kLatin1)) {
      EXPECT_TRUE(Bake(bytes)) << other;
    }
  }
  // Cuts all through the file, and bytes overwritten at random: a variant the check lets
  // through must bake without touching a byte outside it (the fence would stop the program)
  // and without an assertion of the baker (it would abort it).
  int passed = 0;
  for (size_t part = 1; part < 64; ++part) {
    const std::string cut = font.substr(0, font.size() * part / 64);
    if (zp::FontBakesSafely(cut, kLatin1)) {
      ++passed;
      Bake(cut);
    }
  }
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    std::string changed = font;
    for (int i = 0; i < 4; ++i) {
      // The first kilobytes hold the tables the baker reads first; hit them as often as the glyphs.
      const size_t range = (round % 2) ? changed.size() : std::min<size_t>(changed.size(), 2048);
      changed[random() % range] = static_cast<char>(random() & 0xFF);
    }
    if (zp::FontBakesSafely(changed, kLatin1)) {
      ++passed;
      Bake(changed);
    }
  }
  EXPECT_GT(passed, 0) << "the variants tried test the baker at least once";
}
