// Where `predict` and `map` look for the ITU-R coefficient files of the itu
// model, first found wins: --data DIR (alone, when given); $HFPATH_DATA;
// $XDG_DATA_HOME/hfpath/itu-r (~/.local/share/hfpath/itu-r); hfpath/itu-r
// under each folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share).  A place
// counts when it is a folder; whether it holds the month is the engine's
// to say when it loads it.
#ifndef CLI_ITU_DATA_H_
#define CLI_ITU_DATA_H_

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace hfpath {

struct DataSearch {
  std::optional<std::string> folder;  // the first folder found
  std::vector<std::string> looked;    // every place looked at, in order
};

// REQUIRES: data_option is null or names the --data folder.
DataSearch FindItuData(const std::string* data_option, const CommandEnv& env);

// The README section that tells how to get the files.
inline constexpr const char kItuDataReadmeSection[] = "Getting the ITU-R data";

// The one stderr line when nothing was found, without "hfpath: " and the
// line feed: for the default model, that the classic model is used; for
// `--model itu`, the error.
std::string NoItuDataMessage(const DataSearch& search, bool itu_asked);

}  // namespace hfpath

#endif  // CLI_ITU_DATA_H_
