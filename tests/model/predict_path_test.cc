// PredictPath against the classic program: a plain hour-by-hour reference
// (each hour locates every control point afresh and works the whole formula
// there, as the classic chart did) compared bit for bit, and the figures of
// the classic program recorded for a table of paths.
#include "model/classic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "checked/checked.h"
#include "input/path_menu.h"
#include "model/absorption.h"
#include "model/control_point.h"
#include "model/failure.h"
#include "model/geometry.h"
#include "model/grayline.h"
#include "model/muf.h"
#include "model/station_luf.h"
#include "model/sun_ephemeris.h"

namespace hfpath {
namespace {

// A path as the dialogue has it: longitudes West positive, the sun read as
// degrees and minutes.
ClassicInput DialoguePath(float rx_lat, float rx_lon, float tx_lat,
                             float tx_lon, float month, float day,
                             float sunspot_number) {
  // The arguments are stored as they stand, so the caller must already give East longitudes as
  // negative numbers: London at 0.1 East is passed as -0.1. The path direction and the station
  // settings keep what a fresh ClassicInput has; a test that varies them builds its own input.
  ClassicInput input;
  input.ReceiverName = "Rx";
  input.ReceiverLat = rx_lat;
  input.ReceiverLon = rx_lon;
  input.TransmitterLat = tx_lat;
  input.TransmitterLon = tx_lon;
  input.Month = month;
  input.DayOfMonth = day;
  input.SunspotNumber = sunspot_number;
  input.reading = SunReading::kMinutesOfArc;
  return input;
}

// The whole prediction the plain way, hour by hour in the classic order.
ClassicPrediction ReferencePrediction(const ClassicInput& input) {
  // The failure record is filled in before the work it describes, so whichever call throws, the
  // catch has just to add the kind and hand back what was worked so far. Callers must look at
  // failure before trusting a figure, because the fields not reached keep their initial values.
  ClassicPrediction out;
  const AngleConstants k = ComputeAngleConstants();
  const PathInputs path{input.ReceiverLat,    input.ReceiverLon,
                        input.TransmitterLat, input.TransmitterLon,
                        input.Month,            input.SunspotNumber,
                        input.path};
  // No stage is set before the geometry, so a failure there is reported with the stage of a fresh
  // PredictionFailure. The tests expect that to read as geometry.
  PredictionFailure failure;
  PathGeometry g;
  try {
    g = ComputePathGeometry(path, k);
    // The miles are worked inside the same try, so an error in that conversion counts as a failure
    // of the geometry too.
    out.DistanceMiles = DistanceMiles(g.PathDistanceKm);
  } catch (const FatalError& e) {
    failure.kind = ToFailureKind(e.kind());
    out.failure = failure;
    return out;
  }
  out.PathDistanceDeg = g.PathDistanceDeg;
  out.PathDistanceKm = g.PathDistanceKm;
  out.PathAzimuth = g.PathAzimuth;
  out.LayerHeightKm = g.LayerHeightKm;
  out.SeasonDeclination = g.SeasonDeclination;
  out.HopCount = g.HopCount;
  out.HopAngleDeg = g.HopAngleDeg;
  out.ElevationDeg = g.ElevationDeg;

  failure.stage = FailureStage::kHour;
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    const float UtcHour = static_cast<float>(hour);
    failure.hour = hour;
    try {
      failure.step = HourStep::kFirstMuf;
      // PathFraction counts hops from the receiver, so 0.5 is the middle of the first hop and
      // HopCount - 0.5 the middle of the last. Three hops give 0.5 and 2.5; one hop gives 0.5
      // twice, and the minimum below then changes nothing.
      float PathMuf = ComputePointMuf(LocateControlPoint(0.5f, path, g, k),
                                      UtcHour, path, g, k);
      failure.step = HourStep::kLastMuf;
      const float PointMuf = ComputePointMuf(
          LocateControlPoint(g.HopCount - 0.5f, path, g, k), UtcHour, path, g,
          k);
      // The path carries no more than its weaker end, so the smaller MUF stands for the whole
      // path. It is also put in the failure record here, because Describe prints it for a failure
      // in either of the later steps.
      if (PointMuf < PathMuf) PathMuf = PointMuf;
      failure.PathMuf = PathMuf;
      failure.step = HourStep::kAbsorption;
      failure.absorption_point = 0;
      float AbsorptionSum = 0.0f;
      // Absorption is taken a quarter and three quarters of the way along each hop, two points per
      // hop: two hops give 0.25, 0.75, 1.25 and 1.75. Quarters and halves are exact in binary, so
      // the running fraction meets the upper limit exactly and the last point is not lost to
      // rounding.
      for (float PathFraction = 0.25f; PathFraction <= g.HopCount - 0.25f;
           PathFraction = PathFraction + 0.5f) {
        // The sum is saved before the next point is added, and the point number goes up after it.
        // An error at point 2 therefore reports number 2, counted from zero, with the sum of
        // points 0 and 1.
        failure.AbsorptionSum = AbsorptionSum;
        AbsorptionSum = Checked(
            AbsorptionSum +
            ComputePointAbsorption(LocateControlPoint(PathFraction, path, g, k),
                                   UtcHour, path, g, k));
        ++failure.absorption_point;
      }
      failure.AbsorptionSum = AbsorptionSum;
      failure.step = HourStep::kLuf;
      // The LUF is worked before anything is stored for this hour, so if its check throws, the
      // hour's entry stays untouched. An error in StationLuf comes after the figures are stored
      // and is reported as the LUF step as well; VisitFigures leaves out the failing hour in both
      // cases.
      HourPrediction& h = out.hours[static_cast<size_t>(hour)];
      h.PathLuf = Checked(AbsorptionSum * 2.0f);
      h.PathMuf = PathMuf;
      h.AbsorptionSum = AbsorptionSum;
      // The comparison is strict: an hour whose LUF equals its MUF counts as closed.
      h.open = h.PathLuf < h.PathMuf;
      if (input.station) {
        h.StationLuf = StationLuf(*input.station, g.HopCount, g.HopAngleDeg,
                                  g.ElevationDeg, AbsorptionSum, PathMuf);
      }
    } catch (const FatalError& e) {
      failure.kind = ToFailureKind(e.kind());
      out.failure = failure;
      return out;
    }
  }

