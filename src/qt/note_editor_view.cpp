/*
 * Shows the note editor and its search, replace and hint dialogs in Qt and carries the edited text
 * and selection between widget and editor. The editor speaks in byte offsets, the widget in UTF-16
 * positions; the helpers at the top convert one into the other, and they agree only because text
 * and offsets are both measured by the same width rule. The note dialog wraps its text widget in a
 * field, attaches that to the editor, runs modally, and detaches it again before the field goes.
 * The search dialogs fill a form from the caller's struct and write back only after OK.
 */
#include "qt/note_editor_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <vector>

#include "notes/note_dialog_layout.h"
#include "notes/note_editor.h"
#include "notes/note_files.h"
#include "notes/note_search.h"
#include "notes/note_texts.h"
#include "qt/dialog_views.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// A static inside the function is built on first use, so the handler can be installed or asked for
// at any point of program start. It begins empty, which the help buttons test for.
std::function<void(int)>& helpHandler() {
  static std::function<void(int)> handler;
  return handler;
}

// --- Positions and characters between the widget and the model ---------------------------

bool isLineBreak(QChar c) {
  // The document's raw text separates paragraphs with U+2029 and soft breaks with U+2028, while
  // pasted text brings '\n'. Treating the three alike lets the same width rule serve both sources.
  return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The Windows-1252 byte of each UTF-16 unit; '?' for what the set does not have.
const std::array<char, 65536>& ansiOfUnit() {
  // Built once, on the first call, by decoding the 256 bytes with toQt() and noting which unit
  // came out. This makes it the exact inverse of the decoding used for display. A byte that does
  // not decode to exactly one unit gets no entry.
  static const std::array<char, 65536> table = [] {
    std::array<char, 65536> t;
    t.fill('?');
    for (int b = 0; b < 256; ++b) {
      const QString u = toQt(std::string(1, static_cast<char>(b)));
      if (u.size() == 1) t[u.at(0).unicode()] = static_cast<char>(b);
    }
    return t;
  }();
  return table;
}

// How many model bytes the unit at `i` stands for: a line break is CR LF, the second half of a
// surrogate pair is part of the one '?' of the pair.
std::size_t widthAt(const QString& raw, qsizetype i) {
  const QChar c = raw.at(i);
  if (isLineBreak(c)) return 2;
  // Only a low half that follows its high half counts nothing; a stray one falls through and
  // counts one byte.
  if (c.isLowSurrogate() && i > 0 && raw.at(i - 1).isHighSurrogate()) return 0;
  return 1;
}

// Has to write exactly as many bytes per unit as widthAt() reports, otherwise the offsets handed
// to the model point beside the text. "a", U+2029, "b" becomes the four bytes a, CR, LF, b, and
// the offset of b is 3.
std::string modelText(const QString& raw) {
  const auto& table = ansiOfUnit();
  std::string out;
  // The extra 64 bytes are room for the additional CRs; with more line breaks than that the string
  // simply grows.
  out.reserve(static_cast<std::size_t>(raw.size()) + 64);
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw.at(i);
    if (isLineBreak(c))
      out += "\r\n";
    else if (widthAt(raw, i) == 1)
      out += c.isHighSurrogate() ? '?' : table[c.unicode()];
  }
  return out;
}

// Adds up the widths in front of a widget position, so the cost grows with the position. In "ab",
// U+2029, "c", position 3 gives 1 + 1 + 2 = 4. A position beyond the end counts as the end.
std::size_t modelOffset(const QString& raw, int position) {
  std::size_t offset = 0;
  for (qsizetype i = 0; i < std::min<qsizetype>(position, raw.size()); ++i) offset += widthAt(raw, i);
  return offset;
}

// The way back from modelOffset(). In "ab", U+2029, "c", offset 4 gives position 3, and offset 3,
// between CR and LF, falls back to position 2 in front of the break. An offset beyond the text
// gives its end.
int widgetPosition(const QString& raw, std::size_t offset) {
  std::size_t at = 0;
  qsizetype i = 0;
  for (; i < raw.size(); ++i) {
    const std::size_t w = widthAt(raw, i);
    // A unit of width 0 never stops the walk, so an offset behind a surrogate pair lands after
    // both halves and not between them.
    if (at + w > offset) break;
    at += w;
  }
  return static_cast<int>(i);
}

std::size_t modelWidth(const QString& text) { return modelOffset(text, static_cast<int>(text.size())); }

