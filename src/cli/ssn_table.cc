/*
 * Reads the text of a monthly table into a map from month to figure, looks months up in it and
 * converts a figure between the two scales. The first character that is no blank or newline picks
 * the JSON or the text parser, and both put their rows through the same checks for value and
 * duplicate month. A parser stops at the first bad row with a message that begins with the file
 * name and a line number. The JSON library reports byte positions, or none, so the lines of the
 * JSON form are counted again from the text. The table is filled row by row, so after a failure it
 * can hold the rows before the bad one.
 */
#include "cli/ssn_table.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/text.h"

namespace hfpath {

namespace {

// The ratio of the older sunspot-number scale to the one published since
// July 2015: the new series drops the 0.6 factor of the old one and raises
// the years before 1947 by 18 %, so since 1947 old / new is 0.6 x 1.18.
constexpr float kOldScalePerNewScale = 0.7f;

// '\r' counts as a blank so that lines ending in CR LF parse like others; '\n' is left out because
// callers treat it as the end of a line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int LineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

// The line on which each element of the top-level array of `text` starts.
// REQUIRES: `text` is valid JSON whose value is an array.
std::vector<int> ElementLines(std::string_view text) {
  // One pass tracks the nesting depth and whether a string is open. For "[", "{...}," and "{...}]"
  // on three lines the result is 2, 3.
  std::vector<int> lines;
  int line = 1, depth = 0;
  bool in_string = false, escaped = false, want_element = false;
  for (const char c : text) {
    if (c == '\n') ++line;
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      // Brackets and commas inside a string must not change the depth or start an element.
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // The first character after '[' or a comma at depth 1 starts an element; the test for ']'
    // keeps an empty array from giving a line.
    if (want_element && c != ']') lines.push_back(line);
    want_element = false;
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      ++depth;
      if (depth == 1) want_element = true;
    } else if (c == ']' || c == '}') {
      // Back at depth 1 after a row closes, the next comma separates elements again; commas at
      // greater depth separate a row's own fields and are ignored.
      --depth;
    } else if (c == ',' && depth == 1) {
      want_element = true;
    }
  }
  return lines;
}

// The byte after which the parse of `text` stops, for an error the parse
// throws without its place (a number beyond a double, 1e999): only where
// it stops is looked at.
std::size_t ErrorPosition(std::string_view text) {
  // A handler that builds no document: each event answers true to keep the parse going until
  // parse_error is called, which here notes the place instead of throwing.
  struct Place final : nlohmann::json::json_sax_t {
    std::size_t position = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::json::exception&) override {
      position = at;
      return false;
    }
  } place;
  nlohmann::json::sax_parse(text.begin(), text.end(), &place);
  return place.position;
}

bool ParseMonthTag(std::string_view tag, int* year, int* month) {
  // The length is tested first because tag[4] and the digits below are read without a bounds
  // check.
  if (tag.size() != 7 || tag[4] != '-') return false;
  for (size_t i = 0; i < tag.size(); ++i) {
    if (i != 4 && (tag[i] < '0' || tag[i] > '9')) return false;
  }
  *year = (tag[0] - '0') * 1000 + (tag[1] - '0') * 100 + (tag[2] - '0') * 10 +
          (tag[3] - '0');
  *month = (tag[5] - '0') * 10 + (tag[6] - '0');
  // The outputs are written before this test, so "2025-13" returns false with *month at 13.
  return *month >= 1 && *month <= 12;
}

// Adds one month's figure; false with *reason for a month given twice or a
// figure that is no sunspot number.
bool AddMonth(int year, int month, float ssn, SsnTable* table,
              std::string* reason) {
  // The callers cast from double to float, where a finite 1e39 becomes infinity in an IEEE float,
  // so finiteness is tested after the cast.
  if (!std::isfinite(ssn) || ssn < 0.0f) {
    *reason = "not a sunspot number of 0 or more";
    return false;
  }
  // Counting months in one number keeps them in order without gaps: 2025-12 is 24311 and 2026-01
  // is 24312. emplace leaves an existing entry alone and reports it, which is how a duplicate
  // shows.
  if (!table->by_month.emplace(year * 12 + month - 1, ssn).second) {
    *reason = MonthText(year, month) + " is given twice";
    return false;
  }
  return true;
}

bool ParseJsonTable(const std::string& where, std::string_view text,
                    SsnTable* table, std::string* err) {
  // Numbers as doubles: a figure is then rounded to float once, as the
  // command line rounds --ssn.
  nlohmann::json rows;
  try {
    rows = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts the bytes read, so the last one read is at one less; 0 is kept as it is
    // because the unsigned subtraction would wrap.
    const size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    *err = where + std::to_string(LineAt(text, byte)) + ": not valid JSON";
    return false;
  } catch (const nlohmann::json::out_of_range&) {
    // This exception carries no byte position, so the text is parsed a second time to find where
    // it stops.
    const size_t position = ErrorPosition(text);
    const size_t byte = position == 0 ? 0 : position - 1;
    *err = where + std::to_string(LineAt(text, byte)) + ": a number too large";
    return false;
  }
  // ElementLines below needs an array at the top level.
  if (!rows.is_array()) {
    *err = where + "1: not a JSON array of rows";
    return false;
  }
  // Counted once for the whole text; lines[i] belongs to rows[i].
  const std::vector<int> lines = ElementLines(text);
  for (size_t i = 0; i < rows.size(); ++i) {
    const nlohmann::json& row = rows[i];
    const std::string at =
        where + std::to_string(i < lines.size() ? lines[i] : 1) + ": ";
    if (!row.is_object()) {
      *err = at + "not a row {\"time-tag\": ..., \"predicted_ssn\": ...}";
      return false;
    }
    const auto tag = row.find("time-tag");
    int year = 0, month = 0;
    // The order of the tests matters: the iterator is followed only once it is known to point at a
    // field, and the string is taken only once the type is known.
    if (tag == row.end() || !tag->is_string() ||
        !ParseMonthTag(tag->get_ref<const std::string&>(), &year, &month)) {
      *err = at + "no \"time-tag\" of the form YYYY-MM";
      return false;
    }
    const auto ssn = row.find("predicted_ssn");
    if (ssn == row.end() || !ssn->is_number()) {
      *err = at + "no number \"predicted_ssn\"";
      return false;
    }
    std::string reason;
    if (!AddMonth(year, month, static_cast<float>(ssn->get<double>()), table,
                  &reason)) {
      *err = at + "predicted_ssn: " + reason;
      return false;
    }
  }
  return true;
}

