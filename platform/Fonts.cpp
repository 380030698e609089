/*
 * Converts text between Windows-1252 and UTF-8, finds font files for family names through
 * fontconfig, and opens, measures and draws fonts through SDL_ttf. Get sits between ResolveFile
 * and the SDL_ttf calls: it turns a spec into a pixel size, resolves the family to a file, and
 * caches the opened font under name, bold and pixels. Measure and Draw both go through Get and
 * convert the 1252 text to UTF-8 first. Every font in the cache is closed by the destructor, but
 * SDL_ttf itself is left running.
 */
#include "platform/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace zelo::platform {
namespace {

// The code points of bytes 0x80 to 0x9F in Windows-1252; 0 marks the five unassigned bytes.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes at most suffice: callers pass only byte values or table entries, all below 0x10000.
// Example: 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Utf8FromAnsi(const std::string& text1252) {
  std::string out;
  out.reserve(text1252.size());
  for (unsigned char c : text1252) {
    uint32_t cp = c;
    // Bytes 0xA0 to 0xFF equal their code points and pass straight through. Unassigned table slots
    // become '?'.
    if (c >= 0x80 && c < 0xA0) cp = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : '?';
    AppendUtf8(out, cp);
  }
  return out;
}

std::string AnsiFromUtf8(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // A lead byte whose continuation would run past the end keeps '?' and length 1. A four-byte
    // sequence is skipped whole and leaves a single '?'.
    uint32_t cp = '?';
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    }
    char mapped = '?';
    // Zero table slots can never match, since a code point of 0 is taken by the first branch.
    // Example: U+2122 is found at slot 25 and becomes byte 0x99.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      mapped = static_cast<char>(cp);
    } else {
      for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
    i += len;
  }
  return out;
}

// Reuses SDL_ttf when another owner has already initialised it. Otherwise Get returns nullptr for
// good.
Fonts::Fonts() { ttfStarted_ = TTF_WasInit() > 0 || TTF_Init() == 0; }

Fonts::~Fonts() {
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  // TTF stays initialised: other owners in the same process may still use it.
}

namespace {

// Loading the font configuration scans every installed font: do it once per run.
FcConfig* FontConfig() {
  // A function-local static, so it is built once even with several callers. It may be null, and
  // every caller checks for that.
  static FcConfig* const config = FcInitLoadConfigAndFonts();
  return config;
}

/// The pattern fontconfig matches a family against, substituted; the caller destroys it.
FcPattern* FamilyPattern(FcConfig* config, const std::string& family, bool bold) {
  // An empty family asks for "sans". Weight and TrueType format are added before substitution so
  // that fontconfig's rules see them.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.empty() ? "sans" : family.c_str()));
  if (!pattern) return nullptr;
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

std::string FileOf(const FcPattern* font) {
  FcChar8* path = nullptr;
  // The path points into the pattern, so it is copied into the string before the pattern is
  // destroyed.
  if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path) return reinterpret_cast<const char*>(path);
  return {};
}

}  // namespace

std::string Fonts::ResolveFile(const std::string& family, bool bold) {
  FcConfig* config = FontConfig();
  if (!config) return {};
  FcPattern* pattern = FamilyPattern(config, family, bold);
  if (!pattern) return {};
  std::string file;
  FcResult result;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    file = FileOf(match);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

std::vector<std::string> Fonts::CandidateFiles(const std::string& family, bool bold, size_t most) {
  std::vector<std::string> files;
  // The first pick is added before the sorted list, so it stays first, and its repeat in the sort
  // is dropped as a duplicate.
  auto add = [&](std::string file) {
    if (!file.empty() && files.size() < most && std::find(files.begin(), files.end(), file) == files.end())
      files.push_back(std::move(file));
  };
  add(ResolveFile(family, bold));
  FcConfig* config = FontConfig();
  FcPattern* pattern = config ? FamilyPattern(config, family, bold) : nullptr;
  if (!pattern) return files;
  FcResult result;
  if (FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
    for (int i = 0; i < sorted->nfont && files.size() < most; ++i) add(FileOf(sorted->fonts[i]));
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(pattern);
  return files;
}

TTF_Font* Fonts::Get(const FontSpec& spec) {
  if (!ttfStarted_) return nullptr;
  // Sizes are points of a 96 dots-per-inch screen, as the layouts were drawn.
  int pixels = spec.Groesse > 0 ? (spec.Groesse * 96 + 36) / 72 : 12;
  // Point sizes that round to the same pixel count share one open font.
  auto key = std::make_tuple(spec.Name, spec.Fett, pixels);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* font = nullptr;
  std::string file = ResolveFile(spec.Name, spec.Fett);
  if (!file.empty()) font = TTF_OpenFont(file.c_str(), pixels);
  if (font && spec.Fett) {
    // A family without a bold face still reads as bold.
    std::string style = TTF_FontFaceStyleName(font) ? TTF_FontFaceStyleName(font) : "";
    // No "Bold" in the face's style name means fontconfig fell back to a regular face, so bold is
    // synthesised.
    if (style.find("Bold") == std::string::npos) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // A failed open is cached as nullptr too, so the same key is not resolved and opened again.
  open_[key] = font;
  return font;
}

std::pair<int, int> Fonts::Measure(const FontSpec& spec, const std::string& text1252) {
  TTF_Font* font = Get(spec);
  if (!font) return {0, 0};
  int w = 0, h = 0;
  std::string utf8 = Utf8FromAnsi(text1252);
  // Empty text still reports the line height, so an empty line keeps its place.
  if (utf8.empty()) return {0, TTF_FontHeight(font)};
  TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
  return {w, h};
}

int Fonts::Draw(SDL_Surface* target, const FontSpec& spec, const std::string& text1252, int x, int y, Farbe c) {
  TTF_Font* font = Get(spec);
  if (!font || !target || text1252.empty()) return 0;
  std::string utf8 = Utf8FromAnsi(text1252);
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
  if (!text) return 0;
  SDL_Rect dst{x + spec.XVersatz, y + spec.YVersatz, text->w, text->h};
  // The blended render has an alpha channel; blending makes its soft edges mix with the target.
  SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(text, nullptr, target, &dst);
  // The width is read before the surface is freed.
  int w = text->w;
  SDL_FreeSurface(text);
  return w;
}

}  // namespace zelo::platform