// The model's text for the widget: its line ends become the widget's.
QString widgetText(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += '\n';
      // CR LF is one line end, so its LF is skipped; a lone CR also becomes one '\n', and a lone
      // LF passes unchanged. "a\r\nb\rc" turns into "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  return toQt(lines);
}

// The raw text has one unit for each document position, so cursor positions index it directly.
// toPlainText() would also turn non-breaking spaces into ordinary ones.
QString rawText(const QPlainTextEdit& edit) { return edit.document()->toRawText(); }

// The longest start of `text` that takes at most `room` model bytes.
QString cutToRoom(const QString& text, std::size_t room) {
  std::size_t used = 0;
  qsizetype i = 0;
  for (; i < text.size(); ++i) {
    const std::size_t w = widthAt(text, i);
    // Stops before the unit that no longer fits, so a line break goes in whole or not at all: with
    // room 3, "a\nbc" is cut to "a\n", with room 2 to "a".
    if (used + w > room) break;
    used += w;
  }
  // Never split a surrogate pair.
  if (i > 0 && i < text.size() && text.at(i - 1).isHighSurrogate()) --i;
  return text.left(i);
}

// --- The dialogs -----------------------------------------------------------------------------

QPushButton* helpButton(QWidget* parent, int context) {
  auto* button = new QPushButton(toQt(kButtonHelp), parent);
  button->setObjectName(QStringLiteral("button998"));
  button->setAutoDefault(false);
  // Enabling is settled once, when the button is built, whereas the click looks the handler up
  // again and so reaches the one installed at that moment.
  button->setEnabled(static_cast<bool>(helpHandler()));
  QObject::connect(button, &QPushButton::clicked, [context] {
    if (helpHandler()) helpHandler()(context);
  });
  return button;
}

// The area under the menu bar of dialog 143, laid out by hand as the dialog prescribes.
class NoteDialogBody : public QWidget {
 public:
  // The creator must set the edit field, the line and all three buttons before the body is first
  // resized or asked for its button size; both use the pointers unchecked.
  explicit NoteDialogBody(QWidget* parent) : QWidget(parent) {}
  QWidget* edit = nullptr;
  QFrame* line = nullptr;
  // The order counts: OK, Cancel, Help, matched by index with the rectangles of
  // layoutNoteDialog().
  std::array<QPushButton*, 3> buttons{};

  // Widest and tallest hint combined, so that the three buttons get one common size: hints of
  // 75x23, 90x23 and 60x25 give 90x25.
  QSize buttonSize() const {
    QSize size(0, 0);
    for (QPushButton* b : buttons) size = size.expandedTo(b->sizeHint());
    return size;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const QSize b = buttonSize();
    NoteDialogLayout l = layoutNoteDialog(width(), height(), b.width(), b.height());
    edit->setGeometry(l.edit.x, l.edit.y, l.edit.width, l.edit.height);
    const int lineHeight = line->sizeHint().height();
    // The layout's y is the middle of the line, so the frame starts half its height above: y 300
    // with a height of 3 starts at 299.
    line->setGeometry(l.separator.x, l.separator.y - lineHeight / 2, l.separator.width, lineHeight);
    for (std::size_t i = 0; i < buttons.size(); ++i)
      buttons[i]->setGeometry(l.buttons[i].x, l.buttons[i].y, l.buttons[i].width, l.buttons[i].height);
  }
};

// A command without a key of its own gets an empty sequence, which leaves its action without a
// shortcut.
QKeySequence shortcutOf(int command) {
  switch (command) {
    case note_cmd::cut: return QKeySequence(Qt::SHIFT | Qt::Key_Delete);
    case note_cmd::copy: return QKeySequence(Qt::CTRL | Qt::Key_Insert);
    case note_cmd::paste: return QKeySequence(Qt::SHIFT | Qt::Key_Insert);
    case note_cmd::clear: return QKeySequence(Qt::CTRL | Qt::Key_Delete);
    default: return {};
  }
}

