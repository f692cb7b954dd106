/*
 * Turns station settings given as text, by option or by file, into the station a run uses, and
 * writes stations back as text. While options are read, ApplyStationOption checks each value on a
 * scratch station and keeps its text. ResolveStation, called after the last option, loads the
 * file, checks its values, merges both sets of texts and applies them over the default station.
 * Both sources go through CheckValue, so the same ranges and messages hold for them.
 */
#include "cli/station_options.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "cli/itu_data.h"
#include "cli/number.h"
#include "cli/text.h"
#include "text/bands.h"

namespace hfpath {

namespace {

// The ranges are the engine's (hfpath.h), which checks them again.
bool InRange(std::string_view text, float low, float high, float* value) {
  // *value may already hold the number when this returns false for its range. A NaN fails both
  // comparisons.
  return ParseDecimalNumber(text, value) && *value >= low && *value <= high;
}

// "isotrope", "vertical", "dipole@H" or "yagi@H".  False with *reason.
bool ParseAntenna(std::string_view text, Antenna* antenna, std::string* reason) {
  // These two kinds take no height, so it is set to 0.
  if (text == "isotrope" || text == "vertical") {
    *antenna = Antenna{text == "isotrope" ? AntennaKind::kIsotrope
                                          : AntennaKind::kVertical,
                       0.0f};
    return true;
  }
  const size_t at = text.find('@');
  const std::string_view kind = text.substr(0, at);
  // Without '@' the substr above returns the whole text, so a bare "dipole" would pass the name
  // test; the test for npos turns it away.
  if (at == std::string_view::npos || (kind != "dipole" && kind != "yagi")) {
    *reason = "not isotrope, dipole@H, vertical or yagi@H";
    return false;
  }
  float height_m = 0.0f;
  if (!InRange(text.substr(at + 1), kMinAntennaHeightM, kMaxAntennaHeightM,
               &height_m)) {
    *reason = "not a height from 2 to 100 m";
    return false;
  }
  *antenna = Antenna{kind == "dipole" ? AntennaKind::kDipole : AntennaKind::kYagi,
                     height_m};
  return true;
}

// Read in both directions: CheckValue looks up the name and NoiseText the value, so a new
// environment needs one row here, besides the message that lists the names.
constexpr struct {
  NoiseEnvironment noise;
  const char* name;
} kNoiseNames[] = {
    {NoiseEnvironment::kCity, "city"},
    {NoiseEnvironment::kResidential, "residential"},
    {NoiseEnvironment::kRural, "rural"},
    {NoiseEnvironment::kQuiet, "quiet"},
};

// *mode is left alone when no name matches.
bool ParseMode(std::string_view text, StationMode* mode) {
  for (const StationModeRow& row : kStationModes) {
    if (text == row.name) {
      *mode = row.mode;
      return true;
    }
  }
  return false;
}

// The value of a station key, checked: false with *reason when it is bad.
// `from` takes a PLACE; the others fill in *settings and *mode.
bool CheckValue(StationKey key, std::string_view text, Station* station,
                std::optional<Place>* from, std::string* reason) {
  StationSettings& s = station->settings;
  switch (key) {
    case StationKey::kFrom: {
      // Parsed into a local first, so *from stays as it was when the text is no place.
      Place place;
      if (!ParsePlace(text, &place, reason)) return false;
      *from = place;
      return true;
    }
    case StationKey::kPower:
      if (InRange(text, kMinPowerW, kMaxPowerW, &s.power_w)) return true;
      *reason = "not a power from 0.01 to 10000000 W";
      return false;
    // The default station has a dipole at each end, and StationSummary shows an antenna in
    // preference to a gain, so the antenna has to go when a gain is set.
    case StationKey::kGain:
    case StationKey::kFarGain: {
      float* gain = key == StationKey::kGain ? &s.from_gain_dbi : &s.to_gain_dbi;
      // A fixed gain replaces the end's antenna.
      (key == StationKey::kGain ? s.from_antenna : s.to_antenna).reset();
      if (InRange(text, -kMaxGainDbi, kMaxGainDbi, gain)) return true;
      *reason = "not a gain from -30 to 30 dBi";
      return false;
    }
    case StationKey::kMode: {
      StationMode mode = StationMode::kSsb;
      if (!ParseMode(text, &mode)) {
        *reason = "not cw, ssb, ft8 or wspr";
        return false;
      }
      station->mode = mode;
      // A mode also sets the SNR it needs, so the two fields agree from here on.
      s.snr_dbhz = StationModeInfo(mode).snr_dbhz;
      return true;
    }
    case StationKey::kSnr:
      if (InRange(text, kMinSnrDbHz, kMaxSnrDbHz, &s.snr_dbhz)) {
        // A bare SNR belongs to no mode; without the reset the default ssb would still be shown
        // beside the new figure.
        station->mode.reset();
        return true;
      }
      *reason = "not an SNR from -20 to 100 dB-Hz";
      return false;
    // Only an empty name is refused here; the file itself is not opened.
    case StationKey::kSsnTable:
      if (!text.empty()) return true;
      *reason = "not a file name";
      return false;
    case StationKey::kModel:
      // The null target asks for the check alone; ResolveStation parses the name again to get the
      // model.
      if (ParseModelName(text, nullptr)) return true;
      *reason = "not itu or classic";
      return false;
    case StationKey::kAntenna:
    case StationKey::kFarAntenna: {
      Antenna antenna;
      if (!ParseAntenna(text, &antenna, reason)) return false;
      (key == StationKey::kAntenna ? s.from_antenna : s.to_antenna) = antenna;
      return true;
    }
    case StationKey::kNoise:
      for (const auto& row : kNoiseNames) {
        if (text == row.name) {
          s.noise = row.noise;
          return true;
        }
      }
      *reason = "not city, residential, rural or quiet";
      return false;
  }
  // Reached only for a key that is none of the enumerators; *reason is then left as it was.
  return false;
}

// "ORIGIN 'VALUE': reason", the form of an option's bad value, with the
// file and line as the origin for a value of the file.
bool CheckText(StationKey key, const StationText& text, Station* station,
               std::optional<Place>* from, std::string* err) {
  std::string reason;
  if (CheckValue(key, text.value, station, from, &reason)) return true;
  *err = text.origin + " " + Quoted(text.value) + ": " + reason;
  return false;
}

// The `from`, `ssn-table` and `model` keys have no case, so options for them come back to the
// caller as not handled here.
std::optional<StationKey> KeyOfOption(int id) {
  switch (id) {
    case kOptionPower: return StationKey::kPower;
    case kOptionGain: return StationKey::kGain;
    case kOptionFarGain: return StationKey::kFarGain;
    case kOptionMode: return StationKey::kMode;
    case kOptionSnr: return StationKey::kSnr;
    case kOptionAntenna: return StationKey::kAntenna;
    case kOptionFarAntenna: return StationKey::kFarAntenna;
    case kOptionNoise: return StationKey::kNoise;
    default: return std::nullopt;
  }
}

// The keys of the station itself: all but `from` and `ssn-table`.
constexpr StationKey kStationKeys[] = {
    StationKey::kPower,   StationKey::kGain,        StationKey::kFarGain,
    StationKey::kMode,    StationKey::kSnr,         StationKey::kAntenna,
    StationKey::kFarAntenna, StationKey::kNoise};

// The number without an exponent, in as few digits as read back the same
// float: "10000000", "0.01", "-3".
void AppendPlainNumber(float x, std::string* out) {
  // The shortest digits in fixed form can still be long for very large or small floats, so the
  // buffer must fit the widest number passed. The end comes from r.ptr, as to_chars writes no
  // terminating zero.
  char text[kFloatTextRoom];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, x, std::chars_format::fixed);
  out->append(text, r.ptr);
}

}  // namespace

