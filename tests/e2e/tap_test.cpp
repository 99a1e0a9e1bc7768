// Taps on the picture through the headless driver's "tap X Y": each is played against the key
// path it stands for (any key on the intro screens, Space... Enter on the menu and in the letter
// match game), and the two runs must show the same screens, play the same notes and say the same
// sentences, but for the names that Space says of the items it passes over on its way. Where
// nothing is there to tap, a tap changes nothing at all, but in the activities, where it says the
// screen's question again; a tap on a screen that takes none is dropped, not kept for the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "activities/speech_table.hpp"
#include "app/menu.hpp"
#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using namespace toly::testing;

const char* const LOGS = "--audio-log audio.log --speech-log speech.log";

std::string tap(int x, int y) {
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string spaces(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "key space\n";
  return keys;
}

// The text of each line of a speech log, without its tick.
std::vector<std::string> said(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of a speech log without those whose text (after the tick) is one of `passed`: what
// Space says of the items or boxes it passes over before it lands where a tap goes at once.
std::vector<std::string> without(const std::vector<std::string>& lines,
                                 const std::set<std::string>& passed) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (!passed.contains(line.substr(line.find(' ') + 1))) kept.push_back(line);
  }
  return kept;
}

// Runs the key path and the tap path, each with its logs; both must end as the scripts do.
struct TwoRuns {
  HeadlessRun keys{"tap-keys"};
  HeadlessRun taps{"tap-taps"};

  void play(const std::string& key_script, const std::string& tap_script) {
    ASSERT_EQ(keys.run(key_script, LOGS), 3) << keys.read("stderr.txt");
    ASSERT_EQ(taps.run(tap_script, LOGS), 3) << taps.read("stderr.txt");
  }

  void expect_same_picture(const std::string& file) const {
    const std::string shown = taps.read(file);
    EXPECT_FALSE(shown.empty()) << file;
    EXPECT_TRUE(shown == keys.read(file)) << file << " differs from the key path's";
  }

  void expect_same_notes() const { EXPECT_EQ(taps.read("audio.log"), keys.read("audio.log")); }
};

TEST(TapIntroTest, ATapAnywhereOnEachTextScreenGoesOnAsAKeyDoes) {
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {319, 199}, {160, 100}}) {
    SCOPED_TRACE(tap(x, y));
    TwoRuns runs;
    const std::string script =
        "idle\ndump banner.raw\nNEXT\nidle\ndump instructions.raw\nNEXT\nidle\ndump menu.raw\n";
    auto with = [&](const std::string& next) {
      std::string text = script;
      for (std::size_t at; (at = text.find("NEXT\n")) != std::string::npos;)
        text.replace(at, 5, next);
      return text;
    };
    runs.play(with("key enter\n"), with(tap(x, y)));
    EXPECT_EQ(runs.taps.read("banner.raw").size(), 4000u);  // the text mode
    EXPECT_NE(runs.taps.read("instructions.raw"), runs.taps.read("banner.raw"));
    runs.expect_same_picture("instructions.raw");
    runs.expect_same_picture("menu.raw");
    EXPECT_EQ(as_page(runs.taps.bytes("menu.raw")), expected_menu(30, 25));
    runs.expect_same_notes();  // the title tune, at the same ticks
  }
}

// The item's Selection and a pixel of its band: of its box cursor's rectangle, at its corners
// and inside, or of the rows above and below the box that its band adds.
struct MenuTap {
  int selection;
  int x;
  int y;
};

// Each tap, after the menu came, starts its item as Space up to it and Enter do.
void expect_taps_start_items(const std::vector<MenuTap>& taps) {
  // The cursor's walk from SHAPES, and the names Space says on it.
  const std::vector<int> walk = {1, 3, 6, 7, 2, 4, 5, 8};
  for (const MenuTap& item : taps) {
    SCOPED_TRACE("Selection " + std::to_string(item.selection) + " at " + std::to_string(item.x) +
                 " " + std::to_string(item.y));
    TwoRuns runs;
    // After the activity, Escape and Enter at once: the menu's first pass starts the same
    // Selection again, so the tap set the same `selection` as the keys.
    const std::string after = "dump started.raw\nkey esc enter\nidle\ndump again.raw\n";
    runs.play(enter_activity(item.selection) + after, std::string(FROZEN_CLOCK) +
                                                          "key enter enter\nidle\n" +
                                                          tap(item.x, item.y) + "idle\n" + after);
    runs.expect_same_picture("started.raw");
    runs.expect_same_picture("again.raw");
    EXPECT_NE(as_page(runs.taps.bytes("started.raw")), expected_menu(30, 25));
    runs.expect_same_notes();
    std::set<std::string> passed;
    for (std::size_t i = 1; walk[i - 1] != item.selection; ++i) {
      if (walk[i] != item.selection)
        passed.insert(std::string(
            spoken_menu_name(english(), menu_item_of(static_cast<float>(walk[i]))->spoken)));
    }
    EXPECT_EQ(said(runs.taps.read("speech.log")),
              without(said(runs.keys.read("speech.log")), passed));
  }
}

