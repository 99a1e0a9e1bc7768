// One step of an artwork recipe: an arc step (a relative Pen move, then an ellipse or arc centred
// on the Pen) or a drawing step (a drawing-command string run from the Pen). Recipes are constexpr
// tables of these rows, written to read like the artwork's step tables.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "media/screen.hpp"

namespace toly {

struct ArtStep {
  enum class Kind { ARC, DRAW };
  Kind kind = Kind::DRAW;
  // Arc step.
  int dx = 0;
  int dy = 0;
  double radius = 0;
  int colour = 0;
  std::optional<double> start_angle;
  std::optional<double> end_angle;
  std::optional<double> aspect;
  // Drawing step.
  std::string_view script;
};

// An arc from `start` to `end` (radians), with an aspect or the screen's default one.
constexpr ArtStep arc(int dx, int dy, double radius, int colour, double start, double end,
                      double aspect) {
  return ArtStep{ArtStep::Kind::ARC, dx, dy, radius, colour, start, end, aspect, {}};
}
constexpr ArtStep arc_default_aspect(int dx, int dy, double radius, int colour, double start,
                                     double end) {
  return ArtStep{ArtStep::Kind::ARC, dx, dy, radius, colour, start, end, std::nullopt, {}};
}
// A whole ellipse, with an aspect or the screen's default one.
constexpr ArtStep ellipse(int dx, int dy, double radius, int colour, double aspect) {
  return ArtStep{ArtStep::Kind::ARC, dx,           dy,     radius, colour,
                 std::nullopt,       std::nullopt, aspect, {}};
}
constexpr ArtStep ellipse_default_aspect(int dx, int dy, double radius, int colour) {
  return ArtStep{ArtStep::Kind::ARC, dx,           dy,           radius, colour,
                 std::nullopt,       std::nullopt, std::nullopt, {}};
}
constexpr ArtStep draw(std::string_view script) {
  return ArtStep{ArtStep::Kind::DRAW, 0, 0, 0, 0, std::nullopt, std::nullopt, std::nullopt, script};
}

using Recipe = std::span<const ArtStep>;

// Executes the steps in order from the Pen; colour and Pen carry from step to step.
void run_art_steps(Screen& screen, Recipe steps);

}  // namespace toly
