// What the game says aloud and when, read back from the headless driver's speech log. The clock
// is frozen so that the random letters are known, and the scripts are timed by waits alone, so
// that every key arrives at a tick the test knows: whatever a key makes the game say is asked for
// at that very tick, and what a new round says follows the jet's flight of 118 steps. A word that
// the game's own progress asks for waits for the one being said: its line says "queued".
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using namespace toly::testing;

struct Said {
  std::uint64_t tick;
  std::string text;
  bool operator==(const Said&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Said& said) {
  return out << said.tick << " \"" << said.text << "\"";
}

std::vector<Said> read_speech_log(const std::string& text) {
  std::vector<Said> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto blank = line.find(' ');
    lines.push_back({std::stoull(line.substr(0, blank)), line.substr(blank + 1)});
  }
  return lines;
}

// The letters as they are said, and the pictures' words in a child's own words.
constexpr std::array<const char*, 26> NAMES = {
    "eigh", "bee", "see", "dee", "ee",         "ef", "gee", "aitch", "eye",
    "jay",  "kay", "el",  "em",  "en",         "oh", "pee", "cue",   "ar",
    "ess",  "tee", "you", "vee", "double-you", "ex", "why", "zee"};
constexpr std::array<const char*, 26> WORDS = {
    "apple", "ball",   "cat",      "duck", "elephant", "fish",      "globe",  "hat",   "ice cream",
    "jet",   "key",    "lock",     "mop",  "nail",     "octopus",   "pencil", "queen", "ring",
    "shoe",  "turtle", "umbrella", "vine", "wagon",    "xylophone", "yo-yo",  "zebra"};

std::string capitalised(std::string text) {
  text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}
std::string name(int letter) {
  return NAMES[static_cast<std::size_t>(letter - 1)];
}
std::string Name(int letter) {
  return capitalised(name(letter));
}
std::string word(int letter) {
  return WORDS[static_cast<std::size_t>(letter - 1)];
}

// The menu items by Selection, and the order in which Space visits them from SHAPES.
constexpr std::array<const char*, 8> ITEM_NAMES = {"Shapes",
                                                   "Key chase",
                                                   "Small letter, big letter",
                                                   "Big letter, small letter",
                                                   "Pictures and big letters",
                                                   "Pictures and small letters",
                                                   "Missing small letter",
                                                   "Missing big letter"};
constexpr std::array<int, 8> CURSOR_ORDER = {1, 3, 6, 7, 2, 4, 5, 8};
std::string item(int selection) {
  return ITEM_NAMES[static_cast<std::size_t>(selection - 1)];
}

constexpr std::uint64_t FLIGHT_TICKS = 118 * ANIMATION_STEP_TICKS;
const std::string QUIT_QUESTION = "Do you want to stop? Press why, then Enter.";

// A key script timed by waits alone, and the lines the speech log should hold for it. It starts
// on the menu, long after the title tune.
class SpokenScript {
 public:
  SpokenScript() : text_(std::string(FROZEN_CLOCK) + "key enter enter\n") {
    pass(30000);
    first_key_tick_ = tick_;
  }

  // Keys at the current instant; then time passes for the game to take them and settle.
  std::uint64_t keys(const std::string& names, std::uint64_t then_ms = 2000) {
    const std::uint64_t at = tick_;
    text_ += "key " + names + "\n";
    pass(then_ms);
    return at;
  }
  // Enters the activity of `selection` from the menu's first item, in one burst of keys: each
  // item the cursor lands on is named, then the activity speaks, all at one tick.
  std::uint64_t enter(int selection) {
    std::string names;
    for (const int visited : CURSOR_ORDER) {
      if (visited == selection) break;
      names += "space ";
    }
    const std::uint64_t at = keys(names + "enter");
    for (std::size_t i = 1; CURSOR_ORDER[i - 1] != selection; ++i) {
      expect(at, item(CURSOR_ORDER[i]));
    }
    return at;
  }
  void expect(std::uint64_t tick, const std::string& text) { expected_.push_back({tick, text}); }
  void pass(std::uint64_t ms) {
    text_ += "wait " + std::to_string(ms) + "\n";
    tick_ += ticks_of_milliseconds(ms);
  }

