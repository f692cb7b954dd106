/*
 * Reads the saved station into texts by key, finds the file to read and lays the command line's
 * texts over the file's. LoadStationFile picks the path, reads the file and hands its text to
 * ParseStationFile, which checks keys and their combinations but not values. MergeStationTexts is
 * a separate step, so the caller still has the file's own texts to check first.
 */
#include "cli/station_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "cli/far_ends.h"
#include "cli/text.h"

namespace hfpath {

namespace {

// The order must be that of StationKey, since KeyNamed turns the index of a name into the key.
constexpr std::array<std::string_view, kStationKeyCount> kKeyNames = {
    "from", "power", "gain", "far-gain", "mode", "snr", "ssn-table", "model",
    "antenna", "far-antenna", "noise"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The result is a view into the same text; '\r' goes too, so lines ending in CR LF leave nothing
// behind in a value.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The match is exact, so "Power" is not "power".
std::optional<StationKey> KeyNamed(std::string_view name) {
  for (int i = 0; i < kStationKeyCount; ++i) {
    if (kKeyNames[static_cast<size_t>(i)] == name) {
      return static_cast<StationKey>(i);
    }
  }
  return std::nullopt;
}

}  // namespace

bool ParseStationFile(std::string_view name, std::string_view text,
                      StationTexts* texts, std::string* err) {
  int line_number = 0;
  SkipByteOrderMark(&text);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    // '#' starts a comment only at the front of a line; further on it is part of the value.
    if (line.empty() || line.front() == '#') continue;

    std::string where = Shown(name);
    where += ":" + std::to_string(line_number) + ": ";
    // The first '=' splits the line, so a value can contain more of them.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      *err = where + "not a line 'key = value'";
      return false;
    }
    const std::string_view key_name = Trimmed(line.substr(0, equals));
    const std::optional<StationKey> key = KeyNamed(key_name);
    if (!key) {
      *err = where + "unknown key " + Quoted(key_name);
      return false;
    }
    // An empty value still sets its key, so "power =" followed by "power = 5" is a repeat.
    if ((*texts)[*key]) {
      *err = where + "repeated key " + Quoted(key_name);
      return false;
    }
    // Both orders are tested because the message goes to whichever line comes second.
    if ((*key == StationKey::kMode && (*texts)[StationKey::kSnr]) ||
        (*key == StationKey::kSnr && (*texts)[StationKey::kMode])) {
      *err = where + "mode and snr exclude each other";
      return false;
    }
    if ((*key == StationKey::kGain && (*texts)[StationKey::kAntenna]) ||
        (*key == StationKey::kAntenna && (*texts)[StationKey::kGain])) {
      *err = where + "gain and antenna exclude each other";
      return false;
    }
    if ((*key == StationKey::kFarGain && (*texts)[StationKey::kFarAntenna]) ||
        (*key == StationKey::kFarAntenna && (*texts)[StationKey::kFarGain])) {
      *err = where + "far-gain and far-antenna exclude each other";
      return false;
    }
    (*texts)[*key] = StationText{std::string(Trimmed(line.substr(equals + 1))),
                                 where + std::string(key_name), line_number};
  }
  return true;
}

// An option also clears the file's rival setting: "snr = 20" in the file with --mode cw leaves
// mode alone set.
StationTexts MergeStationTexts(const StationTexts& file,
                               const StationTexts& command_line) {
  StationTexts merged = file;
  for (int i = 0; i < kStationKeyCount; ++i) {
    const auto key = static_cast<StationKey>(i);
    if (command_line[key]) merged[key] = command_line[key];
  }
  // The required SNR is one setting, whichever way it is given.
  if (command_line[StationKey::kMode]) merged[StationKey::kSnr].reset();
  // Each pair relies on the command line not holding both, which ApplyStationOption sees to; with
  // both set, each would clear the other.
  if (command_line[StationKey::kSnr]) merged[StationKey::kMode].reset();
  // So is each end's antenna: a fixed gain or an antenna.
  if (command_line[StationKey::kGain]) merged[StationKey::kAntenna].reset();
  if (command_line[StationKey::kAntenna]) merged[StationKey::kGain].reset();
  if (command_line[StationKey::kFarGain]) merged[StationKey::kFarAntenna].reset();
  if (command_line[StationKey::kFarAntenna]) merged[StationKey::kFarGain].reset();
  return merged;
}

std::optional<std::string> DefaultStationPath(const char* xdg_config_home,
                                              const char* home) {
  // Only absolute folders count: a relative path in XDG_CONFIG_HOME is
  // ignored, as the XDG base directory rules say, and one in HOME with it.
  auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
  // The first absolute folder decides, without a look at whether the file exists there.
  if (absolute(xdg_config_home)) {
    return std::string(xdg_config_home) + "/hfpath/station";
  }
  if (absolute(home)) {
    return std::string(home) + "/.config/hfpath/station";
  }
  return std::nullopt;
}

bool LoadStationFile(const StationFileChoice& choice,
                     const char* xdg_config_home, const char* home,
                     int stdin_fd, StationTexts* texts, std::string* err) {
  if (choice.none) return true;
  const std::optional<std::string> path =
      choice.path ? choice.path : DefaultStationPath(xdg_config_home, home);
  // With neither folder known there is no default file, and *texts stays as it was.
  if (!path) return true;
  // Only the default file may be missing (a dangling link is not missing).
  struct stat st;
  // lstat looks at the link itself, so a dangling link goes on to the read and is reported there.
  // Errors other than ENOENT also go on, so that the read gives the reason.
  if (!choice.path && lstat(path->c_str(), &st) != 0 && errno == ENOENT) {
    return true;
  }
  // The default file is read only when it is a regular file: a FIFO there
  // must not hold a run that named no station file.
  std::string text, reason;
  if (!ReadWholeFile(*path, stdin_fd, &text, &reason,
                     choice.path ? FileKind::kAny : FileKind::kRegular)) {
    *err = choice.path ? "--station " + Quoted(*path) + ": " + reason
                       : Shown(*path) + ": " + reason;
    return false;
  }
  // "-" counts as standard input only when it was asked for by --station; such a text has no
  // folder for a relative table.
  const bool standard_input = choice.path && *choice.path == "-";
  const std::string name = standard_input ? "standard input" : *path;
  if (!ParseStationFile(name, text, texts, err)) return false;
  std::optional<StationText>& table = (*texts)[StationKey::kSsnTable];
  const size_t slash = path->rfind('/');
  // "ssn.json" in the file cfg/station becomes "cfg/ssn.json". A path without a slash needs no
  // prefix, as its folder is the current one. An empty value stays empty so that the later check
  // can refuse it.
  if (table && !standard_input && slash != std::string::npos &&
      !table->value.empty() && table->value.front() != '/') {
    table->value = path->substr(0, slash + 1) + table->value;
  }
  return true;
}

}  // namespace hfpath
