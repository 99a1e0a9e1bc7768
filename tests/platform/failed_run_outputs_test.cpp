// A run that fails keeps every file it was to write as it was before, and leaves no temporary
// file; a file another user swaps in under a temporary name is never written or given the
// output's name; an output is never the script or another output, however it is reached.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/common/atomic_file.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessRun;
using testing::run_shell;

std::vector<std::string> temporaries_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".part")) names.push_back(name);
  }
  return names;
}

// The outputs of every run below, each with what an earlier good run left in it.
const std::map<std::string, std::string> EARLIER = {
    {"a.log", "old audio log\n"},
    {"s.log", "old speech log\n"},
    {"w.wav", "old recording"},
    {"p.png", "old picture"},
};
const std::string OUTPUTS = "--audio-log a.log --speech-log s.log --wav w.wav";

// Runs the game in `folder` with the outputs, and ends it with `signal_number` once it has made
// the shot into the named pipe pipe.png: the run is then surely under way, its recordings half
// made, and it waits at the next shot, into a pipe nobody opens. Returns the wait status.
int run_and_stop(const fs::path& folder, int signal_number) {
  const pid_t game = ::fork();
  if (game == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    if (!std::freopen("stderr.txt", "w", stderr)) ::_exit(121);
    ::execl(TOLY_BINARY, TOLY_BINARY, "--headless", "--audio-log", "a.log", "--speech-log", "s.log",
            "--wav", "w.wav", "--script", "script.txt", static_cast<char*>(nullptr));
    ::_exit(122);
  }
  const int pipe = ::open((folder / "pipe.png").c_str(), O_RDONLY | O_CLOEXEC);
  char buffer[4096];
  while (pipe >= 0 && ::read(pipe, buffer, sizeof buffer) > 0) {
  }
  if (pipe >= 0) ::close(pipe);
  ::kill(game, signal_number);
  int status = 0;
  ::waitpid(game, &status, 0);
  return status;
}

TEST(FailedRunTest, LeavesEveryEarlierOutputAsItWasAndNoTemporaryFile) {
  struct Case {
    const char* name;
    std::string script;
    int signal_number;  // 0: the run fails on its own, with status 2
  };
  const std::string stopped = "wait 3000\nshot p.png\nkey enter\nshot pipe.png\nshot hold.png\n";
  const std::vector<Case> cases = {
      {"a shot into a missing folder", "wait 3000\nkey enter\nshot p.png\nshot nowhere/p.png\n", 0},
      {"a dump into a missing folder", "wait 3000\nshot p.png\ndump nowhere/p.raw\nwait 3000\n", 0},
      {"an interrupt", stopped, SIGINT},
      {"a termination", stopped, SIGTERM},
      {"a hang-up", stopped, SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun folder("failed-run");
    for (const auto& [name, text] : EARLIER) folder.write(name, text);
    for (const char* pipe : {"pipe.png", "hold.png"}) {
      ASSERT_EQ(::mkfifo((folder.folder() / pipe).c_str(), 0600), 0);
    }
    if (c.signal_number == 0) {
      EXPECT_EQ(folder.run(c.script, OUTPUTS), 2);
      EXPECT_NE(folder.read("stderr.txt").find("cannot write \"nowhere/"), std::string::npos)
          << folder.read("stderr.txt");
    } else {
      folder.write("script.txt", c.script);
      const int status = run_and_stop(folder.folder(), c.signal_number);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number)
          << status << " " << folder.read("stderr.txt");
    }
    for (const auto& [name, text] : EARLIER) EXPECT_EQ(folder.read(name), text) << name;
    EXPECT_EQ(temporaries_in(folder.folder()), std::vector<std::string>{});
  }
}

TEST(FailedRunTest, AFullDiskLeavesEveryEarlierOutputAsItWas) {
  HeadlessRun folder("full-disk");
  const fs::path disk = folder.folder() / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "no small disk to fill: mounting a tmpfs needs root (" << std::strerror(errno)
                 << ")";
  }
  for (const auto& [name, text] : EARLIER) folder.write("disk/" + name, text);
  // Thirty seconds of sound: 2.9 MB, more than the disk holds.
  folder.write("script.txt", "wait 3000\nshot disk/p.png\nkey enter\nwait 30000\n");
  const int status =
      run_shell(folder.folder(),
                "$TOLY --headless --audio-log disk/a.log --speech-log disk/s.log --wav "
                "disk/w.wav --script script.txt 2>stderr.txt");
  const std::string error = folder.read("stderr.txt");
  std::map<std::string, std::string> after;
  for (const auto& [name, text] : EARLIER) after[name] = folder.read("disk/" + name);
  const std::vector<std::string> left = temporaries_in(disk);
  ASSERT_EQ(::umount(disk.c_str()), 0);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(error, "toly: cannot write disk/w.wav\n");
  EXPECT_EQ(after, EARLIER);
  EXPECT_EQ(left, std::vector<std::string>{});
}

