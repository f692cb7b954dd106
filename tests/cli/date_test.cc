/*
 * Checks ParseDate on texts it accepts and on texts it refuses, then UtcAt and DateText on fixed
 * instants and dates. ParseDate takes the current year as an argument and UtcAt takes the time, so
 * no result here depends on the day the tests run.
 */
#include "cli/date.h"

#include <string>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

TEST(Date, ReadsFullDatesAndMonthDayInTheCurrentYear) {
  const struct {
    const char* text;
    int current_year;
    Date date;
  } cases[] = {
      {"2026-06-21", 2026, {2026, 6, 21}},
      {"1999-12-31", 2026, {1999, 12, 31}},
      {"06-21", 2026, {2026, 6, 21}},
      {"2024-02-29", 2026, {2024, 2, 29}},
      {"2000-02-29", 2026, {2000, 2, 29}},  // divisible by 400
      {"02-29", 2028, {2028, 2, 29}},
      {"01-01", 2025, {2025, 1, 1}},
  };
  for (const auto& c : cases) {
    Date date;
    std::string err;
    // Stops at a refusal, because the date would then not be worth comparing.
    ASSERT_TRUE(ParseDate(c.text, c.current_year, &date, &err)) << c.text << ": " << err;
    EXPECT_EQ(date, c.date) << c.text;
  }
}

TEST(Date, RefusesDatesSayingWhy) {
  // The reason for a wrong shape. A text with the right shape but an impossible month or day gets
  // a reason naming that number: 2026-13-01 gives "no month 13", while 2026-6-21, with its
  // one-digit month, gives this one.
  const std::string kNot = "not a date (YYYY-MM-DD or MM-DD)";
  const struct {
    const char* text;
    int current_year;
    std::string reason;
  } cases[] = {
      {"2025-02-29", 2026, "February 2025 has no day 29"},
      {"1900-02-29", 2026, "February 1900 has no day 29"},  // century, not leap
      {"02-29", 2026, "February 2026 has no day 29"},
      {"2026-04-31", 2026, "April 2026 has no day 31"},
      {"2026-01-00", 2026, "January 2026 has no day 0"},
      {"2026-12-32", 2026, "December 2026 has no day 32"},
      {"2026-13-01", 2026, "no month 13"},
      {"00-10", 2026, "no month 0"},
      {"2026-6-21", 2026, kNot},
      {"20260621", 2026, kNot},
      {"2026/06/21", 2026, kNot},
      {"2026-06-21T00", 2026, kNot},
      {" 06-21", 2026, kNot},
      {"+6-21", 2026, kNot},
      {"", 2026, kNot},
      {"today", 2026, kNot},
  };
  for (const auto& c : cases) {
    Date date;
    std::string err;
    EXPECT_FALSE(ParseDate(c.text, c.current_year, &date, &err)) << c.text;
    EXPECT_EQ(err, c.reason) << c.text;
  }
}

TEST(Date, UtcDateAndHourOfAnInstant) {
  const struct {
    std::time_t now;
    Date date;
    int hour;
  } cases[] = {
      {0, {1970, 1, 1}, 0},
      {1782050399, {2026, 6, 21}, 13},  // 2026-06-21 13:59:59 UTC
      {1709247600, {2024, 2, 29}, 23},  // 2024-02-29 23:00:00 UTC
  };
  for (const auto& c : cases) {
    // The hour is cut, not rounded: one second before 14:00 still counts as hour 13.
    const UtcNow now = UtcAt(c.now);
    EXPECT_EQ(now.date, c.date) << c.now;
    EXPECT_EQ(now.hour, c.hour) << c.now;
    EXPECT_EQ(DateText(now.date).size(), 10u);
  }
  EXPECT_EQ(DateText({2026, 6, 1}), "2026-06-01");
  // A year under 1000 is padded to four digits, which keeps the text at ten characters.
  EXPECT_EQ(DateText({987, 12, 31}), "0987-12-31");
}

}  // namespace
}  // namespace hfpath
