/*
 * Plays scripted answers through the receiver dialogue and compares the screen rows, the stored
 * state, the number of reads and the pause steps with values worked out beforehand. To builds the
 * answers that lead up to a question and With adds the answer under test, so a case names just the
 * value it is about. RunDialogue then runs the list, starting from a given state where old values
 * matter, and a script that runs out before the last question leaves the run marked as not
 * returned. The conversion and the pause at the end of the flux path are also tested on their own,
 * without the dialogue.
 */
#include "input/receiver_dialogue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/dialogue_harness.h"

namespace hfpath {
namespace {

using test_support::DialogueRun;
using test_support::kInvalid;
using test_support::kLatPrompt;
using test_support::kLonPrompt;
using test_support::ExpectRowsAboveCursor;
using test_support::RowOf;
using test_support::RunDialogue;

const char kMonthPrompt[] = "Number of month,day? ";
const char kSourcePrompt[] =
    "State Source of Solar Activity - S= Sunspot #  F= Solar Flux: ";
const char kFluxPrompt[] = "Smoothed Mean 10.7cm Solar Flux: ";
const char kSunspotPrompt[] = "3-Day Smoothed International Sunspot Number: ";

// The typed text follows the prompt on the same row with nothing between them, so an empty answer
// leaves the bare prompt, trailing space included.
std::string Answered(const char* prompt, const std::string& answer) {
  return std::string(prompt) + answer;
}

// Answers that bring the dialogue to each question.
std::vector<std::string> To(const std::string& question) {
  // These four answers lead to the source question, so "source" needs no branch of its own below,
  // and a misspelt question name would silently give the same list. The other names cut the list
  // short or extend it: "latitude" keeps "W1AW" and "75", so the next answer is the latitude.
  std::vector<std::string> answers = {"W1AW", "75", "40", "6,21"};
  if (question == "longitude") answers.resize(1);
  if (question == "latitude") answers.resize(2);
  if (question == "month") answers.resize(3);
  // Flux and sunspot lie on two branches of the source question, so one letter more is needed to
  // reach either of them.
  if (question == "flux") answers.push_back("F");
  if (question == "sunspot") answers.push_back("S");
  return answers;
}

// The list is taken by value, so calls can be nested to script several answers in a row:
// With(With(To("flux"), "64.9"), "65") ends in "F", "64.9", "65".
std::vector<std::string> With(std::vector<std::string> answers,
                              const std::string& last) {
  answers.push_back(last);
  return answers;
}

// The one run whose screen is compared from the first row to the last. The other tests look at a
// few rows around the answer they are about, so a change in the order of the questions shows up
// here in full.
TEST(ReceiverDialogue, FluxRunShowsEveryLineAndPauses) {
  const DialogueRun run = RunDialogue(
      ReceiverDialogue, {"W1AW", "75", "40", "6,21", "F", "150"});
  ASSERT_TRUE(run.returned);
  // RowOf takes 1-based columns. The number fields begin with a sign position, which is why 75 is
  // given as " 75" at column 15.
  const std::vector<std::string> expected = {
      "Reciever Location? W1AW",
      "",
      "Reciever Longitude",
      "In degrees(W=+/E=-)? 75",
      "",
      "Reciever Latitude",
      "In degrees(N=+/S=-)? 40",
      RowOf({{1, "Your Location is"}, {29, "W1AW"}}),
      "",
      RowOf({{1, "Longitude :"}, {15, " 75"}, {29, " Latitude:"}, {43, " 40"}}),
      "Number of month,day? 6,21",
      "",
      "State Source of Solar Activity - S= Sunspot #  F= Solar Flux: F",
      "Smoothed Mean 10.7cm Solar Flux: 150",
      "A Flux of 150 Equates to a Sunspot Number of 104.96",
  };
  // Screen rows count from 1 while the vector counts from 0, hence the added one in the call and
  // in the message.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(run.screen.Row(static_cast<int>(i) + 1), expected[i])
        << "row " << i + 1;
  }
  // The conversion line on row 15 ends with a line feed, so the cursor waits at the start of an
  // empty row 16 and later output does not run on behind it.
  EXPECT_EQ(run.screen.Row(16), "");
  EXPECT_EQ(run.screen.row, 16);
  EXPECT_EQ(run.screen.col, 1);
  // The same count that the BusyPause test finds, so the flux path pauses exactly once.
  EXPECT_EQ(run.pause_steps, 2000);
  EXPECT_EQ(run.clears.size(), 0u) << "the dialogue goes on below the banner";

