// What a headless run writes can never destroy what it reads: an output that is the script or
// another output is refused before anything is opened, closed standard streams do not turn into
// the script's number, and a finished recording is always one run's whole file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_run.hpp"
#include "support/wav_file.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;
using testing::run_shell;

const std::string SCRIPT = "key enter enter\nidle\n";

std::vector<std::string> files_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HeadlessOutputsTest, AnOutputThatIsTheScriptOrAnotherOutputIsRefused) {
  struct Case {
    const char* name;
    std::string script;   // in script.txt
    std::string options;  // before --script script.txt
    std::string message;  // a part of what standard error says
  };
  const std::vector<Case> cases = {
      {"wav over the script", SCRIPT, "--wav script.txt",
       "--wav \"script.txt\" is the same file as --script \"script.txt\""},
      {"audio log over the script", SCRIPT, "--audio-log ./script.txt", "same file as --script"},
      {"audio log through a link", SCRIPT, "--audio-log link.txt", "same file as --script"},
      {"wav on a hard link", SCRIPT, "--wav hard.txt", "same file as --script"},
      {"speech log over the script", SCRIPT, "--speech-log script.txt", "same file as --script"},
      {"speech log over the wav", SCRIPT, "--wav kept.txt --speech-log kept.txt",
       "--speech-log \"kept.txt\" is the same file as --wav"},
      {"wav and log one new file", SCRIPT, "--wav x --audio-log x",
       "--wav \"x\" is the same file as --audio-log \"x\""},
      {"wav and log one old file", SCRIPT, "--wav kept.txt --audio-log kept.txt",
       "same file as --audio-log"},
      {"wav and log, two names", SCRIPT, "--wav x --audio-log sub/../x", "same file"},
      {"the script's own dump", "idle\ndump script.txt\n", "",
       "script line 2: dump \"script.txt\" is the same file as --script"},
      {"the script's own shot", "idle\n\nshot ./script.txt 0\n", "", "script line 3: shot"},
      {"a dump over the wav", "idle\ndump tune.wav\n", "--wav tune.wav",
       "script line 2: dump \"tune.wav\" is the same file as --wav"},
      {"a shot over the log", "idle\nshot kept.txt\n", "--audio-log kept.txt", "same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run("outputs-apart");
    run.write("script.txt", c.script);
    run.write("kept.txt", "kept\n");
    std::filesystem::create_directory(run.folder() / "sub");
    std::filesystem::create_symlink("script.txt", run.folder() / "link.txt");
    std::filesystem::create_hard_link(run.folder() / "script.txt", run.folder() / "hard.txt");
    EXPECT_EQ(run.run_arguments("--headless " + c.options + " --script script.txt"), 2);
    EXPECT_NE(run.read("stderr.txt").find(c.message), std::string::npos) << run.read("stderr.txt");
    EXPECT_EQ(run.read("script.txt"), c.script);
    EXPECT_EQ(run.read("kept.txt"), "kept\n");
    EXPECT_EQ(files_in(run.folder()),
              (std::vector<std::string>{"hard.txt", "kept.txt", "link.txt", "script.txt",
                                        "stderr.txt", "stdout.txt", "sub"}));
  }
  // With no script too.
  HeadlessRun play("outputs-apart-play");
  EXPECT_EQ(play.run_arguments("--headless --wav x --audio-log x --play C"), 2);
  EXPECT_FALSE(std::filesystem::exists(play.folder() / "x"));
}

TEST(HeadlessOutputsTest, DevicesThatKeepNothingAndRepeatedPicturesAreAllowed) {
  HeadlessRun run("outputs-allowed");
  EXPECT_EQ(run.run("idle\ndump a.raw\nkey enter\nidle\ndump a.raw\nshot /dev/null\n",
                    "--audio-log /dev/null --wav /dev/null"),
            3)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("a.raw").size(), 4000u);
}

