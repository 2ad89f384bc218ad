// The text filter of an appointment list: the search text the person types, with "#" for any
// text and "^" for one character ("#" before "#" or "^" takes that character literally), matched
// against an appointment's text, optionally without regard to letter case.
//
// The match is the list's own, not a general wildcard match: leading wildcards are dropped, the
// literal pieces are searched one after the other (a piece after "#" anywhere further on, a
// piece after "^" right after the one character it stands for), and when a later piece is
// missing the whole pattern is tried again on the rest of the text. Wildcards at the end of
// the pattern ask for nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace q4 {

// The search text that passes everything: a single any-text wildcard.
inline constexpr char kMatchEverything[] = "#";

class TextFilter {
 public:
  TextFilter(std::string_view searchText, bool ignoreCase);
  bool passes(std::string_view text) const;
  bool passesEverything() const { return everything_; }

 private:
  struct Piece {
    std::string literal;
    int skip = 0;           // one-character wildcards right before it
    bool anywhere = false;  // an any-text wildcard before it (or the first piece)
  };
  bool ignoreCase_;
  bool everything_ = false;
  bool hasWildcards_ = false;
  std::string plain_;  // the pattern without wildcards
  std::vector<Piece> pieces_;
};

}  // namespace q4
