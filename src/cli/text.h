// Text pieces shared by the command line's writers: labels made safe for a
// screen or a file, and the text forms of numbers.
#ifndef CLI_TEXT_H_
#define CLI_TEXT_H_

#include <string>
#include <string_view>

#include "text/label.h"

namespace hfpath {

// The characters of a text a message shows at most; more are left out and
// counted.
inline constexpr size_t kMessageTextChars = 80;

// `text` as a message on a terminal shows it.  Every file name, line and
// value a message quotes goes through here.  Control sequences are taken
// out whole and a byte that is not part of valid UTF-8 becomes "?", as in
// CleanLabel (text/label.h), but the other control characters are shown, not dropped, so
// that the user sees what stands in the text: "\0", "\a", "\b", "\t",
// "\n", "\v", "\f", "\r", or "\x7f" and the like.  Of a longer text the
// first kMessageTextChars characters are shown, then "..." and how many
// bytes are left out.
//   Shown("a\x1b[31mb\r")  == "ab\\r"
//   Quoted("FN20\0")       == "'FN20\\0'"
//   Quoted(a 1 MB line)    == "'FN20FN20...' (999920 more bytes)"
std::string Shown(std::string_view text);
std::string Quoted(std::string_view text);

// Room for any text the Append functions below write.
inline constexpr size_t kFloatTextRoom = 64;

// The shortest text that reads back to the same float ("14.2", "-0.1",
// "3"), as std::to_chars gives it.  Written to `out`, which has
// kFloatTextRoom bytes; returns the end.
char* WriteShortestFloat(float x, char* out);
void AppendShortestFloat(float x, std::string* out);

// x rounded to `decimals` places in fixed notation ("14.2", "0.0").
void AppendFixed(float x, int decimals, std::string* out);

// The blanks that right-align `text` in `width` columns, then `text`.
// Columns count UTF-8 characters.
void AppendRightAligned(std::string_view text, size_t width, std::string* out);

}  // namespace hfpath

#endif  // CLI_TEXT_H_
