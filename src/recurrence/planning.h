// Planning resubmission rules into appointments: for each appointment with a live rule the
// appointments of its next occurrences up to a limit date are created (placed like any other
// appointment), and the rest of the count moves on to the last one created, so that the next
// run continues from there. The start-up transfer plans up to today and always creates the
// first occurrence on or after it. Also here: the three "&Planung" commands, the preview of a
// rule's next ten dates and "&Löschen" of rules.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "appointments/list_entry.h"
#include "appointments/placement.h"
#include "calendar/calendar_list.h"
#include "recurrence/set_rule.h"

namespace q4 {

inline constexpr char kTextPeriodInvalid67[] = "Hauptkalender f\xFCr eingestellte Periode ung\xFCltig!";
inline constexpr char kTextNoRule156[] = "Keine Wiedervorlage festgelegt!";
inline constexpr char kTextNothingToPlan161[] = "Keine wiedervorzulegende Termine gefunden!";
inline constexpr char kTextPlanUntil[] = "\xDC" "bertragen bis wann?";

// Where planning writes: the placement target of the list's window and the calendars.
struct PlanningTarget {
  PlacementTarget placement;
  const CalendarList& calendars;
};

// Plans one appointment; 0 done, -2 the last placement was skipped, -3 cancelled, -1 failure.
int planOne(ListEntry& entry, const PlanningTarget& target, DayNumber limit, bool startUpMode);

// Plans the appointments with these record numbers in order, while each answers 0 or -2;
// answers the last result (0 when there was nothing to plan).
int planAppointments(const std::vector<std::int32_t>& numbers, const PlanningTarget& target, DayNumber limit,
                     bool startUpMode);

// The date input dialog: the preset date, and none when the person cancels.
using PlanningDateInput = std::function<std::optional<DayNumber>(const std::string& caption)>;

// "&Datei..." (165): every appointment of the file dated up to the limit (those without time on
// the limit date excepted) with a live rule, in key order. Both commands answer how many
// appointments were planned (0: none qualified, -1: cancelled or the file could not be read).
int planFile(const PlanningTarget& target, const PlanningDateInput& askDate);
// "&Markierte..." (166) and "&Liste..." (167): the given entries of the list (the selected or
// focused ones, or all), in list order, whose rule as the list holds it is live.
int planEntries(const std::vector<const ListEntry*>& entries, const PlanningTarget& target,
                 const PlanningDateInput& askDate);

// The record numbers of the file's appointments with a live rule whose key is below `below`,
// in key order; false when the file could not be read.
bool collectLiveRules(AppointmentFile& file, const AppointmentKey& below, std::vector<std::int32_t>& numbers);

// Dialog 132 "Vorschau": the dates as one text (static 101), "O&k" and "&Hilfe".
struct PreviewDialog : DialogData {
  static constexpr int kId = 132;
  std::string text;
  int dialogId() const override { return kId; }
};

constexpr int kPreviewDates = 10;
constexpr std::size_t kPreviewMaxLength = 500;

// The ten next dates of the rule from `from` on, one line each ("Mo.,  3. 1. 2000 (Feiertag)\r");
// none when the rule's calendar cannot be had.
std::optional<std::string> previewText(const RecurrenceRule& rule, DayNumber from, const CalendarList& calendars);
// "&Vorschau" (164) for the focused appointment.
void showPreview(Ui& ui, const AppointmentRecord& focused, const CalendarList& calendars);

// "&Löschen" (163): a rule of kind 0 for the selected appointments, or the focused one.
bool clearRules(RuleTargetWindow& window, const CalendarList& calendars);

}  // namespace q4
