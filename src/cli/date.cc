/*
 * Checks and converts calendar dates for the command line. ParseDate takes the text apart by its
 * fixed positions, then tests the month and after it the day against DaysInMonth, which relies on
 * IsLeapYear for February. UtcAt and DateText turn an instant into a date and a date into text.
 */
#include "cli/date.h"

#include <time.h>

#include <array>
#include <cstdio>
#include <string>

#include "cli/number.h"

namespace hfpath {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

bool IsLeapYear(int year) {
  // So 2024 and 2000 are leap years, while 1900 is not.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30,
                                                31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[static_cast<size_t>(month - 1)];
}

UtcNow UtcAt(std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  UtcNow out;
  // struct tm counts years from 1900 and months from 0: March 2024 is held as 124 and 2.
  out.date.year = utc.tm_year + 1900;
  out.date.month = utc.tm_mon + 1;
  out.date.day = utc.tm_mday;
  out.hour = utc.tm_hour;
  return out;
}

bool ParseDate(std::string_view text, int current_year, Date* date,
               std::string* err) {
  Date d;
  bool ok = false;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    ok = ParseWholeNumber(text.substr(0, 4), 9999, &d.year) &&
         ParseWholeNumber(text.substr(5, 2), 99, &d.month) &&
         ParseWholeNumber(text.substr(8, 2), 99, &d.day);
  } else if (text.size() == 5 && text[2] == '-') {
    d.year = current_year;
    ok = ParseWholeNumber(text.substr(0, 2), 99, &d.month) &&
         ParseWholeNumber(text.substr(3, 2), 99, &d.day);
  }
  if (!ok) {
    *err = "not a date (YYYY-MM-DD or MM-DD)";
    return false;
  }
  // The month is settled before DaysInMonth uses it as an array index; month 0 or 13 would read
  // outside the table.
  if (d.month < 1 || d.month > 12) {
    *err = "no month " + std::to_string(d.month);
    return false;
  }
  const int days = DaysInMonth(d.year, d.month);
  if (d.day < 1 || d.day > days) {
    *err = std::string(kMonthNames[static_cast<size_t>(d.month - 1)]) + " " +
           std::to_string(d.year) + " has no day " + std::to_string(d.day);
    return false;
  }
  *date = d;
  return true;
}

std::string DateText(const Date& date) {
  // Room for three ints of 11 characters, two dashes and the NUL, 36 in all.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month,
                date.day);
  return text;
}

}  // namespace hfpath
