// The program-wide variables: the services' state and the few values the screens share. Like
// every value of the game's logic they are single-precision reals.
#pragma once

#include <array>

#include "art/captions.hpp"
#include "media/machine.hpp"
#include "media/primitives.hpp"

namespace toly {

// The room the game reserves for its two block images, in bytes: get_block refuses an image
// larger than its storage. The numbers are the game's own reservations, larger than what it
// stores: the box cursors (the menu's 101 x 21, the letter match game's up to 80 x 115) take at
// most 4604 bytes of the box's 5084 in the stored planar layout, the jet (81 x 33) 1456 of 1836.
constexpr std::size_t BOX_IMAGE_STORAGE = 5084;
constexpr std::size_t JET_IMAGE_STORAGE = 1836;
static_assert(block_image_bytes(101, 21) <= BOX_IMAGE_STORAGE &&
              block_image_bytes(80, 115) <= BOX_IMAGE_STORAGE);
static_assert(block_image_bytes(81, 33) <= JET_IMAGE_STORAGE);

// How the last letter is said: "zee", or "zed" for the families who say so.
enum class LetterZ { ZEE, ZED };

struct ProgramState {
  Machine machine;
  CaptionControl captions;
  float selection = 0;
  float box_x = 0;
  float box_y = 0;
  BlockImage box_image;
  BlockImage jet_image;
  // KEY CHASE: the letter asked for in this round.
  float chase_letter = 0;
  // The letter match game: right answers since it was entered, the three answer boxes' letters
  // (left to right), the letter to be found and the one under the cursor at Enter.
  float solved_count = 0;
  std::array<float, 3> choice_letters{};
  float target_letter = 0;
  float picked_letter = 0;
  // The missing letter: the first of the two letters shown, the one to be typed, the last key.
  float first_letter = 0;
  float missing_letter = 0;
  float key_number = 0;
  // Off: nothing is said aloud in this run (the command line's --no-speech).
  bool speech = true;
  LetterZ letter_z = LetterZ::ZEE;
  // Right answers praised aloud so far: it picks the praise's wording, in turn.
  std::size_t praise_count = 0;
  // The credit line under "by" on the title screen (at most 14 characters).
  const char* credit_line = "THE TOL'Y TEAM";
};

}  // namespace toly
