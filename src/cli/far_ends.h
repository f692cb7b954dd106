// The far ends of hfpath predict besides --to: a file of places, and the
// fixed points of the classic path menu.
#ifndef CLI_FAR_ENDS_H_
#define CLI_FAR_ENDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "cli/place.h"

namespace hfpath {

// The places of `text`, one PLACE a line, appended to *places.  Blank lines
// and lines whose first non-blank character is "#" are skipped; a CR before
// the line feed and blanks around the PLACE are dropped.  A bad line stops it with *err "NAME:LINE: 'TEXT':
// reason", NAME being `name`.
bool ParsePlacesText(std::string_view text, std::string_view name,
                     std::vector<Place>* places, std::string* err);

// The whole content of the file `path`, or of the descriptor `stdin_fd`
// for "-".  On failure *err is what the system said ("No such file or
// directory").
bool ReadWholeFile(const std::string& path, int stdin_fd, std::string* text,
                   std::string* err);

// The place's own name in a fixed point's label: "E.Coast USA (Wash.D.C.)"
// of "To E.Coast USA (Wash.D.C.) ".
std::string_view FixedPointName(std::string_view label);

// Fixed point `n` (1 to 15) of the path menu: the place's own name as its
// label, the menu's label as its chart label, and its position turned North
// and East positive.
Place FixedPlace(int n);
inline constexpr int kFixedPlaceCount = 15;

}  // namespace hfpath

#endif  // CLI_FAR_ENDS_H_
