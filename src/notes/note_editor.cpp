#include "notes/note_editor.h"

#include <algorithm>

#include "appointments/appointment_file.h"
#include "appointments/identities.h"
#include "notes/note_texts.h"
#include "platform/codepage.h"
#include "platform/text_format.h"
#include "storage/io_error.h"

namespace q4 {

namespace {

// saveEntry rewrites an entry of any state other than changed or deleted in place and leaves
// its key in the index as it is.
constexpr std::uint8_t kEntryRewriteInPlace = 5;

// A macro word is taken up to the next blank and at most this long.
constexpr std::size_t kMaxMacroWord = 255;

// Line ends count as blanks too, so that a word never runs on into the next line.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

const std::vector<NoteMenuPopup>& noteEditorMenu() {
  static const std::vector<NoteMenuPopup> menu = {
      {"&Bearbeiten",
       {{note_cmd::undo, "&R\xFC" "ckg\xE4ngig"},
        {0, nullptr},
        {note_cmd::cut, "&Ausschneiden\tUMSCHALT+ENTF"},
        {note_cmd::copy, "&Kopieren\tSTRG+EINFG"},
        {note_cmd::paste, "&Einf\xFCgen\tUMSCHALT+EINFG"},
        {note_cmd::clear, "&L\xF6schen\tSTRG+ENTF"}}},
      {"&Notiz",
       {{note_cmd::newNote, "&Neue Notiz"},
        {0, nullptr},
        {note_cmd::insertAppointment, "&Termin einf\xFCgen"},
        {note_cmd::expandMacros, "Makros &expandieren"}}},
      {"&Suchen",
       {{note_cmd::find, "&Suchen"}, {note_cmd::replace, "&Ersetzen"}, {note_cmd::findNext, "&Weitersuchen"}}},
      {"&Zeichensatz",
       {{note_cmd::oemToAnsi, "&ASCII (DOS) --> ANSI (Windows)"},
        {note_cmd::ansiToOem, "A&NSI (Windows) --> ASCII (DOS)"}}},
  };
  return menu;
}

NoteEditor::NoteEditor(const NoteEditorServices& services, NoteDirectory directory, MacroAppointment appointment,
                       std::int32_t noteNumber, std::string text)
    : services_(services),
      directory_(std::move(directory)),
      appointment_(std::move(appointment)),
      number_(noteNumber),
      text_(std::move(text)) {}

void NoteEditor::attach(NoteEditField& field) {
  field_ = &field;
  field.setText(text_);
  field.setModified(false);
}

void NoteEditor::accept() {
  if (!field_) return;
  text_ = field_->text();
  changed_ = field_->modified();
  accepted_ = true;
}

bool NoteEditor::isEnabled(int command) const {
  switch (command) {
    case note_cmd::undo:
      return field_ && field_->canUndo();
    case note_cmd::cut:
    case note_cmd::copy:
    case note_cmd::clear:
      return field_ && field_->hasSelection();
    default:
      return true;
  }
}

bool NoteEditor::command(int command) {
  if (!field_) return false;
  switch (command) {
    case note_cmd::insertAppointment: insertAppointment(); break;
    case note_cmd::expandMacros: expandNoteMacros(); break;
    case note_cmd::undo: field_->undo(); break;
    case note_cmd::cut: field_->cut(); break;
    case note_cmd::copy: field_->copy(); break;
    case note_cmd::paste: field_->paste(); break;
    case note_cmd::clear: field_->deleteSelection(); break;
    case note_cmd::newNote: newNote(); break;
    case note_cmd::find: find(); break;
    case note_cmd::replace: replace(); break;
    case note_cmd::findNext: search(); break;
    case note_cmd::oemToAnsi: convertOemToAnsi(); break;
    case note_cmd::ansiToOem: convertAnsiToOem(); break;
    default: return false;
  }
  return true;
}

void NoteEditor::replaceSelectionWithin(std::string text) {
  const std::size_t kept = field_->length() - (field_->selectionEnd() - field_->selectionStart());
  const std::size_t room = kept < kMaxNoteLength ? kMaxNoteLength - kept : 0;
  if (text.size() > room) {
    text.resize(room);
    services_.files.ui.beep();
  }
  field_->replaceSelection(text);
}

void NoteEditor::insertAppointment() {
  if (!field_) return;
  replaceSelectionWithin(expandMacros(appointment_.text, appointment_, services_.calendars, services_.clock,
                                      MacroSource::ownText));
}

void NoteEditor::expandNoteMacros() {
  if (!field_) return;
  WaitCursor wait(services_.files.ui);
  std::string text = field_->text();
  std::size_t pos = 0;
  for (;;) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    if (pos >= text.size()) break;
    std::size_t end = pos;
    while (end < text.size() && !isBlank(text[end]) && end - pos < kMaxMacroWord) ++end;
    const std::string word = text.substr(pos, end - pos);
    if (word.find('%') == std::string::npos) {
      pos = end;
      continue;
    }
    // A note is not the appointment's own text, so %TERMIN stands for that text here.
    std::string expanded =
        expandMacros(word, appointment_, services_.calendars, services_.clock, MacroSource::otherText);
    if (expanded == word) {
      pos = end;
      continue;
    }
    field_->setSelection(pos, end);
    replaceSelectionWithin(std::move(expanded));
    pos = field_->selectionEnd();
    text = field_->text();
  }
}

void NoteEditor::newNote() {
  if (!field_) return;
  std::int32_t number = firstFreeNoteNumber(services_.files, directory_);
  if (number == 0) {
    reportOutOfMemory(services_.files.ui);
    return;
  }
  number_ = number;
  field_->setText("");
  field_->setModified(false);
}

void NoteEditor::find() {
  FindDialog dialog;
  dialog.searchText = search_.searchText;
  dialog.caseSensitive = search_.caseSensitive;
  if (services_.files.ui.showDialog(dialog) != kDialogOk) return;
  search_.searchText = dialog.searchText.substr(0, kMaxSearchTextLength);
  search_.caseSensitive = dialog.caseSensitive;
  search_.isReplace = false;
  search();
}

void NoteEditor::replace() {
  ReplaceDialog dialog;
  dialog.searchText = search_.searchText;
  dialog.replaceText = search_.replaceText;
  dialog.caseSensitive = search_.caseSensitive;
  dialog.replaceAll = search_.replaceAll;
  dialog.confirmReplace = search_.confirmReplace;
  if (services_.files.ui.showDialog(dialog) != kDialogOk) return;
  search_.searchText = dialog.searchText.substr(0, kMaxSearchTextLength);
  search_.replaceText = dialog.replaceText.substr(0, kMaxSearchTextLength);
  search_.caseSensitive = dialog.caseSensitive;
  search_.replaceAll = dialog.replaceAll;
  search_.confirmReplace = dialog.confirmReplace;
  search_.isReplace = true;
  search();
}

void NoteEditor::search() {
  if (!field_) return;
  Ui& ui = services_.files.ui;
  if (search_.searchText.empty()) {
    ui.messageBox({kTextNoSearchText, kCaptionError, MessageIcon::exclamation, MessageButtons::ok});
    return;
  }
  const bool all = search_.isReplace && search_.replaceAll;
  for (;;) {
    const std::size_t at =
        findInNote(field_->text(), field_->selectionEnd(), search_.searchText, search_.caseSensitive);
    if (at == std::string::npos) {
      if (!all)
        ui.messageBox({notFoundText(search_.searchText), kCaptionError, MessageIcon::exclamation, MessageButtons::ok});
      return;
    }
    field_->setSelection(at, at + search_.searchText.size());
    if (search_.isReplace) {
      MessageAnswer answer = MessageAnswer::yes;
      if (search_.confirmReplace)
        answer = ui.messageBox(
            {kTextReplaceQuestion, kCaptionSearchReplace, MessageIcon::question, MessageButtons::yesNoCancel});
      if (answer == MessageAnswer::yes)
        replaceSelectionWithin(search_.replaceText);
      else if (answer != MessageAnswer::no)
        return;
    }
    if (!all) return;
  }
}

void NoteEditor::convertWhole(std::string (*convert)(std::string_view)) {
  if (!field_) return;
  WaitCursor wait(services_.files.ui);
  const std::string converted = convert(field_->text());
  if (converted == field_->text()) return;
  // Through the selection, so that the conversion counts as an edit (it is saved on "O&k")
  // and can be undone.
  field_->setSelection(0, field_->length());
  field_->replaceSelection(converted);
}

void NoteEditor::convertOemToAnsi() { convertWhole([](std::string_view s) { return oemToAnsi(s); }); }
void NoteEditor::convertAnsiToOem() { convertWhole([](std::string_view s) { return ansiToOem(s); }); }

bool editNote(const NoteEditorServices& services, ListEntry& entry) {
  if (!entry.file) return false;
  const FileContext& ctx = services.files;
  std::optional<NoteDirectory> directory = openNoteDirectory(ctx, entry.file->dataName);
  if (!directory) {
    reportOutOfMemory(ctx.ui);
    return false;
  }
  std::int32_t number = entry.record.noteNumber;
  std::string text;
  if (isValidNoteNumber(number)) {
    if (!noteExists(ctx, number, *directory)) {
      if (askQuestion(ctx.ui, kTextNoteNotFound, noteFileName(number, *directory)) != MessageAnswer::yes)
        return false;
    } else {
      NoteRead read = readNote(ctx, number, *directory);
      // An unreadable note is not opened as an empty one, which "O&k" would then overwrite.
      if (!read.ok) return false;
      text = read.text.value_or("");
    }
  } else {
    // No note yet (or a number no note file can have): the note gets the first free number,
    // which the entry takes only when the note is written.
    number = firstFreeNoteNumber(ctx, *directory);
    if (number == 0) {
      reportOutOfMemory(ctx.ui);
      return false;
    }
  }

  NoteEditor editor(services, *directory, macroAppointmentOf(entry.record), number, std::move(text));
  NoteDialog dialog(editor);
  if (ctx.ui.showDialog(dialog) != kDialogOk) return false;
  if (!editor.textChanged()) return true;

  // A number whose file was never written stays free, and another appointment could be given
  // it; so the entry takes the number only together with its file.
  if (!writeNote(ctx, editor.noteNumber(), *directory, editor.text())) return false;
  const bool sameRecord = entry.record.noteNumber == editor.noteNumber();
  entry.record.noteNumber = editor.noteNumber();
  entry.state = kEntryRewriteInPlace;
  if (!saveEntry(entry, *entry.file)) return false;
  // The note goes out as the appointment's description: a new text is a new version of it,
  // which saveEntry does not see when the record stayed as it was.
  if (sameRecord && entry.recordNumber != 0)
    noteAppointmentChanged(*entry.file, entry.recordNumber, entry.record, entry.record);
  return true;
}

}  // namespace q4
