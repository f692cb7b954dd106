// Reading a file of lines (--to-file, --station): the limits that keep an
// endless file (/dev/zero) from filling the memory, the byte-order mark, and
// how a bad line is quoted in the message.
#include "cli/far_ends.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_harness.h"

namespace hfpath {
namespace {

using test_support::TempDir;

struct Read {
  bool ok;
  std::string text, err;
};

Read ReadFile(const std::string& path, int stdin_fd = -1) {
  Read r;
  r.ok = ReadWholeFile(path, stdin_fd, &r.text, &r.err);
  return r;
}

TEST(ReadWholeFile, StopsAtALongLineOrAFileTooLarge) {
  TempDir dir;
  const std::string longest(kMaxLineBytes, 'A');
  const struct {
    std::string text;
    bool ok;
    const char* err;
  } rows[] = {
      {longest + "\nFN20\n", true, ""},
      {"FN20\r\n" + longest + "\n", true, ""},
      {longest + "A", false, "line 1 is longer than 4096 bytes"},
      {"FN20\n\n" + longest + "A\n", false, "line 3 is longer than 4096 bytes"},
      // Short lines, one byte too many in all.
      {std::string(kMaxFileBytes, '\n'), true, ""},
      {std::string(kMaxFileBytes + 1, '\n'), false, "more than 16 MiB"},
  };
  for (const auto& row : rows) {
    const Read r = ReadFile(dir.File("f", row.text));
    EXPECT_EQ(r.ok, row.ok) << row.err;
    EXPECT_EQ(r.err, row.err);
    if (row.ok) {
      EXPECT_EQ(r.text, row.text);
    }
  }
}

TEST(ReadWholeFile, AnEndlessFileIsRefusedNotReadToTheEnd) {
  // /dev/zero has no line feed: refused after its first 4097 bytes.
  const Read zero = ReadFile("/dev/zero");
  EXPECT_FALSE(zero.ok);
  EXPECT_EQ(zero.err, "line 1 is longer than 4096 bytes");
  EXPECT_LE(zero.text.size(), kMaxLineBytes + 65536);

  // Standard input ("-") is held to the same limits.
  const int fd = open("/dev/zero", O_RDONLY);
  ASSERT_GE(fd, 0);
  const Read input = ReadFile("-", fd);
  close(fd);
  EXPECT_FALSE(input.ok);
  EXPECT_EQ(input.err, "line 1 is longer than 4096 bytes");
}

TEST(ParsePlacesText, SkipsALeadingByteOrderMarkOnly) {
  std::vector<Place> places;
  std::string err;
  ASSERT_TRUE(ParsePlacesText("\xEF\xBB\xBF" "FN20\nJO01\n", "f", &places, &err)) << err;
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].label, "FN20");
  // A mark on a later line is part of that line.
  EXPECT_FALSE(ParsePlacesText("FN20\n\xEF\xBB\xBF" "JO01\n", "f", &places, &err));
  EXPECT_EQ(err, "f:2: '\xEF\xBB\xBF" "JO01': not a locator or latitude,longitude");
}

TEST(ParsePlacesText, ABadLineIsQuotedVisiblyAndShort) {
  const struct {
    std::string text;
    std::string err;
  } rows[] = {
      // NUL and a second CR show, where they stood as nothing before.
      {std::string("FN20\0\n", 6), "f:1: 'FN20\\0': not a locator or latitude,longitude"},
      {"FN20\r\r\n", "f:1: 'FN20\\r': not a locator or latitude,longitude"},
      // Escape sequences are taken out whole.
      {"FN2\x1b[31m0x\n", "f:1: 'FN20x': not a locator or latitude,longitude"},
      // A line of 1 MB: 80 characters and how many bytes are left out.
      {std::string(1000000, 'A') + "\n",
       ("f:1: '" + std::string(80, 'A') +
        "...' (999920 more bytes): not a locator or latitude,longitude")},
  };
  for (const auto& row : rows) {
    std::vector<Place> places;
    std::string err;
    EXPECT_FALSE(ParsePlacesText(row.text, "f", &places, &err));
    EXPECT_EQ(err, row.err);
  }
}

}  // namespace
}  // namespace hfpath
