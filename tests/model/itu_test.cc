// The ITU-R model: the field, the coefficient files, the maps, foE and the
// path MUF, against published check figures, hand sums on a small made-up
// file, and the behaviour at the change of method.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/itu_coefficients.h"
#include "model/itu_field.h"
#include "model/itu_ionosphere.h"
#include "model/itu_muf.h"

namespace hfpath {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The published coefficient files, from HFPATH_DATA; empty when absent.
std::string DataFolder() {
  const char* folder = std::getenv("HFPATH_DATA");
  if (!folder || !std::filesystem::exists(std::string(folder) + "/COEFF01W.txt")) return "";
  return folder;
}

#define REQUIRE_DATA(folder)                                            \
  const std::string folder = DataFolder();                              \
  if (folder.empty()) GTEST_SKIP() << "no ITU-R coefficient files in HFPATH_DATA"

TEST(ItuField, DipOfTheIgrf1960Synthesis) {
  // Check figures of the IGRF-1960 synthesis 300 km up, geographic
  // latitude taken as geocentric.
  const struct {
    double lat, lon, dip;
  } rows[] = {{41.9, -87.6, 72.53}, {10.0, 105.0, 2.43}, {-20.0, -40.0, -21.67}};
  for (const auto& row : rows) {
    const MagneticField f = FieldAt(row.lat, row.lon);
    EXPECT_NEAR(f.dip_deg, row.dip, 0.05) << row.lat << " " << row.lon;
    // |F| is 0.2 to 0.6 gauss at that height: fH of 0.5 to 1.7 MHz.
    EXPECT_GT(f.gyro_mhz, 0.5);
    EXPECT_LT(f.gyro_mhz, 1.7);
  }
  EXPECT_NEAR(FieldAt(90.0, 0.0).dip_deg, 90.0, 5.0);  // no failure at the pole
}

// A complete coefficient file of zeros, but for the numbers set below:
// every block the P.533 software reads, with its dimensions.
class SyntheticFile {
 public:
  explicit SyntheticFile(int month) : month_(month) {
    foF2_.assign(13 * 76 * 2, 0.0);
    m3000_.assign(9 * 49 * 2, 0.0);
  }
  // k time term, j geographic term, s sunspot set: from 1, as in the file.
  void SetFoF2(int k, int j, int s, double v) {
    foF2_[static_cast<std::size_t>((s - 1) * 76 * 13 + (j - 1) * 13 + k - 1)] = v;
  }
  void SetM3000(int k, int j, int s, double v) {
    m3000_[static_cast<std::size_t>((s - 1) * 49 * 9 + (j - 1) * 9 + k - 1)] = v;
  }
  std::string Text() const {
    std::ostringstream out;
    out << "month = " << (month_ < 10 ? " " : "") << month_ << " ITU Ionospheric coefficients\n";
    Block(out, "if2(10)", {11, 35, 53, 63, 67, 69, 71, 73, 75, 6});
    Block(out, "xf2(13,76,2)", foF2_);
    Block(out, "ifm3(10)", {6, 22, 34, 40, 44, 46, 48, 48, 48, 4});
    Block(out, "xfm3(9,49,2)", m3000_);
    const struct {
      const char* header;
      int count;
    } rest[] = {{"xe(9,22,2)", 396},       {"xesu(5,55,2)", 550},  {"xes(7,61,2)", 854},
                {"xesl(5,55,2)", 550},     {"xhpo1(13,29,2)", 754}, {"xhpo2(9,55,2)", 990},
                {"xhp(9,37,2)", 666},      {"fakp(29,16,6)", 2784}, {"fakabp(2,6)", 12},
                {"dud(5,12,5)", 300},      {"fam(14,12)", 168},     {"sys1(9,16,6)", 864},
                {"sys2(9,16,6)", 864},     {"perr(9,4,6)", 216},    {"f2d(16,6,6)", 576},
                {"pko(8,7,6)", 336},       {"slp(8,7,6)", 336},     {"ccr(8,7,6)", 336}};
    for (const auto& b : rest) {
      Block(out, b.header, std::vector<double>(static_cast<std::size_t>(b.count), 0.25));
    }
    return out.str();
  }

 private:
  static void Block(std::ostringstream& out, const char* header, const std::vector<double>& v) {
    out << header << "\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
      char number[32];
      std::snprintf(number, sizeof number, " %15.8E", v[i]);
      out << number << ((i % 5 == 4 || i + 1 == v.size()) ? "\n" : "");
    }
  }
  int month_;
  std::vector<double> foF2_, m3000_;
};

