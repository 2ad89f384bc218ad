// iCalendar: the round trip of every rule kind through our own export and import, the RRULE
// translation, and events in the shapes other calendar programs write (time zones, UTC,
// all-day, weekly and monthly rules, rules and exceptions without a rule kind).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "appointments/icalendar_rules.h"
#include "appointments/icalendar_series.h"
#include "import_export_fixture.h"
#include "local_zone.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::entryAt;
using testing::ExchangeTest;
using testing::kMarch15;
using testing::LocalZone;

std::string calendar(const std::string& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Anderer//Kalender//EN\r\n" + body + "END:VCALENDAR\r\n";
}

TEST_F(ExchangeTest, IcalendarRoundTripOfEveryRuleKind) {
  // 15 March 2024 is a Friday (weekday 4), the third Friday of its month.
  std::vector<StoredRule> rules = {
      {},
      storedRule(1, 3, 0, 0, 0, 5),
      storedRule(2, 2, 0, 0),
      storedRule(3, 1, 15, 0, 0, 10),
      storedRule(4, 1, 3, 0),
      storedRule(5, 1, 3, 4),
      storedRule(6, 1, 3, 4),
      storedRule(7, 15, 3, 2),
      storedRule(8, 2, 4, 0),
      storedRule(9, 15, 4, 0),
      storedRule(10, 0, 0, 0),
      storedRule(1, 1, 0, 0, 1),  // holiday handling: no RRULE
  };
  rules[10][6] = 3;  // some holiday bytes of a kind-10 rule
  rules[10][9] = 'O';
  std::vector<ListEntry> entries;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    ListEntry e = entryAt(kMarch15, 8 + static_cast<int>(i), 15, "Regel " + std::to_string(i), 45);
    e.record.recurrence = rules[i];
    e.record.priority = static_cast<std::uint16_t>(1000 + i);
    e.record.advanceNotice = static_cast<std::int16_t>(i);
    e.record.advanceInWorkingDays = i % 2;
    e.record.moveAllowed = 1;
    e.record.alarmFlags = i % 4;
    entries.push_back(e);
  }
  entries.push_back(entryAt(kMarch15 + 1, 255, 255, "Ganzt\xE4gig \xDF", 1));
  add(entries);
  LocalZone zone("Europe/Berlin");
  // The rules without an RRULE form go out as the dates the reckoning gives, a week apart here.
  std::vector<std::int32_t> asked;
  window->ruleDates = [&](const StoredRule&, std::int32_t from, std::int32_t until, int limit) {
    asked.push_back(until);
    EXPECT_EQ(limit, kMaxExportedDates);
    return std::vector<std::int32_t>{from + 7, from + 14};
  };
  ExportResult e = exportToFile(*window, "/d/aus.ics"_path, ExportFormat::icalendar);
  EXPECT_EQ(e.count, static_cast<long>(entries.size()));
  EXPECT_EQ(e.rulesAsDates, 5);  // working days, weeks of a month (two), holidays, holiday handling
  EXPECT_EQ(asked, std::vector<std::int32_t>(5, kMarch15 + kExportHorizonDays));
  EXPECT_EQ(exportCountMessage(e),
            "13 Termine exportiert!\n5 Regeln ohne RRULE-Form als einzelne Daten (RDATE) bis 15.3.2026");
  std::string text = *fs.fileContent("/d/aus.ics");
  // libical writes the parts in its own order.
  EXPECT_NE(text.find("RRULE:FREQ=DAILY;COUNT=6;INTERVAL=3"), std::string::npos);
  EXPECT_NE(text.find("RRULE:FREQ=MONTHLY;COUNT=11;BYMONTHDAY=15"), std::string::npos);
  EXPECT_NE(text.find("RRULE:FREQ=MONTHLY;BYDAY=3FR"), std::string::npos);
  EXPECT_NE(text.find("RRULE:FREQ=YEARLY;INTERVAL=2;BYMONTHDAY=15;BYMONTH=3"), std::string::npos);
  EXPECT_NE(text.find("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=FR"), std::string::npos);
  EXPECT_NE(text.find("RRULE:FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=15"), std::string::npos);
  // Times in this computer's zone, with its definition.
  EXPECT_NE(text.find("DTSTART;TZID=Europe/Berlin:20240315T081500"), std::string::npos);
  EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"), std::string::npos);
  EXPECT_NE(text.find("RDATE;TZID=Europe/Berlin:20240322T101500\r\nRDATE;TZID=Europe/Berlin:20240329T101500"),
            std::string::npos);
  EXPECT_NE(text.find("DTSTART;VALUE=DATE:20240316"), std::string::npos);
  EXPECT_NE(text.find("DURATION:PT45M"), std::string::npos);
  EXPECT_NE(text.find("BEGIN:VALARM"), std::string::npos);
  EXPECT_NE(text.find("SUMMARY:Ganzt\xC3\xA4gig \xC3\x9F"), std::string::npos);  // UTF-8
  // Working days, weeks of a month, holidays and holiday handling have no RRULE.
  std::size_t rrules = 0;
  for (std::size_t p = text.find("RRULE:", text.find("BEGIN:VEVENT")); p != std::string::npos; p = text.find("RRULE:", p + 1))
    ++rrules;
  EXPECT_EQ(rrules, 6u);

  auto other = otherFile("/d/zurueck.tq4");
  ImportResult r = importFromFile(*other.window, "/d/aus.ics"_path);
  EXPECT_EQ(r.stats.read, static_cast<long>(entries.size()));
  // Our own export brings "Ausführen" back like any other file: it is taken off.
  EXPECT_EQ(importCountMessage(r.stats), "13 Termine eingelesen!\n6 Termine: \xBB" "Ausf\xFChren\xAB entfernt");
  auto back = recordsOf(*other.file);
  auto orig = records();
  ASSERT_EQ(back.size(), orig.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    AppointmentRecord o = orig[i];
    o.alarmFlags &= ~kAlarmRunProgram;
    EXPECT_EQ(back[i], o) << i;
  }
  releaseAppointmentFile(other.file);
}

