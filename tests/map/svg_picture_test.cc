#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "map/synthetic_figures.h"
#include "support/run_program.h"

namespace hfpath {
namespace {

const std::filesystem::path kHere = std::filesystem::path(__FILE__).parent_path();

// Standard output of a shell command, and its exit status.
std::string Run(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  *status = pclose(pipe);
  return out;
}

class SvgFile {
 public:
  SvgFile() : dir_(test_support::MakeTempDir()) {}
  ~SvgFile() { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& svg) const {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << svg;
    return path;
  }

  // The parser's summary of the file, one item a line.
  std::vector<std::string> Summary(const std::string& svg) const {
    int status = -1;
    const std::string out =
        Run("/usr/bin/python3 " + (kHere / "svg_summary.py").string() + " " + Write("map.svg", svg) +
                " 2>&1",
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

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long Count(const std::vector<std::string>& lines, const std::string& key) {
  for (const auto& line : lines) {
    if (line.rfind(key + " ", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

TEST(SvgPicture, IsWellFormedSvgWithTitleAndLegendAsText) {
  const SvgFile file;
  for (const Projection projection : {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    d.station_label = "<Home & \"QTH\">";  // the XML specials reach the reader as they were
    d.settings_text = "100 W, dipole";
    const auto summary = file.Summary(RenderSvg(d, SyntheticFigures(d.grid, d.station)));
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(0u, summary[0].rfind("svg 1.1 1000 ", 0)) << summary[0];
    EXPECT_TRUE(Has(summary,
                    "text From <Home & \"QTH\"> (40.70 N, 74.00 W)  2026-06-21  18:00 UTC  SSN 100  "
                    "100 W, dipole"))
        << summary[1];
    for (const char* label : {"text Highest open band", "text 6m   50.1 MHz", "text 160m 1.85 MHz",
                              "text no band open", "text coast", "text station",
                              "text subsolar point"}) {
      EXPECT_TRUE(Has(summary, label)) << label;
    }
  }
}

TEST(SvgPicture, MergesNeighbouringCellsOfOneColour) {
  // Every point the same: 20m is the highest open band everywhere, so the
  // cells make three colours (20m by day, by night, the antipode mask) and a
  // handful of shapes, not one shape a cell.
  const SvgFile file;
  for (const Projection projection : {Projection::kAzimuthal, Projection::kWorld}) {
    MapDescription d = SyntheticDescription(projection);
    std::vector<PointFigures> figures(d.grid.size(), PointFigures{15.0f, 5.0f, 12.75f, 2.0f, false});
    const auto summary = file.Summary(RenderSvg(d, figures));
    EXPECT_EQ(3, Count(summary, "fills"));
    EXPECT_LT(Count(summary, "subpaths"), 400) << (projection == Projection::kWorld ? "world" : "azimuthal");
  }
}

TEST(SvgPicture, SheetHasTwentyFourMapsAndOneLegend) {
  const SvgFile file;
  MapDescription d = SyntheticDescription(Projection::kAzimuthal);
  const auto one_hour = SyntheticFigures(d.grid, d.station);
  std::vector<PointFigures> day;
  for (int hour = 0; hour < 24; ++hour) day.insert(day.end(), one_hour.begin(), one_hour.end());
  const auto summary = file.Summary(RenderSvgSheet(d, day));
  for (const char* hour : {"text 00:00 UTC", "text 12:00 UTC", "text 23:00 UTC"}) {
    EXPECT_TRUE(Has(summary, hour)) << hour;
  }
  EXPECT_EQ(1, std::count(summary.begin(), summary.end(), "text Highest open band"));
  // The coast and the frame are drawn once and placed in every map.
  EXPECT_EQ(24, std::count(summary.begin(), summary.end(), "href #coast"));
  EXPECT_EQ(24, std::count(summary.begin(), summary.end(), "href #frame"));
}

}  // namespace
}  // namespace hfpath
