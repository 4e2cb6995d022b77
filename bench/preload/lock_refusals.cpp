// A preload library for the node benchmark: counts the whole-file lock
// requests (F_OFD_SETLK) that another node's lock refused, each of which the
// door retries, and appends the count of this process to the file named by
// LT_BENCH_LOCK_REFUSALS when the process ends.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<long> g_refused{0};

using FcntlFn = int (*)(int, int, ...);

FcntlFn Next(const char* name) { return reinterpret_cast<FcntlFn>(::dlsym(RTLD_NEXT, name)); }

int Forward(FcntlFn next, int fd, int cmd, va_list args) {
  void* arg = va_arg(args, void*);
  const int rc = next(fd, cmd, arg);
  if (rc != 0 && cmd == F_OFD_SETLK && (errno == EAGAIN || errno == EACCES)) ++g_refused;
  return rc;
}

struct Report {
  ~Report() {
    const char* path = std::getenv("LT_BENCH_LOCK_REFUSALS");
    if (path == nullptr) return;
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%ld\n", g_refused.load());
      std::fclose(f);
    }
  }
} g_report;

}  // namespace

extern "C" int fcntl(int fd, int cmd, ...) {
  static const FcntlFn next = Next("fcntl");
  va_list args;
  va_start(args, cmd);
  const int rc = Forward(next, fd, cmd, args);
  va_end(args);
  return rc;
}

extern "C" int fcntl64(int fd, int cmd, ...) {
  static const FcntlFn next = Next("fcntl64");
  va_list args;
  va_start(args, cmd);
  const int rc = Forward(next, fd, cmd, args);
  va_end(args);
  return rc;
}