  const std::string& text() const { return text_; }
  const std::vector<Said>& expected() const { return expected_; }
  std::uint64_t first_key_tick() const { return first_key_tick_; }

 private:
  std::string text_;
  std::uint64_t tick_ = 0;
  std::uint64_t first_key_tick_ = 0;
  std::vector<Said> expected_;
};

// Runs the script and compares the speech log with the menu's first "Shapes" (at the tick the
// menu test pins down) and then what the script expects.
std::vector<Said> expect_spoken(const SpokenScript& script, const std::string& options = "") {
  HeadlessRun run("speech");
  EXPECT_EQ(run.run(script.text(), "--speech-log speech.log " + options), 3)
      << run.read("stderr.txt");
  std::vector<Said> said = read_speech_log(run.read("speech.log"));
  if (said.empty()) {
    ADD_FAILURE() << "nothing said";
    return said;
  }
  EXPECT_EQ(said.front().text, "Shapes");
  EXPECT_LT(said.front().tick, script.first_key_tick());
  EXPECT_EQ(std::vector<Said>(said.begin() + 1, said.end()), script.expected());
  return said;
}

// The milliseconds of a wait from the start that end at `tick`.
std::uint64_t milliseconds_to(std::uint64_t tick) {
  std::uint64_t ms = 0;
  while (ticks_of_milliseconds(ms) < tick) ++ms;
  return ms;
}

TEST(SpeechTest, TheMenuNamesItsFirstItemAndEveryItemTheCursorLandsOn) {
  SpokenScript script;
  for (std::size_t press = 1; press <= CURSOR_ORDER.size(); ++press) {
    script.expect(script.keys("space", 500), item(CURSOR_ORDER[press % CURSOR_ORDER.size()]));
  }
  // Other keys move nothing and say nothing.
  script.keys("a 5 up f1 tab");
  const std::uint64_t menu_tick = expect_spoken(script).at(0).tick;
  // The first item is named at the tick the menu is shown, after the title: at that tick the
  // game is still on the title, and the next one shows the menu.
  HeadlessRun run("speech-menu-shown");
  const std::uint64_t ms = milliseconds_to(menu_tick);
  ASSERT_EQ(ticks_of_milliseconds(ms), menu_tick);
  const std::uint64_t ms_after = milliseconds_to(menu_tick + 1);
  ASSERT_EQ(run.run("key enter enter\nwait " + std::to_string(ms) + "\ndump before.raw\nwait " +
                    std::to_string(ms_after - ms) + "\ndump after.raw\n"),
            3);
  EXPECT_NE(as_page(run.bytes("before.raw")), expected_menu(30, 25));
  EXPECT_EQ(as_page(run.bytes("after.raw")), expected_menu(30, 25));
}

TEST(SpeechTest, ShapesSaysEachLetterAndItsPictureAndAsksForALetterOtherwise) {
  SpokenScript script;
  script.expect(script.enter(1), "Press a letter.");
  script.expect(script.keys("k"), "Kay. Key.");
  script.expect(script.keys("5"), "Press a letter.");
  // Every letter, small and capital, in two bursts that fit the type-ahead buffer: each request
  // is its own line, at the tick of the burst.
  std::string smalls;
  std::string capitals;
  for (int letter = 1; letter <= 13; ++letter) smalls += small(letter) + " ";
  for (int letter = 14; letter <= 26; ++letter) capitals += capital(letter) + " ";
  const std::uint64_t first_half = script.keys(smalls);
  for (int letter = 1; letter <= 13; ++letter) {
    script.expect(first_half, Name(letter) + ". " + capitalised(word(letter)) + ".");
  }
  const std::uint64_t second_half = script.keys(capitals + "[");
  for (int letter = 14; letter <= 26; ++letter) {
    script.expect(second_half, Name(letter) + ". " + capitalised(word(letter)) + ".");
  }
  script.expect(second_half, "Press a letter.");
  script.expect(script.keys("esc"), "queued Shapes");
  expect_spoken(script);
}

