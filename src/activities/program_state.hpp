// The program-wide variables: the services' state, the few values the screens share (the menu's
// `selection`, the box cursor's place and image that the menu and the letter match game both use,
// the jet, the caption control) and the run's choices. Like every value of the game's logic they
// are single-precision reals. What one activity alone keeps is in its own state struct
// (activities.hpp).
#pragma once

#include <span>

#include "activities/journal.hpp"
#include "activities/language.hpp"
#include "activities/practice.hpp"
#include "activities/speech_table.hpp"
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

struct MenuRow;

struct ProgramState {
  Machine machine;
  CaptionControl captions;
  float selection = 0;
  float box_x = 0;
  float box_y = 0;
  BlockImage box_image;
  BlockImage jet_image;
  // The menu's rows, in their places' order (none: the game's own, MENU_ROWS), and the page of
  // eight places the menu shows.
  std::span<const MenuRow> menu_rows{};
  float menu_page = 0;
  // What is said and captioned, and by which voice; none: the game's own (english()).
  const Language* language = nullptr;
  const Language& spoken_language() const { return language ? *language : english(); }
  // Off: nothing is said aloud in this run (the command line's --no-speech).
  bool speech = true;
  LetterZ letter_z = LetterZ::ZEE;
  // Right answers praised aloud so far: it picks the praise's wording, in turn.
  std::size_t praise_count = 0;
  // Where each answer is kept; none: this run keeps no journal.
  AnswerJournal* journal = nullptr;
  // How the letters of KEY CHASE and the letter match games are chosen.
  Practice practice{};
  // The credit line under "by" on the title screen (at most 14 characters).
  const char* credit_line = "THE TOL'Y TEAM";
};

}  // namespace toly
