// The voice in a headless recording (--speak with --wav): each word is made at the tick the speech
// log gives for it and mixed over the tunes, the recording is the same at every run of the same
// script, and it holds nothing of the voice before the first word. The game lets its own words
// end (the praise is heard whole, and the next question follows on the next sample), while a
// child's key cuts the word being said; both are measured against the same sentence said alone
// by the same voice, whichever engine that is.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "activities/language.hpp"
#include "media/tone_synth.hpp"
#include "platform/voice/speech_mixer.hpp"
#include "platform/voice/voice.hpp"
#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"
#include "support/wav_file.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

// The menu's first word, four Space keys to KEY CHASE, its round and its right key under the
// reward tune, and the quit question. The frozen clock makes the letter K.
constexpr const char* SCRIPT =
    "clock 09:30:00.00\nfreeze on\nidle\nkey enter\nidle\nkey enter\nidle\nwait 2000\n"
    "key space space space space enter\nidle\nwait 2000\ntype k\nidle\nwait 3000\nkey esc\nidle\n"
    "wait 2000\nkey esc\nidle\ntype y\nkey enter\n";

std::vector<std::int16_t> samples_of(const HeadlessRun& run, const std::string& file) {
  std::vector<std::int16_t> samples;
  std::uint32_t rate = 0;
  EXPECT_TRUE(read_wav((run.folder() / file).string(), samples, rate)) << file;
  return samples;
}

std::vector<std::uint64_t> logged_ticks(const std::string& log) {
  std::vector<std::uint64_t> ticks;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) ticks.push_back(std::stoull(line));
  return ticks;
}

TEST(SpokenRecording, EachWordSoundsFromItsLoggedTickTheSameAtEveryRun) {
  HeadlessRun silent("spoken-silent");
  ASSERT_EQ(silent.run(SCRIPT, "--wav game.wav --speech-log said.txt"), 0)
      << silent.read("stderr.txt");
  HeadlessRun spoken("spoken");
  ASSERT_EQ(spoken.run(SCRIPT, "--wav game.wav --speech-log said.txt --speak"), 0)
      << spoken.read("stderr.txt");
  HeadlessRun again("spoken-again");
  ASSERT_EQ(again.run(SCRIPT, "--wav game.wav --speak"), 0) << again.read("stderr.txt");

  EXPECT_EQ(spoken.read("said.txt"), silent.read("said.txt"));
  EXPECT_EQ(spoken.bytes("game.wav"), again.bytes("game.wav"));
  EXPECT_EQ(spoken.read("stderr.txt"), "");
  EXPECT_NE(spoken.read("said.txt").find(" That's right! Kay is for key.\n"), std::string::npos)
      << spoken.read("said.txt");

  const std::vector<std::int16_t> tunes = samples_of(silent, "game.wav");
  const std::vector<std::int16_t> both = samples_of(spoken, "game.wav");
  ASSERT_EQ(both.size(), tunes.size());
  const std::vector<std::uint64_t> ticks = logged_ticks(spoken.read("said.txt"));
  ASSERT_GE(ticks.size(), 4u);
  // Up to the first word, the tunes alone.
  const std::size_t first = first_sample_of_tick(ticks.front());
  for (std::size_t i = 0; i < first; ++i) ASSERT_EQ(both[i], tunes[i]) << "sample " << i;
  // Every word not cut at once by the next sounds in the quarter second after its tick; a queued
  // word waits for the one before it to end (the praise test below measures where it starts).
  std::vector<bool> queued;
  std::istringstream lines(spoken.read("said.txt"));
  for (std::string line; std::getline(lines, line);) {
    queued.push_back(line.find(" queued ") == line.find(' '));
  }
  ASSERT_EQ(queued.size(), ticks.size());
  for (std::size_t w = 0; w < ticks.size(); ++w) {
    if (w + 1 < ticks.size() && ticks[w + 1] == ticks[w]) continue;
    if (queued[w]) continue;
    const std::size_t start = first_sample_of_tick(ticks[w]);
    if (start + SAMPLE_RATE / 4 > both.size()) continue;  // the game ended as it was asked for
    double sum = 0;
    for (std::size_t i = start; i < start + SAMPLE_RATE / 4; ++i) {
      const double voice = static_cast<double>(both[i]) - tunes[i];
      sum += voice * voice;
    }
    EXPECT_GT(std::sqrt(sum / (SAMPLE_RATE / 4)), 300) << "the word at tick " << ticks[w];
  }
}

struct Said {
  std::uint64_t tick;
  bool queued;
  std::string text;
};

std::vector<Said> speech_log(const std::string& log) {
  std::vector<Said> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::string text = line.substr(line.find(' ') + 1);
    const bool queued = text.rfind("queued ", 0) == 0;
    if (queued) text.erase(0, 7);
    lines.push_back({std::stoull(line), queued, text});
  }
  return lines;
}

