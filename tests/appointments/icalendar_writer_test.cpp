// The text of the exported events, byte for byte: a table of appointments (times, dates,
// durations, texts that need escaping or folding, notes, rules with and without an RRULE form,
// alarms, identities with and without stamps) written in a named zone, as UTC and floating,
// against the text kept in tests/data/icalendar/writer_events.ics.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "appointments/icalendar_event.h"
#include "appointments/exchange_rule.h"
#include "appointments/icalendar_rules.h"
#include "import_export_fixture.h"
#include "local_zone.h"
#include "notes/note_files.h"

namespace q4 {
namespace {

using testing::entryAt;
using testing::ExchangeTest;
using testing::kMarch15;
using testing::LocalZone;

// Built from the source directory given at compile time, so the kept text is found, and rewritten,
// in the source tree whatever the working directory is.
const std::string kGolden = std::string(Q4_SOURCE_DIR) + "/tests/data/icalendar/writer_events.ics";

// One table row. The note stays plain text here; written() stores it and puts its number into the
// entry's record.
struct Case {
  ListEntry entry;
  std::string note;
  Identity identity;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  // Most rows share the UID "uid-1". That does no harm, as each event is written from the identity
  // handed over with it and no table is searched.
  auto add = [&](ListEntry e, std::string note = {}, std::string uid = "uid-1", std::string instance = {},
                 std::string modified = {}, int sequence = 0, int lead = 0) {
    Identity id;
    id.uid = std::move(uid);
    id.recurrenceId = std::move(instance);
    id.lastModified = std::move(modified);
    id.sequence = sequence;
    id.alarmLead = lead;
    out.push_back({std::move(e), std::move(note), std::move(id)});
  };
  // 1440 is a full day, 1500 a day and an hour, 10080 a week; 32767, the most a signed 16-bit
  // number holds, is 22 days, 18 hours and 7 minutes.
  for (int duration : {1, 30, 60, 90, 1440, 1500, 10080, 32767}) add(entryAt(kMarch15, 9, 5, "Dauer", duration));
  add(entryAt(kMarch15, 255, 255, "Ganzt\xE4gig \xDF\xE9"));
  add(entryAt(2415021, 0, 0, "Fr\xFCh"));  // 1 January 1900, midnight
  add(entryAt(kMarch15, 23, 59, "Satzzeichen ; , \\ \" : ' ! ? & < > = * # % ~ { } [ ] | ^ ` @ $ +"));
  add(entryAt(kMarch15, 8, 0, std::string(74, 'x')));
  // iCalendar limits a line to 75 octets. "SUMMARY:" takes 8, so 67 characters just fill a line
  // and 68 are one too many.
  for (std::size_t n : {60u, 64u, 65u, 66u, 67u, 68u, 130u, 255u}) add(entryAt(kMarch15, 8, 0, std::string(n, 'y')));
  std::string umlauts;
  // Every third character is an \xFC, which takes two octets in UTF-8: 120 characters become 160
  // octets, and a fold counted in octets could fall inside a character.
  for (int i = 0; i < 120; ++i) umlauts += i % 3 ? 'a' : '\xFC';
  add(entryAt(kMarch15, 8, 0, umlauts));
  std::string spaced;
  // Each semicolon needs a backslash, so the 160 characters grow to 200 and escapes come close to
  // the folds.
  for (int i = 0; i < 40; ++i) spaced += "ab; ";
  add(entryAt(kMarch15, 8, 0, spaced));
  add(entryAt(kMarch15, 10, 0, "Notiz"), "Erste Zeile\r\nZweite; mit, Zeichen \\ und \xFC\r\n\r\nEnde\t.");
  add(entryAt(kMarch15, 10, 0, "Lange Notiz"), std::string(300, 'n') + "\r\n" + std::string(100, '\xE4'));
  add(entryAt(kMarch15, 11, 0, "Mit UID"), {}, "uid,mit;zeichen\\und:mehr", "20240315T110000");
  add(entryAt(kMarch15, 11, 0, "Lange UID"), {}, std::string(90, 'u'));
  add(entryAt(kMarch15, 11, 0, "Gestempelt"), {}, "uid-2", {}, "20240101T120000Z", 7);
  add(entryAt(kMarch15, 11, 0, "Seltsamer Stempel"), {}, "uid-3", {}, "20240101T120000", 1);
  for (int lead : {0, 15, -10, 1440}) {
    ListEntry e = entryAt(kMarch15, 12, 30, "Alarm");
    e.record.alarmFlags = kAlarmWakeUp | kAlarmRunProgram;
    add(e, {}, "uid-alarm", {}, {}, 0, lead);
  }
  const std::vector<StoredRule> rules = {storedRule(1, 3, 0, 0, 0, 5), storedRule(3, 1, 15, 0, 0, 10),
                                         storedRule(5, 1, 3, 4), storedRule(8, 2, 4, 0),
                                         storedRule(6, 1, 3, 4), storedRule(1, 1, 0, 0, 1)};
  // Each rule goes out once at 8:15 and once with 255 for hour and minute, the form of the all-day
  // entry above.
  for (const StoredRule& rule : rules) {
    for (int hour : {8, 255}) {
      ListEntry e = entryAt(kMarch15, hour, hour == 255 ? 255 : 15, "Regel");
      e.record.recurrence = rule;
      add(e);
    }
  }
  ListEntry fields = entryAt(kMarch15, 14, 45, "Felder");
  fields.record.priority = 65535;
  fields.record.advanceNotice = -3;
  fields.record.advanceInWorkingDays = 1;
  fields.record.moveAllowed = 2;
  add(fields);
  return out;
}

class WriterTest : public ExchangeTest {
 protected:
  // Every case in every kind of zone, each with and without stamps; the writer's stamp masked.
  std::string written();
};

std::string WriterTest::written() {
  std::vector<Case> table = cases();
  std::vector<std::int32_t> records;
  ui.answerDialog([](DialogData&) { return kDialogOk; });  // the hint before the first note
  auto dir = openNoteDirectory(target->store.files(), target->dataName);
  std::int32_t nextNote = 1;
  // Notes are stored once, before the zones are gone through, because the events refer to them by
  // number. Only rows with a note use up a number.
  for (Case& c : table) {
    if (!c.note.empty()) {
      EXPECT_TRUE(writeNote(target->store.files(), nextNote, *dir, c.note));
      c.entry.record.noteNumber = nextNote++;
    }
  }
  // Fixed dates stand in for the calculated ones: a week and two weeks after the start asked for.
  // The kept text thus doesn't hang on the calculation of rules.
  window->ruleDates = [](const StoredRule&, std::int32_t from, std::int32_t, int) {
    return std::vector<std::int32_t>{from + 7, from + 14};
  };
  std::string out;
  // The last one is a bare POSIX rule without a zone name: one hour ahead of UTC, summer time from
  // the last Sunday in March to the last in October.
  for (const char* tz : {"Europe/Berlin", "UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    LocalZone zone(tz);
    IcalendarEventWriter writer(*window);
    std::string text = writer.calendarHead(false);  // the zone's definition comes from the system
    for (const Case& c : table) {
      for (bool stamped : {false, true}) {
        // Fresh for each event, so the count written below it belongs to that event alone.
        ExportResult result;
        text += writer.event(c.entry.record, c.identity, stamped, &result);
        text += "rules as dates " + std::to_string(result.rulesAsDates) + "\r\n";
      }
    }
    // The stamp differs from run to run and would never match the kept text. Searching on from the
    // same place is enough, as the replacement doesn't contain the stamp.
    for (std::size_t at = text.find(writer.stampText()); at != std::string::npos; at = text.find(writer.stampText(), at))
      text.replace(at, writer.stampText().size(), "STAMP");
    out += text + IcalendarEventWriter::calendarTail();
  }
  return out;
}

TEST_F(WriterTest, EventTextsStayAsTheyWere) {
  const std::string text = written();
  // Setting the variable, to whatever value, overwrites the kept text before it is compared, so
  // such a run checks nothing: look at the file's difference afterwards. The temporary stream
  // closes with this statement, so the read below gets the whole text.
  if (std::getenv("Q4_WRITE_GOLDEN")) std::ofstream(kGolden, std::ios::binary) << text;
  std::ifstream in(kGolden, std::ios::binary);
  std::ostringstream golden;
  golden << in.rdbuf();
  // A file that can't be opened reads as empty and ends the test here.
  ASSERT_FALSE(golden.str().empty());
  // Line by line, so that a difference shows where it is.
  std::istringstream a(text), b(golden.str());
  std::string la, lb;
  // getline cuts at the LF only, so the CR stays in the line and is compared too.
  for (int line = 1; std::getline(b, lb); ++line) {
    ASSERT_TRUE(std::getline(a, la)) << "ends before line " << line;
    ASSERT_EQ(la, lb) << "line " << line;
  }
  EXPECT_FALSE(std::getline(a, la)) << "more lines than kept";
  // Catches what the lines can't show: getline gives the same lines whether or not the last one
  // ends in a line break.
  EXPECT_EQ(text, golden.str());
}

}  // namespace
}  // namespace q4
