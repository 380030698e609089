// The screen kit as the program reads it: texts, element names, pages, coordinates and pictures
// at all five layouts, checked on the medium the build generated.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/screen/Colours.h"
#include "content/screen/Layout.h"
#include "content/screen/TextTable.h"
#include "pages/Elementtexte.h"
#include "pages/Seitensteuerung.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "tests/support/TestEnv.h"
#include "text/Leser.h"

namespace zelo::content {
namespace {

// The medium's data folder as the test support reports it; an empty name counts as no medium in
// KitPresent.
std::string Data() { return test::MediumDataFolder(); }

// A data folder without the page file "seiten" also counts as no kit, so every test that starts
// with REQUIRE_KIT is skipped rather than failed.
bool KitPresent() { return !Data().empty() && std::filesystem::exists(Data() + "seiten"); }

// Expands to a bare if statement, so it has to stand as a statement of its own; GTEST_SKIP returns
// from the test body.
#define REQUIRE_KIT() \
  if (!KitPresent()) GTEST_SKIP() << "the build made no content kit (ZELO_BUILD_CONTENT=OFF)"

// Splits on LF and drops one trailing CR per line, so CR LF files compare like LF ones. A final
// line ending adds no empty line, while a last line without one is still kept.
std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> out;
  std::stringstream in(test::ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  // Only spaces are trimmed, not tabs. An empty or all-space string has no first non-space and
  // gives "". Otherwise, for example, "  ab " gives a = 2 and b = 3, which is "ab".
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

/// The element-line rule: the text before any "(" trimmed; empty lines skipped.
std::vector<std::string> ElementLines(const std::string& path) {
  std::vector<std::string> out;
  for (auto& l : FileLines(path)) {
    // find gives npos when there is no "(", so the whole line is kept; "Mixer (left)" becomes
    // "Mixer".
    std::string t = Trim(l.substr(0, l.find('(')));
    if (!t.empty()) out.push_back(t);
  }
  return out;
}

TEST(ScreenKitTexts, EveryIndexTheProgramUsesHasItsText) {
  REQUIRE_KIT();
  text::Textnummern nummern;
  text::Texte texte;
  text::TexteLesen(Data(), Data(), nummern, texte);
  // Each entry of the program's own text table must equal the text read from the medium at its
  // index.
  for (auto& t : TextTable()) EXPECT_EQ(texte[t.Index], t.Text) << "text " << t.Index;
  // Text 74 carries its neighbours 100 and 75.
  EXPECT_EQ(texte[74], kText74);
  EXPECT_EQ(texte[100], kText100);
  EXPECT_EQ(texte[75], kText75);
  // Texts 191 and 192 must both contain "140" somewhere.
  EXPECT_NE(texte[191].find("140"), std::string::npos);
  EXPECT_NE(texte[192].find("140"), std::string::npos);
}

TEST(ScreenKitTexts, AWarningsTitleNamesWhatHappened) {
  // Looks in the compiled text table, not the medium, so this test has no REQUIRE_KIT. A missing
  // index gives "", which makes the find below fail with the title in the message.
  auto text = [](int n) -> std::string {
    for (const TextEntry& t : TextTable())
      if (t.Index == n) return t.Text;
    return "";
  };
  // The sound output's warning (36) comes during plain playback and after a store as well:
  // its title (35) is the sound output's, an export's stop has its own (37, 38).
  struct Fall {
    int titel;
    const char* wort;
  };
  for (const Fall& f : {Fall{35, "Sound output"}, Fall{38, "Export"}, Fall{25, "Sound output"}})
    EXPECT_NE(text(f.titel).find(f.wort), std::string::npos) << "title " << f.titel << ": " << text(f.titel);
  // The sound output's title must not mention an export.
  EXPECT_EQ(text(35).find("Export"), std::string::npos);
}

TEST(ScreenKitTexts, DiskMenuDialogKeysAndHelpAreasAreFilled) {
  REQUIRE_KIT();
  std::string datei = test::ReadFile(Data() + "f_zelo2");
  // Each pass builds fresh objects, constants and dialogs, so nothing read with mp3 off carries
  // into the pass with it on.
  for (bool mp3 : {false, true}) {
    auto objekte = std::make_unique<pages::Objekte>();
    text::Konstanten k;
    platform::ScriptedDialogs dialoge;
    pages::PkonstLesen(test::ReadFile(Data() + "pkonst"), k, *objekte, dialoge);
    text::DiskMenue disk;
    std::map<std::string, std::string> keys;
    // The callback gathers every key and text the loader reports; a key reported twice keeps its
    // last text.
    pages::SprachdateiLaden(datei, *objekte, disk, mp3, [&](const std::string& key, const std::string& t) { keys[key] = t; });
    for (auto* key : {"DISK_LOAD", "DISK_SAVE", "DISK_SAVEAS", "DISK_IMPORT", "DISK_EXPORT"}) EXPECT_FALSE(disk.DiskText(key).empty()) << key;
    if (mp3) {
      EXPECT_NE(keys["DLG_LI_FILEFILTER"].find("(*.zub, *.wav, *.mp3)|*.zub;*.wav;*.mp3"), std::string::npos);
      EXPECT_NE(keys["DLG_SE_FILEFILTER"].find("|*.md3"), std::string::npos);
    } else {
      EXPECT_NE(keys["DLG_LI_FILEFILTER"].find("(*.zub, *.wav)|*.zub;*.wav"), std::string::npos);
      EXPECT_NE(keys["DLG_SE_FILEFILTER"].find("(*.wav)|*.wav"), std::string::npos);
    }
    Layout l = ReadLayout(LayoutText());
    for (auto& e : l.Elemente) {
      if (e.Typ == "Help") {
        // Each Help element's object must carry exactly the help text the layout gives that
        // element.
        EXPECT_EQ((*objekte)[e.Nummer].Text, e.Get("help")) << e.Name;
      }
    }
    // No loader message may have been shown in either pass.
    EXPECT_TRUE(dialoge.Shown().empty());
  }
}

/// The element names and the font table as the program loads them, with the loaders' messages.
struct NamenUndSchriften {
  // Members are initialised in declaration order before this body runs. PkonstLesen fills the
  // constants before FontsLesen receives them, so the two calls cannot swap.
  NamenUndSchriften() {
    pages::PkonstLesen(test::ReadFile(Data() + "pkonst"), k, *objekte, dialoge);
    text::FontsLesen(test::ReadFile(Data() + "fonts"), k, dialoge, fonts);
  }
  std::unique_ptr<pages::Objekte> objekte = std::make_unique<pages::Objekte>();
  text::Konstanten k;
  platform::ScriptedDialogs dialoge;
  text::Fonttabelle fonts{};
};

TEST(ScreenKitTexts, NamesAndFontsLoadWithoutLoaderMessages) {
  REQUIRE_KIT();
  NamenUndSchriften g;
  EXPECT_TRUE(g.dialoge.Shown().empty());
  // All 13 roles times 10 columns of the font table must name a font.
  for (int role = 0; role < 13; ++role)
    for (int column = 0; column < 10; ++column) EXPECT_FALSE(g.fonts[role][column].Name.empty()) << role << "/" << column;
  Layout l = ReadLayout(LayoutText());
  // Each layout element's name must resolve to its number as decimal text; an unknown name gives
  // "" and fails.
  for (auto& e : l.Elemente) EXPECT_EQ(g.k.Nummer(e.Name).value_or(""), std::to_string(e.Nummer)) << e.Name;
}

TEST(ScreenKitTexts, FieldTextsStayInsideTheirFieldsAtEveryLayout) {
  REQUIRE_KIT();
  text::Textnummern nummern;
  text::Texte texte;
  text::TexteLesen(Data(), Data(), nummern, texte);
  // A temporary loader supplies only its font table here; its messages are not checked in this
  // test.
  const text::Fonttabelle tabelle = NamenUndSchriften().fonts;
  platform::Fonts fonts;
  Layout l = ReadLayout(LayoutText());
  struct Feld {
    int text, element, rolle;
    bool umbrochen;  ///< set in lines (the info picture) or on one line, cut to 40 characters
  };
  // Text 199 goes in element 382 on one line with role 4; text 193 goes in element 554, wrapped,
  // with role 10.
  const Feld felder[] = {{199, 382, 4, false}, {193, 554, 10, true}};
  const auto scales = AllScales();
  for (size_t i = 0; i < scales.size(); ++i) {
    for (const Feld& f : felder) {
      SCOPED_TRACE(scales[i].Koordinatendatei + " text " + std::to_string(f.text));
      // Layout i reads font column 2 * i, so the third layout reads column 4.
      const platform::FontSpec& schrift = tabelle[static_cast<size_t>(f.rolle)][2 * i];
      const Rechteck r = LayoutRect(*l.Element(f.element), scales[i]);
      const std::string& t = texte[f.text];
      if (!f.umbrochen) {
        EXPECT_LE(t.size(), 40u) << "the field shows 40 characters";
        auto [w, h] = fonts.Measure(schrift, t);
        EXPECT_LE(w, r.B);
        EXPECT_LE(h, r.H);
        continue;
      }
      // Wraps to the field width less a tenth, so a 300-pixel field wraps at 270. Each line must
      // still fit the full width, and the line count times the height of "Ag" must fit the field's
      // height.
      auto zeilen = pages::Umbrechen(t, r.B - r.B / 10, [&](const std::string& z) { return fonts.Measure(schrift, z).first; });
      for (auto& z : zeilen) EXPECT_LE(fonts.Measure(schrift, z).first, r.B) << z;
      EXPECT_LE(static_cast<int>(zeilen.size()) * fonts.Measure(schrift, "Ag").second, r.H);
    }
  }
}

/// WCAG 2 contrast of two "#rrggbb" colours, computed here from the standard's formula.
double Contrast(unsigned a, unsigned b) {
  // Channel k comes from bit 16 - 8k, so red, green and blue in turn are linearised and weighted
  // into luminance.
  auto luminance = [](unsigned c) {
    double l = 0;
    const double weight[] = {0.2126, 0.7152, 0.0722};
    for (int k = 0; k < 3; ++k) {
      const double v = ((c >> (16 - 8 * k)) & 255) / 255.0;
      l += weight[k] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return l;
  };
  const double x = luminance(a), y = luminance(b);
  // Lighter plus 0.05 over darker plus 0.05 runs from 1 for equal colours to 21 for black on
  // white.
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

/// A colour with each channel times `f`, as the block relief lightens or darkens it.
unsigned Scaled(unsigned c, double f) {
  unsigned r = 0;
  for (int shift : {16, 8, 0})
    r |= static_cast<unsigned>(std::clamp(std::lround(((c >> shift) & 255) * f), 0L, 255L)) << shift;
  return r;
}

TEST(ScreenKitLook, NamesOnBlocksAndTabsReachTheReadableContrast) {
  REQUIRE_KIT();
  constexpr double kLesbar = 4.5;
  // The blocks as the palette gives them: the name ink on the group colour. The normal texture
  // (grey 112 +- 19) moves the colour by at most 19 / 112 of the 25 % relief, under 5 %.
  int gruppen = 0;
  for (const std::string& zeile : FileLines(Data() + "flint2.pal")) {
    if (zeile.empty() || zeile[0] == ';') continue;
    unsigned block = 0, auswahl = 0, name = 0;
    // Each palette line holds block, selection and name colours; only block and name are checked.
    ASSERT_EQ(std::sscanf(zeile.c_str(), "#%6x #%6x #%6x", &block, &auswahl, &name), 3) << zeile;
    // The factors 0.95 and 1.05 bound the texture's change of under 5 % either way.
    for (double f : {0.95, 1.0, 1.05})
      EXPECT_GE(Contrast(name, Scaled(block, f)), kLesbar) << "group " << gruppen << " relief " << f;
    ++gruppen;
  }
  EXPECT_EQ(gruppen, 12);
  // The tabs of the sound-group panel: the group colour when active, lightened when pressed.
  for (unsigned c : GroupColours()) {
    for (double hell : {0.0, 0.35}) {
      // With hell at 0 the tab is the plain group colour; with 0.35 it is the pressed tab's
      // lighter fill.
      const Rgb fill = Mix(Hex(c), Hex(kLightGround), hell);
      // The fill's channels, times 255 and rounded, are packed back into 0xRRGGBB for Contrast.
      const unsigned grund = static_cast<unsigned>(std::lround(fill.r * 255)) << 16 |
                             static_cast<unsigned>(std::lround(fill.g * 255)) << 8 |
                             static_cast<unsigned>(std::lround(fill.b * 255));
      EXPECT_GE(Contrast(ReadableInk(fill), grund), kLesbar) << std::hex << c << " lightened " << hell;
    }
  }
}

/// The page file read as the page engine does: page bits per element, kinds in order.
std::map<int, int> PageBits(const Layout& l) {
  // An element line gets the bit of the page marker above it OR'ed in, so an element listed under
  // several pages collects all their bits.
  std::map<std::string, int> bits{{":hauptbild", 1}, {":soundgruppen", 2}, {":drumpads", 4}, {":mixer", 8},
                                  {":timestretch", 16}, {":matrix", 32}, {":effect", 64}, {":intro", 128},
                                  {":splashscreen", 256}};
  std::map<std::string, int> numbers;
  for (auto& e : l.Elemente) numbers[e.Name] = e.Nummer;
  std::map<int, int> out;
  int bit = 0;
  auto lines = ElementLines(Data() + "seiten");
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string lower = lines[i];
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // ElementLines never yields empty lines, so lower[0] exists. After an unknown marker,
    // bits[lower] inserts 0, and the elements under it gain nothing.
    if (lower[0] == ':') {
      EXPECT_TRUE(bits.count(lower)) << lines[i];
      bit = bits[lower];
    } else if (lines[i].size() > 1 && lines[i][1] == '_') {
      EXPECT_TRUE(numbers.count(lines[i])) << lines[i];
      out[numbers[lines[i]]] |= bit;
    }
  }
  return out;
}

/// Width and height of a PNG file from its header; (0, 0) when it is no PNG.
std::pair<int, int> PngSize(const std::string& path) {
  std::string b = test::ReadFile(path);
  // Bytes 1 to 3 of a PNG signature read "PNG". Width and height follow big-endian at offsets 16
  // and 20, so anything shorter than 24 bytes gives (0, 0).
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](size_t at) {
    return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
           (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
  };
  return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

TEST(ScreenKitPages, EveryElementHasItsRectangleAndImagesAtAllFiveLayouts) {
  REQUIRE_KIT();
  Layout l = ReadLayout(LayoutText());
  ASSERT_TRUE(l.Fehler.empty());
  auto bits = PageBits(l);
  for (auto& e : l.Elemente) {
    int want = 0;
    // The pages the layout assigns an element must give the same bits as the page file does.
    for (auto& p : e.Seiten) want |= l.Seite(p)->Bit;
    EXPECT_EQ(bits[e.Nummer], want) << e.Name;
  }
  for (auto& s : AllScales()) {
    SCOPED_TRACE(s.Koordinatendatei);
    auto lines = FileLines(Data() + s.Koordinatendatei);
    // Each element takes 11 lines in layout order: its name, then ten numbers.
    ASSERT_EQ(lines.size(), l.Elemente.size() * 11);
    std::string letter(1, s.Buchstabe);
    for (size_t b = 0; b < l.Elemente.size(); ++b) {
      const LayoutElement& e = l.Elemente[b];
      EXPECT_EQ(Trim(lines[b * 11].substr(0, lines[b * 11].find('('))), e.Name);
      int v[10];
      // Values scale as value * Skalierung / 40 in integer arithmetic; 100 at Skalierung 80 gives
      // 200. Used below are v[0], v[1] as position, v[2] to v[7] as three image origins and v[8],
      // v[9] as size.
      for (int i = 0; i < 10; ++i) v[i] = std::stoi(lines[b * 11 + 1 + static_cast<size_t>(i)]) * s.Skalierung / 40;
      // Elements on no page skip all bounds checks.
      if (e.Seiten.empty()) continue;
      EXPECT_GT(v[8], 0) << e.Name;
      EXPECT_GT(v[9], 0) << e.Name;
      EXPECT_LE(v[0] + v[8], s.Breite) << e.Name;
      EXPECT_LE(v[1] + v[9], s.Hoehe) << e.Name;
      // The picture the element's images come from, as the page engine chooses it.
      std::vector<std::string> pictures;
      if (QuelleVon(e) == Bildquelle::Mixerpanel) pictures = {"zelo13"};
      else if (QuelleVon(e) == Bildquelle::Stretchpanel) pictures = {"zelo14"};
      else
        for (auto& p : e.Seiten) {
          if (p == "groups") pictures.insert(pictures.end(), {"zelo11", "zelo18"});
          else if (p != "mixer" && p != "stretch") pictures.push_back(l.Seite(p)->Elemente);
        }
      for (auto& stem : pictures) {
        // Picture names are stem, layout letter and a bare "." with no extension.
        auto [w, h] = PngSize(Data() + s.Ordner + "/" + stem + letter + ".");
        ASSERT_GT(w, 0) << stem;
        for (int img = 0; img < 3; ++img) {
          int x = v[2 + 2 * img], y = v[3 + 2 * img];
          // Each of the three image rectangles must lie wholly inside the picture.
          EXPECT_TRUE(x >= 0 && y >= 0 && x + v[8] <= w && y + v[9] <= h) << e.Name << " image " << img << " in " << stem;
        }
      }
    }
  }
}

TEST(ScreenKitPages, IntroSplashAndPanelPlaceholdersExist) {
  REQUIRE_KIT();
  auto bits = PageBits(ReadLayout(LayoutText()));
  int intro = 0, splash = 0;
  Layout l = ReadLayout(LayoutText());
  for (auto& e : l.Elemente) {
    // Bit 128 is the intro page and bit 256 the splash screen, as set in PageBits.
    if (e.Typ == "Special" && (bits[e.Nummer] & 128)) ++intro;
    if (e.Typ == "Special" && (bits[e.Nummer] & 256)) ++splash;
  }
  EXPECT_GE(intro, 1);
  EXPECT_GE(splash, 1);
  for (int n : {237, 307, 349, 75, 71, 73, 315, 316, 352, 59, 382, 674, 308, 309, 288, 699, 371, 98})
    EXPECT_NE(bits[n], 0) << n;
  // Elements 742 to 759 must sit on the matrix page (32) and on no other page.
  for (int n = 742; n <= 759; ++n) EXPECT_EQ(bits[n], 32) << n;
}

TEST(ScreenKitPictures, StartInfoKnobCursorAndTextureFilesAreThere) {
  REQUIRE_KIT();
  EXPECT_GT(PngSize(Data() + "grafikb/zelo01b.").first, 0);
  for (auto& s : AllScales()) {
    std::string f = Data() + s.Ordner + "/", letter(1, s.Buchstabe);
    for (auto* stem : {"zelo22", "zelo34", "zelo35", "zelo50", "zelo10", "zelo12", "zelo15", "zelo17", "zelo40"})
      EXPECT_GT(PngSize(f + stem + letter + ".").first, 0) << f << stem;
    for (auto* knob : {"zelo60", "zelo61", "zelo62", "zelo63", "zelo64", "zelo65", "zelo66"})
      EXPECT_GT(PngSize(f + knob + std::string(1, static_cast<char>(s.Buchstabe - 'A' + 'a')) + ".").first, 0) << knob;
    // The cursors are read through PngSize, so they must be PNG data of 32 by 32 pixels.
    EXPECT_EQ(PngSize(f + "erase.cur"), std::make_pair(32, 32));
    EXPECT_EQ(PngSize(f + "null.cur"), std::make_pair(32, 32));
  }
  SDL_Surface* t = SDL_LoadBMP((Data() + "texture.bmp").c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->w, 64);
  SDL_FreeSurface(t);
  // 13 lines: a comment and 12 groups.
  EXPECT_EQ(FileLines(Data() + "flint2.pal").size(), 13u);  // a comment and 12 groups
}

/// Composes what the screen shows: a page background with its panel, as the page engine
/// draws them, into the build folder for looking at.
TEST(ScreenKitPictures, ScreenshotsOfEveryPage) {
  REQUIRE_KIT();
  // The pictures go three folders above the data folder, which is created if missing.
  std::string out = Data() + "../../../screenshots/";
  std::filesystem::create_directories(out);
  Layout l = ReadLayout(LayoutText());
  struct Shot { const char* name; const char* bg; const char* panel; int placeholder; };
  const Shot shots[] = {{"main", "zelo10", "zelo12", 349},   {"mixer", "zelo10", "zelo13", 237},
                        {"stretch", "zelo10", "zelo14", 307}, {"effect", "zelo17", "zelo12", 349},
                        {"matrix", "zelo15", nullptr, 0},      {"intro", "zelo40", nullptr, 0}};
  for (auto& s : AllScales()) {
    // Only the 640- and 1280-wide layouts are shot.
    if (s.Breite != 640 && s.Breite != 1280) continue;
    std::string f = Data() + s.Ordner + "/", letter(1, s.Buchstabe);
    for (auto& shot : shots) {
      SDL_Surface* page = IMG_Load((f + shot.bg + letter + ".").c_str());
      ASSERT_NE(page, nullptr) << IMG_GetError();
      if (shot.panel) {
        SDL_Surface* panel = IMG_Load((f + shot.panel + letter + ".").c_str());
        ASSERT_NE(panel, nullptr);
        Rechteck p = LayoutRect(*l.Element(shot.placeholder), s);
        // The panel's top-left part, the size of the placeholder, is copied to the placeholder's
        // place. Shots with no panel save the background alone.
        SDL_Rect src{0, 0, p.B, p.H}, dst{p.X, p.Y, p.B, p.H};
        SDL_BlitSurface(panel, &src, page, &dst);
        SDL_FreeSurface(panel);
      }
      std::string name = out + shot.name + "_" + std::to_string(s.Breite) + ".png";
      // IMG_SavePNG returns 0 on success.
      EXPECT_EQ(IMG_SavePNG(page, name.c_str()), 0);
      SDL_FreeSurface(page);
    }
  }
}

}  // namespace
}  // namespace zelo::content
