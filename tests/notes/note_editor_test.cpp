#include "notes/note_editor.h"

#include <gtest/gtest.h>

#include "../recurrence/rule_test_calendars.h"
#include "fake_file_system.h"
#include "notes/note_dialog_layout.h"
#include "notes/note_texts.h"
#include "platform/codepage.h"
#include "scripted_ui.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::FakeFileSystem;
using testing::greg;
using testing::ScriptedUi;

// The model of dialog 143 on an in-memory edit field, with a German main calendar for the
// macros and a Monday appointment.
struct NoteEditorTest : ::testing::Test {
  NoteEditorTest() {
    calendars.addCalendar(testing::germanDefinition(clock));
    editor.attach(field);
  }
  static MacroAppointment mondayAppointment() {
    MacroAppointment a;
    a.date = greg(6, 3, 2023);
    a.hour = 10;
    a.minute = 30;
    a.duration = 90;
    a.text = "Besprechung am %DWT um %ZEIT";
    return a;
  }
  void TearDown() override { EXPECT_TRUE(ui.exhausted()); }

  void setText(const std::string& text, std::size_t caret = 0) {
    field.setText(text);
    field.setSelection(caret, caret);
  }
  std::string selected() const {
    return field.text().substr(field.selectionStart(), field.selectionEnd() - field.selectionStart());
  }
  // Answers the next dialog 145 with these settings.
  void answerReplace(const std::string& find, const std::string& by, bool all, bool confirm, bool caseSensitive = false) {
    ui.answerDialogAs<ReplaceDialog>(std::function<int(ReplaceDialog&)>([=](ReplaceDialog& d) {
      d.searchText = find;
      d.replaceText = by;
      d.replaceAll = all;
      d.confirmReplace = confirm;
      d.caseSensitive = caseSensitive;
      return kDialogOk;
    }));
  }
  void answerFind(const std::string& find, bool caseSensitive) {
    ui.answerDialogAs<FindDialog>(std::function<int(FindDialog&)>([=](FindDialog& d) {
      d.searchText = find;
      d.caseSensitive = caseSensitive;
      return kDialogOk;
    }));
  }

  FakeFileSystem fs;
  ScriptedUi ui;
  FixedClock clock{greg(1, 6, 2023)};
  CalendarList calendars;
  NoteEditorServices services{{fs, ui}, calendars, clock};
  MacroAppointment appointment = mondayAppointment();
  TextEditField field;
  NoteEditor editor{services, NoteDirectory("/A/TERMINE/"_path), appointment, 3, "Anfang"};
};

TEST_F(NoteEditorTest, AttachingShowsTheNoteUnmodified) {
  EXPECT_EQ(field.text(), "Anfang");
  EXPECT_FALSE(field.modified());
  EXPECT_EQ(editor.caption().native(), "/A/TERMINE/00000003.NTZ");
  editor.accept();
  EXPECT_TRUE(editor.accepted());
  EXPECT_FALSE(editor.textChanged());
}

TEST_F(NoteEditorTest, SearchFindsForwardFromTheCaretAndSelects) {
  setText("Rot, rot, ROT und gr\xFCn, GR\xDCN");
  struct Case {
    const char* find;
    bool caseSensitive;
    std::size_t from;
    std::size_t at;  // npos: not found
  } cases[] = {
      {"rot", false, 0, 0},
      {"rot", false, 1, 5},
      {"rot", true, 0, 5},
      {"ROT", true, 6, 10},
      {"rot", true, 6, std::string::npos},
      {"GR\xDCN", false, 0, 18},  // the umlaut compares without letter case too
      {"gr\xFCn", true, 19, std::string::npos},
  };
  for (const Case& c : cases) {
    ui.clear();
    field.setSelection(c.from, c.from);
    answerFind(c.find, c.caseSensitive);
    if (c.at == std::string::npos) ui.answer(MessageAnswer::ok);
    editor.command(note_cmd::find);
    if (c.at == std::string::npos) {
      ASSERT_NE(ui.lastMessage(), nullptr);
      EXPECT_EQ(ui.lastMessage()->text, "\"" + std::string(c.find) + "\" nicht gefunden.");
      EXPECT_EQ(ui.lastMessage()->caption, "Fehler!");
      EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
    } else {
      EXPECT_EQ(field.selectionStart(), c.at) << c.find;
      EXPECT_EQ(field.selectionEnd(), c.at + std::string(c.find).size()) << c.find;
    }
  }
  EXPECT_FALSE(field.modified());
}

