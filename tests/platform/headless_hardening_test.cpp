// The headless driver meets bad input calmly: odd white space, a byte-order mark, folders, endless
// or huge files, full disks and maximal waits, each with its status and a short message; and its
// jumps through time give exactly what stepping tick by tick gives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/start_program.hpp"
#include "media/errors.hpp"
#include "media/tune_script.hpp"
#include "media/wav_writer.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/key_script.hpp"
#include "support/headless_run.hpp"
#include "support/wav_file.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

const std::string MAXIMAL_WAITS =
    "wait 100000000000\nwait 100000000000\n"
    "wait 100000000000\nwait 100000000000\n";

struct BadInput {
  const char* name;
  std::string script;   // written to script.txt
  std::string options;  // before --script script.txt, or in its place when it names a --script
  int status;
  std::string message;  // a part of what standard error says
};

// Every case ends with its status and a short message on one or two lines: a crash, an abort
// or a flood of the bad input on standard error fails it.
TEST(HeadlessHardeningTest, BadInputEndsWithItsStatusAndAShortMessage) {
  const std::string long_word = std::string(3000, 'z') + std::string(1, '\0') + "tail";
  const std::vector<BadInput> cases = {
      {"vertical tab line", "\v\n", "", 3, "ended while the game was waiting"},
      {"tab and carriage returns", "\t\r\r\n", "", 3, "ended while the game was waiting"},
      {"form feed and mixed blanks", "\f\n \v\t\f\r\nkey enter\n", "", 3, "ended while"},
      {"white space splits words", "key\venter\fenter\r\n", "", 3, "ended while"},
      {"byte-order mark", "\xEF\xBB\xBFkey enter enter\nidle\n", "", 3, "ended while"},
      {"byte-order mark only at the start", "key enter\n\xEF\xBB\xBFidle\n", "", 2,
       "line 2: unknown command \"\\xef\\xbb\\xbfidle\""},
      {"script is a folder", "", "--script .", 2, "cannot read .: it is a folder"},
      {"script without end", "", "--script /dev/zero", 2,
       "script line 1: longer than the limit of 4096 bytes"},
      {"script too large", std::string(MAX_SCRIPT_BYTES + 1, '\n'), "", 2, "at most 8388608 bytes"},
      {"line too long", std::string("idle\n#").append(MAX_LINE_BYTES, 'x').append("\n"), "", 2,
       "script line 2: longer than the limit of 4096 bytes"},
      {"unknown long word with a NUL", long_word + "\n", "", 2,
       "line 1: unknown command \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\" (3005 characters)"},
      {"unknown key with control bytes", "key \x01\x7f\xff\n", "", 2,
       "unknown key \"\\x01\\x7f\\xff\""},
      {"wait past the longest", "wait 100000000001\n", "", 2, "at most 100000000000"},
      {"audio log on a full disk", "key enter enter\nwait 3000\n", "--audio-log /dev/full", 2,
       "cannot write /dev/full"},
      {"wav on a full disk", "key enter enter\nwait 3000\n", "--wav /dev/full", 2,
       "cannot write /dev/full"},
      {"dump on a full disk", "key enter\nwait 10\ndump /dev/full\n", "", 2,
       "script line 3: cannot write \"/dev/full\""},
      {"shot on a full disk", "key enter enter\nwait 3000\nshot /dev/full 1\n", "", 2,
       "script line 3: cannot write \"/dev/full\""},
      {"recording past the format's limit", std::string("key enter enter\n").append(MAXIMAL_WAITS),
       "--wav tune.wav", 2, "would pass the WAV format's limit of 4 GB"},
  };
  for (const BadInput& input : cases) {
    SCOPED_TRACE(input.name);
    HeadlessRun run("hardening");
    run.write("script.txt", input.script);
    const bool own_script = input.options.find("--script") != std::string::npos;
    const int status = run.run_arguments("--headless " + input.options +
                                         (own_script ? "" : " --script script.txt"));
    const std::string said = run.read("stderr.txt");
    EXPECT_EQ(status, input.status) << said;
    EXPECT_NE(said.find(input.message), std::string::npos) << said;
    EXPECT_LT(said.size(), 200u) << said;
  }
}