int showNoteDialog(DialogData& data, QWidget* parent) {
  // The cast is unchecked; it holds because this function is registered under NoteDialog's number.
  NoteEditor& editor = static_cast<NoteDialog&>(data).editor;
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("noteDialog"));
  dialog.setWindowTitle(toQt(editor.caption()));
  dialog.setSizeGripEnabled(true);

  auto* menuBar = new QMenuBar(&dialog);
  // Keeps the menu inside the dialog on platforms that would move it to the system's menu bar.
  menuBar->setNativeMenuBar(false);
  auto* body = new NoteDialogBody(&dialog);
  auto* edit = new NoteTextEdit(body);
  edit->setObjectName(QStringLiteral("edit101"));
  body->edit = edit;
  body->line = new QFrame(body);
  body->line->setObjectName(QStringLiteral("line102"));
  body->line->setFrameShape(QFrame::HLine);
  body->line->setFrameShadow(QFrame::Sunken);
  auto* ok = new QPushButton(toQt(kButtonOk), body);
  ok->setObjectName(QStringLiteral("button1"));
  auto* cancel = new QPushButton(toQt(kButtonCancel), body);
  cancel->setObjectName(QStringLiteral("button2"));
  // Enter belongs to the multi-line field, not to a default button.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  body->buttons = {ok, cancel, helpButton(body, NoteDialog::kId)};
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

  const QSize b = body->buttonSize();
  // In height, the minimum leaves room for four button heights and four margins; buttons 25 high
  // make that 100 pixels plus the margins.
  body->setMinimumSize(minimumNoteDialogWidth(b.width()), 4 * b.height() + 4 * kNoteDialogMargin);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(menuBar);
  layout->addWidget(body);

  // The field lives on this function's stack. It is attached before the menu is built because the
  // enabling below already asks the editor, and detached before the function returns.
  QtNoteEditField field(*edit);
  editor.attach(field);

  std::vector<QAction*> actions;
  // Each connection gets a copy of this lambda, but the copies refer to the same vector, so it can
  // be connected while the vector is still being filled.
  auto syncEnabling = [&editor, &actions] {
    for (QAction* a : actions) a->setEnabled(editor.isEnabled(a->data().toInt()));
  };
  for (const NoteMenuPopup& popup : noteEditorMenu()) {
    QMenu* menu = menuBar->addMenu(toQt(popup.title));
    for (const NoteMenuItem& item : popup.items) {
      // An id of 0 marks a separator.
      if (!item.id) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(toQt(item.text));
      action->setObjectName(QStringLiteral("command%1").arg(item.id));
      action->setData(item.id);
      action->setShortcut(shortcutOf(item.id));
      const int id = item.id;
      // A command may change the caption, so the title is read again afterwards, and the focus
      // goes back to the text so that typing can continue.
      QObject::connect(action, &QAction::triggered, &dialog, [&editor, &dialog, edit, id] {
        editor.command(id);
        dialog.setWindowTitle(toQt(editor.caption()));
        edit->setFocus();
      });
      actions.push_back(action);
    }
    QObject::connect(menu, &QMenu::aboutToShow, &dialog, syncEnabling);
  }
  // A disabled action ignores its shortcut. Refreshing only when a menu opens would therefore
  // leave the keys with a stale state after the selection or the undo history has changed.
  QObject::connect(edit, &QPlainTextEdit::selectionChanged, &dialog, syncEnabling);
  QObject::connect(edit, &QPlainTextEdit::undoAvailable, &dialog, syncEnabling);
  syncEnabling();

  dialog.resize(std::max(520, body->minimumWidth()), 380);
  edit->setFocus();
  const int result = dialog.exec();
  // Accepting comes first, while the editor still has its field. Detaching follows for either
  // outcome, since the field ends with this function.
  if (result == QDialog::Accepted) editor.accept();
  editor.detach();
  return result == QDialog::Accepted ? kDialogOk : kDialogCancel;
}

