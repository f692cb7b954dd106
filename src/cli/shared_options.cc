#include "cli/shared_options.h"

#include <cmath>
#include <optional>
#include <string>

#include "cli/far_ends.h"
#include "cli/itu_data.h"
#include "cli/number.h"
#include "cli/ssn_table.h"
#include "cli/text.h"
#include "hfpath/hfpath.h"

namespace hfpath {

namespace {

// The flux range of the conversion, as the dialogue checks it.
constexpr float kLowestFlux = 65.0f;
// A flux above this is still converted, but with a warning; 245 itself gives none.
constexpr float kHighestFittedFlux = 245.0f;

// The highest sunspot number taken, given or converted from a flux.  The
// highest smoothed monthly sunspot number on record is 285 (1958); a
// bound a little above it leaves room for a forecast of a strong cycle and
// refuses the values far outside anything the model was fitted to, whose
// figures would be shown without a word (a sunspot number of 100000 gives
// a LUF of thousands of MHz).
constexpr float kHighestSunspotNumber = 300.0f;

// The sunspot number of run->date's month from the table `choice` names.
bool TakeFromTable(const SsnTableChoice& choice, int stdin_fd, SharedRun* run,
                   std::string* err) {
  const std::string quoted = choice.origin + " " + Quoted(choice.path) + ": ";
  std::string text, reason;
  // A table in JSON may stand on one line: only the size is held down.
  if (!ReadWholeFile(choice.path, stdin_fd, &text, &reason, FileKind::kAny,
                     kMaxFileBytes)) {
    *err = quoted + reason;
    return false;
  }
  SsnTable table;
  if (!ParseSsnTable(choice.path == "-" ? "standard input" : choice.path, text,
                     &table, err)) {
    return false;
  }
  SsnFromTable figure;
  figure.file = choice.path;
  figure.month = MonthText(run->date.year, run->date.month);
  if (!FindMonth(table, run->date.year, run->date.month, &figure.table_ssn)) {
    *err = quoted + "no figure for " + figure.month;
    return false;
  }
  figure.old_scale_ssn = OldScaleSunspotNumber(figure.table_ssn);
  if (figure.old_scale_ssn > kHighestSunspotNumber) {
    std::string text = quoted + "the figure for " + figure.month + " (";
    AppendShortestFloat(figure.old_scale_ssn, &text);
    *err = text + " on the older scale) is above 300, the highest taken";
    return false;
  }
  run->sunspot_number = figure.old_scale_ssn;
  run->ssn_table = std::move(figure);
  return true;
}

}  // namespace

Applied ApplySharedOption(const OptionArg& arg, const UtcNow& now,
                          SharedSettings* settings, std::string* err) {
  switch (arg.id) {
    case kOptionHelp:
      settings->help = true;
      return Applied::kDone;
    case kOptionFrom: {
      Place place;
      std::string reason;
      if (!ParsePlace(arg.value, &place, &reason)) {
        *err = BadValue(arg, reason);
        return Applied::kBad;
      }
      settings->from = place;
      return Applied::kDone;
    }
    case kOptionDate: {
      Date date;
      std::string reason;
      if (!ParseDate(arg.value, now.date.year, &date, &reason)) {
        *err = BadValue(arg, reason);
        return Applied::kBad;
      }
      settings->date = date;
      return Applied::kDone;
    }
    case kOptionSsn: {
      float ssn = 0.0f;
      if (!ParseDecimalNumber(arg.value, &ssn) || !(ssn > 0.0f)) {
        *err = BadValue(arg, "not a sunspot number above 0");
        return Applied::kBad;
      }
      if (ssn > kHighestSunspotNumber) {
        *err = BadValue(arg, "a sunspot number above 300, the highest taken "
                             "(the highest smoothed one on record is 285)");
        return Applied::kBad;
      }
      settings->ssn = ssn;
      return Applied::kDone;
    }
    case kOptionFlux: {
      float flux = 0.0f;
      if (!ParseDecimalNumber(arg.value, &flux)) {
        *err = BadValue(arg, "not a number");
        return Applied::kBad;
      }
      if (flux < kLowestFlux) {
        *err = BadValue(arg, "a flux below 65");
        return Applied::kBad;
      }
      // None when the cube of the flux overflows.
      const std::optional<float> ssn = FluxToSunspotNumber(flux);
      if (!ssn || !(*ssn <= kHighestSunspotNumber)) {
        std::string reason = "its sunspot number";
        if (ssn) {
          reason += ' ';
          AppendShortestFloat(*ssn, &reason);
        }
        *err = BadValue(arg, reason + " is above 300, the highest taken");
        return Applied::kBad;
      }
      settings->flux = flux;
      settings->flux_text = std::string(arg.value);
      settings->flux_ssn = *ssn;
      return Applied::kDone;
    }
    case kOptionSsnTable:
      settings->ssn_table = SsnTableChoice{std::string(arg.value), "--ssn-table"};
      return Applied::kDone;
    case kOptionModel: {
      IonosphereModel model = IonosphereModel::kClassic;
      if (!ParseModelName(arg.value, &model)) {
        *err = BadValue(arg, "not itu or classic");
        return Applied::kBad;
      }
      settings->model = model;
      return Applied::kDone;
    }
    case kOptionData:
      if (arg.value.empty()) {
        *err = BadValue(arg, "not a folder");
        return Applied::kBad;
      }
      settings->data = std::string(arg.value);
      return Applied::kDone;
    case kOptionColor:
      if (!ParseColorWhen(arg.value, &settings->color)) {
        *err = BadValue(arg, "not auto, always or never");
        return Applied::kBad;
      }
      return Applied::kDone;
    default:
      return Applied::kNotShared;
  }
}

bool ResolveSharedSettings(const SharedSettings& settings, const UtcNow& now,
                           int stdin_fd, SharedRun* run,
                           std::vector<std::string>* warnings,
                           std::string* err) {
  if (!settings.from) {
    *err = "--from is required";
    return false;
  }
  if (settings.ssn && settings.flux) {
    *err = "--ssn and --flux exclude each other";
    return false;
  }
  if (!settings.ssn && !settings.flux && !settings.ssn_table) {
    *err = "--ssn, --flux or --ssn-table is required";
    return false;
  }
  run->from = *settings.from;
  run->date = settings.date.value_or(now.date);
  run->date_is_today = run->date == now.date;
  if (!settings.ssn && !settings.flux) {
    return TakeFromTable(*settings.ssn_table, stdin_fd, run, err);
  }
  if (settings.ssn) {
    run->sunspot_number = *settings.ssn;
    return true;
  }
  const float flux = *settings.flux;
  if (flux > kHighestFittedFlux) {
    // As given: the nearest float of 245.00001 is 245.00002.
    std::string text = "warning: a flux of " + settings.flux_text +
                       " is above 245, where its sunspot number may be inaccurate";
    warnings->push_back(text);
  }
  run->sunspot_number = settings.flux_ssn;
  return true;
}

}  // namespace hfpath
