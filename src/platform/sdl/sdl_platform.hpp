// The real window, keyboard and speaker, through SDL2. The 320 x 200 page (or the 80 x 25 text
// screen) is shown at 4:3, letterboxed and scaled with crisp pixels; keys become the game's key
// presses; every wait sleeps until the next event or frame. Its jobs each have a file: the window
// and what it shows (sdl_window), the events that become key presses and taps (sdl_input), the
// waits (sdl_pacing), the speaker (sdl_audio) and the traces taken for measurements
// (measurement_trace); sdl_platform puts them together behind the one seam.
#pragma once

#include "media/keyboard.hpp"
#include "media/platform.hpp"
#include "platform/common/game_keys.hpp"
#include "platform/sdl/scaling.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/window.hpp"
