#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "map/engine_figures.h"
#include "map/map_picture.h"
#include "map/scene.h"
#include "map/synthetic_figures.h"
#include "support/run_program.h"

namespace hfpath {
namespace {

// The sheet of a day's figures (hour h at h * grid.size()), hour by hour.
std::string Sheet(const MapDescription& d, std::span<const PointFigures> day) {
  SvgSheet sheet(d);
  std::string svg = sheet.Begin();
  const std::size_t n = d.grid.size();
  for (std::size_t h = 0; h < 24; ++h) svg += sheet.Hour(day.subspan(h * n, n));
  return svg + sheet.End();
}

const std::filesystem::path kHere =
    std::filesystem::path(__FILE__).parent_path();

// Standard output of a shell command, and its exit status.
std::string RunShell(const std::string& command, int* status) {
  std::string out;
  // The shell interprets the whole string, which is what makes the redirections in the callers
  // work; paths are put in without quotes and so must not contain spaces.
  FILE* pipe = popen(command.c_str(), "r");
  // The status is left untouched here, which is why callers set it to -1 beforehand.
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  *status = pclose(pipe);
  // The status comes from pclose in the form of a wait status, so it is compared with 0 and not
  // with particular exit codes.
  return out;
}

class SvgFile {
 public:
  SvgFile() : dir_(test_support::MakeTempDir()) {}
  ~SvgFile() { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& svg) const {
    const std::string path = dir_ + "/" + name;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a tool opens it. Writing the same name again replaces the content, as the tests that
    // loop over cases do with map.svg.
    std::ofstream(path, std::ios::binary) << svg;
    return path;
  }

  // The parser's summary of the file, one item a line.
  std::vector<std::string> Summary(const std::string& svg) const {
    int status = -1;
    const std::string out =
        RunShell("/usr/bin/python3 " + (kHere / "svg_summary.py").string() +
                     " " + Write("map.svg", svg) + " 2>&1",
                 &status);
    EXPECT_EQ(0, status) << out;
    std::vector<std::string> lines;
    std::size_t from = 0, end;
    while ((end = out.find('\n', from)) != std::string::npos) {
      lines.push_back(out.substr(from, end - from));
      from = end + 1;
    }
    return lines;
  }

  const std::string& dir() const { return dir_; }

