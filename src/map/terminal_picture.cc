// The terminal picture: half blocks for the colours, braille for the lines.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "map/projection.h"
#include "map/scene.h"
#include "text/cell_width.h"
#include "text/utf8.h"

namespace hfpath {
namespace {

constexpr int kLegendGap = 2;  // blanks between the map and a legend beside it
constexpr int kLegendSwatchWidth = 3;  // swatch or letter, then blanks

constexpr char32_t kUpperHalf = 0x2580;
constexpr char32_t kLowerHalf = 0x2584;
constexpr char32_t kFullBlock = 0x2588;
constexpr char32_t kBrailleBase = 0x2800;

// The bit of braille dot (column 0..1, row 0..3) of a cell.
std::uint8_t BrailleBit(int dot_column, int dot_row) {
  static constexpr std::uint8_t kBits[2][4] = {{0x01, 0x02, 0x04, 0x40},
                                               {0x08, 0x10, 0x20, 0x80}};
  return kBits[dot_column][dot_row];
}

// A writer of coloured cells that sends an SGR sequence only where the
// colour changes.
class CellWriter {
 public:
  CellWriter(std::string* out, ColorDepth depth) : out_(out), depth_(depth) {}

  void Cell(char32_t c, std::optional<Rgb> fg, std::optional<Rgb> bg) {
    if (depth_ != ColorDepth::kNone) {
      if ((!fg && fg_) || (!bg && bg_)) {
        *out_ += "\x1b[0m";
        fg_.reset();
        bg_.reset();
      }
      if (fg && fg != fg_) AppendSgrColor(out_, *fg, false, depth_);
      if (bg && bg != bg_) AppendSgrColor(out_, *bg, true, depth_);
      fg_ = fg;
      bg_ = bg;
    }
    AppendUtf8(c, out_);
  }

  void Text(const std::string& text) {
    Plain();
    *out_ += text;
  }

  void Plain() {
    if (fg_ || bg_) *out_ += "\x1b[0m";
    fg_.reset();
    bg_.reset();
  }

  void EndLine() {
    if (depth_ != ColorDepth::kNone) *out_ += "\x1b[0m";
    fg_.reset();
    bg_.reset();
    *out_ += '\n';
  }

 private:
  std::string* const out_;
  const ColorDepth depth_;
  std::optional<Rgb> fg_, bg_;
};

// A marker's colour, or black where the cell under it is too light for it
// (the subsolar point's yellow on the 15m band).
Rgb MarkerInk(Rgb ink, std::optional<Rgb> under) {
  if (!under) return ink;
  const int luminance =
      (299 * under->r + 587 * under->g + 114 * under->b) / 1000;
  return luminance > 150 ? Rgb{0, 0, 0} : ink;
}

// What one sample of the picture shows.
struct Sample {
  bool inside = false;
  Rgb color;
  char letter = ' ';
};

class TerminalMap {
 public:
  TerminalMap(const MapDescription& description,
              std::span<const PointFigures> figures, int columns, int rows,
              ColorDepth depth)
      : description_(description),
        figures_(figures),
        projection_(description.grid.projection, ToLatLon(description.station)),
        sun_(SunAt(description, description.utc_hour)),
        columns_(columns),
        rows_(rows),
        depth_(depth),
        coast_(static_cast<std::size_t>(columns) * rows),
        terminator_(coast_.size()),
        hops_(coast_.size()),
        frame_(coast_.size()) {
    classes_.reserve(figures.size());
    for (const auto& point : figures)
      classes_.push_back(ClassifyPoint(point, description.band));
    DrawLines(CoastOnPlane(projection_), &coast_);
    DrawLines(TerminatorOnPlane(projection_, sun_), &terminator_);
    if (depth_ != ColorDepth::kNone) {
      DrawHopLines();
      DrawLines(FrameOnPlane(projection_), &frame_, 3);
    }
  }

