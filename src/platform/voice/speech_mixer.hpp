// The voice's way into the one audio stream: the samples of what is being said, kept at the
// voice's own rate and resampled to the speaker's 48 kHz as they are mixed over the square wave,
// which is ducked while a word sounds so that the child hears the word over the tune. A new
// utterance cuts the one still sounding, fading it out over a few milliseconds, or waits for it
// to end and starts on the very next sample.
//
// The voice's side and the audio side never wait for each other: each utterance's samples go into
// a track of a fixed size that the voice's side fills and the audio side reads up to where the
// voice has published, and the news of a new utterance (and, back, of a track the audio side is
// done with) passes through single-producer single-consumer rings. The audio callback takes no
// lock and allocates nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "media/platform.hpp"
#include "platform/voice/spsc_ring.hpp"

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

  // The voice's side, any thread (the calls of this side wait for each other, never for the
  // audio side). Starts a new utterance. SpeechTurn::CUT cuts the one sounding
  // (and drops one waiting); SpeechTurn::AFTER lets the one sounding end first and then starts on
  // the next sample, taking the place of any other that was waiting. With `start_sample`, it
  // sounds from that output sample on at the earliest (a recording on a virtual clock, where
  // every sample is made before it is mixed); without, from the first sample that arrives.
  // Returns the utterance's number, for the calls below; 0 (an utterance that is refused its
  // samples) when every track is taken, which only a device that has stopped mixing allows.
  std::uint64_t begin(std::optional<std::uint64_t> start_sample = std::nullopt,
                      SpeechTurn turn = SpeechTurn::CUT);
  // Adds samples at VOICE_SAMPLE_RATE to the utterance; false once a newer one has cut it or
  // taken its place (the voice then stops making it) or when it would pass
  // MAX_UTTERANCE_SAMPLES.
  bool append(std::uint64_t utterance, const std::int16_t* samples, std::size_t count);
  // Every sample of the utterance has been given (or it could not be made).
  void end(std::uint64_t utterance);

  // The audio side, one thread at a time: mixes the voice into `frames` samples of the square wave
  // that follow the ones mixed before. Leaves the samples exactly as they are while nothing is
  // said.
  void mix(std::int16_t* samples, std::size_t frames);

  // Any thread. True while something is being said or is still to be said; false once the last
  // word has sounded.
  bool speaking() const;
  // Any thread. Output samples mixed since the voice last sounded (0 while speaking; all of them
  // when it never did).
  std::uint64_t samples_since_speech() const;

  // Linear gains, for measurements: the voice's samples are scaled by the first, and the square
  // wave by the second while the voice sounds.
  double speech_gain() const { return speech_gain_; }
  double duck_gain() const { return duck_gain_; }

  // About 30 s of speech: any sentence of the game is far shorter.
  static constexpr std::size_t MAX_UTTERANCE_SAMPLES = 30 * VOICE_SAMPLE_RATE;

 private:
  // Utterances that can be held at once: the one sounding, the one fading, the one waiting and
  // the ones begun since the audio side last looked.
  static constexpr std::size_t TRACKS = 16;
  static constexpr std::uint32_t NO_TRACK = TRACKS;

  // One utterance's samples. The voice's side writes past what it has published and then
  // publishes the new count; the audio side reads no further.
  struct Track {
    // MAX_UTTERANCE_SAMPLES, made by the voice's side when the track is first used: only the
    // pages that samples are written to are ever touched.
    std::unique_ptr<std::int16_t[]> samples;
    // The samples published, times two, plus one while more may come.
    std::atomic<std::uint64_t> published{0};
  };
  // A new utterance, from the voice's side to the audio side.
  struct Begun {
    std::uint32_t track = NO_TRACK;
    std::uint64_t number = 0;
    std::uint64_t start = 0;
    SpeechTurn turn = SpeechTurn::CUT;
  };
  // The voice's side's own record of a track it has handed over.
  struct Making {
    std::uint64_t number = 0;  // 0: the track is free
    std::size_t count = 0;     // samples written
    bool open = false;
    bool refused = false;  // a newer utterance has cut it
  };

  // The audio side's utterances.
  struct Utterance {
    std::uint32_t track = NO_TRACK;
    std::uint64_t number = 0;  // 0: none
    std::uint64_t start = 0;   // the output sample it starts at
    // Where it is read, in 1 / 48000 of a voice sample, so that the resampling never drifts.
    std::uint64_t position = 0;
    bool finished = true;  // every sample has sounded, or none ever will
    std::size_t fade = 0;  // output samples left of the fade-out of a cut-off utterance
    bool started() const { return position > 0; }
  };

  // The voice's side, under voice_mutex_: takes back the tracks the audio side is done with.
  void reclaim_tracks();
  Making* making(std::uint64_t utterance);

  // The audio side.
  void take_begun(const Begun& begun);
  void release(Utterance& utterance);
  bool sounding(const Utterance& utterance) const;
  // The one waiting takes the place of the one that has just ended, from output sample `at` on.
  bool start_waiting(std::uint64_t at);
  // The next output sample of `utterance`, or nothing while it waits for samples.
  std::optional<float> next_sample(Utterance& utterance);
  void mix_samples(std::int16_t* samples, std::size_t frames);

  std::array<Track, TRACKS> tracks_;
  SpscRing<Begun, TRACKS> begun_;          // voice's side -> audio side
  SpscRing<std::uint32_t, TRACKS> freed_;  // audio side -> voice's side
  // Utterances begun by the voice's side and taken in by the audio side, for speaking().
  std::atomic<std::uint64_t> begun_count_{0};
  std::atomic<std::uint64_t> taken_count_{0};
  // What the audio side found at the end of its last mix.
  std::atomic<bool> sounded_{false};
  std::atomic<std::uint64_t> since_speech_{0};

  // The voice's side.
  std::mutex voice_mutex_;
  std::array<Making, TRACKS> making_;
  std::vector<std::uint32_t> free_tracks_;  // the most recently freed last
  std::uint64_t next_number_ = 1;

  // The audio side.
  Utterance current_;
  Utterance fading_;                // the cut-off one, while it fades out
  Utterance waiting_;               // the one that starts when the current one ends
  std::uint64_t mixed_ = 0;         // output samples mixed so far
  std::uint64_t last_sounded_ = 0;  // one past the last output sample where the voice sounded
  bool ever_sounded_ = false;
  double duck_level_ = 1.0;  // the square wave's gain now, moving towards its target
  double speech_gain_;
  double duck_gain_;
};

}  // namespace toly
