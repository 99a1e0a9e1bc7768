// The real speaker: the tone player clocked by the audio device's own sample clock, or, when no
// device can be opened, by a timer so that foreground tunes still end.
#pragma once

#include <cstdint>
#include <memory>

namespace toly {

class TonePlayer;

struct AudioOptions {
  bool mute = false;
  int volume = 60;  // 0..100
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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace toly
