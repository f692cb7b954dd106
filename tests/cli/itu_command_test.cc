// The itu model on the command line: where its data are found, what is
// said when they are not, each error line, and the model named in every
// output.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_harness.h"

namespace hfpath {
namespace {

using test_support::CommandRun;
using test_support::InProcess;

const char* DataFolder() {
  const char* folder = std::getenv("HFPATH_DATA");
  if (!folder || !std::filesystem::exists(std::string(folder) + "/COEFF03W.txt")) return nullptr;
  return folder;
}

const std::vector<std::string> kPredict = {"predict", "--from", "FN42", "--to", "JO01",
                                           "--ssn", "80", "--date", "2026-03-15"};

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(ItuCommand, WithoutDataTheClassicModelAndOneLine) {
  InProcess run;
  const std::string home = run.dir() + "/.local/share/hfpath/itu-r";
  const std::string dirs = run.dir() + "/share/hfpath/itu-r";
  const std::string where =
      " (hfpath-get-itu-r-data or the source tree's scripts/get-itu-r-data.sh fetches "
      "them)\n";
  // The default: classic, said once on standard error.
  CommandRun r = run.Run(With(kPredict, {"--data", run.dir() + "/none"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "hfpath: using the classic model: no ITU-R coefficient files in " +
                       run.dir() + "/none" + where);
  EXPECT_NE(r.out.find("  model classic\n"), std::string::npos) << r.out;
  // --model itu: an error that says where it looked, nothing written.
  r = run.Run(With(kPredict, {"--model", "itu"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "hfpath: --model itu: no ITU-R coefficient files in " + home + ", " + dirs +
                       where);
  // A usage error stays its two lines, without the model's line.
  r = run.Run(With(kPredict, {"--model", "itu", "--ssn", "0"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.find("ITU-R"), std::string::npos) << r.err;
  r = run.Run(With(kPredict, {"--model", "vhf"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "hfpath: --model 'vhf': not itu or classic\nTry 'hfpath predict --help'.\n");
  // The chart is the classic screen: no search, no line; --model itu refused.
  r = run.Run(With(kPredict, {"--format", "chart", "--data", run.dir() + "/none"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  r = run.Run(With(kPredict, {"--format", "chart", "--model", "itu"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "hfpath: --model itu: not with --format chart, the classic screen, which keeps "
            "the classic model\nTry 'hfpath predict --help'.\n");
}

TEST(ItuCommand, EachFaultOfTheFolderIsOneLine) {
  InProcess run;
  const std::string folder = run.dir() + "/itu";
  std::filesystem::create_directories(folder);
  // The folder is there, the month is not.
  CommandRun r = run.Run(With(kPredict, {"--data", folder}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "hfpath: " + folder + "/COEFF03W.txt: No such file or directory\n");
  EXPECT_EQ(r.out, "");
  // Cut short, and a bad number.
  run.File("itu/COEFF03W.txt", "month =  3 ITU Ionospheric coefficients\nif2(10)\n 11 35\n");
  r = run.Run(With(kPredict, {"--data", folder, "--model", "itu"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "hfpath: " + folder +
                       "/COEFF03W.txt:3: block if2(10) ends after 2 of its 10 numbers\n");
  run.File("itu/COEFF03W.txt", "month =  3 ITU Ionospheric coefficients\nif2(10)\n 11 3x5\n");
  r = run.Run(With({"map", "--from", "FN42", "--ssn", "80", "--date", "2026-03-15", "--utc",
                    "12", "--format", "csv", "--data", folder},
                   {}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "hfpath: " + folder + "/COEFF03W.txt:3: not a number: \"3x5\"\n");
}

TEST(ItuCommand, EveryOutputNamesTheModel) {
  const char* data = DataFolder();
  if (!data) GTEST_SKIP() << "no ITU-R coefficient files in HFPATH_DATA";
  InProcess run;
  run.env.hfpath_data = data;
  // Found through HFPATH_DATA, the default is itu, and nothing is said.
  CommandRun r = run.Run({"predict", "--from", "FN42", "--to", "JO01", "--ssn", "80", "--date",
                          "2026-03-15", "--data", data, "--format", "table"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("SSN 80  model itu\n"), std::string::npos) << r.out;
  r = run.Run(With(kPredict, {"--data", data, "--format", "bands"}));
  EXPECT_NE(r.out.find("SSN 80  model itu\n"), std::string::npos) << r.out;
  // 15 m opens from New England to Europe in March at sunspot number 80.
  EXPECT_NE(r.out.find("\n15m  "), std::string::npos);
  EXPECT_NE(r.out.substr(r.out.find("\n15m  ")).substr(0, 80).find_first_of("#+"),
            std::string::npos)
      << r.out;
  r = run.Run(With(kPredict, {"--data", data, "--format", "csv"}));
  EXPECT_NE(r.out.find(",ssn_table,model,best_band,best_rel\r\n"), std::string::npos);
  EXPECT_NE(r.out.find(",itu,"), std::string::npos);
  r = run.Run(With(kPredict, {"--data", data, "--format", "json"}));
  EXPECT_NE(r.out.find("\"model\":\"itu\""), std::string::npos);
  r = run.Run(With(kPredict, {"--data", data, "--model", "classic", "--format", "json"}));
  EXPECT_NE(r.out.find("\"model\":\"classic\""), std::string::npos);
  // The station file's model, under the command line's.
  const std::string station = run.File("station", "model = classic\n");
  r = run.Run(With(kPredict, {"--data", data, "--station", station}));
  EXPECT_NE(r.out.find("model classic\n"), std::string::npos) << r.out;
  r = run.Run(With(kPredict, {"--data", data, "--station", station, "--model", "itu"}));
  EXPECT_NE(r.out.find("model itu\n"), std::string::npos) << r.out;
  const std::string bad = run.File("bad", "model = vhf\n");
  r = run.Run(With(kPredict, {"--data", data, "--station", bad}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "hfpath: " + bad + ":1: model 'vhf': not itu or classic\n"
                   "Try 'hfpath predict --help'.\n");
  // The map's records and title.
  const std::vector<std::string> map = {"map", "--from", "FN42", "--ssn", "80", "--date",
                                        "2026-03-15", "--utc", "12", "--data", data};
  r = run.Run(With(map, {"--format", "csv"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(",band,model\r\n"), std::string::npos);
  EXPECT_NE(r.out.find(",itu\r\n"), std::string::npos);
  r = run.Run(With(map, {"--format", "svg", "--grid", "1"}));
  EXPECT_NE(r.out.find("model itu"), std::string::npos);
}

}  // namespace
}  // namespace hfpath
