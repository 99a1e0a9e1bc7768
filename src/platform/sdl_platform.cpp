#include "platform/sdl_platform.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "media/errors.hpp"
#include "media/machine.hpp"
#include "platform/shown_picture.hpp"
#include "platform/speech_mixer.hpp"
#include "platform/voice.hpp"

namespace toly {
namespace {

constexpr int WINDOW_WIDTH = 960;  // 320 x 200 at 4:3, three times
constexpr int WINDOW_HEIGHT = 720;
constexpr Uint32 TUNE_WAIT_MS = 2;  // how long a wait for a tune sleeps between looks
// A key wait with nothing to show sleeps in the window system's event wait until an event comes:
// a key, a window event, or the speaker's word that it may close. Only every 20 s it wakes by
// itself, so that SDL, which keeps the screen saver away each time the events are taken, gets to
// do so well within its 30 s.
constexpr Uint32 KEY_WAIT_MS = 20000;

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

class SdlPlatform : public Platform {
 public:
  SdlPlatform(Machine& machine, const SdlOptions& options)
      : machine_(machine),
        speech_(options.speech ? std::make_unique<SpeechMixer>(options.audio.volume) : nullptr),
        audio_(machine.player, with_speech(options.audio, speech_.get())),
        voice_(speech_ ? std::make_unique<Voice>(*speech_) : nullptr),
        full_screen_(!options.window),
        bright_(options.bright),
        open_audio_at_start_(options.audio.open_at_start),
        icon_size_(options.icon_size),
        icon_rgba_(options.icon_rgba) {}

  ~SdlPlatform() override {
    voice_.reset();
    audio_.close();
    if (frame_trace_) std::fclose(frame_trace_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // The apple, for the window list and the dock.
  void set_icon() {
    const auto side = static_cast<std::size_t>(icon_size_);
    if (side == 0 || icon_rgba_.size() != side * side * 4) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        icon_rgba_.data(), icon_size_, icon_size_, 32, icon_size_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  bool open() {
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
    present();
    if (std::getenv("TOLY_TRACE_STARTUP")) trace_first_frame();
    if (const char* path = std::getenv("TOLY_TRACE_FRAMES")) frame_trace_ = std::fopen(path, "w");
    // The speaker opens only with the first note, so a slow or missing sound device never delays
    // the window, and the quiet first screens cost no device.
    // The game has no use for the news of sound devices coming and going, which would only wake
    // it each time the speaker opens.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    // Only a click counts: a mouse moved over the window, or its wheel, need not wake the game.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEWHEEL, SDL_IGNORE);
    const Uint32 quiet_event = SDL_RegisterEvents(1);
    if (quiet_event != static_cast<Uint32>(-1)) audio_.set_quiet_event(quiet_event);
    if (open_audio_at_start_) {
      audio_.open();
    } else {
      audio_.open_on_first_note();
    }
    return true;
  }

  // The voice loads on a thread of its own, once the first frame is out and the game has said
  // which voice its language has.
  void use_voice(const VoiceSettings& voice, std::string_view page_language) override {
    (void)page_language;
    if (!voice_) return;
    voice_->use(voice);
    voice_->load_in_background();
  }

  void say(std::string_view text, SpeechTurn turn) override {
    if (!voice_ || !voice_->say(text, turn)) return;
    // A word is asked for once its screen is complete: show the screen before a resting speaker
    // opens again for the word, which can take the sound server many milliseconds, so that the
    // picture answers a key as fast as when nothing is said. The word itself is still being made.
    if (needs_present()) present();
    audio_.wake();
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
      sleep = static_cast<Uint32>(milliseconds_to_next_blink(SDL_GetTicks64()));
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
        // A key held down counts once: the repeats it makes, and the text each of them brings,
        // stay out of the type-ahead buffer, which keeps its room for the next separate press.
        held_key_repeating_ = event.key.repeat != 0;
        if (held_key_repeating_) return;
        const SDL_Keycode key = event.key.keysym.sym;
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)) {
          toggle_full_screen();
          return;
        }
        if (const std::optional<KeyPress> press = key_of(key)) {
          trace("key");
          machine_.keyboard.buffer.push(*press);
        }
        return;
      }
      case SDL_KEYUP:
        held_key_repeating_ = false;
        return;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) click(event.button.x, event.button.y);
        return;
      case SDL_TEXTINPUT:
        // SDL gives a key's text right after the key itself, repeats included.
        if (held_key_repeating_) return;
        for (const std::uint8_t character : characters_of(event.text.text)) {
          trace("key");
          machine_.keyboard.buffer.push(KeyPress::ordinary(character));
        }
        return;
      default:
        return;
    }
  }

