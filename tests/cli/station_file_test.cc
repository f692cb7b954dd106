/*
 * Tests how station settings travel from raw text to a merged set: `key = value` lines are parsed
 * into optional texts, command-line texts are laid over them, and a file is chosen and loaded from
 * disk. Each text carries an origin string, which lets a later message name the file, line and key
 * or the option. The load tests share a fixture that builds a fresh config folder and home for
 * each test and passes both in as arguments, so the settings of the user running the tests play no
 * part. The FIFO cases fork, because opening a FIFO can block until its other end is opened.
 */
#include "cli/station_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace hfpath {
namespace {

using test_support::MakeTempDir;

// The marker keeps an absent key apart from an empty value, and lets a failed comparison print
// something instead of reading an empty optional.
std::string ValueOf(const StationTexts& texts, StationKey key) {
  return texts[key] ? texts[key]->value : "<unset>";
}

TEST(ParseStationFile, ReadsEveryKeyAndSkipsCommentsAndBlanks) {
  // Only the first '=' splits a line, so the value of `from` keeps its own '='. Blanks, tabs and
  // the CR of a CR LF ending are trimmed. A '#' after leading blanks still starts a comment;
  // otherwise the far-gain of -3 would count as a repeated key.
  const std::string text =
      "# my station\n"
      "\n"
      "from = Home=FN20xr\n"
      "   \t\n"
      "  power=400 \r\n"
      "gain\t=  6.5\n"
      "  # far-gain = 9\n"
      "far-gain = -3\n"
      "mode = ft8";  // no line feed at the end
  StationTexts texts;
  std::string err;
  ASSERT_TRUE(ParseStationFile("st", text, &texts, &err)) << err;
  EXPECT_EQ(ValueOf(texts, StationKey::kFrom), "Home=FN20xr");
  EXPECT_EQ(ValueOf(texts, StationKey::kPower), "400");
  EXPECT_EQ(ValueOf(texts, StationKey::kGain), "6.5");
  EXPECT_EQ(ValueOf(texts, StationKey::kFarGain), "-3");
  EXPECT_EQ(ValueOf(texts, StationKey::kMode), "ft8");
  EXPECT_EQ(ValueOf(texts, StationKey::kSnr), "<unset>");
  // A bad value is named by file, line and key.
  EXPECT_EQ(texts[StationKey::kPower]->origin, "st:5: power");
  // Skipped lines are counted too: comments and blanks included, power stands on the fifth line
  // and mode on the ninth.
  EXPECT_EQ(texts[StationKey::kMode]->origin, "st:9: mode");
}

TEST(ParseStationFile, SkipsAByteOrderMarkAtTheStart) {
  StationTexts texts;
  std::string err;
  // Left in place, the three bytes would join the key and make it unknown. The hex escape ends
  // before 'p' because that is no hex digit; a key starting with a to f would need a split
  // literal.
  ASSERT_TRUE(ParseStationFile("st", "\xEF\xBB\xBFpower = 5\n", &texts, &err)) << err;
  EXPECT_EQ(ValueOf(texts, StationKey::kPower), "5");
}

TEST(ParseStationFile, BadLinesNameFileAndLine) {
  const struct {
    // Not a C string, since one row holds a NUL byte that would end it after the 'p'. Its length
    // of 9 is p, NUL, w, r and the five bytes from the blank to the line feed.
    std::string text;
    const char* err;
  } rows[] = {
      {"pwr = 5\n", "/h/station:1: unknown key 'pwr'"},
      {"# x\n\npower = 5\npower = 6\n", "/h/station:4: repeated key 'power'"},
      {"mode = cw\ngain = 1\nsnr = 30\n", "/h/station:3: mode and snr exclude each other"},
      {"snr = 30\nmode = cw\n", "/h/station:2: mode and snr exclude each other"},
      {"power 5\n", "/h/station:1: not a line 'key = value'"},
      {" = 5\n", "/h/station:1: unknown key ''"},
      {"Power = 5\n", "/h/station:1: unknown key 'Power'"},
      {"--power = 5\n", "/h/station:1: unknown key '--power'"},
      // No escape sequence of the file reaches the terminal.
      {"\x1b[2Jpwr = 5\n", "/h/station:1: unknown key 'pwr'"},
      // Bytes that show as nothing on a terminal are shown.
      {std::string("p\0wr = 5\n", 9), "/h/station:1: unknown key 'p\\0wr'"},
      // A byte-order mark is skipped only at the start of the file.
      {"power = 5\n\xEF\xBB\xBFgain = 1\n", "/h/station:2: unknown key '\xEF\xBB\xBFgain'"},
  };
  for (const auto& row : rows) {
    StationTexts texts;
    std::string err;
    EXPECT_FALSE(ParseStationFile("/h/station", row.text, &texts, &err)) << row.text;
    EXPECT_EQ(err, row.err) << row.text;
  }
}

// Builds texts without the parser. `origin` is a prefix to which the key's name is added: "f:1: "
// gives "f:1: power", and "--" gives "--gain".
StationTexts Given(std::initializer_list<std::pair<StationKey, const char*>> values,
                   const char* origin) {
  // Indexed by the enum's value, so the names must stand in the order of StationKey.
  static constexpr const char* kNames[kStationKeyCount] = {
      "from", "power", "gain", "far-gain", "mode", "snr", "ssn-table"};
  StationTexts texts;
  for (const auto& [key, value] : values) {
    texts[key] = StationText{value, origin + std::string(kNames[static_cast<int>(key)])};
  }
  return texts;
}

// Mode and snr are merged as a pair: one given on the command line also clears the other from the
// file. A plain overlay of single keys would leave both set, a state the parser refuses within one
// file.
TEST(MergeStationTexts, CommandLineWinsKeyByKey) {
  using K = StationKey;
  const struct {
    const char* label;
    StationTexts file, command_line;
    const char* power;
    const char* gain;
    const char* mode;
    const char* snr;
  } rows[] = {
      {"file alone",
       Given({{K::kPower, "5"}, {K::kMode, "cw"}}, "f:1: "), Given({}, "--"),
       "5", "<unset>", "cw", "<unset>"},
      {"a key on both",
       Given({{K::kPower, "5"}, {K::kGain, "3"}}, "f:1: "),
       Given({{K::kPower, "50"}}, "--"), "50", "3", "<unset>", "<unset>"},
      {"snr on the command line replaces the file's mode",
       Given({{K::kMode, "cw"}}, "f:1: "), Given({{K::kSnr, "30"}}, "--"),
       "<unset>", "<unset>", "<unset>", "30"},
      {"mode on the command line replaces the file's snr",
       Given({{K::kSnr, "30"}}, "f:1: "), Given({{K::kMode, "wspr"}}, "--"),
       "<unset>", "<unset>", "wspr", "<unset>"},
  };
  for (const auto& row : rows) {
    const StationTexts merged = MergeStationTexts(row.file, row.command_line);
    EXPECT_EQ(ValueOf(merged, K::kPower), row.power) << row.label;
    EXPECT_EQ(ValueOf(merged, K::kGain), row.gain) << row.label;
    EXPECT_EQ(ValueOf(merged, K::kMode), row.mode) << row.label;
    EXPECT_EQ(ValueOf(merged, K::kSnr), row.snr) << row.label;
  }
  // A text keeps its origin through the merge, so a bad value is still blamed on the place it was
  // written.
  const StationTexts merged = MergeStationTexts(
      Given({{K::kPower, "5"}}, "f:1: "), Given({{K::kGain, "1"}}, "--"));
  EXPECT_EQ(merged[K::kPower]->origin, "f:1: power");
  EXPECT_EQ(merged[K::kGain]->origin, "--gain");
}

TEST(DefaultStationPath, XdgConfigHomeFirstThenHome) {
  // The first argument is the value of XDG_CONFIG_HOME, the second that of HOME. Null and empty
  // both count as unset.
  EXPECT_EQ(DefaultStationPath("/x", "/h"), "/x/hfpath/station");
  EXPECT_EQ(DefaultStationPath("", "/h"), "/h/.config/hfpath/station");
  EXPECT_EQ(DefaultStationPath(nullptr, "/h"), "/h/.config/hfpath/station");
  EXPECT_EQ(DefaultStationPath(nullptr, ""), std::nullopt);
  // Relative folders are ignored, as the XDG base directory rules say.
  EXPECT_EQ(DefaultStationPath("config", "/h"), "/h/.config/hfpath/station");
  // A relative home is refused as well, so no candidate is left and the result is empty.
  EXPECT_EQ(DefaultStationPath("config", "home"), std::nullopt);
  EXPECT_EQ(DefaultStationPath(nullptr, nullptr), std::nullopt);
}

// A temporary config folder and home with station files in them.
class LoadStationFileTest : public ::testing::Test {
 protected:
  // Creates the two folders in which the default path can lie, but no station file; a test that
  // wants one writes it.
  void SetUp() override {
    dir_ = MakeTempDir();
    config_ = dir_ + "/config";
    home_ = dir_ + "/home";
    std::filesystem::create_directories(config_ + "/hfpath");
    std::filesystem::create_directories(home_ + "/.config/hfpath");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // following Load. The folder must already exist, as ofstream creates none.
    std::ofstream(path) << text;
  }
  // Clears the results first, so a test may load several times without seeing texts or a message
  // of the load before.
  bool Load(const StationFileChoice& choice, const char* xdg) {
    texts_ = StationTexts{};
    err_.clear();
    return LoadStationFile(choice, xdg, home_.c_str(), -1, &texts_, &err_);
  }

