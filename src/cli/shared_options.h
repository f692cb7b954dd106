// The options that every prediction command of the command line shares
// (hfpath predict, hfpath map): --from, --date, --ssn, --flux, --color and
// --help, with the rules that hold between them once all are read.
#ifndef CLI_SHARED_OPTIONS_H_
#define CLI_SHARED_OPTIONS_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/date.h"
#include "cli/options.h"
#include "cli/place.h"
#include "map/color.h"

namespace hfpath {

// Option ids of the shared rows; a command numbers its own from
// kFirstCommandOptionId on.
enum SharedOptionId : int {
  kOptionHelp = 1,
  kOptionFrom,
  kOptionDate,
  kOptionSsn,
  kOptionFlux,
  kOptionColor,
};
inline constexpr int kFirstCommandOptionId = 100;

inline constexpr std::array<OptionSpec, 6> kSharedOptionSpecs = {{
    {"help", false, kOptionHelp, 'h'},
    {"from", true, kOptionFrom, 0},
    {"date", true, kOptionDate, 0},
    {"ssn", true, kOptionSsn, 0},
    {"flux", true, kOptionFlux, 0},
    {"color", true, kOptionColor, 0},
}};

// The shared options as given; a later one replaces an earlier one.
struct SharedSettings {
  bool help = false;
  std::optional<Place> from;
  std::optional<Date> date;
  std::optional<float> ssn;   // above 0, at most 300
  std::optional<float> flux;  // 65 or more, its sunspot number at most 300
  std::string flux_text;      // `flux` as given, for messages
  float flux_ssn = 0.0f;      // the sunspot number of `flux`
  ColorWhen color = ColorWhen::kAuto;
};

enum class Applied {
  kDone,       // a shared option, applied
  kNotShared,  // not one of the rows above: the command's own
  kBad,        // a shared option with a bad value; *err says why
};

// Applies `arg` to *settings when it is a shared option.  `now` gives the
// year of an "MM-DD" date.
Applied ApplySharedOption(const OptionArg& arg, const UtcNow& now,
                          SharedSettings* settings, std::string* err);

// What a prediction runs with, once every option is in.
struct SharedRun {
  Place from;
  Date date;
  bool date_is_today = false;
  float sunspot_number = 0.0f;  // as given, or converted from the flux
};

// Checks what must hold between the options (a --from, exactly one of
// --ssn and --flux), takes today (UTC) when no --date was given, and
// converts a flux.  A flux above 245 adds a warning to *warnings.  On a
// usage error returns false with *err.
bool ResolveSharedSettings(const SharedSettings& settings, const UtcNow& now,
                           SharedRun* run, std::vector<std::string>* warnings,
                           std::string* err);

}  // namespace hfpath

#endif  // CLI_SHARED_OPTIONS_H_
