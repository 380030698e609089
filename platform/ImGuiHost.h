#pragma once
// The dialogs of the real window: message boxes, popup menus and the input box as Dear ImGui
// windows over the program's window, styled like the program. Each runs modally: it keeps
// pumping events and calls `idle` once a frame so the program's main loop work (playback,
// fades) goes on underneath. UI thread only.

#include <functional>
#include <memory>

#include "platform/Dialogs.h"

union SDL_Event;

namespace zelo::platform {

class Window;

/// A dialog size given in pixels of the largest layout, at the dialogs' current scale (call
/// inside a dialog's frame).
float DialogPx(float px);
/// The look of a question's default button (the answer Return gives) for the buttons drawn
/// between the two calls: an amber frame and a lighter face.
void PushDefaultButtonLook();
void PopDefaultButtonLook();

class ImGuiHost final : public DialogHost {
 public:
  ImGuiHost(Window& window, std::function<void()> idle);
  ~ImGuiHost() override;

  Answer MessageBox(const MessageRequest& request) override;
  int PopupMenu(const std::vector<MenuItem>& items, int x, int y) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& preset) override;

  /// Runs a modal dialog of a later subsystem: `frame` draws it (between NewFrame and Render)
  /// and returns false when the dialog is done.
  void RunModal(const std::function<bool()>& frame);
  /// Lays the dialogs out for a layout `scale` times the size of the largest one (1 at 1280 x
  /// 960): the font is made anew at that size, never below 11 pixels so it stays readable,
  /// and every spacing and box size follows the font.
  void SetScale(float scale);
  /// Feeds an event to the dialogs; true when a dialog took it.
  bool ProcessEvent(const SDL_Event& event);
  bool Open() const { return depth_ > 0; }
  /// Takes what the window system has waiting (waiting up to `waitMs` when nothing is) and
  /// hands the dialogs this frame's share: at most one press or release of a key or button,
  /// with the text it typed. The rest waits for the frames after, in order.
  void TakeEvents(int waitMs);
  /// Begins a dialog frame on what the handed-over events said (pointer, buttons, keys).
  void BeginFrame();

 private:
  void HandOver(const SDL_Event& event);
  /// Puts back what the dialogs did not take, ahead of anything newer, when the last one closes.
  void GiveBackEvents();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  Window& window_;
  std::function<void()> idle_;
  int depth_ = 0;
};

}  // namespace zelo::platform
