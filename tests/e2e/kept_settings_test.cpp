// The kept settings through the real program: a settings file of every kind of trouble still
// starts the game, with the defaults and one warning per problem; --save-settings keeps what the
// command line gives for the next start; the command line wins for one run; a headless run reads
// the kept file only when it is named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/expected_screens.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

// Where the game first waits for a key: the banner of the full start, or the menu.
const std::string FIRST_WAIT = "idle\ndump first.raw\n";

bool starts_with_the_menu(const HeadlessRun& run) {
  return run.read("first.raw").size() == 64000;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(KeptSettingsTest, ABadFileStartsTheGameWithTheDefaultsAndOneWarningPerProblem) {
  HeadlessRun run("kept-bad");
  run.write("settings.conf",
            "# every line below is wrong\n"
            "colour = blue\n"
            "quick-start = perhaps\n"
            "volume = 1000\n"
            "bright\n" +
                std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16) + "\n" +
                "speech = " + std::string(1 << 20, 'y') + "\n");
  ASSERT_EQ(run.run(FIRST_WAIT, "--settings settings.conf"), 3) << run.read("stderr.txt");
  const std::vector<std::string> warnings = lines_of(run.read("stderr.txt"));
  // Lines 2 to 9 are wrong (the PNG's header breaks into three lines at its line feeds), each
  // one warning quoting its line only in part; then the message that the script ran out.
  ASSERT_EQ(warnings.size(), 9u) << run.read("stderr.txt");
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(warnings[i].rfind("toly: settings.conf line " + std::to_string(i + 2) + ": ", 0), 0u)
        << warnings[i];
    EXPECT_LE(warnings[i].size(), 160u) << warnings[i];
  }
  EXPECT_FALSE(starts_with_the_menu(run)) << "the defaults: the full start";
}

TEST(KeptSettingsTest, AFolderInThePlaceOfTheFileStartsTheGameAfterOneWarning) {
  HeadlessRun run("kept-folder");
  std::filesystem::create_directory(run.folder() / "settings.conf");
  ASSERT_EQ(run.run(FIRST_WAIT, "--settings settings.conf"), 3) << run.read("stderr.txt");
  const std::vector<std::string> warnings = lines_of(run.read("stderr.txt"));
  ASSERT_EQ(warnings.size(), 2u) << run.read("stderr.txt");
  EXPECT_EQ(warnings[0],
            "toly: settings.conf: not a plain file; the settings are left as they "
            "are by default");
  EXPECT_FALSE(starts_with_the_menu(run));
}

TEST(KeptSettingsTest, SavedSettingsAreReadAtTheNextStartAndTheCommandLineWinsForOneRun) {
  HeadlessRun run("kept-save");
  run.write("settings.conf", "volume = 20\n");
  ASSERT_EQ(run.run_arguments("--settings settings.conf --quick --bright --no-speech "
                              "--save-settings"),
            0)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("stdout.txt"), "toly: settings kept in settings.conf\n");
  const std::string kept = run.read("settings.conf");
  // The file's own volume stays; the options given join it.
  for (const std::string line : {"quick-start = yes\n", "bright = yes\n", "speech = no\n",
                                 "sound = yes\n", "volume = 20\n", "window = no\n"}) {
    EXPECT_NE(kept.find(line), std::string::npos) << line << "in\n" << kept;
  }

  ASSERT_EQ(run.run(FIRST_WAIT + "shot first.png\n",
                    "--settings settings.conf --speech-log "
                    "said.txt"),
            3)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("stderr.txt"),
            "toly: the key script ended while the game was waiting for a key\n");
  EXPECT_EQ(testing::as_page(run.bytes("first.raw")), testing::expected_menu(30, 25));
  EXPECT_EQ(run.read("said.txt"), "") << "speech = no";

  ASSERT_EQ(run.run(FIRST_WAIT, "--settings settings.conf --no-quick"), 3);
  EXPECT_FALSE(starts_with_the_menu(run)) << "--no-quick wins over the file";
  EXPECT_EQ(run.read("settings.conf"), kept) << "a run without --save-settings keeps the file";
}

// The kept file's usual place, with the environment the game reads it from.
int run_with_config_home(HeadlessRun& run, const std::string& arguments) {
  const std::string command = "cd '" + run.folder().string() + "' && XDG_CONFIG_HOME='" +
                              (run.folder() / "config").string() + "' '" TOLY_BINARY "' " +
                              arguments + " >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(KeptSettingsTest, TheUsualPlaceIsInTheConfigHomeAndAHeadlessRunReadsItOnlyWhenNamed) {
  HeadlessRun run("kept-home");
  ASSERT_EQ(run_with_config_home(run, "--quick --save-settings"), 0) << run.read("stderr.txt");
  const auto kept = run.folder() / "config" / "toly" / "settings.conf";
  ASSERT_TRUE(std::filesystem::is_regular_file(kept));
  run.write("script.txt", FIRST_WAIT);
  // Headless runs are the same on every machine: the kept quick start is not read...
  ASSERT_EQ(run_with_config_home(run, "--headless --script script.txt"), 3);
  EXPECT_FALSE(starts_with_the_menu(run));
  // ...unless the file is named.
  ASSERT_EQ(run_with_config_home(
                run, "--headless --settings '" + kept.string() + "' --script script.txt"),
            3);
  EXPECT_TRUE(starts_with_the_menu(run));
}

TEST(KeptSettingsTest, SettingsThatCannotBeKeptAreReportedAndTheOldFileStays) {
  HeadlessRun run("kept-unwritable");
  run.write("blocker", "a file where the folder should be\n");
  ASSERT_EQ(run.run_arguments("--settings blocker/toly/settings.conf --quick --save-settings"), 2);
  EXPECT_NE(run.read("stderr.txt").find("toly: the settings were not kept: cannot make the folder"),
            std::string::npos)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("blocker"), "a file where the folder should be\n");
  EXPECT_EQ(run.run_arguments("--settings settings.conf --volume 101 --save-settings"), 2);
  EXPECT_NE(run.read("stderr.txt").find("--volume takes a number from 0 to 100"),
            std::string::npos);
}

}  // namespace
}  // namespace toly
