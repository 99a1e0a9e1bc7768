// How the voice loads flite: its four libraries and nothing of a sound server, and the voice
// speaks; and every letter's name, as the game writes it in its own sentences, is said as that
// letter's name by the voice.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "activities/speech_table.hpp"
#include "platform/voice/speech_mixer.hpp"
#include "platform/voice/voice.hpp"
#include "support/voice_samples.hpp"

namespace toly {
namespace {

// What the voice must never bring in: the old voice, its audio output and the sound server's
// client library that this output loads (SDL's own link to the sound server is there already).
constexpr std::array<const char*, 3> FOREIGN = {"espeak", "pcaudio", "libpulse-simple"};

TEST(VoiceLibrary, FliteSpeaksAndLoadsNothingOfASoundServerOrOfEspeakNg) {
  // In a process of its own, so that what is mapped is what this load did.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool speaks = testing::spoken("Eigh.").size() > VOICE_SAMPLE_RATE / 10;
        std::ifstream file("/proc/self/maps");
        const std::string maps((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        const bool voice = maps.find("libflite_cmu_us_slt.so") != std::string::npos;
        bool foreign = false;
        for (const char* name : FOREIGN) {
          foreign = foreign || maps.find(name) != std::string::npos;
        }
        std::exit(speaks && voice && !foreign ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// flite's phones of each letter's name: what a listener hears.
constexpr std::array<const char*, 26> LETTER_PHONES = {
    "ey",
    "b iy",
    "s iy",
    "d iy",
    "iy",
    "eh f",
    "jh iy",
    "ey ch",
    "ay",
    "jh ey",
    "k ey",
    "eh l",
    "eh m",
    "eh n",
    "ow",
    "p iy",
    "k y uw",
    "aa r",
    "eh s",
    "t iy",
    "y uw",
    "v iy",
    "d ah b ax l y uw",
    "eh k s",
    "w ay",
    "z iy",
};
constexpr const char* ZED_PHONES = "z eh d";

std::string joined(const std::vector<std::string>& phones) {
  std::string out;
  for (const std::string& phone : phones) out += (out.empty() ? "" : " ") + phone;
  return out;
}

TEST(VoiceLibrary, EveryLetterIsSaidAsItsNameInTheGamesOwnSentences) {
  if (dlopen("libflite.so.1", RTLD_LAZY | RTLD_LOCAL) == nullptr) {
    GTEST_SKIP() << "flite is not installed: " << dlerror();
  }
  std::string error;
  const std::unique_ptr<SpeechSynthesizer> voice = SpeechSynthesizer::load(english().voice, error);
  ASSERT_TRUE(voice) << error;
  const auto said = [&](const std::string& text) { return joined(voice->phones(text)); };
  for (std::size_t index = 0; index < 26; ++index) {
    const auto letter = static_cast<float>(index + 1);
    const std::string name = LETTER_PHONES[index];
    SCOPED_TRACE("letter " + std::to_string(index + 1) + ", " + name);
    EXPECT_EQ(said(spoken_text(speech::CHASE_ROUND, letter)), "pau f ay n d " + name + " pau");
    EXPECT_EQ(said(spoken_text(speech::MATCH_BOX, letter)), "pau " + name + " pau");
    for (const std::string_view praise : {speech::CHASE_RIGHT, speech::MATCH_PRAISE}) {
      EXPECT_NE(said(spoken_text(praise, letter)).find("pau " + name + " ih z f ao r"),
                std::string::npos);
    }
    if (index + 1 < 26) {
      // The first letter of the puzzle, and the second as {next}.
      const std::string next = LETTER_PHONES[index + 1];
      EXPECT_EQ(said(spoken_text(speech::MISSING_PUZZLE, letter))
                    .rfind("pau " + name + " pau " + next + " pau ae n d", 0),
                0u);
    }
  }
  const std::string zed = ZED_PHONES;
  const SpokenChoices zed_choices{.letter_z = LetterZ::ZED};
  EXPECT_EQ(said(spoken_text(speech::CHASE_ROUND, 26, zed_choices)),
            "pau f ay n d " + zed + " pau");
  EXPECT_EQ(said(spoken_text(speech::MATCH_BOX, 26, zed_choices)), "pau " + zed + " pau");
  EXPECT_EQ(said(spoken_text(speech::MISSING_PUZZLE, 25, zed_choices))
                .rfind("pau w ay pau " + zed + " pau ae n d", 0),
            0u);
}

// The voice is the language's: flite's voices that the game knows load by their names alone, and
// any other engine or name is refused before anything is loaded, with one message.
TEST(VoiceLibrary, TheLanguageNamesTheVoiceAndAnUnknownOneIsRefusedWithOneMessage) {
  struct Refused {
    VoiceSettings voice;
    const char* message;
  };
  const Refused refused[] = {
      {{.engine = "flite", .voice_name = "q-voice"},
       "\"q-voice\" is no flite voice the game knows: cmu_us_slt, cmu_us_rms, cmu_us_awb, "
       "cmu_us_kal16"},
      {{.engine = "flite", .voice_name = "cmu_us_kal"},
       "\"cmu_us_kal\" is no flite voice the game knows: cmu_us_slt, cmu_us_rms, cmu_us_awb, "
       "cmu_us_kal16"},
      {{.engine = "none", .voice_name = "cmu_us_slt"}, "the speech engine \"none\" is not flite's"},
      {{}, "the speech engine \"\" is not flite's"},
  };
  for (const Refused& case_ : refused) {
    SCOPED_TRACE(case_.message);
    std::string error;
    EXPECT_EQ(SpeechSynthesizer::load(case_.voice, error), nullptr);
    EXPECT_EQ(error, case_.message);
  }
  // The window's voice, in a process of its own: nothing of flite is loaded for a voice it does
  // not know, and the voice says so once however often it is asked to speak.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool said_no = false;
        {
          // The voice and its thread end before the process does.
          SpeechMixer mixer;
          Voice voice(mixer);
          voice.use({.engine = "flite", .voice_name = "q-voice"});
          voice.say("q1.");
          const bool loaded = voice.wait_until_loaded();
          const bool again = voice.say("q2.");
          std::ifstream file("/proc/self/maps");
          const std::string maps((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
          const bool flite = maps.find("libflite") != std::string::npos;
          said_no = !loaded && !again && !flite;
        }
        std::exit(said_no ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      "^toly: no voice \\(\"q-voice\" is no flite voice the game knows: cmu_us_slt, "
      "cmu_us_rms, cmu_us_awb, cmu_us_kal16\\); the game plays on without speech\n$");

  // Another voice of the table: its own library and its register function follow from its name.
  if (dlopen("libflite.so.1", RTLD_LAZY | RTLD_LOCAL) == nullptr) {
    GTEST_SKIP() << "flite is not installed: " << dlerror();
  }
  std::string error;
  const auto other =
      SpeechSynthesizer::load({.engine = "flite", .voice_name = "cmu_us_rms"}, error);
  ASSERT_TRUE(other) << error;
  std::size_t samples = 0;
  other->synthesize("Kay.", [&samples](const std::int16_t*, std::size_t count) {
    samples += count;
    return true;
  });
  EXPECT_GT(samples, VOICE_SAMPLE_RATE / 10);
}

}  // namespace
}  // namespace toly
