// How long each screen of each activity takes to draw: the work the game does from the moment a
// key is handed to it until its next wait (for a key, a frame of the jet's flight, a tune or the
// pause), measured by a platform whose waits cost nothing. Keys are chosen by looking at the
// game's state at each key wait, so that the right answer is always known.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "activities/activities.hpp"
#include "app/menu.hpp"
#include "app/title.hpp"
#include "media/machine.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using toly::KeyPress;
using toly::ProgramState;

constexpr KeyPress ESCAPE = KeyPress{toly::ESCAPE_KEY, 0};

// The program's variables and the activities' own states, which the keys are chosen from.
struct Seen {
  ProgramState& program;
  toly::KeyChaseState chase{};
  toly::LetterMatchState match{};
  toly::MissingLetterState missing{};
};

struct Answer {
  KeyPress key;
  bool measured = false;  // time the game's work after this key
};

// Hands out keys at every key wait and times the work between waits.
class TimingPlatform : public toly::Platform {
 public:
  TimingPlatform(Seen& seen, std::function<Answer(const Seen&)> choose)
      : state_(seen.program), seen_(seen), choose_(std::move(choose)) {
    state_.machine.platform = this;
  }

  void poll() override {}
  void wait_for_key() override {
    stop_span(true);
    const Answer answer = choose_(seen_);
    state_.machine.keyboard.buffer.push(answer.key);
    measuring_ = answer.measured;
    start_span();
  }
  void wait_until(const std::function<bool()>& done) override {
    stop_span(false);
    while (!done()) state_.machine.player.advance(1);
    start_span();
  }
  void pause(std::uint32_t ticks) override {
    stop_span(false);
    state_.machine.player.advance(ticks);
    start_span();
  }
  void wait_for_frame() override { pause(toly::ANIMATION_STEP_TICKS); }
  std::uint32_t hundredths_since_midnight() override { return 9 * 360000 + 30 * 6000; }

  // The work from the start of the activity to its first key wait: the set-up.
  double set_up_seconds() const { return set_up_; }
  // After the measured key: the first stretch of work (the screen that answers it) and all the
  // work until the next key wait (waits left out).
  double response_seconds() const { return response_; }
  double total_seconds() const { return total_; }

 private:
  void start_span() { span_start_ = Clock::now(); }
  void stop_span(bool key_wait) {
    const double span = std::chrono::duration<double>(Clock::now() - span_start_).count();
    if (first_key_wait_) {
      set_up_ += span;
      if (key_wait) first_key_wait_ = false;
      return;
    }
    if (!measuring_) return;
    if (!response_done_) {
      response_ = span;
      response_done_ = true;
    }
    total_ += span;
    if (key_wait) measuring_ = false;
  }

  ProgramState& state_;
  const Seen& seen_;
  std::function<Answer(const Seen&)> choose_;
  Clock::time_point span_start_ = Clock::now();
  bool first_key_wait_ = true;
  bool measuring_ = false;
  bool response_done_ = false;
  double set_up_ = 0;
  double response_ = 0;
  double total_ = 0;
};

enum class Measure { SET_UP, RESPONSE, TOTAL };

using Chooser = std::function<Answer(const Seen&)>;

// Runs the menu item of `selection` once per iteration, with keys from a fresh chooser each time,
// and reports the chosen measure as the iteration's time.
void run_timed(benchmark::State& bench, float selection,
               const std::function<Chooser()>& make_chooser, Measure measure) {
  const toly::MenuRow* item = toly::menu_item_of(selection);
  if (item == nullptr) {
    bench.SkipWithError("no menu item has this selection");
    return;
  }
  for (auto _ : bench) {
    auto state = std::make_unique<ProgramState>();
    Seen seen{*state};
    TimingPlatform platform(seen, make_chooser());
    toly::set_screen_mode(state->machine.screen, toly::ScreenMode::GRAPHICS_320X200, 0, 0);
    toly::capture_jet_image(*state);
    state->selection = selection;
    toly::Context context(*state, item->variant);
    if (selection == 2) {
      toly::run_key_chase(context, seen.chase);
    } else if (selection >= 3 && selection <= 6) {
      toly::run_letter_match(context, seen.match);
    } else if (selection >= 7) {
      toly::run_missing_letter(context, seen.missing);
    } else {
      item->run(context);
    }
    const double seconds = measure == Measure::SET_UP     ? platform.set_up_seconds()
                           : measure == Measure::RESPONSE ? platform.response_seconds()
                                                          : platform.total_seconds();
    bench.SetIterationTime(seconds);
  }
}

