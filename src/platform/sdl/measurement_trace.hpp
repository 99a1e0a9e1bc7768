// The traces taken for measurements, never in play: the wall-clock instant of the first frame
// (set against the instant the program was started), and a line for every key event taken from
// the window system and every new picture shown, with the microsecond it happened. Both are off
// unless the one switch below turns them on.
#pragma once

#include <cstdio>

namespace toly {

class MeasurementTrace {
 public:
  // The one switch, read from the environment here and nowhere else: TOLY_TRACE_STARTUP=1 for the
  // first frame's instant on standard error, TOLY_TRACE_FRAMES=FILE for the events in FILE.
  static MeasurementTrace from_environment();

  MeasurementTrace() = default;
  ~MeasurementTrace();
  MeasurementTrace(MeasurementTrace&& other) noexcept;
  MeasurementTrace& operator=(MeasurementTrace&&) = delete;
  MeasurementTrace(const MeasurementTrace&) = delete;
  MeasurementTrace& operator=(const MeasurementTrace&) = delete;

  // The first frame is out.
  void first_frame() const;
  // `what` ("key", "tap", "frame") happened now.
  void event(const char* what) const;

 private:
  bool startup_ = false;
  std::FILE* frames_ = nullptr;
};

}  // namespace toly
