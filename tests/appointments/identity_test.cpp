// Stable identities: the UID each appointment keeps in the side file, through export, import
// (a re-import updates instead of doubling), packing, saving under another name and the export
// as an appointment file.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "appointments/identities.h"
#include "appointments/packing.h"
#include "import_export_fixture.h"
#include "local_zone.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::entryAt;
using testing::ExchangeTest;
using testing::kMarch15;

// SUMMARY -> UID of every event of an exported file.
std::map<std::string, std::string> uidsOf(const std::string& ics) {
  std::map<std::string, std::string> out;
  std::string uid;
  for (std::size_t at = 0, nl; (nl = ics.find("\r\n", at)) != std::string::npos; at = nl + 2) {
    std::string line = ics.substr(at, nl - at);
    if (line.rfind("UID:", 0) == 0) uid = line.substr(4);
    if (line.rfind("SUMMARY:", 0) == 0) out[line.substr(8)] = uid;
  }
  return out;
}

const char kEvents[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
    "BEGIN:VEVENT\r\nUID:eins@example.org\r\nDTSTAMP:20240301T000000Z\r\nDTSTART:20240315T090000\r\n"
    "SUMMARY:%s\r\nLAST-MODIFIED:20240301T101500Z\r\nSEQUENCE:%d\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:serie@example.org\r\nDTSTAMP:20240301T000000Z\r\nDTSTART:20240318T070000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=3;BYDAY=MO\r\nEXDATE:20240325T070000\r\nSUMMARY:Serie\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

std::string events(const char* summary, int sequence) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, kEvents, summary, sequence);
  return buf;
}

TEST_F(ExchangeTest, ReimportUpdatesTheAppointmentsOfKnownUids) {
  fs.putFile("/d/a.ics", events("Erst", 0));
  ImportResult r = importFromFile(*window, "/d/a.ics"_path);
  EXPECT_EQ(r.stats.read, 3);  // one event, the series as its two occurrences
  EXPECT_EQ(r.stats.updated, 0);
  // The same events again, the first one moved and renamed by its producer.
  std::string moved = events("Dann", 1);
  moved.replace(moved.find("20240315T090000"), 15, "20240316T100000");
  fs.putFile("/d/a.ics", moved);
  r = importFromFile(*window, "/d/a.ics"_path);
  EXPECT_EQ(r.stats.read, 3);
  EXPECT_EQ(r.stats.updated, 3);
  EXPECT_EQ(importCountMessage(r.stats),
            "3 Termine eingelesen!\n3 davon als \xC4nderung eines vorhandenen Termins\n"
            "1 Serien als einzelne Termine eingelesen (2 Termine)");
  auto got = records();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].text, "Dann");
  EXPECT_EQ(got[0].key, (AppointmentKey{kMarch15 + 1, 10, 0, 6}));
  IdentityTable table;
  ASSERT_TRUE(table.load(rig->store.files(), target->dataName));
  std::int32_t n = table.find("eins@example.org", "");
  ASSERT_NE(n, 0);
  const Identity* id = table.ofRecord(n, got[0]);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->sequence, 1);
  EXPECT_EQ(id->lastModified, "20240301T101500Z");
  EXPECT_NE(table.find("serie@example.org", "20240401T070000"), 0);
}