ItuMonthMaps Parse(const std::string& text, int month) {
  ItuMonthMaps maps;
  std::string err;
  EXPECT_TRUE(ParseItuCoefficients(text, "COEFF03W.txt", month, &maps, &err)) << err;
  return maps;
}

TEST(ItuMaps, HandSummedFromASmallFile) {
  SyntheticFile file(3);
  // foF2: the mean 5 (R 0) .. 9 (R 100) MHz, plus sin(T) of term 1, plus
  // 2 cos(lat) cos(lon) (order 1, n = 0: term 13) and 3 cos(lat) sin(lon)
  // (term 14), plus 0.5 sin(mu) cos(2T) (term 2, n = 1).
  file.SetFoF2(1, 1, 1, 5.0);
  file.SetFoF2(1, 1, 2, 9.0);
  file.SetFoF2(2, 1, 1, 1.0);
  file.SetFoF2(2, 1, 2, 1.0);
  file.SetFoF2(1, 13, 1, 2.0);
  file.SetFoF2(1, 13, 2, 2.0);
  file.SetFoF2(1, 14, 1, 3.0);
  file.SetFoF2(1, 14, 2, 3.0);
  file.SetFoF2(5, 2, 1, 0.5);
  file.SetFoF2(5, 2, 2, 0.5);
  // M(3000)F2: 3 + sin^2(mu) (term 3), the same at both sunspot numbers,
  // plus cos(T) (k = 3) of 0.2 at R 100 only.
  file.SetM3000(1, 1, 1, 3.0);
  file.SetM3000(1, 1, 2, 3.0);
  file.SetM3000(1, 3, 1, 1.0);
  file.SetM3000(1, 3, 2, 1.0);
  file.SetM3000(3, 1, 2, 0.2);
  const ItuMonthMaps maps = Parse(file.Text(), 3);

  const struct {
    double lat, lon, dip, ssn, utc, foF2, m3000;
  } rows[] = {
      // Equator, dip 0: mu 0.  UT 12: T = 0.  foF2 = 5 + 2 = 7.
      {0.0, 0.0, 0.0, 0.0, 12.0, 7.0, 3.0},
      // R 50: the mean 7; UT 18: T = 90, sin T = 1, cos 2T = -1 (but mu 0).
      {0.0, 0.0, 0.0, 50.0, 18.0, 7.0 + 1.0 + 2.0, 3.0},
      // 60 N 90 E, dip 45: mu = atan(pi/4 / sqrt(0.5)); cos(lat) = 0.5,
      // so 2 * 0.5 * cos(90) + 3 * 0.5 * sin(90) = 1.5; R 200 is taken as
      // 160: mean 5 + 4 * 1.6 = 11.4, and cos(T) of M3000 0.2 * 1.6.  UT 0:
      // T = -180, sin T = 0, cos T = -1, cos 2T = 1.
      // tan(mu) = 1.1107207, sin(mu) = 0.7431772.
      {60.0, 90.0, 45.0, 200.0, 0.0, 11.4 + 1.5 + 0.5 * 0.7431772,
       3.0 + 0.7431772 * 0.7431772 - 0.32},
  };
  for (const auto& row : rows) {
    const ItuPointMaps p = ContractMaps(maps, row.lat, row.lon, row.dip, row.ssn);
    const ItuHourTerms t = HourTermsOf(row.utc);
    EXPECT_NEAR(FoF2Of(p, t), row.foF2, 1e-5) << row.lat << " " << row.utc;
    EXPECT_NEAR(M3000Of(p, t), row.m3000, 1e-5) << row.lat << " " << row.utc;
  }
}

