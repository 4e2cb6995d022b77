// The fuzz targets' working directory, invariant checks and descriptor watch.

#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lt::fuzz {

namespace {

// Empty until EnterWorkDir has made the directory, which is how the other functions tell.
std::string& WorkDir() {
  static std::string dir;
  return dir;
}

// Removes the working directory's files and the directory itself.
void RemoveWorkDir() {
  const std::string& dir = WorkDir();
  if (dir.empty()) return;
  if (DIR* d = opendir(dir.c_str())) {
    // The names are gathered first so that no entry is removed while readdir is still walking the
    // directory.
    std::vector<std::string> names;
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    for (const std::string& name : names) unlink((dir + "/" + name).c_str());
  }
  // Steps out of the directory before removing it; rmdir takes only an empty one, so a
  // subdirectory would keep it in place.
  if (chdir("/") == 0) rmdir(dir.c_str());
}

// One write may take only part of the bytes, so the loop drops what was taken and goes on with the
// rest.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// dup returns the lowest free number, which is closed again at once; descriptor 0 must be open for
// this.
int LowestFreeDescriptor() {
  const int fd = dup(0);
  if (fd < 0) Fail("dup(0) failed", __FILE__, __LINE__);
  close(fd);
  return fd;
}

}  // namespace

void EnterWorkDir() {
  std::string& dir = WorkDir();
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/lt-fuzz-XXXXXX";
    // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a working directory", __FILE__, __LINE__);
    dir = pattern;
    // Registered after WorkDir's string was constructed, so at exit it runs before that string is
    // destroyed.
    std::atexit(RemoveWorkDir);
  }
  if (chdir(dir.c_str()) != 0) Fail("cannot enter the working directory", __FILE__, __LINE__);
}

void PutFile(const std::string& name, std::string_view bytes) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail(("cannot write " + name).c_str(), __FILE__, __LINE__);
  const bool ok = WriteAll(fd, bytes);
  close(fd);
  if (!ok) Fail(("short write to " + name).c_str(), __FILE__, __LINE__);
}

std::string GetFile(const std::string& name) {
  std::string bytes;
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the loop like the end of the file, and the bytes so far are returned.
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

void RemoveFile(const std::string& name) { unlink(name.c_str()); }

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

DescriptorWatch::DescriptorWatch() : lowest_free_(LowestFreeDescriptor()) {}

// If 3 was the lowest free and a reader leaves it open, the next dup gives 4 or higher and the
// check fails.
void DescriptorWatch::Check() const {
  if (LowestFreeDescriptor() != lowest_free_) Fail("a file descriptor was left open", __FILE__, __LINE__);
}

}  // namespace lt::fuzz
