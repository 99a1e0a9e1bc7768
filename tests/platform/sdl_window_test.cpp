// What the window backend makes of SDL's key and text events, where it puts the picture, and how
// its key wait sleeps.
#ifdef TOLY_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "media/machine.hpp"
#include "media/tune_script.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace toly {
namespace {

TEST(SdlKeys, KeysWithoutTextGiveTheirCharacterOrTheirScanCode) {
  struct Case {
    SDL_Keycode key;
    KeyPress press;
  };
  const Case cases[] = {
      {SDLK_RETURN, KeyPress::ordinary(13)},   {SDLK_KP_ENTER, KeyPress::ordinary(13)},
      {SDLK_ESCAPE, KeyPress::ordinary(27)},   {SDLK_BACKSPACE, KeyPress::ordinary(8)},
      {SDLK_TAB, KeyPress::ordinary(9)},       {SDLK_UP, KeyPress::extended(72)},
      {SDLK_LEFT, KeyPress::extended(75)},     {SDLK_RIGHT, KeyPress::extended(77)},
      {SDLK_DOWN, KeyPress::extended(80)},     {SDLK_HOME, KeyPress::extended(71)},
      {SDLK_END, KeyPress::extended(79)},      {SDLK_PAGEUP, KeyPress::extended(73)},
      {SDLK_PAGEDOWN, KeyPress::extended(81)}, {SDLK_INSERT, KeyPress::extended(82)},
      {SDLK_DELETE, KeyPress::extended(83)},   {SDLK_F1, KeyPress::extended(59)},
      {SDLK_F5, KeyPress::extended(63)},       {SDLK_F10, KeyPress::extended(68)},
  };
  for (const Case& c : cases) {
    const std::optional<KeyPress> press = key_of(c.key);
    ASSERT_TRUE(press.has_value()) << SDL_GetKeyName(c.key);
    EXPECT_EQ(*press, c.press) << SDL_GetKeyName(c.key);
  }
}

TEST(SdlKeys, ModifiersAloneTextKeysAndKeysBeyondF10GiveNoKeyPress) {
  // Space and letters come once, as text input; a modifier alone is no key at all.
  for (const SDL_Keycode key :
       {SDLK_SPACE, SDLK_a, SDLK_1, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_LALT, SDLK_RALT,
        SDLK_LGUI, SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_F11, SDLK_F12}) {
    EXPECT_FALSE(key_of(key).has_value()) << SDL_GetKeyName(key);
  }
}

TEST(SdlText, TypedTextGivesCodePageCharactersAndDropsTheRest) {
  struct Case {
    const char* utf8;
    std::vector<std::uint8_t> codes;
  };
  const Case cases[] = {
      {"a", {97}},
      {"Y", {89}},
      {" ", {32}},
      {"?~", {63, 126}},
      {"\xC3\xA9", {130}},  // e acute
      {"\xC3\xBC"
       "b",
       {129, 98}},              // u diaeresis, then b
      {"\xE2\x95\x90", {205}},  // double line across
      {"\xE2\x82\xAC", {}},     // the euro sign is not in the code page
      {"\xF0\x9F\x98\x80"
       "x",
       {120}},               // nor is an emoji
      {"\r\t\x1B\x7F", {}},  // control characters come as keys, not as text
      {"\xA9"
       "c",
       {99}},        // a stray follower byte is skipped
      {"\xC3", {}},  // a sequence cut short
  };
  for (const Case& c : cases) EXPECT_EQ(characters_of(c.utf8), c.codes) << c.utf8;
}

TEST(SdlLetterbox, ThePictureIsTheLargestCentred4To3Rectangle) {
  struct Case {
    int width, height;
    SDL_Rect expected;
  };
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},        // exactly 4:3
      {1280, 1024, {0, 32, 1280, 960}},    // taller: bands above and below
      {1920, 1080, {240, 0, 1440, 1080}},  // wider: bands left and right
      {321, 200, {27, 0, 266, 200}},
      {100, 1000, {0, 462, 100, 75}},
      {0, 720, {0, 0, 0, 0}},
      {960, -1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = letterbox(c.width, c.height);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
        << c.width << " x " << c.height;
  }
}

