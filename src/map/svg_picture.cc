// The SVG pictures: one map, or a sheet of 24 small ones.  Cells of one
// colour that touch are merged into rectangles of the grid (annular sectors
// on the azimuthal map), and all shapes of one colour go in one <path>.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "map/parallel.h"
#include "map/projection.h"
#include "map/scene.h"
#include "text/cell_width.h"
#include "text/utf8.h"

namespace hfpath {
namespace {

constexpr int kWidth = 1000;       // pixels across a one-hour picture
constexpr double kMapLeft = 20.0;  // the map's frame, pixels
constexpr double kMapTop = 64.0;
constexpr double kMapSize = 720.0;   // the map's width, pixels
constexpr double kLabelRoom = 20.0;  // pixels for the frame's labels
constexpr double kLegendLeft = 760.0;
constexpr double kLegendTop = 84.0;
constexpr double kLegendLine = 20.0;  // pixels from one legend line to the next
constexpr const char* kFont = "font-family=\"sans-serif\"";

// Appends `tenths` / 10 as the shortest decimal text: 1234 -> 123.4, 10 -> 1.
void AppendTenths(std::string* out, long tenths) {
  if (tenths < 0) {
    *out += '-';
    tenths = -tenths;
  }
  char digits[24];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, tenths / 10).ptr;
  out->append(digits, end);
  if (tenths % 10 != 0) {
    *out += '.';
    *out += static_cast<char>('0' + tenths % 10);
  }
}

long Tenths(double pixels) { return std::lround(pixels * 10.0); }

void AppendPixels(std::string* out, double pixels) {
  AppendTenths(out, Tenths(pixels));
}

std::string Hex(Rgb color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r, color.g, color.b);
  return text;
}

// `text` for an XML text node or attribute: the five special characters
// escaped, and '?' for any byte that is not part of valid UTF-8 and for
// the characters an XML document may not hold (the controls, U+FFFE and
// U+FFFF), so that every reader parses the file.
std::string XmlText(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = NextChar(text, &i);
    switch (c) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      case U'\'':
        out += "&apos;";
        break;
      default:
        AppendUtf8(c < 0x20 || c == 0xFFFE || c == 0xFFFF ? U'?' : c, &out);
        break;
    }
  }
  return out;
}

void AppendText(std::string* out, double x, double y, int size,
                const std::string& text, const char* extra = "") {
  *out += "<text x=\"";
  AppendPixels(out, x);
  *out += "\" y=\"";
  AppendPixels(out, y);
  *out += "\" font-size=\"" + std::to_string(size) + "\"" + extra + ">" +
          XmlText(text) + "</text>\n";
}

// A rectangle of grid cells [column0, column1) x [row0, row1) of one colour.
struct CellRect {
  int column0, column1, row0, row1;
  int key;
};

