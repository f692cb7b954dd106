/*
 * Checks the sun and grayline report that is written in the right half of the screen, from column
 * 40 on. Positions go through ComputeSunAtEnd or PredictClassic, the report functions print the
 * result on a scripted console, and the tests compare both the text and the stored UT values. The
 * receiver's block stands above the transmitter's, and the darkness path and grayline lines follow
 * on rows 20 to 23 if both ends have a sunrise. Stored times are decimal hours that may lie below
 * 0 or above 24, while the printed ones are folded into one day. The last tests cover an end
 * without sunrise, long receiver names and a failed sun.
 */
#include "sun/sun_report.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/scripted_backend.h"
#include "model/classic.h"
#include "model/sun_ephemeris.h"

namespace hfpath {
namespace {

// Counted from 1 like the screen's columns, so the report starts at index kReportCol - 1 of a
// row's text.
constexpr int kReportCol = 40;

class SunReportTest : public ::testing::Test {
 protected:
  // The text of `row` from column 40 on, trailing blanks removed.
  std::string Right(int row) const {
    const std::string text = console_.screen().RowText(row);
    // RowText drops trailing blanks, so a row may be shorter than 40 characters. Without the size
    // check, substr would throw on an empty row.
    return text.size() < kReportCol ? "" : text.substr(kReportCol - 1);
  }
  // True when columns 1 to 39 of every row are blank.
  bool LeftSideBlank() const {
    // Reads single cells and not RowText, so the result does not depend on how a row's text is
    // trimmed.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col < kReportCol; ++col) {
        if (console_.screen().Cell(row, col) != U' ') return false;
      }
    }
    return true;
  }

  void SetDate(float month, float day) {
    input_.Month = month;
    input_.DayOfMonth = day;
  }
  // Positions as the dialogue has them: West positive, read as DD.MM.
  void RunReport(float rx_lat, float rx_lon, float tx_lat, float tx_lon) {
    // Month, day and receiver name must be set before this call, since the prediction reads them
    // from input_ too. Under kMinutesOfArc the decimals are minutes: 52.22 is 52 degrees 22
    // minutes.
    input_.ReceiverLat = rx_lat;
    input_.ReceiverLon = rx_lon;
    input_.TransmitterLat = tx_lat;
    input_.TransmitterLon = tx_lon;
    input_.reading = SunReading::kMinutesOfArc;
    prediction_ = PredictClassic(input_);
    ReportSunAndGrayline(input_.ReceiverName, prediction_, console_);
  }

  // Declared before console_, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the backend outlives the console.
  ScriptedBackend backend_;
  Console console_{backend_};
  ClassicInput input_;
  ClassicPrediction prediction_;
};

// The report of a whole prediction, positions West positive as DD.MM.
ClassicPrediction ReportOf(const std::string& ReceiverName, float month,
                        float day, float rx_lat, float rx_lon, float tx_lat,
                        float tx_lon, Console& console) {
  // Does the work of RunReport without the fixture's members, so that a table test can give each
  // row a fresh console and no text is left over from the row before.
  ClassicInput input;
  input.ReceiverName = ReceiverName;
  input.Month = month;
  input.DayOfMonth = day;
  input.ReceiverLat = rx_lat;
  input.ReceiverLon = rx_lon;
  input.TransmitterLat = tx_lat;
  input.TransmitterLon = tx_lon;
  input.reading = SunReading::kMinutesOfArc;
  const ClassicPrediction prediction = PredictClassic(input);
  ReportSunAndGrayline(input.ReceiverName, prediction, console);
  return prediction;
}

