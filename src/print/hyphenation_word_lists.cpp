// The word lists of the hyphenation rules. They are written here in UTF-8 for legibility and
// turned into their stored Windows-1252 form at compile time, where it is also checked that the
// lists are grouped by first character, because the early stop of the list search would
// otherwise silently miss entries.
#include "print/hyphenation_word_lists.h"

#include <cstddef>

namespace q4::word_lists {

namespace {

template <std::size_t N>
struct StoredList {
  // The stored form is never longer than the UTF-8 source plus the closing blank and marker.
  char text[N + 2]{};
  std::size_t size = 0;

  consteval StoredList(const char (&utf8)[N]) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
      auto c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        if (c != ' ' && (c < 'A' || c > 'Z')) throw "word lists hold uppercase letters only";
        if (c == ' ' && (size == 0 || text[size - 1] == ' ')) throw "empty entry in a word list";
        text[size++] = static_cast<char>(c);
      } else if (c == 0xC3 && i + 2 < N) {
        // U+00C0..U+00FF are the Windows-1252 codes 0xC0..0xFF.
        auto next = static_cast<unsigned char>(utf8[++i]);
        text[size++] = static_cast<char>(0xC0 + (next - 0x80));
      } else {
        throw "word lists hold Latin-1 letters only";
      }
    }
    text[size++] = ' ';
    text[size++] = kEndMarker;
  }

  // Whether the entries are grouped by ascending first character, as the early stop of the
  // list search needs; an entry placed too late can never be found.
  consteval bool firstCharactersAscending() const {
    unsigned previous = 0;
    bool atEntryStart = true;
    for (std::size_t i = 0; i + 1 < size; ++i) {
      if (text[i] == ' ') {
        atEntryStart = true;
      } else if (atEntryStart) {
        auto first = static_cast<unsigned char>(text[i]);
        if (first < previous) return false;
        previous = first;
        atEntryStart = false;
      }
    }
    return true;
  }

  constexpr std::string_view view() const { return {text, size}; }
};

// Runs the linear search once for every possible text character.
constexpr WordList indexed(std::string_view entries) {
  WordList list{entries, {}, {}};
  for (unsigned c = 0; c < 256; ++c) {
    std::size_t from = entries.size(), i = 0;
    while (entries[i] != kEndMarker && static_cast<unsigned char>(entries[i]) <= c) {
      if (static_cast<unsigned char>(entries[i]) == c && from == entries.size()) from = i;
      while (entries[i] != ' ') ++i;
      ++i;
    }
    list.searchFrom[c] = static_cast<std::uint16_t>(from == entries.size() ? i : from);
    list.searchTo[c] = static_cast<std::uint16_t>(i);
  }
  return list;
}

constexpr StoredList kNoPrefixWords{"ABER ANA ANI EINI DEST GEI INI INS NACHT UNIV"};
constexpr StoredList kRepeatablePrefixes{"AB AN AUF AUS BANK NACH UN VER VOR"};
constexpr StoredList kWordStems{
    "ALT BERG BETT EIN ERD FEST FETT GELD HAUS LANG LEIT MACHT MAUS MENSCH NETZ NORD NÄCHST OBER "
    "OST REIT RÜCK SCHRIFT SCHUL SPIEL SÜD TEST TIEF WASCH WEIT WETT WEG WEST"};
constexpr StoredList kBreakAfter5{"CHAUSSEE DURCH LETZTEND SPORT TRANS"};
constexpr StoredList kBreakAfter4{"DORT HOCH KNOBL ZEIT ÜBER"};
constexpr StoredList kBreakAfter3{"CHA DARB DARD DARL DARN DARR DART DONN EMPF ENT HIN HER MIT"};
constexpr StoredList kBreakAfter2{
    "BEEH BEEI BEEN BEERD BEINH BEIRR BEOB BEUN BEUR DA ER GE IN KOOR LATERNE OKT UM UR"};
constexpr StoredList kDiphthongs{"AI AU AY EI EU EY ÄU"};
constexpr StoredList kSplitVowelPairs{"EA EÄ EÖ EÜ II IÄ IÖ IÜ OA OE UE UU"};
constexpr StoredList kOnsetClusters{
    "BL BR CH CR DR FL FR GL GR KL KN KR PFL PF PH PL PR SCHL SCHM SCHN SCHR SCHW STR SPR SCH SP "
    "ST TH TR ZW"};
