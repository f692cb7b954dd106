// The table: for each path its header and one row per UTC hour with the
// MUF, FOT and LUF to 0.1 MHz (and, with a station in effect, the station
// LUF, "-" in an hour closed for the station, and the hour's best band with
// its reliability) and whether the hour is open.
#include <string>

#include "cli/path_header.h"
#include "cli/text.h"
#include "cli/writers.h"
#include "text/color.h"

namespace hfpath {

namespace {

constexpr size_t kFrequencyWidth = 6;

// Right-aligned in its column and at least one blank after the column
// before, so that the columns stay apart for a figure of any size.
void AppendFrequency(float mhz, std::string* out) {
  std::string text;
  AppendFixed(mhz, 1, &text);
  out->push_back(' ');
  AppendRightAligned(text, kFrequencyWidth - 1, out);
}

class TableWriter : public PathWriter {
 public:
  explicit TableWriter(const WriterOptions& options) : color_(options.color) {}

  void Write(const PathReport& path, std::string* out) override {
    if (!first_) out->push_back('\n');
    first_ = false;
    AppendPathHeader(path, out);
    const bool station = path.station != nullptr;
    out->append(station ? "\nUTC   MUF   FOT   LUF  SLUF  best   rel  open\n"
                        : "\nUTC   MUF   FOT   LUF  open\n");
    for (size_t hour = 0; hour < path.hours.size(); ++hour) {
      const HourReport& h = path.hours[hour];
      out->push_back(' ');
      out->push_back(static_cast<char>('0' + hour / 10));
      out->push_back(static_cast<char>('0' + hour % 10));
      AppendFrequency(h.muf_mhz, out);
      AppendFrequency(h.fot_mhz, out);
      AppendFrequency(h.luf_mhz, out);
      if (station) {
        if (h.station_luf_mhz) {
          AppendFrequency(*h.station_luf_mhz, out);
        } else {
          AppendRightAligned("-", kFrequencyWidth, out);
        }
        // The band of the highest reliability; "-" when none reaches 0.01.
        const bool best = h.best_band && h.band_figures[*h.best_band].rel >= 0.005f;
        AppendRightAligned(best ? kBands[*h.best_band].name : "-", 6, out);
        std::string rel;
        if (best) AppendFixed(h.band_figures[*h.best_band].rel, 2, &rel);
        AppendRightAligned(best ? rel : "-", 6, out);
      }
      out->append("  ");
      if (color_) out->append(h.open ? kSgrGreen : kSgrDim);
      out->append(h.open ? "yes" : "no");
      if (color_) out->append(kSgrReset);
      out->push_back('\n');
    }
  }

 private:
  const bool color_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<PathWriter> MakeTableWriter(const WriterOptions& options) {
  return std::make_unique<TableWriter>(options);
}

}  // namespace hfpath
