/*
 * Runs ParseOptions on made-up command lines and checks either the options it lists, in order, or
 * the one error text it gives. Parse builds the argv a program would receive and returns the
 * result together with the words behind it, because the listed options refer to those words.
 * BadValue, which words the complaint about a value, is checked on its own.
 */
#include "cli/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

enum { kHelp = 1, kFrom, kTo, kToFile, kFixed };

// Each row holds the long name, whether it takes a value, the id and the short letter, 0 for none.
// "to" is also the start of "to-file": the full name --to must win, --to-f is clear, and --t fits
// both and is refused.
constexpr OptionSpec kSpecs[] = {
    {"help", false, kHelp, 'h'},
    {"from", true, kFrom, 0},
    {"to", true, kTo, 0},
    {"to-file", true, kToFile, 0},
    {"fixed", true, kFixed, 0},
};

struct Parsed {
  bool ok = false;
  std::vector<OptionArg> args;
  std::string err;
  std::vector<std::string> words;  // keeps the texts the args point into
};

Parsed Parse(std::vector<std::string> words) {
  Parsed p;
  p.words = std::move(words);
  p.words.insert(p.words.begin(), "predict");
  std::vector<char*> argv;
  // Pointers are taken only after the insert above, which moves the strings and would leave
  // earlier pointers stale. The closing null is not part of the count passed on.
  for (std::string& w : p.words) argv.push_back(w.data());
  argv.push_back(nullptr);
  p.ok = ParseOptions(static_cast<int>(p.words.size()), argv.data(), kSpecs,
                      &p.args, &p.err);
  // Returning moves the vector or builds it in place, so the strings keep their addresses. A copy
  // of a Parsed would still have args pointing into the first one's words.
  return p;
}

TEST(Options, ComeBackInCommandLineOrderWithTheirValues) {
  const Parsed p = Parse({"--from", "FN20", "--to=JO01", "-h", "--fixed", "all",
                          "--to", "-33.9,151.2", "--fr=AA", "--to-f", "-",
                          "--to", ""});
  ASSERT_TRUE(p.ok) << p.err;
  const struct {
    int id;
    const char* name;
    const char* value;
  } expected[] = {
      {kFrom, "from", "FN20"},   {kTo, "to", "JO01"},
      {kHelp, "help", ""},       {kFixed, "fixed", "all"},
      {kTo, "to", "-33.9,151.2"},  // a value may start with a minus sign
      {kFrom, "from", "AA"},     // unambiguous abbreviations are the option
      {kToFile, "to-file", "-"}, {kTo, "to", ""},
  };
  // Must stop the test on a mismatch, since the loop indexes expected by the size of p.args.
  ASSERT_EQ(p.args.size(), std::size(expected));
  for (size_t i = 0; i < p.args.size(); ++i) {
    EXPECT_EQ(p.args[i].id, expected[i].id) << i;
    EXPECT_EQ(p.args[i].name, expected[i].name) << i;
    EXPECT_EQ(p.args[i].value, expected[i].value) << i;
  }
}

// An unknown option is named without its "=value" part, and after "--" even "--to" is a plain
// argument. Escape sequences are dropped from the message, so only the x of the last case is left.
TEST(Options, UsageErrorsNameTheOption) {
  const struct {
    std::vector<std::string> words;
    const char* err;
  } cases[] = {
      {{"--foo"}, "unknown option '--foo'"},
      {{"--foo=bar"}, "unknown option '--foo'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--from", "FN20", "--to"}, "option '--to' needs a value"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--t", "FN20"}, "ambiguous option '--t' (--to, --to-file)"},
      {{"FN20"}, "unexpected argument 'FN20'"},
      {{"--to", "FN20", "JO01"}, "unexpected argument 'JO01'"},
      {{"--", "--to"}, "unexpected argument '--to'"},
      {{"\x1b[2Jx"}, "unexpected argument 'x'"},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.words);
    EXPECT_FALSE(p.ok) << c.err;
    EXPECT_EQ(p.err, c.err);
  }
}

TEST(Options, EachParseStartsAfresh) {
  // getopt keeps its place in globals; a second command line must not
  // continue where the first stopped.
  EXPECT_FALSE(Parse({"--to"}).ok);
  const Parsed p = Parse({"--to", "FN20"});
  ASSERT_TRUE(p.ok) << p.err;
  ASSERT_EQ(p.args.size(), 1u);
  EXPECT_EQ(p.args[0].value, "FN20");
}

// The bell is shown as the two characters \a, while the colour sequence vanishes whole.
TEST(Options, BadValueQuotesTheValueSafely) {
  const OptionArg arg{kTo, "to", "XX\a\x1b[1m99"};
  EXPECT_EQ(BadValue(arg, "not a locator or latitude,longitude"),
            "--to 'XX\\a99': not a locator or latitude,longitude");
}

}  // namespace
}  // namespace hfpath
