/*
 * Draws the MUF and LUF chart on a Console over a ScriptedBackend and compares the screen, the
 * cursor and the opening records with fixed text. Some tests call the frame and mark functions
 * directly with values chosen for one rounding or clamping edge; others pass a prediction from
 * PredictClassic to DrawHourlyChart. Hour h belongs in column h + 2, and the line for f MHz is row
 * 22 - f / 2, so row 5 is 34 MHz and row 21 is 2 MHz. Each drawing gets a console of its own,
 * since marks stay until something overwrites them. The failure tests put an error into the
 * prediction or the sink and check how much was drawn and written before it.
 */
#include "report/hourly_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "checked/checked.h"
#include "console/console.h"
#include "console/scripted_backend.h"
#include "model/classic.h"
#include "model/geometry.h"
#include "report/openings_file.h"
#include "report/report_fixtures.h"

namespace hfpath {
namespace {

using test_support::TypicalRunChart;
using test_support::TypicalRunRecords;
using test_support::TypicalRunInput;

// The header values of the chart of the worked example: Amsterdam to
// Tokyo, three hops.
struct Header {
  ClassicInput input;
  ClassicPrediction prediction;
};
// Fills by hand what the header lines show and leaves the other fields at their defaults, so no
// model run is involved. The miles come from DistanceMiles and not from a literal, which makes the
// header tests cover that conversion too. The label keeps its trailing blank; RowText returns the
// row without it.
Header AmsterdamToTokyo(float PathDistanceKm, float PathAzimuth) {
  Header h;
  h.input.ReceiverName = "Amsterdam";
  h.input.TargetLabel = "To Japan (Tokyo) ";
  h.input.Month = 7.0f;
  h.input.DayOfMonth = 15.0f;
  h.input.SunspotNumber = 105.23f;
  h.prediction.PathDistanceKm = PathDistanceKm;
  h.prediction.DistanceMiles = DistanceMiles(PathDistanceKm);
  h.prediction.PathAzimuth = PathAzimuth;
  h.prediction.HopCount = 3.0f;
  return h;
}

// The column of one hour, rows 1 to 25, as a string.
std::string Column(const Screen& screen, int col) {
  std::string column;
  for (int row = 1; row <= kScreenRows; ++row) {
    // Cell counts rows and columns from 1 and the string from 0, so row r ends up at index r - 1.
    // The narrowing cast is enough for the ASCII marks compared here.
    column += static_cast<char>(screen.Cell(row, col));
  }
  return column;
}

// The expected MUF row is 22 - floor((PathMuf + 1) / 2), the expected LUF row is 22 minus
// AbsorptionSum rounded with halves up, and both are held to rows 5 to 21. A MUF of 32.99 gives
// floor(16.995) = 16 and row 6; a sum of 16.49 rounds to 16 and row 6, while 16.5 rounds to 17 and
// row 5.
TEST(HourlyChart, MarksLandOnTheirRows) {
  struct Case {
    float PathMuf;
    // Counted in scale steps of 2 MHz, unlike PathMuf, which is in MHz: a sum of 6.4 rounds to 6
    // and so shares row 16 with a MUF of 12.
    float AbsorptionSum;
    int muf_row;  // 0: hidden under the LUF mark
    int luf_row;
    // Row 21 is also the lower border of the frame, so a LUF there is expected as an underscore
    // and elsewhere as a minus.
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
    // The order matters: the LUF comes second and replaces a MUF mark on the same row. The other
    // way round, the cases with muf_row 0 would show a plus.
    PlotMufMark(console, 5.0f, c.PathMuf);
    PlotLufMark(console, 5.0f, c.AbsorptionSum);

    // The whole column is compared, so a stray second mark fails the case as well as a misplaced
    // one.
    std::string expected(kScreenRows, ' ');
    if (c.muf_row != 0) expected[c.muf_row - 1] = '+';
    expected[c.luf_row - 1] = c.luf_mark;
    EXPECT_EQ(Column(console.screen(), 7), expected)
        << "PathMuf " << c.PathMuf << ", AbsorptionSum " << c.AbsorptionSum;
  }
}

TEST(HourlyChart, ExampleScreenOfThreeHours) {
  const Header header = AmsterdamToTokyo(9174.5f, 32.6f);
  ScriptedBackend backend;
  Console console(backend);

  DrawChartFrame(header.input, header.prediction, console);
  EXPECT_EQ(console.screen().row(), 5);
  EXPECT_EQ(console.screen().col(), 30);
  // Pairs of PathMuf and AbsorptionSum. Hour 1 has floor(22.47 / 2) = 11, row 11 on the 22 line,
  // and 3.4 rounds to 3, row 19 on the 6 line. Hour 0 has its LUF on the bottom row, where the
  // underscore cannot be told from the border, and hour 2 has its MUF held on the top line.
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

// Rounding is the last step and no wrap follows it, so both 360 and 0 can appear for a path close
// to north. At 0.6215 miles per km, 9174.5 km is about 5701.95 miles, shown as 5702.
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
    const Header header = AmsterdamToTokyo(c.PathDistanceKm, c.PathAzimuth);
    ScriptedBackend backend;
    Console console(backend);
    DrawChartFrame(header.input, header.prediction, console);
    EXPECT_EQ(console.screen().RowText(2), c.month_line) << c.PathDistanceKm;
    EXPECT_EQ(console.screen().RowText(3), c.azimuth_line) << c.PathAzimuth;
  }
}

TEST(HourlyChart, TypicalRunChartAndOpenings) {
  const ClassicInput input = TypicalRunInput();
  const ClassicPrediction prediction = PredictClassic(input);
  ASSERT_TRUE(prediction.ok());
  ScriptedBackend backend;
  Console console(backend);
  StringOpeningsSink openings;

  DrawHourlyChart(input, prediction, "Y", console, &openings);

  // The chart alone: the sun report would start in column 40.
  const std::vector<std::string>& expected = TypicalRunChart();
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(console.screen().RowText(row), expected[row - 1])
        << "row " << row;
  }
  EXPECT_EQ(console.screen().RowText(24), "");
  // A finished chart leaves the cursor below the frame and just right of its 26 columns. The
  // failed-hour test uses this row to tell a chart that broke off from a complete one.
  EXPECT_EQ(console.screen().row(), 22);
  EXPECT_EQ(console.screen().col(), 27);
  // The records come without an end byte, because the chart leaves closing the sink to its caller.
  EXPECT_EQ(openings.contents(), TypicalRunRecords());
}

