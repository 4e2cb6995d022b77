#include "platform/system/clock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/faketime.h"

namespace lt::platform {
namespace {

std::string LocalDate(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return text;
}

long LocalSeconds(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec;
}

// The wall clock's whole seconds as the clock under test reads them. time()
// may not do: it can read a coarse clock that lags clock_gettime's by a tick,
// so just after a second boundary it still gives the second before.
std::time_t RealtimeSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

TEST(SystemClockTest, AgreesWithLocalTime) {
  SystemClock clock;
  const std::time_t before = RealtimeSeconds();
  const double seconds = clock.Seconds();
  const std::string date = clock.Date();
  const std::time_t after = RealtimeSeconds();
  if (LocalDate(before) != LocalDate(after)) GTEST_SKIP() << "ran across midnight";

  EXPECT_EQ(date, LocalDate(before));
  EXPECT_GE(seconds, static_cast<double>(LocalSeconds(before)));
  EXPECT_LT(seconds, static_cast<double>(LocalSeconds(after) + 1));
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 86400.0);
}

TEST(SystemClockTest, FollowsAShiftedWallClock) {
  const std::string library = test::FaketimeLibrary();
  if (library.empty()) GTEST_SKIP() << "faketime not installed";
  char out[] = "/tmp/lt-faketime-probe-XXXXXX";
  const int fd = ::mkstemp(out);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The probe (faketime_probe_child.cpp) prints what the clock reads.
  const std::string cmd = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + library +
                          "' FAKETIME='@2026-03-31 23:59:30' '" LT_TEST_CHILDREN_DIR
                          "/faketime_probe_child' >'" + std::string(out) + "' 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(out);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << report;
  std::istringstream fields(report);
  std::string date;
  double seconds = -1;
  fields >> date >> seconds;
  EXPECT_EQ(date, "03-31-2026") << report;
  EXPECT_GE(seconds, 23 * 3600 + 59 * 60 + 30.0) << report;
  EXPECT_LT(seconds, 86400.0) << report;
  EXPECT_NE(seconds, static_cast<double>(static_cast<long>(seconds))) << report;  // carries a fraction
}

TEST(TimeFormatTest, TruncatesToTheSecondAndWrapsTheDay) {
  struct Case {
    double seconds;
    const char* hh_mm;
    const char* hh_mm_ss;
  } cases[] = {
      {3725.9, "01:02", "01:02:05"},   {0.0, "00:00", "00:00:00"},
      {59.999, "00:00", "00:00:59"},   {43200.0, "12:00", "12:00:00"},
      {86399.99, "23:59", "23:59:59"}, {86400.0 + 61, "00:01", "00:01:01"},
      {-1.0, "23:59", "23:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeHhMm(c.seconds), c.hh_mm) << c.seconds;
    EXPECT_EQ(TimeHhMmSs(c.seconds), c.hh_mm_ss) << c.seconds;
  }
}

}  // namespace
}  // namespace lt::platform
