// --save-settings through the real program keeps the family's file: its other lines and their
// order, its link, a change made by a second save at the same moment; and never writes over a
// file it could not read. A settings file far too long is not read at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/settings_file.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessRun;
using testing::run_shell;

// Checks how the program saves and reads its settings file by running it in a folder of the test's
// own and then looking at the file's bytes, its link or its stat data. The save tests cover
// merging options into existing lines, a linked file, two saves at once and files that must be
// refused. The read tests tell from the game's first screen which settings took effect, and one
// also calls read_settings_file in this process to measure how much it reads.
constexpr std::uint64_t GIB = 1ull << 30;

// A file of `size` bytes that takes no room on the disk.
void make_sparse(const fs::path& path, std::uint64_t size) {
  // O_TRUNC empties an existing file first, so ftruncate extends it from zero and the whole length
  // is a hole that reads as zero bytes.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(::ftruncate(descriptor, static_cast<off_t>(size)), 0);
  ::close(descriptor);
}

TEST(SettingsSaveTest, ASaveChangesOnlyTheLinesGivenAndKeepsEveryOtherInItsPlace) {
  struct Case {
    const char* name;
    std::string old_text;
    std::string options;
    std::string new_text;
  };
  // Lines a save adds for settings the file lacks, in their fixed order. bright belongs between
  // quick-start and speech, so the last case cuts the first 17 characters, the quick-start line
  // with its newline, and spells out both lines itself.
  const std::string rest =
      "quick-start = no\nspeech = yes\nsound = yes\nwindow = no\nletter-z = zee\njournal = "
      "yes\nchild = \npractice = random\n";
  // A given option rewrites its line in place, even a repeated one, and keeps that line's ending:
  // volume=20 becomes volume = 5. Settings without a line are appended, so the second case gains
  // volume = 60 but no second sound, and its last line gets the newline it lacked.
  const std::vector<Case> cases = {
      {"comments, unknown names and order",
       "# kept by us\r\ncolour = blue\nvolume=20\n\n# the end\n", "--bright --volume 5",
       "# kept by us\r\ncolour = blue\nvolume = 5\n\n# the end\nquick-start = no\nbright = yes\n"
       "speech = yes\nsound = yes\nwindow = no\nletter-z = zee\njournal = yes\nchild = \npractice "
       "= random\n"},
      {"a setting not given keeps its own spelling", "  bright=yes\t\nsound = no", "--quick",
       "  bright=yes\t\nsound = no\nquick-start = yes\nspeech = yes\nvolume = 60\nwindow = "
       "no\nletter-z = zee\njournal = yes\nchild = \npractice = random\n"},
      {"a byte-order mark and a line repeated", "\xEF\xBB\xBFvolume = 20\r\nvolume = 30\n",
       "--volume 7",
       "\xEF\xBB\xBFvolume = 7\r\nvolume = 7\nquick-start = no\nbright = no\n" + rest.substr(17)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run("settings-lines");
    run.write("settings.conf", c.old_text);
    ASSERT_EQ(run.run_arguments("--settings settings.conf " + c.options + " --save-settings"), 0)
        << run.read("stderr.txt");
    EXPECT_EQ(run.read("settings.conf"), c.new_text);
  }
}

TEST(SettingsSaveTest, ALinkedFileKeepsItsLinkAndItsTargetTakesTheChange) {
  HeadlessRun run("settings-link");
  fs::create_directory(run.folder() / "dotfiles");
  run.write("dotfiles/toly.conf", "# in the family's dotfiles\nvolume = 20\n");
  fs::create_symlink("dotfiles/toly.conf", run.folder() / "settings.conf");
  ASSERT_EQ(run.run_arguments("--settings settings.conf --bright --save-settings"), 0)
      << run.read("stderr.txt");
  // Renaming a new file over settings.conf would leave a plain file here and the target unchanged.
  EXPECT_TRUE(fs::is_symlink(run.folder() / "settings.conf"));
  EXPECT_EQ(fs::read_symlink(run.folder() / "settings.conf"), "dotfiles/toly.conf");
  const std::string kept = run.read("dotfiles/toly.conf");
  EXPECT_EQ(kept.rfind("# in the family's dotfiles\nvolume = 20\n", 0), 0u) << kept;
  EXPECT_NE(kept.find("\nbright = yes\n"), std::string::npos) << kept;
}

TEST(SettingsSaveTest, TwoSavesAtOnceBothLand) {
  HeadlessRun run("settings-together");
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    run.write("settings.conf", "# ours\n");
    // A bare wait returns 0 whatever the two saves returned, so their success is judged from the
    // file below. Their output goes to /dev/null because the folder may hold nothing but
    // settings.conf when the round ends.
    ASSERT_EQ(run_shell(run.folder(),
                        "$TOLY --settings settings.conf --bright --save-settings >/dev/null & "
                        "$TOLY --settings settings.conf --volume 5 --save-settings >/dev/null & "
                        "wait"),
              0);
    Settings kept;
    read_settings_file((run.folder() / "settings.conf").string(), kept,
                       [](const std::string& warning) { ADD_FAILURE() << warning; });
    // A save also writes settings it was not given, so one working from a stale copy could leave
    // bright = no or volume = 60.
    EXPECT_TRUE(kept.bright);
    EXPECT_EQ(kept.volume, 5);
    EXPECT_EQ(run.read("settings.conf").rfind("# ours\n", 0), 0u);
    ASSERT_EQ(std::distance(fs::directory_iterator(run.folder()), {}), 1) << "no file beside it";
  }
}

