// The desktop fields of the calendar windows; see calendar_window_record.h.
#include "calwin/calendar_window_record.h"

#include "calwin/calendar_commands.h"
#include "platform/bytes.h"
#include "platform/profile.h"

namespace q4 {

namespace {

// The fixed name field of a record: the name in Windows-1252, at most its first 79
// characters (the desktop keeps the whole name after the record).
std::string fixedFieldName(const FilePath& name) {
  // A name that has no Windows-1252 form gives an empty field. One byte of the field is left free
  // for the length of the Pascal string.
  return name.toAnsi().value_or(std::string()).substr(0, kRecordFileNameSize - 1);
}

}  // namespace

CalendarWindowRecord recordOf(const CalendarWindow& window, const CalendarWindowList& list) {
  CalendarWindowRecord r;
  r.helpContext = window.helpContext();
  r.fileName = window.definition().fileName();
  r.current = window.definition().currentDayNumber();
  r.focusId = static_cast<std::int16_t>(window.focusControlId());
  r.valid = window.isValid();
  r.minimized = window.isMinimized();
  // The start date belongs to the list, not the window, and only the record of a calculation
  // window has room for it.
  if (window.kind() == CalendarWindowKind::calculations) r.startDate = list.startDate();
  return r;
}

std::vector<std::uint8_t> encodeCalendarWindowRecord(CalendarWindowKind kind,
                                                     const CalendarWindowRecord& r) {
  const bool calc = kind == CalendarWindowKind::calculations;
  // The kind decides the size: both layouts agree up to offset 99, and a calculation window adds
  // its start date at 100. The vector starts zeroed, so bytes of the name field that are not
  // written stay 0. decodeCalendarWindowRecord must use the same offsets.
  std::vector<std::uint8_t> bytes(calc ? kCalculationWindowFieldsSize : kCalendarWindowFieldsSize);
  std::uint8_t* p = bytes.data();
  putI32(p + 0, r.helpContext);
  putPString(p + 4, kRecordFileNameSize, fixedFieldName(r.fileName));
  putI32(p + 84, r.current);
  // Four 16-bit values at 88, 90, 92 and 94, so the focus id follows at 96.
  for (int i = 0; i < 4; ++i) putI16(p + 88 + 2 * i, r.paintRect[static_cast<std::size_t>(i)]);
  putI16(p + 96, r.focusId);
  putU8(p + 98, r.valid ? 1 : 0);
  putU8(p + 99, r.minimized ? 1 : 0);
  if (calc) putI32(p + 100, r.startDate);
  return bytes;
}

std::optional<CalendarWindowRecord> decodeCalendarWindowRecord(CalendarWindowKind kind,
                                                               const std::uint8_t* p,
                                                               std::size_t size) {
  const bool calc = kind == CalendarWindowKind::calculations;
  // Checked before the first read, since the offsets below are fixed. A longer buffer is accepted
  // and its remainder ignored.
  if (size < (calc ? kCalculationWindowFieldsSize : kCalendarWindowFieldsSize)) return std::nullopt;
  CalendarWindowRecord r;
  r.helpContext = getI32(p + 0);
  r.fileName = FilePath::fromAnsi(getPString(p + 4, kRecordFileNameSize));
  r.current = getI32(p + 84);
  for (int i = 0; i < 4; ++i) r.paintRect[static_cast<std::size_t>(i)] = getI16(p + 88 + 2 * i);
  r.focusId = getI16(p + 96);
  r.valid = getU8(p + 98) != 0;
  r.minimized = getU8(p + 99) != 0;
  if (calc) r.startDate = getI32(p + 100);
  return r;
}

std::vector<std::uint8_t> encodeMonthGridRecord(const MonthGridRecord& r) {
  std::vector<std::uint8_t> bytes(kMonthGridFieldsSize);
  std::uint8_t* p = bytes.data();
  // This record has no help context in front, so the name starts at 0 and the current day lies at
  // 80 instead of 84.
  putPString(p, kRecordFileNameSize, fixedFieldName(r.fileName));
  putI32(p + 80, r.current);
  putI16(p + 84, r.columnWidth);
  putI16(p + 86, r.rowHeight);
  putU8(p + 88, r.focused ? 1 : 0);
  return bytes;
}

std::optional<MonthGridRecord> decodeMonthGridRecord(const std::uint8_t* p, std::size_t size) {
  // The last field read is the single byte at 88; a buffer too short for the record gives no
  // result rather than a partial one.
  if (size < kMonthGridFieldsSize) return std::nullopt;
  MonthGridRecord r;
  r.fileName = FilePath::fromAnsi(getPString(p, kRecordFileNameSize));
  r.current = getI32(p + 80);
  r.columnWidth = getI16(p + 84);
  r.rowHeight = getI16(p + 86);
  r.focused = getU8(p + 88) != 0;
  return r;
}

CalendarWindow* restoreCalendarWindow(CalendarWindowKind kind, const CalendarWindowRecord& record,
                                      CalendarCommands& commands, CalendarList& list,
                                      CalendarWindowList& windows, Profile& profile, Clock& clock) {
  // A definition already in the list is used again, so several restored windows of one file share
  // one object and one current date. If it cannot be loaded either, the window is not restored.
  CalendarDefinition* definition = list.findByFileName(record.fileName);
  if (!definition) definition = commands.loadByName(record.fileName);
  if (!definition) return nullptr;
  // The recorded day counts only if the profile entry is 1 and the day still lies in the
  // definition's range; with the entry absent the default 0 leads to today's date.
  if (profile.readInt("Q4", "DatumMerken", 0) == 1 && definition->isDayNumberValid(record.current))
    definition->setCurrentDayNumber(record.current);
  else
    definition->setToday(clock);
  // Must come before open(), which would otherwise give a calculation window the current date as
  // start date while none is set. A recorded 0 means there was none.
  if (kind == CalendarWindowKind::calculations && record.startDate != 0)
    windows.setStartDate(record.startDate);
  // Opening broadcasts the definition's date, so that date has to be settled by now. Windows
  // restored earlier follow it, and the last one restored decides the common day.
  CalendarWindow& window = windows.open(*definition, kind);
  // Done after opening, when the view has had its chance to attach, and through the setter so that
  // the list's count of minimized windows stays right.
  window.setMinimized(record.minimized);
  return &window;
}

}  // namespace q4
