// The files a headless run writes: each appears whole or not at all, only once the run has ended
// well, and none of them may be the script it reads or another of its recordings.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/common/atomic_file.hpp"

namespace toly {

// A text recording of a run (the audio log, the speech log), written through an AtomicFile, so
// that it appears only once it is complete.
class OutputLog {
 public:
  OutputLog() = default;
  // Throws OutputError when `path` cannot be written.
  explicit OutputLog(const std::string& path);

  bool is_open() const { return file_ != nullptr && file_->stream() != nullptr; }
  // Adds a line: `text` and a line feed. False once anything could not be written.
  bool write_line(std::string_view text);
  // Ends the writing; false when any of it could not be written.
  bool close();
  // Closes, then puts the file in place; false when it could not.
  bool commit();
  // Throws the recording away: the path keeps what it had.
  void discard();

 private:
  std::unique_ptr<AtomicFile> file_;
};

// A file a run reads or writes, with what it is for a message ("--wav", "script line 3").
struct RunFile {
  std::string role;
  std::string path;
};

// The files of a run that no output may be: its inputs and its recordings, each known by what
// it was when the run started.
class RunFiles {
 public:
  // Throws OutputError when an output is the same file as an input or as an output before it in
  // the list: the same device and inode when the file exists, the same resolved name when it does
  // not yet (a link that leads to no file yet stands for the name it leads to). Devices that keep
  // nothing (/dev/null, a terminal) may be named more than once.
  RunFiles(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs);

  // Throws OutputError when `picture` is one of the run's files. Pictures are not checked
  // against each other: they are written one after another, each whole.
  void check_picture(const RunFile& picture) const;

  struct Identity {
    std::optional<std::pair<dev_t, ino_t>> inode;  // when the file exists
    std::string name;                              // when it does not: the resolved name
    bool keeps_nothing = false;                    // a character device
  };

 private:
  void check(const RunFile& output, const Identity& identity) const;

  std::vector<std::pair<RunFile, Identity>> taken_;
};

// The check of a whole run before it starts: RunFiles of the inputs and outputs, and every
// picture the script names so far.
void check_outputs_apart(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs,
                         const std::vector<RunFile>& pictures);

}  // namespace toly
