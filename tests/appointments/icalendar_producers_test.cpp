// Import of iCalendar files as other programs write them (tests/data/icalendar, sources in its
// README): per file the appointments that come in and the closing message, read in a German
// time zone on 15 March 2024.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "appointments/exchange_rule.h"
#include "import_export_fixture.h"
#include "local_zone.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::ExchangeTest;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(Q4_SOURCE_DIR) + "/tests/data/icalendar/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// "T.M.JJJJ HH:MM+minutes text", without the time for a date, and the rule as
// [kind a b c count] when there is one.
std::string describe(const AppointmentRecord& r) {
  std::string s = plainDate(r.key.day);
  char buf[64];
  if (r.key.hasTime()) {
    std::snprintf(buf, sizeof buf, " %02d:%02d+%d", r.key.hour, r.key.minute, r.duration);
    s += buf;
  }
  s += " " + r.text;
  if (r.recurrence != StoredRule{}) {
    std::snprintf(buf, sizeof buf, " [%d %d %d %d %d]", r.recurrence[5], getI16(&r.recurrence[6]),
                  getI16(&r.recurrence[8]), getI16(&r.recurrence[10]), getI16(&r.recurrence[1]));
    s += buf;
  }
  return s;
}

struct ProducerCase {
  const char* file;
  std::vector<std::string> appointments;  // in key order
  std::string message;
};

