#include "platform/journal/journal_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace toly {
namespace {

// The answers waiting for the disk at most; past that (a disk that has stopped answering) new
// answers are dropped rather than the game's memory filled.
constexpr std::size_t MAX_WAITING = 4096;
// Another game on the same journal (a second window) holds its lock for one row at a time.
constexpr int BUSY_TIMEOUT_MS = 2000;

constexpr std::string_view SCHEMA_VERSION_1 =
    "CREATE TABLE answers ("
    " id INTEGER PRIMARY KEY,"
    " when_ms INTEGER NOT NULL,"
    " child TEXT NOT NULL,"
    " activity TEXT NOT NULL,"
    " asked TEXT NOT NULL,"
    " given TEXT NOT NULL,"
    " right INTEGER NOT NULL,"
    " first_try INTEGER NOT NULL,"
    " milliseconds INTEGER NOT NULL);";

// Each step takes a journal from the version before it to its own, in place; a new journal is
// made as version 1 and brought up the same steps, so that every journal has the one schema.
struct SchemaStep {
  int version;
  std::string_view statements;
};
constexpr std::array<SchemaStep, 2> SCHEMA_STEPS = {{
    {1, SCHEMA_VERSION_1},
    {2,
     "ALTER TABLE answers ADD COLUMN utc_offset_minutes INTEGER;"
     "CREATE INDEX answers_by_child ON answers (child, when_ms);"},
}};
static_assert(SCHEMA_STEPS.back().version == JOURNAL_SCHEMA_VERSION);

std::int64_t system_clock_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The machine's offset from UTC at that moment, in minutes east.
int utc_offset_minutes_at(std::int64_t when_ms) {
  const std::time_t seconds = static_cast<std::time_t>(when_ms / 1000);
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::string letter_text(int letter) {
  return std::string(1, static_cast<char>('A' + letter - 1));
}

bool is_unreadable_file(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool run_sql(sqlite3* database, std::string_view sql) {
  return sqlite3_exec(database, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of the first row of a one-value query.
std::optional<std::string> query_text(sqlite3* database, const char* sql, int& code) {
  sqlite3_stmt* statement = nullptr;
  code = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) return std::nullopt;
  std::optional<std::string> value;
  code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    value = text ? reinterpret_cast<const char*>(text) : "";
    code = SQLITE_OK;
  }
  if (code == SQLITE_DONE) code = SQLITE_OK;
  sqlite3_finalize(statement);
  return value;
}

// A name beside the journal that nothing has: journal.sqlite3.set-aside-20260301-093000, with
// -2, -3, ... after it when that is taken already.
std::filesystem::path set_aside_name(const std::filesystem::path& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path.string() + ".set-aside-" + stamp;
  std::filesystem::path name = base;
  std::error_code error;
  for (int number = 2;
       std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found;
       ++number) {
    name = base + "-" + std::to_string(number);
  }
  return name;
}

}  // namespace

JournalStore::JournalStore(JournalOptions options) : options_(std::move(options)) {
  if (!options_.wall_clock_ms) options_.wall_clock_ms = system_clock_ms;
  writer_ = std::thread([this] { run(); });
}

JournalStore::~JournalStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

void JournalStore::record(const Answer& answer) {
  const std::int64_t when = options_.wall_clock_ms();
  {
    std::lock_guard lock(mutex_);
    if (given_up_ || queue_.size() >= MAX_WAITING) return;
    queue_.push_back({answer, when});
    ++recorded_;
  }
  changed_.notify_all();
}

void JournalStore::flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (opened_ || given_up_) && finished_ == recorded_; });
}

JournalHistory JournalStore::history() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return history_read_; });
  return history_;
}

bool JournalStore::keeping() {
  std::lock_guard lock(mutex_);
  return !given_up_;
}

void JournalStore::warn_once(const std::string& message) {
  if (warned_) return;
  warned_ = true;
  if (options_.warn) options_.warn(message);
}

void JournalStore::give_up(const std::string& why) {
  warn_once("the journal " + options_.path + " " + why +
            "; the game plays on without keeping answers");
  close_database();
  std::lock_guard lock(mutex_);
  given_up_ = true;
  finished_ += queue_.size();
  queue_.clear();
}

void JournalStore::close_database() {
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  sqlite3_close_v2(database_);
  database_ = nullptr;
}

void JournalStore::run() {
  const bool open = open_journal();
  // Before the first answer of this run is written: the history is what came before it. An
  // unreadable one is no history; what is written goes on as before.
  JournalHistory history;
  if (open && options_.read_history) {
    const std::int64_t now = options_.wall_clock_ms();
    history.today = local_day({.when_ms = now, .utc_offset_minutes = utc_offset_minutes_at(now)});
    history.entries = read_journal(options_.path, options_.child).entries;
  }
  {
    std::lock_guard lock(mutex_);
    opened_ = true;
    history_ = std::move(history);
    history_read_ = true;
  }
  // Without a journal (give_up() has said why) the loop below drops what comes.
  changed_.notify_all();
  for (;;) {
    Pending pending;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) break;
      pending = std::move(queue_.front());
      queue_.pop_front();
    }
    const bool kept = !given_up_ && write(pending);
    {
      std::lock_guard lock(mutex_);
      ++finished_;
    }
    if (kept && options_.after_write) options_.after_write(written_);
    changed_.notify_all();
  }
  close_database();
}

