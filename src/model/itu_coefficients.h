// One month's numerical maps of the ionosphere, ITU-R P.1239: the foF2 and
// M(3000)F2 coefficients of the file COEFFmmW.txt that ITU-R Study Group 3
// publishes with its P.533 software (the layout VOACAP's coefficient files
// share).  Reading a file is the engine's only I/O; it is separate from
// predicting, and what it loads is read-only afterwards, so any number of
// threads may predict from it at once.
#ifndef MODEL_ITU_COEFFICIENTS_H_
#define MODEL_ITU_COEFFICIENTS_H_

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace hfpath {

// Sizes of the two maps (the file's xf2(13,76,2) and xfm3(9,49,2)): time
// terms (the mean, then sin and cos of each harmonic), geographic terms,
// and the two sunspot sets (0 and 100).
inline constexpr int kFoF2TimeTerms = 13;
inline constexpr int kFoF2GeoTerms = 76;
inline constexpr int kM3000TimeTerms = 9;
inline constexpr int kM3000GeoTerms = 49;
inline constexpr int kSunspotSets = 2;

// The file's if2 and ifm3: for each longitude order m = 0..8, the index of
// its last geographic term (from 0), and, last, the number of harmonics.
inline constexpr std::array<int, 10> kFoF2Layout = {11, 35, 53, 63, 67,
                                                    69, 71, 73, 75, 6};
inline constexpr std::array<int, 10> kM3000Layout = {6, 22, 34, 40, 44,
                                                     46, 48, 48, 48, 4};

struct ItuMonthMaps {
  int month = 0;  // 1..12
  // xf2(k, j, s) at [(s * kFoF2GeoTerms + j) * kFoF2TimeTerms + k], all
  // from 0: the file's own order.
  std::array<double, kFoF2TimeTerms * kFoF2GeoTerms * kSunspotSets> foF2{};
  std::array<double, kM3000TimeTerms * kM3000GeoTerms * kSunspotSets> m3000{};
};

// "COEFF01W.txt" .. "COEFF12W.txt".  REQUIRES: 1 <= month <= 12.
std::string ItuCoefficientFileName(int month);

// Checks the whole text of month `month`'s file and keeps its two maps.
// The title must name the month; every block of the file must hold the
// count of numbers its dimensions give, and if2, xf2, ifm3, xfm3 and the
// later tables the P.533 software reads (xe .. ccr) must all be there, with
// if2 and ifm3 as kFoF2Layout and kM3000Layout.  Returns true, or false
// with *err "NAME:LINE: what is wrong" (NAME as given), and leaves *maps
// alone.
bool ParseItuCoefficients(std::string_view text, std::string_view name,
                          int month, ItuMonthMaps* maps, std::string* err);

// Reads and checks month `month`'s file in `folder`.  Returns the maps, or
// null with *err naming the file (and the line), and *unreadable (when
// given) true when the file could not be read at all.  REQUIRES: 1..12.
std::shared_ptr<const ItuMonthMaps> LoadItuMonth(const std::string& folder,
                                                 int month, std::string* err,
                                                 bool* unreadable = nullptr);

}  // namespace hfpath

#endif  // MODEL_ITU_COEFFICIENTS_H_
