// Reading a typed date in a calendar definition: "24.12.2000", "24.12." (the year of the
// current date), "1 März 95" (a month name or any part of one), and two-digit years in the
// Gregorian systems (below 80: 20xx, else 19xx). The main calendar reads every date typed
// anywhere in the program through this.
#pragma once

#include <optional>
#include <string>

#include "calendar/calendar_system.h"
#include "platform/ui.h"

namespace q4 {

inline constexpr const char* kDateInvalidText = "Datum ung\xFCltig!";
inline constexpr const char* kDateErrorCaption = "Fehler!";
inline constexpr const char* kDateInputCaption = "Datum \xE4ndern";
inline constexpr const char* kDateInputPrompt = "Neues Datum:";
constexpr int kDateErrorHelpContext = 80;

// The date a text names in `calendar`, or none when it is not a valid date there. Without a
// year the year of the calendar's current date is taken. Nothing is changed and nothing shown.
std::optional<CalendarDate> readDate(const std::string& text, const CalendarSystem& calendar);

// `parseDate`: on success the calendar's current date becomes the date read and the answer is
// true; otherwise "Datum ungültig!" is shown in the box "Fehler!" and the date stays.
bool parseDate(Ui& ui, const std::string& text, CalendarSystem& calendar);

// "Dat&um ändern": the input line "Datum ändern" / "Neues Datum:" preset with the current
// date's standard text without blanks (at most 11 characters), then parseDate. True when the
// current date was set.
bool askNewDate(Ui& ui, CalendarSystem& calendar);

// The error box of a date that does not read, with "&Hilfe" on the topic of typing dates.
void showDateInvalid(Ui& ui);

}  // namespace q4