// Greedy merging: runs of one key along each row, a run carried down while
// the next row has the same run.
std::vector<CellRect> MergeCells(std::span<const int> keys, int columns,
                                 int rows) {
  std::vector<CellRect> done;
  std::vector<CellRect> open;  // runs of the previous row, in column order
  for (int row = 0; row < rows; ++row) {
    std::vector<CellRect> next;
    std::size_t k = 0;
    for (int column = 0; column < columns;) {
      const int key = keys[static_cast<std::size_t>(row) * columns + column];
      int end = column + 1;
      while (end < columns &&
             keys[static_cast<std::size_t>(row) * columns + end] == key)
        ++end;
      while (k < open.size() && open[k].column0 < column)
        done.push_back(open[k++]);
      if (k < open.size() && open[k].column0 == column &&
          open[k].column1 == end && open[k].key == key) {
        CellRect rect = open[k++];
        rect.row1 = row + 1;
        next.push_back(rect);
      } else {
        next.push_back({column, end, row, row + 1, key});
      }
      column = end;
    }
    while (k < open.size()) done.push_back(open[k++]);
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

// Rows of cells a thread takes at a time.
constexpr std::size_t kRowsPerRun = 4;

// What the cells of a map share over the hours: the direction of each
// cell's centre from the Earth's centre (row by row, as MergeCells reads
// them) and whether it lies in the antipode mask.  Worked out row by
// row on the threads of `pool`, from the grid's points (GridPoints), or
// from the grid itself when `given` is empty.
struct CellGeometry {
  // Not zero-filled first: their pages are first touched, and faulted in,
  // by the threads that fill them.
  std::unique_ptr<std::array<double, 3>[]> centre;
  std::unique_ptr<bool[]> masked;

  CellGeometry(const MapDescription& description,
               std::span<const GeoPosition> given, WorkerPool* pool)
      : centre(std::make_unique_for_overwrite<std::array<double, 3>[]>(
            description.grid.size())),
        masked(std::make_unique_for_overwrite<bool[]>(description.grid.size())) {
    const MapGrid& grid = description.grid;
    std::vector<GeoPosition> worked_out;
    if (given.empty()) worked_out = GridPoints(grid, description.station, pool);
    const std::span<const GeoPosition> points =
        given.empty() ? std::span<const GeoPosition>(worked_out) : given;
    const LatLon station = ToLatLon(description.station);
    // Only a cell within a degree more than the mask's radius of the
    // antipode (by the angle between the unit vectors) can lie in the
    // mask; InAntipodeMask decides for those.
    const auto antipode = UnitVector(Antipode(station));
    const double near_antipode =
        std::cos((kAntipodeMaskDeg + 1.0) * std::numbers::pi / 180.0);
    const int columns = grid.columns();
    ForEachRun(pool, static_cast<std::size_t>(grid.rows()), kRowsPerRun,
               [&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin * columns; k < end * columns; ++k) {
        const int row = static_cast<int>(k / columns),
                  column = static_cast<int>(k % columns);
        const LatLon where = ToLatLon(points[GridIndex(grid, column, row)]);
        centre[k] = UnitVector(where);
        masked[k] = Dot(centre[k], antipode) > near_antipode &&
                    InAntipodeMask(station, where);
      }
    });
  }

  static double Dot(const std::array<double, 3>& a,
                    const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  }

  static std::array<double, 3> UnitVector(LatLon p) {
    const double phi = p.lat_deg * std::numbers::pi / 180.0,
                 lambda = p.lon_deg * std::numbers::pi / 180.0;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda),
            std::sin(phi)};
  }
};

// One map drawn at an origin (the plane's (0, 0)) and a scale (pixels per
// plane unit).
class SvgMap {
 public:
  SvgMap(const MapDescription& description, double origin_x, double origin_y,
         double scale)
      : description_(description),
        grid_(description.grid),
        projection_(grid_.projection, ToLatLon(description.station)),
        origin_x_(origin_x),
        origin_y_(origin_y),
        scale_(scale) {}

  const MapProjection& projection() const { return projection_; }

  double X(PlanePoint p) const { return origin_x_ + p.x * scale_; }
  double Y(PlanePoint p) const { return origin_y_ + p.y * scale_; }

  void AppendPoint(std::string* out, PlanePoint p) const {
    AppendPixels(out, X(p));
    *out += ' ';
    AppendPixels(out, Y(p));
  }

