#include "platform/FontCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/Files.h"

namespace zelo::platform {
namespace {

/// How deep composite glyphs may nest: the baker follows them by recursion without a limit,
/// and real fonts nest two or three levels.
constexpr int kDeepestComposite = 8;
/// The most outline points one character may expand to through its composites.
constexpr uint64_t kMostPoints = uint64_t{1} << 20;

/// The font's bytes, read big-endian the way the baker reads them. A read outside the bytes
/// gives 0 and marks the font as one the baker would read past.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Has(int64_t at, int64_t count) {
    if (at >= 0 && count >= 0 && at <= Size() && count <= Size() - at) return true;
    failed_ = true;
    return false;
  }
  uint8_t U8(int64_t at) { return Has(at, 1) ? static_cast<uint8_t>(bytes_[static_cast<size_t>(at)]) : uint8_t{0}; }
  uint16_t U16(int64_t at) {
    if (!Has(at, 2)) return 0;
    return static_cast<uint16_t>(U8(at) << 8 | U8(at + 1));
  }
  int16_t S16(int64_t at) { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(int64_t at) {
    if (!Has(at, 4)) return 0;
    return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2);
  }
  bool Tag(int64_t at, const char* tag) {
    if (!Has(at, 4)) return false;
    for (int i = 0; i < 4; ++i)
      if (bytes_[static_cast<size_t>(at + i)] != tag[i]) return false;
    return true;
  }
  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }

 private:
  std::string_view bytes_;
  bool failed_ = false;
};

/// What the baker knows of a font after opening it; the offsets have the baker's own types,
/// so a wild value wraps as it does there.
struct Font {
  int32_t loca = 0, head = 0, glyf = 0, hhea = 0, hmtx = 0;
  int32_t numGlyphs = 0;
  int32_t indexToLocFormat = 0;
  uint32_t indexMap = 0;
};

/// What baking a glyph costs the baker: the outline points it expands to, and how many
/// levels of composites lie below it.
struct GlyphCost {
  uint64_t points = 0;
  int depth = 0;
};

class Check {
 public:
  explicit Check(std::string_view bytes) : r_(bytes) {}

  bool Run(std::span<const CodeRange> ranges) {
    if (!Open()) return false;
    // The font's height scales every glyph: without one the scale is infinite.
    const int ascent = r_.S16(int64_t{f_.hhea} + 4), descent = r_.S16(int64_t{f_.hhea} + 6);
    r_.S16(int64_t{f_.hhea} + 8);
    if (r_.Failed() || ascent - descent <= 0) return false;
    for (const CodeRange& range : ranges) {
      for (uint64_t c = range.first; c <= range.last && c <= 0x10FFFF; ++c) {
        const int glyph = GlyphIndex(static_cast<int32_t>(c));
        if (r_.Failed()) return false;
        if (glyph != 0 && !Baked(glyph)) return false;
      }
    }
    return !r_.Failed();
  }

 private:
  /// The font's start in the file: 0 for a font, the first font's offset in a collection.
  int64_t FontStart() {
    const uint32_t version = r_.U32(0);
    if (r_.Failed()) return -1;
    if (version == 0x31000000u || version == 0x00010000u || r_.Tag(0, "typ1") || r_.Tag(0, "OTTO") || r_.Tag(0, "true"))
      return 0;
    if (!r_.Tag(0, "ttcf")) return -1;
    const uint32_t collection = r_.U32(4);
    if (collection != 0x00010000u && collection != 0x00020000u) return -1;
    if (static_cast<int32_t>(r_.U32(8)) <= 0) return -1;
    // The baker takes the offset as a signed number and refuses a negative one by assertion.
    const int32_t start = static_cast<int32_t>(r_.U32(12));
    return r_.Failed() || start < 0 ? -1 : start;
  }

  /// The first table of the name, as the baker finds it; 0 when there is none.
  uint32_t Table(const char* tag) {
    const int64_t count = r_.U16(start_ + 4);
    for (int64_t i = 0; i < count && !r_.Failed(); ++i) {
      const int64_t entry = start_ + 12 + 16 * i;
      if (r_.Tag(entry, tag)) return r_.U32(entry + 8);
    }
    return 0;
  }

