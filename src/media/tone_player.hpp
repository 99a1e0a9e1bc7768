// The note queue and the tone player. run_tune_script (game thread) adds elements; the player,
// driven by its own clock of TONE_TICKS_PER_SECOND (the audio device's sample clock, or the
// headless driver's virtual clock), takes them. Every access goes through one mutex, so adding
// and taking never interleave destructively.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace toly {

// 1193180 / 2048 ticks per second, about 582.6.
constexpr std::uint32_t PIT_FREQUENCY = 1193180;
constexpr std::uint32_t TICK_DIVISOR = 2048;
constexpr double TONE_TICKS_PER_SECOND = static_cast<double>(PIT_FREQUENCY) / TICK_DIVISOR;
static_assert(TONE_TICKS_PER_SECOND > 582.6 && TONE_TICKS_PER_SECOND < 582.7);

struct NoteElement {
  enum class Kind : std::uint8_t { TONE, SILENCE };
  Kind kind = Kind::SILENCE;
  std::uint32_t frequency = 0;  // Hz; 0 for silence
  std::uint32_t duration = 0;   // player ticks, 1..65535
  bool operator==(const NoteElement&) const = default;
};

class TonePlayer {
 public:
  static constexpr std::size_t QUEUE_CAPACITY = 38;
  // Told about every element as the player starts it, with the player's tick count then.
  using StartListener = std::function<void(std::uint64_t tick, const NoteElement&)>;
  // Told on the game side, once the element is in, when an element arrives at an idle player:
  // a clock that stopped during a silence has to run again.
  using WakeListener = std::function<void()>;

  // Game side. Adds an element; false when the queue already holds QUEUE_CAPACITY elements.
  // An idle player starts the element at once.
  bool try_add(const NoteElement& element);
  bool queue_full() const;
  std::size_t elements_waiting() const;
  std::size_t tones_waiting() const;
  // Ticks left of the element being sounded (0 when idle).
  std::uint32_t ticks_left() const;
  bool idle() const;
  // Player ticks since the last element ended; 0 while one sounds.
  std::uint64_t ticks_idle() const;

  // The foreground return rule, watched by the clock itself at every tick: a device clock lets
  // several ticks pass at once, so the game, looking now and then, could miss the one tick where
  // it holds. True once at most one tone was waiting and at most one tick was left of the element
  // sounding, at some moment since the last element was added or the watch was restarted.
  void restart_foreground_watch();
  bool foreground_rule_met() const;

  // Clock side. Lets `ticks` player ticks pass; in steps from one element to the next, so a long
  // note or a long silence costs no more than a short one.
  void advance(std::uint32_t ticks);
  // Ticks until the next moment at which anything but the tick count and ticks_left() can
  // change: the last tick of the element sounding (where the foreground rule may come to hold)
  // or its end. 0 when idle: nothing changes until an element is added.
  std::uint32_t ticks_to_next_event() const;
  // The frequency the speaker sounds now, 0 when it is off.
  std::uint32_t sounding_frequency() const;
  std::uint64_t tick_count() const;

  void set_start_listener(StartListener listener);
  void set_wake_listener(WakeListener listener);

 private:
  void start_next_locked();
  bool foreground_rule_holds_locked() const { return tones_ <= 1 && (sounding_ ? left_ : 0) <= 1; }

  mutable std::mutex mutex_;
  std::array<NoteElement, QUEUE_CAPACITY> queue_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::size_t tones_ = 0;  // tone elements among the count_ waiting
  bool foreground_rule_met_ = true;
  NoteElement current_{};
  std::uint32_t left_ = 0;
  bool sounding_ = false;
  std::uint64_t ticks_ = 0;
  std::uint64_t idle_since_ = 0;  // the tick at which the last element ended
  StartListener listener_;
  WakeListener wake_listener_;
};

}  // namespace toly
