// The alarms buzo still has to ring today: what the hand-overs brought, each kept until its
// time has come. A hand-over may bring an alarm again (today's list was shown twice); an
// alarm that is already waiting is not taken a second time, so it rings once.
#pragma once

#include <cstdint>
#include <vector>

#include "appwin/alarm_record.h"
#include "platform/clock.h"

namespace q4 {

class AlarmSchedule {
 public:
  // Takes the records of a hand-over made on `today`. Records without an alarm flag or with
  // an impossible time are passed over. Answers how many were taken.
  std::size_t add(const std::vector<AlarmRecord>& records, std::int32_t today);

  // Removes and answers the alarms whose time has come at `now` on `today`, in time order. An
  // alarm of an earlier day is overdue (the machine slept over it) and comes at once.
  std::vector<AlarmRecord> takeDue(std::int32_t today, TimeOfDay now);

  bool empty() const { return pending_.empty(); }
  std::size_t size() const { return pending_.size(); }

 private:
  struct Pending {
    std::int32_t day;
    AlarmRecord record;
  };
  std::vector<Pending> pending_;  // in time order; equal times in the order they came
};

}  // namespace q4
