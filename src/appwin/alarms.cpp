/*
 * Picks the entries of a list that are still to ring today and passes them to the alarm program as
 * one block. handOverAlarms collects the records first, then makes sure somebody listens, asks
 * whether the listener is ready, and only then sends the block followed by the completion message.
 * Each failure ends the hand-over before anything is sent.
 */
#include "appwin/alarms.h"

#include <new>

#include "calendar/dates.h"
#include "recurrence/expand_macros.h"
#include "storage/io_error.h"

namespace q4 {

bool alarmDue(const ListEntry& entry, std::int32_t today, TimeOfDay now) {
  const AppointmentRecord& r = entry.record;
  if (r.alarmFlags == 0 || !r.key.hasTime()) return false;
  // A damaged time would give the alarm program an hour it cannot ring at.
  if (r.key.hour > 23 || r.key.minute > 59) return false;
  if (r.key.day != today) return false;
  if (r.key.hour != now.hour) return r.key.hour > now.hour;
  // An appointment in the current minute counts as past: at 9:30 the first one due is 9:31.
  return r.key.minute > now.minute;
}

std::vector<AlarmRecord> dueAlarmRecords(AlarmContext& ctx, const AppointmentList& list) {
  // Time and day are read once, so one moment decides for the whole list.
  const TimeOfDay now = ctx.clock.now();
  const std::int32_t day = today(ctx.clock);
  std::vector<AlarmRecord> out;
  for (const auto& e : list.entries()) {
    if (!alarmDue(*e, day, now)) continue;
    const AppointmentRecord& r = e->record;
    out.push_back({r.alarmFlags, r.key.hour, r.key.minute,
                   expandMacros(r.text, macroAppointmentOf(r), ctx.calendars, ctx.clock)});
  }
  return out;
}

AlarmHandOverResult handOverAlarms(AlarmContext& ctx, const AppointmentList& list) {
  std::vector<std::uint8_t> block;
  try {
    const std::vector<AlarmRecord> records = dueAlarmRecords(ctx, list);
    if (records.empty()) return AlarmHandOverResult::nothingDue;

    AlarmChannel& channel = ctx.channel;
    if (!channel.findListener()) {
      // A failed start leaves nothing to look for.
      if (!channel.startProgram(ctx.programDirectory / FilePath::fromNative(kAlarmProgramFile)) || !channel.findListener()) {
        channel.yieldToOthers();
        showError(ctx.ui, kTextAlarmProgramNotStarted188);
        return AlarmHandOverResult::notStarted;
      }
    }
    // Encoded inside the try block, so that running out of memory is noticed before the listener
    // is asked or sent anything.
    block = encodeAlarmRecords(records);
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(ctx.ui);
    return AlarmHandOverResult::outOfMemory;
  }

  const std::optional<std::uint32_t> ready = ctx.channel.askReady();
  // Checked even when the listener was just found: no answer and any answer other than 1 both
  // count as not ready.
  if (!ready || *ready != 1) {
    showError(ctx.ui, kTextAlarmProgramNotStarted188);
    return AlarmHandOverResult::notReady;
  }
  ctx.channel.sendRecords(block);
  ctx.channel.sendComplete();
  return AlarmHandOverResult::handedOver;
}

}  // namespace q4
