// The options that every prediction command of the command line shares
// (hfpath predict, hfpath map): --from, --date, --ssn, --flux, --ssn-table,
// --color and --help, with the rules that hold between them once all are
// read.
#ifndef CLI_SHARED_OPTIONS_H_
#define CLI_SHARED_OPTIONS_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/date.h"
#include "cli/options.h"
#include "cli/place.h"
#include "cli/ssn_table.h"
#include "hfpath/hfpath.h"
#include "text/color.h"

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
  kOptionSsnTable,
  kOptionModel,
  kOptionData,
};
inline constexpr int kFirstCommandOptionId = 100;

inline constexpr std::array<OptionSpec, 9> kSharedOptionSpecs = {{
    {"help", false, kOptionHelp, 'h'},
    {"from", true, kOptionFrom, 0},
    {"date", true, kOptionDate, 0},
    {"ssn", true, kOptionSsn, 0},
    {"flux", true, kOptionFlux, 0},
    {"color", true, kOptionColor, 0},
    {"ssn-table", true, kOptionSsnTable, 0},
    {"model", true, kOptionModel, 0},
    {"data", true, kOptionData, 0},
}};

// A table of predicted sunspot numbers to read (cli/ssn_table.h).
struct SsnTableChoice {
  std::string path;
  // What a message about it starts with: "--ssn-table", or "FILE:3:
  // ssn-table" for the station file's key.
  std::string origin;
};


// The shared options as given; a later one replaces an earlier one.
struct SharedSettings {
  bool help = false;
  std::optional<Place> from;
  std::optional<Date> date;
  std::optional<float> ssn;   // above 0, at most 300
  std::optional<float> flux;  // 65 or more, its sunspot number at most 300
  std::string flux_text;      // `flux` as given, for messages
  float flux_ssn = 0.0f;      // the sunspot number of `flux`
  // Used when neither --ssn nor --flux is given.
  std::optional<SsnTableChoice> ssn_table;
  ColorWhen color = ColorWhen::kAuto;
  std::optional<IonosphereModel> model;  // --model
  std::optional<std::string> data;       // --data DIR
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
  std::optional<SsnFromTable> ssn_table;  // set when the table gave it
};

// Checks what must hold between the options (a --from, exactly one of
// --ssn and --flux, or else a table), takes today (UTC) when no --date was
// given, and converts a flux.  Without --ssn and --flux, reads the table
// and takes the date's month from it: a table that cannot be read, a bad
// row ("FILE:LINE: ...") or a month it lacks is a usage error.  A flux
// above 245 adds a warning to *warnings.  A table named "-" is read from
// the descriptor `stdin_fd`.  On a usage error returns false with *err.
bool ResolveSharedSettings(const SharedSettings& settings, const UtcNow& now,
                           int stdin_fd, SharedRun* run,
                           std::vector<std::string>* warnings,
                           std::string* err);

}  // namespace hfpath

#endif  // CLI_SHARED_OPTIONS_H_
