// The drawing-command language: one-letter pen commands that move the Pen, draw strokes, set the
// drawing colour and paint closed outlines, run on the Screen with the graphics primitives.
#pragma once

#include <string_view>

#include "media/screen.hpp"

namespace toly {

void run_draw_script(Screen& screen, std::string_view script);

}  // namespace toly
