// Splitting an answer line into the items a question expects.  Pure: the
// console's re-entry rule ("?Redo from start", "Overflow") acts on the
// verdicts.
#ifndef CONSOLE_ANSWER_H_
#define CONSOLE_ANSWER_H_

#include <string>
#include <string_view>
#include <vector>

namespace hfpath {

enum class AnswerVerdict {
  kOk,
  kRedo,      // not the expected items: "?Redo from start"
  kOverflow,  // a number of magnitude 2^127 or more: "Overflow", then redo
};

// One text item (UTF-8).  Blanks before it are skipped.  A text starting
// with a double quote runs to the next double quote or the end of the line,
// commas included, and only blanks may follow the closing quote.  Otherwise
// it runs to the end of the line with trailing blanks removed; a comma in
// it is refused.  Returns false (text untouched) when the line is refused.
bool ParseTextAnswer(std::string_view line, std::string* text);

// Exactly `count` numbers separated by commas, blanks allowed around and
// inside each; an empty item is 0.  On kOk, `values` holds `count` numbers;
// otherwise it is left empty.
// REQUIRES: count >= 1.
AnswerVerdict ParseNumberAnswers(std::string_view line, int count,
                                 std::vector<float>* values);

}  // namespace hfpath

#endif  // CONSOLE_ANSWER_H_
