#include "platform/system/sysop_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lt::platform {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

bool StandardErrorReachesSysop(int caller_fd) {
  struct stat err {};
  if (::fstat(2, &err) != 0) return false;
  struct stat null {};
  if (S_ISCHR(err.st_mode) && ::stat("/dev/null", &null) == 0 && SameFile(err, null)) return false;
  struct stat caller {};
  if (caller_fd >= 0 && ::fstat(caller_fd, &caller) == 0 && SameFile(err, caller)) return false;
  return true;
}

void ReportToSysop(std::string_view tag, std::string_view text, int caller_fd) {
  if (StandardErrorReachesSysop(caller_fd)) {
    std::string plain;
    for (char c : text) {
      if (c != '\r') plain.push_back(c);
    }
    if (!plain.empty() && plain.back() != '\n') plain.push_back('\n');
    WriteAll(2, plain);
    return;
  }
  const std::string ident(tag);
  ::openlog(ident.c_str(), LOG_PID, LOG_USER);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) ::syslog(LOG_ERR, "%s", line.c_str());
    at = end + 1;
  }
  ::closelog();
}

}  // namespace lt::platform
