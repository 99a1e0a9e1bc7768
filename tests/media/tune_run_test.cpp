// Running tune strings on the note queue and the player: when the game resumes, how a full queue
// holds it up, and how the foreground or background choice carries from string to string.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/title.hpp"
#include "media/errors.hpp"
#include "media/machine.hpp"
#include "media/tune_script.hpp"
#include "media/tune_test_platform.hpp"

namespace toly {
namespace {

using testing::StartedElement;
using testing::TickingPlatform;

class TuneRun : public ::testing::Test {
 protected:
  TuneRun() { testing::record_starts(machine, starts); }

  // Runs a string and gives the player's tick when run_tune_script returned.
  std::uint64_t run(const std::string& script) {
    run_tune_script(machine, script);
    return machine.player.tick_count();
  }

  // What a string should sound, read apart from playing (on a copy of the current state).
  std::vector<NoteElement> elements_of(const std::string& script) {
    TuneState copy = machine.tune;
    return tune_elements(copy, script);
  }

  Machine machine;
  TickingPlatform platform{machine};
  std::vector<StartedElement> starts;
};

// Every element started right as the one before it ended, from tick `first` on.
void expect_played_back_to_back(const std::vector<StartedElement>& starts,
                                const std::vector<NoteElement>& expected, std::uint64_t first) {
  ASSERT_EQ(starts.size(), expected.size());
  std::uint64_t tick = first;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i].element, expected[i]) << "element " << i;
    EXPECT_EQ(starts[i].tick, tick) << "element " << i;
    tick += expected[i].duration;
  }
}

TEST_F(TuneRun, ASettingsOnlyStringQueuesNothingAndReturnsAtOnceInEitherMode) {
  EXPECT_EQ(run("MN T130"), 0u);
  EXPECT_EQ(run("MB"), 0u);
  EXPECT_EQ(run("MN T130"), 0u);
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(platform.waits, 0);
}

TEST_F(TuneRun, TheFirstNoteStartsAsSoonAsItIsQueued) {
  run("MB L8 N37");
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts[0], (StartedElement{0, testing::tone(523, 130)}));
  EXPECT_EQ(machine.player.sounding_frequency(), 523u);
}

TEST_F(TuneRun, AForegroundStringReturnsAtTheLastTickOfItsNextToLastTone) {
  // Tempo 70 eighths: tone 223 ticks, silence 31. With two notes queued, at most one tone is
  // waiting once the first sounds; at most one tick is left of it at tick 222, before its gap.
  run("T70");
  EXPECT_EQ(run("L8 N37 N44"), 222u);
  EXPECT_EQ(machine.player.ticks_left(), 1u);
  EXPECT_EQ(machine.player.sounding_frequency(), 523u);
  EXPECT_EQ(machine.player.tones_waiting(), 1u);
  platform.play_out();
  expect_played_back_to_back(starts, elements_of("L8 N37 N44"), 0);
}

TEST_F(TuneRun, AForegroundStringOfOneNoteHoldsTheGameUntilThatNotesLastTick) {
  EXPECT_EQ(run("T70 L8 N37"), 222u);
  EXPECT_EQ(run("P8"), 222u) << "a rest alone: no tone waits and the sounding tone has 1 tick left";
}

TEST_F(TuneRun, ARestAfterTheLastNoteDoesNotHoldTheGameLonger) {
  // "N37 N44 P8": the rest is no tone, so the return is still at the end of the first tone.
  EXPECT_EQ(run("T70 L8 N37 N44 P8"), 222u);
}

TEST_F(TuneRun, TheTitleTuneHoldsTheGameStringByStringAndPlaysWithoutAGap) {
  const auto& title = TITLE_TUNE;
  std::vector<NoteElement> all;
  for (const std::string_view tune : title) {
    const std::string script(tune);
    const std::vector<NoteElement> elements = elements_of(script);
    const std::uint64_t returned = run(script);
    all.insert(all.end(), elements.begin(), elements.end());
    if (elements.empty()) continue;
    // The game resumes at the last tick of the string's next-to-last tone (or of its only tone).
    std::uint64_t end_of_tone = 0;
    std::uint64_t tick = 0;
    int tones_left = 0;
    for (const NoteElement& e : all) tones_left += e.kind == NoteElement::Kind::TONE;
    for (const NoteElement& e : all) {
      tick += e.duration;
      if (e.kind != NoteElement::Kind::TONE) continue;
      end_of_tone = tick;
      if (--tones_left <= 1) break;
    }
    EXPECT_EQ(returned, end_of_tone - 1) << script;
  }
  EXPECT_GE(platform.waits_on_full_queue, 1) << "the 40-element string waits for room";
  platform.play_out();
  expect_played_back_to_back(starts, all, 0);
}

TEST_F(TuneRun, ABackgroundStringLongerThanTheQueueWaitsOnlyUntilThereIsRoom) {
  std::string script = "MB T70 L8";
  for (int note = 0; note < 20; ++note) script += " N37";
  // 40 elements: the first sounds at once, 38 fill the queue, the last waits for the first to end.
  EXPECT_EQ(run(script), 223u);
  EXPECT_EQ(platform.waits_on_full_queue, 1);
  EXPECT_EQ(machine.player.elements_waiting(), 38u);
  platform.play_out();
  expect_played_back_to_back(starts, elements_of(script.substr(2)), 0);
}

