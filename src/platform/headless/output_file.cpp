/*
 * Writes the text recordings of a run and makes sure that no output is also an input or another
 * recording. OutputLog passes lines to an AtomicFile and ends in either commit() or discard().
 * RunFiles notes an identity for each file at the start, by inode if it exists and by resolved
 * name if not, and compares later pictures with those.
 */
#include "platform/headless/output_file.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "media/quoted.hpp"

namespace toly {

OutputLog::OutputLog(const std::string& path) : file_(std::make_unique<AtomicFile>(path)) {
  if (!file_->stream()) throw OutputError("cannot write " + path);
}

bool OutputLog::write_line(std::string_view text) {
  std::FILE* stream = file_ ? file_->stream() : nullptr;
  if (stream == nullptr) return false;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  // The stream's error mark stays set, so one failed write makes later calls return false too.
  // Buffered text may fail only at close(), whose result counts as well.
  return std::ferror(stream) == 0;
}

bool OutputLog::close() {
  // A log that was never opened has nothing to lose and counts as success.
  return !file_ || file_->close();
}

bool OutputLog::commit() {
  if (!file_) return true;
  const bool committed = file_->commit();
  // Let go even after a failure, so a second commit() does nothing and returns true.
  file_.reset();
  return committed;
}

void OutputLog::discard() {
  file_.reset();
}

namespace {

namespace fs = std::filesystem;

// Where a name leads when it is no file yet: through each link, to the name that a write would
// make (at most 40 links, as the system follows them).
fs::path name_to_be(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    // A relative target starts from the link's own folder: out/a.wav leading to b.wav gives
    // out/b.wav.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

RunFiles::Identity identity_of(const std::string& path) {
  RunFiles::Identity identity;
  struct stat status {};
  // stat follows links, so a link and its target get the same device and inode.
  if (::stat(path.c_str(), &status) == 0) {
    identity.inode.emplace(status.st_dev, status.st_ino);
    identity.keeps_nothing = S_ISCHR(status.st_mode);
    return identity;
  }
  // Absolute first: a relative name with no existing folder in it stays relative otherwise.
  std::error_code error;
  const fs::path absolute = name_to_be(fs::absolute(path, error));
  fs::path resolved = fs::weakly_canonical(absolute, error);
  if (error) resolved = absolute.lexically_normal();
  identity.name = resolved.string();
  return identity;
}

bool same_file(const RunFiles::Identity& a, const RunFiles::Identity& b) {
  if (a.keeps_nothing && b.keeps_nothing) return false;
  // When just one of the two exists, an empty inode is compared with a set one, and they differ.
  if (a.inode || b.inode) return a.inode == b.inode;
  return a.name == b.name;
}

}  // namespace

RunFiles::RunFiles(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs) {
  for (const RunFile& input : inputs) {
    if (!input.path.empty()) taken_.emplace_back(input, identity_of(input.path));
  }
  for (const RunFile& output : outputs) {
    if (output.path.empty()) continue;
    const Identity identity = identity_of(output.path);
    // Checked before it joins taken_, or each output would clash with itself.
    check(output, identity);
    taken_.emplace_back(output, identity);
  }
}

void RunFiles::check(const RunFile& output, const Identity& identity) const {
  for (const auto& [file, taken] : taken_) {
    if (same_file(identity, taken)) {
      throw OutputError(output.role + " " + quoted(output.path, 200) + " is the same file as " +
                        file.role + " " + quoted(file.path, 200));
    }
  }
}

void RunFiles::check_picture(const RunFile& picture) const {
  check(picture, identity_of(picture.path));
}

void check_outputs_apart(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs,
                         const std::vector<RunFile>& pictures) {
  const RunFiles files(inputs, outputs);
  for (const RunFile& picture : pictures) files.check_picture(picture);
}

}  // namespace toly