  // The record still holds hour 23 with its MUF and absorption. It is cleared so that a failure in
  // the sun reports carries none of that.
  failure = PredictionFailure{};
  try {
    failure.stage = FailureStage::kReceiverSun;
    // The receiver's end comes first, and the order matters to the figures: when the transmitter's
    // end fails, the receiver's sun is complete and VisitFigures still hands it out.
    out.receiver_sun =
        ComputeSunAtEnd(path.ReceiverLat, path.ReceiverLon, input.Month,
                        input.DayOfMonth, input.reading);
    failure.stage = FailureStage::kTransmitterSun;
    out.transmitter_sun =
        ComputeSunAtEnd(path.TransmitterLat, path.TransmitterLon, input.Month,
                        input.DayOfMonth, input.reading);
  } catch (const FatalError& e) {
    failure.kind = ToFailureKind(e.kind());
    out.failure = failure;
    return out;
  }
  out.grayline = CompareGrayline(out.receiver_sun, out.transmitter_sun,
                                 path.ReceiverLon, path.TransmitterLon);
  return out;
}

// The figures a prediction holds, in a fixed order, as far as they are
// valid: everything but the failure.
template <typename Visit>
void VisitFigures(const ClassicPrediction& p, Visit&& visit) {
  // The order of the visits is part of the recorded digests: moving, adding or dropping a figure
  // changes them. A prediction without failure borrows the last stage, so whole must be asked as
  // well wherever a real failure at the transmitter's sun has to be told apart.
  const FailureStage stage =
      p.failure ? p.failure->stage : FailureStage::kTransmitterSun;
  const bool whole = !p.failure;
  if (p.failure && stage == FailureStage::kGeometry) return;
  visit("PathDistanceDeg", p.PathDistanceDeg);
  visit("PathDistanceKm", p.PathDistanceKm);
  visit("DistanceMiles", p.DistanceMiles);
  visit("PathAzimuth", p.PathAzimuth);
  visit("LayerHeightKm", p.LayerHeightKm);
  visit("SeasonDeclination", p.SeasonDeclination);
  visit("HopCount", p.HopCount);
  visit("HopAngleDeg", p.HopAngleDeg);
  visit("ElevationDeg", p.ElevationDeg);
  // The hours before the failing one are complete, the failing one is not. A failure in hour 0
  // leaves just the nine geometry figures, while a failure in a sun report still yields all 24
  // hours.
  const int hours =
      stage == FailureStage::kHour && !whole ? p.failure->hour : kHoursPerDay;
  for (int hour = 0; hour < hours; ++hour) {
    const HourPrediction& h = p.hours[static_cast<size_t>(hour)];
    const std::string at = " of hour " + std::to_string(hour);
    visit(("PathMuf" + at).c_str(), h.PathMuf);
    visit(("PathLuf" + at).c_str(), h.PathLuf);
    visit(("AbsorptionSum" + at).c_str(), h.AbsorptionSum);
  }
  // With a failure, the receiver's sun is valid just when the transmitter's end was the one that
  // failed. Failures in an hour or at the receiver's sun end here.
  if (!whole && stage != FailureStage::kTransmitterSun) return;
  const auto visit_sun = [&](const char* end, const SunAtEnd& s) {
    const std::string e(end);
    visit((e + " SunDeclination").c_str(), s.SunDeclination);
    visit((e + " EquationOfTime").c_str(), s.EquationOfTime);
    visit((e + " ZoneHours").c_str(), s.ZoneHours);
    // The flag is visited as a figure of its own, so two predictions that disagree about a sunrise
    // differ here, before their lists of figures fall out of step. Without a sunrise the azimuths
    // and times mean nothing and are passed over.
    visit((e + " has_sunrise").c_str(), s.has_sunrise ? 1.0f : 0.0f);
    if (!s.has_sunrise) return;
    visit((e + " SunriseAzimuth").c_str(), s.SunriseAzimuth);
    visit((e + " SunsetAzimuth").c_str(), s.SunsetAzimuth);
    visit((e + " sunrise WholeHours").c_str(), s.sunrise.WholeHours);
    visit((e + " sunrise ClockMinutes").c_str(), s.sunrise.ClockMinutes);
    visit((e + " sunrise UtHour").c_str(), s.sunrise.UtHour);
    visit((e + " sunset WholeHours").c_str(), s.sunset.WholeHours);
    visit((e + " sunset ClockMinutes").c_str(), s.sunset.ClockMinutes);
    visit((e + " sunset UtHour").c_str(), s.sunset.UtHour);
    visit((e + " SunriseUt").c_str(), s.SunriseUt);
    visit((e + " SunsetUt").c_str(), s.SunsetUt);
  };
  visit_sun("receiver", p.receiver_sun);
  if (!whole) return;
  visit_sun("transmitter", p.transmitter_sun);
  const GraylineReport& g = p.grayline;
  visit("compared", g.compared ? 1.0f : 0.0f);
  if (!g.compared) return;
  visit("ReceiverSunriseUt", g.ReceiverSunriseUt);
  visit("ReceiverSunsetUt", g.ReceiverSunsetUt);
  visit("TransmitterSunriseUt", g.TransmitterSunriseUt);
  visit("TransmitterSunsetUt", g.TransmitterSunsetUt);
  visit("darkness_west", g.darkness_west ? 1.0f : 0.0f);
  visit("darkness_east", g.darkness_east ? 1.0f : 0.0f);
  visit("SunriseSameGap", g.SunriseSameGap);
  visit("SunriseFarGap", g.SunriseFarGap);
  visit("SunsetFarGap", g.SunsetFarGap);
  visit("SunsetSameGap", g.SunsetSameGap);
}

// Comparing the bits is stricter than comparing floats: 0.0 and -0.0 are equal as floats but
// differ here, and a NaN matches another with the same bits. Copying the bytes is the defined way
// to read them; a pointer cast would break the aliasing rules.
uint32_t Bits(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// FNV-1a over the bits of every valid figure, in the order above.
uint64_t Digest(const ClassicPrediction& p) {
  // This start value is the digest of a prediction with no valid figures. In hex it is
  // 0x14650fb0739d0383, which is why the path that fails in the geometry has that number in the
  // table below.
  uint64_t hash = 1469598103934665603ull;
  VisitFigures(p, [&hash](const char*, float x) {
    const uint32_t bits = Bits(x);
    // The bytes are taken by shifting, lowest first, so the digest does not depend on the byte
    // order of the machine. For 1.0f, whose bits are 0x3f800000, the bytes go in as 00, 00, 80,
    // 3f.
    for (int i = 0; i < 4; ++i) {
      hash ^= (bits >> (8 * i)) & 0xFFu;
      hash *= 1099511628211ull;
    }
  });
  return hash;
}

// This text is what SameBits compares and what the table of paths expects, for example "hour 0
// first MUF Overflow". Any change of wording here must be carried into those expected strings.
std::string Describe(const std::optional<PredictionFailure>& failure) {
  if (!failure) return "ok";
  std::ostringstream text;
  // The names are picked by the numeric value of the enum, so this list and the list of steps
  // below must keep the order of FailureStage and HourStep, and need a new entry when an enum
  // grows.
  const char* stages[] = {"geometry", "hour", "receiver sun",
                          "transmitter sun"};
  text << stages[static_cast<int>(failure->stage)];
  if (failure->stage == FailureStage::kHour) {
    const char* steps[] = {"first MUF", "last MUF", "absorption", "LUF"};
    text << " " << failure->hour << " "
         << steps[static_cast<int>(failure->step)];
    // The sum before the failing point goes in as a hexadecimal float, which shows a finite value
    // exactly. Comparing two descriptions therefore also compares the partial sums to the last
    // bit.
    if (failure->step == HourStep::kAbsorption) {
      text << " point " << failure->absorption_point << " after "
           << std::hexfloat << failure->AbsorptionSum;
    }
    // The test relies on the order of HourStep: the MUF of the path is settled once both MUF steps
    // are past, which is from the absorption onwards.
    if (failure->step >= HourStep::kAbsorption) {
      text << " MUF " << std::hexfloat << failure->PathMuf;
    }
  }
  text << " " << FailureMessage(failure->kind);
  return text.str();
}

// Every valid figure and the failure, bit for bit.
::testing::AssertionResult SameBits(const ClassicPrediction& actual,
                                    const ClassicPrediction& expected) {
  // The failures are compared first because they decide which figures VisitFigures hands out. Once
  // they agree, both predictions stop at the same stage and hour, and their figures can be matched
  // by position.
  if (Describe(actual.failure) != Describe(expected.failure)) {
    return ::testing::AssertionFailure()
           << "failure " << Describe(actual.failure) << " against "
           << Describe(expected.failure);
  }
  std::vector<std::pair<std::string, float>> figures;
  VisitFigures(expected, [&figures](const char* name, float x) {
    figures.emplace_back(name, x);
  });
  size_t i = 0;
  std::string mismatch;
  VisitFigures(actual, [&](const char* name, float x) {
    // Just the first mismatch is kept, as later figures often differ because of it. The check on
    // the index covers an actual prediction that yields more figures than the expected one.
    if (mismatch.empty() && i < figures.size() &&
        Bits(x) != Bits(figures[i].second)) {
      std::ostringstream text;
      text << name << " " << std::hexfloat << x << " against "
           << figures[i].second;
      mismatch = text.str();
    }
    ++i;
  });
  if (!mismatch.empty()) return ::testing::AssertionFailure() << mismatch;
  // The open flag and the station LUF are outside VisitFigures, so the digests do not cover them
  // and they are compared here. The loop runs over all 24 hours even after a failure, so both
  // predictions must leave the hours not reached alike.
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    const HourPrediction& h = actual.hours[static_cast<size_t>(hour)];
    const HourPrediction& e = expected.hours[static_cast<size_t>(hour)];
    if (h.open != e.open) {
      return ::testing::AssertionFailure() << "open of hour " << hour;
    }
    // Presence is compared first, so both values exist by the time they are read.
    if (h.StationLuf.has_value() != e.StationLuf.has_value() ||
        (h.StationLuf && Bits(*h.StationLuf) != Bits(*e.StationLuf))) {
      return ::testing::AssertionFailure() << "StationLuf of hour " << hour;
    }
  }
  return ::testing::AssertionSuccess();
}

// The figures of the classic program before the engine was split out (its
// chart's hour loop and its sun report), as Digest sums them: the London
// path of the typical run, the degenerate paths and the failures.
TEST(PredictPath, KeepsTheFiguresOfTheClassicProgram) {
  // Besides real paths, the table uses impossible sunspot numbers to reach the edges: a huge one
  // overflows the MUF, a strongly negative one lowers the layer. A month of 12.6 passes through
  // all the hours and fails in the sun report.
  const struct {
    const char* label;
    float rx_lat, rx_lon, tx_lat, tx_lon, month, day, sunspot_number;
    uint64_t digest;
    const char* failure;
  } paths[] = {
      {"London", 40, 75, 51.5f, -0.1f, 6, 21, 104.96f, 0x543d8039186b2fc9ull,
       "ok"},
      {"coincident ends", 40, 75, 40, 75, 6, 21, 104.96f,
       0xd1fcd3712e5beb4full, "ok"},
      {"antipodal ends", 40, 75, -40, -105, 6, 21, 104.96f,
       0xab2ce617cad78728ull, "ok"},
      {"along a meridian", 10, 20, 60, 20, 3, 21, 50, 0x2e4bccbc44d500bfull,
       "ok"},
      {"along a meridian across the equator", -30, 20, 50, 20, 9, 1, 150,
       0xa12a9db59ff2c35full, "ok"},
      {"from the North Pole", 90, 0, 40, 75, 6, 21, 104.96f,
       0xd9035bb946fbe8ceull, "ok"},
      {"to the South Pole", 40, 75, -90, 0, 12, 21, 104.96f,
       0xcd06e09b39c9ac71ull, "ok"},
      {"across 180 degrees", 0, 170, 0, -170, 6, 21, 104.96f,
       0x38361d4a6f77117aull, "ok"},
      {"half way round the equator", 0, 0, 0, 180, 6, 21, 104.96f,
       0xd3d2e00456a0e9efull, "ok"},
      {"absurd sunspot number", 40, 75, 51.5f, -0.1f, 6, 21, 1e22f,
       0x2c260010bd5ed292ull, "hour 0 first MUF Overflow"},
      {"sunspot number just past the MUF's range", 40, 75, 51.5f, -0.1f, 6, 21,
       3e21f, 0x9d197611d5976e98ull, "hour 0 first MUF Overflow"},
      {"layer at the Earth's centre", 40, 75, 51.5f, -0.1f, 6, 21, -13284,
       0x14650fb0739d0383ull, "geometry Division by zero"},
      // A layer 5 km up: more hops than the stages hold.
      {"low layer, many hops", 40, 75, 51.5f, -0.1f, 6, 21, -540,
       0xf104b775dde0a324ull, "ok"},
      {"month past the table", 40, 75, 51.5f, -0.1f, 12.6f, 21, 104.96f,
       0x03aba0a1a85f94afull, "receiver sun Illegal function call"},
  };
  for (const auto& c : paths) {
    const ClassicInput input =
        DialoguePath(c.rx_lat, c.rx_lon, c.tx_lat, c.tx_lon, c.month, c.day,
                     c.sunspot_number);
    const ClassicPrediction prediction = PredictClassic(input);
    // Keeps the low layer row to its purpose: with 16 hops or fewer it would pass without reaching
    // the case it was put in for.
    if (c.sunspot_number == -540) {
      EXPECT_GT(prediction.HopCount, 16.0f);
    }
    EXPECT_EQ(Describe(prediction.failure), c.failure) << c.label;
    // The digest and the reference guard against different things. The reference calls the same
    // geometry, MUF and absorption functions as the engine, so a change inside those shows up in
    // the digest alone; a difference between the two ways of working shows up in SameBits, which
    // names the figure.
    EXPECT_EQ(Digest(prediction), c.digest) << c.label;
    EXPECT_TRUE(SameBits(prediction, ReferencePrediction(input))) << c.label;
  }
}

// The fifteen fixed points from four receivers in June and December.
TEST(PredictPath, KeepsTheFiguresOfTheFixedPoints) {
  // The digests follow the loops below: receiver, then month, then target, so 4 * 2 * 15 = 120
  // entries, at index 30 * receiver + 15 * month + target. Index 8, the ninth target from 40 N 75
  // W in June, is the same number as the London row above.
  const uint64_t digests[] = {
      0x0aa14990320b2c57ull, 0xbfd92d5186cd02a2ull, 0x05ccfcd27b9ea22dull,
      0x900b611a4a553596ull, 0x57440113af3a62bfull, 0xdb27b290a9934492ull,
      0xa3b10448ee155d4dull, 0x19d1ff6dfefed06aull, 0x543d8039186b2fc9ull,
      0xdfbf00bc2dc44848ull, 0xe6da19d6a593a2c8ull, 0xb74d6f736a415cacull,
      0x065fdd84d3ae8df8ull, 0xd02a8146126fc61aull, 0x2fd59e76c7caf496ull,
      0x90bfcd7ecb2b0337ull, 0xa344d949989129deull, 0x764a0067f075933eull,
      0x7e5e6c5b1c839d31ull, 0x7aa8d326fc181129ull, 0x6ac3834dd3a12b86ull,
      0xeb741bfe676b9f81ull, 0x1e8cf5620a572d86ull, 0xaeb0a3214849db80ull,
      0x0a0c4fcd81466e1cull, 0x33aabb2ec4d5aeccull, 0xe397f04759a3a6baull,
      0x6214b34941a3dcc4ull, 0xb46799470857aaceull, 0x210df111e69e64f5ull,
      0x44f201fea480e0a6ull, 0x3f53d76242be2e3bull, 0x4d0c56964d8bd488ull,
      0xb563f2cf538d34fdull, 0x403519e471405a62ull, 0x46fbcb3f3b0d8702ull,
      0x6726983426bf5c98ull, 0xf4da975aa9c41320ull, 0xe07f84b4c8d8dcf3ull,
      0xbc2f5935a35664acull, 0x29fd745b7c93caf5ull, 0x2320f6723a84607eull,
      0x405c7a2ebc6d5c30ull, 0xcbc4e8ffbdacfb72ull, 0x9a5a6cd1f5d41effull,
      0x932785f651a120a0ull, 0x85f038120b7d37c0ull, 0x25905858b4f77f60ull,
      0x10adab12d0fd3ae6ull, 0x35990e708dfcf82cull, 0x36fff91f0280b4a9ull,
      0x6f03d09ba9cbaf07ull, 0xbfdd989305d24d11ull, 0x8288d759a1a89681ull,
      0x8afdcf988223ee1full, 0xb214b0f8ff5c5136ull, 0x7e78e4e378c85d51ull,
      0xa73056cc9e57375cull, 0x3ff556448966857eull, 0x8889f26a4f428367ull,
      0x79ea352cea151981ull, 0x2de5fbdc9329fb1aull, 0x392654847947a858ull,
      0x2610e40eb4693a4full, 0x511015d8428417e3ull, 0xb4eb38f811a42b33ull,
      0x4645b1e8cbc19bffull, 0xf513caf0c1839357ull, 0xf5e3f2b57e492656ull,
      0xaf1604b4458b4513ull, 0x02f7c7bdd8c870e3ull, 0x23834626a9674e0cull,
      0xbc76af426ac4f4a4ull, 0xdc2b6f240858a201ull, 0x35cb9a2f827e74c6ull,
      0xe5423c48e2ba9de6ull, 0x5fe217ab23b30336ull, 0xa5684ab6358463a3ull,
      0xf118d038deebf0c4ull, 0x32fe96837e26bbc6ull, 0x3f4a2c62e9ed6d3cull,
      0x4166c6465593dc45ull, 0x750398008dc6ae6cull, 0xb2fa644ed2119a94ull,
      0x6471e3e05e654f6cull, 0xec303a4927a73a9full, 0x62b4823eac1ed025ull,
      0x585a256888217cb7ull, 0x208f4b3033395d67ull, 0x2b8e7d6920c856c8ull,
      0xe7db329763d1c588ull, 0xfcef51cf8a7b8438ull, 0xf6364bb88047ad7full,
      0x2349a32f2dec9a58ull, 0x1bd9544bdc8c9f99ull, 0xcfc7bd17525c3622ull,
      0xf83dafbc904abb54ull, 0x886d84bb29545d7bull, 0x1d1f0bc820fd28f7ull,
      0xec381564119755b3ull, 0xf5c83d827ea774b4ull, 0x7496bf880b120f33ull,
      0xd9adb58d3786eb27ull, 0x3e0fd3131b4407a7ull, 0xfd05c2587d4ef919ull,
      0x0ebda94829591332ull, 0xa7ec5f5c87d77cf8ull, 0xea8355fd9e2e16ceull,
      0x9af3b84e223e5dfcull, 0x3880b71ed1a2f4edull, 0x57cf786ecae658afull,
      0x4f180d90284be570ull, 0x08e3bfdb0f06e911ull, 0x5c71c6e6e8a9c9ecull,
      0x3169c73e4c54e9e7ull, 0x2ccd879fa0b6de3bull, 0x89fab28b54bf424bull,
      0xad4f87453badb461ull, 0x84678ceecf3076e1ull, 0x242e2dfb416f1369ull,
  };
  const struct {
    float lat, lon;
  } receivers[] = {{40, 75}, {-33.52f, -151.13f}, {52.22f, -4.54f}, {0, 0}};
  size_t i = 0;
  for (const auto& rx : receivers) {
    for (float month : {6.0f, 12.4f}) {
      const float sunspot_number = month == 6.0f ? 104.96f : 12.5f;
      for (const FixedTarget& target : FixedTargetTable) {
        const ClassicInput input =
            DialoguePath(rx.lat, rx.lon, target.TransmitterLat,
                         target.TransmitterLon, month, 21, sunspot_number);
        const ClassicPrediction prediction = PredictClassic(input);
        // Stops the test before it reads past the digests if the table of fixed targets grows. The
        // count after the loops catches a table that has shrunk.
        ASSERT_LT(i, std::size(digests));
        EXPECT_TRUE(prediction.ok()) << target.TargetLabel;
        EXPECT_EQ(Digest(prediction), digests[i])
            << "from " << rx.lat << "/" << rx.lon << " "
            << target.TargetLabel << " month " << month;
        EXPECT_TRUE(SameBits(prediction, ReferencePrediction(input)))
            << "from " << rx.lat << "/" << rx.lon << " "
            << target.TargetLabel << " month " << month;
        ++i;
      }
    }
  }
  EXPECT_EQ(i, std::size(digests));
}

// The typical run's 24 hours as the classic chart computed them:
// PathMuf, PathLuf, AbsorptionSum.
TEST(PredictPath, TypicalRunHoursBitForBit) {
  // Hexadecimal floats give the exact bits. Hour 0 reads as a MUF of 19.24, a LUF of 1.18 and a
  // sum of 0.59; the LUF has the digits of the sum with the exponent one higher, since it is twice
  // the sum.
  const float hours[kHoursPerDay][3] = {
      {0x1.33d27ep+4, 0x1.2f296cp+0, 0x1.2f296cp-1},
      {0x1.2f7de8p+4, 0x1.9df01p-1, 0x1.9df01p-2},
      {0x1.2a176ap+4, 0x1.6853dcp-1, 0x1.6853dcp-2},
      {0x1.23a3e4p+4, 0x1.69eb5p-1, 0x1.69eb5p-2},
      {0x1.1c2926p+4, 0x1.a7dd68p-1, 0x1.a7dd68p-2},
      {0x1.13adf4p+4, 0x1.595c3p+0, 0x1.595c3p-1},
      {0x1.09fa46p+4, 0x1.3fd09cp+1, 0x1.3fd09cp+0},
      {0x1.ffab5p+3, 0x1.05eeap+2, 0x1.05eeap+1},
      {0x1.e914ecp+3, 0x1.705bc4p+2, 0x1.705bc4p+1},
      {0x1.d0c526p+3, 0x1.f37c72p+2, 0x1.f37c72p+1},
      {0x1.fd2a22p+3, 0x1.457e4p+3, 0x1.457e4p+2},
      {0x1.09146p+4, 0x1.7e9624p+3, 0x1.7e9624p+2},
      {0x1.12a46ep+4, 0x1.a991b4p+3, 0x1.a991b4p+2},
      {0x1.1b3cap+4, 0x1.c767c8p+3, 0x1.c767c8p+2},
      {0x1.22d53p+4, 0x1.d82bfcp+3, 0x1.d82bfcp+2},
      {0x1.296744p+4, 0x1.dbd018p+3, 0x1.dbd018p+2},
      {0x1.2eeceep+4, 0x1.d25818p+3, 0x1.d25818p+2},
      {0x1.33613p+4, 0x1.bbe63ap+3, 0x1.bbe63ap+2},
      {0x1.36c00ap+4, 0x1.98ae24p+3, 0x1.98ae24p+2},
      {0x1.39066cp+4, 0x1.68c042p+3, 0x1.68c042p+2},
      {0x1.3a324ap+4, 0x1.2b45fp+3, 0x1.2b45fp+2},
      {0x1.3a4298p+4, 0x1.c087bp+2, 0x1.c087bp+1},
      {0x1.393742p+4, 0x1.3052c6p+2, 0x1.3052c6p+1},
      {0x1.37114p+4, 0x1.5c56cep+1, 0x1.5c56cep+0},
  };
  const ClassicPrediction p =
      PredictClassic(DialoguePath(40, 75, 51.5f, -0.1f, 6, 21, 104.96f));
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.HopCount, 2.0f);
  EXPECT_EQ(p.DistanceMiles, 3540.0f);
  // The narrowest opening of the day is hour 14, with a MUF of 18.18 over a LUF of 14.76.
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    const HourPrediction& h = p.hours[static_cast<size_t>(hour)];
    EXPECT_EQ(Bits(h.PathMuf), Bits(hours[hour][0])) << hour;
    EXPECT_EQ(Bits(h.PathLuf), Bits(hours[hour][1])) << hour;
    EXPECT_EQ(Bits(h.AbsorptionSum), Bits(hours[hour][2])) << hour;
    // Every hour of this path is an opening.
    EXPECT_TRUE(h.open) << hour;
  }
}

