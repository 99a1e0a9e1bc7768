#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "media/tone_player.hpp"
#include "media/tone_synth.hpp"
#include "platform/voice/speech_mixer.hpp"

namespace toly {

namespace {

// Player ticks in `microseconds`: 1193180 / 2048 per second is 59659 per 102400000 us, split so
// the product never overflows however long the program runs.
std::uint64_t ticks_in_microseconds(std::uint64_t microseconds) {
  constexpr std::uint64_t TICKS = 59659;
  constexpr std::uint64_t MICROSECONDS = 102400000;
  static_assert(TICKS * 20 == PIT_FREQUENCY && MICROSECONDS * 20 == TICK_DIVISOR * 1000000ull);
  return microseconds / MICROSECONDS * TICKS + microseconds % MICROSECONDS * TICKS / MICROSECONDS;
}

// How long the voice must have been silent, as the player's ticks, before the device closes.
constexpr std::uint64_t QUIET_SAMPLES_BEFORE_CLOSING =
    first_sample_of_tick(SdlAudio::QUIET_TICKS_BEFORE_CLOSING);

// How long the end of the sound may take to fade out before the device closes anyway.
constexpr int LONGEST_FADE_WAIT_MS = 200;

}  // namespace

struct SdlAudio::Impl {
  Impl(TonePlayer& tone_player, AudioOptions audio_options)
      : player(tone_player), options(std::move(audio_options)) {}

  static void fill(void* user, Uint8* stream, int bytes) {
    auto& self = *static_cast<Impl*>(user);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const auto frames = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    self.renderer->render(self.player, samples, frames);
    if (self.options.speech) self.options.speech->mix(samples, frames);
    self.fade_for_closing(samples, frames);
    if (self.options.tap) self.options.tap(samples, frames);
    // Once the silence has lasted long enough, tell the game's thread, which may be asleep.
    const bool quiet = self.quiet();
    if (quiet && !self.quiet_told) {
      const Uint32 type = self.quiet_event.load();
      if (type != 0) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
      }
    }
    self.quiet_told = quiet;
  }

  bool quiet() const {
    return player.ticks_idle() >= QUIET_TICKS_BEFORE_CLOSING &&
           (options.speech == nullptr ||
            options.speech->samples_since_speech() >= QUIET_SAMPLES_BEFORE_CLOSING);
  }

  bool sounding() const {
    return player.sounding_frequency() != 0 ||
           (options.speech != nullptr && options.speech->speaking());
  }

  // Audio thread: once the device is to close, the next buffer fades out and the ones after it
  // are silent, so that what the device still holds when it closes is silence.
  void fade_for_closing(std::int16_t* samples, std::size_t frames) {
    const int stage = closing.load();
    if (stage == NOT_CLOSING) return;
    std::size_t silent_from = 0;
    if (stage == FADE_ASKED) {
      silent_from = std::min(frames, FADE_OUT_FRAMES);
      fade_out(samples, silent_from);
    }
    std::fill(samples + silent_from, samples + frames, std::int16_t{0});
    closing = stage == FADE_ASKED ? FADED : SILENT_AFTER_FADE;
  }

  // Opens the audio subsystem and the device and lets it run; false when either fails.
  bool start_device() {
    // Audio has its own subsystem, so a machine without sound still gets its window.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Made with the first sound, not with the window: its smoothed step takes a couple of
    // milliseconds to compute, which the first frame has no need to wait for.
    if (!renderer) renderer.emplace(options.volume, options.mute);
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(SAMPLE_RATE);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = static_cast<Uint16>(options.buffer_frames);
    wanted.callback = &Impl::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts for the hardware, so the renderer's 48 kHz sample clock is
    // the one that drives the player.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
      const std::string why = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_SetError("%s", why.c_str());
      return false;
    }
    quiet_told = false;
    closing = NOT_CLOSING;
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  // Closes the device and the subsystem: no audio thread is left to wake. The renderer keeps its
  // state, which holds nothing but silence by now, and goes on from there.
  void stop_device() {
    if (device == 0) return;
    if (sounding()) {
      closing = FADE_ASKED;
      for (int waited = 0; closing != SILENT_AFTER_FADE && waited < LONGEST_FADE_WAIT_MS;
           ++waited) {
        SDL_Delay(1);
      }
    }
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // An element arrived at the idle player (game thread).
  void wake() {
    if (!resting) return;
    resting = false;
    if (!start_device()) fall_back_to_timer(SDL_GetError());
  }

  void fall_back_to_timer(const char* why) {
    std::fprintf(stderr, "toly: no audio device (%s); tunes keep time without sound\n", why);
    timer = true;
    timer_start = std::chrono::steady_clock::now();
    ticks_given = 0;
  }

  TonePlayer& player;
  AudioOptions options;
  // Only touched by the audio thread while the device runs; none before the first sound.
  std::optional<ToneRenderer> renderer;
  std::atomic<Uint32> quiet_event{0};
  enum ClosingStage : int { NOT_CLOSING, FADE_ASKED, FADED, SILENT_AFTER_FADE };
  std::atomic<int> closing{NOT_CLOSING};
  bool quiet_told = false;  // audio thread: the game was told of the present silence
  SDL_AudioDeviceID device = 0;
  bool opened = false;
  bool resting = false;
  bool timer = false;
  std::chrono::steady_clock::time_point timer_start;
  std::uint64_t ticks_given = 0;
};

SdlAudio::SdlAudio(TonePlayer& player, AudioOptions options)
    : impl_(std::make_unique<Impl>(player, std::move(options))) {}

SdlAudio::~SdlAudio() {
  close();
}

void SdlAudio::open() {
  Impl& a = *impl_;
  if (a.opened) return;
  a.opened = true;
  if (!a.start_device()) {
    a.fall_back_to_timer(SDL_GetError());
    return;
  }
  a.player.set_wake_listener([&a] { a.wake(); });
}

void SdlAudio::open_on_first_note() {
  Impl& a = *impl_;
  if (a.opened) return;
  a.opened = true;
  a.resting = true;
  a.player.set_wake_listener([&a] { a.wake(); });
}

void SdlAudio::service() {
  Impl& a = *impl_;
  if (!a.timer) return;
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - a.timer_start);
  const std::uint64_t due = ticks_in_microseconds(static_cast<std::uint64_t>(elapsed.count()));
  if (due > a.ticks_given) {
    a.player.advance(static_cast<std::uint32_t>(due - a.ticks_given));
    a.ticks_given = due;
  }
}

void SdlAudio::rest() {
  Impl& a = *impl_;
  // Only the game's thread adds elements, and it is here: an idle player stays idle while the
  // device closes.
  if (a.device == 0 || !a.quiet()) return;
  a.stop_device();
  a.resting = true;
}

void SdlAudio::set_quiet_event(std::uint32_t type) {
  impl_->quiet_event = type;
}

void SdlAudio::wake() {
  impl_->wake();
}

void SdlAudio::close() {
  Impl& a = *impl_;
  if (a.opened) a.player.set_wake_listener(nullptr);
  a.stop_device();
  a.resting = false;
  a.timer = false;
}

bool SdlAudio::has_device() const {
  return impl_->device != 0;
}

bool SdlAudio::resting() const {
  return impl_->resting;
}

}  // namespace toly
