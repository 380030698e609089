#include "platform/ImGuiHost.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

#include "platform/FontCheck.h"
#include "platform/Fonts.h"
#include "platform/Window.h"

namespace zelo::platform {

struct ImGuiHost::Impl {
  ImGuiContext* context = nullptr;
  SDL_Texture* fontTexture = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool quitRequested = false;
  // Where the last pointer event of the dialog's loop put the pointer; it stands for the
  // pointer while it is over the window, so clicks land where the user sees them.
  bool pointerFromEvents = false;
  ImVec2 pointer;
  // Events taken from the window system and not yet handed to the dialogs. Dear ImGui keeps
  // keys and buttons as states sampled once a frame, so a press and its release handed over in
  // one frame would leave no trace: each frame gets at most one press or release, and the rest
  // wait here, in order, for the frames after.
  std::deque<SDL_Event> waiting;
  // The mouse buttons as the handed-over events left them (left, right, middle): the window
  // system's own state already runs ahead of what the dialogs were told.
  bool buttons[3] = {false, false, false};
  // The dialogs' font, chosen and checked once; the atlas bakes from these bytes at every
  // scale. Empty when no font of the system passed: Dear ImGui's own font stands in.
  std::optional<FontFile> font;
  bool fontChosen = false;
};

namespace {

/// The dialogs' font size at the largest layout, and the smallest it gets on small ones.
constexpr float kBaseFont = 17.0f, kLeastFont = 11.0f;
/// How many of the font files fontconfig offers are tried before Dear ImGui's own font.
constexpr size_t kFontCandidates = 8;

// Dear ImGui's draw lists rendered with SDL_RenderGeometry (the library ships no renderer backend here).
void RenderDrawData(SDL_Renderer* renderer, ImDrawData* data) {
  if (!renderer || !data) return;
  SDL_Rect oldClip;
  SDL_bool hadClip = SDL_RenderIsClipEnabled(renderer);
  SDL_RenderGetClipRect(renderer, &oldClip);
  // Shapes without a texture take the renderer's blend mode: blend them, like the textured ones.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        cmd.UserCallback(list, &cmd);
        continue;
      }
      SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                    static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer, &clip);
      const ImDrawVert* v = vtx + cmd.VtxOffset;
      SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
                            &v->pos.x, sizeof(ImDrawVert), reinterpret_cast<const SDL_Color*>(&v->col),
                            sizeof(ImDrawVert), &v->uv.x, sizeof(ImDrawVert),
                            static_cast<int>(list->VtxBuffer.Size - cmd.VtxOffset), idx + cmd.IdxOffset,
                            static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetClipRect(renderer, hadClip ? &oldClip : nullptr);
}

// Where this frame's dialogs draw: the window's picture is composed and shown again only there.
Rect DrawBounds(const ImDrawData* data) {
  if (!data) return {};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    for (const ImDrawVert& v : data->CmdLists[n]->VtxBuffer) {
      x0 = std::min(x0, v.pos.x);
      y0 = std::min(y0, v.pos.y);
      x1 = std::max(x1, v.pos.x);
      y1 = std::max(y1, v.pos.y);
    }
  }
  if (x1 < x0) return {};
  const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
  return {l, t, static_cast<int>(std::ceil(x1)) + 1 - l, static_cast<int>(std::ceil(y1)) + 1 - t};
}

