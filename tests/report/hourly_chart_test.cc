#include "report/hourly_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_state.h"
#include "console/checked.h"
#include "console/console.h"
#include "console/scripted_backend.h"
#include "input/path_menu.h"
#include "model/absorption.h"
#include "model/control_point.h"
#include "model/muf.h"
#include "report/openings_file.h"
#include "report/report_fixtures.h"

namespace hfpath {
namespace {

using testing::TypicalRunChart;
using testing::TypicalRunRecords;
using testing::TypicalRunState;

// The column of one hour, rows 1 to 25, as a string.
std::string Column(const Screen& screen, int col) {
  std::string column;
  for (int row = 1; row <= kScreenRows; ++row) {
    column += static_cast<char>(screen.Cell(row, col));
  }
  return column;
}

TEST(HourlyChart, MarksLandOnTheirRows) {
  struct Case {
    float PathMuf;
    float AbsorptionSum;
    int muf_row;  // 0: hidden under the LUF mark
    int luf_row;
    char luf_mark;
  };
  const Case cases[] = {
      {33.0f, 1.0f, 5, 21, '_'},     // floor(17) = 17: the top line
      {32.99f, 1.49f, 6, 21, '_'},   // just below 33: the 32 line
      {35.0f, 0.0f, 5, 21, '_'},     // above the scale: held on the top
      {15.0f, 16.49f, 14, 6, '-'},   // an odd MHz goes to the line above
      {14.99f, 1.5f, 15, 20, '-'},   // 1.5 rounds up to the 4 line
      {40.0f, 16.5f, 0, 5, '-'},     // both held on the top line
      {12.0f, 6.4f, 0, 16, '-'},     // one row: only the LUF shows
      {2.0f, 0.6f, 0, 21, '_'},      // one row at the bottom: "_"
      {10.0f, 200.0f, 17, 5, '-'},   // LUF held on the top line
  };
  for (const Case& c : cases) {
    ScriptedBackend backend;
    Console console(backend);
    PlotMufMark(console, 5.0f, c.PathMuf);
    PlotLufMark(console, 5.0f, c.AbsorptionSum);

    std::string expected(kScreenRows, ' ');
    if (c.muf_row != 0) expected[c.muf_row - 1] = '+';
    expected[c.luf_row - 1] = c.luf_mark;
    EXPECT_EQ(Column(console.screen(), 7), expected)
        << "PathMuf " << c.PathMuf << ", AbsorptionSum " << c.AbsorptionSum;
  }
}

TEST(HourlyChart, ExampleScreenOfThreeHours) {
  ProgramState state;
  state.ReceiverName = "Amsterdam";
  state.TargetLabel = "To Japan (Tokyo) ";
  state.Month = 7.0f;
  state.DayOfMonth = 15.0f;
  state.SunspotNumber = 105.23f;
  state.PathDistanceKm = 9174.5f;
  state.PathAzimuth = 32.6f;
  state.HopCount = 3.0f;
  ScriptedBackend backend;
  Console console(backend);

  DrawChartFrame(state, console);
  EXPECT_EQ(console.screen().row(), 5);
  EXPECT_EQ(console.screen().col(), 30);
  const float hours[][2] = {{14.2f, 1.2f}, {21.47f, 3.4f}, {35.0f, 9.6f}};
  for (int hour = 0; hour < 3; ++hour) {
    PlotMufMark(console, static_cast<float>(hour), hours[hour][0]);
    PlotLufMark(console, static_cast<float>(hour), hours[hour][1]);
  }

  const std::vector<std::string> expected = {
      "From Amsterdam  To Japan (Tokyo)",
      "Month   7  Day  15 SSN: 105.23  Dist.  5702  miles",
      "Azim  33  degr. F-Hops: 3",
      "__________________________  Mhz",
      "|  +                     |  34",
      "|                        |  32",
      "|                        |  30",
      "|                        |  28",
      "|                        |  26",
      "|                        |  24",
      "| +                      |  22",
      "|  -                     |  20",
      "|                        |  18",
      "|                        |  16",
      "|+                       |  14",
      "|                        |  12",
      "|                        |  10",
      "|                        |  8",
      "| -                      |  6",
      "|                        |  4",
      "|________________________|  2",
      " 0 2 4 6 8 1 1 1 1 1 2 2 H(UTC)",
      "           0 2 4 6 8 0 2 +:MUF -:LUF",
      "",
      "",
  };
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(console.screen().RowText(row), expected[row - 1])
        << "row " << row;
  }
}

TEST(HourlyChart, HeaderRoundsMilesAndAzimuth) {
  struct Case {
    float PathDistanceKm;
    float PathAzimuth;
    const char* month_line;
    const char* azimuth_line;
  };
  const Case cases[] = {
      {9174.5f, 32.6f, "Month   7  Day  15 SSN: 105.23  Dist.  5702  miles",
       "Azim  33  degr. F-Hops: 3"},
      // 621.5 miles round up; 359.6 degrees show as 360.
      {1000.0f, 359.6f, "Month   7  Day  15 SSN: 105.23  Dist.  622  miles",
       "Azim  360  degr. F-Hops: 3"},
      {1000.0f, 0.4f, "Month   7  Day  15 SSN: 105.23  Dist.  622  miles",
       "Azim  0  degr. F-Hops: 3"},
  };
  for (const Case& c : cases) {
    ProgramState state;
    state.Month = 7.0f;
    state.DayOfMonth = 15.0f;
    state.SunspotNumber = 105.23f;
    state.PathDistanceKm = c.PathDistanceKm;
    state.PathAzimuth = c.PathAzimuth;
    state.HopCount = 3.0f;
    ScriptedBackend backend;
    Console console(backend);
    DrawChartFrame(state, console);
    EXPECT_EQ(console.screen().RowText(2), c.month_line) << c.PathDistanceKm;
    EXPECT_EQ(console.screen().RowText(3), c.azimuth_line) << c.PathAzimuth;
  }
}

TEST(HourlyChart, TypicalRunChartAndOpenings) {
  ProgramState state = TypicalRunState();
  ScriptedBackend backend;
  Console console(backend);
  StringOpeningsSink openings;

  DrawHourlyChart(state, console, &openings);

  // The chart alone: the sun report would start in column 40.
  const std::vector<std::string>& expected = TypicalRunChart();
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(console.screen().RowText(row), expected[row - 1])
        << "row " << row;
  }
  EXPECT_EQ(console.screen().RowText(24), "");
  EXPECT_EQ(console.screen().row(), 22);
  EXPECT_EQ(console.screen().col(), 27);
  EXPECT_EQ(openings.contents(), TypicalRunRecords());
  EXPECT_EQ(state.UtcHour, 23.0f);
}

