// Fuzzes the dialogs' font check. A font it lets through is then read by the baker itself,
// compiled into this program with the sanitizers, for every character the dialogs bake: a
// read outside the bytes or an assertion of the baker stops the run.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/FontCheck.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_assert(x) \
  do {                  \
    if (!(x)) __builtin_trap(); \
  } while (0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr zelo::platform::CodeRange kLatin1[] = {{0x20, 0xFF}};
  std::string_view font(reinterpret_cast<const char*>(data), size);
  if (!zelo::platform::FontBakesSafely(font, kLatin1)) return 0;
  // A copy of exactly the font's size, so the sanitizer sees a read past its end.
  std::vector<unsigned char> bytes(data, data + size);
  stbtt_fontinfo info;
  const int start = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (start < 0 || !stbtt_InitFont(&info, bytes.data(), start)) __builtin_trap();
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, 17.0f);
  for (int c = 0x20; c <= 0xFF; ++c) {
    const int glyph = stbtt_FindGlyphIndex(&info, c);
    if (!glyph) continue;
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // Drawn where the packer would place it: glyphs of a sane size only.
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0 && w <= 256 && h <= 256) {
      std::vector<unsigned char> pixels(static_cast<size_t>(w * h));
      stbtt_MakeGlyphBitmap(&info, pixels.data(), w, h, w, scale, scale, glyph);
    }
    stbtt_vertex* vertices = nullptr;
    stbtt_GetGlyphShape(&info, glyph, &vertices);
    stbtt_FreeShape(&info, vertices);
  }
  return 0;
}