TEST_F(ExchangeTest, IdentitiesTravelWithExportImportPackingAndCopies) {
  testing::LocalZone zone("UTC0");
  add({entryAt(kMarch15, 9, 0, "eins"), entryAt(kMarch15, 10, 0, "zwei"), entryAt(kMarch15, 11, 0, "drei")});
  ASSERT_TRUE(exportToFile(*window, "/d/a.ics"_path, ExportFormat::icalendar).ran);
  auto first = uidsOf(*fs.fileContent("/d/a.ics"));
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first["eins"], first["zwei"]);
  EXPECT_EQ(first["eins"].size(), 36u);  // random, in the form of a UUID
  // Kept: a second export names every appointment as the first did.
  exportToFile(*window, "/d/b.ics"_path, ExportFormat::icalendar);
  EXPECT_EQ(uidsOf(*fs.fileContent("/d/b.ics")), first);

  // Packing renumbers the records; the identities follow them.
  ListEntry gone;
  gone.recordNumber = 1;
  gone.state = kEntryDeleted;
  ASSERT_TRUE(saveEntry(gone, *target));
  ASSERT_TRUE(packAppointmentFile(*target));
  exportToFile(*window, "/d/c.ics"_path, ExportFormat::icalendar);
  auto packed = uidsOf(*fs.fileContent("/d/c.ics"));
  EXPECT_EQ(packed, (std::map<std::string, std::string>{{"zwei", first["zwei"]}, {"drei", first["drei"]}}));

  // The export as an appointment file copies them, an import carries them into another file,
  // and that file's export names the appointments alike.
  ASSERT_TRUE(exportToFile(*window, "/d/kopie.tq4"_path, ExportFormat::appointmentFile).ran);
  ASSERT_TRUE(fs.exists("/D/KOPIE.UID"));
  EXPECT_EQ(fs.fileContent("/D/KOPIE.UID"), fs.fileContent("/D/ZIEL.UID"));
  auto other = otherFile("/d/andere.tq4");
  ImportResult r = importFromFile(*other.window, "/d/kopie.tq4"_path);
  EXPECT_EQ(r.stats.read, 2);
  ASSERT_TRUE(exportToFile(*other.window, "/d/d.ics"_path, ExportFormat::icalendar).ran);
  EXPECT_EQ(uidsOf(*fs.fileContent("/d/d.ics")), packed);
  // Importing the same file again updates what it brought.
  r = importFromFile(*other.window, "/d/kopie.tq4"_path);
  EXPECT_EQ(r.stats.updated, 2);
  EXPECT_EQ(recordsOf(*other.file).size(), 2u);
  releaseAppointmentFile(other.file);

  // Saved under another name, the side file goes along.
  ui.answerFile("/d/neu.tq4");
  ASSERT_TRUE(saveAppointmentFileAs(*target));
  EXPECT_FALSE(fs.exists("/D/ZIEL.UID"));
  exportToFile(*window, "/d/e.ics"_path, ExportFormat::icalendar);
  EXPECT_EQ(uidsOf(*fs.fileContent("/d/e.ics")), packed);
}

// SUMMARY -> "UID SEQUENCE LAST-MODIFIED" of every event of an exported file (SEQUENCE 0 and no
// LAST-MODIFIED when the event has none).
std::map<std::string, std::string> versionsOf(const std::string& ics) {
  std::map<std::string, std::string> out;
  std::string uid, sequence = "0", modified, summary;
  for (std::size_t at = 0, nl; (nl = ics.find("\r\n", at)) != std::string::npos; at = nl + 2) {
    std::string line = ics.substr(at, nl - at);
    if (line.rfind("UID:", 0) == 0) uid = line.substr(4);
    if (line.rfind("SEQUENCE:", 0) == 0) sequence = line.substr(9);
    if (line.rfind("LAST-MODIFIED:", 0) == 0) modified = line.substr(14);
    if (line.rfind("SUMMARY:", 0) == 0) summary = line.substr(8);
    if (line == "END:VEVENT") {
      out[summary] = uid + " " + sequence + " " + modified;
      sequence = "0";
      modified.clear();
    }
  }
  return out;
}