  // The coloured cells of one hour, classified on the threads of `pool`.
  void AppendCells(std::string* out, const CellGeometry& cells,
                   std::span<const PointFigures> figures, int utc_hour,
                   WorkerPool* pool) const {
    const int columns = grid_.columns(), rows = grid_.rows();
    // The night side: cells whose centre sees the subsolar point below the
    // horizon.
    const auto sun =
        CellGeometry::UnitVector(SubsolarPoint(SunAt(description_, utc_hour)));
    // Not zero-filled first, as CellGeometry.
    const auto keys = std::make_unique_for_overwrite<int[]>(grid_.size());
    ForEachRun(pool, static_cast<std::size_t>(rows), kRowsPerRun,
               [&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin * columns; k < end * columns; ++k) {
        const int row = static_cast<int>(k / columns),
                  column = static_cast<int>(k % columns);
        CellClass cls = ClassifyPoint(figures[GridIndex(grid_, column, row)],
                                      description_.band);
        if (cells.masked[k]) cls = kNoData;
        const bool night =
            cls != kNoData && CellGeometry::Dot(cells.centre[k], sun) < 0.0;
        keys[k] = cls * 2 + (night ? 1 : 0);
      }
    });
    std::vector<CellRect> rects =
        MergeCells(std::span<const int>(keys.get(), grid_.size()), columns, rows);
    std::stable_sort(
        rects.begin(), rects.end(),
        [](const CellRect& a, const CellRect& b) { return a.key < b.key; });
    for (std::size_t i = 0; i < rects.size();) {
      const int key = rects[i].key;
      const std::string color =
          Hex(ClassColor(static_cast<CellClass>(key / 2), key % 2 == 1));
      // The stroke of the fill's own colour closes the hairline seams that
      // anti-aliasing leaves between neighbouring shapes.
      *out += "<path fill=\"" + color + "\" stroke=\"" + color +
              "\" stroke-width=\"0.8\" d=\"";
      for (; i < rects.size() && rects[i].key == key; ++i)
        AppendCellRect(out, rects[i]);
      *out += "\"/>\n";
    }
  }

  // Dashed lines along the cell edges where the hop count changes.
  // With an `id`, the path carries it, for <use>.
  void AppendHopLines(std::string* out, const std::vector<Polyline>& lines,
                      double width, const std::string& id = "") const {
    std::string d;
    AppendPolylines(&d, lines);
    if (d.empty()) return;
    *out += "<path";
    if (!id.empty()) *out += " id=\"" + id + "\"";
    *out += " fill=\"none\" stroke=\"" + Hex(kHopLineColor) +
            "\" stroke-linejoin=\"round\" stroke-width=\"";
    AppendPixels(out, width);
    *out += "\" stroke-dasharray=\"";
    AppendPixels(out, 4 * width);
    *out += ' ';
    AppendPixels(out, 3 * width);
    *out += "\" d=\"" + d + "\"/>\n";
  }

  // Polylines as one path's data, in relative steps of whole tenths of a
  // pixel (rounded once, so the steps add up exactly).
  void AppendPolylines(std::string* out,
                       const std::vector<Polyline>& lines) const {
    for (const auto& line : lines) {
      long x = Tenths(X(line[0])), y = Tenths(Y(line[0]));
      *out += 'M';
      AppendTenths(out, x);
      *out += ' ';
      AppendTenths(out, y);
      bool first = true;
      for (std::size_t i = 1; i < line.size(); ++i) {
        const long nx = Tenths(X(line[i])), ny = Tenths(Y(line[i]));
        if (nx == x && ny == y && i + 1 < line.size()) continue;
        *out += first ? "l" : " ";
        first = false;
        AppendTenths(out, nx - x);
        *out += ' ';
        AppendTenths(out, ny - y);
        x = nx;
        y = ny;
      }
    }
  }

  // The frame: graticule, or bearing lines and rings; labels when `labels`.
  void AppendFrame(std::string* out, bool labels) const {
    const std::string stroke = "stroke=\"" + Hex(kFrameColor) + "\"";
    if (grid_.projection == Projection::kWorld) {
      *out += "<path fill=\"none\" " + stroke + " stroke-width=\"0.6\" d=\"";
      AppendPolylines(out, FrameOnPlane(projection_));
      *out +=
          "\"/>\n<rect fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" "
          "x=\"";
      AppendPixels(out, X({-1.0, -0.5}));
      *out += "\" y=\"";
      AppendPixels(out, Y({-1.0, -0.5}));
      *out += "\" width=\"";
      AppendPixels(out, 2.0 * scale_);
      *out += "\" height=\"";
      AppendPixels(out, scale_);
      *out += "\"/>\n";
      if (!labels) return;
      for (int lon = -150; lon <= 150; lon += 30) {
        AppendText(out, X({lon / 180.0, 0.5}), Y({lon / 180.0, 0.5}) + 14.0, 11,
                   std::to_string(std::abs(lon)) + (lon < 0   ? "W"
                                                    : lon > 0 ? "E"
                                                              : ""),
                   " text-anchor=\"middle\"");
      }
      for (int lat = -60; lat <= 60; lat += 30) {
        AppendText(out, X({-1.0, 0.0}) - 4.0, Y({0.0, -lat / 180.0}) + 4.0, 11,
                   std::to_string(std::abs(lat)) + (lat < 0   ? "S"
                                                    : lat > 0 ? "N"
                                                              : ""),
                   " text-anchor=\"end\"");
      }
      return;
    }
    *out += "<path fill=\"none\" " + stroke + " stroke-width=\"0.6\" d=\"";
    for (int bearing = 0; bearing < 360; bearing += 30) {
      *out += 'M';
      AppendPoint(out, {0.0, 0.0});
      *out += 'L';
      AppendPoint(out, MapProjection::AzimuthalPlane(bearing, 180.0));
    }
    *out += "\"/>\n";
    for (double km = 5000.0; km / kKmPerDegreeOfArc < 180.0; km += 5000.0) {
      AppendCircle(out, km / kKmPerDegreeOfArc / 180.0,
                   "fill=\"none\" " + stroke + " stroke-width=\"0.6\"");
    }
    AppendCircle(out, 1.0,
                 "fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"");
    if (!labels) return;
    for (int bearing = 0; bearing < 360; bearing += 30) {
      const PlanePoint p =
          MapProjection::AzimuthalPlane(bearing, 180.0 * (1.0 + 16.0 / scale_));
      AppendText(out, X(p), Y(p) + 4.0, 11, std::to_string(bearing),
                 " text-anchor=\"middle\"");
    }
    for (double km = 5000.0; km / kKmPerDegreeOfArc < 180.0; km += 5000.0) {
      const PlanePoint p =
          MapProjection::AzimuthalPlane(0.0, km / kKmPerDegreeOfArc);
      AppendText(out, X(p) + 3.0, Y(p) - 3.0, 10,
                 std::to_string(static_cast<int>(km)) + " km",
                 " fill=\"#d0d0d0\"");
    }
  }

  void AppendCircle(std::string* out, double radius_units,
                    const std::string& attributes) const {
    *out += "<circle " + attributes + " cx=\"";
    AppendPixels(out, origin_x_);
    *out += "\" cy=\"";
    AppendPixels(out, origin_y_);
    *out += "\" r=\"";
    AppendPixels(out, radius_units * scale_);
    *out += "\"/>\n";
  }

  // The terminator, the subsolar point and the station of one hour.
  // The terminator (TerminatorOnPlane of the hour) and the subsolar point.
  void AppendSun(std::string* out, int utc_hour,
                 const std::vector<Polyline>& terminator,
                 double line_width) const {
    const SunState sun = SunAt(description_, utc_hour);
    *out += "<path fill=\"none\" stroke=\"" + Hex(kTerminatorColor) +
            "\" stroke-width=\"";
    AppendPixels(out, line_width);
    *out += "\" stroke-linejoin=\"round\" d=\"";
    AppendPolylines(out, terminator);
    *out += "\"/>\n";
    const PlanePoint subsolar = projection_.Forward(SubsolarPoint(sun));
    *out += "<circle fill=\"" + Hex(kSubsolarColor) +
            "\" stroke=\"#000000\" stroke-width=\"0.8\" cx=\"";
    AppendPixels(out, X(subsolar));
    *out += "\" cy=\"";
    AppendPixels(out, Y(subsolar));
    *out += "\" r=\"";
    AppendPixels(out, 2.5 * line_width);
    *out += "\"/>\n";
  }

  void AppendStation(std::string* out, double radius) const {
    const PlanePoint station = projection_.Forward(projection_.station());
    *out += "<circle fill=\"" + Hex(kStationColor) +
            "\" stroke=\"#000000\" stroke-width=\"1\" cx=\"";
    AppendPixels(out, X(station));
    *out += "\" cy=\"";
    AppendPixels(out, Y(station));
    *out += "\" r=\"";
    AppendPixels(out, radius);
    *out += "\"/>\n";
  }

  // The coast as a path's data.
  void AppendCoastData(std::string* out, const std::vector<Polyline>& coast) const {
    AppendPolylines(out, coast);
  }

 private:
  // Grid lines in plane units: column c at longitude or bearing c * step,
  // row r at latitude 90 - r * step or distance r * step.
  double Along(int column) const {
    return column * static_cast<double>(grid_.step_deg);
  }
  double Across(int row) const {
    return row * static_cast<double>(grid_.step_deg);
  }
  PlanePoint WorldCorner(int column, int row) const {
    return {(Along(column) - 180.0) / 180.0, (Across(row) - 90.0) / 180.0};
  }

  void AppendCellRect(std::string* out, const CellRect& rect) const {
    if (grid_.projection == Projection::kWorld) {
      const long x0 = Tenths(X(WorldCorner(rect.column0, rect.row0)));
      const long y0 = Tenths(Y(WorldCorner(rect.column0, rect.row0)));
      const long x1 = Tenths(X(WorldCorner(rect.column1, rect.row1)));
      const long y1 = Tenths(Y(WorldCorner(rect.column1, rect.row1)));
      *out += 'M';
      AppendTenths(out, x0);
      *out += ' ';
      AppendTenths(out, y0);
      *out += 'h';
      AppendTenths(out, x1 - x0);
      *out += 'v';
      AppendTenths(out, y1 - y0);
      *out += 'h';
      AppendTenths(out, x0 - x1);
      *out += 'z';
      return;
    }
    const double b0 = Along(rect.column0), b1 = Along(rect.column1);
    const double r0 = Across(rect.row0) / 180.0 * scale_,
                 r1 = Across(rect.row1) / 180.0 * scale_;
    if (b1 - b0 >= 360.0) {  // a whole ring: two half rings
      AppendSector(out, 0.0, 180.0, r0, r1);
      AppendSector(out, 180.0, 360.0, r0, r1);
    } else {
      AppendSector(out, b0, b1, r0, r1);
    }
  }

  // The annular sector between bearings b0 < b1 (degrees, less than 360
  // apart) and radii r0 < r1 (pixels); r0 of 0 makes it a wedge.  Each arc
  // is drawn in pieces of at most 90 degrees: a renderer finds an arc's
  // centre from its two end points, rounded here to a tenth of a pixel, and
  // near a half circle that rounding moves the centre by pixels and opens a
  // seam of page white between neighbouring rings.
  void AppendSector(std::string* out, double b0, double b1, double r0,
                    double r1) const {
    auto at = [&](double bearing, double radius) {
      const double a = bearing * std::numbers::pi / 180.0;
      return std::pair<double, double>{origin_x_ + radius * std::sin(a),
                                       origin_y_ - radius * std::cos(a)};
    };
    auto point = [&](std::pair<double, double> p) {
      AppendPixels(out, p.first);
      *out += ' ';
      AppendPixels(out, p.second);
    };
    const int pieces = static_cast<int>(std::ceil((b1 - b0) / 90.0));
    auto arc = [&](double radius, bool clockwise) {
      for (int i = 1; i <= pieces; ++i) {
        const double to = clockwise ? b0 + (b1 - b0) * i / pieces
                                    : b1 - (b1 - b0) * i / pieces;
        *out += 'A';
        AppendPixels(out, radius);
        *out += ' ';
        AppendPixels(out, radius);
        *out += clockwise ? " 0 0 1 " : " 0 0 0 ";
        point(at(to, radius));
      }
    };
    *out += 'M';
    point(at(b0, r1));
    arc(r1, true);
    if (r0 <= 0.0) {
      *out += 'L';
      point({origin_x_, origin_y_});
    } else {
      *out += 'L';
      point(at(b1, r0));
      arc(r0, false);
    }
    *out += 'z';
  }

  const MapDescription& description_;
  const MapGrid grid_;
  const MapProjection projection_;
  const double origin_x_, origin_y_, scale_;
};

