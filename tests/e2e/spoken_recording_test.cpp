// The voice in a headless recording (--speak with --wav): each word is made at the tick the speech
// log gives for it and mixed over the tunes, the recording is the same at every run of the same
// script, and it holds nothing of the voice before the first word.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "media/tone_synth.hpp"
#include "support/headless_run.hpp"
#include "support/wav_file.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

// The menu's first word, four Space keys to KEY CHASE, its round and its right key under the
// reward tune, and the quit question. The frozen clock makes the letter K.
constexpr const char* SCRIPT =
    "clock 09:30:00.00\nfreeze on\nidle\nkey enter\nidle\nkey enter\nidle\nwait 2000\n"
    "key space space space space enter\nidle\nwait 2000\ntype k\nidle\nwait 3000\nkey esc\nidle\n"
    "wait 2000\nkey esc\nidle\ntype y\nkey enter\n";

std::vector<std::int16_t> samples_of(const HeadlessRun& run, const std::string& file) {
  std::vector<std::int16_t> samples;
  std::uint32_t rate = 0;
  EXPECT_TRUE(read_wav((run.folder() / file).string(), samples, rate)) << file;
  return samples;
}

std::vector<std::uint64_t> logged_ticks(const std::string& log) {
  std::vector<std::uint64_t> ticks;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) ticks.push_back(std::stoull(line));
  return ticks;
}

TEST(SpokenRecording, EachWordSoundsFromItsLoggedTickTheSameAtEveryRun) {
  HeadlessRun silent("spoken-silent");
  ASSERT_EQ(silent.run(SCRIPT, "--wav game.wav --speech-log said.txt"), 0)
      << silent.read("stderr.txt");
  HeadlessRun spoken("spoken");
  ASSERT_EQ(spoken.run(SCRIPT, "--wav game.wav --speech-log said.txt --speak"), 0)
      << spoken.read("stderr.txt");
  HeadlessRun again("spoken-again");
  ASSERT_EQ(again.run(SCRIPT, "--wav game.wav --speak"), 0) << again.read("stderr.txt");

  EXPECT_EQ(spoken.read("said.txt"), silent.read("said.txt"));
  EXPECT_EQ(spoken.bytes("game.wav"), again.bytes("game.wav"));
  EXPECT_EQ(spoken.read("stderr.txt"), "");
  EXPECT_NE(spoken.read("said.txt").find(" Yes! Kay.\n"), std::string::npos)
      << spoken.read("said.txt");

  const std::vector<std::int16_t> tunes = samples_of(silent, "game.wav");
  const std::vector<std::int16_t> both = samples_of(spoken, "game.wav");
  ASSERT_EQ(both.size(), tunes.size());
  const std::vector<std::uint64_t> ticks = logged_ticks(spoken.read("said.txt"));
  ASSERT_GE(ticks.size(), 4u);
  // Up to the first word, the tunes alone.
  const std::size_t first = first_sample_of_tick(ticks.front());
  for (std::size_t i = 0; i < first; ++i) ASSERT_EQ(both[i], tunes[i]) << "sample " << i;
  // Every word not cut at once by the next sounds in the quarter second after its tick.
  for (std::size_t w = 0; w < ticks.size(); ++w) {
    if (w + 1 < ticks.size() && ticks[w + 1] == ticks[w]) continue;
    const std::size_t start = first_sample_of_tick(ticks[w]);
    if (start + SAMPLE_RATE / 4 > both.size()) continue;  // the game ended as it was asked for
    double sum = 0;
    for (std::size_t i = start; i < start + SAMPLE_RATE / 4; ++i) {
      const double voice = static_cast<double>(both[i]) - tunes[i];
      sum += voice * voice;
    }
    EXPECT_GT(std::sqrt(sum / (SAMPLE_RATE / 4)), 300) << "the word at tick " << ticks[w];
  }
}

// Where this machine's loader finds flite's first library, or nothing when it has none.
std::string flite_file() {
  void* handle = dlopen("libflite.so.1", RTLD_LAZY | RTLD_LOCAL);
  link_map* map = nullptr;
  if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return "";
  return std::filesystem::canonical(map->l_name).string();
}

TEST(SpokenRecording, WithoutTheVoicesLibrariesTheRunSaysSoOnceAndRecordsTheTunesAlone) {
  // A machine without flite, as the game meets it: in a mount namespace of its own, an empty file
  // lies over flite's library.
  const std::string flite = flite_file();
  if (flite.empty()) GTEST_SKIP() << "flite is not installed";
  if (std::system("unshare --user --map-root-user --mount true 2>/dev/null") != 0) {
    GTEST_SKIP() << "no mount namespace can be made here";
  }
  HeadlessRun silent("unspoken-silent");
  ASSERT_EQ(silent.run(SCRIPT, "--wav game.wav"), 0) << silent.read("stderr.txt");
  HeadlessRun spoken("unspoken");
  const int raw = std::system(
      ("cd '" + spoken.folder().string() + "' && printf '%s' '" + SCRIPT +
       "' >script.txt && : >missing.so && unshare --user --map-root-user --mount sh -c \"mount "
       "--bind missing.so '" +
       flite +
       "' && exec '" TOLY_BINARY
       "' --headless --script script.txt --wav game.wav --speak\" >stdout.txt 2>stderr.txt")
          .c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << spoken.read("stderr.txt");
  const std::string said = spoken.read("stderr.txt");
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("toly: no voice (", 0), 0u) << said;
  EXPECT_NE(said.find("libflite.so.1"), std::string::npos) << said;
  EXPECT_EQ(spoken.bytes("game.wav"), silent.bytes("game.wav"));
}

}  // namespace
}  // namespace toly
