// JSON written as it is made, with no document built first: the text that
// dump(-1, ' ', false, replace) of the same nlohmann document gives (float
// numbers as cli/json_text.h writes them, a whole float as "3.0", NaN and
// infinities as null, strings escaped alike), so a record can be written
// at the speed of appending to a string.
#ifndef CLI_JSON_STREAM_H_
#define CLI_JSON_STREAM_H_

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/json_text.h"

namespace hfpath {

class JsonStream {
 public:
  explicit JsonStream(std::string* out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // The key of the next value.  REQUIRES: in an object; `key` is plain
  // ASCII that needs no escape (the writers' own field names).
  void Key(std::string_view key) {
    Separate();
    out_->push_back('"');
    out_->append(key);
    out_->append("\":", 2);
    after_key_ = true;
  }

  void Number(float x) {
    Separate();
    if (!std::isfinite(x)) {
      out_->append("null", 4);
      return;
    }
    char text[kFloatTextRoom];
    const char* end = WriteJsonFloat(x, text);
    out_->append(text, static_cast<std::size_t>(end - text));
  }
  void Number(const std::optional<float>& x) {
    if (x) {
      Number(*x);
    } else {
      Null();
    }
  }
  void Integer(std::int64_t n) {
    Separate();
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, n).ptr;
    out_->append(text, static_cast<std::size_t>(end - text));
  }
  void Bool(bool b) {
    Separate();
    b ? out_->append("true", 4) : out_->append("false", 5);
  }
  void Null() {
    Separate();
    out_->append("null", 4);
  }
  void String(std::string_view text) {
    Separate();
    if (IsPlain(text)) {
      out_->push_back('"');
      out_->append(text);
      out_->push_back('"');
    } else {
      // Escapes and the replacement of bytes that are not UTF-8, as
      // nlohmann-json writes them.
      out_->append(Json(std::string(text)).dump(-1, ' ', false,
                                                Json::error_handler_t::replace));
    }
  }

  // Key(key) and the value.
  template <typename T>
  void Field(std::string_view key, const T& value) {
    Key(key);
    if constexpr (std::is_same_v<T, bool>) {
      Bool(value);
    } else if constexpr (std::is_integral_v<T>) {
      Integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      String(value);
    } else {
      Number(value);
    }
  }

 private:
  // Printable ASCII without a quote or a backslash: written as it is.
  static bool IsPlain(std::string_view text) {
    for (const char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') return false;
    }
    return true;
  }

  // A comma before every value or key but the first of its container; a
  // value after its key takes none.
  void Separate() {
    if (after_key_) {
      after_key_ = false;
      return;
    }
    if (!first_.empty()) {
      if (!first_.back()) out_->push_back(',');
      first_.back() = false;
    }
  }
  void Open(char c) {
    Separate();
    out_->push_back(c);
    first_.push_back(true);
  }
  void Close(char c) {
    out_->push_back(c);
    first_.pop_back();
  }

  std::string* const out_;
  // Per open container: nothing in it yet (a byte each, not vector<bool>'s
  // bits, read and written at every value).
  std::vector<unsigned char> first_;
  bool after_key_ = false;
};

}  // namespace hfpath

#endif  // CLI_JSON_STREAM_H_
