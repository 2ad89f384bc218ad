// The system date and time. The environment variables Q4_TODAY (a day number, or a date
// T.M.JJJJ of the Gregorian calendar) and Q4_NOW (HH:MM) fix them, in every program, for tests
// and demonstrations.
#pragma once

#include <cstdint>

namespace q4 {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Today as a Julian Day Number.
  virtual std::int32_t today() = 0;
  virtual TimeOfDay now() = 0;
};

// The local clock, honouring Q4_TODAY and Q4_NOW.
class SystemClock : public Clock {
 public:
  std::int32_t today() override;
  TimeOfDay now() override;
};

// A clock that says what it is told.
class FixedClock : public Clock {
 public:
  FixedClock(std::int32_t day, TimeOfDay time = {}) : day_(day), time_(time) {}
  std::int32_t today() override { return day_; }
  TimeOfDay now() override { return time_; }
  void set(std::int32_t day, TimeOfDay time = {}) {
    day_ = day;
    time_ = time;
  }

 private:
  std::int32_t day_;
  TimeOfDay time_;
};

// The Julian Day Number of a Gregorian date, for the clock's own needs.
std::int32_t gregorianDayNumber(int day, int month, int year);

}  // namespace q4
