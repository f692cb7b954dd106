#include "report/openings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "checked/checked.h"
#include "support/run_program.h"

namespace hfpath {
namespace {

using test_support::MakeTempDir;
using test_support::ReadFile;

// An opening's values with a label of its own for the record to read.
struct OpeningState {
  float UtcHour;
  float PathMuf;
  float PathLuf;
  std::string TargetLabel;
  operator OpeningFields() const {
    return {UtcHour, PathMuf, PathLuf, TargetLabel};
  }
};

OpeningState Opening(float UtcHour, float PathMuf, float PathLuf,
                     const std::string& TargetLabel) {
  return {UtcHour, PathMuf, PathLuf, TargetLabel};
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Openings, RecordIsFileNumbersAndQuotedLabel) {
  struct Case {
    OpeningState state;
    std::string record;
  };
  const Case cases[] = {
      {Opening(14.0f, 21.47134f, 6.25f, "To W.Europe (London, England) "),
       "14,21.47134,6.25,\"To W.Europe (London, England) \"\r\n"},
      {Opening(0.0f, 9.8f, 0.5f, "To Japan (Tokyo) "),
       "0,9.8,.5,\"To Japan (Tokyo) \"\r\n"},
      {Opening(23.0f, 30.0f, 0.5f, "To Australia (Melbourne) "),
       "23,30,.5,\"To Australia (Melbourne) \"\r\n"},
      // A quote in the label is not escaped; a long label is not broken.
      {Opening(5.0f, 12345678.0f, 0.0f, "Say \"hi\", then go"),
       "5,1.234568E+07,0,\"Say \"hi\", then go\"\r\n"},
      {Opening(1.0f, 2.0f, 1.0f, std::string(100, 'x')),
       "1,2,1,\"" + std::string(100, 'x') + "\"\r\n"},
      {Opening(-1.0f, -0.25f, 1E-20f, std::string(1000, 'y')),
       "-1,-.25,1E-20,\"" + std::string(1000, 'y') + "\"\r\n"},
      {Opening(2.0f, 3.0f, 1.0f, ""), "2,3,1,\"\"\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpeningRecord(c.state), c.record) << c.state.TargetLabel;
    // WriteOpening puts the record together on its own.
    StringOpeningsSink sink;
    WriteOpening(c.state, sink);
    EXPECT_EQ(sink.contents(), c.record) << c.state.TargetLabel;
  }
}

TEST(Openings, StringSinkKeepsRecordsThenOneEndByte) {
  StringOpeningsSink sink;
  WriteOpening(Opening(0.0f, 9.8f, 0.5f, "To Japan (Tokyo) "), sink);
  WriteOpening(Opening(23.0f, 30.0f, 0.5f, "To Australia (Melbourne) "), sink);
  sink.Close();
  sink.Close();
  EXPECT_EQ(sink.contents(),
            "0,9.8,.5,\"To Japan (Tokyo) \"\r\n"
            "23,30,.5,\"To Australia (Melbourne) \"\r\n\x1A");
}

class OpeningsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    path_ = dir_ + "/muf.dat";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
  std::string path_;
};

TEST_F(OpeningsFileTest, FlushHandsRecordsOverAndCloseAddsTheEndByte) {
  std::unique_ptr<OpeningsFile> file = OpeningsFile::Create(path_);
  EXPECT_EQ(ReadFile(path_), "");

  WriteOpening(Opening(14.0f, 21.47134f, 6.25f,
                       "To W.Europe (London, England) "),
               *file);
  file->Flush();
  // The record is in the file, not in memory, once flushed.
  EXPECT_EQ(ReadFile(path_),
            "14,21.47134,6.25,\"To W.Europe (London, England) \"\r\n");
  file->Flush();
  WriteOpening(Opening(0.0f, 9.8f, 0.5f, "To Japan (Tokyo) "), *file);
  // Close flushes what is still held before the end byte.
  file->Close();
  file->Close();

  EXPECT_EQ(ReadFile(path_),
            "14,21.47134,6.25,\"To W.Europe (London, England) \"\r\n"
            "0,9.8,.5,\"To Japan (Tokyo) \"\r\n\x1A");
  EXPECT_FALSE(file->is_open());
}

TEST_F(OpeningsFileTest, FileWithoutOpeningsHoldsOnlyTheEndByte) {
  OpeningsFile::Create(path_)->Close();
  EXPECT_EQ(ReadFile(path_), "\x1A");
}

TEST_F(OpeningsFileTest, DestroyingAnOpenFileClosesIt) {
  {
    std::unique_ptr<OpeningsFile> file = OpeningsFile::Create(path_);
    WriteOpening(Opening(0.0f, 9.8f, 0.5f, "L"), *file);
  }
  EXPECT_EQ(ReadFile(path_), "0,9.8,.5,\"L\"\r\n\x1A");
}

TEST_F(OpeningsFileTest, ReplacesAnExistingFile) {
  WriteTextFile(path_, "3,10,2,\"from an earlier run\"\r\n\x1A");
  std::unique_ptr<OpeningsFile> file = OpeningsFile::Create(path_);
  EXPECT_EQ(ReadFile(path_), "");
  file->Close();
  EXPECT_EQ(ReadFile(path_), "\x1A");
}

TEST_F(OpeningsFileTest, ReplacesASymbolicLinkAndLeavesItsTargetAlone) {
  const std::string target = dir_ + "/target";
  WriteTextFile(target, "precious");
  ASSERT_EQ(symlink(target.c_str(), path_.c_str()), 0);

  std::unique_ptr<OpeningsFile> file = OpeningsFile::Create(path_);
  WriteOpening(Opening(1.0f, 2.0f, 1.0f, "L"), *file);
  file->Close();

  EXPECT_EQ(ReadFile(target), "precious");
  struct stat st;
  ASSERT_EQ(lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadFile(path_), "1,2,1,\"L\"\r\n\x1A");
}

TEST_F(OpeningsFileTest, DirectoryOfThatNameIsTooManyFilesAndStays) {
  ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);
  WriteTextFile(path_ + "/inside", "kept");

