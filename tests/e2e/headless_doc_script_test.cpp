// The example key script of the headless driver's page (docs/headless.md) runs as it stands
// there, comments and all.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/headless_run.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

// The first indented block after the page's heading, without its indent.
std::string headless_doc_example_script() {
  std::ifstream in(TOLY_HEADLESS_DOC);
  std::string line;
  while (std::getline(in, line) && line != "# The headless driver") {
  }
  std::string script;
  bool in_block = false;
  while (std::getline(in, line)) {
    const bool indented = line.rfind("    ", 0) == 0;
    if (indented) {
      script += line.substr(4) + "\n";
      in_block = true;
    } else if (in_block && !line.empty()) {
      break;
    }
  }
  return script;
}

TEST(HeadlessDocScriptTest, TheExampleRunsAsWrittenAndDoesWhatItsCommandsSay) {
  const std::string example = headless_doc_example_script();
  ASSERT_NE(example.find("idle"), std::string::npos) << "no example found in docs/headless.md";
  ASSERT_NE(example.find('#'), std::string::npos) << "the example has lost its comments";

  HeadlessRun documented("doc-example");
  EXPECT_EQ(documented.run(example), 3) << documented.read("stderr.txt");
  EXPECT_EQ(documented.read("stderr.txt"),
            "toly: the key script ended while the game was waiting for a key\n");
  EXPECT_EQ(documented.read("banner.raw").size(), 4000u);
  EXPECT_EQ(documented.read("notice.raw").size(), 64000u);
  EXPECT_EQ(documented.read("title.png").substr(1, 3), "PNG");

  // The same commands with no comment give the same pictures.
  HeadlessRun plain("doc-plain");
  EXPECT_EQ(plain.run("idle\ndump banner.raw\nkey enter\ntype  y\nwait 1500\ndump notice.raw 0\n"
                      "shot title.png\nclock 09:30:00.00\n"),
            3);
  for (const char* file : {"banner.raw", "notice.raw", "title.png"}) {
    EXPECT_EQ(documented.read(file), plain.read(file)) << file;
  }
}

}  // namespace
}  // namespace toly
