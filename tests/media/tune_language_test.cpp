// The tune-command language read apart from playing: each string's tone and silence elements,
// worked out by hand from the note, duration and frequency rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/errors.hpp"
#include "media/tune_script.hpp"
#include "media/tune_test_platform.hpp"

namespace toly {
namespace {

using testing::rest;
using testing::tone;
using Elements = std::vector<NoteElement>;

std::string describe(const Elements& elements) {
  std::string text;
  for (const NoteElement& e : elements) {
    text += e.kind == NoteElement::Kind::TONE ? "tone " : "rest";
    if (e.kind == NoteElement::Kind::TONE) text += std::to_string(e.frequency);
    text += ' ';
    text += std::to_string(e.duration);
    text += "; ";
  }
  return text;
}

struct LanguageCase {
  const char* script;
  Elements expected;
};

// Fresh state: tempo 120, length 4, octave 4, normal articulation. A quarter note is 200 units:
// 175 sounding (262 ticks) and 25 silent (37 ticks).
const LanguageCase LANGUAGE_CASES[] = {
    {"N37", {tone(523, 262), rest(37)}},
    {"N31 N46", {tone(370, 262), rest(37), tone(880, 262), rest(37)}},
    // Tempo 130, eighths: 92 units, 80 + 11, i.e. 120 and 16 ticks.
    {"T130 L8 N37", {tone(523, 120), rest(16)}},
    {"MN T130", {}},
    {"", {}},
    {"L8 N0 P8", {rest(150), rest(150)}},  // 100 units each
    {"P0 P0.", {}},
    // Letters in the current octave 4 (A = 7040 >> 2); octave 6 is the table itself.
    {"A", {tone(1760, 262), rest(37)}},
    {"O6 B C", {tone(7902, 262), rest(37), tone(4186, 262), rest(37)}},
    // C# in octave 2: 4435 >> 4 = 277, the shifted-out bit 0; G# in octave 0 rounds up to 104.
    {"O2 C# D- C+", {tone(277, 262), rest(37), tone(277, 262), rest(37), tone(277, 262), rest(37)}},
    {"O0 A- G#", {tone(104, 262), rest(37), tone(104, 262), rest(37)}},
    // N42 is F in octave 3: 5588 >> 3 = 698 with the shifted-out bit 1, so 699.
    {"N42 N41 N39", {tone(699, 262), rest(37), tone(659, 262), rest(37), tone(587, 262), rest(37)}},
    {"N1 N84", {tone(65, 262), rest(37), tone(7902, 262), rest(37)}},
    // "N" does not move the octave: A stays in octave 4.
    {"N1 A", {tone(65, 262), rest(37), tone(1760, 262), rest(37)}},
    // A note's own length: an eighth (100 units: 87 + 12).
    {"O3 C8 C", {tone(523, 130), rest(18), tone(523, 262), rest(37)}},
    // Dots: 200 + 100 = 300 units (262 + 37), then + 50 = 350 (306 + 43).
    {"N37. N37..", {tone(523, 393), rest(55), tone(523, 459), rest(64)}},
    {"O3 C.", {tone(523, 393), rest(55)}},
    // Staccato 150 + 50 units, legato 200 and no silence.
    {"MS N37 ML N37 MN N37", {tone(523, 225), rest(75), tone(523, 300), tone(523, 262), rest(37)}},
    // "<" and ">" stay within octaves 0..6.
    {"O0 < C O6 > C", {tone(65, 262), rest(37), tone(4186, 262), rest(37)}},
    {"O3 > C < < C", {tone(1047, 262), rest(37), tone(262, 262), rest(37)}},
    // Tempo keeps its low 8 bits: 300 is 44. 96000 div 176 = 545 units: 476 + 68.
    {"T300 N37", {tone(523, 714), rest(102)}},
    // Blanks anywhere, lower case, ";" after a number, "+" signs.
    {" t 1 3 0 ; l8 n 3 7 ;", {tone(523, 120), rest(16)}},
    {"M L n37 m n", {tone(523, 300)}},
    {"L+8 N+37", {tone(523, 130), rest(18)}},
    // The shortest note: tempo 255, length 64, 5 units: tone 4 (6 ticks), silence 0 not queued.
    {"T255 L64 N37", {tone(523, 6)}},
    {"T255 MS L64 N37", {tone(523, 4), rest(1)}},
};

TEST(TuneLanguage, EachStringGivesTheElementsOfItsNotesAndRests) {
  for (const LanguageCase& c : LANGUAGE_CASES) {
    TuneState state;
    const Elements elements = tune_elements(state, c.script);
    EXPECT_EQ(elements, c.expected) << "\"" << c.script << "\" gave " << describe(elements)
                                    << " expected " << describe(c.expected);
  }
}

TEST(TuneLanguage, CommandsSetTheStateThatLaterStringsKeep) {
  TuneState state;
  tune_elements(state, "T200 L16 O2 MS MB");
  EXPECT_EQ(state.tempo, 200);
  EXPECT_EQ(state.length, 16);
  EXPECT_EQ(state.octave, 2);
  EXPECT_EQ(state.articulation, Articulation::STACCATO);
  EXPECT_TRUE(state.background);
  tune_elements(state, "MN");
  EXPECT_EQ(state.articulation, Articulation::NORMAL);
  EXPECT_TRUE(state.background) << "MN changes only the articulation";
  tune_elements(state, "ML MF");
  EXPECT_EQ(state.articulation, Articulation::LEGATO);
  EXPECT_FALSE(state.background);
  // The later string plays with the tempo, length and octave set earlier: 96000 div 3200 = 30
  // units, legato, 45 ticks.
  EXPECT_EQ(tune_elements(state, "C"), (Elements{tone(262, 45)}));
}

// The game's own strings, in the order it plays them, with the state carried along.
struct GameTune {
  const char* script;
  Elements expected;
};

// Tempo 70: an eighth is 171 units (149 + 21: 223 and 31 ticks), a quarter 342 (299 + 42: 448
// and 63 ticks), a sixteenth 85 (74 + 10: 111 and 15 ticks).
constexpr NoteElement E_RING = rest(31);
constexpr NoteElement Q_RING = rest(63);
constexpr NoteElement S_RING = rest(15);
constexpr NoteElement e8(std::uint32_t f) {
  return tone(f, 223);
}
constexpr NoteElement q4(std::uint32_t f) {
  return tone(f, 448);
}
constexpr NoteElement s16(std::uint32_t f) {
  return tone(f, 111);
}
constexpr std::uint32_t N37 = 523, N39 = 587, N41 = 659, N42 = 699, N44 = 784, N46 = 880;

const GameTune TITLE_TUNE[] = {
    {"MN T70", {}},
    {"L8 N37 N37 N44 N44 N46 N46",
     {e8(N37), E_RING, e8(N37), E_RING, e8(N44), E_RING, e8(N44), E_RING, e8(N46), E_RING, e8(N46),
      E_RING}},
    {"L4 N44", {q4(N44), Q_RING}},
    {"L8 N42 N42 N41 N41 L16 N39 N39 N39 N39",
     {e8(N42), E_RING, e8(N42), E_RING, e8(N41), E_RING, e8(N41), E_RING, s16(N39), S_RING,
      s16(N39), S_RING, s16(N39), S_RING, s16(N39), S_RING}},
    {"L4 N37 L8 N44 N44 L4 N42 L8 N41",
     {q4(N37), Q_RING, e8(N44), E_RING, e8(N44), E_RING, q4(N42), Q_RING, e8(N41), E_RING}},
    {"N41 L4 N39", {e8(N41), E_RING, q4(N39), Q_RING}},
    {"L8 N44 N44 L4 N42 L8 N41 N41 L4 N39 L8 N37 N37 N44 N44 N46 N46 L4 N44 L8 N42 N42 N41 N41 "
     "N39 N39 L4 N37",
     {e8(N44), E_RING, e8(N44), E_RING, q4(N42), Q_RING, e8(N41), E_RING, e8(N41), E_RING,
      q4(N39), Q_RING, e8(N37), E_RING, e8(N37), E_RING, e8(N44), E_RING, e8(N44), E_RING,
      e8(N46), E_RING, e8(N46), E_RING, q4(N44), Q_RING, e8(N42), E_RING, e8(N42), E_RING,
      e8(N41), E_RING, e8(N41), E_RING, e8(N39), E_RING, e8(N39), E_RING, q4(N37), Q_RING}},
};

// Tempo 130: an eighth is 92 units (80 + 11: 120 and 16 ticks), a quarter 184 (161 + 23: 241 and
// 34 ticks), the half-note rest 369 units (553 ticks). N31 370, N33 415, N35 466, N38 554 Hz.
const Elements RIGHT_ANSWER_PHRASE = {tone(370, 120), rest(16), tone(415, 120), rest(16),
                                      tone(466, 120), rest(16), tone(554, 241), rest(34),
                                      tone(466, 120), rest(16), tone(554, 241), rest(34)};

Elements with_rest(Elements elements, std::uint32_t ticks) {
  elements.push_back(rest(ticks));
  return elements;
}

const GameTune RIGHT_ANSWER_TUNE[] = {
    {"MN T130", {}},
    {"MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38 P2", with_rest(RIGHT_ANSWER_PHRASE, 553)},
    {"MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38", RIGHT_ANSWER_PHRASE},
};

// Tempo 100: length 6 is 160 units (140 + 20: 210 and 30 ticks), a quarter 240 (210 + 30: 315
// and 45 ticks). N35 466 Hz, N32 392 Hz.
const GameTune RETRY_TUNE[] = {
    {"MN T100", {}},
    {"L6 N35 L4 N32", {tone(466, 210), rest(30), tone(392, 315), rest(45)}},
};

void expect_tune(TuneState& state, const GameTune* begin, const GameTune* end) {
  for (const GameTune* t = begin; t != end; ++t) {
    const Elements elements = tune_elements(state, t->script);
    EXPECT_EQ(elements, t->expected) << "\"" << t->script << "\" gave " << describe(elements);
  }
}

TEST(TuneLanguage, TheGamesTunesGiveTheirNotesWithTheStateCarriedAlong) {
  TuneState state;
  expect_tune(state, std::begin(TITLE_TUNE), std::end(TITLE_TUNE));
  EXPECT_FALSE(state.background) << "the title tune plays in the foreground";
  expect_tune(state, std::begin(RETRY_TUNE), std::end(RETRY_TUNE));
  expect_tune(state, std::begin(RIGHT_ANSWER_TUNE), std::end(RIGHT_ANSWER_TUNE));
  EXPECT_TRUE(state.background);
  // After a right answer the retry tune keeps background playing: "MN" does not switch it off.
  expect_tune(state, std::begin(RETRY_TUNE), std::end(RETRY_TUNE));
  EXPECT_TRUE(state.background);
  expect_tune(state, std::begin(RIGHT_ANSWER_TUNE), std::end(RIGHT_ANSWER_TUNE));
}

TEST(TuneLanguage, TheTitleTunesLongestStringHoldsMoreElementsThanTheQueue) {
  TuneState state;
  EXPECT_EQ(tune_elements(state, std::end(TITLE_TUNE)[-1].script).size(), 40u);
  EXPECT_GT(40u, TonePlayer::QUEUE_CAPACITY);
}

TEST(TuneLanguage, OutOfRangeOrUnknownCommandsAreAnIllegalFunctionCall) {
  const char* const bad[] = {
      "H",   "X",   "Q",   ".",   ";",  "#",       "B#",        "E+",       "C-",
      "F-",  "N85", "N-1", "N",   "N;", "O7",      "O-1",       "O",        "L0",
      "L65", "L",   "P65", "P-1", "P",  "T31",     "T287",      "T",        "A65",
      "A0",  "C-1", "M",   "MX",  "M;", "N123456", "L00008 N1", "L8 N37 Z",
  };
  for (const char* script : bad) {
    TuneState state;
    try {
      tune_elements(state, script);
      ADD_FAILURE() << "\"" << script << "\" was accepted";
    } catch (const GameStop& stop) {
      EXPECT_EQ(stop.code(), ErrorCode::ILLEGAL_FUNCTION_CALL) << script;
    }
  }
}

TEST(TuneLanguage, RangeLimitsThemselvesAreAccepted) {
  TuneState state;
  EXPECT_NO_THROW(tune_elements(state, "T32 T255 T288 L1 L64 O0 O6 N0 N84 P64 A64 A1 MN"));
  EXPECT_EQ(state.tempo, 32) << "288 keeps its low 8 bits, 32";
  // A fifth digit is allowed as the very last character of the string.
  EXPECT_NO_THROW(tune_elements(state, "T00100"));
  EXPECT_EQ(state.tempo, 100);
}

TEST(TuneLanguage, ElementsBeforeAnErrorAreHandedOutFirst) {
  TuneState state;
  TuneParser parser(state, "N37 T20");
  EXPECT_EQ(parser.next(), tone(523, 262));
  EXPECT_EQ(parser.next(), rest(37));
  EXPECT_THROW(parser.next(), GameStop);
}

}  // namespace
}  // namespace toly