void ApplyStyle(float scale) {
  ImGuiStyle& s = ImGui::GetStyle();
  s = ImGuiStyle();
  ImGui::StyleColorsDark(&s);
  s.WindowRounding = 6.0f;
  s.FrameRounding = 4.0f;
  s.PopupRounding = 4.0f;
  s.WindowPadding = ImVec2(16, 14);
  s.FramePadding = ImVec2(12, 6);
  s.ItemSpacing = ImVec2(10, 10);
  s.WindowBorderSize = 1.0f;
  ImVec4* c = s.Colors;
  // Opaque grounds: the page under a box or menu must not show through its words.
  c[ImGuiCol_WindowBg] = ImVec4(0.11f, 0.12f, 0.14f, 1.0f);
  c[ImGuiCol_PopupBg] = ImVec4(0.13f, 0.14f, 0.17f, 1.0f);
  c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = ImVec4(0.16f, 0.18f, 0.22f, 1.0f);
  c[ImGuiCol_Border] = ImVec4(0.30f, 0.34f, 0.40f, 1.0f);
  c[ImGuiCol_Button] = ImVec4(0.20f, 0.23f, 0.28f, 1.0f);
  c[ImGuiCol_ButtonHovered] = ImVec4(0.95f, 0.55f, 0.15f, 0.85f);
  c[ImGuiCol_ButtonActive] = ImVec4(1.00f, 0.62f, 0.20f, 1.0f);
  c[ImGuiCol_Header] = ImVec4(0.95f, 0.55f, 0.15f, 0.45f);
  c[ImGuiCol_HeaderHovered] = ImVec4(0.95f, 0.55f, 0.15f, 0.80f);
  c[ImGuiCol_CheckMark] = ImVec4(1.00f, 0.65f, 0.25f, 1.0f);
  c[ImGuiCol_FrameBg] = ImVec4(0.07f, 0.08f, 0.10f, 1.0f);
  c[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
  s.ScaleAllSizes(scale);
}

constexpr float kLaengsterFrame = 0.05f;  // seconds a frame counts for at most

// Boxes are plain windows, not ImGui modals: the box is modal by its own loop, and a modal's
// dimming layer would be painted opaque by SDL's software renderer, which ignores vertex alpha.
constexpr ImGuiWindowFlags kBoxFlags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;

std::vector<std::pair<const char*, Answer>> ButtonSet(Buttons b) {
  switch (b) {
    case Buttons::OK: return {{"OK", Answer::OK}};
    case Buttons::OKCancel: return {{"OK", Answer::OK}, {"Cancel", Answer::Cancel}};
    case Buttons::YesNo: return {{"Yes", Answer::Yes}, {"No", Answer::No}};
    case Buttons::YesNoCancel: return {{"Yes", Answer::Yes}, {"No", Answer::No}, {"Cancel", Answer::Cancel}};
    case Buttons::RetryCancel: return {{"Retry", Answer::Retry}, {"Cancel", Answer::Cancel}};
  }
  return {{"OK", Answer::OK}};
}

// The answer Escape gives: Cancel or No where the box has one.
std::optional<Answer> EscapeAnswer(Buttons b) {
  switch (b) {
    case Buttons::OK: return Answer::OK;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
  }
}

// The letter keys of the system message box: Y answers Yes, N No and R Retry where the box
// has that button, whichever button is the default.
std::optional<Answer> LetterAnswer(Buttons b) {
  auto has = [&](Answer a) {
    for (const auto& button : ButtonSet(b))
      if (button.second == a) return true;
    return false;
  };
  if (ImGui::IsKeyPressed(SDL_SCANCODE_Y) && has(Answer::Yes)) return Answer::Yes;
  if (ImGui::IsKeyPressed(SDL_SCANCODE_N) && has(Answer::No)) return Answer::No;
  if (ImGui::IsKeyPressed(SDL_SCANCODE_R) && has(Answer::Retry)) return Answer::Retry;
  return std::nullopt;
}

void DrawIcon(Icon icon) {
  if (icon == Icon::None) return;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImVec2 p = ImGui::GetCursorScreenPos();
  float r = DialogPx(16);
  ImU32 col = icon == Icon::Critical      ? IM_COL32(220, 60, 60, 255)
              : icon == Icon::Exclamation ? IM_COL32(240, 160, 40, 255)
                                          : IM_COL32(70, 140, 230, 255);
  ImVec2 centre(p.x + r, p.y + r);
  dl->AddCircleFilled(centre, r, col, 32);
  const char* glyph = icon == Icon::Question ? "?" : icon == Icon::Information ? "i" : "!";
  ImVec2 ts = ImGui::CalcTextSize(glyph);
  dl->AddText(ImVec2(centre.x - ts.x / 2, centre.y - ts.y / 2), IM_COL32(20, 20, 24, 255), glyph);
  ImGui::Dummy(ImVec2(2 * r, 2 * r));
  ImGui::SameLine(0, DialogPx(14));
}

// A menu text names its shortcut after a tab, as menus of the window system do; the shortcut
// then stands in its own column, right of the longest entry.
bool MenuItemWithShortcut(const std::string& text, const MenuItem& item) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return ImGui::MenuItem(text.c_str(), nullptr, item.checked, item.enabled);
  std::string label = text.substr(0, tab), shortcut = text.substr(tab + 1);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  while (!shortcut.empty() && shortcut.front() == ' ') shortcut.erase(0, 1);
  return ImGui::MenuItem(label.c_str(), shortcut.c_str(), item.checked, item.enabled);
}

