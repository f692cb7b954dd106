// hfpath predict and hfpath map (on a coarse grid) run on fuzzed arguments
// and standard input, as a hostile user or a careless script would run
// them.  Whatever the arguments, the run must end with status 0, 1 or 2;
// a usage error (2) writes nothing on standard output; what is written as
// JSON, JSON lines or CSV, on standard output or in a file of --output,
// must be valid; and standard error must hold only text safe for a
// terminal: valid UTF-8 without control characters besides the line feed.
//
// Input: the arguments after the command, each ended by a NUL byte, then a
// second NUL byte, then standard input (--to-file -, --station -,
// --ssn-table -).  The first byte's lowest bit picks the command, predict or
// map.  An argument holding '/' is refused: the run stays in a folder of its
// own, where files named by --output are made and removed again.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "cli/output.h"

namespace {

constexpr size_t kMaxArgs = 48;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A file in memory: what the run reads, or what it writes.
int MemoryFile(const char* name, std::string_view text = {}) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  Check(fd >= 0);
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    Check(n > 0);
    done += static_cast<size_t>(n);
  }
  Check(lseek(fd, 0, SEEK_SET) == 0);
  return fd;
}

std::string ReadAll(int fd) {
  std::string text;
  Check(lseek(fd, 0, SEEK_SET) == 0);
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

bool ValidUtf8(std::string_view text) {
  nlohmann::json j = std::string(text);
  try {
    (void)j.dump();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

// Standard error: lines of text a terminal shows as they are.
void CheckMessages(std::string_view text) {
  Check(ValidUtf8(text));
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    Check(b == '\n' || (b >= 0x20 && b != 0x7F));
    // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
    if (b == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      Check(next < 0x80 || next > 0x9F);
    }
  }
}

// RFC 4180: records of the header's field count, each ended by CR LF,
// quotes doubled inside quoted fields and nowhere else.
void CheckCsv(std::string_view text) {
  Check(ValidUtf8(text));
  size_t header_fields = 0;
  size_t fields = 1;
  bool first_record = true;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {  // a quoted field, up to its closing quote
      ++i;
      while (true) {
        Check(i < text.size());
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
        Check(text[i] != '"');
        ++i;
      }
    }
    Check(i < text.size());  // the last record ends with CR LF too
    if (text[i] == ',') {
      ++fields;
      ++i;
      continue;
    }
    Check(text.substr(i, 2) == "\r\n");
    i += 2;
    if (first_record) header_fields = fields;
    Check(fields == header_fields);
    first_record = false;
    fields = 1;
  }
}

enum class Kind { kJson, kJsonLines, kCsv, kOther };

// What `text` is meant to be, from how it starts: every JSON document of
// the commands is an array, every JSON line an object, every CSV starts
// with its header.
Kind KindOf(std::string_view text) {
  if (text.starts_with("[")) return Kind::kJson;
  if (text.starts_with("{")) return Kind::kJsonLines;
  if (text.starts_with("from,to,") || text.starts_with("lat,lon,")) return Kind::kCsv;
  return Kind::kOther;
}

void CheckRecords(std::string_view text) {
  switch (KindOf(text)) {
    case Kind::kJson:
      Check(nlohmann::json::accept(text));
      break;
    case Kind::kJsonLines:
      Check(text.ends_with('\n'));
      for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        Check(nlohmann::json::accept(text.substr(at, end - at)));
        at = end + 1;
      }
      break;
    case Kind::kCsv:
      CheckCsv(text);
      break;
    case Kind::kOther:
      break;
  }
}

std::string g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/hfpath-fuzz-XXXXXX";
  Check(mkdtemp(folder) != nullptr);
  g_folder = folder;
  Check(chdir(folder) == 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool map = (data[0] & 1) != 0;
  std::string_view rest = input.substr(1);

  std::vector<std::string> args = {"hfpath", map ? "map" : "predict"};
  while (!rest.empty() && rest.front() != '\0') {
    const size_t end = rest.find('\0');
    if (end == std::string_view::npos || args.size() >= kMaxArgs) return 0;
    const std::string_view arg = rest.substr(0, end);
    if (arg.find('/') != std::string_view::npos) return 0;
    args.emplace_back(arg);
    rest.remove_prefix(end + 1);
  }
  if (!rest.empty()) rest.remove_prefix(1);  // the second NUL
  // One thread: a map of a few points gains nothing from more.
  if (map) args.emplace_back("--jobs=1");

  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // "-" reads standard input by the environment's descriptor, the saved
  // station table's reader by descriptor 0: both get the fuzzed input.
  const int in = MemoryFile("stdin", rest);
  const int saved_stdin = dup(0);
  Check(dup2(in, 0) == 0);
  const int out_fd = MemoryFile("stdout");
  const int err_fd = MemoryFile("stderr");

  hfpath::CommandEnv env;
  env.now = 1782043200;  // 2026-06-21 12:00 UTC
  const std::string config = g_folder + "/config";  // no saved station
  env.xdg_config_home = config.c_str();
  env.stdin_fd = in;
  env.map_grid_step_deg = 30.0f;
  int status;
  {
    hfpath::Output out(out_fd, size_t{1} << 16);
    hfpath::Output err(err_fd, 0);
    status = hfpath::RunCommandLine(static_cast<int>(args.size()), argv.data(), env,
                                    out, err);
    out.Flush();
    err.Flush();
  }
  Check(dup2(saved_stdin, 0) == 0);
  close(saved_stdin);
  close(in);

  Check(status == 0 || status == 1 || status == 2);
  const std::string out = ReadAll(out_fd);
  const std::string err = ReadAll(err_fd);
  close(out_fd);
  close(err_fd);
  if (status == 2) Check(out.empty());
  CheckMessages(err);
  // A path that fails ends predict with status 1 after the paths before
  // it, its JSON array closed.
  if (status == 0 || (status == 1 && !map)) CheckRecords(out);

  // Files made by --output: valid when the run succeeded; never a
  // temporary file left; all removed for the next run.
  for (const auto& entry : std::filesystem::directory_iterator(g_folder)) {
    const std::string name = entry.path().filename().string();
    Check(!name.starts_with(".hfpath-") ||
          std::find(args.begin(), args.end(), name) != args.end());
    if (status == 0 && entry.is_regular_file()) {
      const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        CheckRecords(ReadAll(fd));
        close(fd);
      }
    }
    std::filesystem::remove_all(entry.path());
  }
  return 0;
}
