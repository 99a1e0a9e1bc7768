// How the voice loads espeak-ng: with the audio output that has no device in place of the real
// libpcaudio, so that loading the voice connects to no sound server and loads none of its
// libraries, and the voice speaks all the same.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/voice_samples.hpp"

namespace toly {
namespace {

TEST(VoiceLibrary, EspeakNgIsGivenTheAudioOutputWithoutADeviceAndStillSpeaks) {
  // In a process of its own, so that what is loaded is what this load did.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool speaks = !testing::spoken("Ay.").empty();
        void* output = dlopen("libpcaudio.so.0", RTLD_NOLOAD | RTLD_LAZY);
        const bool silent_output =
            output != nullptr && dlsym(output, "toly_silent_pcaudio") != nullptr;
        // The real libpcaudio's first step is PulseAudio's simple client library.
        const bool no_sound_server =
            dlopen("libpulse-simple.so.0", RTLD_NOLOAD | RTLD_LAZY) == nullptr;
        std::exit(speaks && silent_output && no_sound_server ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace toly
