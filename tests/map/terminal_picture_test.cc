#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "map/synthetic_figures.h"
#include "text/cell_width.h"
#include "text/color.h"

namespace hfpath {
namespace {

// A final newline adds no empty line, but a blank line inside the text is kept: "a\n\nb\n" gives
// "a", "" and "b". Empty text gives no lines.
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

// The parameters of every SGR sequence (ESC [ ... m) of `text`.
std::vector<std::string> SgrParameters(const std::string& text) {
  std::vector<std::string> sequences;
  for (std::size_t at = text.find("\x1b["); at != std::string::npos;
       at = text.find("\x1b[", at)) {
    const std::size_t end = text.find('m', at);
    sequences.push_back(text.substr(at + 2, end - at - 2));
    at = end;
  }
  return sequences;
}

// Display cells of a line: SGR sequences take none, every other character
// the cells a terminal gives it (an emoji two, a combining accent none).
int Cells(const std::string& line) {
  std::string shown;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b') {
      i = line.find('m', i);
      continue;
    }
    shown += line[i];
  }
  return TextWidth(shown);
}

// The numbers of an SGR parameter text "38;5;196".
std::vector<int> Numbers(const std::string& parameters) {
  std::vector<int> numbers;
  std::size_t from = 0;
  while (from <= parameters.size()) {
    const std::size_t end =
        std::min(parameters.find(';', from), parameters.size());
    numbers.push_back(std::stoi(parameters.substr(from, end - from)));
    from = end + 1;
  }
  return numbers;
}

const char* DepthName(ColorDepth depth) {
  return depth == ColorDepth::kNone         ? "none"
         : depth == ColorDepth::kPalette256 ? "256"
                                            : "24-bit";
}

