/*
 * Delivers input events and keeps the state that follows from them. PhysicalInput folds events
 * into held keys and two joysticks; HeadlessInput and ReplayInput apply each event to one as they
 * hand it out, so a state query matches what has been delivered. RecordingInput wraps another
 * source and writes its events to a file, with a PhysicalInput of its own that mirrors what the
 * file says. Its Start empties the file, so it has to come before the first Poll.
 */
#include "platform/input_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ludora {

void PhysicalInput::Apply(const InputEvent& e) {
  auto key = [&](int code, bool down) {
    if (code >= 0 && code < 256) keys_[static_cast<size_t>(code)] = down;
  };
  auto stick = [&]() -> JoystickState* {
    return e.a == 1 || e.a == 2 ? &sticks_[static_cast<size_t>(e.a - 1)] : nullptr;
  };
  switch (e.kind) {
    case InputKind::kKeyDown:
    case InputKind::kKeyUp:
      // Both codes follow the event: after "key_down 16 161" a query for 16 or for 161 finds the
      // key held.
      key(e.a, e.kind == InputKind::kKeyDown);
      key(e.b, e.kind == InputKind::kKeyDown);
      break;
    case InputKind::kJoystickConnect:
      if (JoystickState* s = stick()) {
        *s = JoystickState{};
        s->present = true;
        s->axes = e.b;
        s->buttons = e.c;
        s->povs = e.d;
        s->name = e.name;
      }
      break;
    case InputKind::kJoystickDisconnect:
      if (JoystickState* s = stick()) *s = JoystickState{};
      break;
    case InputKind::kJoystickAxis:
      if (JoystickState* s = stick(); s && e.b >= 0 && e.b < kJoystickAxes) s->axis[static_cast<size_t>(e.b)] = e.c;
      break;
    case InputKind::kJoystickButton:
      if (JoystickState* s = stick(); s && e.b >= 1 && e.b <= kJoystickButtons) {
        const uint32_t bit = uint32_t{1} << (e.b - 1);
        s->down = e.c ? (s->down | bit) : (s->down & ~bit);
      }
      break;
    case InputKind::kJoystickPov:
      if (JoystickState* s = stick()) s->pov = e.b < 0 ? kPovCentred : e.b;
      break;
    default:
      break;
  }
}

JoystickState PhysicalInput::Joystick(int index) const {
  return index == 0 || index == 1 ? sticks_[static_cast<size_t>(index)] : JoystickState{};
}

void HeadlessInput::Poll(int64_t, bool, std::vector<InputEvent>& out) {
  for (const InputEvent& e : fed_) {
    physical_.Apply(e);
    out.push_back(e);
  }
  fed_.clear();
}

void ReplayInput::Deliver(std::vector<InputEvent>& out) {
  physical_.Apply(events_[next_]);
  out.push_back(events_[next_++]);
}

void ReplayInput::Poll(int64_t step, bool waiting, std::vector<InputEvent>& out) {
  const size_t before = out.size();
  while (next_ < events_.size() && events_[next_].step <= step) Deliver(out);
  // One event only, and only if this call delivered none: waiting at step 5 with the next event at
  // step 9 hands that event out now, its step still 9.
  if (waiting && out.size() == before && next_ < events_.size()) Deliver(out);
}

std::unique_ptr<RecordingInput> RecordingInput::Open(const std::string& path, std::string& error) {
  bool made = true;
  // O_EXCL tells a new file from one that was there, which decides whether the destructor may
  // remove it. Without O_TRUNC an existing recording keeps its contents until Start.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  }
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!file) {
    // The message is built first because close may change errno.
    error = path + ": cannot write the recording (" + std::strerror(errno) + ")";
    if (fd >= 0) ::close(fd);
    if (fd >= 0 && made) ::unlink(path.c_str());
    return nullptr;
  }
  return std::unique_ptr<RecordingInput>(new RecordingInput(file, path, made));
}

RecordingInput::~RecordingInput() {
  std::fclose(file_);
  if (!started_ && made_) ::unlink(path_.c_str());
}

void RecordingInput::Start() {
  started_ = true;
  // Not a regular file (a pipe, /dev/stdout): there is nothing to empty.
  (void)::ftruncate(::fileno(file_), 0);
  std::fputs("# ludora input recording: step kind values\n", file_);
  std::fflush(file_);
}

void RecordingInput::Write(const InputEvent& event) {
  written_.Apply(event);
  const std::string line = FormatInputEvent(event) + '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
}

// Joysticks are read, not sent: what changed since the recording last
// described them becomes events.
void RecordingInput::RecordJoystickChanges(int64_t step) {
  for (int i = 0; i < 2; ++i) {
    const JoystickState now = inner_->Joystick(i);
    const JoystickState seen = written_.Joystick(i);
    if (now == seen) continue;
    auto event = [&](InputKind kind, int b = 0, int c = 0, int d = 0) {
      InputEvent e = MakeInput(step, kind, i + 1, b, c, d);
      if (kind == InputKind::kJoystickConnect) e.name = now.name;
      Write(e);
    };
    if (!now.present) {
      event(InputKind::kJoystickDisconnect);
      continue;
    }
    if (!seen.present || now.name != seen.name || now.axes != seen.axes || now.buttons != seen.buttons ||
        now.povs != seen.povs)
      event(InputKind::kJoystickConnect, now.axes, now.buttons, now.povs);
    // A connect event resets the stick in written_, so the state is read again after it. A new
    // stick with axis 0 at 40000 gives a connect line and one axis line; the centred axes need
    // none.
    const JoystickState base = written_.Joystick(i);
    for (int a = 0; a < kJoystickAxes; ++a)
      if (now.axis[size_t(a)] != base.axis[size_t(a)]) event(InputKind::kJoystickAxis, a, now.axis[size_t(a)]);
    for (int b = 1; b <= kJoystickButtons; ++b) {
      const uint32_t bit = uint32_t{1} << (b - 1);
      if ((now.down & bit) != (base.down & bit)) event(InputKind::kJoystickButton, b, (now.down & bit) ? 1 : 0);
    }
    // The parser takes at most 35999, so the centred value 65535 goes out as -1, which Apply turns
    // back.
    if (now.pov != base.pov) event(InputKind::kJoystickPov, now.pov == kPovCentred ? -1 : now.pov);
  }
}

void RecordingInput::Poll(int64_t step, bool waiting, std::vector<InputEvent>& out) {
  const size_t before = out.size();
  inner_->Poll(step, waiting, out);
  for (size_t i = before; i < out.size(); ++i) {
    // An event handed out early by a replay gets the step that saw it, not the one it was recorded
    // for.
    out[i].step = step;
    Write(out[i]);
  }
  // Comes after the loop: joystick events from the source are in written_ by then and are not
  // written twice.
  RecordJoystickChanges(step);
  std::fflush(file_);
}

}  // namespace ludora