TEST(IcalendarRules, TranslationBothWays) {
  // Exact both ways, with the appointment on the rule's pattern.
  struct Case {
    StoredRule rule;
    std::int32_t start;
    const char* rrule;
  } cases[] = {
      {storedRule(1, 1, 0, 0), kMarch15, "FREQ=DAILY;INTERVAL=1"},
      {storedRule(3, 2, -1, 0), kMarch15 + 16, "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=-1"},
      {storedRule(3, 1, 31, 0), kMarch15 + 16, "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
      {storedRule(6, 1, -1, 4), kMarch15 + 14, "FREQ=MONTHLY;INTERVAL=1;BYDAY=-1FR"},
      {storedRule(7, 29, 2, 1), kMarch15 - 15, "FREQ=YEARLY;INTERVAL=1;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"},
      {storedRule(8, 1, 4, 0, 0, 3), kMarch15, "FREQ=WEEKLY;INTERVAL=1;BYDAY=FR;COUNT=4"},
  };
  for (const Case& c : cases) {
    auto r = rruleOfRule(c.rule, c.start);
    ASSERT_TRUE(r) << c.rrule;
    EXPECT_EQ(*r, c.rrule);
    MappedRule back = ruleOfRrule(c.rrule, c.start);
    EXPECT_EQ(back.mapping, RuleMapping::exact) << c.rrule;
    EXPECT_EQ(back.rule, c.rule) << c.rrule;
  }
  // Off the pattern (a weekly Friday rule on a Thursday), or used up: no RRULE.
  EXPECT_FALSE(rruleOfRule(storedRule(8, 1, 4, 0), kMarch15 - 1));
  EXPECT_FALSE(rruleOfRule(storedRule(8, 1, 4, 0, 0, 0), kMarch15));
  // RRULEs of other programs.
  EXPECT_EQ(ruleOfRrule("FREQ=YEARLY;BYMONTH=5;BYDAY=2SU", kMarch15 + 58).rule, storedRule(6, 12, 2, 6));
  EXPECT_EQ(ruleOfRrule("FREQ=MONTHLY", kMarch15).rule, storedRule(3, 1, 15, 0));
  EXPECT_EQ(ruleOfRrule("FREQ=MONTHLY;BYMONTHDAY=31", kMarch15 + 16).mapping, RuleMapping::approximate);
  for (const char* until : {"FREQ=WEEKLY;UNTIL=20240405", "FREQ=WEEKLY;UNTIL=20240405T235959Z"})
    EXPECT_EQ(ruleOfRrule(until, kMarch15).rule, storedRule(8, 1, 4, 0, 0, 3)) << until;
  for (const char* none : {"FREQ=WEEKLY;BYDAY=MO,WE", "FREQ=HOURLY", "FREQ=DAILY;BYHOUR=9", "FREQ=YEARLY;BYWEEKNO=20"})
    EXPECT_EQ(ruleOfRrule(none, kMarch15).mapping, RuleMapping::none) << none;
}

TEST_F(ExchangeTest, IcalendarFromOtherPrograms) {
  LocalZone zone("UTC0");
  const std::string berlin =
      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
      "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
  fs.putFile("/d/fremd.ics",
             calendar(berlin +
                      "BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20240301T000000Z\r\nDTSTART;TZID=Europe/Berlin:20240315T100000\r\n"
                      "DTEND;TZID=Europe/Berlin:20240315T113000\r\nSUMMARY:Zone\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:2\r\nDTSTAMP:20240301T000000Z\r\nDTSTART:20240316T233000Z\r\n"
                      "DURATION:PT1H\r\nSUMMARY:UTC\r\nDESCRIPTION:Zeile 1\\nZeile 2\r\n"
                      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:x\r\nEND:VALARM\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:3\r\nDTSTAMP:20240301T000000Z\r\nDTSTART;VALUE=DATE:20240320\r\n"
                      "DTEND;VALUE=DATE:20240321\r\nSUMMARY:Ganzer Tag\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:4\r\nDTSTAMP:20240301T000000Z\r\nDTSTART:20240319T090000\r\n"
                      "SUMMARY:Zweiter Dienstag?\r\nRRULE:FREQ=MONTHLY;BYDAY=3TU\r\nEXDATE:20240416T090000\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:5\r\nDTSTAMP:20240301T000000Z\r\nDTSTART:20240318T070000\r\n"
                      "SUMMARY:Mo und Mi \xE2\x98\x95\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:6\r\nDTSTAMP:20240301T000000Z\r\nDTSTART;VALUE=DATE:20240401\r\n"
                      "DTEND;VALUE=DATE:20240404\r\nSUMMARY:Urlaub\r\nEND:VEVENT\r\n"));
  ui.answerDialog([](DialogData&) { return kDialogOk; });  // the hint before the first note
  ImportResult r = importFromFile(*window, "/d/fremd.ics"_path);
  ASSERT_TRUE(r.ran);
  // The monthly series with its EXDATE and the Monday-and-Wednesday one have no exact rule and
  // come in as their occurrences up to two years after the later start (19 March 2026).
  const long monthly = 25 - 1, mondaysAndWednesdays = 2 * 105;
  EXPECT_EQ(r.stats.seriesExpanded, 2);
  EXPECT_EQ(r.stats.occurrences, monthly + mondaysAndWednesdays);
  EXPECT_EQ(r.stats.read, 4 + monthly + mondaysAndWednesdays);
  EXPECT_EQ(r.stats.horizon, kMarch15 + 4 + kSeriesHorizonDays);
  EXPECT_EQ(r.stats.charactersReplaced, 1);  // the cup of coffee, counted once for its series
  EXPECT_EQ(r.stats.multiDay, 1);                                // three days of holiday
  EXPECT_EQ(importCountMessage(r.stats),
            "238 Termine eingelesen!\n2 Serien als einzelne Termine eingelesen (234 Termine)\n"
            "Unbegrenzte Serien bis 19.3.2026 eingelesen\n"
            "1 mehrt\xE4gige Termine am ersten Tag (Ende in der Notiz)\n"
            "1 Zeichen ohne Entsprechung durch \"?\" ersetzt");
  auto got = records();
  ASSERT_EQ(got.size(), static_cast<std::size_t>(r.stats.read));
  EXPECT_EQ(got[0].text, "Zone");
  EXPECT_EQ(got[0].key, (AppointmentKey{kMarch15, 9, 0, 6}));  // 10:00 CET is 09:00 UTC
  EXPECT_EQ(got[0].duration, 90);
  EXPECT_EQ(got[1].text, "UTC");
  EXPECT_EQ(got[1].key, (AppointmentKey{kMarch15 + 1, 23, 30, 6}));
  EXPECT_EQ(got[1].duration, 60);
  EXPECT_EQ(got[1].alarmFlags, kAlarmWakeUp);
  ASSERT_NE(got[1].noteNumber, 0);
  EXPECT_EQ(*fs.fileContent(noteFileName(got[1].noteNumber, NoteDirectory("/D/ZIEL/"_path)).heldName()),
            "Alarm 15 Minuten vorher\r\nZeile 1\r\nZeile 2");
  EXPECT_EQ(got[2].text, "Mo und Mi ?");
  EXPECT_EQ(got[2].key, (AppointmentKey{kMarch15 + 3, 7, 0, 6}));
  EXPECT_EQ(got[2].recurrence, StoredRule{});
  EXPECT_EQ(got[3].text, "Zweiter Dienstag?");
  EXPECT_EQ(got[3].key, (AppointmentKey{kMarch15 + 4, 9, 0, 6}));
  EXPECT_EQ(got[3].recurrence, StoredRule{});
  EXPECT_EQ(got[5].key, (AppointmentKey{kMarch15 + 5, 255, 255, 6}));
  EXPECT_EQ(got[5].recurrence, storedRule(8, 1, 2, 0, 0, 3));
  std::vector<std::int32_t> tuesdays;
  for (const auto& g : got)
    if (g.text == "Zweiter Dienstag?") tuesdays.push_back(g.key.day);
  ASSERT_EQ(tuesdays.size(), static_cast<std::size_t>(monthly));
  EXPECT_EQ(tuesdays[1], kMarch15 + 4 + 63);  // 21 May: 16 April is excluded
  // The alarm's lead time goes out again as it came.
  ASSERT_TRUE(exportToFile(*window, "/d/wieder.ics"_path, ExportFormat::icalendar).ran);
  EXPECT_NE(fs.fileContent("/d/wieder.ics")->find("TRIGGER:-PT15M"), std::string::npos);
}

// The plain lines the import takes without libical's parser read as the parser reads them: each
// event once as it stands and once with a parameter on every line, which sends it to the parser.
TEST_F(ExchangeTest, PlainLinesReadAsTheParserReadsThem) {
  LocalZone zone("UTC0");
  struct Event {
    const char* uid;
    const char* summary;
    const char* duration;
    const char* modified;
  };
  const Event events[] = {
      {"plain-1@host", "Besprechung mit Frau M\xC3\xBCller", "PT30M", "20240301T101500Z"},
      {"a:b/c=d", "Zeit: 10:00 (oder sp\xC3\xA4ter)!", "PT1H", "20231231T235959Z"},
      {"x", "Komma, Semikolon; Schr\xC3\xA4gstrich \\\\ und \\n", "PT2H15M", "20240301T1015Z"},
      {"leer-am-ende ", " Leerzeichen vorn", "P1D", "20240301"},
      {"\"quoted\"", "\"Zitat\"", "PT90M", "20240301T101500"},
  };
  std::string plain, parsed;
  int day = 11;
  for (const Event& e : events) {
    const std::string start = "DTSTART:202403" + std::to_string(day) + "T100000";  // two days apart
    day += 2;
    for (bool param : {false, true}) {
      const std::string p = param ? ";X-P=1" : "";
      (param ? parsed : plain) += std::string("BEGIN:VEVENT\r\nUID") + p + ":" + e.uid + "\r\nDTSTAMP" + p +
                                  ":20240301T000000Z\r\n" + start + "\r\nDURATION" + p + ":" + e.duration +
                                  "\r\nSUMMARY" + p + ":" + e.summary + "\r\nLAST-MODIFIED" + p + ":" + e.modified +
                                  "\r\nEND:VEVENT\r\n";
    }
  }
  fs.putFile("/d/plain.ics", calendar(plain));
  fs.putFile("/d/parsed.ics", calendar(parsed));
  auto a = otherFile("/d/a.tq4");
  auto b = otherFile("/d/b.tq4");
  ImportResult ra = importFromFile(*a.window, "/d/plain.ics"_path);
  ImportResult rb = importFromFile(*b.window, "/d/parsed.ics"_path);
  EXPECT_EQ(importCountMessage(ra.stats), importCountMessage(rb.stats));
  EXPECT_EQ(recordsOf(*a.file), recordsOf(*b.file));
  releaseAppointmentFile(a.file);
  releaseAppointmentFile(b.file);
  // The identities (UID, LAST-MODIFIED) alike, apart from the files' names.
  auto ida = fs.fileContent("/D/A.UID"), idb = fs.fileContent("/D/B.UID");
  ASSERT_TRUE(ida && idb);
  EXPECT_EQ(*ida, *idb);
  EXPECT_NE(ida->find("plain-1@host\t\t20240301T101500Z"), std::string::npos);
}

TEST_F(ExchangeTest, IcalendarUtcTimeBecomesLocalTime) {
  LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  fs.putFile("/d/utc.ics", calendar("BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20240301T000000Z\r\n"
                                    "DTSTART:20240315T233000Z\r\nSUMMARY:spaet\r\nEND:VEVENT\r\n"
                                    "BEGIN:VEVENT\r\nUID:2\r\nDTSTAMP:20240301T000000Z\r\n"
                                    "DTSTART:20240715T120000Z\r\nSUMMARY:Sommer\r\nEND:VEVENT\r\n"));
  importFromFile(*window, "/d/utc.ics"_path);
  auto got = records();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].key, (AppointmentKey{kMarch15 + 1, 0, 30, 6}));  // the next day in winter time
  EXPECT_EQ(got[1].key, (AppointmentKey{kMarch15 + 122, 14, 0, 6}));  // two hours in summer
}

