// The window and what it shows: the window (or the borderless full-screen one) and its icon, the
// screen drawn into the window's own pixels at 4:3 (only the rows that changed, when few did),
// and the way from a click back to the screen pixel under it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "media/keyboard.hpp"
#include "media/screen.hpp"
#include "platform/common/shown_picture.hpp"
#include "platform/sdl/scaling.hpp"
#include "platform/sdl/window.hpp"

namespace toly {

class MeasurementTrace;

class SdlWindow {
 public:
  SdlWindow(const Screen& screen, const Keyboard& keyboard, const SdlOptions& options,
            const MeasurementTrace& trace)
      : screen_(screen),
        keyboard_(keyboard),
        options_(options),
        trace_(trace),
        full_screen_(!options.window),
        bright_(options.bright) {}
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window (video must be up) and shows the first frame; prints why and returns false
  // when it cannot.
  bool open();
  // Closes the window (before the window system is shut down).
  void close();

  // Shows the screen as it is now.
  void present();
  // Something differs from what the window shows (or the window asked to be drawn again).
  bool needs_present() const;
  // The page shown was switched: that shows at once, other changes at most once a frame.
  bool page_switched() const;
  // The window asked to be drawn again (an expose, a new size, full screen and back).
  bool forced() const { return force_present_; }
  void force_present() { force_present_ = true; }
  // SDL's milliseconds at the last present.
  Uint32 last_present() const { return last_present_; }

  void toggle_full_screen();
  // The screen pixel under a click at (x, y) of the window; nothing on the bands beside the
  // picture.
  std::optional<Tap> tap_at(int x, int y) const;

 private:
  bool cursor_phase() const;
  bool draw();
  void show_picture(SDL_Surface* surface);
  void remember_window_picture(const SDL_Surface* surface, bool direct, int first_row, int end_row);
  void blit_through_32_bits(SDL_Surface* surface, SDL_Rect target);
  void set_icon();
  void enter_full_screen_look();

  const Screen& screen_;
  const Keyboard& keyboard_;
  const SdlOptions& options_;
  const MeasurementTrace& trace_;
  bool full_screen_;
  const bool bright_;
  SDL_Window* window_ = nullptr;
  // What the screen shows, as colour numbers, a byte each, in rows as wide as the picture (room
  // for the text screen's 640 x 200; a graphics page uses its first 64,000 bytes), and the 16
  // colours in the window's format that they stood for when drawn. Made once the window is up,
  // and never cleared: every present that shows it has drawn the whole part it shows.
  std::unique_ptr<std::uint8_t[]> picture_;
  int picture_width_ = SCREEN_WIDTH;
  std::array<std::uint32_t, 16> picture_colours_{};
  ScaleColumns columns_;
  // The picture the window's pixels were last drawn from, to find the rows a new one changes.
  struct WindowPicture {
    std::unique_ptr<std::uint8_t[]> picture;
    bool valid = false;
    const void* pixels = nullptr;
    int w = 0;
    int h = 0;
    int width = 0;
    std::array<std::uint32_t, 16> colours{};
  } window_holds_;
  ShownScreen shown_;
  bool force_present_ = true;
  Uint32 last_present_ = 0;
};

}  // namespace toly
