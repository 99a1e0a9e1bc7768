#include "platform/voice/speech_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/tone_synth.hpp"

namespace toly {
namespace {

// The voice's gain at full volume: its loudest vowels stay under full scale with the ducked square
// wave of a note at full volume beneath them. Below it the gain follows the volume on the same
// square law as the notes (tone_synth.cpp), so the word and the tune keep their balance.
constexpr double SPEECH_LEVEL_AT_FULL_VOLUME = 1.25;
// How far the voice's gain stands above the ducked square wave's, for a note at the default
// volume: 1.15 over a duck of 9 dB, the balance the children heard at the default volume.
constexpr double VOICE_OVER_DUCKED_NOTE = 1.15 / 0.355;
constexpr double DEFAULT_SHARE = ToneRenderer::DEFAULT_VOLUME / 100.0;
// Under a word the square wave drops by this gain (about 17 dB) at every volume.
constexpr double DUCK =
    SPEECH_LEVEL_AT_FULL_VOLUME * DEFAULT_SHARE * DEFAULT_SHARE / VOICE_OVER_DUCKED_NOTE;
// The square wave's gain moves between 1 and the duck in 10 ms, so that it never clicks.
constexpr double DUCK_STEP = 1.0 / 480;

// Catmull-Rom: smooth enough for a voice that has little above 5 kHz, and cheap.
float interpolate(float before, float at, float after, float next, float t) {
  return at + 0.5f * t *
                  (after - before +
                   t * (2 * before - 5 * at + 4 * after - next +
                        t * (3 * (at - after) + next - before)));
}

}  // namespace

void fade_out(std::int16_t* samples, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const double gain = static_cast<double>(count - 1 - k) / static_cast<double>(count);
    samples[k] = static_cast<std::int16_t>(std::lround(samples[k] * gain));
  }
}

SpeechMixer::SpeechMixer(int volume) {
  const double share = std::clamp(volume, 0, 100) / 100.0;
  speech_gain_ = SPEECH_LEVEL_AT_FULL_VOLUME * share * share;
  duck_gain_ = DUCK;
  free_tracks_.reserve(TRACKS);
  for (std::uint32_t track = TRACKS; track-- > 0;) free_tracks_.push_back(track);
}

// The voice's side.

void SpeechMixer::reclaim_tracks() {
  std::uint32_t track = NO_TRACK;
  while (freed_.pop(track)) {
    making_[track] = Making{};
    free_tracks_.push_back(track);
  }
}

SpeechMixer::Making* SpeechMixer::making(std::uint64_t utterance) {
  if (utterance == 0) return nullptr;
  for (Making& made : making_) {
    if (made.number == utterance) return &made;
  }
  return nullptr;
}

std::uint64_t SpeechMixer::begin(std::optional<std::uint64_t> start_sample, SpeechTurn turn) {
  std::lock_guard lock(voice_mutex_);
  reclaim_tracks();
  if (free_tracks_.empty()) return 0;
  const std::uint32_t track = free_tracks_.back();
  free_tracks_.pop_back();
  Track& kept = tracks_[track];
  if (!kept.samples) {
    kept.samples = std::make_unique_for_overwrite<std::int16_t[]>(MAX_UTTERANCE_SAMPLES);
  }
  kept.published.store(1, std::memory_order_relaxed);  // empty, open; the ring hands it over
  // A cut ends every word before it for certain, so the voice stops making them at once. One
  // that waited and is replaced is given back by the audio side, which alone knows whether the
  // word before it is still sounding.
  if (turn == SpeechTurn::CUT) {
    for (Making& made : making_) made.refused = true;
  }
  const std::uint64_t number = next_number_++;
  making_[track] = Making{number, 0, true, false};
  // Counted before it can be taken, so that the audio side's count never passes this one.
  begun_count_.fetch_add(1, std::memory_order_release);
  // A track is in the ring at most once: the ring has room for every track.
  begun_.push(Begun{track, number, start_sample.value_or(0), turn});
  return number;
}

bool SpeechMixer::append(std::uint64_t utterance, const std::int16_t* samples, std::size_t count) {
  std::lock_guard lock(voice_mutex_);
  reclaim_tracks();
  Making* made = making(utterance);
  if (made == nullptr || !made->open || made->refused) return false;
  if (made->count + count > MAX_UTTERANCE_SAMPLES) return false;
  Track& track = tracks_[static_cast<std::size_t>(made - making_.data())];
  std::memcpy(track.samples.get() + made->count, samples, count * sizeof(*samples));
  made->count += count;
  track.published.store(made->count * 2 + 1, std::memory_order_release);
  return true;
}

void SpeechMixer::end(std::uint64_t utterance) {
  std::lock_guard lock(voice_mutex_);
  Making* made = making(utterance);
  if (made == nullptr || !made->open) return;
  made->open = false;
  tracks_[static_cast<std::size_t>(made - making_.data())].published.store(
      made->count * 2, std::memory_order_release);
}

bool SpeechMixer::speaking() const {
  // Taken first: then an utterance counted as begun and not taken is one still to be said.
  const std::uint64_t taken = taken_count_.load(std::memory_order_acquire);
  if (taken < begun_count_.load(std::memory_order_acquire)) return true;
  return sounded_.load(std::memory_order_acquire);
}

