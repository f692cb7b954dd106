// Colours of the command line's pictures (hfpath predict, hfpath map): the
// SGR escape sequences they use, and whether to use them at all.  Nothing
// else of a terminal is touched: no cursor moves, no modes.
#ifndef MAP_COLOR_H_
#define MAP_COLOR_H_

#include <string_view>

namespace hfpath {

// Select Graphic Rendition sequences.  Each one is complete; kSgrReset ends
// whatever came before it.
inline constexpr std::string_view kSgrReset = "\x1b[0m";
inline constexpr std::string_view kSgrDim = "\x1b[2m";
inline constexpr std::string_view kSgrReverse = "\x1b[7m";
inline constexpr std::string_view kSgrGreen = "\x1b[32m";
inline constexpr std::string_view kSgrYellow = "\x1b[33m";

// The --color setting.
enum class ColorWhen {
  kAuto,    // colour when standard output is a terminal and NO_COLOR is unset or empty
  kAlways,  // colour whatever NO_COLOR says
  kNever,
};

// "auto", "always" or "never"; false for anything else.
bool ParseColorWhen(std::string_view text, ColorWhen* when);

// The decision itself, given what auto looks at: whether the output is a
// terminal and the value of NO_COLOR (null when unset).
bool ColorWanted(ColorWhen when, bool output_is_terminal, const char* no_color);

// ColorWanted for the file descriptor `fd` and this process's NO_COLOR.
bool ColorWantedFor(ColorWhen when, int fd);

}  // namespace hfpath

#endif  // MAP_COLOR_H_
