// A ring of a fixed number of items between one thread that pushes and one that pops, neither of
// which ever waits for the other or allocates: the audio callback's way to hear from the voice.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace toly {

template <typename Item, std::size_t CAPACITY>
class SpscRing {
 public:
  // The pushing thread's side: false when the ring is full (the item is not taken).
  bool push(const Item& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == CAPACITY) return false;
    items_[tail % CAPACITY] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // The popping thread's side: false when the ring is empty.
  bool pop(Item& item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    item = items_[head % CAPACITY];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<Item, CAPACITY> items_{};
  // Items pushed and popped so far; each is written by one side only.
  alignas(64) std::atomic<std::size_t> tail_{0};
  alignas(64) std::atomic<std::size_t> head_{0};
};

}  // namespace toly
