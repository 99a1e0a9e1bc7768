#include "platform/sdl/sdl_window.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/measurement_trace.hpp"

namespace toly {
namespace {

constexpr int WINDOW_WIDTH = 960;  // 320 x 200 at 4:3, three times
constexpr int WINDOW_HEIGHT = 720;

std::uint32_t argb(Rgb colour) {
  return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) |
         colour.blue;
}

// The window's place and size: the whole desktop for full screen, otherwise 960 x 720 or, on a
// small desktop, the largest 4:3 window that leaves it a margin.
SDL_Rect window_geometry(bool full_screen, int display) {
  SDL_Rect bounds{0, 0, WINDOW_WIDTH, WINDOW_HEIGHT};
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
    SDL_GetDisplayBounds(display, &bounds);
    bounds.w = desktop.w;
    bounds.h = desktop.h;
  }
  if (full_screen) return bounds;
  SDL_Rect window{0, 0, WINDOW_WIDTH, WINDOW_HEIGHT};
  if (bounds.w * 9 / 10 < WINDOW_WIDTH || bounds.h * 9 / 10 < WINDOW_HEIGHT) {
    window = letterbox(bounds.w * 9 / 10, bounds.h * 9 / 10);
  }
  return SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                  static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)), window.w, window.h};
}

}  // namespace

SdlWindow::~SdlWindow() {
  close();
}

void SdlWindow::close() {
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

bool SdlWindow::open() {
  // Draw straight into the window's own framebuffer: no GL stack, a fast start, little memory.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The window's class on X11 and its id on Wayland, as the menu entry knows it.
  SDL_SetHint(SDL_HINT_APP_NAME, TOLY_WINDOW_CLASS);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "toly: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  // With no display SDL falls back to drawing off screen, where nobody could see the game or
  // type to it; only take that when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "toly: cannot open a window: no display (try --headless)\n");
    return false;
  }
  // Full screen is a borderless window the size of the desktop: unlike the desktop full-screen
  // mode it shows the whole picture with or without a window manager.
  const SDL_Rect place = window_geometry(full_screen_, 0);
  window_ = SDL_CreateWindow("TOL'Y", place.x, place.y, place.w, place.h,
                             full_screen_ ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE);
  if (!window_) {
    std::fprintf(stderr, "toly: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  set_icon();
  // The picture goes straight into the window's own pixels, scaled by the game itself: SDL's
  // software renderer would cost a texture and a slower scaled copy on every present.
  if (!SDL_GetWindowSurface(window_)) {
    std::fprintf(stderr, "toly: cannot draw into the window: %s\n", SDL_GetError());
    return false;
  }
  picture_ = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t{TEXT_PICTURE_WIDTH} *
                                                            SHOWN_PICTURE_HEIGHT);
  if (full_screen_) enter_full_screen_look();
  SDL_StartTextInput();
  draw();
  return true;
}

void SdlWindow::present() {
  if (draw()) trace_.event("frame");
}

std::optional<Tap> SdlWindow::tap_at(int x, int y) const {
  int window_width = 0;
  int window_height = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  // The window's own pixels, the ones the picture is drawn into.
  if (const SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    width = surface->w;
    height = surface->h;
  }
  if (window_width <= 0 || window_height <= 0) return std::nullopt;
  // The middle of the window's pixel, in the output's pixels (more of them on a dense display).
  const double output_x = (x + 0.5) * width / window_width;
  const double output_y = (y + 0.5) * height / window_height;
  return tap_on_picture(letterbox(width, height), output_x, output_y);
}

// The apple, for the window list and the dock.
void SdlWindow::set_icon() {
  const auto side = static_cast<std::size_t>(options_.icon_size);
  if (side == 0 || options_.icon_rgba.size() != side * side * 4) return;
  // SDL takes the pixels as its own to change: it is given a copy.
  std::vector<std::uint8_t> pixels = options_.icon_rgba;
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), options_.icon_size, options_.icon_size, 32,
                                         options_.icon_size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlWindow::toggle_full_screen() {
  full_screen_ = !full_screen_;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  const SDL_Rect place = window_geometry(full_screen_, display);
  SDL_SetWindowBordered(window_, full_screen_ ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(window_, full_screen_ ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowSize(window_, place.w, place.h);
  SDL_SetWindowPosition(window_, place.x, place.y);
  if (full_screen_) {
    enter_full_screen_look();
  } else {
    SDL_ShowCursor(SDL_ENABLE);
  }
  force_present_ = true;
}

// On top, with the keyboard (no window manager may be there to give it), and no mouse pointer.
void SdlWindow::enter_full_screen_look() {
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
  SDL_ShowCursor(SDL_DISABLE);
}

bool SdlWindow::page_switched() const {
  return shown_.page_switched(screen_);
}

bool SdlWindow::cursor_phase() const {
  return cursor_phase_at(keyboard_, SDL_GetTicks64());
}

bool SdlWindow::needs_present() const {
  return force_present_ || shown_.needs_drawing(screen_, cursor_phase());
}

// Draws and shows the screen; true when it showed a new picture.
bool SdlWindow::draw() {
  const Screen& screen = screen_;
  const bool cursor = cursor_phase();
  const bool changed = shown_.changed(screen);
  // An expose alone needs no new picture, only the old one again.
  if (shown_.needs_drawing(screen, cursor)) {
    picture_width_ = shown_picture_width(screen);
    draw_shown_colour_numbers(screen, keyboard_, cursor, picture_.get(), picture_width_);
    picture_colours_ = shown_colours(screen, bright_, argb);
  }
  // Taken anew each time: a change of the window's size replaces it.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface) show_picture(surface);
  shown_.record(screen, cursor);
  force_present_ = false;
  last_present_ = SDL_GetTicks();
  return changed;
}

void SdlWindow::show_picture(SDL_Surface* surface) {
  const SDL_Rect target = letterbox(surface->w, surface->h);
  const Uint32 format = surface->format->format;
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  // A picture that differs from the one in the window in a few rows (a cursor that moved, a
  // letter typed) is scaled and sent to the window system in those rows alone. Anything else
  // (the first picture, an expose, a new size, other colours, the other mode) is drawn whole.
  const bool whole = force_present_ || !direct || !window_holds_.valid ||
                     window_holds_.pixels != surface->pixels || window_holds_.w != surface->w ||
                     window_holds_.h != surface->h || window_holds_.width != picture_width_ ||
                     window_holds_.colours != picture_colours_;
  int first_row = 0;
  int end_row = SHOWN_PICTURE_HEIGHT;
  if (!whole) {
    const auto differs = [this](int y) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_width_);
      return std::memcmp(picture_.get() + at, window_holds_.picture.get() + at,
                         static_cast<std::size_t>(picture_width_)) != 0;
    };
    while (first_row < end_row && !differs(first_row)) ++first_row;
    while (end_row > first_row && !differs(end_row - 1)) --end_row;
    if (first_row == end_row) return;  // the window shows this picture already
  }
  // Only the bars beside or above the picture need the black; a picture that fills the window
  // covers every pixel itself.
  if (whole && (target.w != surface->w || target.h != surface->h)) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  OutputRows rows{0, target.h};
  if (target.w > 0 && target.h > 0) {
    if (direct) {
      if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
      auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
      rows = scale_colour_numbers(
          picture_.get(), picture_width_, picture_width_, SHOWN_PICTURE_HEIGHT, picture_colours_,
          reinterpret_cast<std::uint32_t*>(pixels + target.y * surface->pitch) + target.x,
          surface->pitch / 4, target.w, target.h, columns_, first_row, end_row);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
      blit_through_32_bits(surface, target);
    }
  }
  remember_window_picture(surface, direct, first_row, end_row);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const SDL_Rect changed{target.x, target.y + rows.first, target.w, rows.end - rows.first};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
  }
}

