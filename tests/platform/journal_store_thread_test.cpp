// The journal on the disk: what it keeps, the shape of its file, and that nothing that goes wrong
// with the file (corrupt, an old schema, a read-only folder, a full disk, a kill) costs more than
// one warning and the answer being written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/journal/journal_store.hpp"
#include "support/journal_fixture.hpp"
#include "support/test_folder.hpp"

namespace toly {
namespace {

namespace fs = std::filesystem;
using testing::FixtureRow;
using testing::SqliteFile;
using testing::TestFolder;

constexpr std::int64_t MARCH_FIRST_2026_MS = 1'772'323'200'000;  // 2026-03-01 00:00 UTC

// The warnings a store gave, gathered from its writer thread.
struct Warnings {
  // Guards `said`: the store's writer thread adds to it while the test's own thread reads it.
  std::mutex mutex;
  std::vector<std::string> said;
  // The callable holds a pointer to this object, so a Warnings must outlive the store it is given
  // to; the tests declare it before the store for that reason.
  JournalWarning sink() {
    return [this](const std::string& warning) {
      std::lock_guard lock(mutex);
      said.push_back(warning);
    };
  }
  // Returns a copy made under the lock, so the caller can go through it without holding the mutex.
  std::vector<std::string> all() {
    std::lock_guard lock(mutex);
    return said;
  }
};

// Works out `right` from the text: one letter of either case whose place in the alphabet is
// `asked`. With asked 2, "b" gives 'b' - 'a' + 1 = 2 and is right, "d" gives 4 and is wrong. Empty
// or longer text is wrong, and the size test comes first so that given[0] is not read from an
// empty string.
Answer answer(int asked, const std::string& given, std::uint32_t milliseconds = 1500) {
  const bool right =
      given.size() == 1 && (given[0] - 'A' + 1 == asked || given[0] - 'a' + 1 == asked);
  return {.activity = JournalActivity::MISSING_SMALL,
          .asked = asked,
          .given = given,
          .right = right,
          .first_try = true,
          .milliseconds = milliseconds};
}

JournalOptions options_for(const fs::path& path, Warnings& warnings, const std::string& child = "",
                           std::int64_t from_ms = MARCH_FIRST_2026_MS) {
  // The clock keeps its own copy of the tick and steps before it answers, so its first reading is
  // from_ms + 1000 and its second from_ms + 2000. Times are thus known in advance, and a new set
  // of options starts the clock over.
  std::int64_t tick = from_ms;
  return {.path = path.string(),
          .child = child,
          .warn = warnings.sink(),
          .wall_clock_ms = [tick]() mutable { return tick += 1000; },
          .after_write = {}};
}

std::vector<fs::path> files_beginning(const fs::path& folder, const std::string& start) {
  std::vector<fs::path> found;
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.path().filename().string().starts_with(start)) found.push_back(item.path());
  }
  // A directory is listed in no fixed order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(JournalStore, KeepsEveryFieldOfEachAnswerForItsChildInAWriteAheadLoggedFile) {
  TestFolder folder("journal");
  const fs::path path = folder.path() / "data" / "toly" / "journal.sqlite3";
  Warnings warnings;
  // Names are data: slashes, quotes, SQL and letters of any script are a child's name like any.
  const std::vector<std::string> children = {"Ann", "../../etc/passwd", "Bob'); DROP TABLE x;--",
                                             "Zo\xC3\xAB"};
  // The stores follow one another on the same path, so from the second child on a journal that
  // already holds answers is opened and added to.
  for (const std::string& child : children) {
    JournalStore store(options_for(path, warnings, child));
    store.record(answer(2, "d", 2300));
    store.record(answer(2, "b", 900));
    store.flush();
    EXPECT_TRUE(store.keeping());
  }
  EXPECT_TRUE(warnings.all().empty());
  // The stores are closed by now, and SQLite removes its -wal and -shm companions when the last
  // connection closes cleanly.
  EXPECT_EQ(fs::directory_iterator(path.parent_path())->path(), path) << "one file for all";

  for (const std::string& child : children) {
    const JournalReading reading = read_journal(path.string(), child);
    ASSERT_FALSE(reading.problem) << *reading.problem;
    ASSERT_EQ(reading.entries.size(), 2u) << child;
    const JournalEntry& first = reading.entries[0];
    EXPECT_EQ(first.child, child);
    // Holds for each child because each store had a fresh clock, whose first reading is one second
    // after the start.
    EXPECT_EQ(first.when_ms, MARCH_FIRST_2026_MS + 1000);
    EXPECT_EQ(first.answer, (Answer{.activity = JournalActivity::MISSING_SMALL,
                                    .asked = 2,
                                    .given = "d",
                                    .right = false,
                                    .first_try = true,
                                    .milliseconds = 2300}));
    EXPECT_TRUE(reading.entries[1].answer.right);
  }
  // The empty name is a child of its own, not a wildcard: nothing was recorded under it, so
  // nothing comes back although the file has eight answers.
  EXPECT_TRUE(read_journal(path.string(), "").entries.empty());

