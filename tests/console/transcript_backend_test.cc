/*
 * Feeds a TranscriptBackend from in-memory files or pipes and compares the bytes it writes, the
 * lines it returns and the cells it echoes. Input goes through ReadAnswer, which hands back the
 * line and also puts it on the Screen. Rows leave the Screen for the output when they scroll off,
 * when BeforeClear sends the page, and at Finish. Start must tie backend and screen together
 * before any of this. The pending signal belongs to the whole process, so the signal tests clear
 * it before and after use.
 */
#include "console/transcript_backend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/escape_cases.h"
#include "console/screen.h"
#include "console/signals.h"

namespace hfpath {
namespace {

// A file in memory, for answers in and the transcript out.
int MemoryFile(std::string_view content) {
  const int fd = memfd_create("transcript_test", 0);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, content.data(), content.size()),
            static_cast<ssize_t>(content.size()));
  // The write left the offset at the end; without the rewind the first read would meet end of
  // file.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Reads by explicit position, so the offset at which the backend goes on writing stays put and a
// test can look at the output midway. The text is all that was written so far, not just the newest
// part.
std::string Contents(int fd) {
  std::string text;
  char chunk[4096];
  off_t at = 0;
  ssize_t n;
  while ((n = pread(fd, chunk, sizeof chunk, at)) > 0) {
    text.append(chunk, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

class Transcript : public ::testing::Test {
 protected:
  explicit Transcript(std::string_view answers = "")
      : in_(MemoryFile(answers)), out_(MemoryFile("")), backend_(in_, out_) {
    backend_.Start(screen_);
  }
  ~Transcript() override {
    close(in_);
    close(out_);
  }
  void Text(std::string_view text) { screen_.Write(text); }
  // What a ClearScreen does: the page goes out, then the screen is wiped.
  void Clear() {
    // The page is taken from the screen's cells, so this has to come before the wipe.
    backend_.BeforeClear(screen_);
    screen_.Clear();
  }
  std::string Output() const { return Contents(out_); }

  // Members are initialised in this order, and backend_ is built from both descriptors, so they
  // must stay above it.
  const int in_;
  const int out_;
  Screen screen_;
  TranscriptBackend backend_;
};

// With no used row there are no row lines at all, just the form feed line that closes a page.
TEST_F(Transcript, EmptyScreenPageIsAFormFeedLine) {
  Clear();
  EXPECT_EQ(Output(), "\f\n");
}

TEST_F(Transcript, ScrolledRowsAtOnceThenPagesAtClearAndFinish) {
  Text("Hello   ");
  screen_.EndLine();
  Text("World");
  screen_.PlaceCursor(25, 1);
  Text("Bottom");
  screen_.PlaceCursor(24, 1);
  Text("Row24");
  screen_.EndLine();  // scrolls rows 1 to 24: "Hello" goes off the top
  EXPECT_EQ(Output(), "Hello\n");

  Clear();
  // After the scroll "World" is on row 1, rows 2 to 22 give the 21 empty lines, "Row24" is on row
  // 23, row 24 is empty and "Bottom" still stands on row 25, outside the scrolled rows.
  const std::string first_page = "World\n" + std::string(21, '\n') +
                                 "Row24\n"
                                 "\n"
                                 "Bottom\n"
                                 "\f\n";
  EXPECT_EQ(Output(), "Hello\n" + first_page);

  Text("Menu");
  backend_.Finish(screen_);
  backend_.Finish(screen_);  // once only
  // A page stops at its last used row: "Menu" on row 1 is followed by the form feed, not by 24
  // empty lines.
  EXPECT_EQ(Output(), "Hello\n" + first_page + "Menu\n\f\n");
}

TEST_F(Transcript, PauseAndPollTakeNoTimeAndSeeNoSignal) {
  // True means the pause may go on; with a signal pending the answer is false, as the broken pipe
  // test shows.
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(backend_.PauseStep(screen_));
  EXPECT_FALSE(backend_.PollInterrupt(screen_));
}

struct LinesCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;  // then the end of input
};

TEST(PipedAnswers, LineRules) {
  const std::string x300(300, 'x');
  std::string u300;
  // Each letter is two bytes, so 300 of them are 600 bytes; keeping 255 letters (510 bytes) shows
  // that the limit does not count bytes.
  for (int i = 0; i < 300; ++i) u300 += "\xc3\xbc";  // ü
  std::string u255;
  for (int i = 0; i < 255; ++i) u255 += "\xc3\xbc";
  // Two rows show where damage must stop. An unterminated sequence swallows text only up to the
  // LF, so "b" still arrives as its own line. A lead byte cut off by the LF becomes one "?", and
  // the LF still ends the line.
  const LinesCase cases[] = {
      {"LF", "7,15\nParis\n", {"7,15", "Paris"}},
      {"CR LF", "7,15\r\nParis\r\n", {"7,15", "Paris"}},
      {"last line without LF", "one\ntwo", {"one", "two"}},
      {"nothing", "", {}},
      {"empty lines", "\n\r\n", {"", ""}},
      {"tab is a blank", "a\tb\n", {"a b"}},
      {"control characters and sequences dropped",
       "a\x1b[31mb\x07\x7f\rc\x01\n",
       {"abc"}},
      {"sequence ends with its line",
       "a\x1b]0;unterminated\nb\n",
       {"a", "b"}},
      {"UTF-8 kept",
       "Z\xc3\xbcrich\nS\xc3\xa3o Paulo\n",
       {"Z\xc3\xbcrich", "S\xc3\xa3o Paulo"}},
      {"invalid byte is ?", "bad\xff!\xc3\n", {"bad?!?"}},
      {"255 characters kept",
       x300 + "\nnext\n",
       {std::string(255, 'x'), "next"}},
      {"255 counts letters", u300 + "\n", {u255}},
      {"255 counts letters as typed, not as shown",
       [] {
         std::string decomposed;
         for (int i = 0; i < 200; ++i) decomposed += "a\xcc\x83";  // a, tilde
         return decomposed + "\n";
       }(),
       {[] {
         // The letter and its combining tilde count as two. 127 pairs make 254, so one more "a"
         // fits as number 255 and its tilde is cut. Counted as shown, the 200 letters would all
         // have fitted.
         std::string kept;
         for (int i = 0; i < 127; ++i) kept += "a\xcc\x83";
         return kept + "a";
       }()}},
      {"dropped controls do not count",
       std::string(300, '\x01') + "ok\n",
       {"ok"}},
  };
  for (const LinesCase& row : cases) {
    const int in = MemoryFile(row.input);
    const int out = MemoryFile("");
    Screen screen;
    TranscriptBackend backend(in, out);
    backend.Start(screen);
    std::vector<std::string> lines;
    std::string line;
    ReadResult result;
    // Any result but a line ends the loop; the check behind it then tells the end of input from an
    // interrupt.
    while ((result = backend.ReadAnswer(screen, &line)) == ReadResult::kLine) {
      lines.push_back(line);
      // ReadAnswer leaves the cursor behind the echo, so moving to the next row is the caller's
      // part.
      screen.EndLine();
    }
    EXPECT_EQ(result, ReadResult::kEndOfInput) << row.name;
    EXPECT_EQ(lines, row.lines) << row.name;
    close(in);
    close(out);
  }
}

TEST(PipedAnswers, ControlSequencesTakenOutWhole) {
  for (const EscapeCase& c : EscapeCases()) {
    const int in = MemoryFile(c.typed + "\n");
    const int out = MemoryFile("");
    Screen screen;
    TranscriptBackend backend(in, out);
    backend.Start(screen);
    std::string line;
    EXPECT_EQ(backend.ReadAnswer(screen, &line), ReadResult::kLine) << c.name;
    EXPECT_EQ(line, c.kept) << c.name;
    close(in);
    close(out);
  }
}

TEST(PipedAnswers, EchoIsComposedAndTheAnswerAsTyped) {
  const int in = MemoryFile("Sa\xcc\x83o Paulo\n");
  const int out = MemoryFile("");
  Screen screen;
  TranscriptBackend backend(in, out);
  backend.Start(screen);
  std::string line;
  ASSERT_EQ(backend.ReadAnswer(screen, &line), ReadResult::kLine);
  EXPECT_EQ(line, "Sa\xcc\x83o Paulo");
  EXPECT_EQ(screen.RowText(1), "S\xc3\xa3o Paulo");
  // The nine letters and blanks take nine cells, although ten code points were typed.
  EXPECT_EQ(screen.col(), 10);
  close(in);
  close(out);
}

class PipedEcho : public Transcript {
 protected:
  // The joined string lives until the base constructor returns, which is long enough because
  // MemoryFile copies it into the file there.
  PipedEcho() : Transcript("Z\xc3\xbcrich\n" + std::string(300, 'x') + "\n") {}
};

TEST_F(PipedEcho, LineIsEchoedAsTyped) {
  std::string line;
  Text("Name? ");
  ASSERT_EQ(backend_.ReadAnswer(screen_, &line), ReadResult::kLine);
  EXPECT_EQ(screen_.RowText(1), "Name? Z\xc3\xbcrich");
  EXPECT_EQ(screen_.col(), 13);  // one cell for the ü
  screen_.EndLine();
  ASSERT_EQ(backend_.ReadAnswer(screen_, &line), ReadResult::kLine);
  // 255 characters from column 1 of row 2: rows 2 to 4 full, 15 on row 5.
  EXPECT_EQ(screen_.RowText(4), std::string(80, 'x'));
  // 255 is 3 * 80 + 15, which also puts the cursor in column 16.
  EXPECT_EQ(screen_.RowText(5), std::string(15, 'x'));
  EXPECT_EQ(screen_.row(), 5);
  EXPECT_EQ(screen_.col(), 16);
  EXPECT_EQ(backend_.ReadAnswer(screen_, &line), ReadResult::kEndOfInput);
}

TEST(TranscriptOutput, BrokenPipeBecomesSigpipe) {
  InstallSignalHandlers();  // SIGPIPE ignored: the write fails instead
  ClearPendingSignal();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // With the read end gone, the first write to the pipe fails.
  close(fds[0]);
  const int in = MemoryFile("never read\n");
  Screen screen;
  TranscriptBackend backend(in, fds[1]);
  backend.Start(screen);
  backend.BeforeClear(screen);
  EXPECT_EQ(PendingSignal(), SIGPIPE);
  EXPECT_FALSE(backend.PauseStep(screen));
  EXPECT_TRUE(backend.PollInterrupt(screen));
  std::string line;
  // A whole line is waiting in the input, yet the pending signal is reported first.
  EXPECT_EQ(backend.ReadAnswer(screen, &line), ReadResult::kInterrupt);
  EXPECT_EQ(backend.InterruptSignal(), SIGPIPE);
  backend.Finish(screen);  // writes nothing more, fails nothing
  ClearPendingSignal();
  close(fds[1]);
  close(in);
}

TEST(TranscriptInput, SignalEndsAWaitForALine) {
  InstallSignalHandlers();
  ClearPendingSignal();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The write end stays open, so the reader sees neither an LF nor an end of input and has to
  // wait.
  ASSERT_EQ(write(fds[1], "part", 4), 4);  // a line begun, never ended
  const int out = MemoryFile("");
  Screen screen;
  TranscriptBackend backend(fds[0], out);
  backend.Start(screen);
  std::thread killer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The signal goes to the process, so either thread may run the handler; the wait in ReadAnswer
    // has to end in both cases.
    kill(getpid(), SIGTERM);
  });
  std::string line;
  EXPECT_EQ(backend.ReadAnswer(screen, &line), ReadResult::kInterrupt);
  EXPECT_EQ(backend.InterruptSignal(), SIGTERM);
  killer.join();
  ClearPendingSignal();
  close(fds[0]);
  close(fds[1]);
  close(out);
}

}  // namespace
}  // namespace hfpath
