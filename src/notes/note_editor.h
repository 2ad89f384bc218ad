// The note editor: dialog 143 "Notiz" over the note of one appointment, with its menu 101
// (insert the appointment's text, expand macros, the edit field's undo and clipboard
// commands, a new note, search and replace, conversion between the DOS and the Windows
// character set).
//
// editNote runs the whole flow for a list entry: the note directory, the question for a
// missing note file, reading the note, the dialog, and on "O&k" writing the note and the entry
// back. While the dialog is open its view hands every menu command to the NoteEditor, which
// works on the view's edit field through NoteEditField and talks to the person through the Ui.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appointments/list_entry.h"
#include "calendar/calendar_list.h"
#include "notes/note_edit_field.h"
#include "notes/note_files.h"
#include "notes/note_search.h"
#include "platform/clock.h"
#include "recurrence/expand_macros.h"
#include "storage/file_utils.h"

namespace q4 {

// The commands of menu 101.
namespace note_cmd {
constexpr int cut = 24320;
constexpr int copy = 24321;
constexpr int paste = 24322;
constexpr int clear = 24323;
constexpr int newNote = 24324;
constexpr int undo = 24325;
constexpr int find = 24326;
constexpr int replace = 24327;
constexpr int findNext = 24328;
constexpr int insertAppointment = 24336;
constexpr int expandMacros = 24337;
constexpr int ansiToOem = 24339;
constexpr int oemToAnsi = 24341;
}  // namespace note_cmd

// Menu 101 as data for the view: popups of items, an id of 0 being a separator.
struct NoteMenuItem {
  int id;
  const char* text;
};
struct NoteMenuPopup {
  const char* title;
  std::vector<NoteMenuItem> items;
};
const std::vector<NoteMenuPopup>& noteEditorMenu();

// What the editor needs besides the note: the files and the person, and for the macros the
// loaded calendars and today.
struct NoteEditorServices {
  FileContext files;
  const CalendarList& calendars;
  Clock& clock;
};

class NoteEditor {
 public:
  NoteEditor(const NoteEditorServices& services, NoteDirectory directory, MacroAppointment appointment,
             std::int32_t noteNumber, std::string text);

  // The number the note will be written under; the caption shows its file name.
  std::int32_t noteNumber() const { return number_; }
  FilePath caption() const { return noteFileName(number_, directory_); }
  const NoteDirectory& directory() const { return directory_; }
  SearchSettings& searchSettings() { return search_; }

  // The view's edit field while the dialog is open: attaching puts the note's text into it.
  void attach(NoteEditField& field);
  void detach() { field_ = nullptr; }
  // "O&k": takes the field's text and whether it was changed.
  void accept();
  bool accepted() const { return accepted_; }
  bool textChanged() const { return accepted_ && changed_; }
  const std::string& text() const { return text_; }

  // Whether a command of menu 101 is enabled now (asked each time the menu opens).
  bool isEnabled(int command) const;
  // Runs a command of menu 101; false for an id that is not one.
  bool command(int command);

  void insertAppointment();
  void expandNoteMacros();
  void newNote();
  void find();
  void replace();
  // Searches (and replaces) with the current settings.
  void search();
  void convertOemToAnsi();
  void convertAnsiToOem();

 private:
  // Puts `text` in place of the selection, cut to what the field still holds (with a beep).
  void replaceSelectionWithin(std::string text);
  void convertWhole(std::string (*convert)(std::string_view));

  NoteEditorServices services_;
  NoteDirectory directory_;
  MacroAppointment appointment_;
  std::int32_t number_;
  std::string text_;
  bool changed_ = false;
  bool accepted_ = false;
  SearchSettings search_;
  NoteEditField* field_ = nullptr;
};

// Dialog 143 "Notiz": the view shows the editor's caption and menu and its edit field (multi-line,
// up to 65519 characters), with the buttons "O&k", "&Abbruch" and "&Hilfe"; it attaches the
// field on opening, runs the menu through the editor, calls accept() on "O&k" and detaches.
struct NoteDialog : DialogData {
  static constexpr int kId = 143;
  explicit NoteDialog(NoteEditor& editor) : editor(editor) {}
  int dialogId() const override { return kId; }
  NoteEditor& editor;
};

// The note editor for one list entry (its file must be set). True when the editor was closed
// with "O&k" and whatever had to be written was written; the entry then carries the note's
// number and was written back with saveEntry, whose announcement updates the windows.
bool editNote(const NoteEditorServices& services, ListEntry& entry);

}  // namespace q4
