/*
 * Checks the conversions between floats and text in both directions: free-form numbers for screen
 * and file, fixed fields, and the parser. Tables pin the chosen edge cases. Two sweeps then
 * compare many floats with expected texts built by plain string work on the exact decimal
 * expansion, so float rounding in the expected side cannot hide an error. The expansion is made
 * once per value, rounded digit by digit, and laid out by one of two reference functions.
 */
#include "console/number_text.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "checked/checked.h"

namespace hfpath {
namespace {

struct TextCase {
  float x;
  // The full text, including the blank that stands in the sign's place for zero and positive
  // values.
  const char* text;
};

TEST(NumberTextTest, TextForms) {
  const TextCase cases[] = {
      {12.5f, " 12.5"},
      {-3.0f, "-3"},
      {0.25f, " .25"},
      {-0.5f, "-.5"},
      {0.0f, " 0"},
      {2.0f / 3.0f, " .6666667"},
      {3.14159265f, " 3.141593"},
      {105.23f, " 105.23"},
      {1234567.0f, " 1234567"},
      {9999999.6f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {0.0000001f, " .0000001"},
      {0.00000012345f, " 1.2345E-07"},
      {0.01234567f, " 1.234567E-02"},
      {0.00000001f, " 1E-08"},
      {1E20f, " 1E+20"},
      {0.1f, " .1"},
      {1.0f, " 1"},
      {18.0f, " 18"},
      {-1E20f, "-1E+20"},
      {1.5E-10f, " 1.5E-10"},
      {100.0f, " 100"},
      {1000000.0f, " 1000000"},
      {10000000.0f, " 1E+07"},
      {-0.0625f, "-.0625"},
      {FLT_MAX, " 3.402823E+38"},
      {104.96f, " 104.96"},
      {9999999.0f, " 9999999"},
      {-4000000.0f, "-4000000"},
      {16777216.0f, " 1.677722E+07"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.x), c.text) << c.text;
  }
}

// A sign taken from the sign bit would give "-0"; zero must read the same whichever sign it
// carries.
TEST(NumberTextTest, NegativeZeroPrintsAsZero) {
  EXPECT_EQ(NumberText(-0.0f), " 0");
  EXPECT_EQ(FileNumberText(-0.0f), "0");
}

// Floats that lie exactly halfway between two 7-digit values round up,
// where printf would round the first two to the even neighbour.
TEST(NumberTextTest, ExactTiesRoundHalfUp) {
  const TextCase cases[] = {
      {1234568.5f, " 1234569"},
      {1048576.5f, " 1048577"},
      {-1234568.5f, "-1234569"},
      {1234567.5f, " 1234568"},
      {16777215.0f, " 1.677722E+07"},  // 1.6777215E7 is exact
      {0.10000002384185791015625f, " .1"},  // tail below the halfway point
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.x), c.text) << c.text;
  }
}

// Tiny and subnormal floats, from their exact expansions.
TEST(NumberTextTest, TinyAndSubnormalFloats) {
  const TextCase cases[] = {
      {FLT_MIN, " 1.175494E-38"},       // 1.1754943508...E-38
      {1E-38f, " 9.999999E-39"},        // 9.9999993504...E-39
      {5E-39f, " 5E-39"},               // 4.9999996752...E-39 carries
      {2.5E-40f, " 2.500001E-40"},      // 2.5000005382...E-40
      {FLT_TRUE_MIN, " 1.401298E-45"},  // 1.4012984643...E-45
      {-FLT_TRUE_MIN, "-1.401298E-45"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.x), c.text) << c.text;
  }
}

