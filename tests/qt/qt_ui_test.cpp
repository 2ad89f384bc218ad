/*
 * Drives QtUi through real modal Qt widgets and compares what the user would see with what the
 * caller gets back. Blocking calls follow one order: whenModalShown() arms a callback, the call
 * enters its event loop, the callback copies what the widget shows into locals and closes it, and
 * the expectations run once the call has returned. Program text goes in as Windows-1252 bytes,
 * while file names keep the system's UTF-8 spelling. The last tests, on registered dialog views
 * and the wait cursor, need no callback.
 */
#include "qt/qt_ui.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QAbstractProxyModel>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <algorithm>

#include "qt/caption_width.h"
#include "qt/dialog_views.h"
#include "qt/qt_text.h"
#include "qt/qt_translations.h"
#include "qt_test_app.h"

namespace q4 {
namespace {

using testing::whenModalShown;

// Holds copies, because the expectations run after the message box has closed.
struct BoxSeen {
  QString title, text;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
};

// Shows the box, records what it shows and clicks the button with `click` as its text.
MessageAnswer showAndClick(QtUi& ui, const MessageBoxSpec& request, const QString& click,
                           BoxSeen& seen) {
  // Must be armed before messageBox(), which blocks until a button is clicked. `seen` can be
  // captured by reference because the caller's object outlives that call.
  whenModalShown([&seen, click](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.format = box->textFormat();
    QAbstractButton* target = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      seen.buttons << b->text();
      if (b->text() == click) target = b;
    }
    // The order of the buttons depends on the platform's layout, so they are compared sorted. "&"
    // sorts before letters, which puts "&Ja" and "&Nein" ahead of "Abbrechen".
    seen.buttons.sort();
    // Without a matching button some other one is clicked, so that the box closes and the test
    // fails on its expectations instead of hanging.
    if (!target) target = box->buttons().front();
    target->click();
  });
  return ui.messageBox(request);
}

TEST(QtUiMessageBox, GermanButtonsAndTheAnswerOfTheOneClicked) {
  struct Case {
    MessageButtons buttons;
    QStringList texts;  // sorted
    const char* click;
    MessageAnswer answer;
  } cases[] = {
      {MessageButtons::ok, {"O&k"}, "O&k", MessageAnswer::ok},
      {MessageButtons::okCancel, {"Abbrechen", "O&k"}, "Abbrechen", MessageAnswer::cancel},
      {MessageButtons::yesNo, {"&Ja", "&Nein"}, "&Nein", MessageAnswer::no},
      {MessageButtons::yesNo, {"&Ja", "&Nein"}, "&Ja", MessageAnswer::yes},
      {MessageButtons::yesNoCancel, {"&Ja", "&Nein", "Abbrechen"}, "Abbrechen",
       MessageAnswer::cancel},
  };
  QtUi ui;
  for (const Case& c : cases) {
    BoxSeen seen;
    MessageAnswer answer =
        showAndClick(ui, {"Frage", "Achtung!", MessageIcon::question, c.buttons}, c.click, seen);
    EXPECT_EQ(answer, c.answer) << c.click;
    EXPECT_EQ(seen.buttons, c.texts) << c.click;
  }
}

TEST(QtUiMessageBox, CaptionIconAndTextInTheProgramsCharacterSet) {
  // An empty caption gets a title that depends on the icon: "Q4 für Windows" for an exclamation,
  // "Achtung!" for a question. A caption that is given is shown unchanged.
  struct Case {
    const char* caption;
    MessageIcon icon;
    const char* title;
    QMessageBox::Icon qtIcon;
  } cases[] = {
      {"", MessageIcon::exclamation, "Q4 für Windows", QMessageBox::Warning},
      {"", MessageIcon::question, "Achtung!", QMessageBox::Question},
      {"Information", MessageIcon::information, "Information", QMessageBox::Information},
      {"Achtung!", MessageIcon::stop, "Achtung!", QMessageBox::Critical},
  };
  QtUi ui;
  for (const Case& c : cases) {
    BoxSeen seen;
    // Windows-1252 in: "Datei <M\xdcLL>.TQ4" must arrive as plain text with its umlaut.
    showAndClick(ui, {"Datei <M\xdc" "LL>.TQ4 gel\xf6" "scht!", c.caption, c.icon,
                      MessageButtons::ok}, "O&k", seen);
    EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
    EXPECT_EQ(seen.icon, c.qtIcon);
    EXPECT_EQ(seen.text, QString::fromUtf8("Datei <MÜLL>.TQ4 gelöscht!"));
    EXPECT_EQ(seen.format, Qt::PlainText);
  }
}

// The file a message names keeps every character of its name, also beyond Windows-1252,
// while the text around it comes in the program's character set.
TEST(QtUiMessageBox, TheNamedFileIsShownAsItIsSpelled) {
  QtUi ui;
  BoxSeen seen;
  // Two encodings meet here: \xf6 in the text is a Windows-1252 "ö", while the path bytes are
  // UTF-8 (\xC5\x81 is "Ł"). Converting the finished sentence in one go would garble one of them,
  // so the name has to travel apart from the text and replace %s after conversion.
  const MessageBoxSpec request{"Datei %s nicht gel\xf6scht", "", MessageIcon::exclamation, MessageButtons::ok, 0,
                               FilePath::fromNative("/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.TQ4")};
  showAndClick(ui, request, "O&k", seen);
  EXPECT_EQ(seen.text, QString::fromUtf8("Datei /tmp/Łódź/P.TQ4 nicht gelöscht"));
}

TEST(QtUiCaptions, MessageBoxesAndDialogsAreWideEnoughForTheirCaptions) {
  QtUi ui;
  const std::string caption = "Pfad nicht gefunden: /home/anna/termine/privat  Wiederholen?";
  int width = 0;
  whenModalShown([&width](QWidget* modal) {
    // Measured while the box is on screen. The message is only "Kurz.", so the width has to come
    // from the caption.
    width = modal->width();
    qobject_cast<QMessageBox*>(modal)->buttons().front()->click();
  });
  ui.messageBox({"Kurz.", caption, MessageIcon::exclamation, MessageButtons::ok});
  EXPECT_GE(width, captionWidth(toQt(caption)));

  // Any dialog, also one built without a layout that would ask for the width.
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Zeitraster f\u00fcr alle Termine der Datei eingeben"));
  // Starts out narrower than its caption, so the expectation holds only if the dialog is widened
  // when it is shown.
  dialog.resize(120, 80);
  whenModalShown([&width](QWidget* modal) {
    width = modal->width();
    static_cast<QDialog*>(modal)->reject();
  });
  dialog.exec();
  EXPECT_GE(width, captionWidth(dialog.windowTitle()));
}

TEST(QtUiInputLine, PresetPasswordModeLimitAndCancel) {
  QtUi ui;
  QLineEdit::EchoMode echo = QLineEdit::Normal;
  int maxLength = 0;
  whenModalShown([&](QWidget* modal) {
    auto* edit = modal->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    echo = edit->echoMode();
    maxLength = edit->maxLength();
    // The preset "alt" would otherwise use up three of the ten characters allowed.
    edit->clear();
    // "Ω" has no Windows-1252 form and is refused; "ü" and "€" have one.
    for (QChar ch : QString::fromUtf8("Grü€Ω123456789012345")) {
      // One event per character, so that refusing "Ω" does not take its neighbours with it. The
      // line edit inserts the event's text, so the key code can stay 0.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &press);
    }
    for (auto* b : modal->findChildren<QPushButton*>())
      if (b->text() == "O&k") b->click();
  });
  std::string value = "alt";
  ASSERT_TRUE(ui.inputLine({"Passwort eingeben", "Passwort:", 10, true}, value));
  EXPECT_EQ(echo, QLineEdit::Password);
  EXPECT_EQ(maxLength, 10);
  // "Gr", "ü" (\xfc) and "€" (\x80) make four characters, "Ω" is dropped and does not count, and
  // the digits 1 to 6 fill the limit of ten. The literal is split because \x80 would otherwise
  // swallow the digits after it.
  EXPECT_EQ(value, "Gr\xfc\x80" "123456");

  QString preset;
  whenModalShown([&](QWidget* modal) {
    preset = modal->findChild<QLineEdit*>()->text();
    for (auto* b : modal->findChildren<QPushButton*>())
      if (b->text() == "Abbrechen") b->click();
  });
  // The byte \xfc has to appear as "ü" in the edit line, and cancelling must leave these bytes as
  // they were.
  value = "M\xfc" "ller";
  EXPECT_FALSE(ui.inputLine({"Suchen", "Name:", 40, false}, value));
  EXPECT_EQ(preset, QString::fromUtf8("Müller"));
  EXPECT_EQ(value, "M\xfc" "ller");
}

// Creates an empty file; the QFile closes it when it goes out of scope.
QString makeFile(const QTemporaryDir& dir, const QString& name) {
  QString path = dir.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  return path;
}

// The folder's index in the dialog's list once its model has read `rows` entries (the model
// reads in a thread of its own).
QModelIndex loadedFolder(QFileDialog* dialog, const QString& folder, int rows) {
  auto* model = dialog->findChild<QFileSystemModel*>();
  QAbstractProxyModel* proxy = dialog->proxyModel();
  if (!model || !proxy) {
    ADD_FAILURE() << "the dialog has no list of its own";
    return {};
  }
  const QModelIndex source = model->index(folder);
  const QDeadlineTimer loading(5000);
  // Counts in the source model, because the proxy may hide entries and would then never reach
  // `rows`. Events must be processed for the reading thread's results to arrive. After five
  // seconds the wait ends anyway, and the caller's expectations fail instead of the test hanging.
  while (model->rowCount(source) < rows && !loading.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return proxy->mapFromSource(source);
}

// The filters cross in the program's character set, the name as the system spells it.
TEST(QtUiFileDialog, FiltersAndNamesCrossTheBoundary) {
  QTemporaryDir dir;
  QString path = makeFile(dir, QString::fromUtf8("müll.tq4"));
  QtUi ui;
  QStringList filters;
  QString accept;
  whenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    accept = dialog->labelText(QFileDialog::Accept);
    dialog->selectFile(path);
    // QFileDialog::accept() is protected, so it is called through QDialog, where it is public;
    // being virtual, the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
  });
  auto name = ui.openFileName({"Termindatei laden",
                               {{"Termindateien (*.TQ4)", "*.TQ4"}, {"Alte Dateien", "*.TQ2;*.TQ3"}},
                               {},
                               pathFromQt(dir.path()),
                               {}});
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, pathFromQt(path));
  // The file on disk ends in lower case although the filter says "*.TQ4"; the name comes back in
  // the disk's spelling, with "ü" as the UTF-8 bytes \xc3\xbc.
  EXPECT_TRUE(name->native().ends_with("/m\xc3\xbc" "ll.tq4"));
  // A label that already names its pattern stays as it is; "Alte Dateien" gets its patterns
  // appended, with the semicolon turned into the space Qt expects.
  EXPECT_EQ(filters, QStringList({"Termindateien (*.TQ4)", "Alte Dateien (*.TQ2 *.TQ3)"}));
  EXPECT_EQ(accept, QString::fromUtf8("Ö&ffnen"));
}

