// The art sheet tool: one raw page and one PNG per item, in the layout reviews and other tests
// read, each page drawn exactly as the game draws that item.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/artwork_fixture.hpp"
#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "support/test_folder.hpp"

namespace toly::testing {
namespace {

// A file that cannot be opened gives an empty vector rather than an error, so a missing page shows
// up as a failed size check or comparison.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ArtSheetTest : public ArtworkTest {
 protected:
  // The tool makes the folder itself.
  ArtSheetTest() : folder(temporary.path() / "sheet") {}

  int run_tool(const std::filesystem::path& directory) {
    // The quotes keep a path with spaces as one shell argument; the redirect keeps the tool's
    // error messages out of the test output.
    const std::string command =
        std::string("'") + TOLY_ART_SHEET_BINARY + "' '" + directory.string() + "' 2>/dev/null";
    // This is a wait status, not the exit code: 0 means success either way, but an exit code of 2
    // arrives as 512 on Linux and needs WEXITSTATUS.
    return std::system(command.c_str());
  }
  std::vector<std::uint8_t> current_page() const {
    return {screen.written().begin(), screen.written().end()};
  }

  // Must stay declared before `folder`, whose initialiser reads its path; members are initialised
  // in declaration order.
  TestFolder temporary{"art-sheet"};
  std::filesystem::path folder;
};

TEST_F(ArtSheetTest, WritesEveryItemAsARawPageAndAPng) {
  ASSERT_EQ(run_tool(folder), 0);
  std::vector<std::string> names = {"question", "strip-letter", "strip-medium", "strip-wide"};
  for (const char* kind : {"capital-", "small-", "picture-"}) {
    for (int letter = 1; letter <= 26; ++letter) {
      // Numbers are padded to two digits, so letter 7 gives "capital-07".
      names.push_back(kind + std::string(letter < 10 ? "0" : "") + std::to_string(letter));
    }
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // One byte per pixel: 320 * 200 = 64000.
    EXPECT_EQ(std::filesystem::file_size(folder / (name + ".raw")), 64000U);
    const std::vector<std::uint8_t> png = read_file(folder / (name + ".png"));
    ASSERT_GE(png.size(), 8U);
    // A PNG signature is byte 0x89 followed by "PNG", so the first letter sits at index 1.
    EXPECT_EQ(png[1], 'P');
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "sheet.png"));

  // The pages hold what the game draws: a capital on its strip, a captionless picture, a strip.
  clear();
  run_draw_script(screen, "BM160,100");
  draw_letter_strip(screen);
  // Sets the pen again so that the glyph starts from the same reference point as the strip,
  // wherever the strip left it.
  run_draw_script(screen, "BM160,100");
  draw_capital_glyph(screen, 7);
  EXPECT_EQ(read_file(folder / "capital-07.raw"), current_page());
  clear();
  run_draw_script(screen, "BM160,100");
  draw_letter_strip(screen);
  run_draw_script(screen, "BM160,100");
  draw_small_glyph(screen, 20);
  EXPECT_EQ(read_file(folder / "small-20.raw"), current_page());
  clear();
  // Pictures start from the top-left corner of their 100 x 100 square, which at (110, 50) is
  // centred on the screen.
  run_draw_script(screen, "BM110,50");
  draw_picture(screen, CaptionControl{1, 1, 1}, 11);
  EXPECT_EQ(read_file(folder / "picture-11.raw"), current_page());
  clear();
  run_draw_script(screen, "BM110,50");
  draw_question_mark(screen);
  EXPECT_EQ(read_file(folder / "question.raw"), current_page());
  clear();
  run_draw_script(screen, "BM160,100");
  draw_wide_strip(screen);
  EXPECT_EQ(read_file(folder / "strip-wide.raw"), current_page());
}

TEST_F(ArtSheetTest, AFolderThatCannotBeWrittenEndsWithStatusTwo) {
  std::filesystem::create_directories(folder);
  // A path below a regular file cannot be created even by root, which a permission-based setup
  // would not guarantee.
  std::ofstream(folder / "plain-file") << "not a folder";
  const int status = run_tool(folder / "plain-file" / "sheet");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace toly::testing
