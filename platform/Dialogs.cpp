/*
 * Holds the dialog helpers: a box's default answer, a file-text excerpt fit for a message, the
 * damage report and the scripted host that tests answer from. A FileDamage reading calls Show for
 * each fault and Count when it ends. DamageReport keeps one entry per name and role pair, shows at
 * most kShown distinct fault boxes over all files, and on destruction shows one closing message
 * with each file's fault count. ScriptedDialogs logs each request, calls onShow, then answers from
 * its queue.
 */
#include "platform/Dialogs.h"

#include <algorithm>

namespace zelo::platform {

Answer DefaultAnswer(const MessageRequest& request) {
  int d = request.defaultButton;
  switch (request.buttons) {
    case Buttons::OK: return Answer::OK;
    case Buttons::OKCancel: return d == 2 ? Answer::Cancel : Answer::OK;
    case Buttons::YesNo: return d == 2 ? Answer::No : Answer::Yes;
    // Example: defaultButton 3 gives Cancel, 2 gives No, and any other value gives Yes.
    case Buttons::YesNoCancel: return d == 3 ? Answer::Cancel : d == 2 ? Answer::No : Answer::Yes;
    case Buttons::RetryCancel: return d == 2 ? Answer::Cancel : Answer::Retry;
  }
  return Answer::OK;
}

std::string FileExcerpt(std::string_view text, size_t most) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The cap is checked only while more bytes remain, so a text of exactly `most` bytes is kept
    // whole. With most 40 and 41 bytes, out is cut to 37 and "..." is added, giving 40.
    if (out.size() >= most) {
      out.resize(most > 3 ? most - 3 : 0);
      out += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Control bytes, and the five bytes Windows-1252 gives no character.
    const bool zeichen = c >= 0x20 && c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
    out += zeichen ? static_cast<char>(c) : '?';
  }
  return out;
}

namespace {

/// "page file "seiten"", or the role alone when the caller does not know the file's name.
std::string Named(const std::string& role, const std::string& name) {
  return name.empty() ? role : role + " \"" + name + "\"";
}

}  // namespace

// Matches name and role together, so one name under two roles makes two entries.
DamageReport::Damaged& DamageReport::Entry(std::string_view name, std::string_view role) {
  for (Damaged& d : files_)
    if (d.name == name && d.role == role) return d;
  return files_.emplace_back(Damaged{std::string(name), std::string(role), 0});
}

void DamageReport::Show(std::string_view name, std::string_view role, const std::string& text) {
  // Entry runs before the cap and duplicate checks, so a file whose faults are all hidden still
  // appears in the closing message.
  const Damaged& file = Entry(name, role);
  std::string title = "Zelo - damaged " + Named(file.role, file.name);
  if (shown_.size() >= static_cast<size_t>(kShown)) return;
  // Repeats are compared on title and text together, so the same text from another file is shown
  // again.
  if (std::find(shown_.begin(), shown_.end(), title + '\n' + text) != shown_.end()) return;
  shown_.push_back(title + '\n' + text);
  MessageRequest m;
  m.title = std::move(title);
  m.prompt = text;
  m.icon = Icon::Exclamation;
  host_.MessageBox(m);
}

void DamageReport::Count(std::string_view name, std::string_view role, int faults) {
  Damaged& file = Entry(name, role);
  // The larger count is kept, not the sum, so a second reading with 3 faults after a first with 3
  // leaves the count at 3.
  file.faults = std::max(file.faults, faults);
}

DamageReport::~DamageReport() {
  // With no file registered, no closing message is shown.
  if (files_.empty()) return;
  MessageRequest m;
  m.title = "Zelo";
  m.icon = Icon::Exclamation;
  auto entries = [](int n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); };
  if (files_.size() == 1) {
    const Damaged& d = files_.front();
    m.prompt = "The " + Named(d.role, d.name) + " is damaged: " + entries(d.faults) +
               " could not be read. Reinstall Zelo (run its setup again) to repair it.";
  } else {
    m.prompt = "Some of Zelo's files are damaged:";
    for (size_t i = 0; i < files_.size(); ++i)
      m.prompt += std::string(i ? ";" : "") + " the " + Named(files_[i].role, files_[i].name) + " (" +
                  entries(files_[i].faults) + " could not be read)";
    m.prompt += ". Reinstall Zelo (run its setup again) to repair them.";
  }
  m.prompt += " Zelo goes on with what it could read.";
  host_.MessageBox(m);
}

Answer ScriptedDialogs::MessageBox(const MessageRequest& request) {
  ShownDialog shown{"message", request, {}};
  shown_.push_back(shown);
  if (onShow) onShow(shown);
  // Once the queue is empty, the box takes its default button.
  if (answers_.empty()) return DefaultAnswer(request);
  Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

int ScriptedDialogs::PopupMenu(const std::vector<MenuItem>& items, int, int) {
  ShownDialog shown{"menu", {}, items};
  shown_.push_back(shown);
  if (onShow) onShow(shown);
  if (menuChoices_.empty()) return 0;
  int id = menuChoices_.front();
  menuChoices_.pop_front();
  return id;
}

std::optional<std::string> ScriptedDialogs::InputBox(const std::string& prompt, const std::string& title,
                                                     const std::string&) {
  ShownDialog shown{"input", {prompt, title, Buttons::OKCancel, Icon::None, 1}, {}};
  shown_.push_back(shown);
  if (onShow) onShow(shown);
  if (inputs_.empty()) return std::nullopt;
  auto v = inputs_.front();
  inputs_.pop_front();
  return v;
}

}  // namespace zelo::platform
