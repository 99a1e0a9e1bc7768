// A long soak: 100,000 random keys in bursts, wandering through the menu, every activity and
// the quit question. The game takes them all without a stop of its own and ends only when the
// soak's last keys answer the quit question.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

TEST(SoakTest, AHundredThousandRandomKeysEndOnlyThroughTheQuitQuestion) {
  HeadlessRun run("soak");
  const std::string make_script =
      "cd '" + run.folder().string() + "' && '" TOLY_SOAK_SCRIPT_BINARY "' 100000 7 >script.txt";
  ASSERT_EQ(std::system(make_script.c_str()), 0);
  const std::string play = "cd '" + run.folder().string() +
                           "' && '" TOLY_BINARY
                           "' --headless --script script.txt >stdout.txt 2>stderr.txt";
  const int raw = std::system(play.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << run.read("stderr.txt");
  EXPECT_EQ(run.read("stderr.txt"), "");
}

}  // namespace
}  // namespace toly
