#include "shell/configuration.h"

#include <gtest/gtest.h>

#include "fake_file_system.h"
#include "path_lists.h"
#include "scripted_ui.h"
#include "platform/text_format.h"

using namespace q4::path_literals;
#include "shell/run_settings.h"

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::failAt;
using testing::FsOp;
using testing::ScriptedUi;

class ConfigurationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.putFile("/home/anna/.keep", "");
    fs.putFile("/opt/q4/.keep", "");
    fs.putFile("/daten/.keep", "");
    fs.putFile("/usr/bin/.keep", "");
    ASSERT_EQ(fs.setCurrentDirectory("/home/anna"), 0);
  }

  // Reads `text` as the file /home/anna/PRIVAT.CFG.
  bool read(const std::string& text, Configuration& config) {
    fs.putFile("/home/anna/PRIVAT.CFG", text);
    config = Configuration{};
    config.configFileName = "/HOME/ANNA/PRIVAT.CFG"_path;
    return readConfiguration(ctx, config, places);
  }

  FakeFileSystem fs;
  ScriptedUi ui;
  FileContext ctx{fs, ui};
  SearchPlaces places{"/opt/q4/"_path, "/usr/bin:/daten"};
};

TEST_F(ConfigurationFile, AFreshRecordIsWrittenAsThe31Lines) {
  Configuration config;
  const std::string expected =
      "[Termine f\xFCr heute anzeigen]\r\n"
      "[+ Zeichen am Ende des Dateinamens bewirkt, da\xDF das Programm auch dann]\r\n"
      "[gestartet wird, wenn keine Termine vorliegen]\r\n"
      "TermineHeute=\r\n"
      "\r\n"
      "[Voranzeige f\xFCr alle Termine xxx Tage]\r\n"
      "Voranzeige=0\r\n"
      "\r\n"
      "[Termindatei bei Suche nach Terminen f\xFCr heute automatisch aktualisieren]\r\n"
      "[ 1 = ja, 0 = nein ]\r\n"
      "AutomatischUebertragen=0\r\n"
      "\r\n"
      "[Termindatei laden und gesamten Inhalt anzeigen]\r\n"
      "TermineGlobal=\r\n"
      "\r\n"
      "[Kalenderdefinition laden, aber nicht anzeigen]\r\n"
      "LadeKalender=\r\n"
      "\r\n"
      "[Kalenderdefinition laden und Kalender anzeigen]\r\n"
      "ZeigeKalender=\r\n"
      "\r\n"
      "[Druckerdefinitionsdatei laden]\r\n"
      "Druckerdefinition=\r\n"
      "\r\n"
      "[Zustand der Oberfl\xE4" "che bei Programmende speichern]\r\n"
      "[ 1 = ja, 0 = nein ]\r\n"
      "DesktopAutoStore=0\r\n"
      "\r\n"
      "[Bei Anzeige von Terminen f\xFCr HEUTE auf zur\xFC" "ckliegende Termine hinweisen]\r\n"
      "[ 1 = ja, 0 = nein ]\r\n"
      "FrageZurueckliegende=0\r\n";
  EXPECT_EQ(configurationText(config), expected);

  config.configFileName = "/HOME/ANNA/NEU.CFG"_path;
  ASSERT_TRUE(writeConfiguration(ctx, config));
  EXPECT_EQ(fs.fileContent("/home/anna/NEU.CFG"), expected);
  EXPECT_EQ(fs.allFiles().size(), 5u);  // no sibling file left behind

  // Every key without a value is skipped, so the file reads back to the fresh record.
  Configuration back;
  back.configFileName = config.configFileName;
  EXPECT_TRUE(readConfiguration(ctx, back, places));
  EXPECT_EQ(back, config);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ConfigurationFile, AFilledRecordReadsBackUnchanged) {
  // Names in the spelling of their folders, as a reading makes them.
  Configuration config;
  config.configFileName = "/HOME/ANNA/VOLL.CFG"_path;
  // "BÜRO" as the system spells it (UTF-8); the file holds it in Windows-1252.
  config.todayFiles = testing::pathsOf({"/daten/PRIVAT.TQ4+", "/daten/B\xC3\x9CRO.TQ4", "/daten/PRIVAT.TQ4+"});
  config.wholeFiles = testing::pathsOf({"/daten/ALLES.TQ4"});
  config.loadedCalendars = testing::pathsOf({"/opt/q4/V_KAL.VR3", "/daten/JUED.VR3"});
  config.shownCalendars = testing::pathsOf({"/opt/q4/V_KAL.VR3"});
  config.printerDefinition = "/daten/A4.PDF"_path;
  config.advanceDays = -3;
  config.autoTransfer = true;
  config.askPast = true;
  config.desktopAutoStore = true;
  ASSERT_TRUE(writeConfiguration(ctx, config));

  std::string text = *fs.fileContent("/home/anna/VOLL.CFG");
  EXPECT_NE(text.find("\r\nTermineHeute=/daten/PRIVAT.TQ4+\r\nTermineHeute=/daten/B\xDCRO.TQ4\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nVoranzeige=-3\r\n"), std::string::npos);

  Configuration back;
  back.configFileName = config.configFileName;
  ASSERT_TRUE(readConfiguration(ctx, back, places));
  EXPECT_EQ(back, config);
}

