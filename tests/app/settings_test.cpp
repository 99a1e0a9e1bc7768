/*
 * Checks how settings are read from text and from files, how they are written back, and where the
 * file lies by default. Readings go through read_text or read_path, which gather the settings and
 * the warnings in one Reading so that a test can judge both. Tests that need the disk make a
 * Folder first and use its paths while it lives. The writer's interrupted and failing writes run
 * in a forked child, because the signal and the size limit they use would otherwise strike the
 * test program itself.
 */
#include "app/settings.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/settings_file.hpp"

namespace toly {
namespace {

namespace fs = std::filesystem;

// A directory for one test, removed with the object. Its name joins the test's name and the
// process id, so test processes running side by side do not share one.
class Folder {
 public:
  Folder() {
    // This is null outside a running test, so a Folder can be made only within one.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::path(::testing::TempDir()) /
            ("toly-settings-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // Clears what an ended process with the same id may have left under this name.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() {
    // Taking an error code keeps the calls below from throwing out of the destructor; a failed
    // removal is no failure of the test.
    std::error_code ignored;
    // Entries can be removed only from a directory its owner may write and search, so those rights
    // are put back first.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the directory while the other object still uses it.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Binary, so the bytes land as given. The stream is a temporary, closed at the end of the
// statement, so the text can be read back on the next line.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, which then fails the comparison with the
// expected text.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Reading {
  Settings settings;
  std::vector<std::string> warnings;
};

// The settings start from their defaults, so a test need only name the fields that its text
// changes.
Reading read_text(const std::string& text) {
  Reading reading;
  read_settings_text(
      text, "settings.conf", reading.settings,
      [&reading](const std::string& warning) { reading.warnings.push_back(warning); });
  return reading;
}

Reading read_path(const std::string& path) {
  Reading reading;
  read_settings_file(path, reading.settings, [&reading](const std::string& warning) {
    reading.warnings.push_back(warning);
  });
  return reading;
}

TEST(SettingsFileTest, ReadsEverySettingWithCommentsBlanksAndWindowsLineEnds) {
  const Reading reading = read_text(
      "# kept by the family\n"
      "\n"
      "quick-start = yes\r\n"
      "  bright=yes\t\n"
      "speech = no\n"
      "sound =no\n"
      "volume = 35\n"
      "window = yes");  // the last line without its line end
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(reading.warnings.empty()) << reading.warnings.front();
  EXPECT_EQ(reading.settings, (Settings{.quick_start = true,
                                        .bright = true,
                                        .speech = false,
                                        .sound = false,
                                        .volume = 35,
                                        .window = true}));
}

TEST(SettingsFileTest, EachBadLineGivesOneWarningNamingItAndTheGoodLinesStillCount) {
  struct Case {
    std::string line;
    std::string warning;  // a part of the one warning
  };
  // The binary row gives its length, 9, because a plain literal would end at its first zero byte.
  // It is split after \x7F because the E that follows would be read as another hex digit.
  const std::vector<Case> cases = {
      {"colour = blue", "line 2: unknown setting \"colour\""},
      {"bright = maybe", "line 2: \"bright\" cannot be \"maybe\" (yes or no)"},
      {"bright = YES", "cannot be \"YES\""},
      {"volume = 101", "\"volume\" cannot be \"101\" (a number from 0 to 100)"},
      {"volume = -1", "cannot be \"-1\""},
      {"volume = 0x10", "cannot be \"0x10\""},
      {"volume =", "cannot be \"\""},
      {"quick-start yes", "line 2: not a setting (name = value): \"quick-start yes\""},
      {std::string("\x7F"
                   "ELF\x02\x01\x01\x00\x00",
                   9),
       "not a setting (name = value): \"\\x7FELF\\x02"},
      {std::string(2000, 'x'), "line 2: longer than 1024 bytes"},
      {"= yes", "unknown setting \"\""},
  };
  for (const Case& bad : cases) {
    // Cut to 40 characters for the sake of the row with 2000.
    SCOPED_TRACE(bad.line.substr(0, 40));
    const Reading reading = read_text("volume = 20\n" + bad.line + "\nsound = no\n");
    ASSERT_EQ(reading.warnings.size(), 1u);
    EXPECT_NE(reading.warnings[0].find("settings.conf"), std::string::npos) << reading.warnings[0];
    EXPECT_NE(reading.warnings[0].find(bad.warning), std::string::npos) << reading.warnings[0];
    EXPECT_EQ(reading.settings, (Settings{.sound = false, .volume = 20}));
  }
}

TEST(SettingsFileTest, AFileOfJunkGivesAScreenfulOfWarningsNotAFlood) {
  std::string junk;
  for (int line = 0; line < 500; ++line) junk += "\x01\x02\x03\n";
  const Reading reading = read_text(junk + "bright = yes\n");
  ASSERT_EQ(reading.warnings.size(), static_cast<std::size_t>(MAX_SETTINGS_WARNINGS) + 1);
  EXPECT_NE(reading.warnings.back().find("490 more problems"), std::string::npos)
      << reading.warnings.back();
  // Settings are still taken after the warnings have stopped being listed.
  EXPECT_TRUE(reading.settings.bright);
}

TEST(SettingsFileTest, AMissingFileIsTheFirstStartAndSaysNothing) {
  Folder folder;
  const Reading reading = read_path(folder.file("nowhere/settings.conf"));
  EXPECT_TRUE(reading.warnings.empty());
  EXPECT_EQ(reading.settings, Settings{});
}

TEST(SettingsFileTest, AFileThatCannotBeReadGivesOneWarningAndTheDefaults) {
  Folder folder;
  fs::create_directory(folder.file("a-folder"));
  ASSERT_EQ(::mkfifo(folder.file("a-pipe").c_str(), 0600), 0);  // would hang a blocking open
  // A link to itself, which no open can resolve.
  fs::create_symlink(folder.file("loop"), folder.file("loop"));
  // A plain file used as a folder in one path below. Unlike a file that is merely missing, this
  // must give a warning.
  write_file(folder.file("plain"), "bright = yes\n");
  // A plain file whose read fails even for root: this process's memory, from address 0 on.
  for (const std::string& path :
       {folder.file("a-folder"), folder.file("a-pipe"), folder.file("loop"),
        folder.file("plain/settings.conf"), std::string("/proc/self/mem")}) {
    SCOPED_TRACE(path);
    const Reading reading = read_path(path);
    ASSERT_EQ(reading.warnings.size(), 1u);
    // Found at position 0, that is, the warning begins with the path.
    EXPECT_EQ(reading.warnings[0].rfind(path + ": ", 0), 0u) << reading.warnings[0];
    EXPECT_EQ(reading.settings, Settings{});
  }
}

TEST(SettingsFileTest, AFileWithoutReadPermissionGivesOneWarningAndTheDefaults) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "running as root, where permission bits do not stop a read; the unreadable "
                    "kinds that stop root too are tested above";
  }
  Folder folder;
  write_file(folder.file("settings.conf"), "bright = yes\n");
  // The folder keeps its own rights, and those are what removing the file takes, so the clean-up
  // still works.
  fs::permissions(folder.file("settings.conf"), fs::perms::none);
  const Reading reading = read_path(folder.file("settings.conf"));
  ASSERT_EQ(reading.warnings.size(), 1u);
  EXPECT_NE(reading.warnings[0].find("cannot be read"), std::string::npos) << reading.warnings[0];
  EXPECT_EQ(reading.settings, Settings{});
}

TEST(SettingsFileTest, AMegabyteLineIsOneProblemAndTheLinesAroundItCount) {
  Folder folder;
  // The value alone is 1,048,576 digits. The rest of so long a line must be skipped up to its end,
  // or its pieces would count as further bad lines and the window setting would be lost.
  write_file(folder.file("settings.conf"),
             "bright = yes\nvolume = " + std::string(1 << 20, '9') + "\nwindow = yes\n");
  const Reading reading = read_path(folder.file("settings.conf"));
  ASSERT_EQ(reading.warnings.size(), 1u);
  EXPECT_NE(reading.warnings[0].find("line 2: longer than"), std::string::npos)
      << reading.warnings[0];
  EXPECT_EQ(reading.settings, (Settings{.bright = true, .window = true}));
}

TEST(SettingsFileTest, WrittenSettingsAreReadBackInAFolderMadeForThem) {
  Folder folder;
  const std::string path = folder.file("config/toly/settings.conf");
  const Settings kept{.quick_start = true, .bright = true, .speech = false, .volume = 7};
  // No value means success; a failure comes back as its message. Neither of the two folders above
  // the file exists yet.
  ASSERT_EQ(write_settings_file(path, kept), std::nullopt);
  const Reading reading = read_path(path);
  EXPECT_TRUE(reading.warnings.empty());
  EXPECT_EQ(reading.settings, kept);
  // Nothing but the file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("config/toly")), {}), 1);
  EXPECT_EQ(read_file(path).front(), '#');
}

// The writer is stopped between writing the new text and giving it the file's name, in a child
// process: `stop` runs there and the child must die in it.
void write_in_a_child_that_dies(const std::string& path, const std::function<void()>& set_up,
                                const BeforeRename& stop) {
  // The child gets a copy of this process, so what set_up changes there does not reach the tests
  // that follow.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must leave through _exit: returning would run the remaining tests a second time and
  // destroy its copy of the Folder, which removes the directory the parent is about to look at.
  // Status 3 says that the writer reported a failure, 0 that it did not.
  if (child == 0) {
    set_up();
    const auto failure = write_settings_file(path, Settings{.bright = true, .volume = 5}, stop);
    ::_exit(failure ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // With a `stop` the child must have died by a signal; without one it must have ended by itself,
  // with the writer's failure as status 3.
  if (stop) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not stopped, status " << status;
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the writer should have failed";
  }
}

TEST(SettingsWriterTest, AWriterKilledBeforeTheRenameLeavesTheOldFileWhole) {
  Folder folder;
  const std::string path = folder.file("settings.conf");
  const std::string old_text = settings_text(Settings{.quick_start = true});
  write_file(path, old_text);
  // SIGKILL cannot be caught, so no clean-up of the writer runs after it.
  write_in_a_child_that_dies(
      path, [] {}, [] { ::raise(SIGKILL); });
  EXPECT_EQ(read_file(path), old_text);
  const Reading reading = read_path(path);
  EXPECT_TRUE(reading.warnings.empty());
  EXPECT_EQ(reading.settings, Settings{.quick_start = true});
}

TEST(SettingsWriterTest, ADiskThatFillsUpLeavesTheOldFileWholeAndNoTemporaryFile) {
  Folder folder;
  const std::string path = folder.file("settings.conf");
  const std::string old_text = "# the old file\nquick-start = yes\n";
  write_file(path, old_text);
  // A limit on the size of what this process writes: its writes fail as on a full disk.
  write_in_a_child_that_dies(path,
                             [] {
                               ::signal(SIGXFSZ, SIG_IGN);
                               // 16 bytes, as both the soft and the hard limit. With SIGXFSZ
                               // ignored, a write beyond them returns an error; otherwise the
                               // signal would end the child before the writer could report
                               // anything. The old file was written by the parent, which has no
                               // such limit.
                               const rlimit limit{16, 16};
                               ::setrlimit(RLIMIT_FSIZE, &limit);
                             },
                             {});
  EXPECT_EQ(read_file(path), old_text);
  // The one entry is the old file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

TEST(SettingsWriterTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
  Folder folder;
  write_file(folder.file("plain"), "x");
  // "plain" is a file, so no folder can be made beneath it.
  const auto failure = write_settings_file(folder.file("plain/toly/settings.conf"), Settings{});
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("plain"), std::string::npos) << *failure;
  EXPECT_EQ(read_file(folder.file("plain")), "x");
}

TEST(SettingsPathTest, ComesFromTheConfigHomeOrElseTheHome) {
  struct Case {
    const char* xdg_config_home;
    const char* home;
    std::optional<std::string> path;
  };
  // The config home counts only when it is an absolute path; unset, empty or relative, it gives
  // way to .config in the home. An empty home is as good as none, and with neither there is no
  // path.
  const std::vector<Case> cases = {
      {"/cfg", "/home/a", "/cfg/toly/settings.conf"},
      {nullptr, "/home/a", "/home/a/.config/toly/settings.conf"},
      {"", "/home/a", "/home/a/.config/toly/settings.conf"},
      {"relative/cfg", "/home/a", "/home/a/.config/toly/settings.conf"},
      {"/cfg", nullptr, "/cfg/toly/settings.conf"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
  };
  for (const Case& c : cases) {
    // Both values are handed over as arguments, so the test need not change its own environment.
    EXPECT_EQ(default_settings_path(c.xdg_config_home, c.home), c.path)
        << (c.xdg_config_home ? c.xdg_config_home : "(unset)") << " "
        << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace toly
