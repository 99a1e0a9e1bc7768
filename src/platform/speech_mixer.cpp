#include "platform/speech_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "media/tone_synth.hpp"

namespace toly {
namespace {

// At the default volume the voice's loudest vowels stay under full scale with the ducked square
// wave beneath them, and its voiced parts are about as loud as a steady note.
constexpr double SPEECH_LEVEL = 1.15;
// Under a word the square wave drops by 9 dB; at a volume above the default, by more, so that the
// tune under a word is never louder than at the default volume.
constexpr double DUCK = 0.355;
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

SpeechMixer::SpeechMixer(int volume, bool mute) {
  const double share = std::clamp(volume, 0, 100) / double{ToneRenderer::DEFAULT_VOLUME};
  speech_gain_ = mute ? 0 : SPEECH_LEVEL * std::min(1.0, share * share);
  duck_gain_ = share <= 1 ? DUCK : DUCK / (share * share);
}

std::uint64_t SpeechMixer::begin(std::optional<std::uint64_t> start_sample) {
  std::lock_guard lock(mutex_);
  // Only a word that has begun to sound fades out; one that had not is simply dropped.
  if (sounding_locked(current_) && current_.started()) {
    std::swap(current_, fading_);
    fading_.fade = FADE_OUT_FRAMES;
  }
  current_.samples.clear();  // keeps its room: no allocation while the device plays
  current_.number = next_number_++;
  current_.start = start_sample.value_or(0);
  current_.position = 0;
  current_.open = true;
  current_.finished = false;
  current_.fade = 0;
  return current_.number;
}

bool SpeechMixer::append(std::uint64_t utterance, const std::int16_t* samples, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (utterance != current_.number || !current_.open) return false;
  if (current_.samples.size() + count > MAX_UTTERANCE_SAMPLES) return false;
  current_.samples.insert(current_.samples.end(), samples, samples + count);
  return true;
}

void SpeechMixer::end(std::uint64_t utterance) {
  std::lock_guard lock(mutex_);
  if (utterance == current_.number) current_.open = false;
}

bool SpeechMixer::sounding_locked(const Utterance& utterance) const {
  return utterance.number != 0 && !utterance.finished;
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
      if (const std::optional<float> value = next_sample(current_)) voice += *value;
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
