#include "dialogs/ImGuiDateidialoge.h"
#include "dialogs/Kleindialoge.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_scancode.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/ImGuiHost.h"

namespace zelo::dialogs {

namespace {

char Klein(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Wildcard match without case: "*" any run of characters, "?" one.
bool Passt(const char* n, const char* m) {
  const char* stern = nullptr;
  const char* zurueck = nullptr;
  while (*n) {
    if (*m == '*') {
      stern = ++m;
      zurueck = n;
    } else if (*m == '?' || (*m && Klein(*m) == Klein(*n))) {
      ++m;
      ++n;
    } else if (stern) {
      m = stern;
      n = ++zurueck;
    } else {
      return false;
    }
  }
  while (*m == '*') ++m;
  return *m == '\0';
}

std::vector<std::string> Teilen(const std::string& text, char trenner) {
  std::vector<std::string> teile;
  size_t von = 0;
  while (true) {
    size_t bis = text.find(trenner, von);
    teile.push_back(text.substr(von, bis == std::string::npos ? std::string::npos : bis - von));
    if (bis == std::string::npos) break;
    von = bis + 1;
  }
  return teile;
}

// What a file system name shows as: itself when it is UTF-8, else read as Windows-1252.
std::string Anzeige(const std::string& name) { return GueltigesUtf8(name) ? name : platform::Utf8FromAnsi(name); }

// Names compared without case (ASCII letters), then by their bytes so the order is total.
bool NameVor(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = Klein(a[i]), y = Klein(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::string Elternordner(const std::string& ordner) {
  if (ordner.size() <= 1) return "/";
  const size_t p = ordner.find_last_of('/', ordner.size() - 2);
  return p == std::string::npos ? std::string("/") : ordner.substr(0, p + 1);
}

// The last component of a folder value ("/a/b/" -> "b").
std::string Blatt(const std::string& ordner) {
  if (ordner.size() <= 1) return ordner;
  const size_t p = ordner.find_last_of('/', ordner.size() - 2);
  return ordner.substr(p + 1, ordner.size() - p - 2);
}

std::string Heim() {
  const char* h = std::getenv("HOME");
  return h && *h ? platform::WithSlash(h) : std::string("/");
}

// A typed name or path made absolute and plain: "~" is home, a relative one lies in `ordner`.
std::string Aufloesen(const std::string& ordner, std::string getippt) {
  if (getippt == "~" || getippt.rfind("~/", 0) == 0) getippt = Heim() + getippt.substr(std::min<size_t>(2, getippt.size()));
  std::filesystem::path p = getippt.front() == '/' ? std::filesystem::path(getippt) : std::filesystem::path(ordner) / getippt;
  std::string s = p.lexically_normal().string();
  return s.empty() ? std::string("/") : s;
}

bool IstOrdner(const std::string& pfad) {
  struct stat st{};
  return ::stat(pfad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The texts a dialog shows when the language file has no "DLG" block for them.
const std::map<std::string, std::string>& Grundtexte() {
  static const std::map<std::string, std::string> t = {
      {"DLG_LI_FILEFILTER", "Sounds (*.zub, *.wav)|*.zub;*.wav"},
      {"DLG_SE_FILEFILTER", "Wave file (*.wav)|*.wav"},
      {"DLG_MIX_FILEFILTER", "Zelo mix (*.zub)|*.zub"},
      {"DLG_LOAD_TITLE", "Open mix"},
      {"DLG_SAVE_TITLE", "Save mix"},
      {"DLG_IMPORT_TITLE", "Import sounds"},
      {"DLG_EXPORT_TITLE", "Export mix"},
      {"DLG_FOLDER", "Folder"},
      {"DLG_FILENAME", "File name"},
      {"DLG_FILETYPE", "File type"},
      {"DLG_SONGNAME", "Song name"},
      {"DLG_COMPOSER", "Composer"},
      {"DLG_EMBED", "Save my own sounds inside the mix"},
      {"DLG_PRELISTEN", "Listen"},
      {"DLG_OK", "OK"},
      {"DLG_CANCEL", "Cancel"},
      {"DLG_UP", "Up"},
      {"DLG_OVERWRITE", "This file already exists. Replace it?"},
      {"DLG_NOFILES", "No matching files in this folder."},
      {"DLG_PLACES", "Places"},
      {"DLG_WORKFOLDER", "Zelo folder"},
      {"DLG_HOME", "Home"},
      {"DLG_DEMOS", "Demo songs"},
      {"DLG_RECENT", "Used last"},
      {"DLG_YES", "Yes"},
      {"DLG_NO", "No"},
      {"DLG_NOTFOUND", "There is no such file."},
      {"DLG_NOFOLDER", "There is no such folder."},
      {"DLG_UNREADABLE", "This folder cannot be read."},
      {"DLG_EXPORTSIZE", "Expected size"},
  };
  return t;
}

constexpr ImGuiWindowFlags kFest = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoSavedSettings;

bool Taste(ImGuiKey k, bool wiederholen = true) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(k), wiederholen); }

template <size_t N>
void Fuellen(std::array<char, N>& p, const std::string& utf8) {
  std::strncpy(p.data(), utf8.c_str(), N - 1);
  p[N - 1] = '\0';
}

// A folder drawn as a small tab-topped box in the program's orange, a file as a thin page.
void Symbol(bool ordner) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float h = ImGui::GetTextLineHeight();
  if (ordner) {
    dl->AddRectFilled(ImVec2(p.x + 1, p.y + h * 0.22f), ImVec2(p.x + 8, p.y + h * 0.36f), IM_COL32(242, 150, 50, 255), 1.5f);
    dl->AddRectFilled(ImVec2(p.x + 1, p.y + h * 0.32f), ImVec2(p.x + 17, p.y + h * 0.86f), IM_COL32(242, 140, 38, 255), 2.0f);
  } else {
    dl->AddRect(ImVec2(p.x + 4, p.y + h * 0.16f), ImVec2(p.x + 14, p.y + h * 0.88f), IM_COL32(170, 180, 196, 255), 1.5f);
  }
  ImGui::Dummy(ImVec2(h * 1.2f, h));
  ImGui::SameLine(0, 4);
}

// A press on the item just drawn, told from the pointer itself: while the name field holds the
// keyboard Dear ImGui lets no other item be hovered, and the click that moves the choice
// must not be swallowed.
bool Angeklickt(bool fensterUnterZeiger) {
  return fensterUnterZeiger && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
         ImGui::IsMouseHoveringRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

std::string Groessentext(int64_t b) {
  char t[32];
  if (b < 1024) std::snprintf(t, sizeof t, "%lld B", static_cast<long long>(b));
  else if (b < 1024 * 1024) std::snprintf(t, sizeof t, "%lld KB", static_cast<long long>((b + 1023) / 1024));
  else std::snprintf(t, sizeof t, "%.1f MB", static_cast<double>(b) / (1024.0 * 1024.0));
  return t;
}

}  // namespace

// --- The parts ---------------------------------------------------------------------------------

std::vector<Dateifilter> FilterLesen(const std::string& text) {
  std::vector<Dateifilter> filter;
  const std::vector<std::string> teile = Teilen(text, '|');
  for (size_t i = 0; i < teile.size(); i += 2) {
    Dateifilter f;
    f.beschreibung = platform::TrimSpaces(teile[i]);
    if (i + 1 < teile.size())
      for (const std::string& m : Teilen(teile[i + 1], ';'))
        if (std::string t = platform::TrimSpaces(m); !t.empty()) f.muster.push_back(t);
    if (f.beschreibung.empty() && f.muster.empty()) continue;
    filter.push_back(std::move(f));
  }
  return filter;
}

bool PasstZuMuster(const std::string& name, const std::string& muster) { return Passt(name.c_str(), muster.c_str()); }

bool PasstZuFilter(const std::string& name, const Dateifilter& filter) {
  if (filter.muster.empty()) return true;
  return std::any_of(filter.muster.begin(), filter.muster.end(),
                     [&](const std::string& m) { return PasstZuMuster(name, m); });
}

int64_t ExportGroesse(int64_t wavBytes, const std::string& endungIn) {
  const std::string endung = platform::AnsiLower(endungIn);
  // 16-bit stereo at 44.1 kHz is 176,400 bytes a second; a coded type is its bit rate's share.
  auto rate = [&](double kbit) { return static_cast<int64_t>(static_cast<double>(wavBytes) * kbit * 125.0 / 176400.0); };
  if (endung == "ma3") return rate(256);
  if (endung == "mb3" || endung == "mp3") return rate(128);
  if (endung == "mc3") return rate(64);
  if (endung == "md3") return rate(32);
  // Lossless coding of a mixed song keeps about three fifths; Vorbis at the export's quality
  // comes to about 160 kbit/s for a dense mix.
  if (endung == "flac") return wavBytes * 3 / 5;
  if (endung == "ogg" || endung == "oga") return rate(160);
  return wavBytes + 44;
}

std::string StandardEndung(const Dateifilter& filter) {
  if (filter.muster.empty()) return {};
  const std::string& m = filter.muster.front();
  if (m.size() < 3 || m.compare(0, 2, "*.") != 0) return {};
  const std::string endung = m.substr(2);
  if (endung.find_first_of("*?./") != std::string::npos) return {};
  return endung;
}

std::optional<std::vector<Ordnereintrag>> OrdnerLesen(const std::string& ordner) {
  DIR* d = ::opendir(ordner.c_str());
  if (!d) return std::nullopt;
  const int fd = ::dirfd(d);
  std::vector<Ordnereintrag> e;
  while (const dirent* de = ::readdir(d)) {
    if (de->d_name[0] == '.') continue;  // hidden, and the folder itself and its parent
    Ordnereintrag x;
    x.name = de->d_name;
    struct stat st{};
    // A link is followed: a link to a folder is a folder. A broken link lists as a file.
    if (::fstatat(fd, de->d_name, &st, 0) == 0) {
      x.ordner = S_ISDIR(st.st_mode);
      x.groesse = x.ordner ? 0 : static_cast<int64_t>(st.st_size);
    } else {
      x.ordner = de->d_type == DT_DIR;
    }
    x.anzeige = Anzeige(x.name);
    e.push_back(std::move(x));
  }
  ::closedir(d);
  std::sort(e.begin(), e.end(), [](const Ordnereintrag& a, const Ordnereintrag& b) {
    if (a.ordner != b.ordner) return a.ordner;
    return NameVor(a.name, b.name);
  });
  return e;
}

std::string Auswahlergebnis(const std::string& ordner, const std::vector<std::string>& namen) {
  if (namen.empty()) return {};
  const std::string o = platform::WithSlash(ordner);
  if (namen.size() == 1) return o + namen.front();
  std::string s = o;
  for (const std::string& n : namen) s += "\"" + n;
  return s;
}

void LetzteOrdner::Lesen() {
  ordner_.clear();
  if (datei_.empty()) return;
  auto zeilen = platform::ReadLines(datei_);
  if (!zeilen) return;
  for (const std::string& z : *zeilen) {
    if (z.empty() || z.front() != '/') continue;
    const std::string o = platform::WithSlash(z);
    if (std::find(ordner_.begin(), ordner_.end(), o) == ordner_.end()) ordner_.push_back(o);
    if (ordner_.size() == kAnzahl) break;
  }
}

void LetzteOrdner::Merken(const std::string& ordner) {
  if (ordner.empty()) return;
  const std::string o = platform::WithSlash(ordner);
  ordner_.erase(std::remove(ordner_.begin(), ordner_.end(), o), ordner_.end());
  ordner_.insert(ordner_.begin(), o);
  if (ordner_.size() > kAnzahl) ordner_.resize(kAnzahl);
  if (!datei_.empty()) {
    platform::MakeFolders(datei_.substr(0, datei_.find_last_of('/') + 1));
    platform::WriteFileSafely(datei_, platform::JoinLinesCrLf(ordner_));
  }
}

namespace {

/// A file the engine plays as a sound (a mix or a container would play as noise).
bool Klangdatei(const std::string& name) {
  const size_t punkt = name.find_last_of('.');
  if (punkt == std::string::npos) return false;
  const std::string ende = platform::AnsiLower(name.substr(punkt));
  return ende == ".wav" || ende == ".mp3" || ende == ".flac" || ende == ".ogg" || ende == ".aif" || ende == ".aiff";
}

}  // namespace

// --- The open dialog ---------------------------------------------------------------------------

namespace {

// A field that takes the keyboard by Tab has its text selected, so typing replaces it.
ImGuiInputTextFlags Feldart(bool durchTab) {
  return ImGuiInputTextFlags_CallbackCompletion | (durchTab ? ImGuiInputTextFlags_AutoSelectAll : 0);
}

// What a field's catch of Tab is told: where the next field is written, how many fields there
// are, and which one this is.
struct TabQuelle {
  int* ziel = nullptr;
  int felder = 1;
  int feld = 0;
};

int TabGefangen(ImGuiInputTextCallbackData* d) {
  // Only the press itself moves on: a Tab held down (or whose release a busy machine delivers
  // late) does not repeat into the fields after.
  if (d->EventFlag != ImGuiInputTextFlags_CallbackCompletion || !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Tab), false))
    return 0;
  const auto* q = static_cast<const TabQuelle*>(d->UserData);
  // Shift+Tab goes back.
  *q->ziel = (q->feld + (ImGui::GetIO().KeyShift ? q->felder - 1 : 1)) % q->felder;
  return 0;
}

}  // namespace

struct ImGuiDateidialoge::Sitzung {
  Art art = Art::Laden;
  bool mehrfach = false;
  std::string gehoert;  // the file the import dialog plays, empty for none
  std::string ordner;
  std::vector<Ordnereintrag> alle;  // the folder as read
  std::vector<int> sicht;           // what the list shows: -1 the parent entry, else an index into `alle`
  std::vector<char> markiert;       // by position in `sicht`
  int cursor = -1, anker = -1;
  std::vector<Dateifilter> filter;
  int filterNr = 0;
  std::array<char, 1024> name{};
  bool nameAusAuswahl = false;  // the name field shows the chosen entries, not typed text
  // While the name field has the keyboard it keeps its own copy of the text; text put in from
  // here goes to a field of a new id, which starts from it.
  int nameStand = 0;
  void NameSetzen(const std::string& utf8) {
    Fuellen(name, utf8);
    ++nameStand;
    fokusName = true;
  }
  std::array<char, 512> song{}, komponist{};
  bool mitSounds = false;
  std::string meldung;
  bool frage = false, frageErstes = false;
  std::string fragePfad;     // the file that would be replaced
  std::string frageErgebnis; // the result a Yes gives
  int lesungen = 0;
  // The name field takes the keyboard in the next frame. Only something the user did gives it
  // the keyboard (the dialog opening, a click in the lists, Return, a new folder shown), never
  // the count of frames: on a busy machine a late frame would move the keyboard by itself.
  bool fokusName = true;
  // The name given at the start is selected when the field first takes the keyboard: typing
  // replaces it, an arrow key keeps it to change.
  bool nameMarkieren = false;
  int scrollZu = -1;
  bool anderesFeld = false;  // the song or composer field has the keyboard
  // Tab: the field that takes the keyboard in the next frame (0 name, 1 song, 2 composer; -1
  // none), and what each field's catch of Tab is told.
  int tabZiel = -1;
  std::array<TabQuelle, 3> tabQuellen{};
  bool comboOffen = false;   // the file types are dropped down
  std::map<std::string, std::array<float, 4>> zeilen;
  void Merken(const std::string& was) {
    const ImVec2 p = ImGui::GetItemRectMin(), q = ImGui::GetItemRectSize();
    zeilen[was] = {p.x, p.y, q.x, q.y};
  }
  bool fertig = false;
  std::string ergebnis;
  std::vector<std::pair<std::string, std::string>> orte;  // caption, folder

