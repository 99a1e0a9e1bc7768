// A child hammering the keyboard: random keys of every kind, in bursts, while the title plays,
// on the menu and in the quit question. The game must take them all without a stop of its own.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "support/headless_run.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

const char* const NAMES[] = {"enter", "esc",   "space", "tab", "backspace", "up",   "down",
                             "left",  "right", "home",  "end", "pgup",      "pgdn", "ins",
                             "del",   "f1",    "f5",    "f10", "a",         "Z",    "y",
                             "Y",     "n",     ",",     "\"",  "?",         "1",    "~"};

std::string random_script(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> name(0, std::size(NAMES) - 1);
  std::uniform_int_distribution<int> burst(1, 20);
  std::uniform_int_distribution<int> pause(0, 700);
  std::string script;
  for (int round = 0; round < 60; ++round) {
    script += "key";
    for (int i = burst(random); i > 0; --i) {
      std::string_view key = NAMES[name(random)];
      // "y" followed by Enter in the quit question would end the game early: keep it rare.
      if ((key == "y" || key == "Y") && random() % 4 != 0) key = "n";
      script += ' ';
      script += key;
    }
    // After the first bursts (the intro screens), let the title tune end so the rest lands on
    // the menu and in the quit question.
    script += "\nwait " + std::to_string(round == 2 ? 22000 : pause(random)) + "\n";
  }
  return script;
}

TEST(KeyHammeringTest, RandomKeyBurstsNeverStopTheGame) {
  int quits = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    HeadlessRun run("hammer");
    const int status = run.run(random_script(seed));
    // The game either is still waiting for a key when the script ends (3) or was quit (0).
    EXPECT_TRUE(status == 3 || status == 0) << "seed " << seed << ": status " << status << "\n"
                                            << run.read("stderr.txt");
    EXPECT_EQ(run.read("stderr.txt").find("Illegal"), std::string::npos) << "seed " << seed;
    quits += status == 0;
  }
  // Some runs reach a "y" and Enter in the quit question, most do not.
  EXPECT_GT(quits, 0);
  EXPECT_LT(quits, 12);
}

}  // namespace
}  // namespace toly
