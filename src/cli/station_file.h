// The saved station: a file of lines "key = value" that holds the station
// settings a user would otherwise give on every command line, and the rule
// that options on the command line win over it.
//
// The file is $XDG_CONFIG_HOME/hfpath/station, or ~/.config/hfpath/station
// when XDG_CONFIG_HOME is unset, empty or not an absolute path.  Its keys are those of the
// command line's options without "--"; a UTF-8 byte-order mark at the start,
// blank lines and lines starting with '#' are skipped.  This unit reads the
// texts only; the values are checked as the command line's are, with the
// file and line in the message.
#ifndef CLI_STATION_FILE_H_
#define CLI_STATION_FILE_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hfpath {

// The keys of the station file, each the name of an option.
enum class StationKey {
  kFrom, kPower, kGain, kFarGain, kMode, kSnr, kSsnTable, kModel,
  kAntenna, kFarAntenna, kNoise,
};
inline constexpr int kStationKeyCount = 11;

// One setting as text, with where it was given, for its message.
struct StationText {
  std::string value;
  // What a message about the value starts with: "--power" on the command
  // line, "FILE:3: power" in a file.
  std::string origin;
  int line = 0;  // the line of the file; 0 on the command line
};

// The station settings as given in one place (the command line or one
// file), indexed by StationKey; unset where not given.  `mode` and `snr`
// are one setting, the required SNR: at most one of them is set.
struct StationTexts {
  std::array<std::optional<StationText>, kStationKeyCount> values;

  std::optional<StationText>& operator[](StationKey key) {
    return values[static_cast<size_t>(key)];
  }
  const std::optional<StationText>& operator[](StationKey key) const {
    return values[static_cast<size_t>(key)];
  }
};

// Reads the text of a station file.  `name` is the file as messages show
// it.  On a bad line (no '=', an unknown or repeated key, both mode and
// snr) returns false with *err "NAME:LINE: what is wrong".
bool ParseStationFile(std::string_view name, std::string_view text,
                      StationTexts* texts, std::string* err);

// The file's settings under the command line's: a key given on the command
// line replaces the file's, and a mode or snr on the command line replaces
// either in the file.
StationTexts MergeStationTexts(const StationTexts& file,
                               const StationTexts& command_line);

// Which station file a run reads: the default one, the one of
// --station FILE, or none (--no-station).
struct StationFileChoice {
  std::optional<std::string> path;  // --station FILE
  bool none = false;                // --no-station
};

// The default file from the values of XDG_CONFIG_HOME and HOME (null when
// unset), each counted only when it is an absolute path; none when neither
// is.
std::optional<std::string> DefaultStationPath(const char* xdg_config_home,
                                              const char* home);

// Reads and parses the station file `choice` names into *texts (left empty
// when no file is read); --station - reads the descriptor `stdin_fd`.  A
// relative ssn-table is taken as relative to the station file's folder.  A
// missing default file is no error; a missing or unreadable --station FILE
// (which may be a FIFO or a device), a default file that is no regular file
// (a FIFO, a dangling symbolic link) or cannot be read, a file beyond the
// limits of ReadWholeFile or a bad line is: returns false with *err, e.g.
// "--station 'x': No such file or directory".
bool LoadStationFile(const StationFileChoice& choice,
                     const char* xdg_config_home, const char* home,
                     int stdin_fd, StationTexts* texts, std::string* err);

}  // namespace hfpath

#endif  // CLI_STATION_FILE_H_