// Takes `records` records, then fails as a full disk does.
class FillingSink : public OpeningsSink {
 public:
  explicit FillingSink(int records) : room_(records) {}
  void WriteRecord(std::string_view record) override {
    // The check comes before the append, so contents_ holds whole records only. With room for 2,
    // the calls see 2, 1 and then 0, and the third one throws.
    if (room_-- == 0) throw OpeningsFileError(FatalReport::kDiskFull, "no space");
    contents_ += record;
  }
  // Adds no end byte, so contents() compares directly with plain records.
  void Close() override {}
  const std::string& contents() const { return contents_; }

 private:
  int room_;
  std::string contents_;
};

// An hour's marks are placed before its record is written, and the sink's exception passes through
// DrawHourlyChart to the caller. The screen may therefore be one hour ahead of the file, but not
// the other way round.
TEST(HourlyChart, FatalErrorLeavesTheEarlierHoursDrawnAndWritten) {
  const ClassicInput input = TypicalRunInput();
  ScriptedBackend backend;
  Console console(backend);
  FillingSink openings(2);

  EXPECT_THROW(
      DrawHourlyChart(input, PredictClassic(input), "Y", console, &openings),
      OpeningsFileError);

  // Hours 0 and 1 are written; hour 2 is drawn, its record failed; nothing
  // of hour 3 onwards.
  const std::string records = TypicalRunRecords();
  // The search text is the start of hour 2's record, so the expected part ends with the CR LF of
  // hour 1.
  EXPECT_EQ(openings.contents(),
            records.substr(0, records.find("2,18.63072")));
  const std::vector<std::string>& full = TypicalRunChart();
  for (int row = 5; row <= 20; ++row) {
    const std::string& text = console.screen().RowText(row);
    // Index 0 is the frame, 1 to 3 are hours 0 to 2, and 4 to 24 are hours 3 to 23. Row 21 is left
    // out because its border fills the columns of undrawn hours with underscores.
    EXPECT_EQ(text.substr(0, 4), full[row - 1].substr(0, 4)) << "row " << row;
    EXPECT_EQ(text.substr(4, 21), std::string(21, ' ')) << "row " << row;
  }
}

TEST(HourlyChart, LongFirstHeaderLineWrapsAndScrolls) {
  ClassicInput input = TypicalRunInput();
  input.ReceiverName = "Amateur Radio Station of the Northern Lakes Club";
  ScriptedBackend backend;
  Console console(backend);

  // A null sink is accepted even with "Y": the chart is drawn and no record is written.
  DrawHourlyChart(input, PredictClassic(input), "Y", console, nullptr);

  // "From " and the name fill 53 columns, so the label starts row 2; the
  // legend then ends on row 24 and scrolls the "From" row away.
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.RowText(1), "To W.Europe (London, England)");
  const std::vector<std::string>& expected = TypicalRunChart();
  // The wrap pushes the frame down one row and the scroll brings it back up. The marks go to fixed
  // rows, so they match their scale lines only because the scroll happens before the first mark.
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(screen.RowText(row), expected[row - 1]) << "row " << row;
  }
  EXPECT_EQ(screen.RowText(24), "");
  EXPECT_EQ(screen.row(), 22);
  EXPECT_EQ(screen.col(), 27);
}

