// Reading typed dates; see parse_date.h.
#include "calwin/parse_date.h"

#include <algorithm>



namespace q4 {

namespace {

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }

// A whole number in the 16-bit range of a date part: an optional '-' then digits.
bool toDatePart(const std::string& text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > 32768) return false;
  }
  if (negative) v = -v;
  if (v < -32768 || v > 32767) return false;
  value = static_cast<int>(v);
  return true;
}

// The run of digits and '-' from `pos` on.
std::string takeRun(const std::string& text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && isNumberChar(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

std::string upperLetters(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The first month (1..) whose upper-cased name contains the upper-cased word; 0 for none.
int findMonthByName(const std::string& word, const CalendarSystem& calendar, int year) {
  if (word.empty()) return 0;
  const std::string wanted = upperLetters(word);
  for (int month = 1; month <= calendar.monthsInYear(year); ++month) {
    if (upperLetters(calendar.monthName(month, year)).find(wanted) != std::string::npos)
      return month;
  }
  return 0;
}

}  // namespace

std::optional<CalendarDate> readDate(const std::string& text, const CalendarSystem& calendar) {
  std::size_t pos = 0;
  int day = 0;
  if (!toDatePart(takeRun(text, pos), day)) return std::nullopt;
  if (pos < text.size()) ++pos;  // the separator after the day

  int month = 0;
  std::string monthWord;
  if (pos < text.size() && isNumberChar(text[pos])) {
    if (!toDatePart(takeRun(text, pos), month)) return std::nullopt;
    if (pos < text.size()) ++pos;  // the separator after the month
  } else {
    const std::size_t blank = text.find(' ', pos);
    monthWord = text.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
    if (monthWord.empty()) return std::nullopt;
    pos = blank == std::string::npos ? text.size() : blank + 1;
  }

  int year = calendar.currentDate().year;
  if (pos < text.size()) {
    const std::string run = takeRun(text, pos);
    if (!toDatePart(run, year) || pos != text.size()) return std::nullopt;
    const char type = calendar.typeLetter();
    if ((type == 'G' || type == 'E') && year >= 1 && year <= 99) year += year < 80 ? 2000 : 1900;
  }
  // A name is looked up among the months of the year meant (the Hebrew leap month moves the
  // names of the later months).
  if (!monthWord.empty()) {
    if (!calendar.isYearValid(year)) return std::nullopt;
    month = findMonthByName(monthWord, calendar, year);
    if (month == 0) return std::nullopt;
  }
  if (!calendar.isDateValid(day, month, year)) return std::nullopt;
  CalendarDate date;
  date.day = static_cast<std::int16_t>(day);
  date.month = static_cast<std::int16_t>(month);
  date.year = static_cast<std::int16_t>(year);
  return date;
}

void showDateInvalid(Ui& ui) {
  MessageBoxSpec request;
  request.text = kDateInvalidText;
  request.caption = kDateErrorCaption;
  request.icon = MessageIcon::exclamation;
  request.helpContext = kDateErrorHelpContext;
  ui.messageBox(request);
}

bool parseDate(Ui& ui, const std::string& text, CalendarSystem& calendar) {
  const std::optional<CalendarDate> date = readDate(text, calendar);
  if (!date) {
    showDateInvalid(ui);
    return false;
  }
  calendar.setCurrentDayNumber(calendar.dayNumberOf(*date));
  return true;
}

bool askNewDate(Ui& ui, CalendarSystem& calendar) {
  std::string text = calendar.formatDate(calendar.currentDayNumber());
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  InputLineSpec request;
  request.caption = kDateInputCaption;
  request.prompt = kDateInputPrompt;
  request.maxLength = 11;
  return ui.inputLine(request, text) && parseDate(ui, text, calendar);
}

}  // namespace q4
