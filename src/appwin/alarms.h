// Handing today's alarm appointments to the alarm program. The program rings no alarms
// itself: when today's appointments of a file are shown, those that carry an alarm flag
// ("Wecken" bit 0, "Ausführen" bit 1 of alarmFlags) and whose time is still ahead go, with
// their macros expanded, to the alarm program `buzo`, which is started from the program
// directory when it is not running yet.
//
// showToday calls handOverAlarms right after today's appointments were selected and before
// advance notice or past appointments are added, so the list then holds today's appointments
// only; entries of another day are passed over all the same, so an alarm never rings on the
// wrong day (advance notice, or a selection made just before midnight).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "appwin/alarm_record.h"
#include "appwin/appointment_list.h"
#include "calendar/calendar_list.h"
#include "platform/alarm_channel.h"
#include "platform/clock.h"
#include "platform/ui.h"

namespace q4 {

// String 188. The program file is `buzo` here; the text stays as the person knows it.
inline constexpr char kTextAlarmProgramNotStarted188[] = "BUZO.EXE konnte nicht gestartet werden!";
// The alarm program's file in the program directory.
inline constexpr char kAlarmProgramFile[] = "buzo";

// What the hand-over runs on.
struct AlarmContext {
  AlarmContext(Ui& ui, Clock& clock, const CalendarList& calendars, AlarmChannel& channel,
               FilePath programDirectory)
      : ui(ui), clock(clock), calendars(calendars), channel(channel),
        programDirectory(std::move(programDirectory)) {}

  Ui& ui;
  Clock& clock;                  // now, and today for the macros
  const CalendarList& calendars;  // for the macros
  AlarmChannel& channel;
  FilePath programDirectory;  // ends in '/'
};

enum class AlarmHandOverResult {
  nothingDue,   // no entry qualified; the alarm program was not looked for
  handedOver,
  notStarted,   // message 188: nobody listens and the program could not be started
  notReady,     // message 188: the alarm program is gone or did not answer ready
  outOfMemory,  // "Zuwenig Speicherplatz!"
};

// Whether the entry goes to the alarm program at `now` on `today`: an alarm flag, a time
// (hour 0..23, minute 0..59) strictly later than now, and today's date.
bool alarmDue(const ListEntry& entry, std::int32_t today, TimeOfDay now);

// The records of the entries that qualify, in list order (so by time), texts expanded.
std::vector<AlarmRecord> dueAlarmRecords(AlarmContext& ctx, const AppointmentList& list);

// Hands the qualifying entries of the list to the alarm program, starting it when nobody
// listens. Failures are shown to the person here; the caller shows its list all the same.
AlarmHandOverResult handOverAlarms(AlarmContext& ctx, const AppointmentList& list);

}  // namespace q4
