/*
 * Turns the text of one month's coefficient file into two arrays of doubles, refusing the whole
 * file at the first fault found. LoadItuMonth reads the bytes into a string and hands it to
 * ParseItuCoefficients, which has SplitBlocks cut it into named blocks of numbers. The blocks are
 * then held against a table of required names and dimensions, and two of them against fixed
 * layouts, before anything is copied out. That order matters: the later steps index and copy
 * without bounds checks, relying on the counts already proved. Faults travel back as a false or
 * null result with a message in *err.
 */
#include "model/itu_coefficients.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace hfpath {

namespace {

// The blocks a checked file holds, in the P.533 software's order, and
// their dimensions where they are fixed (0: as the file's own header says).
struct RequiredBlock {
  const char* name;
  std::array<int, 3> dims;
};
constexpr RequiredBlock kRequiredBlocks[] = {
    {"if2", {10, 0, 0}},         {"xf2", {13, 76, 2}},
    {"ifm3", {10, 0, 0}},        {"xfm3", {9, 49, 2}},
    {"xe", {0, 0, 0}},           {"xesu", {0, 0, 0}},
    {"xes", {0, 0, 0}},          {"xesl", {0, 0, 0}},
    {"xhpo1", {0, 0, 0}},        {"xhpo2", {0, 0, 0}},
    {"xhp", {0, 0, 0}},          {"fakp", {29, 16, 6}},
    {"fakabp", {2, 6, 0}},       {"dud", {5, 12, 5}},
    {"fam", {14, 12, 0}},        {"sys1", {0, 0, 0}},
    {"sys2", {0, 0, 0}},         {"perr", {0, 0, 0}},
    {"f2d", {16, 6, 6}},         {"pko", {0, 0, 0}},
    {"slp", {0, 0, 0}},          {"ccr", {0, 0, 0}},
};

// A file far larger than the 235 kB of the published ones is not one.
constexpr std::size_t kMaxFileBytes = 4 << 20;

// One block as read: numbers stays in file order, and SplitBlocks keeps its size from exceeding
// the product of dims.
struct Block {
  std::string name;
  std::array<int, 3> dims{};  // 0 past the last dimension
  int line = 0;               // of its header
  std::vector<double> numbers;
};

std::string Where(std::string_view name, int line) {
  return std::string(name) + ":" + std::to_string(line) + ": ";
}

// Stops at the first 0, so {10,0,0} gives "(10)" and {13,76,2} gives "(13,76,2)".
std::string DimsText(const std::array<int, 3>& dims) {
  std::string text = "(";
  for (int d : dims) {
    if (d == 0) break;
    if (text.size() > 1) text += ",";
    text += std::to_string(d);
  }
  return text + ")";
}

// "xf2(13,76,2)": the block's name and one to three dimensions.
bool ParseHeader(std::string_view line, Block* block) {
  // An empty line has no '(' and so returns before line.back(), which needs at least one
  // character.
  const std::size_t open = line.find('(');
  if (open == 0 || open == std::string_view::npos || line.back() != ')') {
    return false;
  }
  for (char c : line.substr(0, open)) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  block->name = std::string(line.substr(0, open));
  // Drops the name and both parentheses: "xf2(13,76,2)" has 12 characters with '(' at 3, leaving
  // the 7 of "13,76,2". The ')' at the end lies after '(', so the length cannot go below 0.
  std::string_view rest = line.substr(open + 1, line.size() - open - 2);
  for (int i = 0; i < 3; ++i) {
    int d = 0;
    const auto [end, ec] =
        std::from_chars(rest.data(), rest.data() + rest.size(), d);
    // Zero is refused because in dims it marks a dimension that is not there. An empty field, a
    // blank after a comma or a plus sign fails too, since from_chars skips none of them.
    if (ec != std::errc() || d <= 0 || d > 10000) return false;
    block->dims[static_cast<std::size_t>(i)] = d;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (rest.empty()) return true;
    if (rest.front() != ',') return false;
    rest.remove_prefix(1);
  }
  // Reached when a comma follows the third dimension, as in "(1,2,3,4)".
  return false;
}

// The zeros of absent dimensions are skipped rather than multiplied: {10,0,0} counts 10, {13,76,2}
// counts 1976.
std::size_t CountOf(const std::array<int, 3>& dims) {
  std::size_t n = 1;
  for (int d : dims) {
    if (d != 0) n *= static_cast<std::size_t>(d);
  }
  return n;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Splits the text into blocks, every number checked; false with *err.
bool SplitBlocks(std::string_view text, std::string_view name, int month,
                 std::vector<Block>* blocks, std::string* err) {
  int line_number = 0;
  bool title_seen = false;
  Block* current = nullptr;
  // Run at the next header and at the end of the text, the two places where a block can end. It
  // finds blocks that are too short; a surplus number is refused as it is read. Before the first
  // header there is nothing to close and it succeeds.
  auto close_block = [&](int line) {
    if (current && current->numbers.size() != CountOf(current->dims)) {
      *err = Where(name, line) + "block " + current->name + DimsText(current->dims) +
             " ends after " + std::to_string(current->numbers.size()) + " of its " +
             std::to_string(CountOf(current->dims)) + " numbers";
      return false;
    }
    return true;
  };
  while (!text.empty()) {
    ++line_number;
    std::size_t end = text.find('\n');
    const bool last = end == std::string_view::npos;
    std::string_view line = text.substr(0, last ? text.size() : end);
    text.remove_prefix(last ? text.size() : end + 1);
    // Must come before the end-of-file mark test and the trimming, as IsSpace does not count '\r'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A DOS end-of-file mark after the last line.
    if (text.empty() && line == "\x1a") break;
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);

    // The title is tested before blank lines are skipped, so it has to stand on the very first
    // line.
    if (!title_seen) {
      int title_month = 0;
      const std::string_view prefix = "month =";
      std::string_view rest = line;
      bool ok = rest.substr(0, prefix.size()) == prefix;
      if (ok) {
        rest.remove_prefix(prefix.size());
        while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
        const auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(),
                                             title_month);
        // The number must end at a blank or at the line's end: "month = 7 x" passes, "month = 7x"
        // does not. The end is tested first because p may then point past the view.
        ok = ec == std::errc() && (p == rest.data() + rest.size() || IsSpace(*p));
      }
      if (!ok) {
        *err = Where(name, line_number) +
               "not an ITU-R coefficient file (its first line is not \"month = N ...\")";
        return false;
      }
      if (title_month != month) {
        *err = Where(name, line_number) + "holds month " + std::to_string(title_month) +
               ", not month " + std::to_string(month);
        return false;
      }
      title_seen = true;
      continue;
    }
    if (line.empty()) continue;
    // A header starts with a letter and holds its dimensions; "nan" or
    // "inf" are numbers, and refused as such.
    const char first = line.front();
    // A lone "nan" falls through to the number loop and is refused by isfinite, while "nan 1.0"
    // holds a space, goes to ParseHeader and is refused there.
    if (first >= 'a' && first <= 'z' &&
        (line.find('(') != std::string_view::npos || IsSpace(line.back()) ||
         line.find(' ') != std::string_view::npos)) {
      Block block;
      block.line = line_number;
      if (!ParseHeader(line, &block)) {
        *err = Where(name, line_number) + "not a block header such as xf2(13,76,2): \"" +
               std::string(line.substr(0, 40)) + "\"";
        return false;
      }
      if (!close_block(line_number)) return false;
      // Lookups by name take the first match, so a repeated block would otherwise be ignored
      // silently.
      for (const Block& b : *blocks) {
        if (b.name == block.name) {
          *err = Where(name, line_number) + "a second block " + block.name;
          return false;
        }
      }
      block.numbers.reserve(CountOf(block.dims));
      blocks->push_back(std::move(block));
      // Taken afresh after every push_back, which may move the vector's elements and leave the old
      // pointer dangling.
      current = &blocks->back();
      continue;
    }
    if (!current) {
      *err = Where(name, line_number) + "numbers before the first block header";
      return false;
    }
    while (!line.empty()) {
      std::size_t n = 0;
      while (n < line.size() && !IsSpace(line[n])) ++n;
      const std::string_view token = line.substr(0, n);
      line.remove_prefix(n);
      while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
      double value = 0.0;
      const auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
      // The whole token must be used up, so "1.5x" or two fields run together as "0.1-0.2" are
      // refused. from_chars accepts "nan" and "inf", hence the isfinite test.
      if (ec != std::errc() || p != token.data() + token.size() || !std::isfinite(value)) {
        *err = Where(name, line_number) + "not a number: \"" +
               std::string(token.substr(0, 40)) + "\"";
        return false;
      }
      if (current->numbers.size() == CountOf(current->dims)) {
        *err = Where(name, line_number) + "block " + current->name +
               DimsText(current->dims) + " has more than its " +
               std::to_string(CountOf(current->dims)) + " numbers";
        return false;
      }
      current->numbers.push_back(value);
    }
  }
  // Still unset only when the text is empty or starts with a lone DOS mark; any other first line
  // has set it or returned.
  if (!title_seen) {
    *err = Where(name, 1) + "empty file";
    return false;
  }
  return close_block(line_number);
}

}  // namespace

