// A language of the game: everything it says aloud or captions for a child, and the voice that
// says it. English is the one built in; the `language` setting picks one by its code. What the
// game's own screens print (the menu labels, "PRESS THE LETTER :", "THAT'S RIGHT", the intro
// texts) belongs to those screens and stays in their files.
//
// In a sentence, {letter} and {word} stand for the letter's name and its picture's word,
// {Letter} and {Word} for the same starting with a capital, and {next} / {Next} for the name of
// the letter after it; {Praise} is the praise's wording of this time, taken in turn.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "media/platform.hpp"

namespace toly {

// One letter's picture: its caption as the screen writes it and its word as the voice says it.
struct LetterWords {
  std::string_view caption;
  std::string_view word;
};

// Every sentence a screen says, by the moment it is said.
struct Sentences {
  // SHAPES: a letter key, and any other key (and the empty frame at the start).
  std::string_view shapes_letter;
  std::string_view shapes_prompt;
  // KEY CHASE: a round is shown, a wrong key, and the right key.
  std::string_view chase_round;
  std::string_view chase_try_again;
  std::string_view chase_right;
  // The letter match game: a puzzle with a small letter, a big letter or a picture at the top,
  // the same puzzle after a wrong answer, the letter of the box the cursor lands on, the praise.
  std::string_view match_find_big;
  std::string_view match_find_small;
  std::string_view match_picture;
  std::string_view match_try_again_big;
  std::string_view match_try_again_small;
  std::string_view match_try_again_picture;
  std::string_view match_box;
  std::string_view match_praise;
  // The missing letter: a puzzle of two letters, the same after a wrong key, the right third.
  std::string_view missing_puzzle;
  std::string_view missing_try_again;
  std::string_view missing_right;
  // The quit question, whose letter is Y, the key that stops.
  std::string_view quit_question;
};

// The name said when the menu's box cursor lands on an activity's row, by the row's key.
struct MenuName {
  std::string_view row;
  std::string_view spoken;
};

struct Language {
  // The code the `language` setting names it by.
  std::string_view code;
  // Indexed by LetterNumber - 1, written as they are said ("kay", "double-you").
  std::array<std::string_view, 26> letter_names;
  // Z for the families who say zed (the letter-z setting).
  std::string_view letter_z_zed;
  // Indexed by LetterNumber - 1.
  std::array<LetterWords, 26> letters;
  // The praise of a right answer, a different wording each time, in this order round and round.
  std::span<const std::string_view> praise_wordings;
  Sentences sentences;
  std::span<const MenuName> menu_names;
  // The window's voice and the page's (which picks a voice of the browser by `page_language`).
  VoiceSettings voice;
  std::string_view page_language;
};

// The languages built in; the first is the game's own.
std::span<const Language* const> built_in_languages();
// The built-in language of `code`; none for a code no language has.
const Language* language_named(std::string_view code);

// The built-in English.
const Language& english();

// The word said for the menu row `row`; empty when the language has none.
std::string_view spoken_menu_name(const Language& language, std::string_view row);

}  // namespace toly