TEST(TapMenuTest, ATapOnEachItemStartsItAsSpacesAndEnterDo) {
  expect_taps_start_items({
      {1, 30, 25},
      {2, 260, 45},
      {3, 130, 85},
      {4, 160, 85},
      {6, 130, 105},
      {5, 210, 115},
      {7, 80, 155},
      {8, 260, 165},
  });
}

// The boxes are 21 rows tall and 40 apart: a tap takes the whole band of 40 rows of an item, from
// 9 rows above its box to 10 below, so that the rows between two boxes are split between them.
// The first and last rows of each band, in both columns.
TEST(TapMenuTest, ATapInTheRowsAboveOrBelowABoxStartsItsItem) {
  expect_taps_start_items({
      {1, 30, 16},
      {1, 130, 55},
      {3, 60, 56},
      {3, 60, 95},
      {6, 100, 96},
      {6, 100, 135},
      {7, 30, 136},
      {7, 130, 175},
      {2, 160, 16},
      {2, 260, 55},
      {4, 200, 56},
      {5, 200, 135},
      {8, 160, 136},
      {8, 260, 175},
  });
}

class TapLetterMatchTest : public ::testing::TestWithParam<int> {};

TEST_P(TapLetterMatchTest, ATapOnEachBoxChoosesItAsSpacesAndEnterDo) {
  const int selection = GetParam();
  RandomLetters random;
  const RandomLetters::Puzzle first = random.letter_match_puzzle();
  const RandomLetters::Puzzle second = random.letter_match_puzzle();
  const int top = (selection == 3 || selection == 5) ? 110 : 85;
  // A pixel of each box's cursor: its top-left corner, its bottom-right corner, its inside.
  const std::pair<int, int> points[] = {{0, top}, {113 + 79, 199}, {226 + 40, top + 10}};
  for (int box = 1; box <= 3; ++box) {
    SCOPED_TRACE("box " + std::to_string(box));
    const auto [x, y] = points[box - 1];
    TwoRuns runs;
    // Long enough for the jet to land after a right answer, or the retry tune to end after a
    // wrong one; then the next puzzle, or the same one still waiting.
    const std::string after =
        wait_ticks(JET_LANDED_TICKS) + "dump answered.raw\nidle\ndump next.raw\n";
    runs.play(enter_activity(selection) + spaces(box - 1) + "key enter\n" + after,
              enter_activity(selection) + tap(x, y) + after);
    runs.expect_same_picture("answered.raw");
    runs.expect_same_picture("next.raw");
    runs.expect_same_notes();
    const bool right = box == first.target_box;
    if (right) {
      expect_page(runs.taps, "answered.raw", expected_letter_match_praise(first.target()));
      expect_page(runs.taps, "next.raw", expected_letter_match(selection, second, 1, 13));
    } else {
      expect_page(runs.taps, "next.raw", expected_letter_match(selection, first, box, 14));
    }
    std::set<std::string> passed;
    for (int over = 2; over < box; ++over) {
      passed.insert(
          spoken_text(speech::MATCH_BOX,
                      static_cast<float>(first.letters[static_cast<std::size_t>(over - 1)])));
    }
    EXPECT_EQ(said(runs.taps.read("speech.log")),
              without(said(runs.keys.read("speech.log")), passed));
  }
}

INSTANTIATE_TEST_SUITE_P(AllFourVariants, TapLetterMatchTest, ::testing::Values(3, 4, 5, 6),
                         [](const auto& test) { return "Selection" + std::to_string(test.param); });

// A screen reached by `reach`, and a pixel on it where nothing is to be tapped; on the activities'
// screens a tap there asks to hear the question again.
struct IdleTap {
  const char* where;
  std::string reach;
  int x;
  int y;
  bool hears_again = false;
};

