// Shared pieces of the appointment store tests: a store over the fake file system, entries
// made from a day, a time and a text, the texts and records an index walk reaches, and a Ui that answers by
// policy (for fault-injection runs, where the number of retry reports is not known in advance).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "appointments/appointment_file.h"
#include "appointments/file_check.h"
#include "appointments/password.h"
#include "appointments/placement_index.h"
#include "fake_file_system.h"
#include "platform/bytes.h"
#include "platform/codepage.h"
#include "scripted_ui.h"
#include "storage/storage.h"

namespace q4::testing {

class PolicyUi : public Ui {
 public:
  MessageAnswer retryAnswer = MessageAnswer::cancel;  // for the I/O error report
  MessageAnswer closeAnswer = MessageAnswer::yes;     // "Änderungen in Datei %s speichern?"
  std::optional<std::string> password;
  std::optional<std::string> inputText;
  std::optional<FilePath> saveName;
  int retryReports = 0;
  std::vector<std::string> messages;

  MessageAnswer messageBox(const MessageBoxSpec& request) override {
    messages.push_back(request.caption + "|" + heldMessageText(request));
    if (request.icon == MessageIcon::stop && request.buttons == MessageButtons::yesNoCancel) {
      ++retryReports;
      // A Yes forever would loop on a persistent fault; after 50 reports the run gives up.
      if (retryAnswer == MessageAnswer::yes && retryReports > 50) return MessageAnswer::cancel;
      return retryAnswer;
    }
    if (request.buttons == MessageButtons::yesNoCancel) return closeAnswer;
    if (request.buttons == MessageButtons::yesNo) return MessageAnswer::yes;
    return MessageAnswer::ok;
  }
  std::optional<FilePath> openFileName(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<FilePath> saveFileName(const FileDialogSpec&) override {
    auto n = saveName;
    saveName.reset();
    return n;
  }
  bool inputLine(const InputLineSpec&, std::string& value) override {
    if (!inputText) return false;
    value = *inputText;
    return true;
  }
  int showDialog(DialogData& d) override {
    if (auto* pw = dynamic_cast<PasswordDialog*>(&d); pw && password) {
      pw->password = *password;
      return kDialogOk;
    }
    return kDialogCancel;
  }
  void beep() override {}
  Pointer setPointer(Pointer p) override { return p; }
};

// A store with its record layer over a given file system and Ui.
struct StoreRig {
  StoreRig(FileSystem& fs, Ui& ui) : storage(initStorage(fs)), store(fs, ui, *storage, events) {}
  std::unique_ptr<Storage> storage;
  EventBus events;
  AppointmentStore store;
};

inline ListEntry makeEntry(std::int32_t day, int hour, int minute, const std::string& text) {
  ListEntry e;
  e.record.key = {day, static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute), 6};
  e.record.text = text;
  e.record.duration = 30;
  e.state = kEntryUnchanged;
  return e;
}

// Writes a file with these appointments and closes it with its changes kept; an entry given in
// state kEntryDeleted is saved and deleted again, leaving a free record.
inline void writeFile(FakeFileSystem& fs, const std::string& name, std::vector<ListEntry> entries) {
  PolicyUi ui;
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  ASSERT_NE(f, nullptr);
  for (auto& e : entries) {
    const bool deleteAgain = e.state == kEntryDeleted;
    e.state = kEntryUnchanged;
    ASSERT_TRUE(saveEntry(e, *f));
    if (deleteAgain) {
      e.state = kEntryDeleted;
      ASSERT_TRUE(saveEntry(e, *f));
    }
  }
  releaseAppointmentFile(f);
}

inline ListEntry deletedEntry(ListEntry e) {
  e.state = kEntryDeleted;
  return e;
}

// The texts of the appointments in index order, read through the file.
inline std::vector<std::string> indexTexts(AppointmentFile& file) {
  std::vector<std::string> out;
  if (!ensureOpen(file)) return out;
  Storage& s = file.store.storage;
  file.index.pathDepth = 0;
  std::int32_t n = 0;
  std::string key;
  for (;;) {
    stepForward(s, file.index, n, key);
    if (!s.status.noError || !s.status.succeeded) break;
    AppointmentRecord r;
    if (!readRecord(file, n, r)) break;
    out.push_back(r.text);
  }
  return out;
}

// Every appointment in index order with its record number, walked with the placement's index
// steps; the walk ends at the first step that fails.
inline std::vector<std::pair<std::int32_t, AppointmentRecord>> recordsInIndexOrder(AppointmentFile& file) {
  std::vector<std::pair<std::int32_t, AppointmentRecord>> out;
  IndexHit hit;
  if (!indexFirst(file, hit)) return out;
  while (hit.found) {
    AppointmentRecord r;
    readRecord(file, hit.recordNumber, r);
    out.emplace_back(hit.recordNumber, r);
    if (!indexStepForward(file, hit)) break;
  }
  return out;
}

constexpr std::int32_t kOldFileDay = 2450000;

// A format 1.00 file: 296-byte header and records, the third one deleted, the second with a
// date-only key as that generation wrote them.
inline std::string format100File(const std::string& maskedPassword = "") {
  std::string file(kOldAppointmentRecordSize, '\0');
  auto* h = reinterpret_cast<std::uint8_t*>(file.data());
  putI32(h, 3);
  putI32(h + 4, 1);
  putU16(h + 12, 296);
  file.replace(kSignatureOffset, kSignatureWidth, signatureFormat100());
  FileSettings settings;
  settings.gridStep = 30;
  settings.password = maskedPassword;
  SettingsBlock b = encodeSettings(settings);
  file.replace(kSettingsOffset, kSettingsSize, std::string(b.begin(), b.end()));
  struct Old {
    std::int32_t mark;
    AppointmentKey key;
    const char* text;
  };
  const Old records[] = {{0, {kOldFileDay, 14, 0, 6}, "Kaffee"},
                         {0, {kOldFileDay, 0, 0, 4}, "Geburtstag J\xF6rg"},
                         {-1, {kOldFileDay, 9, 0, 6}, "gel\xF6scht"},
                         {0, {kOldFileDay - 3, 8, 15, 6}, "fr\xFCh"}};
  for (const Old& o : records) {
    AppointmentRecord r;
    r.inUseMark = o.mark;
    r.key = o.key;
    r.text = ansiToOem(o.text);
    r.duration = 0;
    RecordBuffer full = encodeRecord(r);
    std::fill(full.begin() + 296, full.end(), 0xEE);  // must not leak into the new records
    file.append(reinterpret_cast<const char*>(full.data()), kOldAppointmentRecordSize);
  }
  return file;
}

}  // namespace q4::testing
