// The text files of the screen kit: element names, pages, coordinates, fonts and texts.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>
#include <sstream>

#include "content/screen/KitFiles.h"
#include "content/screen/TextTable.h"

namespace zelo::content {

namespace {

/// Text files of the medium use CR LF line ends.
class Lines {
 public:
  // Every line, the last one included, ends in CR LF; numbers go through std::to_string, so 7
  // becomes the line "7".
  void Add(const std::string& line) { out_ += line + "\r\n"; }
  void Add(int v) { Add(std::to_string(v)); }
  const std::string& Text() const { return out_; }

 private:
  std::string out_;
};

// The only kinds WriteTextFiles accepts; KnownKind compares them exactly, so case and spelling
// must match.
const char* kKindWords[] = {"Platzhalter", "Special", "Regler", "Help", "RollOverButton", "OnOffRollOverButton",
                            "OnOffButton", "RadioButton", "Animation", "Button", "QRegler"};

bool KnownKind(const std::string& kind) {
  for (auto* k : kKindWords)
    if (kind == k) return true;
  return false;
}

// Two lines per element, name then number, in layout order.
std::string Pkonst(const Layout& l) {
  Lines f;
  for (auto& e : l.Elemente) {
    f.Add(e.Name);
    f.Add(e.Nummer);
  }
  return f.Text();
}

std::string Seiten(const Layout& l) {
  Lines f;
  f.Add("(Zelo's pages: each page label is followed by its background and element picture stems,");
  f.Add("( then by its elements: name, kind and the extra lines of the kind)");
  // A page writes its label with a leading colon and its two picture stems, then every element
  // whose On(p.Kurz) holds, in layout order; an element placed on several pages is written under
  // each of them.
  for (auto& p : l.Seiten) {
    f.Add(":" + p.Label);
    f.Add(p.Hintergrund + "   (background picture)");
    f.Add(p.Elemente + "   (element picture)");
    for (auto& e : l.Elemente) {
      if (!e.On(p.Kurz)) continue;
      f.Add(e.Name + "   ( [" + std::to_string(e.Nummer) + "] )");
      f.Add(e.Typ);
      // Faders add their start value (0 if unset) and knob stem; radio buttons add their group,
      // and only a group other than "Aufnahmegruppe" also adds its group name.
      if (e.Typ == "Regler" || e.Typ == "QRegler") {
        f.Add(e.GetInt("start", 0));
        f.Add(e.Get("knob"));
      } else if (e.Typ == "RadioButton") {
        std::string group = e.Get("radio", "Aufnahmegruppe");
        f.Add(group);
        if (group != "Aufnahmegruppe") f.Add(e.Get("groupname"));
      }
    }
  }
  return f.Text();
}

std::string Koordinaten(const Layout& l, const LayoutScale& s) {
  Lines f;
  for (auto& e : l.Elemente) {
    f.Add(e.Name + "   (" + std::to_string(e.Nummer) + ")");
    // One line per value that ElementValues yields, each encoded for this scale.
    for (int v : ElementValues(l, e, s)) f.Add(EncodeCoordinate(v, s));
  }
  return f.Text();
}

struct FontRole {
  const char* Name;
  bool Fett;
  int Punkte1280;  ///< size at the 1280 layout; smaller layouts scale it down
  int Mindestens;
  const char* Zweck;
};

// Points count as pixels at 96 dots per inch in the running program.
const FontRole kFontRoles[13] = {
    {"DejaVu Sans Mono", true, 12, 7, "mix name and position"},
    {"Liberation Sans", true, 8, 5, "bar numbers of the ruler"},
    {"Liberation Sans", false, 10, 10, "help tips"},  // hints stay as large on small layouts
    {"Liberation Sans", true, 9, 6, "sample blocks"},
    {"Liberation Sans", true, 11, 7, "effect and generator sound names"},
    {"Liberation Sans", false, 9, 6, "spare"},
    {"Liberation Sans", true, 8, 6, "drum pad names"},
    {"Liberation Sans", false, 9, 6, "spare"},
    {"Liberation Sans", false, 9, 6, "spare"},
    {"Liberation Sans", true, 10, 6, "time-stretch tempo lines"},
    {"Liberation Sans", false, 11, 7, "info picture text"},
    {"Liberation Sans", false, 9, 6, "spare"},
    {"Liberation Sans", false, 9, 6, "spare"},
};

std::string Fonts() {
  Lines f;
  auto scales = AllScales();
  for (int role = 0; role < 13; ++role) {
    const FontRole& r = kFontRoles[role];
    // Thirteen roles by ten columns give 130 blocks of six lines; column / 2 picks the scale, so
    // each scale gets two columns, the odd one labelled large fonts but given the same size.
    for (int column = 0; column < 10; ++column) {
      const LayoutScale& s = scales[static_cast<size_t>(column / 2)];
      // The 1280 size is scaled by Skalierung / 40 and held at the role's least size: role 0 (12,
      // least 7) at Skalierung 20 gives round(6) = 6, so 7 is written.
      int size = std::max(r.Mindestens, static_cast<int>(std::lround(r.Punkte1280 * s.Skalierung / 40.0)));
      f.Add(std::string(r.Name) + "   (role " + std::to_string(role) + ", " + r.Zweck + ", " +
            std::to_string(s.Breite) + (column % 2 ? " large fonts" : "") + ")");
      f.Add(r.Fett ? "bold" : "normal");
      f.Add(size);
      f.Add(0);
      f.Add(0);
      f.Add(0);
    }
  }
  return f.Text();
}

// A key and index line per table text, then the M_SETUPFREE key with kGeteilterText as its index.
std::string E2inf() {
  Lines f;
  for (auto& t : TextTable()) {
    f.Add(t.Key);
    f.Add(t.Index);
  }
  f.Add("M_SETUPFREE");
  f.Add(kGeteilterText);
  return f.Text();
}

// getline drops each newline and Add puts CR LF back, so a text of two lines yields three lines
// with the key; an empty text yields only the key.
void AddBlock(Lines& f, const std::string& key, const std::string& text) {
  f.Add(key);
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) f.Add(line);
}

// Order: table texts, the combined M_SETUPFREE block, disk texts, dialog texts, then the help text
// of each element that has one, keyed by its name.
std::string Sprachdatei(const Layout& l) {
  Lines f;
  for (auto& t : TextTable()) AddBlock(f, t.Key, t.Text);
  // Text 74 carries its two neighbours: the reader stores the part after the second marker at
  // 100 and the part after the fourth (without its first character) at 75.
  AddBlock(f, "M_SETUPFREE", std::string(kText74) + "##1##" + kText100 + "##2## " + kText75);
  for (auto& d : DiskTexts()) AddBlock(f, d.Key, d.Text);
  for (auto& d : DialogTexts()) AddBlock(f, d.Key, d.Text);
  for (auto& e : l.Elemente)
    if (e.Has("help")) AddBlock(f, e.Name, e.Get("help"));
  return f.Text();
}

}  // namespace

