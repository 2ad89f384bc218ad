/*
 * Supplies the date as a day number and the time of day. Each call looks at its environment
 * variable first and falls back to the local clock when that is unset or does not parse.
 */
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace q4 {

std::int32_t gregorianDayNumber(int day, int month, int year) {
  // The standard integer form; valid for all years after -4800.
  int a = (14 - month) / 12;
  // The year is counted from March, so a leap day falls at its end: 1.1.2000 gives a = 1, y =
  // 6799, m = 10 and the result 2451545.
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

namespace {

bool parseToday(const char* text, std::int32_t& day) {
  if (!text || !*text) return false;
  int d, m, y;
  char tail;
  // The extra %c catches trailing text: a count of exactly 3 means nothing follows the year.
  if (std::sscanf(text, "%d.%d.%d%c", &d, &m, &y, &tail) == 3) {
    day = gregorianDayNumber(d, m, y);
    return true;
  }
  long jd;
  if (std::sscanf(text, "%ld%c", &jd, &tail) == 1) {
    day = static_cast<std::int32_t>(jd);
    return true;
  }
  return false;
}

std::tm localNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::int32_t SystemClock::today() {
  std::int32_t day;
  if (parseToday(std::getenv("Q4_TODAY"), day)) return day;
  std::tm tm = localNow();
  return gregorianDayNumber(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

TimeOfDay SystemClock::now() {
  const char* fixed = std::getenv("Q4_NOW");
  int h, m;
  char tail;
  if (fixed && std::sscanf(fixed, "%d:%d%c", &h, &m, &tail) == 2) return {h, m, 0};
  std::tm tm = localNow();
  return {tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace q4
