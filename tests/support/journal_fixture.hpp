// Journals made by hand for the tests: the schema of any version the game has had, with rows
// written straight through SQLite, and a look at what a file holds.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace toly::testing {

// The answers table as the first journals had it (version 1).
inline constexpr const char* JOURNAL_SCHEMA_1 =
    "CREATE TABLE answers (id INTEGER PRIMARY KEY, when_ms INTEGER NOT NULL, child TEXT NOT NULL,"
    " activity TEXT NOT NULL, asked TEXT NOT NULL, given TEXT NOT NULL, right INTEGER NOT NULL,"
    " first_try INTEGER NOT NULL, milliseconds INTEGER NOT NULL);"
    "PRAGMA user_version = 1;";

struct FixtureRow {
  std::int64_t when_ms;
  std::string child;
  std::string activity;
  std::string asked;
  std::string given;
  bool right;
  bool first_try;
  int milliseconds;
};

class SqliteFile {
 public:
  explicit SqliteFile(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
  }
  ~SqliteFile() { sqlite3_close_v2(database_); }
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  void run(const std::string& sql) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "") << " in " << sql;
    sqlite3_free(message);
  }

  // The first column of each row.
  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(database_) << " in " << sql;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    sqlite3_finalize(statement);
    return values;
  }
  std::string value(const std::string& sql) {
    const auto values = column(sql);
    return values.empty() ? "" : values.front();
  }

  // A row in a version 1 or 2 journal (the offset, of version 2, left empty).
  void insert(const FixtureRow& row) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database_,
                                 "INSERT INTO answers (when_ms, child, activity, asked, given, "
                                 "right, first_try, milliseconds) VALUES (?,?,?,?,?,?,?,?)",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(statement, 1, row.when_ms);
    sqlite3_bind_text(statement, 2, row.child.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, row.activity.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 4, row.asked.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 5, row.given.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 6, row.right);
    sqlite3_bind_int(statement, 7, row.first_try);
    sqlite3_bind_int(statement, 8, row.milliseconds);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
  }

 private:
  sqlite3* database_ = nullptr;
};

}  // namespace toly::testing
