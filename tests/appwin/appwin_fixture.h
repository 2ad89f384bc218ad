// The appointment list tests' rig: a store over the fake file system with a scripted Ui, a
// fixed clock, a Gregorian calendar with Saturday and Sunday off, a file to fill, and a
// loading context whose windows are collected instead of shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appwin/loading.h"
#include "calendar/calendar_definition.h"
#include "../appointments/store_fixture.h"

namespace q4::testing {

constexpr std::int32_t kFriday = 2451551;  // 7 January 2000

class AppwinTest : public ::testing::Test {
 public:
  AppwinTest() {
    calendars.addCalendar(newDefinition(FilePath::fromNative("/K.VR3"), 'G', clock));
    ctx.openWindow = [this](std::unique_ptr<AppointmentList> list, const std::string& title) {
      titles.push_back(title);
      windows.push_back(std::move(list));
    };
    ctx.handOverAlarms = [this](const AppointmentList& list) { alarmed = texts(list); };
  }
  ~AppwinTest() override {
    windows.clear();
    EXPECT_TRUE(ui.exhausted());
  }

  // Writes appointments straight into a file (created when missing) and closes it again.
  void fill(const std::string& name, const std::vector<ListEntry>& entries) {
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
    ASSERT_NE(f, nullptr);
    for (ListEntry e : entries) {
      e.recordNumber = 0;
      e.state = kEntryChanged;
      ASSERT_TRUE(saveEntry(e, *f));
    }
    releaseAppointmentFile(f);
  }
  static ListEntry at(std::int32_t day, const std::string& text, int hour = kNoTime, int minute = kNoTime) {
    return makeEntry(day, hour, minute, text);
  }
  static std::vector<std::string> texts(const AppointmentList& list) {
    std::vector<std::string> out;
    for (const auto& e : list.entries()) out.push_back(e->record.text);
    return out;
  }
  std::unique_ptr<AppointmentList> listOf(const std::string& name) {
    return std::make_unique<AppointmentList>(openAppointmentFile(rig.store, FilePath::fromNative(name), false));
  }

  FakeFileSystem fs;
  ScriptedUi ui;
  StoreRig rig{fs, ui};
  FixedClock clock{kFriday};
  CalendarList calendars;
  LoadingContext ctx{rig.store, calendars, clock};
  std::vector<std::unique_ptr<AppointmentList>> windows;
  std::vector<std::string> titles;
  std::vector<std::string> alarmed;
};

}  // namespace q4::testing
