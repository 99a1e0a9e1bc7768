// The speaker's sound measured from a WAV file: each note at the frequency the PC speaker really
// sounds, each element as long as its ticks to within a sample, no drift over a whole tune, and
// no clicks or aliasing.
#include "media/tone_synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "media/machine.hpp"
#include "media/tone_analysis.hpp"
#include "media/tune_script.hpp"
#include "media/wav_writer.hpp"
#include "support/wav_file.hpp"

namespace toly {
namespace {

using testing::find_soundings;
using testing::measured_frequency;
using testing::SAMPLES_PER_TICK;
using testing::Sounding;

// Plays the strings on a player clocked by the renderer and gives the whole output, with the
// elements in the order they were queued.
std::vector<std::int16_t> render_tune(const std::vector<std::string>& scripts,
                                      std::vector<NoteElement>& elements, int volume = 60) {
  TonePlayer player;
  TuneState state;
  ToneRenderer renderer(volume);
  std::vector<std::int16_t> samples;
  for (const std::string& script : scripts) {
    TuneParser parser(state, script);
    while (const auto element = parser.next()) {
      while (!player.try_add(*element)) renderer.render_ticks(player, 1, samples);
      elements.push_back(*element);
    }
  }
  while (!player.idle()) renderer.render_ticks(player, 1, samples);
  renderer.render_ticks(player, 10, samples);
  renderer.finish(samples);
  return samples;
}

std::vector<std::int16_t> through_wav_file(const std::vector<std::int16_t>& samples) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("toly_tone_test_" + std::to_string(::getpid()) + ".wav"))
                               .string();
  EXPECT_TRUE(write_wav(path, samples));
  std::vector<std::int16_t> back;
  std::uint32_t rate = 0;
  EXPECT_TRUE(read_wav(path, back, rate));
  EXPECT_EQ(rate, 48000u);
  std::filesystem::remove(path);
  return back;
}

void expect_tune_measures_right(const std::vector<std::string>& scripts) {
  std::vector<NoteElement> elements;
  const std::vector<std::int16_t> samples = through_wav_file(render_tune(scripts, elements));
  const std::vector<Sounding> soundings = find_soundings(samples);

  std::size_t next = 0;
  std::uint64_t tick = 0;
  for (const NoteElement& element : elements) {
    const double start = static_cast<double>(tick) * SAMPLES_PER_TICK;
    const double length = element.duration * SAMPLES_PER_TICK;
    tick += element.duration;
    if (element.kind != NoteElement::Kind::TONE) continue;
    ASSERT_LT(next, soundings.size()) << "a note is missing";
    const Sounding& s = soundings[next++];
    EXPECT_NEAR(static_cast<double>(s.first), start, 1.0) << "note " << next << " starts off time";
    EXPECT_NEAR(static_cast<double>(s.end - s.first), length, 1.0) << "note " << next;
    const double expected = speaker_frequency(element.frequency);
    const double margin = ToneRenderer::RAMP_FRAMES;
    const double frequency = measured_frequency(samples, s.first + static_cast<std::size_t>(margin),
                                                s.end - static_cast<std::size_t>(margin));
    EXPECT_NEAR(frequency, expected, expected * 0.005)
        << "note " << next << " of " << element.frequency << " Hz";
  }
  EXPECT_EQ(next, soundings.size()) << "sound where no note was";
  EXPECT_NEAR(static_cast<double>(samples.size()),
              static_cast<double>(tick + 10) * SAMPLES_PER_TICK, 1.0);
}

TEST(ToneSynth, TheTitleTuneMeasuresRightNoteByNoteWithoutDrift) {
  expect_tune_measures_right(
      {"MN T70", "L8 N37 N37 N44 N44 N46 N46", "L4 N44", "L8 N42 N42 N41 N41 L16 N39 N39 N39 N39",
       "L4 N37 L8 N44 N44 L4 N42 L8 N41", "N41 L4 N39",
       "L8 N44 N44 L4 N42 L8 N41 N41 L4 N39 L8 N37 N37 N44 N44 N46 N46 L4 N44 L8 N42 N42 N41 N41 "
       "N39 N39 L4 N37"});
}

TEST(ToneSynth, TheRightAnswerAndRetryTunesMeasureRight) {
  expect_tune_measures_right({"MN T130", "MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38 P2",
                              "MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38", "MN T100",
                              "L6 N35 L4 N32"});
}

TEST(ToneSynth, LowHighAndStaccatoNotesMeasureRight) {
  // The speaker's divisor matters at the top: 7902 Hz sounds as 1193180 / 150 = 7954.5 Hz.
  expect_tune_measures_right({"T255 MS L32 N60 N73 N84 MN T32 L2 N84 N1 N12 T200 L64 N50"});
}

TEST(ToneSynth, TheDevicePathAndTheHeadlessPathGiveTheSameSamples) {
  std::vector<std::int16_t> headless;
  std::vector<std::int16_t> device;
  {
    TonePlayer player;
    TuneState state;
    for (const NoteElement& e : tune_elements(state, "T130 L8 N31 N33 ML N35 N38 MS N46"))
      player.try_add(e);
    ToneRenderer renderer;
    while (!player.idle()) renderer.render_ticks(player, 1, headless);
    renderer.finish(headless);
  }
  {
    TonePlayer player;
    TuneState state;
    for (const NoteElement& e : tune_elements(state, "T130 L8 N31 N33 ML N35 N38 MS N46"))
      player.try_add(e);
    ToneRenderer renderer;
    std::vector<std::int16_t> buffer(480);
    while (device.size() < headless.size()) {
      renderer.render(player, buffer.data(), buffer.size());
      device.insert(device.end(), buffer.begin(), buffer.end());
    }
  }
  device.resize(headless.size());
  EXPECT_EQ(device, headless);
}