  const Ordnereintrag* Eintrag(int i) const {
    if (i < 0 || i >= static_cast<int>(sicht.size()) || sicht[i] < 0) return nullptr;
    return &alle[sicht[i]];
  }
  bool IstOrdnerzeile(int i) const {
    if (i < 0 || i >= static_cast<int>(sicht.size())) return false;
    return sicht[i] < 0 || alle[sicht[i]].ordner;
  }
  std::string Zeilenname(int i) const { return sicht[i] < 0 ? std::string("..") : alle[sicht[i]].name; }

  void Sichten() {
    sicht.clear();
    if (ordner != "/") sicht.push_back(-1);
    const Dateifilter* f = filter.empty() ? nullptr : &filter[std::clamp(filterNr, 0, int(filter.size()) - 1)];
    for (int i = 0; i < static_cast<int>(alle.size()); ++i)
      if (alle[i].ordner || !f || PasstZuFilter(alle[i].name, *f)) sicht.push_back(i);
    markiert.assign(sicht.size(), 0);
    cursor = anker = -1;
  }

  /// Shows the folder; false (and the folder shown before stays) when it cannot be read.
  bool Oeffnen(const std::string& neu, const std::string& unlesbar, const std::string& vorher = {}) {
    const std::string o = platform::WithSlash(neu);
    auto gelesen = OrdnerLesen(o);
    ++lesungen;
    if (!gelesen) {
      meldung = unlesbar;
      return false;
    }
    ordner = o;
    alle = std::move(*gelesen);
    meldung.clear();
    Sichten();
    if (nameAusAuswahl) {
      NameSetzen("");
      nameAusAuswahl = false;
    }
    // Coming up from a folder puts the cursor on it.
    for (int i = 0; !vorher.empty() && i < static_cast<int>(sicht.size()); ++i)
      if (sicht[i] >= 0 && alle[sicht[i]].ordner && alle[sicht[i]].name == vorher) {
        cursor = anker = i;
        markiert[i] = 1;
        scrollZu = i;
      }
    fokusName = true;
    return true;
  }