// A request's own test hides the files it refuses although the pattern (letter case ignored)
// matches them: a printed "jahr.pdf" beside the settings file "A4.PDF".
TEST(QtUiFileDialog, TheRequestsTestHidesTheFilesItRefuses) {
  QTemporaryDir dir;
  makeFile(dir, "A4.PDF");
  makeFile(dir, "jahr.pdf");
  QtUi ui;
  QStringList listed;
  whenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Waits for both files: if only "A4.PDF" had been read so far, the list would look right
    // without anything having been refused.
    const QModelIndex shown = loadedFolder(dialog, dir.path(), 2);
    for (int row = 0; row < dialog->proxyModel()->rowCount(shown); ++row)
      listed << dialog->proxyModel()->index(row, 0, shown).data().toString();
    static_cast<QDialog*>(dialog)->reject();
  });
  FileDialogSpec request{"Einstellungen laden", {{"*.PDF", "*.PDF"}}, {}, pathFromQt(dir.path()), {}};
  // Compares with letter case, so ".pdf" is refused although the pattern lets it through.
  request.accept = [](const FilePath& name) { return name.extension() == ".PDF"; };
  EXPECT_FALSE(ui.openFileName(request));
  EXPECT_EQ(listed, QStringList{"A4.PDF"});
}

// Sizes and dates in the list are German whatever the system's locale (the tests run in C).
TEST(QtUiFileDialog, SizesAndDatesAreGerman) {
  QTemporaryDir dir;
  const QString path = makeFile(dir, "A.TQ4");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1500, 'x'));
    // Closed before the time is set, since writing out the buffered bytes later would change the
    // modification time again.
    file.close();
    // ReadWrite keeps the 1500 bytes; WriteOnly alone would empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
  }
  QtUi ui;
  QString size, date;
  whenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    const QModelIndex shown = loadedFolder(dialog, dir.path(), 1);
    // In QFileSystemModel column 1 is the size and column 3 the modification date; row 0 is the
    // folder's only file.
    size = dialog->proxyModel()->index(0, 1, shown).data().toString();
    date = dialog->proxyModel()->index(0, 3, shown).data().toString();
    static_cast<QDialog*>(dialog)->reject();
  });
  EXPECT_FALSE(ui.openFileName({"Termindatei laden", {{"*.TQ4", "*.TQ4"}}, {}, pathFromQt(dir.path()), {}}));
  // 1500 / 1024 = 1.4648, shown with two decimals and a decimal comma.
  EXPECT_EQ(size, QString::fromUtf8("1,46 KiB"));
  EXPECT_EQ(date, QString::fromUtf8("05.03.26 14:07"));
}

