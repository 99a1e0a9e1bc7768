// How the sound ends when the game ends in the middle of a note: the headless recording's last
// milliseconds, and the window's last buffer before its device closes, fade to silence instead of
// stopping on a full-amplitude step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/tone_synth.hpp"
#include "platform/voice/speech_mixer.hpp"
#include "support/headless_run.hpp"
#include "support/wav_file.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

// The last FADE_OUT_FRAMES samples fall from the note's level to 0 without a step, and the ones
// before them are the note at full level.
void expect_faded_end(const std::vector<std::int16_t>& samples) {
  ASSERT_GT(samples.size(), 2 * FADE_OUT_FRAMES);
  const double amplitude = ToneRenderer().amplitude();
  const std::size_t fade_start = samples.size() - FADE_OUT_FRAMES;
  int loudest_before = 0;
  for (std::size_t i = fade_start - 200; i < fade_start; ++i) {
    loudest_before = std::max(loudest_before, std::abs(samples[i]));
  }
  EXPECT_GT(loudest_before, 0.9 * amplitude) << "the run did not end during a note";
  EXPECT_EQ(samples.back(), 0);
  for (std::size_t k = 0; k < FADE_OUT_FRAMES; ++k) {
    // 1.2: the smoothed edges of the square wave overshoot by up to a sixth.
    const double envelope = 1.2 * amplitude * static_cast<double>(FADE_OUT_FRAMES - k) /
                            static_cast<double>(FADE_OUT_FRAMES);
    ASSERT_LE(std::abs(samples[fade_start + k]), envelope + 2) << "sample " << k << " of the fade";
  }
}

TEST(SoundEnd, AHeadlessRecordingThatEndsDuringANoteFadesOut) {
  // The script runs out at the title tune's last note, one tick before it ends.
  HeadlessRun run("sound-end");
  ASSERT_EQ(run.run("idle\nkey enter\nidle\nkey enter\nwait 300\n", "--wav end.wav"), 3)
      << run.read("stderr.txt");
  std::vector<std::int16_t> samples;
  std::uint32_t rate = 0;
  ASSERT_TRUE(read_wav((run.folder() / "end.wav").string(), samples, rate));
  expect_faded_end(samples);
}

// The window, ended by a SIGTERM in the middle of a long note, on SDL's off-screen video and disk
// audio drivers: what the device was given last fades out, and silence follows it.
TEST(SoundEnd, TheWindowClosedDuringANoteFadesOutBeforeItsDeviceCloses) {
#if !defined(TOLY_HAVE_SDL)
  GTEST_SKIP() << "this build has no SDL backend";
#endif
  HeadlessRun run("window-end");
  const std::string command = "cd '" + run.folder().string() +
                              "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk "
                              "SDL_DISKAUDIOFILE=capture.raw '" TOLY_BINARY
                              "' --window --play 'T60 L1 N37 N37 N37' 2>stderr.txt & "
                              "sleep 1.5; kill -TERM $!; wait $!";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << run.read("stderr.txt");
  const std::vector<std::int16_t> samples = raw_samples(run.bytes("capture.raw"));
  ASSERT_GT(samples.size(), SAMPLE_RATE / 2) << "the note never sounded";
  const double amplitude = ToneRenderer().amplitude();
  std::size_t last_loud = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > 0.9 * amplitude) last_loud = i;
  }
  ASSERT_GT(last_loud, 0u);
  // The fade began at most a tenth of its length before the last loud sample.
  const double fade = FADE_OUT_FRAMES;
  for (std::size_t i = last_loud; i < samples.size(); ++i) {
    const double since = static_cast<double>(i - last_loud);
    const double envelope = 1.2 * amplitude * std::max(0.0, (fade * 1.1 - since) / fade);
    ASSERT_LE(std::abs(samples[i]), envelope + 2)
        << "sample " << i - last_loud << " after the last loud one, of " << samples.size();
  }
  EXPECT_EQ(samples.back(), 0);
}

}  // namespace
}  // namespace toly
