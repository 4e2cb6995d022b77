#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

namespace lt::platform {

namespace {

constexpr std::uint64_t kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

[[noreturn]] void FailLocked(std::string_view path) {
  throw LockConflict(std::string(path) + ": locked by another node (error " +
                     std::to_string(error_code::kPermissionDenied) + ")");
}

[[noreturn]] void Fail(int code, std::string_view path, std::string_view why) {
  std::string what(path);
  what += ": ";
  what += why;
  what += " (error " + std::to_string(code) + ")";
  throw BasicError(code, what);
}

[[noreturn]] void FailErrno(int err, std::string_view path, bool missing_directory = false) {
  Fail(ErrnoToBasic(err, missing_directory), path, std::strerror(err));
}

// An empty name, or one with a NUL inside, names no file (64).
void CheckName(std::string_view path) {
  if (path.empty()) Fail(error_code::kBadFileName, path, "empty file name");
  if (path.find('\0') != std::string_view::npos) {
    Fail(error_code::kBadFileName, "(name with NUL)", "bad file name");
  }
}

std::string MapSlashes(std::string_view dos_path) {
  std::string p(dos_path);
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

// The directory part of a name: "." for a bare name, "/" for "/x".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the directory part of `path` is missing or is not a directory:
// that is "path not found" (76) rather than "file not found" (53).
bool DirectoryMissing(const std::string& path) {
  struct stat st {};
  return ::stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

[[noreturn]] void FailPathErrno(int err, const std::string& path) {
  const bool missing = (err == ENOENT || err == ENOTDIR) && DirectoryMissing(path);
  FailErrno(err, path, missing);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The entry of `dir` whose name equals `name` but for letter case; when there
// are several, the smallest name, so that every node picks the same file.
// Empty when there is none (or the directory cannot be read).
std::string FindCaseVariant(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry(e->d_name);
    if (entry == "." || entry == "..") continue;
    if (EqualsIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(d);
  return best;
}

// Owns a descriptor until it is released into a File.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  ~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void CheckOffset(std::uint64_t offset, std::uint64_t length, const std::string& path) {
  if (offset > kMaxOffset || length > kMaxOffset - offset) {
    Fail(error_code::kBadRecordNumber, path, "offset out of range");
  }
}

// Writes all of `bytes` at `offset`, or at the end when `offset` is negative.
void WriteAll(int fd, const std::string& path, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                 : ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                            offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, path);
    }
    if (n == 0) FailErrno(ENOSPC, path);
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// ---- File -------------------------------------------------------------------

namespace {
void (*g_before_lock_hook)(const std::string&) = nullptr;
void (*g_operation_hook)(std::string_view, const std::string&) = nullptr;
}  // namespace

void SetBeforeLockHookForTests(void (*hook)(const std::string& path)) { g_before_lock_hook = hook; }

void SetFileOperationHookForTests(void (*hook)(std::string_view, const std::string&)) {
  g_operation_hook = hook;
}

namespace {
void Operation(std::string_view what, const std::string& path) {
  if (g_operation_hook != nullptr) g_operation_hook(what, path);
}
}  // namespace

void FileOperationHookPoint(std::string_view operation, const std::string& path) { Operation(operation, path); }

namespace {

// Write modes open read/write so that either kind of lock can be taken.
// kCreate does not truncate on open: the file is emptied only once the lock
// is ours, so a node that cannot have the lock never destroys the data
// another node is using.
int OpenFlags(OpenMode mode, Share share) {
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case OpenMode::kRead:
      flags |= share == Share::kWrite ? O_RDWR : O_RDONLY;
      break;
    case OpenMode::kCreate:
    case OpenMode::kReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
    case OpenMode::kAppend:
      flags |= O_RDWR | O_CREAT | O_APPEND;
      break;
    case OpenMode::kCreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  return flags;
}

// The descriptor of one open and the lock it is to get.
struct OpenedFile {
  int fd;
  short lock_type;
};

OpenedFile OpenDescriptor(const std::string& resolved, int flags, OpenMode mode, Share share) {
  Operation("open", resolved);
  OpenedFile opened{OpenRetrying(resolved, flags),
                    static_cast<short>(share == Share::kRead ? F_RDLCK : F_WRLCK)};
  if (opened.fd < 0 && mode == OpenMode::kRead && share == Share::kWrite &&
      (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A file we may only read: a read lock keeps every writer out, which is
    // all the exclusive open of a reader is for.
    opened.fd = OpenRetrying(resolved, (flags & ~O_RDWR) | O_RDONLY);
    opened.lock_type = F_RDLCK;
  }
  if (opened.fd < 0) FailPathErrno(errno, resolved);
  return opened;
}

// No directory; opened without blocking (a FIFO in the place of a data file
// must not hang the door), from here on I/O blocks normally.
struct stat CheckOpened(int fd, const std::string& resolved) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) FailErrno(errno, resolved);
  if (S_ISDIR(st.st_mode)) FailErrno(EISDIR, resolved);
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return st;
}

// Takes the lock on the whole file, however long it grows; another node's
// lock fails as a LockConflict. False when the file lost its name before the
// lock was ours (`st` is then read again).
bool LockWhileNamed(int fd, short lock_type, const std::string& resolved, struct stat& st) {
  if (g_before_lock_hook != nullptr) g_before_lock_hook(resolved);
  struct flock lock {};
  lock.l_type = lock_type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  lock.l_pid = 0;  // required by open-file-description locks
  int rc;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &lock);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (errno == EAGAIN || errno == EACCES) FailLocked(resolved);
    FailErrno(errno, resolved);
  }
  struct stat named {};
  const bool stale =
      ::fstat(fd, &st) == 0 && (st.st_nlink == 0 || ::stat(resolved.c_str(), &named) != 0 ||
                                named.st_dev != st.st_dev || named.st_ino != st.st_ino);
  return !stale;
}

void Empty(int fd, const std::string& resolved) {
  int rc;
  do {
    rc = ::ftruncate(fd, 0);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) FailErrno(errno, resolved);
}

}  // namespace

File File::Open(std::string_view path, OpenMode mode, Share share) {
  CheckName(path);
  const std::string resolved = ResolvePath(path);
  if (resolved.back() == '/') Fail(error_code::kBadFileName, resolved, "no file name");
  const int flags = OpenFlags(mode, share);

  // A node may delete or replace the file between our open and our lock (a
  // roll-over deleting the player file): the lock would then be held on a
  // file without its name, and whatever we wrote to it lost. Such an open is
  // made again.
  constexpr int kReopens = 8;
  for (int attempt = 0;; ++attempt) {
    const OpenedFile opened = OpenDescriptor(resolved, flags, mode, share);
    FdGuard guard(opened.fd);
    struct stat st = CheckOpened(opened.fd, resolved);
    if (share != Share::kNone && !LockWhileNamed(opened.fd, opened.lock_type, resolved, st) &&
        attempt < kReopens) {
      continue;  // the guard closes this one
    }
    if (mode == OpenMode::kCreate && S_ISREG(st.st_mode)) Empty(opened.fd, resolved);

    File file;
    file.fd_ = guard.release();
    file.path_ = resolved;
    return file;
  }
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint64_t File::Size() const {
  if (fd_ < 0) Fail(error_code::kBadFileNumber, path_, "file not open");
  struct stat st {};
  if (::fstat(fd_, &st) != 0) FailErrno(errno, path_);
  return st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::string File::Identity() const {
  if (fd_ < 0) Fail(error_code::kBadFileNumber, path_, "file not open");
  struct stat st {};
  if (::fstat(fd_, &st) != 0) FailErrno(errno, path_);
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::string File::ReadAt(std::uint64_t offset, std::size_t n) const {
  if (fd_ < 0) Fail(error_code::kBadFileNumber, path_, "file not open");
  CheckOffset(offset, 0, path_);
  if (n == 0) return {};
  // Never allocate more than the file holds (a bad length from a record must
  // not exhaust memory).
  const std::uint64_t size = Size();
  if (offset >= size) return {};
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size - offset));
  std::string out(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, out.data() + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, path_);
    }
    if (r == 0) break;  // the file shrank meanwhile: a short read at the end
    got += static_cast<std::size_t>(r);
  }
  out.resize(got);
  return out;
}

