// The amateur bands that hfpath predict and hfpath map report, and when a
// band is open in an hour: above the LUF and below the MUF, good when also
// at or below the optimum working frequency (FOT, which the engine gives).
#ifndef TEXT_BANDS_H_
#define TEXT_BANDS_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace hfpath {

struct Band {
  std::string_view name;  // "20m"
  float freq_mhz;         // the frequency that stands for the band
};

inline constexpr std::array<Band, 11> kBands = {{
    {"160m", 1.85f},
    {"80m", 3.6f},
    {"60m", 5.36f},
    {"40m", 7.1f},
    {"30m", 10.12f},
    {"20m", 14.1f},
    {"17m", 18.1f},
    {"15m", 21.2f},
    {"12m", 24.93f},
    {"10m", 28.5f},
    {"6m", 50.1f},
}};
inline constexpr size_t kBandCount = kBands.size();

enum class BandState {
  kClosed,    // f <= LUF or f >= MUF
  kOpen,      // LUF < f < MUF, above the FOT
  kGood,      // LUF < f < MUF and f <= FOT
};

inline BandState BandStateAt(float freq_mhz, float muf_mhz, float fot_mhz,
                             float luf_mhz) {
  if (!(luf_mhz < freq_mhz && freq_mhz < muf_mhz)) return BandState::kClosed;
  return freq_mhz <= fot_mhz ? BandState::kGood : BandState::kOpen;
}

}  // namespace hfpath

#endif  // TEXT_BANDS_H_