TEST(SpeechTest, KeyChaseAsksForTheLetterPraisesTheRightKeyAndAsksAgainAfterAWrongOne) {
  RandomLetters random;
  const int first = random.chase_letter();
  const int second = random.chase_letter();
  SpokenScript script;
  script.expect(script.enter(2), "Find " + name(first) + ".");
  script.expect(script.keys(capital(first % 26 + 1)), "Try again. Find " + name(first) + ".");
  script.expect(script.keys("5"), "Try again. Find " + name(first) + ".");
  const std::uint64_t right = script.keys(small(first), 4000);
  script.expect(right, "That's right! " + Name(first) + " is for " + word(first) + ".");
  script.expect(right + FLIGHT_TICKS, "queued Find " + name(second) + ".");
  script.expect(script.keys("esc"), "queued Shapes");
  expect_spoken(script);
}

struct MatchVariant {
  int selection;
  // What a puzzle with the target `letter` asks, and what a wrong answer to it says.
  std::string (*question)(int letter);
  std::string (*try_again)(int letter);
};

const MatchVariant MATCH_VARIANTS[] = {
    {3, [](int letter) { return "Find the big letter for " + name(letter) + "."; },
     [](int letter) { return "Try again. Find the big letter for " + name(letter) + "."; }},
    {4, [](int letter) { return "Find the small letter for " + name(letter) + "."; },
     [](int letter) { return "Try again. Find the small letter for " + name(letter) + "."; }},
    {5,
     [](int letter) {
       return capitalised(word(letter)) + ". Which letter does " + word(letter) + " start with?";
     },
     [](int letter) { return "Try again. Which letter does " + word(letter) + " start with?"; }},
    {6,
     [](int letter) {
       return capitalised(word(letter)) + ". Which letter does " + word(letter) + " start with?";
     },
     [](int letter) { return "Try again. Which letter does " + word(letter) + " start with?"; }},
};

TEST(SpeechTest, LetterMatchAsksItsQuestionNamesEachBoxAndPraisesTheRightOne) {
  for (const MatchVariant& variant : MATCH_VARIANTS) {
    SCOPED_TRACE("selection " + std::to_string(variant.selection));
    RandomLetters random;
    const RandomLetters::Puzzle puzzle = random.letter_match_puzzle();
    const RandomLetters::Puzzle next = random.letter_match_puzzle();
    SpokenScript script;
    script.expect(script.enter(variant.selection), variant.question(puzzle.target()));
    // Space walks the cursor over the second and third box and back to the first.
    int box = 1;
    auto step = [&] {
      box = box % 3 + 1;
      script.expect(script.keys("space", 500),
                    Name(puzzle.letters[static_cast<std::size_t>(box - 1)]) + ".");
    };
    for (int i = 0; i < 3; ++i) step();
    while (box == puzzle.target_box) step();
    script.expect(script.keys("enter"), variant.try_again(puzzle.target()));
    while (box != puzzle.target_box) step();
    const std::uint64_t right = script.keys("enter", 4000);
    script.expect(
        right, "That's right! " + Name(puzzle.target()) + " is for " + word(puzzle.target()) + ".");
    script.expect(right + FLIGHT_TICKS, "queued " + variant.question(next.target()));
    script.expect(script.keys("esc"), "queued Shapes");
    expect_spoken(script);
  }
}

TEST(SpeechTest, MissingLetterSaysTheTwoLettersAndTheRightThirdOne) {
  for (const int selection : {7, 8}) {
    SCOPED_TRACE("selection " + std::to_string(selection));
    RandomLetters random;
    const int first = random.first_letter();
    const int next = random.first_letter();
    SpokenScript script;
    script.expect(script.enter(selection), Name(first) + ", " + name(first + 1) + ", and...?");
    script.expect(script.keys(small(first + 1)),
                  "Try again. " + Name(first) + ", " + name(first + 1) + ", and...?");
    script.keys("5");  // not a letter: ignored, and nothing said
    const std::uint64_t right = script.keys(capital(first + 2), 4000);
    script.expect(right, "That's right! " + Name(first + 2) + "!");
    script.expect(right + FLIGHT_TICKS,
                  "queued " + Name(next) + ", " + name(next + 1) + ", and...?");
    script.expect(script.keys("esc"), "queued Shapes");
    expect_spoken(script);
  }
}