// Dialogs 144 and 145 share their form: the edit lines, the check boxes, then OK and Cancel.
class SearchForm {
 public:
  // The layout is created on the dialog in the initializer list, which relies on dialog_ being
  // declared before layout_. The form goes into the layout at once, so edit lines stand above
  // check boxes and buttons.
  SearchForm(QWidget* parent, const char* name, const char* title)
      : dialog_(parent), layout_(new QVBoxLayout(&dialog_)), form_(new QFormLayout) {
    dialog_.setObjectName(QString::fromLatin1(name));
    dialog_.setWindowTitle(toQt(title));
    layout_->addLayout(form_);
  }
  // The returned widget belongs to the dialog and can be read until the form object is destroyed,
  // thus also after exec(). A starting value longer than the maximum is shortened by the widget.
  QLineEdit* addEdit(const char* name, const char* label, const std::string& value) {
    auto* edit = new QLineEdit(toQt(value), &dialog_);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(static_cast<int>(kMaxSearchTextLength));
    form_->addRow(toQt(label), edit);
    return edit;
  }
  QCheckBox* addCheck(const char* name, const char* text, bool value) {
    auto* box = new QCheckBox(toQt(text), &dialog_);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(value);
    layout_->addWidget(box);
    return box;
  }
  // True for OK.
  bool exec(QWidget* focus) {
    // The buttons are created here so that they end up below whatever was added before. Call it
    // once, after the last field; a second call would append another row of buttons.
    auto* ok = new QPushButton(QStringLiteral("O&k"), &dialog_);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog_);
    cancel->setObjectName(QStringLiteral("button2"));
    QObject::connect(ok, &QPushButton::clicked, &dialog_, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog_, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout_->addLayout(row);
    focus->setFocus();
    return dialog_.exec() == QDialog::Accepted;
  }

 private:
  QDialog dialog_;
  QVBoxLayout* layout_;
  QFormLayout* form_;
};

int showFindDialog(DialogData& data, QWidget* parent) {
  auto& find = static_cast<FindDialog&>(data);
  SearchForm form(parent, "findDialog", kTitleFindDialog);
  QLineEdit* text = form.addEdit("edit100", kLabelSearchFor, find.searchText);
  QCheckBox* matchCase = form.addCheck("check101", kLabelCaseSensitive, find.caseSensitive);
  // Leaving here keeps the caller's struct untouched when the dialog is cancelled.
  if (!form.exec(text)) return kDialogCancel;
  find.searchText = fromQt(text->text());
  find.caseSensitive = matchCase->isChecked();
  return kDialogOk;
}

int showReplaceDialog(DialogData& data, QWidget* parent) {
  auto& replace = static_cast<ReplaceDialog&>(data);
  SearchForm form(parent, "replaceDialog", kTitleReplaceDialog);
  QLineEdit* text = form.addEdit("edit100", kLabelSearchFor, replace.searchText);
  QLineEdit* by = form.addEdit("edit102", kLabelReplaceWith, replace.replaceText);
  QCheckBox* matchCase = form.addCheck("check101", kLabelCaseSensitive, replace.caseSensitive);
  QCheckBox* all = form.addCheck("check103", kLabelReplaceAll, replace.replaceAll);
  QCheckBox* confirm = form.addCheck("check104", kLabelConfirm, replace.confirmReplace);
  // As in the find dialog, nothing is written back unless OK was pressed; the options are read as
  // ticked, without checking them against each other.
  if (!form.exec(text)) return kDialogCancel;
  replace.searchText = fromQt(text->text());
  replace.replaceText = fromQt(by->text());
  replace.caseSensitive = matchCase->isChecked();
  replace.replaceAll = all->isChecked();
  replace.confirmReplace = confirm->isChecked();
  return kDialogOk;
}

// The hint does not read its struct, so every caller's struct of dialog 146 may be shown here.
int showNotesHint(DialogData&, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("notesHintDialog"));
  dialog.setWindowTitle(toQt(kCaptionAttention));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(toQt(kTextNoteDirectoryHint), &dialog);
  text->setObjectName(QStringLiteral("hintText"));
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* ok = new QPushButton(toQt(kButtonOk), &dialog);
  ok->setObjectName(QStringLiteral("button1"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(helpButton(&dialog, NotesHintDialog::kId));
  layout->addLayout(row);
  // The result is ignored: closing the hint with Esc counts as OK too.
  dialog.exec();
  return kDialogOk;
}

// These objects register the views during static initialization. Each number must stay paired with
// the function that casts to its struct.
const DialogViewRegistration noteView(NoteDialog::kId, showNoteDialog);
const DialogViewRegistration findView(FindDialog::kId, showFindDialog);
const DialogViewRegistration replaceView(ReplaceDialog::kId, showReplaceDialog);
const DialogViewRegistration hintView(NotesHintDialog::kId, showNotesHint);

}  // namespace

// Replaces the previous handler; an empty function removes it. Buttons already on screen keep
// their enabled state but test the handler again when clicked.
void setNoteHelpHandler(std::function<void(int helpContext)> handler) { helpHandler() = std::move(handler); }

// --- The text widget and the field -----------------------------------------------------------

