// The debug window's frame: the menus, the tool bar, the watch grid, the
// status bar, the information windows and the input boxes.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "base/codepage.h"
#include "debugger/debug_window.h"
#include "debugger/debugger.h"
#include "shell/context.h"

namespace ludora {
namespace {

// The height DrawMain keeps free below the grid for the status bar.
constexpr float kStatusHeight = 24;
// Distance from the start of one panel to the next: the three begin at x, x + 60 and x + 120.
constexpr float kStatusWidths[3] = {60, 60, 200};

// One input box's title and the line of text in it; DrawPrompt picks the entry by the Prompt
// value.
struct PromptText {
  const char* caption;
  const char* label;
};

// Belongs to the item drawn just before the call, so it must follow that item directly. The length
// is passed along because a string_view need not end in a zero byte.
void Hint(std::string_view hint) {
  if (!hint.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%.*s", int(hint.size()), hint.data());
}

}  // namespace

// Looks the window up anew at each call, so callers keep the key and not the pointer, which points
// into the debugger's state and is good only until that changes. With two local windows, keys 0
// and 1 are found and 2 gives null. The keys must agree with those DrawInfoWindows hands out.
InfoWindow* WindowDebugView::InfoByKey(int key) {
  DebuggerState& d = DebuggerOf(game_);
  if (key == -1) return d.globals ? &*d.globals : nullptr;
  if (key == -2) return d.instances ? &*d.instances : nullptr;
  if (key == -3) return d.messages ? &*d.messages : nullptr;
  if (key == -4) return d.timings_window ? &*d.timings_window : nullptr;
  if (key == -5) return d.code_window ? &*d.code_window : nullptr;
  return key >= 0 && key < static_cast<int>(d.locals.size()) ? &d.locals[static_cast<size_t>(key)] : nullptr;
}

// A menu entry or tool button of an action; true when it was chosen.
bool WindowDebugView::ActionItem(DebugAction action, bool in_menu, std::string_view button_hint) {
  const DebugActionInfo& info = InfoOf(action);
  const std::string caption = PlainCaption(info.caption);
  const bool enabled = ActionEnabled(game_, action);
  bool chosen = false;
  if (in_menu) {
    const std::string shortcut(info.shortcut.text);
    // A null shortcut makes ImGui leave that column blank. The text is display only; TakeShortcuts
    // does the matching.
    chosen = ImGui::MenuItem(caption.c_str(), shortcut.empty() ? nullptr : shortcut.c_str(), false, enabled);
    Hint(info.hint);
  } else {
    ImGui::BeginDisabled(!enabled);
    chosen = ImGui::Button(caption.c_str());
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
      Hint(button_hint.empty() ? info.hint : button_hint);
    // Leaves the cursor on the same line for the next button, so a row of buttons has to be ended
    // with NewLine, as DrawToolBar does.
    ImGui::SameLine();
  }
  if (chosen) Trigger(action);
  return chosen;
}

void WindowDebugView::DrawMenus() {
  using A = DebugAction;
  // ImGui's rule for menu bars and menus: the End call is made only when Begin returned true.
  if (!ImGui::BeginMenuBar()) return;
  if (ImGui::BeginMenu("Run")) {
    for (A a : {A::kRun, A::kPause, A::kStep, A::kRestart, A::kStop}) ActionItem(a, true);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Watch")) {
    for (A a : {A::kWatchAdd, A::kWatchChange, A::kWatchDelete, A::kWatchClear}) ActionItem(a, true);
    ImGui::Separator();
    for (A a : {A::kWatchLoad, A::kWatchSave}) ActionItem(a, true);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Tools")) {
    for (A a : {A::kExecute, A::kSpeed}) ActionItem(a, true);
    ImGui::Separator();
    for (A a : {A::kShowGlobal, A::kShowLocal, A::kShowInstances, A::kShowMessages}) ActionItem(a, true);
    ImGui::Separator();
    // The timings and code entries are not DebugActions: they have no shortcut and no enabled
    // test. Opening the window changes the debugger's state and is queued, while OpenPrompt only
    // sets fields and can run at once.
    if (ImGui::MenuItem("Show Event Timings")) Later([this] { ShowTimingsWindow(game_); });
    Hint("Which object's which event took the most time over the last second");
    if (ImGui::MenuItem("Show Code ...")) OpenPrompt(Prompt::kCode, "");
    Hint("Show the bytecode of a script or an object's event");
    ImGui::EndMenu();
  }
  ImGui::EndMenuBar();
}

void WindowDebugView::DrawToolBar() {
  using A = DebugAction;
  for (A a : {A::kRun, A::kPause, A::kStep, A::kRestart}) ActionItem(a, false);
  ActionItem(A::kStop, false, "End the game");
  ImGui::TextDisabled("|");
  ImGui::SameLine();
  for (A a : {A::kWatchAdd, A::kWatchChange, A::kWatchDelete, A::kWatchClear}) ActionItem(a, false);
  ImGui::NewLine();
}

void WindowDebugView::DrawGrid(float height) {
  const WatchList& watches = DebuggerOf(game_).watches;
  const ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_Resizable | ImGuiTableFlags_ScrollY |
                                ImGuiTableFlags_RowBg;
  // Like a menu, a table that returns false must not be ended.
  if (!ImGui::BeginTable("WatchGrid", 2, flags, ImVec2(0, height))) return;
  ImGui::TableSetupScrollFreeze(0, 1);
  ImGui::TableSetupColumn("Expression", ImGuiTableColumnFlags_WidthStretch, 1);
  ImGui::TableSetupColumn("Value", ImGuiTableColumnFlags_WidthStretch, 1);
  ImGui::TableHeadersRow();
  // Row 0 is the heading, so watches count from 1, as selected_row_ does, and RowCount() is one
  // past the last row.
  for (int row = 1; row < watches.RowCount(); ++row) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // Two watches may hold the same expression; the row number keeps their ImGui ids apart.
    ImGui::PushID(row);
    const bool empty = watches.IsEmptyRow(row);
    const std::string expression = empty ? "" : TextToUtf8(watches.At(row).expression);
    // ImGui does not show what follows "##", yet it gives an empty row a label that is not empty,
    // which the widget needs for its id. Spanning all columns lets a click on the value select the
    // row too.
    if (ImGui::Selectable((expression + "##row").c_str(), selected_row_ == row,
                          ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick)) {
      // Must come before Trigger, which edits whatever row is selected. A double click on the
      // empty row therefore opens the add box.
      selected_row_ = row;
      if (ImGui::IsMouseDoubleClicked(0)) Trigger(DebugAction::kWatchChange);
    }
    ImGui::TableNextColumn();
    if (!empty) ImGui::TextUnformatted(TextToUtf8(watches.At(row).value).c_str());
    ImGui::PopID();
  }
  ImGui::EndTable();
}

void WindowDebugView::DrawStatusBar() {
  const DebuggerState& d = DebuggerOf(game_);
  ImGui::Separator();
  // Each panel is placed from this fixed start and not after the text before it, so the panels do
  // not shift as their texts change length.
  float x = ImGui::GetCursorPosX();
  for (int i = 0; i < 3; ++i) {
    ImGui::SetCursorPosX(x);
    ImGui::TextUnformatted(d.status[static_cast<size_t>(i)].c_str());
    if (i < 2) ImGui::SameLine();
    x += kStatusWidths[i];
  }
}

void WindowDebugView::DrawMain() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // Covers the whole side window in every frame, so it follows a resize.
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                 ImGuiWindowFlags_NoSavedSettings;
  ImGui::Begin("Debug Information", nullptr, flags);
  DrawMenus();
  DrawToolBar();
  // The space is measured after the menus and tool bar have been drawn, so the grid gets just what
  // they and the status bar leave.
  DrawGrid(ImGui::GetContentRegionAvail().y - kStatusHeight);
  DrawStatusBar();
  ImGui::End();
}

