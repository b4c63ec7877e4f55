/*
 * Describes dialogs and their answers as text, and answers dialogs without showing them.
 * DefaultAnswer drives a DialogSession with one press of Enter; the headless host uses it for each
 * dialog and writes the result out, while the scripted host uses it only once its queue is empty.
 * Queued input goes through a session too, so scripted keys and clicks take the session's own path
 * to an answer.
 */
#include "dialogs/dialog_host.h"

#include <string>

#include "dialogs/dialog_session.h"
#include "dialogs/dialog_text.h"
#include "platform/platform.h"

namespace ludora {
namespace {

std::string Bracketed(std::string_view s) { return " [" + std::string(s) + "]"; }

// Ranks count from 1 and rows from 0, so row 0 is written as "1." and is marked when new_rank is
// 1. A new_rank of -1 marks no row.
std::string ScoreTable(const Dialog& d) {
  std::string out = "high scores: " + d.text;
  for (size_t n = 0; n < d.rows.size(); ++n) {
    out += "\r" + std::to_string(n + 1) + ". " + d.rows[n].name + " " + std::to_string(d.rows[n].score);
    if (static_cast<int>(n) + 1 == d.new_rank) out += " (new)";
  }
  return out;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
  return out;
}

}  // namespace

std::string DescribeDialog(const Dialog& d) {
  switch (d.kind) {
    case DialogKind::kMessage: {
      std::string out = "message: " + d.text;
      for (const std::string& b : d.buttons)
        if (!b.empty()) out += Bracketed(CaptionLabel(b));
      return out;
    }
    case DialogKind::kInput: return "input: " + d.text + Bracketed(d.value);
    case DialogKind::kMenu: return "menu: " + Joined(d.items);
    case DialogKind::kColor: return "color: " + std::to_string(d.color);
    case DialogKind::kOpenFile: return "open file: " + d.filter + Bracketed(d.value);
    case DialogKind::kSaveFile: return "save file: " + d.filter + Bracketed(d.value);
    case DialogKind::kDirectory: return "directory: " + d.text + Bracketed(d.value);
    case DialogKind::kScores: return ScoreTable(d);
    case DialogKind::kSplash: return "splash: " + d.text;
    case DialogKind::kInfo: return "game information: " + d.text;
  }
  return {};
}

std::string DescribeAnswer(const Dialog& d, const DialogAnswer& a) {
  switch (d.kind) {
    case DialogKind::kMessage:
      // An answer counts buttons from 1, the array from 0: button 3 reads buttons[2]. The range
      // check keeps 0 from indexing before the array.
      return a.button >= 1 && a.button <= 3 ? CaptionLabel(d.buttons[static_cast<size_t>(a.button - 1)]) : "Escape";
    case DialogKind::kMenu: return std::to_string(a.choice);
    case DialogKind::kColor: return std::to_string(a.color);
    case DialogKind::kSplash:
    case DialogKind::kInfo: return "closed";
    default: return a.text;
  }
}

DialogAnswer DefaultAnswer(const Dialog& dialog) {
  DialogSession session(dialog);
  session.Handle(MakeInput(0, InputKind::kKeyDown, 13));
  // An answer is read only from a finished session, so Cancel ends the ones that Enter leaves
  // open.
  if (!session.done()) session.Cancel();
  DialogAnswer answer = session.answer();
  // Set after the session has ended, so the start colour stands even where Cancel closed the
  // chooser.
  if (dialog.kind == DialogKind::kColor) answer.color = static_cast<int>(dialog.color);
  if (dialog.kind == DialogKind::kOpenFile || dialog.kind == DialogKind::kSaveFile ||
      dialog.kind == DialogKind::kDirectory)
    answer.text.clear();
  return answer;
}

namespace {

class HeadlessDialogHost final : public DialogHost {
 public:
  DialogAnswer Run(GameContext&, const Dialog& dialog) override {
    const DialogAnswer answer = DefaultAnswer(dialog);
    WriteMessageLine(DescribeDialog(dialog) + " -> " + DescribeAnswer(dialog, answer));
    return answer;
  }
};

}  // namespace

std::unique_ptr<DialogHost> MakeHeadlessDialogHost() { return std::make_unique<HeadlessDialogHost>(); }

DialogAnswer ScriptedDialogHost::Run(GameContext&, const Dialog& dialog) {
  // Recorded before the queue is looked at, so dialogs that get the default answer are kept too.
  // The copy's picture, rich and video pointers still refer to the caller's objects.
  shown_.push_back(dialog);
  if (queue_.empty()) return DefaultAnswer(dialog);
  // Moved out first, because pop_front destroys the element. Events left over after the dialog
  // closes go with the entry and never reach the next dialog.
  Entry entry = std::move(queue_.front());
  queue_.pop_front();
  if (!entry.by_input) return entry.answer;
  DialogSession session(dialog);
  for (const InputEvent& e : entry.events)
    if (session.Handle(e)) break;
  if (!session.done()) session.Cancel();  // the input ran out: as if closed
  return session.answer();
}

}  // namespace ludora
