// The sound of judged answers through the headless driver: the retry tune holds the game until
// its last note begins before the first right answer of a run and is only queued after it, and
// the speaker plays the tunes' elements in order, back to back.
#include "activities/answer_tunes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/title.hpp"
#include "support/audio_log.hpp"
#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using namespace toly::testing;

void expect_page(const HeadlessRun& run, const std::string& file, const GraphicsPage& expected) {
  const GraphicsPage shown = as_page(run.bytes(file));
  EXPECT_EQ(shown, expected) << file << ": " << first_difference(shown, expected);
}

// Elements from `from` on in the log must be `expected`, each starting as the one before ends.
void expect_played_back_to_back(const std::vector<LoggedElement>& log, std::size_t from,
                                const std::vector<NoteElement>& expected) {
  ASSERT_GE(log.size(), from + expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const LoggedElement& logged = log[from + i];
    EXPECT_TRUE(same_element(logged, expected[i])) << "element " << i << ": " << logged.kind << " "
                                                   << logged.frequency << " " << logged.duration;
    if (i > 0) {
      const LoggedElement& before = log[from + i - 1];
      EXPECT_EQ(logged.tick, before.tick + before.duration) << "element " << i;
    }
  }
}

TEST(AnswerTunesTest, TheRetryTuneHoldsTheGameOnlyUntilTheFirstRightAnswer) {
  RandomLetters random;
  const int first = random.chase_letter();
  const int second = random.chase_letter();
  // 400 ticks after a wrong key: past the pause of 291 ticks, but not past the time until the
  // retry tune's last note begins and the pause after it.
  const std::string script = enter_activity(2) + "wait 2000\nkey 5\n" + wait_ticks(400) +
                             "dump held.raw\nidle\nkey " + capital(first) + "\nidle\nwait 4000\n" +
                             "key 5\n" + wait_ticks(400) + "dump queued.raw\nidle\nwait 2000\n";
  HeadlessRun run("retry-modes");
  ASSERT_EQ(run.run(script, "--audio-log tune.log"), 3) << run.read("stderr.txt");
  expect_page(run, "held.raw", expected_key_chase(first, ChaseScreen::TRY_AGAIN));
  expect_page(run, "queued.raw", expected_key_chase(second, ChaseScreen::ASKING));

  // The speaker: the title tune, the retry tune, the right-answer tune, the retry tune again.
  TuneState state;
  std::vector<NoteElement> title;
  append_elements(title, state, TITLE_TUNE);
  std::vector<NoteElement> retry;
  append_elements(retry, state, RETRY_TUNE);
  std::vector<NoteElement> right;
  append_elements(right, state, RIGHT_ANSWER_TUNE);
  std::vector<NoteElement> retry_after;
  append_elements(retry_after, state, RETRY_TUNE);
  EXPECT_EQ(retry, retry_after);
  ASSERT_EQ(retry.size(), 4u);
  EXPECT_EQ(retry[0].frequency, note_frequency(2, 10));  // N35
  EXPECT_EQ(retry[2].frequency, note_frequency(2, 7));   // N32
  ASSERT_EQ(right.size(), 25u);                          // six notes, a rest, six notes

  const std::vector<LoggedElement> log = read_log(run.read("tune.log"));
  ASSERT_EQ(log.size(), title.size() + retry.size() + right.size() + retry.size());
  expect_played_back_to_back(log, title.size(), retry);
  expect_played_back_to_back(log, title.size() + retry.size(), right);
  expect_played_back_to_back(log, title.size() + retry.size() + right.size(), retry);
}

// Two right answers typed together: the second tune is queued while most of the first still waits
// to be played, fills the note queue and waits for room; every element of both is played.
TEST(AnswerTunesTest, ATuneQueuedWhileTheQueueIsFullWaitsForRoomAndNothingIsDropped) {
  RandomLetters random;
  const int first = random.first_letter();
  const int second = random.first_letter();
  const std::string script = enter_activity(8) + "wait 2000\nkey " + capital(first + 2) + " " +
                             capital(second + 2) + "\nidle\nwait 8000\n";
  HeadlessRun run("full-queue");
  ASSERT_EQ(run.run(script, "--audio-log tune.log"), 3) << run.read("stderr.txt");
  TuneState state;
  std::vector<NoteElement> title;
  append_elements(title, state, TITLE_TUNE);
  std::vector<NoteElement> rewards;
  append_elements(rewards, state, RIGHT_ANSWER_TUNE);
  append_elements(rewards, state, RIGHT_ANSWER_TUNE);
  ASSERT_GT(rewards.size(), TonePlayer::QUEUE_CAPACITY);
  const std::vector<LoggedElement> log = read_log(run.read("tune.log"));
  ASSERT_EQ(log.size(), title.size() + rewards.size());
  expect_played_back_to_back(log, title.size(), rewards);
}

}  // namespace
}  // namespace toly
