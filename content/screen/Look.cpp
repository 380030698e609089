// Zelo's look (see Look.h).
#include "content/screen/Look.h"

#include <cstdint>
#include <cstdio>

namespace zelo::content {

namespace {
// kWhite is Colours.h's kLightGround. Buttons, tabs, lights and the keyboard all mix toward it, so
// pressed controls share one light tint.
const Rgb kBg = Hex(0x121419), kBar = Hex(0x1d2027), kBarLow = Hex(0x16181d), kStrip = Hex(0x181b21),
          kFloor = Hex(0x15171c), kPanel = Hex(0x1c1f26), kLine = Hex(0x2b303a), kWell = Hex(0x0c0e12),
          kBtnTop = Hex(0x30353f), kBtnLow = Hex(0x24282f), kBtnEdge = Hex(0x41475430 >> 8), kInk = Hex(0xc9ced8),
          kDim = Hex(0x7d8491), kAmber = Hex(0xf5a623), kGreen = Hex(0x3ddc84), kRed = Hex(0xff5252),
          kTeal = Hex(0x2ec4b6), kWhite = Hex(kLightGround), kDark = Hex(0x111318);
// The pattern colours are indexed with `& 3`, so any pattern number picks one of the four; pattern
// 5 gives the second.
const unsigned kPatternColours[] = {0xf5a623, 0x2ec4b6, 0xb388ff, 0xff6e9c};
}  // namespace

// Only a closed path is built, four quarter arcs running clockwise from the top-right corner, and
// the caller fills or strokes it. The radius is cut to half the smaller side, so a 10 x 30 box
// asked for radius 8 gets 5 and fully round ends. The new sub-path keeps the shape from joining an
// earlier current point.
void Painter::RoundRect(double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

// Only the vertical coordinates of the gradient vary, so it runs from y to y + h whatever x is.
// The pattern is released once the fill has used it.
void Painter::VGradient(double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr_, g);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
  cairo_pattern_destroy(g);
}

void Painter::Text(const std::string& text, double x, double y, double w, double h, Rgb c, double sizePx, bool bold,
                   int align, bool wrap) {
  // Nothing is drawn for empty text or for a box with no width or height.
  if (text.empty() || w <= 0 || h <= 0) return;
  PangoLayout* lay = pango_cairo_create_layout(cr_);
  cairo_font_options_t* fo = cairo_font_options_create();
  // With metrics hinting off, measured sizes are not rounded to whole pixels as the size steps
  // down.
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(lay), fo);
  cairo_font_options_destroy(fo);
  // Sizes below 6 pixels are raised to 6.
  double size = std::max(sizePx, 6.0);
  for (;;) {
    PangoFontDescription* fd = pango_font_description_from_string(bold ? "DejaVu Sans Bold" : "DejaVu Sans");
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(lay, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(lay, text.c_str(), -1);
    if (wrap) pango_layout_set_width(lay, static_cast<int>(w * PANGO_SCALE));
    pango_layout_set_alignment(lay, align == 0 ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    int tw, th;
    pango_layout_get_pixel_size(lay, &tw, &th);
    // The size drops by half a pixel until the text fits or reaches 6 pixels, where it is drawn
    // even if too big. For example, 12-pixel text 80 wide in a 70-wide box tries 11.5, then 11,
    // and so on. Wrapped text has its width set to the box, so only its height can force a smaller
    // size, and up to two pixels of extra height are accepted.
    if ((tw <= w && th <= h + 2) || size <= 6.0) {
      // align 0 centres horizontally and any other value sets the text at x. Wrapped text starts
      // at x and Pango aligns it within the width. Vertically the text is always centred.
      double tx = wrap ? x : (align == 0 ? x + (w - tw) / 2.0 : x);
      double ty = y + (h - th) / 2.0;
      cairo_save(cr_);
      // A line up to two pixels taller than its place is kept whole: only the sides clip.
      const double oben = std::min(y, std::round(ty)), unten = std::max(y + h, std::round(ty) + th);
      cairo_rectangle(cr_, x, oben, w, unten - oben);
      cairo_clip(cr_);
      Set(c);
      // Whole-pixel origins keep the glyphs on the pixel grid.
      cairo_move_to(cr_, std::round(tx), std::round(ty));
      pango_cairo_show_layout(cr_, lay);
      cairo_restore(cr_);
      break;
    }
    size -= 0.5;
  }
  g_object_unref(lay);
}

void Painter::Background(int w, int h) { Fill(0, 0, w, h, kBg); }

// Unknown styles draw nothing. A bar fades from kBar to kBarLow with a dark bottom line, and a
// floor has a dark top line.
void Painter::Frame(const std::string& style, Rechteck r) {
  if (style == "bar") {
    VGradient(r.X, r.Y, r.B, r.H, kBar, kBarLow);
    Fill(r.X, r.Y + r.H - 1, r.B, 1, Hex(0x0a0b0e));
  } else if (style == "strip") {
    Fill(r.X, r.Y, r.B, r.H, kStrip);
  } else if (style == "floor") {
    Fill(r.X, r.Y, r.B, r.H, kFloor);
    Fill(r.X, r.Y, r.B, 1, Hex(0x0a0b0e));
  } else if (style == "panel" || style == "section" || style == "group") {
    Rgb fill = style == "panel" ? kPanel : style == "section" ? Hex(0x171a20) : Hex(0x1e222a);
    // The half-pixel inset and 1-pixel shrink put the 1-pixel border on pixel centres inside the
    // rectangle. The fill is preserved so the same path can then be stroked.
    RoundRect(r.X + 0.5, r.Y + 0.5, r.B - 1, r.H - 1, Px(8));
    Set(fill);
    cairo_fill_preserve(cr_);
    Set(kLine);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
  }
}

void Painter::Caption(const std::string& style, Rechteck r, const std::string& text) {
  // Titles are left-aligned (align 1), small and caption text is centred, and notes are
  // left-aligned and wrapped. Any other style draws nothing.
  if (style == "title") Text(text, r.X, r.Y, r.B, r.H, kWhite, Px(18), true, 1);
  else if (style == "small") Text(text, r.X, r.Y, r.B, r.H, kDim, Px(10), true, 0);
  else if (style == "caption") Text(text, r.X, r.Y, r.B, r.H, kDim, Px(11), true, 0);
  // Hints keep capitals at least 9 pixels high on every layout down to 800 x 600.
  else if (style == "note") Text(text, r.X, r.Y, r.B, r.H, kDim, std::max(Px(12), kLeastHintPx), false, 1, true);
}

// Any value other than the four named colours or "pattern", including a missing one, gives amber.
Rgb Painter::Accent(const LayoutElement& e) const {
  std::string c = e.Get("colour");
  if (c == "green") return kGreen;
  if (c == "red") return kRed;
  if (c == "teal") return kTeal;
  if (c == "white") return kWhite;
  if (c == "pattern") return Hex(kPatternColours[e.GetInt("pattern", 0) & 3]);
  return kAmber;
}

void Painter::Icon(const std::string& icon, double cx, double cy, double d, Rgb c) {
  Set(c);
  // d is the icon's size and h is half of it. Lines are d/7 thick but never under 1 pixel. An
  // unknown icon name only sets the colour and pen.
  cairo_set_line_width(cr_, std::max(1.0, d / 7));
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  double h = d / 2;
  auto tri = [&](double x, double dir, double size) {  // a triangle pointing right (dir 1) or left (-1)
    // The triangle's tip lies 0.55 size ahead of x and its base 0.45 behind, and it is 1.1 size
    // tall.
    cairo_move_to(cr_, x - dir * size * 0.45, cy - size * 0.55);
    cairo_line_to(cr_, x + dir * size * 0.55, cy);
    cairo_line_to(cr_, x - dir * size * 0.45, cy + size * 0.55);
    cairo_close_path(cr_);
    cairo_fill(cr_);
  };
  if (icon == "play") tri(cx, 1, d);
  else if (icon == "stop") { cairo_rectangle(cr_, cx - h * 0.8, cy - h * 0.8, d * 0.8, d * 0.8); cairo_fill(cr_); }
  else if (icon == "record") { cairo_arc(cr_, cx, cy, h * 0.85, 0, 2 * M_PI); cairo_fill(cr_); }
  else if (icon == "left") tri(cx, -1, d * 0.8);
  else if (icon == "right") tri(cx, 1, d * 0.8);
  else if (icon == "up" || icon == "down") {
    double dir = icon == "up" ? -1 : 1;
    cairo_move_to(cr_, cx - h * 0.7, cy - dir * h * 0.4);
    cairo_line_to(cr_, cx + h * 0.7, cy - dir * h * 0.4);
    cairo_line_to(cr_, cx, cy + dir * h * 0.5);
    cairo_close_path(cr_);
    cairo_fill(cr_);
  } else if (icon == "tostart" || icon == "toend") {
    double dir = icon == "toend" ? 1 : -1;
    // Two triangles point toward the chosen side with a bar beyond their tips, and dir -1 mirrors
    // the whole icon for tostart.
    tri(cx - dir * d * 0.15, dir, d * 0.6);
    tri(cx + dir * d * 0.25, dir, d * 0.6);
    cairo_rectangle(cr_, cx + dir * d * 0.55 - d * 0.05, cy - d * 0.33, d * 0.1, d * 0.66);
    cairo_fill(cr_);
  } else if (icon == "loop") {
    cairo_arc(cr_, cx, cy, h * 0.7, M_PI * 0.15, M_PI * 1.85);
    cairo_stroke(cr_);
    cairo_move_to(cr_, cx + h * 0.9, cy - h * 0.05);
    cairo_line_to(cr_, cx + h * 0.45, cy - h * 0.55);
    cairo_line_to(cr_, cx + h * 0.3, cy + h * 0.05);
    cairo_close_path(cr_);
    cairo_fill(cr_);
  } else if (icon == "help") {
    // The help icon is a bold question mark set by Text in the icon's square.
    Text("?", cx - h, cy - h, d, d, c, d * 0.95, true);
  } else if (icon == "minimise") {
    cairo_move_to(cr_, cx - h * 0.6, cy + h * 0.4);
    cairo_line_to(cr_, cx + h * 0.6, cy + h * 0.4);
    cairo_stroke(cr_);
  } else if (icon == "quit") {
    cairo_arc(cr_, cx, cy + h * 0.08, h * 0.62, -M_PI * 0.28, M_PI * 1.28);
    cairo_stroke(cr_);
    cairo_move_to(cr_, cx, cy - h * 0.75);
    cairo_line_to(cr_, cx, cy - h * 0.05);
    cairo_stroke(cr_);
  } else if (icon == "close") {
    cairo_move_to(cr_, cx - h * 0.5, cy - h * 0.5);
    cairo_line_to(cr_, cx + h * 0.5, cy + h * 0.5);
    cairo_move_to(cr_, cx + h * 0.5, cy - h * 0.5);
    cairo_line_to(cr_, cx - h * 0.5, cy + h * 0.5);
    cairo_stroke(cr_);
  } else if (icon == "disk") {
    RoundRect(cx - h * 0.75, cy - h * 0.75, d * 0.75, d * 0.75, d * 0.08);
    cairo_stroke(cr_);
    cairo_rectangle(cr_, cx - h * 0.35, cy - h * 0.75, h * 0.7, h * 0.5);
    cairo_fill(cr_);
  } else if (icon == "new") {
    cairo_move_to(cr_, cx - h * 0.6, cy);
    cairo_line_to(cr_, cx + h * 0.6, cy);
    cairo_move_to(cr_, cx, cy - h * 0.6);
    cairo_line_to(cr_, cx, cy + h * 0.6);
    cairo_stroke(cr_);
  } else if (icon == "save") {
    cairo_move_to(cr_, cx, cy - h * 0.7);
    cairo_line_to(cr_, cx, cy + h * 0.3);
    cairo_stroke(cr_);
    cairo_move_to(cr_, cx - h * 0.45, cy - h * 0.1);
    cairo_line_to(cr_, cx, cy + h * 0.35);
    cairo_line_to(cr_, cx + h * 0.45, cy - h * 0.1);
    cairo_stroke(cr_);
    cairo_move_to(cr_, cx - h * 0.7, cy + h * 0.7);
    cairo_line_to(cr_, cx + h * 0.7, cy + h * 0.7);
    cairo_stroke(cr_);
  } else if (icon == "eraser") {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, -M_PI / 4);
    RoundRect(-h * 0.8, -h * 0.4, d * 0.8, d * 0.4, d * 0.06);
    cairo_stroke(cr_);
    cairo_rectangle(cr_, -h * 0.8, -h * 0.4, h * 0.6, d * 0.4);
    cairo_fill(cr_);
    cairo_restore(cr_);
  } else if (icon == "trash") {
    cairo_rectangle(cr_, cx - h * 0.5, cy - h * 0.4, h, h * 1.1);
    cairo_stroke(cr_);
    cairo_move_to(cr_, cx - h * 0.7, cy - h * 0.55);
    cairo_line_to(cr_, cx + h * 0.7, cy - h * 0.55);
    cairo_stroke(cr_);
  } else if (icon == "synth") {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if ((i + j) % 2 == 0) {
          cairo_rectangle(cr_, cx - h * 0.7 + i * h * 0.5, cy - h * 0.7 + j * h * 0.5, h * 0.38, h * 0.38);
          cairo_fill(cr_);
        }
  } else if (icon == "effects") {
    cairo_move_to(cr_, cx - h * 0.8, cy);
    for (int i = 0; i <= 16; ++i) cairo_line_to(cr_, cx - h * 0.8 + i * h * 0.1, cy - std::sin(i * 0.8) * h * 0.45);
    cairo_stroke(cr_);
  } else if (icon == "stretch") {
    cairo_move_to(cr_, cx - h * 0.8, cy);
    cairo_line_to(cr_, cx + h * 0.8, cy);
    cairo_stroke(cr_);
    tri(cx - h * 0.65, -1, h * 0.7);
    tri(cx + h * 0.65, 1, h * 0.7);
  } else if (icon == "mixer") {
    for (int i = 0; i < 3; ++i) {
      double x = cx - h * 0.55 + i * h * 0.55;
      cairo_move_to(cr_, x, cy - h * 0.7);
      cairo_line_to(cr_, x, cy + h * 0.7);
      cairo_stroke(cr_);
      cairo_rectangle(cr_, x - h * 0.2, cy + (i - 1) * h * 0.35 - h * 0.12, h * 0.4, h * 0.24);
      cairo_fill(cr_);
    }
  } else if (icon == "metronome") {
    cairo_move_to(cr_, cx - h * 0.5, cy + h * 0.7);
    cairo_line_to(cr_, cx - h * 0.2, cy - h * 0.7);
    cairo_line_to(cr_, cx + h * 0.2, cy - h * 0.7);
    cairo_line_to(cr_, cx + h * 0.5, cy + h * 0.7);
    cairo_close_path(cr_);
    cairo_stroke(cr_);
    cairo_move_to(cr_, cx, cy + h * 0.4);
    cairo_line_to(cr_, cx + h * 0.5, cy - h * 0.5);
    cairo_stroke(cr_);
  }
}

void Painter::Button(Rechteck r, Zustand z, Rgb accent, const std::string& icon, const std::string& text,
                     double radius) {
  // A normal button gets a grey gradient and a fixed border, and play, record and stop are inked
  // halfway toward the accent. In other states, Aktiv fills with the accent and the rest with the
  // accent lightened 35%. The ink turns kDark, and the border is white only for Druck.
  double x = r.X + 0.5, y = r.Y + 0.5, w = r.B - 1, h = r.H - 1;
  Rgb ink = kInk;
  RoundRect(x, y, w, h, radius);
  if (z == Zustand::Normal) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, kBtnTop.r, kBtnTop.g, kBtnTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, kBtnLow.r, kBtnLow.g, kBtnLow.b);
    cairo_set_source(cr_, g);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(g);
    Set(Hex(0x3f4552));
    if (icon == "play" || icon == "record" || icon == "stop") ink = Mix(kInk, accent, 0.5);
  } else {
    Rgb fill = z == Zustand::Aktiv ? accent : Mix(accent, kWhite, 0.35);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    Rgb top = Mix(fill, kWhite, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, fill.r, fill.g, fill.b);
    cairo_set_source(cr_, g);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(g);
    Set(z == Zustand::Druck ? kWhite : Mix(accent, kWhite, 0.5));
    ink = kDark;
  }
  cairo_set_line_width(cr_, 1);
  // The stroke draws the path kept by the fill, in the border colour the branch chose.
  cairo_stroke(cr_);
  double m = std::min(w, h);
  // With both icon and text, a box taller than 0.45 of its width stacks the icon over the text (60
  // x 40: 40 > 27). Otherwise the icon sits in an h-wide square at the left and the text fills the
  // rest (120 x 30: 30 < 54). An icon alone is centred at half the smaller side, and text alone
  // fills the box.
  if (!icon.empty() && !text.empty() && h > w * 0.45) {
    double d = m * 0.36;
    Icon(icon, x + w / 2, y + h * 0.33, d, ink);
    Text(text, x + 2, y + h * 0.55, w - 4, h * 0.42, ink, Px(11), true);
  } else if (!icon.empty() && !text.empty()) {
    double d = h * 0.5;
    Icon(icon, x + h * 0.55, y + h / 2, d, ink);
    Text(text, x + h, y, w - h - 2, h, ink, Px(12), true);
  } else if (!icon.empty()) {
    Icon(icon, x + w / 2, y + h / 2, m * 0.5, ink);
  } else {
    Text(text, x + 2, y, w - 4, h, ink, Px(12), true);
  }
}