TEST(SettingsSaveTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  struct Case {
    const char* name;
    std::function<void(const HeadlessRun&)> make;
    std::string as;  // the user the save runs as: empty for this one
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no read permission",
       [](const HeadlessRun& run) {
         run.write("settings.conf", "volume = 10\n");
         // Root ignores permission bits, so under root the save runs through setpriv as another
         // user; otherwise the prefix is empty.
         fs::permissions(run.folder() / "settings.conf", fs::perms::none);
       },
       ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "",
       "settings.conf: cannot be read (Permission denied); it is left as it was"},
      {"far too long",
       [](const HeadlessRun& run) { make_sparse(run.folder() / "settings.conf", GIB); }, "",
       "settings.conf: longer than 2097152 bytes; it is left as it was"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run("settings-unread");
    // Room for the other user to write, had it a mind to.
    fs::permissions(run.folder(), fs::perms::all);
    c.make(run);
    struct stat before {};
    ASSERT_EQ(::stat((run.folder() / "settings.conf").c_str(), &before), 0);
    EXPECT_EQ(
        run_shell(run.folder(), c.as + "$TOLY --settings settings.conf --bright --save-settings "
                                       "2>stderr.txt >stdout.txt"),
        2);
    EXPECT_NE(run.read("stderr.txt").find("toly: the settings were not kept: " + c.message),
              std::string::npos)
        << run.read("stderr.txt");
    struct stat after {};
    ASSERT_EQ(::stat((run.folder() / "settings.conf").c_str(), &after), 0);
    // A new inode would show a replacement by rename; a changed size or time, a write in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    fs::permissions(run.folder() / "settings.conf", fs::perms::owner_all);
  }
}

// Bytes this process has asked the system to read, from /proc/self/io.
std::uint64_t bytes_read() {
  std::ifstream io("/proc/self/io");
  // Reads a name and its number at a time. Without an rchar line the result is 0, and the
  // EXPECT_GT on the difference then fails instead of passing unnoticed.
  for (std::string name; io >> name;) {
    std::uint64_t value = 0;
    io >> value;
    if (name == "rchar:") return value;
  }
  return 0;
}

TEST(SettingsReadTest, AFileFarTooLongIsReadNoFurtherThanTheLimitAndGivesTheDefaults) {
  HeadlessRun run("settings-huge");
  make_sparse(run.folder() / "settings.conf", GIB);
  ASSERT_EQ(run.run("idle\ndump first.raw\n", "--settings settings.conf"), 3);
  EXPECT_EQ(run.read("stderr.txt"),
            "toly: settings.conf: longer than 2097152 bytes; the settings are left as they are by "
            "default\ntoly: the key script ended while the game was waiting for a key\n");
  EXPECT_NE(run.read("first.raw").size(), 64000u) << "the defaults: the full start, a text screen";

  // 3 is not the default of 60, so a read that reset the settings before giving up would show.
  Settings settings{.volume = 3};
  std::vector<std::string> warnings;
  const std::uint64_t before = bytes_read();
  read_settings_file((run.folder() / "settings.conf").string(), settings,
                     [&warnings](const std::string& warning) { warnings.push_back(warning); });
  const std::uint64_t read = bytes_read() - before;
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(settings, Settings{.volume = 3});
  // Telling that the file is too long takes at least one byte past the limit. For a limit of
  // 2097152 the upper bound is 2166784 bytes, far below the file's 1073741824.
  EXPECT_GT(read, MAX_SETTINGS_BYTES);
  EXPECT_LE(read, MAX_SETTINGS_BYTES + 65536 + 4096);  // the limit and one buffer past it at most
}

TEST(SettingsReadTest, AByteOrderMarkIsSkipped) {
  HeadlessRun run("settings-mark");
  // Were the mark taken as part of the name, quick-start would not be recognised and the full
  // start would come first. In such literals the text after the mark must not begin with a hex
  // digit, or the escape would swallow it.
  run.write("settings.conf", "\xEF\xBB\xBFquick-start = yes\r\n");
  ASSERT_EQ(run.run("idle\ndump first.raw\n", "--settings settings.conf"), 3);
  EXPECT_EQ(run.read("stderr.txt"),
            "toly: the key script ended while the game was waiting for a key\n");
  EXPECT_EQ(run.read("first.raw").size(), 64000u) << "the quick start: the menu";
}

}  // namespace
}  // namespace toly
