// The day overview: a diary of a period printed day by day. Each day gets an information line
// per calendar (date, month, weekday and further counts in that calendar's reckoning), the
// day's appointments with their texts and notes broken into lines, and ruled writing lines; a
// header (month, year, week, leap year, Julian year, indiction) is printed at the chosen
// places, and pages are fed by day, week or month. The dialogs and the menu command are in
// day_overview_dialogs.h.
//
// The printing reads appointments through DayAppointmentSource, so that it needs no open file
// of its own; appointmentFileDays() makes the source over an appointment file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_list.h"
#include "platform/clock.h"
#include "print/print_job.h"
#include "print/printer_settings.h"

namespace q4 {

struct AppointmentStore;

inline constexpr const char* kDayOverviewTitle = "Tages\xFC" "bersicht";
inline constexpr const char* kLeapYearText65 = "Schaltjahr";
inline constexpr const char* kNotText66 = "kein";
inline constexpr const char* kPeriodInvalidText67 = "Hauptkalender f\xFCr eingestellte Periode ung\xFCltig!";
inline constexpr const char* kDayNumberText68 = "Tagnummer";
inline constexpr const char* kWorkingDayOfMonthText69 = "Werktag im Monat";
inline constexpr const char* kWorkingDayOfYearText70 = "Werktag im Jahr";
inline constexpr const char* kCalendarWeekText71 = "Kalenderwoche";

// The rule styles of header, writing lines and days.
enum RuleStyle : std::uint8_t {
  kRuleStyleFull = 0,
  kRuleStyleHalf = 1,
  kRuleStyleDouble = 2,
  kRuleStyleSingle = 3,
  kRuleStyleNone = 4,
};

// The pixel rows (relative to the top of a line of height lh) that a rule of `style` fills;
// each row is drawn from the left to the right end, both included.
std::vector<int> ruleRows(int style, int lh);

// One appointment of a day as the overview prints it.
struct DayAppointment {
  std::uint8_t hour = 255;  // 255: no time
  std::uint8_t minute = 0;
  std::string text;  // macros expanded
  std::optional<std::string> note;
};

// The appointments of one day in key order; false when they could not be read (the run ends).
using DayAppointmentSource = std::function<bool(DayNumber day, std::vector<DayAppointment>& out)>;

// The appointments of an appointment file over a period, read once when made: the texts with
// their macros expanded and, with `withNotes`, each appointment's note.
class AppointmentFileDays {
 public:
  // Opens the file (it must exist) and reads the period; ok() tells whether that worked.
  AppointmentFileDays(AppointmentStore& store, const FilePath& fileName, DayNumber from, DayNumber to,
                      bool withNotes, const CalendarList& calendars, Clock& clock);
  ~AppointmentFileDays();
  AppointmentFileDays(const AppointmentFileDays&) = delete;
  AppointmentFileDays& operator=(const AppointmentFileDays&) = delete;

  bool ok() const { return ok_; }
  bool appointmentsOf(DayNumber day, std::vector<DayAppointment>& out) const;
  DayAppointmentSource source() const {
    return [this](DayNumber day, std::vector<DayAppointment>& out) { return appointmentsOf(day, out); };
  }

 private:
  bool ok_ = false;
  std::vector<std::pair<DayNumber, DayAppointment>> appointments_;  // in list order
};

// Step 1 of the printing: dates of 0 become the main calendar's current date, and an end
// before the start is exchanged with it (in the settings).
void settlePeriod(DayOverviewSettings& settings, const CalendarSystem& main);

// Prints the overview of the settings' period as one job "Tagesübersicht". Message 67 when the
// period is not valid in the main calendar. Unset fonts take the printer's current font (in
// the settings). `appointments` may be empty (none are printed). False when nothing could be
// printed or the run stopped on a failure; the job is ended in every case.
bool printDayOverview(DrawingPrinter& printer, const CalendarList& calendars, DayOverviewSettings& settings,
                      const DayAppointmentSource& appointments);

}  // namespace q4
