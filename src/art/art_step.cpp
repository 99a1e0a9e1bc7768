#include "art/art_step.hpp"

#include <cstdint>

#include "media/draw_script.hpp"
#include "media/primitives.hpp"

namespace toly {
namespace {

// The Pen is a pair of 16-bit numbers; a move past their range wraps around.
std::int16_t moved(std::int16_t coordinate, int offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(coordinate + offset));
}

}  // namespace

void run_art_steps(Screen& screen, Recipe steps) {
  for (const ArtStep& step : steps) {
    if (step.kind == ArtStep::Kind::DRAW) {
      run_draw_script(screen, step.script);
      continue;
    }
    screen.pen.x = moved(screen.pen.x, step.dx);
    screen.pen.y = moved(screen.pen.y, step.dy);
    draw_ellipse(screen, Point{screen.pen.x, screen.pen.y}, step.radius, step.colour,
                 ArcAngles{step.start_angle, step.end_angle}, step.aspect);
  }
}

}  // namespace toly
