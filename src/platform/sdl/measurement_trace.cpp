/*
 * Writes optional timing lines, one clock reading per call, and does nothing for a trace that the
 * environment left off.
 */
#include "platform/sdl/measurement_trace.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace toly {

MeasurementTrace MeasurementTrace::from_environment() {
  MeasurementTrace trace;
  trace.startup_ = std::getenv("TOLY_TRACE_STARTUP") != nullptr;
  if (const char* path = std::getenv("TOLY_TRACE_FRAMES")) trace.frames_ = std::fopen(path, "w");
  return trace;
}

MeasurementTrace::~MeasurementTrace() {
  if (frames_) std::fclose(frames_);
}

MeasurementTrace::MeasurementTrace(MeasurementTrace&& other) noexcept
    : startup_(other.startup_), frames_(other.frames_) {
  // Only one object may own the stream, or both destructors would close it.
  other.frames_ = nullptr;
}

void MeasurementTrace::first_frame() const {
  if (!startup_) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The nanoseconds are padded to nine digits: 5 ms past the second prints as .005000000.
  std::fprintf(stderr, "toly: first frame at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
               now.tv_nsec);
}

void MeasurementTrace::event(const char* what) const {
  if (!frames_) return;
  // A steady clock has an arbitrary start, so only differences between these lines mean anything.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::fprintf(
      frames_, "%s %lld\n", what,
      static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

}  // namespace toly
