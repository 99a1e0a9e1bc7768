/*
 * Builds the quoted copy in one pass over the bytes; the limit counts input bytes, so escapes can
 * make the result longer.
 */
#include "media/quoted.hpp"

namespace toly {

std::string quoted(std::string_view text, std::size_t limit, HexDigits digits) {
  const char* hex = digits == HexDigits::CAPITAL ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    // Unsigned, so that bytes from 128 up index within the digit table: 0xE9 gives digits 14 and
    // 9, "\xe9" in small digits.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out.append({'\\', static_cast<char>(c)});
    } else if (c >= 32 && c < 127) {
      out.push_back(static_cast<char>(c));
    } else {
      out.append({'\\', 'x', hex[c >> 4], hex[c & 15]});
    }
  }
  out.push_back('"');
  if (text.size() > limit) out.append(" (" + std::to_string(text.size()) + " characters)");
  return out;
}

}  // namespace toly
