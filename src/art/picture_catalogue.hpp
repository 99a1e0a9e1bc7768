// The object pictures, one for every letter: an apple for A up to a zebra for Z, each with the
// caption that names it. `draw_picture` draws one at the Pen, the top-left corner of the picture's
// 100 x 100 square, and then writes its caption unless captions are hidden.
#pragma once

#include <array>
#include <string_view>

#include "art/art_step.hpp"
#include "art/captions.hpp"
#include "art/pictures_c_to_n.hpp"
#include "art/pictures_given.hpp"
#include "art/pictures_o_to_z.hpp"
#include "media/screen.hpp"

namespace toly {

struct PictureRecipe {
  std::string_view caption;
  Recipe steps;
};

// Indexed by LetterNumber - 1. The captions are written on the screen exactly as they stand here.
// clang-format off
inline constexpr std::array<PictureRecipe, 26> PICTURE_CATALOGUE = {{
    {"Apple", APPLE_RECIPE},
    {"BALL", BALL_RECIPE},
    {"CAT", CAT_RECIPE},
    {"DUCK", DUCK_RECIPE},
    {"ELEPHANT", ELEPHANT_RECIPE},
    {"Fish", FISH_RECIPE},
    {"GLOBE", GLOBE_RECIPE},
    {"Hat", HAT_RECIPE},
    {"Ice Cream", ICE_CREAM_RECIPE},
    {"JET", JET_RECIPE},
    {"Key", KEY_RECIPE},
    {"Lock", LOCK_RECIPE},
    {"Mop", MOP_RECIPE},
    {"NAIL", NAIL_RECIPE},
    {"OCTOPUS", OCTOPUS_RECIPE},
    {"PENCIL", PENCIL_RECIPE},
    {" QUEEN", QUEEN_RECIPE},  // the leading blank is part of the caption
    {"Ring", RING_RECIPE},
    {"Shoe", SHOE_RECIPE},
    {"Turtle", TURTLE_RECIPE},
    {"Umbrella", UMBRELLA_RECIPE},
    {"Vine", VINE_RECIPE},
    {"Wagon", WAGON_RECIPE},
    {"XYLOPHONE", XYLOPHONE_RECIPE},
    {"Yo-Yo", YO_YO_RECIPE},
    {"Zebra", ZEBRA_RECIPE},
}};
// clang-format on

// Draws the picture of `letter` relative to the Pen, then, unless `captions.hide_caption` is 1,
// writes its caption at the caption row and column and ends the line. A letter that is not a
// whole number from 1 to 26 draws nothing and writes nothing.
void draw_picture(Screen& screen, const CaptionControl& captions, double letter);
// The same with `caption` written in place of the catalogue's own (a language's caption).
void draw_picture(Screen& screen, const CaptionControl& captions, double letter,
                  std::string_view caption);

}  // namespace toly
