// An appointment file: the data file (.TQ4, 312-byte records) and its index (.TDX, 6-byte
// keys, duplicates allowed), with the lifecycle that keeps "nothing is lost": at the opening
// the pair is validated (a format 1.00 file is upgraded after a question, an index whose
// modification time differs from the data file's is rebuilt) and safety copies of both are
// taken; every change then goes straight into the files; the closing decides with the person
// whether the changes stay (the data copy becomes the .BAK file) or go (the copies are put
// back).
//
// Only one appointment file has its operating-system files open at a time: every operation
// starts with ensureOpen, which closes the files of every other appointment file. Closing gives
// the index the data file's modification time; that equality is what marks an index as
// consistent, so an index left by an interrupted run is rebuilt at the next opening.
//
// Every step that touches the disk runs in the retry loop of the I/O error report: Yes repeats,
// Cancel fails the operation, No goes on as if the step had worked where that cannot lose or
// corrupt data (elsewhere No fails like Cancel).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appointments/appointment_record.h"
#include "appointments/appointment_store.h"
#include "appointments/file_settings.h"
#include "appointments/list_entry.h"
#include "appointments/undo_log.h"
#include "storage/btree_index.h"
#include "storage/file_lock.h"
#include "storage/record_file.h"

namespace q4 {

class IdentityTable;

// Texts of this module.
inline constexpr char kTextNotAnAppointmentFile[] = "%s: Keine g\xFCltige Termindatei!";
inline constexpr char kTextCreateNewFile[] = "Neue Datei %s anlegen?";
inline constexpr char kTextOverwriteFile[] = "Datei %s \xFC" "berschreiben?";
inline constexpr char kTextSaveChanges[] = "\xC4nderungen in Datei %s speichern?";
// What "Nein" does, said after the question: a new file goes with its appointments, an
// existing one goes back to the state of its opening.
inline constexpr char kTextNoDeletesNewFile[] = "\x84Nein\x93 l\xF6scht die neue Datei";
inline constexpr char kTextNoTakesBack[] = "\x84Nein\x93 nimmt %s seit dem \xD6" "ffnen zur\xFC" "ck.";
inline constexpr char kTextAlreadyLoaded[] =
    "Datei ist bereits geladen und kann jetzt nicht \xFC" "berschrieben werden!";
inline constexpr char kTextUpgradeFormat[] =
    "%s: Dateiformat wird angepa\xDFt!\nFr\xFChere Programmversionen k\xF6nnen die Datei dann nicht mehr lesen!";
inline constexpr char kTextNotesLeftBehind[] = "Notizen in %s konnten nicht mitgenommen werden.";
inline constexpr char kTextFileBusy[] =
    "%s wird gerade von einem anderen Programm benutzt. Bitte sp\xE4ter noch einmal versuchen.";
inline constexpr char kTextOpenInWindows[] = "%s ist in JQW ge\xF6" "ffnet und kann nur dort ge\xE4ndert werden.";
inline constexpr char kTextNoLockFile[] = "%s: Die Sperrdatei kann nicht angelegt werden.";
inline constexpr char kTextIndexDamaged[] = "%s: Index besch\xE4" "digt - er wird aus der Termindatei neu aufgebaut.";
inline constexpr char kTextUpgradeRefusedReading[] =
    "%s: Dateiformat 1.00. Zum Lesen mu\xDF die Datei angepa\xDFt werden (JQW oder \"q4 umstellen\").";
inline constexpr char kTextUpgradeNeedsNoPassword[] =
    "Sie m\xFCssen zun\xE4" "chst mit der alten Programmversion das Passwort l\xF6schen!";

// The full names of the pair in the spelling given: ".TQ4" added by withDefaultExtension, the
// index beside it by siblingName(".TDX"). Both empty when the name is.
void appointmentFileNames(const FileContext& ctx, const FilePath& name, FilePath& dataName, FilePath& indexName);

class AppointmentFile {
 public:
  explicit AppointmentFile(AppointmentStore& store) : store(store), lock(store.fs) {}
  // The last release: a file not yet closed is closed without asking.
  ~AppointmentFile();
  AppointmentFile(const AppointmentFile&) = delete;
  AppointmentFile& operator=(const AppointmentFile&) = delete;

  // Opens the object under `name` (see the file comment); false when the opening failed, the
  // person refused, or the password check failed. The object is then closed.
  bool open(const FilePath& name, bool askCreate, bool askPassword);

  AppointmentStore& store;
  FilePath dataName;       // the full path of the .TQ4 file
  FilePath indexName;      // the .TDX file beside it
  FilePath dataCopyName;   // safety copy of the data file taken at opening; empty = none
  FilePath indexCopyName;  // safety copy of the index; empty = none
  BTreeIndex index;
  RecordFile data;
  bool filesOpen = false;
  bool modified = false;
  bool closed = true;
  bool isNew = false;
  FileSettings settings;
  // A step failed half-way (or its failure was ignored), so the index may not match the data:
  // closing then leaves the index with a time of its own, and the next opening rebuilds it.
  bool indexSuspect = false;
  // The lock this program holds on the pair (see storage/file_lock.h).
  FileLock lock;
  // Something was written since the files were opened: the index carries the unfinished mark
  // until the closing has both files on the device.
  bool writing = false;
  // An index operation found the index damaged; it is built anew before the next use.
  bool indexDamaged = false;
  // How often the index was built anew because it was found damaged (a walk that failed on a
  // damaged index is repeated once after that).
  int indexRepairs = 0;
  // Appointments saved since the opening: what "Nein" at the closing would take back.
  int changesSinceOpening = 0;
  // The changes since the opening that "Rückgängig" can take back.
  UndoLog undo;
  // While a run that changes many appointments holds the identities of the file (see
  // appointments/identities.h), saveEntry notes the changes there instead of in the side file.
  IdentityTable* heldIdentities = nullptr;
  bool heldIdentitiesChanged = false;

