// The chart: the classic prediction screen of each path, drawn by the
// classic chart and sun report onto the console's 25 x 80 screen model and
// written as 25 plain rows (trailing blanks removed), then a line holding a
// form feed, as the piped classic program writes a page.  No answer is
// asked, so the end-of-run prompt is not there.
#include <string>

#include "cli/writers.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/screen.h"
#include "hfpath/hfpath.h"
#include "model/classic.h"
#include "report/hourly_chart.h"
#include "sun/sun_report.h"

namespace hfpath {

namespace {

// A console backend that shows nothing and is never asked for an answer:
// the screen model alone is read.
class ScreenOnly : public Backend {
 public:
  ReadResult ReadAnswer(Screen& /*screen*/, std::string* /*line*/) override {
    return ReadResult::kEndOfInput;
  }
  bool PauseStep(Screen& /*screen*/) override { return true; }
  int InterruptSignal() const override { return 0; }
  void Finish(const Screen& /*screen*/) override {}
};

class ChartWriter : public PathWriter {
 public:
  ChartWriter() : console_(backend_) {}

  void Write(const PathReport& path, std::string* out) override {
    // The classic screen is the classic program's: it is drawn from the
    // engine's own record, which the dialogue's way into the engine gives.
    ClassicInput input = ClassicInputOf(*path.input);
    input.ReceiverName = path.from->label;
    // The classic screen keeps the classic label of a fixed point.
    input.TargetLabel =
        path.to->chart_label.empty() ? path.to->label : path.to->chart_label;
    const ClassicPrediction prediction = PredictClassic(input);
    console_.ClearScreen();
    DrawHourlyChart(input, prediction, "", console_, nullptr);
    ReportSunAndGrayline(input.ReceiverName, prediction, console_);
    const Screen& screen = console_.screen();
    for (int row = 1; row <= kScreenRows; ++row) {
      out->append(screen.RowText(row));
      out->push_back('\n');
    }
    out->append("\f\n");
  }

 private:
  ScreenOnly backend_;
  Console console_;
};

}  // namespace

std::unique_ptr<PathWriter> MakeChartWriter() {
  return std::make_unique<ChartWriter>();
}

}  // namespace hfpath
