// Takes control sequences out of typed or piped answers, one code point at
// a time, by one rule for every backend: CSI (ESC [ or U+009B, parameters,
// intermediates, final byte); OSC, DCS, SOS, PM and APC (ESC ] P X ^ _ or
// U+009D U+0090 U+0098 U+009E U+009F) up to their terminator, BEL or ST
// (ESC \ or U+009C); SS2 and SS3 (ESC N, ESC O, U+008E, U+008F) with their
// one character; any other ESC with its intermediates and final
// character; and the C1 controls U+0080 to U+009F themselves.
//
// A line feed or carriage return always ends a sequence, so that Enter
// ends the answer; inside a CSI or after ESC, any other control character
// ends the sequence and is taken for itself.
#ifndef TEXT_ESCAPE_FILTER_H_
#define TEXT_ESCAPE_FILTER_H_

namespace hfpath {

class EscapeFilter {
 public:
  // True when `c` belongs to no sequence and is taken for itself (it may
  // be a control character, which the caller then handles or drops).
  bool Take(char32_t c);
  // True when no sequence is in progress.
  bool idle() const { return state_ == State::kText; }
  // Gives up a sequence in progress (a lone Esc key).
  void Reset() { state_ = State::kText; }

 private:
  enum class State {
    kText,
    kEscape,        // after ESC
    kIntermediate,  // ESC and intermediates 0x20-0x2F
    kCsi,           // in a CSI's parameters and intermediates
    kString,        // in an OSC, DCS, SOS, PM or APC
    kStringEscape,  // ESC inside a string: ST when "\" follows
    kSingle,        // after SS2 or SS3: one character follows
  };

  State state_ = State::kText;
};

}  // namespace hfpath

#endif  // TEXT_ESCAPE_FILTER_H_
