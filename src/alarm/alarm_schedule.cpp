/*
 * Keeps pending_ sorted by day and minute: add() inserts each new record at its place, and
 * takeDue() splits off what has come without disturbing the order of either part.
 */
#include "alarm/alarm_schedule.h"

#include <algorithm>

namespace q4 {

namespace {

int minuteOfDay(const AlarmRecord& r) { return r.hour * 60 + r.minute; }

}  // namespace

std::size_t AlarmSchedule::add(const std::vector<AlarmRecord>& records, std::int32_t today) {
  std::size_t taken = 0;
  for (const AlarmRecord& r : records) {
    if (r.flags == 0 || r.hour > 23 || r.minute > 59) continue;
    const bool waiting = std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) {
      return p.day == today && p.record == r;
    });
    if (waiting) continue;
    // upper_bound places a record behind those of the same minute: with 08:00 and 09:00 waiting,
    // another 08:00 goes between them.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), Pending{today, r},
                               [](const Pending& a, const Pending& b) {
                                 if (a.day != b.day) return a.day < b.day;
                                 return minuteOfDay(a.record) < minuteOfDay(b.record);
                               });
    pending_.insert(at, Pending{today, r});
    ++taken;
  }
  return taken;
}

std::vector<AlarmRecord> AlarmSchedule::takeDue(std::int32_t today, TimeOfDay now) {
  const int nowMinute = now.hour * 60 + now.minute;
  std::vector<AlarmRecord> due;
  auto keep = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) {
    // At 09:05 an alarm for 09:00 today still counts as due, so a late check or a late hand-over
    // does not lose it.
    return !(p.day < today || (p.day == today && minuteOfDay(p.record) <= nowMinute));
  });
  for (auto it = keep; it != pending_.end(); ++it) due.push_back(it->record);
  pending_.erase(keep, pending_.end());
  return due;
}

}  // namespace q4
