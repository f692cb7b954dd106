#include "cli/output_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_harness.h"
#include "support/run_program.h"

namespace hfpath {
namespace {

using test_support::MakeTempDir;
using test_support::ReadFile;

// A scratch folder, removed with whatever is in it.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override {
    // unlink does not remove folders, so a test that makes one has to remove it itself, or the
    // rmdir below fails.
    for (const std::string& name : Names()) unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir_.c_str())) {
      while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(d);
    }
    // readdir gives no fixed order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes `text` to fd(), as the commands do.  Returns 0, or the error
  // number of the failed write.
  static int Write(const OutputFile& file, const std::string& text) {
    // write may take only part of the text, so the loop goes on from where it stopped until all is
    // written or a call fails.
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = write(file.fd(), text.data() + done, text.size() - done);
      if (n < 0) return errno;
      done += static_cast<size_t>(n);
    }
    return 0;
  }

  // The ASSERT macros need a void function and return only from this helper, so the calling test
  // runs on after a failure here.
  static void WriteWhole(const std::string& path, const std::string& text) {
    OutputFile out;
    std::string err;
    ASSERT_TRUE(out.Open(path, &err)) << err;
    ASSERT_EQ(Write(out, text), 0);
    ASSERT_TRUE(out.Finish(&err)) << err;
  }

  // Does not follow a symbolic link, so a test can see whether the name itself is still a link.
  static struct stat Lstat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
  }

  // Runs `check` in a child process as an ordinary user (nobody, when the
  // tests run as root, the folder then given to it); returns whether it
  // held.  The permission checks a redirection meets do not apply to root.
  template <typename Check>
  bool AsOrdinaryUser(Check check) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (geteuid() == 0 &&
          (chown(dir_.c_str(), kNobody, kNobody) != 0 || setgroups(0, nullptr) != 0 ||
           setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        _exit(2);
      }
      _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (geteuid() == 0) chmod(dir_.c_str(), 0700);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  static constexpr uid_t kNobody = 65534;

  std::string dir_;
};

TEST_F(OutputFileTest, NewFileGetsTheModeOfARedirection) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    // The mask belongs to the whole process, so it is put back before anything else is created.
    const mode_t saved = umask(mask);
    const std::string path = Path("new" + std::to_string(mask));
    WriteWhole(path, "picture\n");
    umask(saved);
    EXPECT_EQ(ReadFile(path), "picture\n");
    // The & 07777 drops the file type bits. A mask of 022 gives 0644, 077 gives 0600 and 0 gives
    // 0666.
    EXPECT_EQ(Lstat(path).st_mode & 07777, 0666 & ~mask) << "umask " << mask;
  }
}

TEST_F(OutputFileTest, RegularFileIsReplacedWholeAndKeepsItsMode) {
  const std::string path = Path("old.svg");
  WriteWhole(path, "a much longer old picture\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // A new inode number after the second write shows that another file took over the name.
  const ino_t old_inode = Lstat(path).st_ino;

  WriteWhole(path, "new\n");
  EXPECT_EQ(ReadFile(path), "new\n");
  const struct stat st = Lstat(path);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(st.st_ino, old_inode) << "written in place, not replaced";
  EXPECT_EQ(Names(), std::vector<std::string>{"old.svg"});
}

TEST_F(OutputFileTest, UnfinishedOutputLeavesTheOldFileAndNoTemporary) {
  const std::string kept = Path("kept.csv");
  WriteWhole(kept, "old\n");
  {
    OutputFile out;
    std::string err;
    ASSERT_TRUE(out.Open(kept, &err)) << err;
    ASSERT_EQ(Write(out, "half of the new"), 0);
    // The second output has no earlier file, so its name must not appear at all, while the first
    // must keep its old text.
    OutputFile fresh;
    ASSERT_TRUE(fresh.Open(Path("fresh.csv"), &err)) << err;
    ASSERT_EQ(Write(fresh, "half"), 0);
  }  // a failed run returns without Finish
  EXPECT_EQ(ReadFile(kept), "old\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.csv"});
}

// A write that fails half-way (here at the file size limit, where write()
// fails with EFBIG once SIGXFSZ is ignored) leaves the name as it was.
TEST_F(OutputFileTest, FailedWriteIsReportedAndLeavesNoPartialFile) {
  const std::string path = Path("big.json");
  WriteWhole(path, "old\n");
  struct sigaction ignore {}, saved_action {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &saved_action), 0);
  rlimit saved_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
  rlimit small = saved_limit;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  std::string err;
  int error = 0;
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(path, &err)) << err;
    // The first write can take 1000 of the 5000 bytes, up to the limit; the next one cannot add a
    // byte and fails with EFBIG.
    error = Write(file, std::string(5000, 'x'));
  }  // the command stops without Finish
  // Limit and signal action hold for the whole process, so they are restored before the checks,
  // whose own output could otherwise hit the limit.
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  sigaction(SIGXFSZ, &saved_action, nullptr);

  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(ReadFile(path), "old\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"big.json"});
}

