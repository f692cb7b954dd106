// The area map's pictures: which amateur band reaches every place on Earth
// from one station at one UTC hour, drawn on an azimuthal equidistant map
// centred on the station or on an equirectangular world map, as a terminal
// picture (half blocks, braille, SGR colour) or as an SVG file.
//
// The caller computes the figures of every grid point (GridPoints gives the
// far ends, in the fixed order the figures come back in) and hands them over
// with a MapDescription; this room draws and computes nothing of the model.
#ifndef MAP_MAP_PICTURE_H_
#define MAP_MAP_PICTURE_H_

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hfpath/hfpath.h"
#include "text/bands.h"
#include "text/color.h"

namespace hfpath {

enum class Projection {
  kAzimuthal,  // azimuthal equidistant, centred on the station, antipode on the
               // rim
  kWorld,      // equirectangular, longitudes -180 to 180 across
};

// The grid of a projection.  `step_deg` is 1 or 0.5.
//   kWorld: the centres of step_deg cells; column = longitude from -180
//     eastward, row = latitude from 90 southward.
//   kAzimuthal: the centres of step_deg cells of bearing and distance (degrees
//     of arc); column = bearing from 0 clockwise, row = distance from the
//     station outward.
struct MapGrid {
  Projection projection = Projection::kAzimuthal;
  float step_deg = 1.0f;

  // World: 360 / step_deg; azimuthal: 360 / step_deg bearings.
  int columns() const;
  // World: 180 / step_deg; azimuthal: 180 / step_deg distances.
  int rows() const;
  std::size_t size() const {
    return static_cast<std::size_t>(columns()) * rows();
  }
};

// The far end of every grid point, as float latitude and longitude (North
// and East positive), in the fixed order the figures are handed back in:
//   kWorld: row by row from the north, each row from the west:
//     index = row * columns + column.
//   kAzimuthal: bearing by bearing from 0, each bearing from the station
//     outward: index = column * rows + row.
// `station` matters to kAzimuthal only.  `pool`: threads to work them out
// on (none: the calling thread alone); the points never depend on it.
std::vector<GeoPosition> GridPoints(const MapGrid& grid, GeoPosition station,
                                    WorkerPool* pool = nullptr);

// The index of the grid point (column, row) in the order above.
std::size_t GridIndex(const MapGrid& grid, int column, int row);

// The figures of one grid point at one hour, filled by the caller.
struct PointFigures {
  float muf_mhz = 0.0f;  // the path MUF
  float luf_mhz = 0.0f;  // the LUF in effect: the station LUF when a station is
                         // in effect, else the plain LUF
  float fot_mhz = 0.0f;  // kFotFactor x MUF
  float hops = 0.0f;     // HopCount of the path, a whole number >= 1
  // A fatal arithmetic error at this point: drawn as no data.
  bool failed = false;
  // With a station the bands open by their reliability: the highest band
  // of reliability 0.5 and up (an index into kBands, -1 for none) and the
  // reliability of the one band drawn (MapDescription::band).
  bool by_reliability = false;
  int open_band = -1;
  float band_rel = 0.0f;
};

// Everything the title, the legend and the sun need.
struct MapDescription {
  MapGrid grid;
  GeoPosition station;        // North and East positive
  std::string station_label;  // as the user gave it (already free of control
                              // characters)
  std::string date_text;      // "2026-06-21"
  std::string solar_text;     // e.g. "SSN 105" or "flux 150 (SSN 104.96)"
  int utc_hour = 0;           // 0..23; the sheet ignores it
  // -1: each point coloured by the highest open band; else an index into
  // kBands, and the points show good / open above the FOT / skip / absorbed.
  int band = -1;
  // The station settings for the title; empty when none.
  std::string settings_text;
  std::string model_text;  // "model itu" or "model classic"
  // A station is in effect: bands open by reliability (PointFigures).
  bool by_reliability = false;
  // The sun on that date, as PredictSun gives it: degrees, and minutes of
  // apparent minus mean solar time.
  float sun_declination_deg = 0.0f;
  float equation_of_time_min = 0.0f;
};

// The index into kBands of the highest band open at the point
// (LUF < f < MUF), or -1 when none is (or the point failed).
int HighestOpenBand(const PointFigures& point);

// The largest terminal picture: a window larger than this gets a picture of
// this size in its top left corner, so that a huge window (65535 x 65535)
// cannot take the memory and the minutes its cells would.
inline constexpr int kMaxTerminalColumns = 1000;
inline constexpr int kMaxTerminalRows = 500;

// The map of one hour as a terminal picture of at most `columns` cells
// across and `rows - 1` lines (the last row stays free for the prompt; one
// line at least), `columns` and `rows` taken at most kMaxTerminalColumns and
// kMaxTerminalRows, legend beside or below it; every line ends in a line
// feed, and with colour the last one ends in ESC [0m before it.  A window
// below about 20 x 8 gets the title, cut to fit, and what else fits.
// REQUIRES: figures.size() == description.grid.size(); columns, rows >= 1.
std::string RenderTerminal(const MapDescription& description,
                           std::span<const PointFigures> figures, int columns,
                           int rows, ColorDepth depth);

// The map of one hour as one self-contained SVG 1.1 document, about 1,000
// pixels across, title and legend as <text>.  `pool`: threads to set
// the grid's cells up and classify them on (none: the calling thread
// alone); the text never depends on it.  `points`: the grid's far ends as GridPoints gives
// them, when the caller has them at hand (else they are worked out again).
// REQUIRES: figures.size() == description.grid.size(); points empty or of
// that size.
std::string RenderSvg(const MapDescription& description,
                      std::span<const PointFigures> figures,
                      WorkerPool* pool = nullptr,
                      std::span<const GeoPosition> points = {});

// All 24 hours as one SVG sheet of small maps with one legend, drawn hour
// by hour, so that only one hour's figures need be at hand: the texts of
// Begin, of Hour for each hour 0 to 23 in order, and of End, one after
// another, are the document.  What does not change from hour to hour (the
// coast, the frame, the hop lines while the hop counts stay the same) is
// drawn once and placed in each map with <use>.
class SvgSheet {
 public:
  // `pool` and `points` as for RenderSvg.
  explicit SvgSheet(const MapDescription& description,
                    WorkerPool* pool = nullptr,
                    std::span<const GeoPosition> points = {});
  ~SvgSheet();
  SvgSheet(const SvgSheet&) = delete;
  SvgSheet& operator=(const SvgSheet&) = delete;

  std::string Begin();
  // The small map of the next hour (0 first).
  // REQUIRES: figures.size() == description.grid.size(); at most 24 calls.
  std::string Hour(std::span<const PointFigures> figures);
  std::string End();

 private:
  struct Layout;
  std::unique_ptr<Layout> layout_;
  std::string legend_;  // made by Begin, written by End
};

}  // namespace hfpath

#endif  // MAP_MAP_PICTURE_H_
