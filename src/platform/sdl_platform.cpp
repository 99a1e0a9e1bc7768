#include "platform/sdl_platform.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "media/errors.hpp"
#include "media/font.hpp"
#include "media/machine.hpp"

namespace toly {
namespace {

constexpr int WINDOW_WIDTH = 960;  // 320 x 200 at 4:3, three times
constexpr int WINDOW_HEIGHT = 720;
constexpr Uint32 FRAME_MS = 16;
constexpr Uint32 TUNE_WAIT_MS = 2;  // how long a wait for a tune sleeps between looks
constexpr Uint32 CURSOR_BLINK_MS = 266;
// A key wait with nothing to show sleeps in the window system's event wait until an event comes:
// a key, a window event, or the speaker's word that it may close. Only every 20 s it wakes by
// itself, so that SDL, which keeps the screen saver away each time the events are taken, gets to
// do so well within its 30 s.
constexpr Uint32 KEY_WAIT_MS = 20000;

std::uint32_t argb(Rgb colour) {
  return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) |
         colour.blue;
}

// What code-page-437 codes 128..255 show.
constexpr std::array<char16_t, 128> CP437_UPPER_HALF = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code-page-437 code of a typed character, if the code page has it and it is no control.
std::optional<std::uint8_t> code_page_code(char32_t character) {
  if (character >= 32 && character < 127) return static_cast<std::uint8_t>(character);
  for (std::size_t n = 0; n < CP437_UPPER_HALF.size(); ++n) {
    if (CP437_UPPER_HALF[n] == character) return static_cast<std::uint8_t>(128 + n);
  }
  return std::nullopt;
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

class SdlPlatform : public Platform {
 public:
  SdlPlatform(Machine& machine, const SdlOptions& options)
      : machine_(machine), audio_(machine.player, options.audio), full_screen_(!options.window) {}

  ~SdlPlatform() override {
    audio_.close();
    if (graphics_texture_) SDL_DestroyTexture(graphics_texture_);
    if (text_texture_) SDL_DestroyTexture(text_texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // crisp pixels
    // Draw straight into the window's own framebuffer: no GL stack, a fast start, little memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
      graphics_texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                            SCREEN_WIDTH, SCREEN_HEIGHT);
      text_texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                            TEXT_COLUMNS * 8, TEXT_ROWS * 8);
    }
    if (!graphics_texture_ || !text_texture_) {
      std::fprintf(stderr, "toly: cannot draw into the window: %s\n", SDL_GetError());
      return false;
    }
    if (full_screen_) enter_full_screen_look();
    SDL_StartTextInput();
    present();
    if (std::getenv("TOLY_TRACE_STARTUP")) trace_first_frame();
    // The speaker opens only now, so a slow or missing sound device never delays the window.
    // The game has no use for the news of sound devices coming and going, which would only wake
    // it each time the speaker opens.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    const Uint32 quiet_event = SDL_RegisterEvents(1);
    if (quiet_event != static_cast<Uint32>(-1)) audio_.set_quiet_event(quiet_event);
    audio_.open();
    return true;
  }

  void poll() override {
    gather_events();
    // A page switch shows at once; other changes at most once a frame.
    if (needs_present() &&
        (page_switched() || force_present_ || SDL_GetTicks() - last_present_ >= FRAME_MS)) {
      present();
    }
  }

  void wait_for_key() override {
    audio_.service();
    audio_.rest();  // after a second of silence the speaker closes
    if (needs_present()) present();
    Uint32 sleep = KEY_WAIT_MS;
    if (machine_.keyboard.line_input_active) {  // wake for the cursor's next blink
      const Uint64 now = SDL_GetTicks64();
      sleep = CURSOR_BLINK_MS - static_cast<Uint32>(now % CURSOR_BLINK_MS);
    }
    sleep_until_event(sleep);
  }

  void wait_until(const std::function<bool()>& done) override {
    for (;;) {
      poll();
      audio_.service();
      if (done()) return;
      sleep_until_event(TUNE_WAIT_MS);
    }
  }

