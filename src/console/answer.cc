/*
 * Turns one raw answer line into a text or a list of numbers, or refuses it. Both parsers walk the
 * line with an index and keep no state between calls, and a refused line hands no partial items to
 * the caller. The syntax of a number is left to ScanNumber; the commas and the end of the line are
 * judged here.
 */
#include "console/answer.h"

#include <utility>

#include "console/number_text.h"

namespace hfpath {
namespace {

bool IsTextBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseTextAnswer(std::string_view line, std::string* text) {
  size_t i = 0;
  while (i < line.size() && IsTextBlank(line[i])) ++i;
  if (i < line.size() && line[i] == '"') {
    const size_t open = i + 1;
    const size_t close = line.find('"', open);
    if (close == std::string_view::npos) {
      *text = std::string(line.substr(open));
      return true;
    }
    // `"a,b"` gives the text a,b, while `"a,b" x` is refused for the x.
    for (size_t k = close + 1; k < line.size(); ++k) {
      if (!IsTextBlank(line[k])) return false;
    }
    *text = std::string(line.substr(open, close - open));
    return true;
  }
  std::string_view item = line.substr(i);
  if (item.find(',') != std::string_view::npos) return false;
  while (!item.empty() && IsTextBlank(item.back())) item.remove_suffix(1);
  *text = std::string(item);
  return true;
}

AnswerVerdict ParseNumberAnswers(std::string_view line, int count,
                                 std::vector<float>* values) {
  values->clear();
  // Gathered apart from `values`, so that a failure at a later item leaves the caller's list
  // empty.
  std::vector<float> found;
  found.reserve(static_cast<size_t>(count));
  size_t pos = 0;
  for (int item = 0; item < count; ++item) {
    // ScanNumber takes blanks before, inside and after the number.
    const NumberScan scan = ScanNumber(line.substr(pos));
    if (scan.overflow) return AnswerVerdict::kOverflow;
    pos += scan.length;
    found.push_back(scan.value);
    const bool last = item + 1 == count;
    if (last) {
      // For "1,2,3" and a count of 2, pos stops at 3 of 5: an item too many.
      if (pos != line.size()) return AnswerVerdict::kRedo;
    } else {
      if (pos >= line.size() || line[pos] != ',') return AnswerVerdict::kRedo;
      ++pos;
    }
  }
  *values = std::move(found);
  return AnswerVerdict::kOk;
}

}  // namespace hfpath
