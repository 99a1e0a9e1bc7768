// The window's voice on its worker thread, on the real flite voice: a burst of requests is heard
// as its newest word alone, and without its libraries the voice says so once and stays silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "activities/language.hpp"
#include "media/tone_synth.hpp"
#include "platform/voice/speech_mixer.hpp"
#include "platform/voice/voice.hpp"
#include "support/voice_samples.hpp"

namespace toly {
namespace {

using testing::spoken;

// Output samples a word of `voice_samples` lasts at 48 kHz.
std::size_t output_length(std::size_t voice_samples) {
  return voice_samples * SAMPLE_RATE / VOICE_SAMPLE_RATE;
}

// Mixes what the voice's worker gives, as a device would, until the voice has gone quiet: a
// buffer at a time, no faster than the buffers last. Faster, the mixer would run ahead of the
// voice's making and hear the gaps between the pieces it hands over, as no device does.
std::vector<std::int16_t> play_out(SpeechMixer& mixer) {
  constexpr std::size_t BUFFER = 512;
  const auto lasts = std::chrono::microseconds(1'000'000 * BUFFER / SAMPLE_RATE);
  std::vector<std::int16_t> out;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto next = std::chrono::steady_clock::now();
  while (mixer.speaking() && std::chrono::steady_clock::now() < give_up) {
    std::vector<std::int16_t> buffer(BUFFER, 0);
    mixer.mix(buffer.data(), buffer.size());
    out.insert(out.end(), buffer.begin(), buffer.end());
    next += lasts;
    std::this_thread::sleep_until(next);
  }
  return out;
}

std::size_t sounding_frames(const std::vector<std::int16_t>& samples) {
  const auto loud = [](std::int16_t s) { return std::abs(s) > 300; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  if (first == samples.end()) return 0;
  return static_cast<std::size_t>(std::distance(first, last.base()));
}

TEST(VoiceThread, ABurstOfRequestsLeavesOnlyTheNewestWord) {
  // The word's sound, without the silence the voice makes before and after it.
  const std::size_t newest = output_length(sounding_frames(spoken("Em!")));
  SpeechMixer mixer;
  Voice voice(mixer);
  voice.use(english().voice);
  ASSERT_TRUE(voice.wait_until_loaded());
  ASSERT_TRUE(voice.say("That's right! Ay is for apple."));
  ASSERT_TRUE(voice.say("Do you want to stop? Press why, then Enter."));
  ASSERT_TRUE(voice.say("Em!"));
  EXPECT_TRUE(mixer.speaking());
  const std::vector<std::int16_t> heard = play_out(mixer);
  EXPECT_FALSE(mixer.speaking());
  // The short word alone: the long ones before it were cut before they sounded.
  EXPECT_GT(sounding_frames(heard), newest / 2);
  EXPECT_LT(sounding_frames(heard), newest + 2400);
}

TEST(VoiceThread, WithoutItsLibrariesTheVoiceSaysSoOnceAndStaysSilent) {
  // In a fresh process of its own: what is loaded stays loaded for the whole process. The voice
  // looks for its libraries in an empty folder, made and removed in that process, which runs the
  // test anew.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                             ("toly-no-voice-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        bool silent = false;
        {
          SpeechMixer mixer;
          Voice voice(mixer, folder.c_str());
          voice.use(english().voice);
          voice.say("Find kay.");
          const bool loaded = voice.wait_until_loaded();
          const bool again = voice.say("Yes! Kay.");
          std::vector<std::int16_t> buffer(512, 0);
          mixer.mix(buffer.data(), buffer.size());
          silent = !loaded && !again && !mixer.speaking();
        }
        std::filesystem::remove_all(folder);
        std::exit(silent ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "toly: no voice \\(.*libflite\\.so\\.1: cannot open");
}

}  // namespace
}  // namespace toly