TEST_F(NoteEditorTest, FindNextGoesOnWithTheLastSettings) {
  setText("a-x-a-x-a");
  answerFind("A", false);
  editor.command(note_cmd::find);
  EXPECT_EQ(field.selectionStart(), 0u);
  editor.command(note_cmd::findNext);
  EXPECT_EQ(field.selectionStart(), 4u);
  editor.command(note_cmd::findNext);
  EXPECT_EQ(field.selectionStart(), 8u);
  ui.answer(MessageAnswer::ok);
  editor.command(note_cmd::findNext);
  EXPECT_EQ(ui.lastMessage()->text, "\"A\" nicht gefunden.");
  EXPECT_FALSE(editor.searchSettings().isReplace);
}

TEST_F(NoteEditorTest, SearchWithoutTextAndCancelledDialogs) {
  setText("abc");
  ui.answer(MessageAnswer::ok);
  editor.command(note_cmd::findNext);  // nothing searched for yet
  EXPECT_EQ(ui.lastMessage()->text, "Kein Such-String angegeben!");
  EXPECT_EQ(ui.lastMessage()->caption, "Fehler!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);

  ui.answerDialog([](DialogData& d) {
    static_cast<FindDialog&>(d).searchText = "b";
    return kDialogCancel;
  });
  editor.command(note_cmd::find);
  EXPECT_EQ(editor.searchSettings().searchText, "");
  EXPECT_EQ(field.selectionEnd(), 0u);
}

TEST_F(NoteEditorTest, SearchTextsAreCutToEightyAndTheMessageToSixty) {
  std::string longText(100, 'q');
  answerFind(longText, false);
  ui.answer(MessageAnswer::ok);
  editor.command(note_cmd::find);
  EXPECT_EQ(editor.searchSettings().searchText, std::string(80, 'q'));
  EXPECT_EQ(ui.lastMessage()->text, "\"" + std::string(60, 'q') + "\" nicht gefunden.");
}

TEST_F(NoteEditorTest, ReplaceAllWithConfirmation) {
  // No skips one match and goes on; Cancel stops where it is.
  setText("eins alt zwei alt drei alt vier alt");
  answerReplace("ALT", "neu", true, true);
  ui.answer(MessageAnswer::yes).answer(MessageAnswer::no).answer(MessageAnswer::yes).answer(MessageAnswer::cancel);
  editor.command(note_cmd::replace);
  EXPECT_EQ(field.text(), "eins neu zwei alt drei neu vier alt");
  EXPECT_EQ(selected(), "alt");  // the match at which Cancel was answered
  EXPECT_EQ(field.selectionStart(), 32u);
  for (const auto& s : ui.shown()) {
    if (s.kind != testing::Shown::Kind::message) continue;
    EXPECT_EQ(s.text, "Ersetzen?");
    EXPECT_EQ(s.caption, "Suchen/Ersetzen");
    EXPECT_EQ(s.buttons, MessageButtons::yesNoCancel);
    EXPECT_EQ(s.icon, MessageIcon::question);
  }
  EXPECT_TRUE(field.modified());
}

TEST_F(NoteEditorTest, ReplaceModes) {
  struct Case {
    const char* text;
    const char* find;
    const char* by;
    bool all;
    bool caseSensitive;
    const char* expected;
    bool notFoundMessage;
  } cases[] = {
      // Replacing all without confirmation, from the caret on; the end is silent.
      {"aa aa aa", "aa", "b", true, false, "b b b", false},
      // A replacement that contains the search text does not run away.
      {"x x", "x", "xx", true, false, "xx xx", false},
      {"Hund hund", "hund", "Katze", true, true, "Hund Katze", false},
      {"abc", "z", "y", true, false, "abc", false},  // nothing found: no message either
      // One replacement only; the next "&Weitersuchen" would do the next one.
      {"aa aa", "aa", "b", false, false, "b aa", false},
      {"abc", "z", "y", false, false, "abc", true},
      {"entfernen bitte", "entfernen ", "", true, false, "bitte", false},
  };
  for (const Case& c : cases) {
    ui.clear();
    setText(c.text);
    answerReplace(c.find, c.by, c.all, false, c.caseSensitive);
    if (c.notFoundMessage) ui.answer(MessageAnswer::ok);
    editor.command(note_cmd::replace);
    EXPECT_EQ(field.text(), c.expected) << c.text;
    EXPECT_EQ(ui.messages().size(), c.notFoundMessage ? 1u : 0u) << c.text;
  }
  // With replaceAll off, "&Weitersuchen" replaces the next match.
  setText("aa aa");
  answerReplace("aa", "b", false, false);
  editor.command(note_cmd::replace);
  editor.command(note_cmd::findNext);
  EXPECT_EQ(field.text(), "b b");
  EXPECT_TRUE(editor.searchSettings().isReplace);
}

TEST_F(NoteEditorTest, ReplaceStartsAtTheCaret) {
  setText("alt alt alt", 4);
  answerReplace("alt", "neu", true, false);
  editor.command(note_cmd::replace);
  EXPECT_EQ(field.text(), "alt neu neu");
}

TEST_F(NoteEditorTest, CodePageConversionBothWays) {
  // The DOS bytes of "Grüße, Maß: ½" with line ends, read as if they were Windows text.
  const std::string dos = "Gr\x81\xE1" "e\r\nMa\xE1: \xAB";
  setText(dos);
  editor.command(note_cmd::oemToAnsi);
  EXPECT_EQ(field.text(), "Gr\xFC\xDF" "e\r\nMa\xDF: \xBD");
  EXPECT_TRUE(field.modified());
  editor.command(note_cmd::ansiToOem);
  EXPECT_EQ(field.text(), dos);
  // The conversion is one edit of the field, which undo takes back.
  editor.command(note_cmd::undo);
  EXPECT_EQ(field.text(), "Gr\xFC\xDF" "e\r\nMa\xDF: \xBD");
  EXPECT_GE(ui.hourglassCount(), 2);

  // Plain ASCII does not change and does not count as an edit.
  TextEditField plain;
  NoteEditor other(services, NoteDirectory("/A/TERMINE/"_path), appointment, 1, "Nur ASCII\r\n");
  other.attach(plain);
  other.command(note_cmd::oemToAnsi);
  EXPECT_FALSE(plain.modified());
}

TEST_F(NoteEditorTest, InsertAppointmentPutsItsExpandedTextAtTheCaret) {
  setText("Vorher  nachher", 7);
  editor.command(note_cmd::insertAppointment);
  EXPECT_EQ(field.text(), "Vorher Besprechung am Montag um 10:30 nachher");
  // With a selection, the text takes its place.
  field.setSelection(0, 6);
  editor.command(note_cmd::insertAppointment);
  EXPECT_EQ(field.text().substr(0, 27), "Besprechung am Montag um 10");
  EXPECT_TRUE(field.modified());
}

TEST_F(NoteEditorTest, ExpandingMacrosTouchesOnlyWordsWithAPercentSign) {
  setText("Am %DWT, dem %DT.%DMZ. (50% sicher)\r\n%ZEIT-%ZEIT2 100%%   %TERMIN");
  editor.command(note_cmd::expandMacros);
  EXPECT_EQ(field.text(),
            "Am Montag, dem 6.3. (50% sicher)\r\n10:30-12:00 100%   Besprechung am Montag um 10:30");
  EXPECT_TRUE(field.modified());
  EXPECT_EQ(ui.hourglassCount(), 1);

  setText("Keine Makros hier");
  field.setModified(false);
  editor.command(note_cmd::expandMacros);
  EXPECT_EQ(field.text(), "Keine Makros hier");
  EXPECT_FALSE(field.modified());
}

TEST_F(NoteEditorTest, NewNoteTakesTheFirstFreeNumberAndClearsTheText) {
  fs.putFile("/A/TERMINE/00000001.NTZ", "eins");
  fs.putFile("/A/TERMINE/00000003.NTZ", "drei");
  field.type(" mehr");
  editor.command(note_cmd::newNote);
  EXPECT_EQ(editor.noteNumber(), 2);
  EXPECT_EQ(editor.caption().native(), "/A/TERMINE/00000002.NTZ");
  EXPECT_EQ(field.text(), "");
  EXPECT_FALSE(field.modified());
  EXPECT_EQ(fs.fileContent("/A/TERMINE/00000003.NTZ"), "drei");  // the previous note stays
}

TEST_F(NoteEditorTest, EditCommandsAndTheirEnabling) {
  setText("Hallo Welt");
  EXPECT_FALSE(editor.isEnabled(note_cmd::undo));
  for (int id : {note_cmd::cut, note_cmd::copy, note_cmd::clear}) EXPECT_FALSE(editor.isEnabled(id));
  for (int id : {note_cmd::paste, note_cmd::find, note_cmd::newNote}) EXPECT_TRUE(editor.isEnabled(id));

  field.setSelection(0, 6);
  for (int id : {note_cmd::cut, note_cmd::copy, note_cmd::clear}) EXPECT_TRUE(editor.isEnabled(id));
  editor.command(note_cmd::cut);
  EXPECT_EQ(field.text(), "Welt");
  EXPECT_TRUE(editor.isEnabled(note_cmd::undo));
  field.setSelection(4, 4);
  editor.command(note_cmd::paste);
  EXPECT_EQ(field.text(), "WeltHallo ");
  editor.command(note_cmd::undo);
  EXPECT_EQ(field.text(), "Welt");
  field.setSelection(0, 2);
  editor.command(note_cmd::clear);
  EXPECT_EQ(field.text(), "lt");
  EXPECT_FALSE(editor.command(4711));
}

TEST_F(NoteEditorTest, InsertionsStopAtTheFieldsLimit) {
  setText(std::string(kMaxNoteLength - 3, 'x'), kMaxNoteLength - 3);
  editor.command(note_cmd::insertAppointment);
  EXPECT_EQ(field.length(), kMaxNoteLength);
  EXPECT_EQ(field.text().substr(kMaxNoteLength - 3), "Bes");
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().back().kind, testing::Shown::Kind::beep);
  // A replacement inside a full field still has the room of what it replaces.
  field.setSelection(0, 0);
  answerReplace("xxxx", "yyyyyy", false, false);
  editor.command(note_cmd::replace);
  EXPECT_EQ(field.length(), kMaxNoteLength);
  EXPECT_EQ(field.text().substr(0, 5), "yyyyx");
}

