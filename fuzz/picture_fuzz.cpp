// Fuzzes the picture reader every page picture, pointer and texture goes through.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (SDL_Surface* s = zelo::platform::DecodePicture(data, size)) {
    const auto groesse = zelo::platform::PictureHeaderSize(data, size);
    if (!groesse || s->w > zelo::platform::kPictureSideLimit || s->h > zelo::platform::kPictureSideLimit) __builtin_trap();
    SDL_FreeSurface(s);
  }
  return 0;
}