// The blank-separated fields of `line`.
std::vector<std::string_view> Fields(std::string_view line) {
  // The fields are views into `line`, so they last no longer than the text it points to.
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Blanks at the end of the line leave nothing between start and i, so no field is ever empty.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// The whole field must be a number: "12x" stops before the x and fails. from_chars also reads
// "inf" and "nan", which the last test refuses.
bool ParseNumberField(std::string_view text, double* value) {
  const std::from_chars_result r =
      std::from_chars(text.data(), text.data() + text.size(), *value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() &&
         std::isfinite(*value);
}

bool ParseTextTable(const std::string& where, std::string_view text,
                    SsnTable* table, std::string* err) {
  int line_number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline takes the rest of the text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before comments and blank lines are skipped, so messages give the line of the file
    // itself.
    ++line_number;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty() || fields[0].front() == '#' || fields[0].front() == '*') {
      continue;
    }
    const std::string at = where + std::to_string(line_number) + ": ";
    double numbers[5];
    // With a wrong number of fields the loop does not run, so fields[i] stays in bounds; numbers
    // is read further down only when all five were parsed.
    bool ok = fields.size() == 5;
    for (size_t i = 0; ok && i < 5; ++i) {
      ok = ParseNumberField(fields[i], &numbers[i]);
    }
    if (!ok) {
      *err = at + "not a row of five numbers 'year month decimal-date "
                  "forecast error'";
      return false;
    }
    const double year = numbers[0], month = numbers[1];
    // Tested as doubles before the casts to int: "2025.0" passes and "2025.5" does not, and the
    // year fits the four digits of MonthText.
    if (year != std::floor(year) || year < 0 || year > 9999 ||
        month != std::floor(month) || month < 1 || month > 12) {
      *err = at + "not a year and a month 1 to 12";
      return false;
    }
    std::string reason;
    // The forecast is the fourth field; the decimal date and the error must be numbers but are not
    // used.
    if (!AddMonth(static_cast<int>(year), static_cast<int>(month),
                  static_cast<float>(numbers[3]), table, &reason)) {
      *err = at + "forecast: " + reason;
      return false;
    }
  }
  return true;
}

}  // namespace

// Rows are added to what *table already holds, so a month present before the call counts as given
// twice.
bool ParseSsnTable(std::string_view name, std::string_view text,
                   SsnTable* table, std::string* err) {
  const std::string where = Shown(name) + ":";
  // A UTF-8 byte-order mark, as some editors save, is skipped, as the
  // far-end and station files skip it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  size_t first = 0;
  // This only looks ahead to pick the form; the text keeps its leading lines so that line numbers
  // stay right.
  while (first < text.size() && (IsBlank(text[first]) || text[first] == '\n')) {
    ++first;
  }
  const bool json = first < text.size() && text[first] == '[';
  if (!(json ? ParseJsonTable(where, text, table, err)
             : ParseTextTable(where, text, table, err))) {
    return false;
  }
  // "[]" or a text of comments alone parses without error and is turned away here, with the last
  // line as its place.
  if (table->by_month.empty()) {
    *err = where + std::to_string(LineAt(text, text.size())) +
           ": no month in the table";
    return false;
  }
  return true;
}

// The key must be formed as in AddMonth, and the month must be 1 to 12: month 13 of 2025 would
// find January 2026. *ssn is left alone when nothing is found.
bool FindMonth(const SsnTable& table, int year, int month, float* ssn) {
  const auto row = table.by_month.find(year * 12 + month - 1);
  if (row == table.by_month.end()) return false;
  *ssn = row->second;
  return true;
}

std::string MonthText(int year, int month) {
  char text[16];
  // The limits keep each position a single digit, so the text has seven characters for any input;
  // year 12345 shows as 9999.
  const int y = year < 0 ? 0 : year > 9999 ? 9999 : year;
  const int m = month < 0 ? 0 : month > 99 ? 99 : month;
  text[0] = static_cast<char>('0' + y / 1000);
  text[1] = static_cast<char>('0' + y / 100 % 10);
  text[2] = static_cast<char>('0' + y / 10 % 10);
  text[3] = static_cast<char>('0' + y % 10);
  text[4] = '-';
  text[5] = static_cast<char>('0' + m / 10);
  text[6] = static_cast<char>('0' + m % 10);
  // The buffer has no terminating zero, so the length is given.
  return std::string(text, 7);
}

// For example 98.76 times 0.7 is 69.132, which gives 69.13.
float OldScaleSunspotNumber(float new_scale_ssn) {
  // Rounded to two decimals, as the dialogue rounds a flux's sunspot number,
  // so the figure reads as it was computed.
  return std::round(new_scale_ssn * kOldScalePerNewScale * 100.0f) / 100.0f;
}

}  // namespace hfpath