TEST_F(ExchangeTest, ChangesInTheProgramGoOutAsNewerVersions) {
  testing::LocalZone zone("UTC0");
  add({entryAt(kMarch15, 9, 0, "eins"), entryAt(kMarch15, 10, 0, "zwei"), entryAt(kMarch15, 11, 0, "drei")});
  auto change = [&](std::int32_t record, const std::function<void(AppointmentRecord&)>& how) {
    ListEntry e;
    e.recordNumber = record;
    e.file = target;
    ASSERT_TRUE(readRecord(*target, record, e.record));
    how(e.record);
    e.state = kEntryChanged;
    ASSERT_TRUE(saveEntry(e, *target));
  };
  auto exported = [&] {
    EXPECT_TRUE(exportToFile(*window, "/d/a.ics"_path, ExportFormat::icalendar).ran);
    return versionsOf(*fs.fileContent("/d/a.ics"));
  };
  auto uidOf = [](const std::string& version) { return version.substr(0, version.find(' ')); };
  auto sequenceOf = [](const std::string& version) {
    std::size_t a = version.find(' ') + 1;
    return version.substr(a, version.find(' ', a) - a);
  };
  // Appointments that never went out have no identity to count up: no side file is made.
  change(3, [](AppointmentRecord& r) { r.key.minute = 30; });
  EXPECT_FALSE(fs.exists("/D/ZIEL.UID"));

  auto first = exported();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(sequenceOf(first["eins"]), "0");
  // Date and text both changed: still the same appointment, one version on. Moved: likewise.
  change(1, [](AppointmentRecord& r) {
    r.key.day += 1;
    r.text = "eins neu";
  });
  change(2, [](AppointmentRecord& r) { r.key.hour = 14; });
  change(3, [](AppointmentRecord&) {});  // written unchanged: no new version
  auto second = exported();
  EXPECT_EQ(uidOf(second["eins neu"]), uidOf(first["eins"]));
  EXPECT_EQ(sequenceOf(second["eins neu"]), "1");
  EXPECT_GE(second["eins neu"].substr(second["eins neu"].rfind(' ') + 1), first["eins"].substr(first["eins"].rfind(' ') + 1));
  EXPECT_EQ(uidOf(second["zwei"]), uidOf(first["zwei"]));
  EXPECT_EQ(sequenceOf(second["zwei"]), "1");
  EXPECT_EQ(second["drei"], first["drei"]);

  // A run that holds the identities writes the side file once, at its end.
  const auto before = fs.fileContent("/D/ZIEL.UID");
  {
    HeldIdentities held(*target);
    change(1, [](AppointmentRecord& r) { r.key.hour = 8; });
    change(2, [](AppointmentRecord& r) { r.key.hour = 15; });
    EXPECT_EQ(fs.fileContent("/D/ZIEL.UID"), before);
  }
  auto third = exported();
  EXPECT_EQ(sequenceOf(third["eins neu"]), "2");
  EXPECT_EQ(sequenceOf(third["zwei"]), "2");
  EXPECT_EQ(uidOf(third["zwei"]), uidOf(first["zwei"]));
}

