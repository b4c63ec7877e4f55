// Where input comes from: the window system, a recording being replayed, or
// nothing at all (headless). The world asks for the events that arrived, the
// physical state of a key and the state of a joystick; it never sees the
// devices themselves, so tests can hand it any source.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_events.h"

namespace ludora {

inline constexpr int kJoystickAxes = 6;
inline constexpr int kJoystickButtons = 32;
inline constexpr int kPovCentred = 65535;

// One joystick as the game sees it: axes raw from 0 to 65535 (32768 is the
// centre), buttons 1..32 as bits 0..31, the point of view in hundredths of
// a degree (kPovCentred when centred).
struct JoystickState {
  bool present = false;
  std::string name;
  int axes = 0, buttons = 0, povs = 0;
  std::array<int, kJoystickAxes> axis{32768, 32768, 32768, 32768, 32768, 32768};
  uint32_t down = 0;
  int pov = kPovCentred;

  bool operator==(const JoystickState&) const = default;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that arrived since the last call. `step` is the loop
  // pass now running; `waiting` is set while the game waits for a key or a
  // button, when a source that cannot block hands out its next event early.
  virtual void Poll(int64_t step, bool waiting, std::vector<InputEvent>& out) = 0;
  // The physical state of a virtual key (1..255), whatever the key map says.
  virtual bool KeyDown(int key) const = 0;
  // Joystick 0 or 1.
  virtual JoystickState Joystick(int index) = 0;
  virtual bool NumLock() const { return false; }
  // Whether nothing can arrive unasked: waits must return at once.
  virtual bool CannotBlock() const { return true; }
};

// Follows the stream of events: keys held, joysticks. Sources that replay or
// fake input use it for the physical state.
class PhysicalInput {
 public:
  void Apply(const InputEvent& event);
  bool KeyDown(int key) const { return key >= 0 && key < 256 && keys_[static_cast<size_t>(key)]; }
  JoystickState Joystick(int index) const;

 private:
  std::array<bool, 256> keys_{};
  std::array<JoystickState, 2> sticks_{};
};

// Nothing arrives; what `Feed` hands in is delivered at the next poll.
class HeadlessInput : public InputSource {
 public:
  void Feed(const InputEvent& event) { fed_.push_back(event); }
  void Poll(int64_t step, bool waiting, std::vector<InputEvent>& out) override;
  bool KeyDown(int key) const override { return physical_.KeyDown(key); }
  JoystickState Joystick(int index) override { return physical_.Joystick(index); }

 private:
  std::vector<InputEvent> fed_;
  PhysicalInput physical_;
};

// The events of a recording, each at its step; a wait takes the next one
// even when it belongs to a later step.
class ReplayInput : public InputSource {
 public:
  explicit ReplayInput(std::vector<InputEvent> events) : events_(std::move(events)) {}
  void Poll(int64_t step, bool waiting, std::vector<InputEvent>& out) override;
  bool KeyDown(int key) const override { return physical_.KeyDown(key); }
  JoystickState Joystick(int index) override { return physical_.Joystick(index); }

 private:
  void Deliver(std::vector<InputEvent>& out);
  std::vector<InputEvent> events_;
  size_t next_ = 0;
  PhysicalInput physical_;
};

// Writes every event of another source to a recording, with the step it
// arrived in; joystick changes become events of their own.
//
// The file is opened (or made) by Open without touching what it holds, and
// emptied only by Start, once the game has started: a game that never
// starts leaves an earlier recording as it was (and makes no file).
class RecordingInput : public InputSource {
 public:
  // Null with the reason in `error` when the file cannot be written.
  static std::unique_ptr<RecordingInput> Open(const std::string& path, std::string& error);
  ~RecordingInput() override;
  RecordingInput(const RecordingInput&) = delete;
  RecordingInput& operator=(const RecordingInput&) = delete;
  // Empties the file and writes the recording's first line.
  void Start();
  // The source whose events are written (headless until set).
  void SetInner(std::unique_ptr<InputSource> inner) { inner_ = std::move(inner); }
  void Poll(int64_t step, bool waiting, std::vector<InputEvent>& out) override;
  bool KeyDown(int key) const override { return inner_->KeyDown(key); }
  JoystickState Joystick(int index) override { return inner_->Joystick(index); }
  bool NumLock() const override { return inner_->NumLock(); }
  bool CannotBlock() const override { return inner_->CannotBlock(); }

 private:
  RecordingInput(std::FILE* file, std::string path, bool made)
      : inner_(std::make_unique<HeadlessInput>()), file_(file), path_(std::move(path)), made_(made) {}
  void Write(const InputEvent& event);
  void RecordJoystickChanges(int64_t step);
  std::unique_ptr<InputSource> inner_;
  std::FILE* file_;
  std::string path_;
  bool made_;             // the file did not exist before Open
  bool started_ = false;
  PhysicalInput written_;  // the joysticks as the recording has them
};

// The window system's keyboard, mouse and joysticks (SDL). Null when SDL
// cannot be loaded.
std::unique_ptr<InputSource> MakeSdlInput();

// The virtual-key code of an SDL key code, in the form window messages
// carry (shift, control and alt without their side); `side` gets the form
// with its side (160..165) or the code itself. 0 for keys without one.
int VirtualKeyOf(int32_t sdl_key, bool num_lock, int* side = nullptr);

}  // namespace ludora
