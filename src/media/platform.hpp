// The one seam between the game and the machine it runs on. The game and its services never
// sleep or spin themselves: every wait (an empty keyboard, a foreground tune, a full note queue,
// a paced animation, a counted pause) is a call here. The SDL2 backend sleeps until the next
// event or frame; the headless backend runs a virtual clock and a scripted keyboard.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace toly {

// Whose turn a word takes. A word asked for by the child's key or tap cuts the one still being
// said at once (it fades out over a few milliseconds); a word that the game's own progress asks
// for (the next puzzle after the praise, the menu after an activity) waits for the word being said
// to end, so that the game never cuts its own words.
enum class SpeechTurn { CUT, AFTER };

// The voice a language is said in: the window's speech engine and its voice, how much longer
// than the voice's own pace each sound lasts, and its pitch (0: the voice's own); the page's
// voice is the browser's, at its own rate and pitch (1 is the browser's default for both).
struct VoiceSettings {
  std::string_view engine;
  std::string_view voice_name;
  float duration_stretch = 1;
  float pitch_hertz = 0;
  float page_rate = 1;
  float page_pitch = 1;
};

// Player ticks of one animation step on a virtual clock: 10 ticks, about 17 ms, close to one frame
// of a 60 Hz display.
constexpr std::uint32_t ANIMATION_STEP_TICKS = 10;

class Platform {
 public:
  virtual ~Platform() = default;

  // Gathers pending input into the keyboard buffer, key presses and taps on the picture alike
  // (a tap in the screen's pixels, mapped from the display's own place), and shows the visible
  // page if it changed. Never waits.
  virtual void poll() = 0;
  // The game found the keyboard buffer empty and is about to poll it again: wait until the next
  // input event or display frame (headless: an idle point of the script).
  virtual void wait_for_key() = 0;
  // Lets time pass until `done` holds: a foreground tune or a full note queue. `done` may watch
  // the note queue, the player's elements and the keyboard, not the clock: a virtual clock jumps
  // between the moments where those change.
  virtual void wait_until(const std::function<bool()>& done) = 0;
  // Lets `ticks` player ticks of time pass: a counted pause.
  virtual void pause(std::uint32_t ticks) = 0;
  // One step of a paced animation (the jet's flight): returns when the step just drawn has been
  // seen. A real display shows it and waits for its next frame; the headless driver lets a fixed
  // ANIMATION_STEP_TICKS pass, so the same script always gives the same screens.
  virtual void wait_for_frame() { pause(ANIMATION_STEP_TICKS); }
  // Asks for `text` to be said aloud: cutting off whatever is still being said, or after it has
  // ended (see SpeechTurn). Never waits and changes no timing of the game; a backend without a
  // voice ignores it.
  virtual void say(std::string_view text, SpeechTurn turn = SpeechTurn::CUT) {
    (void)text;
    (void)turn;
  }
  // The same, with the words as a reader reads them, their letters as letters ("Find K." where
  // the voice says "Find kay."), for a backend that writes them out too.
  virtual void say_written(std::string_view text, std::string_view written, SpeechTurn turn) {
    (void)written;
    say(text, turn);
  }
  // The voice of the game's language, handed over once as the program starts, before any word;
  // `page_language` names the language of a browser's voices.
  virtual void use_voice(const VoiceSettings& voice, std::string_view page_language) {
    (void)voice;
    (void)page_language;
  }
  // The time of day, in hundredths of a second since midnight.
  virtual std::uint32_t hundredths_since_midnight() = 0;
  // The run is over: stop the sound and write out whatever the backend records.
  virtual void finish() {}
};

}  // namespace toly
