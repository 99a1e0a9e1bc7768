// The object pictures for the letters O to Z (but for the Umbrella): the octopus, the pencil, the
// queen, the ring, the shoe, the turtle, the vine, the wagon, the xylophone, the yo-yo and the
// zebra. Every step is relative to the Pen, which stands at the top-left corner of the picture's
// 100 x 100 square when the picture starts.
#pragma once

#include "art/art_step.hpp"

namespace toly {

// clang-format off

// Being drawn: each recipe below is a first outline and is redrawn picture by picture.
inline constexpr ArtStep OCTOPUS_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep PENCIL_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep QUEEN_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep RING_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep SHOE_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep TURTLE_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep VINE_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep WAGON_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep XYLOPHONE_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep YO_YO_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep ZEBRA_RECIPE[] = {draw("BM+50,+50")};

// clang-format on

}  // namespace toly