TEST(HeadlessHardeningTest, AByteOrderMarkAndOddBlankLinesChangeNothing) {
  const std::string plain = "key enter enter\nwait 3000\ndump title.raw\nidle\ndump menu.raw\n";
  const std::string odd =
      "\xEF\xBB\xBFkey enter enter\r\n\v\n\t\r\r\nwait\t3000\f\n"
      "dump title.raw\r\n \f\nidle\ndump menu.raw\n";
  HeadlessRun first("hardening-plain");
  HeadlessRun second("hardening-odd");
  EXPECT_EQ(first.run(plain, "--audio-log tune.log"), 3);
  EXPECT_EQ(second.run(odd, "--audio-log tune.log"), 3);
  EXPECT_EQ(first.read("title.raw").size(), 64000u);
  EXPECT_EQ(first.read("title.raw"), second.read("title.raw"));
  EXPECT_EQ(first.read("menu.raw"), second.read("menu.raw"));
  EXPECT_EQ(first.read("tune.log"), second.read("tune.log"));
}

// Over three years of virtual time in each wait, through the title tune, the menu and the end of
// the script: the time passes in jumps, so the run costs what happens in it.
TEST(HeadlessHardeningTest, TheFourLongestWaitsFinishInWellUnderASecond) {
  for (const std::string& keys : {std::string(), std::string("key enter enter\n")}) {
    HeadlessRun run("hardening-waits");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run.run(keys + MAXIMAL_WAITS, "--audio-log tune.log"), 3) << run.read("stderr.txt");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 0.5) << keys;
    EXPECT_EQ(run.read("tune.log").empty(), keys.empty());
  }
}

// What a run records, read back from its files.
struct Recording {
  int status = 0;
  std::string log;
  std::string wav;
  std::vector<std::string> dumps;
  std::vector<std::uint64_t> trace;  // what the game saw at each return from the platform
};

class JumpsAgainstTicksTest : public ::testing::Test {
 protected:
  // Runs `body` on a headless platform, with time jumping or stepped tick by tick.
  template <typename Body>
  Recording record(const std::string& script, bool tick_by_tick, Body body) {
    HeadlessRun run(tick_by_tick ? "ticks" : "jumps");
    std::string located;
    // Dumps go to the run's folder.
    for (std::size_t at = 0; at < script.size();) {
      const std::size_t end = script.find('\n', at);
      std::string line = script.substr(at, end - at);
      at = end + 1;
      if (line.rfind("dump ", 0) == 0) line = "dump " + (run.folder() / line.substr(5)).string();
      located += line + "\n";
    }
    auto state = std::make_unique<ProgramState>();
    Machine& machine = state->machine;
    Recording recording;
    {
      HeadlessPlatform platform(
          machine, parse_key_script(located),
          HeadlessOptions{(run.folder() / "tune.log").string(),
                          (run.folder() / "tune.wav").string(), tick_by_tick});
      machine.platform = &platform;
      try {
        platform.start();
        body(*state, platform, recording.trace);
      } catch (const ProgramEnd& end) {
        recording.status = end.status;
      }
      platform.finish();
    }
    recording.log = run.read("tune.log");
    recording.wav = run.read("tune.wav");
    for (int n = 0;; ++n) {
      const std::string name = std::to_string(n).insert(0, 1, 'd').append(".raw");
      if (!std::filesystem::exists(run.folder() / name)) break;
      recording.dumps.push_back(run.read(name));
    }
    return recording;
  }

  template <typename Body>
  void expect_same(const std::string& script, Body body, std::size_t dumps) {
    const Recording ticks = record(script, true, body);
    const Recording jumps = record(script, false, body);
    EXPECT_EQ(ticks.status, jumps.status);
    EXPECT_EQ(ticks.trace, jumps.trace);
    EXPECT_EQ(ticks.log, jumps.log);
    EXPECT_GT(ticks.wav.size(), 100000u);
    EXPECT_TRUE(ticks.wav == jumps.wav) << "the WAV files differ";
    ASSERT_EQ(ticks.dumps.size(), dumps);
    EXPECT_TRUE(ticks.dumps == jumps.dumps) << "the dumps differ";
  }
};

