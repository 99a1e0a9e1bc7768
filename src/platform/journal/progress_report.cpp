/*
 * Turns journal entries into a summary and renders that summary as terminal text or as a picture;
 * the CSV is made straight from the entries. summarise_progress does the counting, so
 * progress_text and draw_progress_picture only lay out what it filled in. Days travel as whole
 * local days since 1970-01-01, and day_text and day_from_text convert them to and from calendar
 * dates. The entries have to come oldest first, because the minutes played are measured from each
 * entry to the one before it. Nothing is remembered between calls.
 */
#include "platform/journal/progress_report.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

#include "media/font.hpp"

namespace toly {
namespace {

constexpr std::int64_t DAY_MS = 86'400'000;

// The letter number (1 for A) of an answer that is one letter, in either case.
int given_letter(const std::string& given) {
  // 0 stands for no letter: an empty answer, a digit or a longer text such as AB.
  // summarise_progress relies on it to leave such answers out of the mix-ups.
  if (given.size() != 1) return 0;
  const char c = given[0];
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return 0;
}

// The way back from given_letter: 3 gives 'A' + 3 - 1 = 'C'. The number is not checked, so callers
// with an index from 0 add 1 first.
char letter_char(int letter) {
  return static_cast<char>('A' + letter - 1);
}

// A child's name as the terminal may show it: non-printing bytes as \xNN, so that a name cannot
// move the cursor or change the terminal's colours.
std::string printable(const std::string& text) {
  std::string out;
  for (const char raw : text) {
    // Where char is signed, the bytes of a UTF-8 letter are negative and would count as below
    // 0x20; as unsigned they are 0x80 or more and go out unchanged.
    const auto byte = static_cast<unsigned char>(raw);
    if (byte < 0x20 || byte == 0x7F) {
      // A backslash, an x, two hex digits and the closing zero: five bytes.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += raw;
    }
  }
  return out;
}

// A CSV field: quoted when it holds a comma, a quote or a line end, and with a leading ' when a
// spreadsheet would take it for a formula.
std::string csv_field(const std::string& text) {
  std::string value = text;
  if (!value.empty() && (value[0] == '=' || value[0] == '+' || value[0] == '-' || value[0] == '@' ||
                         value[0] == '\t' || value[0] == '\r')) {
    value.insert(value.begin(), '\'');
  }
  // Tested after the ' is put in front, so that it lands inside the quotes: =1,2 becomes "'=1,2".
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void fill_box(Screen& screen, int x, int y, int width, int height, int colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) screen.set_pixel(column, row, colour);
  }
}

// A character of the game's font, each of its pixels `scale` x `scale`.
void draw_big_character(Screen& screen, int x, int y, unsigned char character, int scale,
                        int colour) {
  const auto& glyph = CP437_FONT[character];
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // Each byte of the glyph is one row with its leftmost pixel in the high bit: column 0 tests
      // 0x80, column 7 tests 0x01. Clear bits draw nothing, so what lies behind stays visible.
      if (glyph[static_cast<std::size_t>(row)] & (0x80u >> column)) {
        fill_box(screen, x + column * scale, y + row * scale, scale, scale, colour);
      }
    }
  }
}

void print_line(Screen& screen, int row, int column, int colour, const std::string& text) {
  set_colour(screen, colour);
  move_text_cursor(screen, row, column);
  // Columns count from 1, so the last one is included: at column 4 of 40 there is room for 37
  // bytes. The column must not pass text_columns() + 1, or the negative difference becomes a huge
  // size and nothing is cut.
  const auto room = static_cast<std::size_t>(screen.text_columns() - column + 1);
  print_text(screen, text.substr(0, room), false);
}

// Only a to z change; other bytes, those of accented letters included, stay as they are.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

