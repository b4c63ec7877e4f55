// The text rules the dialogs share: how a message is written before it is
// shown, the accelerator of a button caption, the items of a pop-up menu and
// the strict reading of a typed integer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace ludora {

// A value where text is expected: a real as string() writes it.
std::string PlainText(const RValue& value);
// "#" becomes a line break (a carriage return), "\#" a plain "#".
std::string MessageLines(std::string_view text);
// The same, then the line-break rule.
std::string MessageText(const RValue& value);

// The character after the last "&" of a caption (a final "&" does not
// count), or 0 when there is none.
char Accelerator(std::string_view caption);
// The caption as shown: every "&" that marks a character removed ("&&" is
// one "&").
std::string CaptionLabel(std::string_view caption);
// Where the accelerator stands in the label (it is drawn underlined), or
// npos.
size_t AcceleratorIndex(std::string_view caption);

// The captions of a menu split at "|"; empty ones count, a final "|" adds
// none. "-" is a separator.
std::vector<std::string> MenuItems(std::string_view items);
bool IsSeparator(std::string_view item);
// The number of the item at `position` among the captions that are not
// separators, or -1 for a separator.
int MenuNumber(const std::vector<std::string>& items, size_t position);

// An optional sign and decimal digits, blanks around allowed; nothing else
// (no hex, no decimals) is an integer. Out of the int32 range is not one.
std::optional<int> StrictInteger(std::string_view text);

}  // namespace ludora
