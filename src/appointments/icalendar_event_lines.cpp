#include "appointments/icalendar_event_lines.h"

#include "appointments/icalendar_format.h"

namespace q4 {

namespace {

// ASCII letters in upper case (names are ASCII; the locale's toupper is a call per byte).
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the line begins with `name` (upper case) followed by ':', letter case aside.
bool named(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':') return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (upper(line[i]) != name[i]) return false;
  return true;
}

// A text value libical keeps byte for byte: no escape, no separator, no control character and
// no blank at either end.
bool plainText(std::string_view v) {
  if (v.empty() || v.front() == ' ' || v.back() == ' ') return false;
  for (unsigned char c : v)
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ',' || c == ';' || c == '"') return false;
  return true;
}

bool digits(std::string_view v, std::size_t from, std::size_t count) {
  if (from + count > v.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (v[i] < '0' || v[i] > '9') return false;
  return true;
}

// "PT" with hours, minutes or both ("PT30M", "PT1H", "PT1H30M").
bool plainDuration(std::string_view v) {
  if (v.size() < 4 || v.substr(0, 2) != "PT") return false;
  std::size_t at = 2;
  bool any = false;
  for (char unit : {'H', 'M'}) {
    std::size_t end = at;
    while (end < v.size() && end - at < 5 && v[end] >= '0' && v[end] <= '9') ++end;
    if (end > at && end < v.size() && v[end] == unit) {
      at = end + 1;
      any = true;
    }
  }
  return any && at == v.size();
}

// Whether `s` is `name` (upper case), letter case aside.
bool sameName(std::string_view s, std::string_view name) {
  if (s.size() != name.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (upper(s[i]) != name[i]) return false;
  return true;
}

int digitsValue(std::string_view v, std::size_t from, std::size_t count) {
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (v[i] - '0');
  return n;
}

}  // namespace

bool OwnProperties::take(std::string_view line) {
  if (line.size() < 5 || !sameName(line.substr(0, 5), "X-Q4-")) return false;
  std::size_t colon = std::string_view::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size() && colon == std::string_view::npos; ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) colon = i;
  }
  if (colon == std::string_view::npos) return false;
  const std::string_view name = line.substr(0, line.find_first_of(";:"));
  std::optional<std::string>* slot = sameName(name, kIcalRuleProperty)       ? &rule
                                     : sameName(name, kIcalPriorityProperty) ? &priority
                                     : sameName(name, kIcalFieldsProperty)   ? &fields
                                                                             : nullptr;
  if (slot && !*slot) *slot = std::string(line.substr(colon + 1));
  return true;  // other X-Q4- properties are neither carried nor counted
}

bool isStamp(std::string_view line) { return named(line, "DTSTAMP"); }

icalproperty* quickProperty(std::string_view line) {
  if (line.empty()) return nullptr;
  const char first = upper(line[0]);
  if (first == 'U' && named(line, "UID")) {
    const std::string value(line.substr(4));
    return plainText(value) ? icalproperty_new_uid(value.c_str()) : nullptr;
  }
  if (first == 'S' && named(line, "SUMMARY")) {
    const std::string value(line.substr(8));
    return plainText(value) ? icalproperty_new_summary(value.c_str()) : nullptr;
  }
  if (first == 'L' && named(line, "LAST-MODIFIED")) {
    const std::string value(line.substr(14));
    if (value.size() != 16 || !digits(value, 0, 8) || value[8] != 'T' || !digits(value, 9, 6) || value[15] != 'Z')
      return nullptr;
    // The time as icaltime_from_string reads it, without its scanning.
    struct icaltimetype t = icaltime_null_time();
    t.year = digitsValue(value, 0, 4);
    t.month = digitsValue(value, 4, 2);
    t.day = digitsValue(value, 6, 2);
    t.hour = digitsValue(value, 9, 2);
    t.minute = digitsValue(value, 11, 2);
    t.second = digitsValue(value, 13, 2);
    t.zone = icaltimezone_get_utc_timezone();
    return icalproperty_new_lastmodified(t);
  }
  if (first == 'D' && named(line, "DURATION")) {
    const std::string value(line.substr(9));
    return plainDuration(value) ? icalproperty_new_duration(icaldurationtype_from_string(value.c_str())) : nullptr;
  }
  return nullptr;
}

}  // namespace q4
