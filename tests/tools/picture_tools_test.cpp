// The two picture tools of the package: toly-icon, which draws the game's icon from its apple,
// and toly-scale-png, which enlarges screenshots into crisp blocks of pixels.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "art/captions.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/screen.hpp"
#include "platform/common/png_writer.hpp"
#include "support/png_file.hpp"
#include "support/test_folder.hpp"

namespace toly {
namespace {

// These tests run the built tools as child processes in a folder of their own, then decode the
// files left there and compare pixels as packed 32-bit RGBA numbers. The expected icon colours
// come from drawing the apple in this process with the game's own screen code, the expected
// enlarged pixels from the small source array. A picture that cannot be read comes back as 0 x 0,
// so each test asserts a size before it asks for pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top to bottom
  // Red goes in the top byte and alpha in the lowest, so `pixel & 255` is the alpha and an opaque
  // 85, 85, 85 becomes 0x555555FF. The position is not checked against the size.
  std::uint32_t at(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
  }
};

Picture read_png(const std::filesystem::path& path) {
  testing::PngPixels png = testing::read_png_pixels(path, PNG_FORMAT_RGBA);
  return {png.width, png.height, std::move(png.bytes)};
}

class PictureToolTest : public ::testing::Test {
 protected:
  PictureToolTest() : folder_(temporary_.path()) {}

  // Returns the exit status, or -1 when the command did not exit normally, which no real status
  // can equal. The tool's error output is dropped, so expected refusals do not clutter the test
  // log.
  static int run(const std::string& command) {
    const int raw = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // Must stay declared before folder_, which refers to the path inside it: members are initialised
  // in the order of declaration.
  testing::TestFolder temporary_{"picture-tools"};
  const std::filesystem::path& folder_;
};

// A path in single quotes for the shell, and a blank after it.
std::string quoted(const std::filesystem::path& path) {
  // The blank at the end lets quoted paths and further arguments be joined with a plain +.
  std::string text(1, '\'');
  text += path.string();
  text += "' ";
  return text;
}

// The display colours of the apple as the game draws it, opaque (alpha 255).
std::map<std::uint32_t, int> apple_colours() {
  Screen screen;
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 0, 0);
  set_colour(screen, 15);
  clear_screen(screen);
  run_draw_script(screen, "BM110,50");
  draw_picture(screen, CaptionControl{1, 1, 1}, 1);
  std::map<std::uint32_t, int> colours;
  for (const std::uint8_t colour : screen.written()) {
    // Colour 0 counts as the ground, which the icon shows as transparent.
    if (colour == 0) continue;
    const Rgb shown = display_colour(screen.palette[colour]);
    // Packed in the same order as Picture::at, so an icon pixel can be looked up here directly.
    // Colour numbers that display alike share one count.
    ++colours[(std::uint32_t{shown.red} << 24) | (std::uint32_t{shown.green} << 16) |
              (std::uint32_t{shown.blue} << 8) | 255];
  }
  return colours;
}

TEST_F(PictureToolTest, TheIconIsTheAppleCentredOnATransparentGroundAtEverySize) {
  ASSERT_EQ(run("'" TOLY_ICON_BINARY "' '" + folder_.string() + "'"), 0);
  const std::map<std::uint32_t, int> apple = apple_colours();
  // The search for the commonest colour below needs at least one entry.
  ASSERT_FALSE(apple.empty());
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const Picture icon = read_png(folder_ / (std::to_string(size) + ".png"));
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    // The bounds start inside out, so the first visible pixel sets all four.
    int left = size, right = -1, top = size, bottom = -1;
    std::map<std::uint32_t, int> seen;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const std::uint32_t pixel = icon.at(x, y);
        if ((pixel & 255) == 0) continue;
        // Only the apple's own colours, fully opaque: nothing blended.
        ASSERT_TRUE(apple.count(pixel)) << std::hex << pixel << " at " << x << "," << y;
        ++seen[pixel];
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // The apple stands in the middle with a border free all round, and fills its square's height.
    EXPECT_GE(left, 1);
    EXPECT_GE(top, 1);
    // At size 16 the last column is 15, so the apple may reach 14 at most.
    EXPECT_LE(right, size - 2);
    EXPECT_LE(bottom, size - 2);
    // Compares the free rows above and below; a difference of one is allowed because an odd number
    // of free rows cannot be split evenly.
    EXPECT_LE(std::abs(top - (size - 1 - bottom)), 1);
    EXPECT_GE(bottom - top + 1, size * 3 / 4);
    // Its red is what most of it shows, as in the game.
    const auto most = [](const std::map<std::uint32_t, int>& counts) {
      return std::max_element(counts.begin(), counts.end(),
                              [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
    };
    // Only the commonest colour is compared, not its count, since the icon's sizes differ from the
    // game's drawing.
    EXPECT_EQ(most(seen), most(apple));
  }
}

TEST_F(PictureToolTest, TheXpmIconShowsTheSamePixelsAsThe32PixelPng) {
  ASSERT_EQ(run("'" TOLY_ICON_BINARY "' '" + folder_.string() + "'"), 0);
  const Picture png = read_png(folder_ / "32.png");
  ASSERT_EQ(png.width, 32);
  std::ifstream in(folder_ / "toly.xpm");
  std::vector<std::string> strings;  // the quoted strings of the XPM, in order
  for (std::string line; std::getline(in, line);) {
    const auto open = line.find('"');
    if (open == std::string::npos) continue;
    // Keeps what stands between the first and last quote of the line, dropping the comma or brace
    // after it.
    strings.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
  }
  ASSERT_FALSE(strings.empty());
  std::istringstream header(strings[0]);
  int width = 0, height = 0, colours = 0, characters = 0;
  header >> width >> height >> colours >> characters;
  ASSERT_EQ(width, 32);
  ASSERT_EQ(height, 32);
  ASSERT_EQ(characters, 1);
  // One header, one string per colour and one per row; the indexing below relies on this sum.
  ASSERT_EQ(strings.size(), static_cast<std::size_t>(1 + colours + height));
  std::map<char, std::uint32_t> keys;  // RGBA, 0 for None
  for (int n = 1; n <= colours; ++n) {
    const std::string& entry = strings[static_cast<std::size_t>(n)];
    // The value is the last word of the entry. Taking the key by position and the value from the
    // end works even when the key character is itself a blank.
    const std::string value = entry.substr(entry.rfind(' ') + 1);
    // Drops the leading # and makes room for an opaque alpha: #555555 becomes 0x555555FF, the form
    // Picture::at gives.
    keys[entry[0]] =
        value == "None"
            ? 0
            : (static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16)) << 8) | 255;
  }
  for (int y = 0; y < height; ++y) {
    const std::string& row = strings[static_cast<std::size_t>(1 + colours + y)];
    ASSERT_EQ(row.size(), 32u);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = png.at(x, y);
      // A transparent PNG pixel counts as 0 whatever colour bytes it carries, to match None. A
      // character without a colour entry makes at() throw, which fails the test.
      ASSERT_EQ(keys.at(row[static_cast<std::size_t>(x)]), (pixel & 255) == 0 ? 0 : pixel)
          << x << "," << y;
    }
  }
}

