// import hfpath: the engine's predictions for Python, over the public header
// alone (include/hfpath/hfpath.h).  A path comes back as the dict that
// `hfpath predict --format json` writes for it, parsed; a bad argument is a
// ValueError with the command line's message.
//
// Every figure is the engine's float, handed to Python as the double that
// its shortest text reads as (19.00707, not 19.007070541381836), which is
// what json.loads gives for the command line's output.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <utility>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hfpath/hfpath.h"

namespace py = pybind11;

namespace {

// The double that the shortest text of `x` reads as.
double Figure(float x) {
  // The text goes through a buffer because strtod wants a terminated C string and to_chars writes
  // no terminator; 32 bytes hold the shortest text of any float.
  char text[32];
  // One byte of the buffer is held back, so the terminator written at r.ptr still fits after the
  // longest text.
  const std::to_chars_result r = std::to_chars(text, text + sizeof text - 1, x);
  *r.ptr = '\0';
  // Reading the short text as a double gives 0.1 for 0.1f, where a plain widening cast would give
  // 0.10000000149011612.
  return std::strtod(text, nullptr);
}

// An empty optional becomes None, so Python code can tell "no such figure" from a figure of 0.
py::object OptionalFigure(const std::optional<float>& x) {
  if (!x) return py::none();
  return py::float_(Figure(*x));
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// x to 1 / `per`: the command line writes band figures no finer.
float Rounded(float x, float per) { return std::round(x * per) / per; }

// The noreturn mark is relied on: PathOf ends on a call to this with no return after it, and
// PlaceOf and SunspotNumberOf read an optional right after the check that calls it.
[[noreturn]] void Bad(const std::string& option, const std::string& value,
                      const std::string& reason) {
  // The option is passed without its dashes: Bad("flux", "60", "a flux below 65") raises
  // ValueError with --flux '60': a flux below 65.
  throw py::value_error("--" + option + " " + Quoted(value) + ": " + reason);
}

// The label is the text shown back to the caller, in messages and in the result; the position is
// what the engine gets.
struct Place {
  std::string label;
  hfpath::GeoPosition position;
};

// No terminator is needed here, so the whole buffer is offered and the string is built from the
// range that to_chars filled.
std::string ShortestText(float x) {
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, x);
  return std::string(text, r.ptr);
}

// A locator string, or a (lat, lon) tuple in decimal degrees, North and
// East positive.  `option` names the argument in messages.
Place PlaceOf(const py::handle& value, const char* option) {
  Place place;
  // Strings are tested first because a Python string is a sequence too: one of two characters
  // would pass the length test below and be taken for a pair.
  if (py::isinstance<py::str>(value)) {
    place.label = value.cast<std::string>();
    const std::optional<hfpath::GeoPosition> centre =
        hfpath::LocatorCentre(place.label);
    if (!centre) Bad(option, place.label, "not a locator or latitude,longitude");
    place.position = *centre;
    return place;
  }
  // The length is asked for only once the value is known to be a sequence; py::len raises its own
  // error on an object without one.
  if (!py::isinstance<py::sequence>(value) || py::len(value) != 2) {
    throw py::value_error(std::string("--") + option +
                          ": not a locator or a (latitude, longitude) pair");
  }
  const py::sequence pair = value.cast<py::sequence>();
  const float lat = pair[0].cast<float>();
  const float lon = pair[1].cast<float>();
  // The label is built from the floats, so (40.7, -74) reads 40.7,-74. It has to exist before the
  // range checks, whose messages quote it.
  place.label = ShortestText(lat) + "," + ShortestText(lon);
  // Written as a negated "inside" test so that NaN, which fails every comparison, is refused as
  // well; the longitude test does the same.
  if (!(lat >= -90.0f && lat <= 90.0f)) {
    Bad(option, place.label, "latitude outside -90..90");
  }
  if (!(lon >= -180.0f && lon <= 180.0f)) {
    Bad(option, place.label, "longitude outside -180..180");
  }
  // Minus zero compares equal to zero, so this swaps it for plain 0 and keeps -0.0 out of the
  // result's lat and lon.
  place.position = {lat == 0.0f ? 0.0f : lat, lon == 0.0f ? 0.0f : lon};
  return place;
}

struct Date {
  int year = 0, month = 0, day = 0;
};

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// "YYYY-MM-DD", or a datetime.date.
Date DateOf(const py::handle& value) {
  Date date;
  std::string text;
  if (py::isinstance<py::str>(value)) {
    text = value.cast<std::string>();
    // The length is tested first, which keeps the reads of text[4] and text[7] inside the string.
    const bool form = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                      text.find_first_not_of("0123456789-") == std::string::npos;
    if (!form) Bad("date", text, "not a date (YYYY-MM-DD)");
    // atoi stops at the first character that is not part of the number, so starting at offsets 0,
    // 5 and 8 of "2024-05-17" yields 2024, 5 and 17 without cutting the string up.
    date = {std::atoi(text.c_str()), std::atoi(text.c_str() + 5),
            std::atoi(text.c_str() + 8)};
  } else if (py::hasattr(value, "year") && py::hasattr(value, "month") &&
             py::hasattr(value, "day")) {
    // Anything with the three attributes is taken, so a datetime.datetime works too and its time
    // of day is ignored.
    date = {value.attr("year").cast<int>(), value.attr("month").cast<int>(),
            value.attr("day").cast<int>()};
    // Needed only for the messages below, which quote the date as Python prints it.
    text = py::str(value).cast<std::string>();
  } else {
    throw py::value_error("--date: not a date (YYYY-MM-DD or a datetime.date)");
  }
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before the day, since it indexes kDays.
  if (date.month < 1 || date.month > 12) {
    Bad("date", text, "no month " + std::to_string(date.month));
  }
  // The bool adds 1 for a leap February: 28 + 1 = 29 days in 2024, 28 in 2023.
  const int days = kDays[date.month - 1] + (date.month == 2 && IsLeap(date.year));
  // The year limits also matter to DateText, which counts on a year of at most four digits.
  if (date.day < 1 || date.day > days || date.year < 0 || date.year > 9999) {
    Bad("date", text, "no such day");
  }
  return date;
}

std::string DateText(const Date& d) {
  // DateOf lets through years 0 to 9999 only, so the text is ten characters and a terminator; year
  // 987 is padded to 0987.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// The sunspot number of exactly one of `ssn` and `flux`.
float SunspotNumberOf(const py::object& ssn, const py::object& flux) {
  // Both given is an error rather than one winning, as the two could name different levels of
  // solar activity.
  if (!ssn.is_none() && !flux.is_none()) {
    throw py::value_error("--ssn and --flux exclude each other");
  }
  if (ssn.is_none() && flux.is_none()) {
    throw py::value_error("--ssn or --flux is required");
  }
  if (!ssn.is_none()) {
    const float value = ssn.cast<float>();
    // The negated test refuses 0, negative numbers and NaN; infinity is above 0 and needs the
    // isfinite test.
    if (!(value > 0.0f) || !std::isfinite(value)) {
      Bad("ssn", py::str(ssn).cast<std::string>(), "not a sunspot number above 0");
    }
    return value;
  }
  const float value = flux.cast<float>();
  const std::string text = py::str(flux).cast<std::string>();
  // This comes before the comparison with 65 because NaN < 65 is false and would slip past it.
  if (!std::isfinite(value)) Bad("flux", text, "not a number");
  if (value < 65.0f) Bad("flux", text, "a flux below 65");
  const std::optional<float> converted = hfpath::FluxToSunspotNumber(value);
  // The conversion can come back empty for a finite flux, and that is reported as an error instead
  // of being replaced by a limit.
  if (!converted) Bad("flux", text, "too large a flux to convert");
  return *converted;
}

// Where the ITU-R coefficient files are looked for, as hfpath predict
// looks: `data` alone when given; $HFPATH_DATA; $XDG_DATA_HOME/hfpath/itu-r
// (~/.local/share/hfpath/itu-r); hfpath/itu-r under each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share).  Relative XDG folders are passed over.
struct DataSearch {
  // Set to the first place that proved to be a folder, and empty when none did.
  std::optional<std::string> folder;
  // Each place tried, in order, found or not; ModelOf lists them when the data was asked for and
  // is missing.
  std::vector<std::string> looked;
};

// stat follows symbolic links, so a link to a folder counts. Any failure of stat, such as a
// missing path or no permission, reads as "not a folder". What the folder holds is not looked at
// here.
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DataSearch FindData(const py::object& data) {
  DataSearch search;
  // Records the place and tells the caller whether to stop, so each step of the search below is a
  // single test.
  auto look = [&](const std::string& place) {
    search.looked.push_back(place);
    if (IsFolder(place)) search.folder = place;
    return search.folder.has_value();
  };
  // A folder given by the caller is the sole candidate: if it does not exist the search ends empty
  // and the environment is not consulted.
  if (!data.is_none()) {
    look(py::str(data).cast<std::string>());
    return search;
  }
  const char* hfpath_data = std::getenv("HFPATH_DATA");
  // An empty variable counts as unset. One that names no folder does not end the search, which
  // goes on to the XDG places.
  if (hfpath_data && *hfpath_data && look(hfpath_data)) return search;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // An absolute XDG_DATA_HOME replaces the folder under HOME even when nothing is found there;
  // HOME is used when the variable is unset, empty or relative.
  if (data_home && data_home[0] == '/') {
    if (look(std::string(data_home) + "/hfpath/itu-r")) return search;
  } else if (home && home[0] == '/') {
    if (look(std::string(home) + "/.local/share/hfpath/itu-r")) return search;
  }
  const char* dirs_env = std::getenv("XDG_DATA_DIRS");
  // An empty XDG_DATA_DIRS falls back to the standard pair, just like an unset one.
  std::string dirs = dirs_env && *dirs_env ? dirs_env : "/usr/local/share:/usr/share";
  size_t start = 0;
  // For "/a:/b" the entries start at 0 and 3, and start then becomes 6, past the size of 5, which
  // ends the loop. With <= a trailing colon gives one last empty entry, which is skipped below.
  while (start <= dirs.size()) {
    size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = dirs.substr(start, colon - start);
    start = colon + 1;
    if (dir.empty() || dir[0] != '/') continue;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Trailing slashes are gone by now, so "/usr/share/" is recorded as /usr/share/hfpath/itu-r.
    if (look(dir + "/hfpath/itu-r")) return search;
  }
  return search;
}

// The months loaded so far, by folder and month: loading a month's file
// costs more than a prediction.  Touched with the interpreter's lock held.
std::map<std::pair<std::string, int>, std::shared_ptr<const hfpath::ModelData>> g_loaded;

// The model and its data for `month`: `model` ("itu" or "classic"), else itu
// where the search finds the data and classic where not, as on the command
// line.
void ModelOf(const py::object& model, const py::object& data, int month,
             hfpath::PredictionInput* input) {
  // Empty means the caller left the choice open, which decides below whether missing data is an
  // error.
  std::optional<hfpath::IonosphereModel> asked;
  if (!model.is_none()) {
    const std::string name = py::str(model).cast<std::string>();
    if (name == "itu") {
      asked = hfpath::IonosphereModel::kItuR;
    } else if (name == "classic") {
      asked = hfpath::IonosphereModel::kClassic;
    } else {
      Bad("model", name, "not itu or classic");
    }
  }
  // Set first, so that the early returns below leave a complete classic input. It changes to itu
  // at the very end, once the data is in hand.
  input->model = hfpath::IonosphereModel::kClassic;
  // An empty optional compares unequal to any value, so an open choice goes on to the search,
  // while an explicit classic skips the file system altogether.
  if (asked == hfpath::IonosphereModel::kClassic) return;
  const DataSearch search = FindData(data);
  if (!search.folder) {
    // Nobody asked for itu by name, so missing data quietly means classic; the result's "model"
    // entry tells the caller which one ran.
    if (!asked) return;
    std::string places;
    for (const std::string& place : search.looked) {
      places += (places.empty() ? "" : ", ") + place;
    }
    throw py::value_error("--model itu: no ITU-R coefficient files in " +
                          (places.empty() ? std::string("any folder") : places) +
                          " (hfpath-get-itu-r-data or the source tree's "
                          "scripts/get-itu-r-data.sh fetches them)");
  }
  // Indexing the map adds an empty pointer for a new key, and the reference lets the load below
  // fill that slot. The key is the folder's text and the month, so files changed on disk after a
  // load are not read again in the same process.
  std::shared_ptr<const hfpath::ModelData>& kept = g_loaded[{*search.folder, month}];
  if (!kept) {
    const hfpath::ModelDataLoad load = hfpath::LoadModelData(*search.folder, month);
    // A folder that exists but fails to load raises even when the model was left open; there is no
    // fall back to classic here. The slot stays empty, so the next call tries the load again.
    if (!load.ok()) throw py::value_error(load.message);
    kept = load.data;
  }
  input->model = hfpath::IonosphereModel::kItuR;
  input->model_data = kept;
}

// The modes of the command line's --mode and the SNR each needs, dB-Hz.
struct Mode {
  const char* name;
  float snr_dbhz;
};
// StationOf starts from "ssb" and 44 dB-Hz written out by hand, so a change to the ssb row has to
// be made there too.
constexpr Mode kModes[] = {{"cw", 24.0f}, {"ssb", 44.0f}, {"ft8", 13.0f}, {"wspr", 6.0f}};

// The amateur bands the command line judges a station at, 160 m to 6 m,
// each by the frequency that stands for it.
struct AmateurBand {
  const char* name;
  float mhz;
};
// The order is part of the contract: StationOf hands the frequencies to the engine in this order,
// and Predict names the figures that come back by their index.
constexpr AmateurBand kAmateurBands[] = {
    {"160m", 1.85f}, {"80m", 3.6f},  {"60m", 5.36f}, {"40m", 7.1f},
    {"30m", 10.12f}, {"20m", 14.1f}, {"17m", 18.1f}, {"15m", 21.2f},
    {"12m", 24.93f}, {"10m", 28.5f}, {"6m", 50.1f},
};

struct NoiseName {
  hfpath::NoiseEnvironment noise;
  const char* name;
};
// Read both ways: StationOf turns a name into the value, StationDict the value back into its name.
constexpr NoiseName kNoiseNames[] = {
    {hfpath::NoiseEnvironment::kCity, "city"},
    {hfpath::NoiseEnvironment::kResidential, "residential"},
    {hfpath::NoiseEnvironment::kRural, "rural"},
    {hfpath::NoiseEnvironment::kQuiet, "quiet"},
};

struct StationChoice {
  hfpath::StationSettings settings;
  // Empty when the caller gave an SNR directly, as no mode name then describes it.
  std::optional<std::string> mode;
  // True for None and for an empty dict. A dict that spells out the default's own values still
  // counts as a choice.
  bool is_default = true;
};

float InRange(const py::object& value, const char* option, float low, float high,
              const char* reason) {
  const float x = value.cast<float>();
  // Both limits are allowed and NaN is refused. The reason is fixed text with the limits written
  // into it, so it must be kept in step with the constants the callers pass.
  if (!(x >= low && x <= high)) Bad(option, py::str(value).cast<std::string>(), reason);
  return x;
}

// Fixed format writes no exponent, so 10.5 stays 10.5. The buffer is sized for antenna heights,
// which are at most 100; a float near 1e38 needs 39 digits and would not fit.
std::string PlainNumber(float x) {
  char text[32];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, x, std::chars_format::fixed);
  return std::string(text, r.ptr);
}

// "isotrope", "vertical", "dipole@H" or "yagi@H", H from 2 to 100 m.
hfpath::Antenna AntennaOf(const py::object& value, const char* option) {
  const std::string text = py::str(value).cast<std::string>();
  if (text == "isotrope") return {hfpath::AntennaKind::kIsotrope, 0.0f};
  if (text == "vertical") return {hfpath::AntennaKind::kVertical, 0.0f};
  const size_t at = text.find('@');
  const std::string kind = text.substr(0, at);
  // Without an '@' the kind is the whole text, so a bare "dipole" matches the name and has to be
  // refused by the first half of this test.
  if (at == std::string::npos || (kind != "dipole" && kind != "yagi")) {
    Bad(option, text, "not isotrope, dipole@H, vertical or yagi@H");
  }
  const std::string height = text.substr(at + 1);
  float height_m = 0.0f;
  const std::from_chars_result r =
      std::from_chars(height.data(), height.data() + height.size(), height_m);
  // from_chars stops at the first character it cannot use, so "10m" reads as 10 and is caught by
  // the pointer falling short of the end. An empty height gives an error code, and "nan", which
  // does parse, fails the negated range test.
  if (r.ec != std::errc() || r.ptr != height.data() + height.size() ||
      !(height_m >= hfpath::kMinAntennaHeightM && height_m <= hfpath::kMaxAntennaHeightM)) {
    Bad(option, text, "not a height from 2 to 100 m");
  }
  return {kind == "dipole" ? hfpath::AntennaKind::kDipole : hfpath::AntennaKind::kYagi,
          height_m};
}

// The inverse of AntennaOf: what it writes, such as dipole@10, can be passed back in as an
// antenna.
std::string AntennaText(const hfpath::Antenna& antenna) {
  switch (antenna.kind) {
    case hfpath::AntennaKind::kIsotrope: return "isotrope";
    case hfpath::AntennaKind::kVertical: return "vertical";
    case hfpath::AntennaKind::kDipole: return "dipole@" + PlainNumber(antenna.height_m);
    case hfpath::AntennaKind::kYagi: return "yagi@" + PlainNumber(antenna.height_m);
  }
  return "";
}

// The station, as the command line has it: None the default station (100 W,
// SSB, a dipole 10 m up at both ends, residential noise), False none (the
// plain LUF, as --no-station), or a dict of power_w, gain_dbi,
// far_gain_dbi, antenna, far_antenna, noise and mode or snr_dbhz, any left
// out taking the default's.
std::optional<StationChoice> StationOf(const py::object& value) {
  // The default station is filled in completely first, and the dict's keys then overwrite single
  // settings, so a key left out needs no handling of its own.
  StationChoice choice;
  hfpath::StationSettings& s = choice.settings;
  s.power_w = 100.0f;
  s.snr_dbhz = 44.0f;
  s.from_antenna = hfpath::Antenna{hfpath::AntennaKind::kDipole, 10.0f};
  s.to_antenna = hfpath::Antenna{hfpath::AntennaKind::kDipole, 10.0f};
  s.noise = hfpath::NoiseEnvironment::kResidential;
  for (const AmateurBand& band : kAmateurBands) s.band_mhz.push_back(band.mhz);
  choice.mode = "ssb";
  if (value.is_none()) return choice;
  // Only a real False means no station: 0 and True go on to the dict test and raise.
  if (py::isinstance<py::bool_>(value) && !value.cast<bool>()) return std::nullopt;
  if (!py::isinstance<py::dict>(value)) {
    throw py::value_error("station: None, False or a dict of power_w, gain_dbi, "
                          "far_gain_dbi, antenna, far_antenna, noise and mode or "
                          "snr_dbhz");
  }
  const py::dict station = value.cast<py::dict>();
  for (const auto& item : station) {
    const std::string key = py::str(item.first).cast<std::string>();
    static const char* const kKeys[] = {"power_w", "gain_dbi", "far_gain_dbi", "antenna",
                                        "far_antenna", "noise", "mode", "snr_dbhz"};
    // Unknown keys are refused before anything is read, as a misspelt one would otherwise leave
    // the default in force without a word.
    if (std::find_if(std::begin(kKeys), std::end(kKeys),
                     [&](const char* k) { return key == k; }) == std::end(kKeys)) {
      throw py::value_error("station: unknown key " + Quoted(key));
    }
  }
  choice.is_default = py::len(station) == 0;
  // The exclusive pairs are checked up front, so the order in which the settings are applied below
  // cannot decide between them.
  if (station.contains("mode") && station.contains("snr_dbhz")) {
    throw py::value_error("--mode and --snr exclude each other");
  }
  if (station.contains("gain_dbi") && station.contains("antenna")) {
    throw py::value_error("--gain and --antenna exclude each other");
  }
  if (station.contains("far_gain_dbi") && station.contains("far_antenna")) {
    throw py::value_error("--far-gain and --far-antenna exclude each other");
  }
  if (station.contains("power_w")) {
    s.power_w = InRange(station["power_w"], "power", hfpath::kMinPowerW,
                        hfpath::kMaxPowerW, "not a power from 0.01 to 10000000 W");
  }
  // A fixed gain replaces the end's antenna.
  if (station.contains("gain_dbi")) {
    // The default put a dipole here. It has to be removed, or StationDict would report the dipole
    // and not the fixed gain.
    s.from_antenna.reset();
    s.from_gain_dbi = InRange(station["gain_dbi"], "gain", -hfpath::kMaxGainDbi,
                              hfpath::kMaxGainDbi, "not a gain from -30 to 30 dBi");
  }
  if (station.contains("far_gain_dbi")) {
    s.to_antenna.reset();
    s.to_gain_dbi = InRange(station["far_gain_dbi"], "far-gain", -hfpath::kMaxGainDbi,
                            hfpath::kMaxGainDbi, "not a gain from -30 to 30 dBi");
  }
  if (station.contains("antenna")) s.from_antenna = AntennaOf(station["antenna"], "antenna");
  if (station.contains("far_antenna")) {
    s.to_antenna = AntennaOf(station["far_antenna"], "far-antenna");
  }
  if (station.contains("noise")) {
    const std::string noise = py::str(station["noise"]).cast<std::string>();
    bool known = false;
    for (const NoiseName& row : kNoiseNames) {
      if (noise == row.name) {
        s.noise = row.noise;
        known = true;
      }
    }
    if (!known) Bad("noise", noise, "not city, residential, rural or quiet");
  }
  if (station.contains("snr_dbhz")) {
    s.snr_dbhz = InRange(station["snr_dbhz"], "snr", hfpath::kMinSnrDbHz,
                         hfpath::kMaxSnrDbHz, "not an SNR from -20 to 100 dB-Hz");
    // Drops the default "ssb", which would otherwise be reported beside an SNR that is not its
    // own. With neither key given, ssb and 44 dB-Hz stand.
    choice.mode.reset();
  } else if (station.contains("mode")) {
    const std::string mode = py::str(station["mode"]).cast<std::string>();
    bool known = false;
    for (const Mode& m : kModes) {
      if (mode == m.name) {
        s.snr_dbhz = m.snr_dbhz;
        known = true;
      }
    }
    if (!known) Bad("mode", mode, "not cw, ssb, ft8 or wspr");
    choice.mode = mode;
  }
  return choice;
}

hfpath::PathKind PathOf(const std::string& path) {
  if (path == "short") return hfpath::PathKind::kShort;
  if (path == "long") return hfpath::PathKind::kLong;
  Bad("path", path, "not short or long");
}

// For a locator, lat and lon are the centre of its square, while the label keeps the text as
// given.
py::dict PlaceDict(const Place& place) {
  py::dict d;
  d["label"] = place.label;
  d["lat"] = Figure(place.position.lat_deg);
  d["lon"] = Figure(place.position.lon_deg);
  return d;
}

py::object StationDict(const std::optional<StationChoice>& station) {
  if (!station) return py::none();
  const hfpath::StationSettings& s = station->settings;
  // The fixed gain; None when the gain depends on the angle (0 for an
  // isotrope, whose gain does not).
  auto gain = [](const std::optional<hfpath::Antenna>& antenna, float gain_dbi) {
    // Each return is wrapped in py::object because a lambda with no declared return type needs
    // them all to have the same one.
    if (!antenna) return py::object(py::float_(Figure(gain_dbi)));
    if (antenna->kind == hfpath::AntennaKind::kIsotrope) return py::object(py::float_(0.0));
    return py::object(py::none());
  };
  auto antenna = [](const std::optional<hfpath::Antenna>& a) {
    return a ? py::object(py::str(AntennaText(*a))) : py::object(py::none());
  };
  py::dict d;
  d["power_w"] = Figure(s.power_w);
  d["gain_dbi"] = gain(s.from_antenna, s.from_gain_dbi);
  d["far_gain_dbi"] = gain(s.to_antenna, s.to_gain_dbi);
  d["mode"] = station->mode ? py::object(py::str(*station->mode)) : py::none();
  d["snr_dbhz"] = Figure(s.snr_dbhz);
  d["antenna"] = antenna(s.from_antenna);
  d["far_antenna"] = antenna(s.to_antenna);
  // Holds the name of the default so that the pointer is valid even if no row matches; the loop
  // replaces it with the station's own.
  const char* noise = "residential";
  for (const NoiseName& row : kNoiseNames) {
    if (row.noise == s.noise) noise = row.name;
  }
  d["noise"] = noise;
  d["default"] = station->is_default;
  return d;
}

py::object Clock(const std::optional<int>& minutes) {
  if (!minutes) return py::none();
  char text[8];
  // Minutes count from midnight UTC: 385 gives 385 / 60 = 6 and 385 % 60 = 25, so "06:25".
  std::snprintf(text, sizeof text, "%02d:%02d", *minutes / 60, *minutes % 60);
  return py::str(text);
}

py::dict SunDict(const hfpath::SunAtPlace& sun) {
  py::dict d;
  d["declination_deg"] = Figure(sun.declination_deg);
  d["equation_of_time_min"] = Figure(sun.equation_of_time_min);
  d["sunrise_utc"] = Clock(sun.sunrise_utc_min);
  d["sunset_utc"] = Clock(sun.sunset_utc_min);
  d["sunrise_azimuth_deg"] = OptionalFigure(sun.sunrise_azimuth_deg);
  d["sunset_azimuth_deg"] = OptionalFigure(sun.sunset_azimuth_deg);
  return d;
}

py::object Darkness(const std::optional<hfpath::Grayline>& grayline) {
  if (!grayline) return py::none();
  // Both sides must be tested first, or "east" would be returned when the West is dark too. None
  // covers two cases: no grayline at all, and one with neither side dark.
  if (grayline->darkness_east && grayline->darkness_west) return py::str("both");
  if (grayline->darkness_east) return py::str("east");
  if (grayline->darkness_west) return py::str("west");
  return py::none();
}

// What the predictions of a call share.
struct Common {
  Place from;
  Date date;
  float sunspot_number = 0.0f;
  std::optional<StationChoice> station;
  // Everything but the far end, which Predict and PredictAreaCall each supply in their own way.
  hfpath::PredictionInput input;
};

Common CommonOf(const py::handle& frm, const py::handle& date, const py::object& ssn,
                const py::object& flux, const py::object& model, const py::object& data,
                const py::object& station, const std::string& path) {
  Common c;
  // With several bad arguments, this order decides which one the caller hears about.
  c.from = PlaceOf(frm, "from");
  c.date = DateOf(date);
  c.sunspot_number = SunspotNumberOf(ssn, flux);
  c.station = StationOf(station);
  c.input.from = c.from.position;
  c.input.month = c.date.month;
  c.input.day = c.date.day;
  c.input.sunspot_number = c.sunspot_number;
  c.input.path = PathOf(path);
  // Left until the other shared arguments have passed, as it may search folders and load a file;
  // it also needs the month from the checked date.
  ModelOf(model, data, c.date.month, &c.input);
  // With station=False nothing is set here, and Predict later tells the open bands from the MUF
  // and LUF alone.
  if (c.station) c.input.station = c.station->settings;
  return c;
}

py::dict Predict(const py::object& frm, const py::object& to, const py::object& date,
                 const py::object& ssn, const py::object& flux, const py::object& model,
                 const py::object& station, const std::string& path,
                 const py::object& data) {
  Common c = CommonOf(frm, date, ssn, flux, model, data, station, path);
  const Place far_end = PlaceOf(to, "to");
  c.input.to = far_end.position;
  hfpath::PathPrediction p;
  {
    // Nothing in this block may touch a Python object. The engine gets plain C++ values, and the
    // lock is back at the closing brace, before the dict is built. The result is declared outside
    // so that it outlives the block.
    py::gil_scoped_release unlocked;
    p = hfpath::PredictPath(c.input);
  }
  if (!p.ok()) throw py::value_error(p.message);

  py::dict d;
  d["path"] = path;
  d["model"] = c.input.model == hfpath::IonosphereModel::kItuR ? "itu" : "classic";
  d["from"] = PlaceDict(c.from);
  d["to"] = PlaceDict(far_end);
  d["date"] = DateText(c.date);
  // When the caller gave a flux, this is the sunspot number it was converted to.
  d["ssn"] = Figure(c.sunspot_number);
  d["distance_km"] = Figure(p.distance_km);
  d["distance_miles"] = p.distance_miles;
  d["azimuth_deg"] = Figure(p.azimuth_deg);
  d["hops"] = p.hop_count;
  d["elevation_deg"] = Figure(p.elevation_deg);
  d["station"] = StationDict(c.station);
  py::list hours;
  for (int h = 0; h < hfpath::kHoursPerDay; ++h) {
    const hfpath::PathHour& hour = p.hours[static_cast<size_t>(h)];
    py::dict hd;
    hd["utc"] = h;
    hd["muf_mhz"] = Figure(hour.muf_mhz);
    hd["fot_mhz"] = Figure(hour.fot_mhz);
    hd["luf_mhz"] = Figure(hour.luf_mhz);
    hd["station_luf_mhz"] = OptionalFigure(hour.station_luf_mhz);
    hd["open"] = hour.open;
    hd["hops"] = hour.hop_count;
    hd["elevation_deg"] = Figure(hour.elevation_deg);
    // The open bands, and with a station each band's figures, to 0.1 dB and
    // 0.01 of a reliability as the command line writes them.
    py::list open_bands;
    if (c.station) {
      py::list figures;
      // Figures are matched to names by index alone, and the double limit keeps the loop inside
      // both lists should their lengths differ.
      for (size_t b = 0; b < hour.bands.size() && b < std::size(kAmateurBands); ++b) {
        const hfpath::BandFigures& f = hour.bands[b];
        if (f.open) open_bands.append(kAmateurBands[b].name);
        py::dict band;
        band["band"] = kAmateurBands[b].name;
        band["mhz"] = Figure(kAmateurBands[b].mhz);
        // Rounding comes before Figure: 12.34 becomes 123 / 10 = 12.3 as a float, whose shortest
        // text then reads as exactly 12.3.
        band["snr_dbhz"] = Figure(Rounded(f.snr_dbhz, 10.0f));
        band["rel"] = Figure(Rounded(f.rel, 100.0f));
        band["open"] = f.open;
        band["gain_dbi"] = Figure(Rounded(f.from_gain_dbi, 10.0f));
        band["far_gain_dbi"] = Figure(Rounded(f.to_gain_dbi, 10.0f));
        figures.append(band);
      }
      hd["band_figures"] = figures;
    } else {
      for (const AmateurBand& band : kAmateurBands) {
        // A band is open strictly between the two limits: with a LUF of 5 and a MUF of 15 MHz that
        // is 60m, 40m, 30m and 20m. With a station the engine's own verdict is used instead.
        if (hour.luf_mhz < band.mhz && band.mhz < hour.muf_mhz) open_bands.append(band.name);
      }
    }
    hd["bands"] = open_bands;
    hours.append(hd);
  }
  d["hours"] = hours;
  py::dict sun;
  sun["from"] = SunDict(p.from_sun);
  sun["to"] = SunDict(p.to_sun);
  d["sun"] = sun;
  d["darkness_path"] = Darkness(p.grayline);
  return d;
}

// The hours of an area call: None for all 24, an hour, or "all".
void HoursOf(const py::object& utc, int* first, int* count) {
  // The type is checked before the cast, so an integer hour is not pushed through a string
  // conversion.
  if (utc.is_none() || (py::isinstance<py::str>(utc) && utc.cast<std::string>() == "all")) {
    *first = 0;
    *count = hfpath::kHoursPerDay;
    return;
  }
  const int hour = utc.cast<int>();
  if (hour < 0 || hour >= hfpath::kHoursPerDay) {
    Bad("utc", std::to_string(hour), "not an hour 0 to 23, or all");
  }
  *first = hour;
  *count = 1;
}

py::dict PredictAreaCall(const py::object& frm, const py::object& date,
                         const py::object& ssn, const py::object& flux,
                         const py::object& model, const py::object& station,
                         const py::object& to, float grid, const py::object& utc,
                         const std::string& path, int jobs, const py::object& data) {
  Common c = CommonOf(frm, date, ssn, flux, model, data, station, path);
  hfpath::AreaRequest request;
  // The far end inside this shared input is not filled in; the far ends go into request.to below.
  request.path = c.input;
  HoursOf(utc, &request.first_hour, &request.hour_count);
  if (jobs < 1 || jobs > 1024) {
    Bad("jobs", std::to_string(jobs), "not a number of threads 1 to 1024");
  }
  request.jobs = jobs;
  // The grid matters only without a list of far ends; with one, its value is not even checked.
  if (to.is_none()) {
    // Exact comparison works because 1 and 0.5 have exact float values, and both divide 180 and
    // 360 evenly.
    if (grid != 1.0f && grid != 0.5f) Bad("grid", ShortestText(grid), "not 1 or 0.5");
    // The centres of the cells, row by row from the South-West.
    const int rows = static_cast<int>(180.0f / grid);
    // One degree makes 180 x 360 = 64800 cells, half a degree 360 x 720 = 259200.
    const int columns = static_cast<int>(360.0f / grid);
    for (int r = 0; r < rows; ++r) {
      for (int k = 0; k < columns; ++k) {
        // The added half puts the point in the middle of its cell: the first is -89.5, -179.5 at
        // one degree and -89.75, -179.75 at half a degree.
        request.to.push_back({-90.0f + (static_cast<float>(r) + 0.5f) * grid,
                              -180.0f + (static_cast<float>(k) + 0.5f) * grid});
      }
    }
  } else {
    // One bad place raises and ends the whole call before any computing, unlike a far end that
    // fails in the engine, which shows up as None.
    for (const py::handle& place : to) request.to.push_back(PlaceOf(place, "to").position);
  }

  hfpath::AreaPrediction area;
  {
    // The whole computation runs without the interpreter's lock, so other
    // Python threads go on meanwhile.
    py::gil_scoped_release unlocked;
    area = hfpath::PredictArea(request);
  }
  // This is failure of the request as a whole; single far ends carry their own status, read below.
  if (!area.ok()) throw py::value_error(area.message);

  const size_t n = request.to.size();
  py::list lat, lon, distance, azimuth, hops;
  // The lists run in parallel, index i being the same far end in each, so a failed one still gets
  // an entry to keep them aligned.
  for (size_t i = 0; i < n; ++i) {
    const hfpath::AreaPath& a = area.paths[i];
    const bool ok = a.status == hfpath::Status::kOk;
    lat.append(Figure(request.to[i].lat_deg));
    lon.append(Figure(request.to[i].lon_deg));
    distance.append(ok ? py::object(py::float_(Figure(a.distance_km))) : py::none());
    azimuth.append(ok ? py::object(py::float_(Figure(a.azimuth_deg))) : py::none());
    hops.append(ok ? py::object(py::int_(a.hop_count)) : py::none());
  }
  py::list hours;
  for (int h = 0; h < area.hour_count; ++h) {
    py::list muf, luf, station_luf, hour_hops;
    for (size_t i = 0; i < n; ++i) {
      // The lookup takes the UTC hour, not an offset into the answer: for utc=5, first_hour is 5
      // and h stays 0, so hour 5 is read.
      const hfpath::AreaHour& cell = area.at(area.first_hour + h, i);
      // Each hour has its own status, so a far end can have a distance and still show None at some
      // hours.
      const bool ok = cell.status == hfpath::Status::kOk;
      muf.append(ok ? py::object(py::float_(Figure(cell.muf_mhz))) : py::none());
      luf.append(ok ? py::object(py::float_(Figure(cell.luf_mhz))) : py::none());
      // None here can also mean that there is no station LUF; the MUF at the same index tells
      // whether the point failed.
      station_luf.append(ok ? OptionalFigure(cell.station_luf_mhz) : py::none());
      hour_hops.append(ok ? py::object(py::int_(cell.hop_count)) : py::none());
    }
    py::dict hd;
    hd["utc"] = area.first_hour + h;
    hd["hops"] = hour_hops;
    hd["muf_mhz"] = muf;
    hd["luf_mhz"] = luf;
    hd["station_luf_mhz"] = station_luf;
    hours.append(hd);
  }
  py::dict d;
  d["from"] = PlaceDict(c.from);
  d["date"] = DateText(c.date);
  d["ssn"] = Figure(c.sunspot_number);
  d["path"] = path;
  d["model"] = c.input.model == hfpath::IonosphereModel::kItuR ? "itu" : "classic";
  d["station"] = StationDict(c.station);
  d["lat"] = lat;
  d["lon"] = lon;
  d["distance_km"] = distance;
  d["azimuth_deg"] = azimuth;
  d["hops"] = hops;
  d["hours"] = hours;
  return d;
}

}  // namespace

