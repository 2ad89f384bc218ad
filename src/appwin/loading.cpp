/*
 * Runs the commands that fill an appointment list and hand it to a window. The usual path is
 * closeAllFiles, a file name, openList, a selection by day range and then show, which passes
 * ownership of the list to openWindow; when a step fails or is cancelled, the unique_ptr drops the
 * list. The commands that ask for a date, period or search text share loadSelection and differ in
 * the prompt they pass. showToday adds recurring transfer, alarms, notice and past entries, and
 * leaves its choices in the list, where reloadList finds them later.
 */
#include "appwin/loading.h"

#include <cstdio>

#include "appointments/placement_index.h"
#include "appwin/list_line.h"
#include "appwin/record_reader.h"
#include "appwin/selection.h"
#include "platform/text_format.h"
#include "recurrence/planning.h"
#include "storage/io_error.h"

namespace q4 {

namespace {

FileDialogSpec fileDialog() {
  FileDialogSpec request;
  request.title = "Termindatei";
  request.filters = {{"Termindateien (*.TQ4)", kAppointmentFileFilter}};
  return request;
}

// The file selection dialog; with mustExist a name that is not there is refused with a message.
std::optional<FilePath> askFileName(LoadingContext& ctx, bool mustExist) {
  std::optional<FilePath> name = ctx.store.ui.openFileName(fileDialog());
  if (!name || name->empty()) return std::nullopt;
  if (mustExist) {
    FilePath data, index;
    // The check is made on the data file name derived from the input, not on the input itself; the
    // message falls back to the input when no data name results.
    appointmentFileNames(ctx.store.files(), *name, data, index);
    if (data.empty() || !ctx.store.fs.exists(data)) {
      showError(ctx.store.ui, kTextFileNotFound, data.empty() ? *name : data);
      return std::nullopt;
    }
  }
  return name;
}

std::unique_ptr<AppointmentList> openList(LoadingContext& ctx, const FilePath& name, bool askCreate) {
  AppointmentFile* file = openAppointmentFile(ctx.store, name, askCreate);
  if (!file) return nullptr;
  return std::make_unique<AppointmentList>(file);
}

void show(LoadingContext& ctx, std::unique_ptr<AppointmentList> list) {
  // Window titles are texts of the program.
  std::string title = list->fileName().heldName();
  if (ctx.openWindow) ctx.openWindow(std::move(list), title);
}

PlacementTarget placementTarget(LoadingContext& ctx, AppointmentFile& file) {
  return PlacementTarget{file, ctx.calendars.mainCalendar(), ctx.displayText};
}

// The commands that ask for an existing file, then for what to select.
using Prompt = std::function<bool(LoadingContext&, AppointmentList&, std::int32_t& from, std::int32_t& to)>;

void loadSelection(LoadingContext& ctx, const Prompt& prompt) {
  closeAllFiles(ctx.store);
  std::optional<FilePath> name = askFileName(ctx, true);
  if (!name) return;
  std::unique_ptr<AppointmentList> list = openList(ctx, *name, false);
  if (!list) return;
  // The range starts as the whole calendar and a prompt narrows what it needs: loadFrom sets from
  // alone, loadUntil to alone, and loadText leaves both and sets a filter, which must be in place
  // before the selection runs.
  std::int32_t from = 0, to = kLastDay;
  if (!prompt(ctx, *list, from, to)) return;  // the list goes and releases the file
  if (!selectAppointments(*list, from, to)) return;
  if (list->empty()) {
    showError(ctx.store.ui, kTextNoAppointments117);
    return;
  }
  show(ctx, std::move(list));
}

std::optional<std::int32_t> askDate(LoadingContext& ctx, const char* caption) {
  // A missing dialog function counts as a cancelled dialog.
  if (!ctx.askDate) return std::nullopt;
  return ctx.askDate(caption);
}

}  // namespace

// displayText keeps references to the calendars and clock passed in, so they must outlive the
// context and its copies of that function.
LoadingContext::LoadingContext(AppointmentStore& store, CalendarList& calendars, Clock& clock)
    : store(store), calendars(calendars), clock(clock), displayText(displayTextOf(calendars, clock)) {}

// Works in three steps: collect the record numbers before today from the index, read those records
// to find live rules, then plan. Planning starts after the index walk and the reading are
// finished. A failed read or lack of memory while collecting returns false with nothing planned.
bool transferRecurring(LoadingContext& ctx, AppointmentFile& file) {
  const std::int32_t t = today(ctx.clock);
  std::vector<std::int32_t> numbers;
  try {
    // Every appointment before today is looked at: the keys first, latest first, then the
    // records in file order (mostly read together), keeping those with a live rule.
    std::vector<std::int32_t> past;
    IndexHit hit;
    if (!indexFindAtLeast(file, firstKeyOfDay(t), hit)) return false;
    if (!hit.found) file.index.pathDepth = 0;
    if (!indexStepBackward(file, hit)) return false;
    if (!indexWalkBackward(file, hit, [&](const IndexHit& h) {
          past.push_back(h.recordNumber);
          return true;
        }))
      return false;
    // readRecords delivers in record-number order but passes each record's position in past, so
    // flags keep the latest-first order. With past 40, 12, 25 the reads come as 12, 25, 40; if 12
    // has no live rule, numbers becomes 40, 25.
    std::vector<char> live(past.size(), 0);
    if (!readRecords(file, past, [&](std::size_t i, StoredRecord stored) {
          live[i] = isRuleLive(decodeRule(storedRule(stored)));
          return true;
        }))
      return false;
    numbers.reserve(100);
    for (std::size_t i = 0; i < past.size(); ++i)
      if (live[i]) numbers.push_back(past[i]);
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(ctx.store.ui);
    return false;
  }
  if (numbers.empty()) return true;
  PlanningTarget target{placementTarget(ctx, file), ctx.calendars};
  planAppointments(numbers, target, t, true);
  return true;
}

bool showToday(LoadingContext& ctx, const FilePath& fileName, std::int16_t advanceDays) {
  closeAllFiles(ctx.store);
  const bool interactive = fileName.empty();
  FilePath name = fileName;
  if (interactive) {
    std::optional<FilePath> asked = askFileName(ctx, true);
    if (!asked) return true;
    name = *asked;
  }
  std::unique_ptr<AppointmentList> list = openList(ctx, name, true);
  if (!list) return false;
  AppointmentFile& file = *list->file();
  // The transfer comes before the selection so that appointments it plans for today are found by
  // it.
  if (ctx.autoTransfer && !transferRecurring(ctx, file)) return false;
  const std::int32_t t = today(ctx.clock);
  if (!selectAppointments(*list, t, t)) return false;
  // Only the day's own appointments go to the alarm program, not those of the notice.
  if (!list->empty() && ctx.handOverAlarms) ctx.handOverAlarms(*list);
  if (!addAdvanceNotice(*list, advanceDays, false, ctx.calendars, ctx.clock)) return false;
  bool ok = true;
  // hasPastAppointments reports a failed read through ok, which is why ok is tested after this
  // block. With askPast off, the file is not searched and no question appears.
  if (ctx.askPast && hasPastAppointments(file, t, ok) && askQuestion(ctx.store.ui, kTextShowPast) == MessageAnswer::yes) {
    list->includesPast = true;
    if (!addPastAppointments(*list, t)) return false;
  }
  if (!ok) return false;
  // Stored for reloadList, which adds the notice again only for a list marked as a today list and
  // takes the number of days from here.
  list->isTodayList = true;
  list->advanceDays = advanceDays;
  if (list->empty()) {
    // The message is for someone who chose the file in the dialog; a call with a given name
    // returns false silently.
    if (interactive) showError(ctx.store.ui, kTextNoAppointments117);
    return false;
  }
  show(ctx, std::move(list));
  return true;
}

void loadWhole(LoadingContext& ctx, const FilePath& fileName) {
  closeAllFiles(ctx.store);
  FilePath name = fileName;
  if (name.empty()) {
    std::optional<FilePath> asked = askFileName(ctx, false);
    if (!asked) return;
    name = *asked;
  }
  // A missing file may be created here, so askFileName above was told not to insist on an existing
  // one.
  std::unique_ptr<AppointmentList> list = openList(ctx, name, true);
  if (!list) return;
  if (!selectAppointments(*list, 0, kLastDay)) return;
  show(ctx, std::move(list));
}

void loadDate(LoadingContext& ctx) {
  loadSelection(ctx, [](LoadingContext& c, AppointmentList&, std::int32_t& from, std::int32_t& to) {
    std::optional<std::int32_t> d = askDate(c, kTextEnterDate);
    if (!d) return false;
    from = to = *d;
    return true;
  });
}

void loadFrom(LoadingContext& ctx) {
  loadSelection(ctx, [](LoadingContext& c, AppointmentList&, std::int32_t& from, std::int32_t&) {
    std::optional<std::int32_t> d = askDate(c, kTextEnterStartDate);
    if (!d) return false;
    from = *d;
    return true;
  });
}

void loadUntil(LoadingContext& ctx) {
  loadSelection(ctx, [](LoadingContext& c, AppointmentList&, std::int32_t&, std::int32_t& to) {
    std::optional<std::int32_t> d = askDate(c, kTextEnterEndDate);
    if (!d) return false;
    to = *d;
    return true;
  });
}

void loadPeriod(LoadingContext& ctx) {
  loadSelection(ctx, [](LoadingContext& c, AppointmentList&, std::int32_t& from, std::int32_t& to) {
    if (!c.askPeriod) return false;
    auto period = c.askPeriod();
    if (!period) return false;
    from = period->first;
    to = period->second;
    return true;
  });
}

void loadText(LoadingContext& ctx) {
  loadSelection(ctx, [](LoadingContext& c, AppointmentList& list, std::int32_t&, std::int32_t&) {
    TextSearchDialog d;
    if (c.store.ui.showDialog(d) != kDialogOk || d.text.empty()) return false;
    // The dialog asks for case sensitivity while the filter takes an ignore-case flag, hence the
    // negation.
    list.setFilter(d.text, !d.caseSensitive);
    return true;
  });
}

FilePath nextUntitledName(AppointmentStore& store) {
  const FilePath dir = currentDirectory(store.files());
  for (int i = 0; i <= 9999; ++i) {
    char base[16];
    std::snprintf(base, sizeof base, "NEU%04d.TQ4", i);
    FilePath data, index;
    appointmentFileNames(store.files(), dir / FilePath::fromNative(base), data, index);
    // Both tests are needed, as a name may be open without being on disk. If NEU0000.TQ4 is open
    // and NEU0001.TQ4 exists, the result is NEU0002.TQ4.
    if (store.openFiles.find(data) || store.fs.exists(data)) continue;
    return data;
  }
  return {};
}

void newFile(LoadingContext& ctx) {
  closeAllFiles(ctx.store);
  const FilePath name = nextUntitledName(ctx.store);
  if (name.empty()) {
    showError(ctx.store.ui, kTextTooManyFiles3);
    return;
  }
  std::unique_ptr<AppointmentList> list = openList(ctx, name, false);
  if (!list) return;
  // No selection runs for the new file, so the range is set by hand; a later reloadList then
  // selects over the whole calendar.
  list->fromDate = 0;
  list->toDate = kLastDay;
  show(ctx, std::move(list));
}

bool reloadList(AppointmentList& list, const CalendarList& calendars, Clock& clock) {
  // The old entries go first, so after a false return the list no longer holds its former
  // contents; restoreList discards it in that case.
  list.clear();
  if (!selectAppointments(list, list.fromDate, list.toDate)) return false;
  if (list.isTodayList) return addAdvanceNotice(list, list.advanceDays, list.includesPast, calendars, clock);
  return true;
}

}  // namespace q4
