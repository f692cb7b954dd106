// What both pictures of a map draw, independent of the medium: the class
// and colour of every grid cell, the title and the legend, and the lines
// (coast, terminator) as polylines on a projection's plane.
#ifndef MAP_SCENE_H_
#define MAP_SCENE_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "map/map_picture.h"
#include "map/projection.h"
#include "map/terminator.h"
#include "text/color.h"

namespace hfpath {

// The class of a grid cell.  0 .. kBandCount - 1: the highest open band.
using CellClass = std::uint8_t;
inline constexpr CellClass kNoBand = 20;    // no band open
inline constexpr CellClass kGood = 21;      // --band: open, f <= FOT
inline constexpr CellClass kAboveFot = 22;  // --band: open, f above the FOT
inline constexpr CellClass kSkip = 23;      // --band: f at or above the MUF
inline constexpr CellClass kAbsorbed = 24;  // --band: f at or below the LUF
// The antipode mask, or a failed point.
inline constexpr CellClass kNoData = 25;
// --band with a station: the band's reliability in four steps.
inline constexpr CellClass kRelHigh = 26;  // 0.75 and up
inline constexpr CellClass kRelOpen = 27;  // 0.5 to 0.75
inline constexpr CellClass kRelSome = 28;  // 0.25 to 0.5
inline constexpr CellClass kRelLow = 29;   // below 0.25

// Angular radius of the masked disc around the antipode, where no bearing is
// defined, degrees.
inline constexpr double kAntipodeMaskDeg = 3.0;

// The class of a point's figures for `band` (-1: highest open band).
CellClass ClassifyPoint(const PointFigures& point, int band);

// The colour of a class by day, or dimmed on the night side.
Rgb ClassColor(CellClass cls, bool night);

// The character a class gets when the terminal draws without colour.
char ClassLetter(CellClass cls);

// Line and marker colours.
inline constexpr Rgb kCoastColor{250, 250, 250};
inline constexpr Rgb kCoastHalo{20, 20, 20};
inline constexpr Rgb kTerminatorColor{255, 176, 0};
inline constexpr Rgb kHopLineColor{235, 235, 235};
// The terminal draws the hop lines fainter: its dots are coarse and would
// hide the colours.
inline constexpr Rgb kTerminalHopLineColor{120, 120, 120};
inline constexpr Rgb kFrameColor{150, 150, 150};
inline constexpr Rgb kTerminalFrameColor{95, 95, 95};
inline constexpr Rgb kSubsolarColor{255, 214, 0};
inline constexpr Rgb kStationColor{255, 255, 255};

// Characters of the picture without colour.
inline constexpr char kCoastLetter = '#';
inline constexpr char kTerminatorLetter = '~';
inline constexpr char kStationLetter = '@';
inline constexpr char kSubsolarLetter = '*';
inline constexpr char kNoDataLetter = ' ';

struct LegendEntry {
  enum Kind {
    kSwatch,
    kNightSwatch,
    kCoast,
    kTerminator,
    kHopLine,
    kFrame,
    kStation,
    kSubsolar
  };
  Kind kind = kSwatch;
  CellClass cls = kNoBand;  // for kSwatch and kNightSwatch
  std::string label;        // for the SVG legend
  std::string short_label;  // for the terminal, at most 24 characters
};

// The legend's heading ("Highest open band" or the band) and its entries,
// top to bottom.
std::string LegendHeading(const MapDescription& description);
std::vector<LegendEntry> LegendEntries(const MapDescription& description);

// The character a legend entry shows without colour.
char LegendLetter(const LegendEntry& entry);

// The title: station, date, hour (unless `with_hour` is false), solar level,
// station settings.
std::string TitleText(const MapDescription& description, bool with_hour);

// The sun of the map's date at `utc_hour` o'clock.
SunState SunAt(const MapDescription& description, int utc_hour);

// Whether `p` lies in the masked disc around the station's antipode.
bool InAntipodeMask(LatLon station, LatLon p);

// A line on the plane of a projection.
using Polyline = std::vector<PlanePoint>;

// The coast on the plane, broken where the projection has a seam (the 180
// degree meridian of kWorld, the antipode of kAzimuthal) and bent along
// great circles where kAzimuthal needs it.  `pool`: threads to work it out
// on (none: the calling thread alone); the lines never depend on it.
std::vector<Polyline> CoastOnPlane(const MapProjection& projection,
                                   WorkerPool* pool = nullptr);

// The coast line by line, for a caller that works the lines out alongside
// other work: CoastOnPlane is JoinPieces of CoastLineOnPlane of each k
// below CoastLineCount().
std::size_t CoastLineCount();
std::vector<Polyline> CoastLineOnPlane(const MapProjection& projection,
                                       std::size_t k);
// The polylines of each piece, piece after piece.
std::vector<Polyline> JoinPieces(std::vector<std::vector<Polyline>> pieces);

// The terminator on the plane, smooth (subdivided wherever a step would be
// longer than about 1/250 of the plane) and run out to the frame where the
// 180 degree meridian cuts it.
std::vector<Polyline> TerminatorOnPlane(const MapProjection& projection,
                                        const SunState& sun);

// The lines where the hop count changes, traced between the grid's cell
// centres (half way between two counts) and joined into as long lines as
// they run, so that a dash pattern runs on along them.  Failed points are
// left out.  REQUIRES: figures.size() == grid.size().
std::vector<Polyline> HopLinesOnPlane(const MapGrid& grid,
                                      std::span<const PointFigures> figures);

// Graticule (kWorld: every 30 degrees) or bearing lines every 30 degrees
// and rings every 5,000 km (kAzimuthal), on the plane.
std::vector<Polyline> FrameOnPlane(const MapProjection& projection);

// Where the one-hour SVG picture puts the plane of its projection:
// pixel = origin + scale * plane point.
struct SvgPlacement {
  double origin_x = 0.0, origin_y = 0.0;
  double scale = 1.0;  // pixels per plane unit (180 degrees of arc)
};
SvgPlacement OneHourSvgPlacement(Projection projection);

// Kilometres per degree of arc, as the engine counts them.
inline constexpr double kKmPerDegreeOfArc = static_cast<double>(kKmPerDegree);

}  // namespace hfpath

#endif  // MAP_SCENE_H_
