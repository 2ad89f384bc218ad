// The loading commands of the "&Datei" menu that fill appointment lists and open appointment
// windows on them: "&Laden..." (loadWhole), under "&Zeitraum laden" "&Heute..." (showToday,
// also the start-up's today lists with advance notice, past appointments and the automatic
// transfer of recurring appointments), "&Datum...", "&Ab...", "&Bis...", "&Zeitraum...",
// "&Text laden..." and "&Neu..."; and reloadList, which rebuilds a list after its file changed.
//
// The windows themselves are made elsewhere: the session's `openWindow` takes the finished
// list and its title.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "appointments/appointment_store.h"
#include "appwin/appointment_list.h"
#include "calendar/calendar_list.h"
#include "platform/clock.h"

namespace q4 {

inline constexpr char kTextNoAppointments117[] = "Keine Termine gefunden!";
inline constexpr char kTextFileNotFound[] = "Datei %s nicht gefunden!";
inline constexpr char kTextTooManyFiles3[] = "Zuviele Dateien ge\xF6" "ffnet";
inline constexpr char kTextShowPast[] = "Zur\xFC" "ckliegende Termine anzeigen?";
inline constexpr char kTextEnterStartDate[] = "Startdatum eingeben";
inline constexpr char kTextEnterEndDate[] = "Enddatum eingeben";
inline constexpr char kTextEnterDate[] = "Datum eingeben:";
inline constexpr char kAppointmentFileFilter[] = "*.TQ4";

// Dialog 121 "Text suchen": edit 101 "&Zu suchender Text:" and check box 102
// "&Groß- und Kleinschreibung unterscheiden".
struct TextSearchDialog : DialogData {
  static constexpr int kId = 121;
  std::string text;
  bool caseSensitive = false;
  int dialogId() const override { return kId; }
};

// What the loading commands run on. The program fills it from its session; tests fill it
// with fakes.
struct LoadingContext {
  // The dialogs show texts with their macros expanded.
  LoadingContext(AppointmentStore& store, CalendarList& calendars, Clock& clock);

  AppointmentStore& store;
  CalendarList& calendars;
  Clock& clock;
  // From the run settings: the automatic transfer (only while the start-up file is processed)
  // and the question about past appointments.
  bool autoTransfer = false;
  bool askPast = true;
  // Opens an appointment window on the list, titled with the file name.
  std::function<void(std::unique_ptr<AppointmentList> list, const std::string& title)> openWindow;
  // Hands today's appointments to the alarm program; none: nothing is handed over.
  std::function<void(const AppointmentList& list)> handOverAlarms;
  // The date input dialog with its caption; none when cancelled.
  std::function<std::optional<std::int32_t>(const std::string& caption)> askDate;
  // Dialog 107 "Zeitraum angeben"; none when cancelled.
  std::function<std::optional<std::pair<std::int32_t, std::int32_t>>()> askPeriod;
  // An appointment's text as the placement dialogs show it.
  std::function<std::string(const AppointmentRecord&)> displayText;
};

// "&Heute..." and the start-up: today's appointments of the file (asked for when the name is
// empty) with `advanceDays` of advance notice. True when a window with at least one
// appointment was opened, and when the person cancelled the file dialog.
bool showToday(LoadingContext& ctx, const FilePath& fileName, std::int16_t advanceDays);

// "&Laden..." and "TermineGlobal": the whole file, a window even when it is empty (a missing
// file is offered for creation).
void loadWhole(LoadingContext& ctx, const FilePath& fileName);

void loadDate(LoadingContext& ctx);
void loadFrom(LoadingContext& ctx);
void loadUntil(LoadingContext& ctx);
void loadPeriod(LoadingContext& ctx);
void loadText(LoadingContext& ctx);

// "&Neu...": a new file 'NEU0000.TQ4', 'NEU0001.TQ4', ... in the current directory, the first
// name neither open nor on disk, with an empty window.
void newFile(LoadingContext& ctx);
// The name newFile would take; empty when all 10000 are taken.
FilePath nextUntitledName(AppointmentStore& store);

// Frees the entries and selects again with the stored range, filter and case flag; a today
// list gets its advance notice again, counted from today. False when the file could not be read.
bool reloadList(AppointmentList& list, const CalendarList& calendars, Clock& clock);

// The automatic transfer: every appointment before today with a live rule is planned up to
// today in start-up mode. False when the file could not be read.
bool transferRecurring(LoadingContext& ctx, AppointmentFile& file);

}  // namespace q4
