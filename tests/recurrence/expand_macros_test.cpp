/*
 * Exercises the expansion of percent macros in appointment texts. The fixture holds one
 * appointment with a weekly rule, a calendar list and a fixed clock, and each test changes what it
 * needs before calling expand. The rule's letter selects the calendar for the macros; the prefixes
 * D, A, E and N then pick the appointment's date, today, the start and the next occurrence. A
 * macro that has no value is left in the text as typed. The later tests build their own
 * appointments to cover end times, stored records, eras and the length limit.
 */
#include "recurrence/expand_macros.h"

#include <gtest/gtest.h>

#include "appointments/appointment_record.h"
#include "recurrence/describe_rule.h"
#include "rule_test_calendars.h"

namespace q4 {
namespace {

using testing::greg;

struct Case {
  const char* text;
  std::string expected;
};

class ExpandMacrosTest : public ::testing::Test {
 protected:
  // The clock and the list are declared below but are ready before this body runs. The pointer
  // kept in german refers to the definition owned by the list, so a test can set its current date.
  ExpandMacrosTest() {
    german = &calendars.addCalendar(testing::germanDefinition(clock));
    // Monday 6 March 2023, 10:30 for 90 minutes, a weekly Monday rule started on 20 February.
    appointment.date = greg(6, 3, 2023);
    appointment.hour = 10;
    appointment.minute = 30;
    appointment.duration = 90;
    // Every week on weekday 0, with 5 repetitions left.
    appointment.rule = testing::testRule(8, 1, 0, 0, 0, 5);
    appointment.rule.macroStart = greg(20, 2, 2023);
    appointment.text = "Jour fixe %DWT";
  }
  // By default the text counts as the appointment's own, which matters for %TERMIN.
  std::string expand(std::string_view text, MacroSource source = MacroSource::ownText) {
    return expandMacros(text, appointment, calendars, clock, source);
  }

  FixedClock clock{greg(1, 6, 2023)};
  CalendarList calendars;
  CalendarDefinition* german = nullptr;
  MacroAppointment appointment;
};

TEST_F(ExpandMacrosTest, DateMacrosOfEachPrefix) {
  // The numbers follow from the dates: 6 March is day 31 + 28 + 6 = 65 of 2023, the working days
  // add up to 22 + 20 + 4 = 46, and 1 June, the clock's date, is day 152. The next occurrence is
  // one week after 6 March.
  const Case cases[] = {
      {"Besprechung %DWT, %DT. %DMT", "Besprechung Montag, 6. M\xe4rz"},
      {"%dwt %Dmz/%dJ", "Montag 3/2023"},
      {"%DTIJ %DWNR %DJD", "65 10 " + std::to_string(greg(6, 3, 2023))},
      {"%DJJ", "6736"},
      // 1 to 3 and 6 March are working days; January has 22 and February 20.
      {"%DWTDM %DWTDJ", "4 46"},
      {"%AT.%AMZ. %ATIJ", "1.6. 152"},
      {"%EWT %ET.%EMZ.", "Montag 20.2."},
      {"%NT.%NMZ.", "13.3."},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.text), c.expected) << c.text;
}

// The year of the Julian period turns with the calendar's own new year.
TEST_F(ExpandMacrosTest, YearOfTheJulianPeriodAtTheTurnOfTheYear) {
  // In these cases the result is the Gregorian year plus 4713, so 1999 gives 6712 and the first
  // day of 2000 already 6713.
  const std::pair<DayNumber, const char*> cases[] = {
      {greg(31, 12, 1999), "6712"}, {greg(1, 1, 2000), "6713"}, {greg(8, 1, 2024), "6737"}};
  for (const auto& [date, year] : cases) {
    appointment.date = date;
    EXPECT_EQ(expand("%DJJ"), year) << date;
  }
}

TEST_F(ExpandMacrosTest, AppointmentMacros) {
  // From 20 February to 6 March are 14 days, not yet a full month, so %ZM and %ZJ give 0. %WDVANZ
  // steps the rule from the start: 27 February is the first repetition and 6 March the second.
  const Case cases[] = {
      {"%ZEIT-%ZEIT2 (%MINUTEN min)", "10:30-12:00 (90 min)"},
      {"%ZT Tage, %ZW Wochen, %ZWT Werktage", "14 Tage, 2 Wochen, 10 Werktage"},
      {"%ZM %ZJ", "0 0"},
      {"Rest %WDVREST", "Rest 5"},
      {"Nr. %WDVANZ", "Nr. 2"},
      {"%WDVART", describeRule(appointment.rule, german)},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.text), c.expected) << c.text;
}

TEST_F(ExpandMacrosTest, WidthCutsAndIsTakenOutOfTheText) {
  // A colon and digits after a macro limit its length and vanish from the result. A width beyond
  // the text's length or of 0 cuts nothing, and a colon without a digit directly behind it stays
  // ordinary text.
  const Case cases[] = {
      {"%DMT:3", "M\xe4r"},
      {"%DMT:30", "M\xe4rz"},
      {"%DMT:0!", "M\xe4rz!"},
      {"%DWT:1234567x", "Montagx"},  // only five digits count; 12345 is no width
      {"%DWT:2%DWT:3", "MoMon"},
      {"%DWT: 3", "Montag: 3"},
      {"[%ZEIT:2]", "[10]"},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.text), c.expected) << c.text;
}

