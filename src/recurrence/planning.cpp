/*
 * Copies appointments onto the later dates their rules give and moves the remaining count along
 * with them. The menu paths first gather record numbers, either by walking the key index or from
 * list entries, and then pass them through planNumbers and planAppointments to planOne, which
 * reads dates from nextOccurrence and places one copy per date. The count is the state that
 * matters: it is taken off the source before copies are made and must end on a single appointment,
 * where the next run picks it up. The preview follows the same chain of dates but writes nothing.
 */
#include "recurrence/planning.h"

#include "appointments/identities.h"
#include "appointments/placement_index.h"
#include "recurrence/calendar_for_rule.h"
#include "recurrence/next_occurrence.h"
#include "storage/io_error.h"

namespace q4 {

namespace {

constexpr std::uint8_t kEntryRuleChanged = 3;

RecurrenceRule ruleOf(const AppointmentRecord& r) { return decodeRule(r.recurrence.data()); }

// Decodes and re-encodes the whole rule, so every other field, reserved included, goes back as it
// was.
void setCount(AppointmentRecord& r, std::int16_t count) {
  RecurrenceRule rule = ruleOf(r);
  rule.remainingCount = count;
  encodeRule(rule, r.recurrence.data());
}

}  // namespace

// Example: a rule for every day with count 3 on day 100, limit 102. The source is saved with count
// 0, day 101 is placed with 0, and day 102, being the last, is placed with the remaining 1.
int planOne(ListEntry& entry, const PlanningTarget& target, DayNumber limit, bool startUpMode) {
  const RecurrenceRule rule = ruleOf(entry.record);
  RuleCalendar calendar = calendarForRule(rule, target.calendars);
  if (!calendar) return -1;
  const CalendarSystem* main = target.calendars.mainCalendar();
  AppointmentFile& file = target.placement.file;
  Ui& ui = file.store.ui;

  const DayNumber f = entry.record.key.day;
  std::int16_t kept = rule.remainingCount;
  setCount(entry.record, 0);
  const DayNumber g = nextOccurrence(f, rule, *calendar, main);
  // The latest appointment of this run in the file, and whether the rest of the count has
  // reached the last one created.
  std::int32_t carrier = 0;
  bool handedOn = false;
  // The source gives up its count before any copy is placed; otherwise both would be live and the
  // next run would plan the same dates twice. If the next date lies past the limit in a normal
  // run, nothing is saved and the stored count stays.
  if (g <= limit || (startUpMode && f <= limit)) {
    entry.state = kEntryRuleChanged;
    if (!saveEntry(entry, file)) return -1;
    carrier = entry.recordNumber;
  }

  // From here the entry is the template for the copies, no longer the source record, whose number
  // lives on in carrier.
  entry.recordNumber = 0;
  DayNumber o = g;
  int result = 0;
  for (;;) {
    // The date after o is needed before o is placed, because it decides whether o must carry the
    // count.
    const DayNumber n = nextOccurrence(o, rule, *calendar, main);
    if (o == 0) {
      showError(ui, kTextPeriodInvalid67);
      return -1;
    }
    const AppointmentKey key{o, entry.record.key.hour, entry.record.key.minute, kAppointmentKeyLength};
    // Only a positive count is drawn down. A negative one passes through unchanged, so the limit,
    // the rule's end, a cancel or a failure has to stop the loop.
    const bool counted = kept > 0;
    if (counted) --kept;
    // In start-up mode a following date past the limit does not make o the last one, since that
    // date is still created: with limit 102 and dates 100 and 105, the count goes to 105.
    const bool last = (n > limit && !startUpMode) || o >= limit || n == 0;
    setCount(entry.record, last ? kept : 0);
    std::int32_t written = 0;
    if (o <= limit || startUpMode) result = placeAppointment(entry, key, false, target.placement, written);
    if (written != 0) {
      carrier = written;
      handedOn = handedOn || last;
    } else if (counted && (result == -2 || result == -3 || result == -1)) {
      // An occurrence that was not created does not use up the count.
      ++kept;
    }
    // A skipped placement (-2) goes on to the next date with its count restored: with count 1 and
    // day 101 skipped, kept is 1 again and day 102 is tried.
    if (o >= limit || kept == 0 || result == -3 || result == -1) break;
    o = n;
  }
  // A run that ends before the last occurrence got the count (cancelled, failed, or the last
  // one skipped) would leave the rule on no appointment at all: the latest one created keeps
  // it instead, so the next run offers the missing occurrences again.
  if (!handedOn && kept != 0 && carrier != 0) {
    // In the example at the top, skipping day 102 brings kept back to 2, and day 101 is rewritten
    // with it. The record is read afresh because the entry by now holds the data of a later date.
    ListEntry rest;
    rest.recordNumber = carrier;
    rest.file = &file;
    if (readRecord(file, carrier, rest.record)) {
      setCount(rest.record, kept);
      rest.state = kEntryRuleChanged;
      saveEntry(rest, file);
    }
  }
  return result;
}

int planAppointments(const std::vector<std::int32_t>& numbers, const PlanningTarget& target, DayNumber limit,
                     bool startUpMode) {
  AppointmentFile& file = target.placement.file;
  WaitCursor wait(file.store.ui);
  HeldIdentities identities(file);  // the side file is written once for the whole run
  int result = 0;
  for (std::int32_t number : numbers) {
    // A skip does not keep the remaining appointments from being planned; a cancel or failure ends
    // the run.
    if (result != 0 && result != -2) break;
    ListEntry entry;
    if (!readRecord(file, number, entry.record)) return -1;
    entry.recordNumber = number;
    entry.file = &file;
    result = planOne(entry, target, limit, startUpMode);
  }
  return result;
}

// Appends to numbers without clearing it, and the bound itself is excluded. The walk finishes
// before planning starts, so appointments created by the run do not turn up in it.
bool collectLiveRules(AppointmentFile& file, const AppointmentKey& below, std::vector<std::int32_t>& numbers) {
  IndexHit hit;
  if (!indexFirst(file, hit)) return false;
  while (hit.found && compareKeys(hit.key, below) < 0) {
    AppointmentRecord r;
    if (!readRecord(file, hit.recordNumber, r)) return false;
    if (isRuleLive(ruleOf(r))) numbers.push_back(hit.recordNumber);
    if (!indexStepForward(file, hit)) return false;
  }
  return true;
}

namespace {

int planNumbers(const std::vector<std::int32_t>& numbers, const PlanningTarget& target, DayNumber limit) {
  Ui& ui = target.placement.file.store.ui;
  if (numbers.empty()) {
    ui.messageBox({kTextNothingToPlan161, "Achtung!", MessageIcon::exclamation, MessageButtons::ok});
    return 0;
  }
  planAppointments(numbers, target, limit, false);
  return static_cast<int>(numbers.size());
}

}  // namespace

int planFile(const PlanningTarget& target, const PlanningDateInput& askDate) {
  std::optional<DayNumber> limit = askDate(kTextPlanUntil);
  if (!limit) return -1;
  std::vector<std::int32_t> numbers;
  numbers.reserve(1000);
  if (!collectLiveRules(target.placement.file, lastKeyOfDay(*limit), numbers)) return -1;
  return planNumbers(numbers, target, *limit);
}

int planEntries(const std::vector<const ListEntry*>& entries, const PlanningTarget& target,
                const PlanningDateInput& askDate) {
  std::optional<DayNumber> limit = askDate(kTextPlanUntil);
  if (!limit) return -1;
  std::vector<std::int32_t> numbers;
  // An entry with record number 0 has no record for planAppointments to read, so it is left out.
  for (const ListEntry* e : entries)
    if (e->recordNumber != 0 && isRuleLive(ruleOf(e->record))) numbers.push_back(e->recordNumber);
  return planNumbers(numbers, target, *limit);
}

// Each date found is the start for the next, so `from` itself is not listed. The remaining count
// is not consulted: a rule with count 3 can still show ten dates.
std::optional<std::string> previewText(const RecurrenceRule& rule, DayNumber from, const CalendarList& calendars) {
  RuleCalendar calendar = calendarForRule(rule, calendars);
  if (!calendar) return std::nullopt;
  const CalendarSystem& system = *calendar;
  const CalendarDefinition* definition = calendar.definition();
  std::string text;
  DayNumber d = from;
  for (int i = 0; i < kPreviewDates; ++i) {
    d = nextOccurrence(d, rule, system, calendars.mainCalendar());
    if (d == 0) break;
    const CalendarDate date = system.fromDayNumber(d);
    const auto& names = system.weekdayNames();
    const int weekday = system.weekday(date.day, date.month, date.year);
    if (!names.empty() && weekday >= 0 && weekday < static_cast<int>(names.size()))
      text += names[static_cast<std::size_t>(weekday)].substr(0, 2) + "., ";
    text += system.formatDate(d);
    if (definition) {
      const int doy = system.dayOfYear(date.day, date.month, date.year);
      // Only the first slot that names an existing holiday is shown, even if several fall on the
      // day.
      for (std::int16_t slot : definition->holidaysOnDay(doy, date.year)) {
        if (slot < 0 || slot >= static_cast<int>(definition->holidays().size())) continue;
        text += " (" + definition->holidays()[static_cast<std::size_t>(slot)].name + ")";
        break;
      }
    }
    text += '\r';
  }
  // The cut is by length, not by line, so the last line may end in the middle.
  if (text.size() > kPreviewMaxLength) text.resize(kPreviewMaxLength);
  return text;
}

void showPreview(Ui& ui, const AppointmentRecord& focused, const CalendarList& calendars) {
  const RecurrenceRule rule = ruleOf(focused);
  if (rule.recurrenceKind == kRuleNone) {
    showError(ui, kTextNoRule156);
    return;
  }
  std::optional<std::string> text = previewText(rule, focused.key.day, calendars);
  if (!text) return;
  PreviewDialog d;
  d.text = *text;
  ui.showDialog(d);
}

bool clearRules(RuleTargetWindow& window, const CalendarList& calendars) {
  return applyRule(RecurrenceRule{}, window, calendars);
}

}  // namespace q4