NoteTextEdit::NoteTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  // Wrapping is display only and adds no line breaks to the text, so the byte count does not
  // depend on the window's width.
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab goes into the note as a character, which is why keyPressEvent() counts it.
  setTabChangesFocus(false);
}

// Measures the whole text as the model would store it. With 65519 bytes in the note and 10 of them
// selected, 10 are free; with nothing selected, none.
std::size_t NoteTextEdit::room() const {
  const QString raw = rawText(*this);
  const QTextCursor c = textCursor();
  const std::size_t total = modelWidth(raw);
  const std::size_t selected = modelOffset(raw, c.selectionEnd()) - modelOffset(raw, c.selectionStart());
  const std::size_t kept = total - selected;
  // The comparison keeps the unsigned subtraction from wrapping when the text is already over the
  // limit.
  return kept < kMaxNoteLength ? kMaxNoteLength - kept : 0;
}

void NoteTextEdit::keyPressEvent(QKeyEvent* event) {
  // STRG+ENTF belongs to the menu's "&Löschen", which deletes the selection only; the widget
  // would take the key first and, without a selection, delete the next word.
  if (event->key() == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
      c.removeSelectedText();
      setTextCursor(c);
    }
    // Accepted even without a selection, so the key neither reaches the base class nor travels on
    // to the parent.
    event->accept();
    return;
  }
  // Zero stands for keys that insert nothing, such as arrows or Backspace; they pass even when the
  // note is full. Enter needs 2 bytes, a letter 1, so with one byte left a letter still fits and
  // Enter is refused.
  std::size_t needed = 0;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    needed = 2;
  else if (!event->text().isEmpty() && (event->text().at(0).isPrint() || event->text() == QLatin1String("\t")))
    needed = modelWidth(event->text());
  if (needed > 0 && needed > room()) {
    QApplication::beep();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Qt comes here for pasting and for dropping. insertText() replaces the selection, in line with
// room(), which counts the selected bytes as free.
void NoteTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  const QString text = source->text();
  const QString fits = cutToRoom(text, room());
  if (fits.size() < text.size()) QApplication::beep();
  textCursor().insertText(fits);
  ensureCursorVisible();
}

std::string QtNoteEditField::text() const { return modelText(rawText(edit_)); }

void QtNoteEditField::setText(const std::string& text) {
  // setPlainText() resets the document's modified flag, so the flag is saved before and put back
  // after.
  const bool wasModified = modified();
  edit_.setPlainText(widgetText(text));
  edit_.moveCursor(QTextCursor::Start);
  setModified(wasModified);
}

// Without a selection, start and end both give the cursor's offset.
std::size_t QtNoteEditField::selectionStart() const {
  return modelOffset(rawText(edit_), edit_.textCursor().selectionStart());
}

std::size_t QtNoteEditField::selectionEnd() const {
  return modelOffset(rawText(edit_), edit_.textCursor().selectionEnd());
}

// Both ends are converted against the same raw text. The anchor goes to the start and the cursor
// to the end, so it is the end that gets scrolled into view; equal offsets just place the cursor.
void QtNoteEditField::setSelection(std::size_t start, std::size_t end) {
  const QString raw = rawText(edit_);
  QTextCursor c = edit_.textCursor();
  c.setPosition(widgetPosition(raw, start));
  c.setPosition(widgetPosition(raw, end), QTextCursor::KeepAnchor);
  edit_.setTextCursor(c);
  edit_.ensureCursorVisible();
}

// textCursor() returns a copy, so it must be set again to move the visible cursor behind the new
// text. Without a selection the text is inserted at the cursor.
void QtNoteEditField::replaceSelection(const std::string& text) {
  QTextCursor c = edit_.textCursor();
  c.insertText(widgetText(text));
  edit_.setTextCursor(c);
  edit_.ensureCursorVisible();
}

bool QtNoteEditField::modified() const { return edit_.document()->isModified(); }
void QtNoteEditField::setModified(bool modified) { edit_.document()->setModified(modified); }
bool QtNoteEditField::canUndo() const { return edit_.document()->isUndoAvailable(); }

// Does nothing to the text when nothing is selected, and leaves the clipboard alone, unlike cut().
void QtNoteEditField::deleteSelection() {
  QTextCursor c = edit_.textCursor();
  c.removeSelectedText();
  edit_.setTextCursor(c);
}

}  // namespace q4