std::string ItuCoefficientFileName(int month) {
  char text[16];
  // The name takes 12 characters and a terminator, 13 of the 16 bytes, for a month of one or two
  // digits.
  std::snprintf(text, sizeof text, "COEFF%02dW.txt", month);
  return text;
}

bool ParseItuCoefficients(std::string_view text, std::string_view name,
                          int month, ItuMonthMaps* maps, std::string* err) {
  std::vector<Block> blocks;
  if (!SplitBlocks(text, name, month, &blocks, err)) return false;
  const int last_line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  auto find = [&](const char* block_name) -> const Block* {
    for (const Block& b : blocks) {
      if (b.name == block_name) return &b;
    }
    return nullptr;
  };
  for (const RequiredBlock& required : kRequiredBlocks) {
    const Block* b = find(required.name);
    if (!b) {
      *err = Where(name, last_line) + "no block " + required.name + " (the file ends without it)";
      return false;
    }
    // All three entries are compared, so if2(10,1) is refused although it also holds 10 numbers.
    // With the counts checked in SplitBlocks, this fixes the sizes the code below depends on.
    if (required.dims[0] != 0 && b->dims != required.dims) {
      *err = Where(name, b->line) + "block " + required.name + DimsText(b->dims) +
             " is not " + required.name + DimsText(required.dims);
      return false;
    }
  }
  // Needs the loop above to have passed: find is then not null and the block holds exactly ten
  // numbers. Small whole numbers are exact in a double, so != is a sound test.
  auto check_layout = [&](const char* block_name, const std::array<int, 10>& layout) {
    const Block& b = *find(block_name);
    for (std::size_t i = 0; i < layout.size(); ++i) {
      if (b.numbers[i] != layout[i]) {
        std::string want;
        for (int v : layout) want += (want.empty() ? "" : " ") + std::to_string(v);
        *err = Where(name, b.line) + "block " + block_name + " is not " + want;
        return false;
      }
    }
    return true;
  };
  if (!check_layout("if2", kFoF2Layout) || !check_layout("ifm3", kM3000Layout)) {
    return false;
  }
  const std::vector<double>& f2 = find("xf2")->numbers;
  const std::vector<double>& fm3 = find("xfm3")->numbers;
  // First write to *maps, after the last check, so a refused file leaves the caller's maps as they
  // were. The copies fill the arrays exactly: 13 * 76 * 2 = 1976 and 9 * 49 * 2 = 882 numbers.
  maps->month = month;
  std::copy(f2.begin(), f2.end(), maps->foF2.begin());
  std::copy(fm3.begin(), fm3.end(), maps->m3000.begin());
  return true;
}

