// The desktop fields of the calendar windows byte by byte, and bringing a window back with or
// without the stored date.
#include "calwin/calendar_window_record.h"

#include <gtest/gtest.h>

#include "calwin/calendar_commands.h"
#include "calwin_fixture.h"
#include "fake_file_system.h"
#include "platform/bytes.h"
#include "platform/profile.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::kJan1st2000;
using testing::plainDefinition;

TEST(CalendarWindowRecord, LayoutOfTheFields) {
  CalendarWindowRecord r;
  r.helpContext = 73;
  r.fileName = "/D/V_KAL.VR3"_path;
  r.current = kJan1st2000;
  // The negative edge shows that the 16-bit fields keep their sign on the way through the record.
  r.paintRect = {1, 2, 300, -4};
  r.focusId = 313;
  r.valid = false;
  r.minimized = true;
  // Four different bytes make the order visible: 4 comes first at offset 100 and 1 last at 103, so
  // the field is little-endian.
  r.startDate = 0x01020304;
  const auto bytes = encodeCalendarWindowRecord(CalendarWindowKind::calculations, r);
  ASSERT_EQ(bytes.size(), 104u);
  EXPECT_EQ(bytes[0], 73);
  // The name is stored as a length byte followed by the characters: 12 at offset 4, the text in 5
  // to 16, then zero fill from 17. The next field starts at 84, so the name takes 80 bytes
  // whatever its length.
  EXPECT_EQ(bytes[4], 12);
  EXPECT_EQ(bytes[5], '/');
  EXPECT_EQ(bytes[16], '3');
  EXPECT_EQ(bytes[17], 0);
  EXPECT_EQ(getI32(&bytes[84]), kJan1st2000);
  // The four edges lie at 88, 90, 92 and 94, two bytes each.
  EXPECT_EQ(getI16(&bytes[90]), 2);
  EXPECT_EQ(getI16(&bytes[94]), -4);
  EXPECT_EQ(getI16(&bytes[96]), 313);
  EXPECT_EQ(bytes[98], 0);
  EXPECT_EQ(bytes[99], 1);
  EXPECT_EQ(bytes[100], 4);
  EXPECT_EQ(bytes[103], 1);
  EXPECT_EQ(decodeCalendarWindowRecord(CalendarWindowKind::calculations, bytes.data(), bytes.size()), r);
  // Other kinds have no start date; a short buffer reads nothing.
  EXPECT_EQ(encodeCalendarWindowRecord(CalendarWindowKind::month, r).size(), 100u);
  // 100 bytes would do for a month window, but this kind also needs the 4 bytes of the start date
  // and is refused as a whole.
  EXPECT_FALSE(decodeCalendarWindowRecord(CalendarWindowKind::calculations, bytes.data(), 100));

  MonthGridRecord g{"/D/V_KAL.VR3"_path, kJan1st2000, 20, 15, true};
  const auto grid = encodeMonthGridRecord(g);
  // 80 bytes of name, 4 of day number, two 16-bit values and one flag byte make 89.
  ASSERT_EQ(grid.size(), 89u);
  EXPECT_EQ(getI16(&grid[84]), 20);
  EXPECT_EQ(grid[88], 1);
  EXPECT_EQ(decodeMonthGridRecord(grid.data(), grid.size()), g);
}

TEST(CalendarWindowRecord, RestoreKeepsTheDateOnlyWithDatumMerken) {
  testing::ScriptedUi ui;
  testing::FakeFileSystem fs;
  FixedClock clock(kJan1st2000);
  MainWindowModel frame(ui);
  CalendarList list;
  CalendarWindowList windows(ui);
  CalendarCommands commands(frame, fs, clock, list, windows);
  MemoryProfile profile;
  // The definition is already in the list under the name in the record, so the first two restores
  // need no file; the fake file system is empty.
  CalendarDefinition& g = list.addCalendar(plainDefinition('G', kJan1st2000, "/A.VR3"_path));

  CalendarWindowRecord r;
  r.fileName = "/A.VR3"_path;
  // 100 days away from the clock's date, so that the stored date and today cannot be confused.
  r.current = kJan1st2000 + 100;
  r.startDate = kJan1st2000 - 5;
  r.minimized = true;
  CalendarWindow* w = restoreCalendarWindow(CalendarWindowKind::calculations, r, commands, list,
                                            windows, profile, clock);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(g.currentDayNumber(), kJan1st2000);  // today: no "DatumMerken"
  // The start date comes back in any case; the profile entry decides only about the current date.
  EXPECT_EQ(windows.startDate(), kJan1st2000 - 5);
  EXPECT_TRUE(w->isMinimized());
  EXPECT_EQ(recordOf(*w, windows).startDate, kJan1st2000 - 5);

  profile.writeInt("Q4", "DatumMerken", 1);
  ASSERT_NE(restoreCalendarWindow(CalendarWindowKind::month, r, commands, list, windows, profile, clock),
            nullptr);
  EXPECT_EQ(g.currentDayNumber(), kJan1st2000 + 100);

  // A definition that cannot be loaded brings no window.
  r.fileName = "/GONE.VR3"_path;
  // Only this restore has to read a file, so it is the only one that needs an answer.
  ui.answer(MessageAnswer::cancel);  // the I/O report of the missing file
  EXPECT_EQ(restoreCalendarWindow(CalendarWindowKind::info, r, commands, list, windows, profile, clock),
            nullptr);
  // The calculations and the month window from above; the failed restore adds none.
  EXPECT_EQ(windows.count(), 2);
}

}  // namespace
}  // namespace q4
