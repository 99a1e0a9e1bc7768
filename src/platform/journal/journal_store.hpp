// The journal on the disk: one SQLite file for the family, each answer one row with its child,
// written on a thread of its own so that the game never waits for the disk. The journal is a
// help, never a condition of play: whatever goes wrong gives one warning, and the game plays on
// (with a fresh journal when the old one could not be read, set aside under a new name; without
// one when the disk refuses).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "activities/journal.hpp"
#include "activities/practice.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace toly {

// The schema's version, kept in the file's user_version. 1: the answers. 2: the offset from UTC
// of each answer's moment, so that its day stays the day it was played on when the machine's
// zone changes, and an index for reading one child's answers in order.
inline constexpr int JOURNAL_SCHEMA_VERSION = 2;

using JournalWarning = std::function<void(const std::string&)>;

struct JournalOptions {
  std::string path;
  std::string child{};
  // Said once, from the writer thread, when something goes wrong.
  JournalWarning warn{};
  // Milliseconds since 1970 UTC, read when an answer is recorded; the system's clock when empty.
  std::function<std::int64_t()> wall_clock_ms{};
  // Called on the writer thread once each answer is on the disk, with how many this store has
  // written: the tests' way to know what a kill may not lose.
  std::function<void(std::uint64_t)> after_write{};
  // Whether the writer thread, once the journal is open and before it writes this run's first
  // answer, reads the child's answers for history().
  bool read_history = false;
};

class JournalStore final : public AnswerJournal {
 public:
  // Starts the writer thread, which opens (or makes, or upgrades) the journal.
  explicit JournalStore(JournalOptions options);
  // Writes what is still waiting, then closes the journal.
  ~JournalStore() override;
  JournalStore(const JournalStore&) = delete;
  JournalStore& operator=(const JournalStore&) = delete;

  // Stamps the answer with the wall clock and queues it; never waits for the disk.
  void record(const Answer& answer) override;
  // Waits until every answer recorded so far is written, or dropped with the journal given up.
  void flush();
  // Whether answers are being kept (after flush(): whether the journal opened and still writes).
  bool keeping();
  // The child's answers from before this run and the day it began on (with read_history; none
  // from a journal given up). Waits for the writer thread to have read them, once.
  JournalHistory history();

 private:
  struct Pending {
    Answer answer;
    std::int64_t when_ms = 0;
  };
  void run();
  bool open_journal();
  bool write(const Pending& pending);
  void give_up(const std::string& why);
  void warn_once(const std::string& message);
  void close_database();

  JournalOptions options_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Pending> queue_;
  std::uint64_t recorded_ = 0;
  std::uint64_t finished_ = 0;
  bool opened_ = false;
  bool history_read_ = false;
  JournalHistory history_;
  bool given_up_ = false;
  bool stopping_ = false;
  bool warned_ = false;
  std::uint64_t written_ = 0;
  sqlite3* database_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::thread writer_;
};

// Where the journal is kept: $XDG_DATA_HOME/toly/journal.sqlite3, or ~/.local/share/toly/... when
// that is unset, empty or not absolute. Nothing when there is no home either.
std::optional<std::string> default_journal_path(const char* xdg_data_home, const char* home);

// Every answer of one child ("": the shared journal), oldest first, for the parent's picture. A
// journal not made yet has no answers; one that cannot be read gives the reason.
struct JournalReading {
  std::vector<JournalEntry> entries;
  std::optional<std::string> problem;
};
JournalReading read_journal(const std::string& path, const std::string& child);

}  // namespace toly