void Painter::Fader(Rechteck r) {
  // A fader is vertical when it is at least as tall as wide. A vertical one gets eleven tick lines
  // between 9-pixel margins, with the ends and middle brighter, behind a groove at least 2 pixels
  // thick.
  bool vertical = r.H >= r.B;
  Set(kWell);
  double t = std::max(2.0, Px(4));
  if (vertical) {
    for (int i = 0; i <= 10; ++i) {
      double y = r.Y + Px(9) + (r.H - Px(18)) * i / 10.0;
      Fill(r.X + 1, std::round(y), r.B - 2, 1, i == 0 || i == 10 || i == 5 ? Hex(0x3a404c) : Hex(0x272b33));
    }
    RoundRect(r.X + (r.B - t) / 2, r.Y + 1, t, r.H - 2, t / 2);
  } else {
    RoundRect(r.X + 1, r.Y + (r.H - t) / 2, r.B - 2, t, t / 2);
  }
  Set(kWell);
  cairo_fill_preserve(cr_);
  Set(Hex(0x363b46));
  cairo_set_line_width(cr_, 1);
  cairo_stroke(cr_);
}

void Painter::Tracks(Rechteck r, bool onlyLast) {
  int ppb = s.PixelProTakt(), pitch = s.Spurabstand(), th = s.Spurhoehe();
  // Rows 0 to 16 are drawn, or only row 16 when onlyLast is set. Each row is 22 bars wide with
  // bars ppb pixels apart, and rows are pitch apart and th tall. Row 16 has its own tint, and a
  // full drawing adds a line in the gap above it.
  for (int row = onlyLast ? 16 : 0; row <= 16; ++row) {
    int y = r.Y + row * pitch;
    Rgb c = row == 16 ? Hex(0x1f1a26) : (row % 2 ? Hex(0x1a1d23) : Hex(0x1d2027));
    Fill(r.X, y, 22 * ppb, th, c);
    for (int bar = 1; bar < 22; ++bar) Fill(r.X + bar * ppb, y, 1, th, Hex(0x2a2e37));
    if (row == 16 && !onlyLast) Fill(r.X, y - (pitch - th), 22 * ppb, 1, Hex(0x3a2f4a));
  }
}

