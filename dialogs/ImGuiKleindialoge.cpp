/*
 * Draws the input box, the help prompt and the long-text window as fixed, centred Dear ImGui
 * windows. Each method first turns its Windows-1252 labels into UTF-8, then gives the host's
 * RunModal a frame function that it calls once a frame until the function returns false. Flags
 * captured by reference (erstes, fertig, bestaetigt, the answer) carry state from frame to frame
 * and back out to the caller. Button labels end in a "###" id, so a widget keeps its identity
 * whatever the translated text. Only the input box converts results back to Windows-1252, and only
 * after OK.
 */
#include "dialogs/ImGuiKleindialoge.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Fonts.h"
#include "platform/ImGuiHost.h"

namespace zelo::dialogs {

namespace {

// The small dialogs size themselves to their content and cannot be moved, resized, collapsed or
// stored in ImGui's saved settings.
constexpr ImGuiWindowFlags kFest = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoSavedSettings;

// A text field's buffer: the longest line a sample keeps and some room to type past it.
using Puffer = std::array<char, 1024>;

// Copies at most 1023 bytes of the UTF-8 text; strncpy leaves no terminator when the source is
// that long, so the last byte is always set to zero and a longer text is cut there.
void Fuellen(Puffer& p, const std::string& ansi) {
  const std::string utf8 = platform::Utf8FromAnsi(ansi);
  std::strncpy(p.data(), utf8.c_str(), p.size() - 1);
  p.back() = '\0';
}

// The pivot (0.5, 0.5) puts the window's middle on the display's middle, e.g. (640, 360) on a
// 1280×720 display, and ImGuiCond_Always does this in every frame.
void Mittig() {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
}

// True in the frame the key goes down; ImGui's default key repeat makes it true again while the
// key is held.
bool Taste(ImGuiKey k) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(k)); }

}  // namespace

bool ImGuiKleindialoge::Eingabebox(Eingabefelder& felder) {
  // The buffers live in this method, so the frame function edits them across frames while the
  // caller's fields stay unchanged until OK.
  Puffer feld1{}, feld2{};
  Fuellen(feld1, felder.Feld1);
  Fuellen(feld2, felder.Feld2);
  const std::string ueberschrift = platform::Utf8FromAnsi(felder.Ueberschrift);
  const std::string label1 = platform::Utf8FromAnsi(felder.Label1), label2 = platform::Utf8FromAnsi(felder.Label2);
  const std::string info = platform::Utf8FromAnsi(felder.Info);
  const std::string abbrechen = platform::Utf8FromAnsi(felder.Abbrechen) + "###abbrechen";
  const std::string ok = platform::Utf8FromAnsi(felder.OK) + "###ok";
  // erstes is true only in the first frame, fertig ends the modal loop, and bestaetigt tells OK
  // apart from Cancel.
  bool erstes = true, fertig = false, bestaetigt = false;
  host_.RunModal([&]() {
    Mittig();
    // Focus is taken only in the first frame; taking it each frame would keep pulling it back from
    // other windows.
    if (erstes) ImGui::SetNextWindowFocus();
    if (ImGui::Begin("###zelo_eingabe", nullptr, kFest | ImGuiWindowFlags_NoTitleBar)) {
      ImGui::TextUnformatted(ueberschrift.c_str());
      ImGui::Spacing();
      ImGui::TextUnformatted(label1.c_str());
      // Any Fokusfeld other than 2 gives the first field the keyboard.
      if (erstes && felder.Fokusfeld != 2) ImGui::SetKeyboardFocusHere();
      ImGui::SetNextItemWidth(platform::DialogPx(420));
      // With EnterReturnsTrue, Return in either field counts as OK.
      bool enter = ImGui::InputText("##feld1", feld1.data(), feld1.size(), ImGuiInputTextFlags_EnterReturnsTrue);
      ImGui::TextUnformatted(label2.c_str());
      if (erstes && felder.Fokusfeld == 2) ImGui::SetKeyboardFocusHere();
      ImGui::SetNextItemWidth(platform::DialogPx(420));
      enter |= ImGui::InputText("##feld2", feld2.data(), feld2.size(), ImGuiInputTextFlags_EnterReturnsTrue);
      const float infoBreite = ImGui::CalcTextSize(info.c_str()).x;
      // Centres the info line; max keeps it from starting left of the padding when the text is
      // wider than the window.
      ImGui::SetCursorPosX(std::max(ImGui::GetStyle().WindowPadding.x, (ImGui::GetWindowWidth() - infoBreite) / 2));
      ImGui::TextDisabled("%s", info.c_str());
      ImGui::Spacing();
      // Cancel and Escape end the dialog with bestaetigt still false.
      if (ImGui::Button(abbrechen.c_str(), ImVec2(platform::DialogPx(110), 0)) || Taste(ImGuiKey_Escape)) fertig = true;
      // Puts OK at the right edge: window width less the button's width and the padding.
      ImGui::SameLine(ImGui::GetWindowWidth() - platform::DialogPx(110) - ImGui::GetStyle().WindowPadding.x);
      platform::PushDefaultButtonLook();
      if (ImGui::Button(ok.c_str(), ImVec2(platform::DialogPx(110), 0)) || enter) fertig = bestaetigt = true;
      platform::PopDefaultButtonLook();
    }
    ImGui::End();
    erstes = false;
    return !fertig;
  });
  // After Cancel or Escape the caller's fields keep their old text.
  if (!bestaetigt) return false;
  felder.Feld1 = platform::AnsiFromUtf8(feld1.data());
  felder.Feld2 = platform::AnsiFromUtf8(feld2.data());
  return true;
}