TEST_F(ExpandMacrosTest, PercentSignsThatAreNoMacros) {
  // A doubled percent sign becomes a single one and what follows is not read as a macro, so
  // "%%DWT" ends as "%DWT". Unknown names are kept whole.
  const Case cases[] = {
      {"100%%", "100%"},
      {"50% Rabatt", "50% Rabatt"},
      {"Ende %", "Ende %"},
      {"%XYZ %DXY %D", "%XYZ %DXY %D"},
      {"%%DWT", "%DWT"},
      {"ohne Makro", "ohne Makro"},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.text), c.expected) << c.text;
}

TEST_F(ExpandMacrosTest, MacrosThatDoNotApplyStayAsText) {
  // With hour 255 the start, the end and the duration have no value to give, even though minute
  // and duration are still filled.
  appointment.hour = 255;
  EXPECT_EQ(expand("%ZEIT %ZEIT2 %MINUTEN"), "%ZEIT %ZEIT2 %MINUTEN");
  EXPECT_EQ(expand("%TERMIN"), "%TERMIN");
  // In another text %TERMIN inserts the appointment's text and expands the macros in it; within
  // its own text it would insert itself, so it stays there.
  EXPECT_EQ(expand("Termin: %TERMIN", MacroSource::otherText), "Termin: Jour fixe Montag");
  appointment.rule = RecurrenceRule{};
  EXPECT_EQ(expand("%WDVREST %WDVANZ %WDVART %NT"), "%WDVREST %WDVANZ %WDVART %NT");
}

TEST_F(ExpandMacrosTest, CountOfResubmissions) {
  appointment.date = appointment.rule.macroStart;
  // On the start date no repetition has taken place yet.
  EXPECT_EQ(expand("Nr. %WDVANZ"), "Nr. 0");
  appointment.rule.remainingCount = -1;
  EXPECT_EQ(expand("Rest: %WDVREST"), "Rest: unbegrenzt");
  // The 36th never comes: the rule runs out of dates before the appointment's date.
  appointment.rule = testing::testRule(9, 36, 0);
  appointment.rule.macroStart = greg(1, 1, 2023);
  appointment.date = greg(6, 3, 2023);
  // When the rule cannot reach the date, the macro is replaced by this message instead of a
  // number.
  EXPECT_EQ(expand("%WDVANZ"), "Kalendarium nicht mehr g\xFCltig");
}

TEST_F(ExpandMacrosTest, DifferencesInMonthsAndYears) {
  appointment.rule.macroStart = greg(31, 1, 2023);
  EXPECT_EQ(expand("%ZM"), "1");  // 31 days on is 3 March; the next month's length would pass
  appointment.rule.macroStart = greg(6, 3, 2020);
  EXPECT_EQ(expand("%ZM %ZJ %ZT"), "36 3 1095");
  appointment.date = greg(1, 1, 2020);
  // 1 January 2020 lies 31 + 29 + 5 = 65 days before 6 March. The days keep their minus sign,
  // while the weeks are whole and unsigned: 65 / 7 gives 9.
  EXPECT_EQ(expand("%ZT %ZW"), "-65 9");
}

TEST_F(ExpandMacrosTest, StartDateWithoutMacroStartIsTheMainCalendarsCurrentDate) {
  german->setCurrentDayNumber(greg(27, 2, 2023));
  appointment.rule = RecurrenceRule{};
  // %ZT measures from the same fallback date: 27 February to 6 March is 7 days.
  EXPECT_EQ(expand("%ET.%EMZ. %ZT"), "27.2. 7");
}

TEST_F(ExpandMacrosTest, HolidayRuleStartsAtTheHolidayOfTheCurrentYear) {
  german->setCurrentDayNumber(greg(1, 3, 2023));
  // The start is the holiday itself, while the next occurrence includes the shift of 3 days.
  appointment.rule = testing::holidayKindRule(testing::holidayRule('O', 1), 3);
  // Easter Monday 2023 is 10 April.
  EXPECT_EQ(expand("%ET.%EMZ. %NT.%NMZ."), "10.4. 13.4.");
}

TEST_F(ExpandMacrosTest, WithoutTheMacroCalendarTheTextStays) {
  // No calendar with the letter J is loaded, so nothing is expanded; an empty list has the same
  // effect on a default rule.
  appointment.rule.calendarLetter = 'J';
  EXPECT_EQ(expand("%DWT"), "%DWT");
  CalendarList empty;
  appointment.rule = RecurrenceRule{};
  EXPECT_EQ(expandMacros("%DWT", appointment, empty, clock), "%DWT");
}

