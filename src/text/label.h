// Labels and answers made safe for a screen or a file: the rule the
// dialogue applies to a typed character, and the same rule for a whole
// label of the command line.
#ifndef TEXT_LABEL_H_
#define TEXT_LABEL_H_

#include <string>
#include <string_view>

namespace hfpath {

// What an answer keeps of a typed or piped character: 0 (dropped) for a
// control character (U+0000-U+001F, U+007F-U+009F), a blank for a Tab,
// the character itself otherwise.
char32_t AnswerChar(char32_t c);

// `text` under the rule the dialogue applies to typed answers: a byte that
// is not part of valid UTF-8 becomes "?", control sequences are taken out
// whole (text/escape_filter.h), other control characters (U+0000 to
// U+001F, U+007F to U+009F) are dropped, and a Tab becomes a blank.
std::string CleanLabel(std::string_view text);

}  // namespace hfpath

#endif  // TEXT_LABEL_H_
