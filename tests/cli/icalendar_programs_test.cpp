// The iCalendar export read by other calendar programs and imported back: khal (imported into
// a vdir and listed), calcurse (imported and exported again) and the CalDAV server Radicale
// (stored by PUT and fetched by GET). The appointments must come back as they went out, times,
// texts and the weekly rule. Skipped where a program is not installed. And a rule without an
// RRULE form, which goes out as its dates reckoned with the default calendar's holidays.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "free_port.h"
#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::runProgram;

const char kSource[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
    "BEGIN:VEVENT\r\nUID:zahnarzt@example.org\r\nDTSTAMP:20240301T000000Z\r\nDTSTART:20240315T090000\r\n"
    "DURATION:PT45M\r\nSUMMARY:Zahnarzt\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:sport@example.org\r\nDTSTAMP:20240301T000000Z\r\nDTSTART:20240318T073000\r\n"
    "DURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=4;BYDAY=MO\r\nSUMMARY:Sport\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:muehle@example.org\r\nDTSTAMP:20240301T000000Z\r\nDTSTART;VALUE=DATE:20240320\r\n"
    "SUMMARY:M\xC3\xBChle\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

struct OtherProgram {
  const char* name;
  std::vector<const char*> needs;
  // Reads $D/out.ics and leaves what the program gives back in $D/back.ics; $PORT is free.
  const char* script;
};

const OtherProgram kPrograms[] = {
    {"khal",
     {"khal"},
     "mkdir -p $D/vdir && printf '[calendars]\\n[[q4]]\\npath = %s\\n[locale]\\ntimeformat = %%H:%%M\\n"
     "dateformat = %%d.%%m.%%Y\\nlongdateformat = %%d.%%m.%%Y\\ndatetimeformat = %%d.%%m.%%Y %%H:%%M\\n"
     "longdatetimeformat = %%d.%%m.%%Y %%H:%%M\\nlocal_timezone = Europe/Berlin\\ndefault_timezone = Europe/Berlin\\n"
     "[sqlite]\\npath = %s\\n' $D/vdir $D/khal.db > $D/khal.conf"
     " && khal -c $D/khal.conf import --batch -a q4 $D/out.ics"
     " && khal -c $D/khal.conf list --format '{start-time}-{end-time} {title}' 15.03.2024 30d > $D/list.txt"
     " && cat $D/vdir/*.ics > $D/back.ics"},
    {"calcurse", {"calcurse"}, "calcurse -D $D/cc -q -i $D/out.ics && calcurse -D $D/cc -xical > $D/back.ics"},
    {"Radicale",
     {"radicale", "curl"},
     "radicale -C '' --storage-filesystem-folder=$D/rad --server-hosts=127.0.0.1:$PORT --auth-type=none"
     " --rights-type=owner_only > $D/rad.log 2>&1 & echo $! > $D/rad.pid;"
     " U=http://127.0.0.1:$PORT/q4/kalender/;"
     " for i in $(seq 50); do curl -s -o /dev/null -u q4:x http://127.0.0.1:$PORT/ && break; sleep 0.2; done;"
     " code=$(curl -s -o /dev/null -w '%{http_code}' -u q4:x -X PUT -H 'Content-Type: text/calendar'"
     " --data-binary @$D/out.ics $U) && curl -s -u q4:x $U > $D/back.ics; kill $(cat $D/rad.pid);"
     " test \"$code\" = 201"},
};

class IcalendarProgramsTest : public testing::TempDirectoryTest {
 protected:
  testing::ProgramResult q4(std::vector<std::string> args) {
    return runProgram("q4", args, "", environment());
  }
  testing::ProgramResult shell(const std::string& script) {
    return runProgram("/bin/sh", {"-c", script}, "", environment());
  }
  std::map<std::string, std::string> environment() {
    return {{"TMPDIR", dir.string()}, {"TZ", "Europe/Berlin"}, {"HOME", dir.string()}, {"D", dir.string()},
            {"PORT", std::to_string(port)}, {"XDG_CONFIG_HOME", dir.string()}, {"XDG_DATA_HOME", dir.string()}};
  }
  std::string content(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int port = testing::freePort();
};

TEST_F(IcalendarProgramsTest, ExportReadByOtherProgramsComesBackAlike) {
  std::ofstream(dir / "src.ics", std::ios::binary) << kSource;
  const std::string a = (dir / "a.tq4").string();
  ASSERT_EQ(q4({"import", a, (dir / "src.ics").string()}).out, "3 Termine eingelesen!\n");
  ASSERT_EQ(q4({"export", a, (dir / "out.ics").string()}).exitCode, 0);
  const std::string listing = q4({"termine", a}).out;
  int ran = 0;
  for (const OtherProgram& p : kPrograms) {
    SCOPED_TRACE(p.name);
    bool installed = true;
    for (const char* n : p.needs) installed = installed && shell(std::string("command -v ") + n).exitCode == 0;
    if (!installed) continue;
    ++ran;
    std::filesystem::remove(dir / "back.ics");
    std::filesystem::remove(dir / "again.ics");
    testing::ProgramResult r = shell(p.script);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string b = (dir / (std::string(p.name) + ".tq4")).string();
    r = q4({"import", b, (dir / "back.ics").string()});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "3 Termine eingelesen!\n") << r.out << r.err;
    EXPECT_EQ(q4({"termine", b}).out, listing);
    // The weekly rule came back as a rule: exported again it is the same RRULE.
    ASSERT_EQ(q4({"export", b, (dir / "again.ics").string()}).exitCode, 0);
    EXPECT_NE(content("again.ics").find("RRULE:FREQ=WEEKLY;COUNT=4;BYDAY=MO"), std::string::npos);
    if (std::string(p.name) == "khal") {
      // khal read the times in their zone.
      EXPECT_NE(content("list.txt").find("09:00-09:45 Zahnarzt"), std::string::npos) << content("list.txt");
      EXPECT_NE(content("list.txt").find("07:30-08:30 Sport"), std::string::npos);
    }
  }
  if (ran == 0) GTEST_SKIP() << "weder khal noch calcurse noch Radicale installiert";
}

TEST_F(IcalendarProgramsTest, RuleWithoutRruleGoesOutAsItsWorkingDays) {
  // Every working day, twice more, from Maundy Thursday 2024: Good Friday and Easter Monday
  // are holidays of the default calendar.
  std::ofstream(dir / "w.ics", std::ios::binary)
      << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:w@example.org\r\n"
         "DTSTAMP:20240301T000000Z\r\nDTSTART:20240328T090000\r\nDURATION:PT30M\r\nSUMMARY:Arbeitstage\r\n"
         "X-Q4-RULE:4702000000020100000000000000000000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  const std::string a = (dir / "a.tq4").string();
  ASSERT_EQ(q4({"import", a, (dir / "w.ics").string()}).exitCode, 0);
  testing::ProgramResult r = runProgram("q4", {"export", a, (dir / "out.ics").string()}, "",
                                        {{"TZ", "Europe/Berlin"}, {"Q4_TODAY", "1.3.2024"}});
  EXPECT_EQ(r.out, "1 Termine exportiert!\n1 Regeln ohne RRULE-Form als einzelne Daten (RDATE) bis 1.3.2026\n");
  const std::string ics = content("out.ics");
  const std::string event = ics.substr(ics.find("BEGIN:VEVENT"));
  EXPECT_NE(event.find("RDATE;TZID=Europe/Berlin:20240402T090000\r\nRDATE;TZID=Europe/Berlin:20240403T090000\r\nX-Q4-RULE"),
            std::string::npos)
      << event;
}

}  // namespace
}  // namespace q4
