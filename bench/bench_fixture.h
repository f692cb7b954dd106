// What the benchmarks share: the typical path (receiver at longitude 75,
// latitude 40, London as transmitter, June 21, sunspot number 104.96), the
// program state after its dialogue, and backends and an openings sink that
// cost next to nothing, so that the timings are those of the program.
#ifndef BENCH_BENCH_FIXTURE_H_
#define BENCH_BENCH_FIXTURE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"
#include "hfpath/hfpath.h"
#include "input/program_state.h"
#include "model/classic.h"
#include "model/geometry.h"
#include "report/openings_file.h"

namespace hfpath {

PathInputs TypicalPath();

// The state as the dialogue and the choice of London leave it.
ProgramState TypicalState();

// The prediction of that state, as the run cycle asks for it.
ClassicInput TypicalInput();

// The answers of a batch run: openings on, the typical receiver and date, a
// flux of 150, menu choice 19.
std::vector<std::string> BatchAnswers();

// Answer lines from a list, echoed as typed; pauses take no time; the end
// of the list ends the input.
class ListBackend : public Backend {
 public:
  explicit ListBackend(std::vector<std::string> lines = {});

  ReadResult ReadAnswer(Screen& screen, std::string* line) override;
  bool PauseStep(Screen& /*screen*/) override { return true; }
  int InterruptSignal() const override { return 0; }
  void Finish(const Screen& /*screen*/) override {}

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

// Counts the bytes of the records and keeps none of them.
class CountingOpeningsSink : public OpeningsSink {
 public:
  void WriteRecord(std::string_view record) override {
    bytes_ += record.size();
  }
  void Close() override {}
  size_t bytes() const { return bytes_; }

 private:
  size_t bytes_ = 0;
};

}  // namespace hfpath

#endif  // BENCH_BENCH_FIXTURE_H_
