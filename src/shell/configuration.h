// The configuration file (.CFG): a user-editable text file of bracketed comment lines and
// "Key=Value" lines with nine keys, read at start-up when it is named on the command line and
// edited by the configuration dialog.
//
// Character set: the file holds the Windows character set (Windows-1252), byte for byte as the
// texts are held in memory, because that is how the program has always written it. The file
// names of the record are paths as the system spells them, converted when the file is read and
// written; a name without a Windows-1252 form is refused when the file is written. Lines end in CR LF when written; reading also takes LF
// alone, and a Ctrl-Z ends the file as in DOS text files.
//
// Reading stops at the first bad line with message 183 and failure; what was read up to then
// stays in the record, which the caller then treats as unusable. An I/O error on the file is
// offered for retry; here only retrying goes on: No ends reading and writing like Cancel,
// since a file half read or half written is of no use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/program_directory.h"
#include "storage/file_utils.h"

namespace q4 {

// Longest file name a configuration keeps (the program's file-name fields hold 79 characters).
inline constexpr std::size_t kMaxFileNameLength = 79;
// Only the first 255 characters of a line count.
inline constexpr std::size_t kMaxConfigurationLine = 255;

// The string table entries of the file: the comment lines and the keys with their "=".
inline constexpr const char* kCommentToday162 = "[Termine f\xFCr heute anzeigen]";
inline constexpr const char* kCommentPlus163 =
    "[+ Zeichen am Ende des Dateinamens bewirkt, da\xDF das Programm auch dann]";
inline constexpr const char* kCommentPlus164 = "[gestartet wird, wenn keine Termine vorliegen]";
inline constexpr const char* kCommentAdvance165 = "[Voranzeige f\xFCr alle Termine xxx Tage]";
inline constexpr const char* kCommentTransfer166 =
    "[Termindatei bei Suche nach Terminen f\xFCr heute automatisch aktualisieren]";
inline constexpr const char* kCommentYesNo167 = "[ 1 = ja, 0 = nein ]";
inline constexpr const char* kCommentWhole168 = "[Termindatei laden und gesamten Inhalt anzeigen]";
inline constexpr const char* kCommentLoad169 = "[Kalenderdefinition laden, aber nicht anzeigen]";
inline constexpr const char* kCommentShow170 = "[Kalenderdefinition laden und Kalender anzeigen]";
inline constexpr const char* kCommentPrinter171 = "[Druckerdefinitionsdatei laden]";
inline constexpr const char* kCommentDesktop172 =
    "[Zustand der Oberfl\xE4" "che bei Programmende speichern]";
inline constexpr const char* kCommentPast173 =
    "[Bei Anzeige von Terminen f\xFCr HEUTE auf zur\xFC" "ckliegende Termine hinweisen]";
inline constexpr const char* kKeyToday174 = "TermineHeute=";
inline constexpr const char* kKeyAdvance175 = "Voranzeige=";
inline constexpr const char* kKeyTransfer176 = "AutomatischUebertragen=";
inline constexpr const char* kKeyWhole177 = "TermineGlobal=";
inline constexpr const char* kKeyLoad178 = "LadeKalender=";
inline constexpr const char* kKeyShow179 = "ZeigeKalender=";
inline constexpr const char* kKeyPrinter180 = "Druckerdefinition=";
inline constexpr const char* kKeyDesktop181 = "DesktopAutoStore=";
inline constexpr const char* kKeyPast182 = "FrageZurueckliegende=";
inline constexpr const char* kInvalidConfiguration183 = "Ung\xFCltige Konfigurationsdatei!";

// The content of one configuration file. A fresh record is all zero and empty; reading sets
// only what the file names. An entry of todayFiles may end in "+" ("start even when there are
// no appointments"; see withoutStartMark).
struct Configuration {
  std::vector<FilePath> todayFiles;       // TermineHeute
  std::vector<FilePath> wholeFiles;       // TermineGlobal
  std::vector<FilePath> shownCalendars;   // ZeigeKalender
  std::vector<FilePath> loadedCalendars;  // LadeKalender
  FilePath printerDefinition;             // Druckerdefinition, at most 79 characters
  std::int16_t advanceDays = 0;              // Voranzeige
  bool autoTransfer = false;                 // AutomatischUebertragen
  bool askPast = false;                      // FrageZurueckliegende
  bool desktopAutoStore = false;             // DesktopAutoStore
  FilePath configFileName;                // the file read and written

  bool operator==(const Configuration&) const = default;
};

// A TermineHeute entry without its final "+"; the entry itself when it has none.
FilePath withoutStartMark(const FilePath& entry);

// Reads the file named in configFileName into `config`. List entries are given their default
// extension (".TQ4" or ".VR3") and located with searchFile; entries that are not found are
// dropped. A "+" at the end of a TermineHeute entry is kept on the stored name but is not part
// of the name that is looked for.
bool readConfiguration(const FileContext& ctx, Configuration& config, const SearchPlaces& places);
bool readConfiguration(const FileContext& ctx, Configuration& config);
// The same checks and messages, but the names of the list keys stay as the file writes them
// (upper-cased, nothing appended, searched or dropped). The configuration dialog reads so:
// the names are resolved only at start-up, and a file that cannot be found while the file is
// being edited (a drive not mounted, another current directory) must not vanish from it.
bool readConfigurationAsWritten(const FileContext& ctx, Configuration& config);

// The 31 lines (more when a list has several entries) that writeConfiguration stores, each
// ended by CR LF.
std::string configurationText(const Configuration& config);

// Writes the record to configFileName, replacing the file. The text goes to a sibling file
// first and takes the old file's place only once it is complete, so giving up on an I/O error
// leaves the previous file as it was. A name of the record that has no Windows-1252 form is
// reported (kTextNameNotStorable) and nothing is written, as is a name whose line would be
// longer than kMaxConfigurationLine (kTextNameTooLongForLine): reading would cut it. Answers
// whether the file was written.
bool writeConfiguration(const FileContext& ctx, const Configuration& config);

inline constexpr const char* kTextNameTooLongForLine =
    "%s\n\nDieser Name ist zu lang f\xFCr eine Zeile der Konfigurationsdatei (h\xF6" "chstens 255 Zeichen mit dem "
    "Schl\xFCssel) und kann nicht gespeichert werden.";
// The first name of `config` whose line would be longer than kMaxConfigurationLine, if any.
std::optional<FilePath> overlongName(const Configuration& config);

}  // namespace q4