// The name here must match the built module's file name, as Python looks up the init function by
// it.
PYBIND11_MODULE(hfpath, m) {
  m.doc() =
      "Short-wave (HF) sky-wave propagation: the MUF and LUF of every UTC hour "
      "between your station and a far point, as hfpath predict computes them.";
  m.attr("__version__") = std::to_string(HFPATH_VERSION_MAJOR) + "." +
                          std::to_string(HFPATH_VERSION_MINOR) + "." +
                          std::to_string(HFPATH_VERSION_PATCH);
  // The py::arg names follow the order of Predict's parameters and must change with them. It is
  // "frm" because from is a Python keyword.
  m.def("predict", &Predict, py::arg("frm"), py::arg("to"), py::arg("date"),
        py::arg("ssn") = py::none(), py::arg("flux") = py::none(),
        py::arg("model") = py::none(), py::arg("station") = py::none(),
        py::arg("path") = "short", py::arg("data") = py::none(),
        "One path, as the dict of one path of hfpath predict --format json.\n"
        "frm and to are locators ('FN20') or (lat, lon) tuples, North and East\n"
        "positive; date is 'YYYY-MM-DD' or a datetime.date; give ssn or flux.\n"
        "model: 'itu' or 'classic'; by default itu where the ITU-R files are\n"
        "found (data=DIR, else HFPATH_DATA and the XDG data folders, as the\n"
        "command line looks), else classic.\n"
        "station: None the default station, False none, or a dict of power_w,\n"
        "gain_dbi, far_gain_dbi, antenna, far_antenna, noise and mode\n"
        "('cw', 'ssb', 'ft8', 'wspr') or snr_dbhz.  Raises ValueError with the\n"
        "command line's message for a bad argument.");
  // Here `to` is optional and comes after the station, so the positional order differs from that
  // of predict.
  m.def("predict_area", &PredictAreaCall, py::arg("frm"), py::arg("date"),
        py::arg("ssn") = py::none(), py::arg("flux") = py::none(),
        py::arg("model") = py::none(), py::arg("station") = py::none(),
        py::arg("to") = py::none(), py::arg("grid") = 1.0f,
        py::arg("utc") = py::none(), py::arg("path") = "short", py::arg("jobs") = 1,
        py::arg("data") = py::none(),
        "Many far ends at once: the list `to`, or else the centres of a world\n"
        "grid of `grid` degrees (1 or 0.5), row by row from the South-West.\n"
        "utc: one hour, or None for all 24.  Returns lists by far end (lat,\n"
        "lon, distance_km, azimuth_deg, hops) and, for each hour, lists of\n"
        "muf_mhz, luf_mhz and station_luf_mhz (None where a point failed).\n"
        "Other Python threads run while it computes.");
}