TEST(SpeechTest, TheQuitQuestionAsksAndTheMenuIsNamedAgainAfterNo) {
  SpokenScript script;
  script.expect(script.keys("space", 500), "Small letter, big letter");
  script.expect(script.keys("esc"), QUIT_QUESTION);
  // The menu comes back with its cursor on the first item.
  script.expect(script.keys("n enter"), "Shapes");
  expect_spoken(script);
}

// The page's "Hear again" (the script's hear) says the screen's question again, on the menu and
// in every activity, and changes no screen.
TEST(SpeechTest, HearAgainSaysTheQuestionAgainAndChangesNoScreen) {
  // Each screen is the first the game shows after its start.
  const int chase = RandomLetters().chase_letter();
  const RandomLetters::Puzzle puzzle = RandomLetters().letter_match_puzzle();
  const int first = RandomLetters().first_letter();
  const std::string picture = capitalised(word(puzzle.target())) + ". Which letter does " +
                              word(puzzle.target()) + " start with?";
  const std::vector<std::pair<int, std::string>> screens = {
      {1, "Press a letter."},
      {2, "Find " + name(chase) + "."},
      {3, "Find the big letter for " + name(puzzle.target()) + "."},
      {5, picture},
      {7, Name(first) + ", " + name(first + 1) + ", and...?"},
  };
  for (const auto& [selection, question] : screens) {
    SCOPED_TRACE("selection " + std::to_string(selection));
    HeadlessRun run("speech-hear-again");
    const std::string script = enter_activity(selection) + "dump before.raw\nhear\nwait 100\n" +
                               "dump after.raw\nhear\nidle\n";
    ASSERT_EQ(run.run(script, "--speech-log speech.log"), 3) << run.read("stderr.txt");
    const std::vector<Said> said = read_speech_log(run.read("speech.log"));
    ASSERT_GE(said.size(), 3u);
    for (std::size_t i = said.size() - 3; i < said.size(); ++i) EXPECT_EQ(said[i].text, question);
    EXPECT_EQ(run.bytes("after.raw"), run.bytes("before.raw"));
  }
  HeadlessRun menu("speech-hear-menu");
  ASSERT_EQ(menu.run(std::string(FROZEN_CLOCK) + "key enter enter\nidle\nkey space\nidle\nhear\n",
                     "--speech-log speech.log"),
            3);
  const std::vector<Said> said = read_speech_log(menu.read("speech.log"));
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[2].text, item(CURSOR_ORDER[1]));
}

// Right answers are praised in the wordings in turn, while the rounds are the ones the game's
// random numbers give without speech.
TEST(SpeechTest, ThePraiseTakesItsWordingsInTurnAndLeavesTheRandomPicksAlone) {
  RandomLetters random;
  std::string script = enter_activity(2);
  std::vector<std::string> expected;
  const std::array<const char*, 3> wordings = {"That's right! ", "Well done! ", "Yes! "};
  for (std::size_t right = 0; right < 4; ++right) {
    const int letter = random.chase_letter();
    script +=
        "type " + small(letter) + "\nwait 4000\ndump round" + std::to_string(right) + ".raw\n";
    expected.push_back(wordings[right % 3] + Name(letter) + " is for " + word(letter) + ".");
  }
  HeadlessRun spoken("speech-praise");
  HeadlessRun quiet("speech-praise-quiet");
  ASSERT_EQ(spoken.run(script, "--speech-log speech.log --audio-log tunes.log"), 3);
  ASSERT_EQ(quiet.run(script, "--no-speech --audio-log tunes.log"), 3);
  std::vector<std::string> praises;
  for (const Said& line : read_speech_log(spoken.read("speech.log"))) {
    if (line.text.find(" is for ") != std::string::npos) praises.push_back(line.text);
  }
  EXPECT_EQ(praises, expected);
  for (const char* dump : {"round0.raw", "round1.raw", "round2.raw", "round3.raw"}) {
    EXPECT_EQ(spoken.bytes(dump), quiet.bytes(dump)) << dump;
    EXPECT_EQ(spoken.bytes(dump).size(), 64000u) << dump;
  }
  EXPECT_EQ(spoken.read("tunes.log"), quiet.read("tunes.log"));
}