// The file holds Windows-1252; the record holds paths as the system spells them. A name with a
// character the file cannot hold, or too long for a line that reading would not cut, is refused
// before anything is written.
TEST_F(ConfigurationFile, NamesAreConvertedBetweenTheFileAndTheSystemsSpelling) {
  Configuration config;
  ASSERT_TRUE(read("TermineGlobal=/daten/M\xFCller.TQ4\r\nDruckerdefinition=/daten/Gr\xFC\xDF" "e.PDF\r\n", config));
  EXPECT_EQ(testing::natives(config.wholeFiles), std::vector<std::string>{"/daten/M\xC3\xBCller.TQ4"});
  EXPECT_EQ(config.printerDefinition.native(), "/daten/Gr\xC3\xBC\xC3\x9F" "e.PDF");

  const FilePath lodz = FilePath::fromNative("/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.TQ4");
  for (std::vector<FilePath> Configuration::*list :
       {&Configuration::todayFiles, &Configuration::wholeFiles, &Configuration::shownCalendars}) {
    Configuration refused = config;
    refused.configFileName = "/home/anna/NEU.CFG"_path;
    (refused.*list).push_back(lodz);
    ui.answer(MessageAnswer::ok);
    EXPECT_FALSE(writeConfiguration(ctx, refused));
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, insertName(kTextNameNotStorable, lodz.heldName()));
    EXPECT_FALSE(fs.fileContent("/home/anna/NEU.CFG"));
  }
  // "TermineGlobal=" and a name of 241 characters make a line of 255, which is kept whole; one
  // character more is refused.
  for (std::size_t length : {241u, 242u}) {
    Configuration longer = config;
    longer.configFileName = "/home/anna/LANG.CFG"_path;
    const FilePath name = FilePath::fromNative("/" + std::string(length - 5, 'X') + ".TQ4");
    longer.wholeFiles = {name};
    if (length == 241) {
      ASSERT_TRUE(writeConfiguration(ctx, longer));
      Configuration back;
      back.configFileName = longer.configFileName;
      ASSERT_TRUE(readConfigurationAsWritten(ctx, back));
      EXPECT_EQ(back.wholeFiles, longer.wholeFiles);
      continue;
    }
    ui.answer(MessageAnswer::ok);
    fs.remove("/home/anna/LANG.CFG");
    EXPECT_FALSE(writeConfiguration(ctx, longer));
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, insertName(kTextNameTooLongForLine, name.heldName()));
    EXPECT_FALSE(fs.fileContent("/home/anna/LANG.CFG"));
  }
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(ConfigurationFile, CommentsBlankLinesAndEmptyValues) {
  Configuration config;
  ASSERT_TRUE(read("[nur Kommentar]\r\n\r\n   [Kommentar mit Blanks\r\n  \t \r\nVoranzeige=\r\n", config));
  Configuration empty;
  empty.configFileName = config.configFileName;
  EXPECT_EQ(config, empty);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ConfigurationFile, AcceptedValues) {
  struct Case {
    std::string text;
    std::int16_t advance;
    bool transfer, past, desktop;
  };
  const Case cases[] = {
      {"voranzeige=7", 7, false, false, false},
      {"VORANZEIGE=999", 999, false, false, false},
      {"Voranzeige=-3", -3, false, false, false},
      {"Voranzeige=+12", 12, false, false, false},
      {"Voranzeige=-32768", -32768, false, false, false},
      {"   Voranzeige=5   ", 5, false, false, false},
      {"Voranzeige=5\nVoranzeige=6", 6, false, false, false},  // the last one counts
      {"AutomatischUebertragen=1\nFrageZurueckliegende=1\nDesktopAutoStore=1", 0, true, true, true},
      {"automatischuebertragen=0\nfragezurueckliegende=0\ndesktopautostore=0", 0, false, false, false},
      // Only the first 255 characters of a line count: the blanks then end the line.
      {"Voranzeige=4" + std::string(250, ' ') + "x", 4, false, false, false},
      // LF alone ends lines too, and Ctrl-Z ends the file.
      {std::string("Voranzeige=8\n\x1AVoranzeige=x"), 8, false, false, false},
  };
  for (const auto& c : cases) {
    Configuration config;
    EXPECT_TRUE(read(c.text, config)) << c.text;
    EXPECT_EQ(config.advanceDays, c.advance) << c.text;
    EXPECT_EQ(config.autoTransfer, c.transfer) << c.text;
    EXPECT_EQ(config.askPast, c.past) << c.text;
    EXPECT_EQ(config.desktopAutoStore, c.desktop) << c.text;
  }
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ConfigurationFile, EveryRejectionShowsMessage183) {
  const char* cases[] = {
      "Voranzeige = 7",            // a blank before "=" belongs to the key
      "Voranzeige= 7",             // and one after it to the value
      "Voranzeige=1000",
      "Voranzeige=99999",
      "Voranzeige=-40000",
      "Voranzeige=5x",
      "Voranzeige=-",
      "Voranzeige=$10",
      "AutomatischUebertragen=ja",
      "AutomatischUebertragen=01",
      "DesktopAutoStore=2",
      "FrageZurueckliegende=true",
      "Termine=PRIVAT",            // an unknown key
      "kein Gleichheitszeichen",
      "=5",
  };
  for (const char* line : cases) {
    ui.clear();
    ui.answer(MessageAnswer::ok);
    Configuration config;
    EXPECT_FALSE(read(std::string("[Kopf]\r\n") + line + "\r\nVoranzeige=9\r\n", config)) << line;
    ASSERT_EQ(ui.shown().size(), 1u) << line;
    EXPECT_EQ(ui.shown()[0].text, "Ung\xFCltige Konfigurationsdatei!");
    EXPECT_EQ(ui.shown()[0].caption, "");
    EXPECT_EQ(ui.shown()[0].icon, MessageIcon::exclamation);
    // Reading stopped at the bad line.
    EXPECT_NE(config.advanceDays, 9) << line;
  }
}