  // A click (or a touch, which SDL also gives as a click) at a point of the window: the screen
  // pixel under it, through the same letterbox the picture is shown in.
  void click(int x, int y) {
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
    if (window_width <= 0 || window_height <= 0) return;
    // The middle of the window's pixel, in the output's pixels (more of them on a dense display).
    const double output_x = (x + 0.5) * width / window_width;
    const double output_y = (y + 0.5) * height / window_height;
    if (const std::optional<Tap> tap =
            tap_on_picture(letterbox(width, height), output_x, output_y)) {
      trace("tap");
      machine_.keyboard.buffer.push(*tap);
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

  bool page_switched() const { return shown_.page_switched(machine_.screen); }

  bool cursor_phase() const { return cursor_phase_at(machine_.keyboard, SDL_GetTicks64()); }

  bool needs_present() const {
    return force_present_ || shown_.needs_drawing(machine_.screen, cursor_phase());
  }

  void present() {
    const Screen& screen = machine_.screen;
    const bool cursor = cursor_phase();
    const bool changed = shown_.changed(screen);
    // An expose alone needs no new picture, only the old one again.
    if (shown_.needs_drawing(screen, cursor)) {
      picture_width_ = shown_picture_width(screen);
      draw_shown_colour_numbers(screen, machine_.keyboard, cursor, picture_.get(), picture_width_);
      picture_colours_ = shown_colours(screen, bright_, argb);
    }
    // Taken anew each time: a change of the window's size replaces it.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface) show_picture(surface);
    shown_.record(screen, cursor);
    force_present_ = false;
    last_present_ = SDL_GetTicks();
    if (changed) trace("frame");
  }

  void show_picture(SDL_Surface* surface) {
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
        const std::size_t at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_width_);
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
  void remember_window_picture(const SDL_Surface* surface, bool direct, int first_row,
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
  void blit_through_32_bits(SDL_Surface* surface, SDL_Rect target) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, picture_width_, SHOWN_PICTURE_HEIGHT,
                                                         32, SDL_PIXELFORMAT_ARGB8888);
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

  // For measuring the start: the wall-clock instant of the first frame, to set against the
  // instant the program was started.
  static void trace_first_frame() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "toly: first frame at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec);
  }

  // For measuring what a child sees: with TOLY_TRACE_FRAMES=FILE, one line for every key event
  // taken from the window system and every new picture shown, with the microsecond it happened.
  void trace(const char* what) {
    if (!frame_trace_) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(
        frame_trace_, "%s %lld\n", what,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
  }

  static AudioOptions with_speech(AudioOptions options, SpeechMixer* speech) {
    options.speech = speech;
    return options;
  }

  Machine& machine_;
  std::unique_ptr<SpeechMixer> speech_;  // before the speaker, which mixes it
  SdlAudio audio_;
  std::unique_ptr<Voice> voice_;
  bool full_screen_;
  const bool bright_;
  bool open_audio_at_start_;
  int icon_size_;
  std::vector<std::uint8_t> icon_rgba_;
  std::FILE* frame_trace_ = nullptr;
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
  Uint64 last_gathered_ = 0;
  bool held_key_repeating_ = false;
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

namespace {

// Nearest pixel centres in 16.16 fixed point, the way SDL's own scaled copy picks them, so the
// window shows the same pixels as with it.
std::uint32_t scale_step(int from, int to) {
  return static_cast<std::uint32_t>((std::uint64_t{std::uint32_t(from)} << 16) / std::uint32_t(to));
}

std::uint32_t nearest(int at, std::uint32_t step) {
  return static_cast<std::uint32_t>((std::uint64_t{std::uint32_t(at)} * step + step / 2) >> 16);
}

// `colour` gives the output pixel of a source pixel. Writes the output rows shown from the source
// rows [first_row, end_row) and returns them.
template <typename Source, typename Colour>
OutputRows scale_rows(const Source* picture, std::ptrdiff_t picture_stride, int height,
                      const std::vector<std::uint32_t>& columns, std::uint32_t* out, int out_stride,
                      int out_width, int out_height, Colour colour, int first_row, int end_row) {
  const std::uint32_t step_y = scale_step(height, out_height);
  const std::uint32_t* column = columns.data();
  OutputRows written{out_height, out_height};
  int previous = -1;
  for (int y = 0; y < out_height; ++y) {
    const auto source_y = static_cast<int>(nearest(y, step_y));
    if (source_y < first_row) continue;
    if (source_y >= end_row) break;
    if (written.first == out_height) written.first = y;
    written.end = y + 1;
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * out_stride;
    if (source_y == previous) {
      // Most rows repeat the one above: one copy instead of picking every pixel again.
      std::memcpy(row, row - out_stride, static_cast<std::size_t>(out_width) * sizeof(*row));
      continue;
    }
    const Source* source = picture + source_y * picture_stride;
    for (int x = 0; x < out_width; ++x) row[x] = colour(source[column[x]]);
    previous = source_y;
  }
  return written;
}

}  // namespace

const std::vector<std::uint32_t>& ScaleColumns::of(int width, int out_width) {
  if (width != width_ || out_width != out_width_) {
    const std::uint32_t step = scale_step(width, out_width);
    columns_.resize(static_cast<std::size_t>(out_width));
    for (int x = 0; x < out_width; ++x) columns_[static_cast<std::size_t>(x)] = nearest(x, step);
    width_ = width;
    out_width_ = out_width;
  }
  return columns_;
}

void scale_picture(const std::uint32_t* picture, int picture_stride, int width, int height,
                   std::uint32_t* out, int out_stride, int out_width, int out_height) {
  if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) return;
  ScaleColumns columns;
  scale_rows(
      picture, picture_stride, height, columns.of(width, out_width), out, out_stride, out_width,
      out_height, [](std::uint32_t pixel) { return pixel; }, 0, height);
}

OutputRows scale_colour_numbers(const std::uint8_t* picture, int picture_stride, int width,
                                int height, const std::array<std::uint32_t, 16>& colours,
                                std::uint32_t* out, int out_stride, int out_width, int out_height,
                                ScaleColumns& columns, int first_row, int end_row) {
  if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) return {};
  return scale_rows(
      picture, picture_stride, height, columns.of(width, out_width), out, out_stride, out_width,
      out_height, [&colours](std::uint8_t number) { return colours[number & 15u]; },
      std::max(first_row, 0), end_row < 0 ? height : std::min(end_row, height));
}

std::optional<Tap> tap_on_picture(const SDL_Rect& picture, double x, double y) {
  if (picture.w <= 0 || picture.h <= 0) return std::nullopt;
  const double across = (x - picture.x) * SCREEN_WIDTH / picture.w;
  const double down = (y - picture.y) * SCREEN_HEIGHT / picture.h;
  if (across < 0 || across >= SCREEN_WIDTH || down < 0 || down >= SCREEN_HEIGHT)
    return std::nullopt;
  return Tap{static_cast<std::int16_t>(across), static_cast<std::int16_t>(down)};
}

std::optional<KeyPress> key_of(SDL_Keycode key) {
  // Printable keys, Space among them, arrive as text input; modifiers alone are no key at all.
  return key_of_window_name(SDL_GetKeyName(key));
}

std::unique_ptr<Platform> make_sdl_platform(Machine& machine, const SdlOptions& options) {
  auto platform = std::make_unique<SdlPlatform>(machine, options);
  if (!platform->open()) return nullptr;
  return platform;
}

}  // namespace toly