TEST_F(ExchangeTest, IcalendarWindowsZoneNamesWithoutTheirVtimezone) {
  LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  auto event = [](const char* uid, const char* tzid, const char* start, const char* extra) {
    return std::string("BEGIN:VEVENT\r\nUID:") + uid + "\r\nDTSTAMP:20240301T000000Z\r\nDTSTART;TZID=" + tzid +
           ":" + start + "\r\nSUMMARY:" + uid + "\r\n" + extra + "END:VEVENT\r\n";
  };
  fs.putFile("/d/outlook.ics",
             calendar(event("Berlin", "W. Europe Standard Time", "20240320T090000", "") +
                      event("Mars", "Mars Standard Time", "20240321T100000", "") +
                      // Tuesday 17:00 in Los Angeles is Wednesday 02:00 here.
                      event("Kalifornien", "Pacific Standard Time", "20240702T170000", "RRULE:FREQ=WEEKLY;COUNT=3\r\n")));
  ImportResult r = importFromFile(*window, "/d/outlook.ics"_path);
  ASSERT_TRUE(r.ran);
  EXPECT_EQ(importCountMessage(r.stats),
            "3 Termine eingelesen!\nUnbekannte Zeitzone als Ortszeit genommen: Mars Standard Time");
  auto got = records();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].key, (AppointmentKey{kMarch15 + 5, 9, 0, 6}));
  EXPECT_EQ(got[1].key, (AppointmentKey{kMarch15 + 6, 10, 0, 6}));
  EXPECT_EQ(got[2].key, (AppointmentKey{kMarch15 + 110, 2, 0, 6}));
  EXPECT_EQ(got[2].recurrence, storedRule(8, 1, 2, 0, 0, 2));  // on Wednesdays, two more
}