// Counts in years that begin on 1 March, which puts the leap day last. Day 0 runs through as z
// 719468, era 4, day of era 135080, year of era 369, day of year 306, shifted month 10, and comes
// out as 1970-01-01.
std::string day_text(std::int64_t day) {
  // Days to a civil date (proleptic Gregorian), after Howard Hinnant's days_from_civil inverse.
  const std::int64_t z = day + 719468;
  // Division rounds towards zero, so a negative z is moved down first: -1 gives -146097 / 146097 =
  // -1, where plain division would give 0.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const std::int64_t day_of_month = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  // January and February close the March-based year, so the calendar year is one more.
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(year),
                static_cast<int>(month), static_cast<int>(day_of_month));
  return text;
}

std::optional<std::int64_t> day_from_text(std::string_view text) {
  int year = 0;
  int month = 0;
  int day = 0;
  char end = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Exactly three conversions: a fourth means something followed the day, as in 2026-03-1x. sscanf
  // also accepts blanks, as in 2026- 3-01; the comparison with day_text below turns those away.
  if (std::sscanf(std::string(text).c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  // Howard Hinnant's days_from_civil.
  const int shifted_year = month <= 2 ? year - 1 : year;
  const std::int64_t era = (shifted_year >= 0 ? shifted_year : shifted_year - 399) / 400;
  const std::int64_t year_of_era = shifted_year - era * 400;
  // March is month 0 and February month 11, as in day_text: 1 January gives (153 * 10 + 2) / 5 + 1
  // - 1 = 306.
  const std::int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  const std::int64_t days = era * 146097 + day_of_era - 719468;
  // 2026-02-31 is no day: it must come back as itself.
  if (day_text(days) != text) return std::nullopt;
  return days;
}

// Asked and first-try counts come from the askings, while the last day seen and the mix-ups take
// in later tries too. The loops here never look at entry.child, so the caller chooses whose
// entries are counted together.
ProgressSummary summarise_progress(std::span<const JournalEntry> entries, std::int64_t last_day) {
  ProgressSummary summary;
  summary.answers = entries.size();
  const auto states = letter_states(entries);
  const auto askings = letter_askings(entries);
  for (std::size_t letter = 0; letter < 26; ++letter) {
    LetterProgress& progress = summary.letters[letter];
    progress.state = states[letter];
    progress.asked = static_cast<int>(askings[letter].size());
    for (const Asking& asking : askings[letter]) {
      if (asking.found) ++progress.found_first_try;
    }
  }
  // Keyed by the letter asked, then the one given, so walking the map gives the alphabet's order
  // that the stable sort keeps among equal counts.
  std::map<std::pair<int, int>, int> mix_ups;
  for (const JournalEntry& entry : entries) {
    const Answer& answer = entry.answer;
    // Keeps the index below within the 26 letters. An answer skipped here still counts in
    // summary.answers and in the minutes played.
    if (answer.asked < 1 || answer.asked > 26) continue;
    LetterProgress& progress = summary.letters[static_cast<std::size_t>(answer.asked - 1)];
    // For a letter not seen before, value_or supplies this entry's own day. The maximum keeps the
    // day from moving back if the clock or the zone did.
    progress.last_seen_day =
        std::max(progress.last_seen_day.value_or(local_day(entry)), local_day(entry));
    const int given = given_letter(answer.given);
    if (!answer.right && given != 0 && given != answer.asked) ++mix_ups[{answer.asked, given}];
  }
  for (const auto& [pair, count] : mix_ups) {
    summary.mix_ups.push_back({.asked = pair.first, .given = pair.second, .count = count});
  }
  // The commonest first; among equals, in the alphabet's order.
  std::stable_sort(summary.mix_ups.begin(), summary.mix_ups.end(),
                   [](const MixUp& a, const MixUp& b) { return a.count > b.count; });
  if (summary.mix_ups.size() > 3) summary.mix_ups.resize(3);

  // Minutes played: within a sitting, the time from each answer to the next; the first answer of
  // a sitting counts its own time from the question.
  for (int back = 0; back < PLAYED_DAYS; ++back) {
    // Oldest day first: with last_day 100, index 0 is day 87 and index 13 is day 100.
    summary.played[static_cast<std::size_t>(back)].day = last_day - (PLAYED_DAYS - 1) + back;
  }
  std::array<std::int64_t, PLAYED_DAYS> played_ms{};
  std::optional<std::int64_t> previous_ms;
  for (const JournalEntry& entry : entries) {
    // The first entry has none before it; a gap just over the limit makes it start a sitting.
    const std::int64_t gap =
        previous_ms ? entry.when_ms - *previous_ms : std::int64_t{SITTING_GAP_MS} + 1;
    // A negative gap, from a clock set back, also starts a new sitting. Answers at 0 s (taking 4
    // s), 10 s and 400 s (taking 6 s) count 4 + 10 + 6 = 20 s.
    const std::int64_t counted =
        gap >= 0 && gap <= SITTING_GAP_MS
            ? gap
            : std::min<std::int64_t>(entry.answer.milliseconds, SITTING_GAP_MS);
    // Set before the day is tested, so that an answer outside the two weeks still starts the next
    // gap. A gap across midnight goes whole to the later answer's day.
    previous_ms = entry.when_ms;
    const std::int64_t back = last_day - local_day(entry);
    if (back >= 0 && back < PLAYED_DAYS) {
      played_ms[static_cast<std::size_t>(PLAYED_DAYS - 1 - back)] += counted;
    }
  }
  for (std::size_t at = 0; at < played_ms.size(); ++at) {
    // Rounded once, on the day's sum, so that short answers add up: 89'999 ms give 1 minute,
    // 90'000 ms give 2.
    summary.played[at].minutes = static_cast<int>((played_ms[at] + 30'000) / 60'000);
  }
  return summary;
}

std::string progress_text(const ProgressSummary& summary, const std::string& child) {
  std::string text =
      child.empty() ? std::string("TOL'Y's journal") : "TOL'Y's journal of " + printable(child);
  text += ": " + std::to_string(summary.answers) +
          (summary.answers == 1 ? " answer kept\n\n" : " answers kept\n\n");
  text += "letter  asked  first try  last seen   state\n";
  for (std::size_t letter = 0; letter < 26; ++letter) {
    const LetterProgress& progress = summary.letters[letter];
    char line[96];
    // The widths match the heading above. The strings behind both c_str() calls are temporaries
    // that last until this statement ends, so the pointers serve for this call only.
    std::snprintf(line, sizeof line, "%c       %5d  %9d  %-10s  %s\n",
                  letter_char(static_cast<int>(letter) + 1), progress.asked,
                  progress.found_first_try,
                  progress.last_seen_day ? day_text(*progress.last_seen_day).c_str() : "-",
                  std::string(letter_state_name(progress.state)).c_str());
    text += line;
  }
  text += "\nThe commonest mix-ups:";
  if (summary.mix_ups.empty()) text += " none";
  text += '\n';
  for (const MixUp& mix_up : summary.mix_ups) {
    // The letter given comes first: B answered four times when D was asked reads "B for D: 4
    // times".
    text += std::string("  ") + letter_char(mix_up.given) + " for " + letter_char(mix_up.asked) +
            ": " + std::to_string(mix_up.count) + (mix_up.count == 1 ? " time\n" : " times\n");
  }
  text += "\nMinutes played a day, the last two weeks:\n";
  for (const PlayedDay& played : summary.played) {
    text += "  " + day_text(played.day) + "  " + std::to_string(played.minutes) + "\n";
  }
  return text;
}

std::string journal_csv(std::span<const JournalEntry> entries) {
  std::string text = "date,time,child,activity,asked,answer,right,first_try,milliseconds\n";
  for (const JournalEntry& entry : entries) {
    const std::int64_t local_ms = entry.when_ms + std::int64_t{entry.utc_offset_minutes} * 60'000;
    // What remains after the whole local days; local_day has to round down with the same offset
    // for this to stay within one day. 23:00 UTC on day 0 with an offset of 120 gives 90'000'000
    // ms, day 1 and 01:00:00.
    const std::int64_t in_day = local_ms - local_day(entry) * DAY_MS;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(in_day / 3'600'000),
                  static_cast<int>(in_day / 60'000 % 60), static_cast<int>(in_day / 1000 % 60));
    const Answer& answer = entry.answer;
    // The child's name and the answer given are free text, so they pass through csv_field; a new
    // column of free text needs the same.
    text += day_text(local_day(entry)) + "," + time + "," + csv_field(entry.child) + "," +
            std::string(journal_activity_name(answer.activity)) + "," + letter_char(answer.asked) +
            "," + csv_field(answer.given) + "," + (answer.right ? "yes" : "no") + "," +
            (answer.first_try ? "yes" : "no") + "," + std::to_string(answer.milliseconds) + "\n";
  }
  return text;
}

int progress_colour(LetterState state) {
  switch (state) {
    case LetterState::NOT_YET_SEEN:
      return 8;  // dark grey
    case LetterState::LEARNING:
      return 14;  // yellow
    case LetterState::KNOWN:
      return 10;  // light green
  }
  // Serves a value outside the three states. With no default label above, a compiler can warn when
  // a state is added without a colour.
  return 8;
}

ProgressSquare progress_square(int letter_index) {
  // Nine squares a row, three rows, under the title.
  constexpr int WIDTH = 32;
  // The third row ends at 14 + 2 * 39 + 36 = 128, just above text row 18, which starts at 17 * 8 =
  // 136; taller squares would run into the words there.
  constexpr int HEIGHT = 36;
  constexpr int GAP = 3;
  // On a screen 320 wide the row takes 9 * 32 + 8 * 3 = 312, so LEFT is 4. K, index 10, is in
  // column 1 of row 1: x = 4 + 35 = 39, y = 14 + 39 = 53.
  constexpr int LEFT = (SCREEN_WIDTH - (9 * WIDTH + 8 * GAP)) / 2;
  constexpr int TOP = 14;
  return {LEFT + (letter_index % 9) * (WIDTH + GAP), TOP + (letter_index / 9) * (HEIGHT + GAP),
          WIDTH, HEIGHT};
}

void draw_progress_picture(Screen& screen, const ProgressSummary& summary,
                           const std::string& child) {
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200);
  clear_screen(screen);
  print_line(screen, 1, 1, 15, child.empty() ? "THE LETTERS" : "THE LETTERS OF " + upper(child));
  constexpr int SCALE = 3;
  for (int letter = 0; letter < 26; ++letter) {
    const ProgressSquare square = progress_square(letter);
    const LetterState state = summary.letters[static_cast<std::size_t>(letter)].state;
    fill_box(screen, square.x, square.y, square.width, square.height, progress_colour(state));
    // Light grey on the dark grey square, black on the two bright ones.
    const int ink = state == LetterState::NOT_YET_SEEN ? 7 : 0;
    // Centres the 24 x 24 letter: 4 pixels in from the left and 6 from the top.
    draw_big_character(screen, square.x + (square.width - 8 * SCALE) / 2,
                       square.y + (square.height - 8 * SCALE) / 2,
                       static_cast<unsigned char>(letter_char(letter + 1)), SCALE, ink);
  }
  // What the colours mean, each word in its colour.
  print_line(screen, 18, 2, progress_colour(LetterState::KNOWN), "KNOWN");
  print_line(screen, 18, 10, progress_colour(LetterState::LEARNING), "LEARNING");
  // Uses the ink of the unseen letters, 7, rather than their square's colour, 8.
  print_line(screen, 18, 21, 7, "NOT YET SEEN");
  print_line(screen, 20, 2, 15, summary.mix_ups.empty() ? "NO MIX-UPS" : "MIX-UPS:");
  // Rows 21 to 23 are enough, as summarise_progress keeps three mix-ups at most.
  int row = 21;
  for (const MixUp& mix_up : summary.mix_ups) {
    print_line(screen, row++, 4, 12,
               std::string(1, letter_char(mix_up.given)) + " FOR " + letter_char(mix_up.asked) +
                   ", " + std::to_string(mix_up.count) + (mix_up.count == 1 ? " TIME" : " TIMES"));
  }
}

}  // namespace toly