TEST_F(OutputFileTest, SymbolicLinkStaysALinkWithTheTextInItsTarget) {
  const std::string target = Path("target.svg");
  WriteWhole(target, "old target\n");
  // A relative target is looked up from the folder that holds the link, not from the current one.
  ASSERT_EQ(symlink("target.svg", Path("link.svg").c_str()), 0);
  // A dangling link is written through too: its target is created.
  ASSERT_EQ(symlink("later.svg", Path("dangling.svg").c_str()), 0);

  WriteWhole(Path("link.svg"), "through the link\n");
  WriteWhole(Path("dangling.svg"), "made\n");
  EXPECT_TRUE(S_ISLNK(Lstat(Path("link.svg")).st_mode));
  EXPECT_TRUE(S_ISLNK(Lstat(Path("dangling.svg")).st_mode));
  EXPECT_EQ(ReadFile(target), "through the link\n");
  EXPECT_EQ(ReadFile(Path("later.svg")), "made\n");
}

TEST_F(OutputFileTest, FifoStaysAFifo) {
  const std::string fifo = Path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string read_back;
  // Opening a FIFO for writing normally waits for a reader, so the reader needs its own thread,
  // started first. It ends once the writer has closed, and join must come before read_back is
  // used.
  std::thread reader([&] { read_back = ReadFile(fifo); });
  WriteWhole(fifo, "streamed\n");
  reader.join();
  EXPECT_EQ(read_back, "streamed\n");
  EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
  EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(OutputFileTest, OpenFailuresGiveTheReason) {
  ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {Path("missing/map.svg"), "No such file or directory"},
      {Path("folder"), "Is a directory"},
  };
  for (const auto& c : cases) {
    OutputFile out;
    std::string err;
    EXPECT_FALSE(out.Open(c.name, &err)) << c.name;
    EXPECT_EQ(err, c.reason) << c.name;
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
  // Needed here because TearDown only unlinks the names it finds.
  rmdir(Path("folder").c_str());
}

// A signal that ends the program half-way through a replaced file, SIGKILL
// among them, leaves no temporary file; one the program was started with
// ignored stays ignored.  The writing program is a child, so that the signal ends
// only it.
TEST_F(OutputFileTest, EndingSignalRemovesTheTemporaryFile) {
  WriteWhole(Path("kept.svg"), "old\n");
  const struct {
    int signal_number;
    bool ignored;
  } cases[] = {{SIGTERM, false}, {SIGINT, false},  {SIGHUP, false},
               {SIGHUP, true},   {SIGQUIT, false}, {SIGUSR1, false},
               {SIGUSR2, false}, {SIGALRM, false}, {SIGPIPE, false},
               {SIGXCPU, false}, {SIGKILL, false}};
  for (const auto& c : cases) {
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (c.ignored) signal(c.signal_number, SIG_IGN);
      {
        OutputFile out;
        std::string err;
        if (!out.Open(Path("kept.svg"), &err) || Write(out, "half") != 0) {
          _exit(3);
        }
        raise(c.signal_number);
      }
      _exit(4);  // the signal was ignored; the destructor removed the file
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4)
          << "signal " << c.signal_number << ", status " << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number)
          << "signal " << c.signal_number << ", status " << status;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.svg"})
        << "signal " << c.signal_number;
    EXPECT_EQ(ReadFile(Path("kept.svg")), "old\n");
  }
}

TEST_F(OutputFileTest, ReadOnlyFileIsRefusedAsByARedirection) {
  EXPECT_TRUE(AsOrdinaryUser([&] {
    const std::string path = Path("ro.csv");
    WriteWhole(path, "old\n");
    chmod(path.c_str(), 0444);
    OutputFile out;
    std::string err;
    return !out.Open(path, &err) && err == "Permission denied" &&
           ReadFile(path) == "old\n" && Names() == std::vector<std::string>{"ro.csv"};
  }));
}

// As root, a replaced file stays its owner's, with its permission bits but
// never a setuid, setgid or sticky bit.
TEST_F(OutputFileTest, ReplacedFileKeepsOwnerAndGroupButNoSpecialBits) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to others";
  const struct {
    mode_t mode, kept;
  } rows[] = {{0640, 0640}, {04755, 0755}, {02750, 0750}, {01777, 0777}, {07700, 0700}};
  for (const auto& row : rows) {
    const std::string path = Path("theirs.csv");
    WriteWhole(path, "old\n");
    ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod(path.c_str(), row.mode), 0);
    WriteWhole(path, "new\n");
    const struct stat st = Lstat(path);
    EXPECT_EQ(ReadFile(path), "new\n");
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 07777, row.kept) << std::oct << row.mode;
    unlink(path.c_str());
  }
}