// Random paths anywhere, any month and sunspot number the dialogue takes,
// both readings of the sun, short and long: the same bits as the
// reference.
TEST(PredictPath, RandomPathsGiveTheReferenceBitForBit) {
  // The fixed seed repeats the same paths from run to run. Another standard library may draw other
  // paths from it, which does no harm because nothing recorded is compared here.
  std::mt19937 random(20261222);
  std::uniform_real_distribution<float> lat(-90.0f, 90.0f);
  std::uniform_real_distribution<float> lon(-180.0f, 180.0f);
  std::uniform_real_distribution<float> month(1.0f, 12.4f);
  std::uniform_real_distribution<float> day(1.0f, 31.0f);
  std::uniform_real_distribution<float> sunspots(0.0f, 300.0f);
  for (int i = 0; i < 3000; ++i) {
    ClassicInput input;
    input.ReceiverLat = lat(random);
    // Longitudes are drawn East positive and turned round for the model; the failure message below
    // turns them back.
    input.ReceiverLon = -(lon(random));
    input.TransmitterLat = lat(random);
    input.TransmitterLon = -(lon(random));
    input.Month = month(random);
    input.DayOfMonth = std::floor(day(random));
    input.SunspotNumber = sunspots(random);
    // The periods 2, 3 and 5 share no factor, so any 30 cases in a row meet every combination of
    // sun reading, direction and station. Case 5, for instance, has decimal degrees, the short way
    // and a station.
    input.reading =
        i % 2 == 0 ? SunReading::kMinutesOfArc : SunReading::kDecimalDegrees;
    input.path = i % 3 == 0 ? PathKind::kLong : PathKind::kShort;
    if (i % 5 == 0) input.station = StationSettings{};
    // Now and then an absurd sunspot number, so that failures come too,
    // and a low layer, so that the stages are passed by.
    if (i % 97 == 0) input.SunspotNumber = 3e21f;
    // Must come after the line above: case 0 meets both conditions and keeps the low layer. No
    // other case below 3000 meets both, since 97 * 101 is 9797.
    if (i % 101 == 0) input.SunspotNumber = -540.0f;
    ASSERT_TRUE(SameBits(PredictClassic(input), ReferencePrediction(input)))
        << "receiver " << input.ReceiverLat << "/"
        << -input.ReceiverLon << " target " << input.TransmitterLat << "/"
        << -input.TransmitterLon << " month " << input.Month << " day "
        << input.DayOfMonth << " SSN " << input.SunspotNumber
        << (input.path == PathKind::kLong ? " long" : " short");
  }
}

