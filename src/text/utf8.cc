/*
 * Two decoders apply one validity rule: DecodeSequence looks ahead in a whole text, while
 * Utf8Decoder holds the bytes of an unfinished sequence between calls. Both check the lead byte,
 * the continuation bytes and the finished value, so a change to the rule in one must be made in
 * the other. Encoding goes through EncodeChar.
 */
#include "text/utf8.h"

namespace hfpath {

namespace {

// Bytes a sequence needs in all, from its first byte; 0 when it cannot
// start one.
int SequenceLength(unsigned char lead) {
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, and 0xF5 upwards would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

char32_t DecodeSequence(unsigned char lead, std::string_view text, size_t* i) {
  int length = 0;
  char32_t c = 0;
  char32_t least = 0;  // the smallest code point of that length
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07u;
    least = 0x10000;
  } else {
    return U'?';
  }
  // Checked before any read. Each failure return leaves *i just after the lead, so the following
  // bytes are decoded on their own.
  if (*i + static_cast<size_t>(length - 1) > text.size()) return U'?';
  for (int k = 0; k < length - 1; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[*i + k]);
    if ((b & 0xC0u) != 0x80u) return U'?';
    // Six bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (b & 0x3Fu);
  }
  // `least` rejects overlong forms: E0 80 80 gives 0, below 0x800.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return U'?';
  *i += static_cast<size_t>(length - 1);
  return c;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) out += NextChar(text, &i);
  return out;
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
    return;
  }
  char bytes[4];
  out->append(bytes, static_cast<size_t>(EncodeChar(c, bytes) - bytes));
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(c, &out);
  return out;
}

void Utf8Decoder::Feed(unsigned char byte, std::u32string* out) {
  if (length_ > 0 && (byte & 0xC0u) != 0x80u) {
    // A broken sequence: its lead byte and every continuation byte after
    // it stand alone, and `byte` starts afresh.
    out->append(static_cast<size_t>(length_), U'?');
    length_ = 0;
  }
  if (length_ == 0) {
    if (byte < 0x80) {
      out->push_back(byte);
      return;
    }
    need_ = SequenceLength(byte);
    if (need_ == 0) {
      out->push_back(U'?');
      return;
    }
    bytes_[length_++] = byte;
    return;
  }
  bytes_[length_++] = byte;
  if (length_ < need_) return;
  static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = bytes_[0] & kLeadMask[need_];
  for (int i = 1; i < need_; ++i) c = (c << 6) | (bytes_[i] & 0x3Fu);
  if (c < kSmallest[need_] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    // One '?' per byte matches DecodeSequence, which rejects the lead and then meets each
    // continuation byte alone.
    out->append(static_cast<size_t>(length_), U'?');
  } else {
    out->push_back(c);
  }
  // Zero marks the decoder idle; need_ may go stale, as the next lead byte sets it again.
  length_ = 0;
}

void Utf8Decoder::Finish(std::u32string* out) {
  // Appends nothing when idle, and leaves the decoder ready for another text.
  out->append(static_cast<size_t>(length_), U'?');
  length_ = 0;
}

}  // namespace hfpath