  EXPECT_EQ(run.state.ReceiverName, "W1AW");
  EXPECT_EQ(run.state.ReceiverLon, 75.0f);
  EXPECT_EQ(run.state.ReceiverLat, 40.0f);
  EXPECT_EQ(run.state.Month, 6.0f);
  EXPECT_EQ(run.state.DayOfMonth, 21.0f);
  EXPECT_EQ(run.state.SolarSource, "F");
  EXPECT_EQ(run.state.SolarFlux, 150.0f);
  // Exact comparison works because the conversion rounds to two decimals and gives the very float
  // that the literal denotes; an unrounded result would fail here.
  EXPECT_EQ(run.state.SunspotNumber, 104.96f);
}

TEST(ReceiverDialogue, EchoPutsFieldsInPrintZones) {
  // A negative longitude and a fractional latitude keep their columns.
  const DialogueRun run =
      RunDialogue(ReceiverDialogue, {"Home", "-122.5", "47.25"});
  // The script stops before the month question, so the run is not expected to return and just the
  // echoed rows are compared. The minus of -122.5 takes the sign position at column 15, and 47.25
  // keeps a blank there.
  EXPECT_EQ(run.screen.Row(8), RowOf({{1, "Your Location is"}, {29, "Home"}}));
  EXPECT_EQ(run.screen.Row(10), RowOf({{1, "Longitude :"},
                                       {15, "-122.5"},
                                       {29, " Latitude:"},
                                       {43, " 47.25"}}));
}

TEST(ReceiverDialogue, SunspotPathReturnsAtOnceWithoutPause) {
  ProgramState before = test_support::StartState();
  // A flux that no answer supplies, so that a sunspot path which cleared or recalculated it would
  // be noticed below.
  before.SolarFlux = 123.0f;
  const DialogueRun run = RunDialogue(
      ReceiverDialogue, With(To("sunspot"), "0.5"), before);
  ASSERT_TRUE(run.returned);
  // The last empty string is the row the cursor rests on, just as row 16 is in the full flux run.
  ExpectRowsAboveCursor(run.screen,
                        {Answered(kSourcePrompt, "S"), "",
                         Answered(kSunspotPrompt, "0.5"), ""},
                        "sunspot 0.5");
  EXPECT_EQ(run.state.SunspotNumber, 0.5f);
  EXPECT_EQ(run.state.SolarFlux, 123.0f) << "the flux is kept";
  EXPECT_EQ(run.pause_steps, 0);
}

// The old values must not serve as defaults or let a question be skipped: an empty answer replaces
// the name "Old" with an empty one, and month 3 becomes 12. The lower-case "s" takes the sunspot
// path as well.
TEST(ReceiverDialogue, RepeatedCallAsksEverythingAgain) {
  ProgramState before = test_support::StartState();
  before.ReceiverName = "Old";
  before.Month = 3.0f;
  before.SunspotNumber = 50.0f;
  const DialogueRun run = RunDialogue(
      ReceiverDialogue, {"", "0", "0", "12,40", "s", "7"}, before);
  ASSERT_TRUE(run.returned);
  // Month and day come from a single read, so the six answers make six reads although seven values
  // are involved.
  EXPECT_EQ(run.reads.size(), 6u);
  EXPECT_EQ(run.state.ReceiverName, "");
  EXPECT_EQ(run.state.Month, 12.0f);
  EXPECT_EQ(run.state.DayOfMonth, 40.0f);
  EXPECT_EQ(run.state.SunspotNumber, 7.0f);
}

// Each check: the answers up to and including the value under test, then the
// rows from that answer to the question asked next, message rows included.
struct CheckCase {
  // Printed with a failure, since the cases share one loop and the line number alone would not
  // tell them apart.
  const char* name;
  std::vector<std::string> answers;
  std::vector<std::string> rows;
};

// The rows after the answer show what was decided. A refused longitude brings back its heading and
// prompt, a refused month or flux just the prompt, and an unknown source an empty row without a
// message. Longitude accepts both ends, 180 and -180. The month may have a fraction as long as it
// lies from 1 to 12: 6.5 goes on to the source question, 12.5 and .9 do not.
TEST(ReceiverDialogue, ChecksRefuseAndAcceptWithTheirMessages) {
  const CheckCase cases[] = {
      {"longitude 180.5", With(To("longitude"), "180.5"),
       {Answered(kLonPrompt, "180.5"), kInvalid, "", "Reciever Longitude",
        kLonPrompt}},
      {"longitude -180.5", With(To("longitude"), "-180.5"),
       {Answered(kLonPrompt, "-180.5"), kInvalid, "", "Reciever Longitude",
        kLonPrompt}},
      {"longitude 180", With(To("longitude"), "180"),
       {Answered(kLonPrompt, "180"), "", "Reciever Latitude", kLatPrompt}},
      {"longitude -180", With(To("longitude"), "-180"),
       {Answered(kLonPrompt, "-180"), "", "Reciever Latitude", kLatPrompt}},
      {"latitude 95", With(To("latitude"), "95"),
       {Answered(kLatPrompt, "95"),
        RowOf({{1, "Your Location is"}, {29, "W1AW"}}), "",
        RowOf({{1, "Longitude :"}, {15, " 75"}, {29, " Latitude:"},
               {43, " 95"}}),
        kMonthPrompt}},
      {"month 0", With(To("month"), "0,1"),
       {Answered(kMonthPrompt, "0,1"), kInvalid, kMonthPrompt}},
      {"month 13", With(To("month"), "13,1"),
       {Answered(kMonthPrompt, "13,1"), kInvalid, kMonthPrompt}},
      {"month 12.5", With(To("month"), "12.5,1"),
       {Answered(kMonthPrompt, "12.5,1"), kInvalid, kMonthPrompt}},
      {"month 0.9", With(To("month"), ".9,1"),
       {Answered(kMonthPrompt, ".9,1"), kInvalid, kMonthPrompt}},
      {"month 1 day 0", With(To("month"), "1,0"),
       {Answered(kMonthPrompt, "1,0"), "", kSourcePrompt}},
      {"month 6.5 day 40", With(To("month"), "6.5,40"),
       {Answered(kMonthPrompt, "6.5,40"), "", kSourcePrompt}},
      {"month 12", With(To("month"), "12,-3"),
       {Answered(kMonthPrompt, "12,-3"), "", kSourcePrompt}},
      {"source Sun", With(To("source"), "Sun"),
       {Answered(kSourcePrompt, "Sun"), "", kSourcePrompt}},
      {"source blank", With(To("source"), ""),
       {kSourcePrompt, "", kSourcePrompt}},
      {"source X", With(To("source"), "X"),
       {Answered(kSourcePrompt, "X"), "", kSourcePrompt}},
      {"source S", With(To("source"), "S"),
       {Answered(kSourcePrompt, "S"), "", kSunspotPrompt}},
      {"source s", With(To("source"), "s"),
       {Answered(kSourcePrompt, "s"), "", kSunspotPrompt}},
      {"source F", With(To("source"), "F"),
       {Answered(kSourcePrompt, "F"), kFluxPrompt}},
      {"source f", With(To("source"), "f"),
       {Answered(kSourcePrompt, "f"), kFluxPrompt}},
      {"flux 64.9", With(To("flux"), "64.9"),
       {Answered(kFluxPrompt, "64.9"),
        "Invalid Flux Number, Must Be Greater Than 65.", kFluxPrompt}},
      {"flux 0", With(To("flux"), "0"),
       {Answered(kFluxPrompt, "0"),
        "Invalid Flux Number, Must Be Greater Than 65.", kFluxPrompt}},
      {"sunspot 0", With(To("sunspot"), "0"),
       {Answered(kSunspotPrompt, "0"),
        "Invalid Sunspot Number.  Must Be Non-Negative.", "", kSunspotPrompt}},
      {"sunspot -5", With(To("sunspot"), "-5"),
       {Answered(kSunspotPrompt, "-5"),
        "Invalid Sunspot Number.  Must Be Non-Negative.", "", kSunspotPrompt}},
  };
  for (const CheckCase& c : cases) {
    const DialogueRun run = RunDialogue(ReceiverDialogue, c.answers);
    // False for accepted values too, because the script ends at the next question in either case.
    // What tells acceptance from refusal is the last row compared, which holds that next question.
    EXPECT_FALSE(run.returned) << c.name;
    ExpectRowsAboveCursor(run.screen, c.rows, c.name);
  }
}

// The 200 is refused and asked for again within the same call, so the loop must go back to the
// longitude and not to the start. Seven answers, the refused one among them, make seven reads; had
// the name been asked again, "-10" would have ended up as the name.
TEST(ReceiverDialogue, RefusedLongitudeDoesNotAskTheNameAgain) {
  const DialogueRun run = RunDialogue(
      ReceiverDialogue,
      {"W1AW", "200", "-10", "40", "6,21", "s", "80"});
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.reads.size(), 7u);
  EXPECT_EQ(run.state.ReceiverName, "W1AW");
  EXPECT_EQ(run.state.ReceiverLon, -10.0f);
}