TEST(ItuMaps, ControlPointsOfThePublishedExample) {
  REQUIRE_DATA(folder);
  // Kranji to Beijing, January, sunspot number 140, 2 UTC: the worked
  // output of ITU-R's own software, with its dips.
  std::string err;
  const auto maps = LoadItuMonth(folder, 1, &err);
  ASSERT_TRUE(maps) << err;
  const struct {
    double lat, lon, dip, foF2, m3000;
  } rows[] = {{10.100, 106.096, 2.395, 12.023, 2.467},
              {11.135, 106.384, 4.862, 12.461, 2.495},
              {20.824, 109.223, 26.650, 13.994, 2.828},
              {30.461, 112.455, 44.203, 11.763, 3.075},
              {31.483, 112.835, 45.796, 11.596, 3.091}};
  const ItuHourTerms t = HourTermsOf(2.0);
  for (const auto& row : rows) {
    const ItuPointMaps p = ContractMaps(*maps, row.lat, row.lon, row.dip, 140.0);
    EXPECT_NEAR(FoF2Of(p, t), row.foF2, 0.01) << row.lat;
    EXPECT_NEAR(M3000Of(p, t), row.m3000, 0.001) << row.lat;
  }
  // Its P.533 basic MUF, 27.77 MHz; our field puts the dips 0.2 to 0.4
  // degrees from the software's, which moves the figure by a few tenths.
  const ItuSunspotMaps r140 = AtSunspotNumber(*maps, 140.0);
  ItuPathModel path(r140, {1.42, 103.73, 40.0, 116.4, false, 15.0, 140.0});
  EXPECT_NEAR(path.distance_km(), 4477.0, 1.0);
  EXPECT_NEAR(path.P533AtHour(2.0).muf_mhz, 27.77, 0.3);
  EXPECT_EQ(path.P533AtHour(2.0).hops, 2);
}

TEST(ItuFoE, ClosedForm) {
  const ItuSolarDay equinox{0.0, 0.0};
  // The sun overhead at the equator at noon, R 0: Phi 63.7, A = 0.97838;
  // M = -0.01, B = 1; C = 139; D = 1: foE = (0.97838 * 139)^(1/4).
  const ItuFoEPoint noon = PrepareFoE(0.0, 0.0, 0.0, equinox);
  EXPECT_NEAR(SolarZenithDeg(noon, 12.0), 0.0, 1e-9);
  EXPECT_NEAR(FoEOf(noon, 12.0), std::pow(0.978378 * 139.0, 0.25), 1e-4);
  // Deep night: the floor 0.004 (1 + 0.021 Phi)^2, foE 0.4 to 0.5 MHz.
  const double floor = std::pow(0.004 * std::pow(1.0 + 0.021 * 63.7, 2.0), 0.25);
  EXPECT_NEAR(FoEOf(noon, 0.0), floor, 1e-9);
  // Higher sunspot numbers raise the day's foE, and past 160 nothing more.
  const ItuFoEPoint r160 = PrepareFoE(0.0, 0.0, 160.0, equinox);
  EXPECT_GT(FoEOf(r160, 12.0), FoEOf(noon, 12.0));
  EXPECT_EQ(FoEOf(PrepareFoE(0.0, 0.0, 250.0, equinox), 12.0), FoEOf(r160, 12.0));
  // Through sunset the night terms take over without a step.
  const ItuFoEPoint mid = PrepareFoE(45.0, 0.0, 100.0, equinox);
  double last = FoEOf(mid, 17.0);
  for (double h = 17.05; h < 20.0; h += 0.05) {
    const double now = FoEOf(mid, h);
    EXPECT_LE(now, last + 1e-12) << h;
    EXPECT_GT(now, last - 0.15) << h;
    last = now;
  }
}

TEST(ItuGeometry, HopsAndElevation) {
  // The ray at 3 degrees reflected at 300 km: incidence asin(6371 cos 3 /
  // 6671) = 72.5007 degrees, hop 2 * 6371 * (90 - 3 - 72.5007) degrees =
  // 3224.5 km; a hop of that length leaves at 3 degrees again.
  const double hop = HopLengthKm(3.0, 300.0);
  EXPECT_NEAR(IncidenceDeg(3.0, 300.0), 72.5007, 1e-4);
  EXPECT_NEAR(hop, 3224.5, 0.1);
  EXPECT_NEAR(HopElevationDeg(hop, 300.0), 3.0, 1e-9);
  EXPECT_NEAR(HopElevationDeg(0.0, 300.0), 90.0, 1e-9);
  EXPECT_NEAR(MirrorHeightKm(3.0), 1490.0 / 3.0 - 176.0, 1e-12);
  EXPECT_EQ(MirrorHeightKm(1.5), 500.0);
  // F2(0)MUF is foF2 + fH/2 (the polynomial Cd is 0 there), and the MUF
  // grows with the hop up to dmax, where it stays.
  double dmax = 0.0;
  EXPECT_NEAR(F2DMuf(0.0, 8.0, 3.0, 2.0, 1.2, &dmax), 8.6, 1e-3);
  double last = 0.0;
  for (double d = 0.0; d <= 5000.0; d += 250.0) {
    const double f = F2DMuf(d, 8.0, 3.0, 2.0, 1.2, &dmax);
    EXPECT_GE(f, last - 1e-9) << d;
    last = f;
  }
  EXPECT_EQ(F2DMuf(dmax + 500.0, 8.0, 3.0, 2.0, 1.2, &dmax), F2DMuf(dmax, 8.0, 3.0, 2.0, 1.2, &dmax));
}

