// Fits the day-to-day spread of the reliability model (model/reliability.h)
// to VOACAP's reliability table, and measures how close the model comes.
//
//   gzip -dc ../shared/data/voacap/voacap-rel.csv.gz |
//     build/hfpath_calibrate_reliability [--muf classic|itu|voacap] [--fit]
//     [--fit-on R1,R2]
//
// Every row of the table is one circuit, month, sunspot number, station
// (power, required SNR) and UTC hour, with VOACAP's reliability at every
// whole MHz from 2 to 30; the station has isotropes at both ends and
// residential man-made noise.  For each row the engine's median margin is
// worked out at the amateur bands 40 m to 10 m, and the reliability of the
// spread compared with VOACAP's, read between its whole MHz: the share of
// band-hours on which both say open (>= 0.5) or both closed, and the mean
// absolute difference.  --muf voacap puts the table's own MUF in place of
// the engine's.  --fit searches the spread (Nelder-Mead, from the one in
// effect) that minimises the mean absolute difference plus half the share
// of disagreements, on the receivers of --fit-on (default: all), and
// reports both the rows fitted on and the others.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hfpath/hfpath.h"
#include "model/classic.h"
#include "model/itu_coefficients.h"
#include "model/itu_muf.h"
#include "model/reliability.h"
#include "model/station_link.h"

namespace hfpath {
namespace {

constexpr std::array<double, 7> kBandMhz = {7.1, 10.12, 14.1, 18.1,
                                            21.2, 24.93, 28.5};

struct Sample {
  double margin_db;
  double freq_mhz;
  double muf_mhz;
  double voacap_rel;
  int system;  // 0..6
  bool fitted;
};

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) out.push_back(field);
  return out;
}

struct Score {
  double agreement = 0.0;
  double mad = 0.0;
  long count = 0;
};

Score Measure(const std::vector<Sample>& samples,
              const ReliabilitySpread& spread, int system, int fitted) {
  Score s;
  long agree = 0;
  double sum = 0.0;
  for (const Sample& x : samples) {
    if (system >= 0 && x.system != system) continue;
    if (fitted >= 0 && x.fitted != (fitted == 1)) continue;
    const double rel = Reliability(x.margin_db, x.freq_mhz, x.muf_mhz, spread);
    agree += (rel >= 0.5) == (x.voacap_rel >= 0.5);
    sum += std::fabs(rel - x.voacap_rel);
    ++s.count;
  }
  if (s.count > 0) {
    s.agreement = static_cast<double>(agree) / static_cast<double>(s.count);
    s.mad = sum / static_cast<double>(s.count);
  }
  return s;
}

constexpr int kParams = 4;
using Params = std::array<double, kParams>;

ReliabilitySpread ToSpread(const Params& p) {
  return {std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2]), std::fabs(p[3])};
}

double Cost(const std::vector<Sample>& samples, const Params& p) {
  const Score s = Measure(samples, ToSpread(p), -1, 1);
  return s.mad + 0.5 * (1.0 - s.agreement);
}

Params Fit(const std::vector<Sample>& samples, Params start) {
  // Nelder-Mead on the constants.
  constexpr int kVertices = kParams + 1;
  std::array<Params, kVertices> simplex;
  std::array<double, kVertices> cost;
  for (int i = 0; i < kVertices; ++i) {
    simplex[i] = start;
    if (i > 0) {
      double& x = simplex[i][static_cast<size_t>(i - 1)];
      x = x == 0.0 ? 1.0 : 1.3 * x;
    }
    cost[i] = Cost(samples, simplex[i]);
  }
  for (int iter = 0; iter < 1500; ++iter) {
    std::array<int, kVertices> order;
    for (int i = 0; i < kVertices; ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return cost[a] < cost[b]; });
    const int best = order[0], worst = order[kVertices - 1],
              second = order[kVertices - 2];
    if (cost[worst] - cost[best] < 1e-6) break;
    Params centre{};
    for (int i = 0; i < kVertices; ++i) {
      if (i == worst) continue;
      for (int d = 0; d < kParams; ++d) centre[d] += simplex[i][d] / kParams;
    }
    auto along = [&](double t) {
      Params p;
      for (int d = 0; d < kParams; ++d) p[d] = centre[d] + t * (simplex[worst][d] - centre[d]);
      return p;
    };
    const Params reflected = along(-1.0);
    const double c_r = Cost(samples, reflected);
    if (c_r < cost[best]) {
      const Params expanded = along(-2.0);
      const double c_e = Cost(samples, expanded);
      if (c_e < c_r) {
        simplex[worst] = expanded, cost[worst] = c_e;
      } else {
        simplex[worst] = reflected, cost[worst] = c_r;
      }
    } else if (c_r < cost[second]) {
      simplex[worst] = reflected, cost[worst] = c_r;
    } else {
      const Params contracted = along(0.5);
      const double c_c = Cost(samples, contracted);
      if (c_c < cost[worst]) {
        simplex[worst] = contracted, cost[worst] = c_c;
      } else {
        for (int i = 0; i < kVertices; ++i) {
          if (i == best) continue;
          for (int d = 0; d < kParams; ++d) {
            simplex[i][d] = simplex[best][d] + 0.5 * (simplex[i][d] - simplex[best][d]);
          }
          cost[i] = Cost(samples, simplex[i]);
        }
      }
    }
  }
  int best = 0;
  for (int i = 1; i < kVertices; ++i) {
    if (cost[i] < cost[best]) best = i;
  }
  return simplex[best];
}

