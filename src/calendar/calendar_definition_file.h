// Loading and saving calendar definition files (.VR3), a new definition's file name, and the
// plain calendar systems for reckoning in another system. Messages go to the person through
// the Ui; I/O errors through the retry report of the storage layer.
#pragma once

#include <memory>
#include <string>

#include "calendar/calendar_definition.h"
#include "storage/file_utils.h"

namespace q4 {

class CalendarList;
class Clock;

// Texts of the string table.
inline constexpr const char* kInvalidDefinitionFileText = "Ung\xFCltige Kalender-Definitionsdatei (%s)!";
inline constexpr const char* kFileInvalidText = "Datei %s ung\xFCltig!";
inline constexpr const char* kFileNotFoundText = "Datei %s nicht gefunden!";
inline constexpr const char* kAlreadyLoadedText = "Kalendarium %s ist bereits geladen!";
inline constexpr const char* kNothingLoadedText = "Kein Kalendarium geladen!";
inline constexpr const char* kOnlyOneLoadedText = "Nur ein Kalender geladen!";
inline constexpr const char* kDefinitionCreatedText = "Kalendarium %s wurde geladen!";
inline constexpr const char* kSaveChangesQuestion = "\xC4nderungen in Datei %s speichern?";
inline constexpr const char* kInformationCaption = "Information";
inline constexpr const char* kAttentionCaption = "Achtung!";
inline constexpr const char* kDefaultDefinitionName = "V_Kal.VR3";

// A name without extension gets ".VR3"; a name without directory is looked for along the
// search path; the result is the fullPath (the spelling given, or that of the file found).
FilePath prepareDefinitionFileName(const FileContext& ctx, const FilePath& name);

// Reads the header: the type letter when type and signature are valid; otherwise "Ungültige
// Kalender-Definitionsdatei (%s)!" (or the I/O report) and 0.
char checkDefinitionFile(const FileContext& ctx, const FilePath& fileName);

// Reads a definition; none after a message (empty name, already in `loaded`, invalid file,
// an I/O error). Its current date is today in its own reckoning (1.1.1 for 'F').
std::unique_ptr<CalendarDefinition> loadDefinition(const FileContext& ctx, Clock& clock,
                                                   const FilePath& fileName,
                                                   const CalendarList* loaded = nullptr);

// Writes the file (the old one kept as .BAK): the new one is written complete beside it and
// takes its place. With `ask` the question comes first: No clears the modified flag and
// answers true, Cancel answers false. A failed write is reported (with a retry) and answers
// false with the modified flag still set; the old file is then untouched (or, when only the last
// step failed, the .BAK).
bool saveDefinition(const FileContext& ctx, CalendarDefinition& definition, bool ask);

// The file image of a definition (names converted to the OEM code page) and back.
DefinitionImage definitionImage(const CalendarDefinition& definition);

// "NEU0000.VR3", "NEU0001.VR3", ... "NEU10000.VR3" ... as full paths in the current directory: the first that is
// neither the name of a loaded definition nor an existing file.
FilePath nextNewDefinitionName(const FileContext& ctx, const CalendarList& loaded);

// A plain system of a type, for date arithmetic in another reckoning; none for an unknown
// letter, or with "Zuwenig Speicherplatz!" when memory runs out.
std::unique_ptr<CalendarSystem> createEmptySystem(Ui& ui, char typeLetter);

}  // namespace q4
