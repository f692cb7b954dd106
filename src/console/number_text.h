// The text forms of numbers: the screen form of a number, its file form,
// formatted fields such as "###.#", and the number grammar of answers.
// Pure functions, no I/O.
#ifndef CONSOLE_NUMBER_TEXT_H_
#define CONSOLE_NUMBER_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace hfpath {

// The screen form: a sign position (blank or "-"), then at most 7
// significant digits, rounded half up on the float's exact decimal value,
// in fixed form without a "0" before the point (" .25") or in scientific
// form (" 1.234568E+07").  Zero, negative zero included, is " 0".
std::string NumberText(float x);

// NumberText without its leading blank: ".5", "-3".
std::string FileNumberText(float x);

// The format with its field filled by x.  The field is the first run of
// "#", with "." and the "#" of the decimals when they follow; the rest of
// the format is copied unchanged.  x is rounded half up to the decimals,
// aligned right, with a "0" before the point when there is room; a result
// too wide for the field is written whole after a "%" ("%1000.0").
std::string FormatField(std::string_view format, float x);

// The outcome of reading one number from the start of a text.
struct NumberScan {
  size_t length = 0;      // characters taken, blanks included
  float value = 0.0f;     // 0 when there is no number or on overflow
  bool overflow = false;  // magnitude 2^127 or more
};

// Reads the longest number at the start of `text`: blanks (space, tab,
// line feed) anywhere are skipped; an optional sign; digits with at most
// one point; then an exponent ("E" or "D", either case, optional sign,
// digits; no digits counts as 0) or one type mark ("%", "!", "#").  "&H"
// with hexadecimal digits, "&O" or "&" with octal digits, give a 16-bit
// whole number read as signed (&HFFFF is -1).  The value is the nearest
// float; one below float's normal range is 0.  Trailing blanks are taken.
NumberScan ScanNumber(std::string_view text);

// The value of the number at the start of `text`, 0 when there is none
// ("12:30" gives 12).  Throws FatalError(kOverflow) for a magnitude of
// 2^127 or more.
float ParseNumber(std::string_view text);

}  // namespace hfpath

#endif  // CONSOLE_NUMBER_TEXT_H_
