#include "platform/sdl_platform.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "media/errors.hpp"
#include "media/font.hpp"
#include "media/machine.hpp"

namespace toly {
namespace {

constexpr int WINDOW_WIDTH = 960;  // 320 x 200 at 4:3, three times
constexpr int WINDOW_HEIGHT = 720;
constexpr Uint32 FRAME_MS = 16;
constexpr Uint32 CURSOR_BLINK_MS = 266;
constexpr Uint32 IDLE_WAKE_MS = 100;  // keeps the no-device sound timer going while idle

std::uint32_t argb(Rgb colour) {
  return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) |
         colour.blue;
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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  bool open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // crisp pixels
    // Draw straight into the window's own framebuffer: no GL stack, a fast start, little memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "toly: cannot open a window: %s\n", SDL_GetError());
      return false;
    }
    window_ =
        SDL_CreateWindow("TOL'Y", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_WIDTH,
                         WINDOW_HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) {
      std::fprintf(stderr, "toly: cannot open a window: %s\n", SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      std::fprintf(stderr, "toly: cannot draw into the window: %s\n", SDL_GetError());
      return false;
    }
    graphics_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    text_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, TEXT_COLUMNS * 8, TEXT_ROWS * 8);
    if (!graphics_texture_ || !text_texture_) {
      std::fprintf(stderr, "toly: cannot draw into the window: %s\n", SDL_GetError());
      return false;
    }
    apply_window_mode();
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    present();
    if (std::getenv("TOLY_TRACE_STARTUP")) trace_first_frame();
    // The speaker opens only now, so a slow or missing sound device never delays the window.
    audio_.open();
    return true;
  }

  void poll() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    const Uint32 now = SDL_GetTicks();
    if (needs_present() && (page_switched() || now - last_present_ >= FRAME_MS)) present();
  }

  // Nothing changes on the screen until a key or another event comes, so the game sleeps until
  // then; while a line is typed it wakes for the blinking cursor too.
  void wait_for_key() override {
    audio_.service();
    if (needs_present()) present();
    const Uint32 timeout = machine_.keyboard.line_input_active
                               ? CURSOR_BLINK_MS - SDL_GetTicks() % CURSOR_BLINK_MS
                               : IDLE_WAKE_MS;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout))) handle(event);
  }

  void wait_until(const std::function<bool()>& done) override {
    for (;;) {
      poll();
      audio_.service();
      if (done()) return;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 2)) handle(event);
    }
  }

  void pause(std::uint32_t ticks) override {
    using Clock = std::chrono::steady_clock;
    const auto end =
        Clock::now() +
        std::chrono::microseconds(static_cast<std::int64_t>(ticks * 1e6 / TONE_TICKS_PER_SECOND));
    for (;;) {
      poll();
      audio_.service();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event,
                               static_cast<int>(std::min<std::int64_t>(left.count(), FRAME_MS)))) {
        handle(event);
      }
    }
  }

  std::uint32_t hundredths_since_midnight() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000 / 10;
    return static_cast<std::uint32_t>(
        ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + hundredths);
  }

  void finish() override { audio_.close(); }

 private:
  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:  // the window closed, or the program was asked to end (SIGTERM, SIGINT)
        throw ProgramEnd{0};
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          force_present_ = true;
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
    apply_window_mode();
    force_present_ = true;
  }

  // Full screen is a borderless window the size of the desktop: unlike the desktop full-screen
  // mode it shows the whole picture with or without a window manager.
  void apply_window_mode() {
    if (full_screen_) {
      SDL_DisplayMode desktop{};
      const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
      SDL_Rect bounds{0, 0, WINDOW_WIDTH, WINDOW_HEIGHT};
      if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
        SDL_GetDisplayBounds(display, &bounds);
        bounds.w = desktop.w;
        bounds.h = desktop.h;
      }
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowResizable(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      SDL_RaiseWindow(window_);
      SDL_ShowCursor(SDL_DISABLE);
    } else {
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowResizable(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, WINDOW_WIDTH, WINDOW_HEIGHT);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      SDL_ShowCursor(SDL_ENABLE);
    }
  }

  bool page_switched() const {
    const Screen& screen = machine_.screen;
    return screen.mode != shown_mode_ || screen.visible_page != shown_page_;
  }

  bool cursor_phase() const {
    return machine_.keyboard.line_input_active && (SDL_GetTicks() / CURSOR_BLINK_MS) % 2 == 0;
  }

  bool needs_present() const {
    return force_present_ || page_switched() || machine_.screen.revision != shown_revision_ ||
           cursor_phase() != shown_cursor_;
  }

  void present() {
    const Screen& screen = machine_.screen;
    const bool text = screen.mode == ScreenMode::TEXT_80X25;
    SDL_Texture* texture = text ? text_texture_ : graphics_texture_;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      if (text) {
        draw_text_screen(static_cast<std::uint8_t*>(pixels), pitch);
      } else {
        draw_graphics_page(static_cast<std::uint8_t*>(pixels), pitch);
      }
      SDL_UnlockTexture(texture);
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
    shown_cursor_ = cursor_phase();
    force_present_ = false;
    last_present_ = SDL_GetTicks();
  }

  void draw_graphics_page(std::uint8_t* pixels, int pitch) const {
    const Screen& screen = machine_.screen;
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t n = 0; n < 16; ++n) colours[n] = argb(display_colour(screen.palette[n]));
    const GraphicsPage& page = screen.shown();
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      auto* line =
          reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* source = &page[static_cast<std::size_t>(y * SCREEN_WIDTH)];
      for (int x = 0; x < SCREEN_WIDTH; ++x) line[x] = colours[source[x] & 15];
    }
    if (shows_line_cursor()) {
      // The typing cursor is drawn over the picture only, never into the page.
      const TextCursor cell = machine_.keyboard.line_cursor;
      const std::uint32_t colour = colours[static_cast<std::size_t>(screen.text_colour & 15)];
      const int y = (cell.row - 1) * 8 + 7;
      auto* line =
          reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
      for (int x = 0; x < 8; ++x) line[(cell.column - 1) * 8 + x] = colour;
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
          auto* line = reinterpret_cast<std::uint32_t*>(
              pixels + static_cast<std::ptrdiff_t>(row * 8 + y) * pitch);
          for (int x = 0; x < 8; ++x) {
            line[column * 8 + x] = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) ? ink : paper;
          }
        }
      }
    }
  }

  bool shows_line_cursor() const {
    const TextCursor cell = machine_.keyboard.line_cursor;
    return cursor_phase() && cell.row >= 1 && cell.row <= TEXT_ROWS && cell.column >= 1 &&
           cell.column <= GRAPHICS_TEXT_COLUMNS;
  }

  void trace_first_frame() const {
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
};

}  // namespace

SDL_Rect letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return SDL_Rect{0, 0, 0, 0};
  // As wide as fits with the height at three quarters of the width.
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
  for (const char* c = utf8; *c; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte >= 32 && byte < 127) characters.push_back(byte);
  }
  return characters;
}

std::unique_ptr<Platform> make_sdl_platform(Machine& machine, const SdlOptions& options) {
  auto platform = std::make_unique<SdlPlatform>(machine, options);
  if (!platform->open()) return nullptr;
  return platform;
}

}  // namespace toly
