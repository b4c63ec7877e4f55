// The texts the debug window shows: a value in a watch or a variable line,
// the lines of the information windows. Pure functions, so the window and
// the scripted interface show the same texts.
#pragma once

#include <string>
#include <string_view>

#include "script/value.h"

namespace ludora {

// A string is itself. A real is an integer when it is one to within 1e-12;
// otherwise fixed notation with the fewest of 2, 4, 6, 8 decimals that hold
// it to within 1e-12, else ten significant digits (at most ten decimals).
// Defined for every real: "nan", "inf", "-inf", and reals of 1e15 and more
// (which the integer form would spell out digit by digit) in exponent form
// with ten significant digits. No real is ever converted to an integer type.
std::string WatchValueText(const RValue& value);

// "name:" padded with blanks to 20 characters, the value text, CR LF; zero
// characters are dropped.
std::string VariableLine(std::string_view name, const RValue& value);

// 32 underscores and CR LF, between the groups of variable lines.
inline constexpr std::string_view kSeparatorLine = "________________________________\r\n";

// The instance window's heading and one line of it ("%6d %14s %14s").
inline constexpr std::string_view kInstancesHeading =
    "   Id     Object Name    Sprite Name\r\n____________________________________\r\n";
std::string InstanceLine(int id, std::string_view object_name, std::string_view sprite_name);

}  // namespace ludora
