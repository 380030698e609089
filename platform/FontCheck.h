#pragma once
// The check a font file passes before Dear ImGui bakes the dialogs' font from it. The baker
// (stb_truetype) trusts every offset and count in the file: a font cut short or damaged makes
// it read past the file's end or stop the program on one of its assertions. The check follows
// the baker's own reads for the characters it will bake, each one held to the file, so a font
// that passes bakes and one that does not is passed over. Pure; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelo::platform {

/// A range of code points, both ends included.
struct CodeRange {
  uint32_t first = 0;
  uint32_t last = 0;
};

/// The most bytes a font file may have to be considered at all.
inline constexpr int64_t kFontLimit = int64_t{64} << 20;

/// True when the baker can take every character of `ranges` from `font` (a TrueType file, or
/// the first font of a collection) with each of its reads inside the file, without meeting
/// data it stops the program on, and with composite glyphs nested at most a few levels deep.
/// Fonts with PostScript outlines (no "glyf" table) are refused: the dialogs take TrueType.
bool FontBakesSafely(std::string_view font, std::span<const CodeRange> ranges);

struct FontFile {
  std::string path;
  std::string bytes;  ///< the bytes that were checked; bake from these, not from the file again
};

/// The first of `paths` that is a regular file of at most kFontLimit bytes and passes
/// FontBakesSafely, with its bytes; nullopt when none does.
std::optional<FontFile> FirstSafeFont(const std::vector<std::string>& paths, std::span<const CodeRange> ranges);

}  // namespace zelo::platform
