// The numbers of events and keys that the world itself acts on: the event
// types, the step moments, the numbers of the other events the loop raises,
// and the virtual keys the loop handles before the game sees them.
#pragma once

namespace ludora {

enum EventType : int {
  kEventCreate = 0,
  kEventDestroy = 1,
  kEventAlarm = 2,
  kEventStep = 3,
  kEventCollision = 4,
  kEventKeyboard = 5,
  kEventMouse = 6,
  kEventOther = 7,
  kEventDraw = 8,
  kEventKeyPress = 9,
  kEventKeyRelease = 10,
  kEventTrigger = 11,
};

// The numbers of step events (and the moments of triggers).
inline constexpr int kStepNormal = 0;
inline constexpr int kStepBegin = 1;
inline constexpr int kStepEnd = 2;

// The numbers of other events.
inline constexpr int kOtherOutside = 0;
inline constexpr int kOtherBoundary = 1;
inline constexpr int kOtherGameStart = 2;
inline constexpr int kOtherGameEnd = 3;
inline constexpr int kOtherRoomStart = 4;
inline constexpr int kOtherRoomEnd = 5;
inline constexpr int kOtherNoMoreLives = 6;
inline constexpr int kOtherAnimationEnd = 7;
inline constexpr int kOtherEndOfPath = 8;
inline constexpr int kOtherNoMoreHealth = 9;
inline constexpr int kOtherUser0 = 10;
inline constexpr int kOtherCloseButton = 30;
// Outside and boundary of view v are these plus v.
inline constexpr int kOtherOutsideView0 = 40;
inline constexpr int kOtherBoundaryView0 = 50;

// Virtual keys the loop acts on.
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF4 = 115;
inline constexpr int kKeyF5 = 116;
inline constexpr int kKeyF6 = 117;
inline constexpr int kKeyF9 = 120;

}  // namespace ludora
