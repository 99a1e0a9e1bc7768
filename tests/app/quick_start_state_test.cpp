// What the quick start leaves for the menu and the activities, compared field by field with what
// the full start leaves, at the menu's first wait for a key. Some of it (the tune player's tempo,
// the hidden title page, the text page) no screen of the game shows, so only this can tell.
#include <gtest/gtest.h>

#include <memory>

#include "app/start_program.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/key_script.hpp"

namespace toly {
namespace {

// Runs the program on the headless driver until the key script is used up. That ends it with a
// ProgramEnd of status SCRIPT_RAN_OUT, and the state is returned as it stood at that wait.
std::unique_ptr<ProgramState> state_at_the_menu(StartKind start, const std::string& script) {
  // On the heap, so the machine that the platform is given stays at one address while the state is
  // handed back.
  auto state = std::make_unique<ProgramState>();
  HeadlessPlatform platform(state->machine, parse_key_script(script), HeadlessOptions{});
  state->machine.platform = &platform;
  // Stays 0 if start_program returns by itself, which the check of the status below then reports.
  int status = 0;
  try {
    platform.start();
    start_program(*state, start);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  platform.finish();
  // The platform is a local of this function; without this the returned state would point to a
  // destroyed object.
  state->machine.platform = nullptr;
  EXPECT_EQ(status, SCRIPT_RAN_OUT);
  return state;
}

TEST(QuickStartStateTest, LeavesForTheMenuWhatTheFullStartLeaves) {
  // The full start needs two Enters to come to the menu, the quick start none. Both scripts then
  // end in the same idle wait, so the two states are taken at the same place.
  const auto full = state_at_the_menu(StartKind::FULL, "key enter enter\nidle\n");
  const auto quick = state_at_the_menu(StartKind::QUICK, "idle\n");

  const TuneState& tune = quick->machine.tune;
  EXPECT_EQ(tune.tempo, full->machine.tune.tempo);
  // Pinned to a number as well, since two starts that left the same wrong tempo would pass the
  // comparison above.
  EXPECT_EQ(tune.tempo, 70);
  EXPECT_EQ(tune.length, full->machine.tune.length);
  EXPECT_EQ(tune.octave, full->machine.tune.octave);
  EXPECT_EQ(tune.articulation, full->machine.tune.articulation);
  EXPECT_EQ(tune.background, full->machine.tune.background);

  EXPECT_EQ(quick->jet_image.width, full->jet_image.width);
  EXPECT_EQ(quick->jet_image.height, full->jet_image.height);
  EXPECT_EQ(quick->jet_image.pixels, full->jet_image.pixels);
  EXPECT_EQ(quick->jet_image.storage_bytes, full->jet_image.storage_bytes);
  EXPECT_EQ(quick->box_image.pixels, full->box_image.pixels);
  EXPECT_EQ(quick->captions.hide_caption, full->captions.hide_caption);
  EXPECT_EQ(quick->selection, full->selection);
  EXPECT_EQ(quick->box_x, full->box_x);
  EXPECT_EQ(quick->box_y, full->box_y);

  const Screen& screen = quick->machine.screen;
  const Screen& expected = full->machine.screen;
  EXPECT_EQ(screen.mode, expected.mode);
  EXPECT_EQ(screen.active_page, expected.active_page);
  EXPECT_EQ(screen.visible_page, expected.visible_page);
  // Compared inside EXPECT_TRUE so that a failure prints one short sentence, not the contents of
  // the pages.
  EXPECT_TRUE(screen.pages == expected.pages) << "the graphics pages differ";
  EXPECT_TRUE(screen.text == expected.text) << "the text page differs";
  EXPECT_EQ(screen.foreground, expected.foreground);
  EXPECT_EQ(screen.background, expected.background);
  EXPECT_EQ(screen.text_colour, expected.text_colour);
  EXPECT_EQ(screen.drawing_colour, expected.drawing_colour);
  EXPECT_EQ(screen.palette, expected.palette);
  EXPECT_EQ(screen.cursor, expected.cursor);
  EXPECT_EQ(screen.soft_keys_shown, expected.soft_keys_shown);
  EXPECT_EQ(screen.soft_key_text, expected.soft_key_text);
  EXPECT_EQ(screen.pen, expected.pen);
  EXPECT_EQ(screen.draw_state.scale, expected.draw_state.scale);
  EXPECT_EQ(screen.draw_state.angle, expected.draw_state.angle);
  EXPECT_EQ(quick->machine.keyboard.traps, full->machine.keyboard.traps);
  // Held against empty, not against the full start: a key left over here would be taken by the
  // menu at its first wait.
  EXPECT_TRUE(quick->machine.keyboard.buffer.empty());
}

}  // namespace
}  // namespace toly