bool JournalStore::open_journal() {
  const std::filesystem::path path(options_.path);
  std::error_code error;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
      give_up("cannot be kept in " + path.parent_path().string() + " (" + error.message() + ")");
      return false;
    }
  }
  std::string set_aside_note;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Not a file at all (a folder in its place) is a journal that cannot be opened, set aside
    // like a corrupt one.
    const auto type = std::filesystem::symlink_status(path, error).type();
    bool unreadable = type != std::filesystem::file_type::not_found &&
                      type != std::filesystem::file_type::regular;
    int code = SQLITE_OK;
    std::optional<std::string> failure;
    if (!unreadable) {
      code = sqlite3_open_v2(options_.path.c_str(), &database_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
      if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(database_, 1);
        sqlite3_busy_timeout(database_, BUSY_TIMEOUT_MS);
        const auto mode = query_text(database_, "PRAGMA journal_mode=WAL", code);
        if (code == SQLITE_OK && mode != "wal") failure = "cannot use a write-ahead log";
        std::optional<std::string> check;
        if (code == SQLITE_OK && !failure)
          check = query_text(database_, "PRAGMA quick_check", code);
        // Version 0 with tables in it is some other program's file, not a journal begun.
        std::optional<std::string> foreign;
        if (code == SQLITE_OK && check == "ok") {
          foreign = query_text(database_,
                               "SELECT count(*) FROM sqlite_master WHERE "
                               "(SELECT user_version FROM pragma_user_version) = 0",
                               code);
        }
        if (code == SQLITE_OK && check && *check != "ok") {
          unreadable = true;
        } else if (code == SQLITE_OK && foreign && *foreign != "0") {
          unreadable = true;
        } else if (is_unreadable_file(code)) {
          unreadable = true;
        }
      } else if (is_unreadable_file(code)) {
        unreadable = true;
      }
      if (!unreadable && code != SQLITE_OK) {
        failure = database_ ? sqlite3_errmsg(database_) : sqlite3_errstr(code);
      }
    }
    if (unreadable) {
      close_database();
      if (attempt > 0) {
        give_up("cannot be made afresh");
        return false;
      }
      // Set aside, never deleted: the journal with its log, under one new name.
      const std::filesystem::path aside = set_aside_name(path);
      std::filesystem::rename(path, aside, error);
      if (error) {
        give_up("cannot be read, nor set aside (" + error.message() + ")");
        return false;
      }
      for (const char* companion : {"-wal", "-shm"}) {
        std::error_code ignored;
        const std::filesystem::path from = path.string() + companion;
        if (std::filesystem::exists(from, ignored)) {
          std::filesystem::rename(from, aside.string() + companion, ignored);
          if (ignored) std::filesystem::remove(from, ignored);
        }
      }
      set_aside_note = "the journal " + options_.path + " could not be read; it is kept as " +
                       aside.string() + " and a new one is begun";
      continue;
    }
    if (failure) {
      give_up("cannot be written (" + *failure + ")");
      return false;
    }
    break;
  }
  if (!set_aside_note.empty()) warn_once(set_aside_note);

  // The schema, made or brought up to date in one transaction: a kill halfway leaves it as it was.
  int code = SQLITE_OK;
  const auto version_text = query_text(database_, "PRAGMA user_version", code);
  const int version = version_text ? std::atoi(version_text->c_str()) : 0;
  if (version > JOURNAL_SCHEMA_VERSION) {
    give_up("was written by a newer TOL'Y (its version " + std::to_string(version) +
            ") and is left as it is");
    return false;
  }
  if (version < JOURNAL_SCHEMA_VERSION) {
    bool done = run_sql(database_, "BEGIN IMMEDIATE");
    for (const SchemaStep& step : SCHEMA_STEPS) {
      if (done && step.version > version) done = run_sql(database_, step.statements);
    }
    done = done &&
           run_sql(database_, "PRAGMA user_version = " + std::to_string(JOURNAL_SCHEMA_VERSION));
    done = done && run_sql(database_, "COMMIT");
    if (!done) {
      const std::string why = sqlite3_errmsg(database_);
      run_sql(database_, "ROLLBACK");
      give_up("cannot be written (" + why + ")");
      return false;
    }
  }
  // Each answer on the disk when its transaction ends, so that a power cut keeps it too.
  run_sql(database_, "PRAGMA synchronous=FULL");
  code = sqlite3_prepare_v2(database_,
                            "INSERT INTO answers (when_ms, utc_offset_minutes, child, activity, "
                            "asked, given, right, first_try, milliseconds) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            -1, &insert_, nullptr);
  if (code != SQLITE_OK) {
    give_up("cannot be written (" + std::string(sqlite3_errmsg(database_)) + ")");
    return false;
  }
  return true;
}

