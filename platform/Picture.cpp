#include "platform/Picture.h"

#include <SDL_image.h>
#include <png.h>

#include <cstring>

#include "platform/Files.h"

namespace zelo::platform {

namespace {

uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
uint32_t Be(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

std::optional<PictureSize> Checked(int64_t w, int64_t h) {
  if (w < 1 || h < 1 || w > kPictureSideLimit || h > kPictureSideLimit || w * h > kPicturePixelLimit)
    return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

std::optional<PictureSize> PictureHeaderSize(const uint8_t* d, size_t n) {
  if (n >= 24 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0)
    return Checked(Be(d + 16, 4), Be(d + 20, 4));
  if (n >= 26 && d[0] == 'B' && d[1] == 'M') {
    const uint32_t kopf = Le(d + 14, 4);
    if (kopf == 12) return Checked(Le(d + 18, 2), Le(d + 20, 2));
    if (kopf < 40) return std::nullopt;
    // A negative height means the rows run top down.
    const auto h = static_cast<int32_t>(Le(d + 22, 4));
    return Checked(static_cast<int32_t>(Le(d + 18, 4)), h < 0 ? -static_cast<int64_t>(h) : h);
  }
  // Cursors and icons: a directory of images, each a bitmap header (twice the height: colour
  // and mask) or a PNG. The decoder may take any of them, so every one is checked.
  if (n >= 22 && Le(d, 2) == 0 && (Le(d + 2, 2) == 1 || Le(d + 2, 2) == 2)) {
    const uint32_t anzahl = Le(d + 4, 2);
    if (anzahl == 0 || 6 + 16 * static_cast<size_t>(anzahl) > n) return std::nullopt;
    std::optional<PictureSize> erstes;
    for (uint32_t i = 0; i < anzahl; ++i) {
      const size_t bild = Le(d + 6 + 16 * i + 12, 4);
      if (bild >= n) return std::nullopt;
      std::optional<PictureSize> g;
      if (d[bild] == 0x89) g = PictureHeaderSize(d + bild, n - bild);  // a PNG, never another directory
      else if (bild + 12 <= n && Le(d + bild, 4) >= 40) {
        const auto h = static_cast<int32_t>(Le(d + bild + 8, 4));
        g = Checked(static_cast<int32_t>(Le(d + bild + 4, 4)), (h < 0 ? -static_cast<int64_t>(h) : h) / 2);
      }
      if (!g) return std::nullopt;
      if (!erstes) erstes = g;
    }
    return erstes;
  }
  return std::nullopt;
}

namespace {

// PNG through libpng's reader of memory, which ends at the data's end: the image library's own
// PNG path reads on past a cut-off file and can loop there for ever.
SDL_Surface* DecodePng(const uint8_t* data, size_t size) {
  png_image bild{};
  bild.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&bild, data, size)) return nullptr;
  // BGRA in memory is ARGB8888 read as 32-bit words on this byte order.
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN);
  bild.format = PNG_FORMAT_BGRA;
  SDL_Surface* s = nullptr;
  if (bild.width >= 1 && bild.height >= 1 && bild.width <= kPictureSideLimit && bild.height <= kPictureSideLimit)
    s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(bild.width), static_cast<int>(bild.height), 32,
                                       SDL_PIXELFORMAT_ARGB8888);
  if (!s || !png_image_finish_read(&bild, nullptr, s->pixels, s->pitch, nullptr)) {
    png_image_free(&bild);
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

}  // namespace

SDL_Surface* DecodePicture(const uint8_t* data, size_t size) {
  if (!PictureHeaderSize(data, size) || size > static_cast<size_t>(kPictureLimit)) return nullptr;
  if (data[0] == 0x89) return DecodePng(data, size);
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  SDL_Surface* geladen = IMG_Load_RW(rw, 1);
  if (!geladen) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(geladen, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(geladen);
  return argb;
}

SDL_Surface* LoadPicture(const std::string& path) {
  auto bytes = ReadWholeFile(ResolvePath(path), kPictureLimit);
  if (!bytes) return nullptr;
  return DecodePicture(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

}  // namespace zelo::platform