TEST(TerminalPicture, FitsTheWindowAndEndsInAReset) {
  // Down to windows too small for a map: then the title alone, cut to fit.
  const int sizes[][2] = {{80, 24},  {120, 40}, {200, 60}, {40, 12}, {20, 8},
                          {100, 20}, {30, 50},  {12, 4},   {5, 3},   {1, 1}};
  for (const Projection projection :
       {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    const auto figures = SyntheticFigures(d.grid, d.station);
    for (const auto& size : sizes) {
      for (const ColorDepth depth : {ColorDepth::kNone, ColorDepth::kPalette256,
                                     ColorDepth::kTrueColor}) {
        const std::string what =
            std::to_string(size[0]) + "x" + std::to_string(size[1]) + " " +
            DepthName(depth) +
            (projection == Projection::kWorld ? " world" : " azimuthal");
        const std::string picture =
            RenderTerminal(d, figures, size[0], size[1], depth);
        ASSERT_FALSE(picture.empty()) << what;
        ASSERT_EQ('\n', picture.back()) << what;
        const auto lines = Lines(picture.substr(0, picture.size() - 1));
        EXPECT_LE(static_cast<int>(lines.size()), std::max(size[1] - 1, 1))
            << what;
        EXPECT_GE(static_cast<int>(lines.size()), std::min(size[1] - 1, 8))
            << what;
        for (const auto& line : lines)
          EXPECT_LE(Cells(line), size[0]) << what << ": " << line;
        if (depth == ColorDepth::kNone) {
          EXPECT_EQ(std::string::npos, picture.find('\x1b')) << what;
        } else {
          EXPECT_EQ("\x1b[0m", lines.back().substr(lines.back().size() - 4))
              << what;
        }
      }
    }
  }
}

// The station settings end the title: shown whole where the window has
// room, left out whole where it has not, never cut inside a figure.
TEST(TerminalPicture, TitleShowsTheStationSettingsWholeOrNotAtAll) {
  MapDescription d = SyntheticDescription(Projection::kAzimuthal);
  d.settings_text = "100 W, dipole@10 / dipole@10, SSB";
  const auto figures = SyntheticFigures(d.grid, d.station);
  const auto title_at = [&](int columns) {
    return Lines(RenderTerminal(d, figures, columns, 30, ColorDepth::kNone))
        .front();
  };
  const int full = TextWidth(title_at(300));
  ASSERT_NE(std::string::npos, title_at(300).find(d.settings_text));
  for (const int columns : {60, 80, full - 1, full, 300}) {
    const std::string title = title_at(columns);
    const bool whole = title.find(d.settings_text) != std::string::npos;
    EXPECT_TRUE(whole || title.find("dipole") == std::string::npos)
        << columns << ": " << title;
    EXPECT_EQ(columns >= full, whole) << columns << ": " << title;
  }
}

// A label of wide characters fits the window, and one of letters with
// combining accents is cut only at the window's edge.
TEST(TerminalPicture, MeasuresLabelsInTerminalCells) {
  std::string rockets, accented;
  for (int i = 0; i < 40; ++i) rockets += "\xF0\x9F\x9A\x80";  // U+1F680
  for (int i = 0; i < 60; ++i) accented += "e\xCC\x81";        // e U+0301
  for (const std::string& label : {rockets, accented}) {
    MapDescription d = SyntheticDescription(Projection::kAzimuthal);
    d.station_label = label;
    const auto figures = SyntheticFigures(d.grid, d.station);
    const std::string picture =
        RenderTerminal(d, figures, 80, 24, ColorDepth::kNone);
    const auto lines = Lines(picture.substr(0, picture.size() - 1));
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_LE(Cells(line), 80) << line;
    if (label == accented) {
      std::size_t shown = 0;
      for (std::size_t at = 0;
           (at = lines[0].find("e\xCC\x81", at)) != std::string::npos;
           at += 3) {
        ++shown;
      }
      EXPECT_TRUE(shown == 60 || Cells(lines[0]) >= 79)
          << shown << " shown: " << lines[0];
      EXPECT_GT(shown, 43u) << lines[0];
    }
  }
}

// A window beyond the largest picture gets a picture of the largest size,
// not one of its own size (65535 x 65535 ran out of memory).
TEST(TerminalPicture, AHugeWindowGetsTheLargestPicture) {
  for (const Projection projection :
       {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    const auto figures = SyntheticFigures(d.grid, d.station);
    const std::string largest =
        RenderTerminal(d, figures, kMaxTerminalColumns, kMaxTerminalRows,
                       ColorDepth::kPalette256);
    EXPECT_EQ(RenderTerminal(d, figures, 65535, 65535, ColorDepth::kPalette256),
              largest);
    const auto lines = Lines(largest.substr(0, largest.size() - 1));
    EXPECT_LE(static_cast<int>(lines.size()), kMaxTerminalRows - 1);
    // The picture fills the largest size in one direction at least.
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, Cells(line));
    EXPECT_LE(widest, kMaxTerminalColumns);
    EXPECT_TRUE(widest > kMaxTerminalColumns - 100 ||
                static_cast<int>(lines.size()) == kMaxTerminalRows - 1)
        << widest << " x " << lines.size();
  }
}

TEST(TerminalPicture, ShowsTheWholeLegendWhereTheWindowHasRoom) {
  // Wide and low windows too: the legend takes a second column beside the
  // map rather than losing its last lines.
  const int sizes[][2] = {{80, 24}, {200, 20}, {160, 50}, {120, 16}, {60, 60}};
  for (const Projection projection :
       {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    const auto figures = SyntheticFigures(d.grid, d.station);
    for (const auto& size : sizes) {
      for (const ColorDepth depth :
           {ColorDepth::kNone, ColorDepth::kTrueColor}) {
        const std::string what =
            std::to_string(size[0]) + "x" + std::to_string(size[1]) + " " +
            DepthName(depth) +
            (projection == Projection::kWorld ? " world" : " azimuthal");
        const std::string picture =
            RenderTerminal(d, figures, size[0], size[1], depth);
        std::vector<const char*> labels = {
            "Highest open band", "6m   50.1 MHz", "160m 1.85 MHz",
            "no band open",      "coast",         "terminator",
            "station",           "subsolar point"};
        if (depth != ColorDepth::kNone) labels.push_back("hop count change");
        for (const char* label : labels) {
          EXPECT_NE(std::string::npos, picture.find(label))
              << what << ": no '" << label << "'";
        }
      }
    }
  }
}

TEST(TerminalPicture, UsesOnlyTheSequencesOfItsColourDepth) {
  MapDescription d = SyntheticDescription(Projection::kAzimuthal);
  const auto figures = SyntheticFigures(d.grid, d.station);
  for (const ColorDepth depth :
       {ColorDepth::kPalette256, ColorDepth::kTrueColor}) {
    const auto sequences =
        SgrParameters(RenderTerminal(d, figures, 100, 40, depth));
    EXPECT_GT(sequences.size(), 100u) << DepthName(depth);
    for (const auto& parameters : sequences) {
      const std::vector<int> n = Numbers(parameters);
      if (n == std::vector<int>{0}) continue;  // the reset
      ASSERT_GE(n.size(), 3u) << parameters;
      EXPECT_TRUE(n[0] == 38 || n[0] == 48) << parameters;
      if (depth == ColorDepth::kPalette256) {
        // 16..255: the first 16 colours differ from terminal to terminal
        EXPECT_TRUE(n.size() == 3 && n[1] == 5 && n[2] >= 16 && n[2] <= 255)
            << parameters;
      } else {
        EXPECT_TRUE(n.size() == 5 && n[1] == 2 && n[2] <= 255 && n[3] <= 255 &&
                    n[4] <= 255)
            << parameters;
      }
    }
  }
}

TEST(TerminalPicture, WithoutColourDrawsOneCharacterACell) {
  MapDescription d = SyntheticDescription(Projection::kAzimuthal);
  // 15m: 21.2 MHz is above the MUF within 20 degrees of the station.
  d.band = 7;
  d.station = {30.0f, -40.0f};  // mid-Atlantic, no coast next to it
  const auto figures = SyntheticFigures(d.grid, d.station);
  const std::string picture =
      RenderTerminal(d, figures, 80, 24, ColorDepth::kNone);
  const auto lines = Lines(picture);
  // The map is the left part of the lines under the title; the disc is as
  // wide as two lines are high, centred on the station.
  std::string map_cells;
  int station_count = 0;
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const std::string map_part = lines[row].substr(0, 44);
    for (const char c : map_part) {
      EXPECT_NE(std::string::npos, std::string("GFSA.#~@* ").find(c))
          << "'" << c << "' in " << map_part;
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

// Entries 16 to 231 form a cube with the levels 0, 95, 135, 175, 215 and 255, so {95, 135, 175} is
// 16 + 36 x 1 + 6 x 2 + 3 = 67. Greys start at 232 with 8 and rise by 10: 128 is 12 steps on,
// hence 244. {100, 130, 170} lies between levels and has to snap to 67.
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
      {"truecolor", ColorDepth::kTrueColor},
      {"24bit", ColorDepth::kTrueColor},
      {nullptr, ColorDepth::kPalette256},
      {"", ColorDepth::kPalette256},
      {"yes", ColorDepth::kPalette256},
      {"TRUECOLOR", ColorDepth::kPalette256},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.depth, ColorDepthFromColorterm(c.colorterm))
        << (c.colorterm ? c.colorterm : "(unset)");
  }
}

}  // namespace
}  // namespace hfpath