TEST_F(TuneRun, ABackgroundStringThatFitsReturnsWithoutWaiting) {
  std::string script = "MB T70 L8";
  for (int note = 0; note < 19; ++note) script += " N37";
  script += " N0";  // 39 elements: one sounding and a full queue
  EXPECT_EQ(run(script), 0u);
  EXPECT_EQ(platform.waits, 0);
  EXPECT_TRUE(machine.player.queue_full());
}

TEST_F(TuneRun, AfterMbEveryLaterTuneTheRetryTuneIncludedPlaysInTheBackground) {
  run("MN T130");
  run("MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38 P2");
  run("MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38");
  EXPECT_EQ(machine.player.tick_count(), 0u);
  EXPECT_EQ(run("MN T100"), 0u);
  EXPECT_EQ(run("L6 N35 L4 N32"), 0u) << "the retry tune does not hold the game";
  EXPECT_TRUE(machine.tune.background);
  // The retry notes queue behind the two phrases still waiting.
  platform.play_out();
  ASSERT_EQ(starts.size(), 13u + 12u + 4u);
  EXPECT_EQ(starts[25].element, testing::tone(466, 210));
  const std::uint64_t phrases = std::accumulate(
      starts.begin(), starts.begin() + 25, std::uint64_t{0},
      [](std::uint64_t sum, const StartedElement& s) { return sum + s.element.duration; });
  EXPECT_EQ(starts[25].tick, phrases);
}

TEST_F(TuneRun, BeforeAnyMbTheRetryTuneHoldsItsCaller) {
  run("MN T100");
  // Length 6 (210 ticks) then a quarter: resumes at tick 209, the first tone's last tick.
  EXPECT_EQ(run("L6 N35 L4 N32"), 209u);
}

// A device clock lets a whole buffer of ticks pass at once.
class BurstPlatform : public TickingPlatform {
 public:
  using TickingPlatform::TickingPlatform;
  void wait_until(const std::function<bool()>& done) override {
    while (!done()) player->advance(7);
  }
  TonePlayer* player = nullptr;
};

TEST(TuneRunOnADeviceClock, AForegroundStringReturnsRightAfterABurstThatPassedItsMoment) {
  Machine machine;
  BurstPlatform platform(machine);
  platform.player = &machine.player;
  run_tune_script(machine, "T70 L8 N37 N44");
  // Bursts end at ticks 7, 14, ... 217, 224: the moment, tick 222, lies inside the last one.
  EXPECT_EQ(machine.player.tick_count(), 224u);
  // A string that queues nothing looks at the queue from its own start: the last tone still
  // waits, and the gap now sounding has 30 ticks left, so it waits for the gap's last tick, 253,
  // inside the burst that ends at 259.
  run_tune_script(machine, "MN");
  EXPECT_EQ(machine.player.tick_count(), 259u);
  EXPECT_EQ(machine.player.sounding_frequency(), 784u);
}

TEST_F(TuneRun, ASettingsOnlyStringInTheForegroundWaitsForTheRuleOnTheQueueAsItIsNow) {
  run("T70 L8 N37 N44 N46");  // returns at 222 + 254 = 476, the last tick of the second tone
  EXPECT_EQ(machine.player.tick_count(), 476u);
  EXPECT_EQ(run("MN T70"), 476u) << "the rule still holds: one tone waiting, one tick left";
  machine.player.advance(1);  // the gap after the second tone: 31 ticks
  EXPECT_EQ(run("MN T70"), 477u + 30u);
}

TEST_F(TuneRun, AnErrorStopsTheStringWithTheElementsBeforeItAlreadyQueued) {
  EXPECT_THROW(run("MB T70 L8 N37 N44 L0"), GameStop);
  ASSERT_EQ(starts.size(), 1u) << "only the first tone has started";
  EXPECT_EQ(machine.player.elements_waiting(), 3u);
}

// What a clock that stops in silences relies on: the player says when an element arrives at it
// idle (once the element has started, so the clock finds it sounding), and how long it has been
// idle since the last element ended.
TEST_F(TuneRun, AnIdlePlayerSaysWhenAnElementArrivesAndCountsItsIdleTicks) {
  std::vector<std::uint32_t> woken_with;  // the frequency sounding when the listener was told
  machine.player.set_wake_listener(
      [&] { woken_with.push_back(machine.player.sounding_frequency()); });
  EXPECT_EQ(machine.player.ticks_idle(), 0u);
  machine.player.advance(500);
  EXPECT_EQ(machine.player.ticks_idle(), 500u) << "idle from the start";
  run("MB T70 L8 N37 N44");  // two tones and their gaps, 508 ticks, all queued at once
  EXPECT_EQ(woken_with, std::vector<std::uint32_t>{523}) << "only the first element woke it";
  EXPECT_EQ(machine.player.ticks_idle(), 0u);
  machine.player.advance(507);
  EXPECT_EQ(machine.player.ticks_idle(), 0u) << "the last gap's last tick";
  machine.player.advance(1);
  EXPECT_EQ(machine.player.ticks_idle(), 0u) << "idle now, for no tick yet";
  machine.player.advance(40);
  EXPECT_EQ(machine.player.ticks_idle(), 40u);
  run("L8 N46");
  run("L8 N46");  // queued behind the first: no word
  EXPECT_EQ(woken_with, (std::vector<std::uint32_t>{523, 880}));
  machine.player.set_wake_listener(nullptr);
  platform.play_out();
  run("L8 N37");
  EXPECT_EQ(woken_with.size(), 2u) << "no listener, nothing told";
}

}  // namespace
}  // namespace toly