// Takes `records` records, then fails as a full disk does.
class FillingSink : public OpeningsSink {
 public:
  explicit FillingSink(int records) : room_(records) {}
  void WriteRecord(std::string_view record) override {
    if (room_-- == 0) throw FatalError(FatalKind::kDiskFull, "no space");
    contents_ += record;
  }
  void Close() override {}
  const std::string& contents() const { return contents_; }

 private:
  int room_;
  std::string contents_;
};

TEST(HourlyChart, FatalErrorLeavesTheEarlierHoursDrawnAndWritten) {
  ProgramState state = TypicalRunState();
  ScriptedBackend backend;
  Console console(backend);
  FillingSink openings(2);

  EXPECT_THROW(DrawHourlyChart(state, console, &openings), FatalError);

  // Hours 0 and 1 are written; hour 2 is drawn, its record failed; nothing
  // of hour 3 onwards.
  const std::string records = TypicalRunRecords();
  EXPECT_EQ(openings.contents(),
            records.substr(0, records.find("2,18.63072")));
  const std::vector<std::string>& full = TypicalRunChart();
  for (int row = 5; row <= 20; ++row) {
    const std::string& text = console.screen().RowText(row);
    EXPECT_EQ(text.substr(0, 4), full[row - 1].substr(0, 4)) << "row " << row;
    EXPECT_EQ(text.substr(4, 21), std::string(21, ' ')) << "row " << row;
  }
}

TEST(HourlyChart, LongFirstHeaderLineWrapsAndScrolls) {
  ProgramState state = TypicalRunState();
  state.ReceiverName = "Amateur Radio Station of the Northern Lakes Club";
  ScriptedBackend backend;
  Console console(backend);

  DrawHourlyChart(state, console, nullptr);

  // "From " and the name fill 53 columns, so the label starts row 2; the
  // legend then ends on row 24 and scrolls the "From" row away.
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.RowText(1), "To W.Europe (London, England)");
  const std::vector<std::string>& expected = TypicalRunChart();
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(screen.RowText(row), expected[row - 1]) << "row " << row;
  }
  EXPECT_EQ(screen.RowText(24), "");
  EXPECT_EQ(screen.row(), 22);
  EXPECT_EQ(screen.col(), 27);
}

