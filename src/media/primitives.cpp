/*
 * Rasterises lines, boxes, ellipses, fills and block images into the page the Screen is writing
 * to, and keeps up the Screen state that later commands start from. Colours and coordinates are
 * checked or resolved first, and then pixels are set. Boxes and ellipse spokes go through
 * draw_line_pixels, which clips, while the fill and the block copy write page memory directly and
 * so depend on the bounds checks made before them. Bad arguments go to stop_with_error, which
 * these functions expect not to return.
 */
#include "media/primitives.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "media/errors.hpp"

namespace toly {
namespace {

constexpr int LAST_X = SCREEN_WIDTH - 1;
constexpr int LAST_Y = SCREEN_HEIGHT - 1;
// An ellipse drawn without an aspect is squashed by this vertical-to-horizontal ratio, so that
// it looks round on the 4:3 monitor, where the 320 x 200 screen's pixels are taller than wide:
// 214/256 (0.836) is the screen's fixed default, near the 5/6 that pixel shape implies.
constexpr double DEFAULT_ASPECT = 214.0 / 256.0;
// The paint command's request queue lives in 64 KB of working memory, 9 bytes a request.
constexpr std::size_t FILL_QUEUE_REQUESTS = 65536 / 9;

void require(bool condition) {
  if (!condition) stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
}

// -1 stands for the foreground; above 15 counts as 15; below -1 is an error.
int resolve_colour(const Screen& screen, int colour) {
  require(colour >= NO_COLOUR);
  if (colour == NO_COLOUR) return screen.foreground;
  return std::min(colour, 15);
}

// The Pen holds 16-bit coordinates, so a point beyond that range is narrowed by the casts.
Pen pen_at(Point point) {
  return Pen{static_cast<int16_t>(point.x), static_cast<int16_t>(point.y)};
}

// a / b rounded to the nearest integer, halves away from zero.
std::int64_t divide_rounding_away(std::int64_t a, std::int64_t b) {
  // With the divisor made positive, the sign of the numerator alone picks the rounding direction:
  // -5 / 2 becomes -(12 / 4) = -3.
  if (b < 0) {
    a = -a;
    b = -b;
  }
  const std::int64_t twice = 2 * a;
  return twice >= 0 ? (twice + b) / (2 * b) : -((-twice + b) / (2 * b));
}

// One bit per edge, so the codes of two ends can be combined: a shared bit means both ends lie
// beyond the same edge.
enum Outside : unsigned { LEFT = 1, RIGHT = 2, TOP = 4, BOTTOM = 8 };

unsigned outside_code(std::int64_t x, std::int64_t y) {
  unsigned code = 0;
  if (x < 0) code |= LEFT;
  if (x > LAST_X) code |= RIGHT;
  if (y < 0) code |= TOP;
  if (y > LAST_Y) code |= BOTTOM;
  return code;
}

// Moves each end that lies outside the screen along the line onto the edge it is beyond.
// Returns false when nothing of the line is on the screen.
bool clip_line(std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1) {
  // A round moves one end onto one edge. An end beyond a corner may need two rounds, and rounding
  // can leave it outside another edge, so the ends are classified afresh and the number of rounds
  // is capped.
  for (int round = 0; round < 8; ++round) {
    const unsigned code0 = outside_code(x0, y0);
    const unsigned code1 = outside_code(x1, y1);
    if ((code0 | code1) == 0) return true;
    // Both ends are beyond the same edge, so no part of the line can cross the screen. Passing
    // this test also means the ends differ in the coordinate being clipped, which keeps the
    // divisors below from being zero.
    if (code0 & code1) return false;
    const bool first = code0 != 0;
    const unsigned code = first ? code0 : code1;
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (code & (LEFT | RIGHT)) {
      x = (code & LEFT) ? 0 : LAST_X;
      y = y0 + divide_rounding_away((x - x0) * (y1 - y0), x1 - x0);
    } else {
      y = (code & TOP) ? 0 : LAST_Y;
      x = x0 + divide_rounding_away((y - y0) * (x1 - x0), y1 - y0);
    }
    if (first) {
      x0 = x;
      y0 = y;
    } else {
      x1 = x;
      y1 = y;
    }
  }
  return false;
}

// The value v scaled by the aspect fraction F / 256.
std::int64_t scale_by(std::int64_t v, std::int64_t fraction) {
  // Adding 128, half of 256, rounds to the nearest integer: 100 with fraction 214 gives 21528 /
  // 256 = 84.
  const std::int64_t product = v * fraction + 128;
  return product >= 0 ? product / 256 : -((-product + 255) / 256);
}

// The aspect as a fraction of 256 (256 = 1; otherwise only F mod 256 counts), and whether the
// horizontal radius is the given one (aspect up to 1) or the vertical one.
struct AspectFraction {
  std::int64_t fraction;
  bool scale_vertical;
};

// Aspect 0.5 gives fraction 128 applied to vertical offsets; aspect 2 also gives 128, but applied
// to horizontal ones. The radius the caller passes is therefore the longer one for positive
// aspects.
AspectFraction aspect_fraction(double aspect) {
  require(std::isfinite(aspect));
  const bool scale_vertical = aspect <= 1.0;
  const double exact = scale_vertical ? aspect * 256.0 : 256.0 / aspect;
  const double rounded = std::nearbyint(exact);
  // Kept apart because the remainder below would turn 256 into 0 and flatten a true circle to a
  // line.
  if (rounded == 256.0) return {256, scale_vertical};
  double remainder = std::fmod(rounded, 256.0);
  // A negative aspect wraps round: -0.5 gives -128 and then 128.
  if (remainder < 0) remainder += 256.0;
  return {static_cast<std::int64_t>(remainder), scale_vertical};
}

// Position along the curve, where a full turn is 8q: round(|angle| * 4 / pi * q).
std::int64_t arc_position(double angle, std::int64_t q) {
  require(std::isfinite(angle));
  // The limit is compared in single precision, so a full turn computed as a double, which rounds
  // to this same float, is still accepted. The sign is dropped here; draw_ellipse reads it
  // separately to decide on spokes.
  require(static_cast<float>(std::fabs(angle)) <= 6.2831855f);
  return static_cast<std::int64_t>(
      std::nearbyint(std::fabs(angle) * (4.0 / std::numbers::pi) * static_cast<double>(q)));
}

// A pixel of the curve with its place along the turn, kept so that the spoke ends can be chosen
// after the whole curve has been walked.
struct CurvePoint {
  std::int64_t x;
  std::int64_t y;
  std::int64_t position;
};

}  // namespace

void draw_line_pixels(Screen& screen, Point from, Point to, int colour) {
  std::int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  if (!clip_line(x0, y0, x1, y1)) return;
  // Lines are walked from left to right, so an unclipped line covers the same pixels whichever end
  // is given first.
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int dx = static_cast<int>(x1 - x0);
  const int dy = static_cast<int>(y1 - y0);
  const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  const int a = std::abs(dy);
  int x = static_cast<int>(x0);
  int y = static_cast<int>(y0);
  if (dx == 0) {
    // Also covers a line of one point: a is 0 and one pixel is set.
    for (int j = 0; j <= a; ++j) screen.set_pixel(x, y + sy * j, colour);
  } else if (a < dx) {
    // Starting from 4 * a - dx makes y step once the true line is a quarter pixel off the row, not
    // half. With dx = 8 and a = 1 the error runs -4, 0, then -28, so columns 0 and 1 stay on the
    // first row and columns 2 to 8 lie on the next.
    int error = 4 * a - dx;
    for (int j = 0; j <= dx; ++j, ++x) {
      screen.set_pixel(x, y, colour);
      if (error >= 0) {
        y += sy;
        error += 4 * (a - dx);
      } else {
        error += 4 * a;
      }
    }
  } else {
    // The same rule with the axes exchanged. An exact diagonal comes here too: its error stays at
    // 3 * a, so x and y step together.
    int error = 4 * dx - a;
    for (int j = 0; j <= a; ++j, y += sy) {
      screen.set_pixel(x, y, colour);
      if (error >= 0) {
        ++x;
        error += 4 * (dx - a);
      } else {
        error += 4 * dx;
      }
    }
  }
}

void draw_line(Screen& screen, Point from, Point to, int colour) {
  const int c = resolve_colour(screen, colour);
  draw_line_pixels(screen, from, to, c);
  // The Pen goes to the end that was asked for, not the clipped one, even when nothing of the line
  // was on the screen.
  screen.pen = pen_at(to);
  screen.drawing_colour = c;
  screen.touch();
}

void draw_box(Screen& screen, Point corner1, Point corner2, int colour) {
  const int c = resolve_colour(screen, colour);
  // The sides are clipped one by one, so a box partly off the screen keeps the parts that are on
  // it. The corners may come in any order.
  draw_line_pixels(screen, {corner1.x, corner1.y}, {corner2.x, corner1.y}, c);
  draw_line_pixels(screen, {corner2.x, corner1.y}, {corner2.x, corner2.y}, c);
  draw_line_pixels(screen, {corner2.x, corner2.y}, {corner1.x, corner2.y}, c);
  draw_line_pixels(screen, {corner1.x, corner2.y}, {corner1.x, corner1.y}, c);
  screen.pen = pen_at(corner2);
  screen.drawing_colour = c;
  screen.touch();
}

// Walks one eighth of a circle with integer steps and mirrors each step into eight points, scaling
// one axis by the aspect. Each point carries a position from 0 at the right, counter-clockwise, to
// 8q for a full turn, and the angles are converted to the same measure to select an arc. Points
// are drawn at once unless an angle is negative; then they are collected first, because the points
// nearest the arc's ends are known only after the walk.
void draw_ellipse(Screen& screen, Point centre, double radius, int colour, ArcAngles angles,
                  std::optional<double> aspect) {
  require(std::isfinite(radius) && radius >= 0);
  const int c = resolve_colour(screen, colour);
  const double rounded_radius = std::nearbyint(radius);
  if (rounded_radius > 32767.0) stop_with_error(ErrorCode::OVERFLOW_ERROR);
  const auto r = static_cast<std::int64_t>(rounded_radius);
  // The walk ends where x meets y, at about r times 0.7071, so q is the number of steps in an
  // eighth of a turn. Radius 10 gives q = 7, and an angle of pi / 2 then lies at position 14.
  const auto q = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(r) * 0.707107));
  const AspectFraction f = aspect_fraction(aspect.value_or(DEFAULT_ASPECT));

  const bool has_angles = angles.start.has_value() || angles.end.has_value();
  const std::int64_t start = angles.start ? arc_position(*angles.start, q) : 0;
  // Without an end angle the arc runs on to 65535, which is beyond the full turn 8q as long as q
  // is at most 8191.
  const std::int64_t end = angles.end ? arc_position(*angles.end, q) : 65535;
  const bool start_spoke = angles.start && *angles.start < 0;
  const bool end_spoke = angles.end && *angles.end < 0;
  auto on_arc = [&](std::int64_t p) {
    if (!has_angles) return true;
    // An end before the start means the arc passes through position 0: with q = 7, start 42 and
    // end 14 accept 42 to 56 and 0 to 14.
    return end >= start ? (p >= start && p <= end) : (p <= end || p >= start);
  };

  std::vector<CurvePoint> spoke_candidates;
  auto emit = [&](std::int64_t dx, std::int64_t dy, std::int64_t p) {
    if (!on_arc(p)) return;
    const CurvePoint point{centre.x + dx, centre.y + dy, p};
    if (start_spoke || end_spoke) {
      spoke_candidates.push_back(point);
      return;
    }
    // Clamping to one step past the edge keeps a far point off the screen while making it fit an
    // int; set_pixel is left to drop it.
    screen.set_pixel(static_cast<int>(std::clamp<std::int64_t>(point.x, -1, SCREEN_WIDTH)),
                     static_cast<int>(std::clamp<std::int64_t>(point.y, -1, SCREEN_HEIGHT)), c);
  };

  // The sign of d tells whether the next step must also move y inwards. Radius 10 starts with d =
  // -9 and visits (0,10), (1,10), (2,10), (3,10), (4,9), (5,9), (6,8) and (7,7).
  std::int64_t x = 0, y = r, d = 1 - r;
  while (true) {
    const std::int64_t sx = scale_by(x, f.fraction);
    const std::int64_t sy = scale_by(y, f.fraction);
    // The first four points count positions upwards from a quarter turn and the last four, being
    // mirror images, count downwards to one. With q = 7 and x = 3 they lie at 3, 17, 31, 45 and
    // 11, 25, 39, 53. Swapping any sign here would break the arc selection.
    if (f.scale_vertical) {
      emit(y, -sx, x);
      emit(-x, -sy, 2 * q + x);
      emit(-y, sx, 4 * q + x);
      emit(x, sy, 6 * q + x);
      emit(x, -sy, 2 * q - x);
      emit(-y, -sx, 4 * q - x);
      emit(-x, sy, 6 * q - x);
      emit(y, sx, 8 * q - x);
    } else {
      emit(sy, -x, x);
      emit(-sx, -y, 2 * q + x);
      emit(-sy, x, 4 * q + x);
      emit(sx, y, 6 * q + x);
      emit(sx, -y, 2 * q - x);
      emit(-sy, -x, 4 * q - x);
      emit(-sx, y, 6 * q - x);
      emit(sy, x, 8 * q - x);
    }
    // Tested after the points are emitted, so the step on the diagonal is drawn as well.
    if (x >= y) break;
    if (d >= 0) {
      d = d - 2 * y + 2;
      --y;
    }
    d = d + 2 * x + 3;
    ++x;
  }

  if (start_spoke || end_spoke) {
    // A negative angle draws a straight line from the centre to the first point met at that end
    // of the arc, instead of that point.
    const std::int64_t turn = std::max<std::int64_t>(8 * q, 1);
    // Steps forward from one position to another, wrapping past the full turn: with a turn of 56,
    // from 50 to 4 is 10. The turn is at least 1 because radius 0 gives q = 0, and a remainder by
    // zero is undefined.
    auto distance = [turn](std::int64_t from, std::int64_t to) {
      return ((to - from) % turn + turn) % turn;
    };
    const CurvePoint* first = nullptr;
    const CurvePoint* last = nullptr;
    // The first point is the one soonest after the start, the last the one closest before the end.
    // On a tie the point emitted earlier stays chosen. The pointers remain valid because the
    // vector no longer grows.
    for (const CurvePoint& point : spoke_candidates) {
      if (!first || distance(start, point.position) < distance(start, first->position))
        first = &point;
      if (!last || distance(point.position, end) < distance(last->position, end)) last = &point;
    }
    for (const CurvePoint& point : spoke_candidates) {
      const bool spoke = (start_spoke && &point == first) || (end_spoke && &point == last);
      if (spoke) {
        draw_line_pixels(screen, centre,
                         {static_cast<int>(std::clamp<std::int64_t>(point.x, -65536, 65536)),
                          static_cast<int>(std::clamp<std::int64_t>(point.y, -65536, 65536))},
                         c);
      } else {
        screen.set_pixel(static_cast<int>(std::clamp<std::int64_t>(point.x, -1, SCREEN_WIDTH)),
                         static_cast<int>(std::clamp<std::int64_t>(point.y, -1, SCREEN_HEIGHT)), c);
      }
    }
  }

  screen.pen = pen_at(centre);
  screen.drawing_colour = c;
  screen.touch();
}

