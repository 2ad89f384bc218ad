// The iCalendar import reads its file line by line in blocks and takes it component by
// component: what an event depends on may stand anywhere in its calendar, each calendar keeps
// its own zones, a file's code page is judged on all of it, and lines run on across blocks.
#include <gtest/gtest.h>

#include <cstdio>

#include "appointments/icalendar_lines.h"
#include "import_export_fixture.h"
#include "local_zone.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::ExchangeTest;
using testing::kMarch15;
using testing::LocalZone;

// A zone of a fixed offset that only the file defines.
std::string ownZone(const std::string& offset) {
  return "BEGIN:VTIMEZONE\r\nTZID:Eigene Zone\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:" + offset + "\r\nTZOFFSETTO:" +
         offset + "\r\nDTSTART:19700101T000000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

TEST_F(ExchangeTest, IcalendarZonesAndChangedInstancesMayFollowTheEventsOfTheirCalendar) {
  LocalZone zone("UTC0");
  fs.putFile("/d/spaet.ics",
             // The changed instance and the zone come after what needs them.
             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
             "BEGIN:VEVENT\r\nUID:verschoben\r\nDTSTART;TZID=Eigene Zone:20240316T150000\r\n"
             "RECURRENCE-ID;TZID=Eigene Zone:20240316T100000\r\nSUMMARY:Verschoben\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:verschoben\r\nDTSTART;TZID=Eigene Zone:20240315T100000\r\n"
             "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Serie\r\nEND:VEVENT\r\n" +
                 ownZone("+0300") +
                 "END:VCALENDAR\r\n"
                 // A second calendar names its own zone alike with another offset.
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" +
                 ownZone("+0100") +
                 "BEGIN:VEVENT\r\nUID:zweiter\r\nDTSTART;TZID=Eigene Zone:20240320T100000\r\n"
                 "SUMMARY:Zweiter Kalender\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  ImportResult r = importFromFile(*window, "/d/spaet.ics"_path);
  ASSERT_TRUE(r.ran);
  EXPECT_TRUE(r.stats.unknownZones.empty());
  auto got = records();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].text, "Serie");
  EXPECT_EQ(got[0].key, (AppointmentKey{kMarch15, 7, 0, 6}));
  EXPECT_EQ(got[1].text, "Verschoben");
  EXPECT_EQ(got[1].key, (AppointmentKey{kMarch15 + 1, 12, 0, 6}));
  EXPECT_EQ(got[2].text, "Serie");
  EXPECT_EQ(got[2].key, (AppointmentKey{kMarch15 + 2, 7, 0, 6}));
  EXPECT_EQ(got[3].text, "Zweiter Kalender");
  EXPECT_EQ(got[3].key, (AppointmentKey{kMarch15 + 5, 9, 0, 6}));

  // A file that ends inside an event still gives it.
  fs.putFile("/d/abgerissen.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240401T100000\r\nSUMMARY:Abgeris");
  ASSERT_TRUE(importFromFile(*window, "/d/abgerissen.ics"_path).ran);
  got = records();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[4].text, "Abgeris");
}

// Events enough to fill more than a block, each summary folded; the head is padded so that
// the first block ends at the place the case names.
struct Boundary {
  const char* name;
  std::string endOfFirstBlock;  // what the first block ends in
};

TEST_F(ExchangeTest, IcalendarLinesRunOnAcrossTheBlocksOfTheFile) {
  LocalZone zone("UTC0");
  const Boundary cases[] = {{"between CR and LF", "einem\r"}, {"before a continuation", "einem\r\n"}};
  int run = 0;
  for (const Boundary& c : cases) {
    std::string events;
    const int count = static_cast<int>(IcalendarLines::kBlockSize / 90);
    for (int i = 0; i < count; ++i) {
      char event[200];
      std::snprintf(event, sizeof event,
                    "BEGIN:VEVENT\r\nDTSTART:%04d%02d%02dT%02d0000\r\nSUMMARY:Termin %05d mit einem\r\n"
                    "  langen Text\r\nEND:VEVENT\r\n",
                    2024 + i / 3360, 1 + i / 280 % 12, 1 + i / 10 % 28, 8 + i % 10, i);
      events += event;
    }
    // The last event is in Windows-1252: the whole file is read so, its first block as well.
    events += "BEGIN:VEVENT\r\nDTSTART:20300101T080000\r\nSUMMARY:Gr\xFC\xDF" "e\r\nEND:VEVENT\r\n";
    std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:20231231T080000\r\n"
                       "SUMMARY:Sch\xC3\xB6n\r\nEND:VEVENT\r\nX-FUELLUNG:";
    std::size_t at = events.find(c.endOfFirstBlock, IcalendarLines::kBlockSize - 300) + c.endOfFirstBlock.size();
    ASSERT_LT(head.size() + 2 + at, IcalendarLines::kBlockSize) << c.name;
    head += std::string(IcalendarLines::kBlockSize - at - head.size() - 2, 'x') + "\r\n";
    const std::string content = head + events + "END:VCALENDAR\r\n";
    ASSERT_EQ(content.compare(IcalendarLines::kBlockSize - c.endOfFirstBlock.size(), c.endOfFirstBlock.size(),
                              c.endOfFirstBlock), 0) << c.name;
    const std::string name = "/d/gross" + std::to_string(run) + ".ics";
    fs.putFile(name, content);
    Other other = otherFile("/d/ziel" + std::to_string(run++) + ".tq4");
    ImportResult r = importFromFile(*other.window, FilePath::fromNative(name));
    ASSERT_TRUE(r.ran) << c.name;
    EXPECT_TRUE(r.stats.notUtf8) << c.name;
    EXPECT_EQ(r.stats.read, count + 2) << c.name;
    auto got = recordsOf(*other.file);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(count + 2)) << c.name;
    EXPECT_NE(got.front().text, "Sch\xF6n") << c.name;  // two characters of Windows-1252, not UTF-8
    EXPECT_EQ(got.back().text, "Gr\xFC\xDF" "e") << c.name;
    int folded = 0;
    for (const auto& g : got)
      if (g.text.size() == 34 && g.text.compare(0, 7, "Termin ") == 0 && g.text.compare(12, 22, " mit einem langen Text") == 0)
        ++folded;
    EXPECT_EQ(folded, count) << c.name;
    releaseAppointmentFile(other.file);
  }
}

}  // namespace
}  // namespace q4
