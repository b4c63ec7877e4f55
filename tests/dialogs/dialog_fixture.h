// Dialog built-ins run with the scripted host in a scratch directory whose
// registry store is its own; the dialogs are wired as in a game, so input
// clearing and the close request are the real ones.
#pragma once

#include <memory>

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_state.h"
#include "dialogs/wiring.h"
#include "library/file_fixture.h"

namespace ludora::test {

inline InputEvent Key(int vk) { return MakeInput(0, InputKind::kKeyDown, vk); }
inline InputEvent KeyUp(int vk) { return MakeInput(0, InputKind::kKeyUp, vk); }
inline InputEvent Char(int c) { return MakeInput(0, InputKind::kChar, c); }
inline constexpr int kEnter = 13, kEscape = 27, kBackspace = 8, kControl = 17, kUp = 38, kDown = 40;
// Typing `text`: a character event for each byte.
inline std::vector<InputEvent> Typed(std::string_view text, std::vector<InputEvent> then = {}) {
  std::vector<InputEvent> out;
  for (char c : text) out.push_back(Char(static_cast<unsigned char>(c)));
  out.insert(out.end(), then.begin(), then.end());
  return out;
}

class DialogFixture : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    WireDialogs(h.game);
    auto scripted = std::make_unique<ScriptedDialogHost>();
    host = scripted.get();
    SetDialogHost(h.game, std::move(scripted));
  }
  const Dialog& Last() const { return host->shown().back(); }

  ScriptedDialogHost* host = nullptr;
};

}  // namespace ludora::test
