/*
 * Checks the search for a folder of coefficient files and the message for when there is none. Each
 * case fills a CommandEnv by hand instead of reading the process environment. FindItuData takes it
 * with an optional folder from the command line and gives back the folder found, if one was, and
 * the places it looked at, in order. NoItuDataMessage turns that result into one line of text.
 */
#include "cli/itu_data.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "cli/cli_harness.h"

namespace hfpath {
namespace {

using test_support::TempDir;

TEST(FindItuData, FirstFoundWins) {
  TempDir dir;
  const std::string t = dir.path();
  // Each name is appended to the temporary path as it stands, hence the leading slash. /given and
  // /nobody must stay uncreated, since rows below count on them missing.
  for (const char* folder : {"/opt", "/home/.local/share/hfpath/itu-r", "/xdg/hfpath/itu-r",
                             "/sys1/hfpath/itu-r", "/sys2/hfpath/itu-r"}) {
    std::filesystem::create_directories(t + folder);
  }
  const std::string data = t + "/opt", home = t + "/home", xdg = t + "/xdg";
  const std::string option = t + "/given", file = dir.File("plain", "x"), nohome = t + "/nobody";
  const struct {
    const char* label;
    const std::string* option;
    const char* hfpath_data;
    const char* home;
    const char* xdg_data_home;
    std::string found;
    std::vector<std::string> looked;
  } rows[] = {
      {"--data alone, even when missing", &option, data.c_str(), home.c_str(), xdg.c_str(), "",
       {option}},
      {"HFPATH_DATA", nullptr, data.c_str(), home.c_str(), xdg.c_str(), data, {data}},
      {"XDG_DATA_HOME", nullptr, nullptr, home.c_str(), xdg.c_str(), xdg + "/hfpath/itu-r",
       {xdg + "/hfpath/itu-r"}},
      {"HOME when XDG_DATA_HOME is unset or relative", nullptr, "", home.c_str(), "relative",
       home + "/.local/share/hfpath/itu-r", {home + "/.local/share/hfpath/itu-r"}},
      // A file is not a folder; XDG_DATA_DIRS in order, relative entries
      // skipped, a trailing slash dropped.
      {"XDG_DATA_DIRS", nullptr, file.c_str(), nohome.c_str(), nullptr,
       t + "/sys1/hfpath/itu-r",
       {file, nohome + "/.local/share/hfpath/itu-r", t + "/none/hfpath/itu-r",
        t + "/sys1/hfpath/itu-r"}},
  };
  // /none does not exist and is still listed as looked at, while the relative entry is not. /sys2
  // exists but is absent from the expected list, because the search ends at /sys1.
  const std::string dirs = t + "/none:relative:" + t + "/sys1/:" + t + "/sys2";
  for (const auto& row : rows) {
    CommandEnv env;
    env.hfpath_data = row.hfpath_data;
    env.home = row.home;
    env.xdg_data_home = row.xdg_data_home;
    env.xdg_data_dirs = dirs.c_str();
    const DataSearch search = FindItuData(row.option, env);
    // Empty text stands for no folder found, as in the --data row.
    EXPECT_EQ(search.folder.value_or(""), row.found) << row.label;
    EXPECT_EQ(search.looked, row.looked) << row.label;
  }
}

TEST(FindItuData, NothingFoundSaysWhereItLooked) {
  CommandEnv env;
  env.home = "/nonexistent/home";
  env.xdg_data_dirs = "/nonexistent/a:/nonexistent/b";
  const DataSearch search = FindItuData(nullptr, env);
  EXPECT_FALSE(search.folder);
  EXPECT_EQ(NoItuDataMessage(search, false),
            "using the classic model: no ITU-R coefficient files in "
            "/nonexistent/home/.local/share/hfpath/itu-r, /nonexistent/a/hfpath/itu-r, "
            "/nonexistent/b/hfpath/itu-r (hfpath-get-itu-r-data or the source tree's "
            "scripts/get-itu-r-data.sh fetches them)");
  const std::string given = "/nonexistent/given";
  EXPECT_EQ(NoItuDataMessage(FindItuData(&given, env), true),
            "--model itu: no ITU-R coefficient files in /nonexistent/given "
            "(hfpath-get-itu-r-data or the source tree's scripts/get-itu-r-data.sh "
            "fetches them)");
  // A folder's name reaches the terminal as every quoted name does: no
  // escape sequence, no byte that is not UTF-8 (found by the fuzz target).
  const std::string hostile = "/nonexistent/\x1b]0;title\x07x\xff\r";
  // Everything from ESC through BEL goes, x stays, the byte 0xff becomes a question mark and the
  // CR becomes a backslash and an r.
  EXPECT_EQ(NoItuDataMessage(FindItuData(&hostile, env), true),
            "--model itu: no ITU-R coefficient files in /nonexistent/x?\\r "
            "(hfpath-get-itu-r-data or the source tree's scripts/get-itu-r-data.sh "
            "fetches them)");
  // Unset XDG_DATA_DIRS means /usr/local/share:/usr/share.
  env.xdg_data_dirs = nullptr;
  env.home = nullptr;
  const DataSearch defaults = FindItuData(nullptr, env);
  // Only the first entry is certain: where /usr/local/share holds the folder, the search ends
  // there and /usr/share is not listed.
  ASSERT_GE(defaults.looked.size(), 1u);
  EXPECT_EQ(defaults.looked[0], "/usr/local/share/hfpath/itu-r");
}

}  // namespace
}  // namespace hfpath
