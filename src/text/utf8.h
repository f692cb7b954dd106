// UTF-8, the text of every room: decoding whole texts or byte by byte and
// encoding.  Decoding turns every byte that is not part of a valid UTF-8
// sequence into '?'.
#ifndef TEXT_UTF8_H_
#define TEXT_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace hfpath {

// The code point of the sequence of two to four bytes that starts at byte
// *i - 1 of `text` (its lead byte, already taken), moving *i past it; '?'
// for anything else, and then only the lead byte is taken, so a cut
// sequence never swallows what follows.
char32_t DecodeSequence(unsigned char lead, std::string_view text, size_t* i);

// The next character of `text` from byte *i on, moving *i past it: a valid
// UTF-8 sequence gives its code point; any other byte gives '?' and only
// that byte is taken.  Declared inline: every character of every screen
// text comes through here, nearly all of them ASCII.
inline char32_t NextChar(std::string_view text, size_t* i) {
  const unsigned char lead = static_cast<unsigned char>(text[*i]);
  ++*i;
  return lead < 0x80 ? lead : DecodeSequence(lead, text, i);
}

// Writes the UTF-8 form of c at p (1 to 4 bytes, "?" for what is no code
// point) and returns the end.
inline char* EncodeChar(char32_t c, char* p) {
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c <= 0x10FFFF) {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = '?';
  }
  return p;
}

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(char32_t c, std::string* out);

// Decodes UTF-8 one byte at a time with the result DecodeUtf8 gives for the
// whole text: every byte that is not part of a valid sequence becomes '?'.
class Utf8Decoder {
 public:
  // Appends to *out the characters that `byte` completes (none or more).
  void Feed(unsigned char byte, std::u32string* out);
  // The text ends: an unfinished sequence becomes one '?' per byte.
  void Finish(std::u32string* out);
  bool pending() const { return length_ > 0; }

 private:
  unsigned char bytes_[4] = {};
  int length_ = 0;  // bytes of the unfinished sequence held
  int need_ = 0;    // bytes the sequence needs in all
};

}  // namespace hfpath

#endif  // TEXT_UTF8_H_