  bool Open() {
    start_ = FontStart();
    if (start_ < 0) return false;
    const uint32_t cmap = Table("cmap");
    f_.loca = static_cast<int32_t>(Table("loca"));
    f_.head = static_cast<int32_t>(Table("head"));
    f_.glyf = static_cast<int32_t>(Table("glyf"));
    f_.hhea = static_cast<int32_t>(Table("hhea"));
    f_.hmtx = static_cast<int32_t>(Table("hmtx"));
    if (r_.Failed() || !cmap || !f_.head || !f_.hhea || !f_.hmtx || !f_.glyf || !f_.loca) return false;
    const uint32_t maxp = Table("maxp");
    f_.numGlyphs = maxp ? r_.U16(int64_t{maxp} + 4) : 0xFFFF;
    // The last encoding the baker understands wins: Unicode, or Windows' Unicode tables.
    const int64_t encodings = r_.U16(int64_t{cmap} + 2);
    for (int64_t i = 0; i < encodings && !r_.Failed(); ++i) {
      const int64_t record = int64_t{cmap} + 4 + 8 * i;
      const uint16_t platformId = r_.U16(record), encoding = r_.U16(record + 2);
      if (platformId == 0 || (platformId == 3 && (encoding == 1 || encoding == 10)))
        f_.indexMap = cmap + r_.U32(record + 4);
    }
    if (r_.Failed() || f_.indexMap == 0) return false;
    f_.indexToLocFormat = r_.U16(int64_t{f_.head} + 50);
    // The baker reads the font's box and units from the head table as well.
    r_.Has(int64_t{f_.head}, 54);
    return !r_.Failed();
  }

  /// The baker's code point lookup; a table kind it does not know stops it by assertion.
  int GlyphIndex(int32_t c) {
    const int64_t map = f_.indexMap;
    const uint16_t format = r_.U16(map);
    if (format == 0) {
      const int32_t bytes = r_.U16(map + 2);
      return c < bytes - 6 ? r_.U8(map + 6 + c) : 0;
    }
    if (format == 6) {
      const uint32_t first = r_.U16(map + 6), count = r_.U16(map + 8);
      const uint32_t u = static_cast<uint32_t>(c);
      return u >= first && u < first + count ? r_.U16(map + 10 + int64_t{c - static_cast<int32_t>(first)} * 2) : 0;
    }
    if (format == 4) return SegmentGlyph(c);
    if (format == 12 || format == 13) {
      const uint32_t groups = r_.U32(map + 12);
      // The baker indexes the groups with a signed number: all of them must lie in the file.
      if (!r_.Has(map + 16, int64_t{groups} * 12)) return 0;
      int64_t low = 0, high = static_cast<int32_t>(groups);
      while (low < high) {
        const int64_t mid = low + ((high - low) >> 1);
        const uint32_t startChar = r_.U32(map + 16 + mid * 12), endChar = r_.U32(map + 16 + mid * 12 + 4);
        const uint32_t u = static_cast<uint32_t>(c);
        if (u < startChar) {
          high = mid;
        } else if (u > endChar) {
          low = mid + 1;
        } else {
          const uint32_t startGlyph = r_.U32(map + 16 + mid * 12 + 8);
          return static_cast<int32_t>(format == 12 ? startGlyph + u - startChar : startGlyph);
        }
      }
      return 0;
    }
    r_.Fail();
    return 0;
  }