// The far end `km` from (lat, lon) at bearing `azimuth`.
void Along(double lat, double lon, double azimuth, double km, double* out_lat, double* out_lon) {
  const double d = km / kItuEarthRadiusKm, t = azimuth * kDeg, p = lat * kDeg;
  const double s = std::sin(p) * std::cos(d) + std::cos(p) * std::sin(d) * std::cos(t);
  *out_lat = std::asin(s) / kDeg;
  *out_lon = lon + std::atan2(std::sin(t) * std::sin(d) * std::cos(p), std::cos(d) - std::sin(p) * s) / kDeg;
}

TEST(ItuPath, NoStepAtTheChangesOfMethod) {
  REQUIRE_DATA(folder);
  std::string err;
  const auto maps = LoadItuMonth(folder, 3, &err);
  ASSERT_TRUE(maps) << err;
  const ItuSunspotMaps r80 = AtSunspotNumber(*maps, 80.0);
  // Far ends 10 km apart across 4000 and 6000 km: the MUF moves by little
  // more than what 10 km of path moves the control points.
  for (double azimuth : {45.0, 100.0, 200.0}) {
    for (double edge : {kItuLongMethodKm, kItuBlendEndKm}) {
      for (double utc : {0.0, 6.0, 12.0, 18.0}) {
        double lat1, lon1, lat2, lon2;
        Along(42.0, -71.0, azimuth, edge - 5.0, &lat1, &lon1);
        Along(42.0, -71.0, azimuth, edge + 5.0, &lat2, &lon2);
        ItuPathModel below(r80, {42.0, -71.0, lat1, lon1, false, 15.0, 80.0});
        ItuPathModel above(r80, {42.0, -71.0, lat2, lon2, false, 15.0, 80.0});
        const double a = below.AtHour(utc).muf_mhz, b = above.AtHour(utc).muf_mhz;
        EXPECT_NEAR(a, b, 0.02 * a) << azimuth << " " << edge << " " << utc;
      }
    }
  }
}

TEST(ItuPath, LongPathAndLowestOrderMode) {
  REQUIRE_DATA(folder);
  std::string err;
  const auto maps = LoadItuMonth(folder, 6, &err);
  ASSERT_TRUE(maps) << err;
  const ItuSunspotMaps r100 = AtSunspotNumber(*maps, 100.0);
  ItuPathModel shortway(r100, {40.0, -75.0, 51.5, -0.1, false, 15.0, 100.0});
  ItuPathModel longway(r100, {40.0, -75.0, 51.5, -0.1, true, 15.0, 100.0});
  EXPECT_NEAR(shortway.distance_km() + longway.distance_km(), 2 * 3.14159265358979 * 6371.0, 1e-6);
  EXPECT_NEAR(std::fmod(shortway.azimuth_deg() + 180.0, 360.0), longway.azimuth_deg(), 1e-9);
  for (double utc = 0.0; utc < 24.0; utc += 1.0) {
    for (ItuPathModel* path : {&shortway, &longway}) {
      const ItuHour h = path->AtHour(utc);
      EXPECT_GT(h.muf_mhz, 2.0);
      EXPECT_LT(h.muf_mhz, 60.0);
      EXPECT_GE(h.elevation_deg, kItuMinElevationDeg - 1e-9);
      EXPECT_LE(h.hop_km, HopLengthKm(kItuMinElevationDeg, h.mirror_height_km) + 1e-6);
      EXPECT_NEAR(h.hop_km * h.hops, path->distance_km(), 1e-6);
      // One hop fewer would be too long for a ray at 3 degrees.
      if (h.hops > 1) {
        EXPECT_GT(path->distance_km() / (h.hops - 1),
                  std::min(HopLengthKm(kItuMinElevationDeg, h.mirror_height_km), kItuMaxHopKm));
      }
    }
  }
}