Hilfeantwort ImGuiKleindialoge::Hilfefrage(const Hilfefelder& felder) {
  const std::string titel = platform::Utf8FromAnsi(felder.Titel) + "###zelo_hilfe";
  const std::string frage = platform::Utf8FromAnsi(felder.Frage);
  const std::string hilfe = platform::Utf8FromAnsi(felder.HilfeKnopf) + "###hilfe";
  const std::string ok = platform::Utf8FromAnsi(felder.OK) + "###ok";
  const std::string option = platform::Utf8FromAnsi(felder.Option) + "###option";
  const std::string dritter = platform::Utf8FromAnsi(felder.Dritter) + "###dritter";
  // Starts from the given option with no button pressed, so OK, Return and Escape answer with only
  // the option set.
  Hilfeantwort a{felder.OptionAn, false, false};
  bool erstes = true, fertig = false;
  host_.RunModal([&]() {
    Mittig();
    if (erstes) ImGui::SetNextWindowFocus();
    if (ImGui::Begin(titel.c_str(), nullptr, kFest)) {
      ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + platform::DialogPx(420));
      ImGui::TextUnformatted(frage.c_str());
      ImGui::PopTextWrapPos();
      ImGui::Spacing();
      if (ImGui::Button(hilfe.c_str(), ImVec2(platform::DialogPx(200), 0))) {
        a.HilfeOeffnen = true;
        fertig = true;
      }
      ImGui::SameLine();
      // The first frame gives the keyboard to OK, the default button.
      if (erstes) ImGui::SetKeyboardFocusHere();
      platform::PushDefaultButtonLook();
      if (ImGui::Button(ok.c_str(), ImVec2(platform::DialogPx(110), 0)) || Taste(ImGuiKey_Enter)) fertig = true;
      platform::PopDefaultButtonLook();
      if (felder.DritterSichtbar) {
        ImGui::SameLine();
        if (ImGui::Button(dritter.c_str(), ImVec2(platform::DialogPx(110), 0))) {
          a.DritterGedrueckt = true;
          fertig = true;
        }
      }
      // The checkbox edits the answer directly, so closing with any button keeps the box's current
      // state.
      ImGui::Checkbox(option.c_str(), &a.OptionAn);
      if (Taste(ImGuiKey_Escape)) {
        a.OptionAn = felder.OptionAn;  // Escape leaves the option as it was
        fertig = true;
      }
    }
    ImGui::End();
    erstes = false;
    return !fertig;
  });
  return a;
}

void ImGuiKleindialoge::Textfenster(const std::string& titel, const std::string& text) {
  const std::string kopf = platform::Utf8FromAnsi(titel) + "###zelo_text";
  bool erstes = true, fertig = false;
  host_.RunModal([&]() {
    const ImGuiIO& io = ImGui::GetIO();
    // Most of the screen, so a long text needs little scrolling even at the smallest layout.
    const ImVec2 groesse(std::min(io.DisplaySize.x * 0.9f, platform::DialogPx(760)), io.DisplaySize.y * 0.8f);
    Mittig();
    ImGui::SetNextWindowSize(groesse, ImGuiCond_Always);
    if (erstes) ImGui::SetNextWindowFocus();
    constexpr ImGuiWindowFlags kFenster = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin(kopf.c_str(), nullptr, kFenster)) {
      const ImGuiStyle& st = ImGui::GetStyle();
      // A negative child height leaves this much room under the text for the button row.
      const float knopfzeile = ImGui::GetFrameHeight() + st.ItemSpacing.y;
      ImGui::BeginChild("##text", ImVec2(0, -knopfzeile), true);
      // Focusing the child lets the arrow and page keys reach its scrolling.
      if (erstes) ImGui::SetWindowFocus();
      // A wrap position of 0 wraps at the child's right edge.
      ImGui::PushTextWrapPos(0.0f);
      ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
      ImGui::PopTextWrapPos();
      // The keys scroll the text as in any reader.
      const float zeile = ImGui::GetTextLineHeightWithSpacing();
      // A page step is the child's height less two lines, so two lines of the last page stay in
      // view.
      const float seite = ImGui::GetWindowHeight() - 2 * zeile;
      if (Taste(ImGuiKey_DownArrow)) ImGui::SetScrollY(ImGui::GetScrollY() + zeile);
      if (Taste(ImGuiKey_UpArrow)) ImGui::SetScrollY(ImGui::GetScrollY() - zeile);
      if (Taste(ImGuiKey_PageDown)) ImGui::SetScrollY(ImGui::GetScrollY() + seite);
      if (Taste(ImGuiKey_PageUp)) ImGui::SetScrollY(ImGui::GetScrollY() - seite);
      if (Taste(ImGuiKey_Home)) ImGui::SetScrollY(0);
      if (Taste(ImGuiKey_End)) ImGui::SetScrollY(ImGui::GetScrollMaxY());
      ImGui::EndChild();
      ImGui::SetCursorPosX(ImGui::GetWindowWidth() - platform::DialogPx(110) - st.WindowPadding.x);
      // OK, Return and Escape all close the window; there is no other answer.
      if (ImGui::Button("OK###ok", ImVec2(platform::DialogPx(110), 0)) || Taste(ImGuiKey_Enter) || Taste(ImGuiKey_Escape))
        fertig = true;
    }
    ImGui::End();
    erstes = false;
    return !fertig;
  });
}

}  // namespace zelo::dialogs
