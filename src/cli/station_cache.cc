/*
 * Keeps prepared stations in a vector ordered by last use, found by comparing settings one after
 * another. A hit moves to the front, and a miss is prepared outside the lock, looked up again and
 * then put in front. The mutex guards the vector.
 */
#include "cli/station_cache.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace hfpath {

namespace {

// The same bits: -0 and 0 differ (a gain of -0 is written "-0").
bool SameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameAntenna(const std::optional<Antenna>& a, const std::optional<Antenna>& b) {
  // Two absent antennas are equal; one absent and one present are not.
  if (!a || !b) return !a && !b;
  return a->kind == b->kind && SameFloat(a->height_m, b->height_m);
}

// A setting not compared here would let stations that differ in it share one entry. The band lists
// must agree in length and order.
bool SameStation(const StationSettings& a, const StationSettings& b) {
  return SameFloat(a.power_w, b.power_w) && SameFloat(a.from_gain_dbi, b.from_gain_dbi) &&
         SameFloat(a.to_gain_dbi, b.to_gain_dbi) && SameFloat(a.snr_dbhz, b.snr_dbhz) &&
         SameAntenna(a.from_antenna, b.from_antenna) &&
         SameAntenna(a.to_antenna, b.to_antenna) && a.noise == b.noise &&
         std::equal(a.band_mhz.begin(), a.band_mhz.end(), b.band_mhz.begin(),
                    b.band_mhz.end(), SameFloat);
}

}  // namespace

std::shared_ptr<const PreparedStation> StationCache::Get(
    const StationSettings& station) const {
  // Call it with mutex_ held; the iterator is good only until entries_ changes.
  const auto find = [&] {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return SameStation(e.first, station);
    });
  };
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto hit = find();
    if (hit != entries_.end()) {
      // With A, B, C and a hit on C, the order becomes C, A, B.
      std::rotate(entries_.begin(), hit, hit + 1);
      return entries_.front().second;
    }
  }
  // Prepared without the lock, so that other requests need not wait for
  // it; when two prepare the same station at once, the first one kept wins.
  std::shared_ptr<const PreparedStation> prepared = PrepareStation(station);
  if (!prepared) return nullptr;
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto hit = find();
  if (hit != entries_.end()) {
    std::rotate(entries_.begin(), hit, hit + 1);
    return entries_.front().second;
  }
  // The last entry is the one longest unused.
  if (entries_.size() >= capacity_) entries_.pop_back();
  entries_.insert(entries_.begin(), Entry{station, prepared});
  return prepared;
}

std::size_t StationCache::size() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

}  // namespace hfpath