  int SegmentGlyph(int32_t c) {
    const int64_t map = f_.indexMap;
    const uint16_t segments = static_cast<uint16_t>(r_.U16(map + 6) >> 1);
    uint16_t searchRange = static_cast<uint16_t>(r_.U16(map + 8) >> 1);
    uint16_t entrySelector = r_.U16(map + 10);
    const uint16_t rangeShift = static_cast<uint16_t>(r_.U16(map + 12) >> 1);
    const uint32_t endCount = f_.indexMap + 14;
    uint32_t search = endCount;
    if (c > 0xFFFF) return 0;
    if (c >= r_.U16(int64_t{search} + rangeShift * 2)) search += rangeShift * 2u;
    search -= 2;
    while (entrySelector && !r_.Failed()) {
      searchRange = static_cast<uint16_t>(searchRange >> 1);
      if (c > r_.U16(int64_t{search} + searchRange * 2)) search += searchRange * 2u;
      --entrySelector;
    }
    search += 2;
    const uint16_t item = static_cast<uint16_t>((search - endCount) >> 1);
    const uint16_t start = r_.U16(map + 14 + segments * 2 + 2 + 2 * item);
    const uint16_t last = r_.U16(int64_t{endCount} + 2 * item);
    if (c < start || c > last) return 0;
    const uint16_t offset = r_.U16(map + 14 + segments * 6 + 2 + 2 * item);
    if (offset == 0)
      return static_cast<uint16_t>(c + r_.S16(map + 14 + segments * 4 + 2 + 2 * item));
    return r_.U16(int64_t{offset} + int64_t{c - start} * 2 + map + 14 + segments * 6 + 2 + 2 * item);
  }

  /// Where a glyph's outline starts, as the baker computes it; -1 for an empty glyph.
  int64_t GlyphOffset(int glyph) {
    if (glyph >= f_.numGlyphs || f_.indexToLocFormat >= 2) return -1;
    uint32_t g1 = 0, g2 = 0;
    if (f_.indexToLocFormat == 0) {
      g1 = static_cast<uint32_t>(f_.glyf) + r_.U16(int64_t{f_.loca} + int64_t{glyph} * 2) * 2u;
      g2 = static_cast<uint32_t>(f_.glyf) + r_.U16(int64_t{f_.loca} + int64_t{glyph} * 2 + 2) * 2u;
    } else {
      g1 = static_cast<uint32_t>(f_.glyf) + r_.U32(int64_t{f_.loca} + int64_t{glyph} * 4);
      g2 = static_cast<uint32_t>(f_.glyf) + r_.U32(int64_t{f_.loca} + int64_t{glyph} * 4 + 4);
    }
    return g1 == g2 ? -1 : static_cast<int32_t>(g1);
  }

  /// A character's glyph as the baker handles it: its advance, its box and its outline.
  bool Baked(int glyph) {
    const int64_t longMetrics = r_.U16(int64_t{f_.hhea} + 34);
    if (glyph < longMetrics) {
      r_.Has(int64_t{f_.hmtx} + 4 * int64_t{glyph}, 4);
    } else {
      r_.Has(int64_t{f_.hmtx} + 4 * (longMetrics - 1), 2);
      r_.Has(int64_t{f_.hmtx} + 4 * longMetrics + 2 * (int64_t{glyph} - longMetrics), 2);
    }
    const int64_t g = GlyphOffset(glyph);
    if (g >= 0) {
      // An upside-down box would hand the packer a rectangle of negative size.
      const int x0 = r_.S16(g + 2), y0 = r_.S16(g + 4), x1 = r_.S16(g + 6), y1 = r_.S16(g + 8);
      if (x0 > x1 || y0 > y1) return false;
    }
    const auto cost = Outline(glyph, 0);
    return !r_.Failed() && cost && cost->points <= kMostPoints;
  }

  /// The points a glyph's outline expands to; nullopt when the baker would read outside the
  /// file, assert, or follow composites in a circle or too deep.
  std::optional<GlyphCost> Outline(int glyph, int depth) {
    if (r_.Failed()) return std::nullopt;
    if (auto known = costs_.find(glyph); known != costs_.end()) {
      if (depth + known->second.depth > kDeepestComposite) return std::nullopt;
      return known->second;
    }
    // A composite that contains itself would never end.
    if (depth > kDeepestComposite || !open_.insert(glyph).second) return std::nullopt;
    auto cost = OutlineOnce(glyph, depth);
    open_.erase(glyph);
    if (cost) costs_[glyph] = *cost;
    return cost;
  }