  // Row `row` of the map, `columns_` cells wide.
  void WriteRow(int row, CellWriter* writer) const {
    const int station_column = MarkerColumn(projection_.station(), row);
    const int subsolar_column = MarkerColumn(SubsolarPoint(sun_), row);
    for (int column = 0; column < columns_; ++column) {
      const std::size_t cell =
          static_cast<std::size_t>(row) * columns_ + column;
      if (depth_ == ColorDepth::kNone) {
        WritePlainCell(column, row, cell, column == station_column,
                       column == subsolar_column, writer);
        continue;
      }
      const Sample top = SampleAt(column + 0.5, 2.0 * row + 0.5);
      const Sample bottom = SampleAt(column + 0.5, 2.0 * row + 1.5);
      const std::optional<Rgb> under =
          top.inside      ? std::optional<Rgb>(top.color)
          : bottom.inside ? std::optional<Rgb>(bottom.color)
                          : std::nullopt;
      const std::uint8_t dots =
          coast_[cell] | terminator_[cell] | hops_[cell] | frame_[cell];
      if (column == station_column) {
        writer->Cell(kStationLetter, MarkerInk(kStationColor, under), under);
      } else if (column == subsolar_column) {
        writer->Cell(kSubsolarLetter, MarkerInk(kSubsolarColor, under), under);
      } else if (dots != 0) {
        const Rgb ink = terminator_[cell] ? kTerminatorColor
                        : coast_[cell]    ? kCoastColor
                        : hops_[cell]     ? kTerminalHopLineColor
                                          : kTerminalFrameColor;
        writer->Cell(kBrailleBase + dots, ink, under);
      } else if (top.inside && bottom.inside) {
        writer->Cell(kUpperHalf, top.color, bottom.color);
      } else if (top.inside) {
        writer->Cell(kUpperHalf, top.color, std::nullopt);
      } else if (bottom.inside) {
        writer->Cell(kLowerHalf, bottom.color, std::nullopt);
      } else {
        writer->Cell(' ', std::nullopt, std::nullopt);
      }
    }
  }

 private:
  void WritePlainCell(int column, int row, std::size_t cell, bool station,
                      bool subsolar, CellWriter* writer) const {
    const Sample centre = SampleAt(column + 0.5, 2.0 * row + 1.0);
    char c = centre.inside ? centre.letter : ' ';
    if (station) {
      c = kStationLetter;
    } else if (subsolar) {
      c = kSubsolarLetter;
    } else if (terminator_[cell]) {
      c = kTerminatorLetter;
    } else if (coast_[cell]) {
      c = kCoastLetter;
    }
    writer->Cell(static_cast<unsigned char>(c), std::nullopt, std::nullopt);
  }

  // Pixels: one a half cell, `columns_` across and 2 * `rows_` down; the
  // plane's unit is half the map's width.
  double Scale() const { return columns_ / 2.0; }
  PlanePoint ToPlane(double px, double py) const {
    return {(px - columns_ / 2.0) / Scale(), (py - rows_) / Scale()};
  }
  void ToPixel(PlanePoint p, double* px, double* py) const {
    *px = p.x * Scale() + columns_ / 2.0;
    *py = p.y * Scale() + rows_;
  }

  Sample SampleAt(double px, double py) const {
    Sample sample;
    const PlanePoint p = ToPlane(px, py);
    int column = 0, row = 0;
    if (!projection_.CellAt(description_.grid, p, &column, &row)) return sample;
    const std::optional<LatLon> where = projection_.Inverse(p);
    if (!where) return sample;
    sample.inside = true;
    CellClass cls = classes_[GridIndex(description_.grid, column, row)];
    if (InAntipodeMask(projection_.station(), *where)) cls = kNoData;
    sample.color = ClassColor(cls, SunAltitudeDeg(sun_, *where) < 0.0);
    sample.letter = ClassLetter(cls);
    return sample;
  }