const StationModeRow& StationModeInfo(StationMode mode) {
  // The enumerator is the index, so the rows of kStationModes must stand in the order of
  // StationMode.
  return kStationModes[static_cast<size_t>(mode)];
}

// The value is checked before the conflicts, so a bad value is reported first. An option given
// twice is no error: the later text replaces the earlier one.
Applied ApplyStationOption(const OptionArg& arg, StationOptions* options,
                           std::string* err) {
  switch (arg.id) {
    case kOptionStation:
      // A clash with --no-station is left to ResolveStation, since either option can come first.
      options->file.path = std::string(arg.value);
      options->station_given = true;
      return Applied::kDone;
    case kOptionNoStation:
      options->file.none = true;
      return Applied::kDone;
    default:
      break;
  }
  const std::optional<StationKey> key = KeyOfOption(arg.id);
  // Tells the caller that the option is not one of the station's and is still to be handled.
  if (!key) return Applied::kNotShared;
  StationText text{std::string(arg.value), "--" + std::string(arg.name)};
  // A scratch station: the value is checked now, while its option is at hand, but applied in
  // ResolveStation, once the file is known.
  Station checked;
  std::optional<Place> unused;
  if (!CheckText(*key, text, &checked, &unused, err)) return Applied::kBad;
  StationTexts& given = options->command_line;
  // Both orders are tested because the options can come either way round. *key itself is not yet
  // stored, so the test sees earlier options alone.
  if ((*key == StationKey::kMode && given[StationKey::kSnr]) ||
      (*key == StationKey::kSnr && given[StationKey::kMode])) {
    *err = "--mode and --snr exclude each other";
    return Applied::kBad;
  }
  if ((*key == StationKey::kGain && given[StationKey::kAntenna]) ||
      (*key == StationKey::kAntenna && given[StationKey::kGain])) {
    *err = "--gain and --antenna exclude each other";
    return Applied::kBad;
  }
  if ((*key == StationKey::kFarGain && given[StationKey::kFarAntenna]) ||
      (*key == StationKey::kFarAntenna && given[StationKey::kFarGain])) {
    *err = "--far-gain and --far-antenna exclude each other";
    return Applied::kBad;
  }
  given[*key] = std::move(text);
  return Applied::kDone;
}

