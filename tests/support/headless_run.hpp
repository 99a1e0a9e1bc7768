// Runs the real game binary on the headless driver with a key script, in a fresh folder, and
// reads back what it recorded.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace toly::testing {

class HeadlessRun {
 public:
  // `name` keeps the folders of different tests apart.
  // The folder is also named after the running test and the process, since tests run in parallel.
  explicit HeadlessRun(const std::string& name)
      : folder_(std::filesystem::path(::testing::TempDir()) /
                ("toly-" + name + "-" + test_name() + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }

  // Runs `toly --headless [options] --script script.txt` in the folder; returns the exit status.
  int run(const std::string& script, const std::string& options = "") {
    write("script.txt", script);
    const std::string command = "cd '" + folder_.string() + "' && '" TOLY_BINARY "' --headless " +
                                options + " --script script.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // Runs the binary with arbitrary arguments in the folder.
  int run_arguments(const std::string& arguments) {
    const std::string command = "cd '" + folder_.string() + "' && '" TOLY_BINARY "' " + arguments +
                                " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::string read(const std::string& file) const {
    std::ifstream in(folder_ / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<unsigned char> bytes(const std::string& file) const {
    const std::string text = read(file);
    return std::vector<unsigned char>(text.begin(), text.end());
  }

  void write(const std::string& file, const std::string& text) const {
    std::ofstream(folder_ / file, std::ios::binary) << text;
  }

  const std::filesystem::path& folder() const { return folder_; }

 private:
  static std::string test_name() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  }

  std::filesystem::path folder_;
};

}  // namespace toly::testing
