/*
 * A state machine that judges one code point per call and keeps its place in state_, so a sequence
 * may be spread over many calls. When a character breaks a sequence off, Take first changes the
 * state and then calls itself to judge that character again. This ends because kText never calls
 * back.
 */
#include "text/escape_filter.h"

namespace hfpath {
namespace {

constexpr char32_t kEsc = 0x1B;
constexpr char32_t kBel = 0x07;

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
bool IsLineEnd(char32_t c) { return c == U'\n' || c == U'\r'; }

}  // namespace

bool EscapeFilter::Take(char32_t c) {
  switch (state_) {
    case State::kText:
      if (c == kEsc) {
        state_ = State::kEscape;
        return false;
      }
      if (c == 0x9B) {
        state_ = State::kCsi;
      } else if (c == 0x90 || c == 0x98 || c == 0x9D || c == 0x9E ||
                 c == 0x9F) {
        state_ = State::kString;
      } else if (c == 0x8E || c == 0x8F) {
        state_ = State::kSingle;
      } else if (c < 0x80 || c > 0x9F) {
        return true;
      }
      return false;  // a C1 control, or the start of a sequence
    case State::kEscape:
      if (c == U'[') {
        state_ = State::kCsi;
      } else if (c == U']' || c == U'P' || c == U'X' || c == U'^' ||
                 c == U'_') {
        state_ = State::kString;
      } else if (c == U'N' || c == U'O') {
        state_ = State::kSingle;
      } else if (c >= 0x20 && c <= 0x2F) {
        state_ = State::kIntermediate;
      } else if (c >= 0x30 && c <= 0x7E) {
        state_ = State::kText;  // a two-character sequence (Alt and a key)
      } else if (c != kEsc) {
        state_ = State::kText;
        // Reached by controls other than ESC and by code points above 0x7E. Judged again as text,
        // an Enter after ESC is taken, while U+009B opens a CSI.
        return Take(c);
      }
      return false;
    case State::kIntermediate:
      if (c >= 0x20 && c <= 0x2F) return false;
      state_ = State::kText;
      if (c >= 0x30 && c <= 0x7E) return false;
      return Take(c);
    case State::kCsi:
      if (c >= 0x20 && c <= 0x3F) return false;
      state_ = State::kText;
      if (c >= 0x40 && c <= 0x7E) return false;  // the final byte
      // In ESC [ 3 LF the line feed lands here and is taken; an ESC would open a new sequence.
      return Take(c);
    case State::kString:
      // Without this test an unterminated string would swallow Enter and every later line.
      if (IsLineEnd(c)) {
        state_ = State::kText;
        return true;
      }
      if (c == kBel || c == 0x9C) state_ = State::kText;
      // Possibly the first half of ST; the next character decides.
      if (c == kEsc) state_ = State::kStringEscape;
      return false;
    case State::kStringEscape:
      if (c == U'\\') {
        state_ = State::kText;
        return false;
      }
      // Not ST: the string is over and this ESC starts a new sequence.
      state_ = State::kEscape;
      // For ESC ] x ESC [ A, the second ESC ends the string, "[" opens a CSI and "A" closes it, so
      // nothing is taken.
      return Take(c);
    case State::kSingle:
      state_ = State::kText;
      // A control is not the character SS2 or SS3 waits for, so it is judged afresh.
      if (IsControl(c)) return Take(c);
      return false;
  }
  return true;
}

}  // namespace hfpath