TEST_F(ExpandMacrosTest, ResultIsCutAt255Characters) {
  std::string text(250, 'x');
  // 250 characters and the 4 of the month name make 254, which leaves room for one letter of the
  // weekday. The cut can thus fall inside a macro's value.
  EXPECT_EQ(expand(text + "%DMT%DWT"), text + "M\xe4rzM");
}

TEST(ExpandMacrosEndTimeTest, HoursRunToMidnightAndWrapAfterIt) {
  FixedClock clock{greg(1, 6, 2023)};
  CalendarList calendars;
  calendars.addCalendar(testing::germanDefinition(clock));
  struct TimeCase {
    int hour, minute, duration;
    const char* end;
  } cases[] = {{8, 0, 1, "08:01"}, {8, 45, 30, "09:15"}, {23, 0, 60, "24:00"}, {23, 30, 90, "01:00"},
               {0, 0, 0, "00:00"}, {10, 0, 1440, "10:00"}};
  // An end exactly at midnight is written 24:00 and anything later starts again from zero: 23:30
  // plus 90 minutes is minute 1500, less 1440 is 01:00. A whole day from 10:00 ends at 10:00.
  for (const TimeCase& c : cases) {
    MacroAppointment a;
    a.date = greg(6, 3, 2023);
    a.hour = static_cast<std::uint8_t>(c.hour);
    a.minute = static_cast<std::uint8_t>(c.minute);
    a.duration = static_cast<std::int16_t>(c.duration);
    EXPECT_EQ(expandMacros("%ZEIT2", a, calendars, clock), c.end) << c.hour << ":" << c.minute << "+" << c.duration;
  }
}

TEST(MacroAppointmentTest, FieldsComeFromTheStoredRecord) {
  AppointmentRecord record;
  record.key.day = greg(6, 3, 2023);
  record.key.hour = 9;
  record.key.minute = 5;
  record.duration = 45;
  RecurrenceRule rule = testing::testRule(8, 1, 0, 0, 0, 5);
  rule.macroStart = greg(20, 2, 2023);
  // The record holds the rule in encoded form, so comparing a.rule with the original also checks
  // that encoding and decoding lose nothing.
  encodeRule(rule, record.recurrence.data());
  record.text = "Text";
  MacroAppointment a = macroAppointmentOf(record);
  EXPECT_EQ(a.date, greg(6, 3, 2023));
  EXPECT_TRUE(a.hasTime());
  EXPECT_EQ(a.hour, 9);
  EXPECT_EQ(a.minute, 5);
  EXPECT_EQ(a.duration, 45);
  EXPECT_EQ(a.rule, rule);
  EXPECT_EQ(a.text, "Text");
  record.key.hour = kNoTime;
  record.key.minute = kNoTime;
  EXPECT_FALSE(macroAppointmentOf(record).hasTime());
}

TEST(ExpandMacrosYearsTest, NoYearZeroBetweenEras) {
  FixedClock clock{greg(1, 6, 2023)};
  CalendarList calendars;
  CalendarDefinition& julian = calendars.addCalendar(testing::germanDefinition(clock, 'J'));
  MacroAppointment a;
  a.date = julian.toDayNumber(1, 1, 1);
  a.rule = testing::testRule(1, 1, 0, 0, 0, -1, 'J');
  // Year 1 follows directly on year -1, so the difference is 1 and not 2.
  a.rule.macroStart = julian.toDayNumber(1, 1, -1);
  EXPECT_EQ(expandMacros("%ZJ %EJ", a, calendars, clock), "1 -1");
}

// Every macro in every system, for dates inside and outside the system's range: each expansion
// must end and stay within 255 characters.
TEST(ExpandMacrosSystemsTest, EveryMacroEndsInEverySystem) {
  const std::string all =
      "%AWTDM %DWTDJ %EWNR %NTIJ %DMT %DMZ %DWT %DJD %DJJ %DT %DJ %WDVREST %WDVANZ %WDVART %ZWT %ZT "
      "%ZW %ZM %ZJ %ZEIT2 %MINUTEN %ZEIT %TERMIN";
  FixedClock clock{greg(1, 6, 2023)};
  for (char letter : std::string("GEJMNHF")) {
    CalendarList calendars;
    CalendarDefinition& cal = calendars.addCalendar(testing::germanDefinition(clock, letter));
    // One date lies 40 days after the current one, one just past the calendar's end, and day 100
    // is a fixed early number.
    for (DayNumber date : {cal.currentDayNumber() + 40, cal.maxDayNumber() + 1, DayNumber{100}}) {
      for (int kind = 0; kind <= 10; ++kind) {
        MacroAppointment a;
        a.date = date;
        a.hour = 12;
        a.rule = testing::testRule(kind, 1, 1, 1, 1, -1, letter);
        a.rule.macroStart = kind == 10 ? 0 : cal.currentDayNumber();
        // The inserted text contains %TERMIN again, so this also proves that inserting it comes to
        // an end.
        a.text = all;
        std::string out = expandMacros(all, a, calendars, clock, MacroSource::otherText);
        EXPECT_LE(out.size(), 255u) << letter << " " << kind;
      }
    }
  }
}

}  // namespace
}  // namespace q4
