// The appointments of an appointment file as the day overview reads them; see day_overview.h.
#include <algorithm>

#include "appointments/appointment_file.h"
#include "appwin/list_line.h"
#include "appwin/loading.h"
#include "appwin/selection.h"
#include "notes/note_files.h"
#include "platform/text_format.h"
#include "print/day_overview.h"

namespace q4 {

AppointmentFileDays::AppointmentFileDays(AppointmentStore& store, const FilePath& fileName, DayNumber from,
                                         DayNumber to, bool withNotes, const CalendarList& calendars, Clock& clock) {
  // Opening a missing file would create it; the overview only reads what is there.
  FilePath dataName, indexName;
  appointmentFileNames(store.files(), fileName, dataName, indexName);
  if (dataName.empty() || !store.fs.exists(dataName)) {
    showError(store.ui, kTextFileNotFound, dataName.empty() ? fileName : dataName);
    return;
  }
  AppointmentFile* file = openAppointmentFile(store, dataName, false);
  if (!file) return;
  // The list holds the file's reference and gives it back when the period has been read.
  AppointmentList list(file);
  if (!selectAppointments(list, from, to)) return;
  const NoteDirectory notes = NoteDirectory::of(file->dataName);
  appointments_.reserve(list.size());
  for (const auto& entry : list.entries()) {
    const AppointmentRecord& record = entry->record;
    DayAppointment a;
    a.hour = record.key.hour;
    a.minute = record.key.hasTime() ? record.key.minute : 0;
    a.text = displayText(record, calendars, clock);
    if (withNotes && isValidNoteNumber(record.noteNumber)) {
      NoteRead note = readNote(store.files(), record.noteNumber, notes);
      if (!note.ok) return;
      a.note = std::move(note.text);
    }
    appointments_.emplace_back(record.key.day, std::move(a));
  }
  ok_ = true;
}

AppointmentFileDays::~AppointmentFileDays() = default;

bool AppointmentFileDays::appointmentsOf(DayNumber day, std::vector<DayAppointment>& out) const {
  out.clear();
  auto first = std::lower_bound(appointments_.begin(), appointments_.end(), day,
                                [](const auto& entry, DayNumber d) { return entry.first < d; });
  for (auto it = first; it != appointments_.end() && it->first == day; ++it) out.push_back(it->second);
  return true;
}

}  // namespace q4
