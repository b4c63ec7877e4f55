// The text that names an event in error messages and the debugger, e.g.
// "Alarm Event for alarm 3" or "Keyboard Event for <Left> Key".
#pragma once

#include <string>

namespace ludora {

class GameContext;

std::string EventName(const GameContext& game, int type, int number);

// The parts it is made of, by key code, mouse event number and other event
// number; "<unknown>" for a number without a name.
std::string KeyName(int key);
std::string MouseEventName(int number);
std::string OtherEventName(int number);

}  // namespace ludora
