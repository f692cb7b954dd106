#include "serve/service.h"

#include <time.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "cli/itu_data.h"
#include "cli/output.h"
#include "cli/text.h"

#ifndef HFPATH_VERSION
#error "HFPATH_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace hfpath {

namespace {

constexpr const char kJsonType[] = "application/json";

// The options of `hfpath predict` a query may give, by their long names.
// What names a file, a far end list or an output format stays out.
const std::set<std::string, std::less<>> kPredictParameters = {
    "from",  "to",   "fixed",    "date", "ssn",     "flux",        "path",
    "model", "power", "gain",    "far-gain", "mode", "snr", "antenna",
    "far-antenna", "noise", "no-station",
};

// The options of `hfpath map` a query may give.
const std::set<std::string, std::less<>> kMapParameters = {
    "from", "date", "ssn", "flux", "utc", "band", "grid", "projection",
    "path", "format", "model", "power", "gain", "far-gain", "mode", "snr",
    "antenna", "far-antenna", "noise", "no-station",
};

std::string ErrorJson(std::string_view message) {
  return nlohmann::json{{"error", message}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void SetError(int status, std::string_view message, httplib::Response& res) {
  res.status = status;
  res.set_content(ErrorJson(message), kJsonType);
}

// The parameters of the query of `req`'s target, each split at its first
// '=' and decoded as the library decodes them.  The library's own parse
// keeps what follows the last '=' of a pair as its value, which would drop
// the label of from=Home=FN20 without a word.
httplib::Params QueryParams(const httplib::Request& req) {
  httplib::Params params;
  const size_t mark = req.target.find('?');
  if (mark == std::string::npos) return params;
  std::string_view query = std::string_view(req.target).substr(mark + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    params.emplace(httplib::detail::decode_url(std::string(pair.substr(0, equals)), true),
                   httplib::detail::decode_url(std::string(value), true));
  }
  return params;
}

// The value of the parameter `name`, or "" when the query has none.
std::string ParamValue(const httplib::Params& params, const std::string& name) {
  const auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

// The options of the query's parameters ("--name=value"), each checked to
// be one of `allowed` and given once; false with *err naming the parameter.
bool QueryOptions(const httplib::Params& params,
                  const std::set<std::string, std::less<>>& allowed,
                  std::vector<std::string>* options, std::string* err) {
  std::set<std::string_view> seen;
  for (const auto& [name, value] : params) {
    if (!allowed.contains(name)) {
      *err = "unknown parameter " + Quoted(name);
      return false;
    }
    if (!seen.insert(name).second) {
      *err = "parameter " + Quoted(name) + " given more than once";
      return false;
    }
    if (name == "no-station") {  // an option without a value
      if (value == "true" || value == "1" || value.empty()) {
        options->push_back("--no-station");
      } else if (value != "false" && value != "0") {
        *err = "parameter 'no-station' " + Quoted(value) + ": not true or false";
        return false;
      }
      continue;
    }
    options->push_back("--" + name + "=" + value);
  }
  return true;
}

struct CommandAnswer {
  int status = 0;
  std::string out;
  std::string err;  // the first line of the command's message, "hfpath: " left out
};

// The table's option when the query gives no solar level of its own.
void AddSsnTable(const ServeSettings& settings, const httplib::Params& params,
                 std::vector<std::string>* args) {
  if (!settings.ssn_table.empty() && !params.contains("ssn") &&
      !params.contains("flux")) {
    args->push_back("--ssn-table=" + settings.ssn_table);
  }
}

// The predict options of a query for one far end: false, with the message
// of its 400, for a bad parameter, fixed=all or both to and fixed (whose
// two paths /v1/bands would answer with the first alone).
bool OneFarEndOptions(const httplib::Params& params, std::vector<std::string>* args,
                      std::string* message) {
  *args = {"predict"};
  if (!QueryOptions(params, kPredictParameters, args, message)) return false;
  if (ParamValue(params, "fixed") == "all") {
    *message = "fixed 'all': one far end a request here";
    return false;
  }
  if (params.contains("to") && params.contains("fixed")) {
    *message = "to and fixed: one far end a request here";
    return false;
  }
  return true;
}

// Runs `hfpath ARGS...` in this process, as for a script that has no
// terminal, no colour, no saved station and no standard input, with the
// service's ITU-R data and its prepared stations.
CommandAnswer RunCommand(const ServeSettings& settings, const StationCache& stations,
                         std::vector<std::string> args,
                         std::time_t now = std::time(nullptr)) {
  args.insert(args.begin(), "hfpath");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  CommandEnv env;
  env.now = now;
  env.stdout_is_terminal = false;
  env.no_color = "1";
  env.stdin_fd = -1;
  env.itu_data = settings.itu_data;
  env.stations = &stations;
  Output out, err;
  CommandAnswer answer;
  answer.status = RunCommandLine(static_cast<int>(args.size()), argv.data(), env,
                                 out, err);
  answer.out = std::move(*out.Pending());
  std::string_view message = err.text();
  message = message.substr(0, message.find('\n'));
  if (message.starts_with("hfpath: ")) message.remove_prefix(8);
  answer.err = std::string(message);
  return answer;
}

// /v1/bands of predict's JSON for one path: the path's model, station and
// places, and its band figures by band and hour, with those of the UTC hour
// of `now`.  A band's figures: rel (the share of the month's days it is
// open), snr_dbhz (the median SNR) and open (rel at least 0.5).
std::string BandsJson(const std::string& predict_json, std::time_t now) {
  const nlohmann::ordered_json path = nlohmann::ordered_json::parse(predict_json).at(0);
  std::tm utc{};
  gmtime_r(&now, &utc);
  const int hour = utc.tm_hour;
  nlohmann::ordered_json bands;
  for (const char* key : {"model", "station", "from", "to", "date", "ssn", "path"}) {
    bands[key] = path.at(key);
  }
  bands["current_utc"] = hour;
  nlohmann::ordered_json current = nlohmann::ordered_json::array();
  nlohmann::ordered_json hourly = nlohmann::ordered_json::object();
  for (const auto& h : path.at("hours")) {
    // No figures without a station (station=none): only whether it opens.
    if (!h.contains("band_figures")) continue;
    for (const auto& band : h.at("band_figures")) {
      const std::string name = band.at("band");
      nlohmann::ordered_json figures = {{"utc", h.at("utc")},
                                        {"rel", band.at("rel")},
                                        {"snr_dbhz", band.at("snr_dbhz")},
                                        {"open", band.at("open")}};
      hourly[name].push_back(std::move(figures));
      if (h.at("utc") == hour) {
        current.push_back({{"band", name},
                           {"mhz", band.at("mhz")},
                           {"rel", band.at("rel")},
                           {"snr_dbhz", band.at("snr_dbhz")},
                           {"open", band.at("open")}});
      }
    }
  }
  bands["current"] = std::move(current);
  bands["hourly"] = std::move(hourly);
  return bands.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A command's status as an HTTP status: a usage error is the query's fault,
// a model that fails for the query's path is unprocessable.
int HttpStatus(int exit_status) {
  switch (exit_status) {
    case kExitOk: return 200;
    case kExitUsage: return 400;
    default: return 422;
  }
}

bool QueryTooLong(const httplib::Request& req) {
  const size_t query = req.target.find('?');
  return query != std::string::npos && req.target.size() - query - 1 > kMaxQueryBytes;
}

const char* ErrorText(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "no such endpoint";
    case 405: return "method not allowed";
    case 413: return "request too large";
    case 414: return "request too long";
    case 503: return "service unavailable";
    default: return "request failed";
  }
}

}  // namespace

void Service::AddTo(httplib::Server* server) {
  // Paths first, then the method, then the size, before any handler runs.
  server->set_pre_routing_handler([](const httplib::Request& req,
                                     httplib::Response& res) {
    static const std::set<std::string, std::less<>> kPaths = {
        "/v1/predict", "/v1/bands", "/v1/map", "/v1/health"};
    if (!kPaths.contains(req.path)) {
      SetError(404, "no such endpoint " + Quoted(req.path), res);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      res.set_header("Allow", "GET, HEAD");
      SetError(405, "method " + Quoted(req.method) + " not allowed: GET or HEAD",
               res);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (QueryTooLong(req)) {
      SetError(414, "query longer than " + std::to_string(kMaxQueryBytes) +
                        " bytes", res);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // What the library answers itself (a malformed request, a request line
  // too long) gets a JSON body too.
  server->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(ErrorJson(ErrorText(res.status)), kJsonType);
        return httplib::Server::HandlerResponse::Handled;
      }));
  server->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SetError(500, "internal error", res);
      });

  server->Get("/v1/health", [this](const httplib::Request&,
                                   httplib::Response& res) {
    // The model a query without one gets, and the data it would use.
    const DataSearch& search = settings_.itu_data->search();
    nlohmann::json data = nullptr;
    if (search.folder) data = {{"folder", *search.folder}};
    const nlohmann::json health = {{"version", HFPATH_VERSION},
                                   {"model", search.folder ? "itu" : "classic"},
                                   {"data", data}};
    res.set_content(health.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    kJsonType);
  });

  server->Get("/v1/predict", [this](const httplib::Request& req,
                                    httplib::Response& res) {
    const httplib::Params params = QueryParams(req);
    std::vector<std::string> args;
    std::string message;
    if (!OneFarEndOptions(params, &args, &message)) {
      return SetError(400, message, res);
    }
    AddSsnTable(settings_, params, &args);
    args.push_back("--format=json");
    CommandAnswer answer = RunCommand(settings_, stations_, std::move(args));
    if (answer.status != kExitOk) {
      return SetError(HttpStatus(answer.status), answer.err, res);
    }
    // Handed over, not copied: a path's JSON is some 30 kB.
    res.body = std::move(answer.out);
    res.set_header("Content-Type", kJsonType);
  });

  // The band-conditions panel of a dashboard: predict's figures of each
  // band, hour by hour, and the bands of the hour it is now.
  server->Get("/v1/bands", [this](const httplib::Request& req,
                                  httplib::Response& res) {
    const httplib::Params params = QueryParams(req);
    std::vector<std::string> args;
    std::string message;
    if (!OneFarEndOptions(params, &args, &message)) {
      return SetError(400, message, res);
    }
    if (ParamValue(params, "path") == "both") {
      return SetError(400, "path 'both': one path a request here", res);
    }
    AddSsnTable(settings_, params, &args);
    args.push_back("--format=json");
    const std::time_t now = std::time(nullptr);
    const CommandAnswer answer = RunCommand(settings_, stations_, std::move(args), now);
    if (answer.status != kExitOk) {
      return SetError(HttpStatus(answer.status), answer.err, res);
    }
    res.set_content(BandsJson(answer.out, now), kJsonType);
  });

  server->Get("/v1/map", [this](const httplib::Request& req,
                                httplib::Response& res) {
    const httplib::Params params = QueryParams(req);
    std::vector<std::string> args = {"map", "--jobs=1"};
    std::string message;
    if (!QueryOptions(params, kMapParameters, &args, &message)) {
      return SetError(400, message, res);
    }
    if (ParamValue(params, "utc") == "all") {
      return SetError(400, "utc 'all': one hour a request here", res);
    }
    const std::string format =
        params.contains("format") ? ParamValue(params, "format") : "json";
    if (format != "json" && format != "svg") {
      return SetError(400, "format " + Quoted(format) + ": not json or svg", res);
    }
    if (!params.contains("format")) args.push_back("--format=json");
    AddSsnTable(settings_, params, &args);
    // A place among the maps running, held until the answer is written (or
    // its client gone): a client that reads slowly keeps its map's memory.
    if (maps_running_.fetch_add(1) >= settings_.max_maps) {
      --maps_running_;
      res.set_header("Retry-After", "1");
      return SetError(503, std::to_string(settings_.max_maps) +
                               " map requests are running; try again later",
                      res);
    }
    CommandAnswer answer = RunCommand(settings_, stations_, std::move(args));
    if (answer.status != kExitOk) {
      --maps_running_;
      return SetError(HttpStatus(answer.status), answer.err, res);
    }
    // The place is given back before the last piece is written, so that a
    // client that has the whole answer finds it free for its next map, or
    // when the answer ends otherwise (its client gone).
    struct Answer {
      std::string body;
      std::atomic<bool> held{true};
    };
    auto map = std::make_shared<Answer>();
    map->body = std::move(answer.out);
    auto give_back = [this, map] {
      if (map->held.exchange(false)) --maps_running_;
    };
    res.set_content_provider(
        map->body.size(), format == "svg" ? "image/svg+xml" : kJsonType,
        [map, give_back](size_t offset, size_t length, httplib::DataSink& sink) {
          constexpr size_t kPiece = 64 * 1024;
          const size_t piece = std::min(length, kPiece);
          if (offset + piece == map->body.size()) give_back();
          return sink.write(map->body.data() + offset, piece);
        },
        [give_back](bool) { give_back(); });
  });
}

}  // namespace hfpath
