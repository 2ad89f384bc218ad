// Lines of an event the import takes before libical's parser sees them: libical finds the kind
// of each property by comparing its name with every name it knows, which costs more than all
// else of a short line. Our own X- properties and DTSTAMP are taken out, and the commonest
// plain lines become their properties directly (through libical's constructors, so that the
// event reads the same either way).
#pragma once

#include <libical/ical.h>

#include <optional>
#include <string>
#include <string_view>

namespace q4 {

// Our own X- properties of an event. Each is the value of its first line, unset when the event
// has none.
struct OwnProperties {
  std::optional<std::string> rule, priority, fields;

  // Takes the line when it is one of ours (the value after the parameters); false otherwise.
  bool take(std::string_view line);
};

// DTSTAMP says when the file was made: the import has no use for it.
bool isStamp(std::string_view line);

// The property of a line UID, SUMMARY, LAST-MODIFIED or DURATION without parameters whose value
// libical would take as it stands (no escapes, no separators, a plain UTC time or duration);
// null for every other line, which goes to the parser.
icalproperty* quickProperty(std::string_view line);

}  // namespace q4