  SqliteFile file(path.string());
  // Write-ahead logging is a lasting property of the database file, so this new connection sees
  // the mode the store chose.
  EXPECT_EQ(file.value("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(file.value("PRAGMA user_version"), std::to_string(JOURNAL_SCHEMA_VERSION));
  EXPECT_EQ(file.value("SELECT count(*) FROM answers"), "8");
  // The number asked is kept as its letter: 2 is stored as B.
  EXPECT_EQ(file.value("SELECT asked || ' ' || activity FROM answers LIMIT 1"), "B missing-small");
}

TEST(JournalStore, AnOlderSchemaIsUpgradedInPlaceWithItsAnswersKept) {
  TestFolder folder("journal");
  const fs::path path = folder.path() / "journal.sqlite3";
  {
    // The block closes this connection before the store opens the same file.
    SqliteFile old(path.string());
    old.run(testing::JOURNAL_SCHEMA_1);
    old.insert(FixtureRow{MARCH_FIRST_2026_MS, "Ann", "key-chase", "Q", "p", false, true, 4000});
  }
  Warnings warnings;
  {
    JournalStore store(options_for(path, warnings, "Ann"));
    store.record(answer(17, "q"));
    store.flush();
  }
  EXPECT_TRUE(warnings.all().empty());
  SqliteFile file(path.string());
  EXPECT_EQ(file.value("PRAGMA user_version"), "2");
  // The old row has no known offset from UTC and stays NULL after the upgrade, while the new row
  // has one. Ordering by id also shows that the old answer still comes first.
  EXPECT_EQ(file.column("SELECT utc_offset_minutes IS NULL FROM answers ORDER BY id"),
            (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_master WHERE name = 'answers_by_child'"), "1");
  const JournalReading reading = read_journal(path.string(), "Ann");
  ASSERT_EQ(reading.entries.size(), 2u);
  EXPECT_EQ(reading.entries[0].answer.given, "p");
  EXPECT_EQ(reading.entries[0].answer.activity, JournalActivity::KEY_CHASE);
  EXPECT_EQ(reading.entries[1].answer.given, "q");
}

TEST(JournalStore, AJournalFromANewerGameIsLeftAsItIsWithOneWarning) {
  TestFolder folder("journal");
  const fs::path path = folder.path() / "journal.sqlite3";
  // Version 9 is above the 2 that the upgrade test expects, so the store must neither write to
  // this file nor move it away.
  SqliteFile(path.string()).run("CREATE TABLE later (x); PRAGMA user_version = 9;");
  Warnings warnings;
  {
    JournalStore store(options_for(path, warnings));
    store.record(answer(1, "A"));
    store.flush();
    EXPECT_FALSE(store.keeping());
  }
  EXPECT_EQ(warnings.all().size(), 1u);
  EXPECT_EQ(SqliteFile(path.string()).value("PRAGMA user_version"), "9");
  // A newer journal is sound data for another game version, unlike the unreadable ones of the next
  // test, so it keeps its name.
  EXPECT_EQ(files_beginning(folder.path(), "journal.sqlite3.set-aside").size(), 0u);
}

TEST(JournalStore, AnUnreadableJournalIsSetAsideUnderANewNameAndANewOneBegun) {
  struct Unreadable {
    const char* what;
    void (*make)(const fs::path&);
  };
  const std::vector<Unreadable> cases = {
      {"junk", [](const fs::path& path) { std::ofstream(path) << std::string(5000, 'x'); }},
      {"a folder in its place", [](const fs::path& path) { fs::create_directories(path / "in"); }},
      {"another program's database",
       [](const fs::path& path) { SqliteFile(path.string()).run("CREATE TABLE notes (text);"); }},
      {"a journal with its pages overwritten",
       [](const fs::path& path) {
         {
           SqliteFile file(path.string());
           // Without write-ahead logging the rows go into the main file itself, so overwriting
           // that file's pages really destroys them.
           file.run("PRAGMA journal_mode=DELETE;");
           file.run(testing::JOURNAL_SCHEMA_1);
           // Enough rows to spread the table over many pages, so there is something past the first
           // page to overwrite.
           for (int row = 0; row < 300; ++row) {
             file.insert({row, "", "key-chase", "A", std::string(40, 'a'), true, true, row});
           }
         }
         // Every page after the first: the header still says SQLite, the pages are junk.
         const auto size = fs::file_size(path);
         // Opening for both reading and writing keeps the contents; an output-only stream would
         // cut the file to nothing and lose the valid first page.
         std::fstream bytes(path, std::ios::in | std::ios::out | std::ios::binary);
         bytes.seekp(4096);
         // Writes exactly as many bytes as stood after the first 4096, so the file keeps its size
         // and the later size comparison still holds.
         bytes << std::string(size - 4096, '\x5A');
       }},
  };
  for (const Unreadable& unreadable : cases) {
    SCOPED_TRACE(unreadable.what);
    TestFolder folder("journal");
    const fs::path path = folder.path() / "journal.sqlite3";
    unreadable.make(path);
    // A folder has no file size to compare; 0 marks that case and skips the check below.
    const auto old_size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
    Warnings warnings;
    {
      JournalStore store(options_for(path, warnings));
      store.record(answer(1, "a"));
      store.flush();
      EXPECT_TRUE(store.keeping());
    }
    const auto warned = warnings.all();
    ASSERT_EQ(warned.size(), 1u);
    const auto aside = files_beginning(folder.path(), "journal.sqlite3.set-aside-");
    ASSERT_EQ(aside.size(), 1u);
    // The warning must name the new place, so that whoever reads it can find the old file.
    EXPECT_NE(warned[0].find(aside[0].string()), std::string::npos) << warned[0];
    if (old_size > 0) {
      EXPECT_EQ(fs::file_size(aside[0]), old_size);
    }
    EXPECT_EQ(read_journal(path.string(), "").entries.size(), 1u);
  }
}

TEST(JournalStore, WhereNoFolderCanBeMadeThereIsOneWarningAndNoJournal) {
  TestFolder folder("journal");
  // A plain file in the middle of the path stops even root from making folders beneath it.
  std::ofstream(folder.path() / "plain") << "a file where the folder should be";
  Warnings warnings;
  {
    JournalStore store(options_for(folder.path() / "plain" / "toly" / "journal.sqlite3", warnings));
    for (int round = 0; round < 5; ++round) store.record(answer(1, "a"));
    store.flush();
    EXPECT_FALSE(store.keeping());
  }
  EXPECT_EQ(warnings.all().size(), 1u);
}

// A file system mounted for one test and unmounted after it. The tests run as root, who may
// write in any folder whatever its permissions: a read-only mount is the one refusal root meets.
class Mount {
 public:
  bool bind_read_only(const fs::path& source, const fs::path& target) {
    fs::create_directories(target);
    // A bind mount ignores the read-only flag when first made, so it takes a second call that
    // remounts it. The target is noted between the two, so the destructor unmounts it even when
    // the remount fails.
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    target_ = target;
    return ::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
           0;
  }
  bool tmpfs(const fs::path& target, const char* size) {
    fs::create_directories(target);
    if (::mount("tmpfs", target.c_str(), "tmpfs", 0, size) != 0) return false;
    target_ = target;
    return true;
  }
  ~Mount() {
    // A detaching unmount succeeds even while something still has a file open there.
    if (!target_.empty()) ::umount2(target_.c_str(), MNT_DETACH);
  }

 private:
  fs::path target_;
};

TEST(JournalStore, AReadOnlyFolderGivesOneWarningAndLeavesTheJournalThere) {
  TestFolder folder("journal");
  const fs::path source = folder.path() / "source";
  fs::create_directories(source);
  Warnings first;
  {
    JournalStore store(options_for(source / "journal.sqlite3", first));
    store.record(answer(3, "c"));
  }
  // Declared after the folder and so destroyed before it: the mount is gone by the time the
  // folder's own destructor runs.
  Mount mount;
  if (!mount.bind_read_only(source, folder.path() / "read-only")) {
    GTEST_SKIP() << "this machine lets no test mount a folder read-only";
  }
  // One journal that exists but cannot be written, and one whose folder cannot be made.
  for (const char* name : {"journal.sqlite3", "new/journal.sqlite3"}) {
    SCOPED_TRACE(name);
    Warnings warnings;
    {
      JournalStore store(options_for(folder.path() / "read-only" / name, warnings));
      for (int round = 0; round < 5; ++round) store.record(answer(1, "a"));
      store.flush();
      EXPECT_FALSE(store.keeping());
    }
    EXPECT_EQ(warnings.all().size(), 1u);
  }
  // Not mistaken for a corrupt one: nothing set aside, the answer still there.
  EXPECT_EQ(files_beginning(source, "journal.sqlite3.set-aside").size(), 0u);
  // Read through the source path, which shows the same files as the mount but is still writable.
  EXPECT_EQ(read_journal((source / "journal.sqlite3").string(), "").entries.size(), 1u);
}

TEST(JournalStore, AFullDiskGivesOneWarningAndTheAnswersAfterItAreDropped) {
  TestFolder folder("journal");
  Mount mount;
  if (!mount.tmpfs(folder.path() / "small", "size=256k")) {
    GTEST_SKIP() << "this machine lets no test mount a small tmpfs";
  }
  Warnings warnings;
  // Atomic because the store's callback may set it from another thread, and declared outside the
  // block so that it outlives the store.
  std::atomic<std::uint64_t> written = 0;
  {
    JournalOptions options = options_for(folder.path() / "small" / "journal.sqlite3", warnings);
    options.after_write = [&written](std::uint64_t count) { written = count; };
    JournalStore store(std::move(options));
    for (int round = 0; round < 500; ++round) {
      // The letters alone come to 500 × 200 = 100,000 bytes; database pages and the write-ahead
      // log take up the rest of the 256k before the last answer.
      store.record(answer(1 + round % 26, std::string(200, 'x')));
    }
    store.flush();
    EXPECT_FALSE(store.keeping());
    store.record(answer(1, "a"));  // dropped at once, said nothing of
    store.flush();
  }
  const auto warned = warnings.all();
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("database or disk is full"), std::string::npos) << warned[0];
  // The disk filled as the answers came, not before the first.
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, 500u);
}

// A child process writes answers numbered from `first` on, one after another, and says on `report`
// how many are on the disk after each; it runs until it is killed.
[[noreturn]] void write_until_killed(const fs::path& path, std::uint32_t first, int report) {
  Warnings warnings;
  // Starts the clock where the earlier children left off: with first = 10 it begins ten seconds
  // later, so the new answer is stamped 11 seconds after the start.
  JournalOptions options = options_for(path, warnings, "", MARCH_FIRST_2026_MS + first * 1000LL);
  options.after_write = [report, first](std::uint64_t written) {
    // `written` counts this store's answers alone; adding `first` gives the whole journal's count.
    // With 10 already kept, the first write reports 11.
    const std::uint64_t total = first + written;
    // Eight bytes go into a pipe whole or not at all, so a kill cannot leave half a number.
    // Leaving with status 3 would fail the parent's check that a signal ended the child.
    if (::write(report, &total, sizeof total) != sizeof total) ::_exit(3);
  };
  JournalStore store(std::move(options));
  for (std::uint32_t number = first;; ++number) {
    // The running number travels as the milliseconds, which lets the parent find a gap or a
    // repeat.
    store.record(answer(1 + static_cast<int>(number % 26), "a", number));
    // Waiting for each answer before the next keeps at most one unconfirmed at the moment of the
    // kill.
    store.flush();
  }
}

TEST(JournalStore, AKillAtAnyMomentLosesAtMostTheAnswerBeingWritten) {
  TestFolder folder("journal");
  const fs::path path = folder.path() / "journal.sqlite3";
  // A fixed seed gives the same series of delays on each run, though not the same scheduling.
  std::mt19937 generator(2026);
  std::uniform_int_distribution<int> moment_us(0, 40'000);
  std::uint64_t confirmed = 0;
  for (int kill = 0; kill < 25; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const auto kept = read_journal(path.string(), "").entries.size();
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    // The parent has no store open here: threads do not survive a fork, so the child builds its
    // own store afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_ends[0]);
      write_until_killed(path, static_cast<std::uint32_t>(kept), pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(moment_us(generator)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Reports are read after the child is dead. With the parent's write end closed too, reading
    // ends once the pipe is empty, and the last total wins. If the child reported nothing,
    // `confirmed` keeps the count from the round before.
    std::uint64_t total = 0;
    while (::read(pipe_ends[0], &total, sizeof total) == sizeof total) confirmed = total;
    ::close(pipe_ends[0]);

    // Every answer the writer had finished is there, numbered without a gap, and the journal
    // opens as it is: nothing set aside.
    const JournalReading reading = read_journal(path.string(), "");
    ASSERT_FALSE(reading.problem) << *reading.problem;
    ASSERT_GE(reading.entries.size(), confirmed);
    // One more than confirmed is allowed: the kill may fall after an answer reached the disk but
    // before its report was sent.
    ASSERT_LE(reading.entries.size(), confirmed + 1);
    for (std::size_t at = 0; at < reading.entries.size(); ++at) {
      ASSERT_EQ(reading.entries[at].answer.milliseconds, at);
    }
    // An unreported answer that was found counts from now on, so later rounds may not lose it
    // either.
    confirmed = reading.entries.size();
  }
  EXPECT_GT(confirmed, 25u) << "the kills came before any writing";
  EXPECT_TRUE(files_beginning(folder.path(), "journal.sqlite3.set-aside").empty());
  EXPECT_EQ(SqliteFile(path.string()).value("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace toly
