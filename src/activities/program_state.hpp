// The program-wide variables: the services' state and the few values the screens share. Like
// every value of the game's logic they are single-precision reals.
#pragma once

#include "art/captions.hpp"
#include "media/machine.hpp"
#include "media/primitives.hpp"

namespace toly {

constexpr std::size_t BOX_IMAGE_STORAGE = 5084;
constexpr std::size_t JET_IMAGE_STORAGE = 1836;

struct ProgramState {
  Machine machine;
  CaptionControl captions;
  float selection = 0;
  float box_x = 0;
  float box_y = 0;
  BlockImage box_image;
  BlockImage jet_image;
  // The credit line under "by" on the title screen (at most 14 characters).
  const char* credit_line = "THE TOL'Y TEAM";
};

}  // namespace toly