// The table alone, at a size where its index grows and its texts are packed anew: entries
// replaced, occurrences of series, records entered out of order, renumbering and the side file.
TEST_F(ExchangeTest, TheTableFindsEveryEntryThroughReplacementsAndRenumbering) {
  auto recordFor = [](int n) {
    AppointmentRecord r;
    r.key = {kMarch15 + n % 40, static_cast<std::uint8_t>(n % 24), 0, kAppointmentKeyLength};
    r.text = "Termin " + std::to_string(n);
    return r;
  };
  auto identity = [](const std::string& uid, const std::string& instance = {}) {
    Identity id;
    id.uid = uid;
    id.recurrenceId = instance;
    id.lastModified = "20240301T101500Z";
    id.sequence = 3;
    id.alarmLead = 15;
    return id;
  };
  constexpr int kCount = 3000;
  IdentityTable table;
  // Backwards, so that the records come in out of order; every third one an occurrence.
  for (int n = kCount; n >= 1; --n)
    table.set(n, recordFor(n), n % 3 == 0 ? identity("serie" + std::to_string(n / 3), "20240401T0700" + std::to_string(n % 10))
                                         : identity("uid-" + std::to_string(n)));
  // Every fifth entry replaced twice (long texts in between, left behind unused); its old UIDs
  // lead nowhere any more.
  for (int n = 5; n <= kCount; n += 5) table.set(n, recordFor(n), identity(std::string(150, 'x') + std::to_string(n)));
  for (int n = 5; n <= kCount; n += 5) table.set(n, recordFor(n), identity("neu-" + std::to_string(n)));
  auto check = [&](const IdentityTable& t, const std::function<std::int32_t(int)>& now) {
    for (int n = 1; n <= kCount; ++n) {
      SCOPED_TRACE(n);
      const std::int32_t at = now(n);
      std::string uid = n % 5 == 0 ? "neu-" + std::to_string(n) : n % 3 == 0 ? "serie" + std::to_string(n / 3) : "uid-" + std::to_string(n);
      std::string instance = n % 5 != 0 && n % 3 == 0 ? "20240401T0700" + std::to_string(n % 10) : "";
      if (at == 0) {
        EXPECT_EQ(t.find(uid, instance), 0);
        continue;
      }
      EXPECT_EQ(t.find(uid, instance), at);
      if (!instance.empty()) {
        EXPECT_EQ(t.find(uid + "-" + instance, ""), at);  // as it went out
      }
      if (n % 5 == 0) {
        EXPECT_EQ(t.find(std::string(150, 'x') + std::to_string(n), ""), 0);
        EXPECT_EQ(t.find(n % 3 ? "uid-" + std::to_string(n) : "serie" + std::to_string(n / 3), ""), 0);
      }
      const Identity* id = t.ofRecord(at, recordFor(n));
      ASSERT_TRUE(id);
      EXPECT_EQ(id->record, at);
      EXPECT_EQ(id->uid, uid);
      EXPECT_EQ(id->recurrenceId, instance);
      EXPECT_EQ(id->lastModified, "20240301T101500Z");
      EXPECT_EQ(id->sequence, 3);
      EXPECT_EQ(id->alarmLead, 15);
    }
  };
  check(table, [](int n) { return n; });
  // Another appointment in the record (other date and text) has no identity.
  AppointmentRecord other = recordFor(1);
  other.key.day += 100;
  other.text = "anders";
  EXPECT_FALSE(table.ofRecord(1, other));

  // The side file in order of records, and read back alike.
  const FileContext ctx = rig->store.files();
  ASSERT_TRUE(table.save(ctx, "/d/t.tq4"_path));
  const std::string saved = *fs.fileContent("/D/T.UID");
  EXPECT_EQ(saved.substr(0, 12), "Q4-UID 1\r\n1\t");
  IdentityTable loaded;
  ASSERT_TRUE(loaded.load(ctx, "/d/t.tq4"_path));
  check(loaded, [](int n) { return n; });
  ASSERT_TRUE(loaded.save(ctx, "/d/u.tq4"_path));
  EXPECT_EQ(fs.fileContent("/D/U.UID"), saved);

  // Packed: every fourth record gone, the others moved to the front.
  std::vector<std::pair<std::int32_t, std::int32_t>> moves;
  std::map<int, std::int32_t> after;
  for (int n = 1; n <= kCount; ++n)
    if (n % 4 != 0) moves.emplace_back(n, after[n] = static_cast<std::int32_t>(moves.size() + 1));
  loaded.renumber(moves);
  check(loaded, [&](int n) { return after.count(n) ? after[n] : 0; });
}

// A UID held by two records leads to the one entered last; once that one takes another UID,
// the UID leads nowhere, and the other entries stay found.
TEST_F(ExchangeTest, TheTableGivesASharedUidToTheEntryEnteredLast) {
  AppointmentRecord r;
  r.key = {kMarch15, 9, 0, kAppointmentKeyLength};
  Identity id;
  IdentityTable table;
  for (std::int32_t n = 1; n <= 50; ++n) {
    id.uid = n <= 2 ? "doppelt" : "u" + std::to_string(n);
    table.set(n, r, id);
  }
  EXPECT_EQ(table.find("doppelt", ""), 2);
  // Records entered in order are found without an index of their own; one entered before them
  // brings the index, and every record stays found.
  for (std::int32_t n : {60, 55, 51}) {
    id.uid = "u" + std::to_string(n);
    table.set(n, r, id);
  }
  for (std::int32_t n = 3; n <= 60; ++n) {
    const Identity* of = table.ofRecord(n, r);
    EXPECT_EQ(of ? of->uid : "", n <= 51 || n == 55 || n == 60 ? "u" + std::to_string(n) : "") << n;
  }
  id.uid = "eigen";
  table.set(2, r, id);
  EXPECT_EQ(table.find("doppelt", ""), 0);
  EXPECT_EQ(table.find("eigen", ""), 2);
  for (std::int32_t n = 3; n <= 50; ++n) EXPECT_EQ(table.find("u" + std::to_string(n), ""), n);
}

}  // namespace
}  // namespace q4
