// The band view: for each path its header and a grid of the amateur bands
// by UTC hour.  With a station, a cell shades the band's reliability: "#"
// 0.75 and up, "+" 0.5 to 0.75, "-" 0.25 to 0.5, "." below; without one,
// "#" where the band is good (open and at or below the FOT), "+" where it
// is open above the FOT, "." where it is closed.  With colour: green,
// yellow, red and dim; the current UTC hour, when the date is today, is
// marked by a "v" above its column and shown in reverse video.
#include <optional>
#include <string>
#include <utility>

#include "cli/path_header.h"
#include "cli/text.h"
#include "cli/writers.h"
#include "text/color.h"

namespace hfpath {

namespace {

constexpr size_t kNameWidth = 5;  // "160m" and a blank
constexpr size_t kCellWidth = 3;  // two blanks and the mark

// The four shades of a reliability.
enum class Shade { kHigh, kOpen, kSome, kLow };

Shade ShadeOf(float rel) {
  if (rel >= 0.75f) return Shade::kHigh;
  if (rel >= kOpenReliability) return Shade::kOpen;
  if (rel >= 0.25f) return Shade::kSome;
  return Shade::kLow;
}

constexpr char kShadeMarks[] = {'#', '+', '-', '.'};

std::string_view ShadeColor(Shade shade) {
  switch (shade) {
    case Shade::kHigh: return kSgrGreen;
    case Shade::kOpen: return kSgrYellow;
    case Shade::kSome: return kSgrRed;
    case Shade::kLow: break;
  }
  return kSgrDim;
}

char CellMark(BandState state) {
  switch (state) {
    case BandState::kGood:
      return '#';
    case BandState::kOpen:
      return '+';
    case BandState::kClosed:
      break;
  }
  return '.';
}

std::string_view CellColor(BandState state) {
  switch (state) {
    case BandState::kGood:
      return kSgrGreen;
    case BandState::kOpen:
      return kSgrYellow;
    case BandState::kClosed:
      break;
  }
  return kSgrDim;
}

class BandsWriter : public PathWriter {
 public:
  explicit BandsWriter(const WriterOptions& options)
      : color_(options.color), current_hour_(options.current_hour) {}

  void Write(const PathReport& path, std::string* out) override {
    if (!first_) out->push_back('\n');
    first_ = false;
    AppendPathHeader(path, out);
    out->push_back('\n');
    const int hours = static_cast<int>(path.hours.size());
    const bool station = path.station != nullptr;
    if (current_hour_) {
      out->append(kNameWidth + kCellWidth * static_cast<size_t>(*current_hour_) +
                      kCellWidth - 1,
                  ' ');
      out->append("v\n");
    }
    out->append("UTC  ");
    for (int hour = 0; hour < hours; ++hour) {
      const bool marked = color_ && current_hour_ == hour;
      if (marked) out->append(kSgrReverse);
      AppendRightAligned(std::to_string(hour), kCellWidth, out);
      if (marked) out->append(kSgrReset);
    }
    out->push_back('\n');
    for (size_t b = 0; b < kBandCount; ++b) {
      out->append(kBands[b].name);
      out->append(kNameWidth - kBands[b].name.size(), ' ');
      // With colour, a run of cells of one look shares one SGR sequence.
      std::optional<std::pair<int, bool>> look;
      for (int hour = 0; hour < hours; ++hour) {
        const HourReport& h = path.hours[static_cast<size_t>(hour)];
        // A cell's look: its shade with a station, else its state.
        char mark;
        std::string_view color;
        int kind;
        if (station) {
          const Shade shade = ShadeOf(h.band_figures[b].rel);
          mark = kShadeMarks[static_cast<int>(shade)];
          color = ShadeColor(shade);
          kind = static_cast<int>(shade);
        } else {
          mark = CellMark(h.bands[b]);
          color = CellColor(h.bands[b]);
          kind = static_cast<int>(h.bands[b]);
        }
        const std::pair<int, bool> cell_look{kind, current_hour_ == hour};
        if (color_ && look != cell_look) {
          if (look) out->append(kSgrReset);
          if (cell_look.second) out->append(kSgrReverse);
          out->append(color);
          look = cell_look;
        }
        out->append(kCellWidth - 1, ' ');
        out->push_back(mark);
      }
      if (color_) out->append(kSgrReset);
      out->push_back('\n');
    }
    out->append(station
                    ? "reliability  #: 0.75 and up  +: 0.5 to 0.75 (open)  "
                      "-: 0.25 to 0.5  .: below 0.25\n"
                    : "#: open at or below the FOT  +: open above the FOT  .: closed\n");
  }

 private:
  const bool color_;
  const std::optional<int> current_hour_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<PathWriter> MakeBandsWriter(const WriterOptions& options) {
  return std::make_unique<BandsWriter>(options);
}

}  // namespace hfpath
