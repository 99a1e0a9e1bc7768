// What the game says aloud, in one place: the letters' names, the pictures' words and the
// sentences of every screen that speaks (the menu items' spoken names are in their menu rows). A
// child who cannot read yet hears what the screen asks, in the same short words every time.
//
// Letters are written as their spoken names ("kay", "double-you") so that every voice says the
// name, never a sound or the article "a". In a sentence, {letter} and {word} stand for the
// letter's name and its picture's word, {Letter} and {Word} for the same starting with a capital,
// and {next} / {Next} for the name of the letter after it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "activities/program_state.hpp"

namespace toly {

// Indexed by LetterNumber - 1. "eigh" and "ef" are the spellings that voices read as the names of
// A and F: "ay" is read as "eye", and "eff" spelt out.
inline constexpr std::array<std::string_view, 26> LETTER_NAMES = {
    "eigh", "bee", "see", "dee", "ee",         "ef", "gee", "aitch", "eye",
    "jay",  "kay", "el",  "em",  "en",         "oh", "pee", "cue",   "ar",
    "ess",  "tee", "you", "vee", "double-you", "ex", "why", "zee",
};

// Z as families who say "zed" name it.
inline constexpr std::string_view LETTER_Z_ZED = "zed";

// The pictures' captions in a child's own words, indexed by LetterNumber - 1.
inline constexpr std::array<std::string_view, 26> PICTURE_WORDS = {
    "apple", "ball",   "cat",      "duck", "elephant", "fish",      "globe",  "hat",   "ice cream",
    "jet",   "key",    "lock",     "mop",  "nail",     "octopus",   "pencil", "queen", "ring",
    "shoe",  "turtle", "umbrella", "vine", "wagon",    "xylophone", "yo-yo",  "zebra",
};

namespace speech {

// SHAPES: a letter key, and any other key (and the empty frame at the start).
inline constexpr std::string_view SHAPES_LETTER = "{Letter}. {Word}.";
inline constexpr std::string_view SHAPES_PROMPT = "Press a letter.";
// KEY CHASE: a round is shown, and its right key.
inline constexpr std::string_view CHASE_ROUND = "Find {letter}.";
inline constexpr std::string_view CHASE_RIGHT = "Yes! {Letter}.";
// Every wrong answer.
inline constexpr std::string_view TRY_AGAIN = "Try again.";
// The letter match game: a puzzle with a small letter, a big letter or a picture at the top, the
// letter of the box the cursor lands on, and the praise.
inline constexpr std::string_view MATCH_FIND_BIG = "Find the big letter for {letter}.";
inline constexpr std::string_view MATCH_FIND_SMALL = "Find the small letter for {letter}.";
inline constexpr std::string_view MATCH_PICTURE = "{Word}. Which letter does {word} start with?";
inline constexpr std::string_view MATCH_BOX = "{Letter}.";
inline constexpr std::string_view MATCH_PRAISE = "That's right! {Letter} is for {word}.";
// The missing letter: a puzzle of two letters, and the right third one.
inline constexpr std::string_view MISSING_PUZZLE = "{Letter}, {next}, and...?";
inline constexpr std::string_view MISSING_RIGHT = "{Letter}!";
// The quit question.
inline constexpr std::string_view QUIT_QUESTION = "Do you want to stop? Press why, then Enter.";

}  // namespace speech

// `sentence` with its blanks filled in for `letter` (a LetterNumber, 1 to 26). A letter out of
// that range fills them with nothing.
std::string spoken_text(std::string_view sentence, float letter = 0);

// Asks the platform to say `sentence` for `letter`, unless speech is off for this run.
void say(ProgramState& state, std::string_view sentence, float letter = 0);

}  // namespace toly