std::string File::ReadExact(std::uint64_t offset, std::size_t n) const {
  std::string out = ReadAt(offset, n);
  if (out.size() < n) Fail(error_code::kInputPastEnd, path_, "input past end of file");
  return out;
}

std::string File::ReadAll() const {
  if (fd_ < 0) Fail(error_code::kBadFileNumber, path_, "file not open");
  std::string out;
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(Size(), 1u << 26)));
  char buf[65536];
  for (;;) {
    const ssize_t r = ::pread(fd_, buf, sizeof buf, static_cast<off_t>(out.size()));
    if (r < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, path_);
    }
    if (r == 0) break;
    out.append(buf, static_cast<std::size_t>(r));
  }
  return out;
}

void File::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) Fail(error_code::kBadFileNumber, path_, "file not open");
  CheckOffset(offset, bytes.size(), path_);
  Operation("write", path_);
  const std::uint64_t old_size = Size();
  // What the write will cover of the file as it is, to put back if it fails.
  const std::string before = offset < old_size ? ReadAt(offset, bytes.size()) : std::string();
  try {
    WriteAll(fd_, path_, bytes, static_cast<off_t>(offset));
  } catch (const BasicError&) {
    if (!before.empty()) (void)::pwrite(fd_, before.data(), before.size(), static_cast<off_t>(offset));
    if (Size() > old_size) (void)::ftruncate(fd_, static_cast<off_t>(old_size));
    throw;
  }
}

