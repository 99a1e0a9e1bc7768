/*
 * Keeps a bounded ring of notes and rests and plays them against a tick count that the caller
 * moves on. try_add puts an element in at the tail, while advance counts down the sounding one and
 * pulls the next from the head through start_next_locked. Each public method takes the same mutex,
 * and the helpers whose names end in locked expect it to be held already.
 */
#include "media/tone_player.hpp"

#include <algorithm>

namespace toly {

bool TonePlayer::try_add(const NoteElement& element) {
  WakeListener wake;
  {
    std::lock_guard lock(mutex_);
    if (count_ == QUEUE_CAPACITY) return false;
    queue_[(head_ + count_) % QUEUE_CAPACITY] = element;
    ++count_;
    if (element.kind == NoteElement::Kind::TONE) ++tones_;
    if (!sounding_) {
      start_next_locked();
      // Copied under the lock, so the call after release stays valid even if the listener is
      // replaced meanwhile.
      wake = wake_listener_;
    }
    // Assigned, not or-ed: a new element discards any earlier moment at which the rule held.
    foreground_rule_met_ = foreground_rule_holds_locked();
  }
  // Outside the lock: waking the clock may start the thread that takes the lock to clock it.
  if (wake) wake();
  return true;
}

bool TonePlayer::queue_full() const {
  std::lock_guard lock(mutex_);
  return count_ == QUEUE_CAPACITY;
}

std::size_t TonePlayer::elements_waiting() const {
  std::lock_guard lock(mutex_);
  return count_;
}

std::size_t TonePlayer::tones_waiting() const {
  std::lock_guard lock(mutex_);
  return tones_;
}

std::uint32_t TonePlayer::ticks_left() const {
  std::lock_guard lock(mutex_);
  return sounding_ ? left_ : 0;
}

bool TonePlayer::idle() const {
  std::lock_guard lock(mutex_);
  return !sounding_;
}

std::uint64_t TonePlayer::ticks_idle() const {
  std::lock_guard lock(mutex_);
  return sounding_ ? 0 : ticks_ - idle_since_;
}

void TonePlayer::start_next_locked() {
  if (count_ == 0) {
    if (sounding_) idle_since_ = ticks_;
    sounding_ = false;
    left_ = 0;
    current_ = NoteElement{};
    return;
  }
  current_ = queue_[head_];
  head_ = (head_ + 1) % QUEUE_CAPACITY;
  --count_;
  if (current_.kind == NoteElement::Kind::TONE) --tones_;
  // At least one tick, even for a duration of 0: advance takes 1 or more off left_, which would
  // wrap around at 0.
  left_ = std::max<std::uint32_t>(current_.duration, 1);
  sounding_ = true;
  // Runs with mutex_ held, and that mutex is not recursive, so the listener must not call back
  // into the player.
  if (listener_) listener_(ticks_, current_);
}

void TonePlayer::advance(std::uint32_t ticks) {
  std::lock_guard lock(mutex_);
  while (ticks > 0) {
    if (!sounding_) {
      ticks_ += ticks;
      return;
    }
    // Up to the element's last tick nothing starts, and the rule can only come to hold at the
    // end of the step (ticks left only fall): one check there is the same as one per tick.
    const std::uint32_t step = left_ > 1 ? std::min(ticks, left_ - 1) : 1;
    // With 5 ticks left and 10 to pass, the steps are 4, then 1, then on into the next element.
    ticks_ += step;
    left_ -= step;
    ticks -= step;
    if (left_ == 0) start_next_locked();
    if (foreground_rule_holds_locked()) foreground_rule_met_ = true;
  }
}

std::uint32_t TonePlayer::ticks_to_next_event() const {
  std::lock_guard lock(mutex_);
  if (!sounding_) return 0;
  return left_ > 1 ? left_ - 1 : 1;
}

void TonePlayer::restart_foreground_watch() {
  std::lock_guard lock(mutex_);
  foreground_rule_met_ = foreground_rule_holds_locked();
}

bool TonePlayer::foreground_rule_met() const {
  std::lock_guard lock(mutex_);
  return foreground_rule_met_;
}

std::uint32_t TonePlayer::sounding_frequency() const {
  std::lock_guard lock(mutex_);
  return sounding_ && current_.kind == NoteElement::Kind::TONE ? current_.frequency : 0;
}

std::uint64_t TonePlayer::tick_count() const {
  std::lock_guard lock(mutex_);
  return ticks_;
}

void TonePlayer::set_start_listener(StartListener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void TonePlayer::set_wake_listener(WakeListener listener) {
  std::lock_guard lock(mutex_);
  wake_listener_ = std::move(listener);
}

}  // namespace toly
