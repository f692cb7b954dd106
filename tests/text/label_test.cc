// The texts a message quotes: control sequences out, other control
// characters shown, long texts cut with the count of what is left out.
#include "text/label.h"

#include <string>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

TEST(Quoted, ShowsControlsAndCutsLongTexts) {
  const struct {
    std::string text;
    std::string quoted;
  } rows[] = {
      {"FN20", "'FN20'"},
      {std::string("a\0b", 3), "'a\\0b'"},
      {"a\a\b\t\n\v\f\rb\x7f\x01", "'a\\a\\b\\t\\n\\v\\f\\rb\\x7f\\x01'"},
      {"out\x1b[31m.json\x1b]0;title\x07", "'out.json'"},
      {"bad\xff", "'bad?'"},
  };
  for (const auto& row : rows) EXPECT_EQ(Quoted(row.text), row.quoted) << row.text;

  // Up to 80 characters are quoted whole; of a longer text the first 80,
  // never cutting a character, and how many bytes are left out.
  const std::string x79(79, 'x');
  EXPECT_EQ(Quoted(x79 + "x"), "'" + x79 + "x'");
  EXPECT_EQ(Quoted(x79 + "xy"), "'" + x79 + "x...' (1 more bytes)");
  EXPECT_EQ(Quoted(x79 + "\xC3\xA9yz"), "'" + x79 + "\xC3\xA9...' (2 more bytes)");
  EXPECT_EQ(Shown("dir/\x1b[2Jname\r"), "dir/name\\r");
}

}  // namespace
}  // namespace hfpath
