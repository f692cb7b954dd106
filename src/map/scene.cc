/*
 * Turns the figures of the grid points and the map's description into what a picture is made of:
 * cell classes with their colours and letters, legend and title texts, and polylines on the
 * projection's plane. ClassifyPoint chooses the class that ClassColor and ClassLetter then
 * translate, and the legend repeats the same classes. Coast and terminator are curves on the
 * sphere that CurveBuilder samples through the projection, while hop lines are traced from the
 * grid's figures, which must come in GridIndex order. The functions keep nothing between calls;
 * the parsed coast lives in Coastline.
 */
#include "map/scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <unordered_map>

#include "map/coastline.h"
#include "map/parallel.h"

namespace hfpath {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// Day colours of the bands, 160 m (violet) to 6 m (magenta).
constexpr int kBandTotal = static_cast<int>(kBandCount);

// Indexed by band in the order of kBands, so a band added there needs its colour at the same place
// here.
constexpr Rgb kBandColors[kBandTotal] = {
    {106, 61, 154}, {63, 81, 181}, {30, 136, 229},  {0, 172, 193},
    {0, 150, 136},  {67, 160, 71}, {156, 204, 101}, {253, 216, 53},
    {251, 140, 0},  {229, 57, 53}, {216, 27, 96},
};
constexpr Rgb kNoBandColor{43, 43, 51};
constexpr Rgb kGoodColor{46, 157, 58};
constexpr Rgb kAboveFotColor{240, 196, 25};
constexpr Rgb kSkipColor{143, 179, 222};
constexpr Rgb kAbsorbedColor{160, 82, 45};
constexpr Rgb kNoDataColor{200, 200, 200};
// The four steps of a band's reliability, as the band view shades them.
constexpr Rgb kRelHighColor{46, 157, 58};
constexpr Rgb kRelOpenColor{240, 196, 25};
constexpr Rgb kRelSomeColor{214, 96, 77};
constexpr Rgb kRelLowColor{120, 120, 120};
// The night side keeps its hue at a little over half the light.
constexpr int kNightPercent = 55;

// Longest step of a smooth line on the plane, in plane units (one unit is
// 180 degrees of arc): about 1.4 pixels of a 720-pixel map.
constexpr double kSmoothStep = 0.004;
// Coarser than kSmoothStep, about 3.6 pixels on the same 720-pixel map. It serves the azimuthal
// coast; the world map uses a step of its own.
constexpr double kCoastStep = 0.01;
// Lines of the coast a thread takes at a time.
constexpr std::size_t kCoastLinesPerRun = 8;
// Halvings of a step before it is taken as a seam of the projection.
constexpr int kMaxSplits = 16;

double PlaneDistance(PlanePoint a, PlanePoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Builds polylines of curves given as functions of t in 0..1, halving a step
// until it is short, and breaking the line where it cannot be made short.
class CurveBuilder {
 public:
  CurveBuilder(const MapProjection& projection, double max_step)
      : projection_(projection), max_step_(max_step) {}

  // With new_line false the curve carries on the last line, so it must begin where the previous
  // curve ended: its start is not stored again. Step expects that start to be in the line already
  // and appends end points.
  template <class Curve>
  void Add(const Curve& curve, bool new_line) {
    const PlanePoint start = projection_.Forward(curve(0.0));
    if (new_line || lines_.empty() || lines_.back().empty()) {
      StartLine(start);
    }
    Step(curve, 0.0, start, 1.0, projection_.Forward(curve(1.0)), 0);
  }

  // Moves the lines out, so it is the last call on a builder. A lone point, left where a seam fell
  // at the end of a curve, is dropped.
  std::vector<Polyline> Take() {
    std::vector<Polyline> out;
    for (auto& line : lines_) {
      if (line.size() >= 2) out.push_back(std::move(line));
    }
    return out;
  }

 private:
  void StartLine(PlanePoint p) { lines_.push_back({p}); }

  // Halves the interval of t until its ends are close enough on the plane, first half before
  // second, so points arrive in drawing order. On entry p0 is already the last point of the
  // current line. The test looks at the two ends alone: a curve that returns to its start would
  // pass at once and must be added in pieces.
  template <class Curve>
  void Step(const Curve& curve, double t0, PlanePoint p0, double t1,
            PlanePoint p1, int depth) {
    if (PlaneDistance(p0, p1) <= max_step_) {
      lines_.back().push_back(p1);
      return;
    }
    if (depth >= kMaxSplits) {
      // A seam: the 180 degree meridian (run both ends out to the frame),
      // a pole of the world map (a whole edge of it), or the antipode.
      auto at_pole = [](PlanePoint p) { return std::abs(p.y) > 0.5 - 1e-6; };
      // At the meridian x jumps by almost 2, say from 0.99999 to -0.99999, though the points are
      // neighbours on the sphere. The old line is run out to x = 1 and the new one begins at x =
      // -1 at the same height, so no stroke crosses the map. Near a pole x can jump just as far,
      // and there the line is merely broken.
      if (projection_.projection() == Projection::kWorld &&
          std::abs(p0.x - p1.x) > 1.0 && !at_pole(p0) && !at_pole(p1)) {
        const double y = (p0.y + p1.y) / 2.0;
        lines_.back().push_back({p0.x < 0.0 ? -1.0 : 1.0, y});
        StartLine({p1.x < 0.0 ? -1.0 : 1.0, y});
        lines_.back().push_back(p1);
      } else {
        StartLine(p1);
      }
      return;
    }
    const double tm = (t0 + t1) / 2.0;
    const PlanePoint pm = projection_.Forward(curve(tm));
    Step(curve, t0, p0, tm, pm, depth + 1);
    Step(curve, tm, pm, t1, p1, depth + 1);
  }

  // Held by reference: the projection has to outlive the builder.
  const MapProjection& projection_;
  const double max_step_;
  std::vector<Polyline> lines_;
};

struct Vec3 {
  double x, y, z;
};

// Unit vector from the Earth's centre: x towards latitude 0, longitude 0, and z towards the North
// Pole.
Vec3 ToVec(LatLon p) {
  const double phi = p.lat_deg * kRad;
  const double lambda = p.lon_deg * kRad;
  return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda),
          std::sin(phi)};
}