// A file that cannot be replaced by a file of the same owner, or whose
// other names a new file would leave behind, is written in place.
TEST_F(OutputFileTest, FilesThatCannotBeReplacedAreWrittenInPlace) {
  // Two names of one file: both see the new text.
  WriteWhole(Path("a.csv"), "a much longer old text\n");
  ASSERT_EQ(link(Path("a.csv").c_str(), Path("b.csv").c_str()), 0);
  const ino_t inode = Lstat(Path("a.csv")).st_ino;
  WriteWhole(Path("a.csv"), "new\n");
  EXPECT_EQ(ReadFile(Path("b.csv")), "new\n");
  EXPECT_EQ(Lstat(Path("a.csv")).st_ino, inode);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", "b.csv"}));
  unlink(Path("b.csv").c_str());

  // A writable file in a folder that allows no new name.
  EXPECT_TRUE(AsOrdinaryUser([&] {
    WriteWhole(Path("in.csv"), "a much longer old text\n");
    chmod(dir_.c_str(), 0555);
    OutputFile out;
    std::string err;
    const bool written = out.Open(Path("in.csv"), &err) &&
                         out.way() == OutputFile::Way::kInPlace &&
                         Write(out, "new\n") == 0 && out.Finish(&err);
    chmod(dir_.c_str(), 0755);
    return written && ReadFile(Path("in.csv")) == "new\n";
  })) << "read-only folder";
  unlink(Path("in.csv").c_str());

  // Someone else's file, writable by all, which this user cannot give to
  // a new file of its own.
  if (geteuid() == 0) {
    WriteWhole(Path("theirs.csv"), "old\n");
    ASSERT_EQ(chown(Path("theirs.csv").c_str(), 1234, 1234), 0);
    ASSERT_EQ(chmod(Path("theirs.csv").c_str(), 0666), 0);
    EXPECT_TRUE(AsOrdinaryUser([&] {
      OutputFile out;
      std::string err;
      return out.Open(Path("theirs.csv"), &err) &&
             out.way() == OutputFile::Way::kInPlace && Write(out, "new\n") == 0 &&
             out.Finish(&err) && ReadFile(Path("theirs.csv")) == "new\n";
    })) << "another's file";
    EXPECT_EQ(Lstat(Path("theirs.csv")).st_uid, 1234u);
  }
}

TEST_F(OutputFileTest, NamesOfTheLongestLengthAreWritten) {
  const std::string path = Path(std::string(255, 'n'));
  WriteWhole(path, "new\n");
  WriteWhole(path, "replaced\n");
  EXPECT_EQ(ReadFile(path), "replaced\n");
  EXPECT_EQ(Names(), std::vector<std::string>{std::string(255, 'n')});
}

// The file-size limit fails the write with a message, not a silent
// SIGXFSZ, and leaves nothing behind.
TEST(OutputFileProgram, FileSizeLimitIsReportedAsFileTooLarge) {
  test_support::TempDir dir;
  test_support::ProgramSetup setup;
  // The classic model: without the ITU-R files a notice would come first.
  setup.args = {"map", "--from", "FN20", "--ssn", "100", "--utc", "3",
                "--model", "classic", "--format", "csv", "-o", "out.csv"};
  setup.env = {"XDG_CONFIG_HOME=" + dir.path()};
  setup.file_size_limit = 100000;
  const test_support::ProgramRun run = test_support::RunProgram("", dir.path(), setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "hfpath: out.csv: File too large\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A name with escape sequences reaches the terminal without them.
TEST(OutputFileProgram, NamesInMessagesAreShownWithoutEscapes) {
  test_support::TempDir dir;
  const test_support::ProgramRun run = test_support::RunWithArgs(
      HFPATH_EXE,
      {"map", "--from", "FN20", "--ssn", "100", "--utc", "3", "--format", "csv",
       "-o", "no\x1b]0;title\x07w\x1b[31mhere/map.csv\r"},
      "", dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "hfpath: nowhere/map.csv\\r: No such file or directory\n");
}

TEST(OutputFile, DashIsStandardOutput) {
  OutputFile out;
  std::string err;
  ASSERT_TRUE(out.Open("-", &err));
  EXPECT_EQ(out.display_name(), "standard output");
  EXPECT_TRUE(out.Finish(&err));
  // F_GETFD fails on a closed descriptor, so this shows that Finish left standard output open.
  EXPECT_NE(fcntl(STDOUT_FILENO, F_GETFD), -1) << "standard output was closed";
}

}  // namespace
}  // namespace hfpath
