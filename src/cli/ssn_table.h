// A table of predicted smoothed sunspot numbers by month (--ssn-table), in
// either of the two forms the forecasting centres publish:
//   - a JSON array of rows with "time-tag" ("YYYY-MM") and "predicted_ssn"
//     (number), as NOAA SWPC's predicted-solar-cycle.json has them; the
//     rows' other fields are not read;
//   - SILSO's monthly prediction text: one row per month of five numbers
//     "year month decimal-date forecast error", separated by blanks; blank
//     lines and lines starting with '#' or '*' are skipped.
// Both publish the sunspot number on the scale SILSO has kept since July
// 2015 (version 2).  The models were made with the older scale, which is
// about 0.7 times the new one (the ratio of the two series since 1947), so a
// figure of the table enters them converted (OldScaleSunspotNumber).
#ifndef CLI_SSN_TABLE_H_
#define CLI_SSN_TABLE_H_

#include <map>
#include <string>
#include <string_view>

namespace hfpath {

struct SsnTable {
  // The table's figure of each month, as written, by year * 12 + month - 1.
  std::map<int, float> by_month;
};

// The month's figure of a table, when a table gave the solar level.
struct SsnFromTable {
  std::string file;            // the table, as given
  std::string month;           // "YYYY-MM"
  float table_ssn = 0.0f;      // as the table writes it (the new scale)
  float old_scale_ssn = 0.0f;  // what the model runs with
};

// Reads `text`, whose form is told by its first character that is not a
// blank: '[' JSON, anything else the text form.  `name` is the file as
// messages show it.  A row that is not of its form (a missing or bad field,
// a month given twice, a figure below 0) returns false with *err
// "NAME:LINE: what is wrong"; so does a table without rows.
bool ParseSsnTable(std::string_view name, std::string_view text,
                   SsnTable* table, std::string* err);

// The figure of the table for the month, as written; false outside the
// table.
bool FindMonth(const SsnTable& table, int year, int month, float* ssn);

// "YYYY-MM".
std::string MonthText(int year, int month);

// The figure of the older scale for a figure of the new one.
float OldScaleSunspotNumber(float new_scale_ssn);

}  // namespace hfpath

#endif  // CLI_SSN_TABLE_H_