// The vector may have any length above zero, because atan2 depends on ratios alone. Points on a
// chord inside the sphere therefore need no scaling first.
LatLon FromVec(Vec3 v) {
  return {std::atan2(v.z, std::hypot(v.x, v.y)) / kRad,
          std::atan2(v.y, v.x) / kRad};
}

// The sign becomes a letter: -33.875 with 'N' and 'S' gives a figure followed by S. Zero takes the
// positive letter.
std::string Degrees(double value, char positive, char negative) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %c", std::abs(value),
                value < 0.0 ? negative : positive);
  return text;
}

}  // namespace

// A failed point is sorted out first, since its other figures mean nothing. With band >= 0 the
// point's own by_reliability picks the scale, while the legend goes by the description's flag, so
// the caller has to set both alike. Each reliability limit belongs to the step above it: 0.5 is
// kRelOpen, 0.49 is kRelSome.
CellClass ClassifyPoint(const PointFigures& point, int band) {
  if (point.failed) return kNoData;
  if (band >= 0 && point.by_reliability) {
    if (point.band_rel >= 0.75f) return kRelHigh;
    if (point.band_rel >= 0.5f) return kRelOpen;
    if (point.band_rel >= 0.25f) return kRelSome;
    return kRelLow;
  }
  if (band >= 0) {
    const float f = kBands[band].freq_mhz;
    switch (BandStateAt(f, point.muf_mhz, point.fot_mhz, point.luf_mhz)) {
      case BandState::kGood:
        return kGood;
      case BandState::kOpen:
        return kAboveFot;
      case BandState::kClosed:
        break;
    }
    // A closed band is at or above the MUF or else held down by the LUF. With a MUF of 12 MHz, 14
    // MHz is skip; with a MUF of 20 and a LUF of 15 it is absorbed. Where the LUF exceeds the MUF
    // and both apply, skip wins.
    return f >= point.muf_mhz ? kSkip : kAbsorbed;
  }
  const int highest = HighestOpenBand(point);
  // The cast relies on the band classes having the values of their indices in kBands, from 0 up.
  // ClassColor and ClassLetter rely on it too.
  return highest < 0 ? kNoBand : static_cast<CellClass>(highest);
}

