/*
 * Runs drawing strings on the test screen and checks what they leave there: the pen, the lit
 * pixels, the drawing colour or the error that stops them. Pen and colour live on the screen, so a
 * second string in one test goes on where the first ended. The last two tests leave the screen out
 * and read from a CommandReader directly, to pin how it treats digits, signs, blanks and letter
 * case.
 */
#include "media/draw_script.hpp"

#include "media/command_reader.hpp"
#include "support/graphics_fixture.hpp"

namespace toly {
namespace {

using testing::GraphicsTest;
using testing::PixelSet;
using testing::stop_of;

class DrawScriptTest : public GraphicsTest {
 protected:
  void draw(std::string_view script) { run_draw_script(screen, script); }
};

TEST_F(DrawScriptTest, LowerCaseAndBlanksReadLikeUpperCase) {
  draw("bm1,1");
  EXPECT_EQ(screen.pen, (Pen{1, 1}));
  draw("BM 15 , 4 0");
  EXPECT_EQ(screen.pen, (Pen{15, 40}));
  EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(DrawScriptTest, TheTitleFrameStartsAsItsWorkedExampleSays) {
  // The pen goes (1,1), (1,6), (319,6), (319,1), (314,1) and (314,199); the pixels checked below
  // lie on those strokes.
  draw("bm1,1d5r318u5l5d198");
  EXPECT_EQ(screen.pen, (Pen{314, 199}));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {1, 1}, {1, 6}, {160, 6}, {319, 6}, {319, 1}, {314, 1}, {314, 100}, {314, 199}}) {
    EXPECT_EQ(screen.pixel(x, y), 15) << x << "," << y;
  }
  EXPECT_EQ(screen.pixel(2, 1), 0);
  draw("BM0,0BM-5,-5");
  EXPECT_EQ(screen.pen, (Pen{-5, -5}));
}

TEST_F(DrawScriptTest, MovementsAndTheirDefaults) {
  struct Case {
    const char* script;
    Pen pen;
  };
  for (const Case& c : std::vector<Case>{
           {"BM100,100 M+5,0", {105, 100}},  // the sign of x alone makes it relative
           {"BM100,100 M+5,7", {105, 107}},
           {"BM100,100 M5,7", {5, 7}},
           {"BM100,100 BM-0,+39", {100, 139}},
           {"BM100,100 U", {100, 99}},
           {"BM100,100 U5R", {101, 95}},
           {"BM100,100 E3F2G1H4", {100, 96}},
           {"BM100,100 NU20 R3", {103, 100}},  // "N" draws but returns
           {"BM100,100 S8 U5", {100, 90}},     // scale 8 doubles moves
           {"BM100,100 S4 L7", {93, 100}},
           {"BM100,100 S1 R7", {101, 100}},    // 7 * 1 / 4 truncates to 1
           {"BM100,100 S8 M50,50", {50, 50}},  // absolute moves are never scaled
       }) {
    clear_screen(screen);
    draw(c.script);
    EXPECT_EQ(screen.pen, c.pen) << c.script;
  }
}

TEST_F(DrawScriptTest, PenPositionsWrapAsSixteenBitValues) {
  // 3 * 9999 + 2770 = 32767, the largest sixteen-bit value. It takes several steps because a
  // five-digit number stops the script unless the string ends right after it.
  draw("BM9999,0 BR9999 BR9999 BR2770");
  EXPECT_EQ(screen.pen.x, 32767);
  draw("BR1");
  EXPECT_EQ(screen.pen.x, -32768);
  // Up lowers y: 3 * 9999 + 2770 + 2 = 32769, and -32769 wraps to 32767.
  draw("BM0,0 BU9999 BU9999 BU9999 BU2770 BU2");
  EXPECT_EQ(screen.pen.y, 32767);
}

TEST_F(DrawScriptTest, PrefixesApplyToTheNextMovementOnly) {
  draw("BM10,10 BR5 R5");
  EXPECT_EQ(screen.pixel(12, 10), 0);
  EXPECT_EQ(screen.pixel(15, 10), 15);
  EXPECT_EQ(screen.pixel(20, 10), 15);
  draw("BM50,50 B");
  draw("R5");  // a string ending with "B" leaves nothing pending
  EXPECT_EQ(screen.pixel(55, 50), 15);
}

TEST_F(DrawScriptTest, ColoursAndPaint) {
  draw("C4 BM10,10 R20 D20 L20 U20 BM15,15 P14,4 R3");
  EXPECT_EQ(screen.pixel(20, 20), 14);
  EXPECT_EQ(screen.pixel(10, 10), 4);
  EXPECT_EQ(screen.pixel(16, 15), 14);  // the stroke after the paint takes the fill colour
  EXPECT_EQ(screen.drawing_colour, 14);
  draw("C99");
  EXPECT_EQ(screen.drawing_colour, 15);
  draw("C257");  // low 8 bits
  EXPECT_EQ(screen.drawing_colour, 1);
}

TEST_F(DrawScriptTest, APaintOnItsBorderColourPaintsNothing) {
  // The paint starts at (10,15), on the left side of the square, which already has the border
  // colour 4.
  draw("C4 BM10,10 R20 D20 L20 U20 BM10,15 P14,4");
  EXPECT_EQ(count_colour(14), 0);
}

TEST_F(DrawScriptTest, AGlyphStyleOutlineFillsInside) {
  // The outline starts at (85,116) and encloses columns 80 to 85 and rows 49 to 116, 6 by 68
  // pixels; the paint starts inside it, at (84,85).
  draw("BM100,100 S4C1BM-15,+16U67L5D67R5BU31BL1P1,1");
  EXPECT_EQ(count_colour(1), 6 * 68);
  EXPECT_EQ(screen.pixel(82, 116), 1);
  EXPECT_EQ(screen.pixel(87, 116), 0);
}

TEST_F(DrawScriptTest, BadStringsStopWithIllegalFunctionCall) {
  // The limits show against the accepted list below: S goes up to 255, A up to 3, TA from -360 to
  // 360, and five digits pass in U12345 but not with a letter after them.
  for (const char* script :
       {"X",   "Q",     "C",      "CR",  "S0",      "S256",    "S",         "A4",
        "A-1", "TA361", "TA-361", "T5",  "TB",      "M5",      "M5,",       "M,5",
        "P1",  "P1,",   "U-",     "U,3", "U123456", "U12345R", "BM10000,1", "M+"}) {
    EXPECT_EQ(stop_of([&] { draw(script); }), ErrorCode::ILLEGAL_FUNCTION_CALL) << script;
  }
  for (const char* script : {"U12345", "S255", "A3", "TA-360", "TA360", "U1234R", "C15;R", "U+5",
                             "U++5", "R-5", "M+-5,--5", "BM10;,10", "U1 2", ""}) {
    EXPECT_EQ(stop_of([&] { draw(script); }), std::nullopt) << script;
  }
}

TEST_F(DrawScriptTest, TheTextModeHasNoDrawing) {
  set_screen_mode(screen, ScreenMode::TEXT_80X25);
  EXPECT_EQ(stop_of([&] { draw("R5"); }), ErrorCode::ILLEGAL_FUNCTION_CALL);
}

TEST(CommandReaderTest, NumbersAreSixteenBitWithSignsAndASemicolon) {
  // A semicolon is taken along with the number before it, while a comma is left for next() to
  // read. A plus after a minus leaves the number negative.
  CommandReader reader("12;-7,+  +3,-+4,6 5 5 3 5");
  EXPECT_EQ(reader.read_number(), 12);
  EXPECT_EQ(reader.read_number(), -7);
  EXPECT_EQ(reader.next(), ',');
  EXPECT_EQ(reader.read_number(), 3);
  EXPECT_EQ(reader.next(), ',');
  EXPECT_EQ(reader.read_number(), -4);
  EXPECT_EQ(reader.next(), ',');
  EXPECT_EQ(reader.read_number(), -1);  // blanks inside a number are skipped; 65535 wraps
  EXPECT_TRUE(reader.at_end());
}

TEST(CommandReaderTest, LowerCaseAndHigherCodesLoseThirtyTwo) {
  // Codes from 96 up lose 32 even when they are not letters: 96 gives 64 and 123 gives 91. The
  // blank between them is skipped.
  CommandReader reader("a` {");
  EXPECT_EQ(reader.next(), 'A');
  EXPECT_EQ(reader.next(), '@');
  EXPECT_EQ(reader.next(), '[');
  EXPECT_EQ(reader.next(), CommandReader::END);
}

}  // namespace
}  // namespace toly
