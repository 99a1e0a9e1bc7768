// The game's icon: the apple of the letter A, drawn by the game's own picture recipe on a black
// page as the letter game shows it, and sampled into a square of icon pixels. On a 4:3 screen the
// game's pixels are 1.2 times as tall as they are wide, so the icon takes a region 1.2 times as
// wide in pixels as it is tall in rows, and the apple keeps its shape. Each icon pixel gets the
// colour that covers most of its part of that region, so every size stays in the game's own
// colours with hard edges, never blurred.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace toly {

// The page's cleared colour: transparent in the icon.
inline constexpr std::uint8_t ICON_GROUND = 0;

// A plain icon has a transparent ground and a small border. A maskable one fills its square with
// an opaque black ground and keeps the apple smaller, inside the middle circle of 80 % that a
// launcher keeps whatever shape (a circle, a rounded square) it cuts the icon to.
enum class IconShape { PLAIN, MASKABLE };

// One icon: colour numbers, ICON_GROUND where it is transparent, and the palette they are shown
// in. Its colours are empty when the apple drew nothing.
struct Icon {
  int size = 0;
  std::vector<std::uint8_t> colours;
  std::array<std::uint8_t, 16> palette{};
  IconShape shape = IconShape::PLAIN;
};

Icon draw_icon(int size, IconShape shape = IconShape::PLAIN);

// Four bytes a pixel, rows top to bottom: red, green, blue and opacity (0 for the ground of a
// plain icon, 255 everywhere in a maskable one).
std::vector<std::uint8_t> icon_rgba(const Icon& icon);

}  // namespace toly
