// "toly --play": tune strings played by the real binary, on the headless driver's virtual clock
// (its audio log and WAV output) and on SDL's disk audio driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/title.hpp"
#include "media/tone_analysis.hpp"
#include "media/tone_synth.hpp"
#include "media/tune_script.hpp"
#include "media/wav_writer.hpp"
#include "support/headless_run.hpp"
#include "support/wav_file.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

std::string quoted(const std::vector<std::string>& tunes) {
  std::string text;
  for (const std::string& tune : tunes) text += " '" + tune + "'";
  return text;
}

// The log lines the player should write for these strings, played back to back from tick 0.
std::string expected_log(const std::vector<std::string>& tunes) {
  TuneState state;
  std::ostringstream log;
  std::uint64_t tick = 0;
  for (const std::string& tune : tunes) {
    for (const NoteElement& e : tune_elements(state, tune)) {
      const bool is_tone = e.kind == NoteElement::Kind::TONE;
      log << tick << (is_tone ? " tone " : " rest ") << (is_tone ? e.frequency : 0) << ' '
          << e.duration << '\n';
      tick += e.duration;
    }
  }
  return log.str();
}

const std::vector<std::string> TITLE_TUNE(toly::TITLE_TUNE.begin(), toly::TITLE_TUNE.end());

TEST(PlayCommand, TwoStringsLogEachElementAsItStarts) {
  HeadlessRun run("play-log");
  EXPECT_EQ(run.run_arguments("--headless --audio-log tune.log --play 'MN T70' 'L8 N37 N44'"), 0)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("tune.log"),
            "0 tone 523 223\n"
            "223 rest 0 31\n"
            "254 tone 784 223\n"
            "477 rest 0 31\n");
}

TEST(PlayCommand, TheTitleTunePlaysWithoutAGapInTheForeground) {
  HeadlessRun run("play-title");
  EXPECT_EQ(run.run_arguments("--headless --audio-log tune.log --play" + quoted(TITLE_TUNE)), 0)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("tune.log"), expected_log(TITLE_TUNE));
}

TEST(PlayCommand, TheStateCarriesFromStringToStringAsInTheGame) {
  // Right answer, then the retry tune in the background behind it.
  const std::vector<std::string> tunes = {"MN T130", "MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38 P2",
                                          "MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38", "MN T100",
                                          "L6 N35 L4 N32"};
  HeadlessRun run("play-state");
  EXPECT_EQ(run.run_arguments("--headless --audio-log tune.log --play" + quoted(tunes)), 0)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("tune.log"), expected_log(tunes));
}

TEST(PlayCommand, AnErrorStopsAtOnceAndTheLogHoldsOnlyWhatHadStarted) {
  HeadlessRun run("play-error");
  // The first string returns at the last tick of its first note; the second queues N37 and stops
  // at "Q" before any time passes: only the first tone has started.
  EXPECT_EQ(run.run_arguments("--headless --audio-log tune.log --play 'T70 L8 N37 N44' 'N37 Q' "
                              "'N40'"),
            1);
  EXPECT_NE(run.read("stderr.txt").find("Illegal function call"), std::string::npos)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("tune.log"), "0 tone 523 223\n");
}

TEST(PlayCommand, ABackgroundErrorLeavesOnlyTheFirstToneStarted) {
  HeadlessRun run("play-error-background");
  EXPECT_EQ(run.run_arguments("--headless --audio-log tune.log --play 'MB N37 N44 L65'"), 1);
  EXPECT_NE(run.read("stderr.txt").find("Illegal function call"), std::string::npos);
  EXPECT_EQ(run.read("tune.log"), "0 tone 523 262\n");
}

// Options after --play are options; after "--" every word is a tune, even one that starts with
// "-" (which the tune language then refuses, as it would any bad tune).
TEST(PlayCommand, OptionsFollowingPlayAreOptionsAndWordsAfterDoubleDashAreTunes) {
  HeadlessRun run("play-after");
  EXPECT_EQ(run.run_arguments("--headless --play 'N37' --audio-log tune.log 'N44' --mute"), 0)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("tune.log"),
            "0 tone 523 262\n262 rest 0 37\n299 tone 784 262\n561 rest 0 37\n");
  EXPECT_EQ(run.run_arguments("--headless --audio-log dash.log --play 'N37' -- '-N44'"), 1);
  EXPECT_NE(run.read("stderr.txt").find("Illegal function call"), std::string::npos);
  EXPECT_EQ(run.read("dash.log"), "0 tone 523 262\n");
  EXPECT_EQ(run.run_arguments("--headless --play 'N37' --loud"), 2);
  EXPECT_NE(run.read("stderr.txt").find("unknown option --loud"), std::string::npos);
  EXPECT_EQ(run.run_arguments("--headless -- 'N37'"), 2);
  EXPECT_NE(run.read("stderr.txt").find("tunes go after --play"), std::string::npos);
}

TEST(PlayCommand, BadUsageOrAnUnwritableFileExitsWithTwo) {
  HeadlessRun run("play-usage");
  EXPECT_EQ(run.run_arguments("--headless --audio-log no/such/folder/tune.log --play 'N37'"), 2);
  EXPECT_EQ(run.run_arguments("--headless --wav no/such/folder/tune.wav --play 'N37'"), 2);
  EXPECT_EQ(run.run_arguments("--headless --volume 101 --play 'N37'"), 2);
  EXPECT_EQ(run.run_arguments("--headless --audio-log --play 'N37'"), 2);
}