  std::string dir_, config_, home_;
  StationTexts texts_;
  std::string err_;
};

// Each file has a power of its own, so the value read tells which file was chosen: 1 from the
// config folder, 2 from home, 3 from the named file.
TEST_F(LoadStationFileTest, ReadsTheDefaultFileOrTheOneNamed) {
  Write(config_ + "/hfpath/station", "power = 1\n");
  Write(home_ + "/.config/hfpath/station", "power = 2\n");
  Write(dir_ + "/other", "power = 3\n");
  ASSERT_TRUE(Load({}, config_.c_str())) << err_;
  EXPECT_EQ(ValueOf(texts_, StationKey::kPower), "1");
  ASSERT_TRUE(Load({}, "")) << err_;
  EXPECT_EQ(ValueOf(texts_, StationKey::kPower), "2");
  ASSERT_TRUE(Load({dir_ + "/other", false}, config_.c_str())) << err_;
  EXPECT_EQ(ValueOf(texts_, StationKey::kPower), "3");
  EXPECT_EQ(texts_[StationKey::kPower]->origin, dir_ + "/other:1: power");
  // Both default files exist here, so the unset power shows that the flag stopped the reading.
  ASSERT_TRUE(Load({std::nullopt, true}, config_.c_str())) << err_;
  EXPECT_FALSE(texts_[StationKey::kPower].has_value());
}

TEST_F(LoadStationFileTest, MissingDefaultFileIsNoError) {
  const std::string empty = dir_ + "/empty";
  std::filesystem::create_directories(empty);
  ASSERT_TRUE(Load({}, empty.c_str())) << err_;
  EXPECT_FALSE(texts_[StationKey::kPower].has_value());
}

TEST_F(LoadStationFileTest, ErrorsNameTheFile) {
  Write(config_ + "/hfpath/station", "\npwr = 5\n");
  EXPECT_FALSE(Load({}, config_.c_str()));
  EXPECT_EQ(err_, config_ + "/hfpath/station:2: unknown key 'pwr'");
  // --no-station reads nothing, not even a bad file.
  EXPECT_TRUE(Load({std::nullopt, true}, config_.c_str())) << err_;

  // A file named by the user must exist, unlike the default one. No line is at fault, so the
  // message quotes the option and ends in the system's error text.
  EXPECT_FALSE(Load({dir_ + "/none", false}, config_.c_str()));
  EXPECT_EQ(err_, "--station '" + dir_ + "/none': No such file or directory");
  EXPECT_FALSE(Load({dir_, false}, config_.c_str()));
  EXPECT_EQ(err_, "--station '" + dir_ + "': Is a directory");

  // A default file that is there but cannot be read is an error too.
  std::filesystem::remove(config_ + "/hfpath/station");
  // A folder in the file's place cannot be read even by root, whom permission bits would not stop.
  std::filesystem::create_directories(config_ + "/hfpath/station");
  EXPECT_FALSE(Load({}, config_.c_str()));
  EXPECT_EQ(err_, config_ + "/hfpath/station: not a regular file (a folder)");
}

// Exits 0 when `check` holds in a child process, which an alarm ends should
// it hang.
template <typename Check>
void ExpectInChild(Check check, const char* what) {
  // The child works on a copy of the fixture: what `check` stores in texts_ or err_ is lost to the
  // parent, so it has to compare for itself and return the verdict.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // SIGALRM ends the child by default. _exit then skips the rest of the test run, including
    // TearDown, which would delete the folder the parent still uses.
    alarm(60);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << what << (WIFSIGNALED(status) ? ": hung" : ": failed");
}

TEST_F(LoadStationFileTest, TheDefaultFileMustBeARegularFile) {
  const std::string path = config_ + "/hfpath/station";
  // A FIFO with no writer: an error at once, not a wait for ever.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  ExpectInChild([&] {
    return !Load({}, config_.c_str()) && err_ == path + ": not a regular file (a FIFO)";
  }, "a FIFO");
  std::filesystem::remove(path);
  // A symbolic link to nothing is not a missing file.
  std::filesystem::create_symlink(dir_ + "/gone", path);
  // Opening a dangling link fails with the same "no such file" error as a missing file, which is
  // accepted for the default path, so the loader has to tell the two apart.
  EXPECT_FALSE(Load({}, config_.c_str()));
  EXPECT_EQ(err_, path + ": a symbolic link to a file that does not exist");
  // Removes the link itself. The name must be free again, because create_symlink fails on an
  // existing one.
  std::filesystem::remove(path);
  // A link to a regular file is read.
  Write(dir_ + "/real", "power = 4\n");
  std::filesystem::create_symlink(dir_ + "/real", path);
  ASSERT_TRUE(Load({}, config_.c_str())) << err_;
  EXPECT_EQ(ValueOf(texts_, StationKey::kPower), "4");
}

TEST_F(LoadStationFileTest, ANamedFileMayBeAFifo) {
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening either end of a FIFO waits for the other, so one process opening both in turn would
  // hang. The child's exit closes the write end, which gives the reader its end of file.
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = open(fifo.c_str(), O_WRONLY);
    const char text[] = "power = 9\n";
    _exit(fd >= 0 && write(fd, text, sizeof text - 1) == sizeof text - 1 ? 0 : 1);
  }
  EXPECT_TRUE(Load({fifo, false}, config_.c_str())) << err_;
  EXPECT_EQ(ValueOf(texts_, StationKey::kPower), "9");
  int status = 0;
  waitpid(writer, &status, 0);
}

// /dev/zero never ends and holds no line feed, so the limit on a line's length must act during the
// read; a check after reading the whole file would never be reached.
TEST_F(LoadStationFileTest, EndlessFilesAreRefused) {
  EXPECT_FALSE(Load({"/dev/zero", false}, config_.c_str()));
  EXPECT_EQ(err_, "--station '/dev/zero': line 1 is longer than 4096 bytes");
}

}  // namespace
}  // namespace hfpath