TEST(NumberTextTest, FileForms) {
  const TextCase cases[] = {
      {5.0f, "5"}, {-3.0f, "-3"}, {0.25f, ".25"}, {0.5f, ".5"},
      {0.0f, "0"}, {-0.5f, "-.5"}, {12345678.0f, "1.234568E+07"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(FileNumberText(c.x), c.text) << c.text;
  }
}

// The file form is the screen form without its leading blank; a minus sign stays in both.
TEST(NumberTextTest, ScreenAndFileFormsAgree) {
  const struct {
    float x;
    const char* screen;
    const char* file;
  } cases[] = {
      {34.0f, " 34", "34"},
      {-0.5f, "-.5", "-.5"},
      {0.0f, " 0", "0"},
      {-1.234568E-20f, "-1.234568E-20", "-1.234568E-20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.x), c.screen) << c.screen;
    EXPECT_EQ(FileNumberText(c.x), c.file) << c.file;
  }
}

// Halves round away from zero, so 0.25 gives 0.3 and -5.25 gives -5.3. A negative value that
// rounds to zero keeps its minus, as -0.04 does, but negative zero has none. Text around the field
// is copied as it stands, and a format without a field comes back unchanged.
TEST(FormatFieldTest, Fields) {
  struct Case {
    const char* format;
    float x;
    const char* out;
  } cases[] = {
      {"###.#", 12.34f, " 12.3"},
      {"###.#", -12.34f, "-12.3"},
      {"###.#", 0.25f, "  0.3"},
      {"###.#", 0.0f, "  0.0"},
      {"###.#", -0.04f, " -0.0"},
      {"###.#", 59.99f, " 60.0"},
      {"###.#", 123.45f, "123.4"},  // held slightly below 123.45
      {"####.#", -5.25f, "  -5.3"},
      {"####.#", 1234.5f, "1234.5"},
      {"## minutes", 0.0f, " 0 minutes"},
      {"## minutes", 7.2f, " 7 minutes"},
      {"## minutes", 45.5f, "46 minutes"},
      {"###.#", 5.25f, "  5.3"},
      {"###.#", -5.25f, " -5.3"},
      {"##", 44.5f, "45"},
      {"##", -0.3f, "-0"},
      {"###.#", 99.95f, " 99.9"},  // held slightly below 99.95
      {"###.#", 100.0f, "100.0"},
      {"###.#", -99.96f, "%-100.0"},
      {"###.#", -0.0f, "  0.0"},
      {"Lasts ## minutes more", 12.0f, "Lasts 12 minutes more"},
      {"no field", 3.0f, "no field"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatField(c.format, c.x), c.out)
        << c.format << " with " << c.x;
  }
}

// The width is judged after rounding: 999.96 fits three places but 1000.0 does not. A minus sign
// uses up one of the whole positions, so -123.45 overflows "###.#" too. The whole number is still
// printed behind the percent sign, never cut.
TEST(FormatFieldTest, TooWideForTheFieldStartsWithPercent) {
  struct Case {
    const char* format;
    float x;
    const char* out;
  } cases[] = {
      {"###.#", 999.96f, "%1000.0"},
      {"###.#", -123.45f, "%-123.4"},
      {"## minutes", 99.94f, "%100 minutes"},
      {"##", 99.4f, "99"},
      {"##", 99.5f, "%100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatField(c.format, c.x), c.out)
        << c.format << " with " << c.x;
  }
}

// Long texts around the field, and whole parts of up to 39 digits.
TEST(FormatFieldTest, LongFieldsAndHugeValues) {
  struct Case {
    const char* format;
    float x;
    const char* out;
  } cases[] = {
      {"###.#", 22.56f, " 22.6"},
      {"Farside grayline at sunset: ## minutes", 36.0f,
       "Farside grayline at sunset: 36 minutes"},
      {"##", 99.5f, "%100"},
      {"#", 1E38f, "%99999996802856924650656260769173209088"},
      {"#", 3E38f, "%300000000549775575777803994281145270272"},
      {"#.##########", 1E-30f, "0.0000000000"},
      {"#.##########", 0.00000000005f, "0.0000000001"},  // 5.0000000668E-11
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatField(c.format, c.x), c.out)
        << c.format << " with " << c.x;
  }
}

// Checked arithmetic keeps these away from the screen; should one slip
// through, the field still has its shape.
TEST(FormatFieldTest, NonFiniteValuesKeepTheFieldShape) {
  // Each stands for 0 in the field, at the usual width.
  EXPECT_EQ(FormatField("a##.## b", NAN), "a 0.00 b");
  EXPECT_EQ(FormatField("##", INFINITY), " 0");
}

// The exact decimal value of a float, for the sweeps below: every float is
// a double exactly, and to_chars with room for all its digits (a float has
// at most 112) prints them unrounded.
struct Exact {
  std::string digits;  // all significant digits, the first not 0
  int exp10;           // the power of ten of the first digit
};

// Expects x above zero. A minus sign would be taken for the first digit, and zero would leave no
// digits at all. The sweeps start at bit pattern 1 and pass magnitudes, so neither occurs.
Exact ExactValue(float x) {
  // The longest text is one digit, the point, 120 decimals and a four-character exponent, 126 in
  // all, so the conversion cannot run out of room.
  char text[160];
  const auto res = std::to_chars(text, std::end(text), static_cast<double>(x),
                                 std::chars_format::scientific, 120);
  const std::string printed(text, res.ptr);  // "d.ddd...de-45"
  const size_t e = printed.find('e');
  // Joins the leading digit to the decimals, leaving out the point at index 1.
  std::string digits = printed.substr(0, 1) + printed.substr(2, e - 2);
  // Zeros at the end only pad the requested 120 decimals; without them the length tells where the
  // exact value ends.
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, std::stoi(printed.substr(e + 1))};
}

// The first `keep` digits rounded half up, as a whole number in a string
// (a carry may add a digit in front); "" when keep < 0.
std::string RoundedDigits(const std::string& digits, int keep) {
  // The first digit then lies at least two places below the last one kept, so the value is under a
  // tenth of a unit and rounds to zero.
  if (keep < 0) return "";
  if (static_cast<size_t>(keep) >= digits.size()) {
    return digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
  }
  std::string kept = digits.substr(0, static_cast<size_t>(keep));
  // One digit decides, because the digits are exact: 5 or more means at least half. With keep at 0
  // this looks at the first digit, so "625" gives "1" and "425" gives an empty string.
  if (digits[static_cast<size_t>(keep)] >= '5') {
    // Nines at the end turn to 0 and pass the carry left: "199" becomes "200". When every digit
    // was a nine, or none was kept, a 1 goes in front and the result is one digit longer, as "999"
    // becomes "1000".
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  return kept;
}

// NumberText from the exact value and the rules of the screen form.
std::string ReferenceNumberText(float x) {
  const Exact exact = ExactValue(std::fabs(x));
  std::string d = RoundedDigits(exact.digits, 7);
  // Rounding gives seven digits, or eight when the carry ran through all of them; the eighth
  // raises the exponent by one.
  int exp10 = exact.exp10 + static_cast<int>(d.size()) - 7;
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  const int n = static_cast<int>(d.size());
  // The power of ten of the last digit left. For 12.5 the digits are "125", exp10 is 1 and e is
  // -1.
  const int e = exp10 - (n - 1);
  std::string text = x < 0.0f ? "-" : " ";
  // The left test allows at most seven decimals, the right one at most seven whole places. For
  // 10000000 the digits are "1" and e is 7, so n + e is 8 and the exponent form is used.
  if (e >= -7 && n + e <= 7) {
    if (e >= 0) return text + d + std::string(static_cast<size_t>(e), '0');
    // n + e is the number of digits before the point: 3 - 1 = 2 for 12.5, which splits "125" into
    // "12" and "5".
    if (n + e > 0) {
      return text + d.substr(0, static_cast<size_t>(n + e)) + "." +
             d.substr(static_cast<size_t>(n + e));
    }
    // No zero before the point. For .0625 the digits are "625" and e is -4, so n + e is -1 and one
    // zero follows the point.
    return text + "." + std::string(static_cast<size_t>(-(n + e)), '0') + d;
  }
  text += d.substr(0, 1);
  if (n > 1) text += "." + d.substr(1);
  // Two digits are enough, since a float's exponent lies between -45 and 38; a single digit gets a
  // zero in front, as in E-07.
  const int magnitude = exp10 < 0 ? -exp10 : exp10;
  text += exp10 < 0 ? "E-" : "E+";
  text += static_cast<char>('0' + magnitude / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

// The field of "###.#", "##" and the like from the exact value of |x|: x
// rounded half up to `decimals`, "0" before the point, right-aligned, or
// "%" and the whole text when it does not fit.
std::string ReferenceField(float x, const Exact& exact, int whole_positions,
                           int decimals) {
  // Keeps the whole digits, exp10 + 1 of them, and the decimals. For 0.0625 with one decimal that
  // is -2 + 1 + 1 = 0 digits, which round to "1", a tenth.
  std::string d = RoundedDigits(exact.digits, exact.exp10 + 1 + decimals);
  // Pads small values so that there is a digit before the point to split off: "1" becomes "01" for
  // one decimal.
  if (d.size() < static_cast<size_t>(decimals) + 1) {
    d.insert(0, static_cast<size_t>(decimals) + 1 - d.size(), '0');
  }
  std::string whole = d.substr(0, d.size() - static_cast<size_t>(decimals));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  const bool negative = x < 0.0f;
  const int sign = negative ? 1 : 0;
  // The zero before the point gives way when the minus sign needs the only position: -0.5 in "#.#"
  // is "-.5". Without decimals it stays, or nothing but a sign would be left.
  if (whole.empty() && (decimals == 0 || sign < whole_positions)) whole = "0";
  std::string field = (negative ? "-" : "") + whole;
  if (decimals > 0) {
    field += "." + d.substr(d.size() - static_cast<size_t>(decimals));
  }
  // The sign has no column of its own. "###.#" is 5 wide, so "-100.0" with its six characters gets
  // the percent sign.
  const size_t width = static_cast<size_t>(whole_positions) +
                       (decimals > 0 ? 1u + static_cast<size_t>(decimals) : 0u);
  if (field.size() > width) return "%" + field;
  return std::string(width - field.size(), ' ') + field;
}

// Some 270,000 floats spread evenly over every binade, subnormals
// included, each against its exact value: every digit and every rounding.
TEST(NumberTextTest, AgreesWithTheExactValueInEveryBinade) {
  int failures = 0;
  // The patterns from 1 up to infinity are the positive floats in rising order. A step of 7919
  // takes about 1,059 samples from each binade of 8,388,608, and being odd it varies the lowest
  // bits too. The loop gives up after about ten failures to keep the log short.
  for (uint32_t bits = 1; bits < 0x7F800000u && failures < 10; bits += 7919) {
    const float magnitude = std::bit_cast<float>(bits);
    for (const float x : {magnitude, -magnitude}) {
      const std::string want = ReferenceNumberText(x);
      if (NumberText(x) != want) {
        ++failures;
        ADD_FAILURE() << "bits " << std::hex << bits << ": " << NumberText(x)
                      << " instead of " << want;
      }
    }
  }
}

// The fields the program prints, over the values they can meet.
TEST(FormatFieldTest, AgreesWithTheExactValueUpToTenThousand) {
  const struct {
    const char* format;
    int whole_positions;
    int decimals;
  } fields[] = {{"###.#", 3, 1}, {"####.#", 4, 1}, {"##", 2, 0}};
  int failures = 0;
  // Bit patterns of positive floats sort like their values, so this bound stops below 10000. That
  // is beyond what each of the fields can hold, so the percent form is swept as well.
  for (uint32_t bits = 1; bits < std::bit_cast<uint32_t>(10000.0f) &&
                          failures < 10;
       bits += 4099) {
    const float magnitude = std::bit_cast<float>(bits);
    // Made from the magnitude and shared by both signs and all fields; the reference takes the
    // sign from x alone.
    const Exact exact = ExactValue(magnitude);
    for (const float x : {magnitude, -magnitude}) {
      for (const auto& f : fields) {
        const std::string want =
            ReferenceField(x, exact, f.whole_positions, f.decimals);
        if (FormatField(f.format, x) != want) {
          ++failures;
          ADD_FAILURE() << f.format << " with bits " << std::hex << bits << ": "
                        << FormatField(f.format, x) << " instead of " << want;
        }
      }
    }
  }
}

struct ParseCase {
  const char* text;
  float value;
};

// The longest leading number counts and the rest is ignored, with 0 when there is none. Blanks are
// skipped even between digits. D works like E, and an exponent without digits is dropped, so "1E+"
// is 1. Values below the normal range become 0, although a float could hold 1E-40 as a subnormal.
TEST(ParseNumberTest, Grammar) {
  const ParseCase cases[] = {
      {"", 0.0f},
      {"abc", 0.0f},
      {"7", 7.0f},
      {"-7", -7.0f},
      {"+7", 7.0f},
      {"1 2 . 5", 12.5f},
      {" \t\n5", 5.0f},
      {"- 3", -3.0f},
      {"12:30", 12.0f},
      {"1.2.3", 1.2f},
      {".5", 0.5f},
      {"1e2", 100.0f},
      {"1E2", 100.0f},
      {"1D2", 100.0f},
      {"1d-2", 0.01f},
      {"2.5E+1", 25.0f},
      {"1 E 2", 100.0f},
      {"1e", 1.0f},
      {"1E+", 1.0f},
      {"1Ex", 1.0f},
      {"2.5%", 2.5f},
      {"3!", 3.0f},
      {"4#", 4.0f},
      {"4#5", 4.0f},
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},  // halfway: to the even float
      {"1.7014117E38", 1.70141173E38f},
      {"1.17549435E-38", FLT_MIN},
      {"1E-40", 0.0f},  // below the normal range
      {"1E-50", 0.0f},
      {"0E99999", 0.0f},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// Values from &H8000 up have 65536 taken off: &HFFFF is 65535 - 65536 = -1. A bare & reads octal,
// so &17 is 8 + 7 = 15 and &18 stops before the 8.
TEST(ParseNumberTest, HexAndOctalAreSignedWords) {
  const ParseCase cases[] = {
      {"&HFFFF", -1.0f},  {"&hff", 255.0f},     {"&H7FFF", 32767.0f},
      {"&H8000", -32768.0f}, {"&O17", 15.0f},   {"&o777", 511.0f},
      {"&17", 15.0f},     {"&18", 1.0f},        {"&H1G", 1.0f},
      {"&", 0.0f},        {"-&H10", -16.0f},    {"&H 1 0", 16.0f},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// The limit lies well below the largest float: 3.4E38 would fit a float and still overflows. A
// huge exponent must not wrap around into a small one, and a hex number of more than 16 bits
// overflows instead of losing its top digit.
TEST(ParseNumberTest, OverflowIsFatal) {
  for (const char* text :
       {"1E39", "1.7014118E38", "3.4E38", "-1E39", "1E99999999999", "&H10000"}) {
    try {
      ParseNumber(text);
      ADD_FAILURE() << text << " did not overflow";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind(), FatalKind::kOverflow) << text;
    }
  }
}

// The length covers all that was consumed, not just digits: the blanks in " 1 2 ,3" up to the
// comma, the type mark in "7%,", and a lone "-" that gives no number. A caller can compare it with
// the text's size to find leftovers.
TEST(ScanNumberTest, LengthTakesBlanksAndStopsAtTheFirstForeignCharacter) {
  struct Case {
    const char* text;
    size_t length;
  } cases[] = {
      {"12:30", 2}, {" 1 2 ,3", 5}, {"abc", 0}, {"  x", 2},
      {"1e5x", 3},  {"7%,", 2},     {"&HFFz", 4}, {"-", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanNumber(c.text).length, c.length) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace hfpath