  std::vector<std::string> MarkierteDateien() const {
    std::vector<std::string> n;
    for (size_t i = 0; i < sicht.size(); ++i)
      if (markiert[i] && sicht[i] >= 0 && !alle[sicht[i]].ordner) n.push_back(alle[sicht[i]].name);
    return n;
  }

  // The name field follows the chosen files; a folder under the cursor empties it, so Return
  // opens that folder and Backspace goes up.
  void NameAusAuswahl() {
    std::vector<std::string> dateien;
    for (size_t i = 0; i < sicht.size(); ++i)
      if (markiert[i] && sicht[i] >= 0 && !alle[sicht[i]].ordner) dateien.push_back(alle[sicht[i]].anzeige);
    if (dateien.empty()) {
      if ((nameAusAuswahl || IstOrdnerzeile(cursor)) && name[0]) NameSetzen("");
      nameAusAuswahl = false;
      return;
    }
    std::string t;
    if (dateien.size() == 1) {
      t = dateien.front();
    } else {
      for (const std::string& d : dateien) t += (t.empty() ? "\"" : " \"") + d + "\"";
    }
    NameSetzen(t);
    nameAusAuswahl = true;
  }

  void Waehlen(int i, bool strg, bool umschalt) {
    if (i < 0 || i >= static_cast<int>(sicht.size())) return;
    if (mehrfach && umschalt && anker >= 0) {
      std::fill(markiert.begin(), markiert.end(), 0);
      for (int k = std::min(anker, i); k <= std::max(anker, i); ++k) markiert[k] = 1;
    } else if (mehrfach && strg) {
      markiert[i] = !markiert[i];
      anker = i;
    } else {
      std::fill(markiert.begin(), markiert.end(), 0);
      markiert[i] = 1;
      anker = i;
    }
    cursor = i;
    NameAusAuswahl();
  }
};

// --- The dialogs -------------------------------------------------------------------------------

ImGuiDateidialoge::ImGuiDateidialoge(platform::ImGuiHost& host) : host_(host) {}
ImGuiDateidialoge::~ImGuiDateidialoge() = default;

void ImGuiDateidialoge::OrteSetzen(const Dialogorte& orte) {
  orte_ = orte;
  letzte_ = LetzteOrdner(orte.letzteDatei);
  letzte_.Lesen();
}

void ImGuiDateidialoge::DLG_SetKey(const std::string& key, const std::string& text) {
  texte_[platform::AnsiUpper(key)] = text;
}

std::string ImGuiDateidialoge::Text(const std::string& key) const {
  if (auto i = texte_.find(platform::AnsiUpper(key)); i != texte_.end()) return platform::Utf8FromAnsi(i->second);
  if (auto i = Grundtexte().find(key); i != Grundtexte().end()) return i->second;
  return key;
}

void ImGuiDateidialoge::DoMixLoadDlg(platform::Window*) { Laufen(Art::Laden, 0); }
void ImGuiDateidialoge::DoMixSaveDlg(platform::Window*) { Laufen(Art::Speichern, 0); }
void ImGuiDateidialoge::DoWaveExportDlg(platform::Window*) { Laufen(Art::Export, 0); }
void ImGuiDateidialoge::DoWaveImportDlg(platform::Window*, int importFlag) { Laufen(Art::Import, importFlag); }

ImGuiDateidialoge::Einblick ImGuiDateidialoge::Zustand() const {
  Einblick e;
  if (!sitzung_) return e;
  const Sitzung& s = *sitzung_;
  e.ordner = s.ordner;
  for (size_t i = 0; i < s.sicht.size(); ++i) {
    e.namen.push_back(s.Zeilenname(static_cast<int>(i)));
    if (s.markiert[i]) e.markiert.push_back(s.Zeilenname(static_cast<int>(i)));
  }
  e.namensfeld = s.name.data();
  e.meldung = s.meldung;
  e.frageOffen = s.frage;
  e.ordnerLesungen = s.lesungen;
  e.zeilen = s.zeilen;
  return e;
}

void ImGuiDateidialoge::Laufen(Art art, int importFlag) {
  ergebnis_.clear();
  sitzung_ = std::make_unique<Sitzung>();
  Sitzung& s = *sitzung_;
  s.art = art;
  s.mehrfach = art == Art::Import && importFlag != 0;
  const char* filterSchluessel = art == Art::Import   ? "DLG_LI_FILEFILTER"
                                 : art == Art::Export ? "DLG_SE_FILEFILTER"
                                                      : "DLG_MIX_FILEFILTER";
  auto roh = texte_.find(filterSchluessel);
  s.filter = FilterLesen(roh != texte_.end() ? roh->second : Grundtexte().at(filterSchluessel));
  for (Dateifilter& f : s.filter) f.beschreibung = platform::Utf8FromAnsi(f.beschreibung);
  Fuellen(s.song, platform::Utf8FromAnsi(song_));
  Fuellen(s.komponist, platform::Utf8FromAnsi(komponist_));
  s.mitSounds = false;

  const std::string unlesbar = Text("DLG_UNREADABLE");
  auto ort = [&](const char* key, const std::string& ordner) {
    if (!ordner.empty() && IstOrdner(ordner)) s.orte.push_back({Text(key), platform::WithSlash(ordner)});
  };
  ort("DLG_WORKFOLDER", orte_.arbeitsordner);
  ort("DLG_HOME", orte_.heim.empty() ? Heim() : orte_.heim);
  ort("DLG_DEMOS", orte_.demo);
  const size_t ersteLetzte = s.orte.size();
  for (const std::string& o : letzte_.Ordner())
    if (IstOrdner(o)) s.orte.push_back({Anzeige(Blatt(o)), o});

  // The export comes back with the folder and the file type it was last used with, also in a
  // later run: the file keeps the folder on its first line and the type's pattern on its second.
  std::string start = startordner_;
  if (art == Art::Export && !orte_.exportDatei.empty()) {
    if (auto zeilen = platform::ReadLines(orte_.exportDatei)) {
      if (start.empty() && !zeilen->empty() && !zeilen->front().empty() && zeilen->front().front() == '/')
        start = zeilen->front();
      for (size_t i = 0; zeilen->size() > 1 && i < s.filter.size(); ++i)
        if (!s.filter[i].muster.empty() && platform::EqualsNoCase(s.filter[i].muster.front(), (*zeilen)[1]))
          s.filterNr = static_cast<int>(i);
    }
  }

  // The start folder, or the nearest folder above it that can be read; else the folder used
  // last, the working folder, home.
  std::vector<std::string> kandidaten;
  if (!start.empty()) {
    std::string o = platform::WithSlash(Aufloesen("/", start));
    for (; o != "/"; o = Elternordner(o)) kandidaten.push_back(o);
    if (kandidaten.empty()) kandidaten.push_back(o);  // the start folder is "/" itself
  }
  if (!letzte_.Ordner().empty()) kandidaten.push_back(letzte_.Ordner().front());
  if (!orte_.arbeitsordner.empty()) kandidaten.push_back(orte_.arbeitsordner);
  kandidaten.push_back(Heim());
  kandidaten.push_back("/");
  for (const std::string& k : kandidaten)
    if (s.Oeffnen(k, unlesbar)) break;
  s.lesungen = 1;
  // The save dialog shows the mix's own name to keep or change; the name is for this dialog only.
  const std::string startname = std::exchange(startname_, std::string());
  if (art == Art::Speichern && !startname.empty()) {
    s.NameSetzen(platform::Utf8FromAnsi(startname));
    s.nameMarkieren = true;
  }

  const std::string titel =
      Text(art == Art::Laden ? "DLG_LOAD_TITLE" : art == Art::Speichern ? "DLG_SAVE_TITLE"
                            : art == Art::Export ? "DLG_EXPORT_TITLE" : "DLG_IMPORT_TITLE") + "###zelo_datei";
  const std::string tOrdner = Text("DLG_FOLDER"), tName = Text("DLG_FILENAME"), tTyp = Text("DLG_FILETYPE");
  const std::string tSong = Text("DLG_SONGNAME"), tKomponist = Text("DLG_COMPOSER");
  const std::string tEinbetten = Text("DLG_EMBED") + "###einbetten";
  const std::string tHoeren = Text("DLG_PRELISTEN") + "###hoeren";
  const std::string tOk = Text("DLG_OK") + "###ok", tAbbrechen = Text("DLG_CANCEL") + "###abbrechen";
  const std::string tHoch = Text("DLG_UP") + "###hoch", tOrte = Text("DLG_PLACES"), tLetzte = Text("DLG_RECENT");
  const std::string tKeine = Text("DLG_NOFILES"), tFrage = Text("DLG_OVERWRITE");
  const std::string tJa = Text("DLG_YES") + "###ja", tNein = Text("DLG_NO") + "###nein";
  const std::string tNichtDa = Text("DLG_NOTFOUND"), tKeinOrdner = Text("DLG_NOFOLDER");
  // The expected size of the type chosen; without the song's bytes, the megabytes given.
  auto erwarteteGroesse = [&] {
    std::string t = Text("DLG_EXPORTSIZE") + ": ";
    if (exportBytes_ <= 0 || s.filter.empty()) return t + std::to_string(exportGroesse_) + " MB";
    const Dateifilter& f = s.filter[std::clamp(s.filterNr, 0, int(s.filter.size()) - 1)];
    return t + Groessentext(ExportGroesse(exportBytes_, StandardEndung(f)));
  };
  const bool speichernd = art == Art::Speichern || art == Art::Export;

  auto hoch = [&] {
    if (s.ordner == "/") return;
    const std::string vorher = Blatt(s.ordner);
    s.Oeffnen(Elternordner(s.ordner), unlesbar, vorher);
  };
  auto fertig = [&](std::string pfad) {
    s.ergebnis = std::move(pfad);
    s.fertig = true;
  };
  // A file to save to: a name without an extension gets the file type's; an existing file is
  // replaced only when the user says so.
  auto speichernNach = [&](std::string pfad) {
    const size_t schraeg = pfad.find_last_of('/');
    const std::string blatt = pfad.substr(schraeg + 1);
    if (blatt.find('.') == std::string::npos && !s.filter.empty()) {
      const std::string endung = StandardEndung(s.filter[std::clamp(s.filterNr, 0, int(s.filter.size()) - 1)]);
      if (!endung.empty()) pfad += "." + endung;
    }
    if (!IstOrdner(pfad.substr(0, schraeg + 1))) {
      s.meldung = tKeinOrdner;
      return;
    }
    // The export writes by its own rule (another type's ending is replaced by the chosen
    // one's): the question is about the file that would be replaced.
    const std::string geschrieben = art == Art::Export && exportZiel_ ? exportZiel_(pfad) : pfad;
    if (platform::FileExists(geschrieben)) {
      s.frage = s.frageErstes = true;
      s.fragePfad = geschrieben;
      s.frageErgebnis = pfad;
      return;
    }
    fertig(pfad);
  };
  auto annehmen = [&] {
    const std::string getippt = platform::TrimSpaces(s.name.data());
    if (s.IstOrdnerzeile(s.cursor) && (getippt.empty() || s.nameAusAuswahl)) {
      if (s.sicht[s.cursor] < 0) hoch();
      else s.Oeffnen(s.ordner + s.alle[s.sicht[s.cursor]].name, unlesbar);
      return;
    }
    if (s.nameAusAuswahl) {
      const std::vector<std::string> dateien = s.MarkierteDateien();
      if (!dateien.empty()) {
        if (speichernd) speichernNach(s.ordner + dateien.front());
        else fertig(Auswahlergebnis(s.ordner, dateien));
        return;
      }
    }
    if (getippt.empty()) return;
    const std::string pfad = Aufloesen(s.ordner, getippt);
    if (IstOrdner(pfad)) {
      if (s.Oeffnen(pfad, unlesbar)) s.NameSetzen("");  // the typed folder name is used up
      return;
    }
    if (getippt.back() == '/') {
      s.meldung = tKeinOrdner;
      return;
    }
    if (speichernd) {
      speichernNach(pfad);
    } else if (platform::FileExists(pfad)) {
      fertig(platform::ResolvePath(pfad));
    } else {
      s.meldung = tNichtDa;
    }
  };

  bool erstes = true;
  host_.RunModal([&]() {
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 groesse(std::min(platform::DialogPx(860), io.DisplaySize.x - 20),
                         std::min(platform::DialogPx(speichernd ? 640.0f : 600.0f), io.DisplaySize.y - 20));
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(groesse, ImGuiCond_Always);
    if (erstes) ImGui::SetNextWindowFocus();
    const bool tasten = !s.frage;
    s.zeilen.clear();
    if (ImGui::Begin(titel.c_str(), nullptr, kFest)) {
      const ImGuiStyle& st = ImGui::GetStyle();
      const bool feldLeer = s.name[0] == '\0';

      // The folder line: where the list is, and the way up.
      ImGui::AlignTextToFramePadding();
      ImGui::TextDisabled("%s", tOrdner.c_str());
      ImGui::SameLine();
      const float hochBreite = ImGui::CalcTextSize(tHoch.c_str(), nullptr, true).x + 2 * st.FramePadding.x;
      const std::string ordnerAnzeige = Anzeige(s.ordner);
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.70f, 0.35f, 1.0f));
      ImGui::PushClipRect(ImGui::GetCursorScreenPos(),
                          ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowWidth() - hochBreite - 2 * st.WindowPadding.x,
                                 ImGui::GetCursorScreenPos().y + ImGui::GetFrameHeight()), true);
      ImGui::TextUnformatted(ordnerAnzeige.c_str());
      ImGui::PopClipRect();
      ImGui::PopStyleColor();
      ImGui::SameLine(ImGui::GetWindowWidth() - hochBreite - st.WindowPadding.x);
      if (ImGui::Button(tHoch.c_str()) && tasten) hoch();

      // Height left for the lists: the fields below them take a line each.
      int zeilenUnten = 3;  // message, name, file type
      if (art == Art::Speichern) zeilenUnten += 3;
      if (art == Art::Export || art == Art::Import) zeilenUnten += 1;
      const float listenHoehe = ImGui::GetContentRegionAvail().y - static_cast<float>(zeilenUnten) * ImGui::GetFrameHeightWithSpacing() -
                                ImGui::GetFrameHeightWithSpacing() - st.ItemSpacing.y;

      // The places.
      ImGui::BeginChild("##orte", ImVec2(platform::DialogPx(190), listenHoehe), true);
      const bool orteUnterZeiger = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
      ImGui::TextDisabled("%s", tOrte.c_str());
      for (size_t i = 0; i < s.orte.size(); ++i) {
        if (i == ersteLetzte) {
          ImGui::Separator();
          ImGui::TextDisabled("%s", tLetzte.c_str());
        }
        ImGui::PushID(static_cast<int>(i));
        ImGui::Selectable(s.orte[i].first.c_str(), s.orte[i].second == s.ordner);
        if (Angeklickt(orteUnterZeiger) && tasten) s.Oeffnen(s.orte[i].second, unlesbar);
        s.Merken("<ort " + s.orte[i].first + ">");
        if (ImGui::IsItemHovered() && s.orte[i].first != s.orte[i].second) ImGui::SetTooltip("%s", Anzeige(s.orte[i].second).c_str());
        ImGui::PopID();
      }
      ImGui::EndChild();
      ImGui::SameLine();

      // The folder's entries. Only the rows in view are drawn, so a folder of thousands of
      // files costs no more a frame than a small one; the folder is read once, on entering it.
      ImGui::BeginChild("##liste", ImVec2(0, listenHoehe), true);
      const float zeile = ImGui::GetTextLineHeightWithSpacing();
      if (s.scrollZu >= 0) {
        const float oben = static_cast<float>(s.scrollZu) * zeile, sichtbar = ImGui::GetWindowHeight() - 2 * st.WindowPadding.y;
        if (oben < ImGui::GetScrollY()) ImGui::SetScrollY(oben);
        else if (oben + zeile > ImGui::GetScrollY() + sichtbar) ImGui::SetScrollY(oben + zeile - sichtbar);
        s.scrollZu = -1;
      }
      const bool listeUnterZeiger = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
      int doppel = -1;
      ImGuiListClipper clipper;
      clipper.Begin(static_cast<int>(s.sicht.size()), zeile);
      while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
          const Ordnereintrag* e = s.Eintrag(i);
          ImGui::PushID(i);
          const ImVec2 p = ImGui::GetCursorScreenPos();
          ImGui::Selectable("##z", s.markiert[i] != 0, 0, ImVec2(0, ImGui::GetTextLineHeight()));
          if (Angeklickt(listeUnterZeiger) && tasten) {
            s.Waehlen(i, io.KeyCtrl, io.KeyShift);
            s.fokusName = true;
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) doppel = i;
          }
          const ImVec2 q = ImGui::GetItemRectSize();
          s.zeilen[s.Zeilenname(i)] = {p.x, p.y, q.x, q.y};
          ImGui::SameLine(st.WindowPadding.x);
          Symbol(!e || e->ordner);
          ImGui::TextUnformatted(e ? e->anzeige.c_str() : "..");
          if (e && !e->ordner) {
            const std::string g = Groessentext(e->groesse);
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(g.c_str()).x);
            ImGui::TextDisabled("%s", g.c_str());
          }
          ImGui::PopID();
        }
      }
      clipper.End();
      if (s.sicht.size() == (s.ordner == "/" ? 0u : 1u)) ImGui::TextDisabled("%s", tKeine.c_str());
      ImGui::EndChild();
      if (doppel >= 0) {
        s.Waehlen(doppel, false, false);
        annehmen();
      }

      // The line for what went wrong with the last try.
      if (!s.meldung.empty()) ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.35f, 1.0f), "%s", s.meldung.c_str());
      else ImGui::TextUnformatted("");

      const float labelBreite = 130;
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(tName.c_str());
      ImGui::SameLine(labelBreite);
      ImGui::SetNextItemWidth(-1);
      // Tab moves on from field to field by the dialog's own count (the fields catch Tab as
      // "completion"): one press, one field, whatever the frames in between.
      const int felder = art == Art::Speichern ? 3 : 1;
      for (int i = 0; i < 3; ++i) s.tabQuellen[static_cast<size_t>(i)] = {&s.tabZiel, felder, i};
      const auto tabHier = [&s](int feld) {
        if (s.tabZiel != feld) return false;
        ImGui::SetKeyboardFocusHere();
        s.tabZiel = -1;
        return true;
      };
      // The field takes the keyboard in the frame of the click that asked for it, so it has it
      // when the click's release arrives: asked for later, it would take it a frame on, in the
      // frame a press on OK may land, and that press would be lost. The list sees its clicks
      // (a double click too) at the press, whichever item holds the keyboard.
      const bool namensfokus = s.fokusName && tasten;
      bool hier = tabHier(0);
      if (!hier && namensfokus) ImGui::SetKeyboardFocusHere();
      if (hier || namensfokus) s.fokusName = false;
      const bool markieren = hier || (namensfokus && s.nameMarkieren);
      if (namensfokus) s.nameMarkieren = false;
      ImGui::PushID(s.nameStand);
      if (ImGui::InputText("##name", s.name.data(), s.name.size(), Feldart(markieren), TabGefangen, &s.tabQuellen[0])) {
        s.nameAusAuswahl = false;
        s.meldung.clear();
      }
      ImGui::PopID();
      bool andere = false, comboJetzt = false;

      if (!s.filter.empty()) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(tTyp.c_str());
        ImGui::SameLine(labelBreite);
        ImGui::SetNextItemWidth(-1);
        const int nr = std::clamp(s.filterNr, 0, static_cast<int>(s.filter.size()) - 1);
        const bool offen = ImGui::BeginCombo("##typ", s.filter[nr].beschreibung.c_str());
        s.Merken("<typ>");
        if (offen) {
          for (int i = 0; i < static_cast<int>(s.filter.size()); ++i) {
            ImGui::PushID(i);
            const bool gewaehlt = ImGui::Selectable(s.filter[i].beschreibung.c_str(), i == nr);
            s.Merken("<typ " + std::to_string(i) + ">");
            if (gewaehlt) s.fokusName = true;
            if (gewaehlt && i != s.filterNr) {
              s.filterNr = i;
              s.Sichten();  // the folder as read, filtered anew: no new read
              if (s.nameAusAuswahl) {
                s.NameSetzen("");
                s.nameAusAuswahl = false;
              }
            }
            ImGui::PopID();
          }
          ImGui::EndCombo();
        }
        andere |= offen;
        comboJetzt = offen;
      }

      if (art == Art::Speichern) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(tSong.c_str());
        ImGui::SameLine(labelBreite);
        ImGui::SetNextItemWidth(-1);
        hier = tabHier(1);
        ImGui::InputText("##song", s.song.data(), s.song.size(), Feldart(hier), TabGefangen, &s.tabQuellen[1]);
        andere |= ImGui::IsItemActive();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(tKomponist.c_str());
        ImGui::SameLine(labelBreite);
        ImGui::SetNextItemWidth(-1);
        hier = tabHier(2);
        ImGui::InputText("##komponist", s.komponist.data(), s.komponist.size(), Feldart(hier), TabGefangen,
                         &s.tabQuellen[2]);
        andere |= ImGui::IsItemActive();
        ImGui::SetCursorPosX(labelBreite);
        ImGui::Checkbox(tEinbetten.c_str(), &s.mitSounds);
        s.Merken("<einbetten>");
      } else if (art == Art::Export) {
        ImGui::SetCursorPosX(labelBreite);
        ImGui::TextUnformatted(erwarteteGroesse().c_str());
      } else if (art == Art::Import) {
        ImGui::SetCursorPosX(labelBreite);
        const std::vector<std::string> dateien = s.MarkierteDateien();
        const bool eine = dateien.size() == 1 && vorhoerer_;
        // A sound chosen alone plays at once; choosing another (or several) ends it.
        const std::string jetzt = eine && Klangdatei(dateien.front()) ? s.ordner + dateien.front() : std::string();
        if (jetzt != s.gehoert && vorhoerer_) {
          s.gehoert = jetzt;
          vorhoerer_(jetzt);
        }
        if (!eine) ImGui::BeginDisabled();
        if (ImGui::Button(tHoeren.c_str(), ImVec2(platform::DialogPx(140), 0)) && eine && tasten) vorhoerer_(s.ordner + dateien.front());
        s.Merken("<hoeren>");
        if (!eine) ImGui::EndDisabled();
      }

      ImGui::SetCursorPosY(ImGui::GetWindowHeight() - st.WindowPadding.y - ImGui::GetFrameHeight());
      const bool abbrechen = ImGui::Button(tAbbrechen.c_str(), ImVec2(platform::DialogPx(120), 0));
      ImGui::SameLine(ImGui::GetWindowWidth() - platform::DialogPx(120) - st.WindowPadding.x);
      const bool ok = ImGui::Button(tOk.c_str(), ImVec2(platform::DialogPx(120), 0));
      s.Merken("<ok>");

      // Keys: Return accepts from any field; the list's cursor and Backspace only while no
      // other field types; Escape cancels (or first closes the dropped-down file types).
      const bool listentasten = tasten && !s.anderesFeld && !andere;
      const bool comboWarOffen = s.comboOffen;
      s.anderesFeld = andere;
      s.comboOffen = comboJetzt;
      const bool eingabe = Taste(ImGuiKey_Enter, false) || Taste(ImGuiKey_KeyPadEnter, false);
      if (tasten && (abbrechen || (!comboWarOffen && !comboJetzt && Taste(ImGuiKey_Escape, false)))) {
        s.ergebnis.clear();
        s.fertig = true;
      } else if (tasten && (ok || (!comboWarOffen && !comboJetzt && eingabe))) {
        annehmen();
        // Return ends the field's edit; typing goes on in the name field while the dialog stays.
        if (eingabe) s.fokusName = true;
      } else if (listentasten && feldLeer && Taste(ImGuiKey_Backspace, false)) {  // held down it only empties the field
        hoch();
      } else if (listentasten && !s.sicht.empty()) {
        const int n = static_cast<int>(s.sicht.size());
        const int seite = std::max(1, static_cast<int>(listenHoehe / zeile) - 1);
        int ziel = -2;
        if (Taste(ImGuiKey_DownArrow)) ziel = s.cursor + 1;
        else if (Taste(ImGuiKey_UpArrow)) ziel = std::max(0, s.cursor - 1);
        else if (Taste(ImGuiKey_PageDown)) ziel = std::max(0, s.cursor) + seite;
        else if (Taste(ImGuiKey_PageUp)) ziel = std::max(0, s.cursor) - seite;
        else if (feldLeer && Taste(ImGuiKey_Home)) ziel = 0;
        else if (feldLeer && Taste(ImGuiKey_End)) ziel = n - 1;
        if (ziel != -2) {
          ziel = std::clamp(ziel, 0, n - 1);
          s.Waehlen(ziel, false, io.KeyShift);
          s.scrollZu = ziel;
        }
      }
    }
    ImGui::End();

    // The question before a file is replaced: Return and Escape keep the file (No).
    if (s.frage) {
      ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
      if (s.frageErstes) ImGui::SetNextWindowFocus();
      if (ImGui::Begin((titel.substr(0, titel.find("###")) + "###zelo_ersetzen").c_str(), nullptr,
                       kFest | ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted(tFrage.c_str());
        ImGui::TextColored(ImVec4(1.0f, 0.70f, 0.35f, 1.0f), "%s", Anzeige(s.fragePfad).c_str());
        ImGui::Spacing();
        const bool ja = ImGui::Button(tJa.c_str(), ImVec2(platform::DialogPx(110), 0));
        ImGui::SameLine();
        // No is the answer Return gives: it is marked as the default.
        platform::PushDefaultButtonLook();
        const bool nein = ImGui::Button(tNein.c_str(), ImVec2(platform::DialogPx(110), 0));
        platform::PopDefaultButtonLook();
        if (!s.frageErstes && (ja || ImGui::IsKeyPressed(SDL_SCANCODE_Y, false))) {
          fertig(s.frageErgebnis);
          s.frage = false;
        } else if (!s.frageErstes && (nein || ImGui::IsKeyPressed(SDL_SCANCODE_N, false) ||
                                       Taste(ImGuiKey_Escape, false) || Taste(ImGuiKey_Enter, false))) {
          s.frage = false;
          s.fokusName = true;
        }
      }
      ImGui::End();
      s.frageErstes = false;
    }
    erstes = false;
    return !s.fertig;
  });

  // What the dialog played ends with it.
  if (!s.gehoert.empty() && vorhoerer_) vorhoerer_("");
  ergebnis_ = s.ergebnis;
  if (!ergebnis_.empty()) {
    // The folder of the result: the part before the first double quote, else up to the last "/".
    const size_t q = ergebnis_.find('"');
    letzte_.Merken(q != std::string::npos ? ergebnis_.substr(0, q) : ergebnis_.substr(0, ergebnis_.find_last_of('/') + 1));
    if (art == Art::Export && !orte_.exportDatei.empty() && !s.filter.empty()) {
      const Dateifilter& f = s.filter[std::clamp(s.filterNr, 0, int(s.filter.size()) - 1)];
      platform::MakeFolders(orte_.exportDatei.substr(0, orte_.exportDatei.find_last_of('/') + 1));
      platform::WriteFileSafely(orte_.exportDatei,
                                platform::JoinLinesCrLf({ergebnis_.substr(0, ergebnis_.find_last_of('/') + 1), f.muster.empty() ? std::string() : f.muster.front()}));
    }
    if (art == Art::Speichern) {
      song_ = platform::AnsiFromUtf8(s.song.data());
      komponist_ = platform::AnsiFromUtf8(s.komponist.data());
      mitSounds_ = s.mitSounds;
    }
  } else if (art == Art::Speichern) {
    mitSounds_ = false;
  }
  sitzung_.reset();
}

}  // namespace zelo::dialogs