TEST(PlayCommand, TheWavFileHoldsTheTitleTuneAtTheSpeakersFrequencies) {
  HeadlessRun run("play-wav");
  ASSERT_EQ(run.run_arguments("--headless --wav tune.wav --play" + quoted(TITLE_TUNE)), 0)
      << run.read("stderr.txt");
  std::vector<std::int16_t> samples;
  std::uint32_t rate = 0;
  ASSERT_TRUE(read_wav((run.folder() / "tune.wav").string(), samples, rate));
  EXPECT_EQ(rate, 48000u);
  const std::vector<testing::Sounding> soundings = testing::find_soundings(samples);

  TuneState state;
  std::uint64_t tick = 0;
  std::size_t next = 0;
  for (const std::string& tune : TITLE_TUNE) {
    for (const NoteElement& e : tune_elements(state, tune)) {
      const double start = static_cast<double>(tick) * testing::SAMPLES_PER_TICK;
      tick += e.duration;
      if (e.kind != NoteElement::Kind::TONE) continue;
      ASSERT_LT(next, soundings.size());
      const testing::Sounding& s = soundings[next++];
      EXPECT_NEAR(static_cast<double>(s.first), start, 1.0) << "note " << next;
      EXPECT_NEAR(static_cast<double>(s.end - s.first), e.duration * testing::SAMPLES_PER_TICK, 1.0)
          << "note " << next;
      const double frequency = testing::measured_frequency(samples, s.first + 100, s.end - 100);
      EXPECT_NEAR(frequency, speaker_frequency(e.frequency), speaker_frequency(e.frequency) * 0.005)
          << "note " << next;
    }
  }
  EXPECT_EQ(next, soundings.size());
}

// FNV-1a of a file's bytes: enough to see that an output is still the very same.
std::uint64_t digest(const std::vector<unsigned char>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3u;
  return hash;
}

// The speaker's outputs are pinned as they were before the real speaker learnt to close in the
// silences: the title tune, the menu standing silent for three seconds and the quit question;
// and the game's tunes in the background.
TEST(PlayCommand, TheAudioLogAndTheWavOfAGameAndOfBackgroundTunesStayAsTheyWere) {
  HeadlessRun game("pinned-game");
  ASSERT_EQ(game.run("idle\nkey enter\nidle\nkey enter\nidle\nwait 3000\nkey space\n"
                     "idle\nkey esc\nidle\ntype y\nkey enter\n",
                     "--audio-log game.log --wav game.wav"),
            0)
      << game.read("stderr.txt");
  EXPECT_EQ(game.bytes("game.wav").size(), 2210852u);
  EXPECT_EQ(digest(game.bytes("game.wav")), 0xa94e2504cefdbd8eu);
  EXPECT_EQ(game.bytes("game.log").size(), 1391u);
  EXPECT_EQ(digest(game.bytes("game.log")), 0xff91bc9865215361u);

  HeadlessRun play("pinned-play");
  ASSERT_EQ(play.run_arguments("--headless --audio-log play.log --wav play.wav --play 'MN T130' "
                               "'MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38 P2' 'L6 N35 L4 N32'"),
            0)
      << play.read("stderr.txt");
  EXPECT_EQ(play.bytes("play.wav").size(), 346734u);
  EXPECT_EQ(digest(play.bytes("play.wav")), 0xe5f2e3bf53fb8bc9u);
  EXPECT_EQ(play.bytes("play.log").size(), 267u);
  EXPECT_EQ(digest(play.bytes("play.log")), 0x9f823f27de31fc57u);
}

// The real program on SDL's disk audio driver, whose device thread clocks the player like a sound
// card's: the captured stream must hold the notes at the speaker's frequencies and lengths.
TEST(PlayCommand, OnTheDiskAudioDriverTheCapturedSoundHoldsTheRightTones) {
#if !defined(TOLY_HAVE_SDL)
  GTEST_SKIP() << "this build has no SDL backend";
#endif
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
  HeadlessRun run("play-disk");
  const std::vector<std::string> tunes = {"MN T130", "MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38"};
  const std::string command = "cd '" + run.folder().string() +
                              "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=capture.raw "
                              "'" TOLY_BINARY "' --play" +
                              quoted(tunes) + " >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << run.read("stderr.txt");
  const std::vector<std::int16_t> samples = raw_samples(run.bytes("capture.raw"));
  const std::vector<testing::Sounding> soundings = testing::find_soundings(samples);
  TuneState state;
  std::vector<NoteElement> tones;
  for (const std::string& tune : tunes) {
    for (const NoteElement& e : tune_elements(state, tune)) {
      if (e.kind == NoteElement::Kind::TONE) tones.push_back(e);
    }
  }
  ASSERT_EQ(soundings.size(), tones.size());
  // The first note starts with the device's first buffer after it was queued, part of the way
  // into a tick; from its end on, the device's sample clock times every element.
  TuneState replay;
  std::uint64_t tick = 0;
  std::size_t next = 0;
  double origin = 0;
  for (const std::string& tune : tunes) {
    for (const NoteElement& e : tune_elements(replay, tune)) {
      const std::uint64_t start_tick = tick;
      tick += e.duration;
      if (e.kind != NoteElement::Kind::TONE) continue;
      const testing::Sounding& s = soundings[next++];
      const double start = static_cast<double>(start_tick) * testing::SAMPLES_PER_TICK;
      if (next == 2) origin = static_cast<double>(s.first) - start;
      if (next >= 2) {
        EXPECT_NEAR(static_cast<double>(s.first) - origin, start, 2.0) << "note " << next;
        EXPECT_NEAR(static_cast<double>(s.end - s.first), e.duration * testing::SAMPLES_PER_TICK,
                    1.0)
            << "note " << next;
      }
      const double frequency = testing::measured_frequency(samples, s.first + 100, s.end - 100);
      EXPECT_NEAR(frequency, speaker_frequency(e.frequency), speaker_frequency(e.frequency) * 0.005)
          << "note " << next;
    }
  }
}

}  // namespace
}  // namespace toly