// Searches from the highest band down, so the first one not closed is the answer. With
// reliabilities the caller has already chosen the band, and the MUF and LUF are not consulted.
int HighestOpenBand(const PointFigures& point) {
  if (point.failed) return -1;
  if (point.by_reliability) return point.open_band;
  for (int band = kBandTotal - 1; band >= 0; --band) {
    if (BandStateAt(kBands[band].freq_mhz, point.muf_mhz, point.fot_mhz,
                    point.luf_mhz) != BandState::kClosed) {
      return band;
    }
  }
  return -1;
}

Rgb ClassColor(CellClass cls, bool night) {
  Rgb color;
  switch (cls) {
    case kNoBand:
      color = kNoBandColor;
      break;
    case kGood:
      color = kGoodColor;
      break;
    case kAboveFot:
      color = kAboveFotColor;
      break;
    case kSkip:
      color = kSkipColor;
      break;
    case kAbsorbed:
      color = kAbsorbedColor;
      break;
    case kRelHigh:
      color = kRelHighColor;
      break;
    case kRelOpen:
      color = kRelOpenColor;
      break;
    case kRelSome:
      color = kRelSomeColor;
      break;
    case kRelLow:
      color = kRelLowColor;
      break;
    case kNoData:
      return kNoDataColor;  // not data, so neither day nor night
    default:
      // Band classes land here. A value beyond the table takes the first colour instead of reading
      // past the end.
      color = kBandColors[cls < kBandTotal ? cls : 0];
      break;
  }
  if (!night) return color;
  auto dim = [](std::uint8_t c) {
    // The product is formed in int, so it cannot overflow a byte, and the division rounds down:
    // 253 becomes 13915 / 100 = 139.
    return static_cast<std::uint8_t>(c * kNightPercent / 100);
  };
  return {dim(color.r), dim(color.g), dim(color.b)};
}

char ClassLetter(CellClass cls) {
  switch (cls) {
    case kNoBand:
      return '.';
    case kGood:
      return 'G';
    case kAboveFot:
      return 'F';
    case kSkip:
      return 'S';
    case kAbsorbed:
      return 'A';
    case kRelHigh:
      return '#';
    case kRelOpen:
      return '+';
    case kRelSome:
      return '-';
    case kRelLow:
      return ',';
    case kNoData:
      return kNoDataLetter;
    default:
      // Band index 5 gives 'F', the letter kAboveFot has as well. The two do not meet, because
      // ClassifyPoint yields band classes only when no single band is chosen.
      return static_cast<char>('A' + cls);
  }
}

std::string LegendHeading(const MapDescription& description) {
  if (description.band < 0) {
    return description.by_reliability ? "Highest band of reliability >= 0.5"
                                      : "Highest open band";
  }
  char text[64];
  const Band& band = kBands[description.band];
  // The name is printed with its length, so it need not end in a null character. snprintf cuts a
  // heading that is too long for the buffer.
  std::snprintf(text, sizeof text, "%.*s band (%g MHz)%s",
                static_cast<int>(band.name.size()), band.name.data(),
                static_cast<double>(band.freq_mhz),
                description.by_reliability ? ": reliability" : "");
  return text;
}

