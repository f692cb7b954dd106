// Reads arbitrary bytes as a PLACE and as a DATE of the command line.  A
// place that is taken must lie on the Earth, keep no control character in
// its label, and read back to the same floats from its shortest text; a
// date that is taken must exist and read back from its own text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/date.h"
#include "cli/place.h"
#include "cli/text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckPlace(std::string_view text) {
  hfpath::Place place;
  std::string err;
  if (!hfpath::ParsePlace(text, &place, &err)) {
    Check(!err.empty());
    return;
  }
  Check(place.lat_deg >= -90.0f && place.lat_deg <= 90.0f);
  Check(place.lon_deg >= -180.0f && place.lon_deg <= 180.0f);
  for (char c : place.label) {
    const unsigned char b = static_cast<unsigned char>(c);
    Check(b >= 0x20 && b != 0x7F);
  }
  Check(hfpath::CleanLabel(place.label) == place.label);

  std::string again = "x=";
  hfpath::AppendShortestFloat(place.lat_deg, &again);
  again += ",";
  hfpath::AppendShortestFloat(place.lon_deg, &again);
  hfpath::Place back;
  Check(hfpath::ParsePlace(again, &back, &err));
  Check(back.lat_deg == place.lat_deg && back.lon_deg == place.lon_deg);
}

void CheckDate(std::string_view text) {
  for (int year : {2024, 2025}) {
    hfpath::Date date;
    std::string err;
    if (!hfpath::ParseDate(text, year, &date, &err)) {
      Check(!err.empty());
      continue;
    }
    Check(date.month >= 1 && date.month <= 12);
    Check(date.day >= 1 && date.day <= hfpath::DaysInMonth(date.year, date.month));
    hfpath::Date back;
    Check(hfpath::ParseDate(hfpath::DateText(date), 1, &back, &err));
    Check(back == date);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckPlace(text);
  CheckDate(text);
  return 0;
}
