// DATE arguments of the command line and today's date in UTC.
#ifndef CLI_DATE_H_
#define CLI_DATE_H_

#include <ctime>
#include <string>
#include <string_view>

namespace hfpath {

struct Date {
  int year = 0;   // Gregorian, 0 to 9999
  int month = 0;  // 1..12
  int day = 0;    // 1..DaysInMonth(year, month)

  friend bool operator==(const Date&, const Date&) = default;
};

bool IsLeapYear(int year);
// REQUIRES: 1 <= month <= 12.
int DaysInMonth(int year, int month);

// The UTC date and hour of the instant `now`.
struct UtcNow {
  Date date;
  int hour = 0;  // 0..23
};
UtcNow UtcAt(std::time_t now);

// "YYYY-MM-DD", or "MM-DD" in `current_year`, with exactly those digits.
// The day must exist in that month of that year: February 29 only in a leap
// year.  On failure *err says why.
bool ParseDate(std::string_view text, int current_year, Date* date,
               std::string* err);

// "YYYY-MM-DD".
std::string DateText(const Date& date);

}  // namespace hfpath

#endif  // CLI_DATE_H_
