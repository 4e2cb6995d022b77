// Words for the sysop that the error file could not take: standard error
// when it reaches the sysop, never when it is /dev/null, closed or the
// caller's line.

#include "platform/system/sysop_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace lt::platform {
namespace {

// Runs `check` with standard error on `fd` (-1: closed), then puts it back.
template <typename F>
void WithStandardError(int fd, F check) {
  const int saved = dup(2);
  if (fd >= 0) {
    dup2(fd, 2);
  } else {
    close(2);
  }
  check();
  dup2(saved, 2);
  close(saved);
}

TEST(SysopReport, StandardErrorOnlyWhereTheSysopReadsIt) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  const int null_fd = open("/dev/null", O_WRONLY);
  ASSERT_GE(null_fd, 0);

  WithStandardError(pipe_fds[1], [&] {
    EXPECT_TRUE(StandardErrorReachesSysop(-1));
    EXPECT_TRUE(StandardErrorReachesSysop(sv[0]));
    ReportToSysop("LETRTIDE", "Lettertide ERROR 70\r\nNode 1: the words\r\n", sv[0]);
  });
  char buf[128] = {};
  const ssize_t n = read(pipe_fds[0], buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0),
            "Lettertide ERROR 70\nNode 1: the words\n");

  WithStandardError(null_fd, [&] { EXPECT_FALSE(StandardErrorReachesSysop(-1)); });
  WithStandardError(-1, [&] { EXPECT_FALSE(StandardErrorReachesSysop(-1)); });
  WithStandardError(sv[0], [&] {
    EXPECT_FALSE(StandardErrorReachesSysop(sv[0]));
    // The system log takes it instead; nothing reaches the caller.
    ReportToSysop("LETRTIDE", "Lettertide ERROR 70\r\n", sv[0]);
  });
  char probe;
  EXPECT_EQ(recv(sv[1], &probe, 1, MSG_DONTWAIT), -1);

  for (const int fd : {pipe_fds[0], pipe_fds[1], sv[0], sv[1], null_fd}) close(fd);
}

}  // namespace
}  // namespace lt::platform