// With letter-z = zed, the last letter is said "zed" wherever it is named.
TEST(SpeechTest, TheLetterZSettingSaysZed) {
  for (const std::string& option :
       {std::string("--letter-z zed"), std::string("--settings z.conf")}) {
    SCOPED_TRACE(option);
    HeadlessRun run("speech-zed");
    run.write("z.conf", "letter-z = zed\n");
    ASSERT_EQ(run.run(enter_activity(1) + "type z\nidle\ntype Y\nidle\n",
                      "--speech-log speech.log " + option),
              3)
        << run.read("stderr.txt");
    const std::vector<Said> said = read_speech_log(run.read("speech.log"));
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[said.size() - 2].text, "Zed. Zebra.");
    EXPECT_EQ(said.back().text, "Why. Yo-yo.");
  }
  HeadlessRun bad("speech-zed-bad");
  EXPECT_EQ(bad.run_arguments("--letter-z zeta --headless"), 2);
  EXPECT_NE(bad.read("stderr.txt").find("--letter-z takes zee or zed"), std::string::npos)
      << bad.read("stderr.txt");
}

// Off for a run, nothing is asked for, and the game plays exactly as with speech on: the same
// tones at the same ticks and the same screens.
TEST(SpeechTest, NoSpeechAsksForNothingAndChangesNoScreenAndNoTone) {
  RandomLetters random;
  const int letter = random.chase_letter();
  SpokenScript script;
  script.enter(2);
  script.keys("5");
  script.keys(small(letter), 4000);
  script.keys("esc");
  const std::string script_text = script.text() + "dump menu.raw\nkey enter\nwait 1000\n" +
                                  "dump chase.raw\nkey esc esc\nwait 1000\ntype y\nkey enter\n";
  HeadlessRun spoken("speech-on");
  HeadlessRun quiet("speech-off");
  ASSERT_EQ(spoken.run(script_text, "--speech-log speech.log --audio-log tune.log"), 0);
  ASSERT_EQ(quiet.run(script_text, "--no-speech --speech-log speech.log --audio-log tune.log"), 0);
  EXPECT_GE(read_speech_log(spoken.read("speech.log")).size(), 8u);
  EXPECT_EQ(quiet.read("speech.log"), "");
  EXPECT_EQ(quiet.read("tune.log"), spoken.read("tune.log"));
  EXPECT_FALSE(spoken.read("tune.log").empty());
  for (const char* dump : {"menu.raw", "chase.raw"}) {
    EXPECT_EQ(quiet.bytes(dump), spoken.bytes(dump)) << dump;
    EXPECT_EQ(quiet.bytes(dump).size(), 64000u) << dump;
  }
}

// A speech log that cannot be written is a lost recording: status 2 with the file named,
// whether it fails at the start (no such folder, a folder) or while it is written (a full disk).
TEST(SpeechTest, ASpeechLogThatCannotBeWrittenEndsTheRunWithStatusTwo) {
  for (const std::string path : {"missing/speech.log", ".", "/dev/full"}) {
    SCOPED_TRACE(path);
    HeadlessRun run("speech-unwritable");
    EXPECT_EQ(run.run(std::string(FROZEN_CLOCK) + "key enter enter\nwait 30000\n",
                      "--speech-log " + path),
              2);
    EXPECT_NE(run.read("stderr.txt").find("cannot write " + path), std::string::npos)
        << run.read("stderr.txt");
  }
  HeadlessRun run("speech-windowed");
  EXPECT_EQ(run.run_arguments("--speech-log speech.log"), 2);
  EXPECT_NE(run.read("stderr.txt").find("go with --headless"), std::string::npos);
}

}  // namespace
}  // namespace toly
