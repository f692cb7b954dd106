/*
 * Builds one document twice, piece by piece through JsonStream and as a Json tree that the library
 * dumps, and compares the two texts byte for byte. The stream buffers what it appends to the
 * string, so the result is complete only after Flush. Both sides must give the members in the same
 * order.
 */
#include "cli/json_stream.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "cli/json_text.h"

namespace hfpath {
namespace {

// The replace handler is needed because the 0xff in long_escaped is not UTF-8 and would make a
// strict dump throw.
std::string Dumped(const Json& document) {
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(JsonStream, WritesWhatTheSerializerWritesForTheSameDocument) {
  // Texts longer than the stream's buffer, plain and to be escaped, and
  // enough records that the buffer is handed on many times.
  const std::string long_plain(20000, 'x');
  const std::string long_escaped = std::string(9000, '"') + "\xff\x01";
  Json expected = Json::object();
  std::string out = "[";  // what was there stays
  JsonStream j(&out);
  j.BeginObject();
  j.Field("plain", long_plain);
  j.Field("escaped", long_escaped);
  j.Key("empty");
  j.BeginArray();
  j.EndArray();
  j.Key("none");
  j.BeginObject();
  j.EndObject();
  j.Key("records");
  j.BeginArray();
  expected["plain"] = long_plain;
  expected["escaped"] = long_escaped;
  expected["empty"] = Json::array();
  expected["none"] = Json::object();
  expected["records"] = Json::array();
  for (int i = 0; i < 2000; ++i) {
    const float x = static_cast<float>(i) * 0.37f - 100.0f;
    j.BeginObject();
    j.Field("i", i);
    j.Field("x", x);
    j.Field("even", i % 2 == 0);
    j.Key("nan");
    j.Number(NAN);
    j.Key("missing");
    j.Number(std::optional<float>());
    // INT64_MIN has no positive counterpart in 64 bits, so a writer that simply negated it would
    // overflow.
    j.Field("big", INT64_MIN);
    j.EndObject();
    expected["records"].push_back({{"i", i},
                                   {"x", x},
                                   {"even", i % 2 == 0},
                                   {"nan", nullptr},
                                   {"missing", nullptr},
                                   {"big", INT64_MIN}});
  }
  j.EndArray();
  j.EndObject();
  j.Flush();
  EXPECT_EQ(out, "[" + Dumped(expected));
}

}  // namespace
}  // namespace hfpath
