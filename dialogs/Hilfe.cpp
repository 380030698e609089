/*
 * Shows the help prompt and acts on its answers, turns a text file's bytes into UTF-8 text with
 * plain "\n" breaks, and draws the hover tip into the window's HelpTip layer. HilfeZeigen first
 * hides any tip shown, so one tip is drawn at a time. HilfeVerbergen clears the tip's area and
 * then asks the sample editor to redraw. Without a window the tip still works out its area and
 * visibility.
 */
#include "dialogs/Hilfe.h"

#include <algorithm>
#include <vector>

#include "dialogs/Kleindialoge.h"
#include "text/Texte.h"

namespace zelo::dialogs {

bool HilfefrageZeigen(const text::Texte& texte, Kleindialoge& dialoge, bool& option, const std::string& hilfedatei,
                      const std::function<void(const std::string&)>& oeffnen, const std::string& credits) {
  Hilfefelder f;
  f.Titel = texte[190];
  f.Frage = texte[189];
  f.HilfeKnopf = texte[186];
  f.OK = texte[185];
  f.Dritter = texte[187];
  f.DritterSichtbar = !credits.empty();
  f.Option = texte[188];
  f.OptionAn = option;
  const Hilfeantwort a = dialoge.Hilfefrage(f);
  // Compared before `option` is overwritten, so the result reports the change the prompt made.
  const bool geaendert = a.OptionAn != option;
  option = a.OptionAn;
  if (a.HilfeOeffnen && oeffnen) oeffnen(hilfedatei);
  // The credits button is only offered when `credits` is not empty; the check keeps an empty text
  // window from opening.
  if (a.DritterGedrueckt && !credits.empty()) dialoge.Textfenster(texte[187], AnzeigetextAusDatei(credits));
  return geaendert;
}

std::string AnzeigetextAusDatei(const std::string& bytes) {
  // Text files of the medium are Windows-1252; one written as UTF-8 is shown as it is.
  const std::string utf8 = GueltigesUtf8(bytes) ? bytes : platform::Utf8FromAnsi(bytes);
  std::string r;
  r.reserve(utf8.size());
  // CR LF becomes one "\n" and a lone CR becomes "\n": "a\r\nb\rc" gives "a\nb\nc".
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '\r') {
      r += utf8[i];
    } else if (i + 1 >= utf8.size() || utf8[i + 1] != '\n') {
      r += '\n';
    }
  }
  return r;
}

namespace {

constexpr uint32_t kTipGrund = 0xFFFFFFE1u;  // the pale yellow of help tips
constexpr uint32_t kTipRand = 0xFF000000u;

// Always returns at least one line: "a\n" gives "a" and an empty line. A CR before each break is
// dropped.
std::vector<std::string> Zeilen(const std::string& text) {
  std::vector<std::string> z;
  size_t a = 0;
  while (true) {
    size_t e = text.find('\n', a);
    std::string zeile = text.substr(a, e == std::string::npos ? std::string::npos : e - a);
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    z.push_back(std::move(zeile));
    if (e == std::string::npos) break;
    a = e + 1;
  }
  return z;
}

}  // namespace

Hilfetip::Hilfetip(platform::Window* fenster, platform::Fonts& fonts) : fenster_(fenster), fonts_(fonts) {}

void Hilfetip::HilfeZeigen(int32_t x, int32_t y, const std::string& text) {
  HilfeVerbergen();
  const std::vector<std::string> zeilen = Zeilen(text);
  int textB = 0, textH = 0;
  std::vector<std::pair<int, int>> masse;
  for (const std::string& z : zeilen) {
    auto m = fonts_.Measure(Schrift, z);
    masse.push_back(m);
    textB = std::max(textB, m.first);
    textH += m.second;
  }
  // The widest line plus 6 for the border and margin; the height plus 2 for the border.
  const int32_t b = textB + 6, h = textH + 2;
  // With h = 40 and y = 30: oben = -28, so 2; then 44 >= 30, so the tip goes to 58, below the
  // pointer.
  int32_t oben = y - h - 18;
  if (oben < 0) oben = 2;
  if (h + 4 >= y) oben = y + 28;  // no room above the pointer: below it instead
  int32_t links = x - b / 2;
  if (links + b > LayoutBreite) links = LayoutBreite - b - 4;
  // Tested after the right edge, so a tip wider than the layout starts at the left.
  if (links < 0) links = 2;
  bereich_ = {static_cast<int>(links + VersatzX), static_cast<int>(oben + VersatzY), b, h};
  sichtbar_ = true;
  if (!fenster_) return;
  SDL_Surface* ebene = fenster_->LayerSurface(platform::Layer::HelpTip);
  platform::FillRect(ebene, bereich_, kTipRand);
  platform::FillRect(ebene, {bereich_.x + 1, bereich_.y + 1, b - 2, h - 2}, kTipGrund);
  int zy = bereich_.y + 1;
  for (size_t i = 0; i < zeilen.size(); ++i) {
    fonts_.Draw(ebene, Schrift, zeilen[i], bereich_.x + (b - masse[i].first) / 2, zy, platform::Farbe{0, 0, 0, 255});
    zy += masse[i].second;
  }
  fenster_->ShowLayer(platform::Layer::HelpTip, true);
  fenster_->InvalidateLayer(platform::Layer::HelpTip, bereich_);
  fenster_->Present();
}

void Hilfetip::HilfeVerbergen() {
  if (!sichtbar_) return;
  sichtbar_ = false;
  if (fenster_) {
    fenster_->ClearLayer(platform::Layer::HelpTip, bereich_);
    fenster_->Present();
  }
  // Runs even without a window.
  if (editorNeuZeichnen) editorNeuZeichnen();
}

}  // namespace zelo::dialogs
