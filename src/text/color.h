// Colours of the command line's pictures (hfpath predict, hfpath map): the
// SGR escape sequences they use, and whether to use them at all.  Nothing
// else of a terminal is touched: no cursor moves, no modes.
#ifndef TEXT_COLOR_H_
#define TEXT_COLOR_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace hfpath {

// Select Graphic Rendition sequences.  Each one is complete; kSgrReset ends
// whatever came before it.
inline constexpr std::string_view kSgrReset = "\x1b[0m";
inline constexpr std::string_view kSgrDim = "\x1b[2m";
inline constexpr std::string_view kSgrReverse = "\x1b[7m";
inline constexpr std::string_view kSgrGreen = "\x1b[32m";
inline constexpr std::string_view kSgrYellow = "\x1b[33m";
inline constexpr std::string_view kSgrRed = "\x1b[31m";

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

// How a picture shows colour in a terminal.
enum class ColorDepth {
  kNone,        // no escape sequence at all
  kPalette256,  // the nearest of the 256-colour palette (SGR 38;5 / 48;5)
  kTrueColor,   // 24-bit (SGR 38;2 / 48;2)
};

// kTrueColor when COLORTERM (`colorterm`, null when unset) is "truecolor" or
// "24bit", else kPalette256.  Whether to colour at all is ColorWanted's.
ColorDepth ColorDepthFromColorterm(const char* colorterm);

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The index 16..255 of the 256-colour palette nearest to `color` (the
// 6 x 6 x 6 cube and the grey ramp; the first 16 differ between terminals
// and are never chosen).
int NearestPalette256(Rgb color);

// The colour of a palette index 16..255 as xterm shows it.
Rgb Palette256Color(int index);

// Appends the SGR sequence that sets the foreground (or background) to
// `color` at `depth` (nothing for ColorDepth::kNone).
void AppendSgrColor(std::string* out, Rgb color, bool background, ColorDepth depth);

}  // namespace hfpath

#endif  // TEXT_COLOR_H_
