// The service's cache of prepared stations: the same settings give the
// prepared station kept, any other bit a station of its own; it keeps at
// most its capacity, dropping the least recently used, keeps no invalid
// station, and may be shared by threads.
#include "cli/station_cache.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace hfpath {
namespace {

StationSettings Dipoles() {
  StationSettings s;
  s.from_antenna = Antenna{AntennaKind::kDipole, 10.0f};
  s.to_antenna = Antenna{AntennaKind::kDipole, 10.0f};
  s.band_mhz = {7.1f, 14.1f, 28.3f};
  return s;
}

TEST(StationCacheTest, SameSettingsShareOnePreparedStationOthersDoNot) {
  const StationCache cache;
  const auto first = cache.Get(Dipoles());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Get(Dipoles()), first);

  StationSettings s = Dipoles();
  s.to_antenna->height_m = 12.0f;
  StationSettings t = Dipoles();
  t.band_mhz.push_back(50.1f);
  StationSettings u = Dipoles();
  u.from_antenna.reset();
  u.from_gain_dbi = -0.0f;  // not the same bits as the 0 of a fixed gain
  StationSettings v = u;
  v.from_gain_dbi = 0.0f;
  StationSettings w = Dipoles();
  w.noise = NoiseEnvironment::kQuiet;
  for (const StationSettings& other : {s, t, u, v, w}) {
    const auto prepared = cache.Get(other);
    ASSERT_NE(prepared, nullptr);
    EXPECT_NE(prepared, first);
    EXPECT_EQ(cache.Get(other), prepared);
  }
  EXPECT_EQ(cache.size(), 6u);
  EXPECT_EQ(cache.Get(Dipoles()), first);
}

TEST(StationCacheTest, KeepsItsCapacityDroppingTheLeastRecentlyUsed) {
  const StationCache cache(2);
  StationSettings a = Dipoles(), b = Dipoles(), c = Dipoles();
  b.power_w = 1000.0f;
  c.power_w = 5.0f;
  const auto pa = cache.Get(a);
  const auto pb = cache.Get(b);
  EXPECT_EQ(cache.Get(a), pa);  // a used after b: b is dropped next
  cache.Get(c);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.Get(a), pa);
  EXPECT_NE(cache.Get(b), pb);  // prepared again
}

TEST(StationCacheTest, AnInvalidStationIsRefusedAndNotKept) {
  const StationCache cache;
  StationSettings s = Dipoles();
  s.power_w = 0.0f;
  EXPECT_EQ(cache.Get(s), nullptr);
  EXPECT_EQ(cache.size(), 0u);
}

TEST(StationCacheTest, ThreadsAskingForOneStationGetOne) {
  const StationCache cache;
  std::vector<std::shared_ptr<const PreparedStation>> got(8);
  std::vector<std::thread> threads;
  for (auto& slot : got) {
    threads.emplace_back([&cache, &slot] { slot = cache.Get(Dipoles()); });
  }
  for (std::thread& t : threads) t.join();
  for (const auto& p : got) EXPECT_EQ(p, got[0]);
  EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
}  // namespace hfpath
