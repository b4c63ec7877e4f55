// The debug window's actions: every menu entry and tool button goes
// through one of them, with its caption, hint and shortcut.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ludora {

enum class DebugAction {
  kRun,
  kPause,
  kStep,
  kStop,
  kRestart,
  kWatchAdd,
  kWatchDelete,
  kWatchChange,
  kWatchClear,
  kWatchLoad,
  kWatchSave,
  kExecute,
  kSpeed,
  kShowGlobal,
  kShowLocal,
  kShowInstances,
  kShowMessages,
};

// A shortcut as the window reads it; key 0: none.
struct Shortcut {
  bool ctrl = false, alt = false;
  int key = 0;  // an upper-case letter, or one of the named keys below
  std::string_view text;
};
inline constexpr int kShortcutDelete = 0x7F;
inline constexpr int kShortcutF4 = 0x104;

struct DebugActionInfo {
  DebugAction action;
  std::string_view name;     // as the scripted interface names it
  std::string_view caption;  // '&' marks the access key
  std::string_view hint;
  Shortcut shortcut;
};

std::span<const DebugActionInfo> DebugActions();
const DebugActionInfo& InfoOf(DebugAction action);
// The caption without its '&' markers.
std::string PlainCaption(std::string_view caption);

}  // namespace ludora
