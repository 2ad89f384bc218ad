// The note editor's Qt view on a real appointment file: dialog 143 opens on a note with its
// file name as caption, the person types, a menu command runs through the model, "O&k" saves.
#include "qt/note_editor_view.h"

#include <gtest/gtest.h>

#include <array>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QClipboard>
#include <QKeyEvent>
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "../appointments/store_fixture.h"
#include "notes/note_editor.h"
#include "notes/note_files.h"
#include "qt/qt_ui.h"
#include "qt_test_app.h"

namespace q4 {
namespace {

using testing::whenModalShown;

TEST(NoteEditorView, OpensOnANoteTypesAndSaves) {
  testing::FakeFileSystem fs;
  ASSERT_EQ(fs.makeDirectory("/D"), 0);
  testing::writeFile(fs, "/D/PLAN.TQ4", {testing::makeEntry(2460000, 9, 0, "Termin")});
  fs.putFile("/D/PLAN/00000003.NTZ", "Gr\xFC\xDF" "e\r\nZeile 2");

  QtUi ui;
  testing::StoreRig rig(fs, ui);
  AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative("/D/PLAN.TQ4"), false);
  ASSERT_NE(file, nullptr);
  ListEntry entry;
  entry.recordNumber = 1;
  entry.file = file;
  ASSERT_TRUE(readRecord(*file, 1, entry.record));
  entry.record.noteNumber = 3;
  entry.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(entry, *file));

  FixedClock clock(2460000);
  CalendarList calendars;
  NoteEditorServices services{{fs, ui}, calendars, clock};

  QString title, shown;
  QStringList popups;
  bool cutEnabled = true, cutEnabledWithSelection = false;
  std::array<QRect, 3> buttons;
  QRect editRect;
  QSize grabbed;
  whenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    for (QAction* a : modal->findChild<QMenuBar*>()->actions()) popups << a->text();
    auto* edit = modal->findChild<QPlainTextEdit*>("edit101");
    ASSERT_NE(edit, nullptr);
    shown = edit->toPlainText();
    cutEnabled = modal->findChild<QAction*>("command24320")->isEnabled();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, " neu");
    QTest::keyClick(edit, Qt::Key_Return);
    // QTest knows only ASCII keys; the umlaut comes as the event a keyboard would send.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("ä"));
    QApplication::sendEvent(edit, &umlaut);
    QTest::keyClick(edit, Qt::Key_Space);
    modal->findChild<QAction*>("command24336")->trigger();  // "&Termin einfügen"
    edit->selectAll();
    cutEnabledWithSelection = modal->findChild<QAction*>("command24320")->isEnabled();
    edit->moveCursor(QTextCursor::End);
    modal->resize(600, 400);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
      const char* names[] = {"button1", "button2", "button998"};
      buttons[static_cast<std::size_t>(i)] = modal->findChild<QPushButton*>(names[i])->geometry();
    }
    editRect = edit->geometry();
    grabbed = modal->grab().size();
    modal->findChild<QPushButton*>("button1")->click();
  });
  EXPECT_TRUE(editNote(services, entry));

  EXPECT_EQ(title, QStringLiteral("/D/PLAN/00000003.NTZ"));
  EXPECT_EQ(shown, QString::fromUtf8("Grüße\nZeile 2"));
  EXPECT_EQ(popups, (QStringList{"&Bearbeiten", "&Notiz", "&Suchen", "&Zeichensatz"}));
  EXPECT_FALSE(cutEnabled);
  EXPECT_TRUE(cutEnabledWithSelection);
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000003.NTZ"), "Gr\xFC\xDF" "e\r\nZeile 2 neu\r\n\xE4 Termin");
  EXPECT_EQ(entry.record.noteNumber, 3);

  // The buttons spread evenly on one line; the field spans the width less its margins.
  const int gapLeft = buttons[0].left();
  EXPECT_GT(gapLeft, 0);
  EXPECT_EQ(buttons[1].left() - buttons[0].right() - 1, gapLeft);
  EXPECT_EQ(buttons[2].left() - buttons[1].right() - 1, gapLeft);
  EXPECT_EQ(buttons[0].top(), buttons[2].top());
  EXPECT_EQ(editRect.left(), 10);
  EXPECT_EQ(grabbed, QSize(600, 400));
  releaseAppointmentFile(file);
}