TEST(HeadlessOutputsTest, ClosedStandardStreamsDoNotBecomeTheScript) {
  HeadlessRun run("outputs-closed");
  run.write("script.txt", SCRIPT);
  for (const std::string closed : {">&-", "<&- >&- 2>&-", "<&-"}) {
    SCOPED_TRACE(closed);
    EXPECT_EQ(
        run_shell(run.folder(),
                  "\"$TOLY\" --headless --script script.txt --audio-log /dev/stdout " + closed),
        3);
    EXPECT_EQ(run.read("script.txt"), SCRIPT);
  }
  // Standard error closed: the message is lost, the status is not.
  EXPECT_EQ(
      run_shell(run.folder(), "\"$TOLY\" --headless --script script.txt --wav script.txt 2>&-"), 2);
  EXPECT_EQ(run.read("script.txt"), SCRIPT);
}

// Several runs writing one WAV and one log at once: what stays is one run's whole output, the
// same as that run alone writes, and no temporary file is left behind.
TEST(HeadlessOutputsTest, ConcurrentWritersLeaveOneRunsWholeFile) {
  HeadlessRun run("outputs-concurrent");
  const std::string high = "T200 L8 O4 CDEFGAB O5 C D E F G A B O6 C";
  const std::string low = "T180 L4 O2 C D E F G A B O3 C";
  ASSERT_EQ(
      run_shell(run.folder(),
                "\"$TOLY\" --headless --wav high.wav --audio-log high.log --play \"" + high + "\""),
      0);
  ASSERT_EQ(
      run_shell(run.folder(),
                "\"$TOLY\" --headless --wav low.wav --audio-log low.log --play \"" + low + "\""),
      0);
  ASSERT_NE(run.read("high.wav"), run.read("low.wav"));
  ASSERT_GT(run.read("high.wav").size(), 200000u);  // several writes of samples each
  std::string line;
  for (int n = 0; n < 4; ++n) {
    for (const std::string& tune : {high, low}) {
      line += "\"$TOLY\" --headless --wav one.wav --audio-log one.log --play \"" + tune + "\" & ";
    }
  }
  ASSERT_EQ(run_shell(run.folder(), line + "wait"), 0);
  const std::string wav = run.read("one.wav");
  const std::string log = run.read("one.log");
  EXPECT_TRUE(wav == run.read("high.wav") || wav == run.read("low.wav")) << wav.size();
  EXPECT_TRUE(log == run.read("high.log") || log == run.read("low.log")) << log;
  for (const std::string& name : files_in(run.folder())) {
    EXPECT_EQ(name.find(".part"), std::string::npos) << name;
  }
}

// Into a pipe the WAV stays a stream, with the sizes of unknown length; read back, it holds the
// same samples as the file with its sizes filled in.
TEST(HeadlessOutputsTest, AStreamedWavReadsBackLikeTheFinishedFile) {
  HeadlessRun run("outputs-stream");
  ASSERT_EQ(run_shell(run.folder(),
                      "\"$TOLY\" --headless --wav /dev/stdout --play \"L16 CEG\" | cat >pipe.wav"),
            0);
  ASSERT_EQ(run_shell(run.folder(), "\"$TOLY\" --headless --wav file.wav --play \"L16 CEG\""), 0);
  const std::string streamed = run.read("pipe.wav");
  ASSERT_GT(streamed.size(), 44u);
  EXPECT_EQ(streamed.substr(4, 4), std::string(4, '\xff'));
  EXPECT_EQ(streamed.substr(40, 4), std::string(4, '\xff'));
  std::vector<std::int16_t> from_pipe, from_file;
  std::uint32_t pipe_rate = 0, file_rate = 0;
  ASSERT_TRUE(read_wav((run.folder() / "pipe.wav").string(), from_pipe, pipe_rate));
  ASSERT_TRUE(read_wav((run.folder() / "file.wav").string(), from_file, file_rate));
  EXPECT_EQ(pipe_rate, 48000u);
  EXPECT_EQ(file_rate, 48000u);
  EXPECT_FALSE(from_pipe.empty());
  EXPECT_EQ(from_pipe, from_file);
}

}  // namespace
}  // namespace toly