// One hop: the MUF is taken twice at the middle of the hop and the
// absorption at its quarter points; three hops: the MUF at the middles of
// the first and the last hop, the absorption at six points.
TEST(PredictPath, ControlPointsOfOneAndThreeHops) {
  // Equator, 30 degrees East, sunspot number 0: one hop, MUF point at
  // longitude -15, absorption points at -7.5 and -22.5.
  const ClassicInput one = DialoguePath(0, 0, 0, -30, 6, 21, 0);
  const ClassicPrediction p1 = PredictClassic(one);
  // The points checked below follow from a single hop of 30 degrees: 0.5 * 30 is 15 degrees East,
  // so longitude -15, and 0.75 * 30 gives -22.5.
  ASSERT_EQ(p1.HopCount, 1.0f);
  const AngleConstants k = ComputeAngleConstants();
  const PathInputs path1{0, 0, 0, -30, 6, 0};
  const PathGeometry g1 = ComputePathGeometry(path1, k);
  EXPECT_NEAR(LocateControlPoint(0.5f, path1, g1, k).ControlLon, -15.0f, 1e-3f);
  EXPECT_NEAR(LocateControlPoint(0.75f, path1, g1, k).ControlLon, -22.5f,
              1e-3f);
  EXPECT_NEAR(p1.hours[12].AbsorptionSum, 3.170f, 0.001f);
  EXPECT_NEAR(p1.hours[12].PathLuf, 6.340f, 0.002f);
  EXPECT_NEAR(p1.hours[0].PathLuf, 0.09547f, 0.00001f);

  const ClassicInput three = DialoguePath(52, -5, 36, -140, 6, 21, 100);
  const ClassicPrediction p3 = PredictClassic(three);
  ASSERT_EQ(p3.HopCount, 3.0f);
  const PathInputs path3{52, -5, 36, -140, 6, 100};
  const PathGeometry g3 = ComputePathGeometry(path3, k);
  for (int hour : {0, 6, 12, 18}) {
    // The two MUF points are written out as coordinates, so this check does not lean on
    // LocateControlPoint. They are rounded to a hundredth of a degree, hence the tolerance of 0.02
    // on the MUF below.
    const float UtcHour = static_cast<float>(hour);
    // The middles of the first and last hop lie near (62.38, -22.40) and
    // (48.22, -130.89).
    const float first_muf =
        ComputePointMuf(ControlPoint{62.38f, -22.40f}, UtcHour, path3, g3, k);
    const float last_muf =
        ComputePointMuf(ControlPoint{48.22f, -130.89f}, UtcHour, path3, g3, k);
    float expected_sum = 0.0f;
    for (float fraction : {0.25f, 0.75f, 1.25f, 1.75f, 2.25f, 2.75f}) {
      expected_sum += ComputePointAbsorption(
          LocateControlPoint(fraction, path3, g3, k), UtcHour, path3, g3, k);
    }
    // The two ends must differ clearly, or the comparison with the smaller one would pass
    // whichever end the engine had picked.
    ASSERT_GT(std::fabs(first_muf - last_muf), 1.0f) << hour;
    const HourPrediction& h = p3.hours[static_cast<size_t>(hour)];
    EXPECT_NEAR(h.PathMuf, std::min(first_muf, last_muf), 0.02f) << hour;
    EXPECT_NEAR(h.AbsorptionSum, expected_sum, 1e-4f * expected_sum) << hour;
    // Exact equality is right here: doubling a float changes just its exponent, so nothing is
    // rounded.
    EXPECT_EQ(h.PathLuf, 2.0f * h.AbsorptionSum) << hour;
  }
}

