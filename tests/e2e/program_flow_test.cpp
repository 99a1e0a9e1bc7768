// From the intro to the quit question, played through the headless driver: the title screen and
// its tune, the menu and its box cursor, and the answers that do and do not end the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "activities/program_state.hpp"
#include "support/audio_log.hpp"
#include "support/expected_screens.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using testing::as_page;
using testing::expected_menu;
using testing::expected_title;
using testing::first_difference;
using testing::HeadlessRun;
using testing::LoggedElement;
using testing::read_log;

const char* const INTRO = "key enter enter\n";  // typed ahead: both text screens are skipped

std::string credit() {
  return ProgramState{}.credit_line;
}

TEST(TitleTest, TheTitleScreenIsShownWhileItsTunePlaysThenTheMenu) {
  HeadlessRun run("title");
  const int status = run.run(
      std::string(INTRO) + "wait 2000\ndump title.raw\ndump notice.raw 0\nidle\ndump menu.raw\n",
      "--audio-log tune.log");
  EXPECT_EQ(status, 3) << run.read("stderr.txt");
  const GraphicsPage title = as_page(run.bytes("title.raw"));
  const GraphicsPage expected = expected_title(credit().c_str());
  EXPECT_EQ(title, expected) << first_difference(title, expected);
  // The notice stays on page 0 behind the title.
  const GraphicsPage notice = as_page(run.bytes("notice.raw"));
  EXPECT_GT(std::count(notice.begin(), notice.end(), 12), 100);
  // The wedge is the title's only light blue.
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == 9) {
      EXPECT_GE(static_cast<int>(i % 320), 197);
      EXPECT_LE(static_cast<int>(i % 320), 207);
      EXPECT_LE(static_cast<int>(i / 320), 99);
    }
  }
  const GraphicsPage menu = as_page(run.bytes("menu.raw"));
  EXPECT_EQ(menu, expected_menu(30, 25)) << first_difference(menu, expected_menu(30, 25));
}

TEST(TitleTest, TheTitleTuneSoundsInForegroundOrderWithoutGaps) {
  HeadlessRun run("title-tune");
  // The game is on the menu while the last note still sounds; the wait lets it end.
  EXPECT_EQ(run.run(std::string(INTRO) + "idle\nwait 2000\n", "--audio-log tune.log"), 3);
  const std::vector<LoggedElement> log = read_log(run.read("tune.log"));
  // Tempo 70, normal articulation: an eighth is 223 + 31 ticks, a quarter 448 + 63, a
  // sixteenth 111 + 15. Note numbers 37..46 of octave 3.
  const std::map<int, std::uint32_t> hertz = {{37, 523}, {39, 587}, {41, 659},
                                              {42, 699}, {44, 784}, {46, 880}};
  const std::map<int, std::pair<std::uint32_t, std::uint32_t>> lengths = {
      {8, {223, 31}}, {4, {448, 63}}, {16, {111, 15}}};
  const std::vector<std::pair<int, int>> notes = {
      // (length, note number)
      {8, 37}, {8, 37}, {8, 44},  {8, 44},  {8, 46},  {8, 46},  {4, 44}, {8, 42}, {8, 42},
      {8, 41}, {8, 41}, {16, 39}, {16, 39}, {16, 39}, {16, 39}, {4, 37}, {8, 44}, {8, 44},
      {4, 42}, {8, 41}, {8, 41},  {4, 39},  {8, 44},  {8, 44},  {4, 42}, {8, 41}, {8, 41},
      {4, 39}, {8, 37}, {8, 37},  {8, 44},  {8, 44},  {8, 46},  {8, 46}, {4, 44}, {8, 42},
      {8, 42}, {8, 41}, {8, 41},  {8, 39},  {8, 39},  {4, 37}};
  ASSERT_EQ(log.size(), 2 * notes.size());
  std::uint64_t tick = 0;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const auto [tone_ticks, rest_ticks] = lengths.at(notes[i].first);
    const LoggedElement& note = log[2 * i];
    const LoggedElement& gap = log[2 * i + 1];
    EXPECT_EQ(note.tick, tick) << "note " << i;
    EXPECT_EQ(note.kind, "tone");
    EXPECT_EQ(note.frequency, hertz.at(notes[i].second)) << "note " << i;
    EXPECT_EQ(note.duration, tone_ticks) << "note " << i;
    EXPECT_EQ(gap.kind, "rest");
    EXPECT_EQ(gap.tick, tick + tone_ticks);
    EXPECT_EQ(gap.duration, rest_ticks);
    tick += tone_ticks + rest_ticks;
  }
}

TEST(TitleTest, KeysTypedDuringTheTitleReachTheMenu) {
  HeadlessRun run("title-keys");
  EXPECT_EQ(run.run(std::string(INTRO) + "wait 3000\nkey space space\nidle\ndump menu.raw\n"), 3);
  const GraphicsPage menu = as_page(run.bytes("menu.raw"));
  EXPECT_EQ(menu, expected_menu(30, 105)) << first_difference(menu, expected_menu(30, 105));
}

