// Writes COUNT answers into the journal at PATH through the game's own store (one transaction
// each, on its writer thread), as a child would over weeks of play: a letter asked about every
// 20 seconds for a quarter of an hour a day, found at the first try two times in three, and a
// second answer after each miss. Usage: toly-journal-fill PATH COUNT [CHILD]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/journal/journal_store.hpp"

int main(int argc, char** argv) {
  if (argc < 3 || std::atoll(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: toly-journal-fill PATH COUNT [CHILD]\n");
    return 2;
  }
  const long long count = std::atoll(argv[2]);
  constexpr std::int64_t FIRST_DAY_MS = 1'772'323'200'000;  // 2026-03-01 00:00 UTC
  constexpr int ANSWERS_A_DAY = 45;
  long long number = 0;
  std::int64_t now_ms = FIRST_DAY_MS;
  bool failed = false;
  {
    toly::JournalStore store({.path = argv[1],
                              .child = argc > 3 ? argv[3] : "",
                              .warn =
                                  [&failed](const std::string& warning) {
                                    std::fprintf(stderr, "toly-journal-fill: %s\n",
                                                 warning.c_str());
                                    failed = true;
                                  },
                              .wall_clock_ms = [&now_ms] { return now_ms; },
                              .after_write = {}});
    unsigned random = 2026;
    while (number < count) {
      const long long day = number / ANSWERS_A_DAY;
      now_ms = FIRST_DAY_MS + day * 86'400'000 + 17 * 3'600'000 + (number % ANSWERS_A_DAY) * 20'000;
      random = random * 1103515245u + 12345u;
      const int asked = 1 + static_cast<int>((random >> 16) % 26);
      const bool found = (random >> 8) % 3 != 0;
      const std::string right(1, static_cast<char>('a' + asked - 1));
      const std::string wrong(1, static_cast<char>('a' + asked % 26));
      store.record({.activity = toly::JournalActivity::KEY_CHASE,
                    .asked = asked,
                    .given = found ? right : wrong,
                    .right = found,
                    .first_try = true,
                    .milliseconds = 1500});
      ++number;
      if (!found && number < count) {
        store.record({.activity = toly::JournalActivity::KEY_CHASE,
                      .asked = asked,
                      .given = right,
                      .right = true,
                      .first_try = false,
                      .milliseconds = 900});
        ++number;
      }
      // The clock is read as each answer is recorded: one at a time, as a child gives them.
      store.flush();
    }
  }
  return failed ? 1 : 0;
}
