// Build tool: turns the readable text form of a calendar definition (data/v_kal.txt, UTF-8)
// into a binary VR3 definition file. Usage: definition_from_text <text file> <VR3 file>.
// Exits with 1 and a message naming the line when the text is not understood.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "calendar/calendar_definition_format.h"
#include "platform/codepage.h"

namespace {

// Reads the text line by line as "key: value", gathers names and holidays in a definition image
// and writes the encoded image in one go at the end. Type and weekend are kept aside with defaults
// and enter the header only after the last line, when the numbers of weekdays and months are
// known. The first line not understood ends the program through the shared error message, whose
// return value is the exit code. The output is opened after that, so a faulty text leaves an
// existing VR3 file untouched.
int fail(const std::string& file, int line, const std::string& what) {
  std::cerr << file << ":" << line << ": " << what << "\n";
  return 1;
}

// Also drops the carriage return that getline leaves on lines ending in CR LF. Blanks inside stay,
// and a line of blanks gives an empty string.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: definition_from_text <text file> <VR3 file>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  q4::DefinitionImage image;
  char type = 'G';
  // In the order the header takes them: first day, its enabled flag, second day, its enabled flag.
  // These values stand when the text has no Wochenende line.
  int weekend[4] = {5, 1, 6, 1};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) return fail(argv[1], number, "no key");
    // Only the first colon separates, so a value may contain more. The key is not trimmed on the
    // right: "Typ :" is an unknown key.
    const std::string key = line.substr(0, colon);
    const std::string value = trim(line.substr(colon + 1));
    int lost = 0;
    // Converted for all keys, even where the result is not used, because the loss count then also
    // covers the name inside a Feiertag line, which is converted again below without a count.
    const std::string oem = q4::ansiToOem(q4::utf8ToAnsi(value, &lost));
    if (lost != 0) return fail(argv[1], number, "character without a code page form");
    if (key == "Typ") {
      // The size is in UTF-8 bytes, so a letter outside ASCII is refused here already.
      if (value.size() != 1 || !q4::isCalendarTypeLetter(value[0]))
        return fail(argv[1], number, "bad type letter");
      type = value[0];
    } else if (key == "Wochenende") {
      std::istringstream fields(value);
      for (int& w : weekend) {
        if (!(fields >> w)) return fail(argv[1], number, "four numbers expected");
      }
    } else if (key == "Wochentag") {
      image.weekdayNames.push_back(oem);
    } else if (key == "Monat") {
      image.monthNames.push_back(oem);
    } else if (key == "Feiertag") {
      std::istringstream fields(value);
      char kind = 0;
      // Read as int because extracting into an 8-bit type would take a single character: "6" would
      // become 54.
      int v = 0, off = 0, first = 0, last = 0, weekday = 0;
      if (!(fields >> kind >> v >> off >> first >> last >> weekday))
        return fail(argv[1], number, "kind, value, frei, first year, last year, weekday expected");
      std::string name;
      // The rest of the line is the name, so it may contain blanks.
      std::getline(fields, name);
      name = trim(name);
      if (name.empty()) return fail(argv[1], number, "holiday without a name");
      q4::Holiday holiday;
      holiday.rule.kind = kind;
      holiday.rule.value = static_cast<std::int16_t>(v);
      holiday.rule.dayOff = static_cast<std::uint8_t>(off);
      holiday.rule.firstYear = static_cast<std::int16_t>(first);
      holiday.rule.lastYear = static_cast<std::int16_t>(last);
      holiday.rule.weekday = static_cast<std::uint8_t>(weekday);
      holiday.name = q4::ansiToOem(q4::utf8ToAnsi(name));
      image.holidays.push_back(holiday);
    } else {
      return fail(argv[1], number, "unknown key " + key);
    }
  }
  image.header = q4::makeDefinitionHeader(type, static_cast<int>(image.weekdayNames.size()),
                                          static_cast<int>(image.monthNames.size()));
  image.header.firstWeekendDay = static_cast<std::uint8_t>(weekend[0]);
  image.header.firstWeekendEnabled = static_cast<std::uint8_t>(weekend[1]);
  image.header.secondWeekendDay = static_cast<std::uint8_t>(weekend[2]);
  image.header.secondWeekendEnabled = static_cast<std::uint8_t>(weekend[3]);
  const auto bytes = q4::encodeDefinitionFile(image);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that could not be opened as well as a failed write, since writing to a failed
  // stream leaves it failed.
  if (!out) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
