/*
 * Turns the search text into tokens once, then joins these into literal pieces that each remember
 * the wildcards before them. Each test walks the pieces over the text from left to right,
 * case-folded first if asked. A pattern without wildcards skips the pieces and is a plain
 * substring search, so an empty search text passes everything.
 */
#include "appwin/text_filter.h"

#include "platform/codepage.h"

namespace q4 {

namespace {

enum class Token { literal, anyText, oneChar };

}  // namespace

// "a#b^c" gives three pieces: "a", "b" with anywhere set, and "c" with skip 1. Wildcards in a row
// add up on one piece, so in "a^#b" the "b" may stand anywhere after at least one character.
TextFilter::TextFilter(std::string_view searchText, bool ignoreCase) : ignoreCase_(ignoreCase) {
  std::vector<std::pair<Token, char>> tokens;
  for (std::size_t i = 0; i < searchText.size(); ++i) {
    char c = searchText[i];
    if (c == '#') {
      if (i + 1 < searchText.size() && (searchText[i + 1] == '#' || searchText[i + 1] == '^')) {
        tokens.push_back({Token::literal, searchText[++i]});
      } else {
        tokens.push_back({Token::anyText, 0});
      }
    } else if (c == '^') {
      tokens.push_back({Token::oneChar, 0});
    } else {
      tokens.push_back({Token::literal, ignoreCase ? upperAnsi(c) : c});
    }
  }
  everything_ = tokens.size() == 1 && tokens[0].first == Token::anyText;
  Piece current;
  current.anywhere = true;  // the first piece is searched anywhere
  bool started = false;     // leading wildcards are dropped
  for (const auto& [kind, c] : tokens) {
    if (kind == Token::literal) {
      plain_ += c;
      current.literal += c;
      started = true;
      continue;
    }
    hasWildcards_ = true;
    if (!started) continue;
    if (!current.literal.empty()) {
      pieces_.push_back(current);
      current = Piece{};
    }
    if (kind == Token::anyText) current.anywhere = true;
    else ++current.skip;
  }
  if (!current.literal.empty()) pieces_.push_back(current);
}

bool TextFilter::passes(std::string_view original) const {
  if (everything_) return true;
  std::string upper;
  std::string_view text = original;
  if (ignoreCase_) {
    upper = upperAnsi(original);
    text = upper;
  }
  if (!hasWildcards_) return text.find(plain_) != std::string_view::npos;
  // Only wildcards were typed, such as "^^"; the loop below needs a first piece.
  if (pieces_.empty()) return true;

  std::size_t start = 0;  // where the remaining text begins
  for (;;) {
    std::size_t found = text.find(pieces_[0].literal, start);
    if (found == std::string_view::npos) return false;
    std::size_t pos = found + pieces_[0].literal.size();
    bool all = true;
    for (std::size_t i = 1; i < pieces_.size(); ++i) {
      const Piece& p = pieces_[i];
      std::size_t from = pos + static_cast<std::size_t>(p.skip);
      // compare throws when it starts beyond the end of the text; starting exactly at the end is
      // allowed and simply fails.
      if (from > text.size()) {
        all = false;
        break;
      }
      std::size_t at = p.anywhere ? text.find(p.literal, from)
                                  : (text.compare(from, p.literal.size(), p.literal) == 0 ? from : std::string_view::npos);
      if (at == std::string_view::npos) {
        all = false;
        break;
      }
      pos = at + p.literal.size();
    }
    if (all) return true;
    // The retry starts behind the last piece that matched. Pieces are never empty, so start grows
    // each round and the loop ends.
    start = pos;
    if (start >= text.size()) return false;
  }
}

}  // namespace q4
