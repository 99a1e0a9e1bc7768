// Quick start through the headless driver: the menu comes first, and from there on the game is the
// one the full start leads to (the jet, the tune player's settings, the pages), with the clock
// frozen so that both runs draw the same letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/audio_log.hpp"
#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using namespace toly::testing;

TEST(QuickStartTest, TheFirstScreenIsTheMenuAndTheGameGoesOnAsAfterTheTitle) {
  RandomLetters random;
  const int letter = random.chase_letter();
  // After the full start the title tune's last note still sounds for 0.9 s, and a tune asked for
  // meanwhile waits for it; the quick start plays none of it. A second later the two are alike.
  std::string after_start = "dump menu.raw\ndump hidden.raw 1\nwait 1000\n";
  for (int i = spaces_to(2); i > 0; --i) after_start += "key space\n";
  // KEY CHASE's right key, the jet half-way and landed, then the first picture of SHAPES.
  after_start += "key enter\nidle\nkey " + small(letter) + "\n" + wait_ticks(JET_LANDED_TICKS / 2) +
                 "dump flying.raw\n" + wait_ticks(JET_LANDED_TICKS - JET_LANDED_TICKS / 2) +
                 "dump landed.raw\nidle\nkey esc\nidle\n" +
                 "key enter\nidle\nkey a\nidle\ndump apple.raw\n";

  HeadlessRun full("full");
  ASSERT_EQ(full.run(std::string(FROZEN_CLOCK) + "key enter enter\nidle\n" + after_start,
                     "--audio-log audio.txt --speech-log speech.txt"),
            3)
      << full.read("stderr.txt");
  HeadlessRun quick("quick");
  // The first idle point, where the game first waits for a key, is the menu.
  ASSERT_EQ(quick.run(std::string(FROZEN_CLOCK) + "idle\n" + after_start,
                      "--quick --audio-log audio.txt --speech-log speech.txt"),
            3)
      << quick.read("stderr.txt");

  EXPECT_EQ(as_page(quick.bytes("menu.raw")), expected_menu(30, 25));
  for (const std::string dump : {"menu", "hidden", "flying", "landed", "apple"}) {
    EXPECT_EQ(quick.read(dump + ".raw"), full.read(dump + ".raw")) << dump;
  }
  expect_page(quick, "landed.raw", expected_key_chase(letter, ChaseScreen::RIGHT));
  expect_page(quick, "apple.raw", expected_shapes(1));

  // Nothing sounds before the menu; after it, the same notes at the same distances.
  TuneState title_state;
  std::vector<NoteElement> title;
  append_elements(title, title_state, TITLE_TUNE);
  const std::vector<LoggedElement> full_log = read_log(full.read("audio.txt"));
  const std::vector<LoggedElement> quick_log = read_log(quick.read("audio.txt"));
  ASSERT_GT(full_log.size(), title.size());
  ASSERT_EQ(quick_log.size(), full_log.size() - title.size());
  ASSERT_FALSE(quick_log.empty());
  const std::uint64_t full_origin = full_log[title.size()].tick;
  const std::uint64_t quick_origin = quick_log[0].tick;
  for (std::size_t i = 0; i < quick_log.size(); ++i) {
    const LoggedElement& later = full_log[title.size() + i];
    EXPECT_EQ(quick_log[i].kind, later.kind) << i;
    EXPECT_EQ(quick_log[i].frequency, later.frequency) << i;
    EXPECT_EQ(quick_log[i].duration, later.duration) << i;
    EXPECT_EQ(quick_log[i].tick - quick_origin, later.tick - full_origin) << i;
  }
  // What is said starts with the menu's first item, at once.
  EXPECT_EQ(quick.read("speech.txt").substr(0, quick.read("speech.txt").find('\n')), "0 Shapes");
}

}  // namespace
}  // namespace toly
