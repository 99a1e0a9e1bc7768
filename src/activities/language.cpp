#include "activities/language.hpp"

#include <utility>

#include "art/picture_catalogue.hpp"

namespace toly {
namespace {

// The captions are the pictures' own, as the catalogue writes them on the screen.
template <std::size_t... INDEX>
constexpr std::array<LetterWords, 26> with_captions(const std::array<std::string_view, 26>& words,
                                                    std::index_sequence<INDEX...>) {
  return {{{PICTURE_CATALOGUE[INDEX].caption, words[INDEX]}...}};
}

constexpr std::array<std::string_view, 3> ENGLISH_PRAISE = {
    "That's right!",
    "Well done!",
    "Yes!",
};

constexpr std::array<MenuName, 8> ENGLISH_MENU = {{
    {"shapes", "Shapes"},
    {"key-chase", "Key chase"},
    {"small-to-big", "Small letter, big letter"},
    {"big-to-small", "Big letter, small letter"},
    {"picture-small", "Pictures and small letters"},
    {"picture-big", "Pictures and big letters"},
    {"missing-small", "Missing small letter"},
    {"missing-big", "Missing big letter"},
}};

constexpr Language ENGLISH = {
    .code = "en",
    // "eigh" and "ef" are the spellings that voices read as the names of A and F: "ay" is read
    // as "eye", and "eff" spelt out.
    .letter_names = {"eigh", "bee", "see", "dee", "ee",         "ef", "gee", "aitch", "eye",
                     "jay",  "kay", "el",  "em",  "en",         "oh", "pee", "cue",   "ar",
                     "ess",  "tee", "you", "vee", "double-you", "ex", "why", "zee"},
    .letter_z_zed = "zed",
    // The pictures' words in a child's own words.
    .letters = with_captions(
        {"apple",   "ball",      "cat",       "duck",  "elephant", "fish",   "globe",
         "hat",     "ice cream", "jet",       "key",   "lock",     "mop",    "nail",
         "octopus", "pencil",    "queen",     "ring",  "shoe",     "turtle", "umbrella",
         "vine",    "wagon",     "xylophone", "yo-yo", "zebra"},
        std::make_index_sequence<26>()),
    .praise_wordings = ENGLISH_PRAISE,
    .sentences =
        {
            .shapes_letter = "{Letter}. {Word}.",
            .shapes_prompt = "Press a letter.",
            .chase_round = "Find {letter}.",
            .chase_try_again = "Try again. Find {letter}.",
            .chase_right = "{Praise} {Letter} is for {word}.",
            .match_find_big = "Find the big letter for {letter}.",
            .match_find_small = "Find the small letter for {letter}.",
            .match_picture = "{Word}. Which letter does {word} start with?",
            .match_try_again_big = "Try again. Find the big letter for {letter}.",
            .match_try_again_small = "Try again. Find the small letter for {letter}.",
            .match_try_again_picture = "Try again. Which letter does {word} start with?",
            .match_box = "{Letter}.",
            .match_praise = "{Praise} {Letter} is for {word}.",
            .missing_puzzle = "{Letter}, {next}, and...?",
            .missing_try_again = "Try again. {Letter}, {next}, and...?",
            .missing_right = "{Praise} {Letter}!",
            .quit_question = "Do you want to stop? Press {letter}, then Enter.",
        },
    .menu_names = ENGLISH_MENU,
    // Debian's flite with its American English voice, a child's pace: about 150 words a minute
    // in the game's sentences, where flite's own is about 185. The page: a little slower and
    // higher than the browser's default.
    .voice = {.engine = "flite",
              .voice_name = "cmu_us_slt",
              .duration_stretch = 1.25F,
              .pitch_hertz = 0,
              .page_rate = 0.9F,
              .page_pitch = 1.2F},
    .page_language = "en",
};

constexpr std::array<const Language*, 1> BUILT_IN = {&ENGLISH};

}  // namespace

std::span<const Language* const> built_in_languages() {
  return BUILT_IN;
}

const Language* language_named(std::string_view code) {
  for (const Language* language : BUILT_IN) {
    if (language->code == code) return language;
  }
  return nullptr;
}

const Language& english() {
  return ENGLISH;
}

std::string_view spoken_menu_name(const Language& language, std::string_view row) {
  for (const MenuName& name : language.menu_names) {
    if (name.row == row) return name.spoken;
  }
  return {};
}

}  // namespace toly