bool JournalStore::write(const Pending& pending) {
  const Answer& answer = pending.answer;
  const std::string activity(journal_activity_name(answer.activity));
  const std::string asked = letter_text(answer.asked);
  sqlite3_reset(insert_);
  sqlite3_bind_int64(insert_, 1, pending.when_ms);
  sqlite3_bind_int(insert_, 2, utc_offset_minutes_at(pending.when_ms));
  sqlite3_bind_text(insert_, 3, options_.child.data(), static_cast<int>(options_.child.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 4, activity.data(), static_cast<int>(activity.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 5, asked.data(), static_cast<int>(asked.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 6, answer.given.data(), static_cast<int>(answer.given.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int(insert_, 7, answer.right ? 1 : 0);
  sqlite3_bind_int(insert_, 8, answer.first_try ? 1 : 0);
  sqlite3_bind_int64(insert_, 9, answer.milliseconds);
  // One row, one transaction: the statement alone is one, committed when it is done.
  const int code = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  if (code != SQLITE_DONE) {
    give_up("cannot be written (" + std::string(sqlite3_errstr(code)) + ")");
    return false;
  }
  ++written_;
  return true;
}

std::optional<std::string> default_journal_path(const char* xdg_data_home, const char* home) {
  std::filesystem::path folder;
  if (xdg_data_home && xdg_data_home[0] == '/') {
    folder = xdg_data_home;
  } else if (home && home[0] != '\0') {
    folder = std::filesystem::path(home) / ".local" / "share";
  } else {
    return std::nullopt;
  }
  return (folder / "toly" / "journal.sqlite3").string();
}

JournalReading read_journal(const std::string& path, const std::string& child) {
  JournalReading reading;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return reading;  // none kept yet
  sqlite3* database = nullptr;
  // Read only: the parent's picture changes nothing, not even an old schema.
  int code = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
  auto problem = [&](const std::string& why) {
    reading.entries.clear();
    reading.problem = path + ": " + why;
    sqlite3_close_v2(database);
    return reading;
  };
  if (code != SQLITE_OK) return problem(sqlite3_errstr(code));
  sqlite3_busy_timeout(database, BUSY_TIMEOUT_MS);
  const auto version_text = query_text(database, "PRAGMA user_version", code);
  if (code != SQLITE_OK) return problem(sqlite3_errmsg(database));
  const int version = version_text ? std::atoi(version_text->c_str()) : 0;
  if (version < 1) {
    // Made, and stopped before its first answer could be kept: a journal with none yet.
    const auto tables = query_text(database, "SELECT count(*) FROM sqlite_master", code);
    if (code != SQLITE_OK) return problem(sqlite3_errmsg(database));
    if (tables != "0") return problem("not a journal of TOL'Y");
    sqlite3_close_v2(database);
    return reading;
  }
  if (version > JOURNAL_SCHEMA_VERSION) {
    return problem("written by a newer TOL'Y (its version " + std::to_string(version) + ")");
  }
  // Version 1 kept no offset: its answers take the machine's offset of their moment now.
  const std::string sql =
      std::string("SELECT when_ms, ") + (version >= 2 ? "utc_offset_minutes" : "NULL") +
      ", child, activity, asked, given, right, first_try, milliseconds FROM answers"
      " WHERE child = ? ORDER BY when_ms, id";
  sqlite3_stmt* statement = nullptr;
  code = sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr);
  if (code != SQLITE_OK) return problem(sqlite3_errmsg(database));
  sqlite3_bind_text(statement, 1, child.data(), static_cast<int>(child.size()), SQLITE_TRANSIENT);
  auto text = [&](int column) {
    const auto* value = sqlite3_column_text(statement, column);
    return std::string(value ? reinterpret_cast<const char*>(value) : "");
  };
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    JournalEntry entry;
    entry.when_ms = sqlite3_column_int64(statement, 0);
    entry.utc_offset_minutes = sqlite3_column_type(statement, 1) == SQLITE_NULL
                                   ? utc_offset_minutes_at(entry.when_ms)
                                   : sqlite3_column_int(statement, 1);
    entry.child = text(2);
    const auto activity = journal_activity_named(text(3));
    const std::string asked = text(4);
    // A row this game would not write (an activity of a later one) is left out.
    if (!activity || asked.size() != 1 || asked[0] < 'A' || asked[0] > 'Z') continue;
    entry.answer.activity = *activity;
    entry.answer.asked = asked[0] - 'A' + 1;
    entry.answer.given = text(5);
    entry.answer.right = sqlite3_column_int(statement, 6) != 0;
    entry.answer.first_try = sqlite3_column_int(statement, 7) != 0;
    entry.answer.milliseconds = static_cast<std::uint32_t>(sqlite3_column_int64(statement, 8));
    reading.entries.push_back(std::move(entry));
  }
  sqlite3_finalize(statement);
  if (code != SQLITE_DONE) return problem(sqlite3_errmsg(database));
  sqlite3_close_v2(database);
  return reading;
}

}  // namespace toly