TEST_F(ConfigurationFile, ListNamesGetTheirExtensionAndAreSearched) {
  fs.putFile("/home/anna/HIER.TQ4", "");
  fs.putFile("/opt/q4/V_KAL.VR3", "");
  fs.putFile("/opt/q4/PRIVAT.TQ4", "");
  fs.putFile("/daten/PRIVAT.TQ4", "");  // behind the program directory
  fs.putFile("/daten/JUED.VR3", "");
  fs.putFile("/daten/X+.TQ4", "");
  Configuration config;
  ASSERT_TRUE(read("TermineHeute=hier\n"
                   "TermineHeute=PRIVAT\n"
                   "TermineHeute=fehlt\n"      // not found: dropped without a message
                   "TermineHeute=privat+\n"    // the "+" is a mark, not part of the name
                   "TermineHeute=PRIVAT.TQ4+\n"
                   "TermineHeute=+\n"
                   "TermineGlobal=X+\n"        // elsewhere a "+" is part of the name
                   "TermineGlobal=/woanders/nicht/da\n"  // with a directory: taken as written
                   "LadeKalender=v_kal\n"
                   "ZeigeKalender=jued\n"
                   "ZeigeKalender=sub/kal.vr3\n"
                   "Druckerdefinition=" + std::string(90, 'd') + "\n",
                   config));
  // Full names, in the spelling of the files found and as written where there is none.
  EXPECT_EQ(testing::natives(config.todayFiles), (std::vector<std::string>{"/home/anna/HIER.TQ4", "/opt/q4/PRIVAT.TQ4",
                                                          "/opt/q4/PRIVAT.TQ4+", "/opt/q4/PRIVAT.TQ4+"}));
  EXPECT_EQ(testing::natives(config.wholeFiles), (std::vector<std::string>{"/daten/X+.TQ4", "/woanders/nicht/da.tq4"}));
  EXPECT_EQ(testing::natives(config.loadedCalendars), std::vector<std::string>{"/opt/q4/V_KAL.VR3"});
  EXPECT_EQ(testing::natives(config.shownCalendars), (std::vector<std::string>{"/daten/JUED.VR3", "/home/anna/sub/kal.vr3"}));
  EXPECT_EQ(config.printerDefinition.native(), std::string(90, 'd'));  // whole, as written, not checked
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ConfigurationFile, ReadErrorsAreOfferedForRetry) {
  // A missing file: giving up fails.
  ui.answer(MessageAnswer::cancel);
  Configuration config;
  config.configFileName = "/HOME/ANNA/FEHLT.CFG"_path;
  EXPECT_FALSE(readConfiguration(ctx, config, places));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Datei nicht gefunden - Wiederholen?");
  EXPECT_EQ(ui.shown()[0].text, "/HOME/ANNA/FEHLT.CFG");

  // Retrying a failed read goes on; No ends the reading like Cancel.
  fs.addFault(failAt(1, FsOp::read, 162));
  ui.clear();
  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(read("Voranzeige=3", config));
  EXPECT_EQ(config.advanceDays, 3);

  fs.addFault(failAt(1, FsOp::read, 162));
  ui.clear();
  ui.answer(MessageAnswer::no);
  EXPECT_FALSE(read("Voranzeige=3", config));
  EXPECT_EQ(fs.openHandles(), 0);
}

