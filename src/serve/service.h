// hfpath-serve's endpoints: an HTTP query turned into the options of the
// command line's own commands, run in process, and answered with their own
// writers, so that /v1/predict is byte for byte what `hfpath predict
// --format json` writes for the same options.
//
//   GET /v1/predict?from=PLACE&to=PLACE&date=...&ssn=...   predict's JSON
//   GET /v1/bands?...    the same query: band figures by hour, and now
//   GET /v1/map?from=...&utc=H&band=...&grid=1|0.5&format=json|svg
//   GET /v1/health                       version, model and data folder
//
// A parameter is named as the option is, without "--"; every one is checked
// as the command line checks it.  No parameter names a file: those options
// (--to-file, --station, --ssn-table, -o) are not offered, and no saved
// station is read; the one table the service reads is the one it was
// started with.
#ifndef SERVE_SERVICE_H_
#define SERVE_SERVICE_H_

#include <atomic>
#include <string>

#include "cli/station_cache.h"

namespace httplib {
class Server;
}

namespace hfpath {

class ModelDataCache;

// Longest query string a request may have, bytes.
inline constexpr size_t kMaxQueryBytes = 4096;

struct ServeSettings {
  int max_maps = 2;  // map requests that may run at once; more get 503
  // The table of predicted sunspot numbers a query without ssn and flux
  // takes its month from (--ssn-table of the commands); empty: none.
  std::string ssn_table;
  // The ITU-R data every run takes its month from (never null).
  const ModelDataCache* itu_data = nullptr;
};

class Service {
 public:
  explicit Service(const ServeSettings& settings) : settings_(settings) {}
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Registers the endpoints, and the answers for unknown paths (404), other
  // methods (405) and requests that are too long (414).
  // REQUIRES: *this outlives `server`'s last request.
  void AddTo(httplib::Server* server);

 private:
  const ServeSettings settings_;
  std::atomic<int> maps_running_{0};
  // The stations of recent requests, prepared once for all of them.
  const StationCache stations_;
};

}  // namespace hfpath

#endif  // SERVE_SERVICE_H_
