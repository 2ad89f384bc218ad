// The rig of the import and export tests: a target file over the fake file system, the window
// that imports into it, files written into place, and the appointments read back in key order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appointments/exchange.h"
#include "appointments/exchange_run.h"
#include "platform/clock.h"
#include "store_fixture.h"

namespace q4::testing {

constexpr std::int32_t kMarch15 = 2460385;  // 15 March 2024, a Friday

class ExchangeTest : public ::testing::Test {
 protected:
  ExchangeTest() {
    fs.putFile("/d/.keep", "x");
    rig = std::make_unique<StoreRig>(fs, ui);
    target = openAppointmentFile(rig->store, FilePath::fromNative("/d/ziel.tq4"), false);
    window.emplace(ExchangeWindow{PlacementTarget{*target, nullptr, {}}, clock});
  }
  ~ExchangeTest() override {
    if (target) releaseAppointmentFile(target);
  }

  // Appointments into the target file directly (no placement).
  void add(std::vector<ListEntry> entries) {
    for (auto& e : entries) {
      e.file = target;
      ASSERT_TRUE(saveEntry(e, *target));
    }
  }
  std::vector<AppointmentRecord> records() { return recordsOf(*target); }
  static std::vector<AppointmentRecord> recordsOf(AppointmentFile& file) {
    std::vector<AppointmentRecord> out;
    walkInKeyOrder(file, [&](std::int32_t, const AppointmentRecord& r) {
      out.push_back(r);
      return true;
    });
    return out;
  }
  // A second window on a fresh file, for importing back what was exported.
  struct Other {
    AppointmentFile* file;
    std::unique_ptr<ExchangeWindow> window;
  };
  Other otherFile(const std::string& name) {
    AppointmentFile* f = openAppointmentFile(rig->store, FilePath::fromNative(name), false);
    return {f, std::make_unique<ExchangeWindow>(ExchangeWindow{PlacementTarget{*f, nullptr, {}}, clock})};
  }

  FakeFileSystem fs;
  ScriptedUi ui;
  FixedClock clock{kMarch15, {12, 0, 0}};
  std::unique_ptr<StoreRig> rig;
  AppointmentFile* target = nullptr;
  std::optional<ExchangeWindow> window;
};

inline ListEntry entryAt(std::int32_t day, int hour, int minute, const std::string& text, int duration = 30) {
  ListEntry e = makeEntry(day, hour, minute, text);
  e.record.duration = static_cast<std::int16_t>(duration);
  return e;
}

}  // namespace q4::testing
