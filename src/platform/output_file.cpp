#include "platform/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/key_script.hpp"

namespace toly {
namespace {

// A name that is no file yet, or a regular file (not a link to one): replaced by a rename. A link
// is written through, so that /dev/stdout and a link a user made keep pointing where they did.
bool replaced_by_rename(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  return S_ISREG(status.st_mode);
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  if (!replaced_by_rename(path_)) {
    write_path_ = path_;
    return;
  }
  const std::filesystem::path target(path_);
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(entropy());
    name += ".part";
    const std::filesystem::path candidate = target.parent_path() / name;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      write_path_ = candidate.string();
      temporary_ = true;
      return;
    }
    if (errno != EEXIST) return;
  }
}

OutputFile::~OutputFile() {
  discard();
}

bool OutputFile::commit() {
  if (!temporary_) return !write_path_.empty();
  if (std::rename(write_path_.c_str(), path_.c_str()) != 0) {
    discard();
    return false;
  }
  temporary_ = false;
  return true;
}

void OutputFile::discard() {
  if (!temporary_) return;
  ::unlink(write_path_.c_str());
  temporary_ = false;
}

OutputLog::OutputLog(const std::string& path) : file_(std::make_unique<OutputFile>(path)) {
  if (!file_->write_path().empty()) stream_.reset(std::fopen(file_->write_path().c_str(), "w"));
  if (!stream_) throw ScriptError("cannot write " + path);
}

bool OutputLog::write_line(std::string_view text) {
  std::FILE* file = stream_.get();
  if (file == nullptr) return false;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  return std::ferror(file) == 0;
}

bool OutputLog::close() {
  if (!stream_) return true;
  const bool written = std::ferror(stream_.get()) == 0;
  const bool closed = std::fclose(stream_.release()) == 0;
  return written && closed && file_->commit();
}

namespace {

// What makes two names one file.
struct Identity {
  std::optional<std::pair<dev_t, ino_t>> inode;  // when the file exists
  std::string name;                              // when it does not: the resolved name
  bool keeps_nothing = false;                    // a character device
};

Identity identity_of(const std::string& path) {
  Identity identity;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    identity.inode.emplace(status.st_dev, status.st_ino);
    identity.keeps_nothing = S_ISCHR(status.st_mode);
    return identity;
  }
  // Absolute first: a relative name with no existing folder in it stays relative otherwise.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  if (error) resolved = absolute.lexically_normal();
  identity.name = resolved.string();
  return identity;
}

bool same_file(const Identity& a, const Identity& b) {
  if (a.keeps_nothing && b.keeps_nothing) return false;
  if (a.inode || b.inode) return a.inode == b.inode;
  return a.name == b.name;
}

struct Entry {
  const RunFile* file;
  Identity identity;
};

}  // namespace

void check_outputs_apart(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs,
                         const std::vector<RunFile>& pictures) {
  std::vector<Entry> taken;  // the inputs and the outputs checked so far
  for (const RunFile& input : inputs) {
    if (!input.path.empty()) taken.push_back({&input, identity_of(input.path)});
  }
  const auto check = [&taken](const RunFile& output, std::size_t against) {
    const Identity identity = identity_of(output.path);
    for (std::size_t i = 0; i < against; ++i) {
      if (same_file(identity, taken[i].identity)) {
        throw ScriptError(output.role + " " + quoted(output.path, 200) + " is the same file as " +
                          taken[i].file->role + " " + quoted(taken[i].file->path, 200));
      }
    }
    return identity;
  };
  for (const RunFile& output : outputs) {
    if (output.path.empty()) continue;
    taken.push_back({&output, check(output, taken.size())});
  }
  // Against every input and recording, not against each other.
  const std::size_t recordings = taken.size();
  for (const RunFile& picture : pictures) check(picture, recordings);
}

}  // namespace toly