// A generous estimate of the width of `text` in pixels at `size` in a
// bold sans-serif: DejaVu Sans Bold, the widest of the common ones, is
// about 0.35 em for a blank and at most about 0.78 em for a letter or digit
// (a character a terminal gives two cells counts twice, a combining mark
// not at all).
double BoldTextWidth(const std::string& text, int size) {
  double em = 0.0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextChar(text, &i);
    em += c == U' ' ? 0.35 : 0.78 * DisplayWidth(c);
  }
  return em * size;
}

// The document's start, a white page, the title and the line under it.
// The station settings stand on the line under the title, so that the
// title keeps room for the station's label; a title still wider than the
// page is set smaller rather than cut at its right edge.
void AppendHeader(std::string* out, const MapDescription& description,
                  int width, int height, bool sheet) {
  *out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "version=\"1.1\" width=\"" +
      std::to_string(width) + "\" height=\"" + std::to_string(height) +
      "\" viewBox=\"0 0 " + std::to_string(width) + " " +
      std::to_string(height) + "\" " + kFont + ">\n";
  *out += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(width) +
          "\" height=\"" + std::to_string(height) + "\" fill=\"#ffffff\"/>\n";
  const bool world = description.grid.projection == Projection::kWorld;
  MapDescription without_settings = description;
  without_settings.settings_text.clear();
  const std::string title = TitleText(without_settings, !sheet);
  // A title wider than the page (a long label) gets a smaller font.
  const double room = width - 2.0 * kMapLeft;
  int title_size = 17;
  while (title_size > 8 && BoldTextWidth(title, title_size) > room)
    --title_size;
  AppendText(out, kMapLeft, 26.0, title_size, title, " font-weight=\"bold\"");
  std::string under =
      std::string(world ? "World map" : "Azimuthal equidistant map") +
      (sheet ? "s" : "") + (world ? "" : " centred on the station") +
      (sheet ? ", hour by hour" : "") + ", grid " +
      (description.grid.step_deg < 1.0f ? "0.5" : "1") + " degree";
  if (!description.settings_text.empty())
    under += ";  station " + description.settings_text;
  AppendText(out, kMapLeft, 46.0, 12, under);
}