namespace {

// A painted span from which a neighbouring row is still to be examined: row is the span's own row,
// and direction tells which neighbour to look at.
struct FillRequest {
  int row;
  int first_column;
  int length;
  int direction;  // -1 up, +1 down
};

// The span fill, working on whole rows of the written page.
class SpanFill {
 public:
  // Keeps a raw pointer into the written page, so the page must stay the same for the life of the
  // object.
  SpanFill(Screen& screen, int fill, int border)
      : page_(screen.written().data()),
        fill_(static_cast<std::uint8_t>(fill)),
        border_(static_cast<std::uint8_t>(border)) {
    fill_row_.fill(fill_);
  }

  // Fills the seed's row, then works outwards span by span until no request is left. The seed must
  // be on the screen and must not have the border colour; flood_fill checks both.
  void run(Point seed) {
    const std::uint8_t* row = row_at(seed.y);
    int left = seed.x;
    while (left > 0 && row[left - 1] != border_) --left;
    const int right = span_end(row, seed.x);
    paint(seed.y, left, right);
    examine({seed.y, left, right - left + 1, -1});  // the row above at once
    push({seed.y, left, right - left + 1, +1});     // the row below through the queue
    // Served requests stay in the vector and head_ moves past them, so requests are handled in the
    // order they were queued.
    while (head_ < queue_.size()) {
      const FillRequest request = queue_[head_++];  // a copy: examining queues more requests
      examine(request);
    }
  }

