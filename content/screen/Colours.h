#pragma once
// The colours of Zelo's look that must stay readable: the sound-group colours with the ink of
// the names on them, and the contrast rule that chooses it.

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelo::content {

struct Rgb {
  double r, g, b;
};
inline Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
/// The light ground of pressed controls.
inline constexpr unsigned kLightGround = 0xe8ecf2;

/// Sound-group colours: the tabs of the sound-group panel and the sample blocks share them. Each
/// is dark enough for white names or light enough for dark ones, with the block's relief.
inline const std::vector<unsigned>& GroupColours() {
  static const std::vector<unsigned> c = {0x2563eb, 0xb91c1c, 0x22c55e, 0xeab308, 0x9333ea, 0xbe185d,
                                          0x06b6d4, 0x94a3b8, 0x84cc16, 0xf97316, 0x14b8a6, 0x4f46e5};
  return c;
}

/// Relative luminance of a colour as WCAG 2 defines it.
inline double Luminance(Rgb c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
/// WCAG 2 contrast ratio of two colours, 1 to 21.
inline double ContrastRatio(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline constexpr unsigned kLightInk = 0xffffff, kDarkInk = 0x101010;
/// White or near-black, whichever reads better on `ground`.
inline unsigned ReadableInk(Rgb ground) {
  return ContrastRatio(Hex(kLightInk), ground) >= ContrastRatio(Hex(kDarkInk), ground) ? kLightInk : kDarkInk;
}
inline unsigned GroupNameColour(size_t g) { return ReadableInk(Hex(GroupColours()[g % GroupColours().size()])); }

}  // namespace zelo::content