void Painter::Ruler(Rechteck r) {
  Fill(r.X, r.Y, r.B, r.H, Hex(0x20242c));
  int ppb = s.PixelProTakt();
  // Each of the 22 bars gets a full-height line and a half-bar tick in the lower third.
  for (int bar = 0; bar < 22; ++bar) {
    Fill(r.X + bar * ppb, r.Y, 1, r.H, Hex(0x4a5160));
    Fill(r.X + bar * ppb + ppb / 2, r.Y + r.H * 2 / 3, 1, r.H / 3 + 1, Hex(0x353a45));
  }
  Fill(r.X, r.Y + r.H - 1, r.B, 1, Hex(0x0a0b0e));
}

void Painter::Keyboard(Rechteck r, Zustand z) {
  // The key geometry of the keyboard widget at this layout's scale.
  double F = s.Skalierung;
  // A, N and B are the advances after a wide white key, a narrow white key and a black key, and W
  // is the drawn width of every white key. Scale 40 uses different offsets for the black key's
  // size.
  double A = 46 * F / 40, N = 32 * F / 40, B = 28 * F / 40;
  double bw = F == 40 ? (28 * F - 16) / 40 : (28 * F - 1) / 40;
  double bh = F == 40 ? (117 * F - 22) / 40 : (117 * F - 5) / 40;
  double uh = 117 * F / 40, W = (60 * F - 1) / 40, lh = 75 * F / 40;
  auto rd = [](double v) { return std::nearbyint(v); };
  // Of the 26 keys, 10 are black and 16 white, and five of the whites are narrow.
  const bool black[26] = {0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0};
  const bool narrow[26] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
  Rgb white = z == Zustand::Normal ? Hex(0xe9e6df) : Mix(kAmber, kWhite, 0.45);
  Rgb ebony = z == Zustand::Normal ? Hex(0x1b1d22) : Mix(kAmber, kDark, 0.25);
  Fill(r.X, r.Y, r.B, r.H, Hex(0x0b0c0f));
  int a = 0, n = 0, b = 0;
  // The first pass draws only the white keys, side by side W apart, so the second pass can paint
  // the black keys over them.
  for (int key = 0; key < 26; ++key) {
    if (black[key]) {
      ++b;
      continue;
    }
    double lx = rd((a + n) * W);
    Fill(r.X + lx + 1, r.Y, rd(W) - 1, rd(uh) + rd(lh) - 1, white);
    // Key 12 carries the dot that marks it, the key the manual says plays the sound unchanged.
    if (key == 12) {
      Set(z == Zustand::Normal ? kAmber : kDark);
      cairo_arc(cr_, r.X + lx + rd(W) / 2.0, r.Y + rd(uh) + rd(lh) * 0.7, std::max(1.5, Px(4)), 0, 2 * M_PI);
      cairo_fill(cr_);
    }
    if (narrow[key]) ++n; else ++a;
  }
  a = n = b = 0;
  for (int key = 0; key < 26; ++key) {
    if (black[key]) {
      // A black key's x adds up the advances of every key before it. Key 1 follows one wide white
      // key, so it starts at A.
      double x = rd(a * A + n * N + b * B);
      // Black keys start 2 pixels above the top so their upper rounding falls outside, and each
      // gets a lighter sheen line.
      RoundRect(r.X + x, r.Y - 2, rd(bw), rd(bh) + 2, Px(3));
      Set(ebony);
      cairo_fill(cr_);
      Fill(r.X + x + 2, r.Y, std::max(1.0, rd(bw) - 4), std::max(1.0, Px(3)), Mix(ebony, kWhite, 0.12));
      ++b;
    } else if (narrow[key]) {
      ++n;
    } else {
      ++a;
    }
  }
}