// `text` in lines of at most `room` pixels in bold at `size`, broken at
// blanks (a word wider than `room` stands alone on its line).
std::vector<std::string> BoldLines(const std::string& text, int size,
                                   double room) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && BoldTextWidth(line + " " + word, size) > room) {
      lines.push_back(line);
      line = word;
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
    start = end + 1;
  }
  lines.push_back(line);
  return lines;
}

// The legend from (left, top), its heading in lines of at most `room`
// pixels; returns the y below its last line.
double AppendLegend(std::string* out, const MapDescription& description,
                    double left, double top, double room) {
  const std::vector<std::string> heading =
      BoldLines(LegendHeading(description), 14, room);
  constexpr double kHeadingLine = 17.0;  // pixels between its lines
  for (std::size_t i = 0; i < heading.size(); ++i) {
    AppendText(out, left, top + kHeadingLine * static_cast<double>(i), 14,
               heading[i], " font-weight=\"bold\"");
  }
  double y = top + kLegendLine +
             kHeadingLine * static_cast<double>(heading.size() - 1);
  for (const auto& entry : LegendEntries(description)) {
    const double mid = y - 4.0;  // the middle of a line of 12-pixel text
    std::string swatch;
    auto line = [&](Rgb color, const char* extra) {
      swatch = "<path fill=\"none\" stroke=\"" + Hex(color) +
               "\" stroke-width=\"2\"" + extra + " d=\"M";
      AppendPixels(&swatch, left);
      swatch += ' ';
      AppendPixels(&swatch, mid);
      swatch += "h22\"/>\n";
    };
    auto dot = [&](Rgb color, double radius) {
      swatch = "<circle fill=\"" + Hex(color) +
               "\" stroke=\"#000000\" stroke-width=\"0.8\" cx=\"";
      AppendPixels(&swatch, left + 11.0);
      swatch += "\" cy=\"";
      AppendPixels(&swatch, mid);
      swatch += "\" r=\"";
      AppendPixels(&swatch, radius);
      swatch += "\"/>\n";
    };
    switch (entry.kind) {
      case LegendEntry::kSwatch:
      case LegendEntry::kNightSwatch:
        swatch = "<rect fill=\"" +
                 Hex(ClassColor(entry.cls,
                                entry.kind == LegendEntry::kNightSwatch)) +
                 "\" stroke=\"#000000\" stroke-width=\"0.5\" x=\"";
        AppendPixels(&swatch, left);
        swatch += "\" y=\"";
        AppendPixels(&swatch, mid - 6.0);
        swatch += "\" width=\"22\" height=\"12\"/>\n";
        break;
      case LegendEntry::kCoast:
        line(kCoastHalo, "");
        break;
      case LegendEntry::kTerminator:
        line(kTerminatorColor, "");
        break;
      case LegendEntry::kHopLine:
        // The dashes over a band's colour, as on the map.
        line(kHopLineColor, " stroke-dasharray=\"4 3\"");
        {
          std::string under =
              "<rect fill=\"" + Hex(ClassColor(5, false)) + "\" x=\"";
          AppendPixels(&under, left);
          under += "\" y=\"";
          AppendPixels(&under, mid - 6.0);
          under += "\" width=\"22\" height=\"12\"/>\n";
          swatch.insert(0, under);
        }
        break;
      case LegendEntry::kFrame:
        line(kFrameColor, "");
        break;
      case LegendEntry::kStation:
        dot(kStationColor, 4.0);
        break;
      case LegendEntry::kSubsolar:
        dot(kSubsolarColor, 5.0);
        break;
    }
    *out += swatch;
    // A label may run over several lines.
    for (std::size_t from = 0;;) {
      const std::size_t end = entry.label.find('\n', from);
      AppendText(out, left + 30.0, y, 12, entry.label.substr(from, end - from));
      if (end == std::string::npos) break;
      from = end + 1;
      y += kLegendLine * 0.75;
    }
    y += kLegendLine;
  }
  return y;
}