// The box cursor after n presses of Space on the menu.
TEST(MenuTest, SpaceWalksTheBoxCursorDownEachColumnAndBack) {
  const std::pair<int, int> visits[] = {{30, 65},  {30, 105},  {30, 145},  {160, 25},
                                        {160, 65}, {160, 105}, {160, 145}, {30, 25}};
  for (int presses = 1; presses <= 8; ++presses) {
    HeadlessRun run("menu-space");
    std::string script = std::string(INTRO) + "idle\n";
    for (int i = 0; i < presses; ++i) script += "key space\n";
    script += "idle\ndump menu.raw\n";
    EXPECT_EQ(run.run(script), 3);
    const auto [x, y] = visits[presses - 1];
    const GraphicsPage menu = as_page(run.bytes("menu.raw"));
    EXPECT_EQ(menu, expected_menu(x, y))
        << presses << " presses: " << first_difference(menu, expected_menu(x, y));
  }
}

TEST(MenuTest, CursorFunctionAndOtherKeysDoNothingOnTheMenu) {
  HeadlessRun run("menu-keys");
  EXPECT_EQ(run.run(std::string(INTRO) +
                    "idle\nkey space\nkey up down left right home end pgup pgdn ins del\n"
                    "key f1 f2 f10 a Z 5 backspace tab\nidle\ndump moved.raw\n"),
            3);
  EXPECT_EQ(as_page(run.bytes("moved.raw")), expected_menu(30, 65));
}

// Enter read in the first pass after the menu is drawn acts on the Selection from before: right
// after start-up there is none, so the menu is only drawn again.
TEST(MenuTest, EnterTypedAheadRightAfterStartUpRedrawsTheMenuWithTheCursorOnShapes) {
  HeadlessRun run("menu-enter-ahead");
  EXPECT_EQ(run.run("key enter enter enter\nidle\ndump menu.raw\n"), 3);
  EXPECT_EQ(as_page(run.bytes("menu.raw")), expected_menu(30, 25));
}

class QuitTest : public ::testing::Test {
 protected:
  int answer(const std::string& typed_lines) {
    return run_.run(std::string(INTRO) + "idle\nkey esc\n" + typed_lines +
                    "idle\ndump after.raw\n");
  }
  HeadlessRun run_{"quit"};
};

TEST_F(QuitTest, YesInEitherCaseEndsTheGame) {
  for (const char* typed : {"type y\nkey enter\n", "type Y\nkey enter\n", "type  y \nkey enter\n",
                            "type y,n\nkey enter\ntype y\nkey enter\n"}) {
    EXPECT_EQ(answer(typed), 0) << typed;
  }
}

TEST_F(QuitTest, AnyOtherAnswerBringsTheMenuBack) {
  for (const char* typed : {"type yes\nkey enter\n", "type n\nkey enter\n", "type N\nkey enter\n",
                            "key enter\n", "type 1\nkey enter\n"}) {
    EXPECT_EQ(answer(typed), 3) << typed;
    EXPECT_EQ(as_page(run_.bytes("after.raw")), expected_menu(30, 25)) << typed;
  }
}

TEST_F(QuitTest, TheQuestionBoxCoversTheMenuAndTheAnswerRunsOverTheHearts) {
  EXPECT_EQ(answer("type yesyes\n"), 3);
  // Compose what the question should look like over the menu.
  auto screen = testing::graphics_screen();
  screen->written() = expected_menu(30, 25);
  set_colour(*screen, 4);
  const std::string hearts(29, '\x03');
  move_text_cursor(*screen, 9, 6);
  print_text(*screen, hearts, true);
  for (int row = 10; row <= 16; ++row) {
    move_text_cursor(*screen, row, 6);
    print_text(*screen, "\x03" + std::string(27, ' ') + "\x03    ", true);
  }
  move_text_cursor(*screen, 17, 6);
  print_text(*screen, hearts + "    ", true);
  move_text_cursor(*screen, 12, 9);
  print_text(*screen, " DO YOU WISH TO QUIT ?", true);
  move_text_cursor(*screen, 14, 9);
  print_text(*screen, "   Y = YES  N = NO  ? yesyes", false);
  const GraphicsPage asked = as_page(run_.bytes("after.raw"));
  EXPECT_EQ(asked, screen->written()) << first_difference(asked, screen->written());
}

TEST_F(QuitTest, AnAnswerWithACommaIsAskedAgain) {
  EXPECT_EQ(answer("type y,n\nkey enter\n"), 3);
  auto screen = testing::graphics_screen();
  screen->written() = as_page(run_.bytes("after.raw"));
  // "Redo from start" on the row under the answer, and the prompt again below it.
  const GraphicsPage page = screen->written();
  auto row_has_red = [&](int text_row) {
    for (int y = (text_row - 1) * 8; y < text_row * 8; ++y)
      for (int x = 0; x < 120; ++x)
        if (page[static_cast<std::size_t>(y * 320 + x)] == 4) return true;
    return false;
  };
  EXPECT_TRUE(row_has_red(15));
  EXPECT_TRUE(row_has_red(16));
}

}  // namespace
}  // namespace toly
