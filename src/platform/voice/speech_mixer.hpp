// The voice's way into the one audio stream: the samples of what is being said, kept at the
// voice's own rate and resampled to the speaker's 48 kHz as they are mixed over the square wave,
// which is ducked while a word sounds so that the child hears the word over the tune. A new
// utterance cuts the one still sounding, fading it out over a few milliseconds, or waits for it
// to end and starts on the very next sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "media/platform.hpp"

namespace toly {

// The sample rate of the voice's samples (flite's cmu_us_slt).
constexpr std::uint32_t VOICE_SAMPLE_RATE = 16000;
// How long the end of the sound, and a cut-off word, take to fade out: 5 ms at 48 kHz.
constexpr std::size_t FADE_OUT_FRAMES = 240;

// Fades the last `count` samples of `samples` down to silence, the very last to 0: the end of a
// recording, or the last buffer of a device that closes while something sounds.
void fade_out(std::int16_t* samples, std::size_t count);

class SpeechMixer {
 public:
  // The voice follows the speaker's volume as the tunes do, over the whole range, and the tune
  // ducks under it by the same share at every volume: the word stands as far above the ducked
  // tune at 10 as at 100. The tunes' mute leaves the voice as it is.
  explicit SpeechMixer(int volume = 60);

  // The voice's side, any thread. Starts a new utterance. SpeechTurn::CUT cuts the one sounding
  // (and drops one waiting); SpeechTurn::AFTER lets the one sounding end first and then starts on
  // the next sample, taking the place of any other that was waiting. With `start_sample`, it
  // sounds from that output sample on at the earliest (a recording on a virtual clock, where
  // every sample is made before it is mixed); without, from the first sample that arrives.
  // Returns the utterance's number, for the calls below.
  std::uint64_t begin(std::optional<std::uint64_t> start_sample = std::nullopt,
                      SpeechTurn turn = SpeechTurn::CUT);
  // Adds samples at VOICE_SAMPLE_RATE to the utterance; false once a newer one has cut it or
  // taken its place (the voice then stops making it) or when it would pass
  // MAX_UTTERANCE_SAMPLES.
  bool append(std::uint64_t utterance, const std::int16_t* samples, std::size_t count);
  // Every sample of the utterance has been given (or it could not be made).
  void end(std::uint64_t utterance);

  // The audio side: mixes the voice into `frames` samples of the square wave that follow the
  // ones mixed before. Leaves the samples exactly as they are while nothing is said.
  void mix(std::int16_t* samples, std::size_t frames);

  // True while something is being said or is still to be said; false once the last word has
  // sounded.
  bool speaking() const;
  // Output samples mixed since the voice last sounded (0 while speaking; all of them when it
  // never did).
  std::uint64_t samples_since_speech() const;

  // Linear gains, for measurements: the voice's samples are scaled by the first, and the square
  // wave by the second while the voice sounds.
  double speech_gain() const { return speech_gain_; }
  double duck_gain() const { return duck_gain_; }

  // About 30 s of speech: any sentence of the game is far shorter.
  static constexpr std::size_t MAX_UTTERANCE_SAMPLES = 30 * VOICE_SAMPLE_RATE;

 private:
  struct Utterance {
    std::vector<std::int16_t> samples;
    std::uint64_t number = 0;  // 0: none
    std::uint64_t start = 0;   // the output sample it starts at
    // Where it is read, in 1 / 48000 of a voice sample, so that the resampling never drifts.
    std::uint64_t position = 0;
    bool open = false;     // more samples may come
    bool finished = true;  // every sample has sounded, or none ever will
    std::size_t fade = 0;  // output samples left of the fade-out of a cut-off utterance
    bool started() const { return position > 0; }
  };

  bool sounding_locked(const Utterance& utterance) const;
  // The utterance of that number, sounding or waiting; null when there is none.
  Utterance* utterance_locked(std::uint64_t number);
  // The one waiting takes the place of the one that has just ended, from output sample `at` on.
  bool start_waiting_locked(std::uint64_t at);
  // The next output sample of `utterance`, or nothing while it waits for samples.
  std::optional<float> next_sample(Utterance& utterance);

  mutable std::mutex mutex_;
  Utterance current_;
  Utterance fading_;   // the cut-off one, while it fades out
  Utterance waiting_;  // the one that starts when the current one ends
  std::uint64_t next_number_ = 1;
  std::uint64_t mixed_ = 0;         // output samples mixed so far
  std::uint64_t last_sounded_ = 0;  // one past the last output sample where the voice sounded
  bool ever_sounded_ = false;
  double duck_level_ = 1.0;  // the square wave's gain now, moving towards its target
  double speech_gain_;
  double duck_gain_;
};

}  // namespace toly
