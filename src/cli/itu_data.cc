/*
 * Finds the folder of ITU-R coefficient files and settles which ionosphere model a command runs
 * with. ResolveModel drives it: unless classic was asked for, it takes a DataSearch from the cache
 * in env.itu_data or from FindItuData, then loads one month from the folder found. The places
 * tried travel in that DataSearch, so NoItuDataMessage can name them in the error or the note.
 */
#include "cli/itu_data.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "text/label.h"

namespace hfpath {

namespace {

constexpr std::string_view kSubfolder = "/hfpath/itu-r";

bool IsFolder(const std::string& path) {
  // With an error_code the call does not throw: a path that cannot be examined counts as no
  // folder.
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// XDG_DATA_HOME and XDG_DATA_DIRS count only when absolute: a relative
// path in them is ignored, as the XDG base directory rules say.
bool Absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

}  // namespace

DataSearch FindItuData(const std::string* data_option, const CommandEnv& env) {
  DataSearch search;
  auto look = [&](const std::string& place) {
    // Recorded before the test, so a failed search lists each place tried and a successful one
    // ends with the folder found.
    search.looked.push_back(place);
    if (IsFolder(place)) {
      search.folder = place;
      return true;
    }
    return false;
  };
  // A folder named on the command line is meant: nothing else is tried.
  if (data_option) {
    look(*data_option);
    return search;
  }
  if (env.hfpath_data && *env.hfpath_data && look(env.hfpath_data)) return search;
  // An absolute XDG_DATA_HOME rules out the home fallback even when its folder is missing; a
  // relative one counts as unset.
  if (env.xdg_data_home && Absolute(env.xdg_data_home)) {
    if (look(std::string(env.xdg_data_home) + std::string(kSubfolder))) return search;
  } else if (env.home && Absolute(env.home)) {
    if (look(std::string(env.home) + "/.local/share" + std::string(kSubfolder))) return search;
  }
  std::string_view dirs = env.xdg_data_dirs && *env.xdg_data_dirs
                              ? std::string_view(env.xdg_data_dirs)
                              : std::string_view("/usr/local/share:/usr/share");
  // "/a/:b:/c" gives "/a/", then "b", skipped as relative, then "/c", where no colon is left and
  // dirs becomes empty, ending the loop.
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    if (!Absolute(dir)) continue;
    std::string place(dir);
    while (place.size() > 1 && place.back() == '/') place.pop_back();
    if (look(place + std::string(kSubfolder))) return search;
  }
  return search;
}

std::string NoItuDataMessage(const DataSearch& search, bool itu_asked) {
  std::string places;
  for (const std::string& place : search.looked) {
    places += (places.empty() ? "" : ", ") + Shown(place);
  }
  std::string message = itu_asked ? "--model itu: no ITU-R coefficient files in "
                                  : "using the classic model: no ITU-R coefficient files in ";
  // Nothing was looked at when, say, no home is set and XDG_DATA_DIRS holds only relative paths.
  message += places.empty() ? std::string("any folder") : places;
  message += " (";
  message += kItuDataFetcher;
  message += ")";
  return message;
}

const char* ModelName(IonosphereModel model) {
  return model == IonosphereModel::kItuR ? "itu" : "classic";
}

bool ParseModelName(std::string_view text, IonosphereModel* model) {
  IonosphereModel m;
  if (text == "itu") {
    m = IonosphereModel::kItuR;
  } else if (text == "classic") {
    m = IonosphereModel::kClassic;
  } else {
    return false;
  }
  if (model) *model = m;
  return true;
}

ModelOutcome ResolveModel(std::optional<IonosphereModel> asked,
                          const std::optional<std::string>& data_option, int month,
                          const CommandEnv& env, ModelRun* run, std::string* note,
                          std::string* err) {
  // From here *run is classic without data, which the early kReady returns rely on.
  note->clear();
  *run = ModelRun{};
  if (asked == IonosphereModel::kClassic) return ModelOutcome::kReady;
  const DataSearch search = env.itu_data != nullptr
                                ? env.itu_data->search()
                                : FindItuData(data_option ? &*data_option : nullptr, env);
  if (!search.folder) {
    if (asked == IonosphereModel::kItuR) {
      *err = NoItuDataMessage(search, true);
      return ModelOutcome::kFailed;
    }
    *note = NoItuDataMessage(search, false);
    return ModelOutcome::kReady;
  }
  const ModelDataLoad load = env.itu_data != nullptr
                                  ? env.itu_data->Month(month)
                                  : LoadModelData(*search.folder, month);
  // Once a folder is found, a month that will not load fails the command even if no model was
  // asked for; there is no fall back to classic.
  if (!load.ok()) {
    *err = CleanLabel(load.message);  // it may quote a file's name
    return ModelOutcome::kFailed;
  }
  run->model = IonosphereModel::kItuR;
  run->data = load.data;
  return ModelOutcome::kReady;
}

ModelDataLoad ModelDataCache::Month(int month) const {
  // Held during the load too, so threads wanting the same month do not both read it.
  const std::lock_guard<std::mutex> lock(mutex_);
  std::optional<ModelDataLoad>& kept = months_[static_cast<size_t>(month - 1)];
  // A month that failed to load is tried again next time: the file may
  // have been put right meanwhile.
  if (!kept || !kept->ok()) kept = LoadModelData(*search_.folder, month);
  // Copied out under the lock, since a failed entry may be replaced by a later call.
  return *kept;
}

}  // namespace hfpath