void WindowDebugView::DrawInfoWindow(InfoWindow& window, int key) {
  // The close button clears this flag through the pointer given to Begin; the window's text stays
  // in the debugger's state.
  if (!window.visible) return;
  ImGui::SetNextWindowSize(ImVec2(360, 300), ImGuiCond_FirstUseEver);
  // Cascades the windows by key: -5 opens at (40, 80), -1 at (88, 128) and the first local window,
  // key 0, at (100, 140). FirstUseEver leaves a window where the player has moved it.
  ImGui::SetNextWindowPos(ImVec2(40.0f + float(key + 5) * 12.0f, 80.0f + float(key + 5) * 12.0f),
                          ImGuiCond_FirstUseEver);
  // ImGui takes the id from "###" on, so a changed caption keeps the same window with its place
  // and size.
  const std::string title = TextToUtf8(window.caption) + "###info" + std::to_string(key);
  if (ImGui::Begin(title.c_str(), &window.visible)) {
    if (ImGui::Button("Save")) {
      // The key is remembered, not the window, because the file name is answered in a later frame,
      // when SaveFile looks the window up again.
      saving_info_ = key;
      OpenPrompt(Prompt::kSaveInfo, "");
    }
    Hint("Save the information");
    // A read-only box keeps its scroll position when the text is replaced.
    std::string text = TextToUtf8(window.text);
    ImGui::InputTextMultiline("##text", &text, ImGui::GetContentRegionAvail(), ImGuiInputTextFlags_ReadOnly);
  }
  // Unlike menus and popups, a window is always ended, also when Begin returned false because it
  // is collapsed.
  ImGui::End();
}