// Entries stand in the order they are to be listed, each with a long text, which may hold a line
// feed, and a shorter one. The swatches mirror the branches of ClassifyPoint: a class added there
// needs an entry here, a colour in ClassColor and a letter in ClassLetter.
std::vector<LegendEntry> LegendEntries(const MapDescription& description) {
  std::vector<LegendEntry> entries;
  if (description.band < 0) {
    for (int band = kBandTotal - 1; band >= 0; --band) {
      char text[32];
      // Names are padded to four characters so that the frequencies line up.
      std::snprintf(text, sizeof text, "%-4.*s %g MHz",
                    static_cast<int>(kBands[band].name.size()),
                    kBands[band].name.data(),
                    static_cast<double>(kBands[band].freq_mhz));
      entries.push_back(
          {LegendEntry::kSwatch, static_cast<CellClass>(band), text, text});
    }
    entries.push_back(
        {LegendEntry::kSwatch, kNoBand, "no band open", "no band open"});
  } else if (description.by_reliability) {
    entries.push_back({LegendEntry::kSwatch, kRelHigh, "reliability 0.75 and up",
                       "0.75 and up"});
    entries.push_back({LegendEntry::kSwatch, kRelOpen, "0.5 to 0.75 (open)",
                       "0.5 to 0.75"});
    entries.push_back({LegendEntry::kSwatch, kRelSome, "0.25 to 0.5", "0.25 to 0.5"});
    entries.push_back({LegendEntry::kSwatch, kRelLow, "below 0.25", "below 0.25"});
  } else {
    entries.push_back({LegendEntry::kSwatch, kGood,
                       "open and good: below the FOT", "good (below FOT)"});
    entries.push_back({LegendEntry::kSwatch, kAboveFot, "open above the FOT",
                       "open above FOT"});
    entries.push_back({LegendEntry::kSwatch, kSkip, "skip: band above the MUF",
                       "skip (above MUF)"});
    entries.push_back({LegendEntry::kSwatch, kAbsorbed,
                       "absorbed: band below the LUF", "absorbed (below LUF)"});
  }
  entries.push_back({LegendEntry::kSwatch, kNoData,
                     "antipode (3\u00b0) or no data", "antipode / no data"});
  // The night sample must be a class that occurs in the view shown. Without a chosen band it is
  // band index 5, whose green (67, 160, 71) dims to (36, 88, 39).
  const CellClass night_sample = description.band < 0          ? CellClass{5}
                                 : description.by_reliability ? kRelHigh
                                                              : kGood;
  entries.push_back({LegendEntry::kNightSwatch, night_sample,
                     "night side (dimmed)", "night (dimmed)"});
  entries.push_back({LegendEntry::kCoast, kNoBand, "coast", "coast"});
  entries.push_back({LegendEntry::kTerminator, kNoBand,
                     "terminator: sun on the horizon", "terminator"});
  // The classic model's MUF steps where a hop is added; the itu model's
  // runs on without a step.
  entries.push_back(
      {LegendEntry::kHopLine, kNoBand,
       description.model_text == "model itu"
           ? "hop count changes: the lowest-\norder mode takes a hop more"
           : "hop count changes: the model's\nMUF steps there, 11 % on average",
       "hop count change"});
  if (description.grid.projection == Projection::kWorld) {
    entries.push_back({LegendEntry::kFrame, kNoBand, "graticule every 30\u00b0",
                       "graticule 30 deg"});
  } else {
    entries.push_back({LegendEntry::kFrame, kNoBand,
                       "bearings every 30\u00b0,\nrings every 5,000 km",
                       "30 deg, 5000 km rings"});
  }
  entries.push_back({LegendEntry::kStation, kNoBand, "station", "station"});
  entries.push_back(
      {LegendEntry::kSubsolar, kNoBand, "subsolar point", "subsolar point"});
  return entries;
}

// The night swatch has the letter of its class, as a letter cannot show dimming. Hop lines and the
// frame have no letter and give a blank.
char LegendLetter(const LegendEntry& entry) {
  switch (entry.kind) {
    case LegendEntry::kSwatch:
      return ClassLetter(entry.cls);
    case LegendEntry::kNightSwatch:
      return ClassLetter(entry.cls);
    case LegendEntry::kCoast:
      return kCoastLetter;
    case LegendEntry::kTerminator:
      return kTerminatorLetter;
    case LegendEntry::kHopLine:
    case LegendEntry::kFrame:
      return ' ';
    case LegendEntry::kStation:
      return kStationLetter;
    case LegendEntry::kSubsolar:
      return kSubsolarLetter;
  }
  return ' ';
}

std::string TitleText(const MapDescription& description, bool with_hour) {
  std::string title =
      "From " + description.station_label + " (" +
      Degrees(static_cast<double>(description.station.lat_deg), 'N', 'S') +
      ", " +
      Degrees(static_cast<double>(description.station.lon_deg), 'E', 'W') +
      ")  " + description.date_text;
  if (with_hour) {
    char hour[16];
    std::snprintf(hour, sizeof hour, "  %02d:00 UTC", description.utc_hour);
    title += hour;
  }
  title += "  " + description.solar_text;
  if (!description.model_text.empty()) title += "  " + description.model_text;
  if (!description.settings_text.empty())
    title += "  " + description.settings_text;
  return title;
}

// The hour comes from the argument and not from description.utc_hour, so one description can serve
// all hours of a day.
SunState SunAt(const MapDescription& description, int utc_hour) {
  return {static_cast<double>(description.sun_declination_deg),
          static_cast<double>(description.equation_of_time_min),
          static_cast<double>(utc_hour)};
}

