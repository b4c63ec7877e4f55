// The checked file gate lives with the shell, beneath the language, so that
// the error log and the files the runner exports go through it as well as
// the library's file functions.
#pragma once

#include "shell/game_files.h"