 private:
  const std::string dir_;
};

// The whole line must match, so a label that has extra text before or after it is not found.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long Count(const std::vector<std::string>& lines, const std::string& key) {
  for (const auto& line : lines) {
    if (line.rfind(key + " ", 0) == 0)
      return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

TEST(SvgPicture, IsWellFormedSvgWithTitleAndLegendAsText) {
  const SvgFile file;
  for (const Projection projection :
       {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    // The XML specials reach the reader as they were.
    d.station_label = "<Home & \"QTH\">";
    d.settings_text = "100 W, dipole";
    const auto summary =
        file.Summary(RenderSvg(d, SyntheticFigures(d.grid, d.station)));
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(0u, summary[0].rfind("svg 1.1 1000 ", 0)) << summary[0];
    EXPECT_TRUE(Has(summary,
                    "text From <Home & \"QTH\"> (40.70 N, 74.00 W)  2026-06-21 "
                    " 18:00 UTC  SSN 100"))
        << summary[1];
    EXPECT_TRUE(Has(
        summary, projection == Projection::kWorld
                     ? "text World map, grid 1 degree;  station 100 W, dipole"
                     : "text Azimuthal equidistant map centred on the station, "
                       "grid 1 degree;  "
                       "station 100 W, dipole"))
        << summary[2];
    for (const char* label :
         {"text Highest open band", "text 6m   50.1 MHz", "text 160m 1.85 MHz",
          "text no band open", "text coast", "text station",
          "text subsolar point"}) {
      EXPECT_TRUE(Has(summary, label)) << label;
    }
  }
  // What an XML document may not hold (U+FFFE, U+FFFF, bytes that are no
  // UTF-8: an overlong '/', a surrogate) comes out as '?'; the rest stays.
  MapDescription d = SyntheticDescription(Projection::kAzimuthal);
  d.station_label = "A\xEF\xBF\xBE" "B\xEF\xBF\xBF" "C\xC0\xAF" "D\xED\xA0\x80" "E\xC3\xA9";
  const auto summary = file.Summary(RenderSvg(d, SyntheticFigures(d.grid, d.station)));
  ASSERT_FALSE(summary.empty());
  EXPECT_TRUE(Has(summary, "text From A?B?C??D???E\xC3\xA9 (40.70 N, 74.00 W)  "
                           "2026-06-21  18:00 UTC  SSN 100"))
      << summary[1];
}

// Whether the last 12 pixels of the 1000-pixel page from y_from to y_to
// are page white once `svg` is drawn by rsvg-convert: no letter runs into
// the page's right edge.
::testing::AssertionResult RightEdgeIsWhite(const SvgFile& file,
                                            const std::string& svg,
                                            int y_from, int y_to) {
  const std::string path = file.Write("edge.svg", svg);
  const std::string png = file.dir() + "/edge.png";
  int status = -1;
  const std::string converted =
      RunShell("rsvg-convert -o " + png + " " + path + " 2>&1", &status);
  if (status != 0) {
    return ::testing::AssertionFailure()
           << "rsvg-convert (Debian's librsvg2-bin): " << converted;
  }
  std::string points, expected;
  for (int x = 1000 - 12; x < 1000; ++x) {
    for (int y = y_from; y < y_to; y += 2) {
      points += std::to_string(x) + "," + std::to_string(y) + "\n";
      expected += "#ffffff\n";
    }
  }
  const std::string pixels = RunShell(
      "/usr/bin/python3 " + (kHere / "png_pixels.py").string() + " " + png +
          " - < " + file.Write("points.txt", points) + " 2>&1",
      &status);
  if (status != 0 || pixels != expected) {
    return ::testing::AssertionFailure() << "pixels at the edge: " << pixels;
  }
  return ::testing::AssertionSuccess();
}

TEST(SvgPicture, KeepsTheTitleInsideThePage) {
  // The settings of a station in effect, and a long label of one's own.
  struct Case {
    const char* label;
    const char* settings;
  } cases[] = {
      {"FN20", "100 W, 0 dBi / 0 dBi, SSB (44 dB-Hz), long path"},
      {"The radio club's contest station on the hill",
       "1500 W, 12.5 dBi / -3 dBi, 13 dB-Hz"},
  };
  const SvgFile file;
  for (const auto& c : cases) {
    for (const bool sheet : {false, true}) {
      MapDescription d = SyntheticDescription(Projection::kWorld);
      d.station_label = c.label;
      d.settings_text = c.settings;
      const auto hour = SyntheticFigures(d.grid, d.station);
      std::vector<PointFigures> day;
      for (int h = 0; h < 24; ++h)
        day.insert(day.end(), hour.begin(), hour.end());
      // Across the two lines of the title.
      EXPECT_TRUE(RightEdgeIsWhite(
          file, sheet ? Sheet(d, day) : RenderSvg(d, hour), 4, 52))
          << c.label << (sheet ? ", sheet" : ", one hour");
    }
  }
}

TEST(SvgPicture, BreaksALongLegendHeadingInsideThePage) {
  // With a station the headings name the reliability; at 14 pixels in bold
  // they are wider than the legend's column beside the one-hour map.
  struct Case {
    int band;
    std::vector<const char*> lines;
  } cases[] = {
      {-1, {"text Highest band of", "text reliability >= 0.5"}},
      {5, {"text 20m band (14.1 MHz):", "text reliability"}},
  };
  const SvgFile file;
  for (const auto& c : cases) {
    MapDescription d = SyntheticDescription(Projection::kAzimuthal);
    d.by_reliability = true;
    d.band = c.band;
    const std::string text = RenderSvg(d, SyntheticFigures(d.grid, d.station));
    const auto summary = file.Summary(text);
    for (const char* line : c.lines) EXPECT_TRUE(Has(summary, line)) << line;
    // Beside the heading's lines.
    EXPECT_TRUE(RightEdgeIsWhite(file, text, 68, 106)) << c.band;
  }
}

TEST(SvgPicture, MergesNeighbouringCellsOfOneColour) {
  // Every point the same: 20m is the highest open band everywhere, so the
  // cells make three colours (20m by day, by night, the antipode mask) and a
  // handful of shapes, not one shape a cell.
  const SvgFile file;
  for (const Projection projection :
       {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    std::vector<PointFigures> figures(
        d.grid.size(), PointFigures{15.0f, 5.0f, 12.75f, 2.0f, false});
    const auto summary = file.Summary(RenderSvg(d, figures));
    EXPECT_EQ(3, Count(summary, "fills"));
    EXPECT_LT(Count(summary, "subpaths"), 400)
        << (projection == Projection::kWorld ? "world" : "azimuthal");
  }
}

TEST(SvgPicture, SheetHasTwentyFourMapsAndOneLegend) {
  const SvgFile file;
  MapDescription d = SyntheticDescription(Projection::kAzimuthal);
  const auto one_hour = SyntheticFigures(d.grid, d.station);
  std::vector<PointFigures> day;
  for (int hour = 0; hour < 24; ++hour)
    day.insert(day.end(), one_hour.begin(), one_hour.end());
  const auto summary = file.Summary(Sheet(d, day));
  for (const char* hour :
       {"text 00:00 UTC", "text 12:00 UTC", "text 23:00 UTC"}) {
    EXPECT_TRUE(Has(summary, hour)) << hour;
  }
  EXPECT_TRUE(Has(
      summary,
      "text Azimuthal equidistant maps centred on the station, hour by hour, "
      "grid 1 degree"));
  EXPECT_EQ(
      1, std::count(summary.begin(), summary.end(), "text Highest open band"));
  // The coast and the frame are drawn once and placed in every map; so are
  // the hop lines while the hop counts stay the same.
  EXPECT_EQ(24, std::count(summary.begin(), summary.end(), "href #coast"));
  EXPECT_EQ(24, std::count(summary.begin(), summary.end(), "href #frame"));
  EXPECT_EQ(24, std::count(summary.begin(), summary.end(), "href #hops0"));
}

TEST(SvgPicture, SheetDrawsTheHopLinesAgainOnlyWhereTheCountsChange) {
  // From 12:00 every point takes a hop more (the itu model's counts may
  // change from hour to hour), and at 20:00 one point fails, which leaves
  // it out of the lines: each time they are drawn again, and only then.
  const SvgFile file;
  MapDescription d = SyntheticDescription(Projection::kWorld);
  const auto morning = SyntheticFigures(d.grid, d.station);
  auto afternoon = morning, evening = morning;
  for (auto& point : afternoon) point.hops += 1.0f;
  for (auto& point : evening) point.hops += 1.0f;
  evening[d.grid.size() / 2].failed = true;
  std::vector<PointFigures> day;
  for (int hour = 0; hour < 24; ++hour) {
    const auto& figures = hour < 12 ? morning : hour < 20 ? afternoon : evening;
    day.insert(day.end(), figures.begin(), figures.end());
  }
  const std::string svg = Sheet(d, day);
  const auto summary = file.Summary(svg);
  EXPECT_EQ(12, std::count(summary.begin(), summary.end(), "href #hops0"));
  EXPECT_EQ(8, std::count(summary.begin(), summary.end(), "href #hops12"));
  EXPECT_EQ(4, std::count(summary.begin(), summary.end(), "href #hops20"));
  std::size_t defined = 0;
  for (std::size_t at = 0; (at = svg.find("<path id=\"hops", at)) != std::string::npos;
       ++at)
    ++defined;
  EXPECT_EQ(3u, defined);
}

TEST(SvgPicture, IsTheSameWhateverTheNumberOfThreads) {
  // The grid set-up, the coast and the cells' classes are worked out on
  // the threads asked for; not a byte may depend on how many.
  for (const Projection projection :
       {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    const auto hour = SyntheticFigures(d.grid, d.station);
    std::vector<PointFigures> day;
    for (int h = 0; h < 24; ++h) day.insert(day.end(), hour.begin(), hour.end());
    auto sheet = [&](WorkerPool* pool) {
      SvgSheet s(d, pool);
      std::string svg = s.Begin();
      for (int h = 0; h < 24; ++h)
        svg += s.Hour(std::span(day).subspan(h * hour.size(), hour.size()));
      return svg + s.End();
    };
    const std::string one = RenderSvg(d, hour), one_sheet = sheet(nullptr);
    EXPECT_EQ(one_sheet, Sheet(d, day));
    for (const int jobs : {1, 2, 3, 8}) {
      WorkerPool pool(jobs);
      EXPECT_EQ(one, RenderSvg(d, hour, &pool)) << jobs;
      EXPECT_EQ(one_sheet, sheet(&pool)) << jobs;
      const auto a = GridPoints(d.grid, d.station),
                 b = GridPoints(d.grid, d.station, &pool);
      EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end(),
                             [](GeoPosition p, GeoPosition q) {
                               return p.lat_deg == q.lat_deg &&
                                      p.lon_deg == q.lon_deg;
                             }))
          << jobs;
    }
  }
}

TEST(SvgPicture, StaysWithinItsSizeWithTheEnginesFigures) {
  // The busiest day of the sun's year for a station at mid latitudes.
  for (const Projection projection :
       {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    const auto day = EngineFigures(d, 6, 21, 150.0f, 0, 24);
    const std::string hour = RenderSvg(
        d, std::span(day).subspan(d.utc_hour * d.grid.size(), d.grid.size()));
    const std::string sheet = Sheet(d, day);
    const char* what = projection == Projection::kWorld ? "world" : "azimuthal";
    EXPECT_LT(hour.size(), 1000000u) << what;
    EXPECT_LT(sheet.size(), 8000000u) << what;
  }
}

// The colour of the cell (column, row) of the picture as the palette has it.
std::string ExpectedColor(const MapDescription& d,
                          const std::vector<PointFigures>& figures, int column,
                          int row, bool masked) {
  const MapProjection projection(d.grid.projection,
                                 {d.station.lat_deg, d.station.lon_deg});
  const PlanePoint centre =
      MapProjection::AzimuthalPlane(column + 0.5, row + 0.5);
  const LatLon where = *projection.Inverse(centre);
  const CellClass cls =
      masked ? kNoData
             : ClassifyPoint(figures[GridIndex(d.grid, column, row)], d.band);
  const bool night = SunAltitudeDeg(SunAt(d, d.utc_hour), where) < 0.0;
  const Rgb c = ClassColor(cls, night);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

TEST(SvgPicture, RendersTheEnginesFiguresInTheirPlaces) {
  // A station in the open Atlantic whose antipode lies inland in Australia,
  // so no coast runs through the pixels looked at.
  MapDescription d;
  d.grid = {Projection::kAzimuthal, 1.0f};
  d.station = {20.0f, -50.0f};
  d.station_label = "ocean";
  d.date_text = "2026-06-21";
  d.solar_text = "SSN 100";
  d.utc_hour = 14;
  d.band = 5;  // 20m
  PredictionInput input;
  input.from = d.station;
  input.to = {0.0f, 0.0f};
  input.month = 6;
  input.day = 21;
  input.sunspot_number = 100.0f;
  d.sun_declination_deg = PredictPath(input).from_sun.declination_deg;
  d.equation_of_time_min = PredictPath(input).from_sun.equation_of_time_min;
  const auto figures = EngineFigures(d, 6, 21, 100.0f, d.utc_hour, 1);

  struct Probe {
    const char* what;
    int column, row;  // bearing and distance cell
    bool masked;
    CellClass expected_class;
  } probes[] = {
      {"skip zone", 45, 4, false, kSkip},
      {"20m open", 130, 25, false, kGood},
      {"antipode", 90, 178, true, kNoData},
  };
  // What the engine says there, and that no hop line passes.
  for (const auto& probe : probes) {
    const PointFigures& point =
        figures[GridIndex(d.grid, probe.column, probe.row)];
    if (!probe.masked) {
      const CellClass cls = ClassifyPoint(point, d.band);
      EXPECT_TRUE(cls == probe.expected_class ||
                  (probe.expected_class == kGood && cls == kAboveFot))
          << probe.what << ": MUF " << point.muf_mhz << " LUF "
          << point.luf_mhz;
      for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
          ASSERT_EQ(
              point.hops,
              figures[GridIndex(d.grid, probe.column + dc, probe.row + dr)]
                  .hops)
              << probe.what;
        }
      }
    }
  }

  const SvgFile file;
  const std::string svg = file.Write("map.svg", RenderSvg(d, figures));
  const std::string png = file.dir() + "/map.png";
  int status = -1;
  const std::string converted =
      RunShell("rsvg-convert -o " + png + " " + svg + " 2>&1", &status);
  ASSERT_EQ(0, status) << "rsvg-convert (Debian's librsvg2-bin): " << converted;
  const SvgPlacement placement = OneHourSvgPlacement(d.grid.projection);
  std::string command =
      "/usr/bin/python3 " + (kHere / "png_pixels.py").string() + " " + png;
  for (const auto& probe : probes) {
    const PlanePoint p =
        MapProjection::AzimuthalPlane(probe.column + 0.5, probe.row + 0.5);
    command += " " +
               std::to_string(static_cast<int>(placement.origin_x +
                                               p.x * placement.scale)) +
               "," +
               std::to_string(static_cast<int>(placement.origin_y +
                                               p.y * placement.scale));
  }
  const std::string pixels = RunShell(command + " 2>&1", &status);
  ASSERT_EQ(0, status) << pixels;
  std::string expected;
  for (const auto& probe : probes) {
    expected +=
        ExpectedColor(d, figures, probe.column, probe.row, probe.masked) + "\n";
  }
  EXPECT_EQ(expected, pixels);
}

TEST(SvgPicture, ShowsNoPageWhiteBetweenTheRingsOfCells) {
  // The README's map: rings of cells that reach half way round the station
  // and more, where a seam between two rings would show the white page.
  MapDescription d;
  d.grid = {Projection::kAzimuthal, 1.0f};
  d.station = {40.5f, -75.0f};
  d.station_label = "FN20";
  d.date_text = "2026-06-21";
  d.solar_text = "SSN 105";
  d.utc_hour = 18;
  d.band = 5;  // 20m
  PredictionInput input;
  input.from = d.station;
  input.month = 6;
  input.day = 21;
  input.sunspot_number = 105.0f;
  d.sun_declination_deg = PredictPath(input).from_sun.declination_deg;
  d.equation_of_time_min = PredictPath(input).from_sun.equation_of_time_min;
  const auto figures = EngineFigures(d, 6, 21, 105.0f, d.utc_hour, 1);

  const SvgFile file;
  const std::string svg = file.Write("map.svg", RenderSvg(d, figures));
  const std::string png = file.dir() + "/map.png";
  constexpr int kZoom = 3;  // a seam is less than a pixel wide at 1:1
  int status = -1;
  const std::string converted =
      RunShell("rsvg-convert -z " + std::to_string(kZoom) + " -o " + png + " " +
                   svg + " 2>&1",
               &status);
  ASSERT_EQ(0, status) << "rsvg-convert (Debian's librsvg2-bin): " << converted;
  // Every zoomed pixel along a radial line every 15 degrees, from outside
  // the station's white dot to inside the rim.
  const SvgPlacement placement = OneHourSvgPlacement(d.grid.projection);
  std::string points;
  std::vector<std::string> where;
  for (int bearing = 0; bearing < 360; bearing += 15) {
    for (int r = 8 * kZoom;
         r < static_cast<int>((placement.scale - 6.0) * kZoom); ++r) {
      const PlanePoint p = MapProjection::AzimuthalPlane(
          bearing, 180.0 * r / (placement.scale * kZoom));
      const std::string xy =
          std::to_string(static_cast<int>(
              kZoom * (placement.origin_x + p.x * placement.scale))) +
          "," +
          std::to_string(static_cast<int>(
              kZoom * (placement.origin_y + p.y * placement.scale)));
      points += xy + "\n";
      where.push_back("bearing " + std::to_string(bearing) + " at " + xy);
    }
  }
  const std::string pixels =
      RunShell("/usr/bin/python3 " + (kHere / "png_pixels.py").string() + " " +
                   png + " - < " + file.Write("points.txt", points) + " 2>&1",
               &status);
  ASSERT_EQ(0, status) << pixels;
  std::size_t from = 0, end, i = 0, white = 0;
  std::string first;
  for (; (end = pixels.find('\n', from)) != std::string::npos;
       from = end + 1, ++i) {
    if (pixels.compare(from, end - from, "#ffffff") == 0 && white++ == 0)
      first = where[i];
  }
  EXPECT_EQ(where.size(), i);
  EXPECT_EQ(0u, white) << "page white inside the map, first " << first;
}

}  // namespace
}  // namespace hfpath
