#include "platform/voice/speech_mixer.hpp"

#include <algorithm>
#include <cmath>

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
}

std::uint64_t SpeechMixer::begin(std::optional<std::uint64_t> start_sample, SpeechTurn turn) {
  std::lock_guard lock(mutex_);
  const bool waits = turn == SpeechTurn::AFTER && sounding_locked(current_);
  if (!waits) {
    // Only a word that has begun to sound fades out; one that had not is simply dropped, and so
    // is one that was waiting for it.
    if (sounding_locked(current_) && current_.started()) {
      std::swap(current_, fading_);
      fading_.fade = FADE_OUT_FRAMES;
    }
    waiting_.number = 0;
    waiting_.finished = true;
  }
  Utterance& word = waits ? waiting_ : current_;
  word.samples.clear();  // keeps its room: no allocation while the device plays
  word.number = next_number_++;
  word.start = start_sample.value_or(0);
  word.position = 0;
  word.open = true;
  word.finished = false;
  word.fade = 0;
  return word.number;
}

SpeechMixer::Utterance* SpeechMixer::utterance_locked(std::uint64_t number) {
  if (number == 0) return nullptr;
  if (number == current_.number) return &current_;
  if (number == waiting_.number) return &waiting_;
  return nullptr;
}

bool SpeechMixer::append(std::uint64_t utterance, const std::int16_t* samples, std::size_t count) {
  std::lock_guard lock(mutex_);
  Utterance* word = utterance_locked(utterance);
  if (word == nullptr || !word->open) return false;
  if (word->samples.size() + count > MAX_UTTERANCE_SAMPLES) return false;
  word->samples.insert(word->samples.end(), samples, samples + count);
  return true;
}

void SpeechMixer::end(std::uint64_t utterance) {
  std::lock_guard lock(mutex_);
  if (Utterance* word = utterance_locked(utterance)) word->open = false;
}

bool SpeechMixer::sounding_locked(const Utterance& utterance) const {
  return utterance.number != 0 && !utterance.finished;
}

bool SpeechMixer::start_waiting_locked(std::uint64_t at) {
  if (!sounding_locked(waiting_)) return false;
  std::swap(current_, waiting_);  // swaps the sample buffers too: nothing is allocated
  current_.start = std::max(current_.start, at);
  waiting_.number = 0;
  waiting_.finished = true;
  return true;
}

std::optional<float> SpeechMixer::next_sample(Utterance& u) {
  const std::size_t size = u.samples.size();
  const auto index = static_cast<std::size_t>(u.position / SAMPLE_RATE);
  if (u.open && index + 2 >= size) return std::nullopt;  // the voice is still making them
  if (index >= size) {
    u.finished = true;
    return std::nullopt;
  }
  auto at = [&](std::size_t i) { return i < size ? static_cast<float>(u.samples[i]) : 0.0f; };
  const float before = index > 0 ? at(index - 1) : 0.0f;
  const float t = static_cast<float>(u.position % SAMPLE_RATE) / SAMPLE_RATE;
  u.position += VOICE_SAMPLE_RATE;
  return interpolate(before, at(index), at(index + 1), at(index + 2), t);
}

void SpeechMixer::mix(std::int16_t* samples, std::size_t frames) {
  std::lock_guard lock(mutex_);
  for (std::size_t n = 0; n < frames; ++n, ++mixed_) {
    const bool current = sounding_locked(current_) && mixed_ >= current_.start;
    const bool fading = fading_.fade > 0 && sounding_locked(fading_);
    if (!current && !fading && duck_level_ == 1.0) {
      // Nothing said and the square wave at full level: the rest stays exactly as it is.
      if (!sounding_locked(current_)) {
        mixed_ += frames - n;
        return;
      }
      continue;  // waiting for the start of a word on a virtual clock
    }
    float voice = 0;
    if (current) {
      std::optional<float> value = next_sample(current_);
      // The word that waited for this one starts on the sample where this one ended.
      if (!value && current_.finished && start_waiting_locked(mixed_) && mixed_ >= current_.start) {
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
    const bool speaking = sounding_locked(current_) && mixed_ >= current_.start;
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

bool SpeechMixer::speaking() const {
  std::lock_guard lock(mutex_);
  return sounding_locked(current_) || (fading_.fade > 0 && sounding_locked(fading_));
}

std::uint64_t SpeechMixer::samples_since_speech() const {
  std::lock_guard lock(mutex_);
  if (sounding_locked(current_) || (fading_.fade > 0 && sounding_locked(fading_))) return 0;
  return ever_sounded_ ? mixed_ - last_sounded_ : mixed_;
}

}  // namespace toly
