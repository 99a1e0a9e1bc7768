// Bright letters through the headless driver: the pictures it takes of the intro, the menu, a KEY
// CHASE round, a letter match puzzle, its praise and the quit question are measured pixel by
// pixel against black, while the pages it dumps stay those of the game without the setting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "media/font.hpp"
#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"
#include "support/png_file.hpp"

namespace toly {
namespace {

using namespace toly::testing;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
  const std::uint8_t* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
  bool black(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  }
};

Picture read_png(const std::filesystem::path& path) {
  testing::PngPixels png = testing::read_png_pixels(path, PNG_FORMAT_RGB);
  return {png.width, png.height, std::move(png.bytes)};
}

// Contrast against black by the relative luminance of sRGB colours.
double contrast_against_black(const std::uint8_t* rgb) {
  auto linear = [](std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance =
      0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
  return (luminance + 0.05) / 0.05;
}

bool is_letter_or_digit(int character) {
  return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
         (character >= 'a' && character <= 'z');
}

struct Measure {
  double lowest_lit = 100;   // of every pixel that is not black
  double lowest_text = 100;  // of the ink of every text cell
  int text_cells = 0;
};

// Finds the text on a picture by its pixels: an 8 x 8 cell of black paper and one ink whose
// pattern is a letter or a digit of the font. Shapes of drawings never match one of those whole.
Measure measure(const Picture& picture) {
  Measure result;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!picture.black(x, y)) {
        result.lowest_lit = std::min(result.lowest_lit, contrast_against_black(picture.at(x, y)));
      }
    }
  }
  for (int row = 0; row * 8 < picture.height; ++row) {
    for (int column = 0; column * 8 < picture.width; ++column) {
      const std::uint8_t* ink = nullptr;
      bool one_ink = true;
      std::array<std::uint8_t, 8> bits{};
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          if (picture.black(column * 8 + x, row * 8 + y)) continue;
          const std::uint8_t* p = picture.at(column * 8 + x, row * 8 + y);
          if (!ink) ink = p;
          one_ink = one_ink && std::equal(p, p + 3, ink);
          bits[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80u >> x);
        }
      }
      if (!ink || !one_ink) continue;
      for (int character = 0; character < 256; ++character) {
        if (is_letter_or_digit(character) &&
            CP437_FONT[static_cast<std::size_t>(character)] == bits) {
          ++result.text_cells;
          result.lowest_text = std::min(result.lowest_text, contrast_against_black(ink));
          break;
        }
      }
    }
  }
  return result;
}

std::string spaces(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "key space\n";
  return keys;
}

struct Shot {
  std::string name;
  int least_text_cells;  // the letters and digits the screen shows, at least
};

TEST(BrightLettersTest, GlyphsReachThreeToOneAndTextsFourAndAHalfWhileTheDumpsStayTheSame) {
  RandomLetters random;
  const int chase = random.chase_letter();
  random.chase_letter();  // the round after the right key
  const RandomLetters::Puzzle puzzle = random.letter_match_puzzle();
  const std::vector<Shot> shots = {
      {"banner", 40}, {"instructions", 200}, {"menu", 60},   {"chase", 10}, {"retry", 14},
      {"right", 10},  {"puzzle", 20},        {"praise", 10}, {"quit", 20},
  };
  auto take = [](const std::string& name) {
    return "shot " + name + ".png\ndump " + name + ".raw\n";
  };
  const std::string script =
      std::string(FROZEN_CLOCK) + "idle\n" + take("banner") + "key enter\nidle\n" +
      take("instructions") + "key enter\nidle\n" + take("menu") + spaces(spaces_to(2)) +
      "key enter\nidle\n" + take("chase") + "key " + capital(chase % 26 + 1) + "\n" +
      wait_ticks(100) + take("retry") + "idle\nwait 500\nkey " + capital(chase) + "\n" +
      wait_ticks(JET_LANDED_TICKS) + take("right") + "idle\nkey esc\nidle\n" +
      spaces(spaces_to(3)) + "key enter\nidle\n" + take("puzzle") + spaces(puzzle.target_box - 1) +
      "key enter\n" + wait_ticks(JET_LANDED_TICKS) + take("praise") + "idle\nkey esc\nidle\n" +
      "key esc\nidle\n" + take("quit");

  HeadlessRun plain("plain");
  ASSERT_EQ(plain.run(script), 3) << plain.read("stderr.txt");
  HeadlessRun bright("bright");
  ASSERT_EQ(bright.run(script, "--bright"), 3) << bright.read("stderr.txt");

  // The script reached the screens it names.
  expect_page(bright, "chase.raw", expected_key_chase(chase, ChaseScreen::ASKING));
  expect_page(bright, "retry.raw", expected_key_chase(chase, ChaseScreen::TRY_AGAIN));
  expect_page(bright, "right.raw", expected_key_chase(chase, ChaseScreen::RIGHT));
  expect_page(bright, "puzzle.raw", expected_letter_match(3, puzzle, 1, 14));
  expect_page(bright, "praise.raw", expected_letter_match_praise(puzzle.target()));

  double plain_lowest_lit = 100;
  double plain_lowest_text = 100;
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    EXPECT_EQ(bright.read(shot.name + ".raw"), plain.read(shot.name + ".raw"));
    const Picture picture = read_png(bright.folder() / (shot.name + ".png"));
    ASSERT_GT(picture.width, 0);
    const Measure seen = measure(picture);
    EXPECT_GE(seen.text_cells, shot.least_text_cells);
    EXPECT_GE(seen.lowest_lit, 3.0);
    EXPECT_GE(seen.lowest_text, 4.5);
    const Measure before = measure(read_png(plain.folder() / (shot.name + ".png")));
    EXPECT_EQ(before.text_cells, seen.text_cells);
    std::printf(
        "%-13s %3d text cells; lowest contrast of a lit pixel %5.2f (without %5.2f), "
        "of a text %5.2f (without %5.2f)\n",
        shot.name.c_str(), seen.text_cells, seen.lowest_lit, before.lowest_lit, seen.lowest_text,
        before.lowest_text);
    plain_lowest_lit = std::min(plain_lowest_lit, before.lowest_lit);
    plain_lowest_text = std::min(plain_lowest_text, before.lowest_text);
  }
  // Without the setting the same measures fail: the blue glyphs and the red texts.
  EXPECT_LT(plain_lowest_lit, 2.0);
  EXPECT_LT(plain_lowest_text, 3.0);
}

}  // namespace
}  // namespace toly
