// The appointment window model; see appointment_window.h.
#include "appwin/appointment_window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>

#include "appointments/exchange.h"
#include "appointments/packing.h"
#include "appointments/password.h"
#include "appwin/appointment_editing.h"
#include "appwin/list_line.h"
#include "recurrence/calendar_for_rule.h"
#include "appwin/loading.h"
#include "notes/note_files.h"
#include "platform/text_format.h"
#include "recurrence/describe_rule.h"
#include "recurrence/planning.h"
#include "recurrence/recurrence_rule.h"
#include "shell/menu_table.h"

namespace q4 {

// Commands that need a marked or focused line; menuState switches them off when hasSelection() is
// false.
const std::vector<int> kSelectionCommands = {
    cmd::copyListMarked, cmd::entryDelete, cmd::entryEdit, cmd::entryDate, cmd::entryPriority,
    cmd::entryCopyToDate, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168,
    cmd::printList, cmd::entryCut, cmd::entryCopy};

namespace {

// The width is a minimum: 5 with width 3 and blanks gives two blanks and the 5, while a longer
// number is written in full.
std::string digits(long value, int width, char fill) {
  char buf[32];
  if (fill == '0')
    std::snprintf(buf, sizeof buf, "%0*ld", width, value);
  else
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
  return buf;
}

}  // namespace

// The list must not be null. The marks are sized by rebuild() before the focus is set, and the
// subscription comes last, so that no announcement reaches a window still being built.
AppointmentWindow::AppointmentWindow(AppointmentWindowServices& services, std::unique_ptr<AppointmentList> list)
    : services_(services), list_(std::move(list)) {
  titleName_ = list_->fileName();
  title_ = titleName_.heldName();
  rebuild();
  if (!list_->empty()) setFocusIndex(0);
  token_ = services_.store.events.subscribe([this](const StoreEvent& e) { onEvent(e); });
}

// The subscribed function holds `this`, so it must be gone before the members are.
AppointmentWindow::~AppointmentWindow() { services_.store.events.unsubscribe(token_); }

PlacementTarget AppointmentWindow::placementTarget() const {
  return PlacementTarget{file(), services_.calendars.mainCalendar(),
                         displayTextOf(services_.calendars, services_.clock)};
}

std::string AppointmentWindow::lineOf(const ListEntry& entry) const {
  return listLine(entry.record, services_.calendars, services_.clock);
}

std::vector<std::string> AppointmentWindow::lines() const {
  std::vector<std::string> out;
  out.reserve(lineCount());
  for (const auto& e : list_->entries()) out.push_back(lineOf(*e));
  return out;
}

// Lengths are compared on the text alone, and the text is expanded just where a '%' shows that the
// displayed form may differ. The first of equally long lines wins; an empty list gives 0.
std::size_t AppointmentWindow::longestLine() const {
  std::size_t best = 0, bestLength = 0;
  for (std::size_t i = 0; i < list_->size(); ++i) {
    const AppointmentRecord& r = list_->at(i).record;
    const std::size_t length = r.text.find('%') == std::string::npos
                                   ? r.text.size()
                                   : displayText(r, services_.calendars, services_.clock).size();
    if (length > bestLength) {
      best = i;
      bestLength = length;
    }
  }
  return best;
}

// The marks are dropped, since they belong to line numbers that no longer hold. The focus keeps
// its number if that line still exists, else moves to the last line; with no lines it becomes -1.
void AppointmentWindow::rebuild() {
  heldRuns_.clear();  // the new list is told as a whole
  selected_.assign(lineCount(), 0);
  if (focus_ >= static_cast<long>(lineCount())) focus_ = static_cast<long>(lineCount()) - 1;
  if (onLines.reset) onLines.reset();
}

// Silent while deleteSelected collects removals; that method calls it again once they have been
// told. A held removal goes out first, so that the view's line count is right when onChanged runs.
void AppointmentWindow::changed() {
  if (holdingRemovals_) return;
  tellHeldRemoval();
  if (onChanged) onChanged();
}

// An index outside the list means no focus, stored as -1.
void AppointmentWindow::setFocusIndex(long index) {
  focus_ = (index >= 0 && index < static_cast<long>(lineCount())) ? index : -1;
}

void AppointmentWindow::setSelected(std::size_t index, bool on) {
  if (index < selected_.size()) selected_[index] = on ? 1 : 0;
}

void AppointmentWindow::selectOnly(std::size_t index) {
  std::fill(selected_.begin(), selected_.end(), 0);
  setSelected(index, true);
  setFocusIndex(static_cast<long>(index));
}

std::vector<std::size_t> AppointmentWindow::selectedIndexes() const {
  // A long list has few selected lines: they are looked for a block of bytes at a time.
  std::vector<std::size_t> out;
  // selected_ has one byte per line, and the search is for the value 1, so a mark must be exactly
  // 0 or 1. Bytes 0 1 0 1 give the indexes 1 and 3.
  const char* data = selected_.data();
  const std::size_t size = selected_.size();
  for (std::size_t i = 0; i < size;) {
    const void* hit = std::memchr(data + i, 1, size - i);
    if (!hit) break;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    out.push_back(i++);
  }
  return out;
}

// A focused line counts as a selection, matching selectedEntries(), which falls back to it when
// nothing is marked.
bool AppointmentWindow::hasSelection() const {
  return std::memchr(selected_.data(), 1, selected_.size()) != nullptr || focusedEntry() != nullptr;
}

ListEntry* AppointmentWindow::focusedEntry() const {
  return focus_ >= 0 && focus_ < static_cast<long>(list_->size()) ? &list_->at(static_cast<std::size_t>(focus_))
                                                                  : nullptr;
}

// The pointers lead into the list and hold until an entry is removed or rewritten; work that
// writes to the file takes selectedRefs() or copies instead.
std::vector<ListEntry*> AppointmentWindow::selectedEntries() const {
  std::vector<ListEntry*> out;
  for (std::size_t i : selectedIndexes()) out.push_back(&list_->at(i));
  // Nothing marked: the line with the focus is the one the commands work on.
  if (out.empty() && focusedEntry()) out.push_back(focusedEntry());
  return out;
}

std::vector<std::int32_t> AppointmentWindow::selectedRecords() const {
  std::vector<std::int32_t> out;
  for (const ListEntry* e : selectedEntries()) out.push_back(e->recordNumber);
  return out;
}

std::vector<EntryRef> AppointmentWindow::selectedRefs() const {
  std::vector<EntryRef> out;
  for (const ListEntry* e : selectedEntries()) out.push_back({e->recordNumber, e->record.key});
  return out;
}

// ---- The store's announcements. ----

void AppointmentWindow::insertEntry(const ListEntry& entry) {
  // The list owns its entries, so it gets a copy of the announced one, marked as unchanged and
  // tied to the list's own file.
  auto copy = std::make_unique<ListEntry>(entry);
  copy->state = kEntryUnchanged;
  copy->file = list_->file();
  std::size_t index = list_->insert(std::move(copy));
  // Only where the person works does the new line join the selection: a change made in another
  // window must not widen what the next command here takes.
  selected_.insert(selected_.begin() + static_cast<long>(index), inputFocus_ ? 1 : 0);
  // The focus stays on its line when the new one lands at or before it: focus 4 with an insertion
  // at 2 becomes 5.
  if (focus_ >= static_cast<long>(index)) ++focus_;
  // Where the person works, the new line takes the focus, so that the status area shows what
  // was just written.
  if (focus_ < 0 || inputFocus_) focus_ = static_cast<long>(index);
  // The held runs are numbered without the new line, so the view must hear of them before the
  // insertion.
  tellHeldRuns();
  // A rewritten line that stays in its place is one changed line to the view.
  if (heldRemoval_ == static_cast<long>(index) && onLines.updated) {
    heldRemoval_ = -1;
    onLines.updated(index, 1);
    return;
  }
  // The rewritten line has moved. Taken from place 3 and now sorted to 7, it is told as removed(3,
  // 1) and then inserted(7, 1); the other order would give the view wrong numbers.
  tellHeldRemoval();
  if (onLines.inserted) onLines.inserted(index, 1);
}

void AppointmentWindow::removeAt(std::size_t index) {
  list_->removeAt(index);
  linesRemoved({index});
}

void AppointmentWindow::tellHeldRemoval() {
  if (heldRemoval_ < 0) return;
  const auto index = static_cast<std::size_t>(heldRemoval_);
  // Cleared before the view is told, so that a call coming back from the view does not tell the
  // same removal twice.
  heldRemoval_ = -1;
  tellRemoved(index, 1);
}

void AppointmentWindow::tellRemoved(std::size_t first, std::size_t count) {
  if (!onLines.removed) return;
  if (!holdingRemovals_) {
    onLines.removed(first, count);
    return;
  }
  // Lines removed one after another from one place are one run: the next stands where the
  // last was, or just before it.
  if (!heldRuns_.empty()) {
    auto& [lastFirst, lastCount] = heldRuns_.back();
    // Numbers are those at the moment of each removal. Removing 4, then 4 again, then 3 grows the
    // run from (4, 1) to (4, 2) to (3, 3).
    if (first == lastFirst || first + count == lastFirst) {
      lastFirst = std::min(first, lastFirst);
      lastCount += count;
      return;
    }
  }
  heldRuns_.emplace_back(first, count);
}

void AppointmentWindow::tellHeldRuns() {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  // The runs are taken out first and told in the order they arose, because each is numbered for
  // the list as the runs before it left it.
  runs.swap(heldRuns_);
  for (const auto& [first, count] : runs)
    if (onLines.removed) onLines.removed(first, count);
}

// Expects the former indexes in ascending order, with the entries already out of the list. For {2,
// 3, 7} the view hears removed(7, 1) and then removed(2, 2).
void AppointmentWindow::linesRemoved(const std::vector<std::size_t>& gone) {
  forgetLines(gone);
  // Runs of neighbouring lines, from the last, so that each run's numbers still hold.
  for (std::size_t end = gone.size(); end > 0;) {
    std::size_t start = end - 1;
    while (start > 0 && gone[start - 1] + 1 == gone[start]) --start;
    tellRemoved(gone[start], end - start);
    end = start;
  }
}

void AppointmentWindow::forgetLines(const std::vector<std::size_t>& gone) {
  if (gone.empty()) return;
  // The focus stays on the line that followed it (the last one when nothing did).
  const auto before = std::lower_bound(gone.begin(), gone.end(), static_cast<std::size_t>(std::max(focus_, 0L)));
  if (focus_ >= 0) focus_ -= static_cast<long>(before - gone.begin());
  if (focus_ >= static_cast<long>(lineCount())) focus_ = static_cast<long>(lineCount()) - 1;
  if (gone.size() == 1) {
    selected_.erase(selected_.begin() + static_cast<long>(gone[0]));
    return;
  }
  // Marks of the remaining lines move down in one pass; `next` walks through `gone` beside them,
  // which is why that must be ascending.
  std::size_t kept = 0, next = 0;
  for (std::size_t i = 0; i < selected_.size(); ++i) {
    if (next < gone.size() && gone[next] == i)
      ++next;
    else
      selected_[kept++] = selected_[i];
  }
  selected_.resize(kept);
}

void AppointmentWindow::onEvent(const StoreEvent& event) {
  // A removal held for the rewrite that should follow it is told before anything else.
  if (event.message != StoreMessage::entryWritten) tellHeldRemoval();
  switch (event.message) {
    case StoreMessage::entryWritten: {
      // The store announces for all files, so those about another file are passed over.
      if (event.file != list_->file() || !event.entry) return;
      const ListEntry& e = *event.entry;
      std::int32_t day = e.record.key.day;
      bool inRange = day >= list_->fromDate && day <= list_->toDate && list_->passesFilter(e.record.text);
      // With the input focus here the entry is shown even outside the date range or filter, so
      // that a person sees what was just written. Without it the rewritten line has left this
      // list, and changed() tells the view of its held removal.
      if (!inRange && !inputFocus_) {
        if (heldRemoval_ >= 0) changed();
        return;
      }
      insertEntry(e);
      changed();
      return;
    }
    case StoreMessage::entryRemoved: {
      if (event.file != list_->file() || !event.entry) return;
      // An entry this list does not show gives -1, and there is nothing to tell.
      long index = list_->find({event.entry->recordNumber, event.entry->record.key});
      if (index < 0) return;
      list_->removeAt(static_cast<std::size_t>(index));
      // A record that is rewritten is announced again right after; until then the view hears
      // nothing of the line (changed() or any other announcement tells it gone).
      if (event.entry->state != kEntryDeleted && onLines.updated) {
        forgetLines({static_cast<std::size_t>(index)});
        // The index can wait because the list is not altered again before the next announcement is
        // handled, where insertEntry compares it with the new place.
        heldRemoval_ = index;
        return;
      }
      linesRemoved({static_cast<std::size_t>(index)});
      changed();
      return;
    }
    case StoreMessage::filePacked:
      if (event.file != list_->file()) return;
      // The list is read anew, so marks are lost and the focus starts at the first line, or at
      // none when the list is empty.
      reloadList(*list_, services_.calendars, services_.clock);
      rebuild();
      setFocusIndex(list_->empty() ? -1 : 0);
      changed();
      return;
    case StoreMessage::fileRenamed:
      // The title is the file's name as the window shows it.
      if (titleName_ != event.oldName) return;
      titleName_ = event.newName;
      title_ = titleName_.heldName();
      if (onTitleChanged) onTitleChanged();
      return;
    case StoreMessage::gridChanged:
      // No line changes, but the status area shows the grid and has to be drawn again.
      if (event.file == list_->file()) changed();
      return;
  }
}

// ---- Status area. ----

namespace {

std::string gridStatusText(const FileSettings& fs) {
  // A step of 0 means the file has no time grid. Otherwise start 2048 (8 * 256), end 4608 (18 *
  // 256) and step 30 read "von 08:00 bis 18:00 alle  30 Minuten".
  if (!fs.gridStep) return "Raster: nein";
  return "Raster: von " + gridTimeText(fs.gridStart) + " bis " + gridTimeText(fs.gridEnd) + " alle " +
         digits(fs.gridStep, 3, ' ') + " Minuten";
}

std::string durationStatusText(int duration) { return "   Dauer: " + digits(duration, 4, ' '); }

std::string priorityStatusText(int priority, std::uint8_t alarmFlags) {
  std::string text = "Priorit\xE4t: " + digits(priority, 3, ' ') + "   ";
  if (alarmFlags & kAlarmWakeUp) text += "Wecken!   ";
  if (alarmFlags & kAlarmRunProgram) text += "Ausf\xFChren!";
  return text;
}

}  // namespace

// Starts from the current texts and puts wide sample values in their place, for measuring the room
// they take. The rule line and the weekday keep their real text and get a sample when they are
// empty.
StatusTexts AppointmentWindow::widestStatusTexts() const {
  StatusTexts s = statusTexts();
  const FileSettings& fs = list_->file()->settings;
  s.line2 = gridStatusText(fs) + durationStatusText(9999);
  s.line2Right = priorityStatusText(999, kAlarmWakeUp | kAlarmRunProgram);
  if (fs.gridStep) s.move = "Verschieben nicht erlaubt";
  s.notice = "Voranzeige 999 Werktage";
  if (s.line1.empty()) s.line1 = "Wiedervorlage: keine Wiedervorlage    Notiz: (00000000)";
  if (s.weekday.empty()) s.weekday = "Donnerstag";
  return s;
}

StatusTexts AppointmentWindow::statusTexts() const {
  StatusTexts s;
  const ListEntry* e = focusedEntry();
  // Without a focused line all texts stay empty.
  if (!e) return s;
  const AppointmentRecord& r = e->record;
  RecurrenceRule rule = decodeRule(r.recurrence.data());
  s.line1 = "Wiedervorlage: " + describeRule(rule, services_.calendars) + "    Notiz: " +
            noteNumberText(r.noteNumber);
  const FileSettings& fs = list_->file()->settings;
  s.line2 = gridStatusText(fs);
  // An appointment without a time has no duration to show.
  if (r.key.hasTime()) s.line2 += durationStatusText(r.duration);
  s.line2Right = priorityStatusText(r.priority, r.alarmFlags);
  if (fs.gridStep) s.move = r.moveAllowed ? "Verschieben erlaubt" : "Verschieben nicht erlaubt";
  char buf[64];
  std::snprintf(buf, sizeof buf, r.advanceInWorkingDays ? "Voranzeige %d Werktage" : "Voranzeige %d Tag(e)",
                r.advanceNotice);
  s.notice = buf;
  // The weekday stays empty when there is no main calendar, when the day lies outside the
  // calendar's range, or when the weekday number has no name in it.
  if (const CalendarDefinition* main = services_.calendars.mainCalendar()) {
    if (main->isDayNumberValid(r.key.day)) {
      CalendarDate d = main->fromDayNumber(r.key.day);
      int wd = main->weekday(d.day, d.month, d.year);
      const auto& names = main->weekdayNames();
      if (wd >= 0 && wd < static_cast<int>(names.size())) s.weekday = names[static_cast<std::size_t>(wd)];
    }
  }
  return s;
}

// ---- Commands. ----

std::optional<DayNumber> AppointmentWindow::askDate(const std::string& caption, DayNumber preset) {
  // Without a date dialog service there is no date, and callers get an empty answer.
  if (!services_.askDate) return std::nullopt;
  return services_.askDate(caption, preset);
}

bool AppointmentWindow::command(int id) {
  // The window's own commands run from its list box: what they write shows here, also while
  // one of their dialogs has the focus.
  bool wasFocused = inputFocus_;
  inputFocus_ = true;
  bool answered = runCommand(id);
  // The former value is put back rather than false, so a command started in the active window
  // leaves it active.
  inputFocus_ = wasFocused;
  if (answered) changed();
  return answered;
}

// Answers false just for an id that is neither listed here nor a rule command; a command that
// merely beeped still counts as handled.
bool AppointmentWindow::runCommand(int id) {
  CalendarList& calendars = services_.calendars;
  switch (id) {
    case cmd::fileSave:
      saveAppointmentFile(file());
      break;
    case cmd::fileSaveAs:
      file().modified = saveAppointmentFileAs(file());
      break;
    case cmd::fileImport:
    case cmd::fileExport: {
      ExchangeWindow w{placementTarget(), services_.clock, ruleDatesOf(calendars)};
      if (id == cmd::fileImport)
        importAppointments(w);
      else
        exportAppointments(w);
      break;
    }
    case cmd::fileSync: {
      // Synchronizing is an optional service; without it the command beeps.
      if (!services_.synchronize) {
        ui().beep();
        break;
      }
      ExchangeWindow w{placementTarget(), services_.clock, ruleDatesOf(calendars)};
      services_.synchronize(w);
      break;
    }
    case cmd::copyListAll:
      copyToFile(false);
      break;
    case cmd::copyListMarked:
      copyToFile(true);
      break;
    case cmd::checkTimeGrid:
      checkTimeGrid(placementTarget());
      break;
    case cmd::filePack:
      packAppointmentFile(file());
      break;
    case cmd::filePassword:
      changePassword(file());
      break;
    case cmd::entryEdit:
      editAppointment(*this);
      break;
    case cmd::entryDate:
      moveToDate(*this);
      break;
    case cmd::entryPriority:
      setPriority(*this);
      break;
    case cmd::entryTimeGrid:
      editTimeGrid(*this);
      break;
    case cmd::entryNew:
      newAppointment(*this);
      break;
    case cmd::entryCopyToDate:
      copyToDate(*this);
      break;
    case cmd::entryDelete:
      deleteSelected();
      break;
    case cmd::entryUndo:
      if (!undoLastStep(file())) ui().beep();
      changed();
      break;
    case cmd::entrySearchText:
      searchText();
      break;
    case cmd::entryStatus:
      showStatus();
      break;
    case cmd::entryCut:
      // Checked before copying, so that a cut with nothing selected leaves the clipboard alone.
      if (selectedEntries().empty()) {
        ui().beep();
        break;
      }
      copyToClipboard();
      deleteSelected();
      break;
    case cmd::entryCopy:
      copyToClipboard();
      break;
    case cmd::entryPaste:
      paste();
      break;
    case cmd::ruleDelete:
      clearRules(*this, calendars);
      break;
    case cmd::rulePreview:
      if (const ListEntry* e = focusedEntry())
        showPreview(ui(), e->record, calendars);
      else
        ui().beep();
      break;
    case cmd::planFile:
    case cmd::planMarked:
    case cmd::planList: {
      PlanningTarget target{placementTarget(), calendars};
      PlanningDateInput input = [this](const std::string& caption) -> std::optional<DayNumber> {
        // Today is proposed as the date, or 0 when there is no main calendar.
        const CalendarDefinition* main = services_.calendars.mainCalendar();
        return askDate(caption, main ? main->currentDayNumber() : 0);
      };
      if (id == cmd::planFile) {
        planFile(target, input);
        break;
      }
      std::vector<const ListEntry*> entries;
      if (id == cmd::planList) {
        for (const auto& e : list_->entries()) entries.push_back(e.get());
      } else {
        for (const ListEntry* e : selectedEntries()) entries.push_back(e);
        if (entries.empty() && focusedEntry()) entries.push_back(focusedEntry());
      }
      // The planning writes while the list changes: it works on copies.
      std::vector<ListEntry> copies;
      // All copies are made before any address is taken in the second loop; a growing vector moves
      // its elements, and earlier pointers into it would dangle.
      for (const ListEntry* e : entries) copies.push_back(*e);
      entries.clear();
      for (const ListEntry& e : copies) entries.push_back(&e);
      planEntries(entries, target, input);
      break;
    }
    case cmd::noteEdit: {
      ListEntry* e = focusedEntry();
      if (!e || !services_.editNote) {
        ui().beep();
        break;
      }
      // The note editor gets a copy, because the list's own entry may be replaced while the editor
      // is at work.
      ListEntry copy = *e;
      services_.editNote(copy);
      break;
    }
    case cmd::noteDelete:
      deleteNote();
      break;
    case cmd::noteNewNumber:
      changeNoteNumber(*this);
      break;
    default: {
      int kind = ruleKindOfMenuCommand(id);
      // Kind 0 means the id is no rule command either, and the caller learns that it was not
      // handled.
      if (kind == 0) return false;
      DateInput input = [this](Ui&, const std::string& title, DayNumber preset) { return askDate(title, preset); };
      setRule(ui(), kind, *this, calendars, input);
      break;
    }
  }
  return true;
}

// Keys go through command() and not runCommand(), so that the window counts as active meanwhile
// and the status area is refreshed afterwards.
void AppointmentWindow::key(ListKey key) {
  switch (key) {
    case ListKey::del:
      command(cmd::entryDelete);
      break;
    case ListKey::shiftDel:
      command(cmd::entryCut);
      break;
    case ListKey::enter:
      // Editing by Enter needs a main calendar; without one the key beeps.
      if (!services_.calendars.mainCalendar()) {
        ui().beep();
        break;
      }
      command(cmd::entryEdit);
      break;
    case ListKey::insert:
      command(cmd::entryNew);
      break;
    case ListKey::ctrlInsert:
      command(cmd::entryCopy);
      break;
    case ListKey::shiftInsert:
      command(cmd::entryPaste);
      break;
    case ListKey::altBackspace:
      command(cmd::entryUndo);
      break;
  }
}

void AppointmentWindow::menuState(const std::function<void(int, bool)>& set) const {
  // Without a selection these are switched off; with one nothing is set for them, so the caller
  // must begin with them enabled.
  if (!hasSelection())
    for (int id : kSelectionCommands) set(id, false);
  if (list_->empty()) set(cmd::entrySearchText, false);
  set(cmd::entryUndo, !list_->file()->undo.empty());
  const ListEntry* e = focusedEntry();
  set(cmd::noteEdit, e != nullptr);
  set(cmd::noteNewNumber, e != nullptr);
  set(cmd::noteDelete, e && e->record.noteNumber != 0);
}

bool AppointmentWindow::mayClose() {
  // Other users of the file keep it open, so this window may go without asking. The last one
  // leaves the decision to closeAppointmentFile.
  if (!list_->file() || !isLastUser(*list_->file())) return true;
  return closeAppointmentFile(*list_->file(), true);
}

void AppointmentWindow::deleteSelected() {
  // References instead of pointers: each deletion is announced and takes its entry out of the
  // list, which destroys it and shifts the lines behind it.
  std::vector<EntryRef> refs = selectedRefs();
  if (refs.empty() || list_->empty()) {
    ui().beep();
    return;
  }
  if (refs.size() > 1 && services_.confirmMultipleDeletes &&
      askQuestion(ui(), std::to_string(refs.size()) + kTextDeleteLines) != MessageAnswer::yes)
    return;
  long formerFocus = focus_;
  // The view hears of the removed lines when they are all gone, a run of neighbours at once.
  holdingRemovals_ = true;
  for (const EntryRef& ref : refs) {
    long index = list_->find(ref);
    if (index < 0) continue;
    // The announcement destroys the list's entry during saveEntry, so a copy is passed. Its state
    // kEntryDeleted tells onEvent that no rewrite follows.
    ListEntry copy = list_->at(static_cast<std::size_t>(index));
    copy.state = kEntryDeleted;
    copy.file = list_->file();
    // The first failure ends the loop. Lines deleted before it stay deleted, and the steps below
    // still tell the view about them.
    if (!saveEntry(copy, file())) break;
  }
  // Must be off before changed() below, which would otherwise return without doing anything. The
  // held runs go out before the focus is set, so the view's numbering is current by then.
  holdingRemovals_ = false;
  tellHeldRuns();
  if (lineCount() > 0) {
    // The focus returns to its former place, or to the last line when the list is now shorter:
    // former focus 5 with three lines left gives 2.
    long index = std::min<long>(std::max<long>(formerFocus, 0), static_cast<long>(lineCount()) - 1);
    selectOnly(static_cast<std::size_t>(index));
  }
  changed();
}

void AppointmentWindow::searchText() {
  TextSearchDialog dialog;
  if (ui().showDialog(dialog) != kDialogOk || dialog.text.empty()) return;
  // The filter is set first, because passesFilter reads it in the next step. It stays in force, so
  // entries written later are tested against it too. Lines that fail it leave the list; nothing is
  // written to the file.
  list_->setFilter(dialog.text, !dialog.caseSensitive);
  linesRemoved(list_->removeIf([this](const ListEntry& e) { return !list_->passesFilter(e.record.text); }));
  changed();
}

void AppointmentWindow::showStatus() {
  AppointmentFile& f = file();
  // The record counts are read from the open data file, so without it there is nothing to show.
  if (!ensureOpen(f)) return;
  FileStatusDialog dialog;
  dialog.fileName = f.dataName;
  long total = totalRecords(f.data);
  long live = liveRecords(f.data);
  char buf[160];
  // One record of the total is neither live nor deleted and is taken off: 11 in total with 7 live
  // gives 3 deleted.
  std::snprintf(buf, sizeof buf, "enth\xE4lt %ld Datens\xE4tze und %ld gel\xF6schte S\xE4tze", live, total - live - 1);
  dialog.records = buf;
  DirectoryEntry index;
  // A size of 0 is shown when the index file cannot be found.
  long indexSize = services_.store.fs.stat(f.indexName, index) == 0 ? static_cast<long>(index.size) : 0;
  std::snprintf(buf, sizeof buf, "Termindatei: %ld Bytes, Indexdatei %ld Bytes",
                total * static_cast<long>(kAppointmentRecordSize), indexSize);
  dialog.sizes = buf;
  // The set keeps each day once, so three appointments on two dates count as 2 days.
  std::set<std::int32_t> days;
  for (const auto& e : list_->entries()) days.insert(e->record.key.day);
  std::snprintf(buf, sizeof buf, "Liste einth\xE4lt %ld Termine an %ld Tagen", static_cast<long>(list_->size()),
                static_cast<long>(days.size()));
  dialog.list = buf;
  ui().showDialog(dialog);
}


void AppointmentWindow::deleteNote() {
  ListEntry* e = focusedEntry();
  if (!e || e->record.noteNumber == 0) {
    ui().beep();
    return;
  }
  // The change is made on a copy and reaches the list through the store's announcement; number 0
  // stands for no note.
  ListEntry copy = *e;
  copy.record.noteNumber = 0;
  copy.state = kEntryOtherChanged;
  saveEntry(copy, file());
}

// ---- RuleTargetWindow. ----

std::optional<RecurrenceRule> AppointmentWindow::focusedRule() const {
  const ListEntry* e = focusedEntry();
  if (!e) return std::nullopt;
  return decodeRule(e->record.recurrence.data());
}

std::optional<DayNumber> AppointmentWindow::focusedDate() const {
  const ListEntry* e = focusedEntry();
  if (!e) return std::nullopt;
  return e->record.key.day;
}

// Targets are record numbers, not line indexes, because storing a rule rewrites an entry and may
// move its line.
std::vector<int> AppointmentWindow::ruleTargets() const {
  std::vector<int> out;
  for (std::int32_t n : selectedRecords()) out.push_back(n);
  if (out.empty() && focusedEntry()) out.push_back(focusedEntry()->recordNumber);
  return out;
}

RecurrenceRule AppointmentWindow::ruleOf(int target) const {
  long index = list_->findRecord(target);
  // A record that has left the list gives an empty rule.
  if (index < 0) return {};
  return decodeRule(list_->at(static_cast<std::size_t>(index)).record.recurrence.data());
}

// Answers false when the record is no longer in the list or saving fails. The list's entry stays
// as it is until the store announces the rewritten one.
bool AppointmentWindow::storeRule(int target, const RecurrenceRule& rule) {
  long index = list_->findRecord(target);
  if (index < 0) return false;
  ListEntry copy = list_->at(static_cast<std::size_t>(index));
  encodeRule(rule, copy.record.recurrence.data());
  copy.state = kEntryRuleChanged;
  copy.file = list_->file();
  return saveEntry(copy, file());
}

}  // namespace q4