 private:
  std::uint8_t* row_at(int y) { return page_ + static_cast<std::ptrdiff_t>(y) * SCREEN_WIDTH; }

  // The last column of the span that runs right from x (x itself is not the border colour).
  int span_end(const std::uint8_t* row, int x) const {
    const void* border = std::memchr(row + x, border_, static_cast<std::size_t>(SCREEN_WIDTH - x));
    return border ? static_cast<int>(static_cast<const std::uint8_t*>(border) - row) - 1 : LAST_X;
  }

  // Fills columns left..right of a row; true when any pixel had another colour than the fill.
  bool paint(int y, int left, int right) {
    // Must be asked before the memset, which would make the answer false. The result is what ends
    // the fill: a span already wholly in the fill colour is not queued again.
    const bool changed = differs(y, left, right);
    std::memset(row_at(y) + left, fill_, static_cast<std::size_t>(right - left + 1));
    return changed;
  }

  bool differs(int y, int left, int right) {
    return std::memcmp(row_at(y) + left, fill_row_.data(),
                       static_cast<std::size_t>(right - left + 1)) != 0;
  }

  void push(const FillRequest& request) {
    // Counts the waiting requests, not those already served; the limit comes to 7281.
    if (queue_.size() - head_ >= FILL_QUEUE_REQUESTS) stop_with_error(ErrorCode::OUT_OF_MEMORY);
    queue_.push_back(request);
  }