// One measured key, then Escape.
std::function<Chooser()> once(std::function<KeyPress(const Seen&)> key) {
  return [key = std::move(key)] {
    return [key, handed = std::make_shared<bool>(false)](const Seen& seen) {
      if (*handed) return Answer{ESCAPE};
      *handed = true;
      return Answer{key(seen), true};
    };
  };
}

KeyPress character(int code) {
  return KeyPress::ordinary(static_cast<std::uint8_t>(code));
}
KeyPress small_letter(float letter) {
  return character(96 + static_cast<int>(letter));
}

void ShapesPicture(benchmark::State& bench) {
  const int letter = static_cast<int>(bench.range(0));
  run_timed(bench, 1, once([letter](const Seen&) { return character(64 + letter); }),
            Measure::RESPONSE);
}
BENCHMARK(ShapesPicture)->DenseRange(1, 26)->UseManualTime()->Unit(benchmark::kMicrosecond);

void ShapesQuestionMark(benchmark::State& bench) {
  run_timed(bench, 1, once([](const Seen&) { return character('5'); }), Measure::RESPONSE);
}
BENCHMARK(ShapesQuestionMark)->UseManualTime()->Unit(benchmark::kMicrosecond);

void KeyChaseRoundSetUp(benchmark::State& bench) {
  run_timed(bench, 2, once([](const Seen&) { return ESCAPE; }), Measure::SET_UP);
}
BENCHMARK(KeyChaseRoundSetUp)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The praise, the small letter and the picture, up to the jet's first frame.
void KeyChaseRightAnswer(benchmark::State& bench) {
  run_timed(bench, 2, once([](const Seen& seen) { return small_letter(seen.chase.chase_letter); }),
            Measure::RESPONSE);
}
BENCHMARK(KeyChaseRightAnswer)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The retry message, and after the pause its removal and the prompt again.
void KeyChaseWrongAnswer(benchmark::State& bench) {
  run_timed(bench, 2, once([](const Seen&) { return character('5'); }), Measure::TOTAL);
}
BENCHMARK(KeyChaseWrongAnswer)->UseManualTime()->Unit(benchmark::kMicrosecond);

void LetterMatchSetUp(benchmark::State& bench) {
  run_timed(bench, static_cast<float>(bench.range(0)), once([](const Seen&) { return ESCAPE; }),
            Measure::SET_UP);
}
BENCHMARK(LetterMatchSetUp)->DenseRange(3, 6)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Space until the cursor is on the target's box, then Enter: the praise screen up to the jet's
// first frame.
void LetterMatchPraise(benchmark::State& bench) {
  auto make_chooser = [] {
    return [handed = std::make_shared<bool>(false)](const Seen& seen) {
      if (*handed) return Answer{ESCAPE};
      const auto box = static_cast<std::size_t>(seen.program.box_x / 113);
      if (seen.match.choice_letters[box] != seen.match.target_letter) {
        return Answer{character(' ')};
      }
      *handed = true;
      return Answer{character(toly::ENTER_KEY), true};
    };
  };
  run_timed(bench, static_cast<float>(bench.range(0)), make_chooser, Measure::RESPONSE);
}
BENCHMARK(LetterMatchPraise)->DenseRange(3, 6)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A step of the box cursor: two puts of the cursor image.
void LetterMatchCursorStep(benchmark::State& bench) {
  run_timed(bench, 3, once([](const Seen&) { return character(' '); }), Measure::TOTAL);
}
BENCHMARK(LetterMatchCursorStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void MissingLetterSetUp(benchmark::State& bench) {
  run_timed(bench, static_cast<float>(bench.range(0)), once([](const Seen&) { return ESCAPE; }),
            Measure::SET_UP);
}
BENCHMARK(MissingLetterSetUp)->DenseRange(7, 8)->UseManualTime()->Unit(benchmark::kMicrosecond);

void MissingLetterRightAnswer(benchmark::State& bench) {
  run_timed(bench, static_cast<float>(bench.range(0)),
            once([](const Seen& seen) { return small_letter(seen.missing.missing_letter); }),
            Measure::RESPONSE);
}
BENCHMARK(MissingLetterRightAnswer)
    ->DenseRange(7, 8)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void MissingLetterWrongAnswer(benchmark::State& bench) {
  run_timed(bench, static_cast<float>(bench.range(0)), once([](const Seen& seen) {
              return small_letter(
                  static_cast<float>(static_cast<int>(seen.missing.missing_letter) % 26 + 1));
            }),
            Measure::TOTAL);
}
BENCHMARK(MissingLetterWrongAnswer)
    ->DenseRange(7, 8)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