bool InAntipodeMask(LatLon station, LatLon p) {
  // The legend names this radius as 3 degrees in its text, so a change of kAntipodeMaskDeg has to
  // be made there too.
  return ArcDistanceDeg(Antipode(station), p) < kAntipodeMaskDeg;
}

std::size_t CoastLineCount() { return Coastline().size(); }

// Requires k < CoastLineCount(); the index is not checked. The step of 2.0 on the world map is the
// plane's whole width, so a segment no longer than that passes the first test in Step and stays
// one straight stroke.
std::vector<Polyline> CoastLineOnPlane(const MapProjection& projection,
                                       std::size_t k) {
  const bool world = projection.projection() == Projection::kWorld;
  const auto& coast = Coastline();
  const std::vector<LatLon>& line = coast[k];
  // On the world map a coast segment is straight; on the azimuthal map
  // it follows the great circle between its ends.
  CurveBuilder builder(projection, world ? 2.0 : kCoastStep);
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const LatLon a = line[i];
    const LatLon b = line[i + 1];
    if (world) {
      builder.Add(
          [&](double t) {
            return LatLon{a.lat_deg + (b.lat_deg - a.lat_deg) * t,
                          a.lon_deg + (b.lon_deg - a.lon_deg) * t};
          },
          i == 0);
    } else {
      const Vec3 va = ToVec(a), vb = ToVec(b);
      // Walks the straight chord between the two unit vectors. Seen from the Earth's centre the
      // chord lies over the great circle, so FromVec gives points on that circle. They are not
      // evenly spaced in t, which does no harm because Step splits by distance on the plane.
      builder.Add(
          [&](double t) {
            return FromVec({va.x + (vb.x - va.x) * t,
                            va.y + (vb.y - va.y) * t,
                            va.z + (vb.z - va.z) * t});
          },
          i == 0);
    }
  }
  return builder.Take();
}

std::vector<Polyline> CoastOnPlane(const MapProjection& projection, WorkerPool* pool) {
  // Each line of the coast on its own, in its own slot, on the threads of `pool`.
  std::vector<std::vector<Polyline>> pieces(CoastLineCount());
  // CoastLineCount above has already parsed the coast on the calling thread. Each thread writes to
  // its own slots, and JoinPieces puts them together by index, so the order of lines does not
  // depend on the threads.
  ForEachRun(pool, pieces.size(), kCoastLinesPerRun,
             [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      pieces[k] = CoastLineOnPlane(projection, k);
    }
  });
  return JoinPieces(std::move(pieces));
}

std::vector<Polyline> JoinPieces(std::vector<std::vector<Polyline>> pieces) {
  std::vector<Polyline> lines;
  for (std::vector<Polyline>& piece : pieces) {
    for (Polyline& line : piece) lines.push_back(std::move(line));
  }
  return lines;
}

// The sun is on the horizon 90 degrees of arc from the subsolar point, so the line is that circle,
// taken by bearing. It is added in 360 pieces because the whole circle ends where it starts and
// would count as one finished step.
std::vector<Polyline> TerminatorOnPlane(const MapProjection& projection,
                                        const SunState& sun) {
  const LatLon subsolar = SubsolarPoint(sun);
  CurveBuilder builder(projection, kSmoothStep);
  constexpr int kPieces = 360;
  for (int i = 0; i < kPieces; ++i) {
    builder.Add(
        [&](double t) {
          return Destination(subsolar, (i + t) * 360.0 / kPieces, 90.0);
        },
        i == 0);
  }
  auto lines = builder.Take();
  // The loop is closed: join its last piece to its first when they meet.
  if (lines.size() >= 2 &&
      PlaneDistance(lines.back().back(), lines.front().front()) < 1e-9) {
    // A seam splits the circle, leaving its start at bearing 0 in the first line and its end at
    // 360 in the last. The first is appended to the last without its doubled point, and the result
    // takes the first place.
    lines.back().insert(lines.back().end(), lines.front().begin() + 1,
                        lines.front().end());
    lines.front() = std::move(lines.back());
    lines.pop_back();
  }
  return lines;
}

