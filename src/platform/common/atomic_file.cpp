#include "platform/common/atomic_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>

namespace toly {

// The temporary names not yet committed, for the signal handler: a list that only grows, each
// entry taken again once its file is done, so that the handler never meets memory being freed.
struct Pending {
  std::atomic<bool> live{false};
  std::string name;  // written only while not live
  Pending* next = nullptr;
};

namespace {

std::atomic<Pending*> pending_names{nullptr};
std::mutex pending_mutex;  // for the ones who add and take entries, never for the handler
std::function<void(const std::string&)> after_create;

constexpr int CLEANED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_pending_and_stop(int signal_number) {
  for (Pending* entry = pending_names.load(); entry; entry = entry->next) {
    if (entry->live.load(std::memory_order_acquire)) ::unlink(entry->name.c_str());
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Once: a signal that would end the program first removes the temporary files. A signal the
// caller chose to ignore stays ignored.
void install_handlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (const int signal_number : CLEANED_SIGNALS) {
      struct sigaction old {};
      if (::sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = remove_pending_and_stop;
      sigemptyset(&action.sa_mask);
      for (const int other : CLEANED_SIGNALS) sigaddset(&action.sa_mask, other);
      ::sigaction(signal_number, &action, nullptr);
    }
  });
}

Pending* add_pending(const std::string& name) {
  install_handlers();
  const std::lock_guard lock(pending_mutex);
  for (Pending* entry = pending_names.load(); entry; entry = entry->next) {
    if (!entry->live.load()) {
      entry->name = name;
      entry->live.store(true, std::memory_order_release);
      return entry;
    }
  }
  auto* entry = new Pending;  // kept for the rest of the run: see Pending
  entry->name = name;
  entry->live.store(true, std::memory_order_release);
  entry->next = pending_names.load();
  pending_names.store(entry);
  return entry;
}

void take_pending(Pending*& entry) {
  if (!entry) return;
  const std::lock_guard lock(pending_mutex);
  entry->live.store(false, std::memory_order_release);
  entry = nullptr;
}

// A name that is no file yet, or a regular file (not a link to one): replaced by a rename.
bool replaced_by_rename(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  return S_ISREG(status.st_mode);
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// ".NAME.PID-N.part": a temporary file of this program's own for NAME.
std::string temporary_name(const std::string& name, pid_t pid, unsigned number) {
  return "." + name + "." + std::to_string(pid) + "-" + std::to_string(number) + ".part";
}

// The process of a temporary name of NAME, or nothing when the name is not of that pattern.
std::optional<pid_t> temporary_owner(std::string_view entry, const std::string& name) {
  const std::string head = "." + name + ".";
  if (!entry.starts_with(head) || !entry.ends_with(".part")) return std::nullopt;
  entry.remove_prefix(head.size());
  entry.remove_suffix(5);
  const auto dash = entry.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == entry.size()) return std::nullopt;
  long long pid = 0;
  for (std::size_t at = 0; at < entry.size(); ++at) {
    const char c = entry[at];
    if (at == dash) continue;
    if (c < '0' || c > '9') return std::nullopt;
    if (at < dash) {
      pid = pid * 10 + (c - '0');
      if (pid > 0x7FFFFFFF) return std::nullopt;
    }
  }
  if (pid <= 0) return std::nullopt;
  return static_cast<pid_t>(pid);
}

void sync_folder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

void remove_stale_temporaries(const std::string& path) {
  // Once a path a run: a run of many pictures of one name looks once.
  static std::mutex mutex;
  static std::set<std::string> looked;
  {
    const std::lock_guard lock(mutex);
    if (!looked.insert(path).second) return;
  }
  const std::filesystem::path target(path);
  const std::string name = target.filename().string();
  if (name.empty()) return;
  DIR* folder = ::opendir(folder_of(target).c_str());
  if (!folder) return;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(folder)) {
    const auto owner = temporary_owner(entry->d_name, name);
    if (!owner || *owner == self) continue;
    if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

void AtomicFile::set_after_create(std::function<void(const std::string& temporary)> hook) {
  after_create = std::move(hook);
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  if (!replaced_by_rename(path_)) {
    stream_ = std::fopen(path_.c_str(), "wbe");
    if (!stream_) error_ = errno;
    return;
  }
  remove_stale_temporaries(path_);
  const std::filesystem::path target(path_);
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        (folder_of(target) / temporary_name(target.filename().string(), ::getpid(), entropy()))
            .string();
    // Named for the handler before it exists: an interrupt between the two still removes it.
    pending_ = add_pending(candidate);
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      const int error = errno;
      take_pending(pending_);
      if (error == EEXIST) continue;
      error_ = error;
      return;
    }
    temporary_ = candidate;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !(stream_ = ::fdopen(descriptor, "wb"))) {
      error_ = errno;
      ::close(descriptor);
      discard();
      return;
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    if (after_create) after_create(temporary_);
    return;
  }
  error_ = EEXIST;
}

AtomicFile::~AtomicFile() {
  discard();
}

void AtomicFile::fail(int error) {
  if (error_ == 0) error_ = error;
}

bool AtomicFile::close() {
  if (!stream_) return error_ == 0;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  if (std::ferror(stream) != 0) fail(EIO);
  if (std::fflush(stream) != 0) fail(errno);
  // On the disk before the name moves: after a power cut the name holds the old file or the new.
  if (!temporary_.empty() && ::fsync(::fileno(stream)) != 0) fail(errno);
  if (std::fclose(stream) != 0) fail(errno);
  return error_ == 0;
}

bool AtomicFile::commit() {
  if (!close()) {
    discard();
    return false;
  }
  if (temporary_.empty()) return true;
  // The name must still be the file this descriptor made: one swapped for anything else in a
  // shared folder is never given the output's name.
  struct stat status {};
  if (::lstat(temporary_.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_dev != device_ || status.st_ino != inode_) {
    fail(EEXIST);
    discard();
    return false;
  }
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    fail(errno);
    discard();
    return false;
  }
  take_pending(pending_);
  temporary_.clear();
  sync_folder(folder_of(path_));
  return true;
}

void AtomicFile::discard() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  take_pending(pending_);
  temporary_.clear();
}

