/*
 * Whether to colour and how to colour are separate decisions: ParseColorWhen feeds ColorWanted,
 * while ColorDepthFromColorterm picks the form AppendSgrColor writes. At palette depth the colour
 * goes through NearestPalette256, which compares it with what Palette256Color computes.
 * Environment values arrive as arguments and no state is kept.
 */
#include "text/color.h"

#include <cstring>

namespace hfpath {

bool ParseColorWhen(std::string_view text, ColorWhen* when) {
  if (text == "auto") {
    *when = ColorWhen::kAuto;
  } else if (text == "always") {
    *when = ColorWhen::kAlways;
  } else if (text == "never") {
    *when = ColorWhen::kNever;
  } else {
    // *when keeps its earlier value here.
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

namespace {

// The six levels of each axis of the palette's colour cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// The squared distance orders colours as the true one would, so no root is needed; its largest
// value, 3 * 255 * 255 = 195075, fits an int.
int Distance2(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

void AppendNumber(std::string* out, int value) { *out += std::to_string(value); }

}  // namespace

Rgb Palette256Color(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  // Base-6 digits, red highest: index 208 gives 192, digits 5, 2, 0, hence (255, 135, 0). The
  // index must be at least 16, or the remainders turn negative.
  const int cube = index - 16;
  return {static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
          static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
          static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
}

ColorDepth ColorDepthFromColorterm(const char* colorterm) {
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColorDepth::kTrueColor;
  }
  return ColorDepth::kPalette256;
}

int NearestPalette256(Rgb color) {
  int best = 16;
  int best_distance = Distance2(color, Palette256Color(16));
  for (int index = 17; index < 256; ++index) {
    const int distance = Distance2(color, Palette256Color(index));
    // Strictly less, so the lower index wins a tie: (4, 4, 4) is equally far from 16 (black) and
    // 232 (8, 8, 8), and gives 16.
    if (distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

void AppendSgrColor(std::string* out, Rgb color, bool background, ColorDepth depth) {
  if (depth == ColorDepth::kNone) return;
  *out += background ? "\x1b[48;" : "\x1b[38;";
  if (depth == ColorDepth::kTrueColor) {
    *out += "2;";
    AppendNumber(out, color.r);
    *out += ';';
    AppendNumber(out, color.g);
    *out += ';';
    AppendNumber(out, color.b);
  } else {
    *out += "5;";
    // (255, 135, 0) in the foreground becomes ESC [38;5;208m.
    AppendNumber(out, NearestPalette256(color));
  }
  *out += 'm';
}

}  // namespace hfpath
