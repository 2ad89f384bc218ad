// The pieces of the sync without a server: which calendar objects count as the same content,
// the reading of multistatus answers, the addresses a password may go to, and the state file.
#include <gtest/gtest.h>

#include "../appointments/store_fixture.h"
#include "sync/calendar_object.h"
#include "sync/dav_client.h"
#include "sync/dav_xml.h"
#include "sync/sync_state.h"
#include "sync/sync_texts.h"

namespace q4 {
namespace {

using namespace path_literals;

std::string object(const std::string& eventLines) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\n" + eventLines +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

const std::string kBase = object(
    "UID:u1@example.org\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;TZID=Europe/Berlin:20261224T180000\r\n"
    "DURATION:PT1H\r\nSUMMARY:Bescherung\r\nX-Q4-PRIORITY:3\r\n");

TEST(CalendarObjectTest, SameContentDespiteStampsOrderAndOtherProgramsExtensions) {
  EXPECT_EQ(calendarObjectUid(kBase), "u1@example.org");
  const std::uint64_t base = calendarObjectHash(kBase);
  ASSERT_NE(base, 0u);
  struct Case {
    const char* what;
    std::string text;
    bool same;
  };
  const Case cases[] = {
      {"other stamps", object("UID:u1@example.org\r\nDTSTAMP:20270101T000000Z\r\nLAST-MODIFIED:20270101T000000Z\r\n"
                              "SEQUENCE:4\r\nDTSTART;TZID=Europe/Berlin:20261224T180000\r\nDURATION:PT1H\r\n"
                              "SUMMARY:Bescherung\r\nX-Q4-PRIORITY:3\r\n"),
       true},
      {"other order, other's X-", object("SUMMARY:Bescherung\r\nX-Q4-PRIORITY:3\r\nDURATION:PT1H\r\nX-OTHER:1\r\n"
                                          "DTSTART;TZID=Europe/Berlin:20261224T180000\r\nUID:u1@example.org\r\n"),
       true},
      {"text", object("UID:u1@example.org\r\nDTSTART;TZID=Europe/Berlin:20261224T180000\r\nDURATION:PT1H\r\n"
                      "SUMMARY:Bescherung!\r\nX-Q4-PRIORITY:3\r\n"),
       false},
      {"zone", object("UID:u1@example.org\r\nDTSTART;TZID=Europe/London:20261224T180000\r\nDURATION:PT1H\r\n"
                      "SUMMARY:Bescherung\r\nX-Q4-PRIORITY:3\r\n"),
       false},
      {"own field", object("UID:u1@example.org\r\nDTSTART;TZID=Europe/Berlin:20261224T180000\r\nDURATION:PT1H\r\n"
                           "SUMMARY:Bescherung\r\nX-Q4-PRIORITY:4\r\n"),
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(calendarObjectHash(c.text) == base, c.same) << c.what;
  // Only the UID differs: the same without UIDs, different with them.
  const std::string renamed = object(
      "UID:u2@example.org\r\nDTSTART;TZID=Europe/Berlin:20261224T180000\r\nDURATION:PT1H\r\nSUMMARY:Bescherung\r\n"
      "X-Q4-PRIORITY:3\r\n");
  EXPECT_NE(calendarObjectHash(renamed), base);
  EXPECT_EQ(calendarObjectHash(renamed, false), calendarObjectHash(kBase, false));
  EXPECT_EQ(calendarObjectHash("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"), 0u);
}

TEST(DavXmlTest, SyncCollectionAnswerNamesChangedAndRemovedMembersAndTheToken) {
  const std::string answer =
      "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
      "<response><href>/q4/kal/a%40b.ics</href><propstat><prop><getetag>\"e1\"</getetag>"
      "<C:calendar-data>BEGIN:VCALENDAR&#13;\nEND:VCALENDAR</C:calendar-data></prop>"
      "<status>HTTP/1.1 200 OK</status></propstat></response>"
      "<response><href>/q4/kal/weg.ics</href><status>HTTP/1.1 404 Not Found</status></response>"
      "<sync-token>http://radicale.org/ns/sync/42</sync-token></multistatus>";
  std::optional<Multistatus> m = parseMultistatus(answer);
  ASSERT_TRUE(m);
  ASSERT_EQ(m->members.size(), 2u);
  EXPECT_EQ(m->members[0].etag, "\"e1\"");
  EXPECT_EQ(m->members[0].calendarData, "BEGIN:VCALENDAR\r\nEND:VCALENDAR");
  EXPECT_EQ(m->members[1].status, 404);
  EXPECT_EQ(m->syncToken, "http://radicale.org/ns/sync/42");
  // Hrefs compare with their escapes decoded, whether a path or a whole address.
  EXPECT_EQ(hrefKey(m->members[0].href), hrefKey("http://127.0.0.1:5232/q4/kal/a@b.ics"));
  EXPECT_FALSE(parseMultistatus("<html><body>Anmeldung</body></html>"));
  EXPECT_FALSE(parseMultistatus("kein XML"));
  // A token with XML's own characters goes out escaped.
  EXPECT_NE(syncCollectionBody("a<&>b").find("a&lt;&amp;&gt;b"), std::string::npos);
}

TEST(DavUrlTest, OnlyHttpAndHttpsAndPasswordsOverPlainHttpOnlyToThisComputer) {
  struct Case {
    const char* url;
    bool password;
    const char* problem;
  };
  const Case cases[] = {
      {"https://dav.example.org/cal/", true, ""},
      {"http://127.0.0.1:5232/q4/kal/", true, ""},
      {"http://localhost/kal/", true, ""},
      {"http://dav.example.org/cal/", false, ""},
      {"http://dav.example.org/cal/", true, kTextSyncPlainHttp},
      {"ftp://dav.example.org/cal/", false, kTextSyncScheme},
      {"file:///etc/passwd", false, kTextSyncScheme},
      {"https://q4:geheim@dav.example.org/", false, kTextSyncCredentialsInUrl},
      {"kein url", false, kTextSyncBadUrl},
  };
  for (const Case& c : cases) EXPECT_EQ(davUrlProblem(c.url, c.password), c.problem) << c.url;
  EXPECT_TRUE(isPlainHttpToOtherHost("http://dav.example.org/"));
  EXPECT_FALSE(isPlainHttpToOtherHost("http://127.0.0.1:8080/"));
  EXPECT_FALSE(isPlainHttpToOtherHost("https://dav.example.org/"));
  EXPECT_EQ(serverOf("HTTPS://Dav.Example.org:8443/a/b"), "https://dav.example.org:8443");
}

TEST(SyncStateTest, RoundTripKeepsEveryFieldAndAnOlderOrForeignFileReads) {
  testing::FakeFileSystem fs;
  testing::PolicyUi ui;
  FileContext ctx{fs, ui};
  ASSERT_EQ(fs.makeDirectory("/d"), 0);
  SyncState s;
  s.url = "https://dav.example.org/kal/";
  s.token = "http://radicale.org/ns/sync/7";
  s.noSyncCollection = true;
  s.entries["u1"] = {"/kal/u1.ics", "\"e1\"", 0x0123456789abcdefull, false, ""};
  s.entries["u2"] = {"/kal/u2.ics", "", 42, true, "copy-uid"};
  ASSERT_TRUE(s.save(ctx, "/d/A.TQ4"_path));
  EXPECT_EQ(SyncState::fileName("/d/A.TQ4"_path).native(), "/d/A.SYN");
  SyncState back;
  ASSERT_TRUE(back.load(ctx, "/d/A.TQ4"_path));
  EXPECT_EQ(back.url, s.url);
  EXPECT_EQ(back.token, s.token);
  EXPECT_TRUE(back.noSyncCollection);
  ASSERT_EQ(back.entries.size(), 2u);
  EXPECT_EQ(back.entries["u1"].hash, 0x0123456789abcdefull);
  EXPECT_EQ(back.entries["u1"].etag, "\"e1\"");
  EXPECT_TRUE(back.entries["u2"].downloading);
  EXPECT_EQ(back.entries["u2"].copyUid, "copy-uid");
  // A file of the first version, before the line of the server's listing: nothing known of it.
  fs.putFile("/d/C.SYN", "Q4-SYNC 1\r\nhttps://dav.example.org/kal/\r\ntok-3\r\n"
                         "u1\t/kal/u1.ics\t\"e1\"\t000000000000002a\t0\t\r\n");
  ASSERT_TRUE(back.load(ctx, "/d/C.TQ4"_path));
  EXPECT_EQ(back.url, "https://dav.example.org/kal/");
  EXPECT_EQ(back.token, "tok-3");
  EXPECT_FALSE(back.noSyncCollection);
  ASSERT_EQ(back.entries.size(), 1u);
  EXPECT_EQ(back.entries["u1"].hash, 42u);
  // No state file, or one that is not ours: nothing is known, the next run pairs anew.
  ASSERT_TRUE(back.load(ctx, "/d/B.TQ4"_path));
  EXPECT_TRUE(back.entries.empty());
}

}  // namespace
}  // namespace q4