  // The column of the cell in map row `row` that holds `p`, or -1.
  int MarkerColumn(LatLon p, int row) const {
    double px = 0, py = 0;
    ToPixel(projection_.Forward(p), &px, &py);
    const int column = static_cast<int>(std::floor(px));
    if (static_cast<int>(std::floor(py / 2.0)) != row || column < 0 ||
        column >= columns_)
      return -1;
    return column;
  }

  void SetDot(double dot_x, double dot_y,
              std::vector<std::uint8_t>* layer) const {
    const int dx = static_cast<int>(std::floor(dot_x));
    const int dy = static_cast<int>(std::floor(dot_y));
    if (dx < 0 || dy < 0 || dx >= 2 * columns_ || dy >= 4 * rows_) return;
    (*layer)[static_cast<std::size_t>(dy / 4) * columns_ + dx / 2] |=
        BrailleBit(dx % 2, dy % 4);
  }

  // Sets the dots of `lines`; with `every` above 1, only every so many
  // dots of each line (a dotted line).
  void DrawLines(const std::vector<Polyline>& lines,
                 std::vector<std::uint8_t>* layer, int every = 1) const {
    for (const auto& line : lines) {
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        double x0, y0, x1, y1;
        ToPixel(line[i], &x0, &y0);
        ToPixel(line[i + 1], &x1, &y1);
        // Two dots a pixel; a step of at most half a dot leaves no gap.
        const double length = 2.0 * std::hypot(x1 - x0, y1 - y0);
        const int steps =
            std::max(1, static_cast<int>(std::ceil(length * 2.0)));
        for (int s = 0; s <= steps; ++s) {
          const double t = static_cast<double>(s) / steps;
          const double dot_x = 2.0 * (x0 + (x1 - x0) * t),
                       dot_y = 2.0 * (y0 + (y1 - y0) * t);
          if (every > 1 &&
              (static_cast<int>(dot_x) + static_cast<int>(dot_y)) % every != 0)
            continue;
          SetDot(dot_x, dot_y, layer);
        }
      }
    }
  }

  // Dashed dots where the dot's grid cell and the next dot's to the right or
  // below differ in hop count.
  void DrawHopLines() {
    auto hops_at = [&](int dx, int dy) -> float {
      int column = 0, row = 0;
      const PlanePoint p = ToPlane((dx + 0.5) / 2.0, (dy + 0.5) / 2.0);
      if (!projection_.CellAt(description_.grid, p, &column, &row)) return 0.0f;
      const PointFigures& point =
          figures_[GridIndex(description_.grid, column, row)];
      return point.failed ? 0.0f : point.hops;
    };
    const int width = 2 * columns_, height = 4 * rows_;
    std::vector<float> hops(static_cast<std::size_t>(width) * height);
    for (int dy = 0; dy < height; ++dy) {
      for (int dx = 0; dx < width; ++dx)
        hops[static_cast<std::size_t>(dy) * width + dx] = hops_at(dx, dy);
    }
    for (int dy = 0; dy < height; ++dy) {
      for (int dx = 0; dx < width; ++dx) {
        if ((dx + dy) / 2 % 3 != 0) continue;  // the gaps of the dashes
        const float here = hops[static_cast<std::size_t>(dy) * width + dx];
        if (here == 0.0f) continue;
        const float right =
            dx + 1 < width ? hops[static_cast<std::size_t>(dy) * width + dx + 1]
                           : 0.0f;
        const float below =
            dy + 1 < height
                ? hops[static_cast<std::size_t>(dy + 1) * width + dx]
                : 0.0f;
        if ((right != 0.0f && right != here) ||
            (below != 0.0f && below != here)) {
          SetDot(dx + 0.5, dy + 0.5, &hops_);
        }
      }
    }
  }

