// CSV after RFC 4180: a header row, then one row per path and UTC hour
// (or, per band, per path, hour and amateur band), lines ended by CR LF, a
// field quoted only when it holds a comma, a quote or a line break.
// Numbers are the shortest text that reads back to the same float.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "cli/itu_data.h"
#include "cli/text.h"
#include "cli/writers.h"

namespace hfpath {

namespace {

constexpr std::string_view kHeader =
    "from,to,from_lat,from_lon,to_lat,to_lon,date,ssn,distance_km,"
    "azimuth_deg,hops,utc,muf_mhz,fot_mhz,luf_mhz,open,path,"
    "station_luf_mhz,ssn_old_scale,ssn_table,model";
// After the path's columns: the best band of the hour, or with --per-band
// the band's columns.
constexpr std::string_view kBestColumns = ",best_band,best_rel\r\n";
constexpr std::string_view kBandColumns =
    ",band,mhz,snr_dbhz,rel,open,gain_dbi,far_gain_dbi\r\n";

// x to 1 / `per` (0.1 dB, 0.01 of a reliability): the figures are no finer.
float Rounded(float x, float per) { return std::round(x * per) / per; }

// The text of a reliability to 0.01, Rounded(rel, 100), from the 101 texts
// of 0 to 1 made once: the run of 10,000 far ends writes 240,000 of them.
class ReliabilityTexts {
 public:
  ReliabilityTexts() {
    for (int k = 0; k <= 100; ++k) {
      AppendShortestFloat(static_cast<float>(k) / 100.0f, &texts_[static_cast<size_t>(k)]);
    }
  }

  void Append(float rel, std::string* out) const {
    const float hundredths = std::round(rel * 100.0f);
    if (hundredths >= 0.0f && hundredths <= 100.0f && !std::signbit(hundredths)) {
      out->append(texts_[static_cast<size_t>(hundredths)]);
    } else {
      AppendShortestFloat(hundredths / 100.0f, out);
    }
  }

 private:
  std::array<std::string, 101> texts_;
};

void AppendField(std::string_view text, std::string* out) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out->append(text);
    return;
  }
  out->push_back('"');
  for (char c : text) {
    if (c == '"') out->push_back('"');
    out->push_back(c);
  }
  out->push_back('"');
}

void AppendNumberField(float x, std::string* out) {
  AppendShortestFloat(x, out);
  out->push_back(',');
}

class CsvWriter : public PathWriter {
 public:
  explicit CsvWriter(bool per_band) : per_band_(per_band) {}

  void Begin(std::string* out) override {
    out->append(kHeader);
    out->append(per_band_ ? kBandColumns : kBestColumns);
  }

  void Write(const PathReport& path, std::string* out) override {
    // The fields every row of the path shares, made once.
    prefix_.clear();
    AppendField(path.from->label, &prefix_);
    prefix_.push_back(',');
    AppendField(path.to->label, &prefix_);
    prefix_.push_back(',');
    AppendNumberField(path.from->lat_deg, &prefix_);
    AppendNumberField(path.from->lon_deg, &prefix_);
    AppendNumberField(path.to->lat_deg, &prefix_);
    AppendNumberField(path.to->lon_deg, &prefix_);
    prefix_ += DateText(path.date);
    prefix_.push_back(',');
    AppendNumberField(path.sunspot_number, &prefix_);
    AppendNumberField(path.distance_km, &prefix_);
    AppendNumberField(path.azimuth_deg, &prefix_);

    const std::string_view path_kind =
        path.path == PathKind::kLong ? "long," : "short,";
    // Empty unless a table gave the solar level: the model's figure, and
    // the table with its month.
    suffix_ = ",";
    if (path.ssn_table != nullptr) {
      AppendShortestFloat(path.ssn_table->old_scale_ssn, &suffix_);
      suffix_.push_back(',');
      AppendField(path.ssn_table->file + " " + path.ssn_table->month, &suffix_);
    } else {
      suffix_.push_back(',');
    }
    suffix_ += ',';
    suffix_ += ModelName(path.model);

    // Each hour's row is written into one buffer with no string per field:
    // the run of 10,000 far ends writes 240,000 of them.
    for (size_t hour = 0; hour < path.hours.size(); ++hour) {
      const HourReport& h = path.hours[hour];
      char row[6 * kFloatTextRoom + 40];
      char* p = row;
      // The hour's hops: the itu model's lowest-order mode changes with it.
      p = WriteShortestFloat(static_cast<float>(h.hops), p);
      *p++ = ',';
      if (hour >= 10) *p++ = static_cast<char>('0' + hour / 10);
      *p++ = static_cast<char>('0' + hour % 10);
      *p++ = ',';
      p = WriteShortestFloat(h.muf_mhz, p);
      *p++ = ',';
      p = WriteShortestFloat(h.fot_mhz, p);
      *p++ = ',';
      p = WriteShortestFloat(h.luf_mhz, p);
      *p++ = ',';
      const std::string_view open = h.open ? "true," : "false,";
      p = std::copy(open.begin(), open.end(), p);
      p = std::copy(path_kind.begin(), path_kind.end(), p);
      // Empty without a station or in an hour closed for it.
      if (h.station_luf_mhz) p = WriteShortestFloat(*h.station_luf_mhz, p);
      if (per_band_) {
        for (size_t b = 0; b < kBandCount; ++b) {
          out->append(prefix_);
          out->append(row, p);
          out->append(suffix_);
          AppendBand(h, b, path.station != nullptr, out);
        }
        continue;
      }
      out->append(prefix_);
      out->append(row, p);
      out->append(suffix_);
      // The best band and its reliability: empty without a station.
      out->push_back(',');
      if (h.best_band) {
        out->append(kBands[*h.best_band].name);
        out->push_back(',');
        rel_texts_.Append(h.band_figures[*h.best_band].rel, out);
      } else {
        out->push_back(',');
      }
      out->append("\r\n");
    }
  }

 private:
  // ",band,mhz,snr_dbhz,rel,open,gain_dbi,far_gain_dbi" of band b; the
  // figures empty without a station.
  void AppendBand(const HourReport& h, size_t b, bool station,
                  std::string* out) const {
    out->push_back(',');
    out->append(kBands[b].name);
    out->push_back(',');
    AppendShortestFloat(kBands[b].freq_mhz, out);
    out->push_back(',');
    if (station) {
      const BandFigures& f = h.band_figures[b];
      AppendShortestFloat(Rounded(f.snr_dbhz, 10.0f), out);
      out->push_back(',');
      rel_texts_.Append(f.rel, out);
      out->append(f.open ? ",true," : ",false,");
      AppendShortestFloat(Rounded(f.from_gain_dbi, 10.0f), out);
      out->push_back(',');
      AppendShortestFloat(Rounded(f.to_gain_dbi, 10.0f), out);
    } else {
      out->append(",,,,");
    }
    out->append("\r\n");
  }

  const bool per_band_;
  const ReliabilityTexts rel_texts_;
  std::string prefix_;
  std::string suffix_;
};

}  // namespace

std::unique_ptr<PathWriter> MakeCsvWriter(bool per_band) {
  return std::make_unique<CsvWriter>(per_band);
}

}  // namespace hfpath
