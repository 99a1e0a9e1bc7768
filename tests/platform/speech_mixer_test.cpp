// The voice in the one audio stream, on the real flite voice: a word ducks the tune and the
// tune comes back whole after it, a new word cuts the old one with a short fade, and the end of
// the sound fades to silence.
#include "platform/voice/speech_mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "media/tone_synth.hpp"
#include "support/voice_samples.hpp"

namespace toly {
namespace {

using testing::spoken;

void say_now(SpeechMixer& mixer, const std::vector<std::int16_t>& word, std::uint64_t start) {
  const std::uint64_t utterance = mixer.begin(start);
  ASSERT_TRUE(mixer.append(utterance, word.data(), word.size()));
  mixer.end(utterance);
}

std::vector<std::int16_t> mixed(SpeechMixer& mixer, std::vector<std::int16_t> samples) {
  // In pieces of a device buffer, as the audio thread mixes.
  for (std::size_t at = 0; at < samples.size(); at += 512) {
    mixer.mix(samples.data() + at, std::min<std::size_t>(512, samples.size() - at));
  }
  return samples;
}

double rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Output samples a word of `voice_samples` lasts at 48 kHz.
std::size_t output_length(std::size_t voice_samples) {
  return voice_samples * SAMPLE_RATE / VOICE_SAMPLE_RATE;
}

// A steady note of the speaker, as the device would play it.
std::vector<std::int16_t> steady_note(std::size_t frames) {
  TonePlayer player;
  player.try_add(NoteElement{NoteElement::Kind::TONE, 440, 65535});
  ToneRenderer renderer;
  std::vector<std::int16_t> samples(frames);
  renderer.render(player, samples.data(), samples.size());
  return samples;
}

TEST(SpeechMixer, AWordDucksTheTuneUnderItAndTheTuneComesBackWholeAfterIt) {
  const std::vector<std::int16_t> word = spoken("Find kay.");
  ASSERT_GT(word.size(), VOICE_SAMPLE_RATE / 4);
  const std::size_t start = 9600;  // 200 ms into the note
  const std::size_t end = start + output_length(word.size());
  const std::vector<std::int16_t> note = steady_note(end + 24000);

  SpeechMixer alone;  // the word over silence
  say_now(alone, word, start);
  const std::vector<std::int16_t> voice = mixed(alone, std::vector<std::int16_t>(note.size(), 0));
  SpeechMixer over;  // the word over the note
  say_now(over, word, start);
  const std::vector<std::int16_t> both = mixed(over, note);

  // Before the word and from 10 ms after it, the note is exactly as the speaker made it.
  for (std::size_t i = 0; i < start; ++i) ASSERT_EQ(both[i], note[i]) << "sample " << i;
  for (std::size_t i = end + 480; i < note.size(); ++i) ASSERT_EQ(both[i], note[i]) << i;
  // Under the word (past the 10 ms of the duck's slope) it is the word plus the ducked note.
  const double duck = over.duck_gain();
  EXPECT_LT(duck, 0.5);
  for (std::size_t i = start + 480; i < end; ++i) {
    ASSERT_NEAR(both[i], voice[i] + note[i] * duck, 1.5) << "sample " << i;
  }
  // The word is clearly heard: its voiced parts louder than the ducked note, and never clipped.
  double loudest = 0;
  for (std::size_t at = start; at + 960 <= end; at += 960) {
    loudest = std::max(loudest, rms(voice, at, at + 960));
  }
  const double note_level = rms(note, 0, start);
  EXPECT_GT(20 * std::log10(loudest / (note_level * duck)), 6.0);
  EXPECT_LT(*std::max_element(both.begin(), both.end()), 32767);
  EXPECT_GT(*std::min_element(both.begin(), both.end()), -32768);
}

TEST(SpeechMixer, ANewWordCutsTheOneSoundingWithAShortFade) {
  const std::vector<std::int16_t> first = spoken("That's right! Ay is for apple.");
  const std::vector<std::int16_t> second = spoken("Yes! Kay.");
  const std::size_t cut = 24000;  // half a second into the first
  ASSERT_GT(output_length(first.size()), cut + 4800);
  const std::size_t length = cut + output_length(second.size()) + 4800;

  SpeechMixer both;
  say_now(both, first, 0);
  std::vector<std::int16_t> out(length, 0);
  both.mix(out.data(), cut);
  say_now(both, second, cut);
  both.mix(out.data() + cut, length - cut);

  SpeechMixer only_first;
  say_now(only_first, first, 0);
  const std::vector<std::int16_t> first_alone = mixed(only_first, std::vector<std::int16_t>(cut));
  SpeechMixer only_second;
  say_now(only_second, second, cut);
  const std::vector<std::int16_t> second_alone =
      mixed(only_second, std::vector<std::int16_t>(length, 0));

  for (std::size_t i = 0; i < cut; ++i) ASSERT_EQ(out[i], first_alone[i]) << "sample " << i;
  // The old word is gone after the fade, leaving the new one alone.
  for (std::size_t i = cut + FADE_OUT_FRAMES; i < length; ++i) {
    ASSERT_EQ(out[i], second_alone[i]) << "sample " << i;
  }
  // During the fade what is left of the old word shrinks to nothing: no step at the cut.
  const double peak = *std::max_element(first_alone.begin(), first_alone.end());
  for (std::size_t k = 0; k < FADE_OUT_FRAMES; ++k) {
    const double left = std::abs(out[cut + k] - second_alone[cut + k]);
    const double envelope = peak * static_cast<double>(FADE_OUT_FRAMES - k) / FADE_OUT_FRAMES;
    ASSERT_LE(left, envelope + 2) << "sample " << k << " of the fade";
  }
  EXPECT_FALSE(both.speaking());
  EXPECT_GT(both.samples_since_speech(), 4000u);
}

void say_after(SpeechMixer& mixer, const std::vector<std::int16_t>& word, std::uint64_t start) {
  const std::uint64_t utterance = mixer.begin(start, SpeechTurn::AFTER);
  ASSERT_TRUE(mixer.append(utterance, word.data(), word.size()));
  mixer.end(utterance);
}

// The samples a word makes said alone from `start`, `length` samples in all.
std::vector<std::int16_t> alone(const std::vector<std::int16_t>& word, std::size_t start,
                                std::size_t length) {
  SpeechMixer mixer;
  say_now(mixer, word, start);
  return mixed(mixer, std::vector<std::int16_t>(length, 0));
}

// The game's own next word waits for the one being said: the first is heard whole, and the second
// starts on the very sample after the first one's last, as it sounds alone from there. Of two
// that wait, the newer takes the other's place; a child's word cuts them all.
TEST(SpeechMixer, AWordThatWaitsStartsWhereTheOneBeingSaidEnds) {
  const std::vector<std::int16_t> first = spoken("That's right! Ay is for apple.");
  const std::vector<std::int16_t> second = spoken("Find kay.");
  const std::vector<std::int16_t> third = spoken("Find the big letter for bee.");
  const std::size_t asked = 24000;  // half a second into the first
  // Output samples the first lasts: its voice samples at the mixer's resampling step.
  const std::size_t ends = (first.size() * SAMPLE_RATE + VOICE_SAMPLE_RATE - 1) / VOICE_SAMPLE_RATE;
  ASSERT_GT(ends, asked + 4800);
  const std::size_t length = ends + output_length(third.size()) + 4800;

  SpeechMixer mixer;
  say_now(mixer, first, 0);
  std::vector<std::int16_t> out(length, 0);
  mixer.mix(out.data(), asked);
  say_after(mixer, second, asked);
  say_after(mixer, third, asked + 10);  // takes the place of the second
  for (std::size_t at = asked; at < length; at += 512) {
    mixer.mix(out.data() + at, std::min<std::size_t>(512, length - at));
  }
  // The first word is heard whole (a cut would have faded it at `asked`), and the third starts
  // on the next sample, whole.
  const std::vector<std::int16_t> first_alone = alone(first, 0, ends);
  for (std::size_t i = 0; i < ends; ++i) ASSERT_EQ(out[i], first_alone[i]) << "sample " << i;
  const std::vector<std::int16_t> third_alone = alone(third, 0, length - ends);
  for (std::size_t i = ends; i < length; ++i) {
    ASSERT_EQ(out[i], third_alone[i - ends]) << "sample " << i;
  }
  EXPECT_FALSE(mixer.speaking());

  // A word for the child's key cuts the one sounding and drops the one that waits.
  SpeechMixer cut;
  say_now(cut, first, 0);
  std::vector<std::int16_t> cut_out(length, 0);
  cut.mix(cut_out.data(), asked);
  say_after(cut, third, asked);
  say_now(cut, second, asked + 4800);
  cut.mix(cut_out.data() + asked, length - asked);
  const std::vector<std::int16_t> second_alone = alone(second, asked + 4800, length);
  for (std::size_t i = asked + 4800 + FADE_OUT_FRAMES; i < length; ++i) {
    ASSERT_EQ(cut_out[i], second_alone[i]) << "sample " << i;
  }
}

// The voice follows the volume as the tunes do, and stands as far above the ducked tune at every
// volume; at full volume the loudest sentence over a note is not clipped.
TEST(SpeechMixer, TheVolumeMovesTheVoiceWithTheTunesAndKeepsTheirBalance) {
  const std::vector<std::int16_t> word = spoken("Umbrella. Which letter does umbrella start with?");
  double balance_at_default = 0;
  for (const int volume : {60, 10, 30, 80, 100}) {
    SCOPED_TRACE("volume " + std::to_string(volume));
    SpeechMixer mixer(volume);
    ToneRenderer renderer(volume);
    const double balance = mixer.speech_gain() / (mixer.duck_gain() * renderer.amplitude());
    if (volume == 60) balance_at_default = balance;
    if (balance_at_default > 0) {
      EXPECT_NEAR(balance / balance_at_default, 1.0, 1e-9);
    }
  }
  SpeechMixer quiet(30);
  SpeechMixer loud(100);
  EXPECT_NEAR(loud.speech_gain() / quiet.speech_gain(),
              ToneRenderer(100).amplitude() / ToneRenderer(30).amplitude(), 1e-9);
  const std::size_t length = output_length(word.size()) + 9600;
  TonePlayer player;
  player.try_add(NoteElement{NoteElement::Kind::TONE, 440, 65535});
  ToneRenderer renderer(100);
  std::vector<std::int16_t> note(length);
  renderer.render(player, note.data(), note.size());
  say_now(loud, word, 0);
  const std::vector<std::int16_t> both = mixed(loud, note);
  EXPECT_LT(*std::max_element(both.begin(), both.end()), 32767);
  EXPECT_GT(*std::min_element(both.begin(), both.end()), -32768);
}

TEST(SpeechMixer, TheEndOfTheSoundFadesToSilence) {
  std::vector<std::int16_t> samples(1000, 12000);
  fade_out(samples.data() + 1000 - FADE_OUT_FRAMES, FADE_OUT_FRAMES);
  EXPECT_EQ(samples[999], 0);
  EXPECT_EQ(samples[1000 - FADE_OUT_FRAMES - 1], 12000);  // before the fade: untouched
  EXPECT_GT(samples[1000 - FADE_OUT_FRAMES], 11900);
  for (std::size_t i = 1000 - FADE_OUT_FRAMES; i < 999; ++i) {
    ASSERT_GE(samples[i], samples[i + 1]) << "sample " << i;
    ASSERT_LE(samples[i] - samples[i + 1], 60) << "sample " << i;  // no step
  }
}

}  // namespace
}  // namespace toly
