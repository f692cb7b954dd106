#include "cli/options.h"

#include <getopt.h>

#include <mutex>
#include <string>
#include <vector>

#include "cli/text.h"

namespace hfpath {

namespace {

// getopt_long's value for the long form of row i.  Above every character,
// so that it never meets a short option.
constexpr int kLongBase = 0x1000;

}  // namespace

bool ParseOptions(int argc, char** argv, std::span<const OptionSpec> specs,
                  std::vector<OptionArg>* args, std::string* err) {
  std::vector<option> longs;
  longs.reserve(specs.size() + 1);
  // "+": stop at the first argument that is not an option, which is then an
  // error, rather than reorder argv; ":": report a missing value as ':'.
  std::string shorts = "+:";
  for (size_t i = 0; i < specs.size(); ++i) {
    const OptionSpec& spec = specs[i];
    longs.push_back({spec.name, spec.takes_value ? required_argument : no_argument,
                     nullptr, kLongBase + static_cast<int>(i)});
    if (spec.short_name != 0) {
      shorts += spec.short_name;
      if (spec.takes_value) shorts += ':';
    }
  }
  longs.push_back({nullptr, 0, nullptr, 0});

  auto spec_for_short = [&](int c) -> const OptionSpec* {
    for (const OptionSpec& spec : specs) {
      if (spec.short_name != 0 && spec.short_name == c) return &spec;
    }
    return nullptr;
  };
  auto long_name = [](const OptionSpec& spec) {
    return std::string("--") + spec.name;
  };

  // getopt_long keeps its place in globals: one parse at a time, for the
  // service, which runs commands on many threads.
  static std::mutex getopt_mutex;
  const std::lock_guard<std::mutex> lock(getopt_mutex);
  opterr = 0;  // the messages are ours
  optind = 0;  // start afresh, whatever an earlier parse left
  while (true) {
    const int c = getopt_long(argc, argv, shorts.c_str(), longs.data(), nullptr);
    if (c == -1) break;
    if (c == ':') {  // a known option without its value
      const OptionSpec* known = optopt >= kLongBase
          ? &specs[static_cast<size_t>(optopt - kLongBase)]
          : spec_for_short(optopt);
      *err = "option '" + long_name(*known) + "' needs a value";
      return false;
    }
    if (c == '?') {
      if (optopt >= kLongBase) {  // "--name=VALUE" for an option without one
        *err = "option '" +
               long_name(specs[static_cast<size_t>(optopt - kLongBase)]) +
               "' takes no value";
      } else if (optopt != 0) {
        *err = "unknown option " +
               Quoted(std::string("-") + static_cast<char>(optopt));
      } else {  // an unknown or ambiguous long name; optind is past it
        const std::string_view word = argv[optind - 1];
        const std::string_view name = word.substr(0, word.find('='));
        std::string matches;
        int count = 0;
        for (const OptionSpec& spec : specs) {
          if (name.size() > 2 && long_name(spec).starts_with(name)) {
            matches += (count++ == 0 ? "" : ", ") + long_name(spec);
          }
        }
        *err = count > 1 ? "ambiguous option " + Quoted(name) + " (" + matches + ")"
                         : "unknown option " + Quoted(name);
      }
      return false;
    }
    const OptionSpec* spec = nullptr;
    if (c >= kLongBase) {
      spec = &specs[static_cast<size_t>(c - kLongBase)];
    } else {
      spec = spec_for_short(c);
    }
    OptionArg arg{spec->id, spec->name, {}};
    if (spec->takes_value) arg.value = optarg;
    args->push_back(arg);
  }
  if (optind < argc) {
    *err = "unexpected argument " + Quoted(argv[optind]);
    return false;
  }
  return true;
}

std::string BadValue(const OptionArg& arg, std::string_view reason) {
  std::string text = "--";
  text += arg.name;
  text += " ";
  text += Quoted(arg.value);
  text += ": ";
  text += reason;
  return text;
}

}  // namespace hfpath
