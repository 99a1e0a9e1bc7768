// The real speaker: the tone player clocked by the audio device's own sample clock, or, when no
// device can be opened, by a timer so that foreground tunes still end. After a second of silence
// the device is closed, so that a game standing still costs nothing; the next element queued
// opens it again at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "media/tone_player.hpp"

namespace toly {

class SpeechMixer;
class TonePlayer;

struct AudioOptions {
  AudioOptions() = default;
  AudioOptions(bool muted, int level) : mute(muted), volume(level) {}

  bool mute = false;
  int volume = 60;  // 0..100
  // Frames per device buffer: 512 at 48 kHz is 10.7 ms, the longest a new note waits to sound.
  int buffer_frames = 512;
  // Open the device with the window rather than with the first note (for tests that watch it
  // close in the silence after the start).
  bool open_at_start = false;
  // Told about every buffer as it leaves for the device, on the audio thread (measurements only).
  std::function<void(const std::int16_t* samples, std::size_t frames)> tap;
  // The voice, mixed over the square wave; it counts as sound for the closing in silence.
  SpeechMixer* speech = nullptr;
};

class SdlAudio {
 public:
  SdlAudio(TonePlayer& player, AudioOptions options);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Player ticks of silence after which the device closes: a second, rounded to whole ticks, so
  // tunes that follow one another closely never wait for a device to open.
  static constexpr std::uint64_t QUIET_TICKS_BEFORE_CLOSING =
      static_cast<std::uint64_t>(TONE_TICKS_PER_SECOND + 0.5);
  static_assert(QUIET_TICKS_BEFORE_CLOSING == 583);

  // Opens the device (call once the first frame is shown). Without a device it warns once on
  // standard error and keeps time with a timer instead. From then on, every element that arrives
  // at the idle player opens a closed device again, on the game's thread, before the element's
  // first sample is due; if that fails, the timer takes over after the same one warning.
  void open();
  // Like open, but leaves the device closed until the first element arrives at the player, as
  // after a silence: a game that starts on a quiet screen pays for no sound device until then.
  void open_on_first_note();
  // Called from every wait of the platform: on the timer fallback, lets the elapsed time pass for
  // the player. Does nothing while a device clocks the player.
  void service();
  // Called where the game waits for a key: closes the device once the player has been idle for
  // QUIET_TICKS_BEFORE_CLOSING. The device thread posts `quiet_event` (an SDL event type, 0 for
  // none) when that moment comes, so that a sleeping event wait wakes to call this.
  void rest();
  void set_quiet_event(std::uint32_t type);
  // Something other than a note is about to sound (a word): opens a resting device again, as an
  // element arriving at the idle player does. Game thread.
  void wake();
  // Stops the sound; what still sounds fades out over a few milliseconds first, so that the end
  // is never a click.
  void close();
  // True while a real device (SDL's dummy and disk drivers included) clocks the player.
  bool has_device() const;
  // True while the device is closed for the silence, to open again with the next element.
  bool resting() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace toly
