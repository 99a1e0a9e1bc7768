// The activities as units and the words as one table, played in the program itself: a ninth
// activity is one new row (tests/fixtures/ninth_activity.cpp) that the menu places, walks to and
// starts, and a made-up language is all that is said and captioned.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/menu.hpp"
#include "app/settings.hpp"
#include "app/start_program.hpp"
#include "fixtures/ninth_activity.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/key_script.hpp"
#include "support/expected_screens.hpp"

namespace toly {
namespace {

// The headless driver, with every word the game asked for kept in order.
class ListeningPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void say(std::string_view text, SpeechTurn turn) override {
    said.emplace_back(text);
    HeadlessPlatform::say(text, turn);
  }
  void say_written(std::string_view text, std::string_view shown, SpeechTurn turn) override {
    written.emplace_back(shown);
    HeadlessPlatform::say_written(text, shown, turn);
  }
  void use_voice(const VoiceSettings& voice, std::string_view page_language) override {
    voices.push_back({std::string(voice.engine), std::string(voice.voice_name),
                      voice.duration_stretch, voice.pitch_hertz, voice.page_rate, voice.page_pitch,
                      std::string(page_language)});
    HeadlessPlatform::use_voice(voice, page_language);
  }
  struct GivenVoice {
    std::string engine;
    std::string name;
    float stretch;
    float pitch;
    float page_rate;
    float page_pitch;
    std::string page_language;
    bool operator==(const GivenVoice&) const = default;
  };
  std::vector<std::string> said;
  std::vector<std::string> written;
  std::vector<GivenVoice> voices;
};

struct Played {
  std::unique_ptr<ProgramState> state;
  std::vector<std::string> said;
  std::vector<std::string> written;
  std::vector<ListeningPlatform::GivenVoice> voices;
};

// Plays `script` from the quick start until it runs out, with the rows and language given.
Played play(const std::string& script, std::span<const MenuRow> rows = {},
            const Language* language = nullptr, HeadlessOptions options = {}) {
  Played played{std::make_unique<ProgramState>(), {}, {}, {}};
  ProgramState& state = *played.state;
  state.menu_rows = rows;
  state.language = language;
  ListeningPlatform platform(state.machine, parse_key_script(script), std::move(options));
  state.machine.platform = &platform;
  int status = 0;
  try {
    platform.start();
    start_program(state, StartKind::QUICK);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  platform.finish();
  state.machine.platform = nullptr;
  EXPECT_EQ(status, SCRIPT_RAN_OUT);
  played.said = platform.said;
  played.written = platform.written;
  played.voices = platform.voices;
  return played;
}

constexpr std::array<MenuRow, 9> NINE_ROWS = {
    MENU_ROWS[0], MENU_ROWS[1], MENU_ROWS[2], MENU_ROWS[3],       MENU_ROWS[4],
    MENU_ROWS[5], MENU_ROWS[6], MENU_ROWS[7], testing::NINTH_ROW,
};

// The menu's second page: the frames and the title as on the first, the ninth row in the first
// place with the box cursor around it.
GraphicsPage expected_second_page() {
  auto screen = testing::expected_menu_frame();
  move_text_cursor(*screen, 5, 5);
  print_text(*screen, testing::NINTH_ROW.label, true);
  draw_box(*screen, {30, 25}, {130, 45}, 5);
  return screen->written();
}

TEST(MenuUnitsTest, TheFirstEightPlacesAreTheDesignsAndANinthRowGetsTheNextPlace) {
  for (std::size_t index = 0; index < MENU_ROWS.size(); ++index) {
    SCOPED_TRACE(MENU_ROWS[index].label);
    const MenuPlace place = menu_place(index);
    EXPECT_EQ(place.page, 0);
    const int line = static_cast<int>(index) / 2;
    const bool left = index % 2 == 0;
    EXPECT_EQ(place.row, 5 + 5 * line);
    EXPECT_EQ(place.column, left ? 5 : 22);
    EXPECT_EQ(place.box_x, left ? 30 : 160);
    EXPECT_EQ(place.box_y, 25 + 40 * line);
  }
  const MenuPlace ninth = menu_place(8);
  EXPECT_EQ(ninth.page, 1);
  EXPECT_EQ(ninth.row, 5);
  EXPECT_EQ(ninth.column, 5);
  EXPECT_EQ(ninth.box_x, 30);
  EXPECT_EQ(ninth.box_y, 25);
}

TEST(MenuUnitsTest, ANinthActivityIsShownWalkedToAndStartedAndTheEightStayAsTheyWere) {
  testing::ninth_activity_record = {};
  // With a ninth row the first page is the game's menu, pixel for pixel.
  const Played first = play("idle\n", NINE_ROWS);
  EXPECT_TRUE(first.state->machine.screen.written() == testing::expected_menu(30, 25));

  // Seven steps walk the eight places as the game's menu does; the eighth turns the page.
  const Played walked = play("key space space space space space space space\nidle\n", NINE_ROWS);
  EXPECT_TRUE(walked.state->machine.screen.written() == testing::expected_menu(160, 145));
  const Played turned =
      play("key space space space space space space space space\nidle\n", NINE_ROWS);
  EXPECT_TRUE(turned.state->machine.screen.written() == expected_second_page());
  EXPECT_EQ(turned.state->selection, 9);
  EXPECT_EQ(testing::ninth_activity_record.entered, 0);

  // Enter starts it in its row's variant; Escape leads back to the first page, on SHAPES.
  const Played started = play(
      "key space space space space space space space space\nidle\nkey enter\nidle\n", NINE_ROWS);
  EXPECT_EQ(testing::ninth_activity_record.entered, 1);
  EXPECT_EQ(testing::ninth_activity_record.variant, testing::NINTH_ROW.variant);
  const Played back = play(
      "key space space space space space space space space\nidle\nkey enter\nidle\nkey esc\n"
      "idle\n",
      NINE_ROWS);
  EXPECT_TRUE(back.state->machine.screen.written() == testing::expected_menu(30, 25));

  // One more step from the second page's only row comes back to the first page's first.
  const Played round =
      play("key space space space space space space space space space\nidle\n", NINE_ROWS);
  EXPECT_TRUE(round.state->machine.screen.written() == testing::expected_menu(30, 25));
  EXPECT_EQ(round.state->selection, 1);

  // A tap on the second page's row starts it as Enter does.
  testing::ninth_activity_record = {};
  play("key space space space space space space space space\nidle\ntap 40 30\nidle\n", NINE_ROWS);
  EXPECT_EQ(testing::ninth_activity_record.entered, 1);
}

// A language whose every word is "q" and a number, so that anything else said shows.
struct MadeUpLanguage {
  std::array<std::string, 26> names;
  std::array<std::string, 26> captions;
  std::array<std::string, 26> words;
  std::array<std::string_view, 2> praise = {"q900!", "q901!"};
  std::array<MenuName, 8> menu{};
  std::array<std::string, 8> menu_words;
  Language language{};

  static std::string token(const char* head, std::size_t number) {
    std::string text = head;
    text += std::to_string(number);
    return text;
  }

  MadeUpLanguage() {
    for (std::size_t i = 0; i < 26; ++i) {
      names[i] = token("q", 100 + i);
      captions[i] = token("QC", 10 + i) + "Q";  // as long as "Apple"
      words[i] = token("q", 200 + i);
      language.letter_names[i] = names[i];
      language.letters[i] = {captions[i], words[i]};
    }
    for (std::size_t i = 0; i < menu.size(); ++i) {
      menu_words[i] = token("q", 300 + i);
      menu[i] = {MENU_ROWS[i].spoken, menu_words[i]};
    }
    language.code = "qq";
    language.letter_z_zed = "q999";
    language.praise_wordings = praise;
    language.menu_names = menu;
    language.sentences = {
        .shapes_letter = "q1 {Letter} {Word}.",
        .shapes_prompt = "q2.",
        .chase_round = "q3 {letter}.",
        .chase_try_again = "q4 {letter}.",
        .chase_right = "{Praise} q5 {Letter} {word}.",
        .match_find_big = "q6 {letter}.",
        .match_find_small = "q7 {letter}.",
        .match_picture = "{Word} q8 {word}?",
        .match_try_again_big = "q9 {letter}.",
        .match_try_again_small = "q10 {letter}.",
        .match_try_again_picture = "q11 {word}?",
        .match_box = "{Letter}.",
        .match_praise = "{Praise} q12 {Letter} {word}.",
        .missing_puzzle = "{Letter}, {next}, q13?",
        .missing_try_again = "q14 {Letter}, {next}?",
        .missing_right = "{Praise} q15 {Letter}!",
        .quit_question = "q16?",
    };
    language.voice = {.engine = "none",
                      .voice_name = "q-voice",
                      .duration_stretch = 3,
                      .pitch_hertz = 7,
                      .page_rate = 0.25F,
                      .page_pitch = 1.75F};
    language.page_language = "qq";
  }
};

// Through every activity and the quit question: wrong answers, a tap on each box of a picture
// puzzle (one of them is right), the boxes' letters and the menu's names.
const char* const EVERY_SCREEN =
    "idle\nkey enter\nidle\nkey a\nidle\nkey 5\nidle\nkey esc\nidle\n"
    "key space\nidle\nkey enter\nidle\nkey space\nidle\nkey enter\nidle\nwait 3000\nidle\n"
    "key esc\nidle\n"
    "key space space\nidle\nkey enter\nidle\ntap 10 10\nidle\ntap 20 190\nidle\nwait 3000\nidle\n"
    "tap 130 190\nidle\nwait 3000\nidle\ntap 240 190\nidle\nwait 3000\nidle\nkey esc\nidle\n"
    "key space space space space\nidle\nkey enter\nidle\nkey 5\nidle\nkey esc\nidle\n"
    "key space space space\nidle\nkey enter\nidle\nkey a\nidle\nkey esc\nidle\n"
    "key esc\nidle\nkey n enter\nidle\n";

TEST(LanguageTest, EverythingSaidAndCaptionedComesFromTheLanguageTable) {
  const MadeUpLanguage made_up;
  const Played english = play(EVERY_SCREEN);
  const Played other = play(EVERY_SCREEN, {}, &made_up.language);
  ASSERT_EQ(other.said.size(), english.said.size());
  ASSERT_GE(other.said.size(), 20u);
  // Every word a made-up one; and the same moments in English, with none of them.
  const std::regex only_made_up(R"(([qQ][0-9]+[.,!?]*( |$))+)");
  const std::regex none_made_up(R"([^q]*)");
  bool praised = false;
  for (std::size_t i = 0; i < other.said.size(); ++i) {
    SCOPED_TRACE(english.said[i]);
    EXPECT_TRUE(std::regex_match(other.said[i], only_made_up)) << other.said[i];
    EXPECT_TRUE(std::regex_match(english.said[i], none_made_up)) << english.said[i];
    if (other.said[i].starts_with("q900! ") || other.said[i].starts_with("q901! ")) praised = true;
  }
  EXPECT_TRUE(praised) << "no right answer was praised";
  // The menu's names, the quit question and SHAPES' letter are the table's.
  EXPECT_EQ(other.said.front(), "q300");
  EXPECT_EQ(other.said[2], "q1 Q100 Q200.");
  EXPECT_NE(std::find(other.said.begin(), other.said.end(), "q16?"), other.said.end());

  // What a reader is shown is the same sentences with the letters as letters: SHAPES' A, and in
  // English the quit question's Y where the voice says "why".
  ASSERT_EQ(other.written.size(), other.said.size());
  ASSERT_EQ(english.written.size(), english.said.size());
  EXPECT_EQ(other.written.front(), "q300");
  EXPECT_EQ(other.written[2], "q1 A Q200.");
  const auto quit = std::find(english.said.begin(), english.said.end(),
                              "Do you want to stop? Press why, then Enter.");
  ASSERT_NE(quit, english.said.end());
  EXPECT_EQ(english.written[static_cast<std::size_t>(quit - english.said.begin())],
            "Do you want to stop? Press Y, then Enter.");
  EXPECT_EQ(english.written[2], "A. Apple.");
  EXPECT_EQ(english.said[2], "Eigh. Apple.");
  for (std::size_t i = 0; i < other.said.size(); ++i) {
    // Only the letters' names differ: a name in one is a single capital in the other.
    EXPECT_EQ(std::regex_replace(other.said[i], std::regex(R"(\b[Qq]1[0-2][0-9]\b)"), "L"),
              std::regex_replace(other.written[i], std::regex(R"(\b[A-Z]\b)"), "L"))
        << other.said[i] << " / " << other.written[i];
  }

  // The backend is handed the table's voice once, before the first word.
  const ListeningPlatform::GivenVoice made_up_voice{"none", "q-voice", 3, 7, 0.25F, 1.75F, "qq"};
  EXPECT_EQ(other.voices, std::vector{made_up_voice});
  const VoiceSettings& own = toly::english().voice;
  const ListeningPlatform::GivenVoice english_voice{std::string(own.engine),
                                                    std::string(own.voice_name),
                                                    own.duration_stretch,
                                                    own.pitch_hertz,
                                                    own.page_rate,
                                                    own.page_pitch,
                                                    "en"};
  EXPECT_EQ(english.voices, std::vector{english_voice});
  // And the headless voice, recording, speaks in it: the made-up one is refused by its name.
  const std::string wav = ::testing::TempDir() + "toly-made-up-voice.wav";
  ::testing::internal::CaptureStderr();
  HeadlessOptions recording;
  recording.wav_path = wav;
  recording.speak = true;
  play("idle\nkey enter\nidle\n", {}, &made_up.language, recording);
  const std::string complaint = ::testing::internal::GetCapturedStderr();
  std::remove(wav.c_str());
  EXPECT_EQ(complaint,
            "toly: no voice (the speech engine \"none\" is not flite's); the recording holds no "
            "speech\n");

  // The caption under SHAPES' picture is the table's, written where the design's would be (once
  // KEY CHASE has left captions shown).
  const char* const picture =
      "key space space space space\nidle\nkey enter\nidle\nkey esc\nidle\nkey enter\nidle\n"
      "key a\nidle\n";
  const Played english_picture = play(picture);
  const Played other_picture = play(picture, {}, &made_up.language);
  Screen expected = english_picture.state->machine.screen;
  move_text_cursor(expected, 4, 18);
  print_text(expected, "QC10Q", true);
  EXPECT_TRUE(other_picture.state->machine.screen.written() == expected.written())
      << testing::first_difference(other_picture.state->machine.screen.written(),
                                   expected.written());
  EXPECT_FALSE(english_picture.state->machine.screen.written() == expected.written());
}

TEST(LanguageTest, TheLanguageSettingNamesTheBuiltInEnglish) {
  ASSERT_EQ(built_in_languages().size(), 1u);
  EXPECT_EQ(language_named("en"), &english());
  EXPECT_EQ(language_named("fr"), nullptr);
  EXPECT_EQ(english().page_language, "en");
  EXPECT_EQ(english().voice.voice_name, "cmu_us_slt");
  for (std::size_t i = 0; i < 26; ++i) {
    EXPECT_EQ(english().letters[i].caption, PICTURE_CATALOGUE[i].caption);
  }
  for (const MenuRow& row : MENU_ROWS) {
    EXPECT_FALSE(spoken_menu_name(english(), row.spoken).empty()) << row.label;
  }
  // The settings file's line: a built-in code is taken, any other warned about and left.
  std::vector<std::string> warnings;
  Settings settings;
  read_settings_text("language = en\nlanguage = fr\n", "settings.conf", settings,
                     [&warnings](const std::string& warning) { warnings.push_back(warning); });
  EXPECT_EQ(settings.language, "en");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"fr\""), std::string::npos) << warnings[0];
  // Saved settings keep the line only where it was written.
  EXPECT_EQ(settings_text(Settings{}).find("language"), std::string::npos);
}

}  // namespace
}  // namespace toly
