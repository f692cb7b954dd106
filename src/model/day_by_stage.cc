#include "model/day_by_stage.h"

#include <cmath>
#include <cstddef>

#include "checked/checked.h"
#include "model/absorption.h"
#include "model/control_point.h"
#include "model/muf.h"

namespace hfpath {

namespace {

// One value per UTC hour, and one such row per control point.
using Hours = std::array<float, kHoursPerDay>;
template <size_t kPoints>
using PointHours = std::array<Hours, kPoints>;

constexpr float UtcHourOf(size_t hour) { return static_cast<float>(hour); }

// The MUF of every hour at one point.
Hours PointMufByStage(const MufPoint& p, const AngleConstants& k) {
  Hours DiurnalAngle;
  for (size_t h = 0; h < kHoursPerDay; ++h) {
    DiurnalAngle[h] = DiurnalAngleAtHour(p, UtcHourOf(h)).DiurnalAngle;
  }
  Hours diurnal_cos;
  for (size_t h = 0; h < kHoursPerDay; ++h) {
    diurnal_cos[h] = std::cos(DiurnalCosineArg(DiurnalAngle[h], k));
  }
  Hours PointMuf;
  for (size_t h = 0; h < kHoursPerDay; ++h) {
    PointMuf[h] = PointMufOf(p, BaseMufOf(p, diurnal_cos[h]));
  }
  return PointMuf;
}

// The control points of the path, located and prepared.
struct StagedPoints {
  std::array<MufPoint, 2> muf;  // the middles of the first and last hop
  std::array<AbsorptionPoint, kMaxStagedPoints> absorption;
  size_t count = 0;  // absorption points
};

// False when a point fails, keeps an error for the hours, or the path has
// more absorption points than the stages hold.
bool PreparePoints(const PathInputs& path, const PathGeometry& g,
                   const AngleConstants& k, StagedPoints& points) {
  // What every point shares is worked out once.
  const PathStart start = ComputePathStart(path, g, k);
  const MufPath muf_path = PrepareMufPath(g, k);
  const AbsorptionPath absorption_path = PrepareAbsorptionPath(path, g, k);
  // The fractions of the points: the middles of the first and last hop,
  // then two points per hop from the receiver.
  std::array<float, 2 + kMaxStagedPoints> fraction;
  fraction[0] = 0.5f;
  fraction[1] = g.HopCount - 0.5f;
  for (float PathFraction = 0.25f; PathFraction <= g.HopCount - 0.25f;
       PathFraction = PathFraction + 0.5f) {
    if (points.count == kMaxStagedPoints) return false;
    fraction[2 + points.count++] = PathFraction;
  }
  const size_t located = 2 + points.count;
  try {
    // Every point is located a step at a time.
    std::array<ControlArc, 2 + kMaxStagedPoints> arc;
    for (size_t j = 0; j < located; ++j) {
      arc[j] = ControlArcOf(fraction[j], g, k);
    }
    std::array<float, 2 + kMaxStagedPoints> ControlLat;
    for (size_t j = 0; j < located; ++j) {
      ControlLat[j] = ControlLatOf(arc[j], start, k);
    }
    std::array<ControlPoint, 2 + kMaxStagedPoints> point;
    for (size_t j = 0; j < located; ++j) {
      point[j] = ControlPointOf(arc[j], ControlLat[j], start, path, g, k);
    }
    for (size_t slot = 0; slot < 2; ++slot) {
      points.muf[slot] = PrepareMufPoint(point[slot], path, muf_path, k);
    }
    for (size_t i = 0; i < points.count; ++i) {
      points.absorption[i] =
          PrepareAbsorptionPoint(point[2 + i], absorption_path, k);
    }
  } catch (const FatalError&) {
    return false;
  }
  for (const MufPoint& p : points.muf) {
    if (p.lat_root_error || p.obliquity_error) return false;
  }
  for (size_t i = 0; i < points.count; ++i) {
    if (points.absorption[i].obliquity_error) return false;
  }
  return true;
}

// PointAbsorption of every point and hour, one step at a time.
PointHours<kMaxStagedPoints> PointAbsorptionByStage(
    const StagedPoints& points, const AngleConstants& k) {
  PointHours<kMaxStagedPoints> hour_angle;
  for (size_t i = 0; i < points.count; ++i) {
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      hour_angle[i][h] = HourAngleArg(points.absorption[i], UtcHourOf(h), k);
    }
  }
  PointHours<kMaxStagedPoints> hour_cos;
  for (size_t i = 0; i < points.count; ++i) {
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      hour_cos[i][h] = std::cos(hour_angle[i][h]);
    }
  }
  // ArcCosDeg of CosSunZenith, a step at a time around its arc tangent.
  PointHours<kMaxStagedPoints> CosSunZenith;
  PointHours<kMaxStagedPoints> zenith_tangent;
  for (size_t i = 0; i < points.count; ++i) {
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      const float c = CosSunZenithOf(points.absorption[i], hour_cos[i][h]);
      CosSunZenith[i][h] = c;
      if (!ArcCosHeld(c)) zenith_tangent[i][h] = InnerTangent(c);
    }
  }
  PointHours<kMaxStagedPoints> zenith_arc_tan;
  for (size_t i = 0; i < points.count; ++i) {
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      if (!ArcCosHeld(CosSunZenith[i][h])) {
        zenith_arc_tan[i][h] = std::atan(zenith_tangent[i][h]);
      }
    }
  }
  PointHours<kMaxStagedPoints> SunZenithDeg;
  for (size_t i = 0; i < points.count; ++i) {
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      const float c = CosSunZenith[i][h];
      SunZenithDeg[i][h] = ArcCosHeld(c)
                               ? ArcCosDeg(c, k)
                               : ArcCosDegFromArcTan(zenith_arc_tan[i][h], k);
    }
  }
  PointHours<kMaxStagedPoints> zenith_base;
  for (size_t i = 0; i < points.count; ++i) {
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      const float z = SunZenithDeg[i][h];
      zenith_base[i][h] = ZenithTakesCosine(z)
                              ? std::cos(ZenithCosineArg(z, k))
                              : ZenithBaseAbove85(z);
    }
  }
  PointHours<kMaxStagedPoints> zenith_power;
  for (size_t i = 0; i < points.count; ++i) {
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      zenith_power[i][h] =
          Pow(zenith_base[i][h], ZenithExponent(SunZenithDeg[i][h]));
    }
  }
  PointHours<kMaxStagedPoints> PointAbsorption;
  for (size_t i = 0; i < points.count; ++i) {
    const AbsorptionPoint& p = points.absorption[i];
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      PointAbsorption[i][h] =
          PointAbsorptionOf(p, AbsorptionFactorOf(p, zenith_power[i][h]));
    }
  }
  return PointAbsorption;
}

}  // namespace

