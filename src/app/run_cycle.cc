#include "app/run_cycle.h"

#include <cmath>
#include <utility>

#include "model/classic.h"
#include "input/path_menu.h"
#include "input/receiver_dialogue.h"
#include "model/classic.h"
#include "report/hourly_chart.h"
#include "report/openings_file.h"
#include "sun/sun_report.h"

namespace hfpath {
namespace {

constexpr const char* kInvalidMessage = "Invalid, please try again...";
constexpr int kLastFixedTarget = 15;

class RunCycle {
 public:
  RunCycle(Console& console, ProgramState& state,
           const OpeningsFactory& create_openings, std::string* diagnostics)
      : console_(console),
        state_(state),
        create_openings_(create_openings),
        diagnostics_(diagnostics) {}

  // Runs until the program ends; returns the exit status.  `where_` tells
  // the caller where an interruption found the program.
  int Run() {
    for (;;) {
      switch (where_) {
        case RunState::kStart:
          StartUp();
          where_ = RunState::kReceiverInput;
          break;
        case RunState::kReceiverInput:
          ReceiverDialogue(state_, console_);
          where_ = RunState::kMenu;
          break;
        case RunState::kMenu:
          PathMenu(state_, console_);
          where_ = AfterMenu(state_.MenuChoice);
          break;
        case RunState::kExit:
          console_.ClearScreen();
          return EndProgram(kExitNormal);
        case RunState::kRespecify:
          console_.ClearScreen();
          where_ = RunState::kReceiverInput;
          break;
        case RunState::kBatchStart:
          state_.BatchMode = 1.0f;
          state_.MenuChoice = 1.0f;
          where_ = RunState::kFixedTarget;
          break;
        case RunState::kTypedTarget:
          TransmitterDialogue(state_, console_);
          where_ = RunState::kPrediction;
          break;
        case RunState::kFixedTarget:
          SelectFixedTarget(state_);
          where_ = RunState::kPrediction;
          break;
        case RunState::kPrediction:
          Predict();
          where_ = RunState::kReport;
          break;
        case RunState::kReport:
          ReportSunAndGrayline(state_.ReceiverName, prediction_, console_);
          RaiseFailure();
          where_ = RunState::kRunEnd;
          break;
        case RunState::kRunEnd:
          where_ = EndOfRun();
          break;
        case RunState::kFinish:
          return EndProgram(kExitNormal);
      }
    }
  }

  RunState where() const { return where_; }

  // Ends the line, closes the openings file and hands the final screen to
  // the backend.  An end byte that finds no room is a "Disk full" report
  // and exit status 1 (a signal's status stays).
  int EndProgram(int status) {
    console_.EndLine();
    if (!CloseOpenings()) {
      console_.ReportFatal(FatalReport::kDiskFull);
      if (status < 128) status = kExitFatal;
    }
    console_.Finish();
    return status;
  }

  // Closing never throws.  Returns false, with the reason added to the
  // diagnostics, when the end byte found no room.
  bool CloseOpenings() {
    if (!openings_) return true;
    openings_->Close();
    const std::string error = openings_->close_error();
    if (error.empty()) return true;
    AddDiagnostic(error);
    return false;
  }

  // One line for standard error; the same line is given once only.
  void AddDiagnostic(const std::string& line) {
    if (diagnostics_ == nullptr || line.empty()) return;
    if (diagnostics_->find(line + "\n") != std::string::npos) return;
    *diagnostics_ += line + "\n";
  }

 private:
  void StartUp() {
    state_.Pi = 4.0f * std::atan(1.0f);
    state_.InvalidMessage = kInvalidMessage;
    console_.EndLine();
    for (const char* line :
         {"This program calculates the", "*M.U.F(Maximum Usable Frequency)",
          "*L.U.F(Lowest Usable Frequency)",
          "Calculations are done for any month and Solar level."}) {
      console_.PrintText(line);
      console_.EndLine();
    }
    console_.EndLine();
    state_.WantOpenings =
        console_.AskText("Do you wish to write openings to disk [Y,N]?", false);
    if (state_.WantOpenings == "Y") openings_ = create_openings_();
  }

  static RunState AfterMenu(float choice) {
    if (choice == 18.0f) return RunState::kExit;
    if (choice == 17.0f) return RunState::kRespecify;
    if (choice == 19.0f) return RunState::kBatchStart;
    if (choice >= 16.0f) return RunState::kTypedTarget;
    return RunState::kFixedTarget;
  }