  // Looks along the row next to the request for spans free of the border colour, widens each to
  // its full extent and paints it. A changed span is queued onward in the same direction. Parts
  // sticking out past the request are queued backwards, since they may lead round an obstacle: a
  // request for columns 10 to 20 that finds a span from 5 to 20 sends 5 to 9 back.
  void examine(const FillRequest& request) {
    const int y = request.row + request.direction;
    if (y < 0 || y > LAST_Y) return;
    const std::uint8_t* row = row_at(y);
    const int first = request.first_column;
    const int last = request.first_column + request.length - 1;
    int x = first;
    bool first_span = true;
    while (x <= last) {
      if (row[x] == border_) {
        ++x;
        continue;
      }
      int left = x;
      while (left > 0 && row[left - 1] != border_) --left;
      const int right = span_end(row, x);
      // Pockets reached from one side are filled back towards the other.
      const bool left_part_changed = first_span && first - left > 1 && differs(y, left, first - 1);
      // The step at the end of the loop goes to right + 2, so this is true exactly when no further
      // span will be examined.
      const bool last_span = right + 1 >= last;
      const bool right_part_changed = last_span && right - last > 1 && differs(y, last + 1, right);
      // Both pocket tests come before this call, because painting would make the pockets look
      // already filled.
      if (paint(y, left, right)) push({y, left, right - left + 1, request.direction});
      if (left_part_changed) push({y, left, first - left, -request.direction});
      if (right_part_changed) push({y, last + 1, right - last, -request.direction});
      first_span = false;
      // Column right + 1 is the border or lies past the screen, so it can be skipped.
      x = right + 2;
    }
  }

