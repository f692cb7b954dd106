// JSON written as it is made, with no document built first: the text that
// dump(-1, ' ', false, replace) of the same nlohmann document gives (float
// numbers as cli/json_text.h writes them, a whole float as "3.0", NaN and
// infinities as null, strings escaped alike), so a record can be written
// at the speed of copying bytes.
#ifndef CLI_JSON_STREAM_H_
#define CLI_JSON_STREAM_H_

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "cli/json_text.h"

namespace hfpath {

// The text goes to a buffer of the stream's own and from there to `out` in
// pieces of some kilobytes: a path's JSON is some 1,800 numbers and as many
// keys, and growing a string for each of them cost as much as making their
// digits.  The last piece reaches *out at Flush(), which the writer calls
// when it is done.
class JsonStream {
 public:
  explicit JsonStream(std::string* out) : out_(out) {}
  JsonStream(const JsonStream&) = delete;
  JsonStream& operator=(const JsonStream&) = delete;

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // The key of the next value, a literal, whose length is known here, so
  // that it is copied with a few moves rather than a call.  REQUIRES: in an
  // object; `key` is plain ASCII that needs no escape (the writers' own
  // field names).
  template <std::size_t N>
  void Key(const char (&key)[N]) {
    constexpr std::size_t kLength = N - 1;
    Separate();
    char* p = Room(kLength + 3);
    *p++ = '"';
    std::memcpy(p, key, kLength);
    p += kLength;
    *p++ = '"';
    *p++ = ':';
    end_ = p;
    comma_ = false;  // the key's value follows at once
  }

  void Number(float x) {
    if (!std::isfinite(x)) return Null();
    Separate();
    end_ = WriteJsonFloat(x, Room(kFloatTextRoom));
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
    constexpr std::size_t kRoom = 20;  // "-9223372036854775808"
    char* p = Room(kRoom);
    end_ = std::to_chars(p, p + kRoom, n).ptr;
  }
  void Bool(bool b) {
    Separate();
    Put(b ? "true" : "false");
  }
  void Null() {
    Separate();
    Put("null");
  }
  void String(std::string_view text) {
    Separate();
    if (IsPlain(text)) {
      Put('"');
      Put(text);
      Put('"');
    } else {
      // Escapes and the replacement of bytes that are not UTF-8, as
      // nlohmann-json writes them.
      Put(Json(std::string(text)).dump(-1, ' ', false,
                                       Json::error_handler_t::replace));
    }
  }

  // Key(key) and the value.
  template <std::size_t N, typename T>
  void Field(const char (&key)[N], const T& value) {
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

  // Hands what is buffered to *out.  Required once the last value is
  // written.
  void Flush() {
    out_->append(buffer_, static_cast<std::size_t>(end_ - buffer_));
    end_ = buffer_;
  }

 private:
  static constexpr std::size_t kBufferBytes = 8192;

  // Printable ASCII without a quote or a backslash: written as it is.
  static bool IsPlain(std::string_view text) {
    for (const char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') return false;
    }
    return true;
  }

  // Where `n` bytes may be written, n at most kBufferBytes: the end of the
  // buffer, emptied first when they would not fit.
  char* Room(std::size_t n) {
    if (static_cast<std::size_t>(buffer_ + kBufferBytes - end_) < n) Flush();
    return end_;
  }
  void Put(std::string_view text) {
    if (text.size() > kBufferBytes) {  // a long label, say
      Flush();
      out_->append(text);
      return;
    }
    end_ = std::copy(text.begin(), text.end(), Room(text.size()));
  }

  void Put(char c) {
    *Room(1) = c;
    ++end_;
  }

  // A comma before every value or key but the first of its container.
  void Separate() {
    if (comma_) Put(',');
    comma_ = true;
  }
  void Open(char c) {
    Separate();
    Put(c);
    comma_ = false;
  }
  void Close(char c) {
    Put(c);
    comma_ = true;
  }

  std::string* const out_;
  char buffer_[kBufferBytes];
  char* end_ = buffer_;
  // Something was written in the open container since it was opened or
  // since its last key.
  bool comma_ = false;
};

}  // namespace hfpath

#endif  // CLI_JSON_STREAM_H_