// One sun block, rows base + 4 to base + 9, with its stored times.
TEST_F(SunReportTest, SunBlocksOfNamedPoints) {
  struct Row {
    const char* name;
    // The base selects the block as well as its rows: 1 is the receiver's on rows 5 to 10, with
    // declination and equation of time, and 10 is the transmitter's on rows 14 to 19, with its
    // local time zone.
    float lat, lon, month, day, base;
    std::vector<std::string> lines;  // rows base + 4 .. base + 9
    // UT in decimal hours before folding into a day. Sydney's sunrise at 7:59 in zone 11 is stored
    // as -3.0167 and printed as 20:59.
    float sunrise_ut, sunset_ut;
  };
  // The zone is the longitude, West positive, divided by 15, rounded down and negated. New York at
  // 73 degrees 59 minutes gives 4.93, so -4; Sydney at -151 degrees 13 minutes gives -10.08,
  // rounded down to -11, so 11. UT is local time minus the zone: 8:16 in zone -4 is 12:16 UT. The
  // two azimuths of a point add up to 360 degrees.
  const Row rows[] = {
      {"Amsterdam as receiver", 52.22f, -4.54f, 6, 21, 1,
       {"Declination Of Sun: 22.6 Degrees", "Equation Of Time: -1.8 minutes",
        "Azimuth of sunrise:  50.9 degrees",
        "Azimuth of sunset:  309.1 degrees",
        "Time Of Sunrise: 4:29 L.T. 03:29 UT",
        "Time Of Sunset:  8:56 L.T. 19:56 UT"},
       3.4833f, 19.9333f},
      {"New York as transmitter", 40.43f, 73.59f, 12, 21, 10,
       {"Local time: -4  UT", "", "Azimuth of sunrise: 120.5 degrees",
        "Azimuth of sunset:  239.5 degrees",
        "Time Of Sunrise: 8:16 L.T. 12:16 UT",
        "Time Of Sunset:  5:33 L.T. 21:33 UT"},
       12.2667f, 21.55f},
      {"Sydney as transmitter", -33.52f, -151.13f, 6, 21, 10,
       {"Local time:  11  UT", "", "Azimuth of sunrise:  62.4 degrees",
        "Azimuth of sunset:  297.6 degrees",
        "Time Of Sunrise: 7:59 L.T. 20:59 UT",
        "Time Of Sunset:  5:54 L.T. 06:54 UT"},
       -3.0167f, 6.9f},
      {"Amsterdam as transmitter", 52.22f, -4.54f, 6, 21, 10,
       {"Local time:  1  UT", "", "Azimuth of sunrise:  50.9 degrees",
        "Azimuth of sunset:  309.1 degrees",
        "Time Of Sunrise: 4:29 L.T. 03:29 UT",
        "Time Of Sunset:  8:56 L.T. 19:56 UT"},
       3.4833f, 19.9333f},
      // Less than 15 degrees West: a zone of 0 without a sign.
      {"Gulf of Guinea as transmitter", 4.54f, 4.54f, 6, 21, 10,
       {"Local time:  0  UT", "", "Azimuth of sunrise:  67.3 degrees",
        "Azimuth of sunset:  292.7 degrees",
        "Time Of Sunrise: 6:11 L.T. 06:11 UT",
        "Time Of Sunset:  6:32 L.T. 18:32 UT"},
       6.1833f, 18.5333f},
  };
  for (const Row& row : rows) {
    ScriptedBackend backend;
    Console console(backend);
    const SunAtEnd sun = ComputeSunAtEnd(row.lat, row.lon, row.month, row.day,
                                         SunReading::kMinutesOfArc);
    ReportSunAtPoint(sun, row.base, console);

    const int first = static_cast<int>(row.base) + 4;
    for (int i = 0; i < 6; ++i) {
      const std::string text = console.screen().RowText(first + i);
      const std::string right =
          text.size() < kReportCol ? "" : text.substr(kReportCol - 1);
      EXPECT_EQ(right, row.lines[static_cast<size_t>(i)])
          << row.name << ", row " << first + i;
    }
    // A minute is about 0.0167 hours, so this tolerance catches a time that is off by a single
    // minute.
    EXPECT_NEAR(sun.SunriseUt, row.sunrise_ut, 1e-4f) << row.name;
    EXPECT_NEAR(sun.SunsetUt, row.sunset_ut, 1e-4f) << row.name;
  }
}