bool DrawMenu(const std::vector<MenuItem>& items, int& chosen) {
  for (const MenuItem& item : items) {
    std::string text = Utf8FromAnsi(item.text);
    if (item.separator) {
      ImGui::Separator();
    } else if (!item.sub.empty()) {
      if (ImGui::BeginMenu(text.c_str(), item.enabled)) {
        if (DrawMenu(item.sub, chosen)) {
          ImGui::EndMenu();
          return true;
        }
        ImGui::EndMenu();
      }
    } else if (MenuItemWithShortcut(text, item)) {
      chosen = item.id;
      return true;
    }
  }
  return false;
}

}  // namespace

ImGuiHost::ImGuiHost(Window& window, std::function<void()> idle)
    : impl_(std::make_unique<Impl>()), window_(window), idle_(std::move(idle)) {
  IMGUI_CHECKVERSION();
  impl_->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program writes no settings of its own beside its state file
  impl_->renderer = window.Renderer();
  if (window.Sdl()) ImGui_ImplSDL2_InitForSDLRenderer(window.Sdl());
  SetScale(1.0f);
}

void ImGuiHost::SetScale(float scale) {
  ImGui::SetCurrentContext(impl_->context);
  const float font = std::max(kBaseFont * std::clamp(scale, 0.1f, 4.0f), kLeastFont);
  ApplyStyle(font / kBaseFont);
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  const ImWchar* zeichen = io.Fonts->GetGlyphRangesDefault();
  if (!impl_->fontChosen) {
    // A damaged font file would stop the program inside the baker: each file fontconfig
    // offers is checked for the characters baked, and the first sound one is taken.
    std::vector<CodeRange> bereiche;
    for (const ImWchar* r = zeichen; r[0] && r[1]; r += 2) bereiche.push_back({r[0], r[1]});
    impl_->font = FirstSafeFont(Fonts::CandidateFiles("Liberation Sans", false, kFontCandidates), bereiche);
    impl_->fontChosen = true;
  }
  if (impl_->font) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    std::string& bytes = impl_->font->bytes;
    io.Fonts->AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), std::round(font), &config, zeichen);
  } else {
    // Without a sound font file Dear ImGui's own 13-pixel font is the dialogs' font.
    io.Fonts->AddFontDefault();
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  if (impl_->fontTexture) SDL_DestroyTexture(impl_->fontTexture);
  impl_->fontTexture = nullptr;
  if (impl_->renderer) {
    impl_->fontTexture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (impl_->fontTexture) {
      SDL_UpdateTexture(impl_->fontTexture, nullptr, pixels, w * 4);
      SDL_SetTextureBlendMode(impl_->fontTexture, SDL_BLENDMODE_BLEND);
    }
  }
  io.Fonts->SetTexID(static_cast<ImTextureID>(impl_->fontTexture));
}

void PushDefaultButtonLook() {
  ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.33f, 0.38f, 0.46f, 1.0f));
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(1.0f, 0.65f, 0.25f, 1.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, std::max(1.0f, DialogPx(2)));
}

void PopDefaultButtonLook() {
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(2);
}

float DialogPx(float px) {
  const float font = ImGui::GetCurrentContext() ? ImGui::GetFontSize() : kBaseFont;
  return std::round(px * font / kBaseFont);
}

ImGuiHost::~ImGuiHost() {
  window_.overlayDraw = nullptr;
  ImGui::SetCurrentContext(impl_->context);
  if (window_.Sdl()) ImGui_ImplSDL2_Shutdown();
  if (impl_->fontTexture) SDL_DestroyTexture(impl_->fontTexture);
  ImGui::DestroyContext(impl_->context);
}

bool ImGuiHost::ProcessEvent(const SDL_Event& event) {
  if (depth_ == 0) return false;
  ImGui::SetCurrentContext(impl_->context);
  ImGui_ImplSDL2_ProcessEvent(&event);
  return true;
}