  void pause(std::uint32_t ticks) override {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(
                                        static_cast<double>(ticks) * 1e6 / TONE_TICKS_PER_SECOND));
    for (;;) {
      poll();
      audio_.service();
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return;
      sleep_until_event(static_cast<Uint32>(std::min<std::int64_t>(left, FRAME_MS)));
    }
  }

  // Shows the step just drawn, then sleeps out the rest of its frame, so that every step of an
  // animation is on the display for one frame.
  void wait_for_frame() override {
    gather_events();
    audio_.service();
    if (needs_present()) present();
    for (;;) {
      const Uint32 shown_for = SDL_GetTicks() - last_present_;
      if (shown_for >= FRAME_MS) return;
      sleep_until_event(FRAME_MS - shown_for);
      audio_.service();
    }
  }

  std::uint32_t hundredths_since_midnight() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const auto hundredths = static_cast<std::uint32_t>(milliseconds % 1000 / 10);
    const auto whole = static_cast<std::uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 +
                                                  std::min(local.tm_sec, 59));
    return whole * 100 + hundredths;
  }

  void finish() override { audio_.close(); }

 private:
  // Takes the window system's events at most once a millisecond: the game polls several times
  // between two sleeps, and asking the X server each time would cost more than the sleeps save.
  void gather_events() {
    const Uint64 now = SDL_GetTicks64();
    if (now != last_gathered_) {
      SDL_PumpEvents();
      last_gathered_ = now;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      handle(event);
    }
  }

  // Sleeps until the next event or for `milliseconds`, whichever comes first.
  void sleep_until_event(Uint32 milliseconds) {
    SDL_Event event;
    const bool woken = SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) != 0;
    last_gathered_ = SDL_GetTicks64();  // the wait has just asked the window system
    if (woken) handle(event);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      // The window was closed, or the program was asked to end: SDL's own handlers of SIGTERM
      // and SIGINT post this event, which also ends a sleeping event wait at once.
      case SDL_QUIT:
        throw ProgramEnd{0};
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            force_present_ = true;
            break;
          default:
            break;
        }
        return;
      case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)) {
          if (!event.key.repeat) toggle_full_screen();
          return;
        }
        if (const std::optional<KeyPress> press = key_of(key))
          machine_.keyboard.buffer.push(*press);
        return;
      }
      case SDL_TEXTINPUT:
        for (const std::uint8_t character : characters_of(event.text.text)) {
          machine_.keyboard.buffer.push(KeyPress::ordinary(character));
        }
        return;
      default:
        return;
    }
  }

  void toggle_full_screen() {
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
  void enter_full_screen_look() {
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    SDL_ShowCursor(SDL_DISABLE);
  }

  bool page_switched() const {
    const Screen& screen = machine_.screen;
    return screen.mode != shown_mode_ || screen.visible_page != shown_page_;
  }

  bool cursor_phase() const {
    return machine_.keyboard.line_input_active && (SDL_GetTicks64() / CURSOR_BLINK_MS) % 2 == 0;
  }

  bool needs_present() const {
    return force_present_ || page_switched() || machine_.screen.revision != shown_revision_ ||
           cursor_phase() != shown_cursor_;
  }

  void present() {
    const Screen& screen = machine_.screen;
    const bool text = screen.mode == ScreenMode::TEXT_80X25;
    SDL_Texture* texture = text ? text_texture_ : graphics_texture_;
    const bool cursor = cursor_phase();
    const bool changed = page_switched() || screen.revision != shown_revision_;
    // An expose alone needs no new picture, only the old one again.
    if (changed || cursor != shown_cursor_) {
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        if (text) {
          draw_text_screen(static_cast<std::uint8_t*>(pixels), pitch);
        } else {
          draw_graphics_page(static_cast<std::uint8_t*>(pixels), pitch, cursor);
        }
        SDL_UnlockTexture(texture);
      }
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect target = letterbox(width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture, nullptr, &target);
    SDL_RenderPresent(renderer_);
    shown_revision_ = screen.revision;
    shown_mode_ = screen.mode;
    shown_page_ = screen.visible_page;
    shown_cursor_ = cursor;
    force_present_ = false;
    last_present_ = SDL_GetTicks();
  }

  static std::uint32_t* pixel_row(std::uint8_t* pixels, int pitch, int y) {
    return reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
  }

  void draw_graphics_page(std::uint8_t* pixels, int pitch, bool cursor) const {
    const Screen& screen = machine_.screen;
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t n = 0; n < colours.size(); ++n) {
      colours[n] = argb(display_colour(screen.palette[n]));
    }
    const GraphicsPage& page = screen.shown();
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      std::uint32_t* line = pixel_row(pixels, pitch, y);
      const std::uint8_t* source = &page[static_cast<std::size_t>(y * SCREEN_WIDTH)];
      for (int x = 0; x < SCREEN_WIDTH; ++x) line[x] = colours[source[x] & 15];
    }
    // The typing cursor: an underscore over the picture only, never in the page.
    const TextCursor cell = machine_.keyboard.line_cursor;
    if (cursor && cell.row >= 1 && cell.row <= TEXT_ROWS && cell.column >= 1 &&
        cell.column <= GRAPHICS_TEXT_COLUMNS) {
      const std::uint32_t colour = colours[static_cast<std::size_t>(screen.text_colour & 15)];
      std::uint32_t* line = pixel_row(pixels, pitch, (cell.row - 1) * 8 + 7);
      std::fill_n(line + (cell.column - 1) * 8, 8, colour);
    }
  }

  void draw_text_screen(std::uint8_t* pixels, int pitch) const {
    const Screen& screen = machine_.screen;
    for (int row = 0; row < TEXT_ROWS; ++row) {
      for (int column = 0; column < TEXT_COLUMNS; ++column) {
        const TextCell cell = screen.text[static_cast<std::size_t>(row * TEXT_COLUMNS + column)];
        const std::uint32_t ink = argb(standard_colour(cell.attribute & 15));
        const std::uint32_t paper = argb(standard_colour((cell.attribute >> 4) & 7));
        const auto& glyph = CP437_FONT[cell.character];
        for (int y = 0; y < 8; ++y) {
          std::uint32_t* line = pixel_row(pixels, pitch, row * 8 + y) + column * 8;
          const unsigned bits = glyph[static_cast<std::size_t>(y)];
          for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80u >> x)) ? ink : paper;
        }
      }
    }
  }

  // For measuring the start: the wall-clock instant of the first frame, to set against the
  // instant the program was started.
  static void trace_first_frame() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "toly: first frame at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec);
  }

  Machine& machine_;
  SdlAudio audio_;
  bool full_screen_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphics_texture_ = nullptr;
  SDL_Texture* text_texture_ = nullptr;
  std::uint64_t shown_revision_ = ~std::uint64_t{0};
  ScreenMode shown_mode_ = ScreenMode::TEXT_80X25;
  int shown_page_ = -1;
  bool shown_cursor_ = false;
  bool force_present_ = true;
  Uint32 last_present_ = 0;
  Uint64 last_gathered_ = 0;
};

}  // namespace

