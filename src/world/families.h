// The tables of built-in functions and variables of the world, one per
// source file, registered in the order the wiring (src/app/) lists them.
#pragma once

#include "script/builtin.h"
#include "script/variables_builtin.h"

namespace ludora {

// event_inherited, event_perform, event_user, event_perform_object and
// action_inherited.
BuiltinFamily EventFunctions();
// Creating, copying, changing and destroying instances.
BuiltinFamily InstanceLifeFunctions();
// Finding and counting instances, by object and by position.
BuiltinFamily InstanceQueryFunctions();
// Deactivating and activating instances.
BuiltinFamily InstanceActivationFunctions();
// Going to other rooms, ending and restarting the game.
BuiltinFamily RoomFunctions();

// Objects as resources: their fields, parents and events; added and deleted.
BuiltinFamily ObjectFunctions();
// Time lines as resources: added, cleared, deleted; moments added.
BuiltinFamily TimeLineFunctions();
// Rooms as resources: changed, added, copied; takes effect when a room starts.
BuiltinFamily RoomResourceFunctions();

// The rooms, backgrounds and views of the current room.
BuiltinVariableTable RoomVariables();
// The tiles of the current room, by id, by point and by depth layer.
BuiltinFamily TileFunctions();
// Motions, snapping, wrapping, distances, starting and ending paths.
BuiltinFamily MotionFunctions();
// Places, contact, bouncing and the collision shapes.
BuiltinFamily CollisionFunctions();

// The actions of motion, instances, control (questions, alarms, sleep,
// scripts), rooms and time lines, and score, lives and health.
BuiltinFamily ActionMotionFunctions();
BuiltinFamily ActionInstanceFunctions();
BuiltinFamily ActionControlFunctions();
BuiltinFamily ActionRoomFunctions();
BuiltinFamily ActionScoreFunctions();
BuiltinFamily ActionSaveFunctions();
// game_save and game_load.
BuiltinFamily SaveFunctions();
// Straight steps, steps around obstacles and grid searches.
BuiltinFamily MotionPlanningFunctions();

// The keyboard and mouse functions, and the joystick functions.
BuiltinFamily InputFunctions();
BuiltinFamily JoystickFunctions();
// keyboard_*, mouse_button, mouse_lastbutton, mouse_x and mouse_y.
BuiltinVariableTable InputVariables();

}  // namespace ludora