namespace {

bool IsPressOrRelease(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}

int ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

void ImGuiHost::TakeEvents(int waitMs) {
  SDL_Event e;
  if (impl_->waiting.empty() && waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) impl_->waiting.push_back(e);
  while (SDL_PollEvent(&e)) impl_->waiting.push_back(e);
  // This frame's share: everything up to and including the first press or release, and the
  // text that press typed (it follows its press). The next press or release waits for the next
  // frame, so a tap is seen down in one frame and up in the next, whatever the machine's load;
  // text and keys keep their order, so a Backspace never removes a letter typed after it.
  bool taken = false;
  while (!impl_->waiting.empty()) {
    const SDL_Event& w = impl_->waiting.front();
    if (taken && w.type != SDL_TEXTINPUT && w.type != SDL_TEXTEDITING) break;
    HandOver(w);
    taken |= IsPressOrRelease(w);
    impl_->waiting.pop_front();
  }
}

void ImGuiHost::HandOver(const SDL_Event& e) {
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
      impl_->pointer = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      impl_->pointerFromEvents = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      impl_->pointer = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      impl_->pointerFromEvents = true;
      const int b = ButtonIndex(e.button.button);
      if (b >= 0) impl_->buttons[b] = e.type == SDL_MOUSEBUTTONDOWN;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) impl_->pointerFromEvents = false;
      break;
    default:
      break;
  }
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    // The modifiers as they stood with this key, not as the keyboard stands now: a Ctrl let go
    // since would turn a waiting Ctrl+A into a plain A.
    const Uint16 mod = e.key.keysym.mod;
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
  }
}

void ImGuiHost::BeginFrame() {
  ImGuiIO& io = ImGui::GetIO();
  ImGui_ImplSDL2_NewFrame();
  // A key counts as held by frame time: one slow frame (a busy machine) before its release
  // arrives would otherwise pass the repeat delay at once and press it twice, so one Tab
  // would skip a field. Each frame counts for at most a twentieth of a second.
  io.DeltaTime = std::min(io.DeltaTime, kLaengsterFrame);
  // The pointer's own events are the surest source: the global pointer state the backend
  // reads can stay where the pointer was when the window appeared (an X server without a
  // window manager), which left one button of the setup dialog lit and took every click.
  if (impl_->pointerFromEvents) io.MousePos = impl_->pointer;
  // The buttons as the handed-over events left them, for the same reason.
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = impl_->buttons[b];
  ImGui::NewFrame();
}

void ImGuiHost::GiveBackEvents() {
  if (impl_->waiting.empty()) return;
  // What the dialog did not take goes back to the window system ahead of anything newer, so a
  // key typed ahead reaches the page (or the next dialog) in its order.
  std::vector<SDL_Event> newer;
  SDL_Event e;
  while (SDL_PollEvent(&e)) newer.push_back(e);
  for (SDL_Event& w : impl_->waiting) SDL_PeepEvents(&w, 1, SDL_ADDEVENT, 0, 0);
  for (SDL_Event& n : newer) SDL_PeepEvents(&n, 1, SDL_ADDEVENT, 0, 0);
  impl_->waiting.clear();
}

void ImGuiHost::RunModal(const std::function<bool()>& frame) {
  ImGui::SetCurrentContext(impl_->context);
  // A key that answered an earlier dialog was let go while the main window had the events:
  // Dear ImGui would still hold it down and repeat it here, answering this dialog by itself
  // in its first frame (a Return of the last box would quit at the next quit question).
  ImGuiIO& io = ImGui::GetIO();
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
  // A button held down when the dialog came up was pressed for the page underneath.
  if (depth_ == 0) std::fill(std::begin(impl_->buttons), std::end(impl_->buttons), false);
  ++depth_;
  bool wasVisible = window_.Visible();
  if (!wasVisible) window_.Show();
  SDL_ShowCursor(SDL_ENABLE);
  window_.overlayDraw = [](SDL_Renderer* r) { RenderDrawData(r, ImGui::GetDrawData()); };
  bool running = true;
  while (running) {
    // Wait briefly for input, so the dialog does not burn a core while the main loop's pass
    // (which keeps the mix fed) still runs every few milliseconds.
    TakeEvents(8);
    if (idle_) idle_();
    BeginFrame();
    running = frame();
    ImGui::Render();
    const Rect bounds = DrawBounds(ImGui::GetDrawData());
    window_.overlayBounds = bounds.Empty() ? Rect{0, 0, 1, 1} : bounds;
    window_.Present();
  }
  // One more frame with nothing in it, so an outer dialog does not draw this one's last frame.
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::Render();
  if (--depth_ == 0) {
    window_.overlayDraw = nullptr;
    GiveBackEvents();
  }
  // The window's own picture comes back where the dialog was.
  window_.InvalidateAll();
  window_.Present();
}

