// The headless driver's own rules: the script language, its virtual clock and its exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "media/machine.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/key_script.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

// Comment lines and blank lines yield no command, so seven lines of text parse to three commands.
// The carriage return that ends the first key line is white space, not a key.
TEST(KeyScriptTest, KeysTypeAndNamesBecomeKeyPresses) {
  const std::vector<ScriptCommand> script = parse_key_script(
      "# a comment\n\nkey a A ? enter esc space tab backspace\r\nkey up down left right home end "
      "pgup pgdn ins del f1 f10\ntype  y\n");
  ASSERT_EQ(script.size(), 3u);
  EXPECT_EQ(script[0].keys, (std::vector<KeyPress>{KeyPress::ordinary('a'), KeyPress::ordinary('A'),
                                                   KeyPress::ordinary('?'), KeyPress::ordinary(13),
                                                   KeyPress::ordinary(27), KeyPress::ordinary(32),
                                                   KeyPress::ordinary(9), KeyPress::ordinary(8)}));
  std::vector<std::uint8_t> scans;
  // Keys without a character carry 0 there and are told apart by scan code alone, so both fields
  // are checked. The codes follow the order of the names: up 72, down 80, left 75, and so on to
  // f10 68.
  for (const KeyPress& key : script[1].keys) {
    EXPECT_EQ(key.character, 0);
    scans.push_back(key.scan_code);
  }
  EXPECT_EQ(scans, (std::vector<std::uint8_t>{72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59, 68}));
  // Only the first blank after "type" separates it from its text; the second blank is itself
  // typed.
  EXPECT_EQ(script[2].keys,
            (std::vector<KeyPress>{KeyPress::ordinary(' '), KeyPress::ordinary('y')}));
}

// A "#" after white space ends a command, except on a type line; "hash" names the key.
TEST(KeyScriptTest, CommentsEndEveryCommandButType) {
  const auto keys = [](std::string_view text) {
    std::vector<KeyPress> presses;
    for (const char c : text) presses.push_back(KeyPress::ordinary(static_cast<std::uint8_t>(c)));
    return presses;
  };
  struct Case {
    std::string line;
    ScriptCommand::Kind kind;
    std::vector<KeyPress> keys;
    std::string path;
  };
  // The "#" in "a#1.raw" has no white space before it, so it belongs to the path, while the one
  // after the blank starts a comment. A bare "type" is accepted and gives a command with no keys,
  // unlike a bare "key", which is refused.
  const std::vector<Case> cases = {
      {"key enter   # start", ScriptCommand::Kind::KEYS, {KeyPress::ordinary(13)}, ""},
      {"key hash a	#b", ScriptCommand::Kind::KEYS, keys("#a"), ""},
      {"idle # until the game waits", ScriptCommand::Kind::IDLE, {}, ""},
      {"  \tidle\t#x", ScriptCommand::Kind::IDLE, {}, ""},
      {"wait 0 #", ScriptCommand::Kind::WAIT, {}, ""},
      {"dump a#1.raw # the page", ScriptCommand::Kind::DUMP, {}, "a#1.raw"},
      {"type  y # not a comment", ScriptCommand::Kind::KEYS, keys(" y # not a comment"), ""},
      {" \t type #", ScriptCommand::Kind::KEYS, keys("#"), ""},
      {"\vtype", ScriptCommand::Kind::KEYS, {}, ""},
  };
  for (const Case& c : cases) {
    const std::vector<ScriptCommand> script =
        parse_key_script("# first\n   # indented\n\t#\n" + c.line + "\n");
    ASSERT_EQ(script.size(), 1u) << c.line;
    EXPECT_EQ(script[0].line, 4) << c.line;
    EXPECT_EQ(script[0].kind, c.kind) << c.line;
    EXPECT_EQ(script[0].keys, c.keys) << c.line;
    EXPECT_EQ(script[0].path ? *script[0].path : "", c.path) << c.line;
  }
}

// The product is rounded to the nearest tick, not cut off: 1500 ms are 873.9 ticks and become 874.
TEST(KeyScriptTest, WaitsAreRoundedToPlayerTicks) {
  EXPECT_EQ(ticks_of_milliseconds(1000), 583u);  // 582.6 ticks a second
  EXPECT_EQ(ticks_of_milliseconds(0), 0u);
  EXPECT_EQ(ticks_of_milliseconds(1500), 874u);
  EXPECT_EQ(parse_key_script("wait 1000\n").front().ticks, 583u);
}

