// The stable identities of appointments, kept in a side file next to the pair (X.TQ4, X.TDX
// and X.UID), so that the record format stays as it is: per record number the iCalendar UID
// (imported, or made at random when the appointment first leaves the program), the instance it
// stands for when it came from a series taken apart (its RECURRENCE-ID), LAST-MODIFIED,
// SEQUENCE and the lead time of its alarm, which the record has no place for.
//
// An entry belongs to its record only while the record still looks like the appointment it
// was written for: the same key or the same text. An appointment whose date and text were both
// changed since is taken as another one and gets a new identity at its next export. A change
// made in the program (saved through saveEntry: editing, moving, planning) moves the entry along
// with its record and counts its SEQUENCE up, so that other calendars take the new version. The
// side file is a text file, one line per entry, fields separated by tabs.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "appointments/appointment_file.h"
#include "appointments/appointment_record.h"
#include "appointments/identity_slots.h"
#include "appointments/text_arena.h"
#include "storage/file_utils.h"

namespace q4 {

struct Identity {
  std::int32_t record = 0;
  AppointmentKey key;           // where the appointment was when the entry was written
  std::uint32_t textHash = 0;   // of its text then
  std::string uid;              // UTF-8, as it came
  std::string recurrenceId;     // empty for a whole appointment or series
  std::string lastModified;     // iCalendar UTC date-time, empty when unknown
  int sequence = 0;
  int alarmLead = 0;            // minutes the wake-up alarm rings before the start (iCalendar TRIGGER)
};

std::uint32_t identityTextHash(const std::string& text);
// The UID an appointment goes out under: an occurrence of a series taken apart is an
// appointment of its own, named by the series' UID and its instance.
std::string exportedUid(const Identity& id);
// A new random UID (the form of a version-4 UUID).
std::string newUid();

class IdentityTable {
 public:
  // The side file beside the data file, its extension in the letter case of the data file's.
  static FilePath fileName(const FilePath& dataName);
  // A missing side file is an empty table; false when reading failed and was given up.
  bool load(const FileContext& ctx, const FilePath& dataName);
  // Writes the side file (deletes it when the table is empty); false when a step was given up.
  bool save(const FileContext& ctx, const FilePath& dataName) const;

  // The entry of the record, when it still belongs to it. The entry is made up on the call and
  // stays valid until the next call of ofRecord on this table, or a change of it.
  const Identity* ofRecord(std::int32_t record, const AppointmentRecord& r) const;
  // The record number of the entry with this UID and instance (or of the occurrence exported
  // under this UID); 0 when there is none.
  std::int32_t find(const std::string& uid, const std::string& recurrenceId) const;
  // Enters (or replaces) the entry of `record`, with the record's key and text.
  void set(std::int32_t record, const AppointmentRecord& r, Identity identity);
  // The record was changed in the program: its entry, when it still belonged to `before`,
  // counts one SEQUENCE more, takes `stamp` (an iCalendar UTC date-time) as LAST-MODIFIED and
  // belongs to `after` from now on. False when the record has no entry.
  bool noteChange(std::int32_t record, const AppointmentRecord& before, const AppointmentRecord& after,
                  const std::string& stamp);
  // After packing: the entries move from old to new record numbers; others are dropped.
  void renumber(const std::vector<std::pair<std::int32_t, std::int32_t>>& oldToNew);
  bool empty() const { return entries_.empty(); }

 private:
  // An entry as held: its texts lie in arena_, the UID followed by the instance, and
  // LAST-MODIFIED on its own (entries made in one run share one copy of it).
  struct Entry {
    std::int32_t record = 0;
    std::int32_t day = 0;
    std::uint8_t hour = 0, minute = 0, keyLength = 0;
    std::uint32_t textHash = 0;
    std::int32_t sequence = 0;
    std::int32_t alarmLead = 0;
    std::uint32_t uidAt = 0, uidLength = 0;
    std::uint32_t modifiedAt = 0;
    std::uint16_t instanceLength = 0, modifiedLength = 0;
  };

  std::string_view uidOf(const Entry& e) const { return arena_.view(e.uidAt, e.uidLength); }
  std::string_view instanceOf(const Entry& e) const {
    return arena_.view(e.uidAt, e.uidLength + e.instanceLength).substr(e.uidLength);
  }
  std::string_view modifiedOf(const Entry& e) const { return arena_.view(e.modifiedAt, e.modifiedLength); }
  // The entry as an Identity, into `id` (whose strings keep their room).
  void fill(const Entry& e, Identity& id) const;
  std::uint32_t entryOf(std::int32_t record) const;
  // Whether `name` is the UID the entry (of an occurrence) goes out under, and that UID's hash.
  bool isExported(std::uint32_t entry, std::string_view name) const;
  std::uint64_t exportedHash(std::uint32_t entry) const;
  void store(Entry& e, const Identity& id);
  void index(std::uint32_t entry);
  void indexRecord(std::uint32_t entry);
  void unindex(std::uint32_t entry);
  // Sorts the entries by record (the last of one record wins), packs the arena and indexes anew.
  void rebuild();

  // In blocks, as the texts: a table of a million entries grows without a copy of itself.
  std::deque<Entry> entries_;
  TextArena arena_;
  std::size_t garbage_ = 0;        // bytes of arena_ no entry uses any more (at most)
  std::uint32_t lastModifiedAt_ = 0, lastModifiedLength_ = 0;  // the LAST-MODIFIED stored last
  bool sorted_ = true;             // entries_ in order of records, found by bisection
  SlotIndex byRecord_;             // record -> entry, while they are not sorted
  SlotIndex byUid_;                // UID and instance -> entry
  SlotIndex byExported_;           // exported UID of an occurrence -> entry
  mutable Identity shown_;         // what ofRecord gave last
};

// Holds the identities of a file for a run that changes many appointments (planning): the side
// file is read once and written once at the end, and only when something changed. A file
// without a side file, or one whose identities are held already, is left as it is.
class HeldIdentities {
 public:
  explicit HeldIdentities(AppointmentFile& file);
  ~HeldIdentities();
  HeldIdentities(const HeldIdentities&) = delete;
  HeldIdentities& operator=(const HeldIdentities&) = delete;

 private:
  AppointmentFile& file_;
  IdentityTable table_;
  bool held_ = false;
};

// The hook of saveEntry for an appointment it rewrote with other contents: the change is noted
// in the held table, or else in the side file. A file without a side file gets none (its
// appointments get their identities at their first export), and the side file is written only
// when the record has an entry in it.
void noteAppointmentChanged(AppointmentFile& file, std::int32_t record, const AppointmentRecord& before,
                            const AppointmentRecord& after);
// The present moment as an iCalendar UTC date-time ("20241004T173006Z").
std::string identityStampNow();

// The hooks of the file operations that keep the side file with its pair.
void renumberIdentities(const FileContext& ctx, const FilePath& dataName,
                        const std::vector<std::pair<std::int32_t, std::int32_t>>& oldToNew);
void moveIdentities(const FileContext& ctx, const FilePath& from, const FilePath& to);
void copyIdentities(const FileContext& ctx, const FilePath& from, const FilePath& to);

}  // namespace q4
