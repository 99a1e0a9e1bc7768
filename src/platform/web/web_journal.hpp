// The page's journal of answers: each answer handed to the page as it is given, which keeps it in
// the browser's IndexedDB with the child and the time (page.js); the child's earlier answers read
// back for adaptive practice; and the parent's picture of what the page kept, drawn by the same
// code as the window's --progress-picture.
#pragma once

#include <memory>

#include "activities/journal.hpp"
#include "activities/practice.hpp"
#include "media/platform.hpp"

namespace toly {

std::unique_ptr<AnswerJournal> make_web_journal();

// Asks the page to read the chosen child's answers from IndexedDB, as a game starts; the game goes
// on at once. The history it gives waits for them (through `platform`'s pauses) only if the
// practice's first pick comes before they are read.
Practice::HistorySource read_web_history(Platform& platform);

}  // namespace toly
