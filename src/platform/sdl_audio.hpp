// The real speaker: the tone player clocked by the audio device's own sample clock, or, when no
// device can be opened, by a timer so that foreground tunes still end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace toly {

class TonePlayer;

struct AudioOptions {
  AudioOptions() = default;
  AudioOptions(bool mute, int volume) : mute(mute), volume(volume) {}

  bool mute = false;
  int volume = 60;  // 0..100
  // Frames per device buffer: 512 at 48 kHz is 10.7 ms, the longest a new note waits to sound.
  int buffer_frames = 512;
  // Told about every buffer as it leaves for the device, on the audio thread (measurements only).
  std::function<void(const std::int16_t* samples, std::size_t frames)> tap;
};

class SdlAudio {
 public:
  SdlAudio(TonePlayer& player, AudioOptions options);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device (call once the first frame is shown). Without a device it warns once on
  // standard error and keeps time with a timer instead.
  void open();
  // Called from every wait of the platform: on the timer fallback, lets the elapsed time pass for
  // the player. Does nothing while a device clocks the player.
  void service();
  void close();
  // True while a real device (SDL's dummy and disk drivers included) clocks the player.
  bool has_device() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace toly