// The whole program: intro keys typed ahead and late, the title tune with keys arriving during
// it, dumps in the middle of notes, the menu and the quit question.
TEST_F(JumpsAgainstTicksTest, TheProgramGivesTheSameScreensLogAndSound) {
  const std::string script =
      "wait 700\ndump d0.raw\nkey enter\nwait 333\nkey enter\nwait 1234\ndump d1.raw\n"
      "clock 09:00:00.00\nwait 2000\nkey space\ndump d2.raw\nwait 3\nwait 2500\ndump d3.raw 0\n"
      "idle\nkey space space\nidle\ndump d4.raw\nkey esc\nidle\ndump d5.raw\ntype y\nkey enter\n";
  expect_same(
      script,
      [](ProgramState& state, HeadlessPlatform& platform, std::vector<std::uint64_t>& trace) {
        trace.push_back(platform.now());
        start_program(state);
      },
      6);
}

// The waits the activities use: counted pauses after a wrong answer, a jet flight of animation
// steps, background and foreground tunes, a full note queue, with keys and clock commands
// falling inside them; the game notes the time, the clock and the keys after every wait.
TEST_F(JumpsAgainstTicksTest, PausesFramesAndTunesReturnAtTheSameTicks) {
  const std::string script =
      "wait 5\nkey a\nclock 10:00:00.00\nwait 400\nkey b\ndump d0.raw\n"
      "freeze on\nwait 1001\nfreeze off\nkey c\nwait 2\nkey d\n"
      "wait 3000\ndump d1.raw\nidle\nkey e\nwait 10\nidle\n";
  expect_same(
      script,
      [](ProgramState& state, HeadlessPlatform& platform, std::vector<std::uint64_t>& trace) {
        Machine& machine = state.machine;
        auto note = [&] {
          trace.push_back(platform.now());
          trace.push_back(platform.hundredths_since_midnight());
          trace.push_back(machine.keyboard.buffer.size());
          trace.push_back(machine.player.elements_waiting());
        };
        run_tune_script(machine, "MB T200 L16 O3 CDEFGABAGFEDC P8 >C<C>C<C");
        note();
        platform.pause(291);
        note();
        for (int step = 0; step < 118; ++step) {
          platform.wait_for_frame();
          if (step % 10 == 0) note();
        }
        // Forty notes: more than the queue holds, so the game waits on a full queue.
        std::string forty = "MF T255 L64 O4 ";
        for (int n = 0; n < 20; ++n) forty += "CD";
        run_tune_script(machine, forty);
        note();
        run_tune_script(machine, "MF T120 L4 O2 C P4 E L2 G");
        note();
        platform.pause(3);
        note();
        for (int n = 0; n < 2; ++n) {
          while (machine.keyboard.buffer.pop()) {
          }
          platform.wait_for_key();
          note();
        }
        platform.pause(1);
        note();
        platform.wait_for_key();
        note();
        platform.wait_for_key();
        note();
        platform.wait_for_key();  // the script has ended
        note();
      },
      2);
}

// The streamed file: samples in pieces, sizes filled in on closing, and a piece that would take
// it past the format's limit refused before anything of it is written.
TEST(HeadlessHardeningTest, AStreamedWavFileGetsItsSizesAndKeepsToTheLimit) {
  HeadlessRun run("hardening-wav");
  const std::string path = (run.folder() / "piece.wav").string();
  const std::vector<std::int16_t> first = {1, -2, 3}, second = {32767, -32768};
  WavWriter wav;
  ASSERT_TRUE(wav.open(path));
  EXPECT_TRUE(wav.write(first.data(), first.size()));
  EXPECT_FALSE(wav.write(second.data(), WavWriter::MAX_SAMPLES - 2));
  EXPECT_TRUE(wav.write(second.data(), second.size()));
  EXPECT_TRUE(wav.close());
  std::vector<std::int16_t> samples;
  std::uint32_t rate = 0;
  ASSERT_TRUE(read_wav(path, samples, rate));
  EXPECT_EQ(samples, (std::vector<std::int16_t>{1, -2, 3, 32767, -32768}));
  EXPECT_EQ(rate, 48000u);
  EXPECT_EQ(run.read("piece.wav").size(), 44u + 10u);
}

}  // namespace
}  // namespace toly
