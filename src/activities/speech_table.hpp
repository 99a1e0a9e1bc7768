// How a sentence of a language (activities/language.hpp) becomes what is said: its blanks
// filled for one letter. Letters are written as their spoken names so that every voice says the
// name, never a sound or the article "a".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "activities/language.hpp"

namespace toly {

// How the last letter is said: "zee", or "zed" for the families who say so.
enum class LetterZ { ZEE, ZED };

// How the blanks that are not the letter's are filled.
struct SpokenChoices {
  LetterZ letter_z = LetterZ::ZEE;
  std::size_t praise = 0;  // the praise's turn: an index into the praise wordings, round and round
};

// `sentence` with its blanks filled in for `letter` (a LetterNumber, 1 to 26) from `language`. A
// letter out of that range fills them with nothing.
std::string spoken_text(const Language& language, std::string_view sentence, float letter = 0,
                        const SpokenChoices& choices = {});
// The same as a reader reads it: the letters written as letters ("Find K."), the rest as said.
std::string written_text(const Language& language, std::string_view sentence, float letter = 0,
                         const SpokenChoices& choices = {});
// The spoken text in the game's own language.
std::string spoken_text(std::string_view sentence, float letter = 0,
                        const SpokenChoices& choices = {});

// The game's own language's sentences by name, for the tools and tests that speak of them.
namespace speech {
inline const std::string_view& SHAPES_LETTER = english().sentences.shapes_letter;
inline const std::string_view& SHAPES_PROMPT = english().sentences.shapes_prompt;
inline const std::string_view& CHASE_ROUND = english().sentences.chase_round;
inline const std::string_view& CHASE_TRY_AGAIN = english().sentences.chase_try_again;
inline const std::string_view& CHASE_RIGHT = english().sentences.chase_right;
inline const std::string_view& MATCH_FIND_BIG = english().sentences.match_find_big;
inline const std::string_view& MATCH_FIND_SMALL = english().sentences.match_find_small;
inline const std::string_view& MATCH_PICTURE = english().sentences.match_picture;
inline const std::string_view& MATCH_TRY_AGAIN_BIG = english().sentences.match_try_again_big;
inline const std::string_view& MATCH_TRY_AGAIN_SMALL = english().sentences.match_try_again_small;
inline const std::string_view& MATCH_TRY_AGAIN_PICTURE =
    english().sentences.match_try_again_picture;
inline const std::string_view& MATCH_BOX = english().sentences.match_box;
inline const std::string_view& MATCH_PRAISE = english().sentences.match_praise;
inline const std::string_view& MISSING_PUZZLE = english().sentences.missing_puzzle;
inline const std::string_view& MISSING_TRY_AGAIN = english().sentences.missing_try_again;
inline const std::string_view& MISSING_RIGHT = english().sentences.missing_right;
inline const std::string_view& QUIT_QUESTION = english().sentences.quit_question;
}  // namespace speech

}  // namespace toly
