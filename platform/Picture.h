#pragma once
// Pictures from files: the page pictures, the block picture, the pointers and the textures.
// Every picture is read whole into memory (regular files only, at most kPictureLimit bytes) and
// its size is taken from its header before it is decoded, so a damaged or hostile file can
// neither block the program nor make it allocate gigabytes. UI thread.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zelo::platform {

/// The most bytes a picture file may have, and the longest side it may have.
inline constexpr int64_t kPictureLimit = int64_t{64} << 20;
inline constexpr int kPictureSideLimit = 8192;
inline constexpr int64_t kPicturePixelLimit = int64_t{16} << 20;

struct PictureSize {
  int width = 0;
  int height = 0;
};

/// The size a PNG, BMP, cursor or icon header declares (the kinds of picture the program's
/// files are); nullopt for any other data, a header cut short, a side of 0 or above
/// kPictureSideLimit, or more than kPicturePixelLimit pixels.
std::optional<PictureSize> PictureHeaderSize(const uint8_t* data, size_t size);

/// Decodes a picture held in memory into a 32-bit ARGB surface (the caller frees it); null
/// when PictureHeaderSize refuses it or the decoder fails. Never reads past `size`.
SDL_Surface* DecodePicture(const uint8_t* data, size_t size);

/// DecodePicture of a file's bytes; null when it is missing, not a regular file or too large.
SDL_Surface* LoadPicture(const std::string& path);

}  // namespace zelo::platform
