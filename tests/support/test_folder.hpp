// A fresh folder under the test's temporary folder for the running test, removed when the test
// passed and kept, with its path printed, when it failed, so that what a failing test wrote can
// be looked at and what a passing one wrote does not pile up run after run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace toly::testing {

class TestFolder {
 public:
  // The folder is named after `name`, the running test and the process, since tests run in
  // parallel.
  explicit TestFolder(const std::string& name)
      : path_(std::filesystem::path(::testing::TempDir()) /
              ("toly-" + name + "-" + test_name() + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  ~TestFolder() {
    if (::testing::Test::HasFailure()) {
      std::cerr << "kept the failing test's folder " << path_.string() << "\n";
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  static std::string test_name() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "none";
    // Parameterised tests have slashes in their names, which would make nested folders.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
  }

  std::filesystem::path path_;
};

}  // namespace toly::testing
