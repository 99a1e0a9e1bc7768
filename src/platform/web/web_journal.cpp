#include "platform/web/web_journal.hpp"

#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/screen.hpp"
#include "platform/common/shown_picture.hpp"
#include "platform/journal/progress_report.hpp"

// The glue to page.js, one line each.
// clang-format off
EM_JS(void, web_record_answer, (const char* activity, int asked, const char* given, int right, int first_try, double milliseconds), { tolyPage.recordAnswer({ activity: UTF8ToString(activity), asked: asked, given: UTF8ToString(given), right: right !== 0, firstTry: first_try !== 0, milliseconds: milliseconds }); });
EM_JS(int, web_progress_length, (), { return lengthBytesUTF8(tolyPage.progressText()) + 1; });
EM_JS(int, web_progress_text, (char* out, int room), { return stringToUTF8(tolyPage.progressText(), out, room); });
EM_JS(int, web_progress_child_length, (), { return lengthBytesUTF8(tolyPage.progressChild()) + 1; });
EM_JS(int, web_progress_child, (char* out, int room), { return stringToUTF8(tolyPage.progressChild(), out, room); });
EM_JS(void, web_progress_words, (const char* words), { tolyPage.progressWords(UTF8ToString(words)); });
EM_JS(void, web_read_history, (), { tolyPage.readHistory(); });
EM_JS(int, web_history_length, (), { var text = tolyPage.historyText(); return text === null ? -1 : lengthBytesUTF8(text) + 1; });
EM_JS(int, web_history_text, (char* out, int room), { return stringToUTF8(tolyPage.historyText(), out, room); });
EM_JS(void, web_show_progress, (const void* rgb, int width, int height), { tolyPage.showProgress(new Uint8Array(HEAPU8.buffer, rgb, width * height * 3), width, height); });
// clang-format on

namespace toly {
namespace {

class WebJournal : public AnswerJournal {
 public:
  void record(const Answer& answer) override {
    const std::string activity(journal_activity_name(answer.activity));
    web_record_answer(activity.c_str(), answer.asked, answer.given.c_str(), answer.right ? 1 : 0,
                      answer.first_try ? 1 : 0, static_cast<double>(answer.milliseconds));
  }
};

// A whole number at the front of `text`, which then starts after it and one blank.
template <typename Number>
bool take_number(std::string_view& text, Number& number) {
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (problem != std::errc{} || end == text.data() + text.size() || *end != ' ') return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

// One kept answer as the page hands it over: "WHEN OFFSET ACTIVITY ASKED RIGHT FIRST MS GIVEN",
// the answer given last, since it may hold a blank. A line the game cannot read is left out.
bool read_entry(std::string_view line, const std::string& child, JournalEntry& entry) {
  entry = JournalEntry{};
  entry.child = child;
  int right = 0;
  int first = 0;
  if (!take_number(line, entry.when_ms) || !take_number(line, entry.utc_offset_minutes)) {
    return false;
  }
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::optional<JournalActivity> activity = journal_activity_named(line.substr(0, blank));
  if (!activity) return false;
  entry.answer.activity = *activity;
  line.remove_prefix(blank + 1);
  if (!take_number(line, entry.answer.asked) || !take_number(line, right) ||
      !take_number(line, first) || !take_number(line, entry.answer.milliseconds)) {
    return false;
  }
  entry.answer.right = right != 0;
  entry.answer.first_try = first != 0;
  entry.answer.given = std::string(line);
  return entry.answer.asked >= 1 && entry.answer.asked <= 26;
}

// The picture in words, for a screen reader: the letters of each state.
std::string progress_words(const ProgressSummary& summary) {
  std::string words;
  for (const LetterState state :
       {LetterState::KNOWN, LetterState::LEARNING, LetterState::NOT_YET_SEEN}) {
    std::string letters;
    for (int letter = 0; letter < 26; ++letter) {
      if (summary.letters[static_cast<std::size_t>(letter)].state != state) continue;
      if (!letters.empty()) letters += ", ";
      letters += static_cast<char>('A' + letter);
    }
    std::string name(letter_state_name(state));
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    words += name + ": " + (letters.empty() ? "none" : letters) + ". ";
  }
  for (const MixUp& mix_up : summary.mix_ups) {
    words += std::string("Mix-up: ") + static_cast<char>('A' + mix_up.given - 1) + " for " +
             static_cast<char>('A' + mix_up.asked - 1) + ", " + std::to_string(mix_up.count) +
             (mix_up.count == 1 ? " time. " : " times. ");
  }
  if (!words.empty()) words.pop_back();
  return words;
}

std::string page_text(int (*length)(), int (*text)(char*, int)) {
  std::vector<char> buffer(static_cast<std::size_t>(length()));
  const int written = text(buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<std::size_t>(written));
}

// The answers' lines the page hands over, each as read_entry reads it.
std::vector<JournalEntry> read_entries(std::string_view text, const std::string& child) {
  std::vector<JournalEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    JournalEntry entry;
    if (read_entry(line, child, entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

// How often a pick that comes before the page has read the answers looks again: about a frame.
constexpr std::uint32_t HISTORY_WAIT_TICKS = 10;

}  // namespace

std::unique_ptr<AnswerJournal> make_web_journal() {
  return std::make_unique<WebJournal>();
}

Practice::HistorySource read_web_history(Platform& platform) {
  web_read_history();
  return [&platform] {
    while (web_history_length() < 0) platform.pause(HISTORY_WAIT_TICKS);
    // The page's text: today's local day on its first line, then the answers.
    const std::string text = page_text(web_history_length, web_history_text);
    const std::size_t end = text.find('\n');
    const std::string_view day = std::string_view(text).substr(0, end);
    JournalHistory history;
    std::from_chars(day.data(), day.data() + day.size(), history.today);
    if (end != std::string::npos) {
      history.entries = read_entries(std::string_view(text).substr(end + 1), "");
    }
    return history;
  };
}

}  // namespace toly

// The grown-ups' corner asks for the parent's picture of the answers it read from IndexedDB
// (tolyPage.progressText, one line each, of the child of tolyPage.progressChild): the game's
// own picture, as the window's --progress-picture draws it, handed back to tolyPage.showProgress
// as RGB pixels. `last_day` is today, in local days since 1970-01-01.
extern "C" EMSCRIPTEN_KEEPALIVE void toly_draw_progress(int last_day) {
  const std::string child = toly::page_text(web_progress_child_length, web_progress_child);
  const std::string text = toly::page_text(web_progress_length, web_progress_text);
  const std::vector<toly::JournalEntry> entries = toly::read_entries(text, child);
  const toly::ProgressSummary summary = toly::summarise_progress(entries, last_day);
  auto screen = std::make_unique<toly::Screen>();
  toly::draw_progress_picture(*screen, summary, child);
  const std::vector<std::uint8_t> rgb = toly::page_rgb(screen->shown(), screen->palette);
  web_progress_words(toly::progress_words(summary).c_str());
  web_show_progress(rgb.data(), toly::SCREEN_WIDTH, toly::SCREEN_HEIGHT);
}