// Call it after the last option has been applied. On failure run->from, run->ssn_table and
// run->model may already be set from the file, while run->station is written only on success.
bool ResolveStation(const StationOptions& options, const CommandEnv& env,
                    StationRun* run, std::string* err) {
  if (options.station_given && options.file.none) {
    *err = "--station and --no-station exclude each other";
    return false;
  }
  StationTexts file;
  if (!LoadStationFile(options.file, env.xdg_config_home, env.home,
                       env.stdin_fd, &file, err)) {
    return false;
  }
  // Every value of the file is checked, in the order of its lines, whether
  // the command line replaces it or not: a bad file is reported as soon as
  // it is read.
  std::vector<StationKey> keys;
  for (int i = 0; i < kStationKeyCount; ++i) {
    if (file[static_cast<StationKey>(i)]) keys.push_back(static_cast<StationKey>(i));
  }
  // The keys were collected in enum order; sorting by line makes the first bad line the one
  // reported. Each line sets at most one key, so no two lines are equal.
  std::sort(keys.begin(), keys.end(), [&](StationKey a, StationKey b) {
    return file[a]->line < file[b]->line;
  });
  // The settings go to a scratch station, but a `from` in the file is written straight to
  // run->from by this check.
  Station unused;
  for (const StationKey key : keys) {
    if (!CheckText(key, *file[key], &unused, &run->from, err)) return false;
  }
  if (const std::optional<StationText>& table = file[StationKey::kSsnTable]) {
    // The origin goes along so that a later message about the table can still name the file and
    // line.
    run->ssn_table = SsnTableChoice{table->value, table->origin};
  }
  if (const std::optional<StationText>& model = file[StationKey::kModel]) {
    IonosphereModel m = IonosphereModel::kClassic;
    // The name passed CheckText above, so the result needs no test and the starting value of m is
    // replaced.
    ParseModelName(model->value, &m);
    run->model = m;
  }

  const StationTexts merged = MergeStationTexts(file, options.command_line);
  // True when either source sets one of the station's own keys; a file with just `from` or
  // `ssn-table` still leaves the default station.
  const bool given = std::any_of(
      std::begin(kStationKeys), std::end(kStationKeys),
      [&](StationKey key) { return merged[key].has_value(); });
  // --no-station alone: no station at all, the plain LUF.
  if (options.file.none && !given) {
    run->station.reset();
    return true;
  }
  Station station = DefaultStation();
  // One given key is enough to lose the default mark: "power = 50" alone gives 50 W with the other
  // defaults kept.
  station.is_default = !given;
  std::optional<Place> from;
  // The order does not matter, because the merged texts hold at most one of each pair that
  // excludes each other.
  for (const StationKey key : kStationKeys) {
    // Checked already: on the command line when it was applied.
    if (merged[key] && !CheckText(key, *merged[key], &station, &from, err)) {
      return false;
    }
  }
  // `from` is still empty here, as kStationKeys leaves out kFrom; the place was taken from the
  // file above.
  run->station = station;
  return true;
}

