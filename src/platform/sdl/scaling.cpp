#include "platform/sdl/scaling.hpp"

#include <algorithm>
#include <cstring>

#include "media/screen.hpp"

namespace toly {

SDL_Rect letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return SDL_Rect{0, 0, 0, 0};
  // As wide as fits with the height three quarters of the width, else as high as fits.
  int w = width;
  int h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

namespace {

// Nearest pixel centres in 16.16 fixed point, the way SDL's own scaled copy picks them, so the
// window shows the same pixels as with it.
std::uint32_t scale_step(int from, int to) {
  return static_cast<std::uint32_t>((std::uint64_t{std::uint32_t(from)} << 16) / std::uint32_t(to));
}

std::uint32_t nearest(int at, std::uint32_t step) {
  return static_cast<std::uint32_t>((std::uint64_t{std::uint32_t(at)} * step + step / 2) >> 16);
}

// `colour` gives the output pixel of a source pixel. Writes the output rows shown from the source
// rows [first_row, end_row) and returns them.
template <typename Source, typename Colour>
OutputRows scale_rows(const Source* picture, std::ptrdiff_t picture_stride, int height,
                      const std::vector<std::uint32_t>& columns, std::uint32_t* out, int out_stride,
                      int out_width, int out_height, Colour colour, int first_row, int end_row) {
  const std::uint32_t step_y = scale_step(height, out_height);
  const std::uint32_t* column = columns.data();
  OutputRows written{out_height, out_height};
  int previous = -1;
  for (int y = 0; y < out_height; ++y) {
    const auto source_y = static_cast<int>(nearest(y, step_y));
    if (source_y < first_row) continue;
    if (source_y >= end_row) break;
    if (written.first == out_height) written.first = y;
    written.end = y + 1;
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * out_stride;
    if (source_y == previous) {
      // Most rows repeat the one above: one copy instead of picking every pixel again.
      std::memcpy(row, row - out_stride, static_cast<std::size_t>(out_width) * sizeof(*row));
      continue;
    }
    const Source* source = picture + source_y * picture_stride;
    for (int x = 0; x < out_width; ++x) row[x] = colour(source[column[x]]);
    previous = source_y;
  }
  return written;
}

}  // namespace

const std::vector<std::uint32_t>& ScaleColumns::of(int width, int out_width) {
  if (width != width_ || out_width != out_width_) {
    const std::uint32_t step = scale_step(width, out_width);
    columns_.resize(static_cast<std::size_t>(out_width));
    for (int x = 0; x < out_width; ++x) columns_[static_cast<std::size_t>(x)] = nearest(x, step);
    width_ = width;
    out_width_ = out_width;
  }
  return columns_;
}

void scale_picture(const std::uint32_t* picture, int picture_stride, int width, int height,
                   std::uint32_t* out, int out_stride, int out_width, int out_height) {
  if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) return;
  ScaleColumns columns;
  scale_rows(
      picture, picture_stride, height, columns.of(width, out_width), out, out_stride, out_width,
      out_height, [](std::uint32_t pixel) { return pixel; }, 0, height);
}

OutputRows scale_colour_numbers(const std::uint8_t* picture, int picture_stride, int width,
                                int height, const std::array<std::uint32_t, 16>& colours,
                                std::uint32_t* out, int out_stride, int out_width, int out_height,
                                ScaleColumns& columns, int first_row, int end_row) {
  if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) return {};
  return scale_rows(
      picture, picture_stride, height, columns.of(width, out_width), out, out_stride, out_width,
      out_height, [&colours](std::uint8_t number) { return colours[number & 15u]; },
      std::max(first_row, 0), end_row < 0 ? height : std::min(end_row, height));
}

std::optional<Tap> tap_on_picture(const SDL_Rect& picture, double x, double y) {
  if (picture.w <= 0 || picture.h <= 0) return std::nullopt;
  const double across = (x - picture.x) * SCREEN_WIDTH / picture.w;
  const double down = (y - picture.y) * SCREEN_HEIGHT / picture.h;
  if (across < 0 || across >= SCREEN_WIDTH || down < 0 || down >= SCREEN_HEIGHT)
    return std::nullopt;
  return Tap{static_cast<std::int16_t>(across), static_cast<std::int16_t>(down)};
}

}  // namespace toly
