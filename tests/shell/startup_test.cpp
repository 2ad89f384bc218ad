/*
 * Runs the start-up sequence against services that only record their calls, so the tests compare a
 * log of steps and their order. The sequence either restores the saved desktop or creates a fresh
 * frame, then works through a configuration or a single file named on the command line. It ends by
 * showing the frame or by posting a quit. Files live in a fake file system, messages are answered
 * by a scripted UI, and the run settings are shared between the code under test and the callbacks.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "fake_file_system.h"
#include "platform/clock.h"
#include "path_lists.h"
#include "scripted_ui.h"

using namespace q4::path_literals;
#include "shell/configuration.h"

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;

// The start-up against services that write what they are asked into a log.
class StartupSequence : public ::testing::Test {
 protected:
  // The files are empty because only their names matter here: the loading callbacks never read
  // them. V_KAL and FEST lie in the program folder, the others in the current directory, so the
  // logged path shows which place a bare name was found in.
  void SetUp() override {
    fs.putFile("/opt/q4/V_KAL.VR3", "");
    fs.putFile("/opt/q4/FEST.VR3", "");
    fs.putFile("/home/anna/PRIVAT.TQ4", "");
    fs.putFile("/home/anna/BUERO.TQ4", "");
    fs.putFile("/home/anna/ALLES.TQ4", "");
    fs.putFile("/home/anna/JULIA.VR3", "");
    fs.putFile("/home/anna/KAPUTT.VR3", "");
    ASSERT_EQ(fs.setCurrentDirectory("/home/anna"), 0);

    s.restoreDesktop = [this] {
      log.push_back("restore desktop");
      // Only a successful restore brings a printer settings name. Its later "printer" entry shows
      // that the name is read after the restore and not before.
      if (restoreAnswer == DesktopRestore::restored || restoreAnswer == DesktopRestore::restoredMaximized)
        settings.printerSettingsName = "/HOME/ANNA/DESK.PDF"_path;
      return restoreAnswer;
    };
    s.createFreshFrame = [this] { log.push_back("fresh frame"); };
    s.loadDefaultCalendar = [this] { log.push_back("default calendar"); };
    s.setSaveDesktop = [this](bool on) { saveDesktop = on; };
    s.loadCalendar = [this](const FilePath& name) -> CalendarDefinition* {
      log.push_back("calendar " + name.native());
      // The attempt is logged before the null return, so a failed load still appears in the log,
      // but without a window after it.
      if (name.native().find("KAPUTT") != std::string::npos) return nullptr;
      // The fixture owns the definitions and hands out plain pointers, which therefore stay valid
      // until the test ends.
      calendars.push_back(newDefinition(name, 'G', clock));
      return calendars.back().get();
    };
    s.openCalendarWindow = [this](CalendarDefinition& d) { log.push_back("calendar window " + d.fileName().native()); };
    s.loadWhole = [this](const FilePath& name) { log.push_back("whole " + name.native()); };
    s.showToday = [this](const FilePath& name, std::int16_t days) {
      // Both flags are logged as they stand during the call, since the start-up may reset them
      // before a test can look.
      log.push_back("today " + name.native() + " " + std::to_string(days) + (settings.autoTransfer ? " transfer" : "") +
                    (settings.askPast ? " past" : ""));
      // The answer tells whether the file has appointments today; names must match the completed
      // path exactly.
      return withToday.count(name.native()) > 0;
    };
    s.loadPrinterSettings = [this](const FilePath& name) { log.push_back("printer " + name.native()); };
    s.postQuit = [this] { log.push_back("quit"); };
    s.showFrame = [this](bool maximized) { log.push_back(maximized ? "show maximized" : "show"); };
  }

  void writeConfig(const std::string& text) { fs.putFile("/home/anna/START.CFG", text); }
  // Parameters go through the same list conversion for every test; an empty list is a start
  // without arguments.
  StartupEnd start(const std::vector<std::string>& parameters) { return runStartup(s, testing::pathsOf(parameters)); }

  FakeFileSystem fs;
  ScriptedUi ui;
  MemoryProfile profile;
  RunSettings settings;
  FixedClock clock{2451545};
  // The services are tied to the members above, so those must be declared first. The last path is
  // the desktop file.
  StartupServices s{FileContext{fs, ui}, SearchPlaces{"/opt/q4/"_path, ""}, profile, settings,
                    "/home/u/.q4/Q4.DSK"_path};
  std::vector<std::string> log;
  DesktopRestore restoreAnswer = DesktopRestore::restored;
  std::set<std::string> withToday;  // the files that have appointments today
  std::vector<std::unique_ptr<CalendarDefinition>> calendars;
  bool saveDesktop = false;
};

using Log = std::vector<std::string>;

TEST(SingleInstanceClaim, ASecondInstanceSeesMessage60AndNothingElse) {
  // Stands in for the real claim and simply answers whether the place is free.
  struct Fixed : SingleInstance {
    bool free;
    explicit Fixed(bool f) : free(f) {}
    bool claim() override { return free; }
  };
  ScriptedUi ui;
  Fixed first(true);
  EXPECT_TRUE(claimSingleInstance(first, ui));
  EXPECT_TRUE(ui.shown().empty());

  Fixed second(false);
  // The message needs a scripted answer; the first claim got none because it must not show one.
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(claimSingleInstance(second, ui));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, "Diese Anwendung darf nur einmal gestartet werden!");
  EXPECT_EQ(ui.shown()[0].caption, "Q4");
  EXPECT_EQ(ui.shown()[0].icon, MessageIcon::stop);
  EXPECT_EQ(ui.shown()[0].buttons, MessageButtons::ok);
}

// A restore needs a profile entry that is not zero, an existing desktop file and no parameters.
// Saving on exit is decided separately from the same entry: a missing entry prevents the restore
// but leaves saving on, while "2" allows the restore and leaves saving off.
TEST_F(StartupSequence, TheDesktopIsRestoredOnlyWhenAllThreeConditionsHold) {
  struct Case {
    const char* profileEntry;  // nullptr: missing
    bool desktopFile;
    std::vector<std::string> parameters;
    DesktopRestore answer;
    Log expected;
    bool saveDesktop;
  };
  const Log fresh = {"fresh frame", "default calendar", "show"};
  const Case cases[] = {
      {nullptr, true, {}, DesktopRestore::restored, fresh, true},
      {"0", true, {}, DesktopRestore::restored, fresh, false},
      {"1", false, {}, DesktopRestore::restored, fresh, true},
      {"1", true, {}, DesktopRestore::restored, {"restore desktop", "printer /HOME/ANNA/DESK.PDF", "show"}, true},
      // The same entry read with the other default: a restore, but no pre-set to save again.
      {"2", true, {}, DesktopRestore::restoredMaximized,
       {"restore desktop", "printer /HOME/ANNA/DESK.PDF", "show maximized"}, false},
      // A desktop that could not be read gives a fresh frame; one that names a missing calendar
      // gives a fresh frame without any.
      {"1", true, {}, DesktopRestore::none, {"restore desktop", "fresh frame", "default calendar", "show"}, true},
      {"1", true, {}, DesktopRestore::refused, {"restore desktop", "fresh frame", "show"}, true},
      // A configuration brings its own calendars and no desktop.
      {"1", true, {"START"}, DesktopRestore::restored,
       {"fresh frame", "calendar /opt/q4/FEST.VR3", "whole /home/anna/ALLES.TQ4", "show"}, true},
  };
  // Used only by the case that passes START; the other cases show that the file is ignored unless
  // it is named.
  writeConfig("LadeKalender=FEST\r\nTermineGlobal=ALLES\r\n");
  for (const Case& c : cases) {
    log.clear();
    // The services work on these same objects, so assigning fresh values resets them in place.
    // Without it the printer name set by one restoring case would carry over into the next.
    settings = RunSettings{};
    profile = MemoryProfile{};
    if (c.profileEntry) profile.writeString("q4", "SAVEDESKTOP", c.profileEntry);
    // Removed first, so that the file exists only in the cases that ask for it.
    fs.remove("/home/u/.q4/Q4.DSK");
    if (c.desktopFile) fs.putFile("/home/u/.q4/Q4.DSK", "x");
    restoreAnswer = c.answer;
    EXPECT_EQ(start(c.parameters), StartupEnd::running);
    EXPECT_EQ(log, c.expected) << (c.profileEntry ? c.profileEntry : "missing") << " " << c.desktopFile;
    EXPECT_EQ(saveDesktop, c.saveDesktop);
  }
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(StartupSequence, AConfigurationLoadsCalendarsBeforeAnyAppointmentWindow) {
  // The keys are deliberately not in processing order. Calendars to load come first, then those to
  // show, then whole files, then today's files, and the printer last, wherever they stand in the
  // text.
  writeConfig(
      "[Termine]\r\n"
      "TermineHeute=PRIVAT+\r\n"
      "TermineHeute=BUERO\r\n"
      "Voranzeige=3\r\n"
      "AutomatischUebertragen=1\r\n"
      "TermineGlobal=ALLES\r\n"
      "ZeigeKalender=JULIA\r\n"
      "ZeigeKalender=KAPUTT\r\n"
      "LadeKalender=FEST\r\n"
      "Druckerdefinition=jahr.pdf\r\n"
      "DesktopAutoStore=1\r\n");
  // A value different from the file's 3, to show that the configuration replaces it.
  settings.advanceDays = 9;
  // The lower-case name without an extension still finds START.CFG.
  EXPECT_EQ(start({"start"}), StartupEnd::running);
  const Log expected = {
      "fresh frame",
      "calendar /opt/q4/FEST.VR3",
      "calendar /home/anna/JULIA.VR3",
      "calendar window /home/anna/JULIA.VR3",
      "calendar /home/anna/KAPUTT.VR3",  // reported by the loader; no window, and on
      "whole /home/anna/ALLES.TQ4",
      // The "+" is gone before the file is looked at; FrageZurueckliegende is missing, so no
      // question about past appointments.
      "today /home/anna/PRIVAT.TQ4 3 transfer",
      "today /home/anna/BUERO.TQ4 3 transfer",
      "printer jahr.pdf",
      "show",
  };
  EXPECT_EQ(log, expected);
  // The advance days outlast the start-up, unlike the transfer flag checked next.
  EXPECT_EQ(settings.advanceDays, 3);
  EXPECT_FALSE(settings.autoTransfer);  // only while the start-up file is processed
  EXPECT_FALSE(settings.askPast);
  EXPECT_TRUE(settings.desktopAutoStore);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(StartupSequence, AppointmentWindowsWithoutAnyCalendarGetTheDefaultOne) {
  struct Case {
    const char* text;
    Log expected;
  };
  // The default calendar is loaded only when appointments are to be shown and no calendar was
  // loaded successfully. KAPUTT fails and so does not count, while FEST does, although it gets no
  // window.
  const Case cases[] = {
      {"TermineHeute=PRIVAT\r\n", {"default calendar", "today /home/anna/PRIVAT.TQ4 0"}},
      {"ZeigeKalender=KAPUTT\r\nTermineGlobal=ALLES\r\n",
       {"calendar /home/anna/KAPUTT.VR3", "default calendar", "whole /home/anna/ALLES.TQ4"}},
      {"LadeKalender=FEST\r\nTermineGlobal=ALLES\r\n", {"calendar /opt/q4/FEST.VR3", "whole /home/anna/ALLES.TQ4"}},
      // Nothing to show: nothing to load either.
      {"Voranzeige=3\r\n", {}},
      // Loaded and shown: loaded once, and its window opens.
      {"LadeKalender=JULIA\r\nZeigeKalender=JULIA\r\n",
       {"calendar /home/anna/JULIA.VR3", "calendar window /home/anna/JULIA.VR3"}},
  };
  for (const Case& c : cases) {
    writeConfig(c.text);
    log.clear();
    // Called directly and not through the whole start-up, so the log has no entries for creating
    // or showing the frame.
    applyConfiguration(s, "/HOME/ANNA/START.CFG"_path);
    EXPECT_EQ(log, c.expected) << c.text;
  }
}

// The program keeps running only if something became visible: a calendar window, a whole file, a
// file with appointments today, or a today file marked with "+". The mark counts even when the
// file has nothing for today.
TEST_F(StartupSequence, AConfigurationThatShowsNothingEndsAtOnceWithoutAMessage) {
  struct Case {
    const char* text;
    std::set<std::string> withToday;
    StartupEnd end;
  };
  // With PRIVAT and BUERO both listed, one of them having appointments is enough: the second case
  // quits and the third runs.
  const Case cases[] = {
      {"[nur Kommentare]\r\n\r\n   [noch einer\r\n", {}, StartupEnd::quitPosted},
      {"TermineHeute=PRIVAT\r\nTermineHeute=BUERO\r\n", {}, StartupEnd::quitPosted},
      {"TermineHeute=PRIVAT\r\nTermineHeute=BUERO\r\n", {"/home/anna/BUERO.TQ4"}, StartupEnd::running},
      {"TermineHeute=PRIVAT.TQ4+\r\n", {}, StartupEnd::running},
      {"TermineHeute=/home/anna/PRIVAT.TQ4+\r\n", {}, StartupEnd::running},
      // A "+" on a file that is found nowhere goes with the dropped entry.
      {"TermineHeute=FEHLT+\r\n", {}, StartupEnd::quitPosted},
      {"TermineGlobal=ALLES\r\n", {}, StartupEnd::running},
      // A calendar window is something shown; printer settings or a calendar that fails are not.
      {"ZeigeKalender=JULIA\r\n", {}, StartupEnd::running},
      {"ZeigeKalender=KAPUTT\r\nDruckerdefinition=X.PDF\r\n", {}, StartupEnd::quitPosted},
      {"LadeKalender=JULIA\r\n", {}, StartupEnd::quitPosted},
  };
  for (const Case& c : cases) {
    log.clear();
    writeConfig(c.text);
    withToday = c.withToday;
    EXPECT_EQ(start({"START.CFG"}), c.end) << c.text;
    // The last step mirrors the result: the frame is shown when the program runs on, and the quit
    // is posted otherwise.
    EXPECT_EQ(log.back(), c.end == StartupEnd::running ? "show" : "quit") << c.text;
    // The mark must be cut off before a name reaches any service, or the file would not be found.
    for (const std::string& entry : log) EXPECT_EQ(entry.find('+'), std::string::npos) << entry;
  }
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(StartupSequence, AnUnreadableConfigurationEndsTheProgramAfterItsReport) {
  // The blanks around the equals sign make this record unreadable; the same key without blanks is
  // accepted in the other tests.
  writeConfig("TermineHeute=PRIVAT\r\nVoranzeige = 5\r\n");
  settings.advanceDays = 7;
  ui.answer(MessageAnswer::ok);
  EXPECT_EQ(start({"START"}), StartupEnd::quitPosted);
  // PRIVAT stands before the bad entry and is still not opened, so nothing is carried out until
  // the whole file has been read.
  EXPECT_EQ(log, (Log{"fresh frame", "quit"}));
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{kInvalidConfiguration183}));
  // Neither the 7 set before nor the 5 from the file survives.
  EXPECT_EQ(settings.advanceDays, 0);
  EXPECT_TRUE(settings.askPast);  // the record is unusable: nothing else is taken from it

  // Found nowhere: the file is opened under its completed name, the failure offered for
  // retry; a retry that still finds nothing, then giving up, ends the program.
  log.clear();
  // Drops the earlier report, so the two messages counted below belong to the second start alone.
  ui.clear();
  // Yes asks for another try and cancel gives up, which makes two failures and two messages.
  ui.answer(MessageAnswer::yes).answer(MessageAnswer::cancel);
  EXPECT_EQ(start({"fehlt"}), StartupEnd::quitPosted);
  EXPECT_EQ(log, (Log{"fresh frame", "quit"}));
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[1].text, "fehlt.cfg");
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(StartupSequence, ASingleFileIsOpenedOrReportedAndTheProgramRunsOn) {
  // 7 + 300 + 9 = 316 characters; the log must show all of them.
  const std::string kLong = "/daten/" + std::string(300, 'x') + "/Lang.TQ4";
  fs.putFile("/opt/q4/BEISPIEL.TQ4", "");
  struct Case {
    std::string parameter;
    Log opened;       // between the default calendar and showing the frame
    std::string message;
  };
  // Bare names are looked up in the current directory and in the program folder. The extension
  // picks the action: TQ4 opens appointments, VR3 loads a calendar and shows its window, and
  // others are refused. A calendar that fails to load adds no message here.
  const Case cases[] = {
      {"PRIVAT.TQ4", {"whole /home/anna/PRIVAT.TQ4"}, ""},
      {"BEISPIEL.TQ4", {"whole /opt/q4/BEISPIEL.TQ4"}, ""},
      // With a directory the name is taken as written; the loading offers to create it.
      {"/daten/Neu/NEU.TQ4", {"whole /daten/Neu/NEU.TQ4"}, ""},
      {kLong, {"whole " + kLong}, ""},  // far beyond the old 79 characters, whole
      {"../anna/BUERO.TQ4", {"whole /home/anna/BUERO.TQ4"}, ""},
      {"Fehlt.TQ4", {}, "Datei Fehlt.TQ4 nicht gefunden!"},
      {"JULIA.VR3", {"calendar /home/anna/JULIA.VR3", "calendar window /home/anna/JULIA.VR3"}, ""},
      {"KAPUTT.VR3", {"calendar /home/anna/KAPUTT.VR3"}, ""},
      {"privat.tq4", {"whole /home/anna/PRIVAT.TQ4"}, ""},  // the file found for the name
      {"BRIEF.TXT", {}, "Ung\xFCltiger Kommandozeilenparamter!"},
  };
  for (const Case& c : cases) {
    log.clear();
    ui.clear();
    if (!c.message.empty()) ui.answer(MessageAnswer::ok);
    EXPECT_EQ(start({c.parameter}), StartupEnd::running) << c.parameter;
    // The default calendar is loaded in each case, even when the parameter is itself a calendar or
    // is refused, and the frame is shown at the end.
    Log expected = {"fresh frame", "default calendar"};
    expected.insert(expected.end(), c.opened.begin(), c.opened.end());
    expected.push_back("show");
    EXPECT_EQ(log, expected) << c.parameter;
    if (c.message.empty()) {
      EXPECT_TRUE(ui.shown().empty()) << c.parameter;
    } else {
      ASSERT_EQ(ui.shown().size(), 1u) << c.parameter;
      EXPECT_EQ(ui.shown()[0].text, c.message);
      EXPECT_EQ(ui.shown()[0].caption, "");
      EXPECT_EQ(ui.shown()[0].icon, MessageIcon::exclamation);
    }
  }
}

}  // namespace
}  // namespace q4
