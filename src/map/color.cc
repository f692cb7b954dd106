/*
 * Decides whether a picture is coloured: a forced setting wins outright, and auto asks the
 * terminal and NO_COLOR.
 */
#include "map/color.h"

#include <unistd.h>

#include <cstdlib>

namespace hfpath {

bool ParseColorWhen(std::string_view text, ColorWhen* when) {
  if (text == "auto") {
    *when = ColorWhen::kAuto;
  } else if (text == "always") {
    *when = ColorWhen::kAlways;
  } else if (text == "never") {
    *when = ColorWhen::kNever;
  } else {
    // An unknown word leaves *when as it was, so a default set by the caller survives.
    return false;
  }
  return true;
}

bool ColorWanted(ColorWhen when, bool output_is_terminal, const char* no_color) {
  switch (when) {
    case ColorWhen::kAlways:
      return true;
    case ColorWhen::kNever:
      return false;
    case ColorWhen::kAuto:
      break;
  }
  // An empty NO_COLOR counts as unset, as the convention has it.
  const bool no_color_set = no_color != nullptr && no_color[0] != '\0';
  return output_is_terminal && !no_color_set;
}

// Descriptor and environment are read here, which leaves ColorWanted a plain function of its
// arguments.
bool ColorWantedFor(ColorWhen when, int fd) {
  return ColorWanted(when, isatty(fd) == 1, std::getenv("NO_COLOR"));
}

}  // namespace hfpath
