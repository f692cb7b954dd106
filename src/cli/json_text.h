// The JSON of the command line's writers: nlohmann-json with float as its
// number type, so that every number is written with the digits that read
// back to the same float, a whole number as "20000.0".
#ifndef CLI_JSON_TEXT_H_
#define CLI_JSON_TEXT_H_

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/text.h"

namespace hfpath {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector,
                                  std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// The text Json(x).dump() gives for a finite x, written to `out`, which
// has kFloatTextRoom bytes; returns the end.  The serializer's
// own float text, without a JSON value made for each number of a record.
inline char* WriteJsonFloat(float x, char* out) {
  return nlohmann::detail::to_chars(out, out + kFloatTextRoom, x);
}

}  // namespace hfpath

#endif  // CLI_JSON_TEXT_H_
