// The learning games reached from the menu. Each is a unit: its menu rows (below, MENU_ROWS), a
// state struct of its own and an entry that takes the Context; it runs until Escape and then
// returns into the menu loop, which draws the menu anew. One file each: shapes.cpp,
// key_chase.cpp, letter_match.cpp with letter_match_praise.cpp, missing_letter.cpp; what they
// share is in answers.hpp, the reward and retry tunes in answer_tunes.hpp and what they say in
// language.hpp. A new activity is one new file and one new row.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "activities/context.hpp"

namespace toly {

// A menu row: the label the menu prints, the key of its spoken name in the language, the
// Selection the design gives it, the activity's entry and the variant it starts in
// (Context::variant). The menu places the rows in their order (app/menu.hpp).
struct MenuRow {
  std::string_view label;
  std::string_view spoken;
  int selection;
  void (*run)(Context& context);
  int variant = 0;
};

// A letter key shows its picture, any other key the question mark.
void run_shapes(Context& context);

// Press the key of the capital shown.
struct KeyChaseState {
  // The letter asked for in this round.
  float chase_letter = 0;
  // For the journal: whether no wrong key came yet in this round, and when the letter was asked
  // (a question_time).
  bool first_try = true;
  std::uint32_t asked_at = 0;
};
void run_key_chase(Context& context);
void run_key_chase(Context& context, KeyChaseState& state);

// What stands at the top and what the answer boxes hold.
enum class LetterMatchVariant {
  SMALL_TARGET_CAPITAL_BOXES,
  CAPITAL_TARGET_SMALL_BOXES,
  PICTURE_CAPITAL_BOXES,
  PICTURE_SMALL_BOXES,
};
struct LetterMatchState {
  // Right answers since it was entered, the three answer boxes' letters (left to right), the
  // letter to be found and the one under the cursor at Enter.
  float solved_count = 0;
  std::array<float, 3> choice_letters{};
  float target_letter = 0;
  float picked_letter = 0;
  // For the journal: whether no wrong box was picked yet in this puzzle, and when the question was
  // put, or last answered wrong (a question_time).
  bool first_try = true;
  std::uint32_t asked_at = 0;
};
// Pick, with Space and Enter, the answer box that matches the target; the variant is a
// LetterMatchVariant.
void run_letter_match(Context& context);
void run_letter_match(Context& context, LetterMatchState& state);
void show_letter_match_praise(Context& context, float target_letter);

// The case the missing letter game draws its letters in (the variant).
enum class LetterCase { SMALL, CAPITAL };
struct MissingLetterState {
  // The first of the two letters shown, the one to be typed, the last key.
  float first_letter = 0;
  float missing_letter = 0;
  float key_number = 0;
  // For the journal, as in KEY CHASE.
  bool first_try = true;
  std::uint32_t asked_at = 0;
};
// Type the letter that follows the two shown.
void run_missing_letter(Context& context);
void run_missing_letter(Context& context, MissingLetterState& state);

// The menu's rows, in the order of its places. In the third line the left item is Selection 6
// and the right one 5: 3 and 5 are answered with capitals, 4 and 6 with small letters.
inline constexpr std::array<MenuRow, 8> MENU_ROWS = {{
    {"   SHAPES   ", "shapes", 1, run_shapes},
    {"  KEY CHASE ", "key-chase", 2, run_key_chase},
    {"  down - UP ", "small-to-big", 3, run_letter_match,
     static_cast<int>(LetterMatchVariant::SMALL_TARGET_CAPITAL_BOXES)},
    {"  UP - down ", "big-to-small", 4, run_letter_match,
     static_cast<int>(LetterMatchVariant::CAPITAL_TARGET_SMALL_BOXES)},
    {"  shapes  ? ", "picture-small", 6, run_letter_match,
     static_cast<int>(LetterMatchVariant::PICTURE_SMALL_BOXES)},
    {"  SHAPES  ? ", "picture-big", 5, run_letter_match,
     static_cast<int>(LetterMatchVariant::PICTURE_CAPITAL_BOXES)},
    {"  missing ? ", "missing-small", 7, run_missing_letter, static_cast<int>(LetterCase::SMALL)},
    {"  MISSING ? ", "missing-big", 8, run_missing_letter, static_cast<int>(LetterCase::CAPITAL)},
}};

}  // namespace toly