void Painter::LedGrid(const Layout& l, Zustand z) {
  // The grid has eighteen rows of sixteen lights. Elements 742 onward give both each row's
  // vertical place and each column's horizontal place, so elements 742 to 759 must exist. Row
  // numbers 1 to 18 sit 34 pixels left of the first column, and every fourth column is a shade
  // lighter when off.
  for (int row = 0; row < 18; ++row) {
    Rechteck ry = LayoutRect(*l.Element(742 + row), s);
    Text(std::to_string(row + 1), LayoutRect(*l.Element(742), s).X - Px(34), ry.Y, Px(28), ry.H, kDim, Px(10), true,
         0);
    for (int col = 0; col < 16; ++col) {
      Rechteck rx = LayoutRect(*l.Element(742 + col), s);
      double x = rx.X, y = ry.Y, w = rx.B, h = ry.H;
      RoundRect(x + 0.5, y + 0.5, w - 1, h - 1, Px(4));
      if (z == Zustand::Normal) {
        Set(col % 4 == 0 ? Hex(0x2c313b) : Hex(0x252931));
        cairo_fill_preserve(cr_);
        Set(Hex(0x353b46));
      } else {
        Set(Mix(kAmber, kWhite, 0.15));
        cairo_fill_preserve(cr_);
        Set(Mix(kAmber, kWhite, 0.6));
      }
      cairo_set_line_width(cr_, 1);
      cairo_stroke(cr_);
    }
  }
}

