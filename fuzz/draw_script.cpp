// Random drawing-command strings: each one either runs or stops with the game's own error; no
// crash, hang or sanitizer report.
#include "media/draw_script.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "media/errors.hpp"
#include "media/screen.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto screen = std::make_unique<toly::Screen>();
  *screen = toly::Screen{};
  toly::set_screen_mode(*screen, toly::ScreenMode::GRAPHICS_320X200, 0, 0);
  // The first byte picks where the Pen starts, so strings also run from off-screen points.
  if (size > 0) {
    screen->pen = toly::Pen{static_cast<int16_t>((data[0] - 64) * 8),
                            static_cast<int16_t>((data[0] % 32 - 8) * 9)};
    ++data;
    --size;
  }
  try {
    toly::run_draw_script(*screen, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const toly::GameStop&) {
    // "Illegal function call", "Overflow" or "Out of memory": the game's designed stop.
  }
  return 0;
}
