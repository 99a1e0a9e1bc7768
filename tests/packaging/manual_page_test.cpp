// The manual page and the program's own --help list the same options with the same words, and the
// page names the version that --version prints, so that the two cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

struct Option {
  std::string name;
  std::string argument;
  std::string description;
  bool operator==(const Option&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Option& option) {
  return out << "{" << option.name << " | " << option.argument << " | " << option.description
             << "}";
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "  --volume N        sound volume, 0 to 100": the name, one blank, the argument if any, and
// the description after a run of blanks.
std::vector<Option> help_options(const std::string& help) {
  std::vector<Option> options;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  --", 0) != 0) continue;
    const std::string rest = line.substr(2);
    const auto gap = rest.find("  ");
    const std::string head = rest.substr(0, gap);
    const auto blank = head.find(' ');
    options.push_back({head.substr(0, blank),
                       blank == std::string::npos ? "" : head.substr(blank + 1),
                       gap == std::string::npos ? "" : trimmed(rest.substr(gap))});
  }
  return options;
}

// Roff text as it reads: "\-" is a minus sign, the words of a font macro (.B, .BI, ...) run
// together, and quotes only group them.
std::string plain(const std::string& roff) {
  std::string text = roff;
  if (!text.empty() && text[0] == '.') {
    const auto blank = text.find(' ');
    text = blank == std::string::npos ? "" : text.substr(blank + 1);
    std::string joined;
    bool quoted = false;
    for (const char c : text) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c != ' ' || quoted) {
        joined += c;
      }
    }
    text = joined;
  }
  std::string minus_signs;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\\-") == 0) {
      minus_signs += '-';
      ++at;
    } else {
      minus_signs += text[at];
    }
  }
  return minus_signs;
}

// The tagged paragraphs (.TP, a tag line, the description lines) of the OPTIONS section.
std::vector<Option> manual_options(const std::string& page) {
  std::vector<Option> options;
  std::istringstream in(page);
  bool in_options = false;
  bool tag_next = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".SH", 0) == 0) {
      in_options = line == ".SH OPTIONS";
      continue;
    }
    if (!in_options) continue;
    if (line == ".TP") {
      tag_next = true;
    } else if (tag_next) {
      const std::string tag = plain(line);
      const auto blank = tag.find(' ');
      options.push_back(
          {tag.substr(0, blank), blank == std::string::npos ? "" : tag.substr(blank + 1), ""});
      tag_next = false;
    } else if (!options.empty() && !line.empty() && line[0] != '.') {
      std::string& description = options.back().description;
      if (!description.empty()) description += ' ';
      description += plain(line);
    }
  }
  return options;
}

std::string manual_page() {
  std::ifstream in(TOLY_MANUAL_PAGE);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ManualPageTest, ListsTheOptionsOfHelpInTheSameWords) {
  HeadlessRun run("manual");
  ASSERT_EQ(run.run_arguments("--help"), 0);
  const std::vector<Option> help = help_options(run.read("stdout.txt"));
  ASSERT_GE(help.size(), 10u) << run.read("stdout.txt");
  EXPECT_EQ(manual_options(manual_page()), help);
}

TEST(ManualPageTest, NamesTheVersionThatVersionPrints) {
  HeadlessRun run("manual-version");
  ASSERT_EQ(run.run_arguments("--version"), 0);
  const std::string version =
      trimmed(run.read("stdout.txt").substr(0, run.read("stdout.txt").find('\n')));
  std::istringstream in(manual_page());
  std::string header;
  std::getline(in, header);
  while (header.rfind(".TH ", 0) != 0 && std::getline(in, header)) {
  }
  // .TH TOLY 6 "date" "toly 1.0.0" "Games": the fourth quoted word is the version line.
  std::vector<std::string> quoted;
  for (auto open = header.find('"'); open != std::string::npos; open = header.find('"', open)) {
    const auto close = header.find('"', open + 1);
    ASSERT_NE(close, std::string::npos) << header;
    quoted.push_back(header.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  ASSERT_GE(quoted.size(), 2u) << header;
  EXPECT_EQ(quoted[1], version);
  EXPECT_EQ(version.rfind("toly ", 0), 0u) << version;
}

}  // namespace
}  // namespace toly
