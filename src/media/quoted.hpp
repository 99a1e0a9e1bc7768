// Text from a file or a command line, made safe to show in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace toly {

enum class HexDigits { SMALL, CAPITAL };

// `text` in quotes: at most `limit` characters of it, then its length in characters when it is
// longer; a quote and a backslash escaped by a backslash, every other byte outside printable
// ASCII as \xNN, so that a line of junk cannot scramble the terminal it is shown on.
std::string quoted(std::string_view text, std::size_t limit = 40,
                   HexDigits digits = HexDigits::SMALL);

}  // namespace toly