std::vector<OptionSpec> PredictionOptionSpecs(
    const std::vector<OptionSpec>& own) {
  // The shared options come first, then the station's, then the command's own.
  std::vector<OptionSpec> specs(kSharedOptionSpecs.begin(),
                                kSharedOptionSpecs.end());
  specs.insert(specs.end(), kStationOptionSpecs.begin(),
               kStationOptionSpecs.end());
  specs.insert(specs.end(), own.begin(), own.end());
  return specs;
}

Applied ApplySharedOrStationOption(const OptionArg& arg, const UtcNow& now,
                                   SharedSettings* shared,
                                   StationOptions* station, std::string* err) {
  const Applied applied = ApplySharedOption(arg, now, shared, err);
  // Any other answer is final: a bad value must keep its message in *err and not be tried as a
  // station option.
  if (applied != Applied::kNotShared) return applied;
  return ApplyStationOption(arg, station, err);
}

Station DefaultStation() {
  Station station;
  station.mode = StationMode::kSsb;
  StationSettings& s = station.settings;
  s.power_w = 100.0f;
  // Taken from the table of modes rather than written out, so it stays in step with the mode set
  // above.
  s.snr_dbhz = StationModeInfo(StationMode::kSsb).snr_dbhz;
  s.from_antenna = Antenna{AntennaKind::kDipole, 10.0f};
  s.to_antenna = Antenna{AntennaKind::kDipole, 10.0f};
  s.noise = NoiseEnvironment::kResidential;
  // One entry for each band of kBands, in that order; the keys of the station file and options do
  // not change this list.
  for (const Band& band : kBands) s.band_mhz.push_back(band.freq_mhz);
  station.is_default = true;
  return station;
}

// Writes the form ParseAntenna reads, so a dipole at 10 m gives "dipole@10" and parses back to the
// same antenna.
std::string AntennaText(const Antenna& antenna) {
  std::string text;
  switch (antenna.kind) {
    case AntennaKind::kIsotrope: return "isotrope";
    case AntennaKind::kVertical: return "vertical";
    case AntennaKind::kDipole: text = "dipole@"; break;
    case AntennaKind::kYagi: text = "yagi@"; break;
  }
  AppendPlainNumber(antenna.height_m, &text);
  return text;
}

const char* NoiseText(NoiseEnvironment noise) {
  for (const auto& row : kNoiseNames) {
    if (row.noise == noise) return row.name;
  }
  // For a value without a row in kNoiseNames; the name is that of the default station's noise.
  return "residential";
}

// A station of 100 W with a dipole at 10 m, a far gain of 3 dBi, an SNR of 20 and rural noise
// reads "100 W, dipole@10 / 3 dBi, 20 dB-Hz, rural noise".
std::string StationSummary(const Station& station) {
  const StationSettings& s = station.settings;
  std::string text;
  AppendPlainNumber(s.power_w, &text);
  text += " W, ";
  // The gain is shown only for an end without an antenna, as the two are one setting for the user.
  auto append_end = [&](const std::optional<Antenna>& antenna, float gain_dbi) {
    if (antenna) {
      text += AntennaText(*antenna);
    } else {
      AppendPlainNumber(gain_dbi, &text);
      text += " dBi";
    }
  };
  append_end(s.from_antenna, s.from_gain_dbi);
  text += " / ";
  append_end(s.to_antenna, s.to_gain_dbi);
  text += ", ";
  // With a mode the SNR stands in brackets after its name; without one the figure stands alone.
  if (station.mode) {
    text += StationModeInfo(*station.mode).shown;
    text += " (";
    AppendPlainNumber(s.snr_dbhz, &text);
    text += " dB-Hz)";
  } else {
    AppendPlainNumber(s.snr_dbhz, &text);
    text += " dB-Hz";
  }
  text += ", ";
  text += NoiseText(s.noise);
  text += " noise";
  if (station.is_default) text += " (default)";
  return text;
}

}  // namespace hfpath
