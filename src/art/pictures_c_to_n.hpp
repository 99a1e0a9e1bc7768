// The object pictures for the letters C to N (but for the JET and the Key): the cat, the duck,
// the elephant, the fish, the globe, the hat, the ice cream, the lock, the mop and the nail.
// Every step is relative to the Pen, which stands at the top-left corner of the picture's
// 100 x 100 square when the picture starts.
#pragma once

#include "art/art_step.hpp"

namespace toly {

// clang-format off

// Being drawn: each recipe below is a first outline and is redrawn picture by picture.
inline constexpr ArtStep CAT_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep DUCK_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep ELEPHANT_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep FISH_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep GLOBE_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep HAT_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep ICE_CREAM_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep LOCK_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep MOP_RECIPE[] = {draw("BM+50,+50")};
inline constexpr ArtStep NAIL_RECIPE[] = {draw("BM+50,+50")};

// clang-format on

}  // namespace toly