TEST_F(SunReportTest, FullReportHomeToLondon) {
  input_.ReceiverName = "Home";
  SetDate(6, 21);
  // The receiver at 75 West is in zone -5, so its sunset at 7:26 in the evening is 24.4333 UT,
  // printed as 00:26 but stored unfolded.
  RunReport(40.0f, 75.0f, 51.5f, -0.1f);

  const std::vector<std::string> expected = {
      "Sunset, Sunrise for Home:",            // row 3
      "",                                     // 4
      "Declination Of Sun: 22.6 Degrees",     // 5
      "Equation Of Time: -1.8 minutes",       // 6
      "Azimuth of sunrise:  59.8 degrees",    // 7
      "Azimuth of sunset:  300.2 degrees",    // 8
      "Time Of Sunrise: 4:37 L.T. 09:37 UT",  // 9
      "Time Of Sunset:  7:26 L.T. 00:26 UT",  // 10
      "",                                     // 11
      "Sunset, Sunrise for Transmitter:",     // 12
      "",                                     // 13
      "Local time:  1  UT",                   // 14
      "",                                     // 15
      "Azimuth of sunrise:  51.5 degrees",    // 16
      "Azimuth of sunset:  308.5 degrees",    // 17
      "Time Of Sunrise: 4:50 L.T. 03:50 UT",  // 18
      "Time Of Sunset:  9:12 L.T. 20:12 UT",  // 19
      "",                                     // 20
      "Darkness path exists to the east",     // 21
      "",                                     // 22
      "",                                     // 23
  };
  for (int row = 3; row <= 23; ++row) {
    EXPECT_EQ(Right(row), expected[static_cast<size_t>(row - 3)])
        << "row " << row;
  }
  // The left half belongs to the chart, and the report must leave it untouched when both share the
  // screen.
  EXPECT_TRUE(LeftSideBlank());
  EXPECT_EQ(console_.screen().RowText(1), "");
  EXPECT_EQ(console_.screen().RowText(2), "");

  // The transmitter lies East: its sunrise counts in the next UT day.
  const GraylineReport& g = prediction_.grayline;
  // The grayline times mean something only after a comparison, so the test ends here if there was
  // none.
  ASSERT_TRUE(g.compared);
  EXPECT_NEAR(g.ReceiverSunriseUt, 9.6167f, 1e-4f);
  EXPECT_NEAR(g.ReceiverSunsetUt, 24.4333f, 1e-4f);
  // This is 3.8333 plus 24. It lies after the receiver's sunset at 24.4333, so both ends are dark
  // in between and the path to the east exists.
  EXPECT_NEAR(g.TransmitterSunriseUt, 27.8333f, 1e-4f);
  EXPECT_NEAR(g.TransmitterSunsetUt, 20.2f, 1e-4f);
  // Each end's own times stay in its day.
  EXPECT_NEAR(prediction_.transmitter_sun.SunriseUt, 3.8333f, 1e-4f);
}

