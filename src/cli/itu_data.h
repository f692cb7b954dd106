// Where `predict` and `map` look for the ITU-R coefficient files of the itu
// model, first found wins: --data DIR (alone, when given); $HFPATH_DATA;
// $XDG_DATA_HOME/hfpath/itu-r (~/.local/share/hfpath/itu-r); hfpath/itu-r
// under each folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share).  A place
// counts when it is a folder; whether it holds the month is the engine's
// to say when it loads it.
#ifndef CLI_ITU_DATA_H_
#define CLI_ITU_DATA_H_

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "hfpath/hfpath.h"

namespace hfpath {

struct DataSearch {
  std::optional<std::string> folder;  // the first folder found
  std::vector<std::string> looked;    // every place looked at, in order
};

// REQUIRES: data_option is null or names the --data folder.
DataSearch FindItuData(const std::string* data_option, const CommandEnv& env);

// The months of one data folder, each loaded when first asked for and kept,
// for a process that predicts again and again (the service): its runs
// read no file but the folder's, and each month once.  Safe to share
// between threads.
class ModelDataCache {
 public:
  // `search` is where the folder was looked for; no folder: none found.
  explicit ModelDataCache(DataSearch search) : search_(std::move(search)) {}

  const DataSearch& search() const { return search_; }
  // The month's data, loaded on the first call.  REQUIRES: search().folder
  // and 1 <= month <= 12.
  ModelDataLoad Month(int month) const;

 private:
  const DataSearch search_;
  mutable std::mutex mutex_;
  mutable std::array<std::optional<ModelDataLoad>, 12> months_;
};

// The model rows of a command's --help.
inline constexpr const char kModelOptionsHelp[] =
    "Model:\n"
    "  --model M        itu (the default where its data are found): the ITU-R\n"
    "                   ionosphere, foF2 and M(3000)F2 from the ITU-R P.1239\n"
    "                   maps and the ITU-R P.533 MUF; its hops and elevation\n"
    "                   are those of the lowest-order mode at each hour's\n"
    "                   mirror height and may change from hour to hour.\n"
    "                   classic: the classic program's model (the default\n"
    "                   where the data are not found, said on standard error)\n"
    "  --data DIR       the folder of the ITU-R files COEFF01W.txt ..\n"
    "                   COEFF12W.txt; without it HFPATH_DATA, then\n"
    "                   $XDG_DATA_HOME/hfpath/itu-r (~/.local/share/hfpath/itu-r),\n"
    "                   then hfpath/itu-r under each of $XDG_DATA_DIRS\n"
    "                   (/usr/local/share:/usr/share); hfpath-get-itu-r-data\n"
    "                   (scripts/get-itu-r-data.sh in the source tree) fetches\n"
    "                   them\n"
    "  The LUF is the classic model's in both.\n"
    "\n";

// What fetches the files: the installed command, and the script it is in
// the source tree.
inline constexpr const char kItuDataFetcher[] =
    "hfpath-get-itu-r-data or the source tree's scripts/get-itu-r-data.sh fetches them";

// The one stderr line when nothing was found, without "hfpath: " and the
// line feed: for the default model, that the classic model is used; for
// `--model itu`, the error.
std::string NoItuDataMessage(const DataSearch& search, bool itu_asked);

// "itu" or "classic", as --model, the station file and every output name
// the model.
const char* ModelName(IonosphereModel model);
// True for "itu" or "classic", setting *model when not null.
bool ParseModelName(std::string_view text, IonosphereModel* model);

// The model a command runs with, and its data.
struct ModelRun {
  IonosphereModel model = IonosphereModel::kClassic;
  std::shared_ptr<const ModelData> data;
};

// What ResolveModel came to.
enum class ModelOutcome {
  kReady,    // *run is set; *note, when not empty, is the one stderr line
  kFailed,   // *err says why: exit status 1
};

// The model of a command for `month`: `asked` (--model, or the station
// file's), else itu where the data are found (FindItuData, or the folder
// of env.itu_data) and classic where not, with *note saying so.  itu asked for and nothing found, or a
// month's file that will not load, is kFailed with *err (without
// "hfpath: ").
ModelOutcome ResolveModel(std::optional<IonosphereModel> asked,
                          const std::optional<std::string>& data_option, int month,
                          const CommandEnv& env, ModelRun* run, std::string* note,
                          std::string* err);

}  // namespace hfpath

#endif  // CLI_ITU_DATA_H_