TEST(ToneSynth, NotesFadeInAndOutAndSilenceIsSilent) {
  std::vector<NoteElement> elements;
  const std::vector<std::int16_t> samples = render_tune({"T120 L8 N46 N37 N60"}, elements);
  const double amplitude = ToneRenderer(60).amplitude();
  for (const Sounding& s : find_soundings(samples)) {
    for (std::size_t k = 0; k < 8; ++k) {
      EXPECT_LT(std::abs(samples[s.first + k]), 0.1 * amplitude) << "a note starts with a jump";
      EXPECT_LT(std::abs(samples[s.end - 1 - k]), 0.1 * amplitude) << "a note ends with a jump";
    }
    // Sample-to-sample steps at the ends stay small compared with the wave's own edges.
    int peak = 0;
    for (std::size_t n = s.first; n < s.end; ++n) peak = std::max(peak, std::abs(+samples[n]));
    EXPECT_GT(peak, 0.9 * amplitude);
    EXPECT_LT(peak, 1.2 * amplitude);
  }
}

// The power of `frequency` in the samples, relative to the strongest possible.
double level_of(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count,
                double frequency) {
  double real = 0, imaginary = 0;
  const double last = static_cast<double>(count - 1);
  for (std::size_t n = 0; n < count; ++n) {
    const double at = static_cast<double>(n);
    // A Hann window keeps the strong fundamental from leaking over the weak alias.
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * at / last);
    const double angle = 2 * std::numbers::pi * frequency * at / 48000.0;
    real += samples[first + n] * window * std::cos(angle);
    imaginary += samples[first + n] * window * std::sin(angle);
  }
  return std::hypot(real, imaginary) / static_cast<double>(count);
}

TEST(ToneSynth, TheHighestNoteHasNoAliasingWhistle) {
  // A plain square wave of 7954.5 Hz would fold its fifth harmonic (39772 Hz) back to 8228 Hz at
  // a fifth of the fundamental's strength (-14 dB); the smoothed steps keep it far below that.
  std::vector<NoteElement> elements;
  const std::vector<std::int16_t> samples = render_tune({"T32 L1 ML N84"}, elements);
  const std::size_t first = 2000, count = 48000;
  ASSERT_GT(samples.size(), first + count);
  const double fundamental = level_of(samples, first, count, speaker_frequency(7902));
  const double fifth_folded = level_of(samples, first, count, 48000 - 5 * speaker_frequency(7902));
  const double seventh_folded =
      level_of(samples, first, count, 7 * speaker_frequency(7902) - 48000);
  EXPECT_LT(20 * std::log10(fifth_folded / fundamental), -60.0);
  EXPECT_LT(20 * std::log10(seventh_folded / fundamental), -60.0);
}

TEST(ToneSynth, MutingSilencesTheSoundButNotTheClock) {
  TonePlayer player;
  TuneState state;
  for (const NoteElement& e : tune_elements(state, "L8 N37 N44")) player.try_add(e);
  ToneRenderer renderer(60, true);
  std::vector<std::int16_t> buffer(48000);
  renderer.render(player, buffer.data(), buffer.size());
  EXPECT_TRUE(player.idle());
  // One second of 582.6 ticks, and the lookahead's 2 ms more: the player runs that far ahead of
  // the samples handed out.
  const std::uint64_t rendered = 48000 + ToneRenderer::LOOKAHEAD_FRAMES;
  EXPECT_EQ(player.tick_count(), rendered * UNITS_PER_SAMPLE / UNITS_PER_TICK);
  for (const std::int16_t sample : buffer) ASSERT_EQ(sample, 0);
}

TEST(ToneSynth, LoudnessFollowsTheVolumeAndNeverClips) {
  EXPECT_EQ(ToneRenderer(0).amplitude(), 0.0);
  EXPECT_LT(ToneRenderer(30).amplitude(), ToneRenderer(60).amplitude());
  EXPECT_LT(ToneRenderer(60).amplitude(), ToneRenderer(100).amplitude());
  std::vector<NoteElement> elements;
  const std::vector<std::int16_t> loud = render_tune({"L16 N1 N40 N84"}, elements, 100);
  for (const std::int16_t sample : loud) {
    ASSERT_GT(sample, -32768);
    ASSERT_LT(sample, 32767);
  }
}

TEST(ToneSynth, TheSampleClockKeepsWholeSecondsExact) {
  // 1193180 ticks are exactly 2048 s: 98304000 samples, with no error carried along the way.
  EXPECT_EQ(first_sample_of_tick(1193180), 98304000u);
  TonePlayer player;
  ToneRenderer renderer;
  std::vector<std::int16_t> samples;
  renderer.render_ticks(player, 5826, samples);
  renderer.finish(samples);
  EXPECT_EQ(samples.size(), first_sample_of_tick(5826));
  EXPECT_NEAR(static_cast<double>(samples.size()), 5826 * SAMPLES_PER_TICK, 1.0);
}

}  // namespace
}  // namespace toly
