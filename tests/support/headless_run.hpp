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

#include "support/test_folder.hpp"

namespace toly::testing {

// Runs a shell command line in `folder` with the game as $TOLY; returns the exit status.
inline int run_shell(const std::filesystem::path& folder, const std::string& line) {
  const std::string command =
      "cd '" + folder.string() + "' && TOLY='" TOLY_BINARY "' sh -c '" + line + "'";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class HeadlessRun {
 public:
  // `name` keeps the folders of different tests apart; the folder goes when the test passed.
  explicit HeadlessRun(const std::string& name) : folder_(name) {}

  // Runs `toly --headless [options] --script script.txt` in the folder; returns the exit status.
  int run(const std::string& script, const std::string& options = "") {
    write("script.txt", script);
    const std::string command = "cd '" + folder().string() + "' && '" TOLY_BINARY "' --headless " +
                                options + " --script script.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // Runs the binary with arbitrary arguments in the folder.
  int run_arguments(const std::string& arguments) {
    const std::string command = "cd '" + folder().string() + "' && '" TOLY_BINARY "' " + arguments +
                                " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::string read(const std::string& file) const {
    std::ifstream in(folder() / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<unsigned char> bytes(const std::string& file) const {
    const std::string text = read(file);
    return std::vector<unsigned char>(text.begin(), text.end());
  }

  void write(const std::string& file, const std::string& text) const {
    std::ofstream(folder() / file, std::ios::binary) << text;
  }

  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  TestFolder folder_;
};

}  // namespace toly::testing