TEST_F(ExchangeTest, IcalendarFileEndingInsideAnEventGivesWhatItHolds) {
  // Cut off after the second event's summary: no END:VEVENT, no END:VCALENDAR.
  fs.putFile("/d/kurz.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20240315T090000\r\nSUMMARY:ganz\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20240316T100000\r\nSUMMARY:abgeschnit\r\n ten\r\n");
  ImportResult r = importFromFile(*window, "/d/kurz.ics"_path);
  ASSERT_TRUE(r.ran);
  auto got = records();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].text, "abgeschnitten");
  EXPECT_EQ(got[1].key, (AppointmentKey{kMarch15 + 1, 10, 0, 6}));
  // libical notes the missing END in the event it closed.
  EXPECT_EQ(importCountMessage(r.stats),
            "2 Termine eingelesen!\nNicht \xFC" "bernommen: fehlerhafte Zeilen 1\n"
            "Datei endet mitten in einem Eintrag (END-Zeile fehlt), bis dort eingelesen");
}

// Components of a kind libical has no name for, beside the events and inside one, are counted
// as such rather than bringing the import down.
TEST_F(ExchangeTest, ComponentsOfUnknownKindsAreCounted) {
  fs.putFile("/d/fremd.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                             "BEGIN:VEVENLENDAR\r\nUID:0\r\nEND:VEVENLENDAR\r\n"
                             "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20240315T090000\r\nSUMMARY:da\r\n"
                             "BEGIN:VSONSTWAS\r\nEND:VSONSTWAS\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  ImportResult r = importFromFile(*window, "/d/fremd.ics"_path);
  ASSERT_TRUE(r.ran);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(r.stats.notCarried[kUnknownComponent], 2) << importCountMessage(r.stats);
}

}  // namespace
}  // namespace q4
