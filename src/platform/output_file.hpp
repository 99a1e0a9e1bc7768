// The files a headless run writes: each appears whole or not at all, and none of them may be the
// script it reads or another of its recordings.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toly {

// A file written under a temporary name in its own folder and renamed into place when complete,
// so that a reader, or a second run writing the same name, never sees a half-written file. A
// path that names no regular file to replace (a pipe, a terminal, /dev/null) is written in place:
// a stream stays a stream.
class OutputFile {
 public:
  explicit OutputFile(std::string path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an output never committed leaves nothing behind

  // Where the writer writes: the temporary file (already created, empty), or the path itself.
  // Empty when no temporary file could be made (a missing or read-only folder).
  const std::string& write_path() const { return write_path_; }
  // Puts the finished file in place; false when it could not be renamed.
  bool commit();
  // Throws the written file away; the path keeps what it had.
  void discard();

 private:
  std::string path_;
  std::string write_path_;
  bool temporary_ = false;
};

// A text recording of a run (the audio log, the speech log), written through an OutputFile, so
// that it appears only once it is complete.
class OutputLog {
 public:
  OutputLog() = default;
  // Throws ScriptError when `path` cannot be written.
  explicit OutputLog(const std::string& path);

  bool is_open() const { return stream_ != nullptr; }
  // Adds a line: `text` and a line feed. False once anything could not be written.
  bool write_line(std::string_view text);
  // Closes the file and puts it in place; false when any of it could not be written.
  bool close();

 private:
  std::unique_ptr<OutputFile> file_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_{nullptr, &std::fclose};
};

// A file a run reads or writes, with what it is for a message ("--wav", "script line 3").
struct RunFile {
  std::string role;
  std::string path;
};

// Throws ScriptError when an output is the same file as an input or as an output before it in
// the list: the same device and inode when the file exists, the same resolved name when it does
// not yet. Devices that keep nothing (/dev/null, a terminal) may be named more than once.
// `pictures` may name one file more than once: they are written one after another, each whole.
void check_outputs_apart(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs,
                         const std::vector<RunFile>& pictures);

}  // namespace toly