  std::optional<GlyphCost> OutlineOnce(int glyph, int depth) {
    const int64_t g = GlyphOffset(glyph);
    if (g < 0) return GlyphCost{};
    const int contours = r_.S16(g);
    if (contours == 0) return GlyphCost{};
    if (contours > 0) return SimpleOutline(g, contours);
    GlyphCost total;
    int64_t at = g + 10;
    for (bool more = true; more;) {
      const uint16_t flags = r_.U16(at);
      const int component = r_.U16(at + 2);
      at += 4;
      // Components placed by matching points stop the baker.
      if (!(flags & 2)) return std::nullopt;
      at += (flags & 1) ? 4 : 2;
      if (flags & 8) at += 2;
      else if (flags & 64) at += 4;
      else if (flags & 128) at += 8;
      if (!r_.Has(g + 10, at - (g + 10))) return std::nullopt;
      auto part = Outline(component, depth + 1);
      if (!part) return std::nullopt;
      total.points = std::min(total.points + part->points, kMostPoints + 1);
      total.depth = std::max(total.depth, part->depth + 1);
      more = (flags & 32) != 0;
    }
    return total;
  }

  std::optional<GlyphCost> SimpleOutline(int64_t g, int contours) {
    const int64_t ends = g + 10;
    if (!r_.Has(ends, 2 * int64_t{contours} + 2)) return std::nullopt;
    const int64_t instructions = r_.U16(ends + 2 * int64_t{contours});
    const int64_t points = int64_t{1} + r_.U16(ends + 2 * int64_t{contours} - 2);
    int64_t at = ends + 2 * int64_t{contours} + 2 + instructions;
    std::vector<uint8_t> flags(static_cast<size_t>(points));
    uint8_t flag = 0, repeat = 0;
    for (uint8_t& f : flags) {
      if (repeat == 0) {
        flag = r_.U8(at++);
        if (flag & 8) repeat = r_.U8(at++);
      } else {
        --repeat;
      }
      f = flag;
    }
    int64_t coordinates = 0;
    for (uint8_t f : flags) {
      coordinates += (f & 2) ? 1 : (f & 16) ? 0 : 2;
      coordinates += (f & 4) ? 1 : (f & 32) ? 0 : 2;
    }
    if (r_.Failed() || !r_.Has(at, coordinates)) return std::nullopt;
    // The baker's walk over the contours: a contour that starts on an off-curve point looks
    // at the point after it, which the last point of the outline does not have.
    int64_t nextStart = 0;
    for (int64_t i = 0, j = 0; i < points; ++i) {
      if (i != nextStart) continue;
      if (!(flags[static_cast<size_t>(i)] & 1)) {
        if (i + 1 >= points) return std::nullopt;
        if (flags[static_cast<size_t>(i + 1)] & 1) ++i;
      }
      if (j >= contours) return std::nullopt;
      nextStart = int64_t{1} + r_.U16(ends + 2 * j);
      ++j;
    }
    return GlyphCost{static_cast<uint64_t>(points + 2 * int64_t{contours}), 0};
  }

  Reader r_;
  Font f_;
  int64_t start_ = 0;
  std::map<int, GlyphCost> costs_;
  std::set<int> open_;
};

}  // namespace

bool FontBakesSafely(std::string_view font, std::span<const CodeRange> ranges) {
  // The baker takes the file's size as a signed number of bytes.
  if (font.size() > static_cast<size_t>(kFontLimit)) return false;
  return Check(font).Run(ranges);
}

std::optional<FontFile> FirstSafeFont(const std::vector<std::string>& paths, std::span<const CodeRange> ranges) {
  for (const std::string& path : paths) {
    auto bytes = ReadWholeFile(path, kFontLimit);
    if (bytes && FontBakesSafely(*bytes, ranges)) return FontFile{path, std::move(*bytes)};
  }
  return std::nullopt;
}

}  // namespace zelo::platform
