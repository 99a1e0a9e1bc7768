// The waits of the window: every one of them sleeps in the window system's event wait, until the
// next event or the next thing due (a frame, the cursor's blink, a tune's next look, the end of a
// counted pause), and takes the events that come meanwhile.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace toly {

struct Machine;
class SdlAudio;
class SdlInput;
class SdlWindow;

class SdlPacing {
 public:
  SdlPacing(Machine& machine, SdlWindow& window, SdlInput& input, SdlAudio& audio)
      : machine_(machine), window_(window), input_(input), audio_(audio) {}

  // The Platform's waits, as the window does them.
  void poll();
  void wait_for_key();
  void wait_until(const std::function<bool()>& done);
  void pause(std::uint32_t ticks);
  void wait_for_frame();

 private:
  void gather_events();
  void sleep_until_event(Uint32 milliseconds);

  Machine& machine_;
  SdlWindow& window_;
  SdlInput& input_;
  SdlAudio& audio_;
  Uint64 last_gathered_ = 0;
};

}  // namespace toly
