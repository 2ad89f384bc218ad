// The appointment store's share of the program-wide state: the services it runs on (files,
// the person, the record layer, the event bus), the list of open appointment files and the raw
// mode of the password change. The program creates one; tests create a fresh one per test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appointments/event_bus.h"
#include "platform/file_system.h"
#include "platform/ui.h"
#include "storage/file_utils.h"
#include "storage/storage.h"

namespace q4 {

class AppointmentFile;

// The shared appointment files with their reference counts, found by data file name.
class OpenFileList {
 public:
  struct Node {
    int referenceCount = 0;
    std::unique_ptr<AppointmentFile> file;
  };

  OpenFileList();
  ~OpenFileList();
  OpenFileList(const OpenFileList&) = delete;
  OpenFileList& operator=(const OpenFileList&) = delete;

  Node* find(const FilePath& dataName);
  Node* find(const AppointmentFile* file);
  Node& add(std::unique_ptr<AppointmentFile> file);
  // Takes the node out; the caller destroys the file (which may still need the store).
  std::unique_ptr<AppointmentFile> remove(const AppointmentFile* file);
  const std::vector<std::unique_ptr<Node>>& nodes() const { return nodes_; }
  // Destroys every file, last opened first.
  void clear();

 private:
  std::vector<std::unique_ptr<Node>> nodes_;
};

// How a program shares its appointment files with other programs (see storage/file_lock.h).
enum class AccessMode {
  read,   // reads; takes the access lock shared (and exclusively only to mend an index)
  write,  // a writer that runs and ends (q4): exclusive access, and no file the windowed program shows
  hold,   // the windowed program: keeps every file it shows to itself, exclusive access
};

struct AppointmentStore {
  AppointmentStore(FileSystem& fileSystem, Ui& ui, Storage& storage, EventBus& events)
      : fs(fileSystem), ui(ui), storage(storage), events(events) {}
  ~AppointmentStore() { openFiles.clear(); }
  AppointmentStore(const AppointmentStore&) = delete;
  AppointmentStore& operator=(const AppointmentStore&) = delete;

  FileContext files() const { return {fs, ui}; }

  FileSystem& fs;
  Ui& ui;
  Storage& storage;
  EventBus& events;
  OpenFileList openFiles;
  // On only while the password change rewrites the records: reading and writing then convert
  // no character sets and adjust no fields.
  bool rawMode = false;
  // saveEntry forces each appointment to the device before it announces it, so that a power
  // cut loses nothing already shown as saved. Bulk writers (import, planning) may switch this
  // off for their run; an interrupted run is still mended at the next opening.
  bool durableSaves = true;
  AccessMode access = AccessMode::write;
  // Safety copies are taken at the opening for the closing question's "Nein"; a program that
  // never asks it takes none.
  bool safetyCopies = true;
  // The step of the undo log the changes saved now belong to (see undo_log.h), and whether
  // the changes written now are a taking back.
  long undoStep = 0;
  bool undoing = false;
  // A program that never takes anything back (one command a run) keeps no undo log: an import
  // of a million appointments would otherwise hold each of them once more in memory.
  bool keepsUndo = true;
};

}  // namespace q4