// Rows 20 to 23 and the stored times after the day alignment.
TEST_F(SunReportTest, DarknessPathAndGrayline) {
  struct Row {
    const char* name;
    float rx_lat, rx_lon, tx_lat, tx_lon, month, day;
    std::vector<std::string> lines;  // rows 20 .. 23
    // The times as the comparison leaves them: with the transmitter East its sunrise is 24 hours
    // up, with the transmitter West the receiver's is, and with equal longitudes neither is.
    float rx_sunrise, rx_sunset, tx_sunrise, tx_sunset;
  };
  // The grayline minutes ignore whole days. In the first case the sunrises are 10.9833 and 34.7833
  // - 24 = 10.7833, which is 0.2 hours or 12 minutes apart. Across the date line the sunset at
  // 30.3167 counts as 6.3167 against 6.7833, giving 28 minutes. East and West go by the plain
  // longitude numbers there, so -178 counts as East of 175 and its sunrise is raised to 17.5333.
  // In December, Amsterdam and New York are hours apart, so neither grayline line appears.
  const Row rows[] = {
      {"transmitter East", 40.43f, 73.59f, 42.21f, 71.04f, 3, 21,
       {"", "Darkness path exists to the east",
        "Sameside grayline at sunrise: 12 minutes",
        "Sameside grayline at sunset: 12 minutes"},
       10.9833f, 23.1333f, 34.7833f, 22.9333f},
      {"transmitter West", 40.43f, 73.59f, 38.54f, 77.02f, 3, 21,
       {"Darkness path exists to the west", "",
        "Sameside grayline at sunrise: 12 minutes",
        "Sameside grayline at sunset: 12 minutes"},
       34.9833f, 23.1333f, 11.1833f, 23.3333f},
      {"Amsterdam to New York in December", 52.22f, -4.54f, 40.43f, 73.59f,
       12, 21,
       {"Darkness path exists to the west", "", "", ""},
       31.7833f, 15.5167f, 12.2667f, 21.55f},
      {"equal longitudes", 40.0f, 75.0f, 41.0f, 75.0f, 3, 21,
       {"", "", "Sameside grayline at sunrise:  0 minutes",
        "Sameside grayline at sunset:  0 minutes"},
       11.05f, 23.2f, 11.05f, 23.2f},
      // Sunsets at 06:19 and 06:47 UT on either side of the date line.
      {"across the date line", 20.0f, 175.0f, 20.0f, -178.0f, 6, 21,
       {"Darkness path exists to the west", "",
        "Sameside grayline at sunrise: 28 minutes",
        "Sameside grayline at sunset: 28 minutes"},
       17.0667f, 30.3167f, 17.5333f, 6.7833f},
      // A day of 39 minutes: each far-side line is written over its
      // same-side line, whose last letter stays behind it.
      {"one point in its shortest day", 67.21f, 20.0f, 67.21f, 20.0f, 12,
       21,
       {"", "", "Farside grayline at sunrise: 39 minutess",
        "Farside grayline at sunset: 39 minutess"},
       12.9833f, 13.6333f, 12.9833f, 13.6333f},
  };
  for (const Row& row : rows) {
    ScriptedBackend backend;
    Console console(backend);
    const ClassicPrediction prediction =
        ReportOf("Rx", row.month, row.day, row.rx_lat, row.rx_lon, row.tx_lat,
                 row.tx_lon, console);
    const GraylineReport& g = prediction.grayline;
    for (int i = 0; i < 4; ++i) {
      const std::string text = console.screen().RowText(20 + i);
      const std::string right =
          text.size() < kReportCol ? "" : text.substr(kReportCol - 1);
      EXPECT_EQ(right, row.lines[static_cast<size_t>(i)])
          << row.name << ", row " << 20 + i;
    }
    EXPECT_TRUE(g.compared) << row.name;
    EXPECT_NEAR(g.ReceiverSunriseUt, row.rx_sunrise, 1e-4f) << row.name;
    EXPECT_NEAR(g.ReceiverSunsetUt, row.rx_sunset, 1e-4f) << row.name;
    EXPECT_NEAR(g.TransmitterSunriseUt, row.tx_sunrise, 1e-4f) << row.name;
    EXPECT_NEAR(g.TransmitterSunsetUt, row.tx_sunset, 1e-4f) << row.name;
  }
}

TEST_F(SunReportTest, CursorStaysBehindTheSamesideSunsetLine) {
  SetDate(3, 21);
  RunReport(40.43f, 73.59f, 42.21f, 71.04f);
  EXPECT_EQ(console_.screen().row(), 23);
  // The line has 39 characters from column 40 and so ends in column 78. The cursor stays behind it
  // because no line end is written.
  EXPECT_EQ(console_.screen().col(), 79);
}

