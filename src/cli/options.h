// GNU-style options of a command (getopt_long): each command lists its
// options in a table, gets them back in command-line order, and applies
// them itself.  Commands that share options (predict and map share PLACE,
// DATE, the solar level and colour) share the rows and the code that
// applies them (cli/shared_options.h).
#ifndef CLI_OPTIONS_H_
#define CLI_OPTIONS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hfpath {

// One row of a command's option table.
struct OptionSpec {
  const char* name;   // the long name without "--"
  bool takes_value;   // "--name VALUE" or "--name=VALUE"
  int id;             // the command's own number for it
  char short_name;    // a one-letter form ("-h"), or 0
};

// One option as it stood on the command line.
struct OptionArg {
  int id;
  std::string_view name;   // the long name without "--", as the table has it
  std::string_view value;  // empty for an option without a value
};

// Reads argv[1] to argv[argc - 1] (argv[0] is the command's own word)
// against `specs`, appending the options to *args in command-line order.
// Long names may be abbreviated where that is unambiguous.  On a usage error
// (an unknown option, a missing or unexpected value, an argument that is
// not an option) returns false with *err naming it, without "hfpath: ".
bool ParseOptions(int argc, char** argv, std::span<const OptionSpec> specs,
                  std::vector<OptionArg>* args, std::string* err);

// "--name 'value': reason", the form of every bad value's message.
std::string BadValue(const OptionArg& arg, std::string_view reason);

}  // namespace hfpath

#endif  // CLI_OPTIONS_H_