void File::Append(std::string_view bytes) {
  if (fd_ < 0) Fail(error_code::kBadFileNumber, path_, "file not open");
  Operation("write", path_);
  const off_t end = ::lseek(fd_, 0, SEEK_END);
  if (end < 0) FailErrno(errno, path_);
  try {
    WriteAll(fd_, path_, bytes, -1);
  } catch (const BasicError&) {
    (void)::ftruncate(fd_, end);
    throw;
  }
}

void File::Truncate(std::uint64_t size) {
  if (fd_ < 0) Fail(error_code::kBadFileNumber, path_, "file not open");
  Operation("truncate", path_);
  CheckOffset(size, 0, path_);
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) FailErrno(errno, path_);
}

void File::Sync() {
  if (fd_ < 0) Fail(error_code::kBadFileNumber, path_, "file not open");
  Operation("sync", path_);
  // EINVAL: a device or pipe that has nothing to flush.
  if (::fsync(fd_) != 0 && errno != EINVAL) FailErrno(errno, path_);
}

void File::Close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  // The descriptor is gone even when close reports an error; EINTR is not a
  // failure on Linux. Any other error (a lost write on a network share) is.
  if (::close(fd) != 0 && errno != EINTR) FailErrno(errno, path_);
}

// ---- names ------------------------------------------------------------------

std::string ResolvePath(std::string_view dos_path) {
  const std::string p = MapSlashes(dos_path);
  if (p.empty() || p.find('\0') != std::string::npos) return p;

  std::string out;
  std::size_t i = 0;
  if (p[0] == '/') {
    out = "/";
    i = 1;
  }
  bool resolving = true;
  for (;;) {
    std::size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    if (resolving && !comp.empty() && comp != "." && comp != "..") {
      struct stat st {};
      if (::lstat((out + comp).c_str(), &st) != 0) {
        std::string variant;
        if (errno == ENOENT) variant = FindCaseVariant(out.empty() ? "." : out, comp);
        if (variant.empty()) {
          resolving = false;  // nothing further down can exist
        } else {
          comp = std::move(variant);
        }
      }
    }
    out += comp;
    if (j == p.size()) break;
    out += '/';
    i = j + 1;
  }
  return out;
}

std::string CurrentDirectory() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string() : here.string();
}

bool FileExists(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  struct stat st {};
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  struct stat st {};
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void RemoveFile(std::string_view path) {
  CheckName(path);
  const std::string resolved = ResolvePath(path);
  Operation("remove", resolved);
  if (::unlink(resolved.c_str()) != 0) FailPathErrno(errno, resolved);
}

void RenameFile(std::string_view from, std::string_view to) {
  CheckName(from);
  CheckName(to);
  const std::string src = ResolvePath(from);
  const std::string dst = ResolvePath(to);
  Operation("rename", dst);
  if (::rename(src.c_str(), dst.c_str()) == 0) return;
  const int err = errno;
  if (err == ENOENT || err == ENOTDIR) {
    struct stat st {};
    if (::lstat(src.c_str(), &st) != 0) FailPathErrno(err, src);
    FailErrno(err, dst, true);  // the source is there: the target's directory is not
  }
  FailErrno(err, dst);
}

namespace {

// Takes the write lock of an open descriptor without waiting; false when
// another open file description holds a lock on it.
bool TryWriteLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  lock.l_pid = 0;
  int rc;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &lock);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// The temporaries of one target all begin with this: "dir/.NAME.~".
std::string TemporaryStem(const std::string& target) {
  const std::string dir = DirectoryOf(target);
  return (dir == "/" ? "/" : dir + "/") + "." + BaseOf(target) + ".~";
}

// A writer holds the write lock of its temporary from its creation to the
// rename. A temporary nobody holds was left by a writer that died: it goes.
// What cannot be opened or removed here is left alone.
void RemoveAbandonedTemporaries(const std::string& target) {
  const std::string dir = DirectoryOf(target);
  const std::string prefix = "." + BaseOf(target) + ".~";
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry(e->d_name);
    if (entry.size() > prefix.size() && entry.substr(0, prefix.size()) == prefix) {
      names.emplace_back(entry);
    }
  }
  ::closedir(d);
  for (const std::string& name : names) {
    const std::string path = (dir == "/" ? "/" : dir + "/") + name;
    const int fd = OpenRetrying(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    FdGuard guard(fd);
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) continue;
    // Asked first, so that a live writer's lock is seen without a refused
    // request; taken next, as the asking alone could race with a new writer.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK) continue;
    if (!TryWriteLock(fd)) continue;
    // Still the file of that name (not one a live writer made meanwhile).
    if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      ::unlink(path.c_str());
    }
  }
}