// Longitudes West positive: a path and its mirror image East for West give
// the same distance and the azimuth mirrored.
TEST(PredictPath, LongitudesAreWestPositive) {
  ClassicInput input = DialoguePath(40, 75, 51.5f, -0.1f, 6, 21, 104.96f);
  EXPECT_EQ(input.ReceiverLon, 75.0f);
  const ClassicPrediction east = PredictClassic(input);
  input.ReceiverLon = -input.ReceiverLon;
  input.TransmitterLon = -input.TransmitterLon;
  const ClassicPrediction west = PredictClassic(input);
  EXPECT_EQ(east.PathDistanceKm, west.PathDistanceKm);
  // Mirroring East for West reflects the bearing about North: about 50 degrees one way is about
  // 310 the other, and 360 - 310 is 50 again.
  EXPECT_NEAR(east.PathAzimuth, 360.0f - west.PathAzimuth, 1e-3f);
  // London lies North-East of a receiver at 40 N 75 W.
  EXPECT_NEAR(east.PathAzimuth, 50.0f, 0.5f);
}

// With the layer at or below the ground no hop count radiates above the
// horizon: a failure of the geometry instead of a search without end.
TEST(PredictPath, LayerAtOrBelowTheGroundFailsTheGeometry) {
  // These numbers lie between -540, which still gives a path of many hops, and -13284, which ends
  // in a division by zero. The kind of failure is therefore checked along with the stage.
  for (float sunspot_number : {-550.0f, -600.0f, -10000.0f}) {
    const ClassicPrediction p =
        PredictClassic(DialoguePath(40, 75, 51.5f, -0.1f, 6, 21, sunspot_number));
    EXPECT_EQ(Describe(p.failure), "geometry Overflow") << sunspot_number;
  }
}