void Report(const char* title, const std::vector<Sample>& samples,
            const ReliabilitySpread& spread, int fitted) {
  const Score all = Measure(samples, spread, -1, fitted);
  if (all.count == 0) return;
  std::printf("%s: agreement %.1f %%, MAD %.3f (%ld band-hours)\n", title,
              100.0 * all.agreement, all.mad, all.count);
  for (int system = 0; system < 7; ++system) {
    const Score s = Measure(samples, spread, system, fitted);
    std::printf("  S%d: agreement %.1f %%, MAD %.3f\n", system + 1,
                100.0 * s.agreement, s.mad);
  }
}

int Run(int argc, char** argv) {
  bool fit = false;
  ReliabilitySpread start = kFittedSpread;
  const char* dump = nullptr;
  bool voacap_muf = false;
  bool itu_muf = false;
  std::string data = "../shared/data/itu-r";
  std::string fit_on;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--fit")) {
      fit = true;
    } else if (!std::strcmp(argv[i], "--muf") && i + 1 < argc) {
      ++i;
      voacap_muf = !std::strcmp(argv[i], "voacap");
      itu_muf = !std::strcmp(argv[i], "itu");
    } else if (!std::strcmp(argv[i], "--data") && i + 1 < argc) {
      data = argv[++i];
    } else if (!std::strcmp(argv[i], "--start") && i + 1 < argc) {
      // The spread to start from (and to measure without --fit), its four
      // figures separated by commas.
      double* x[] = {&start.muf_below, &start.muf_above, &start.snr_below_db,
                     &start.snr_above_db};
      std::stringstream list(argv[++i]);
      std::string item;
      for (double* v : x) {
        if (std::getline(list, item, ',')) *v = std::stod(item);
      }
    } else if (!std::strcmp(argv[i], "--dump") && i + 1 < argc) {
      dump = argv[++i];
    } else if (!std::strcmp(argv[i], "--fit-on") && i + 1 < argc) {
      fit_on = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--muf classic|itu|voacap] [--data DIR] [--fit] "
                   "[--fit-on R1,R2] [--start A,B,C,D] [--dump FILE]\n",
                   argv[0]);
      return 2;
    }
  }
  std::string line;
  if (!std::getline(std::cin, line)) return 1;
  const std::vector<std::string> header = SplitCsv(line);
  std::map<std::string, size_t> column;
  for (size_t i = 0; i < header.size(); ++i) column[header[i]] = i;

  std::map<std::string, ClassicPrediction> predictions;
  std::map<int, std::shared_ptr<const ItuMonthMaps>> maps;
  std::map<std::string, ItuSunspotMaps> ssn_maps;
  std::map<std::string, ItuPathModel> itu_models;
  std::vector<Sample> samples;
  std::vector<double> bands(kBandMhz.begin(), kBandMhz.end());
  while (std::getline(std::cin, line)) {
    const std::vector<std::string> f = SplitCsv(line);
    auto num = [&](const char* name) { return std::stod(f[column.at(name)]); };
    const std::string key = f[column["rx"]] + f[column["tx"]] +
                            f[column["month"]] + "/" + f[column["ssn"]];
    auto it = predictions.find(key);
    if (it == predictions.end()) {
      // The engine's own record: its hour keeps the absorption sum.
      ClassicInput input;
      input.ReceiverLat = static_cast<float>(num("rx_lat"));
      input.ReceiverLon = static_cast<float>(num("rx_lon_west"));
      input.TransmitterLat = static_cast<float>(num("tx_lat"));
      input.TransmitterLon = static_cast<float>(num("tx_lon_west"));
      input.Month = static_cast<float>(num("month"));
      input.DayOfMonth = 15.0f;
      input.SunspotNumber = static_cast<float>(num("ssn"));
      it = predictions.emplace(key, PredictClassic(input)).first;
    }
    const ClassicPrediction& p = it->second;
    if (!p.ok()) continue;
    const int utc = static_cast<int>(num("utc"));
    const HourPrediction& hour = p.hours[static_cast<size_t>(utc)];
    LinkStation station;
    station.power_w = 1000.0 * num("power_kw");
    station.snr_dbhz = num("snr_dbhz");
    const StationLink link(station, bands, false);
    // The hops of the budget: the classic model's, or under itu those of
    // the hour's lowest-order mode.
    float hops = p.HopCount, hop_angle_deg = p.HopAngleDeg,
          elevation_deg = p.ElevationDeg;
    double muf =
        voacap_muf ? num("voacap_muf_mhz") : static_cast<double>(hour.PathMuf);
    if (itu_muf) {
      const int month = static_cast<int>(num("month"));
      auto m = maps.find(month);
      if (m == maps.end()) {
        std::string err;
        auto loaded = LoadItuMonth(data, month, &err);
        if (!loaded) {
          std::fprintf(stderr, "%s\n", err.c_str());
          return 1;
        }
        m = maps.emplace(month, loaded).first;
      }
      auto model = itu_models.find(key);
      if (model == itu_models.end()) {
        ItuPathInput in;
        in.station_lat_deg = num("rx_lat");
        in.station_lon_deg = -num("rx_lon_west");
        in.far_lat_deg = num("tx_lat");
        in.far_lon_deg = -num("tx_lon_west");
        in.sunspot_number = num("ssn");
        // The model keeps a reference to its maps: they live in ssn_maps.
        const auto& at_ssn =
            ssn_maps.emplace(key, AtSunspotNumber(*m->second, in.sunspot_number)).first->second;
        model = itu_models.emplace(key, ItuPathModel(at_ssn, in)).first;
      }
      const ItuHour h = model->second.AtHour(utc);
      muf = h.muf_mhz;
      hops = static_cast<float>(h.hops);
      hop_angle_deg = static_cast<float>(h.hop_km / 6371.0 * 57.29577951308232);
      elevation_deg = static_cast<float>(h.elevation_deg);
    }
    const PathLink path(link, hops, hop_angle_deg, elevation_deg);
    const int system = f[column["system"]][1] - '1';
    const bool fitted =
        fit_on.empty() || fit_on.find(f[column["rx"]]) != std::string::npos;
    for (size_t b = 0; b < kBandMhz.size(); ++b) {
      const double freq = kBandMhz[b];
      const int whole = static_cast<int>(freq);
      char name[16];
      std::snprintf(name, sizeof name, "rel_%02d", whole);
      const double lo = num(name);
      std::snprintf(name, sizeof name, "rel_%02d", whole + 1);
      const double hi = num(name);
      const double voacap = lo + (hi - lo) * (freq - whole);
      samples.push_back({path.BandMarginDb(b, hour.AbsorptionSum), freq, muf,
                         voacap, system, fitted});
    }
  }
  ReliabilitySpread spread = start;
  std::printf("MUF: %s\n", voacap_muf ? "VOACAP's own"
                           : itu_muf  ? "the itu model's"
                                      : "the classic model's");
  if (fit) {
    const Params p = Fit(samples, {spread.muf_below, spread.muf_above,
                                   spread.snr_below_db, spread.snr_above_db});
    spread = ToSpread(p);
    std::printf("fitted: muf_below %.4f muf_above %.4f snr_below_db %.3f "
                "snr_above_db %.3f\n",
                spread.muf_below, spread.muf_above, spread.snr_below_db,
                spread.snr_above_db);
  }
  if (dump != nullptr) {
    // One line a band-hour: system, MHz, MUF, margin, the model's and
    // VOACAP's reliability.
    FILE* out = std::fopen(dump, "w");
    if (out == nullptr) return 1;
    for (const Sample& x : samples) {
      std::fprintf(out, "%d %.2f %.2f %.2f %.3f %.3f\n", x.system + 1,
                   x.freq_mhz, x.muf_mhz, x.margin_db,
                   Reliability(x.margin_db, x.freq_mhz, x.muf_mhz, spread),
                   x.voacap_rel);
    }
    std::fclose(out);
  }
  if (fit_on.empty()) {
    Report("all", samples, spread, -1);
  } else {
    Report("fitted on", samples, spread, 1);
    Report("not fitted on", samples, spread, 0);
  }
  return 0;
}

}  // namespace
}  // namespace hfpath

int main(int argc, char** argv) { return hfpath::Run(argc, argv); }
