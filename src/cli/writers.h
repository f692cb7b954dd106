// The output formats of hfpath predict.  A writer turns one path's record
// into text appended to a string, path by path, so that a long run streams:
// the caller hands each path to the writer as soon as it is computed and
// writes the text out.
#ifndef CLI_WRITERS_H_
#define CLI_WRITERS_H_

#include <memory>
#include <string>
#include <string_view>

#include "cli/path_report.h"

namespace hfpath {

enum class Format { kTable, kBands, kChart, kCsv, kJson, kJsonl };

// "table", "bands", "chart", "csv", "json" or "jsonl".
bool ParseFormat(std::string_view text, Format* format);

struct WriterOptions {
  bool color = false;  // SGR colours (text/color.h) in table and bands
  // The UTC hour to mark in the band view, when the date is today.
  std::optional<int> current_hour;
  // CSV: one row per path, hour and band instead of per path and hour.
  bool per_band = false;
};

class PathWriter {
 public:
  virtual ~PathWriter() = default;
  // Before the first path.
  virtual void Begin(std::string* /*out*/) {}
  virtual void Write(const PathReport& path, std::string* out) = 0;
  // After the last path, also when a failure ends the run early.
  virtual void End(std::string* /*out*/) {}
};

std::unique_ptr<PathWriter> MakeWriter(Format format,
                                       const WriterOptions& options);

// The writers one by one, for their tests.
std::unique_ptr<PathWriter> MakeTableWriter(const WriterOptions& options);
std::unique_ptr<PathWriter> MakeBandsWriter(const WriterOptions& options);
std::unique_ptr<PathWriter> MakeChartWriter();
std::unique_ptr<PathWriter> MakeCsvWriter(bool per_band = false);
// `lines`: one object a line (jsonl) instead of one array (json).
std::unique_ptr<PathWriter> MakeJsonWriter(bool lines);

}  // namespace hfpath

#endif  // CLI_WRITERS_H_