void WindowDebugView::DrawInfoWindows() {
  DebuggerState& d = DebuggerOf(game_);
  if (d.globals) DrawInfoWindow(*d.globals, -1);
  if (d.instances) DrawInfoWindow(*d.instances, -2);
  if (d.messages) DrawInfoWindow(*d.messages, -3);
  if (d.timings_window) DrawInfoWindow(*d.timings_window, -4);
  if (d.code_window) DrawInfoWindow(*d.code_window, -5);
  // The index is the key, so it must stay the position that InfoByKey uses.
  for (size_t i = 0; i < d.locals.size(); ++i) DrawInfoWindow(d.locals[i], static_cast<int>(i));
}

// The directory of a load or save box: a click enters a directory or takes
// a file's name.
void WindowDebugView::DrawBrowser() {
  if (!browser_) return;
  ImGui::TextDisabled("%s", browser_->directory().c_str());
  ImGui::BeginChild("files", ImVec2(400, 180), true);
  // A clicked directory is only noted here and entered after the loop, so the entries do not
  // change while they are being walked.
  std::string enter;
  int index = 0;
  for (const BrowserEntry& entry : browser_->entries()) {
    ImGui::PushID(index++);
    const std::string label = entry.directory ? "[" + entry.name + "]" : entry.name;
    // The highlight compares names with the input text, so typing a listed file's name marks it
    // just as a click does.
    if (ImGui::Selectable(label.c_str(), !entry.directory && entry.name == prompt_text_)) {
      if (entry.directory) enter = entry.name;
      else prompt_text_ = entry.name;
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
  if (!enter.empty()) browser_->Enter(enter);
}

void WindowDebugView::DrawPrompt() {
  if (prompt_ == Prompt::kNone) return;
  // Indexed by the Prompt value, so the entries must keep the order of that enum: kLoad is 6 and
  // finds "Load Watches", kCode is 11 and finds the last one. A new prompt needs its entry at the
  // same position.
  static constexpr PromptText kTexts[] = {
      {"", ""},
      {"Provide an expression.", "Please type in the expression"},
      {"Provide an expression.", "Please type in the expression"},
      {"Execute some code.", "Please type in the code"},
      {"Changing Game Speed.", "Please provide the new speed"},
      {"Showing Local Variables.", "Please provide the instance id or object name."},
      {"Load Watches", "Text file (*.txt) to load the watch expressions from"},
      {"Save Watches", "Text file (*.txt) to save the watch expressions to"},
      {"Save the information", "Text file (*.txt) to save the information to"},
      {"Confirm", "The file already exists. Replace it?"},
      {"Debug Information", ""},
      {"Showing Code.", "A script name, or an object name with an event type and number"},
  };
  const PromptText& t = kTexts[static_cast<int>(prompt_)];
  // All boxes share the id after "###", whatever their caption, so OpenPopup and BeginPopupModal
  // agree and one box follows another under the same popup.
  const std::string id = std::string(t.caption) + "###prompt";
  // Done once for each OpenPrompt; asking again in every frame would keep reopening the popup.
  if (prompt_opening_) {
    ImGui::OpenPopup(id.c_str());
    prompt_opening_ = false;
  }
  if (!ImGui::BeginPopupModal(id.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  bool ok = false, cancel = false;
  if (prompt_ == Prompt::kMessage) {
    ImGui::TextUnformatted(message_.c_str());
    ok = ImGui::Button("OK");
  } else if (prompt_ == Prompt::kOverwrite) {
    ImGui::Text("%s\n%s", pending_path_.c_str(), t.label);
    ok = ImGui::Button("Yes");
    ImGui::SameLine();
    cancel = ImGui::Button("No");
  } else {
    ImGui::TextUnformatted(t.label);
    if (prompt_ == Prompt::kLoad || prompt_ == Prompt::kSave || prompt_ == Prompt::kSaveInfo) DrawBrowser();
    // Only in the frame the box appears; repeated in each frame it would pull the focus back from
    // the buttons and the file list.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    // In the code box Enter starts a new line, so it is accepted by the OK button alone; the
    // one-line boxes also take Enter.
    if (prompt_ == Prompt::kExecute)
      ImGui::InputTextMultiline("##answer", &prompt_text_, ImVec2(400, 160));
    else
      ok = ImGui::InputText("##answer", &prompt_text_, ImGuiInputTextFlags_EnterReturnsTrue);
    // The button stands first in the expression: with ok first, pressing Enter would skip the call
    // and leave the button undrawn in that frame.
    ok = ImGui::Button("OK") || ok;
    ImGui::SameLine();
    cancel = ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
  }
  if (ok || cancel) {
    // The popup is closed before Answer runs. A box that Answer opens sets prompt_opening_ again
    // and so appears in the next frame.
    ImGui::CloseCurrentPopup();
    // A message has no answer to handle, so its OK ends like a cancel. For the overwrite question
    // "Yes" reaches Answer, which uses the pending path and not the text passed.
    if (ok && prompt_ != Prompt::kMessage) Answer(prompt_text_);
    else prompt_ = Prompt::kNone;
  }
  ImGui::EndPopup();
}

}  // namespace ludora
