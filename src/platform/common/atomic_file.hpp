// Where the game's files meet the file system: every file it writes (a run's recordings and
// pictures, the kept settings) is written here whole or not at all, and every file it reads of its
// own is read here no further than a limit.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace toly {

// A file the game was asked to write and could not.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file written under a temporary name in its own folder and renamed into place when complete,
// so that a reader, or a second run writing the same name, never sees a half-written file. The
// temporary file is made with O_EXCL and written through that one descriptor, never opened by
// name again, so that nobody can swap a link in under it. Until it is committed, an interrupt or
// a termination removes it. A path that names no regular file to replace (a pipe, a terminal,
// /dev/null, a link a user made) is written in place: a stream stays a stream.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();  // a file never committed leaves nothing behind

  // Where the writer writes; null when the file could not be made (a missing or read-only
  // folder), with the reason in error().
  std::FILE* stream() const { return stream_; }
  const std::string& path() const { return path_; }
  // The reason of the first failure, an errno value.
  int error() const { return error_; }

  // Ends the writing: the stream flushed, on the disk and closed. False when any of it failed.
  bool close();
  // Closes, then gives the file its name, and puts the name on the disk too. False when it could
  // not; the file is then thrown away and the name keeps what it had.
  bool commit();
  // Throws the written file away; the name keeps what it had.
  void discard();

  // The tests' way in: called with the temporary name right after it is made, before anything is
  // written to it. Empty by default.
  static void set_after_create(std::function<void(const std::string& temporary)> hook);

 private:
  void fail(int error);

  std::string path_;
  std::string temporary_;  // empty when written in place
  std::FILE* stream_ = nullptr;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  struct Pending* pending_ = nullptr;  // the name an interrupt removes
  int error_ = 0;
};

// Removes, in the folder of `path`, the temporary files that this program made for `path` and
// whose process is gone (killed before it could clean up). Nothing else is touched.
void remove_stale_temporaries(const std::string& path);

// A text file read whole, but never past `limit` bytes.
struct TextFile {
  enum class Kind { READ, MISSING, CANNOT_READ, NOT_PLAIN, TOO_LONG };
  Kind kind = Kind::MISSING;
  std::string text;  // with READ
  int error = 0;     // with CANNOT_READ: the errno value
};
TextFile read_text_file(const std::string& path, std::size_t limit);

// What a TextFile other than READ or MISSING says of `path`, for a message.
std::string text_file_problem(const TextFile& file, std::size_t limit);

// Rewrites the text file at `path` (through a symbolic link, its target) as `change` makes it of
// the old text (nothing when there is no file yet). The folder is made when missing and locked
// while the old text is read and the new one written, so that two updates at once both land. An
// old file that cannot be read is never guessed at: nothing is written. `before_rename` runs when
// the new text is whole on the disk, before it takes the name. Returns the reason when nothing
// could be written.
using TextChange = std::function<std::string(const std::optional<std::string>& old_text)>;
std::optional<std::string> update_text_file(const std::string& path, std::size_t limit,
                                            const TextChange& change,
                                            const std::function<void()>& before_rename = {});

}  // namespace toly