void AppendCoast(std::string* out, const std::string& data) {
  // A dark line under a light one keeps the coast visible on every colour.
  *out += "<path fill=\"none\" stroke=\"" + Hex(kCoastHalo) +
          "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" d=\"" + data +
          "\"/>\n";
  *out += "<path fill=\"none\" stroke=\"" + Hex(kCoastColor) +
          "\" stroke-width=\"0.6\" stroke-linejoin=\"round\" d=\"" + data +
          "\"/>\n";
}

}  // namespace

namespace {

// The lines drawn over one hour's cells.  They do not depend on one
// another, so they are worked out together on the threads of `pool`: the
// hop lines and the terminator (one curve each, the longest tasks) first,
// then the coast line by line.
struct OverlayLines {
  std::vector<Polyline> hop_lines, terminator, coast;
};

OverlayLines WorkOutOverlayLines(const MapProjection& projection,
                                 const MapDescription& description,
                                 std::span<const PointFigures> figures,
                                 WorkerPool* pool) {
  OverlayLines lines;
  std::vector<std::vector<Polyline>> coast(CoastLineCount());
  ForEachRun(pool, coast.size() + 2, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t task = begin; task < end; ++task) {
      if (task == 0) {
        lines.hop_lines = HopLinesOnPlane(description.grid, figures);
      } else if (task == 1) {
        lines.terminator = TerminatorOnPlane(
            projection, SunAt(description, description.utc_hour));
      } else {
        coast[task - 2] = CoastLineOnPlane(projection, task - 2);
      }
    }
  });
  lines.coast = JoinPieces(std::move(coast));
  return lines;
}

}  // namespace