TEST(HourlyChart, OpeningsOnlyForExactlyCapitalY) {
  struct Case {
    const char* WantOpenings;
    bool written;
  };
  const Case cases[] = {
      {"Y", true}, {"y", false}, {"Yes", false}, {"", false}, {"N", false},
      {" Y", false},
  };
  for (const Case& c : cases) {
    ProgramState state = TypicalRunState();
    state.WantOpenings = c.WantOpenings;
    ScriptedBackend backend;
    Console console(backend);
    StringOpeningsSink openings;
    DrawHourlyChart(state, console, &openings);
    EXPECT_EQ(openings.contents(), c.written ? TypicalRunRecords() : "")
        << "WantOpenings \"" << c.WantOpenings << "\"";
  }
}

TEST(HourlyChart, OpeningNeedsLufStrictlyBelowMuf) {
  struct Case {
    const char* WantOpenings;
    float PathMuf;
    float PathLuf;
    bool opening;
  };
  const Case cases[] = {
      {"Y", 14.0f, 13.99f, true},   {"Y", 14.0f, 14.0f, false},
      {"Y", 14.0f, 14.01f, false},  {"Y", 1.0f, 0.0f, true},
      {"y", 14.0f, 2.0f, false},    {"Yes", 14.0f, 2.0f, false},
      {"", 14.0f, 2.0f, false},     {"Y ", 14.0f, 2.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOpening(c.WantOpenings, c.PathMuf, c.PathLuf), c.opening)
        << "\"" << c.WantOpenings << "\" " << c.PathMuf << " " << c.PathLuf;
  }
}

TEST(HourlyChart, OneHopTakesBothMufsMidHopAndTwoAbsorptionPoints) {
  // Equator, 30 degrees East, sunspot number 0: one hop, absorption
  // points at longitudes -7.5 and -22.5.
  ProgramState state;
  state.TransmitterLon = -30.0f;
  state.Month = 6.0f;
  testing::ComputePath(&state);
  ASSERT_EQ(state.HopCount, 1.0f);
  PathModel model = PathModel::FromState(state);

  HourFigures noon;
  ComputeHourMuf(12.0f, model, &noon);
  EXPECT_EQ(noon.PathFraction, 0.5f);
  EXPECT_NEAR(noon.ControlLon, -15.0f, 1e-3f);
  ComputeHourAbsorption(12.0f, model, &noon);
  EXPECT_NEAR(noon.AbsorptionSum, 3.170f, 0.001f);
  EXPECT_NEAR(noon.PathLuf, 6.340f, 0.002f);
  EXPECT_NEAR(noon.ControlLon, -22.5f, 1e-3f);  // the last point, 0.75
  EXPECT_EQ(noon.PathFraction, 1.25f);

  const HourFigures midnight = ComputeHour(0.0f, model);
  EXPECT_NEAR(midnight.PathLuf, 0.09547f, 0.00001f);
}

TEST(HourlyChart, ThreeHopsUseFirstAndLastMidHopAndSixAbsorptionPoints) {
  ProgramState state;
  state.ReceiverLat = 52.0f;
  state.ReceiverLon = -5.0f;
  state.TransmitterLat = 36.0f;
  state.TransmitterLon = -140.0f;
  state.Month = 6.0f;
  state.SunspotNumber = 100.0f;
  testing::ComputePath(&state);
  ASSERT_EQ(state.HopCount, 3.0f);
  PathModel model = PathModel::FromState(state);
  const PathInputs& in = model.path();
  const PathGeometry& g = model.geometry();
  const AngleConstants& k = model.k();

  for (float hour : {0.0f, 6.0f, 12.0f, 18.0f}) {
    // The middles of the first and last hop lie near (62.38, -22.40) and
    // (48.22, -130.89).
    const float first_muf =
        ComputePointMuf(ControlPoint{62.38f, -22.40f}, hour, in, g, k);
    const float last_muf =
        ComputePointMuf(ControlPoint{48.22f, -130.89f}, hour, in, g, k);
    float expected_sum = 0.0f;
    for (float fraction : {0.25f, 0.75f, 1.25f, 1.75f, 2.25f, 2.75f}) {
      expected_sum += ComputePointAbsorption(
          LocateControlPoint(fraction, in, g, k), hour, in, g, k);
    }

    ASSERT_GT(std::fabs(first_muf - last_muf), 1.0f) << hour;
    const HourFigures f = ComputeHour(hour, model);
    EXPECT_NEAR(f.PathMuf, std::min(first_muf, last_muf), 0.02f) << hour;
    EXPECT_NEAR(f.AbsorptionSum, expected_sum, 1e-4f * expected_sum) << hour;
    EXPECT_EQ(f.PathLuf, 2.0f * f.AbsorptionSum) << hour;
  }
}