// Accepted fluxes: the optional warning and the conversion line.
struct FluxCase {
  // Kept as text because it is both typed as the answer and expected back in the echoed prompt
  // row.
  const char* flux;
  bool warned;
  const char* line;
  float SunspotNumber;
};

// Both limits are tested at the value itself: 65 is accepted and converts to 0, and 245 passes
// without the warning that 246 gets. A warned flux is still converted, stored and followed by the
// pause.
TEST(ReceiverDialogue, FluxIsConvertedWithWarningAbove245) {
  const FluxCase cases[] = {
      {"65", false, "A Flux of 65 Equates to a Sunspot Number of 0", 0.0f},
      {"150", false, "A Flux of 150 Equates to a Sunspot Number of 104.96",
       104.96f},
      {"245", false, "A Flux of 245 Equates to a Sunspot Number of 200",
       200.0f},
      {"246", true, "A Flux of 246 Equates to a Sunspot Number of 200.95",
       200.95f},
  };
  for (const FluxCase& c : cases) {
    const DialogueRun run =
        RunDialogue(ReceiverDialogue, With(To("flux"), c.flux));
    ASSERT_TRUE(run.returned) << c.flux;
    std::vector<std::string> rows = {Answered(kFluxPrompt, c.flux)};
    // The warning comes between the answer and the conversion line, so it has to be added before
    // c.line.
    if (c.warned) {
      rows.push_back("Results May Be Inaccurate for Flux Greater Than 245.");
    }
    rows.push_back(c.line);
    rows.push_back("");
    ExpectRowsAboveCursor(run.screen, rows, c.flux);
    EXPECT_EQ(run.state.SunspotNumber, c.SunspotNumber) << c.flux;
    EXPECT_EQ(run.pause_steps, 2000) << c.flux;
  }
}