  // One call computes the whole prediction; the chart and later the sun
  // report draw it, each up to the first failure, which is then reported
  // where the drawing stopped.
  void Predict() {
    console_.ClearScreen();
    input_ = DialogueInputOf(state_);
    prediction_ = PredictClassic(input_);
    if (prediction_.failure &&
        prediction_.failure->stage == FailureStage::kGeometry) {
      RaiseFailure();
    }
    DrawHourlyChart(input_, prediction_, state_.WantOpenings, console_,
                    openings_.get());
    if (prediction_.failure &&
        prediction_.failure->stage == FailureStage::kHour) {
      RaiseFailure();
    }
  }

  // Throws the FatalError of the prediction's failure, if it has one.
  void RaiseFailure() const {
    if (prediction_.failure) {
      throw FatalError(ToFatalKind(prediction_.failure->kind));
    }
  }

  RunState EndOfRun() {
    if (state_.BatchMode == 0.0f) {
      console_.MoveCursor(25.0f, 1.0f);
      console_.AskNumber("Computations Completed, press enter for menu.",
                         false);
      return RunState::kMenu;
    }
    // Between the predictions of batch mode nothing waits for a key, so
    // this is where the break key is noticed.
    console_.CheckInterrupt();
    state_.MenuChoice = state_.MenuChoice + 1.0f;
    return state_.MenuChoice <= static_cast<float>(kLastFixedTarget)
               ? RunState::kFixedTarget
               : RunState::kFinish;
  }

  Console& console_;
  ProgramState& state_;
  const OpeningsFactory& create_openings_;
  std::string* const diagnostics_;
  std::unique_ptr<OpeningsSink> openings_;
  ClassicInput input_;
  ClassicPrediction prediction_;
  RunState where_ = RunState::kStart;
};

// Runs the cycle and ends the program in the way that stopped it.
int RunCatching(RunCycle& cycle, Console& console) {
  try {
    return cycle.Run();
  } catch (const FatalError& error) {
    console.ReportFatal(FatalReportOf(error.kind()));
    cycle.CloseOpenings();
    console.Finish();
    return kExitFatal;
  } catch (const OpeningsFileError& error) {
    // The reason names the file already.
    cycle.AddDiagnostic(error.reason());
    console.ReportFatal(error.report());
    // A "Disk full" report is already on the screen; an end byte that finds
    // no room after it only adds its reason to the diagnostics.
    cycle.CloseOpenings();
    console.Finish();
    return kExitFatal;
  } catch (const EndOfInput&) {
    const bool between_runs = cycle.where() == RunState::kMenu ||
                              cycle.where() == RunState::kRunEnd;
    return cycle.EndProgram(between_runs ? kExitNormal : kExitInputEnded);
  } catch (const Interrupted& interrupted) {
    console.ReportBreak();
    return cycle.EndProgram(128 + interrupted.signal);
  } catch (const OutputFailed&) {
    return cycle.EndProgram(kExitFatal);
  }
}

}  // namespace

OpeningsFactory DefaultOpeningsFactory() {
  return []() -> std::unique_ptr<OpeningsSink> {
    return OpeningsFile::Create(kOpeningsFileName);
  };
}

ClassicInput DialogueInputOf(const ProgramState& state) {
  ClassicInput input;
  input.ReceiverName = state.ReceiverName;
  input.ReceiverLat = state.ReceiverLat;
  input.ReceiverLon = state.ReceiverLon;
  input.Month = state.Month;
  input.DayOfMonth = state.DayOfMonth;
  input.SunspotNumber = state.SunspotNumber;
  input.TargetLabel = state.TargetLabel;
  input.TransmitterLat = state.TransmitterLat;
  input.TransmitterLon = state.TransmitterLon;
  input.reading = SunReading::kMinutesOfArc;
  input.path = PathKind::kShort;
  return input;
}

int RunProgram(Console& console, ProgramState& state,
               const OpeningsFactory& create_openings,
               std::string* diagnostics) {
  RunCycle cycle(console, state, create_openings, diagnostics);
  int status = RunCatching(cycle, console);
  // A screen that could not be written is an error of its own, told on
  // standard error; an ending signal's status stays.
  const std::string output_error = console.OutputError();
  if (!output_error.empty()) {
    cycle.AddDiagnostic(output_error);
    if (status < 128) status = kExitFatal;
  }
  return status;
}

}  // namespace hfpath
