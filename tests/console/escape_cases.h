// Answers holding control sequences, and what is left of them: one table
// for every backend, which all take sequences out by the same rule.
#ifndef CONSOLE_ESCAPE_CASES_H_
#define CONSOLE_ESCAPE_CASES_H_

#include <string>
#include <vector>

namespace hfpath {

struct EscapeCase {
  const char* name;
  std::string typed;  // one answer, without its line end
  std::string kept;
};

inline std::vector<EscapeCase> EscapeCases() {
  return {
      {"CSI colour", "\x1b[31mRED\x1b[0m", "RED"},
      {"CSI with private parameters", "a\x1b[?25lb\x1b[2;5Hc", "abc"},
      {"CSI as C1", "a\xc2\x9b" "2Jb", "ab"},
      {"CSI cut by a control", "a\x1b[3\x01" "b", "ab"},
      {"OSC ended by BEL", "\x1b]0;TITLE\x07Home", "Home"},
      {"OSC ended by ST", "\x1b]8;;http://x\x1b\\link", "link"},
      {"OSC as C1, ended by C1 ST", "a\xc2\x9d" "0;T\xc2\x9c" "b", "ab"},
      {"DCS", "a\x1bP1$r0m\x1b\\b", "ab"},
      {"SOS, PM, APC", "a\x1bXs\x1b\\b\x1b^p\x07" "c\x1b_ap\x1b\\d", "abcd"},
      {"SS2 and SS3 take one character", "a\x1bNxb\x1bOPc", "abc"},
      {"ESC with intermediates", "a\x1b(Bb\x1b#8c", "abc"},
      {"two-character sequence", "a\x1b" "7b", "ab"},
      {"ESC inside a string starts a new one", "a\x1b]x\x1b[1mb", "ab"},
      {"other C1 controls", "a\xc2\x80\xc2\x85\xc2\x99" "b", "ab"},
      {"letters beyond ASCII stay", "S\xc3\xa3o\x1b[Kx", "S\xc3\xa3ox"},
  };
}

}  // namespace hfpath

#endif  // CONSOLE_ESCAPE_CASES_H_