TextFile read_text_file(const std::string& path, std::size_t limit) {
  TextFile file;
  // Without blocking: a named pipe in the file's place would otherwise hold the start forever.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    file.kind = errno == ENOENT ? TextFile::Kind::MISSING : TextFile::Kind::CANNOT_READ;
    file.error = errno;
    return file;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    file.kind = TextFile::Kind::NOT_PLAIN;
    return file;
  }
  // One byte past the limit tells a file that is too long, whatever its size says.
  std::string text;
  char buffer[65536];
  for (;;) {
    const std::size_t room = limit + 1 - text.size();
    const ssize_t count = ::read(descriptor, buffer, std::min(sizeof buffer, room));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      file.kind = TextFile::Kind::CANNOT_READ;
      file.error = errno;
      ::close(descriptor);
      return file;
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
    if (text.size() > limit) {
      ::close(descriptor);
      file.kind = TextFile::Kind::TOO_LONG;
      return file;
    }
  }
  ::close(descriptor);
  file.kind = TextFile::Kind::READ;
  file.text = std::move(text);
  return file;
}

std::string text_file_problem(const TextFile& file, std::size_t limit) {
  switch (file.kind) {
    case TextFile::Kind::CANNOT_READ:
      return std::string("cannot be read (") + std::strerror(file.error) + ")";
    case TextFile::Kind::NOT_PLAIN:
      return "not a plain file";
    case TextFile::Kind::TOO_LONG:
      return "longer than " + std::to_string(limit) + " bytes";
    case TextFile::Kind::READ:
    case TextFile::Kind::MISSING:
      break;
  }
  return {};
}

namespace {

// The file a name stands for: through every symbolic link, to the name of a file that is, or is
// to be, written. Nothing when the links go round.
std::optional<std::filesystem::path> followed(std::filesystem::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    path = target.is_absolute() ? target : folder_of(path) / target;
  }
  return std::nullopt;
}

std::string system_error(int error) {
  return std::strerror(error);
}

}  // namespace

std::optional<std::string> update_text_file(const std::string& path, std::size_t limit,
                                            const TextChange& change,
                                            const std::function<void()>& before_rename) {
  const auto target = followed(path);
  if (!target) return "cannot write " + path + " (" + system_error(ELOOP) + ")";
  const std::filesystem::path folder = folder_of(*target);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot make the folder " + folder.string() + " (" + error.message() + ")";

  // The folder's lock, not the file's: the file is replaced by a rename, the folder stays.
  const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return "cannot write in " + folder.string() + " (" + system_error(errno) + ")";
  struct Unlock {
    int descriptor;
    ~Unlock() { ::close(descriptor); }
  } unlock{lock};
  while (::flock(lock, LOCK_EX) != 0) {
    if (errno != EINTR) return "cannot lock " + folder.string() + " (" + system_error(errno) + ")";
  }

  const TextFile old = read_text_file(target->string(), limit);
  if (old.kind != TextFile::Kind::READ && old.kind != TextFile::Kind::MISSING) {
    return path + ": " + text_file_problem(old, limit) + "; it is left as it was";
  }
  const std::string text = change(
      old.kind == TextFile::Kind::READ ? std::optional<std::string>(old.text) : std::nullopt);

  AtomicFile file(target->string());
  if (!file.stream()) {
    return "cannot write in " + folder.string() + " (" + system_error(file.error()) + ")";
  }
  std::fwrite(text.data(), 1, text.size(), file.stream());
  // A file kept before keeps its permissions; a new one gets what an editor's would.
  struct stat status {};
  if (old.kind == TextFile::Kind::READ && ::stat(target->c_str(), &status) == 0) {
    ::fchmod(::fileno(file.stream()), status.st_mode & 07777);
  }
  if (!file.close()) return "cannot write " + path + " (" + system_error(file.error()) + ")";
  if (before_rename) before_rename();
  if (!file.commit()) return "cannot write " + path + " (" + system_error(file.error()) + ")";
  return std::nullopt;
}

}  // namespace toly