SvgPlacement OneHourSvgPlacement(Projection projection) {
  // The map's frame is kMapSize across; the map leaves room in it for the
  // labels around it.
  const bool world = projection == Projection::kWorld;
  const double map_height = world ? kMapSize / 2.0 : kMapSize;
  return {kMapLeft + kMapSize / 2.0 + (world ? kLabelRoom : 0.0),
          kMapTop + map_height / 2.0, kMapSize / 2.0 - kLabelRoom};
}

std::string RenderSvg(const MapDescription& description,
                      std::span<const PointFigures> figures, WorkerPool* pool,
                      std::span<const GeoPosition> points) {
  const bool world = description.grid.projection == Projection::kWorld;
  const double map_height = world ? kMapSize / 2.0 : kMapSize;
  const SvgPlacement placement =
      OneHourSvgPlacement(description.grid.projection);
  const SvgMap map(description, placement.origin_x, placement.origin_y,
                   placement.scale);
  std::string legend;
  const double legend_bottom =
      AppendLegend(&legend, description, kLegendLeft, kLegendTop,
                   kWidth - kLegendLeft - kMapLeft);
  const int height = static_cast<int>(
      std::ceil(std::max(kMapTop + map_height + 30.0, legend_bottom + 10.0)));

  std::string out;
  AppendHeader(&out, description, kWidth, height, false);
  const CellGeometry cg(description, points, pool);
  map.AppendCells(&out, cg, figures,
                  description.utc_hour, pool);
  map.AppendFrame(&out, true);
  const OverlayLines lines = WorkOutOverlayLines(map.projection(), description,
                                                figures, pool);
  map.AppendHopLines(&out, lines.hop_lines, 1.2);
  std::string coast;
  map.AppendCoastData(&coast, lines.coast);
  AppendCoast(&out, coast);
  map.AppendSun(&out, description.utc_hour, lines.terminator, 2.0);
  map.AppendStation(&out, 4.0);
  out += legend;
  out += "</svg>\n";
  return out;
}

// Where the sheet puts its small maps and its legend, and what every hour
// shares.
struct SvgSheet::Layout {
  Layout(const MapDescription& d, WorkerPool* threads,
         std::span<const GeoPosition> points)
      : description(d),
        pool(threads),
        world(d.grid.projection == Projection::kWorld),
        across(world ? 4 : 6),
        cell_width(world ? 240.0 : 160.0),
        map_width(cell_width - 10.0),
        map_height(world ? map_width / 2.0 : map_width),
        cell_height(map_height + 24.0),
        cells(description, points, threads) {}

