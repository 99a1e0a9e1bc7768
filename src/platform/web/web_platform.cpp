#include "platform/web/web_platform.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/machine.hpp"
#include "media/tone_synth.hpp"
#include "platform/common/game_keys.hpp"
#include "platform/common/shown_picture.hpp"

// The glue to page.js, one line each. Asyncify suspends the module in web_wait and
// web_wait_for_restart and resumes it where it stopped once the page calls wakeUp.
// clang-format off
EM_JS(void, web_add_game_key, (const char* name), { tolyPage.addGameKey(UTF8ToString(name)); });
EM_JS(int, web_next_input, (char* out, int room, int* tap), { var input = tolyPage.nextInput(); if (input === null) return -1; if (typeof input === 'string') return stringToUTF8(input, out, room); HEAP32[tap >> 2] = input.x; HEAP32[(tap >> 2) + 1] = input.y; return -2; });
EM_JS(double, web_ticks_due, (), { return tolyPage.ticksDue(); });
EM_JS(double, web_milliseconds, (), { return performance.now(); });
EM_JS(void, web_sound, (double tick, double hertz, int duration), { tolyPage.sound(tick, hertz, duration); });
EM_JS(void, web_show, (const void* pixels, int width, int height, int cursor), { tolyPage.show(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height, cursor); });
EM_JS(void, web_wait, (int milliseconds, int frame, int keys_wake), { Asyncify.handleSleep(function (wakeUp) { tolyPage.wait(milliseconds, frame, keys_wake, wakeUp); }); });
EM_JS(void, web_key_wait, (int waiting), { tolyPage.keyWait(waiting); });
EM_JS(int, web_reduced_motion, (), { return tolyPage.reducedMotion() ? 1 : 0; });
EM_JS(void, web_say, (const char* text, int length, const char* written, int written_length, int queued), { tolyPage.say(UTF8ToString(text, length), queued !== 0, UTF8ToString(written, written_length)); });
EM_JS(void, web_language, (const char* code, int length, double rate, double pitch), { tolyPage.language({ code: UTF8ToString(code, length), rate: rate, pitch: pitch }); });
EM_JS(int, web_hundredths_since_midnight, (), { var d = new Date(); return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 + Math.floor(d.getMilliseconds() / 10); });
EM_JS(void, web_wait_for_restart, (int status), { Asyncify.handleSleep(function (wakeUp) { tolyPage.ended(status, wakeUp); }); });
// clang-format on

namespace toly {
namespace {

// The game that the page's "Hear again" button asks, while one runs.
Machine* hearing_machine = nullptr;

constexpr int TUNE_WAIT_MS = 4;  // how long a wait for a tune sleeps between looks
// As in the window: once a key wait has seen nothing happen for SETTLED_MS it wakes only every
// SETTLED_WAIT_MS (a key still wakes it at once), so the idle menu costs the page next to nothing.
constexpr double SETTLED_MS = 1000;
constexpr int SETTLED_WAIT_MS = 100;
// What web_next_input gives instead of a key's length: nothing queued, or a tap.
constexpr int NO_INPUT = -1;
constexpr int TAP_INPUT = -2;
// An animation step that finds no display frame (a hidden tab) goes on after this long.
constexpr int FRAME_FALLBACK_MS = 100;
// Steps of an animation are at least this far apart, so a fast display does not speed it up.
constexpr double MIN_STEP_MS = 15;

// A colour as the canvas takes it: bytes red, green, blue, alpha.
std::uint32_t rgba(Rgb colour) {
  return 0xFF000000u | (std::uint32_t{colour.blue} << 16) | (std::uint32_t{colour.green} << 8) |
         colour.red;
}

class WebPlatform : public Platform {
 public:
  WebPlatform(Machine& machine, bool bright)
      : machine_(machine),
        bright_(bright),
        pixels_(static_cast<std::size_t>(TEXT_PICTURE_WIDTH) * SHOWN_PICTURE_HEIGHT),
        tick_origin_(static_cast<std::uint64_t>(web_ticks_due())),
        last_activity_(web_milliseconds()) {
    hearing_machine = &machine_;
    for (const NamedKey& key : NAMED_KEYS) {
      if (!key.browser_name.empty()) web_add_game_key(std::string(key.browser_name).c_str());
    }
    // Every element is scheduled on the audio clock at the tick the player starts it, so the
    // notes follow each other exactly as the player's ticks do.
    const std::uint64_t origin = tick_origin_;
    machine_.player.set_start_listener([origin](std::uint64_t tick, const NoteElement& element) {
      const bool tone = element.kind == NoteElement::Kind::TONE && element.frequency > 0;
      web_sound(static_cast<double>(origin + tick), tone ? speaker_frequency(element.frequency) : 0,
                static_cast<int>(element.duration));
    });
  }