TEST(NoteEditorMenu, HoldsEveryCommandOnce) {
  std::vector<int> ids;
  for (const NoteMenuPopup& popup : noteEditorMenu())
    for (const NoteMenuItem& item : popup.items)
      if (item.id) ids.push_back(item.id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{24320, 24321, 24322, 24323, 24324, 24325, 24326, 24327, 24328, 24336, 24337,
                                    24339, 24341}));
}

TEST(NoteDialogLayout, ButtonsSpreadEvenlyAndTheFieldFillsTheRest) {
  NoteDialogLayout l = layoutNoteDialog(400, 300, 80, 24);
  // Gaps of (400 - 240) / 4 = 40.
  EXPECT_EQ(l.buttons[0].x, 40);
  EXPECT_EQ(l.buttons[1].x, 160);
  EXPECT_EQ(l.buttons[2].x, 280);
  for (const LayoutRect& b : l.buttons) {
    EXPECT_EQ(b.y + b.height, 290);
    EXPECT_EQ(b.width, 80);
  }
  EXPECT_EQ(l.separator.y, 256);
  EXPECT_EQ(l.separator.width, 400);
  EXPECT_EQ(l.edit.x, 10);
  EXPECT_EQ(l.edit.y, 10);
  EXPECT_EQ(l.edit.width, 380);
  EXPECT_EQ(l.edit.y + l.edit.height, 246);
  // Never narrower than four buttons.
  NoteDialogLayout narrow = layoutNoteDialog(100, 300, 80, 24);
  EXPECT_EQ(narrow.separator.width, 320);
  EXPECT_EQ(narrow.buttons[0].x, 20);
}

}  // namespace
}  // namespace q4