TEST(TapNowhereTest, ATapWhereNothingIsChangesNoScreenAndMakesNoSound) {
  const std::string menu = std::string(FROZEN_CLOCK) + "key enter enter\nidle\n";
  const std::vector<IdleTap> places = {
      {"left of SHAPES", menu, 29, 30},
      {"right of SHAPES", menu, 131, 30},
      {"above the band of SHAPES", menu, 60, 15},
      {"above the band of KEY CHASE", menu, 200, 15},
      {"below the band of missing ?", menu, 60, 176},
      {"below the band of MISSING ?", menu, 200, 176},
      {"between the columns", menu, 145, 100},
      {"the menu's frame", menu, 0, 0},
      {"the menu's corner", menu, 319, 199},
      {"the target of down - UP", enter_activity(3), 155, 52, true},
      {"above box 1 of down - UP", enter_activity(3), 40, 109, true},
      {"between boxes 1 and 2", enter_activity(3), 80, 150},
      {"right of box 2", enter_activity(4), 193, 150},
      {"right of box 3", enter_activity(5), 306, 199},
      {"above box 1 of shapes ?", enter_activity(6), 40, 84, true},
      {"SHAPES", enter_activity(1), 160, 100, true},
      {"KEY CHASE", enter_activity(2), 210, 100, true},
      {"missing ?", enter_activity(7), 200, 100, true},
      {"the quit question", menu + "key esc\nidle\n", 100, 110},
  };
  for (const IdleTap& place : places) {
    SCOPED_TRACE(place.where);
    TwoRuns runs;
    // Then Escape, which leaves every one of these screens the same way with or without the tap.
    const std::string before = place.reach + "dump before.raw\n";
    const std::string after = "wait 500\ndump after.raw\nkey esc\nidle\ndump left.raw\n";
    runs.play(before + after, before + tap(place.x, place.y) + "idle\n" + after);
    EXPECT_EQ(runs.taps.read("after.raw"), runs.taps.read("before.raw"));
    runs.expect_same_picture("after.raw");
    runs.expect_same_picture("left.raw");
    runs.expect_same_notes();
    std::vector<std::string> heard = said(runs.taps.read("speech.log"));
    const std::vector<std::string> keyed = said(runs.keys.read("speech.log"));
    if (place.hears_again) {
      // One line more, at the tap: the last thing said before it, the screen's question.
      const auto differs = std::mismatch(heard.begin(), heard.end(), keyed.begin(), keyed.end());
      ASSERT_NE(differs.first, heard.end());
      ASSERT_NE(differs.first, heard.begin());
      const std::string& again = *differs.first;
      const std::string& asked = *(differs.first - 1);
      EXPECT_EQ(again.substr(again.find(' ')), asked.substr(asked.find(' '))) << again;
      heard.erase(differs.first);
    }
    EXPECT_EQ(heard, keyed);
  }
}

// A tap made during the title, which has nothing to tap, is dropped: it does not wait for the
// menu and start what lies under it there. The keys made with it still wait in their turn.
TEST(TapOrderTest, TapsMadeDuringTheTitleAreDroppedAndItsKeysStillWait) {
  const std::string during_title = std::string(FROZEN_CLOCK) + "key enter enter\nwait 1000\n";
  const std::string shown = "idle\ndump shown.raw\n";
  TwoRuns runs;
  // KEY CHASE's place on the menu, then Space; and Space alone.
  runs.play(during_title + "key space\n" + shown,
            during_title + tap(60, 100) + "key space\n" + tap(60, 100) + shown);
  runs.expect_same_picture("shown.raw");
  runs.expect_same_notes();
  EXPECT_EQ(runs.taps.read("speech.log"), runs.keys.read("speech.log"));
  EXPECT_EQ(runs.taps.read("speech.log").find("Find"), std::string::npos);
}

// A tap made while a screen that takes taps is busy waits with the keys, and is acted on in its
// turn among them: on the letter match game, during the retry tune of a wrong answer (which holds
// the game until its last note), a tap on the right box chooses it once the tune is over.
TEST(TapOrderTest, ATapMadeDuringTheRetryTuneIsActedOnAfterIt) {
  RandomLetters random;
  const RandomLetters::Puzzle puzzle = random.letter_match_puzzle();
  // The cursor stands on box 1: Enter there is wrong when the target is elsewhere; else Space
  // first moves it to box 2.
  const std::string wrong =
      puzzle.target_box == 1 ? "key space\nwait 200\nkey enter\n" : "key enter\n";
  const int right_x = 40 + 113 * (puzzle.target_box - 1);
  TwoRuns runs;
  const std::string start = enter_activity(3) + wrong + "wait 100\n";
  std::string keys_to_right;
  const int from = puzzle.target_box == 1 ? 2 : 1;
  for (int box = from; box != puzzle.target_box; box = box % 3 + 1) keys_to_right += "space ";
  runs.play(start + "idle\nkey " + keys_to_right + "enter\nwait 4000\ndump shown.raw\n",
            start + tap(right_x, 150) + "wait 4000\ndump shown.raw\n");
  runs.expect_same_picture("shown.raw");
  EXPECT_NE(runs.taps.read("speech.log").find(" That's right! "), std::string::npos)
      << runs.taps.read("speech.log");
}

}  // namespace
}  // namespace toly