  ~WebPlatform() override {
    machine_.player.set_start_listener(nullptr);
    hearing_machine = nullptr;
  }

  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  void poll() override {
    gather_keys();
    advance_player(ticks_due());
  }

  void wait_for_key() override {
    present_if_changed();
    const double now = web_milliseconds();
    int wait = now - last_activity_ >= SETTLED_MS ? SETTLED_WAIT_MS : FRAME_MS;
    // A sounding tune needs its next notes scheduled in time.
    if (!machine_.player.idle()) wait = FRAME_MS;
    if (machine_.keyboard.line_input_active) {  // wake for the cursor's next blink
      wait = std::min(wait, milliseconds_to_next_blink(static_cast<std::uint64_t>(now)));
    }
    web_key_wait(1);
    web_wait(wait, 0, 1);
    web_key_wait(0);
  }

  // The player goes on tick by tick, and the wait ends at the very tick where `done` holds, as
  // on the headless driver's clock: the game then adds the next notes right behind the last.
  void wait_until(const std::function<bool()>& done) override {
    for (;;) {
      gather_keys();
      const std::uint64_t due = ticks_due();
      while (ticks_given_ < due) {
        if (done()) return;
        advance_player(ticks_given_ + 1);
      }
      if (done()) return;
      present_if_changed();
      web_wait(TUNE_WAIT_MS, 0, 1);
    }
  }

  void pause(std::uint32_t ticks) override { pass_ticks(ticks, true); }

  // Shows the step just drawn and returns once the display has shown it for a frame. A reader
  // who asks for less motion sees no flight: its steps take the player's ticks of the headless
  // driver's steps without being shown, and the picture is shown again where the flight ends.
  void wait_for_frame() override {
    if (web_reduced_motion() != 0) {
      pass_ticks(ANIMATION_STEP_TICKS, false);
      return;
    }
    poll();
    present_if_changed();
    do {
      web_wait(FRAME_FALLBACK_MS, 1, 0);
    } while (web_milliseconds() - last_step_ < MIN_STEP_MS);
    poll();
    // Counted from the moment the game goes on to draw, so that nothing done after it (gathering
    // the keys) shortens the time the next step is shown.
    last_step_ = web_milliseconds();
  }

  // The browser's own speech synthesis says it; the game's timing never waits for it. A queued
  // word waits there for the one being said, a cut one cancels it.
  // The page writes the words out too, their letters as letters, for a screen reader.
  void say(std::string_view text, SpeechTurn turn) override { say_written(text, text, turn); }
  void say_written(std::string_view text, std::string_view written, SpeechTurn turn) override {
    web_say(text.data(), static_cast<int>(text.size()), written.data(),
            static_cast<int>(written.size()), turn == SpeechTurn::AFTER ? 1 : 0);
  }

  // The page picks a voice of the browser in the language's own, at its rate and pitch.
  void use_voice(const VoiceSettings& voice, std::string_view page_language) override {
    web_language(page_language.data(), static_cast<int>(page_language.size()), voice.page_rate,
                 voice.page_pitch);
  }

  std::uint32_t hundredths_since_midnight() override {
    return static_cast<std::uint32_t>(web_hundredths_since_midnight());
  }

