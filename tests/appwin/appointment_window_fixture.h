// The appointment window tests' rig: the list tests' rig with a memory clipboard, a queue of
// answers for the date input dialog, and windows opened on a date range of a file.
#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "appwin/appointment_window.h"
#include "appwin/selection.h"
#include "appwin_fixture.h"

namespace q4::testing {

class AppointmentWindowTest : public AppwinTest {
 public:
  ~AppointmentWindowTest() override { EXPECT_TRUE(dates.empty()); }

  std::unique_ptr<AppointmentWindow> open(const std::string& name, std::int32_t from = 0,
                                          std::int32_t to = kLastDay) {
    auto list = listOf(name);
    EXPECT_TRUE(selectAppointments(*list, from, to));
    return std::make_unique<AppointmentWindow>(services, std::move(list));
  }
  // The appointments stored in a file, in key order, as "day hh:mm text".
  std::vector<std::string> stored(const std::string& name) {
    auto w = open(name);
    std::vector<std::string> out;
    for (const auto& e : w->list().entries()) out.push_back(describe(e->record));
    return out;
  }
  static std::string describe(const AppointmentRecord& r) {
    std::string time = r.key.hasTime() ? std::to_string(r.key.hour) + ":" + std::to_string(r.key.minute) : "-";
    return std::to_string(r.key.day - kFriday) + " " + time + " " + r.text;
  }

  MemoryClipboard clipboard;
  std::deque<std::optional<DayNumber>> dates;
  AppointmentWindowServices services{rig.store, calendars, clock, clipboard,
                                     [this](const std::string&, DayNumber) -> std::optional<DayNumber> {
                                       EXPECT_FALSE(dates.empty()) << "date dialog not expected";
                                       if (dates.empty()) return std::nullopt;
                                       auto d = dates.front();
                                       dates.pop_front();
                                       return d;
                                     },
                                     {}};
};

}  // namespace q4::testing