// A "#" joined to a word is part of it, so "a#" is an unknown key and "10#" no number. In "key #
// a" the comment takes the rest of the line and leaves the command without a key. The last case
// shows that comment lines count towards the reported number.
TEST(KeyScriptTest, BadLinesAreRefusedWithTheirLineNumber) {
  for (const auto& [script, line] : std::vector<std::pair<std::string, int>>{
           {"idle\njump 3\n", 2},
           {"key\n", 1},
           {"key enterr\n", 1},
           {"\n\nwait soon\n", 3},
           {"wait -5\n", 1},
           {"dump\n", 1},
           {"shot a.png 8\n", 1},
           {"clock 25:00:00.00\n", 1},
           {"clock 9:30\n", 1},
           {"freeze maybe\n", 1},
           {"idle now\n", 1},
           {"typed x\n", 1},
           {"type\tx\n", 1},
           {"key a#\n", 1},
           {"key # a\n", 1},
           {"wait 10#\n", 1},
           {"idle#\n", 1},
           {"idle\n  # fine\nidle #\nidle x # no\n", 4},
       }) {
    try {
      parse_key_script(script);
      ADD_FAILURE() << "accepted: " << script;
    } catch (const ScriptError& error) {
      EXPECT_NE(std::string(error.what()).find("line " + std::to_string(line)), std::string::npos)
          << error.what();
    }
  }
}

// Columns run from 0 to 319 and rows from 0 to 199. A tap one past either end is refused, not
// moved to the edge.
TEST(KeyScriptTest, TapsNameAPixelOfTheScreen) {
  const std::vector<ScriptCommand> script = parse_key_script("tap 0 0\n tap\t319 199 # corner\n");
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[0].kind, ScriptCommand::Kind::TAP);
  EXPECT_EQ(script[0].tap, (Tap{0, 0}));
  EXPECT_EQ(script[1].tap, (Tap{319, 199}));
  for (const char* bad : {"tap\n", "tap 5\n", "tap 320 0\n", "tap 0 200\n", "tap -1 0\n",
                          "tap 1 2 3\n", "tap x 2\n", "tap 1.5 2\n"}) {
    EXPECT_THROW(parse_key_script(bad), ScriptError) << bad;
  }
}

