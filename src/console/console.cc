/*
 * Prints change one Screen in memory, and the backend gets that same Screen at start, before a
 * clear, for an answer, on an interrupt check and at the end. An answer goes from ReadLine as a
 * raw line to a parser, and a refused one leads through Redo back to the prompt. Interrupts,
 * failed output and the end of input leave the reads as exceptions.
 */
#include "console/console.h"

#include <cmath>
#include <string>

#include "console/answer.h"
#include "console/number_text.h"

namespace hfpath {

Console::Console(Backend& backend) : backend_(backend) {
  backend_.Start(screen_);
}

void Console::ClearScreen() {
  // The backend sees the old rows here; after Clear() they would be gone.
  backend_.BeforeClear(screen_);
  screen_.Clear();
}

void Console::MoveCursor(float row, float col) {
  // Whole numbers on the screen, what the program passes, need no rounding.
  if (row >= 1.0f && row <= static_cast<float>(kScreenRows) && col >= 1.0f &&
      col <= static_cast<float>(kScreenCols)) {
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(col);
    // The conversion cuts off a fraction, so 12.5 gives 12, differs from the original and goes on
    // to the rounding below.
    if (static_cast<float>(r) == row && static_cast<float>(c) == col) {
      screen_.PlaceCursor(r, c);
      return;
    }
  }
  // Only the nearest whole numbers count; the range test comes first so
  // that a huge or NaN value never reaches the conversion to int.
  const float r = std::round(row);
  const float c = std::round(col);
  // Halves round away from zero: 0.5 becomes row 1 and passes, 25.5 becomes 26 and is refused. NaN
  // makes each comparison false, so the negated test refuses it too.
  if (!(r >= 1.0f && r <= static_cast<float>(kScreenRows) && c >= 1.0f &&
        c <= static_cast<float>(kScreenCols))) {
    throw FatalError(FatalKind::kIllegalFunctionCall);
  }
  screen_.PlaceCursor(static_cast<int>(r), static_cast<int>(c));
}

void Console::PrintItems(std::initializer_list<std::string_view> items) {
  for (std::string_view item : items) PrintText(item);
}

void Console::PrintNumber(float x) { PrintText(NumberText(x) + " "); }

void Console::NextZone() { screen_.NextZone(); }

void Console::EndLine() { screen_.EndLine(); }

void Console::PrintMarkLine(float row, float col, char mark) {
  // An illegal position throws here, before the mark or the line end changes the screen.
  MoveCursor(row, col);
  // One ASCII character always fits: no fit test to make.
  screen_.Put(static_cast<unsigned char>(mark));
  screen_.EndLine();
}

void Console::PrintFormatted(std::string_view format, float x) {
  screen_.Write(FormatField(format, x));
}

std::string Console::ReadLine(std::string_view prompt, bool prompt_mark) {
  std::string shown(prompt);
  if (prompt_mark) shown += "? ";
  PrintText(shown);
  std::string line;
  switch (backend_.ReadAnswer(screen_, &line)) {
    case ReadResult::kLine:
      break;
    case ReadResult::kEndOfInput:
      throw EndOfInput{};
    case ReadResult::kInterrupt:
      ThrowInterrupted();
  }
  screen_.EndLine();
  return line;
}

void Console::Redo(bool overflow) {
  if (overflow) {
    PrintText("Overflow");
    screen_.EndLine();
  }
  PrintText("?Redo from start");
  screen_.EndLine();
}

std::string Console::AskText(std::string_view prompt, bool prompt_mark) {
  for (;;) {
    const std::string line = ReadLine(prompt, prompt_mark);
    std::string text;
    if (ParseTextAnswer(line, &text)) return text;
    Redo(false);
  }
}

std::vector<float> Console::AskNumbers(std::string_view prompt,
                                       bool prompt_mark, int count) {
  for (;;) {
    const std::string line = ReadLine(prompt, prompt_mark);
    // Fresh for each attempt, so numbers from a refused line cannot mix with the next answer.
    std::vector<float> values;
    const AnswerVerdict verdict = ParseNumberAnswers(line, count, &values);
    if (verdict == AnswerVerdict::kOk) return values;
    Redo(verdict == AnswerVerdict::kOverflow);
  }
}

void Console::ThrowInterrupted() {
  const int signal = backend_.InterruptSignal();
  // Signal 0 means that no signal stopped the backend, which leaves failed output as the reason.
  if (signal == 0) throw OutputFailed{backend_.OutputError()};
  throw Interrupted{signal};
}

void Console::CheckInterrupt() {
  if (backend_.PollInterrupt(screen_)) ThrowInterrupted();
}

void Console::ReportFatal(FatalReport report) {
  screen_.EndLine();
  // Joined first so that one fit test covers the whole report, such as "Overflow at address
  // 0B1E:0600".
  std::string line = FatalReportMessage(report);
  line += " at address ";
  line += FatalReportAddress(report);
  PrintText(line);
  screen_.EndLine();
  screen_.EndLine();
}

void Console::ReportBreak() {
  screen_.EndLine();
  PrintText("*Break*");
}

void Console::Finish() { backend_.Finish(screen_); }

}  // namespace hfpath
