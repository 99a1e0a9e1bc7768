// A run of the real game and its journal: a headless run keeps one only when one is named, and
// a journal that cannot be kept costs one warning and nothing of the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/journal/journal_store.hpp"
#include "support/headless_run.hpp"
#include "support/journal_fixture.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

// Straight to the menu, then the quit question's Y: status 0.
constexpr const char* QUIT_SCRIPT = "idle\nkey esc\nidle\ntype y\nkey enter\nidle\n";

TEST(JournalRun, AHeadlessRunKeepsAJournalOnlyWhenOneIsNamed) {
  HeadlessRun run("journal-run");
  // Where a window's journal would go: nothing may come there from a headless run.
  ::setenv("XDG_DATA_HOME", (run.folder() / "data").c_str(), 1);
  ASSERT_EQ(run.run(QUIT_SCRIPT, "--quick"), 0) << run.read("stderr.txt");
  for (const auto& item : std::filesystem::recursive_directory_iterator(run.folder())) {
    const std::string name = item.path().filename().string();
    EXPECT_TRUE(name == "script.txt" || name == "stdout.txt" || name == "stderr.txt") << name;
  }
  ASSERT_EQ(run.run(QUIT_SCRIPT, "--quick --journal kept/journal.sqlite3 --child Ann"), 0)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("stderr.txt"), "");
  testing::SqliteFile file((run.folder() / "kept" / "journal.sqlite3").string());
  EXPECT_EQ(file.value("PRAGMA user_version"), std::to_string(JOURNAL_SCHEMA_VERSION));
  EXPECT_EQ(file.value("PRAGMA journal_mode"), "wal");
  // --no-journal wins over a journal named.
  ASSERT_EQ(run.run(QUIT_SCRIPT, "--quick --no-journal --journal other.sqlite3"), 0);
  EXPECT_FALSE(std::filesystem::exists(run.folder() / "other.sqlite3"));
}

TEST(JournalRun, AJournalThatCannotBeKeptGivesOneWarningAndTheSameGame) {
  HeadlessRun run("journal-run");
  const std::string script = std::string("idle\ndump menu.raw\n") + QUIT_SCRIPT;
  ASSERT_EQ(run.run(script, "--quick"), 0);
  const std::string menu = run.read("menu.raw");
  std::ofstream(run.folder() / "plain") << "a file where a folder should be";
  ASSERT_EQ(run.run(script, "--quick --journal plain/journal.sqlite3"), 0);
  const std::string warnings = run.read("stderr.txt");
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_NE(warnings.find("plays on without"), std::string::npos) << warnings;
  EXPECT_EQ(run.read("menu.raw"), menu);
}

TEST(JournalRun, AJournalNamedLikeTheScriptIsRefused) {
  HeadlessRun run("journal-run");
  EXPECT_EQ(run.run(QUIT_SCRIPT, "--quick --journal script.txt"), 2);
  EXPECT_EQ(run.read("script.txt"), QUIT_SCRIPT);
}

}  // namespace
}  // namespace toly
