// The parent's picture of a journal: a table per letter, the commonest mix-ups and the minutes
// played per day, as text for the terminal, as CSV for a spreadsheet, and as a picture drawn on
// the game's own screen in its font and colours.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "activities/journal.hpp"
#include "media/screen.hpp"

namespace toly {

struct LetterProgress {
  int asked = 0;            // askings: the first answers to questions of it
  int found_first_try = 0;  // of those, the right ones
  std::optional<std::int64_t> last_seen_day;
  LetterState state = LetterState::NOT_YET_SEEN;
};

// A letter asked and another one given in its place.
struct MixUp {
  int asked = 0;  // 1 for A
  int given = 0;
  int count = 0;
};

// Days of the minutes played, ending on the day given.
inline constexpr int PLAYED_DAYS = 14;
// A pause longer than this between two answers ends a sitting: the time after it is not play.
inline constexpr std::int64_t SITTING_GAP_MS = 5 * 60 * 1000;

struct PlayedDay {
  std::int64_t day = 0;
  int minutes = 0;
};

struct ProgressSummary {
  std::array<LetterProgress, 26> letters{};
  std::vector<MixUp> mix_ups;  // the commonest first, three at most
  std::array<PlayedDay, PLAYED_DAYS> played{};
  std::size_t answers = 0;
};

// `last_day` is the last of the two weeks of minutes played (local days since 1970-01-01).
ProgressSummary summarise_progress(std::span<const JournalEntry> entries, std::int64_t last_day);

// "2026-03-01" for a local day since 1970-01-01, and back; nothing for a text that is no date.
std::string day_text(std::int64_t day);
std::optional<std::int64_t> day_from_text(std::string_view text);

// The table as the terminal shows it, for `child` ("": the shared journal).
std::string progress_text(const ProgressSummary& summary, const std::string& child);

// Every answer, one line each under a heading line: date, time (local), child, activity, letter
// asked, answer, right, first try, milliseconds.
std::string journal_csv(std::span<const JournalEntry> entries);

// The colour of a letter's square in the picture.
int progress_colour(LetterState state);

// The picture on a graphics page of `screen`: a title, the 26 letters in squares coloured by their
// state, what the colours mean, and the mix-ups beneath.
void draw_progress_picture(Screen& screen, const ProgressSummary& summary,
                           const std::string& child);

// The square of a letter (0 for A) in the picture: its top left corner and size.
struct ProgressSquare {
  int x, y, width, height;
};
ProgressSquare progress_square(int letter_index);

}  // namespace toly