TEST(FailedRunTest, AnOutputThroughALinkOrADumpAddedDuringTheRunIsRefused) {
  struct Case {
    const char* name;
    std::string line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a link to another output",
       "ln -s new.wav l1; $TOLY --headless --script script.txt --wav l1 "
       "--speech-log new.wav 2>stderr.txt",
       "toly: --speech-log \"new.wav\" is the same file as --wav \"l1\"\n"},
      {"a chain of links",
       "ln -s l2 l1; ln -s sub/../new.wav l2; mkdir sub; $TOLY --headless "
       "--script script.txt --audio-log new.wav --wav l1 2>stderr.txt",
       "toly: --wav \"l1\" is the same file as --audio-log \"new.wav\"\n"},
      // The game waits at each shot into a pipe until the line opens it: the dump is added
      // after the start's check, while the run waits at the first, and read after the second.
      {"a dump added to the script",
       "$TOLY --headless --script script.txt 2>stderr.txt & exec 3<pipe.png; printf \"dump "
       "script.txt\\n\" >>script.txt; cat <&3 >/dev/null; exec 4<pipe2.png; cat <&4 >/dev/null; "
       "wait $!",
       "toly: script line 4: dump \"script.txt\" is the same file as --script \"script.txt\"\n"},
  };
  const std::string script = "wait 100\nshot pipe.png\nshot pipe2.png\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun folder("linked-output");
    folder.write("script.txt", script);
    ASSERT_EQ(::mkfifo((folder.folder() / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder.folder() / "pipe2.png").c_str(), 0600), 0);
    EXPECT_EQ(run_shell(folder.folder(), c.line), 2);
    EXPECT_EQ(folder.read("stderr.txt"), c.message);
    EXPECT_FALSE(fs::exists(folder.folder() / "new.wav"));
    EXPECT_TRUE(folder.read("script.txt").starts_with(script)) << folder.read("script.txt");
    EXPECT_EQ(temporaries_in(folder.folder()), std::vector<std::string>{});
  }
}

TEST(FailedRunTest, StaleTemporaryFilesOfAGoneRunAreRemovedAndNothingElse) {
  HeadlessRun folder("stale");
  // A process that has ended, and this one, which is alive.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  const std::string alive = std::to_string(::getpid());
  const std::vector<std::string> removed = {".a.log." + dead + "-17.part"};
  const std::vector<std::string> kept = {
      ".a.log." + alive + "-17.part",  // a run still going
      ".b.log." + dead + "-17.part",   // not an output of this run
      ".a.log.x-17.part",              // not of our pattern
      ".a.log." + dead + ".part",      //
      "a.log." + dead + "-17.part",    //
      ".a.log." + dead + "-17.part.keep",
  };
  for (const auto& name : removed) folder.write(name, "left by a kill\n");
  for (const auto& name : kept) folder.write(name, "someone's\n");
  ASSERT_EQ(folder.run("wait 100\n", "--audio-log a.log"), 3) << folder.read("stderr.txt");
  for (const auto& name : removed) EXPECT_FALSE(fs::exists(folder.folder() / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(folder.read(name), "someone's\n") << name;
}

TEST(AtomicFileTest, ALinkSwappedInForTheTemporaryFileIsNeitherWrittenNorGivenTheName) {
  testing::TestFolder folder("swap");
  const fs::path victim = folder.path() / "victim.txt";
  const fs::path target = folder.path() / "out.txt";
  std::ofstream(victim) << "the other user's file\n";
  std::ofstream(target) << "the earlier output\n";
  // What a second user in a shared folder would do between the file's making and its writing.
  AtomicFile::set_after_create([&victim](const std::string& temporary) {
    fs::remove(temporary);
    fs::create_symlink(victim, temporary);
  });
  AtomicFile file(target.string());
  AtomicFile::set_after_create({});
  ASSERT_NE(file.stream(), nullptr);
  std::fputs("the new output\n", file.stream());
  EXPECT_FALSE(file.commit());
  const auto text = [](const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text(victim), "the other user's file\n");
  EXPECT_EQ(text(target), "the earlier output\n");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(temporaries_in(folder.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace toly
