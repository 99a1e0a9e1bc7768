// Everything the display, sound and keyboard services keep: the Screen, the keyboard, the tune
// player and its state, the random generator, and the platform they run on. One instance lives
// for the whole run, inside the program-wide variables.
#pragma once

#include "media/keyboard.hpp"
#include "media/numbers.hpp"
#include "media/platform.hpp"
#include "media/screen.hpp"
#include "media/tone_player.hpp"
#include "media/tune_script.hpp"

namespace toly {

struct Machine {
  Screen screen;
  Keyboard keyboard;
  TuneState tune;
  TonePlayer player;
  RandomState random;
  Platform* platform = nullptr;
};

}  // namespace toly
