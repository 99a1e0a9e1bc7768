// The journal's settings: whose answers, whether they are kept, and how a round's letter is
// chosen; each kept in the settings file and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.hpp"

namespace toly {
namespace {

// One call of apply_setting and the result it must give. The value is a std::string so that a row
// can be built by length, as the two rows around MAX_CHILD_NAME are.
struct SettingCase {
  const char* name;
  std::string value;
  SettingResult result;
};

TEST(JournalSettings, TakeWhatFitsAndRefuseTheRest) {
  // The length limit is tried on both sides: MAX_CHILD_NAME letters fit, one more does not. A line
  // end inside a name is refused because the file holds one setting a line, so "Ann\nbright = yes"
  // would come back as two settings.
  const std::vector<SettingCase> cases = {
      {"child", "Ann", SettingResult::SET},
      {"child", "", SettingResult::SET},
      {"child", "../../etc/passwd", SettingResult::SET},
      {"child", "Zo\xC3\xAB & Max, \"twins\"", SettingResult::SET},
      {"child", std::string(MAX_CHILD_NAME, 'a'), SettingResult::SET},
      {"child", std::string(MAX_CHILD_NAME + 1, 'a'), SettingResult::BAD_VALUE},
      {"child", "Ann\nbright = yes", SettingResult::BAD_VALUE},
      {"child", "Ann\x1B[2J", SettingResult::BAD_VALUE},
      {"journal", "no", SettingResult::SET},
      {"journal", "off", SettingResult::BAD_VALUE},
      {"practice", "adaptive", SettingResult::SET},
      {"practice", "random", SettingResult::SET},
      {"practice", "Adaptive", SettingResult::BAD_VALUE},
  };
  for (const SettingCase& setting : cases) {
    // Made anew for each row, so a refused value can be compared with untouched defaults.
    Settings settings;
    EXPECT_EQ(apply_setting(settings, setting.name, setting.value), setting.result)
        << setting.name << " = " << setting.value;
    if (setting.result != SettingResult::SET) {
      EXPECT_EQ(settings, Settings{}) << "a refused value changes nothing";
    }
  }
}

TEST(JournalSettings, AreKeptInTheFileAndReadBack) {
  Settings kept;
  kept.journal = false;
  // The name holds an equals sign of its own, so it comes back whole only if the line is split at
  // the first one.
  kept.child = "Zo\xC3\xAB = the eldest";
  kept.practice = PracticeMode::ADAPTIVE;
  Settings read;
  std::vector<std::string> warnings;
  // The text goes straight from the writer to the reader; a warning here would mean that the
  // writer makes a line the reader refuses.
  read_settings_text(settings_text(kept), "settings.conf", read,
                     [&warnings](const std::string& warning) { warnings.push_back(warning); });
  EXPECT_EQ(read, kept);
  EXPECT_TRUE(warnings.empty());
  // By default: a journal for the whole family, and the letters at random as they always were.
  EXPECT_TRUE(Settings{}.journal);
  EXPECT_EQ(Settings{}.child, "");
  EXPECT_EQ(Settings{}.practice, PracticeMode::RANDOM);
}

TEST(JournalSettings, ABadValueInTheFileSaysWhatWouldFit) {
  Settings read;
  std::vector<std::string> warnings;
  read_settings_text("practice = often\n", "settings.conf", read,
                     [&warnings](const std::string& warning) { warnings.push_back(warning); });
  // An assertion, since the next line reads warnings[0], which must exist.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("(random or adaptive)"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace toly
