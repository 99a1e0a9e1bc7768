// The journal of answers, as the game sees it: what one answer is, the one call that keeps it
// (the journal itself, on the disk, is the platform's and never waits the game), when a letter
// counts as known, and the practice that asks the letters not yet known more often. Nothing here
// reads or writes a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toly {

// The activities whose answers are kept, with their names in the journal. A name, once kept in
// journals, never changes.
enum class JournalActivity {
  KEY_CHASE,
  SMALL_TARGET_CAPITAL_BOXES,
  CAPITAL_TARGET_SMALL_BOXES,
  PICTURE_CAPITAL_BOXES,
  PICTURE_SMALL_BOXES,
  MISSING_SMALL,
  MISSING_CAPITAL,
};

struct JournalActivityName {
  JournalActivity activity;
  std::string_view name;
};

inline constexpr std::array<JournalActivityName, 7> JOURNAL_ACTIVITY_NAMES = {{
    {JournalActivity::KEY_CHASE, "key-chase"},
    {JournalActivity::SMALL_TARGET_CAPITAL_BOXES, "down-up"},
    {JournalActivity::CAPITAL_TARGET_SMALL_BOXES, "up-down"},
    {JournalActivity::PICTURE_CAPITAL_BOXES, "shapes-capital"},
    {JournalActivity::PICTURE_SMALL_BOXES, "shapes-small"},
    {JournalActivity::MISSING_SMALL, "missing-small"},
    {JournalActivity::MISSING_CAPITAL, "missing-capital"},
}};

std::string_view journal_activity_name(JournalActivity activity);
std::optional<JournalActivity> journal_activity_named(std::string_view name);

// One answer as the game gives it. The journal adds the wall clock and the child.
struct Answer {
  JournalActivity activity = JournalActivity::KEY_CHASE;
  // The letter asked, 1 (A) to 26 (Z), whatever case it was shown in.
  int asked = 1;
  // What the child gave: the key's text ("d", "7") or the letter of the box picked ("D").
  std::string given;
  bool right = false;
  // The first answer to this question; the answers after a wrong one are not.
  bool first_try = true;
  // From the question on the screen to this answer.
  std::uint32_t milliseconds = 0;

  bool operator==(const Answer&) const = default;
};

// Where the game hands its answers. The game holds one beside the platform (none: nothing is
// kept); record() returns at once, whatever the disk does.
class AnswerJournal {
 public:
  virtual ~AnswerJournal() = default;
  virtual void record(const Answer& answer) = 0;
};

// One answer as kept: the answer, when (milliseconds since 1970 UTC, and the machine's offset
// from UTC then, so that a day stays the day it was played on) and for which child ("" when the
// family keeps one journal for all).
struct JournalEntry {
  std::int64_t when_ms = 0;
  int utc_offset_minutes = 0;
  std::string child{};
  Answer answer{};

  bool operator==(const JournalEntry&) const = default;
};

// The day an entry was played on, counted in the machine's local days since 1970-01-01.
std::int64_t local_day(const JournalEntry& entry);

// What the journal says of one letter.
enum class LetterState { NOT_YET_SEEN, LEARNING, KNOWN };

std::string_view letter_state_name(LetterState state);

// One asking of a letter: the first answer to a question of it, and the day it was given on.
struct Asking {
  std::int64_t day = 0;
  bool found = false;  // right at the first try
};

// The known rule, the one place it is written: a letter is known when it was found at the first
// try in at least 3 of its last 4 askings, and those finds fall on at least 2 different days (so
// that one good run on one afternoon is not yet knowing it). Asked at least once and not known:
// learning. Never asked: not yet seen. `askings` oldest first.
inline constexpr int KNOWN_WINDOW = 4;
inline constexpr int KNOWN_FINDS = 3;
inline constexpr int KNOWN_DAYS = 2;
LetterState letter_state(std::span<const Asking> askings);

// The askings of each letter (index 0 for A) in `entries`, oldest first.
std::array<std::vector<Asking>, 26> letter_askings(std::span<const JournalEntry> entries);
std::array<LetterState, 26> letter_states(std::span<const JournalEntry> entries);

// How the letter of a round is chosen: at random, as the game always did, or adaptive, from the
// journal (below).
enum class PracticeMode { RANDOM, ADAPTIVE };

// Practice that follows the child: three Leitner boxes, each letter in the box of its state, and
// a letter drawn with its box's weight. Letters being learnt come most often, letters never seen
// next (so that every letter is met), known letters now and then, so that they stay known. With
// 24 letters known and 2 learning, each learning letter comes 6 / 36 of the time, each known
// 1 / 36.
inline constexpr int LEARNING_WEIGHT = 6;
inline constexpr int NOT_YET_SEEN_WEIGHT = 4;
inline constexpr int KNOWN_WEIGHT = 1;
int practice_weight(LetterState state);

// The letter to ask (1 for A to 26 for Z) for one random number of the game's generator, in
// [0, 1): the same states and number give the same letter.
int adaptive_letter(const std::array<LetterState, 26>& states, float random_number);

}  // namespace toly
