// The numbers in the command line's values (option values, the station
// file, the coordinates of a PLACE, the digits of a DATE): one reading for
// whole numbers and one for decimal numbers, which no text can make
// overflow.
#ifndef CLI_NUMBER_H_
#define CLI_NUMBER_H_

#include <string_view>

namespace hfpath {

// A whole number written in decimal digits alone (no sign, no blanks;
// leading zeros allowed), at most `max`.  Returns false, leaving *value as
// it was, for any other text or a larger number, however many digits it
// has.  REQUIRES: max >= 0.
bool ParseWholeNumber(std::string_view text, int max, int* value);

// A decimal number: an optional sign, digits with at most one point and at
// least one digit, an optional exponent ("e" or "E", an optional sign,
// digits), as the shortest float texts of the writers have it; no blanks,
// "inf", "nan" or hexadecimal.  *value is the nearest float.  A magnitude
// too small for a float reads as 0, one too large as an infinity (which
// every range check refuses), and -0 as 0.  *sign_written, when given,
// says whether the text began with a sign.  Returns false, leaving *value
// as it was, for any other text.
bool ParseDecimalNumber(std::string_view text, float* value,
                        bool* sign_written = nullptr);

}  // namespace hfpath

#endif  // CLI_NUMBER_H_
