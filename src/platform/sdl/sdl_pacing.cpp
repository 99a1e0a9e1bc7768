#include "platform/sdl/sdl_pacing.hpp"

#include <algorithm>
#include <chrono>

#include "media/machine.hpp"
#include "media/tone_synth.hpp"
#include "platform/common/shown_picture.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace toly {
namespace {

constexpr Uint32 TUNE_WAIT_MS = 2;  // how long a wait for a tune sleeps between looks
// A key wait with nothing to show sleeps in the window system's event wait until an event comes:
// a key, a window event, or the speaker's word that it may close. Only every 20 s it wakes by
// itself, so that SDL, which keeps the screen saver away each time the events are taken, gets to
// do so well within its 30 s.
constexpr Uint32 KEY_WAIT_MS = 20000;

}  // namespace

void SdlPacing::poll() {
  gather_events();
  // A page switch shows at once; other changes at most once a frame.
  if (window_.needs_present() && (window_.page_switched() || window_.forced() ||
                                  SDL_GetTicks() - window_.last_present() >= FRAME_MS)) {
    window_.present();
  }
}

void SdlPacing::wait_for_key() {
  audio_.service();
  audio_.rest();  // after a second of silence the speaker closes
  if (window_.needs_present()) window_.present();
  Uint32 sleep = KEY_WAIT_MS;
  if (machine_.keyboard.line_input_active) {  // wake for the cursor's next blink
    sleep = static_cast<Uint32>(milliseconds_to_next_blink(SDL_GetTicks64()));
  }
  sleep_until_event(sleep);
}

void SdlPacing::wait_until(const std::function<bool()>& done) {
  for (;;) {
    poll();
    audio_.service();
    if (done()) return;
    sleep_until_event(TUNE_WAIT_MS);
  }
}

void SdlPacing::pause(std::uint32_t ticks) {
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
void SdlPacing::wait_for_frame() {
  gather_events();
  audio_.service();
  if (window_.needs_present()) window_.present();
  for (;;) {
    const Uint32 shown_for = SDL_GetTicks() - window_.last_present();
    if (shown_for >= FRAME_MS) return;
    sleep_until_event(FRAME_MS - shown_for);
    audio_.service();
  }
}

// Takes the window system's events at most once a millisecond: the game polls several times
// between two sleeps, and asking the X server each time would cost more than the sleeps save.
void SdlPacing::gather_events() {
  const Uint64 now = SDL_GetTicks64();
  if (now != last_gathered_) {
    SDL_PumpEvents();
    last_gathered_ = now;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    input_.handle(event);
  }
}

// Sleeps until the next event or for `milliseconds`, whichever comes first.
void SdlPacing::sleep_until_event(Uint32 milliseconds) {
  SDL_Event event;
  const bool woken = SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) != 0;
  last_gathered_ = SDL_GetTicks64();  // the wait has just asked the window system
  if (woken) input_.handle(event);
}

}  // namespace toly