std::uint64_t SpeechMixer::samples_since_speech() const {
  if (speaking()) return 0;
  return since_speech_.load(std::memory_order_acquire);
}

// The audio side.

void SpeechMixer::release(Utterance& utterance) {
  if (utterance.track != NO_TRACK) freed_.push(utterance.track);  // room for every track
  utterance = Utterance{};
}

void SpeechMixer::take_begun(const Begun& begun) {
  const bool waits = begun.turn == SpeechTurn::AFTER && sounding(current_);
  if (!waits) {
    // Only a word that has begun to sound fades out; one that had not is simply dropped, and so
    // is one that was waiting for it.
    if (sounding(current_) && current_.started()) {
      release(fading_);
      fading_ = current_;
      fading_.fade = FADE_OUT_FRAMES;
      current_ = Utterance{};
    }
    release(current_);
  }
  release(waiting_);
  Utterance& word = waits ? waiting_ : current_;
  word.track = begun.track;
  word.number = begun.number;
  word.start = begun.start;
  word.position = 0;
  word.finished = false;
  word.fade = 0;
}

bool SpeechMixer::sounding(const Utterance& utterance) const {
  return utterance.number != 0 && !utterance.finished;
}

bool SpeechMixer::start_waiting(std::uint64_t at) {
  if (!sounding(waiting_)) return false;
  release(current_);
  current_ = waiting_;
  current_.start = std::max(current_.start, at);
  waiting_ = Utterance{};
  return true;
}

std::optional<float> SpeechMixer::next_sample(Utterance& u) {
  const Track& track = tracks_[u.track];
  const std::uint64_t published = track.published.load(std::memory_order_acquire);
  const auto size = static_cast<std::size_t>(published / 2);
  const bool open = published % 2 != 0;
  const std::int16_t* samples = track.samples.get();
  const auto index = static_cast<std::size_t>(u.position / SAMPLE_RATE);
  if (open && index + 2 >= size) return std::nullopt;  // the voice is still making them
  if (index >= size) {
    u.finished = true;
    return std::nullopt;
  }
  auto at = [&](std::size_t i) { return i < size ? static_cast<float>(samples[i]) : 0.0f; };
  const float before = index > 0 ? at(index - 1) : 0.0f;
  const float t = static_cast<float>(u.position % SAMPLE_RATE) / SAMPLE_RATE;
  u.position += VOICE_SAMPLE_RATE;
  return interpolate(before, at(index), at(index + 1), at(index + 2), t);
}

void SpeechMixer::mix(std::int16_t* samples, std::size_t frames) {
  Begun begun;
  std::uint64_t taken = 0;
  while (begun_.pop(begun)) {
    take_begun(begun);
    ++taken;
  }
  mix_samples(samples, frames);
  // For the other threads' questions: what sounds now, published before the utterances just
  // taken stop counting as still to be said.
  const bool sounded = sounding(current_) || (fading_.fade > 0 && sounding(fading_));
  since_speech_.store(ever_sounded_ ? mixed_ - last_sounded_ : mixed_, std::memory_order_release);
  sounded_.store(sounded, std::memory_order_release);
  if (taken > 0) taken_count_.fetch_add(taken, std::memory_order_release);
}

void SpeechMixer::mix_samples(std::int16_t* samples, std::size_t frames) {
  for (std::size_t n = 0; n < frames; ++n, ++mixed_) {
    const bool current = sounding(current_) && mixed_ >= current_.start;
    const bool fading = fading_.fade > 0 && sounding(fading_);
    if (!current && !fading && duck_level_ == 1.0) {
      // Nothing said and the square wave at full level: the rest stays exactly as it is.
      if (!sounding(current_)) {
        mixed_ += frames - n;
        return;
      }
      continue;  // waiting for the start of a word on a virtual clock
    }
    float voice = 0;
    if (current) {
      std::optional<float> value = next_sample(current_);
      // The word that waited for this one starts on the sample where this one ended.
      if (!value && current_.finished && start_waiting(mixed_) && mixed_ >= current_.start) {
        value = next_sample(current_);
      }
      if (value) voice += *value;
    }
    if (fading) {
      if (const std::optional<float> value = next_sample(fading_)) {
        voice += *value * static_cast<float>(fading_.fade) / FADE_OUT_FRAMES;
      }
      if (--fading_.fade == 0) fading_.finished = true;
    }
    const bool speaking = sounding(current_) && mixed_ >= current_.start;
    if (speaking || fading) {
      last_sounded_ = mixed_ + 1;
      ever_sounded_ = true;
    }
    const double target = speaking || fading ? duck_gain_ : 1.0;
    if (duck_level_ > target) {
      duck_level_ = std::max(target, duck_level_ - DUCK_STEP);
    } else if (duck_level_ < target) {
      duck_level_ = std::min(target, duck_level_ + DUCK_STEP);
    }
    const double value = samples[n] * duck_level_ + voice * speech_gain_;
    samples[n] = static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
  }
}

}  // namespace toly