const ProducerCase kCases[] = {
    {"google_exdate_until.ics",
     // New York noon is 18:00 here; the series ends with UNTIL, 11 and 12 October are excluded.
     {"7.9.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "13.9.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "14.9.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "20.9.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "21.9.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "27.9.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "28.9.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "4.10.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "5.10.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "18.10.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))",
      "19.10.2013 18:00+300 Market East Live! (12th and Market Streets (weather permitting))"},
     "11 Termine eingelesen!\n1 Serien als einzelne Termine eingelesen (11 Termine)\n"
     "Nicht \xFC" "bernommen: STATUS 1, TRANSP 1"},
    {"exchange_2010_series.ics",
     // Of the fortnightly series only 1 July is left (15 July excluded, 29 July after UNTIL).
     // The empty LOCATION is a line libical cannot parse.
     {"1.7.2024 test123", "1.7.2024 test123 - edited event!!!!", "4.10.2024 19:30+30 outlook event with alarm"},
     "3 Termine eingelesen!\n2 mehrt\xE4gige Termine am ersten Tag (Ende in der Notiz)\n"
     "Nicht \xFC" "bernommen: fehlerhafte Zeilen 1, CLASS 3, PRIORITY 3, STATUS 3, TRANSP 3, X-... 30"},
    {"apple_macos_los_angeles.ics",
     // Tuesday 17:00 in Los Angeles is Wednesday 02:00 here: a weekly Wednesday rule while both
     // zones keep summer time; around the changes of March the hours differ, so occurrences.
     {"6.3.2024 02:00+30 Planung vor der Zeitumstellung", "13.3.2024 01:00+30 Planung vor der Zeitumstellung",
      "20.3.2024 01:00+30 Planung vor der Zeitumstellung", "27.3.2024 01:00+30 Planung vor der Zeitumstellung",
      "3.4.2024 02:00+60 Wochenrunde Kalifornien (Zoom) [8 1 2 0 8]"},
     "5 Termine eingelesen!\n1 Serien als einzelne Termine eingelesen (4 Termine)\n"
     "Nicht \xFC" "bernommen: TRANSP 2, X-... 2"},
    {"khal_override_rdate.ics",
     // The rehearsal of 2 May moved to the church at 20:00; the collection days are RDATEs.
     {"4.4.2024 19:30+120 Chorprobe (Gemeindesaal)", "8.4.2024 07:00+60 Sport [8 1 0 0 9]",
      "8.4.2024 M\xFCllabfuhr", "11.4.2024 19:30+120 Chorprobe (Gemeindesaal)",
      "18.4.2024 19:30+120 Chorprobe (Gemeindesaal)", "22.4.2024 M\xFCllabfuhr",
      "25.4.2024 19:30+120 Chorprobe (Gemeindesaal)", "2.5.2024 20:00+120 Chorprobe (Kirche)",
      "6.5.2024 M\xFCllabfuhr", "9.5.2024 19:30+120 Chorprobe (Gemeindesaal)",
      "16.5.2024 19:30+120 Chorprobe (Gemeindesaal)", "21.5.2024 M\xFCllabfuhr",
      "23.5.2024 19:30+120 Chorprobe (Gemeindesaal)", "30.5.2024 19:30+120 Chorprobe (Gemeindesaal)",
      "6.6.2024 19:30+120 Chorprobe (Gemeindesaal)", "13.6.2024 19:30+120 Chorprobe (Gemeindesaal)",
      "20.6.2024 19:30+120 Chorprobe (Gemeindesaal)", "27.6.2024 19:30+120 Chorprobe (Gemeindesaal)"},
     "18 Termine eingelesen!\n2 Serien als einzelne Termine eingelesen (16 Termine)"},
    {"calcurse_export.ics",
     // UNTIL as a date ends a timed series with that day. The meeting at the dentist's hour is
     // skipped at the collision, and counted so.
     {"11.3.2024 07:30+45 Laufen", "12.3.2024 07:30+45 Laufen", "14.3.2024 07:30+45 Laufen",
      "15.3.2024 07:30+45 Laufen", "18.3.2024 09:00+60 Zahnarzt ? Kontrolle [3 1 18 0 5]",
      "20.3.2024 Geburtstag Anna [7 20 3 1 -1]"},
     "7 Termine eingelesen!\ndavon 6 gespeichert, 1 \xFC" "bergangen (Terminkollision oder Frage nicht best\xE4tigt)\n1 Serien als einzelne Termine eingelesen (4 Termine)\n"
     "1 Zeichen ohne Entsprechung durch \"?\" ersetzt\nNicht \xFC" "bernommen: VTODO 1"},
    {"calcurse_long_appointment.ics",
     // A floating time in 1902 and a duration over a day (calcurse's P1DT9H17M0S form).
     {"1.1.1902 00:01+1997 Calibrator's"},
     "1 Termine eingelesen!\nNicht \xFC" "bernommen: VTODO 1"},
    {"thunderbird_exception.ics",
     {"8.4.2024 08:00+60 Fr\xFChdienst", "9.4.2024 08:00+60 Fr\xFChdienst",
      "11.4.2024 10:00+60 Fr\xFChdienst (sp\xE4ter)", "12.4.2024 08:00+60 Fr\xFChdienst", "15.4.2024 Urlaub"},
     "5 Termine eingelesen!\n1 Serien als einzelne Termine eingelesen (3 Termine)\n"
     "1 mehrt\xE4gige Termine am ersten Tag (Ende in der Notiz)\n"
     "Nicht \xFC" "bernommen: TRANSP 1, VALARM 1, X-... 3"},
    {"khal_windows_zone_name.ics",
     // A Windows zone name, defined by the file's own VTIMEZONE (CET in November), which wins.
     {"20.11.2019 13:00+90 Event with Windows TZ name"},
     "1 Termine eingelesen!"},
    {"apple_ical_holidays.ics",
     // iCal's holiday calendar: yearly rules on a date or on the n-th (or last) weekday of the
     // month stay rules; UNTIL as a date ends a series with the count left (the old ones end
     // in 2003, a day before their 2004 date); the line break of a title becomes a space; the
     // two days of Thanksgiving 2004 come in on the first.
     {
      "1.1.2002 New Year's Day [7 1 1 1 1]",
      "21.1.2002 Martin Luther King's Birthday (observed) [6 12 3 0 1]",
      "2.2.2002 Groundhog Day [7 2 2 1 -1]",
      "12.2.2002 Lincoln's Birthday [7 12 2 1 -1]",
      "14.2.2002 Valentine's Day [7 14 2 1 -1]",
      "18.2.2002 President's Day [6 12 3 0 1]",
      "22.2.2002 Washington's Birthday [7 22 2 1 1]",
      "17.3.2002 St. Patrick's Day [7 17 3 1 -1]",
      "31.3.2002 Easter",
      "1.4.2002 April Fool's Day",
      "7.4.2002 Daylight Saving Time Begins [6 12 1 6 -1]",
      "15.4.2002 Tax Day [7 15 4 1 -1]",
      "5.5.2002 Cinco de Mayo [7 5 5 1 -1]",
      "6.5.2002 May Day Bank Holiday [6 12 1 0 1]",
      "12.5.2002 Mother's Day [6 12 2 6 -1]",
      "27.5.2002 Memorial Day [6 12 -1 0 1]",
      "29.5.2002 John F. Kennedy's Birthday [7 29 5 1 -1]",
      "14.6.2002 Flag Day [7 14 6 1 -1]",
      "16.6.2002 Father's Day [6 12 3 6 -1]",
      "4.7.2002 Independence Day [7 4 7 1 1]",
      "2.9.2002 Labor Day [6 12 1 0 1]",
      "14.10.2002 Columbus Day [6 12 2 0 1]",
      "27.10.2002 Daylight Saving Time Ends [6 12 -1 6 -1]",
      "31.10.2002 Halloween [7 31 10 1 -1]",
      "11.11.2002 Veteran's Day [7 11 11 1 1]",
      "28.11.2002 Thanksgiving [6 12 4 3 1]",
      "25.12.2002 Christmas Day [7 25 12 1 1]",
      "20.4.2003 Easter",
      "1.1.2004 New Year's Day (fed holiday) [7 1 1 1 -1]",
      "19.1.2004 Martin Luther King's Birthday observed (fed holiday) [6 12 3 0 -1]",
      "16.2.2004 President's Day (fed holiday) [6 12 3 0 -1]",
      "22.2.2004 Washington's Birthday (actual) [7 22 2 1 -1]",
      "1.4.2004 April Fool's Day [7 1 4 1 -1]",
      "11.4.2004 Easter",
      "3.5.2004 May Day (bank holiday) [6 12 1 0 -1]",
      "31.5.2004 Memorial Day (fed holiday) [6 12 -1 0 -1]",
      "4.7.2004 Independence Day (fed holiday) [7 4 7 1 -1]",
      "6.9.2004 Labor Day (fed holiday) [6 12 1 0 -1]",
      "12.9.2004 Grandparent's Day [6 12 2 6 -1]",
      "11.10.2004 Columbus Day (fed holiday) [6 12 2 0 -1]",
      "2.11.2004 Election Day",
      "11.11.2004 Veteran's Day (fed holiday) [7 11 11 1 -1]",
      "25.11.2004 Thanksgiving (fed holiday) [6 12 4 3 -1]",
      "25.12.2004 Christmas Day (fed holiday) [7 25 12 1 -1]",
      "31.12.2004 New Year's Eve [7 31 12 1 -1]",
      "27.3.2005 Easter",
      "16.4.2006 Easter"},
     "47 Termine eingelesen!\n1 mehrt\xE4gige Termine am ersten Tag (Ende in der Notiz)"},
    {"thunderbird_alarms.ics",
     // London summer time 19:00 is 20:00 here, in Thunderbird's full VTIMEZONE history. The
     // first alarm's lead time goes into the note; the other two are counted.
     {"4.10.2024 20:00+60 event with alarms"},
     "1 Termine eingelesen!\nNicht \xFC" "bernommen: TRANSP 1, VALARM 2, X-... 3"},
    {"windows_1252_unknown_zone.ics",
     {"20.3.2024 14:00+60 ?Kassensturz? ? 20 ?"},
     "1 Termine eingelesen!\n4 Zeichen ohne Entsprechung durch \"?\" ersetzt\n"
     "Unbekannte Zeitzone als Ortszeit genommen: Mitteleurop\xE4ische Zeit\n"
     "Nicht \xFC" "bernommen: VJOURNAL 1\nDatei nicht in UTF-8, als Windows-1252 gelesen"},
};

TEST_F(ExchangeTest, IcalendarFilesOfOtherProducers) {
  testing::LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  for (const ProducerCase& c : kCases) {
    SCOPED_TRACE(c.file);
    std::string content = fixture(c.file);
    ASSERT_FALSE(content.empty());
    std::string target = std::string("/d/") + c.file;
    target.replace(target.size() - 4, 4, ".tq4");
    auto other = otherFile(target);
    fs.putFile("/d/in.ics", content);
    for (int i = 0; i < 4; ++i) ui.answerDialog([](DialogData&) { return kDialogOk; });  // note hint, skip
    ImportResult r = importFromFile(*other.window, "/d/in.ics"_path);
    ui.clear();
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(importCountMessage(r.stats), c.message);
    std::vector<std::string> got;
    for (const AppointmentRecord& a : recordsOf(*other.file)) got.push_back(describe(a));
    EXPECT_EQ(got, c.appointments);
    releaseAppointmentFile(other.file);
  }
}

}  // namespace
}  // namespace q4