  std::uint8_t* page_;
  std::uint8_t fill_;
  std::uint8_t border_;
  std::array<std::uint8_t, SCREEN_WIDTH>
      fill_row_;  // a whole row of the fill colour, to compare with
  std::vector<FillRequest> queue_;
  // Index of the next request to serve.
  std::size_t head_ = 0;
};

// Unlike resolve_colour, this rejects NO_COLOUR: the fill has no default colour.
int paint_colour(int colour) {
  require(colour >= 0);
  return std::min(colour, 15);
}

void require_inside(Point point) {
  require(Screen::inside(point.x, point.y));
}

}  // namespace

void flood_fill(Screen& screen, Point seed, int fill_colour, int border_colour) {
  const int fill = paint_colour(fill_colour);
  const int border = paint_colour(border_colour);
  // Set before the early return, so the drawing colour changes even when the seed is off the
  // screen or on the border and nothing is painted.
  screen.drawing_colour = fill;
  if (!Screen::inside(seed.x, seed.y) || screen.pixel(seed.x, seed.y) == border) return;
  SpanFill(screen, fill, border).run(seed);
  screen.touch();
}

BlockImage get_block(Screen& screen, Point corner1, Point corner2, std::size_t storage_bytes) {
  require_inside(corner1);
  require_inside(corner2);
  const int left = std::min(corner1.x, corner2.x);
  const int top = std::min(corner1.y, corner2.y);
  BlockImage image;
  image.width = std::abs(corner2.x - corner1.x) + 1;
  image.height = std::abs(corner2.y - corner1.y) + 1;
  image.storage_bytes = storage_bytes;
  // Checked in planar bytes before pixels are copied, although the pixels are held here at one
  // byte each.
  require(block_image_bytes(image.width, image.height) <= storage_bytes);
  image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      image.pixels.push_back(static_cast<std::uint8_t>(screen.pixel(left + x, top + y)));
    }
  }
  // The Pen goes to the second corner as given, which need not be the bottom right one.
  screen.pen = pen_at(corner2);
  return image;
}

void put_block(Screen& screen, Point top_left, const BlockImage& image, BlockAction action) {
  // Turns away an empty image, such as a default BlockImage, and one whose pixel count disagrees
  // with its size, which the copy loop would read past.
  require(image.width > 0 && image.height > 0 &&
          image.pixels.size() == static_cast<std::size_t>(image.width * image.height));
  require_inside(top_left);
  // The image has to fit whole: nothing is clipped here, and the loop below writes to the page
  // without further checks.
  require_inside({top_left.x + image.width - 1, top_left.y + image.height - 1});
  auto& page = screen.written();
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* line =
        &page[static_cast<std::size_t>((top_left.y + y) * SCREEN_WIDTH + top_left.x)];
    const std::uint8_t* source = &image.pixels[static_cast<std::size_t>(y * image.width)];
    for (int x = 0; x < image.width; ++x) {
      // Putting the same image twice with XOR restores what was there: 5 ^ 3 = 6 and 6 ^ 3 = 5.
      // COPY replaces the pixels, colour 0 included.
      line[x] =
          action == BlockAction::XOR ? static_cast<std::uint8_t>(line[x] ^ source[x]) : source[x];
    }
  }
  screen.pen = pen_at(top_left);
  screen.touch();
}

}  // namespace toly