// The proposal is shown as its folder and its name; a name typed without extension comes back
// with the filter's, by the program's rule, whether or not such a file is there; and the
// dialog's own texts are German.
TEST(QtUiFileDialog, TheProposalOpensItsFolderAndATypedNameGetsTheFilterExtension) {
  QTemporaryDir dir;
  makeFile(dir, "KAL.VR3");
  const std::string folder = pathFromQt(dir.path()).native();
  QtUi ui;
  ASSERT_TRUE(loadGermanQtTranslations(*QCoreApplication::instance()));
  struct Case {
    bool save;
    QString typed;
    std::string expected;
  };
  // An all-lower-case name gets the extension in lower case ("kal" becomes "kal.vr3"), while "Neu"
  // takes it as the filter spells it. "anders.txt" has an extension and keeps it, and opening
  // returns it although no such file exists.
  const Case cases[] = {
      {true, "kal", folder + "/kal.vr3"},       // the name's letters: a new file
      {true, "Neu", folder + "/Neu.VR3"},
      {false, "KAL", folder + "/KAL.VR3"},      // the file that is there
      {false, "anders.txt", folder + "/anders.txt"},
  };
  for (const Case& c : cases) {
    QString shownFolder, shownName;
    whenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // Folder and name are read before selectFile(), which replaces the proposed name in the edit
      // line.
      shownFolder = dialog->directory().absolutePath();
      shownName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
      dialog->selectFile(c.typed);
      static_cast<QDialog*>(dialog)->accept();
    });
    // The proposal's folder has to win over the start folder "/" given beside it.
    FileDialogSpec request{"Kalender", {{"Kalendarien (*.VR3)", "*.VR3"}},
                           FilePath::fromNative(folder + "/NEU0000.VR3"), FilePath::fromNative("/"), {}};
    auto name = c.save ? ui.saveFileName(request) : ui.openFileName(request);
    ASSERT_TRUE(name) << fromQt(c.typed);
    EXPECT_EQ(name->native(), c.expected);
    EXPECT_EQ(pathFromQt(shownFolder).native(), folder);
    EXPECT_EQ(shownName, "NEU0000.VR3");
  }
  EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Size"), QString::fromUtf8("Gr\u00f6\u00dfe"));
}

