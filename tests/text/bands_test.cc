#include "text/bands.h"

#include <gtest/gtest.h>

namespace hfpath {
namespace {

TEST(Bands, OpenBetweenLufAndMufGoodUpToTheFot) {
  // MUF 20 MHz, FOT 17 MHz.  The bounds are strict at the LUF and the MUF
  // and inclusive at the FOT.
  const float muf = 20.0f;
  const float fot = 17.0f;
  const struct {
    float freq;
    float luf;
    BandState state;
  } cases[] = {
      {14.1f, 3.0f, BandState::kGood},    {17.0f, 3.0f, BandState::kGood},
      {18.1f, 3.0f, BandState::kOpen},    {20.0f, 3.0f, BandState::kClosed},
      {21.2f, 3.0f, BandState::kClosed},  {3.0f, 3.0f, BandState::kClosed},
      {1.85f, 3.0f, BandState::kClosed},  {3.6f, 3.0f, BandState::kGood},
      {10.12f, 25.0f, BandState::kClosed},  // LUF above MUF: nothing open
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BandStateAt(c.freq, muf, fot, c.luf), c.state)
        << c.freq << " MHz, LUF " << c.luf;
  }
}

}  // namespace
}  // namespace hfpath