// The window's own scaling picks, for every size the window may take (larger, smaller, odd), the
// same source pixel as SDL's scaled copy, so the window shows what it showed with SDL's.
TEST(SdlScale, TheScaledPictureIsSdlsNearestPixelCopy) {
  struct Case {
    int width, height, out_width, out_height;
  };
  const Case cases[] = {{640, 200, 960, 720},   {320, 200, 960, 720},  {320, 200, 1440, 1080},
                        {640, 200, 1440, 1080}, {320, 200, 853, 640},  {640, 200, 100, 75},
                        {320, 200, 1, 1},       {640, 200, 3413, 2560}};
  for (const Case& c : cases) {
    // Every source pixel tells where it came from; the stride is wider than the picture.
    const int stride = 640;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(stride) * 200, 0xFFFFFFFFu);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        picture[static_cast<std::size_t>(y * stride + x)] = static_cast<std::uint32_t>(y << 12 | x);
      }
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), c.width, c.height, 32,
                                                             stride * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* expected =
        SDL_CreateRGBSurfaceWithFormat(0, c.out_width, c.out_height, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(source && expected) << SDL_GetError();
    ASSERT_EQ(SDL_BlitScaled(source, nullptr, expected, nullptr), 0) << SDL_GetError();
    const int out_stride = c.out_width + 3;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(out_stride) * c.out_height, 0xDEADu);
    scale_picture(picture.data(), stride, c.width, c.height, out.data(), out_stride, c.out_width,
                  c.out_height);
    int wrong = 0;
    for (int y = 0; y < c.out_height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch);
      for (int x = 0; x < c.out_width; ++x) {
        if ((out[static_cast<std::size_t>(y * out_stride + x)] & 0xFFFFFF) != (row[x] & 0xFFFFFF)) {
          ++wrong;
        }
      }
      // Nothing is written past the row's end.
      for (int x = c.out_width; x < out_stride; ++x) {
        if (out[static_cast<std::size_t>(y * out_stride + x)] != 0xDEADu) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.width << " x " << c.height << " to " << c.out_width << " x "
                        << c.out_height;
    SDL_FreeSurface(expected);
    SDL_FreeSurface(source);
  }
}

// The window's picture of colour numbers scales to exactly the pixels its colours scale to, with
// one column table kept from size to size, as the window keeps it, and rows wider than the picture.
TEST(SdlScale, ColourNumbersScaleToThePixelsOfTheirColours) {
  struct Case {
    int width, height, out_width, out_height;
  };
  const Case cases[] = {{640, 200, 960, 720},  {320, 200, 960, 720},   {320, 200, 1440, 1080},
                        {320, 200, 1440, 900}, {640, 200, 1440, 1080}, {320, 200, 853, 640},
                        {640, 200, 100, 75},   {320, 200, 1, 1},       {640, 200, 3413, 2560},
                        {640, 200, 960, 720}};
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t n = 0; n < colours.size(); ++n) {
    colours[n] = 0xFF000000u | static_cast<std::uint32_t>(n * 0x10F0Fu + 0x030201u);
  }
  ScaleColumns columns;
  std::uint32_t seed = 99;
  for (const Case& c : cases) {
    const int stride = c.width + 5;
    std::vector<std::uint8_t> numbers(static_cast<std::size_t>(stride) * c.height, 0xEE);
    std::vector<std::uint32_t> picture(numbers.size(), 0xFFFFFFFFu);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        seed = seed * 1103515245u + 12345u;
        const auto at = static_cast<std::size_t>(y * stride + x);
        numbers[at] = static_cast<std::uint8_t>((seed >> 16) & 15);
        picture[at] = colours[numbers[at]];
      }
    }
    const int out_stride = c.out_width + 3;
    const std::size_t out_size = static_cast<std::size_t>(out_stride) * c.out_height;
    std::vector<std::uint32_t> expected(out_size, 0xDEADu);
    scale_picture(picture.data(), stride, c.width, c.height, expected.data(), out_stride,
                  c.out_width, c.out_height);
    std::vector<std::uint32_t> out(out_size, 0xDEADu);
    scale_colour_numbers(numbers.data(), stride, c.width, c.height, colours, out.data(), out_stride,
                         c.out_width, c.out_height, columns);
    EXPECT_TRUE(out == expected) << c.width << " x " << c.height << " to " << c.out_width << " x "
                                 << c.out_height;
  }
}