  static constexpr double kTop = 60.0;
  const MapDescription description;
  WorkerPool* const pool;
  const bool world;
  const int across;
  const double cell_width;
  const double map_width;
  const double map_height;
  const double cell_height;
  const CellGeometry cells;
  int next_hour = 0;
  // The hop counts the last hop lines drawn follow (a failed point's as 0:
  // HopLinesOnPlane leaves it out), and the id they were drawn under,
  // empty when there were none.
  std::vector<float> hops;
  std::string hop_lines_id;
};

SvgSheet::SvgSheet(const MapDescription& description, WorkerPool* pool,
                   std::span<const GeoPosition> points)
    : layout_(std::make_unique<Layout>(description, pool, points)) {}

SvgSheet::~SvgSheet() = default;

std::string SvgSheet::Begin() {
  const Layout& l = *layout_;
  const int down = 24 / l.across;
  const double legend_top = Layout::kTop + down * l.cell_height + 24.0;
  const int width = static_cast<int>(kMapLeft * 2 + l.across * l.cell_width);
  legend_.clear();
  const double legend_bottom =
      AppendLegend(&legend_, l.description, kMapLeft, legend_top,
                   width - 2.0 * kMapLeft);
  const int height = static_cast<int>(std::ceil(legend_bottom + 10.0));

  std::string out;
  AppendHeader(&out, l.description, width, height, true);
  // The coast and the frame are the same in every small map: drawn once,
  // placed 24 times.
  const SvgMap unit(l.description, 0.0, 0.0, l.map_width / 2.0);
  std::string coast;
  unit.AppendCoastData(&coast, CoastOnPlane(unit.projection(), l.pool));
  out += "<defs>\n<g id=\"coast\">\n";
  AppendCoast(&out, coast);
  out += "</g>\n<g id=\"frame\">\n";
  unit.AppendFrame(&out, false);
  out += "</g>\n</defs>\n";
  return out;
}

std::string SvgSheet::Hour(std::span<const PointFigures> figures) {
  Layout& l = *layout_;
  const int hour = l.next_hour++;
  const double left = kMapLeft + (hour % l.across) * l.cell_width;
  const double cell_top = Layout::kTop + (hour / l.across) * l.cell_height;
  const double ox = left + l.map_width / 2.0,
               oy = cell_top + 18.0 + l.map_height / 2.0;
  const SvgMap map(l.description, ox, oy, l.map_width / 2.0);
  std::string out;
  char label[16];
  std::snprintf(label, sizeof label, "%02d:00 UTC", hour);
  AppendText(&out, left, cell_top + 12.0, 12, label);
  map.AppendCells(&out, l.cells, figures, hour, l.pool);
  std::string at = " transform=\"translate(";
  AppendPixels(&at, ox);
  at += ' ';
  AppendPixels(&at, oy);
  at += ")\"";
  out += "<use xlink:href=\"#frame\"" + at + "/>\n";
  // The hop lines follow the hop counts alone, which the classic model
  // takes from the path and the itu model from the hour: drawn once where
  // they first appear and placed again in each later hour that has the
  // same counts.
  std::vector<float> hops(figures.size());
  for (std::size_t i = 0; i < figures.size(); ++i)
    hops[i] = figures[i].failed ? 0.0f : figures[i].hops;
  if (hour == 0 || hops != l.hops) {
    l.hops = std::move(hops);
    const std::string id = "hops" + std::to_string(hour);
    std::string lines;
    const SvgMap unit(l.description, 0.0, 0.0, l.map_width / 2.0);
    unit.AppendHopLines(&lines, HopLinesOnPlane(l.description.grid, figures),
                        0.6, id);
    l.hop_lines_id = lines.empty() ? "" : id;
    if (!lines.empty()) out += "<defs>\n" + lines + "</defs>\n";
  }
  if (!l.hop_lines_id.empty())
    out += "<use xlink:href=\"#" + l.hop_lines_id + "\"" + at + "/>\n";
  out += "<use xlink:href=\"#coast\"" + at + "/>\n";
  map.AppendSun(&out, hour,
                TerminatorOnPlane(map.projection(), SunAt(l.description, hour)),
                1.0);
  map.AppendStation(&out, 2.0);
  return out;
}

std::string SvgSheet::End() { return legend_ + "</svg>\n"; }

}  // namespace hfpath