void Painter::Wordmark(double x, double y, double w, double h, Rgb c) {
  Text("ZELO", x, y, w, h, c, h * 0.8, true);
}

void Painter::Element(const Layout& l, const LayoutElement& e, Rechteck r, Zustand z) {
  // The drawing is chosen by the element's "look", and an unknown look draws nothing.
  std::string look = e.Get("look");
  Rgb accent = Accent(e);
  double radius = Px(5);
  if (look == "button") {
    Button(r, z, accent, e.Get("icon"), e.Get("text"), radius);
  } else if (look == "switch") {
    Button(r, z, accent, "", e.Get("text"), Px(3));
  } else if (look == "recsel") {
    double cx = r.X + r.B / 2.0, cy = r.Y + r.H / 2.0, rad = std::min(r.B, r.H) / 2.0 - 1;
    cairo_arc(cr_, cx, cy, rad, 0, 2 * M_PI);
    Set(Hex(0x22262d));
    cairo_fill_preserve(cr_);
    Set(Hex(0x444b57));
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    cairo_arc(cr_, cx, cy, rad * 0.5, 0, 2 * M_PI);
    Set(z == Zustand::Normal ? Hex(0x5a2a2e) : z == Zustand::Aktiv ? kRed : Mix(kRed, kWhite, 0.4));
    cairo_fill(cr_);
  } else if (look == "tab") {
    // Group numbers wrap modulo the twelve group colours. An unlit tab is dark with a colour strip
    // along the bottom. In any other state it is filled with the colour, and its name takes
    // whichever ink ReadableInk finds more readable on that fill.
    Rgb gc = Hex(GroupColours()[static_cast<size_t>(e.GetInt("group", 0)) % 12]);
    RoundRect(r.X + 0.5, r.Y + 0.5, r.B - 1, r.H - 1, Px(4));
    if (z == Zustand::Normal) {
      Set(Hex(0x262a32));
      cairo_fill(cr_);
      Fill(r.X + 1, r.Y + r.H - std::max(2.0, Px(3)), r.B - 2, std::max(2.0, Px(3)), gc);
      Text(e.Get("text"), r.X + 2, r.Y, r.B - 4, r.H - Px(2), kInk, Px(11), true);
    } else {
      const Rgb fill = z == Zustand::Aktiv ? gc : Mix(gc, kWhite, 0.35);
      Set(fill);
      cairo_fill(cr_);
      Text(e.Get("text"), r.X + 2, r.Y, r.B - 4, r.H, Hex(ReadableInk(fill)), Px(11), true);
    }
  } else if (look == "fader") {
    Fader(r);
  } else if (look == "quick") {
    RoundRect(r.X + 0.5, r.Y + 0.5, r.B - 1, r.H - 1, Px(6));
    Set(Hex(0x2a2f38));
    cairo_fill_preserve(cr_);
    Set(kAmber);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    Icon("up", r.X + r.B / 2.0, r.Y + r.H * 0.3, r.H * 0.35, kAmber);
    Icon("down", r.X + r.B / 2.0, r.Y + r.H * 0.7, r.H * 0.35, kAmber);
  } else if (look == "display" || look == "meter" || look == "list") {
    RoundRect(r.X + 0.5, r.Y + 0.5, r.B - 1, r.H - 1, look == "list" ? Px(6) : Px(4));
    Set(look == "display" ? Hex(0x0b100e) : kWell);
    cairo_fill_preserve(cr_);
    Set(Hex(0x2e333d));
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
  } else if (look == "ruler") {
    Ruler(r);
  } else if (look == "tracks" || look == "row16") {
    Tracks(r, look == "row16");
    // The row16 look labels only the synth row, left of the area. The full look numbers rows 1 to
    // 16 and marks the seventeenth row with X.
    if (look == "row16")
      Text("SYNTH TRACK", 0, r.Y + 16 * s.Spurabstand(), r.X - 4, s.Spurhoehe(), kDim, Px(10), true);
    else
      for (int row = 0; row < 17; ++row)
        Text(row == 16 ? "X" : std::to_string(row + 1), Px(36), r.Y + row * s.Spurabstand(), Px(26), s.Spurhoehe(),
             kInk, Px(12), true);
  } else if (look == "keyboard") {
    Keyboard(r, z);
  } else if (look == "ledgrid") {
    LedGrid(l, z);
  } else if (look == "steplight" || look == "patbar") {
    Rgb lit = look == "patbar" ? Hex(kPatternColours[e.GetInt("pattern", 0) & 3]) : accent;
    Fill(r.X, r.Y, r.B, r.H, z == Zustand::Normal ? Hex(0x2a2f38) : lit);
  } else if (look == "lamp") {
    cairo_arc(cr_, r.X + r.B / 2.0, r.Y + r.H / 2.0, std::min(r.B, r.H) / 2.0 - 1, 0, 2 * M_PI);
    Set(z == Zustand::Normal ? Hex(0x3a2224) : kRed);
    cairo_fill(cr_);
  } else if (look == "patname") {
    RoundRect(r.X + 0.5, r.Y + 0.5, r.B - 1, r.H - 1, Px(4));
    Set(Hex(0x0b100e));
    cairo_fill(cr_);
    if (z != Zustand::Normal)
      Text(e.Get("text"), r.X, r.Y, r.B, r.H, Hex(kPatternColours[e.GetInt("pattern", 0) & 3]), Px(14), true);
  } else if (look == "logo") {
    Rgb c = z == Zustand::Normal ? kAmber : kWhite;
    Wordmark(r.X, r.Y, r.B, r.H, c);
  } else if (look == "wordmark") {
    Rgb c = z == Zustand::Normal ? kAmber : z == Zustand::Aktiv ? kWhite : kBg;
    Wordmark(r.X, r.Y, r.B, r.H, c);
  } else if (look == "claim") {
    Rgb c = z == Zustand::Normal ? kInk : z == Zustand::Aktiv ? kWhite : kBg;
    Text(e.Get("text"), r.X, r.Y, r.B, r.H, c, Px(20), false);
  } else if (look == "splashline") {
    Fill(r.X, r.Y, r.B, r.H, z == Zustand::Normal ? kAmber : z == Zustand::Aktiv ? kWhite : kBg);
  } else if (look == "wave") {
    // The wave and the glow draw nothing in the Druck state.
    if (z == Zustand::Druck) return;
    Set(z == Zustand::Normal ? kTeal : kWhite);
    cairo_set_line_width(cr_, std::max(1.0, Px(3)));
    int bars = 64;
    for (int i = 0; i < bars; ++i) {
      double x = r.X + (i + 0.5) * r.B / bars;
      // Bar heights come from fixed sines and range from a quarter to all of the half-height, so
      // every run paints the same wave.
      double a = (0.25 + 0.75 * std::fabs(std::sin(i * 0.37) * std::cos(i * 0.11))) * r.H / 2;
      cairo_move_to(cr_, x, r.Y + r.H / 2.0 - a);
      cairo_line_to(cr_, x, r.Y + r.H / 2.0 + a);
    }
    cairo_stroke(cr_);
  } else if (look == "introglow") {
    if (z == Zustand::Druck) return;
    cairo_pattern_t* g = cairo_pattern_create_radial(r.X + r.B / 2.0, r.Y + r.H / 2.0, 0, r.X + r.B / 2.0,
                                                     r.Y + r.H / 2.0, r.B / 2.0);
    Rgb c = z == Zustand::Normal ? Hex(0x3a2a10) : Hex(0x6a4a18);
    cairo_pattern_add_color_stop_rgb(g, 0, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, kBg.r, kBg.g, kBg.b);
    cairo_set_source(cr_, g);
    cairo_rectangle(cr_, r.X, r.Y, r.B, r.H);
    cairo_fill(cr_);
    cairo_pattern_destroy(g);
  }
}

