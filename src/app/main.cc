// hfpath: predicts HF sky-wave propagation between the user's station and a
// distant point.  Without arguments it is the classic dialogue, which reads
// no configuration; with them, the command line (cli/command_line.h).
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "app/run_cycle.h"
#include "cli/command_line.h"
#include "cli/output.h"
#include "console/console.h"
#include "console/descriptors.h"
#include "console/make_backend.h"
#include "console/signals.h"
#include "input/program_state.h"

int main(int argc, char** argv) {
  const int closed = hfpath::OpenNullOntoClosedStandardDescriptors();
  if (closed & hfpath::kStdoutWasClosed) {
    std::fprintf(stderr, "hfpath: standard output is closed\n");
    return hfpath::kExitFatal;
  }
  if (argc > 1) {
    // The command line keeps the default signal actions: a reader that goes
    // away (hfpath predict ... | head) ends it quietly.  Only SIGXFSZ is
    // ignored, so that a file-size limit fails the write ("File too
    // large", exit status 1) instead of killing the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    hfpath::Output out(1, 1 << 16);
    hfpath::Output err(2, 0);
    return hfpath::RunCommandLine(argc, argv, hfpath::ProcessEnv(), out, err);
  }
  hfpath::InstallSignalHandlers();
  std::string error;
  std::unique_ptr<hfpath::Backend> backend = hfpath::MakeBackend(&error);
  if (!backend) {
    // The reason names the program itself ("hfpath needs a terminal ...").
    std::fprintf(stderr, "%s\n", error.c_str());
    return hfpath::kExitTooSmall;
  }
  hfpath::ProgramState state;
  std::string diagnostics;
  int status;
  {
    hfpath::Console console(*backend);
    status = hfpath::RunProgram(console, state,
                                hfpath::DefaultOpeningsFactory(), &diagnostics);
  }
  // Written only now, with the terminal given back, so that nothing lands in
  // the middle of the screen.
  for (size_t at = 0, end; at < diagnostics.size(); at = end + 1) {
    end = diagnostics.find('\n', at);
    if (end == std::string::npos) end = diagnostics.size();
    std::fprintf(stderr, "hfpath: %.*s\n", static_cast<int>(end - at),
                 diagnostics.data() + at);
  }
  hfpath::EndBySignal(status);
  return status;
}