// The machine is declared before the platform built on it, so the platform is destroyed first.
class VirtualClockTest : public ::testing::Test {
 protected:
  void start(const std::string& script) {
    platform_ =
        std::make_unique<HeadlessPlatform>(machine_, parse_key_script(script), HeadlessOptions{});
    machine_.platform = platform_.get();
    platform_->start();
  }
  Machine machine_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(VirtualClockTest, TheTimeOfDayRunsWithVirtualTimeAndCanBeFrozen) {
  // start() carries out the commands before the first wait, so the clock is already set here: 9 h
  // 30 min are 3,240,000 + 180,000 = 3,420,000 hundredths.
  start("clock 09:30:00.00\nwait 1000\nfreeze on\nwait 5000\nfreeze off\nwait 1000\nidle\n");
  EXPECT_EQ(platform_->hundredths_since_midnight(), 9u * 3600 * 100 + 30 * 60 * 100);
  // The wait returns although no key has come, so a caller has to look in the keyboard buffer
  // itself.
  platform_->wait_for_key();  // the game idles: time jumps to the end of the first wait
  EXPECT_EQ(platform_->now(), 583u);
  EXPECT_EQ(platform_->hundredths_since_midnight(), 3420000u + 100);  // 583 ticks are 1.0007 s
  platform_->wait_for_key();
  EXPECT_EQ(platform_->hundredths_since_midnight(), 3420100u);  // frozen through five seconds
  platform_->wait_for_key();
  // The clock goes on from its frozen value and does not catch up the five seconds: 3,420,100 +
  // 100.
  EXPECT_EQ(platform_->hundredths_since_midnight(), 3420200u);  // and on again from there
}

TEST_F(VirtualClockTest, KeysArriveAtTheirInstantWhileTheGameWaits) {
  start("wait 100\nkey a\nwait 100\nkey b\n");
  EXPECT_TRUE(machine_.keyboard.buffer.empty());
  platform_->pause(30);
  EXPECT_TRUE(machine_.keyboard.buffer.empty());
  // This pause ends at tick 70, past the key's instant at 58. The next script wait still counts
  // from 58, not from 70.
  platform_->pause(40);  // 100 ms are 58 ticks
  EXPECT_EQ(machine_.keyboard.buffer.size(), 1u);
  bool seen = false;
  // The flag keeps the condition's last result, which shows that the wait ended because the second
  // key arrived.
  platform_->wait_until([&] { return seen = machine_.keyboard.buffer.size() == 2; });
  EXPECT_TRUE(seen);
  // Each wait is rounded on its own: 58.26 ticks become 58 twice, whereas a single wait of 200 ms
  // would give 117.
  EXPECT_EQ(platform_->now(), 116u);  // two waits of 58 ticks
}

TEST(HeadlessRunTest, ScriptAndFileProblemsEndTheRunWithStatusTwo) {
  HeadlessRun run("driver-errors");
  EXPECT_EQ(run.run("idle\nbogus\n"), 2);
  EXPECT_NE(run.read("stderr.txt").find("line 2"), std::string::npos);
  EXPECT_EQ(run.run_arguments("--headless --script no-such-script.txt"), 2);
  EXPECT_EQ(run.run("idle\ndump no-such-folder/banner.raw\n"), 2);
  EXPECT_EQ(run.run_arguments("--headless --audio-log no-such-folder/tune.log --script script.txt"),
            2);
  EXPECT_EQ(run.run_arguments("--bogus"), 2);
}

TEST(HeadlessRunTest, TheSameScriptGivesTheSameDumpsAndLogs) {
  HeadlessRun first("driver-repeat-1");
  HeadlessRun second("driver-repeat-2");
  const std::string script =
      "key enter enter\nwait 3000\ndump title.raw\nidle\nkey space\nidle\ndump menu.raw\n";
  // Status 3 means the script ended while the game was still waiting for input, which is expected
  // here.
  EXPECT_EQ(first.run(script, "--audio-log tune.log"), 3);
  EXPECT_EQ(second.run(script, "--audio-log tune.log"), 3);
  EXPECT_EQ(first.read("title.raw"), second.read("title.raw"));
  EXPECT_EQ(first.read("menu.raw"), second.read("menu.raw"));
  EXPECT_EQ(first.read("tune.log"), second.read("tune.log"));
  // Two empty logs would also compare equal, so the log must hold something.
  EXPECT_FALSE(first.read("tune.log").empty());
}

}  // namespace
}  // namespace toly

namespace toly {
namespace {

// A script file is checked whole before the game starts, then read again line by line as the
// run goes on; a pipe, which can be read only once, is kept as its commands.
TEST(ScriptFileTest, ABadLastLineIsRefusedBeforeTheGameStartsAndAPipePlaysAsAFileDoes) {
  HeadlessRun bad("script-file");
  // The dump comes first and the bad line last: if commands ran before the whole script was
  // checked, first.raw would exist.
  bad.write("late.txt", "dump first.raw\nkey enter enter\nidle\nidle now\n");
  EXPECT_EQ(bad.run_arguments("--headless --script late.txt"), 2);
  EXPECT_NE(bad.read("stderr.txt").find("script line 4: idle takes no argument"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(bad.folder() / "first.raw"));

  // The closing esc, y and enter quit the game, so the run ends with 0 and not with 3.
  const std::string script = "key enter enter\nidle\ndump menu.raw\nkey esc\ntype y\nkey enter\n";
  HeadlessRun file("script-file");
  ASSERT_EQ(file.run(script), 0);
  HeadlessRun pipe("script-pipe");
  pipe.write("keys.txt", script);
  ASSERT_EQ(pipe.run_arguments("--headless --script /dev/stdin <keys.txt"), 0)
      << pipe.read("stderr.txt");
  EXPECT_EQ(pipe.bytes("menu.raw"), file.bytes("menu.raw"));
  // One byte for each of 320 x 200 pixels; the size also rules out a match between two empty
  // dumps.
  EXPECT_EQ(pipe.bytes("menu.raw").size(), 64000u);
}

}  // namespace
}  // namespace toly