 private:
  // Lets `ticks` player ticks pass, showing the picture as it changes when `present`.
  void pass_ticks(std::uint32_t ticks, bool present) {
    const std::uint64_t end = ticks_given_ + ticks;
    for (;;) {
      gather_keys();
      advance_player(std::min(ticks_due(), end));
      if (ticks_given_ >= end) return;
      if (present) present_if_changed();
      const double left_ms =
          static_cast<double>(end - ticks_given_) * 1000.0 / TONE_TICKS_PER_SECOND;
      web_wait(std::min(FRAME_MS, static_cast<int>(std::ceil(left_ms))), 0, 1);
    }
  }

  std::uint64_t ticks_due() const {
    const auto now = static_cast<std::uint64_t>(web_ticks_due());
    return now > tick_origin_ ? now - tick_origin_ : 0;
  }

  void advance_player(std::uint64_t until) {
    if (until <= ticks_given_) return;
    const std::uint64_t ticks = until - ticks_given_;
    machine_.player.advance(static_cast<std::uint32_t>(std::min<std::uint64_t>(ticks, 1u << 30)));
    ticks_given_ += std::min<std::uint64_t>(ticks, 1u << 30);
  }

  // Moves the keys and the taps on the picture the page queued into the type-ahead buffer, in
  // their order, which drops what it has no room for, as the window does.
  void gather_keys() {
    char name[64];
    int tap[2] = {0, 0};
    for (int length; (length = web_next_input(name, sizeof name, tap)) != NO_INPUT;) {
      last_activity_ = web_milliseconds();
      if (length == TAP_INPUT) {
        machine_.keyboard.buffer.push(
            Tap{static_cast<std::int16_t>(tap[0]), static_cast<std::int16_t>(tap[1])});
        continue;
      }
      const std::string_view key(name, static_cast<std::size_t>(length));
      if (const std::optional<KeyPress> press = key_of_browser_name(key)) {
        machine_.keyboard.buffer.push(*press);
        continue;
      }
      for (const std::uint8_t character : characters_of(key)) {
        machine_.keyboard.buffer.push(KeyPress::ordinary(character));
      }
    }
  }

  bool cursor_phase() const {
    return cursor_phase_at(machine_.keyboard, static_cast<std::uint64_t>(web_milliseconds()));
  }

  // Draws the canvas again only when what it shows has changed.
  void present_if_changed() {
    const Screen& screen = machine_.screen;
    const bool cursor = cursor_phase();
    const bool changed = shown_.changed(screen);
    if (!shown_.needs_drawing(screen, cursor)) return;
    const int width = shown_picture_width(screen);
    draw_shown_picture(screen, machine_.keyboard, cursor, bright_,
                       reinterpret_cast<std::uint8_t*>(pixels_.data()), width * 4, rgba);
    web_show(pixels_.data(), width, SHOWN_PICTURE_HEIGHT, cursor ? 1 : 0);
    shown_.record(screen, cursor);
    if (changed) last_activity_ = web_milliseconds();  // a blinking cursor alone is no activity
  }

  Machine& machine_;
  const bool bright_;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t tick_origin_;  // the page clock's tick when this game started
  std::uint64_t ticks_given_ = 0;
  ShownScreen shown_;
  double last_activity_;
  double last_step_ = 0;
};

}  // namespace

std::unique_ptr<Platform> make_web_platform(Machine& machine, bool bright) {
  return std::make_unique<WebPlatform>(machine, bright);
}

void show_ending_and_wait_for_restart(int status) {
  web_wait_for_restart(status);
}

}  // namespace toly

// The page's "Hear again" button: a request to hear the screen's question again, into the
// type-ahead buffer in its turn among the keys, as a tap goes (and dropped where a tap would be).
// Called by the page between the game's waits; the page then wakes a waiting game as a key does.
extern "C" EMSCRIPTEN_KEEPALIVE void toly_hear_again() {
  if (toly::hearing_machine != nullptr) toly::hearing_machine->keyboard.buffer.push_hear_again();
}