// The answer is compared as a whole string, with no trimming, case folding or prefix match. One
// prediction serves all cases, since only the answer differs.
TEST(HourlyChart, OpeningsOnlyForExactlyCapitalY) {
  struct Case {
    const char* WantOpenings;
    bool written;
  };
  const Case cases[] = {
      {"Y", true}, {"y", false}, {"Yes", false}, {"", false}, {"N", false},
      {" Y", false},
  };
  const ClassicInput input = TypicalRunInput();
  const ClassicPrediction prediction = PredictClassic(input);
  for (const Case& c : cases) {
    ScriptedBackend backend;
    Console console(backend);
    StringOpeningsSink openings;
    DrawHourlyChart(input, prediction, c.WantOpenings, console, &openings);
    EXPECT_EQ(openings.contents(), c.written ? TypicalRunRecords() : "")
        << "WantOpenings \"" << c.WantOpenings << "\"";
  }
}

// Equal frequencies are no opening, and a LUF of 0 is an ordinary value. The cases with 14 over 2
// MHz would be openings by frequency, so there the answer alone decides.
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

// The overflow comes at hour 0, after the geometry has succeeded. That is why the frame and its
// header are drawn here, unlike after a failed geometry.
TEST(HourlyChart, AbsurdSunspotNumberStopsBeforeTheFirstMark) {
  ClassicInput input = TypicalRunInput();
  input.SunspotNumber = 1e22f;
  const ClassicPrediction prediction = PredictClassic(input);
  ScriptedBackend backend;
  Console console(backend);
  StringOpeningsSink openings;

  DrawHourlyChart(input, prediction, "Y", console, &openings);
  // Ends the test before the lines below dereference an empty failure.
  ASSERT_FALSE(prediction.ok());
  EXPECT_EQ(prediction.failure->kind, FailureKind::kOverflow);
  EXPECT_EQ(prediction.failure->stage, FailureStage::kHour);
  EXPECT_EQ(prediction.failure->hour, 0);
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

// A failed hour: the hours before it as the full chart has them; the hour
// itself shows its MUF mark once the MUF was formed, and nothing after.
TEST(HourlyChart, FailedHourStopsTheChartWhereTheModelStopped) {
  const ClassicInput input = TypicalRunInput();
  const ClassicPrediction full = PredictClassic(input);
  const std::vector<std::string>& chart = TypicalRunChart();
  const struct {
    HourStep step;
    bool muf_mark;
  } cases[] = {
      {HourStep::kFirstMuf, false},
      {HourStep::kLastMuf, false},
      {HourStep::kAbsorption, true},
      {HourStep::kLuf, true},
  };
  for (const auto& c : cases) {
    // The copy keeps the good values of all 24 hours, so the chart has to stop because of the
    // failure and not for lack of data.
    ClassicPrediction failed = full;
    PredictionFailure failure;
    failure.stage = FailureStage::kHour;
    failure.hour = 9;
    failure.step = c.step;
    // Set for all four steps, so the step and not the value decides whether a mark appears. The
    // full run has its hour 9 plus on the 14 line, so one on the 30 line can only come from the
    // failure.
    failure.PathMuf = 30.0f;  // the 30 line, row 7
    failed.failure = failure;
    ScriptedBackend backend;
    Console console(backend);
    StringOpeningsSink openings;
    DrawHourlyChart(input, failed, "Y", console, &openings);

    const Screen& screen = console.screen();
    for (int row = 5; row <= 21; ++row) {
      const std::string text = screen.RowText(row);
      // Hours 0 to 8 in columns 2 to 10 as the full chart.
      EXPECT_EQ(text.substr(1, 9), chart[row - 1].substr(1, 9))
          << "row " << row << ", step " << static_cast<int>(c.step);
      // Hour 9 is column 11, index 10. Its LUF mark is never expected, not even for the kLuf step,
      // and row 21 shows the plain border.
      const char hour9 = row == 7 && c.muf_mark ? '+'
                         : row == 21             ? '_'
                                                 : ' ';
      EXPECT_EQ(text[10], hour9)
          << "row " << row << ", step " << static_cast<int>(c.step);
      EXPECT_EQ(text.substr(11, 14),
                std::string(14, row == 21 ? '_' : ' '))
          << "row " << row << ", step " << static_cast<int>(c.step);
    }
    // The records of hours 0 to 8 only; the cursor stays after the last
    // mark instead of moving below the chart.
    const std::string records = TypicalRunRecords();
    // The newline in the search text keeps "9," from matching inside a record such as that of hour
    // 19; adding 1 keeps the newline that ends hour 8.
    EXPECT_EQ(openings.contents(),
              records.substr(0, records.find("\n9,") + 1));
    EXPECT_NE(screen.row(), 22);
  }
}

// A failed geometry draws nothing: the report comes on the cleared screen.
TEST(HourlyChart, FailedGeometryDrawsNothing) {
  ClassicInput input = TypicalRunInput();
  ClassicPrediction failed;
  // Engages the optional with default members; the stage set next is what tells the chart that not
  // even the header can be drawn.
  failed.failure = PredictionFailure{};
  failed.failure->stage = FailureStage::kGeometry;
  ScriptedBackend backend;
  Console console(backend);
  DrawHourlyChart(input, failed, "Y", console, nullptr);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(console.screen().RowText(row), "") << "row " << row;
  }
}

}  // namespace
}  // namespace hfpath
