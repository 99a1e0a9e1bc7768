// The page's journal of answers: each answer handed to the page as it is given, which keeps it in
// the browser's IndexedDB with the child and the time (page.js); and the parent's picture of
// what the page kept, drawn by the same code as the window's --progress-picture.
#pragma once

#include <memory>

#include "activities/journal.hpp"

namespace toly {

std::unique_ptr<AnswerJournal> make_web_journal();

}  // namespace toly