void Painter::Knob(const std::string& stem, int w, int h) {
  // The zelo64 knob has an amber face with a dark grip, and any other knob a light face with an
  // amber grip. The grip runs across when the knob is no taller than wide, and down its middle
  // otherwise.
  Rgb face = stem == "zelo64" ? kAmber : Hex(0xd7dbe2);
  VGradient(0, 0, w, h, Mix(face, kWhite, 0.3), Mix(face, kDark, 0.25));
  Set(Hex(0x0b0c0f));
  cairo_set_line_width(cr_, 1);
  cairo_rectangle(cr_, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(cr_);
  // The grip line across the knob's middle marks its value.
  if (h <= w) Fill(1, h / 2, w - 2, 1, stem == "zelo64" ? kDark : kAmber);
  else Fill(w / 2, 1, 1, h - 2, kAmber);
}

void Painter::QuickFader(int w, int h) {
  Fill(0, 0, w, h, Hex(0x1d2027));
  Set(kAmber);
  cairo_set_line_width(cr_, 1);
  cairo_rectangle(cr_, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(cr_);
  double t = std::max(2.0, Px(4));
  RoundRect((w - t) / 2, Px(8), t, h - Px(16), t / 2);
  Set(kWell);
  cairo_fill(cr_);
  // Nine ticks run down the left side between 14-pixel margins.
  for (int i = 0; i <= 8; ++i) Fill(Px(4), std::round(Px(14) + (h - Px(28)) * i / 8.0), Px(6), 1, kDim);
}

void Painter::StartLogo(int w, int h, bool mask) {
  // The mask is ANDed onto the screen (white keeps it, black clears the logo's shape); the
  // image is ORed on top (black leaves the screen, colour draws the logo).
  Fill(0, 0, w, h, mask ? Rgb{1, 1, 1} : Rgb{0, 0, 0});
  // The mask returns right after the filled rounded shape, so only that shape is cleared on
  // screen. The image then adds the amber border, wordmark and caption on black.
  RoundRect(Px(10), Px(10), w - Px(20), h - Px(20), Px(28));
  Set(mask ? Rgb{0, 0, 0} : Hex(0x1b1e25));
  cairo_fill(cr_);
  if (mask) return;
  RoundRect(Px(10) + 1, Px(10) + 1, w - Px(20) - 2, h - Px(20) - 2, Px(27));
  Set(kAmber);
  cairo_set_line_width(cr_, std::max(1.0, Px(2)));
  cairo_stroke(cr_);
  Wordmark(0, Px(30), w, h * 0.5, kAmber);
  Text("LOOP ARRANGER", 0, h * 0.62, w, Px(30), kInk, Px(18), false);
}

void Painter::InfoPicture(const Layout& l, int w, int h) {
  Fill(0, 0, w, h, Hex(0x1b1e25));
  Set(kAmber);
  cairo_set_line_width(cr_, std::max(1.0, Px(2)));
  cairo_rectangle(cr_, 1, 1, w - 2, h - 2);
  cairo_stroke(cr_);
  Wordmark(0, Px(20), w, Px(90), kAmber);
  Text("LOOP ARRANGER", 0, Px(110), w, Px(30), kInk, Px(16), false);
  // Element 554, when the layout has it, is drawn as a dark well in the picture.
  if (auto* e = l.Element(554)) {
    Rechteck r = LayoutRect(*e, s);
    RoundRect(r.X, r.Y, r.B, r.H, Px(6));
    Set(Hex(0x121419));
    cairo_fill(cr_);
  }
}

void Painter::NullCursor() {
  // The CLEAR operator makes every pixel transparent, and it stays set after return.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
}

void Painter::EraserCursor() {
  // Hot spot: the centre (16, 16), where the eraser's edge touches.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  // After the clear, the operator goes back to OVER so the eraser draws normally. The 2 x 2 black
  // square at (15, 15) marks the hot spot.
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_save(cr_);
  cairo_translate(cr_, 16, 16);
  cairo_rotate(cr_, -M_PI / 4);
  RoundRect(0, -6, 20, 12, 2);
  Set(Hex(0xff7070));
  cairo_fill_preserve(cr_);
  Set(Rgb{0, 0, 0});
  cairo_set_line_width(cr_, 1.5);
  cairo_stroke(cr_);
  RoundRect(10, -6, 10, 12, 2);
  Set(kWhite);
  cairo_fill_preserve(cr_);
  Set(Rgb{0, 0, 0});
  cairo_stroke(cr_);
  cairo_restore(cr_);
  Fill(15, 15, 2, 2, Rgb{0, 0, 0});
}

// The marker is a plain 16 x 16 amber square.
void Painter::Marker() { Fill(0, 0, 16, 16, kAmber); }

std::string TextureBmp(bool selected) {
  // A 64 x 32 grey relief, 24 bits per pixel, bottom-up rows as BMP stores them.
  const int w = 64, h = 32, row = w * 3;
  // The file is 54 header bytes (14 file and 40 info) followed by 32 rows of 192 bytes. 192 is a
  // multiple of 4, so rows need no padding. The positive height at offset 22 marks bottom-up
  // order, offset 26 holds one plane and offset 28 the 24 bits.
  std::string bmp(54 + row * h, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 255);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  bmp[26] = 1;
  bmp[28] = 24;
  put32(34, static_cast<uint32_t>(row * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Lighter at the top, darker at the bottom, with a faint diagonal brushing.
      double g = 112 + (selected ? 22 : 14) * (1.0 - 2.0 * y / (h - 1)) + 5 * std::sin((x + y) * 0.7);
      // The grey runs from 112 plus the amplitude on the top row to 112 minus it on the bottom,
      // with an amplitude of 22 when selected and 14 otherwise, plus up to 5 of brushing. The
      // top-left pixel of the selected texture is 112 + 22 + 0 = 134. Values stay between 85 and
      // 139, inside the clamp.
      int v = std::clamp(static_cast<int>(std::lround(g)), 0, 255);
      // Row y of the picture is stored at row h - 1 - y. All three bytes take the same value, so
      // the BMP's blue, green, red order does not matter.
      size_t at = 54 + static_cast<size_t>((h - 1 - y) * row + x * 3);
      bmp[at] = bmp[at + 1] = bmp[at + 2] = static_cast<char>(v);
    }
  return bmp;
}

std::string PaletteText() {
  // Each group colour gets one line, in GroupColours order. The line holds the colour, the colour
  // mixed 55% toward white for the selected block, and GroupNameColour's ink for the same index.
  // For example, 0x2563eb gives "#2563eb #9db9f6 #ffffff".
  std::string out = "; Sound-group colours: block, selected block, name text (group 0 first)\r\n";
  size_t g = 0;
  for (unsigned c : GroupColours()) {
    Rgb base = Hex(c), sel = Mix(base, Rgb{1, 1, 1}, 0.55);
    auto hex = [](Rgb v) {
      char buf[8];
      // Eight bytes hold "#rrggbb" plus its terminator exactly.
      std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(v.r * 255)),
                    static_cast<int>(std::lround(v.g * 255)), static_cast<int>(std::lround(v.b * 255)));
      return std::string(buf);
    };
    out += hex(base) + " " + hex(sel) + " " + hex(Hex(GroupNameColour(g++))) + "\r\n";
  }
  return out;
}

}  // namespace zelo::content
