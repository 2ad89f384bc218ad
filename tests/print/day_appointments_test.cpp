// The appointments the day overview reads from an appointment file: the period's appointments
// by day in list order, their texts with macros expanded and their notes when asked for.
#include <gtest/gtest.h>

#include "../appwin/appwin_fixture.h"
#include "print/day_overview.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::AppwinTest;
using testing::kFriday;

class DayAppointmentsTest : public AppwinTest {
 protected:
  void SetUp() override {
    ListEntry noted = at(kFriday, "Besprechung", 9, 30);
    noted.record.noteNumber = 7;
    fill("/T.TQ4", {at(kFriday - 1, "davor"), at(kFriday, "%DWNR. Woche"), noted, at(kFriday + 1, "danach")});
    fs.putFile("/T/00000007.NTZ", "Notiz\r\nZeile 2");
  }
};

TEST_F(DayAppointmentsTest, ThePeriodIsReadByDayWithTextsAndNotes) {
  AppointmentFileDays days(rig.store, "/T.TQ4"_path, kFriday, kFriday + 1, true, calendars, clock);
  ASSERT_TRUE(days.ok());
  std::vector<DayAppointment> out;
  ASSERT_TRUE(days.appointmentsOf(kFriday, out));
  ASSERT_EQ(out.size(), 2u);
  // The timed one first, then the one without time with its macro expanded.
  EXPECT_EQ(out[0].hour, 9);
  EXPECT_EQ(out[0].minute, 30);
  EXPECT_EQ(out[0].text, "Besprechung");
  EXPECT_EQ(out[0].note, std::optional<std::string>("Notiz\r\nZeile 2"));
  EXPECT_EQ(out[1].hour, 255);
  EXPECT_NE(out[1].text.find(". Woche"), std::string::npos);
  EXPECT_EQ(out[1].text.find('%'), std::string::npos) << out[1].text;
  EXPECT_FALSE(out[1].note);
  ASSERT_TRUE(days.appointmentsOf(kFriday + 1, out));
  EXPECT_EQ(out.size(), 1u);
  ASSERT_TRUE(days.appointmentsOf(kFriday - 1, out));
  EXPECT_TRUE(out.empty()) << "outside the period";

  AppointmentFileDays withoutNotes(rig.store, "/T.TQ4"_path, kFriday, kFriday, false, calendars, clock);
  ASSERT_TRUE(withoutNotes.appointmentsOf(kFriday, out));
  EXPECT_FALSE(out[0].note);
}

TEST_F(DayAppointmentsTest, AFileThatCannotBeOpenedIsNotOk) {
  ui.answer(MessageAnswer::ok);
  AppointmentFileDays days(rig.store, "/FEHLT.TQ4"_path, kFriday, kFriday, true, calendars, clock);
  EXPECT_FALSE(days.ok());
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"Datei /FEHLT.TQ4 nicht gefunden!"});
  EXPECT_FALSE(fs.exists("/FEHLT.TQ4")) << "the overview creates no file";
}

}  // namespace
}  // namespace q4
