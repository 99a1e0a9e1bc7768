// The real window, keyboard and speaker as the command line starts them: the options and the
// one factory, with no type of the window system in sight (platform/sdl/sdl_platform.hpp has
// those).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/platform.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace toly {

struct Machine;

struct SdlOptions {
  bool window = false;  // start in a window instead of full screen
  bool speech = true;   // off: --no-speech, nothing is said in this run (the tunes' mute apart)
  bool bright = false;  // the dark colours shown through their light partners
  AudioOptions audio;
  // The window's icon: icon_size x icon_size pixels, four bytes each (red, green, blue, opacity),
  // rows top to bottom. None when empty.
  int icon_size = 0;
  std::vector<std::uint8_t> icon_rgba = {};
};

// Opens the window and shows the first frame; the speaker opens with the first note (or at once,
// with options.audio.open_at_start). Prints why and returns null when no display can be opened.
std::unique_ptr<Platform> make_sdl_platform(Machine& machine, const SdlOptions& options);

}  // namespace toly
