// Prepared stations (PrepareStation) kept by their settings, for a process
// that predicts again and again for a few stations (the service): a
// request whose station was seen lately reuses its antenna tables, a few
// milliseconds of work, instead of building them anew.  Safe to share
// between threads.  It holds at most `capacity` stations, dropping the one
// used least recently.
#ifndef CLI_STATION_CACHE_H_
#define CLI_STATION_CACHE_H_

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "hfpath/hfpath.h"

namespace hfpath {

class StationCache {
 public:
  static constexpr std::size_t kDefaultCapacity = 64;

  // REQUIRES: capacity >= 1.
  explicit StationCache(std::size_t capacity = kDefaultCapacity)
      : capacity_(capacity) {}
  StationCache(const StationCache&) = delete;
  StationCache& operator=(const StationCache&) = delete;

  // PrepareStation(station), or the one prepared earlier for the same
  // settings (the same bits in every field).  Null when `station` is not
  // valid; an invalid station is not kept.
  std::shared_ptr<const PreparedStation> Get(const StationSettings& station) const;

  std::size_t size() const;

 private:
  using Entry = std::pair<StationSettings, std::shared_ptr<const PreparedStation>>;
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  mutable std::vector<Entry> entries_;  // the most recently used first
};

}  // namespace hfpath

#endif  // CLI_STATION_CACHE_H_
