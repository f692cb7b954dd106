/*
 * Table tests for turning one typed line into numbers or into one text. The two parsers differ on
 * refusal: the number parser hands back an empty vector, the text parser leaves the caller's
 * string as it was. Each row gets a freshly filled output variable, so no row depends on the one
 * before.
 */
#include "console/answer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

TEST(ParseNumberAnswersTest, SplitsAndRefuses) {
  struct Case {
    const char* line;
    // How many values the line must split into. With 2, "7," passes because an empty piece counts
    // as 0, while "7" has too few pieces and "7,15,3" too many.
    int count;
    AnswerVerdict verdict;
    std::vector<float> values;
  } cases[] = {
      {"7,15", 2, AnswerVerdict::kOk, {7.0f, 15.0f}},
      {" 7 , 15 ", 2, AnswerVerdict::kOk, {7.0f, 15.0f}},
      {"7,", 2, AnswerVerdict::kOk, {7.0f, 0.0f}},
      {",", 2, AnswerVerdict::kOk, {0.0f, 0.0f}},
      {",-2.5", 2, AnswerVerdict::kOk, {0.0f, -2.5f}},
      {"7", 2, AnswerVerdict::kRedo, {}},
      {"7,15,3", 2, AnswerVerdict::kRedo, {}},
      {"7 15x", 2, AnswerVerdict::kRedo, {}},
      {"7,15x", 2, AnswerVerdict::kRedo, {}},
      {"", 1, AnswerVerdict::kOk, {0.0f}},
      {"   ", 1, AnswerVerdict::kOk, {0.0f}},
      {"1 2", 1, AnswerVerdict::kOk, {12.0f}},
      {"1e2", 1, AnswerVerdict::kOk, {100.0f}},
      {"&HFFFF", 1, AnswerVerdict::kOk, {-1.0f}},
      {"12abc", 1, AnswerVerdict::kRedo, {}},
      {"abc", 1, AnswerVerdict::kRedo, {}},
      {"7,", 1, AnswerVerdict::kRedo, {}},
      {"12:30", 1, AnswerVerdict::kRedo, {}},
      {"\"7\"", 1, AnswerVerdict::kRedo, {}},
      {"1E39", 1, AnswerVerdict::kOverflow, {}},
      {"1.7014118E38", 1, AnswerVerdict::kOverflow, {}},
      {"-1.7014118E38", 1, AnswerVerdict::kOverflow, {}},
      {"1.7014117E38", 1, AnswerVerdict::kOk, {1.70141173E38f}},
      {"3,1E39", 2, AnswerVerdict::kOverflow, {}},
      {"1E-50", 1, AnswerVerdict::kOk, {0.0f}},
      {"1,2,3", 3, AnswerVerdict::kOk, {1.0f, 2.0f, 3.0f}},
  };
  for (const auto& c : cases) {
    // The old 99 must be gone afterwards in every row. An overflow in a later piece empties the
    // result too: "3,1E39" does not keep the 3.
    std::vector<float> values = {99.0f};
    EXPECT_EQ(ParseNumberAnswers(c.line, c.count, &values), c.verdict)
        << '"' << c.line << "\" count " << c.count;
    EXPECT_EQ(values, c.values) << '"' << c.line << "\" count " << c.count;
  }
}

TEST(ParseTextAnswerTest, SplitsAndRefuses) {
  struct Case {
    const char* line;
    bool ok;
    // Compared only when ok is true; the empty text in refused rows is a filler.
    const char* text;
  } cases[] = {
      {"  Amsterdam  ", true, "Amsterdam"},
      {"Paris, France", false, ""},
      {"\"Paris, France\"", true, "Paris, France"},
      {"  \"  Paris, France \"  ", true, "  Paris, France "},
      {"\"Paris\" France", false, ""},
      {"\"Paris\",", false, ""},
      {"\"open to the end, ok", true, "open to the end, ok"},
      {"\"\"", true, ""},
      {"", true, ""},
      {"   ", true, ""},
      {"y", true, "y"},
      {"\tNew  York\t ", true, "New  York"},
      {"K\xc3\xb8" "benhavn", true, "K\xc3\xb8" "benhavn"},
      {"Jo\"hn", true, "Jo\"hn"},  // a quote inside is plain text
  };
  for (const auto& c : cases) {
    // Shows that a refused line writes nothing, and that an accepted empty answer does overwrite
    // the old text.
    std::string text = "untouched";
    EXPECT_EQ(ParseTextAnswer(c.line, &text), c.ok) << '"' << c.line << '"';
    EXPECT_EQ(text, c.ok ? c.text : "untouched") << '"' << c.line << '"';
  }
}

}  // namespace
}  // namespace hfpath