  try {
    OpeningsFile::Create(path_);
    FAIL() << "a directory named muf.dat was opened";
  } catch (const OpeningsFileError& error) {
    EXPECT_EQ(error.report(), FatalReport::kTooManyFiles);
    EXPECT_STREQ(error.what(), "Too many files");
    EXPECT_NE(error.reason().find("Is a directory"), std::string::npos)
        << error.reason();
  }
  struct stat st;
  ASSERT_EQ(lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(ReadFile(path_ + "/inside"), "kept");
}

// Writes records of 15 bytes into a file limited to `limit_bytes` in a
// child process, until the limit stops one, then closes it.  Exit status 0
// when the failure was "Disk full" with the system's reason and the end
// byte was written, 4 when the end byte did not fit either (and Close said
// why), 1 when no failure came, 2 for anything else.
int WriteUntilTheLimit(const std::string& path, rlim_t limit_bytes) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limit_bytes, limit_bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    int status = 1;
    try {
      std::unique_ptr<OpeningsFile> file = OpeningsFile::Create(path);
      try {
        for (int hour = 10; hour < 20; ++hour) {
          WriteOpening(Opening(static_cast<float>(hour), 20.0f, 5.0f, "Lbl"),
                       *file);
        }
        file->Flush();
      } catch (const OpeningsFileError& error) {
        status = error.report() == FatalReport::kDiskFull &&
                         error.reason().find("File too large") !=
                             std::string::npos
                     ? 0
                     : 2;
      }
      file->Close();
      if (!file->close_error().empty()) {
        status = status == 0 && file->close_error() ==
                                    path + ": File too large"
                     ? 4
                     : 2;
      }
    } catch (...) {
      status = 2;
    }
    _exit(status);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// The records of hours 10 to 10 + n - 1, as WriteUntilTheLimit writes them.
std::string Records(int n) {
  std::string records;
  for (int hour = 10; hour < 10 + n; ++hour) {
    records += std::to_string(hour) + ",20,5,\"Lbl\"\r\n";
  }
  return records;
}

TEST_F(OpeningsFileTest, FileSizeLimitIsDiskFullKeepingWholeRecordsAndTheEndByte) {
  struct Case {
    rlim_t limit_bytes;
    int status;
    std::string contents;
  };
  const Case cases[] = {
      // The third record is cut off again; the end byte fits after the two.
      {2 * 15 + 7, 0, Records(2) + "\x1A"},
      {2 * 15 + 1, 0, Records(2) + "\x1A"},
      // Two records would fill the file: the second is held back, so that
      // the end byte still fits.
      {2 * 15, 0, Records(1) + "\x1A"},
      // All ten records fit exactly, the end byte would not: a full disk.
      {10 * 15, 0, Records(9) + "\x1A"},
      {10 * 15 + 1, 1, Records(10) + "\x1A"},
      // No room even for the end byte.
      {0, 4, ""},
  };
  for (const Case& c : cases) {
    unlink(path_.c_str());
    EXPECT_EQ(WriteUntilTheLimit(path_, c.limit_bytes), c.status) << c.limit_bytes;
    EXPECT_EQ(ReadFile(path_), c.contents) << c.limit_bytes;
  }
}

}  // namespace
}  // namespace hfpath