// One hour the plain way: every point located afresh and the whole formula
// worked at it, in the chart's order.
HourFigures ReferenceHour(float UtcHour, const PathInputs& in,
                          const PathGeometry& g, const AngleConstants& k) {
  HourFigures f;
  f.PathFraction = 0.5f;
  ControlPoint point = LocateControlPoint(f.PathFraction, in, g, k);
  f.PointMuf = ComputePointMuf(point, UtcHour, in, g, k);
  f.PathMuf = f.PointMuf;
  f.PathFraction = g.HopCount - 0.5f;
  point = LocateControlPoint(f.PathFraction, in, g, k);
  f.PointMuf = ComputePointMuf(point, UtcHour, in, g, k);
  if (f.PointMuf < f.PathMuf) f.PathMuf = f.PointMuf;

  f.AbsorptionSum = 0.0f;
  for (f.PathFraction = 0.25f; f.PathFraction <= g.HopCount - 0.25f;
       f.PathFraction = f.PathFraction + 0.5f) {
    point = LocateControlPoint(f.PathFraction, in, g, k);
    f.ControlLat = point.ControlLat;
    f.ControlLon = point.ControlLon;
    f.PointAbsorption = ComputePointAbsorption(point, UtcHour, in, g, k);
    f.AbsorptionSum = f.AbsorptionSum + f.PointAbsorption;
  }
  f.PathLuf = f.AbsorptionSum * 2.0f;
  return f;
}

::testing::AssertionResult SameBits(const HourFigures& fast,
                                    const HourFigures& reference) {
  const struct {
    const char* name;
    float HourFigures::*value;
  } fields[] = {
      {"PathFraction", &HourFigures::PathFraction},
      {"ControlLat", &HourFigures::ControlLat},
      {"ControlLon", &HourFigures::ControlLon},
      {"PointMuf", &HourFigures::PointMuf},
      {"PathMuf", &HourFigures::PathMuf},
      {"PointAbsorption", &HourFigures::PointAbsorption},
      {"AbsorptionSum", &HourFigures::AbsorptionSum},
      {"PathLuf", &HourFigures::PathLuf},
  };
  for (const auto& field : fields) {
    const float a = fast.*field.value;
    const float b = reference.*field.value;
    if (std::memcmp(&a, &b, sizeof a) != 0) {
      return ::testing::AssertionFailure()
             << field.name << " " << std::hexfloat << a << " against " << b;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(HourlyChart, PreparedPointsGiveEveryHourBitForBit) {
  const struct {
    float ReceiverLat, ReceiverLon;
  } receivers[] = {{40.0f, 75.0f}, {-33.9f, -151.2f}, {70.0f, 20.0f},
                   {0.0f, 0.0f}};
  const AngleConstants k = ComputeAngleConstants();
  int paths = 0;
  for (const auto& rx : receivers) {
    for (const FixedTarget& target : FixedTargetTable) {
      for (float Month : {1.0f, 6.0f, 6.5f, 12.0f}) {
        for (float SunspotNumber : {0.0f, 104.96f, 250.0f}) {
          const PathInputs in{rx.ReceiverLat,         rx.ReceiverLon,
                              target.TransmitterLat,  target.TransmitterLon,
                              Month,                  SunspotNumber};
          const PathGeometry g = ComputePathGeometry(in, k);
          PathModel model(in, g, k);
          ++paths;
          for (float UtcHour = 0.0f; UtcHour <= 23.0f; UtcHour += 1.0f) {
            ASSERT_TRUE(SameBits(ComputeHour(UtcHour, model),
                                 ReferenceHour(UtcHour, in, g, k)))
                << "from " << rx.ReceiverLat << "/" << rx.ReceiverLon << " "
                << target.TargetLabel << " Month " << Month << " SSN "
                << SunspotNumber << " hour " << UtcHour;
          }
        }
      }
    }
  }
  EXPECT_EQ(paths, 4 * 15 * 4 * 3);
}

TEST(HourlyChart, AbsurdSunspotNumberStopsBeforeTheFirstMark) {
  ProgramState state = TypicalRunState();
  state.SunspotNumber = 1e22f;
  testing::ComputePath(&state);
  ScriptedBackend backend;
  Console console(backend);
  StringOpeningsSink openings;

  try {
    DrawHourlyChart(state, console, &openings);
    FAIL() << "no overflow";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FatalKind::kOverflow);
  }
  // The frame stands, no mark is placed and nothing is written.
  EXPECT_EQ(console.screen().RowText(4), "__________________________  Mhz");
  for (int row = 5; row <= 20; ++row) {
    EXPECT_EQ(console.screen().RowText(row).substr(0, 26),
              "|                        |")
        << "row " << row;
  }
  EXPECT_EQ(console.screen().RowText(21).substr(0, 26),
            "|________________________|");
  EXPECT_EQ(openings.contents(), "");
}

}  // namespace
}  // namespace hfpath
