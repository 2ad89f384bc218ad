// The Gregorian calendar systems: 'G', the base reckoning itself, and 'E', which reckons alike
// and differs only in its days off (substitute days, decided by the holiday rules).
#pragma once

#include "calendar/calendar_system.h"

namespace q4 {

class GregorianSystem : public CalendarSystem {
 public:
  GregorianSystem() : CalendarSystem('G', 7, 12, 6) {}
};

class EnglishSystem : public CalendarSystem {
 public:
  EnglishSystem() : CalendarSystem('E', 7, 12, 6) {}
};

}  // namespace q4
