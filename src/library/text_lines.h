// Splitting text into lines the way the runner reads text files: a line
// ends at CR LF, CR or LF, and a last line without a line break is a line
// too (files written on other systems often lack the final one).
#pragma once

#include <string_view>
#include <vector>

namespace ludora {

// The lines of `text`, without their breaks; none for an empty text.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace ludora