// The state must come from the second answer: 65 is stored and its conversion, 0, replaces
// whatever the refused 64.9 might have left.
TEST(ReceiverDialogue, RefusedFluxIsAskedAgainWithoutEmptyLine) {
  const DialogueRun run = RunDialogue(
      ReceiverDialogue, With(With(To("flux"), "64.9"), "65"));
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.state.SolarFlux, 65.0f);
  EXPECT_EQ(run.state.SunspotNumber, 0.0f);
}

// Numbers in place of typed text, since this conversion is called directly and neither a prompt
// nor the flux limits are involved.
struct ConversionCase {
  float SolarFlux;
  float SunspotNumber;
};

TEST(FluxToSunspot, RoundsTheCubicToTwoDecimals) {
  // Hand-worked from the cubic; 124.3 is a flux whose last digit depends on
  // single precision and on the powers being evaluated as written.
  const ConversionCase cases[] = {
      {65.0f, 0.0f},       {124.3f, 76.04f},  {150.0f, 104.96f},
      {245.0f, 200.0f},    {246.0f, 200.95f},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(FluxToSunspot(c.SolarFlux), c.SunspotNumber) << c.SolarFlux;
  }
}

TEST(BusyPause, CountsTwoThousandStepsAndLeavesTheScreen) {
  ScriptedBackend backend;
  Console console(backend);
  // Nine characters, which leave the cursor at column 10. Finding it there afterwards shows that
  // the pause neither prints nor moves it.
  console.PrintText("A Flux of");
  BusyPause(console);
  EXPECT_EQ(backend.pause_steps(), 2000);
  EXPECT_TRUE(backend.reads().empty());
  EXPECT_EQ(console.screen().RowText(1), "A Flux of");
  EXPECT_EQ(console.screen().col(), 10);
}

// The interrupt must leave BusyPause as an exception and at once: the count stays at 500, so the
// remaining 1500 steps are not run.
TEST(BusyPause, BreakKeyDuringThePauseEndsIt) {
  ScriptedBackend backend;
  backend.InterruptAtPauseStep(500);
  Console console(backend);
  EXPECT_THROW(BusyPause(console), Interrupted);
  EXPECT_EQ(backend.pause_steps(), 500);
}

}  // namespace
}  // namespace hfpath