// The voice's samples through the mixer alone, from sample 0 to their last.
std::vector<std::int16_t> mixed_alone(const std::vector<std::int16_t>& voice) {
  SpeechMixer mixer;
  const std::uint64_t utterance = mixer.begin(0);
  mixer.append(utterance, voice.data(), voice.size());
  mixer.end(utterance);
  // Output samples it lasts at 48 kHz: the mixer steps through the voice's samples at its rate.
  std::vector<std::int16_t> out(
      (voice.size() * SAMPLE_RATE + VOICE_SAMPLE_RATE - 1) / VOICE_SAMPLE_RATE, 0);
  mixer.mix(out.data(), out.size());
  return out;
}

// Each sentence of a speech log said alone by the game's voice through the mixer, each from the
// recording's sample 0. The voice makes a sentence a little differently after others, so they are
// made in the log's order by one voice, as the run made them.
std::vector<std::vector<std::int16_t>> said_alone(const std::vector<Said>& said) {
  std::string error;
  const std::unique_ptr<SpeechSynthesizer> synthesizer =
      SpeechSynthesizer::load(english().voice, error);
  EXPECT_TRUE(synthesizer) << error;
  std::vector<std::vector<std::int16_t>> sentences;
  for (const Said& line : said) {
    std::vector<std::int16_t> voice;
    if (synthesizer) {
      synthesizer->synthesize(line.text, [&](const std::int16_t* samples, std::size_t count) {
        voice.insert(voice.end(), samples, samples + count);
        return true;
      });
    }
    sentences.push_back(mixed_alone(voice));
  }
  return sentences;
}

// The letter match game, down - UP, played to its praise: Space to the right box and Enter, each
// said word cut by the next key, then the praise, the jet and the next puzzle.
std::string praise_script(const testing::RandomLetters::Puzzle& puzzle) {
  std::string keys = "key";
  for (int box = 1; box != puzzle.target_box; ++box) keys += " space";
  return testing::enter_activity(3) + "wait 300\n" + keys + " enter\nwait 200\ndump praise.raw\n" +
         "wait 6000\ndump next.raw\n";
}

// The samples of the recording over those of the tunes alone, with the tunes ducked as under a
// word: what the voice added, from `from` on.
std::vector<double> voice_in(const std::vector<std::int16_t>& both,
                             const std::vector<std::int16_t>& tunes, std::size_t from,
                             std::size_t count) {
  const double duck = SpeechMixer().duck_gain();
  std::vector<double> voice;
  for (std::size_t i = from; i < from + count && i < both.size(); ++i) {
    voice.push_back(both[i] - tunes[i] * duck);
  }
  return voice;
}

// How many of `voice`'s samples, from `skip` on, are not `alone`'s (past rounding).
std::size_t differing(const std::vector<double>& voice, const std::vector<std::int16_t>& alone,
                      std::size_t skip) {
  std::size_t count = 0;
  for (std::size_t i = skip; i < voice.size() && i < alone.size(); ++i) {
    if (std::abs(voice[i] - alone[i]) > 1.5) ++count;
  }
  return count;
}

TEST(SpokenRecording, ThePraiseIsHeardToItsEndAndTheNextQuestionFollowsIt) {
  testing::RandomLetters random;
  const std::string script = praise_script(random.letter_match_puzzle());
  const std::string logs = "--wav game.wav --audio-log tunes.log --speech-log said.txt";
  HeadlessRun silent("praise-silent");
  ASSERT_EQ(silent.run(script, logs), 3) << silent.read("stderr.txt");
  HeadlessRun spoken("praise-spoken");
  ASSERT_EQ(spoken.run(script, logs + " --speak"), 3) << spoken.read("stderr.txt");
  HeadlessRun quiet("praise-no-speech");
  ASSERT_EQ(quiet.run(script, logs + " --no-speech"), 3) << quiet.read("stderr.txt");
  // Every screen and tune as without speech.
  for (const char* dump : {"praise.raw", "next.raw"}) {
    EXPECT_EQ(spoken.bytes(dump), quiet.bytes(dump)) << dump;
  }
  EXPECT_EQ(spoken.read("tunes.log"), quiet.read("tunes.log"));
  EXPECT_EQ(silent.bytes("game.wav"), quiet.bytes("game.wav"));

  const std::vector<Said> said = speech_log(spoken.read("said.txt"));
  ASSERT_GE(said.size(), 3u);
  const Said& praise = said[said.size() - 2];
  const Said& question = said.back();
  ASSERT_EQ(praise.text.rfind("That's right! ", 0), 0u) << praise.text;
  EXPECT_FALSE(praise.queued);
  EXPECT_TRUE(question.queued);
  const std::vector<std::vector<std::int16_t>> alone = said_alone(said);
  const std::vector<std::int16_t>& praise_alone = alone[alone.size() - 2];
  const std::vector<std::int16_t>& question_alone = alone.back();
  const std::size_t praise_start = first_sample_of_tick(praise.tick);
  const std::size_t praise_end = praise_start + praise_alone.size();
  // The question is asked while the praise is still being said: it would cut it, were it not
  // for the wait.
  ASSERT_LT(first_sample_of_tick(question.tick), praise_end);

  const std::vector<std::int16_t> tunes = samples_of(silent, "game.wav");
  const std::vector<std::int16_t> both = samples_of(spoken, "game.wav");
  ASSERT_EQ(both.size(), tunes.size());
  ASSERT_GT(both.size(), praise_end + question_alone.size());
  // The praise, past the word it cut (its 5 ms fade) and the duck's 10 ms slope, is the praise
  // said alone to its last sample; the question follows on the very next one, whole.
  EXPECT_EQ(differing(voice_in(both, tunes, praise_start, praise_alone.size()), praise_alone, 480),
            0u);
  EXPECT_EQ(differing(voice_in(both, tunes, praise_end, question_alone.size()), question_alone, 0),
            0u);
}