bool PredictDayByStage(const PathInputs& path, const PathGeometry& g,
                       const AngleConstants& k,
                       std::array<HourPrediction, kHoursPerDay>& hours) {
  StagedPoints points;
  if (!PreparePoints(path, g, k, points)) return false;
  try {
    const Hours first_muf = PointMufByStage(points.muf[0], k);
    const Hours last_muf = PointMufByStage(points.muf[1], k);
    const PointHours<kMaxStagedPoints> PointAbsorption =
        PointAbsorptionByStage(points, k);

    // Each hour as the chart takes it: the lower MUF, the absorption summed
    // from the receiver, the LUF.
    for (size_t h = 0; h < kHoursPerDay; ++h) {
      float PathMuf = first_muf[h];
      if (last_muf[h] < PathMuf) PathMuf = last_muf[h];
      float AbsorptionSum = 0.0f;
      for (size_t i = 0; i < points.count; ++i) {
        AbsorptionSum = Checked(AbsorptionSum + PointAbsorption[i][h]);
      }
      const float PathLuf = Checked(AbsorptionSum * 2.0f);
      HourPrediction& hour = hours[h];
      hour.PathMuf = PathMuf;
      hour.PathLuf = PathLuf;
      hour.AbsorptionSum = AbsorptionSum;
      hour.open = PathLuf < PathMuf;
      hour.StationLuf.reset();
    }
  } catch (const FatalError&) {
    return false;
  }
  return true;
}

}  // namespace hfpath
