// The voice's samples on their way to the audio callback: a voice thread writes while the
// callback's thread mixes, and what is heard is what the same words give when every sample is
// there before the mixing starts, only with silence wherever the callback ran ahead of the voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/voice/speech_mixer.hpp"

namespace toly {
namespace {

// A word of `count` voice samples that never comes near silence, so that every output sample
// it sounds in is away from 0 and a sample of silence can only be one the voice had not made.
std::vector<std::int16_t> word(std::size_t count, int pitch) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int wave = static_cast<int>((i * static_cast<std::size_t>(pitch)) % 4000);
    samples[i] = static_cast<std::int16_t>(3000 + wave);
  }
  return samples;
}

std::vector<std::int16_t> without_silence(const std::vector<std::int16_t>& samples) {
  std::vector<std::int16_t> sounding;
  std::copy_if(samples.begin(), samples.end(), std::back_inserter(sounding),
               [](std::int16_t sample) { return sample != 0; });
  return sounding;
}

// Mixes over silence in device buffers until the voice is done and nothing is left to say.
std::vector<std::int16_t> play(SpeechMixer& mixer, const std::atomic<bool>& voice_done) {
  std::vector<std::int16_t> out;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((!voice_done.load() || mixer.speaking()) && std::chrono::steady_clock::now() < give_up) {
    std::int16_t buffer[512] = {};
    mixer.mix(buffer, 512);
    out.insert(out.end(), buffer, buffer + 512);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return out;
}

// The voice's way of giving a word: in pieces of 20 ms, now and then a little late.
void give(SpeechMixer& mixer, std::uint64_t utterance, const std::vector<std::int16_t>& samples,
          std::minstd_rand& random) {
  for (std::size_t at = 0; at < samples.size(); at += 320) {
    if (!mixer.append(utterance, samples.data() + at,
                      std::min<std::size_t>(320, samples.size() - at))) {
      break;
    }
    if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
  }
  mixer.end(utterance);
}

TEST(SpeechRing, AWordAndTheOneQueuedAfterItAreHeardWholeWhileTheVoiceWrites) {
  const std::vector<std::int16_t> first = word(12000, 7);
  const std::vector<std::int16_t> second = word(9000, 13);

  // Every sample there before the mixing: the words as they should sound.
  SpeechMixer whole;
  const std::uint64_t one = whole.begin(0);
  ASSERT_TRUE(whole.append(one, first.data(), first.size()));
  whole.end(one);
  const std::uint64_t two = whole.begin(0, SpeechTurn::AFTER);
  ASSERT_TRUE(whole.append(two, second.data(), second.size()));
  whole.end(two);
  std::atomic<bool> given{true};
  const std::vector<std::int16_t> expected = without_silence(play(whole, given));
  ASSERT_GT(expected.size(), (first.size() + second.size()) * 3 - 100);

  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    SpeechMixer mixer;
    std::atomic<bool> done{false};
    std::thread voice([&] {
      std::minstd_rand random(static_cast<unsigned>(round + 1));
      give(mixer, mixer.begin(), first, random);
      give(mixer, mixer.begin(std::nullopt, SpeechTurn::AFTER), second, random);
      done = true;
    });
    const std::vector<std::int16_t> heard = play(mixer, done);
    voice.join();
    EXPECT_FALSE(mixer.speaking());
    const std::vector<std::int16_t> sounding = without_silence(heard);
    ASSERT_EQ(sounding.size(), expected.size());
    EXPECT_TRUE(sounding == expected);
  }
}

// The game cuts and queues words on its own thread while the voice writes and the callback
// mixes: whatever the order, the callback goes quiet at the end, the voice is refused the samples
// of words that were cut, and never those of the newest word.
TEST(SpeechRing, WordsCutAndQueuedOnThreeThreadsLeaveTheMixerQuiet) {
  SpeechMixer mixer;
  std::atomic<std::uint64_t> latest{0};
  std::atomic<bool> game_done{false};
  std::atomic<int> refused{0};
  std::atomic<int> newest_refused{0};
  // A word is begun and made known as the newest in one step, so that the voice never takes a
  // word the mixer has just cut for the newest one; the audio side takes no part in this.
  std::mutex newest_lock;
  std::thread game([&] {
    std::minstd_rand random(7);
    for (int n = 0; n < 200; ++n) {
      const SpeechTurn turn = random() % 3 == 0 ? SpeechTurn::AFTER : SpeechTurn::CUT;
      {
        const std::lock_guard lock(newest_lock);
        latest = mixer.begin(std::nullopt, turn);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    }
    game_done = true;
  });
  // Goes on with the word it makes for ten pieces, or until it is refused, before it turns to
  // the newest, as flite finishes a piece before it hears of the next word.
  std::thread voice([&] {
    std::minstd_rand random(11);
    const std::vector<std::int16_t> piece = word(320, 5);
    std::uint64_t making = 0;
    int pieces = 0;
    for (;;) {
      if (making != latest.load() && (pieces >= 10 || making == 0)) {
        // Every word gets its end, the ones it never made among them (numbers go up by one).
        const std::uint64_t newest = latest.load();
        for (std::uint64_t skipped = std::max<std::uint64_t>(making, 1); skipped < newest;
             ++skipped) {
          mixer.end(skipped);
        }
        making = newest;
        pieces = 0;
      }
      if (making != 0) {
        ++pieces;
        const std::lock_guard lock(newest_lock);
        if (!mixer.append(making, piece.data(), piece.size())) {
          ++refused;
          if (latest.load() == making) ++newest_refused;
          pieces = 10;
        }
      }
      if (game_done.load() && making == latest.load()) break;
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
    }
    mixer.end(making);
  });
  std::atomic<bool> both_done{false};
  std::thread watch([&] {
    game.join();
    voice.join();
    both_done = true;
  });
  const std::vector<std::int16_t> heard = play(mixer, both_done);
  watch.join();
  EXPECT_FALSE(mixer.speaking());
  EXPECT_GT(mixer.samples_since_speech(), 0u);
  EXPECT_FALSE(without_silence(heard).empty());
  EXPECT_GT(refused.load(), 0);  // the words that were cut
  EXPECT_EQ(newest_refused.load(), 0);
}

}  // namespace
}  // namespace toly
