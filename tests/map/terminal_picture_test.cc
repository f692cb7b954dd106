#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "map/color.h"
#include "map/map_picture.h"
#include "map/synthetic_figures.h"

namespace hfpath {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

// Display cells of a line: SGR sequences take none, every other UTF-8
// character one (the picture uses no wide characters).
int Cells(const std::string& line) {
  const std::string plain = std::regex_replace(line, std::regex("\x1b\\[[0-9;]*m"), "");
  int cells = 0;
  for (const char c : plain) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++cells;
  }
  return cells;
}

const char* DepthName(ColorDepth depth) {
  return depth == ColorDepth::kNone ? "none" : depth == ColorDepth::kPalette256 ? "256" : "24-bit";
}

TEST(TerminalPicture, FitsTheWindowAndEndsInAReset) {
  const int sizes[][2] = {{80, 24}, {120, 40}, {200, 60}, {40, 12}, {20, 8}, {100, 20}, {30, 50}};
  for (const Projection projection : {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    const auto figures = SyntheticFigures(d.grid, d.station);
    for (const auto& size : sizes) {
      for (const ColorDepth depth :
           {ColorDepth::kNone, ColorDepth::kPalette256, ColorDepth::kTrueColor}) {
        const std::string what = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " " +
                                 DepthName(depth) +
                                 (projection == Projection::kWorld ? " world" : " azimuthal");
        const std::string picture = RenderTerminal(d, figures, size[0], size[1], depth);
        ASSERT_FALSE(picture.empty()) << what;
        ASSERT_EQ('\n', picture.back()) << what;
        const auto lines = Lines(picture.substr(0, picture.size() - 1));
        EXPECT_LE(static_cast<int>(lines.size()), size[1] - 1) << what;
        EXPECT_GE(static_cast<int>(lines.size()), std::min(size[1] - 1, 8)) << what;
        for (const auto& line : lines) EXPECT_LE(Cells(line), size[0]) << what << ": " << line;
        if (depth == ColorDepth::kNone) {
          EXPECT_EQ(std::string::npos, picture.find('\x1b')) << what;
        } else {
          EXPECT_EQ("\x1b[0m", lines.back().substr(lines.back().size() - 4)) << what;
        }
      }
    }
  }
}

TEST(TerminalPicture, UsesOnlyTheSequencesOfItsColourDepth) {
  MapDescription d = SyntheticDescription(Projection::kAzimuthal);
  const auto figures = SyntheticFigures(d.grid, d.station);
  const std::regex sgr("\x1b\\[([0-9;]*)m");
  struct Case {
    ColorDepth depth;
    std::regex allowed;
  } cases[] = {
      {ColorDepth::kPalette256, std::regex("0|[34]8;5;(1[6-9]|[2-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])")},
      {ColorDepth::kTrueColor, std::regex("0|[34]8;2;[0-9]{1,3};[0-9]{1,3};[0-9]{1,3}")},
  };
  for (const auto& c : cases) {
    const std::string picture = RenderTerminal(d, figures, 100, 40, c.depth);
    int count = 0;
    for (auto it = std::sregex_iterator(picture.begin(), picture.end(), sgr);
         it != std::sregex_iterator(); ++it, ++count) {
      EXPECT_TRUE(std::regex_match((*it)[1].str(), c.allowed)) << DepthName(c.depth) << ": " << (*it)[1];
    }
    EXPECT_GT(count, 100) << DepthName(c.depth);
  }
}

TEST(TerminalPicture, WithoutColourDrawsOneCharacterACell) {
  MapDescription d = SyntheticDescription(Projection::kAzimuthal);
  d.band = 7;  // 15m: 21.2 MHz is above the MUF within 20 degrees of the station
  d.station = {30.0f, -40.0f};  // mid-Atlantic, no coast next to it
  const auto figures = SyntheticFigures(d.grid, d.station);
  const std::string picture = RenderTerminal(d, figures, 80, 24, ColorDepth::kNone);
  const auto lines = Lines(picture);
  // The map is the left part of the lines under the title; the disc is as
  // wide as two lines are high, centred on the station.
  std::string map_cells;
  int station_count = 0;
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const std::string map_part = lines[row].substr(0, 44);
    for (const char c : map_part) {
      EXPECT_NE(std::string::npos, std::string("GFSA.#~@* ").find(c)) << "'" << c << "' in " << map_part;
      station_count += c == '@';
    }
  }
  EXPECT_EQ(1, station_count);
  // The skip zone right round the station.
  const std::string& middle = lines[1 + 11];
  const std::size_t at = middle.find('@');
  ASSERT_NE(std::string::npos, at) << picture;
  EXPECT_EQ('S', middle[at - 1]) << middle;
  EXPECT_EQ('S', middle[at + 1]) << middle;
  EXPECT_NE(std::string::npos, picture.find("S  skip")) << picture;
  EXPECT_NE(std::string::npos, picture.find("~  terminator")) << picture;
}

TEST(TerminalPicture, NearestPaletteColour) {
  struct Case {
    Rgb color;
    int index;
  } cases[] = {
      {{0, 0, 0}, 16},       {{255, 255, 255}, 231}, {{255, 0, 0}, 196},
      {{95, 135, 175}, 67},  {{128, 128, 128}, 244}, {{8, 8, 8}, 232},
      {{100, 130, 170}, 67}, {{238, 238, 238}, 255},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.index, NearestPalette256(c.color))
        << int{c.color.r} << "," << int{c.color.g} << "," << int{c.color.b};
  }
}

TEST(TerminalPicture, ColourDepthFromColorterm) {
  struct Case {
    const char* colorterm;
    ColorDepth depth;
  } cases[] = {
      {"truecolor", ColorDepth::kTrueColor}, {"24bit", ColorDepth::kTrueColor},
      {nullptr, ColorDepth::kPalette256},    {"", ColorDepth::kPalette256},
      {"yes", ColorDepth::kPalette256},      {"TRUECOLOR", ColorDepth::kPalette256},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.depth, ColorDepthFromColorterm(c.colorterm)) << (c.colorterm ? c.colorterm : "(unset)");
  }
}

}  // namespace
}  // namespace hfpath