TEST(SpokenRecording, AChildsKeyDuringAWordCutsIt) {
  // Space half a second into the question: the box's letter cuts it at once.
  const std::string script = testing::enter_activity(3) + "wait 500\nkey space\nwait 2000\n";
  const std::string logs = "--wav game.wav --speech-log said.txt";
  HeadlessRun silent("cut-silent");
  ASSERT_EQ(silent.run(script, logs), 3) << silent.read("stderr.txt");
  HeadlessRun spoken("cut-spoken");
  ASSERT_EQ(spoken.run(script, logs + " --speak"), 3) << spoken.read("stderr.txt");
  const std::vector<Said> said = speech_log(spoken.read("said.txt"));
  ASSERT_GE(said.size(), 2u);
  const Said& question = said[said.size() - 2];
  const Said& box = said.back();
  EXPECT_FALSE(box.queued);
  const std::vector<std::vector<std::int16_t>> alone = said_alone(said);
  const std::vector<std::int16_t>& question_alone = alone[alone.size() - 2];
  const std::vector<std::int16_t>& box_alone = alone.back();
  const std::size_t question_start = first_sample_of_tick(question.tick);
  const std::size_t cut = first_sample_of_tick(box.tick);
  ASSERT_LT(cut, question_start + question_alone.size());  // asked for while the question sounds

  const std::vector<std::int16_t> tunes = samples_of(silent, "game.wav");
  const std::vector<std::int16_t> both = samples_of(spoken, "game.wav");
  ASSERT_EQ(both.size(), tunes.size());
  // The question up to the key, then the letter alone once the question's 5 ms fade is over. The
  // fade starts where the speaker has mixed to when the key comes, which may be a little before
  // the key's tick (the square wave's lookahead), never by a fade's length.
  std::vector<std::int16_t> question_head(
      question_alone.begin(), question_alone.begin() + (cut - FADE_OUT_FRAMES - question_start));
  EXPECT_EQ(
      differing(voice_in(both, tunes, question_start, question_head.size()), question_head, 480),
      0u);
  EXPECT_EQ(differing(voice_in(both, tunes, cut, box_alone.size()), box_alone, FADE_OUT_FRAMES),
            0u);
}

// Where this machine's loader finds flite's first library, or nothing when it has none.
std::string flite_file() {
  void* handle = dlopen("libflite.so.1", RTLD_LAZY | RTLD_LOCAL);
  link_map* map = nullptr;
  if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return "";
  return std::filesystem::canonical(map->l_name).string();
}

TEST(SpokenRecording, WithoutTheVoicesLibrariesTheRunSaysSoOnceAndRecordsTheTunesAlone) {
  // A machine without flite, as the game meets it: in a mount namespace of its own, an empty file
  // lies over flite's library.
  const std::string flite = flite_file();
  if (flite.empty()) GTEST_SKIP() << "flite is not installed";
  if (std::system("unshare --user --map-root-user --mount true 2>/dev/null") != 0) {
    GTEST_SKIP() << "no mount namespace can be made here";
  }
  HeadlessRun silent("unspoken-silent");
  ASSERT_EQ(silent.run(SCRIPT, "--wav game.wav"), 0) << silent.read("stderr.txt");
  HeadlessRun spoken("unspoken");
  const int raw = std::system(
      ("cd '" + spoken.folder().string() + "' && printf '%s' '" + SCRIPT +
       "' >script.txt && : >missing.so && unshare --user --map-root-user --mount sh -c \"mount "
       "--bind missing.so '" +
       flite +
       "' && exec '" TOLY_BINARY
       "' --headless --script script.txt --wav game.wav --speak\" >stdout.txt 2>stderr.txt")
          .c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << spoken.read("stderr.txt");
  const std::string said = spoken.read("stderr.txt");
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("toly: no voice (", 0), 0u) << said;
  EXPECT_NE(said.find("libflite.so.1"), std::string::npos) << said;
  EXPECT_EQ(spoken.bytes("game.wav"), silent.bytes("game.wav"));
}

}  // namespace
}  // namespace toly