std::vector<Polyline> HopLinesOnPlane(const MapGrid& grid,
                                      std::span<const PointFigures> figures) {
  // Marching squares over the lattice of cell centres: lattice point
  // (column, row) is the centre of that cell; the azimuthal grid closes
  // round in bearing, the world grid does not wrap.
  const bool round = grid.projection == Projection::kAzimuthal;
  const int columns = grid.columns(), rows = grid.rows();
  // The round grid has one more square per row, between the last bearing and the first. There
  // column + 1 equals columns, and the remainder in hops brings it back to 0.
  const int square_columns = round ? columns : columns - 1;
  // The figures' order (GridIndex), with the grid's sides counted once.
  auto hops = [&](int column, int row) {
    const std::size_t c = static_cast<std::size_t>(column % columns),
                      r = static_cast<std::size_t>(row);
    const PointFigures& point = figures[round ? c * rows + r : r * columns + c];
    // 0 marks a failed point, which works because a real hop count is at least 1.
    return point.failed ? 0.0f : point.hops;
  };
  // A crossing lies on a lattice edge: the edge from (column, row) to the
  // right (side 0) or downward (side 1), for one threshold.
  struct Crossing {
    std::uint64_t key;
    double x, y;  // lattice coordinates
  };
  // Called only for an edge whose ends lie on opposite sides of the threshold, so b - a is not
  // zero. Between 2 and 4 hops, threshold 2.5 falls at t = 0.25 and 3.5 at t = 0.75.
  auto crossing = [&](int column, int row, int side, float threshold) {
    const int column2 = side == 0 ? column + 1 : column;
    const int row2 = side == 0 ? row : row + 1;
    const float a = hops(column, row), b = hops(column2, row2);
    const double t =
        static_cast<double>(threshold - a) / static_cast<double>(b - a);
    // Two squares that share an edge must arrive at the same key, so an edge is named by its left
    // or upper lattice point. With 360 columns, row 2, column 5, side 1 gives (720 + 5) * 2 + 1 =
    // 1451. Threshold 2.5 then adds 5 to 1451 * 4096; the keys stay distinct for hop counts below
    // 2048.
    const std::uint64_t edge = (static_cast<std::uint64_t>(row) * columns +
                                static_cast<std::uint64_t>(column % columns)) *
                                   2 +
                               side;
    return Crossing{edge * 4096 + static_cast<std::uint64_t>(threshold * 2.0f),
                    column + t * (column2 - column), row + t * (row2 - row)};
  };
  std::vector<std::array<Crossing, 2>> segments;
  for (int row = 0; row + 1 < rows; ++row) {
    for (int column = 0; column < square_columns; ++column) {
      const float v[4] = {hops(column, row), hops(column + 1, row),
                          hops(column + 1, row + 1), hops(column, row + 1)};
      if (*std::min_element(v, v + 4) == 0.0f) continue;  // a failed point
      const float low = *std::min_element(v, v + 4),
                  high = *std::max_element(v, v + 4);
      // Thresholds lie halfway between whole numbers, so no hop count equals one. Corners from 2
      // to 4 give 2.5 and 3.5; four equal corners give none.
      for (float threshold = std::floor(low) + 0.5f; threshold < high;
           threshold += 1.0f) {
        // One bit per corner above the threshold, clockwise from the top left. Corners 3, 2, 2, 2
        // at 2.5 give index 1, and kPairs then joins the left side to the top.
        const int index =
            (v[0] > threshold ? 1 : 0) | (v[1] > threshold ? 2 : 0) |
            (v[2] > threshold ? 4 : 0) | (v[3] > threshold ? 8 : 0);
        // The square's sides: top, right, bottom, left.
        const Crossing side[4] = {
            index & 3 && (index & 3) != 3 ? crossing(column, row, 0, threshold)
                                          : Crossing{},
            (index >> 1 & 3) && (index >> 1 & 3) != 3
                ? crossing(column + 1, row, 1, threshold)
                : Crossing{},
            (index >> 2 & 3) && (index >> 2 & 3) != 3
                ? crossing(column, row + 1, 0, threshold)
                : Crossing{},
            ((index & 1) != 0) != ((index & 8) != 0)
                ? crossing(column, row, 1, threshold)
                : Crossing{},
        };
        // Pairs of crossed sides; the two saddles are split the same way.
        static constexpr int kPairs[16][4] = {
            {-1, -1, -1, -1}, {3, 0, -1, -1}, {0, 1, -1, -1}, {3, 1, -1, -1},
            {1, 2, -1, -1},   {3, 0, 1, 2},   {0, 2, -1, -1}, {3, 2, -1, -1},
            {2, 3, -1, -1},   {0, 2, -1, -1}, {0, 1, 2, 3},   {1, 2, -1, -1},
            {3, 1, -1, -1},   {0, 1, -1, -1}, {3, 0, -1, -1}, {-1, -1, -1, -1},
        };
        // A -1 ends the list. Saddles 5 and 10 yield two segments, each cutting off one high
        // corner. The empty Crossing of a side that is not crossed is not picked by the table.
        for (int k = 0; k < 4 && kPairs[index][k] >= 0; k += 2) {
          segments.push_back(
              {side[kPairs[index][k]], side[kPairs[index][k + 1]]});
        }
      }
    }
  }
  // Join the segments that share a crossing into lines.
  std::unordered_map<std::uint64_t, std::array<int, 2>> at;
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    for (const Crossing& end : segments[i]) {
      // At most two segments meet at a crossing, one from either square beside the edge. A second
      // entry still at -1 marks a free end, at the grid's border or beside a failed point.
      auto [it, fresh] = at.try_emplace(end.key, std::array<int, 2>{i, -1});
      if (!fresh) it->second[1] = i;
    }
  }
  std::vector<bool> used(segments.size());
  auto to_plane = [&](const Crossing& c) {
    // Lattice point 0 is the centre of the first cell, hence the half: with a step of 1 it is
    // bearing 0.5. On the round grid x may reach past the last column, which is harmless as
    // bearings repeat after 360.
    const double along = (c.x + 0.5) * static_cast<double>(grid.step_deg),
                 across = (c.y + 0.5) * static_cast<double>(grid.step_deg);
    if (round) return MapProjection::AzimuthalPlane(along, across);
    return PlanePoint{(along - 180.0) / 180.0, (across - 90.0) / 180.0};
  };
  // Follows segments from one crossing to the next until a free end or a used segment. In a closed
  // line the last crossing is the one it came in by, so the line ends on its starting point.
  auto walk = [&](int first, int from_end) {
    Polyline line;
    int segment = first;
    int entry = from_end;  // the end of `segment` the line comes in by
    line.push_back(to_plane(segments[segment][entry]));
    while (segment >= 0 && !used[segment]) {
      used[segment] = true;
      const Crossing& out = segments[segment][1 - entry];
      line.push_back(to_plane(out));
      const auto& pair = at[out.key];
      const int next = pair[0] == segment ? pair[1] : pair[0];
      if (next < 0 || used[next]) break;
      entry = segments[next][0].key == out.key ? 0 : 1;
      segment = next;
    }
    return line;
  };
  std::vector<Polyline> lines;
  // Open lines from their ends first, then the closed ones.
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    for (int e = 0; e < 2 && !used[i]; ++e) {
      // A walk runs in one direction only. Begun in the middle of an open line, it would leave the
      // other part as a separate line, so free ends go first and what remains unused is closed.
      if (at[segments[i][e].key][1] < 0) lines.push_back(walk(i, e));
    }
  }
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    if (!used[i]) lines.push_back(walk(i, 0));
  }
  return lines;
}

std::vector<Polyline> FrameOnPlane(const MapProjection& projection) {
  std::vector<Polyline> lines;
  if (projection.projection() == Projection::kWorld) {
    for (int lon = -150; lon <= 150; lon += 30)
      lines.push_back({{lon / 180.0, -0.5}, {lon / 180.0, 0.5}});
    for (int lat = -60; lat <= 60; lat += 30)
      lines.push_back({{-1.0, -lat / 180.0}, {1.0, -lat / 180.0}});
    return lines;
  }
  for (int bearing = 0; bearing < 360; bearing += 30) {
    lines.push_back(
        {{0.0, 0.0}, MapProjection::AzimuthalPlane(bearing, 180.0)});
  }
  for (double km = 5000.0; km / kKmPerDegreeOfArc < 180.0; km += 5000.0) {
    Polyline ring;
    // Half-degree steps with both 0 and 360 included, so the last point closes the ring.
    for (int i = 0; i <= 720; ++i)
      ring.push_back(
          MapProjection::AzimuthalPlane(i / 2.0, km / kKmPerDegreeOfArc));
    lines.push_back(std::move(ring));
  }
  return lines;
}

}  // namespace hfpath
