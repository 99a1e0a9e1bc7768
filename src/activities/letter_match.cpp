// The letter match game of four menu entries: three different random letters in answer boxes
// along the bottom, and above them a target standing for one of them (the same letter in the
// other case, or the picture of an object whose name begins with it). Space walks the red box
// cursor, Enter answers. A tap on a box chooses it; a tap on the question above the boxes says
// it again.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "activities/activities.hpp"
#include "activities/answer_tunes.hpp"
#include "activities/answers.hpp"
#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/keyboard.hpp"
#include "media/numbers.hpp"
#include "media/primitives.hpp"

namespace toly {
namespace {

enum class Target { SMALL_LETTER, CAPITAL_LETTER, PICTURE };

struct VariantLayout {
  JournalActivity activity;
  Target target;
  bool capitals_in_boxes;
  int box_height;
  int box_top;                             // the cursor's top edge, box_y
  std::array<std::string_view, 3> pen_of;  // the answer boxes' glyph reference points
  std::array<std::string_view, 3> first_captions;
};

// In the order of LetterMatchVariant.
constexpr std::array<VariantLayout, 4> LETTER_MATCH_VARIANTS = {{
    {JournalActivity::SMALL_TARGET_CAPITAL_BOXES,
     Target::SMALL_LETTER,
     true,
     90,
     110,
     {"bm42,172", "bm155,172", "bm268,172"},
     {"lower", " UPPER", "   CASE"}},
    {JournalActivity::CAPITAL_TARGET_SMALL_BOXES,
     Target::CAPITAL_LETTER,
     false,
     115,
     85,
     {"bm42,145", "bm155,145", "bm268,145"},
     {"UPPER", " lower", "   CASE"}},
    {JournalActivity::PICTURE_CAPITAL_BOXES,
     Target::PICTURE,
     true,
     90,
     110,
     {"bm42,172", "bm155,172", "bm268,172"},
     {}},
    {JournalActivity::PICTURE_SMALL_BOXES,
     Target::PICTURE,
     false,
     115,
     85,
     {"bm42,145", "bm155,145", "bm268,145"},
     {}},
}};

constexpr std::array<std::string_view, 3> MATCH_CAPTIONS = {"  Match", " the", "Letter"};
constexpr std::array<float, 3> BOX_LEFT_EDGES = {0, 113, 226};
constexpr int BOX_STEP = 113;
constexpr int BOX_WIDTH = 80;  // the cursor's outline, as wide in every variant

void draw_letter(Screen& screen, bool capital, float letter) {
  if (capital) {
    draw_capital_glyph(screen, letter);
  } else {
    draw_small_glyph(screen, letter);
  }
}

void put_cursor(Context& context) {
  put_block(context.machine.screen,
            {round_to_integer(context.box_x), round_to_integer(context.box_y)}, context.box_image,
            BlockAction::XOR);
}

void make_cursor_image(Context& context, int height) {
  Screen& screen = context.machine.screen;
  draw_box(screen, {1, 1}, {80, height}, 4);
  context.box_image = get_block(screen, {1, 1}, {80, height}, BOX_IMAGE_STORAGE);
  put_block(screen, {1, 1}, context.box_image, BlockAction::XOR);
}

// Three different letters and the box of the target among them. With adaptive practice the
// letters and the box are drawn the same way, then the target by the practice from the next
// random number and put in that box; when it stands in another box already, that box takes the
// letter it pushed out, so the three stay different.
void choose_letters(Context& context, LetterMatchState& state) {
  Machine& machine = context.machine;
  reseed_from_clock(machine);
  auto& letters = state.choice_letters;
  letters[0] = random_whole_number(machine, 26);
  do {
    letters[1] = random_whole_number(machine, 26);
  } while (letters[1] == letters[0]);
  do {
    letters[2] = random_whole_number(machine, 26);
  } while (letters[2] == letters[0] || letters[2] == letters[1]);
  const float box = random_whole_number(machine, 3);
  const auto target_box = static_cast<std::size_t>(truncate_to_integer(box) - 1);
  if (context.practice.adaptive()) {
    const auto target = static_cast<float>(context.practice.letter(random_unit(machine.random)));
    for (float& letter : letters) {
      if (letter == target) letter = letters[target_box];
    }
    letters[target_box] = target;
  }
  state.target_letter = letters[target_box];
}

// The letter of a box as the child saw it, in the boxes' case.
std::string box_letter_text(const VariantLayout& variant, float letter) {
  const char first = variant.capitals_in_boxes ? 'A' : 'a';
  return std::string(1, static_cast<char>(first + truncate_to_integer(letter) - 1));
}

// What a puzzle asks aloud: the letter in the boxes' case, or the first letter of the picture.
std::string_view puzzle_sentence(const Sentences& sentences, const VariantLayout& variant) {
  if (variant.target == Target::PICTURE) return sentences.match_picture;
  return variant.capitals_in_boxes ? sentences.match_find_big : sentences.match_find_small;
}

// What a wrong answer says: the same question, without the picture's name.
std::string_view try_again_sentence(const Sentences& sentences, const VariantLayout& variant) {
  if (variant.target == Target::PICTURE) return sentences.match_try_again_picture;
  return variant.capitals_in_boxes ? sentences.match_try_again_big
                                   : sentences.match_try_again_small;
}

// The first puzzle follows the child's Enter on the menu; every later one the game's own progress
// after the praise, whose words it lets end.
void set_up_puzzle(Context& context, LetterMatchState& state, const VariantLayout& variant,
                   SpeechTurn turn) {
  Screen& screen = context.machine.screen;
  context.machine.keyboard.buffer.take_taps(true);
  clear_screen(screen);
  if (state.solved_count == 0) make_cursor_image(context, variant.box_height);
  context.box_x = 0;
  context.box_y = static_cast<float>(variant.box_top);
  put_cursor(context);
  // In the colour last set: the menu's yellow at first, the praise's light magenta later.
  if (variant.target != Target::PICTURE) {
    for (int line = 0; line < 3; ++line) {
      print_at(screen, 1 + 2 * line, 2, variant.first_captions[static_cast<std::size_t>(line)]);
    }
    for (int line = 0; line < 3; ++line) {
      print_at(screen, 1 + 2 * line, 31, MATCH_CAPTIONS[static_cast<std::size_t>(line)]);
    }
  }
  choose_letters(context, state);
  if (variant.target == Target::PICTURE) {
    run_draw_script(screen, "BM100,0");
    context.draw_picture(state.target_letter);
  } else {
    run_draw_script(screen, "bm155,52");
    draw_letter_strip(screen);
    run_draw_script(screen, "bm155,52");
    draw_letter(screen, variant.target == Target::CAPITAL_LETTER, state.target_letter);
  }
  for (std::size_t box = 0; box < 3; ++box) {
    run_draw_script(screen, variant.pen_of[box]);
    draw_letter_strip(screen);
    run_draw_script(screen, variant.pen_of[box]);
    draw_letter(screen, variant.capitals_in_boxes, state.choice_letters[box]);
  }
  context.say(puzzle_sentence(context.sentences(), variant), state.target_letter, turn);
  state.first_try = true;
  state.asked_at = question_time(context.machine);
}

void step_cursor(Context& context) {
  put_cursor(context);
  context.box_x += BOX_STEP;
  if (context.box_x > BOX_LEFT_EDGES.back()) context.box_x = 0;
  put_cursor(context);
}

// The answer box whose cursor, from its left edge to the last screen row, covers the tapped
// pixel; none for a tap on the target or between the boxes.
std::optional<std::size_t> box_at(Tap tap, const VariantLayout& variant) {
  if (tap.y < variant.box_top) return std::nullopt;
  for (std::size_t box = 0; box < BOX_LEFT_EDGES.size(); ++box) {
    const float left = BOX_LEFT_EDGES[box];
    if (tap.x >= left && tap.x < left + BOX_WIDTH) return box;
  }
  return std::nullopt;
}

// A tap on a box: the cursor goes there as Space would take it, naming the box's letter as Space
// does; a tap on the box under the cursor moves nothing and says nothing.
void tap_box(Context& context, const LetterMatchState& state, std::size_t box) {
  if (context.box_x == BOX_LEFT_EDGES[box]) return;
  put_cursor(context);
  context.box_x = BOX_LEFT_EDGES[box];
  put_cursor(context);
  context.say(context.sentences().match_box, state.choice_letters[box]);
}

// The letter of the answer box under the cursor.
float letter_under_cursor(const Context& context, const LetterMatchState& state) {
  for (std::size_t box = 0; box < BOX_LEFT_EDGES.size(); ++box) {
    if (context.box_x == BOX_LEFT_EDGES[box]) return state.choice_letters[box];
  }
  return state.picked_letter;
}

}  // namespace

void run_letter_match(Context& context) {
  LetterMatchState state;
  run_letter_match(context, state);
}

void run_letter_match(Context& context, LetterMatchState& state) {
  const VariantLayout& variant = LETTER_MATCH_VARIANTS[static_cast<std::size_t>(context.variant)];
  state.solved_count = 0;
  context.captions.hide_caption = 1;
  set_up_puzzle(context, state, variant, SpeechTurn::CUT);
  for (;;) {
    const KeyOrTap input = read_key_or_tap(context.machine);
    const std::string& key = input.key;
    if (key == character_from_code(ESCAPE_KEY)) {
      context.captions.hide_caption = 0;
      return;
    }
    const std::optional<std::size_t> tapped =
        input.tap ? box_at(*input.tap, variant) : std::nullopt;
    if (input.hear_again || (input.tap && input.tap->y < variant.box_top)) {
      context.say(puzzle_sentence(context.sentences(), variant), state.target_letter);
    }
    if (tapped) tap_box(context, state, *tapped);
    if (key == character_from_code(ENTER_KEY) || tapped) {
      state.picked_letter = letter_under_cursor(context, state);
      const bool right = state.picked_letter == state.target_letter;
      context.record({.activity = variant.activity,
                      .asked = truncate_to_integer(state.target_letter),
                      .given = box_letter_text(variant, state.picked_letter),
                      .right = right,
                      .first_try = state.first_try,
                      .milliseconds = milliseconds_since(context.machine, state.asked_at)});
      state.first_try = false;
      if (right) {
        show_letter_match_praise(context, state.target_letter);
        ++state.solved_count;
        set_up_puzzle(context, state, variant, SpeechTurn::AFTER);
      } else {
        context.say(try_again_sentence(context.sentences(), variant), state.target_letter);
        play_retry_tune(context.machine);
        // The next answer's time runs from the question put again.
        state.asked_at = question_time(context.machine);
      }
    } else if (key == character_from_code(SPACE_KEY)) {
      step_cursor(context);
      context.say(context.sentences().match_box, letter_under_cursor(context, state));
    }
  }
}

}  // namespace toly
