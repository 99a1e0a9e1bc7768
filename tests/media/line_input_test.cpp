// Typing a line: the editing keys of the quit question's answer, and what the line gives.
#include <gtest/gtest.h>

#include <memory>

#include "media/keyboard.hpp"
#include "media/machine.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/key_script.hpp"

namespace toly {
namespace {

class LineInputTest : public ::testing::Test {
 protected:
  // Types `keys` (a key script line) ahead and reads one line with an empty prompt at row 3.
  std::string read_with(const std::string& keys) {
    platform_.reset();  // it holds on to the old machine
    machine_ = std::make_unique<Machine>();
    platform_ =
        std::make_unique<HeadlessPlatform>(*machine_, parse_key_script(keys), HeadlessOptions{});
    machine_->platform = platform_.get();
    platform_->start();
    set_screen_mode(machine_->screen, ScreenMode::GRAPHICS_320X200, 0, 0);
    move_text_cursor(machine_->screen, 3, 1);
    return read_line(*machine_, "");
  }
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(LineInputTest, EditingKeysWorkWithinTheLine) {
  struct Case {
    const char* keys;
    const char* value;
  };
  for (const Case& c : std::vector<Case>{
           {"type abc\nkey backspace enter\n", "ab"},
           {"type abc\nkey left left del enter\n", "ac"},
           {"type abc\nkey home\ntype x\nkey enter\n", "xbc"},  // overwriting at first
           {"type abc\nkey home ins\ntype x\nkey enter\n", "xabc"},
           {"type abc\nkey home end\ntype d\nkey enter\n", "abcd"},
           {"type abc\nkey left left left left backspace right right right right\ntype !\nkey "
            "enter\n",
            "abc!"},
           {"type abc\nkey esc\ntype y\nkey enter\n", "y"},
           {"key a tab b enter\n", "a     b"},  // "a" at column 3, the tab reaches column 9
           {"key enter\n", ""},
       }) {
    EXPECT_EQ(read_with(c.keys), c.value) << c.keys;
  }
}

TEST_F(LineInputTest, AnswerWithACommaIsAskedAgainAfterRedoFromStart) {
  EXPECT_EQ(read_with("type y,n\nkey enter\ntype  Y\nkey enter\n"), "Y");
  // "? y,n" on row 3, "Redo from start" on row 4, the prompt again on row 5, then the next row.
  EXPECT_EQ(machine_->screen.cursor, (TextCursor{6, 1}));
  const Screen& screen = machine_->screen;
  auto row_lit = [&](int row) {
    for (int y = (row - 1) * 8; y < row * 8; ++y)
      for (int x = 0; x < 320; ++x)
        if (screen.pixel(x, y) != 0) return true;
    return false;
  };
  EXPECT_TRUE(row_lit(3) && row_lit(4) && row_lit(5));
  EXPECT_FALSE(row_lit(6));
}

TEST_F(LineInputTest, TheLineIsEchoedAfterThePromptAndBackspaceErasesOnScreen) {
  const std::string value = read_with("type ab\nkey backspace enter\n");
  EXPECT_EQ(value, "a");
  const Screen& screen = machine_->screen;
  auto cell_lit = [&](int row, int column) {
    for (int y = (row - 1) * 8; y < row * 8; ++y)
      for (int x = (column - 1) * 8; x < column * 8; ++x)
        if (screen.pixel(x, y) != 0) return true;
    return false;
  };
  EXPECT_TRUE(cell_lit(3, 1));   // "?"
  EXPECT_TRUE(cell_lit(3, 3));   // "a"
  EXPECT_FALSE(cell_lit(3, 4));  // "b" typed and erased
  EXPECT_FALSE(machine_->keyboard.line_input_active);
}

}  // namespace
}  // namespace toly
