// The browser backend: the game in a web page, compiled to WebAssembly. The visible page goes
// onto a <canvas>, keys come from the page's keydown events, the note queue sounds through Web
// Audio on the audio clock, and every wait of the game yields to the page (Asyncify), so the tab
// stays responsive. The page's side is page.js.
#pragma once

#include <memory>

#include "media/platform.hpp"

namespace toly {

struct Machine;

// `bright`: the bright letters of the page's settings.
std::unique_ptr<Platform> make_web_platform(Machine& machine, bool bright);

// Yields until the page's "Play again" after it showed that the game ended with `status`.
void show_ending_and_wait_for_restart(int status);

}  // namespace toly
