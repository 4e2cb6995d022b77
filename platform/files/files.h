#pragma once
// Files as the door and the setup program use them. Every failure is thrown
// as a BasicError with the BASIC run-time code the error trap knows.
//
// Names: paths taken from configuration are DOS style; a '\' is taken as '/'.
// Names are case-insensitive as on DOS: when the exact name does not exist, a
// file in the same directory whose name differs only in case is used. Files
// that the programs create get exactly the name they are given.
//
// Sharing between nodes uses open-file-description locks (F_OFD_SETLK) on the
// whole file, never waiting: a lock another node holds is error 70.
//   Share::kNone   no lock (single-node operation)
//   Share::kRead   read lock ("shared, deny none")
//   Share::kWrite  write lock (multi-node read/write without a sharing clause)
// The lock lasts as long as the File is open. Being a lock of the open file
// description, it also keeps out another File of this same process.
//
// Every mode that writes opens the file for reading and writing, so that
// either lock can be taken. kCreate empties the file only once its lock is
// held: a node refused with 70 leaves the other node's data intact. kRead
// with Share::kWrite opens read/write for the write lock; on a file that may
// only be read it falls back to a read lock, which still keeps writers out.
// Descriptors are close-on-exec.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/basic_error.h"

namespace lt::platform {

enum class Share { kNone, kRead, kWrite };

enum class OpenMode {
  kRead,       // must exist (53 / 76 otherwise)
  kCreate,     // create or truncate, write
  kAppend,     // create if missing, writes go to the end
  kReadWrite,  // create if missing, random access (BASIC "RANDOM")
  kCreateNew,  // create exclusively: throws 70 if it already exists
};

class File {
 public:
  File() = default;
  static File Open(std::string_view path, OpenMode mode, Share share = Share::kNone);
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const;
  // Which file this is on its device ("device:inode"): tells whether a name
  // opened twice was the same file both times.
  std::string Identity() const;
  // Reads up to n bytes at offset (0-based); fewer at the end of the file.
  std::string ReadAt(std::uint64_t offset, std::size_t n) const;
  // Reads exactly n bytes at offset; throws 62 when the file is shorter.
  std::string ReadExact(std::uint64_t offset, std::size_t n) const;
  std::string ReadAll() const;
  // A write is whole or not at all: when it fails part-way (disk full), what
  // it added beyond the old end of the file is cut off again, and bytes it
  // overwrote are put back as far as the disk allows.
  void WriteAt(std::uint64_t offset, std::string_view bytes);
  void Append(std::string_view bytes);
  void Truncate(std::uint64_t size);
  void Sync();
  void Close();
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// DOS-style name to the file system's: '\' becomes '/', and an existing entry
// that differs only in letter case is found. A name with no such entry comes
// back with only the slashes changed (from the first missing component on,
// the rest is kept as written). A drive letter "X:" is not interpreted.
std::string ResolvePath(std::string_view dos_path);

// The current directory's absolute path ("" when it cannot be told).
std::string CurrentDirectory();

// True for an existing entry that is not a directory (same name lookup).
bool FileExists(std::string_view path);
// True for an existing directory (same name lookup).
bool DirectoryExists(std::string_view path);
void RemoveFile(std::string_view path);                       // 53 when missing
void RenameFile(std::string_view from, std::string_view to);  // replaces `to`
// Writes a whole file through a temporary file beside it and a rename, so no
// reader ever sees half of it. The temporary is fsynced before the rename and
// removed on any failure; a replaced file keeps its permission bits, and a
// symbolic link in the target's place keeps pointing at the file replaced.
// A writer holds its temporary's write lock until the rename; temporaries of
// the same target that nobody holds (left by a writer that died) are removed
// by the next writer.
void WriteFileAtomic(std::string_view path, std::string_view bytes);
// Removes the temporaries of `path` that nobody holds (left by a writer of
// it that died, hidden copies of the whole file); a live writer's is left
// alone. For a program's start, so that such leftovers do not wait for the
// next write of that same file. Never throws.
void RemoveAbandonedTemporariesOf(std::string_view path);
// WriteFileAtomic, but where no temporary can be made beside an existing file
// (a directory the programs may not write, the file itself writable) the file
// is rewritten in place under its write lock (70 while another holds one):
// readers may then see it half written, never a missing file.
void WriteFileAtomicOrInPlace(std::string_view path, std::string_view bytes);

// For tests only: runs `hook` (nullptr: nothing) between a File's open and
// its lock, where another node may delete or replace the file.
void SetBeforeLockHookForTests(void (*hook)(const std::string& path));
// For tests only: runs `hook` (nullptr: nothing) before every file operation
// ("open", "write", "truncate", "sync", "remove", "rename", and WriteFileAtomic's
// "atomic-create", "atomic-write", "atomic-rename", and the in-place rewrite's
// "inplace-write") with the path it works on.
// The hook may throw (a failing call) or end the process (a crash there).
void SetFileOperationHookForTests(void (*hook)(std::string_view operation,
                                               const std::string& path));
// Runs that hook for an operation made outside this file (the console
// socket's "socket-replace" of a stale socket file, and its
// "socket-lock-wait" before each step of waiting for another program that is
// replacing one).
void FileOperationHookPoint(std::string_view operation, const std::string& path);

// Splits text into lines at CR LF, LF or CR; the line ends are dropped. A last
// line without an end counts; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);
// Reads a text file into lines (SplitLines of the whole file).
std::vector<std::string> ReadLines(std::string_view path, Share share = Share::kNone);

}  // namespace lt::platform