SDL_Rect letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return SDL_Rect{0, 0, 0, 0};
  // As wide as fits with the height three quarters of the width, else as high as fits.
  int w = width;
  int h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

std::optional<KeyPress> key_of(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyPress::ordinary(13);
    case SDLK_ESCAPE:
      return KeyPress::ordinary(27);
    case SDLK_BACKSPACE:
      return KeyPress::ordinary(8);
    case SDLK_TAB:
      return KeyPress::ordinary(9);
    case SDLK_UP:
      return KeyPress::extended(scan::UP);
    case SDLK_DOWN:
      return KeyPress::extended(scan::DOWN);
    case SDLK_LEFT:
      return KeyPress::extended(scan::LEFT);
    case SDLK_RIGHT:
      return KeyPress::extended(scan::RIGHT);
    case SDLK_HOME:
      return KeyPress::extended(scan::HOME);
    case SDLK_END:
      return KeyPress::extended(scan::END);
    case SDLK_PAGEUP:
      return KeyPress::extended(scan::PAGE_UP);
    case SDLK_PAGEDOWN:
      return KeyPress::extended(scan::PAGE_DOWN);
    case SDLK_INSERT:
      return KeyPress::extended(scan::INSERT);
    case SDLK_DELETE:
      return KeyPress::extended(scan::DELETE);
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return KeyPress::extended(static_cast<std::uint8_t>(scan::F1 + (key - SDLK_F1)));
  }
  // Printable keys, Space among them, arrive as text input; modifiers alone are no key at all.
  return std::nullopt;
}

std::vector<std::uint8_t> characters_of(const char* utf8) {
  std::vector<std::uint8_t> characters;
  const auto* byte = reinterpret_cast<const unsigned char*>(utf8);
  while (*byte) {
    // One UTF-8 sequence: its length from the lead byte, then six bits from each follower.
    int followers = 0;
    char32_t character = *byte;
    if (*byte >= 0xF0) {
      followers = 3;
      character = *byte & 0x07u;
    } else if (*byte >= 0xE0) {
      followers = 2;
      character = *byte & 0x0Fu;
    } else if (*byte >= 0xC0) {
      followers = 1;
      character = *byte & 0x1Fu;
    } else if (*byte >= 0x80) {
      character = 0xFFFD;  // a stray follower
    }
    ++byte;
    for (; followers > 0 && (*byte & 0xC0u) == 0x80u; --followers, ++byte) {
      character = (character << 6) | (*byte & 0x3Fu);
    }
    if (followers > 0) character = 0xFFFD;  // cut short
    if (const std::optional<std::uint8_t> code = code_page_code(character)) {
      characters.push_back(*code);
    }
  }
  return characters;
}

std::unique_ptr<Platform> make_sdl_platform(Machine& machine, const SdlOptions& options) {
  auto platform = std::make_unique<SdlPlatform>(machine, options);
  if (!platform->open()) return nullptr;
  return platform;
}

}  // namespace toly
