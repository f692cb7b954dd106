// Labels and answers made safe for a screen or a file: the rule the
// dialogue applies to a typed character, the same rule for a whole label
// of the command line, and the texts a message quotes.
#ifndef TEXT_LABEL_H_
#define TEXT_LABEL_H_

#include <cstddef>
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

// The characters of a text a message shows at most; more are left out and
// counted.
inline constexpr size_t kMessageTextChars = 80;

// `text` as a message on a terminal shows it.  Every file name, line and
// value a message quotes goes through here.  Control sequences are taken
// out whole and a byte that is not part of valid UTF-8 becomes "?", as in
// CleanLabel, but the other control characters are shown, not dropped, so
// that the user sees what stands in the text: "\0", "\a", "\b", "\t",
// "\n", "\v", "\f", "\r", or "\x7f" and the like.  Of a longer text the
// first kMessageTextChars characters are shown, then "..." and how many
// bytes are left out.
//   Shown("a\x1b[31mb\r")  == "ab\\r"
//   Quoted("FN20\0")       == "'FN20\\0'"
//   Quoted(a 1 MB line)    == "'FN20FN20...' (999920 more bytes)"
std::string Shown(std::string_view text);
std::string Quoted(std::string_view text);

}  // namespace hfpath

#endif  // TEXT_LABEL_H_
