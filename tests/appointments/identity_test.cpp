// Stable identities: the UID each appointment keeps in the side file, through export, import
// (a re-import updates instead of doubling), packing, saving under another name and the export
// as an appointment file.
#include <gtest/gtest.h>

#include <map>

#include "appointments/identities.h"
#include "appointments/packing.h"
#include "import_export_fixture.h"
#include "local_zone.h"

namespace q4 {
namespace {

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
  ImportResult r = importFromFile(*window, "/d/a.ics");
  EXPECT_EQ(r.stats.read, 3);  // one event, the series as its two occurrences
  EXPECT_EQ(r.stats.updated, 0);
  // The same events again, the first one moved and renamed by its producer.
  std::string moved = events("Dann", 1);
  moved.replace(moved.find("20240315T090000"), 15, "20240316T100000");
  fs.putFile("/d/a.ics", moved);
  r = importFromFile(*window, "/d/a.ics");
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
  ASSERT_TRUE(table.load(rig->store.files(), target->dataName.heldName()));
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
  ASSERT_TRUE(exportToFile(*window, "/d/a.ics", ExportFormat::icalendar).ran);
  auto first = uidsOf(*fs.fileContent("/d/a.ics"));
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first["eins"], first["zwei"]);
  EXPECT_EQ(first["eins"].size(), 36u);  // random, in the form of a UUID
  // Kept: a second export names every appointment as the first did.
  exportToFile(*window, "/d/b.ics", ExportFormat::icalendar);
  EXPECT_EQ(uidsOf(*fs.fileContent("/d/b.ics")), first);

  // Packing renumbers the records; the identities follow them.
  ListEntry gone;
  gone.recordNumber = 1;
  gone.state = kEntryDeleted;
  ASSERT_TRUE(saveEntry(gone, *target));
  ASSERT_TRUE(packAppointmentFile(*target));
  exportToFile(*window, "/d/c.ics", ExportFormat::icalendar);
  auto packed = uidsOf(*fs.fileContent("/d/c.ics"));
  EXPECT_EQ(packed, (std::map<std::string, std::string>{{"zwei", first["zwei"]}, {"drei", first["drei"]}}));

  // The export as an appointment file copies them, an import carries them into another file,
  // and that file's export names the appointments alike.
  ASSERT_TRUE(exportToFile(*window, "/d/kopie.tq4", ExportFormat::appointmentFile).ran);
  ASSERT_TRUE(fs.exists("/D/KOPIE.UID"));
  EXPECT_EQ(fs.fileContent("/D/KOPIE.UID"), fs.fileContent("/D/ZIEL.UID"));
  auto other = otherFile("/d/andere.tq4");
  ImportResult r = importFromFile(*other.window, "/d/kopie.tq4");
  EXPECT_EQ(r.stats.read, 2);
  ASSERT_TRUE(exportToFile(*other.window, "/d/d.ics", ExportFormat::icalendar).ran);
  EXPECT_EQ(uidsOf(*fs.fileContent("/d/d.ics")), packed);
  // Importing the same file again updates what it brought.
  r = importFromFile(*other.window, "/d/kopie.tq4");
  EXPECT_EQ(r.stats.updated, 2);
  EXPECT_EQ(recordsOf(*other.file).size(), 2u);
  releaseAppointmentFile(other.file);

  // Saved under another name, the side file goes along.
  ui.answerFile("/d/neu.tq4");
  ASSERT_TRUE(saveAppointmentFileAs(*target));
  EXPECT_FALSE(fs.exists("/D/ZIEL.UID"));
  exportToFile(*window, "/d/e.ics", ExportFormat::icalendar);
  EXPECT_EQ(uidsOf(*fs.fileContent("/d/e.ics")), packed);
}

}  // namespace
}  // namespace q4
