/*
 * Checks the small services a game program leans on: random numbers, number and character
 * conversion, typed-line parsing, the input buffer and the text screen. The first tests call free
 * functions on plain values or on a state object they build themselves. The text tests share a
 * fixture whose screen each one moves through cursor, colour, print and page calls before reading
 * back pixels and cursor. Failing calls run inside a lambda handed to stop_of, so the error code
 * they stop with can be compared.
 */
#include <gtest/gtest.h>

#include "media/keyboard.hpp"
#include "media/numbers.hpp"
#include "media/primitives.hpp"
#include "support/graphics_fixture.hpp"

namespace toly {
namespace {

using testing::stop_of;

TEST(RandomTest, TheSequenceStartsFromTheInitialState) {
  RandomState state;
  EXPECT_FLOAT_EQ(random_unit(state), 0.7055475f);  // the well-known first value
  // The returned value is this state divided by 2^24: 11837123 / 16777216 is about 0.7055475.
  EXPECT_EQ(state.x, 11837123u);
  RandomState again;
  for (int i = 0; i < 100; ++i) {
    const float a = random_unit(state);
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 1.0f);
  }
  // One draw here plus the hundred below match the 101 draws already made from the other state, so
  // equal starting states must end equal.
  random_unit(again);
  for (int i = 0; i < 100; ++i) random_unit(again);
  EXPECT_EQ(again.x, state.x);
}

TEST(RandomTest, AReseedReplacesTheMiddleBitsFromTheDoublesHighWords) {
  RandomState state;
  state.x = 0xABCDEF;
  reseed_random(state, 36000.5);  // words 0x9410 and 0x40E1 of its eight bytes
  // The two words are XORed, 0x9410 ^ 0x40E1 = 0xD4F1, and the result lands above the kept low
  // byte, giving 0xD4F1EF.
  EXPECT_EQ(state.x, (0xD4F1u << 8) | 0xEF);
  RandomState same;
  same.x = 0x1234EF;
  reseed_random(same, 36000.5);
  EXPECT_EQ(same.x, state.x);  // only the low byte of the old state survives
}

TEST(RandomTest, TheClockReadsAsSingleSecondsPlusHundredths) {
  EXPECT_FLOAT_EQ(seconds_from_hundredths(0), 0.0f);
  EXPECT_FLOAT_EQ(seconds_from_hundredths(3600 * 100 + 25), 3600.25f);
  // This is the last hundredth of a day. Floats near 86399 are 1/128 apart, so the exact
  // comparison expects the sum rounded to 86399.9921875.
  EXPECT_EQ(seconds_from_hundredths(8639999), 86399.0f + 0.99f);
}

TEST(ConversionTest, RoundingAndTruncation) {
  EXPECT_EQ(truncate_to_integer(25.99), 25);
  EXPECT_EQ(truncate_to_integer(-1.5), -1);
  // Halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4.
  EXPECT_EQ(round_to_integer(2.5), 2);
  EXPECT_EQ(round_to_integer(3.5), 4);
  EXPECT_EQ(round_to_integer(-2.5), -2);
  EXPECT_EQ(round_to_integer(7.49), 7);
  EXPECT_EQ(stop_of([] { round_to_integer(40000); }), ErrorCode::OVERFLOW_ERROR);
  EXPECT_EQ(first_character_code("g"), 103);
  // The brace form keeps the leading zero byte; a literal "\0H" would end at once and give an
  // empty string, which is the error case below.
  EXPECT_EQ(first_character_code(std::string{'\0', 'H'}), 0);
  EXPECT_EQ(stop_of([] { first_character_code(""); }), ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(character_from_code(27), "\x1b");
  EXPECT_EQ(stop_of([] { character_from_code(256); }), ErrorCode::ILLEGAL_FUNCTION_CALL);
}

TEST(LineValueTest, TheValueTakenFromATypedLine) {
  struct Case {
    const char* line;
    std::optional<std::string> value;
  };
  // Blanks around a value are dropped but those inside quotes stay. An unquoted comma or text
  // after the closing quote gives no value, while a missing closing quote is accepted.
  for (const Case& c : std::vector<Case>{
           {" Y", "Y"},
           {"y", "y"},
           {"  y  ", "y"},
           {"yes", "yes"},
           {"", ""},
           {"\t\ty", "y"},
           {"Y,N", std::nullopt},
           {"y,", std::nullopt},
           {"\"a, b\"", "a, b"},
           {"\"y\" ", "y"},
           {"\"y\"x", std::nullopt},
           {"\"open", "open"},
       }) {
    EXPECT_EQ(line_value(c.line), c.value) << c.line;
  }
}

TEST(KeyBufferTest, HoldsFifteenKeysInOrderAndDropsTheRest) {
  KeyBuffer buffer;
  // Pushes 'a' to 't'; the buffer is full after 'o', so 'p' to 't' are lost and the oldest keys
  // stay.
  for (int i = 0; i < 20; ++i) buffer.push(KeyPress::ordinary(static_cast<std::uint8_t>('a' + i)));
  EXPECT_EQ(buffer.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(buffer.pop()->character, 'a' + i);
  EXPECT_FALSE(buffer.pop());
}

TEST(KeyBufferTest, TapsTakeTheirTurnAndTheirPlaceAmongTheKeys) {
  KeyBuffer buffer;
  buffer.push(KeyPress::ordinary('a'));
  buffer.push(Tap{5, 6});
  buffer.push(KeyPress::extended(scan::UP));
  buffer.push(Tap{319, 199});
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(buffer.pop_input(), (Input{Input::Kind::KEY, KeyPress::ordinary('a'), {}}));
  EXPECT_EQ(buffer.pop_input(), (Input{Input::Kind::TAP, {}, Tap{5, 6}}));
  // A reader of keys alone passes over the taps before the next key, and after the last.
  EXPECT_EQ(buffer.pop(), KeyPress::extended(scan::UP));
  // No key follows the last tap, so this call discards that tap and returns nothing, leaving the
  // buffer empty.
  EXPECT_FALSE(buffer.pop());
  EXPECT_TRUE(buffer.empty());
  for (int i = 0; i < 14; ++i) buffer.push(KeyPress::ordinary('k'));
  EXPECT_TRUE(buffer.push(Tap{1, 2}));  // the fifteenth place
  EXPECT_FALSE(buffer.push(KeyPress::ordinary('z')));
  // Keys and taps share the one limit of fifteen, so a full buffer refuses both kinds.
  EXPECT_FALSE(buffer.push(Tap{3, 4}));
  EXPECT_EQ(buffer.size(), 15u);
}

class TextTest : public testing::GraphicsTest {};

TEST_F(TextTest, PrintedCellsAreOpaqueAndTakeTheTextColour) {
  draw_box(screen, {0, 0}, {100, 20}, 3);
  set_colour(screen, 12);
  // Rows and columns count from 1 and cells are 8 by 8 pixels, so column 2 covers x 8 to 15.
  move_text_cursor(screen, 1, 2);
  print_text(screen, "\xDB", true);  // the full block fills its cell
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) EXPECT_EQ(screen.pixel(x, y), 12);
  EXPECT_EQ(screen.pixel(7, 0), 3);
  move_text_cursor(screen, 1, 3);
  print_text(screen, " ", false);  // a blank cuts through the drawing
  // The blank paints its cell in background 0, replacing the box's colour 3. Without a line end,
  // the cursor then rests one column on.
  EXPECT_EQ(screen.pixel(16, 0), 0);
  EXPECT_EQ(screen.cursor, (TextCursor{1, 4}));
}

TEST_F(TextTest, LinesEndAndScrollAtTheBottomOfTheTextWindow) {
  move_text_cursor(screen, 23, 1);
  print_text(screen, "A", true);
  EXPECT_EQ(screen.cursor, (TextCursor{24, 1}));
  move_text_cursor(screen, 2, 1);
  print_text(screen, "\xDB", false);
  move_text_cursor(screen, 24, 1);
  // Ending a line on row 24 scrolls the window up one row and leaves the cursor on row 24, whereas
  // ending row 23 above only moved it down.
  print_text(screen, "B", true);
  EXPECT_EQ(screen.cursor, (TextCursor{24, 1}));
  EXPECT_EQ(screen.pixel(0, 0), 15);  // row 2's block moved up to row 1
  EXPECT_EQ(screen.pixel(0, 8), 0);
  move_text_cursor(screen, 1, 40);
  print_text(screen, "XY", false);  // the second character wraps to the next row
  EXPECT_EQ(screen.cursor, (TextCursor{2, 2}));
}

TEST_F(TextTest, PageSwitchesResetTheColoursButKeepThePages) {
  set_colour(screen, 12, 0);
  move_text_cursor(screen, 12, 10);
  print_text(screen, "...... Working ......", true);
  const GraphicsPage notice = screen.pages[0];
  // Drawing moves to page 1 while page 0 stays visible, so the clear further down must leave the
  // notice on page 0 alone.
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 1, 0);
  EXPECT_EQ(screen.pages[0], notice);
  EXPECT_EQ(screen.foreground, 15);
  EXPECT_EQ(screen.drawing_colour, 15);
  EXPECT_EQ(screen.visible_page, 0);
  clear_screen(screen);
  EXPECT_EQ(screen.pages[0], notice);
  // Clearing also puts the pen at the centre of the 320 by 200 screen.
  EXPECT_EQ(screen.pen, (Pen{160, 100}));
}

TEST_F(TextTest, OutOfRangeScreenValuesStop) {
  EXPECT_EQ(stop_of([&] { set_colour(screen, 16); }), ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] { set_colour(screen, 1, 16); }), ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] { move_text_cursor(screen, 0, 1); }), ErrorCode::ILLEGAL_FUNCTION_CALL);
  // Column 40 is the last one, as the wrapping test uses it; 41 is the first refused.
  EXPECT_EQ(stop_of([&] { move_text_cursor(screen, 1, 41); }), ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] { set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 8, 0); }),
            ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] { set_soft_key_text(screen, 11, ""); }), ErrorCode::ILLEGAL_FUNCTION_CALL);
}

}  // namespace
}  // namespace toly