bool IsPermissionErrno(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

void RemoveAbandonedTemporariesOf(std::string_view path) {
  try {
    const std::string target = ResolvePath(path);
    if (target.empty() || target.back() == '/') return;
    RemoveAbandonedTemporaries(target);
  } catch (...) {
    // A leftover that cannot go now goes at the next write of its file.
  }
}

namespace {

// Rewrites an existing file where it is, under its write lock (70 when
// another node holds one): for a directory where no temporary can be made.
// The new bytes go over the old ones and the file is cut to their length.
void WriteInPlace(const std::string& target, std::string_view bytes) {
  Operation("inplace-write", target);
  const int fd = OpenRetrying(target, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) FailPathErrno(errno, target);
  FdGuard guard(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) FailErrno(errno, target);
  if (!S_ISREG(st.st_mode)) FailErrno(EISDIR, target);
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  if (!TryWriteLock(fd)) {
    if (errno == EAGAIN || errno == EACCES) {
      FailLocked(target);
    }
    FailErrno(errno, target);
  }
  WriteAll(fd, target, bytes, 0);
  int rc;
  do {
    rc = ::ftruncate(fd, static_cast<off_t>(bytes.size()));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) FailErrno(errno, target);
  if (::fsync(fd) != 0 && errno != EINVAL) FailErrno(errno, target);
  if (::close(guard.release()) != 0 && errno != EINTR) FailErrno(errno, target);
}

void WriteFile(std::string_view path, std::string_view bytes, bool in_place_fallback) {
  CheckName(path);
  std::string target = ResolvePath(path);
  if (target.back() == '/') Fail(error_code::kBadFileName, target, "no file name");

  // A symbolic link the sysop put in place keeps pointing at the real file:
  // that file is the one replaced.
  struct stat lst {};
  if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }

  const std::string dir = DirectoryOf(target);
  const std::string stem = TemporaryStem(target);
  RemoveAbandonedTemporaries(target);
  static unsigned counter = 0;
  std::string temp;
  int fd = -1;
  int err = 0;
  Operation("atomic-create", target);
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = stem + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    fd = OpenRetrying(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      err = errno;
      if (err != EEXIST) break;
      continue;
    }
    // Held from here to the rename, so that no other writer takes it for a
    // left-over; one that removed it before the lock was taken means a new
    // name.
    struct stat own {};
    if (!TryWriteLock(fd) || ::fstat(fd, &own) != 0 || own.st_nlink == 0) {
      ::close(fd);
      fd = -1;
      err = EEXIST;
    }
  }
  if (fd < 0) {
    struct stat existing {};
    if (in_place_fallback && IsPermissionErrno(err) && ::stat(target.c_str(), &existing) == 0 &&
        S_ISREG(existing.st_mode)) {
      WriteInPlace(target, bytes);
      return;
    }
    FailErrno(err, target, (err == ENOENT || err == ENOTDIR) && DirectoryMissing(target));
  }

  try {
    FdGuard guard(fd);
    // A replaced file keeps its permissions; a new one gets the umask's.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      ::fchmod(fd, st.st_mode & 07777);
    }
    Operation("atomic-write", target);
    WriteAll(fd, temp, bytes, 0);
    if (::fsync(fd) != 0) FailErrno(errno, target);
    Operation("atomic-rename", target);
    if (::rename(temp.c_str(), target.c_str()) != 0) FailErrno(errno, target);
    // The lock goes with the descriptor, after the rename; the data is on
    // the disk already (fsync above).
    ::close(guard.release());
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }

  // Make the rename itself durable; a directory that cannot be synced is no
  // reason to fail a write that has already taken place.
  const int dfd = OpenRetrying(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

void WriteFileAtomic(std::string_view path, std::string_view bytes) {
  WriteFile(path, bytes, false);
}

void WriteFileAtomicOrInPlace(std::string_view path, std::string_view bytes) {
  WriteFile(path, bytes, true);
}

// ---- text -------------------------------------------------------------------

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      ++i;
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> ReadLines(std::string_view path, Share share) {
  File file = File::Open(path, OpenMode::kRead, share);
  return SplitLines(file.ReadAll());
}

}  // namespace lt::platform
