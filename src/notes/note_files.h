// The note files of an appointment file: where they live, how they are named, and reading,
// writing, copying and deleting them. Every caller that touches notes (the note editor,
// packing, copying appointments, import and export) goes through these functions, so that the
// naming rule and the handling of I/O errors are the same everywhere.
//
// The notes of /PLAN/BUERO.TQ4 live in the directory /PLAN/BUERO/; note 42 is the file
// 00000042.NTZ there. Numbers run from 1 to 99999999; 0 in an appointment means "no note". A
// note file holds the text as the edit field gives it (Windows-1252, lines ending in CR LF),
// with no header and no terminating byte, at most 65519 bytes as the editor writes it.
//
// Every step that touches the disk runs in the retry loop of the I/O error report. Answering
// No ("go on as if it worked") cannot make a failed read or write work, so here it fails the
// step like Cancel does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"
#include "storage/file_utils.h"

namespace q4 {

inline constexpr std::int32_t kMaxNoteNumber = 99999999;
// The most the editor's field holds, and what a longer file is shortened to.
inline constexpr std::size_t kMaxNoteLength = 65519;
inline constexpr char kNoteExtension[] = ".NTZ";

inline bool isValidNoteNumber(std::int32_t number) { return number >= 1 && number <= kMaxNoteNumber; }

// The note directory of an appointment file: the file's directory followed by its base name,
// ending in '/' ("/A/TERMINE.TQ4" gives "/A/TERMINE/"). Pure name arithmetic.
FilePath noteDirectoryOf(const FilePath& appointmentFile);

// The note directory of one appointment file, made for the time its notes are worked on.
class NoteDirectory {
 public:
  // `path` ends in '/' (one is added when it does not).
  explicit NoteDirectory(const FilePath& path) : path_(path.asDirectory()) {}
  // The directory of an appointment file, without looking at the disk.
  static NoteDirectory of(const FilePath& appointmentFile) { return NoteDirectory(noteDirectoryOf(appointmentFile)); }
  const FilePath& path() const { return path_; }

 private:
  FilePath path_;
};

// The directory + the number in eight digits with leading zeros + ".NTZ".
FilePath noteFileName(std::int32_t number, const NoteDirectory& directory);
// The number of a note file name ("00000042.NTZ", letter case ignored, with or without a
// directory); none for every other name.
std::optional<std::int32_t> noteNumberOfFileName(std::string_view name);

// Dialog 146 "Achtung!": the hint shown before the first note of an appointment file creates
// its note directory (the text kTextNoteDirectoryHint, buttons "O&k" and "&Hilfe").
struct NotesHintDialog : DialogData {
  static constexpr int kId = 146;
  int dialogId() const override { return kId; }
};

// The note directory of an appointment file, created after dialog 146 when it does not exist.
// None when the name is empty or the creation was given up.
std::optional<NoteDirectory> openNoteDirectory(const FileContext& ctx, const FilePath& appointmentFile);

bool noteExists(const FileContext& ctx, std::int32_t number, const NoteDirectory& directory);

// The smallest number from `from` on (at least 1) whose note file does not exist; 0 when every
// number is taken.
std::int32_t firstFreeNoteNumber(const FileContext& ctx, const NoteDirectory& directory,
                                 std::int32_t from = 1);

// The numbers of the note files in the directory, ascending; empty when the directory does not
// exist, none when it could not be listed.
std::optional<std::vector<std::int32_t>> existingNoteNumbers(const FileContext& ctx,
                                                             const NoteDirectory& directory);

struct NoteRead {
  bool ok = false;                  // false: unreadable, or the person would not shorten it
  std::optional<std::string> text;  // none: there is no note file
  bool shortened = false;           // the file was longer than kMaxNoteLength
};

// Reads a note for the editor. A missing file (or a number that names no note) succeeds with no
// text. A file longer than 65519 bytes asks "Datei %s zu groß!\nKürzen?": No fails, Yes gives
// the first 65519 bytes.
NoteRead readNote(const FileContext& ctx, std::int32_t number, const NoteDirectory& directory);

// Writes the text as the note's whole content (an empty text makes an empty file). The text
// goes to a scratch file beside the note first and then takes its place in one step, so a
// failed write leaves the previous note as it was. False on failure or an invalid number.
bool writeNote(const FileContext& ctx, std::int32_t number, const NoteDirectory& directory,
               std::string_view text);

// Deletes the note file; a missing file and every error are ignored.
void deleteNote(const FileContext& ctx, std::int32_t number, const NoteDirectory& directory);

// Packing's clean-up: deletes every note file of the directory whose number is not in `used`
// (in any order, duplicates allowed); files that are not named like notes stay. Answers how
// many were deleted; nothing is deleted when the directory cannot be listed.
int deleteUnusedNotes(const FileContext& ctx, const NoteDirectory& directory, std::vector<std::int32_t> used);

// Moves every note of `from` into `to` (made when missing; a note of the same number there is
// replaced) and removes `from` once it is empty: the notes go with an appointment file that is
// saved under another name. False when a note could not be moved (it stays where it was).
bool moveNotes(const FileContext& ctx, const NoteDirectory& from, const NoteDirectory& to);

enum class NoteCopy { copied, sourceMissing, failed };

// Copies a note file byte for byte (whatever its length, empty notes included) to another
// number and/or directory, replacing a note that is there; the copy keeps the source's
// modification time. The target directory must exist (openNoteDirectory).
NoteCopy copyNote(const FileContext& ctx, std::int32_t fromNumber, const NoteDirectory& from,
                  std::int32_t toNumber, const NoteDirectory& to);

}  // namespace q4