// A picture changed in a few rows is scaled in those rows alone: the output then equals the whole
// scaling of the new picture, and the rows reported written are exactly the ones that differ
// from the old picture's scaling.
TEST(SdlScale, ChangedRowsAloneGiveTheWholeScalingOfTheNewPicture) {
  struct Case {
    int width, out_width, out_height, first_row, end_row;
  };
  const Case cases[] = {{320, 960, 720, 37, 52},   {320, 960, 720, 0, 1},
                        {320, 960, 720, 199, 200}, {640, 1440, 1080, 0, 200},
                        {320, 853, 640, 100, 101}, {640, 100, 75, 10, 90},
                        {320, 1440, 900, 5, 6}};
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t n = 0; n < colours.size(); ++n) {
    colours[n] = 0xFF000000u | static_cast<std::uint32_t>(n * 0x10F0Fu + 0x030201u);
  }
  constexpr int HEIGHT = 200;
  ScaleColumns columns;
  std::uint32_t seed = 7;
  const auto random_number = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>((seed >> 16) & 15);
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> old_numbers(static_cast<std::size_t>(c.width) * HEIGHT);
    for (std::uint8_t& number : old_numbers) number = random_number();
    std::vector<std::uint8_t> new_numbers = old_numbers;
    for (int y = c.first_row; y < c.end_row; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const auto at = static_cast<std::size_t>(y * c.width + x);
        new_numbers[at] =
            static_cast<std::uint8_t>((old_numbers[at] + 1 + random_number() % 15) % 16);
      }
    }
    const int out_stride = c.out_width + 3;
    const std::size_t out_size = static_cast<std::size_t>(out_stride) * c.out_height;
    std::vector<std::uint32_t> before(out_size, 0xDEADu);
    scale_colour_numbers(old_numbers.data(), c.width, c.width, HEIGHT, colours, before.data(),
                         out_stride, c.out_width, c.out_height, columns);
    std::vector<std::uint32_t> expected(out_size, 0xDEADu);
    scale_colour_numbers(new_numbers.data(), c.width, c.width, HEIGHT, colours, expected.data(),
                         out_stride, c.out_width, c.out_height, columns);
    std::vector<std::uint32_t> out = before;
    const OutputRows rows = scale_colour_numbers(new_numbers.data(), c.width, c.width, HEIGHT,
                                                 colours, out.data(), out_stride, c.out_width,
                                                 c.out_height, columns, c.first_row, c.end_row);
    EXPECT_TRUE(out == expected) << c.width << " to " << c.out_width << " x " << c.out_height
                                 << ", rows " << c.first_row << " to " << c.end_row;
    // The written rows are the ones whose pixels differ between the two scalings.
    int first_changed = c.out_height;
    int end_changed = 0;
    for (int y = 0; y < c.out_height; ++y) {
      const auto row = before.begin() + static_cast<std::ptrdiff_t>(y) * out_stride;
      if (!std::equal(row, row + c.out_width,
                      expected.begin() + static_cast<std::ptrdiff_t>(y) * out_stride)) {
        first_changed = std::min(first_changed, y);
        end_changed = y + 1;
      }
    }
    EXPECT_EQ(rows.first, first_changed) << c.first_row;
    EXPECT_EQ(rows.end, end_changed) << c.end_row;
  }
}

TEST(SdlTaps, APointOnThePictureGivesTheScreenPixelUnderItAndTheBandsNone) {
  struct Case {
    SDL_Rect picture;
    double x, y;
    std::optional<Tap> tap;
  };
  const Case cases[] = {
      {{0, 32, 1280, 960}, 0.5, 32.5, Tap{0, 0}},
      {{0, 32, 1280, 960}, 1279.5, 991.5, Tap{319, 199}},
      {{0, 32, 1280, 960}, 640, 512, Tap{160, 100}},
      {{0, 32, 1280, 960}, 3.99, 36.79, Tap{0, 0}},  // a screen pixel is 4 x 4.8 output pixels
      {{0, 32, 1280, 960}, 4.01, 36.85, Tap{1, 1}},
      {{0, 32, 1280, 960}, 100, 31.5, std::nullopt},   // the band above
      {{0, 32, 1280, 960}, 100, 992.5, std::nullopt},  // the band below
      {{240, 0, 1440, 1080}, 239.5, 500, std::nullopt},
      {{240, 0, 1440, 1080}, 1680.5, 500, std::nullopt},
      {{240, 0, 1440, 1080}, 240.5, 0.5, Tap{0, 0}},
      {{240, 0, 1440, 1080}, 1679.5, 1079.5, Tap{319, 199}},
      {{0, 0, 0, 0}, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tap_on_picture(c.picture, c.x, c.y), c.tap) << c.x << ", " << c.y;
  }
}

