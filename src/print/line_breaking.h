// Breaking a text into printed lines of a given width, one line per call, with optional German
// hyphenation of the word that does not fit at the end of a line.
//
// The text is Windows-1252 bytes and ends at its first NUL or at the end of the view. A CR ends
// a paragraph (an LF right after it belongs to it), a blank separates words, every other byte
// is an ordinary character. Widths are whatever unit the measure answers (device units for the
// printer, one unit per character in the command-line program and the tests); the measure must
// not shrink when characters are added.
//
// Contract: takeLine never allocates. It writes the line into the caller's buffer, which
// should hold one character more than the rest of the text (a hyphen may be added); a smaller
// buffer shortens the line instead of overrunning. Every call on a text that is not at its end
// takes at least one character, so a loop until atEndOfText always finishes, even for a column
// narrower than one character.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace q4 {

// A non-owning reference to a width measure: width(s) is the width of the characters s in the
// current font. The referenced callable must outlive the call it is passed to.
class WidthMeasure {
 public:
  using Function = int (*)(std::string_view);

  WidthMeasure(Function f) : target_{.function = f}, call_([](Target t, std::string_view s) { return t.function(s); }) {}

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, WidthMeasure> &&
             !std::is_function_v<std::remove_reference_t<F>> && std::is_invocable_r_v<int, F&, std::string_view>)
  WidthMeasure(F&& f)  // implicit, so that a lambda can be passed directly
      : target_{.object = const_cast<void*>(static_cast<const void*>(&f))},
        call_([](Target t, std::string_view s) -> int {
          return (*static_cast<std::remove_reference_t<F>*>(t.object))(s);
        }) {}

  int operator()(std::string_view s) const { return call_(target_, s); }

 private:
  union Target {
    void* object;
    Function function;
  };
  Target target_;
  int (*call_)(Target, std::string_view);
};

struct TakenLine {
  std::size_t length = 0;       // characters written to the line buffer
  bool endOfParagraph = false;  // the line was ended by a CR
  int gapCount = 0;             // blanks met while scanning, for spreading a justified line
};

// True when nothing is left of the text at the cursor.
bool atEndOfText(std::string_view text, std::size_t cursor);

// Takes the next line of `text` from `cursor` for a column of `width` and advances the cursor
// past what was taken. With `hyphenate` a word that does not fit may be divided; the line then
// ends with "-" (and a "c" before a "k" of the rest becomes "k").
TakenLine takeLine(WidthMeasure measure, std::string_view text, std::size_t& cursor, int width, bool hyphenate,
                   std::span<char> line);

}  // namespace q4