TEST_F(PictureToolTest, ScalingMakesEveryPixelABlockOfTheGivenWidthAndHeight) {
  // 3 x 2 pixels of different colours.
  const std::vector<std::uint8_t> small = {255, 0,   0,   0,  255, 0,  0,  0,  255,
                                           255, 255, 255, 10, 20,  30, 85, 85, 85};
  ASSERT_TRUE(write_rgb_png((folder_ / "small.png").string(), 3, 2, small));
  // The two factors differ, so swapping width and height would show: 3 x 2 pixels become 15 x 12.
  ASSERT_EQ(run("'" TOLY_SCALE_PNG_BINARY "' '" + (folder_ / "small.png").string() + "' '" +
                (folder_ / "big.png").string() + "' 5 6"),
            0);
  const Picture big = read_png(folder_ / "big.png");
  ASSERT_EQ(big.width, 15);
  ASSERT_EQ(big.height, 12);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) {
      // Integer division leads each enlarged pixel back to its source: (14, 11) comes from column
      // 2, row 1, which is pixel 5 and starts at byte 15.
      const std::uint8_t* from = &small[(static_cast<std::size_t>(y / 6) * 3 + x / 5) * 3];
      const std::uint32_t expected = (std::uint32_t{from[0]} << 24) |
                                     (std::uint32_t{from[1]} << 16) |
                                     (std::uint32_t{from[2]} << 8) | 255;
      ASSERT_EQ(big.at(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(PictureToolTest, ScalingRefusesBadFactorsAndUnreadablePictures) {
  ASSERT_TRUE(write_rgb_png((folder_ / "small.png").string(), 1, 1, {1, 2, 3}));
  const std::string in = quoted(folder_ / "small.png");
  const std::string out = quoted(folder_ / "out.png");
  const std::string missing = quoted(folder_ / "missing.png");
  // In order: a zero factor, a height of 17, a factor with a letter after it, a missing factor, no
  // arguments at all, and an input file that does not exist.
  for (const std::string& arguments : {in + out + "0 1", in + out + "1 17", in + out + "2x 2",
                                       in + out + "2", std::string(), missing + out + "2 2"}) {
    EXPECT_EQ(run("'" TOLY_SCALE_PNG_BINARY "' " + arguments), 2) << arguments;
  }
  // One check after the loop covers every case, since all those that name an output name this one.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out.png"));
}

}  // namespace
}  // namespace toly
