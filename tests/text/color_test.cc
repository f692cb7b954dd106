/*
 * Table-driven checks of the two steps behind coloured output: a setting's text is parsed to a
 * ColorWhen, and that value, a terminal flag and the no-colour text then decide yes or no.
 */
#include "text/color.h"

#include <gtest/gtest.h>

namespace hfpath {
namespace {

TEST(Color, ParsesTheThreeSettingsOnly) {
  const struct {
    const char* text;
    bool ok;
    ColorWhen when;
  } cases[] = {
      {"auto", true, ColorWhen::kAuto},     {"always", true, ColorWhen::kAlways},
      {"never", true, ColorWhen::kNever},   {"", false, ColorWhen::kAuto},
      {"Always", false, ColorWhen::kAuto},  {"yes", false, ColorWhen::kAuto},
      {"auto ", false, ColorWhen::kAuto},
  };
  // Matching is exact: a capital, a trailing space or an empty text is refused.
  for (const auto& c : cases) {
    ColorWhen when = ColorWhen::kAuto;
    EXPECT_EQ(ParseColorWhen(c.text, &when), c.ok) << c.text;
    // In refused rows kAuto is a filler, so the parsed value is compared after success alone.
    if (c.ok) {
      EXPECT_EQ(when, c.when) << c.text;
    }
  }
}

TEST(Color, AutoColoursATerminalUnlessNoColorIsSetAndNotEmpty) {
  const struct {
    ColorWhen when;
    bool terminal;
    // Null stands for unset; "" is set but empty, and both leave kAuto colouring a terminal. With
    // kAlways even "1" and no terminal give true.
    const char* no_color;
    bool wanted;
  } cases[] = {
      {ColorWhen::kAuto, true, nullptr, true},
      {ColorWhen::kAuto, true, "", true},
      {ColorWhen::kAuto, true, "1", false},
      {ColorWhen::kAuto, false, nullptr, false},
      {ColorWhen::kAlways, false, "1", true},
      {ColorWhen::kNever, true, nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorWanted(c.when, c.terminal, c.no_color), c.wanted)
        << static_cast<int>(c.when) << " " << c.terminal << " "
        << (c.no_color ? c.no_color : "(unset)");
  }
}

}  // namespace
}  // namespace hfpath