TEST_F(SunReportTest, FarsideSunsetLineEndsTheLine) {
  SetDate(12, 21);
  RunReport(67.21f, 20.0f, 67.21f, 20.0f);
  // Here the far-side text does end its line, so whatever is printed next starts on row 24 and not
  // behind the report.
  EXPECT_EQ(console_.screen().row(), 24);
  EXPECT_EQ(console_.screen().col(), 1);
}

TEST_F(SunReportTest, ReceiverWithoutSunrise) {
  input_.ReceiverName = "North";
  SetDate(6, 21);
  // At 70 degrees North on June 21 the sun does not set, so the receiver has neither event.
  RunReport(70.0f, 0.0f, 51.5f, -0.1f);
  EXPECT_EQ(Right(5), "Declination Of Sun: 22.6 Degrees");
  EXPECT_EQ(Right(6), "Equation Of Time: -1.8 minutes");
  EXPECT_EQ(Right(7), "No sunrise or sunset");
  for (int row : {8, 9, 10}) EXPECT_EQ(Right(row), "") << row;
  // The transmitter's block is complete, and nothing follows it.
  EXPECT_EQ(Right(14), "Local time:  1  UT");
  EXPECT_EQ(Right(16), "Azimuth of sunrise:  51.5 degrees");
  EXPECT_EQ(Right(19), "Time Of Sunset:  9:12 L.T. 20:12 UT");
  for (int row : {20, 21, 22, 23}) EXPECT_EQ(Right(row), "") << row;
  // Callers must test has_sunrise and not the sign of the time: -1 stands for no event here, but a
  // real sunrise can be negative too, as Sydney's is.
  EXPECT_FALSE(prediction_.receiver_sun.has_sunrise);
  EXPECT_EQ(prediction_.receiver_sun.SunriseUt, -1.0f);
  EXPECT_EQ(prediction_.receiver_sun.SunsetUt, -1.0f);
  // No comparison, so no day alignment, once an end has no sunrise.
  EXPECT_FALSE(prediction_.grayline.compared);
  // Without a comparison this time stays at 3.8333; the full report from Home raises the same
  // sunrise to 27.8333 in its grayline values.
  EXPECT_NEAR(prediction_.transmitter_sun.SunriseUt, 3.8333f, 1e-4f);
  EXPECT_NEAR(prediction_.transmitter_sun.SunsetUt, 20.2f, 1e-4f);
}

TEST_F(SunReportTest, TransmitterWithoutSunrise) {
  input_.ReceiverName = "Home";
  SetDate(6, 21);
  // At 70 degrees South the sun does not rise on June 21. The zone line is still printed, since it
  // needs only the longitude.
  RunReport(40.0f, 75.0f, -70.0f, 0.0f);
  EXPECT_EQ(Right(9), "Time Of Sunrise: 4:37 L.T. 09:37 UT");
  EXPECT_EQ(Right(10), "Time Of Sunset:  7:26 L.T. 00:26 UT");
  EXPECT_EQ(Right(14), "Local time:  0  UT");
  EXPECT_EQ(Right(15), "");
  EXPECT_EQ(Right(16), "No sunrise or sunset");
  for (int row = 17; row <= 23; ++row) EXPECT_EQ(Right(row), "") << row;
  // No comparison, the receiver's sunrise and sunset notwithstanding.
  EXPECT_FALSE(prediction_.grayline.compared);
  EXPECT_EQ(prediction_.transmitter_sun.SunriseUt, -1.0f);
  EXPECT_EQ(prediction_.transmitter_sun.SunsetUt, -1.0f);
  EXPECT_NEAR(prediction_.receiver_sun.SunriseUt, 9.6167f, 1e-4f);
}