// What each fault in a file reads as: the name and the line.
TEST(ItuCoefficients, EachFaultNamesFileAndLine) {
  const std::string good = SyntheticFile(3).Text();
  auto replace_line = [&](int line, const std::string& with) {
    std::istringstream in(good);
    std::string out, l;
    for (int n = 1; std::getline(in, l); ++n) out += (n == line ? with : l) + "\n";
    return out;
  };
  // Line 6 is the first line of numbers of xf2 (lines 2-4 hold if2).
  const std::size_t xfm3 = good.find("xfm3(");
  const struct {
    const char* label;
    std::string text;
    int month;
    const char* message;
  } rows[] = {
      {"empty", "", 3, "COEFF03W.txt:1: empty file"},
      {"another month", good, 4, "COEFF03W.txt:1: holds month 3, not month 4"},
      {"not such a file", "hello\n", 3,
       "COEFF03W.txt:1: not an ITU-R coefficient file (its first line is not \"month = N ...\")"},
      {"bad number", replace_line(6, "  0.1E+01  0.2E+0x  0.3E+01"), 3,
       "COEFF03W.txt:6: not a number: \"0.2E+0x\""},
      {"not finite", replace_line(6, "  nan"), 3, "COEFF03W.txt:6: not a number: \"nan\""},
      {"cut in a block", good.substr(0, xfm3 + 200), 3,
       "COEFF03W.txt:408: block xfm3(9,49,2) ends after 12 of its 882 numbers"},
      {"a number too many", replace_line(3, "11 35 53 63 67 69"), 3,
       "COEFF03W.txt:4: block if2(10) has more than its 10 numbers"},
      {"wrong layout", replace_line(3, "11 35 53 63 68"), 3,
       "COEFF03W.txt:2: block if2 is not 11 35 53 63 67 69 71 73 75 6"},
      {"wrong dimensions", replace_line(5, "xf2(13,76,1)"), 3,
       "COEFF03W.txt:203: block xf2(13,76,1) has more than its 988 numbers"},
      {"a block missing", good.substr(0, good.find("ccr(")), 3,
       "COEFF03W.txt:2849: no block ccr (the file ends without it)"},
      {"not a header", replace_line(5, "xf2 13 76 2"), 3,
       "COEFF03W.txt:5: not a block header such as xf2(13,76,2): \"xf2 13 76 2\""},
  };
  for (const auto& row : rows) {
    ItuMonthMaps maps;
    maps.month = 99;
    std::string err;
    EXPECT_FALSE(ParseItuCoefficients(row.text, "COEFF03W.txt", row.month, &maps, &err))
        << row.label;
    EXPECT_EQ(err, row.message) << row.label;
    EXPECT_EQ(maps.month, 99) << row.label;  // left alone
  }
  // The file as published: CRLF lines and a DOS end-of-file mark read the same.
  std::string dos;
  for (char c : good) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ItuMonthMaps maps;
  std::string err;
  EXPECT_TRUE(ParseItuCoefficients(dos + "\x1a", "COEFF03W.txt", 3, &maps, &err)) << err;
}

TEST(ItuCoefficients, LoadNamesTheFile) {
  const std::string folder = testing::TempDir() + "/itu-load";
  std::filesystem::create_directories(folder);
  std::string err;
  EXPECT_EQ(LoadItuMonth(folder + "/none", 3, &err), nullptr);
  EXPECT_EQ(err, folder + "/none/COEFF03W.txt: No such file or directory");
  std::filesystem::create_directories(folder + "/COEFF05W.txt");
  EXPECT_EQ(LoadItuMonth(folder, 5, &err), nullptr);
  EXPECT_EQ(err, folder + "/COEFF05W.txt: Is a directory");
  std::ofstream(folder + "/COEFF03W.txt") << SyntheticFile(3).Text().substr(0, 3000);
  EXPECT_EQ(LoadItuMonth(folder, 3, &err), nullptr);
  EXPECT_EQ(err.rfind(folder + "/COEFF03W.txt:", 0), 0u) << err;
  std::ofstream(folder + "/COEFF03W.txt") << SyntheticFile(3).Text();
  const auto maps = LoadItuMonth(folder, 3, &err);
  ASSERT_TRUE(maps) << err;
  EXPECT_EQ(maps->month, 3);
  EXPECT_EQ(ItuCoefficientFileName(12), "COEFF12W.txt");
}

TEST(ItuCoefficients, EveryPublishedMonthLoads) {
  REQUIRE_DATA(folder);
  for (int month = 1; month <= 12; ++month) {
    std::string err;
    const auto maps = LoadItuMonth(folder, month, &err);
    ASSERT_TRUE(maps) << err;
    EXPECT_EQ(maps->month, month);
  }
}

}  // namespace
}  // namespace hfpath