// The field in the model's terms: CR LF for every line end, one byte for each character (a
// character outside the Windows set is one '?'), and a paste cut at the note's limit.
TEST(NoteEditorView, FieldSpeaksInModelBytes) {
  NoteTextEdit edit;
  QtNoteEditField field(edit);
  field.setText("ab\r\ncd\xE4");
  EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("ab\ncdä"));
  field.setSelection(4, 6);  // "cd"
  EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("cd"));
  field.replaceSelection("X\r\nY");
  EXPECT_EQ(field.text(), "ab\r\nX\r\nY\xE4");
  EXPECT_EQ(field.selectionStart(), 8u);
  EXPECT_TRUE(field.modified());

  edit.setPlainText(QString::fromUtf8("a\U0001F600b"));  // a character of two UTF-16 units
  EXPECT_EQ(field.text(), "a?b");
  field.setSelection(2, 3);
  EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("b"));

  field.setText(std::string(kMaxNoteLength - 2, 'x'));
  edit.moveCursor(QTextCursor::End);
  EXPECT_EQ(edit.room(), 2u);
  QApplication::clipboard()->setText(QStringLiteral("12345"));
  edit.paste();
  EXPECT_EQ(field.length(), kMaxNoteLength);
  EXPECT_EQ(field.text().substr(kMaxNoteLength - 2), "12");
  QTest::keyClick(&edit, Qt::Key_Z);  // full: refused
  EXPECT_EQ(field.length(), kMaxNoteLength);
}

// STRG+ENTF is the menu's "&Löschen": it deletes the selection and, without one, nothing (the
// widget's own binding would delete the next word).
TEST(NoteEditorView, ControlDeleteDeletesOnlyTheSelection) {
  NoteTextEdit edit;
  QtNoteEditField field(edit);
  field.setText("eins zwei");
  QTest::keyClick(&edit, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(field.text(), "eins zwei");
  field.setSelection(4, 9);
  QTest::keyClick(&edit, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(field.text(), "eins");
  QTest::keyClick(&edit, Qt::Key_Home);
  QTest::keyClick(&edit, Qt::Key_Delete);  // a plain ENTF still deletes a character
  EXPECT_EQ(field.text(), "ins");
}

TEST(NoteEditorView, ReplaceDialogShowsAndReturnsTheSettings) {
  QtUi ui;
  ReplaceDialog d;
  d.searchText = "alt";
  d.confirmReplace = true;
  QString shownSearch;
  bool shownConfirm = false;
  int maxLength = 0;
  whenModalShown([&](QWidget* modal) {
    auto* search = modal->findChild<QLineEdit*>("edit100");
    shownSearch = search->text();
    maxLength = search->maxLength();
    shownConfirm = modal->findChild<QCheckBox*>("check104")->isChecked();
    modal->findChild<QLineEdit*>("edit102")->setText(QString::fromUtf8("neu ä"));
    modal->findChild<QCheckBox*>("check103")->setChecked(true);
    modal->findChild<QPushButton*>("button1")->click();
  });
  EXPECT_EQ(ui.showDialog(d), kDialogOk);
  EXPECT_EQ(shownSearch, QStringLiteral("alt"));
  EXPECT_TRUE(shownConfirm);
  EXPECT_EQ(maxLength, 80);
  EXPECT_EQ(d.replaceText, "neu \xE4");
  EXPECT_TRUE(d.replaceAll);
  EXPECT_FALSE(d.caseSensitive);
}

}  // namespace
}  // namespace q4
