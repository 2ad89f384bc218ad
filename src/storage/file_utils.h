// The file utilities every file-handling part of the program uses: existence test, copy with
// a free-space check, rename that also works across file systems, backup before overwriting,
// temporary names, deletion, full paths and the search along PATH.
//
// Every utility takes a FileContext, the file system and the person it may have to ask;
// I/O errors go through the retry loop of io_error.h. Paths use '/' and keep the person's
// spelling; the FileSystem takes the exact name and looks without regard to letter case only
// when that does not exist. Where a drive mattered on the old platform (free space,
// renaming), the file system that holds the file is meant.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/ui.h"
#include "storage/io_error.h"

namespace q4 {

struct FileContext {
  FileSystem& fs;
  Ui& ui;
};

inline constexpr const char* kNoRoomForBackupText =
    "Nicht gen\xFCgend Platz zum Anlegen einer .BAK - Datei!";
inline constexpr const char* kOverwriteQuestion18 = "Datei %s \xFC" "berschreiben?";

// The longest name a fixed name field of a stored format holds (a length byte and 79 characters).
// Names are never cut in memory; one that does not fit is refused where it would be stored.
inline constexpr std::size_t kNameFieldLength = 79;
inline constexpr const char* kTextNameTooLong =
    "%s\n\nDieser Name ist l\xE4nger als 79 Zeichen und kann hier nicht gespeichert werden.";

inline constexpr const char* kTextNameNotStorable =
    "%s\n\nDieser Name enth\xE4lt Zeichen au\xDF" "erhalb des Windows-Zeichensatzes und kann hier nicht "
    "gespeichert werden.";

// True when `name` can be kept in a stored format's text, which holds Windows-1252 only;
// otherwise false after kTextNameNotStorable.
bool fitsStoredText(Ui& ui, const FilePath& name);
// True when `name` fits a fixed name field (its characters and its width); otherwise false
// after kTextNameNotStorable or kTextNameTooLong.
bool fitsNameField(Ui& ui, const FilePath& name);

// Pieces in which copyFile moves the data.
inline constexpr std::size_t kCopyPieceSize = 65024;

// True when a directory search finds a file (not a directory) of that name; '*' and '?' in
// the file name part are patterns.
bool fileExists(const FileContext& ctx, const FilePath& name);

// Copies `source` to `destination` (created anew) and gives the copy the source's
// modification time. Refuses an empty source, a copy onto the source itself, and a target
// file system with less free space than the source size rounded down to 512 plus 1024 bytes
// (with a message). Reads are reported on the source name and writes on the destination name;
// `ignore` goes on (an unreadable piece is copied as zeros), `giveUp` stops. An incomplete
// copy is removed again. Answers true when the copy reached the end of the source.
bool copyFile(const FileContext& ctx, const FilePath& source, const FilePath& destination);

// Renames; across file systems (code 17) copies and removes the source. Other errors go
// through the retry loop on the source name. Answers whether the file now has the new name;
// it never exists under both names afterwards because of a half-done move.
bool renameFile(const FileContext& ctx, const FilePath& source, const FilePath& destination);

// Before `name` is overwritten: keeps the current file as <directory><base>.BAK (the extension
// in the file's letter case, see siblingName), replacing an
// older backup. With `ask`, "Datei %s überschreiben?" must be answered Yes first. Succeeds at
// once when the file does not exist (and when the file itself is the .BAK name).
bool backupBeforeOverwrite(const FileContext& ctx, const FilePath& name, bool ask);

// A name in the temporary directory beginning with "JQ" that no file has; empty when the
// system cannot give one.
FilePath makeTempName(const FileContext& ctx);

// Deletes, ignoring every error.
void deleteFile(const FileContext& ctx, const FilePath& name);

// The current directory, ending in '/'.
FilePath currentDirectory(const FileContext& ctx);

// The absolute form of `name` ("." and ".." taken out) in the spelling given, or, where that
// exact path does not exist, in the spelling of what the case-blind fallback finds
// (FileSystem::realName); empty stays empty. Every name the program keeps and shows is this.
FilePath fullPath(const FileContext& ctx, const FilePath& name);

// `name` (".VR3" added by withDefaultExtension) in the current directory, then in the
// directories of `pathList` (separated by ':'), as the fullPath of the first hit; empty when
// there is none. The overload without a list uses the environment variable PATH.
FilePath findOnPath(const FileContext& ctx, const FilePath& name, const std::string& pathList);
FilePath findOnPath(const FileContext& ctx, const FilePath& name);

// Tests a directory by making it the current one and returning to the previous one. Without
// `report`, or when it worked, `code` is the error code (0: the directory is usable); with
// `report` a failure is shown by reportIoError and its answer is in `answer`.
struct DirectoryCheck {
  IoCode code = 0;
  bool reported = false;
  RetryAnswer answer = RetryAnswer::giveUp;  // when reported
};
DirectoryCheck checkDirectory(const FileContext& ctx, const FilePath& directory, bool report);

// The directories of a PATH-style list (the system's bytes), separated by ':' as on this system
// (the old one used ';'); empty entries are left out.
std::vector<FilePath> splitPathList(const std::string& list);

// The value of the environment variable PATH as the system has it, or empty.
std::string environmentPath();

}  // namespace q4
