// The appointment editing commands; see appointment_editing.h.
#include "appwin/appointment_editing.h"

#include <cstdio>

#include "appointments/appointment_file.h"
#include "appointments/placement.h"
#include "appwin/appointment_window.h"
#include "appwin/list_line.h"
#include "appwin/loading.h"
#include "calendar/holiday_rule.h"
#include "recurrence/calendar_for_rule.h"
#include "recurrence/recurrence_rule.h"
#include "storage/storage.h"

namespace q4 {

namespace {

// A whole decimal number with an optional minus sign; none for anything else.
std::optional<long> wholeNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // Refuses an empty text and a lone "-", and more than ten digits; the minus sign is not counted
  // among them.
  if (i == text.size() || text.size() - i > 10) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// Takes off spaces only, so a tab stays and makes a number invalid later. A text of nothing but
// spaces becomes empty, which the callers may treat as "not given".
std::string trimmed(const std::string& text) {
  std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  std::size_t b = text.find_last_not_of(' ');
  return text.substr(a, b - a + 1);
}

// Falls back to the bare day number when there is no main calendar or the day lies outside its
// range, so a damaged date still shows as something.
std::string dateTextOf(const AppointmentWindow& w, DayNumber day) {
  const CalendarDefinition* main = w.services().calendars.mainCalendar();
  if (main && main->isDayNumberValid(day)) return main->formatDate(day);
  return std::to_string(day);
}

DayNumber mainCurrentDay(const AppointmentWindow& w) {
  const CalendarDefinition* main = w.services().calendars.mainCalendar();
  return main ? main->currentDayNumber() : 0;
}

// The macro start date shown for a rule: its macroStart, the holiday's date for kind 10, the
// main calendar's current date when that is 0.
DayNumber macroStartOf(const AppointmentWindow& w, const RecurrenceRule& rule) {
  DayNumber day = rule.macroStart;
  if (rule.recurrenceKind == 10) {
    // For kind 10 the stored macroStart is set aside. The rule's own calendar works out the
    // holiday, the main calendar stands in when the rule has none, and without either the day
    // stays 0 and ends as the current date.
    day = 0;
    RuleCalendar calendar = calendarForRule(rule, w.services().calendars);
    const CalendarDefinition* definition = calendar.definition();
    if (!definition) definition = w.services().calendars.mainCalendar();
    if (definition) {
      RuleHolidayBytes bytes = ruleHolidayBytes(rule);
      // The holiday of the current year: the shift the rule keeps is no year.
      day = definition->holidayDate(decodeHolidayRule(bytes.data()), 0);
    }
  }
  return day ? day : mainCurrentDay(w);
}

// The macro start as label 116 shows it: in the rule's own calendar when the appointment has a
// rule (its macros count in that calendar), else in the main calendar.
std::string macroStartText(const AppointmentWindow& w, const RecurrenceRule& rule) {
  DayNumber day = macroStartOf(w, rule);
  if (rule.recurrenceKind != 0) {
    RuleCalendar calendar = calendarForRule(rule, w.services().calendars);
    // A day the rule's calendar cannot show falls through to the main calendar, and from there to
    // the plain number.
    if (calendar && calendar->isDayNumberValid(day)) return calendar->formatDate(day);
  }
  return dateTextOf(w, day);
}

void fillDialog(AppointmentDialog& d, const AppointmentWindow& w, const AppointmentRecord& r) {
  const FileSettings& settings = w.file().settings;
  d.text = r.text;
  d.dateText = dateTextOf(w, r.key.day);
  d.time = timeText(r.key.hour, r.key.minute);
  d.duration = std::to_string(r.duration);
  // Duration and "move allowed" exclude each other: a file without a grid shows the length of an
  // appointment, one with a grid shows whether it may be moved aside. readDialog follows the same
  // division for the duration.
  d.showDuration = settings.gridStep == 0;
  d.showMoveAllowed = settings.gridStep != 0;
  d.priority = std::to_string(r.priority);
  d.advance = std::to_string(r.advanceNotice);
  d.inWorkingDays = r.advanceInWorkingDays != 0;
  d.moveAllowed = r.moveAllowed != 0;
  d.wakeUp = r.alarmFlags & kAlarmWakeUp;
  d.runProgram = r.alarmFlags & kAlarmRunProgram;
  d.macroText = macroStartText(w, decodeRule(r.recurrence.data()));
  d.noteText = noteNumberText(r.noteNumber);
}

// Takes the dialog's values into the record; false (after the message) on the first bad one.
bool readDialog(const AppointmentDialog& d, AppointmentWindow& w, AppointmentRecord& r) {
  // Fields are written into r one by one as they pass, so after a false the record is half
  // changed; the caller must hand in a copy it can throw away. The date is not read here: dateText
  // is for display, and the day is already in the key from the date button.
  Ui& ui = w.ui();
  r.text = d.text.substr(0, 255);
  r.moveAllowed = d.moveAllowed ? 1 : 0;
  r.advanceInWorkingDays = d.inWorkingDays ? 1 : 0;
  // Replaces just the two bits the dialog shows and keeps the other bits of alarmFlags.
  r.alarmFlags = static_cast<std::uint8_t>((r.alarmFlags & ~(kAlarmWakeUp | kAlarmRunProgram)) |
                                           (d.wakeUp ? kAlarmWakeUp : 0) | (d.runProgram ? kAlarmRunProgram : 0));
  std::optional<ParsedTime> time = parseTime(trimmed(d.time));
  if (!time) {
    showError(ui, kTextTimeInvalid124);
    return false;
  }
  r.key.hour = time->hour;
  r.key.minute = time->minute;
  // With a grid, or without a time, the duration field is not looked at and the record keeps the
  // duration it had.
  if (w.file().settings.gridStep == 0 && r.key.hasTime()) {
    std::string text = trimmed(d.duration).substr(0, 3);
    // An empty field means a duration of 1, the same as newAppointmentDefaults gives.
    long duration = 1;
    if (!text.empty()) {
      std::optional<long> n = wholeNumber(text);
      if (!n) {
        showError(ui, kTextDurationInvalid125);
        return false;
      }
      duration = *n;
    }
    // The minutes left until midnight: for 23:30 it is 1440 - 1380 - 30 = 30.
    int maximum = 1440 - 60 * r.key.hour - r.key.minute;
    if (duration > maximum) {
      char buf[96];
      std::snprintf(buf, sizeof buf, kTextDurationTooLong126, maximum);
      showError(ui, buf);
      return false;
    }
    r.duration = static_cast<std::int16_t>(duration);
  }
  std::optional<long> priority = wholeNumber(trimmed(d.priority));
  if (!priority || *priority < 0 || *priority > 65535) {
    showError(ui, kTextPriorityInvalid142);
    return false;
  }
  r.priority = static_cast<std::uint16_t>(*priority);
  std::optional<long> advance = wholeNumber(trimmed(d.advance));
  if (!advance || *advance < 0 || *advance > 99) {
    showError(ui, kTextNoticeInvalid143);
    return false;
  }
  r.advanceNotice = static_cast<std::int16_t>(*advance);
  // What the file's character set lacks would be replaced: the person sees what will be stored
  // before it is.
  const std::string stored = textAsStored(r.text);
  // Asked only when storing would alter the text; any answer but Yes returns to the dialog with
  // the text as typed.
  if (stored != r.text && askQuestion(ui, kTextCharactersReplaced + stored) != MessageAnswer::yes) return false;
  return true;
}

// Runs dialog 105 on a copy of `original` until it is cancelled or its result is placed.
void runAppointmentDialog(AppointmentWindow& w, ListEntry original) {
  // Three versions are kept apart: original is the appointment as stored, copy collects what the
  // buttons changed, and edited (made anew at each OK) adds the typed fields. Cancel therefore
  // drops everything except a note, which its editor has already written.
  Ui& ui = w.ui();
  ListEntry copy = original;
  AppointmentDialog d;
  fillDialog(d, w, copy.record);
  for (;;) {
    int button = ui.showDialog(d);
    if (button == kDialogCancel) return;
    if (button == AppointmentDialog::kDateButton) {
      // Without an askDate service the button does nothing, just as when the person gives no date.
      if (auto day = w.services().askDate ? w.services().askDate(kTextEnterDate, copy.record.key.day)
                                          : std::nullopt) {
        // Goes into the key at once, since the date text is never parsed back.
        copy.record.key.day = *day;
        d.dateText = dateTextOf(w, *day);
      }
      continue;
    }
    if (button == AppointmentDialog::kMacroButton) {
      RecurrenceRule rule = decodeRule(copy.record.recurrence.data());
      if (auto day = w.services().askDate ? w.services().askDate(kTextEnterDate, macroStartOf(w, rule))
                                          : std::nullopt) {
        // Kind 10 takes its macro start from the holiday, so the chosen day is not stored and the
        // text below shows the holiday again.
        if (rule.recurrenceKind != 10) {
          rule.macroStart = *day;
          encodeRule(rule, copy.record.recurrence.data());
        }
        d.macroText = macroStartText(w, rule);
      }
      continue;
    }
    if (button == AppointmentDialog::kNoteButton) {
      // The note editor writes the stored appointment, not the one being edited.
      if (w.services().editNote) {
        ListEntry stored = original;
        if (w.services().editNote(stored)) {
          // The number goes into both versions: in copy, so that placing the edit does not bring
          // back the old note; in original, so that the note alone does not count as a change in
          // the comparison after OK.
          original.record.noteNumber = stored.record.noteNumber;
          copy.record.noteNumber = stored.record.noteNumber;
          d.noteText = noteNumberText(copy.record.noteNumber);
        }
      } else {
        ui.beep();
      }
      continue;
    }
    if (button != kDialogOk) return;
    AppointmentRecord edited = copy.record;
    // After a bad value copy is untouched and d still holds the typed texts, so the person can go
    // on correcting.
    if (!readDialog(d, w, edited)) continue;
    if (edited == original.record) return;
    ListEntry toPlace = copy;
    toPlace.record = edited;
    // The entry carries the new contents under its old key, and the new key is passed separately,
    // so placeAppointment is given both where the appointment was and where it should go.
    toPlace.record.key = original.record.key;
    toPlace.file = &w.file();
    if (placeAppointment(toPlace, edited.key, true, w.placementTarget()) == kPlaced) {
      w.changed();
      return;
    }
    // Not placed: the dialog opens again, and the next attempt starts from the values just read.
    copy.record = edited;
  }
}

// Each record selected when the command began, found again by its number.
template <class Step>
void forEachSelected(AppointmentWindow& w, const std::vector<EntryRef>& records, Step step) {
  // Positions in the list may shift with each save, so every record is looked up again right
  // before its step. One that is no longer in the list is passed over, the step gets its own copy
  // of the entry, and a step answering false ends the whole command.
  for (const EntryRef& ref : records) {
    long index = w.list().find(ref);
    if (index < 0) continue;
    if (!step(ListEntry(w.list().at(static_cast<std::size_t>(index))))) return;
  }
}

void moveOrCopy(AppointmentWindow& w, bool copying) {
  // Taken before the date is asked for, so the command works on what was selected when it began.
  std::vector<EntryRef> records = w.selectedRefs();
  if (records.empty()) {
    showError(w.ui(), kTextNothingSelected138);
    return;
  }
  if (!w.services().askDate) return;
  const ListEntry* focused = w.focusedEntry();
  std::optional<DayNumber> day =
      w.services().askDate(kTextEnterDate, focused ? focused->record.key.day : mainCurrentDay(w));
  if (!day) return;
  PlacementTarget target = w.placementTarget();
  // Only the move of a single appointment is placed with noSkip; with several, or when copying,
  // one may be skipped and the rest go on.
  bool noSkip = !copying && records.size() == 1;
  forEachSelected(w, records, [&](ListEntry entry) {
    // Only the day changes; each appointment keeps its own time, or its lack of one.
    AppointmentKey key{*day, entry.record.key.hour, entry.record.key.minute, kAppointmentKeyLength};
    if (copying) {
      // Record number 0 stands for an appointment not stored yet, as in newAppointmentDefaults, so
      // the copy becomes a record of its own and the source stays.
      entry.recordNumber = 0;
      entry.state = kEntryChanged;
    }
    entry.file = &w.file();
    PlacementResult result = placeAppointment(entry, key, noSkip, target);
    // A skipped appointment does not stop the others, but any other result leaves the remaining
    // ones where they are.
    return result == kPlaced || result == kPlacementSkipped;
  });
  if (copying) w.file().modified = true;
}

}  // namespace

// An empty text is valid and means "no time"; callers that need a time must test for kNoTime
// themselves, as editTimeGrid does.
std::optional<ParsedTime> parseTime(const std::string& text) {
  if (text.empty()) return ParsedTime{kNoTime, kNoTime};
  // The first character that is no digit separates hour and minute, whatever it is: "9:30" and
  // "9.30" both give 9 and 30. The scan stops before the last character, so "930" is split into
  // "93" and an empty minute and is refused.
  std::size_t end = 0;
  while (end + 1 < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  std::optional<long> hour = wholeNumber(text.substr(0, end));
  std::optional<long> minute = end + 1 <= text.size() ? wholeNumber(text.substr(end + 1)) : std::nullopt;
  if (!hour || !minute || *hour < 0 || *minute < 0 || *hour > 23 || *minute > 59) return std::nullopt;
  return ParsedTime{static_cast<std::uint8_t>(*hour), static_cast<std::uint8_t>(*minute)};
}

// The counterpart of parseTime: no hour gives the empty text, which parseTime reads as no time
// again. An hour without a minute shows as a full hour, 8 as "08:00".
std::string timeText(std::uint8_t hour, std::uint8_t minute) {
  if (hour == kNoTime) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", hour, minute == kNoTime ? 0 : minute);
  return buf;
}

// The high byte is the hour: 2078 = 8 * 256 + 30 gives "08:30".
std::string gridTimeText(std::uint16_t value) {
  return timeText(static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF));
}

std::string noteNumberText(std::int32_t noteNumber) {
  if (noteNumber == 0) return "(keine)";
  char buf[24];
  // Note 42 shows as "(00000042)"; eight digits are enough for the largest number changeNoteNumber
  // accepts.
  std::snprintf(buf, sizeof buf, "(%08d)", noteNumber);
  return buf;
}

ListEntry newAppointmentDefaults(const AppointmentWindow& window) {
  ListEntry e;
  e.record = AppointmentRecord{};
  const CalendarDefinition* main = window.services().calendars.mainCalendar();
  e.record.key = {main ? main->currentDayNumber() : 0, kNoTime, kNoTime, kAppointmentKeyLength};
  e.record.priority = window.file().settings.defaultPriority;
  e.record.moveAllowed = window.file().settings.defaultMoveAllowed;
  // The duration starts at 1, not at the 0 of an empty record.
  e.record.duration = 1;
  e.recordNumber = 0;
  e.file = &window.file();
  return e;
}

// The dialog receives the entry by value, so its original does not change with the list while the
// dialog is open.
void editAppointment(AppointmentWindow& w) {
  ListEntry* focused = w.focusedEntry();
  if (!focused) {
    w.ui().beep();
    return;
  }
  if (!ensureOpen(w.file())) return;
  runAppointmentDialog(w, *focused);
}

void newAppointment(AppointmentWindow& w) {
  if (!ensureOpen(w.file())) return;
  // The appointment is stored first and edited afterwards as an existing one, so the dialog's note
  // button has a stored record to work on. Cancelling that dialog leaves the new appointment in
  // the file with its default values.
  ListEntry entry = newAppointmentDefaults(w);
  entry.state = kEntryChanged;
  // A new appointment always shows in the window it was made in.
  bool wasFocused = w.hasInputFocus();
  w.setInputFocus(true);
  bool saved = saveEntry(entry, w.file());
  // Put back before the result is looked at, so a failed save does not leave the window marked as
  // focused.
  w.setInputFocus(wasFocused);
  if (!saved) return;
  w.file().modified = true;
  // The save has filled in the record number, which together with the key finds the new line. If
  // it is not in the list, the appointment remains stored and no dialog opens.
  long index = w.list().find({entry.recordNumber, entry.record.key});
  if (index < 0) return;
  // editAppointment works on the focused entry, so the new line has to be selected before the
  // call.
  w.selectOnly(static_cast<std::size_t>(index));
  w.changed();
  editAppointment(w);
}

void moveToDate(AppointmentWindow& w) { moveOrCopy(w, false); }
void copyToDate(AppointmentWindow& w) { moveOrCopy(w, true); }

void setPriority(AppointmentWindow& w) {
  std::vector<EntryRef> records = w.selectedRefs();
  if (records.empty()) {
    showError(w.ui(), kTextNothingSelected138);
    return;
  }
  InputLineSpec request{kTextPriorityCaption, kTextPriorityPrompt, 6};
  std::string text;
  if (!w.ui().inputLine(request, text)) return;
  std::optional<long> value = wholeNumber(trimmed(text));
  // The range covers signed and unsigned 16-bit values. A negative one is stored as its unsigned
  // counterpart: -1 becomes 65535.
  if (!value || *value < -32768 || *value > 65535) {
    showError(w.ui(), kTextPriorityInvalid142);
    return;
  }
  forEachSelected(w, records, [&](ListEntry entry) {
    entry.record.priority = static_cast<std::uint16_t>(*value);
    // This state, not kEntryChanged, goes with changes that leave day and time alone;
    // changeNoteNumber uses it too.
    entry.state = kEntryOtherChanged;
    entry.file = &w.file();
    // The first failed save ends the loop; appointments saved before it keep their new priority.
    return saveEntry(entry, w.file());
  });
  w.file().modified = true;
  w.changed();
}

void editTimeGrid(AppointmentWindow& w) {
  AppointmentFile& file = w.file();
  if (!ensureOpen(file)) return;
  const FileSettings& current = file.settings;
  TimeGridDialog d;
  d.confirmMoves = current.confirmMoves;
  d.defaultMoveAllowed = current.defaultMoveAllowed != 0;
  d.moveLaterFirst = current.moveLaterFirst != 0;
  d.changeDay = current.changeDay != 0;
  d.skipHolidays = current.skipHolidays != 0;
  d.priority = std::to_string(current.defaultPriority);
  d.step = std::to_string(current.gridStep);
  // Without a grid the time fields start empty, as the stored times mean nothing then.
  if (current.gridStep) {
    d.start = gridTimeText(current.gridStart);
    d.end = gridTimeText(current.gridEnd);
  }
  FileSettings next;
  for (;;) {
    if (w.ui().showDialog(d) != kDialogOk) return;
    // Each round starts again from the settings in force, so nothing of a refused attempt remains
    // and settings the dialog does not offer are kept. The typed values survive in d.
    next = current;
    next.confirmMoves = static_cast<std::uint8_t>(d.confirmMoves);
    next.defaultMoveAllowed = d.defaultMoveAllowed;
    next.moveLaterFirst = d.moveLaterFirst;
    next.changeDay = d.changeDay;
    next.skipHolidays = d.skipHolidays;
    std::string step = trimmed(d.step);
    // An empty step means the same as 0: no grid.
    std::optional<long> n = step.empty() ? 0L : wholeNumber(step);
    if (!n || *n < 0 || *n > 255) {
      showError(w.ui(), kTextStepInvalid146);
      continue;
    }
    if (*n == 0) {
      // No grid: its times mean nothing and are not checked.
      next.gridStep = 0;
      next.gridStart = next.gridEnd = 0;
    } else {
      std::optional<ParsedTime> start = parseTime(trimmed(d.start));
      std::optional<ParsedTime> end = parseTime(trimmed(d.end));
      // A grid needs both ends, so the empty text that parseTime lets through is refused here.
      if (!start || !end || start->hour == kNoTime || end->hour == kNoTime) {
        showError(w.ui(), kTextTimeInvalid124);
        continue;
      }
      next.gridStep = static_cast<std::uint8_t>(*n);
      // Packed like a GridTime, so comparing the numbers compares the times: 8:30 is 8 << 8 | 30 =
      // 2078.
      next.gridStart = static_cast<std::uint16_t>(start->hour << 8 | start->minute);
      next.gridEnd = static_cast<std::uint16_t>(end->hour << 8 | end->minute);
    }
    std::optional<long> priority = wholeNumber(trimmed(d.priority));
    if (!priority || *priority < 0 || *priority > 65535) {
      showError(w.ui(), kTextPriorityInvalid142);
      continue;
    }
    next.defaultPriority = static_cast<std::uint16_t>(*priority);
    break;
  }
  file.modified = true;
  // Reached only once all fields are valid. The order matters: the new settings must be in the
  // file object and its storage before gridChanged goes out, so that whoever receives the event
  // finds the new grid there.
  file.settings = next;
  SettingsBlock block = encodeSettings(next);
  installSettingsBlock(file.store.storage, block.data(), block.size());
  StoreEvent event;
  event.message = StoreMessage::gridChanged;
  event.file = &file;
  file.store.events.send(event);
}

void changeNoteNumber(AppointmentWindow& w) {
  ListEntry* focused = w.focusedEntry();
  if (!focused) {
    w.ui().beep();
    return;
  }
  // Works on a copy, so the line in the list is not altered by an input that is cancelled.
  ListEntry entry = *focused;
  InputLineSpec request{kTextNoteNumberCaption, kTextNoteNumberPrompt, 10};
  // Declared outside the loop, so a refused input is there to be corrected in the next round.
  std::string text = std::to_string(entry.record.noteNumber);
  std::optional<long> number;
  for (;;) {
    if (!w.ui().inputLine(request, text)) return;
    number = wholeNumber(trimmed(text));
    // 0 is allowed and takes the note away, which noteNumberText shows as "(keine)"; the upper
    // limit is the largest number of eight digits.
    if (number && *number >= 0 && *number <= 99999999) break;
    w.ui().messageBox({kTextNoteNumberInvalid202, "Achtung!", MessageIcon::exclamation, MessageButtons::ok});
  }
  entry.record.noteNumber = static_cast<std::int32_t>(*number);
  entry.state = kEntryOtherChanged;
  entry.file = &w.file();
  saveEntry(entry, w.file());
}

}  // namespace q4