  // Copies of the pair as it is now in the scratch folder, which "Nein" at the closing puts
  // back; false when the data file could not be copied.
  bool takeSafetyCopies();

 private:
  bool openExisting();
  bool createNew(bool askCreate);
  bool upgradeFormat100(FileTime& dataTime);
  void dropSafetyCopies();
};

// The shared list: opens or shares the file of that name; null on failure.
AppointmentFile* openAppointmentFile(AppointmentStore& store, const FilePath& name, bool askCreate);
// One user fewer; the last release destroys the object.
void releaseAppointmentFile(AppointmentFile* file);
// True when at most one user holds the file.
bool isLastUser(const AppointmentFile& file);
int referenceCount(const AppointmentFile& file);

bool ensureOpen(AppointmentFile& file);
// Before anything is written: the exclusive lock (and, for a program that does not hold the file,
// the check that the windowed program does not show it), then the unfinished mark in the index.
// False after a message when the file cannot be written now.
bool beginWriting(AppointmentFile& file);
// The exclusive lock on the pair for changes made by name (renaming, replacing, deleting);
// false after a message.
bool lockForChanging(AppointmentFile& file);
// Ends the program's access to every file: their files closed and the access locks let go.
// The windowed program calls it whenever it waits for the person.
void finishAccess(AppointmentStore& store);
// Builds the index anew after a damage was found (with a message); false when that failed.
bool repairIndex(AppointmentFile& file);
// The index header's unfinished mark: set while a writer works, so that the next opening after
// an interruption rebuilds the index whatever the file times say.
inline constexpr std::size_t kUnfinishedMarkOffset = 14;
void closeFiles(AppointmentFile& file);
void closeAllFiles(AppointmentStore& store);

// False when the person cancelled (or a needed renaming failed).
bool closeAppointmentFile(AppointmentFile& file, bool ask);
// The same with the answer to "Änderungen in Datei %s speichern?" given beforehand (the
// closing of the program asks first and acts once the closing is certain).
bool closeAppointmentFileAnswered(AppointmentFile& file, MessageAnswer answer);
// The closing question for a changed file, naming what "Nein" would delete or take back; the
// file's name goes in at its "%s" (the question is asked with file.dataName as its name).
std::string closingQuestion(AppointmentFile& file);
// Keeps the changes made so far and takes fresh safety copies.
bool saveAppointmentFile(AppointmentFile& file);
// Asks for a new name and moves the pair there; false when cancelled or failed.
bool saveAppointmentFileAs(AppointmentFile& file);
// True for the untitled names "NEU" + four digits + ".TQ4".
bool isUntitledName(const FilePath& dataName);

// Builds the index anew from the live records of the data file (and mends the free chain of
// a data file whose header was not rewritten because a run was interrupted).
bool rebuildIndex(AppointmentFile& file);
// A live record's index key (its six bytes as one big-endian number, so that numbers order as
// the bytes do) and number, ordered as the index orders them.
struct KnownKey {
  std::uint64_t key = 0;
  std::int32_t record = 0;
  friend bool operator<(const KnownKey& a, const KnownKey& b) {
    return a.key != b.key ? a.key < b.key : a.record < b.record;
  }
};
KnownKey knownKeyOf(StoredRecord plain, std::int32_t record);
// rebuildIndex for a data file without deleted records whose keys are known already (packing
// has just written it), so that the file is not read again.
bool rebuildIndexFrom(AppointmentFile& file, std::vector<KnownKey> keys);

// Record-level operations; each starts with ensureOpen.
bool readRecord(AppointmentFile& file, std::int32_t recordNumber, AppointmentRecord& record);
bool writeRecord(AppointmentFile& file, std::int32_t recordNumber, const AppointmentRecord& record);
bool appendRecord(AppointmentFile& file, std::int32_t& recordNumber, const AppointmentRecord& record);
bool removeRecord(AppointmentFile& file, std::int32_t recordNumber);
// A key that is already present (add) or absent (remove) is not an error.
bool addIndexKey(AppointmentFile& file, const AppointmentKey& key, std::int32_t recordNumber);
bool removeIndexKey(AppointmentFile& file, const AppointmentKey& key, std::int32_t recordNumber);

// Writes an entry back by its state and announces it (0x408 with the stored version before a
// rewrite or removal, 0x407 with the entry as saved). On failure the state stays as it was.
bool saveEntry(ListEntry& entry, AppointmentFile& file);

}  // namespace q4
