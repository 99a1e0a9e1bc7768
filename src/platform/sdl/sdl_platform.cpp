#include "platform/sdl/sdl_platform.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>

#include "media/errors.hpp"
#include "media/machine.hpp"
#include "platform/sdl/measurement_trace.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_pacing.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/voice/speech_mixer.hpp"
#include "platform/voice/voice.hpp"

namespace toly {
namespace {

// The window's jobs put together behind the seam: the window, the input, the waits, the speaker
// and the voice.
class SdlPlatform : public Platform {
 public:
  SdlPlatform(Machine& machine, const SdlOptions& options)
      : options_(options),
        trace_(MeasurementTrace::from_environment()),
        speech_(options.speech ? std::make_unique<SpeechMixer>(options.audio.volume) : nullptr),
        audio_(machine.player, with_speech(options.audio, speech_.get())),
        voice_(speech_ ? std::make_unique<Voice>(*speech_) : nullptr),
        window_(machine.screen, machine.keyboard, options_, trace_),
        input_(machine.keyboard, window_, trace_),
        pacing_(machine, window_, input_, audio_) {}

  ~SdlPlatform() override {
    voice_.reset();
    audio_.close();
    window_.close();
    SDL_Quit();
  }

  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool open() {
    if (!window_.open()) return false;
    trace_.first_frame();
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
    if (options_.audio.open_at_start) {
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
    if (window_.needs_present()) window_.present();
    audio_.wake();
  }

  void poll() override { pacing_.poll(); }
  void wait_for_key() override { pacing_.wait_for_key(); }
  void wait_until(const std::function<bool()>& done) override { pacing_.wait_until(done); }
  void pause(std::uint32_t ticks) override { pacing_.pause(ticks); }
  void wait_for_frame() override { pacing_.wait_for_frame(); }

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
  static AudioOptions with_speech(AudioOptions options, SpeechMixer* speech) {
    options.speech = speech;
    return options;
  }

  const SdlOptions options_;
  MeasurementTrace trace_;
  std::unique_ptr<SpeechMixer> speech_;  // before the speaker, which mixes it
  SdlAudio audio_;
  std::unique_ptr<Voice> voice_;
  SdlWindow window_;
  SdlInput input_;
  SdlPacing pacing_;
};

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(Machine& machine, const SdlOptions& options) {
  auto platform = std::make_unique<SdlPlatform>(machine, options);
  if (!platform->open()) return nullptr;
  return platform;
}

}  // namespace toly