bool WriteKitFile(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A failure here is not reported itself; it shows up when the part file cannot be written.
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Writing to a side file and renaming it means a failed write never leaves a cut-off file at the
  // real path.
  std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the stream check makes buffered write errors show up in it.
    out.flush();
    if (!out) {
      std::fprintf(stderr, "zelo_content: cannot write %s\n", temp.c_str());
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    std::fprintf(stderr, "zelo_content: cannot rename %s: %s\n", temp.c_str(), ec.message().c_str());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool WriteTextFiles(const Layout& l, const std::string& dataFolder) {
  bool ok = true;
  // The sample editor's volume fader takes knob picture 4, the fifth stem the page file loads.
  std::vector<std::string> knobs;
  // Collects distinct knob stems in order of first use, walking pages and then their elements, as
  // the page file would load them.
  for (auto& p : l.Seiten)
    for (auto& e : l.Elemente)
      if (e.On(p.Kurz) && e.Has("knob") && std::find(knobs.begin(), knobs.end(), e.Get("knob")) == knobs.end())
        knobs.push_back(e.Get("knob"));
  // A failed check only sets ok to false; the files are still written.
  if (knobs.size() < 5 || knobs[4] != "zelo64") {
    std::fprintf(stderr, "zelo_content: the fifth knob picture of the page file must be the quick knob zelo64\n");
    ok = false;
  }
  for (auto& e : l.Elemente) {
    if (!KnownKind(e.Typ)) {
      std::fprintf(stderr, "zelo_content: element %d has the unknown kind %s\n", e.Nummer, e.Typ.c_str());
      ok = false;
    }
  }
  // The write comes before && ok, so it still runs after an earlier failure.
  ok = WriteKitFile(dataFolder + "pkonst", Pkonst(l)) && ok;
  ok = WriteKitFile(dataFolder + "seiten", Seiten(l)) && ok;
  // One coordinate file per scale, named by its Koordinatendatei.
  for (auto& s : AllScales()) ok = WriteKitFile(dataFolder + s.Koordinatendatei, Koordinaten(l, s)) && ok;
  ok = WriteKitFile(dataFolder + "fonts", Fonts()) && ok;
  ok = WriteKitFile(dataFolder + "e2inf", E2inf()) && ok;
  ok = WriteKitFile(dataFolder + "f_zelo2", Sprachdatei(l)) && ok;
  return ok;
}

}  // namespace zelo::content
