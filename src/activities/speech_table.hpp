// What the game says aloud, in one place: the letters' names, the pictures' words and the
// sentences of every screen that speaks (the menu items' spoken names are in their menu rows). A
// child who cannot read yet hears what the screen asks, in the same short words every time.
//
// Letters are written as their spoken names ("kay", "double-you") so that every voice says the
// name, never a sound or the article "a". In a sentence, {letter} and {word} stand for the
// letter's name and its picture's word, {Letter} and {Word} for the same starting with a capital,
// and {next} / {Next} for the name of the letter after it; {Praise} is the praise's wording of
// this time, taken in turn from PRAISE_WORDINGS.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "activities/program_state.hpp"

namespace toly {

// Indexed by LetterNumber - 1.
inline constexpr std::array<std::string_view, 26> LETTER_NAMES = {
    "ay",  "bee", "see", "dee", "ee",         "eff", "gee", "aitch", "eye",
    "jay", "kay", "el",  "em",  "en",         "oh",  "pee", "cue",   "ar",
    "ess", "tee", "you", "vee", "double-you", "ex",  "why", "zee",
};
// Z for the families who say zed (the letter-z setting).
inline constexpr std::string_view LETTER_Z_ZED = "zed";

// The pictures' captions in a child's own words, indexed by LetterNumber - 1.
inline constexpr std::array<std::string_view, 26> PICTURE_WORDS = {
    "apple", "ball",   "cat",      "duck", "elephant", "fish",      "globe",  "hat",   "ice cream",
    "jet",   "key",    "lock",     "mop",  "nail",     "octopus",   "pencil", "queen", "ring",
    "shoe",  "turtle", "umbrella", "vine", "wagon",    "xylophone", "yo-yo",  "zebra",
};

// The praise of a right answer, a different wording each time, in this order round and round.
inline constexpr std::array<std::string_view, 3> PRAISE_WORDINGS = {
    "That's right!",
    "Well done!",
    "Yes!",
};

namespace speech {

// SHAPES: a letter key, and any other key (and the empty frame at the start).
inline constexpr std::string_view SHAPES_LETTER = "{Letter}. {Word}.";
inline constexpr std::string_view SHAPES_PROMPT = "Press a letter.";
// KEY CHASE: a round is shown, a wrong key, and the right key.
inline constexpr std::string_view CHASE_ROUND = "Find {letter}.";
inline constexpr std::string_view CHASE_TRY_AGAIN = "Try again. Find {letter}.";
inline constexpr std::string_view CHASE_RIGHT = "{Praise} {Letter} is for {word}.";
// The letter match game: a puzzle with a small letter, a big letter or a picture at the top, the
// same puzzle after a wrong answer, the letter of the box the cursor lands on, and the praise.
inline constexpr std::string_view MATCH_FIND_BIG = "Find the big letter for {letter}.";
inline constexpr std::string_view MATCH_FIND_SMALL = "Find the small letter for {letter}.";
inline constexpr std::string_view MATCH_PICTURE = "{Word}. Which letter does {word} start with?";
inline constexpr std::string_view MATCH_TRY_AGAIN_BIG =
    "Try again. Find the big letter for {letter}.";
inline constexpr std::string_view MATCH_TRY_AGAIN_SMALL =
    "Try again. Find the small letter for {letter}.";
inline constexpr std::string_view MATCH_TRY_AGAIN_PICTURE =
    "Try again. Which letter does {word} start with?";
inline constexpr std::string_view MATCH_BOX = "{Letter}.";
inline constexpr std::string_view MATCH_PRAISE = "{Praise} {Letter} is for {word}.";
// The missing letter: a puzzle of two letters, the same after a wrong key, and the right third.
inline constexpr std::string_view MISSING_PUZZLE = "{Letter}, {next}, and...?";
inline constexpr std::string_view MISSING_TRY_AGAIN = "Try again. {Letter}, {next}, and...?";
inline constexpr std::string_view MISSING_RIGHT = "{Praise} {Letter}!";
// The quit question.
inline constexpr std::string_view QUIT_QUESTION = "Do you want to stop? Press why, then Enter.";

}  // namespace speech

// How the blanks that are not the letter's are filled.
struct SpokenChoices {
  LetterZ letter_z = LetterZ::ZEE;
  std::size_t praise = 0;  // the praise's turn: an index into PRAISE_WORDINGS, round and round
};

// `sentence` with its blanks filled in for `letter` (a LetterNumber, 1 to 26). A letter out of
// that range fills them with nothing.
std::string spoken_text(std::string_view sentence, float letter = 0,
                        const SpokenChoices& choices = {});

// Asks the platform to say `sentence` for `letter`, unless speech is off for this run: at once,
// cutting what is being said, for what the child did; after it (SpeechTurn::AFTER) for what the
// game's own progress brings.
void say(ProgramState& state, std::string_view sentence, float letter = 0,
         SpeechTurn turn = SpeechTurn::CUT);
// The same for a sentence of praise: each one takes the next wording in turn, whatever the
// game's random numbers are.
void say_praise(ProgramState& state, std::string_view sentence, float letter);

}  // namespace toly
