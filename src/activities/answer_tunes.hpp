// The sound of every judged answer: the right-answer tune with the jet's flight across the top of
// the screen, and the falling pair of notes of the retry tune.
#pragma once

#include <array>
#include <string_view>

#include "activities/context.hpp"

namespace toly {

inline constexpr std::array<std::string_view, 3> RIGHT_ANSWER_TUNE = {
    "MN T130",
    "MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38 P2",
    "MB L8 N31 N33 N35 L4 N38 L8 N35 L4 N38",
};
inline constexpr std::array<std::string_view, 2> RETRY_TUNE = {
    "MN T100",
    "L6 N35 L4 N32",
};

// Where the jet starts, where it stops, and how far it moves at each put.
constexpr int JET_FIRST_X = 3;
constexpr int JET_FLIGHT_FROM_X = 4;
constexpr int JET_LAST_X = 236;
constexpr int JET_STEP = 2;

// Queues the tune in the background and flies the jet; returns when the jet has reached the
// right end (the tune may still sound). The jet stays at (236, 0).
void play_right_answer_tune(Context& context);
// Before the first right answer of a run the player is still in the foreground and holds the
// caller until the last note begins; after it the notes are only queued.
void play_retry_tune(Machine& machine);

}  // namespace toly