// What the window holds now: the picture's rows [first_row, end_row) are new in it.
void SdlWindow::remember_window_picture(const SDL_Surface* surface, bool direct, int first_row,
                                        int end_row) {
  if (!window_holds_.picture) {
    window_holds_.picture = std::make_unique_for_overwrite<std::uint8_t[]>(
        std::size_t{TEXT_PICTURE_WIDTH} * SHOWN_PICTURE_HEIGHT);
  }
  const std::size_t row = static_cast<std::size_t>(picture_width_);
  std::memcpy(window_holds_.picture.get() + static_cast<std::size_t>(first_row) * row,
              picture_.get() + static_cast<std::size_t>(first_row) * row,
              static_cast<std::size_t>(end_row - first_row) * row);
  window_holds_.valid = direct;
  window_holds_.pixels = surface->pixels;
  window_holds_.w = surface->w;
  window_holds_.h = surface->h;
  window_holds_.width = picture_width_;
  window_holds_.colours = picture_colours_;
}

// Any other window format (a 16-bit display) goes through SDL's own conversion, from the
// picture's colours in a surface made for that alone.
void SdlWindow::blit_through_32_bits(SDL_Surface* surface, SDL_Rect target) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, picture_width_, SHOWN_PICTURE_HEIGHT, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  for (int y = 0; y < SHOWN_PICTURE_HEIGHT; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(source->pixels) +
                                                 y * source->pitch);
    const std::uint8_t* numbers = picture_.get() + y * picture_width_;
    for (int x = 0; x < picture_width_; ++x) row[x] = picture_colours_[numbers[x] & 15u];
  }
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(source, nullptr, surface, &target);
  SDL_FreeSurface(source);
}

}  // namespace toly
