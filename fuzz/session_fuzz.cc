// A whole program run driven by arbitrary answer lines.  Whatever is typed,
// the program must end by one of its own ways: exit status 0, 1 or 3, or
// 128 + the signal that interrupted it; the screen handed to the backend at
// the end, and an openings file, when asked for, closed with its end byte.
//
// Input: answer lines separated by line feeds.  When the first byte is '!',
// the next three bytes choose an interruption (at a read, a pause step or a
// poll; at which one; by which signal) and the lines follow them.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_cycle.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/scripted_backend.h"
#include "console/signals.h"
#include "input/program_state.h"
#include "report/openings_file.h"

namespace {

// Bounds the work of one input; with the lines used up, the next read ends
// the program.
constexpr size_t kMaxLines = 400;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void Check(bool ok) {
  if (!ok) std::abort();
}

// The run owns its sink; this one hands what it got to the fuzzer, which
// outlives the run.
struct OpeningsRecord {
  int created = 0;
  bool closed = false;
  std::string contents;
};

class RecordingSink : public hfpath::OpeningsSink {
 public:
  explicit RecordingSink(OpeningsRecord* record) : record_(record) {}
  void WriteRecord(std::string_view text) override {
    Check(!inner_.closed());
    inner_.WriteRecord(text);
    record_->contents = inner_.contents();
  }
  void Close() override {
    inner_.Close();
    record_->contents = inner_.contents();
    record_->closed = true;
  }

 private:
  hfpath::StringOpeningsSink inner_;
  OpeningsRecord* record_;
};

bool DefinedStatus(int status) {
  if (status == hfpath::kExitNormal || status == hfpath::kExitFatal ||
      status == hfpath::kExitInputEnded) {
    return true;
  }
  for (int signal : kSignals) {
    if (status == 128 + signal) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  int interrupt_kind = -1;
  int interrupt_at = 0;
  int interrupt_signal = SIGINT;
  if (input.size() >= 4 && input[0] == '!') {
    interrupt_kind = static_cast<unsigned char>(input[1]) % 3;
    interrupt_at = 1 + static_cast<unsigned char>(input[2]) % 64;
    interrupt_signal = kSignals[static_cast<unsigned char>(input[3]) % 4];
    input.remove_prefix(4);
  }

  std::vector<std::string> lines;
  while (!input.empty() && lines.size() < kMaxLines) {
    const size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }

  hfpath::ClearPendingSignal();
  hfpath::ScriptedBackend backend(std::move(lines));
  // Pause steps count in thousands (2,000 per pause), so spread them out.
  if (interrupt_kind == 0) backend.InterruptAtRead(interrupt_at, interrupt_signal);
  if (interrupt_kind == 1) {
    backend.InterruptAtPauseStep(interrupt_at * 97, interrupt_signal);
  }
  if (interrupt_kind == 2) backend.InterruptAtPoll(interrupt_at, interrupt_signal);

  OpeningsRecord record;
  hfpath::ProgramState state;
  std::string diagnostics;
  int status = -1;
  {
    hfpath::Console console(backend);
    status = hfpath::RunProgram(
        console, state,
        [&record]() -> std::unique_ptr<hfpath::OpeningsSink> {
          ++record.created;
          return std::make_unique<RecordingSink>(&record);
        },
        &diagnostics);
  }

  Check(DefinedStatus(status));
  if (status > 128) Check(status == 128 + interrupt_signal);
  // "The answers ran out" only when they did.
  if (status == hfpath::kExitInputEnded) Check(backend.lines_left() == 0);
  Check(backend.finished());
  Check(record.created <= 1);
  if (record.created == 1) {
    Check(record.closed);
    Check(!record.contents.empty() && record.contents.back() == '\x1A');
  }
  const hfpath::ScreenSnapshot& screen = backend.final_screen();
  Check(screen.rows.size() == static_cast<size_t>(hfpath::kScreenRows));
  for (const std::string& row : screen.rows) {
    Check(hfpath::DecodeUtf8(row).size() <= static_cast<size_t>(hfpath::kScreenCols));
  }
  Check(screen.row >= 1 && screen.row <= hfpath::kScreenRows);
  Check(screen.col >= 1 && screen.col <= hfpath::kScreenCols + 1);
  return 0;
}