TEST(FluxToSunspotNumber, TheDialoguesConversion) {
  const struct {
    float flux;
    float sunspot_number;
  } rows[] = {{150.0f, 104.96f}, {124.3f, 76.04f}};
  for (const auto& row : rows) {
    EXPECT_EQ(FluxToSunspotNumber(row.flux), FluxToSunspot(row.flux))
        << row.flux;
    // An empty result becomes -1, which fails the comparison with a readable number instead of
    // throwing.
    EXPECT_NEAR(FluxToSunspotNumber(row.flux).value_or(-1.0f),
                row.sunspot_number, 0.005f)
        << row.flux;
  }
  // Where the dialogue reports an overflow of the cube, and no flux.
  for (const float flux : {6e12f, -6e12f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()}) {
    // A flux that cannot be converted gives an empty result and no exception, for infinities and
    // NaN as well, so a caller has to test for a value before using it.
    EXPECT_FALSE(FluxToSunspotNumber(flux).has_value()) << flux;
  }
}

// Describe ends with these texts, so the expected failures in the tables above depend on them too.
TEST(FailureMessage, TheTextsOfTheFatalReport) {
  EXPECT_STREQ(FailureMessage(FailureKind::kOverflow), "Overflow");
  EXPECT_STREQ(FailureMessage(FailureKind::kDivisionByZero),
               "Division by zero");
  EXPECT_STREQ(FailureMessage(FailureKind::kIllegalFunctionCall),
               "Illegal function call");
}

}  // namespace
}  // namespace hfpath