  const MapDescription& description_;
  const std::span<const PointFigures> figures_;
  const MapProjection projection_;
  const SunState sun_;
  const int columns_;
  const int rows_;
  const ColorDepth depth_;
  std::vector<CellClass> classes_;
  // Braille dots a cell.
  std::vector<std::uint8_t> coast_, terminator_, hops_, frame_;
};

// One legend line: a swatch (or letter) and the label.
struct LegendLine {
  const LegendEntry* entry = nullptr;  // null: the heading
  std::string text;
};

void WriteLegendLine(const LegendLine& line, ColorDepth depth, int width,
                     CellWriter* writer) {
  int used = 0;
  if (line.entry == nullptr) {
    writer->Text(FitText(line.text, width, &used));
    return;
  }
  if (width < kLegendSwatchWidth) return;
  const LegendEntry& entry = *line.entry;
  if (depth == ColorDepth::kNone) {
    writer->Cell(static_cast<unsigned char>(LegendLetter(entry)), std::nullopt,
                 std::nullopt);
    writer->Cell(' ', std::nullopt, std::nullopt);
  } else {
    char32_t glyph = kFullBlock;
    Rgb ink = ClassColor(entry.cls, entry.kind == LegendEntry::kNightSwatch);
    switch (entry.kind) {
      case LegendEntry::kSwatch:
      case LegendEntry::kNightSwatch:
        break;
      case LegendEntry::kCoast:
        glyph = kBrailleBase + 0xFF;
        ink = kCoastColor;
        break;
      case LegendEntry::kTerminator:
        glyph = kBrailleBase + 0xFF;
        ink = kTerminatorColor;
        break;
      case LegendEntry::kHopLine:
        glyph = kBrailleBase + 0x24;
        ink = kTerminalHopLineColor;
        break;
      case LegendEntry::kFrame:
        glyph = kBrailleBase + 0x12;
        ink = kTerminalFrameColor;
        break;
      case LegendEntry::kStation:
        glyph = kStationLetter;
        ink = kStationColor;
        break;
      case LegendEntry::kSubsolar:
        glyph = kSubsolarLetter;
        ink = kSubsolarColor;
        break;
    }
    const bool marker = entry.kind == LegendEntry::kStation ||
                        entry.kind == LegendEntry::kSubsolar;
    writer->Cell(glyph, ink, std::nullopt);
    writer->Cell(marker ? ' ' : glyph, ink, std::nullopt);
  }
  writer->Text(" " + FitText(line.text, width - kLegendSwatchWidth, &used));
}

}  // namespace