// The heading's fixed text takes columns 40 to 59, which leaves 21 columns for the name. With 20
// letters the colon lands in column 80, with 21 it wraps alone, and with 25 the whole name moves
// to column 1 of row 4.
TEST_F(SunReportTest, ReceiverHeadingWithLongNames) {
  struct Row {
    std::string name;
    std::string row3;  // from column 40
    std::string row4;  // the whole row
  };
  const std::string name20 = "ABCDEFGHIJKLMNOPQRST";
  const std::string name21 = name20 + "U";
  const std::string name25 = name21 + "VWXY";
  const Row rows[] = {
      {name20, "Sunset, Sunrise for " + name20 + ":", ""},
      // The name fills the row to column 80; ":" fits only on the next.
      {name21, "Sunset, Sunrise for " + name21, ":"},
      // Too long for the room left: the name starts the next row.
      {name25, "Sunset, Sunrise for", name25 + ":"},
  };
  for (const Row& row : rows) {
    ScriptedBackend backend;
    Console console(backend);
    ReportOf(row.name, 6, 21, 40.0f, 75.0f, 51.5f, -0.1f, console);
    EXPECT_EQ(console.screen().RowText(3).substr(kReportCol - 1), row.row3)
        << row.name;
    EXPECT_EQ(console.screen().RowText(4), row.row4) << row.name;
    // The block is placed by row number, so a heading that runs on to row 4 does not push it down.
    EXPECT_EQ(console.screen().RowText(5).substr(kReportCol - 1),
              "Declination Of Sun: 22.6 Degrees")
        << row.name;
  }
}

// A failed sun stops the report after the heading of its end: the month
// 12.6 rounds to no month of the table, so the receiver's sun fails.
TEST_F(SunReportTest, FailedSunStopsAfterItsHeading) {
  input_.ReceiverName = "Home";
  // The value rounds to 13, and the failure is stored in the prediction instead of being thrown,
  // so the report can still print the heading.
  SetDate(12.6f, 21);
  RunReport(40.0f, 75.0f, 51.5f, -0.1f);
  ASSERT_FALSE(prediction_.ok());
  EXPECT_EQ(prediction_.failure->stage, FailureStage::kReceiverSun);
  EXPECT_EQ(prediction_.failure->kind, FailureKind::kIllegalFunctionCall);
  EXPECT_EQ(Right(3), "Sunset, Sunrise for Home:");
  for (int row = 4; row <= 23; ++row) EXPECT_EQ(Right(row), "") << row;
  // The heading has ended its line, which leaves the cursor at the start of row 4 for whatever the
  // caller prints next.
  EXPECT_EQ(console_.screen().row(), 4);
  EXPECT_EQ(console_.screen().col(), 1);
}

TEST(SunReport, FailedTransmitterSunStopsAfterTheReceiverBlock) {
  ClassicInput input;
  input.ReceiverName = "Home";
  input.Month = 6;
  input.DayOfMonth = 21;
  input.ReceiverLat = 40.0f;
  input.ReceiverLon = 75.0f;
  input.TransmitterLat = 51.5f;
  input.TransmitterLon = -0.1f;
  input.reading = SunReading::kMinutesOfArc;
  ClassicPrediction prediction = PredictClassic(input);
  PredictionFailure failure;
  failure.stage = FailureStage::kTransmitterSun;
  // The failure is put on top of a complete prediction, so the transmitter's times and the
  // comparison are still there. The report has to stop because of the stage and not because values
  // are absent.
  prediction.failure = failure;
  ScriptedBackend backend;
  Console console(backend);
  ReportSunAndGrayline(input.ReceiverName, prediction, console);
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.RowText(10).substr(kReportCol - 1),
            "Time Of Sunset:  7:26 L.T. 00:26 UT");
  EXPECT_EQ(screen.RowText(12).substr(kReportCol - 1),
            "Sunset, Sunrise for Transmitter:");
  // Whole rows are compared here, which also shows that nothing was written in the left half
  // beside the missing block.
  for (int row = 13; row <= 23; ++row) EXPECT_EQ(screen.RowText(row), "");
  EXPECT_EQ(screen.row(), 13);
  EXPECT_EQ(screen.col(), 1);
}

}  // namespace
}  // namespace hfpath
