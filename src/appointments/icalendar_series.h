// The occurrences of an iCalendar event and the question whether one resubmission rule says
// them exactly. Times are resolved in the event's own zone (its VTIMEZONE, or one of libical's
// built-in zones for a well-known TZID or for the location a Windows zone name stands for) and
// then read as this computer's wall-clock time.
#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "appointments/exchange_rule.h"

namespace q4 {

// A wall-clock time of this computer; hour and minute are meaningless for a date.
struct LocalTime {
  std::int32_t day = 0;  // Gregorian DayNumber; 0 when the date is not valid
  int hour = 0, minute = 0;
  bool isDate = false;
};

LocalTime toLocal(struct icaltimetype t);
// The instance as a RECURRENCE-ID names it: its date or date-time as written in its zone.
std::string instanceId(struct icaltimetype t);

// The time of a date-time property with the zone its TZID names attached. A TZID that neither
// the calendar nor libical defines is added to `unknownZones`, and the time stays floating.
struct icaltimetype zonedTime(struct icaltimetype value, icalproperty* property, icalcomponent* calendar,
                              std::set<std::string>& unknownZones);

// Occurrences of unending series are taken up to this many days after the later of the import
// day and the series' start.
constexpr std::int32_t kSeriesHorizonDays = 730;
// No series is followed past this many occurrences.
constexpr int kMaxOccurrences = 32768;

struct Series {
  std::vector<LocalTime> starts;  // in order, without excluded and overridden instances
  std::vector<std::string> ids;   // each instance as its RECURRENCE-ID would name it
  bool finite = true;             // false: it went on past the horizon day
  std::int32_t horizonDay = 0;
};

// The instances of `event` starting at `start` (its zoned DTSTART): every RRULE, every RDATE,
// less the EXDATEs and the instances in `overridden` (RECURRENCE-IDs of changed instances),
// an unending series up to `horizonDay`.
Series expandSeries(icalcomponent* event, icalcomponent* calendar, struct icaltimetype start,
                    const std::vector<struct icaltimetype>& overridden, std::int32_t horizonDay,
                    std::set<std::string>& unknownZones);

// The rule that gives exactly the occurrences of `series` (a single RRULE of the event, or the
// same rule moved to the weekday the time-zone shift gave), with the remaining count of a
// finite series; none when no rule kind does, or the times of day differ.
std::optional<StoredRule> exactRuleOf(icalcomponent* event, struct icaltimetype start, const Series& series);

}  // namespace q4
