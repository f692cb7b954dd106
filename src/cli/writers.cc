/*
 * Turns a format name into a Format and a Format into a newly made PathWriter, which the caller
 * owns and drives through the base interface.
 */
#include "cli/writers.h"

namespace hfpath {

bool ParseFormat(std::string_view text, Format* format) {
  static constexpr struct {
    std::string_view name;
    Format format;
  } kFormats[] = {
      {"table", Format::kTable}, {"bands", Format::kBands},
      {"chart", Format::kChart}, {"csv", Format::kCsv},
      {"json", Format::kJson},   {"jsonl", Format::kJsonl},
  };
  for (const auto& f : kFormats) {
    if (f.name == text) {
      *format = f.format;
      return true;
    }
  }
  // The match is exact, case included; on failure *format keeps its old value.
  return false;
}

std::unique_ptr<PathWriter> MakeWriter(Format format,
                                       const WriterOptions& options) {
  switch (format) {
    case Format::kTable:
      return MakeTableWriter(options);
    case Format::kBands:
      return MakeBandsWriter(options);
    case Format::kChart:
      return MakeChartWriter();
    case Format::kCsv:
      return MakeCsvWriter(options.per_band);
    case Format::kJson:
      return MakeJsonWriter(false);
    case Format::kJsonl:
      return MakeJsonWriter(true);
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return nullptr;
}

}  // namespace hfpath