Answer ImGuiHost::MessageBox(const MessageRequest& request) {
  auto buttons = ButtonSet(request.buttons);
  int def = std::clamp(request.defaultButton, 1, static_cast<int>(buttons.size())) - 1;
  std::optional<Answer> answer;
  std::string title = Utf8FromAnsi(request.title.empty() ? std::string(" ") : request.title) + "###zelo_message";
  std::string prompt = Utf8FromAnsi(request.prompt);
  std::vector<std::string> captions;
  for (size_t i = 0; i < buttons.size(); ++i)
    captions.push_back((i < request.labels.size() ? Utf8FromAnsi(request.labels[i]) : std::string(buttons[i].first)) +
                       "###zelo_button" + std::to_string(i));
  // A caption's first letter answers it, as Y and N answer Yes and No.
  auto captionLetter = [&]() -> std::optional<Answer> {
    for (size_t i = 0; i < buttons.size() && i < request.labels.size(); ++i) {
      const char c = request.labels[i].empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(request.labels[i][0])));
      if (c >= 'A' && c <= 'Z' && ImGui::IsKeyPressed(SDL_SCANCODE_A + (c - 'A'))) return buttons[i].second;
    }
    return std::nullopt;
  };
  bool first = true;
  RunModal([&]() {
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(DialogPx(320), 0), ImVec2(io.DisplaySize.x * 0.9f, io.DisplaySize.y * 0.9f));
    if (first) ImGui::SetNextWindowFocus();
    if (ImGui::Begin(title.c_str(), nullptr, kBoxFlags)) {
      DrawIcon(request.icon);
      ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + DialogPx(460));
      ImGui::TextUnformatted(prompt.c_str());
      ImGui::PopTextWrapPos();
      ImGui::Spacing();
      for (size_t i = 0; i < buttons.size(); ++i) {
        if (i) ImGui::SameLine();
        const bool standard = static_cast<int>(i) == def;
        if (standard && first) ImGui::SetKeyboardFocusHere();
        // The default button, the one Return gives, stands out with a light frame and face.
        if (standard) PushDefaultButtonLook();
        if (ImGui::Button(captions[i].c_str(), ImVec2(DialogPx(request.labels.empty() ? 96 : 120), 0)))
          answer = buttons[i].second;
        if (standard) PopDefaultButtonLook();
      }
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) answer = buttons[static_cast<size_t>(def)].second;
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) answer = EscapeAnswer(request.buttons);
      if (auto letter = request.labels.empty() ? LetterAnswer(request.buttons) : captionLetter()) answer = letter;
    }
    ImGui::End();
    first = false;
    return !answer.has_value();
  });
  return answer.value_or(DefaultAnswer(request));
}

int ImGuiHost::PopupMenu(const std::vector<MenuItem>& items, int x, int y) {
  int chosen = 0;
  bool first = true, open = true;
  RunModal([&]() {
    if (first) {
      ImGui::SetNextWindowPos(ImVec2(static_cast<float>(x), static_cast<float>(y)));
      ImGui::OpenPopup("###zelo_menu");
    }
    first = false;
    if (ImGui::BeginPopup("###zelo_menu")) {
      // Escape dismisses the menu, as the system's popup menus do (the dialogs run without
      // Dear ImGui's keyboard navigation, which would otherwise close it).
      if (DrawMenu(items, chosen) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    } else {
      open = false;
    }
    return open && chosen == 0;
  });
  return chosen;
}

std::optional<std::string> ImGuiHost::InputBox(const std::string& prompt, const std::string& title,
                                               const std::string& preset) {
  std::string label = Utf8FromAnsi(title.empty() ? std::string(" ") : title) + "###zelo_input";
  std::string text = Utf8FromAnsi(prompt);
  std::vector<char> buffer(512, 0);
  std::string start = Utf8FromAnsi(preset);
  std::copy_n(start.begin(), std::min(start.size(), buffer.size() - 1), buffer.begin());
  std::optional<std::string> result;
  bool done = false, first = true;
  RunModal([&]() {
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (first) ImGui::SetNextWindowFocus();
    if (ImGui::Begin(label.c_str(), nullptr, kBoxFlags)) {
      ImGui::TextUnformatted(text.c_str());
      if (first) ImGui::SetKeyboardFocusHere();
      ImGui::SetNextItemWidth(DialogPx(420));
      bool enter = ImGui::InputText("##text", buffer.data(), buffer.size(), ImGuiInputTextFlags_EnterReturnsTrue);
      if (ImGui::Button("OK", ImVec2(DialogPx(96), 0)) || enter) {
        result = AnsiFromUtf8(buffer.data());
        done = true;
      }
      ImGui::SameLine();
      if (ImGui::Button("Cancel", ImVec2(DialogPx(96), 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) done = true;
    }
    ImGui::End();
    first = false;
    return !done;
  });
  return result;
}

}  // namespace zelo::platform
