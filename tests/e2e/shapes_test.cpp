// SHAPES through the headless driver: every key but Escape draws the frame with a letter's
// picture or the question mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using namespace toly::testing;

struct ShapesCase {
  std::string key;  // a key name of the script
  int letter;       // the picture shown, 0 for the question mark
};

TEST(ShapesTest, LettersOfBothCasesShowTheirPictureAndEveryOtherKeyTheQuestionMark) {
  // The punctuation keys sit at the edges of the letter ranges in ASCII: "@" comes just before
  // "A", "[" to "`" fill the gap between "Z" and "a", and "{" follows "z". A range check that is
  // off by one, or that folds case too early, would show a picture for one of them.
  const std::vector<ShapesCase> cases = {
      {"a", 1},   {"A", 1},         {"g", 7},  {"Q", 17}, {"z", 26},    {"Z", 26},
      {"[", 0},   {"\\", 0},        {"]", 0},  {"^", 0},  {"_", 0},     {"`", 0},
      {"@", 0},   {"{", 0},         {"~", 0},  {"5", 0},  {"space", 0}, {"enter", 0},
      {"tab", 0}, {"backspace", 0}, {"up", 0}, {"f1", 0},
  };
  std::string script = enter_activity(1) + "dump prompt.raw\n";
  // The idle lets the game take the key and draw before the dump. The index in the file name ties
  // each dump to its case: "g" is case 2, so its page is shown2.raw.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    script += "key " + cases[i].key + "\nidle\ndump shown" + std::to_string(i) + ".raw\n";
  }
  script += "key esc\nidle\ndump menu.raw\n";
  HeadlessRun run("shapes");
  // Status 3 means the script ran out while the game was still waiting for a key, so no key in the
  // list ended the game.
  ASSERT_EQ(run.run(script), 3) << run.read("stderr.txt");
  const GraphicsPage prompt = as_page(run.bytes("prompt.raw"));
  EXPECT_EQ(prompt, expected_shapes_prompt()) << first_difference(prompt, expected_shapes_prompt());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const GraphicsPage shown = as_page(run.bytes("shown" + std::to_string(i) + ".raw"));
    const GraphicsPage expected = expected_shapes(cases[i].letter);
    EXPECT_EQ(shown, expected) << "key " << cases[i].key << ": "
                               << first_difference(shown, expected);
  }
  EXPECT_EQ(as_page(run.bytes("menu.raw")), expected_menu(30, 25));
}

TEST(ShapesTest, EscapeBeforeAnyKeyGoesStraightBackToTheMenu) {
  HeadlessRun run("shapes-escape");
  ASSERT_EQ(run.run(enter_activity(1) + "key esc\nidle\ndump menu.raw\n"), 3);
  EXPECT_EQ(as_page(run.bytes("menu.raw")), expected_menu(30, 25));
}

TEST(ShapesTest, LettersTypedAheadAreShownOneAfterTheOtherAndTheLastStays) {
  HeadlessRun run("shapes-ahead");
  // The three keys go in with no idle between them, and only the final page is checked: "t" is
  // letter 20.
  ASSERT_EQ(run.run(enter_activity(1) + "key c a t\nidle\ndump last.raw\n"), 3);
  EXPECT_EQ(as_page(run.bytes("last.raw")), expected_shapes(20));
}

}  // namespace
}  // namespace toly
