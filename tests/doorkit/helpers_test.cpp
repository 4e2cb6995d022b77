// Text helpers and calendar day helpers, with the date from the fake clock.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

// Leading spaces are dropped, then commas are set from the right after every three characters,
// whatever they are. A minus sign counts as one: "-12345" is six characters and splits as "-12"
// and "345", while "-123" is four and splits as "-" and "123".
TEST(TextHelpers, DollarGroupsEveryCharacterInThrees) {
  const std::pair<std::string, std::string> cases[] = {
      {"1234567", "1,234,567"}, {" 123456", "123,456"}, {"999", "999"},   {"1000", "1,000"},
      {"-12345", "-12,345"},    {"-123", "-,123"},      {"", ""},         {"   ", ""},
      {" 12", "12"},            {"123456789012", "123,456,789,012"},
  };
  test::TestDoor t;
  for (const auto& [in, out] : cases) EXPECT_EQ(t.door.Dollar(in), out) << "'" << in << "'";
  EXPECT_EQ(t.door.LastProcedure, "Dollar$");
}

TEST(TextHelpers, MonthName) {
  test::TestDoor t;
  t.clock.SetDate("02-14-2024");
  // Zero asks for the clock's month, which is also written back through the reference. Numbers
  // outside 1 to 12 give an empty name.
  int m = 0;
  EXPECT_EQ(t.door.MonthName(m), "February");
  EXPECT_EQ(m, 2);
  m = 12;
  EXPECT_EQ(t.door.MonthName(m), "December");
  m = 13;
  EXPECT_EQ(t.door.MonthName(m), "");
  m = -1;
  EXPECT_EQ(t.door.MonthName(m), "");
  EXPECT_EQ(t.door.LastProcedure, "MonthName$");
}

TEST(DayHelpers, DaysInMonth) {
  // The century years test the full leap rule: 2000 divides by 400 and has 29 days, 2100 does not
  // and has 28. A month of 13 gives 0.
  const std::pair<const char*, int> cases[] = {
      {"02-01-2000", 29}, {"02-10-2024", 29}, {"02-10-2100", 28}, {"02-10-2023", 28},
      {"01-31-2023", 31}, {"04-30-2023", 30}, {"12-01-2023", 31}, {"13-01-2023", 0},
  };
  for (const auto& [date, days] : cases) {
    test::TestDoor t;
    t.clock.SetDate(date);
    EXPECT_EQ(t.door.DaysInMonth(), days) << date;
    EXPECT_EQ(t.door.LastProcedure, "DaysInMonth%");
  }
}

TEST(DayHelpers, DaySymbol) {
  // 11, 12 and 13 take "th" although 21, 22 and 23 follow their last digit. Days outside the month
  // give an empty text.
  const std::pair<int, const char*> cases[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
      {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"},
      {32, ""},     {-3, ""},
  };
  test::TestDoor t;
  for (const auto& [day, text] : cases) {
    // DaySymbol takes its argument by reference, so it needs a variable. Only a zero is replaced,
    // by today's day; other values must come back unchanged.
    int d = day;
    EXPECT_EQ(t.door.DaySymbol(d), text) << day;
    EXPECT_EQ(d, day);
  }
  t.clock.SetDate("03-02-2026");
  int d = 0;
  EXPECT_EQ(t.door.DaySymbol(d), "2nd");
  EXPECT_EQ(d, 2);
  EXPECT_EQ(t.door.LastProcedure, "DaySymbol%");
}

TEST(DayHelpers, DayYest) {
  // On the first of a month the answer is the length of the month before, so January 1 gives
  // December's 31 and March 1 depends on the leap year.
  const std::pair<const char*, int> cases[] = {
      {"01-01-2024", 31}, {"03-01-2024", 29}, {"03-01-2023", 28}, {"05-01-2023", 30},
      {"03-15-2026", 14}, {"12-01-2023", 30},
  };
  for (const auto& [date, yesterday] : cases) {
    test::TestDoor t;
    t.clock.SetDate(date);
    EXPECT_EQ(t.door.DayYest(), yesterday) << date;
  }
}

TEST(DayHelpers, DayNumberCountsFromTheEndOf1990) {
  // March 1, 1992 is 366 for January 1, plus 31 for January and 29 for the leap February, which
  // makes 426.
  const std::pair<const char*, int> cases[] = {
      {"01-01-1991", 1},   {"12-31-1991", 365}, {"01-01-1992", 366},
      {"03-01-1992", 426}, {"03-01-1990", 60},  // before 1991: the day of the year
  };
  for (const auto& [date, n] : cases) {
    test::TestDoor t;
    t.clock.SetDate(date);
    EXPECT_EQ(t.door.DayNumber(), n) << date;
    EXPECT_EQ(t.door.LastProcedure, "DayNumber%");
  }
  // One more every day, across year ends and leap days.
  test::TestDoor t;
  t.clock.SetDate("01-01-1991");
  t.clock.Set(0);
  int previous = t.door.DayNumber();
  // 1474 days run from January 1991 into January 1995, over four year ends and February 29, 1992.
  // The ASSERT stops at the first wrong date, as later ones would only repeat the failure.
  for (int day = 0; day < 4 * 366 + 10; ++day) {
    t.clock.Advance(86400);
    const int n = t.door.DayNumber();
    ASSERT_EQ(n, previous + 1) << t.clock.Date();
    previous = n;
  }
}

}  // namespace
}  // namespace lt::doorkit
