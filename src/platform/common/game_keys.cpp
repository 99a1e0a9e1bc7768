/*
 * Turns key names and typed text into what the game receives. The three name lookups share one
 * search through the key table and differ only in the column they compare, while typed text is
 * decoded from UTF-8 and looked up in the code page one character at a time. Nothing is kept
 * between calls, and input that matches nothing gives an empty result or is left out, never an
 * error.
 */
#include "platform/common/game_keys.hpp"

namespace toly {
namespace {

// What code-page-437 codes 128..255 show.
constexpr std::array<char16_t, 128> CP437_UPPER_HALF = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code-page-437 code of a typed character, if the code page has it and it is no control.
std::optional<std::uint8_t> code_page_code(char32_t character) {
  // Codes below 32 and 127 fall through to the table, which holds none of them, so a newline or a
  // tab in typed text is dropped.
  if (character >= 32 && character < 127) return static_cast<std::uint8_t>(character);
  for (std::size_t n = 0; n < CP437_UPPER_HALF.size(); ++n) {
    // The place in the table gives the code: 0x00E9 stands at index 2, so it becomes 130.
    if (CP437_UPPER_HALF[n] == character) return static_cast<std::uint8_t>(128 + n);
  }
  return std::nullopt;
}

// The first row whose field `field` is `name`; an empty name names no key.
std::optional<KeyPress> find_key(std::string_view name, std::string_view NamedKey::*field,
                                 std::string_view NamedKey::*also = nullptr) {
  // Rows leave a column empty where a key has no such name. Without this check an empty browser
  // name would match the "space" row, and an empty window name the missing keypad name of "esc".
  if (name.empty()) return std::nullopt;
  for (const NamedKey& key : NAMED_KEYS) {
    if (key.*field == name || (also && key.*also == name)) return key.press;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyPress> key_of_script_name(std::string_view name) {
  return find_key(name, &NamedKey::script_name);
}

std::optional<KeyPress> key_of_window_name(std::string_view name) {
  // Either column will do: "Return" and "Keypad Enter" both give the press of the "enter" row.
  return find_key(name, &NamedKey::window_name, &NamedKey::window_keypad_name);
}

std::optional<KeyPress> key_of_browser_name(std::string_view name) {
  return find_key(name, &NamedKey::browser_name);
}

std::vector<std::uint8_t> characters_of(std::string_view utf8) {
  std::vector<std::uint8_t> characters;
  std::size_t at = 0;
  auto byte = [&utf8](std::size_t n) { return static_cast<unsigned char>(utf8[n]); };
  while (at < utf8.size()) {
    // One UTF-8 sequence: its length from the lead byte, then six bits from each follower.
    const unsigned char lead = byte(at);
    int followers = 0;
    char32_t character = lead;
    // Tested from the longest sequence down, because a lead of 0xF0 or more would pass the lower
    // bounds too. The mask strips the bits that mark the length.
    if (lead >= 0xF0) {
      followers = 3;
      character = lead & 0x07u;
    } else if (lead >= 0xE0) {
      followers = 2;
      character = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      followers = 1;
      character = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      // The code page lacks 0xFFFD, so a character set to it is left out below.
      character = 0xFFFD;  // a stray follower
    }
    ++at;
    // C3 A9 gives 3 * 64 + 0x29 = 0xE9. A byte that is no follower ends the loop unread and starts
    // the next sequence: E2 41 loses the broken character but keeps the "A".
    for (; followers > 0 && at < utf8.size() && (byte(at) & 0xC0u) == 0x80u; --followers, ++at) {
      character = (character << 6) | (byte(at) & 0x3Fu);
    }
    if (followers > 0) character = 0xFFFD;  // cut short
    if (const std::optional<std::uint8_t> code = code_page_code(character)) {
      characters.push_back(*code);
    }
  }
  return characters;
}

}  // namespace toly