TEST_F(ConfigurationFile, GivingUpOnAWriteErrorKeepsTheOldFile) {
  fs.putFile("/home/anna/PRIVAT.CFG", "Voranzeige=5\r\n");
  Configuration config;
  config.configFileName = "/HOME/ANNA/PRIVAT.CFG"_path;
  config.advanceDays = 7;
  fs.addFault(failAt(1, FsOp::write, 101));
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(writeConfiguration(ctx, config));
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"/HOME/ANNA/PRIVAT.CFG"});
  EXPECT_EQ(ui.lastMessage()->caption, "Fehler beim Schreiben - Wiederholen?");
  EXPECT_EQ(fs.fileContent("/home/anna/PRIVAT.CFG"), "Voranzeige=5\r\n");
  EXPECT_EQ(fs.allFiles().size(), 5u);
  EXPECT_EQ(fs.openHandles(), 0);

  // Retrying writes the whole file under the name it already had.
  fs.addFault(failAt(2, FsOp::write, 162));
  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(writeConfiguration(ctx, config));
  EXPECT_EQ(fs.fileContent("/home/anna/PRIVAT.CFG"), configurationText(config));
  EXPECT_EQ(fs.allFiles().size(), 5u);
}

// The new text is forced to disk before it takes the old file's place: a failing flush, close
// or replacement, given up, keeps the old file and leaves nothing beside it.
TEST_F(ConfigurationFile, AFailedFlushCloseOrReplacementKeepsTheOldFile) {
  Configuration config;
  config.configFileName = "/HOME/ANNA/PRIVAT.CFG"_path;
  config.advanceDays = 7;
  for (FsOp op : {FsOp::flush, FsOp::close, FsOp::replace}) {
    SCOPED_TRACE(static_cast<int>(op));
    fs.putFile("/home/anna/PRIVAT.CFG", "Voranzeige=5\r\n");
    fs.clearFaults();
    fs.addFault(failAt(1, op, 101));
    ui.answer(MessageAnswer::cancel);
    EXPECT_FALSE(writeConfiguration(ctx, config));
    EXPECT_EQ(fs.fileContent("/home/anna/PRIVAT.CFG"), "Voranzeige=5\r\n");
    EXPECT_EQ(fs.allFiles().size(), 5u);
    EXPECT_TRUE(ui.exhausted());
  }
}

TEST(RunSettingsTest, AskPastIsOnWithoutAndOffWithAConfigurationLackingTheKey) {
  RunSettings settings;
  EXPECT_EQ(settings.advanceDays, 0);
  EXPECT_FALSE(settings.autoTransfer);
  EXPECT_TRUE(settings.askPast);
  EXPECT_FALSE(settings.desktopAutoStore);
  EXPECT_FALSE(settings.printerSettingsName);

  Configuration config;  // as read from a file that names only the advance notice
  config.advanceDays = 4;
  settings.takeFrom(config);
  EXPECT_EQ(settings.advanceDays, 4);
  EXPECT_FALSE(settings.askPast);

  config.askPast = config.autoTransfer = config.desktopAutoStore = true;
  settings.takeFrom(config);
  EXPECT_TRUE(settings.askPast && settings.autoTransfer && settings.desktopAutoStore);
}

}  // namespace
}  // namespace q4