constexpr StoredList kCodaClusters{
    "BS B CHTS CHS CHT CKT CH CK D FF FS F GS G HRS HL HM HN HR HT H KT K LBST LSCH LCH LFS LKS "
    "LTS LB LD LF LG LK LL LP LS LT L MPF MTS MM MP MT M NSCH NDS NGS ND NF NG NK NN NS NT NZ N "
    "PF PP PT P RSCH RCH RKT RST RB RD RF RG RK RM RN RS RT RZ R SCH ST S TSCH TZT TS TT TZ T XT "
    "Z ß"};
constexpr StoredList kSyllableEnds{"ATEI EITS GEIN IONS NSGE NTER TEIN UNGS"};
constexpr StoredList kSecondParts{
    "GABE GARTEN HAUS HEIT LADE LAND LER LICH LIG LOS PHA PREIS PUNKT RAND RAUM RECHT REICH "
    "RIBUT RIG RUF STEIN"};
constexpr StoredList kFirstParts{
    "AB ADAP ADR ALGO AKT AMT ANALY ANDER ANF ANGEB ANL ANSCH ANTWORT ANWALT ANZAHL APFEL APP "
    "ARBEIT ART ARZT AUF AUGE AUS AUTO EBENE ECK EIMER EIN ELEMENT ENERG ERFAHR ERHAL ERLEB "
    "ERKENN ERW ETW EXP INDU INF INH INS IMP OBER OPER ORDN ORDEN ORGA ORIENT ORT UHR UNFALL "
    "UNTER UMSATZ URLAUB URTEIL ÄRZT ÄNDER ÄMT ÖFEN ÖKO ÜB"};
constexpr StoredList kNoOnsetAt{"ABE HEMPF KINGEN NUMBR NUMZUG SEINGA SUMZUG"};

// "DEST" stands after "EINI" and so is never reached: a search at a "D" stops at "EINI". That
// costs nothing, because no prefix entry begins with "DE", so a word on "DEST" gets no prefix
// break either way. The list keeps its order; every other list must be properly grouped.
static_assert(!kNoPrefixWords.firstCharactersAscending());
static_assert(kRepeatablePrefixes.firstCharactersAscending() && kWordStems.firstCharactersAscending() &&
              kBreakAfter5.firstCharactersAscending() && kBreakAfter4.firstCharactersAscending() &&
              kBreakAfter3.firstCharactersAscending() && kBreakAfter2.firstCharactersAscending() &&
              kDiphthongs.firstCharactersAscending() && kSplitVowelPairs.firstCharactersAscending() &&
              kOnsetClusters.firstCharactersAscending() && kCodaClusters.firstCharactersAscending() &&
              kSyllableEnds.firstCharactersAscending() && kSecondParts.firstCharactersAscending() &&
              kFirstParts.firstCharactersAscending() && kNoOnsetAt.firstCharactersAscending());

}  // namespace

constinit const WordList noPrefixWords = indexed(kNoPrefixWords.view());
constinit const WordList repeatablePrefixes = indexed(kRepeatablePrefixes.view());
constinit const WordList wordStems = indexed(kWordStems.view());
constinit const WordList breakAfter5 = indexed(kBreakAfter5.view());
constinit const WordList breakAfter4 = indexed(kBreakAfter4.view());
constinit const WordList breakAfter3 = indexed(kBreakAfter3.view());
constinit const WordList breakAfter2 = indexed(kBreakAfter2.view());
constinit const WordList diphthongs = indexed(kDiphthongs.view());
constinit const WordList splitVowelPairs = indexed(kSplitVowelPairs.view());
constinit const WordList onsetClusters = indexed(kOnsetClusters.view());
constinit const WordList codaClusters = indexed(kCodaClusters.view());
constinit const WordList syllableEnds = indexed(kSyllableEnds.view());
constinit const WordList secondParts = indexed(kSecondParts.view());
constinit const WordList firstParts = indexed(kFirstParts.view());
constinit const WordList noOnsetAt = indexed(kNoOnsetAt.view());

}  // namespace q4::word_lists