// Sets an environment variable for one test.
class EnvironmentSetting {
 public:
  EnvironmentSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    setenv(name, value, 1);
  }
  ~EnvironmentSetting() {
    if (saved_) {
      setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

std::size_t thread_count() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The real backend on SDL's off-screen video driver and dummy audio driver: the key wait wakes
// for nothing but events, and the speaker's thread is gone while the game stands still.
TEST(SdlWaits, AKeyWaitSleepsUntilAnEventAndTheSpeakerClosesInTheSilence) {
  const EnvironmentSetting video("SDL_VIDEODRIVER", "offscreen");
  const EnvironmentSetting audio("SDL_AUDIODRIVER", "dummy");
  const std::size_t threads_before = thread_count();
  auto machine = std::make_unique<Machine>();
  SdlOptions options;
  options.window = true;
  options.audio.open_at_start = true;
  options.speech = false;  // the voice's threads would blur the count of the speaker's
  const std::unique_ptr<Platform> platform = make_sdl_platform(*machine, options);
  ASSERT_TRUE(platform) << SDL_GetError();
  machine->platform = platform.get();
  const std::size_t threads_open = thread_count();
  EXPECT_GT(threads_open, threads_before) << "the speaker's thread runs";

  // The silence since the start closes the speaker after about a second: the device thread's
  // word wakes the wait, which closes it before it sleeps again. A key typed 300 ms after that
  // wakes it at once, and nothing else wakes it meanwhile.
  const Clock::time_point opened = Clock::now();
  double closed_after = 0;
  Clock::time_point typed;
  std::thread watcher([&] {
    // This watcher is one thread more; the speaker's thread gone leaves as many as before.
    while (thread_count() > threads_open && seconds_since(opened) < 5) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    closed_after = seconds_since(opened);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    typed = Clock::now();
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.text[0] = 'g';
    SDL_PushEvent(&event);
  });
  int wakes = 0;
  while (machine->keyboard.buffer.empty() && seconds_since(opened) < 8) {
    platform->wait_for_key();
    ++wakes;
  }
  const Clock::time_point woken = Clock::now();
  watcher.join();
  EXPECT_LT(thread_count(), threads_open);
  EXPECT_GT(closed_after, 0.9);
  EXPECT_LT(closed_after, 1.5);
  EXPECT_EQ(machine->keyboard.buffer.pop(), KeyPress::ordinary('g'));
  EXPECT_LT(std::chrono::duration<double>(woken - typed).count(), 0.05);
  EXPECT_LE(wakes, 4) << "the first window events, the speaker's word and the key, nothing more";

  // Typing a line, the wait still wakes for every blink of the cursor (every 266 ms).
  machine->keyboard.line_input_active = true;
  const Clock::time_point typing = Clock::now();
  int blinks = 0;
  while (seconds_since(typing) < 1.0) {
    platform->wait_for_key();
    ++blinks;
  }
  EXPECT_GE(blinks, 3);
  EXPECT_LE(blinks, 6);
  machine->keyboard.line_input_active = false;

  // The next note opens the speaker again, and a foreground tune holds the game up to the same
  // moment, 277 ticks after its first note started, or within one device buffer after it.
  std::uint64_t first_start = 0;
  machine->player.set_start_listener([&first_start](std::uint64_t tick, const NoteElement&) {
    if (first_start == 0) first_start = tick;
  });
  run_tune_script(*machine, "T120 L8 N37 N44 N46");
  const std::uint64_t held = machine->player.tick_count() - first_start;
  machine->player.set_start_listener(nullptr);
  EXPECT_EQ(thread_count(), threads_open);
  EXPECT_GE(held, 277u);
  EXPECT_LE(held, 277u + 7u);
  platform->finish();
}

// The window starts with no speaker at all; the first note of the program opens it and keeps
// the same time as a speaker that was always open, and sounds within 20 ms of being queued.
// How soon the first note is heard after the tune is asked for: 20 ms in an optimised build. The
// sanitizers' builds run several times slower, beside other builds in CI, and there the note is
// only held to come within 100 ms.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double FIRST_NOTE_ON_TIME = 0.100;
#else
constexpr double FIRST_NOTE_ON_TIME = 0.020;
#endif

TEST(SdlWaits, TheFirstNoteOpensTheSpeakerAndStartsOnTime) {
  const EnvironmentSetting video("SDL_VIDEODRIVER", "offscreen");
  const EnvironmentSetting audio("SDL_AUDIODRIVER", "dummy");
  const std::size_t threads_before = thread_count();
  auto machine = std::make_unique<Machine>();
  std::atomic<bool> sounded{false};
  std::atomic<Clock::rep> sounded_at{0};
  SdlOptions options;
  options.window = true;
  options.speech = false;  // the voice's thread would blur the count of the speaker's
  options.audio.tap = [&](const std::int16_t* samples, std::size_t frames) {
    if (sounded.load() || std::all_of(samples, samples + frames, [](auto v) { return v == 0; })) {
      return;
    }
    sounded_at = Clock::now().time_since_epoch().count();
    sounded = true;
  };
  const std::unique_ptr<Platform> platform = make_sdl_platform(*machine, options);
  ASSERT_TRUE(platform) << SDL_GetError();
  machine->platform = platform.get();
  // A wait on the quiet first screen neither opens the speaker nor sleeps for long.
  SDL_Event key{};
  key.type = SDL_TEXTINPUT;
  key.text.text[0] = 'g';
  SDL_PushEvent(&key);
  platform->wait_for_key();
  EXPECT_EQ(thread_count(), threads_before) << "no speaker thread before the first note";

  std::optional<std::uint64_t> first_start;
  machine->player.set_start_listener([&first_start](std::uint64_t tick, const NoteElement&) {
    if (!first_start) first_start = tick;
  });
  const Clock::time_point called = Clock::now();
  run_tune_script(*machine, "T120 L8 N37 N44 N46");
  const std::uint64_t held = machine->player.tick_count() - first_start.value_or(0);
  machine->player.set_start_listener(nullptr);
  ASSERT_TRUE(first_start.has_value());
  EXPECT_GT(thread_count(), threads_before) << "the speaker's thread runs";
  EXPECT_GE(held, 277u);
  EXPECT_LE(held, 277u + 7u);
  ASSERT_TRUE(sounded.load()) << "the first note never sounded";
  const Clock::time_point heard{Clock::duration{sounded_at.load()}};
  EXPECT_LT(std::chrono::duration<double>(heard - called).count(), FIRST_NOTE_ON_TIME);
  platform->finish();
}

// The window as SDL's events reach it, on the off-screen video driver: a held key's repeats and
// their text count for nothing, a left click is a tap on the pixel under it, and keys and taps
// stay in the order they came in.
TEST(SdlInput, HeldKeysCountOnceAndLeftClicksAreTapsInTheirTurn) {
  const EnvironmentSetting video("SDL_VIDEODRIVER", "offscreen");
  const EnvironmentSetting audio("SDL_AUDIODRIVER", "dummy");
  auto machine = std::make_unique<Machine>();
  SdlOptions options;
  options.window = true;
  const std::unique_ptr<Platform> platform = make_sdl_platform(*machine, options);
  ASSERT_TRUE(platform) << SDL_GetError();
  machine->platform = platform.get();
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 100; ++id) {
    if (SDL_Window* found = SDL_GetWindowFromID(id)) window = found;
  }
  ASSERT_NE(window, nullptr);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const SDL_Rect picture = letterbox(width, height);

  auto key = [](Uint32 type, SDL_Keycode sym, bool repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
  };
  auto text = [](char character) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.text[0] = character;
    SDL_PushEvent(&event);
  };
  auto click = [](Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  };
  key(SDL_KEYDOWN, SDLK_a, false);
  text('a');
  for (int i = 0; i < 20; ++i) {  // held: the repeats of two seconds
    key(SDL_KEYDOWN, SDLK_a, true);
    text('a');
  }
  key(SDL_KEYUP, SDLK_a, false);
  click(SDL_BUTTON_LEFT, picture.x, picture.y);
  key(SDL_KEYDOWN, SDLK_ESCAPE, false);
  for (int i = 0; i < 5; ++i) key(SDL_KEYDOWN, SDLK_ESCAPE, true);
  key(SDL_KEYUP, SDLK_ESCAPE, false);
  click(SDL_BUTTON_RIGHT, picture.x, picture.y);
  click(SDL_BUTTON_LEFT, picture.x + picture.w - 1, picture.y + picture.h - 1);
  key(SDL_KEYDOWN, SDLK_a, false);
  text('a');
  for (int i = 0; i < 20 && machine->keyboard.buffer.size() < 5; ++i) platform->poll();
  platform->poll();

  std::vector<Input> entries;
  while (const std::optional<Input> entry = machine->keyboard.buffer.pop_input()) {
    entries.push_back(*entry);
  }
  const std::vector<Input> expected = {
      {Input::Kind::KEY, KeyPress::ordinary('a'), {}}, {Input::Kind::TAP, {}, Tap{0, 0}},
      {Input::Kind::KEY, KeyPress::ordinary(27), {}},  {Input::Kind::TAP, {}, Tap{319, 199}},
      {Input::Kind::KEY, KeyPress::ordinary('a'), {}},
  };
  EXPECT_EQ(entries, expected) << width << " x " << height;
  platform->finish();
}

}  // namespace
}  // namespace toly
#endif