std::shared_ptr<const ItuMonthMaps> LoadItuMonth(const std::string& folder,
                                                 int month, std::string* err,
                                                 bool* unreadable) {
  // Set ahead of the work so that the returns for a failed open, a failed read or an oversized
  // file all leave it true. It is cleared once the text is in memory, so a fault in the contents
  // reports false.
  if (unreadable) *unreadable = true;
  const std::string path = folder + "/" + ItuCoefficientFileName(month);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *err = path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::string text;
  char buffer[65536];
  std::size_t got = 0;
  bool too_large = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
    // Checked after each chunk, which bounds the memory used to 4 MiB plus one buffer whatever the
    // file's size.
    if (text.size() > kMaxFileBytes) {
      too_large = true;
      break;
    }
  }
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int read_errno = errno;
  std::fclose(file);
  if (failed) {
    *err = path + ": " + std::strerror(read_errno);
    return nullptr;
  }
  if (too_large) {
    *err = path + ": larger than any coefficient file (" +
           std::to_string(kMaxFileBytes >> 20) + " MiB)";
    return nullptr;
  }
  if (unreadable) *unreadable = false;
  auto maps = std::make_shared<ItuMonthMaps>();
  if (!ParseItuCoefficients(text, path, month, maps.get(), err)) return nullptr;
  return maps;
}

}  // namespace hfpath
