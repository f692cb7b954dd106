// The far ends of hfpath predict besides --to: a file of places, and the
// fixed points of the classic path menu.
#ifndef CLI_FAR_ENDS_H_
#define CLI_FAR_ENDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "cli/place.h"
#include "input/fixed_targets.h"

namespace hfpath {

// The places of `text`, one PLACE a line, appended to *places.  A UTF-8
// byte-order mark at the start is skipped, as are blank lines and lines
// whose first non-blank character is "#"; a CR before the line feed and
// blanks around the PLACE are dropped.  A bad line stops it with *err
// "NAME:LINE: 'TEXT': reason", NAME being `name` (both as Shown and Quoted
// in cli/text.h give them).
bool ParsePlacesText(std::string_view text, std::string_view name,
                     std::vector<Place>* places, std::string* err);

// Takes a UTF-8 byte-order mark off the start of *text, where there is one.
void SkipByteOrderMark(std::string_view* text);

// The most a file of lines (--to-file, --station) may hold: a line of
// kMaxLineBytes bytes before its line feed, kMaxFileBytes bytes in all.
// Enough for a million far ends; a file beyond them (/dev/zero) is refused
// before it fills the memory.
inline constexpr size_t kMaxLineBytes = 4096;
inline constexpr size_t kMaxFileBytes = size_t{16} << 20;  // 16 MiB

// How ReadWholeFile opens a file.
enum class FileKind {
  kAny,      // whatever the user names: a FIFO, a device, a terminal
  kRegular,  // a regular file only (the default station file): opened
             // without blocking, so that a FIFO cannot hold the run
};

// The whole content of the file `path`, or of the descriptor `stdin_fd`
// for "-", within kMaxLineBytes and kMaxFileBytes.  On failure *err is what
// went wrong: what the system said ("No such file or directory"), "line 3
// is longer than 4096 bytes", "more than 16 MiB", or for kRegular "not a
// regular file (a FIFO)".
// `max_line_bytes` may be raised for a format whose lines are not short
// (a JSON table on one line).
bool ReadWholeFile(const std::string& path, int stdin_fd, std::string* text,
                   std::string* err, FileKind kind = FileKind::kAny,
                   size_t max_line_bytes = kMaxLineBytes);

// The place's own name in a fixed point's label: "E.Coast USA (Wash.D.C.)"
// of "To E.Coast USA (Wash.D.C.) ".
std::string_view FixedPointName(std::string_view label);

// Fixed point `n` (1 to 15) of the path menu: the place's own name as its
// label, the menu's label as its chart label, and its position turned North
// and East positive.
Place FixedPlace(int n);
inline constexpr int kFixedPlaceCount = static_cast<int>(FixedTargetTable.size());

}  // namespace hfpath

#endif  // CLI_FAR_ENDS_H_
