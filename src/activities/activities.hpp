// The learning games reached from the menu. Each runs until Escape and then returns into the menu
// loop, which draws the menu anew.
#pragma once

#include "activities/program_state.hpp"
