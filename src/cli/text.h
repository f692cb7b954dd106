// Text pieces shared by the command line's writers: the text forms of
// numbers; labels and quoted texts made safe come from text/label.h.
#ifndef CLI_TEXT_H_
#define CLI_TEXT_H_

#include <string>
#include <string_view>

#include "text/label.h"

namespace hfpath {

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