// A name with characters beyond Windows-1252 is the name of its file: kept whole, it reaches
// the disk as it was picked.
TEST(QtUiFileDialog, ANameBeyondWindows1252IsKeptWhole) {
  QTemporaryDir dir;
  QString path = makeFile(dir, QString::fromUtf8("\u0141\u00f3d\u017a \u03a9.tq4"));
  QtUi ui;
  whenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
  });
  // The file already exists and only one callback is armed, so a further box asking about
  // overwriting would never be answered.
  auto name = ui.saveFileName({"Speichern unter", {}, {}, pathFromQt(dir.path()), {}});
  ASSERT_TRUE(name);
  EXPECT_EQ(toQt(*name), path);
}

// The id selects the registered view; `number` is the field the view fills in for the caller to
// read.
struct NumberDialog : DialogData {
  int dialogId() const override { return 7001; }
  int number = 0;
};

TEST(QtUiDialogs, ShowDialogRunsTheRegisteredViewWithTheFrameAsParent) {
  QWidget frame;
  QtUi ui(&frame);
  QWidget* parentSeen = nullptr;
  // The view captures a local by reference, so id 7001 may be shown only while this test runs. The
  // downcast holds because NumberDialog is the type that carries this id.
  registerDialogView(7001, [&](DialogData& d, QWidget* parent) {
    parentSeen = parent;
    static_cast<NumberDialog&>(d).number = 42;
    return 205;
  });
  NumberDialog dialog;
  // 205 is the view's own return value, handed through unchanged.
  EXPECT_EQ(ui.showDialog(dialog), 205);
  EXPECT_EQ(dialog.number, 42);
  EXPECT_EQ(parentSeen, &frame);

  // No view is registered for 7002, and showDialog() answers that as if the user had cancelled.
  struct Unknown : DialogData {
    int dialogId() const override { return 7002; }
  } unknown;
  EXPECT_EQ(ui.showDialog(unknown), kDialogCancel);
}

TEST(QtUiPointer, HourglassNestsAndIsRestored) {
  QtUi ui;
  {
    WaitCursor outer(ui);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      WaitCursor inner(ui);
    }
    // Qt keeps override cursors on a stack: the end of `inner` may remove only its own entry, and
    // the pointer returns to normal once `outer` is gone too.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace q4