std::string RenderTerminal(const MapDescription& description,
                           std::span<const PointFigures> figures, int columns,
                           int rows, ColorDepth depth) {
  columns = std::min(columns, kMaxTerminalColumns);
  rows = std::min(rows, kMaxTerminalRows);
  const bool colour = depth != ColorDepth::kNone;
  const std::vector<LegendEntry> entries = LegendEntries(description);
  std::vector<LegendLine> legend;
  legend.push_back({nullptr, LegendHeading(description)});
  for (const auto& entry : entries) {
    // Without colour the night side, the hop lines and the frame are not
    // drawn.
    if (!colour && (entry.kind == LegendEntry::kNightSwatch ||
                    entry.kind == LegendEntry::kHopLine ||
                    entry.kind == LegendEntry::kFrame)) {
      continue;
    }
    legend.push_back({&entry, entry.short_label});
  }
  int legend_width = 0;
  for (const auto& line : legend) {
    int used = 0;
    FitText(line.text, 1000, &used);
    legend_width =
        std::max(legend_width, used + (line.entry ? kLegendSwatchWidth : 0));
  }

  // The map's height in rows for a width in cells: the azimuthal disc is as
  // tall as wide (a cell is two pixels high), the world map half as tall.
  const bool world = description.grid.projection == Projection::kWorld;
  auto map_size = [&](int max_columns, int max_rows, int* map_columns,
                      int* map_rows) {
    const int per_row = world ? 4 : 2;  // map columns for each map row
    *map_rows = std::max(0, std::min(max_rows, max_columns / per_row));
    *map_columns = *map_rows * per_row;
  };
  const int lines = rows - 1;       // the last row is left for the prompt
  const int map_lines = lines - 1;  // under the title
  const int legend_count = static_cast<int>(legend.size());
  // Columns of legend entries that fit across the window.
  const int legend_columns =
      std::max(1, (columns + kLegendGap) / (legend_width + kLegendGap));
  // Beside: the legend to the right of the map, in as many columns as it
  // takes to stand within the map's lines (and fit across).
  const int beside_legend_columns = std::min(
      legend_columns, std::max(1, (legend_count + std::max(1, map_lines) - 1) /
                                      std::max(1, map_lines)));
  const int beside_legend_rows =
      (legend_count + beside_legend_columns - 1) / beside_legend_columns;
  int beside_columns = 0, beside_rows = 0;
  map_size(columns - beside_legend_columns * (legend_width + kLegendGap),
           map_lines, &beside_columns, &beside_rows);
  // Below: the legend under the map in as many columns as fit.
  const int below_legend_rows =
      (legend_count + legend_columns - 1) / legend_columns;
  int below_columns = 0, below_rows = 0;
  map_size(columns, map_lines - below_legend_rows, &below_columns, &below_rows);
  const bool beside = beside_columns >= below_columns;
  const int map_columns = beside ? beside_columns : below_columns;
  const int map_rows = beside ? beside_rows : below_rows;

  std::string out;
  CellWriter writer(&out, depth);
  // One line of the legend in `count` columns of `per_column` entries,
  // from the column `left` of the window on.
  auto legend_row = [&](int row, int count, int per_column, int left) {
    for (int k = 0; k < count; ++k) {
      const int index = k * per_column + row;
      if (index >= legend_count) break;
      if (k > 0) writer.Text(std::string(kLegendGap, ' '));
      const int width = std::min(
          legend_width, columns - left - k * (legend_width + kLegendGap));
      WriteLegendLine(legend[index], depth, width, &writer);
      // Pad to the next legend column.
      if (k + 1 < count && index + per_column < legend_count) {
        int shown = 0;
        FitText(legend[index].text, width, &shown);
        const int taken =
            shown + (legend[index].entry ? kLegendSwatchWidth : 0);
        writer.Text(std::string(std::max(0, legend_width - taken), ' '));
      }
    }
  };
  // The station settings are the title's last part: where the whole title
  // is wider than the window they go whole, rather than be cut inside a
  // figure ("dipole@1" for dipole@10).
  std::string title = TitleText(description, true);
  if (TextWidth(title) > columns) {
    MapDescription without_settings = description;
    without_settings.settings_text.clear();
    title = TitleText(without_settings, true);
  }
  int used = 0;
  writer.Text(FitText(title, columns, &used));
  writer.EndLine();
  const TerminalMap map(description, figures, map_columns, map_rows, depth);
  const int body_rows =
      beside ? std::min(map_lines, std::max(map_rows, beside_legend_rows))
             : map_rows;
  for (int row = 0; row < body_rows; ++row) {
    if (row < map_rows) {
      map.WriteRow(row, &writer);
    } else {
      writer.Text(std::string(map_columns, ' '));
    }
    if (beside && row < beside_legend_rows) {
      writer.Text(std::string(kLegendGap, ' '));
      legend_row(row, beside_legend_columns, beside_legend_rows,
                 map_columns + kLegendGap);
    }
    writer.EndLine();
  }
  if (!beside) {
    const int legend_rows = std::min(below_legend_rows, lines - 1 - map_rows);
    for (int row = 0; row < legend_rows; ++row) {
      legend_row(row, legend_columns, below_legend_rows, 0);
      writer.EndLine();
    }
  }
  return out;
}

}  // namespace hfpath
