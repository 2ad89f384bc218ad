// placeAppointment: the collision rules without a grid, the grid position test, the day check,
// who moves, and the chain of moves; writing goes through saveEntry with state 1.
#include "appointments/placement.h"

#include <memory>
#include <optional>
#include <vector>

#include "appointments/placement_dialogs.h"
#include "appointments/placement_index.h"
#include "calendar/calendar_definition.h"
#include "storage/io_error.h"

namespace q4 {

namespace {

// Marks an entry whose key stays as it is while another field, here the duration, has changed.
constexpr std::uint8_t kEntryOtherFieldsChanged = 5;

// Saves a copy of the entry under the normalized key, so the caller's entry keeps its own key and
// state. The record number is taken from the copy after saving; `written` is left alone when the
// save fails.
PlacementResult writeAt(const ListEntry& entry, const AppointmentKey& key, AppointmentFile& file,
                        std::int32_t* written = nullptr) {
  ListEntry copy = entry;
  copy.record.key = key.normalized();
  copy.state = kEntryChanged;
  copy.file = &file;
  if (!saveEntry(copy, file)) return kPlacementFailed;
  if (written) *written = copy.recordNumber;
  return kPlaced;
}

GridTime timeOf(const AppointmentKey& k) { return gridTime(k.hour, k.minute); }

// The entry is reset first, so it comes back with state kEntryUnchanged and nothing of its former
// contents.
bool readEntry(AppointmentFile& file, std::int32_t n, ListEntry& e) {
  e = ListEntry{};
  e.recordNumber = n;
  e.file = &file;
  return readRecord(file, n, e.record);
}

// One run of placeAppointment with the state it keeps for itself.
class Placement {
 public:
  // The entry is copied, so shortening it or allowing it to move does not touch the caller's; the
  // target is held by reference and must outlive this object.
  Placement(const ListEntry& entry, const AppointmentKey& key, bool noSkip, const PlacementTarget& t)
      : t_(t), file_(t.file), ui_(t.file.store.ui), entry_(entry), key_(key.normalized()), noSkip_(noSkip) {
    entry_.file = &file_;
  }

  PlacementResult run();
  // The record number the entry itself was written under; 0 while it is not written.
  std::int32_t placedRecord() const { return placed_; }

 private:
  PlacementResult writeEntry() { return writeAt(entry_, key_, file_, &placed_); }
  PlacementResult withoutGrid();
  PlacementResult checkOverlap(const ListEntry& first, const ListEntry& second, bool shortenEntry,
                               bool& shortened);
  bool dayHasFreeTime(bool& free);
  PlacementResult move(ListEntry mover, AppointmentKey moverAt);
  PlacementResult moveOccupant(const ListEntry& occupant);
  PlacementResult confirm(const ListEntry& mover, const AppointmentKey& from, const AppointmentKey& to);
  bool nextDay(std::int32_t& day, int direction) const;
  std::int32_t self() const { return entry_.recordNumber; }

  const PlacementTarget& t_;
  AppointmentFile& file_;
  Ui& ui_;
  ListEntry entry_;
  AppointmentKey key_;
  bool noSkip_;
  bool changeDay_ = false;
  // Moves decided but not yet written, in the order move() writes them; they are dropped with this
  // object when the chain is refused.
  std::vector<PendingMove> moves_;
  std::optional<ListEntry> shortenedBefore_;  // all or nothing: the earlier one, shortened
  std::int32_t placed_ = 0;
};

// Settles the key against the grid, then looks for an occupant, then decides who gives way. A
// dialog answer either ends the run or lets it go on with key_, changeDay_ or the entry's
// moveAllowed altered.
PlacementResult Placement::run() {
  if (!ensureOpen(file_)) return kPlacementFailed;
  // The day change a dialog switches on holds for this placement only; the settings keep theirs.
  const FileSettings& st = file_.settings;
  changeDay_ = st.changeDay != 0;
  // An appointment without a time is tested neither against the grid nor for collisions.
  if (!key_.hasTime()) return writeEntry();
  if (st.gridStep == 0) return withoutGrid();

  GridPosition pos = gridPosition(timeOf(key_), st.gridStart, st.gridEnd, st.gridStep);
  if (pos.place != GridPlace::onGrid) {
    GridMismatchDialog d;
    d.text = t_.textOf(entry_.record);
    d.timeText = formatTime(timeOf(key_));
    if (pos.place == GridPlace::tooEarly) d.timeText += kTextTooEarly;
    if (pos.place == GridPlace::tooLate) d.timeText += kTextTooLate;
    // A time before the grid has no earlier grid time to offer and one after it no later one; a
    // time between two grid points gets both.
    if (pos.place != GridPlace::tooEarly) d.earlierText = formatTime(pos.earlier);
    if (pos.place != GridPlace::tooLate) d.laterText = formatTime(pos.later);
    d.dateText = t_.dateText(key_.day);
    d.skipHidden = noSkip_;
    if (ui_.showDialog(d) != kDialogOk) return kPlacementCancelled;
    switch (d.choice) {
      // Entering the time as it is also passes by the search for an occupant below.
      case GridMismatchDialog::enterAsIs: return writeEntry();
      case GridMismatchDialog::skip:
        if (!noSkip_) return kPlacementSkipped;
        return kPlacementCancelled;
      case GridMismatchDialog::earlier:
      case GridMismatchDialog::later: {
        GridTime g = d.choice == GridMismatchDialog::earlier ? pos.earlier : pos.later;
        // The run goes on with the chosen grid time, which may itself be taken.
        key_.hour = static_cast<std::uint8_t>(hourOf(g));
        key_.minute = static_cast<std::uint8_t>(minuteOf(g));
        break;
      }
      default: return kPlacementCancelled;
    }
  }

  std::int32_t occupant = 0;
  // Leaving out the entry's own record lets a stored appointment be placed again at the key it
  // already has.
  if (!findOtherAt(file_, key_, self(), occupant)) return kPlacementFailed;
  if (occupant == 0) return writeEntry();
  ListEntry other;
  if (!readEntry(file_, occupant, other)) return kPlacementFailed;

  // Whether the day has a free time matters only while the search is tied to it; with day changes
  // allowed, move() can go on to other days.
  if (!changeDay_) {
    bool free = false;
    if (!dayHasFreeTime(free)) return kPlacementFailed;
    if (!free) {
      NoFreeTimeDialog d;
      d.text = t_.textOf(entry_.record);
      d.dateText = t_.dateText(key_.day);
      d.timeText = formatTime(timeOf(key_));
      d.otherText = t_.textOf(other.record);
      d.skipHidden = noSkip_;
      if (ui_.showDialog(d) != kDialogOk) return kPlacementCancelled;
      if (d.choice == NoFreeTimeDialog::doubleBook) return writeEntry();
      if (d.choice == NoFreeTimeDialog::changeDay) {
        changeDay_ = true;
      } else if (d.choice == NoFreeTimeDialog::skip && !noSkip_) {
        return kPlacementSkipped;
      } else {
        return kPlacementCancelled;
      }
    }
  }

  const AppointmentRecord& e = entry_.record;
  const AppointmentRecord& o = other.record;
  // A movable occupant gives way to an entry that may not move or has the higher priority: 3
  // against 2 moves the occupant, while 2 against 2 moves the entry. An occupant that may not move
  // leads to the dialog below, even when the entry could move.
  if (o.moveAllowed && (!e.moveAllowed || e.priority > o.priority)) return moveOccupant(other);
  if (o.moveAllowed) return move(entry_, key_);

  NoMoveAllowedDialog d;
  d.dateText = t_.dateText(key_.day);
  d.timeText = formatTime(timeOf(key_));
  d.oldText = t_.textOf(o);
  d.newText = t_.textOf(e);
  d.skipHidden = noSkip_;
  if (ui_.showDialog(d) != kDialogOk) return kPlacementCancelled;
  switch (d.choice) {
    case NoMoveAllowedDialog::moveOld: return moveOccupant(other);
    case NoMoveAllowedDialog::moveNew:
      // move() does not test the mover's own flag, but the record is written with it, so the
      // appointment stays movable afterwards.
      entry_.record.moveAllowed = 1;
      return move(entry_, key_);
    case NoMoveAllowedDialog::doubleBook: return writeEntry();
    case NoMoveAllowedDialog::skip:
      if (!noSkip_) return kPlacementSkipped;
      return kPlacementCancelled;
    default: return kPlacementCancelled;
  }
}

// The entry takes the contested key and the occupant moves on.
PlacementResult Placement::moveOccupant(const ListEntry& occupant) {
  // Without allOrNothing the entry is written before a new place for the occupant is sought, so it
  // stays written even when that search is cancelled or fails; placedRecord() then still gives its
  // number.
  if (t_.allOrNothing) {
    // Written first of the pending moves, so the file ends as if it had been written now.
    moves_.push_back({entry_, key_});
  } else if (writeEntry() != kPlaced) {
    return kPlacementFailed;
  }
  return move(occupant, key_);
}

// Tries the grid times of the day in turn until one has no occupant other than the entry itself.
// The return value tells only whether the search of the file worked; the answer is in `free`.
bool Placement::dayHasFreeTime(bool& free) {
  const FileSettings& st = file_.settings;
  free = false;
  for (GridTime g = st.gridStart; g <= st.gridEnd;) {
    AppointmentKey k{key_.day, static_cast<std::uint8_t>(hourOf(g)), static_cast<std::uint8_t>(minuteOf(g)),
                     kAppointmentKeyLength};
    std::int32_t occupant = 0;
    if (!findOtherAt(file_, k, self(), occupant)) return false;
    if (occupant == 0) {
      free = true;
      return true;
    }
    MinutesSum next = addMinutes(g, st.gridStep);
    // Stops before the time wraps round midnight: with a step of 30 and a grid end of 23:45, 23:30
    // is followed by 0:00, which would pass the loop's condition again and could keep it running
    // for good.
    if (next.dayCarry != 0) break;
    g = next.time();
  }
  return true;
}

// Goes at least one day in the given direction, and on past days off when the settings ask for it
// and there is a calendar. When it returns false, `day` has already been moved by 366 days.
bool Placement::nextDay(std::int32_t& day, int direction) const {
  const bool skip = file_.settings.skipHolidays != 0 && t_.mainCalendar != nullptr;
  // A calendar whose every day is off must not hold the search: a year of days off ends it.
  for (int i = 0; i < 366; ++i) {
    day += direction;
    if (!skip || !t_.mainCalendar->isDayOffDate(day)) return true;
  }
  return false;
}

// kPlaced means here only that the person agreed, as nothing has been written yet; move() returns
// the other answers as its own result.
PlacementResult Placement::confirm(const ListEntry& mover, const AppointmentKey& from, const AppointmentKey& to) {
  ConfirmMoveDialog d;
  d.question = "Soll Termin " + t_.textOf(mover.record) + " am " + t_.dateText(from.day) + " um " +
               formatTime(timeOf(from)) + "h  auf den " + t_.dateText(to.day) + " um " + formatTime(timeOf(to)) +
               "h  verlegt werden?";
  int answer = ui_.showDialog(d);
  if (answer == kDialogOk) return kPlaced;
  if (answer == ConfirmMoveDialog::kIgnore) return kPlacementSkipped;
  return kPlacementCancelled;
}

// Looks for a new place for `mover` step by step from the contested key, and collects the moves in
// moves_ until a free time ends the chain. A mover may take the place of a weaker appointment,
// which then becomes the mover. The moves are written only after the whole chain is settled, so a
// refused question or a search without result writes none of them. `moverAt` is the place the
// mover is leaving, needed for the question alone.
PlacementResult Placement::move(ListEntry mover, AppointmentKey moverAt) {
  const FileSettings& st = file_.settings;
  int step = st.moveLaterFirst ? st.gridStep : -static_cast<int>(st.gridStep);
  // With confirmMoves 0 every move is asked about; with 1 the questions start at the first change
  // of day and go on for the rest of the chain; other values ask nothing.
  bool confirmation = st.confirmMoves == 0;
  const AppointmentKey origin = key_;
  AppointmentKey candidate = key_;
  int reversals = 0;
  int dayChanges = 0;
  for (;;) {
    // Stepping comes before testing, so the contested key itself is not tried.
    MinutesSum next = addMinutes(timeOf(candidate), step);
    candidate.hour = next.hour;
    candidate.minute = next.minute;
    // With a grid from 8:00 to 18:00, a step of 30 and a contested 17:30, 18:00 is tried first and
    // 18:30 falls outside. With day changes the search goes on at 8:00 of the next day; without
    // them it returns to 17:30, turns round and tries 17:00.
    if (next.dayCarry != 0 || next.time() < st.gridStart || next.time() > st.gridEnd) {
      if (changeDay_) {
        // The count runs over the whole chain and does not start again for a new mover, so
        // kMaxDayChanges bounds the loop.
        if (++dayChanges > kMaxDayChanges || !nextDay(candidate.day, step > 0 ? 1 : -1)) {
          showError(ui_, kTextNoFreeTime);
          return kPlacementFailed;
        }
        GridTime g = step > 0 ? st.gridStart : st.gridEnd;
        candidate.hour = static_cast<std::uint8_t>(hourOf(g));
        candidate.minute = static_cast<std::uint8_t>(minuteOf(g));
        if (st.confirmMoves == 1) confirmation = true;
      } else {
        // Both directions searched: every grid time of the day is taken by appointments that
        // may not give way.
        if (++reversals > 1) {
          showError(ui_, kTextNoFreeTime);
          return kPlacementFailed;
        }
        candidate = origin;
        step = -step;
        continue;
      }
    }
    std::int32_t occupant = 0;
    if (!findOtherAt(file_, candidate, mover.recordNumber, occupant)) return kPlacementFailed;
    if (occupant == 0) {
      if (confirmation) {
        PlacementResult r = confirm(mover, moverAt, candidate);
        if (r != kPlaced) return r;
      }
      moves_.push_back({mover, candidate});
      break;
    }
    ListEntry p;
    if (!readEntry(file_, occupant, p)) return kPlacementFailed;
    // Only a movable appointment of strictly lower priority is displaced, so priorities fall along
    // the chain, say 3, 2, 1, and equal ones cannot push each other about. Otherwise the same
    // mover tries the next time.
    if (p.record.priority < mover.record.priority && p.record.moveAllowed) {
      if (confirmation) {
        PlacementResult r = confirm(mover, moverAt, candidate);
        if (r != kPlaced) return r;
      }
      moves_.push_back({mover, candidate});
      // The displaced appointment searches on from the place it has just lost, in the same
      // direction. Places claimed by pending moves do not show in the file yet, but the search
      // does not come back to them: it turns round at most once, and then goes on from the other
      // side of the contested key.
      mover = p;
      moverAt = candidate;
    }
  }
  // Every appointment but the entry itself was read from the file, so only the entry can have
  // its record number.
  for (const PendingMove& m : moves_)
    if (writeAt(m.entry, m.key, file_, m.entry.recordNumber == self() ? &placed_ : nullptr) != kPlaced)
      return kPlacementFailed;
  return kPlaced;
}

// Asks when `first` runs into `second` on the same day, and on agreement shortens `first`.
// `shortenEntry` tells that `first` is the entry being placed; otherwise it is a stored neighbour.
// kPlaced means that placing may go on.
PlacementResult Placement::checkOverlap(const ListEntry& first, const ListEntry& second, bool shortenEntry,
                                        bool& shortened) {
  shortened = false;
  const AppointmentKey& a = first.record.key;
  const AppointmentKey& b = second.record.key;
  if (a.day != b.day || !a.hasTime() || !b.hasTime()) return kPlaced;
  MinutesSum end = addMinutes(timeOf(a), first.record.duration);
  // Touching is no overlap: 9:00 plus 60 minutes ends at 10:00 and passes before a 10:00
  // appointment, while 90 minutes end at 10:30 and bring up the dialog. The carry is tested first
  // because 23:00 plus 120 minutes gives 1:00, which is later only by its day.
  const bool endsLater = end.dayCarry > 0 || (end.dayCarry == 0 && end.time() > timeOf(b));
  if (!endsLater) return kPlaced;
  OverlapDialog d;
  d.firstText = t_.textOf(first.record);
  d.dateText = t_.dateText(a.day);
  d.firstStart = formatTime(timeOf(a));
  d.firstEnd = formatTime(end.time());
  d.secondText = t_.textOf(second.record);
  d.secondStart = formatTime(timeOf(b));
  d.skipHidden = noSkip_;
  const int answer = ui_.showDialog(d);
  if (answer == OverlapDialog::kPassOver && !noSkip_) return kPlacementSkipped;
  if (answer != kDialogOk) return kPlacementCancelled;
  // The new duration reaches exactly to the second start: 60 minutes for starts at 9:00 and 10:00.
  const auto minutes = static_cast<std::int16_t>(minutesBetween(timeOf(a), timeOf(b)));
  if (shortenEntry) {
    // The change goes into entry_ because writeEntry() saves that one; `first` is only a copy made
    // for the comparison.
    entry_.record.duration = minutes;
    shortened = true;
    return kPlaced;
  }
  ListEntry prev = first;
  prev.record.duration = minutes;
  prev.state = kEntryOtherFieldsChanged;
  if (t_.allOrNothing) {
    shortenedBefore_ = prev;  // written with the entry, once nothing else can refuse it
    return kPlaced;
  }
  return saveEntry(prev, file_) ? kPlaced : kPlacementFailed;
}

// With no grid there is no search for another time: a taken key ends in a dialog whose answers
// skip or cancel. On a free key the entry is checked against its nearest neighbours before and
// after it in key order, and is written once both checks pass.
PlacementResult Placement::withoutGrid() {
  std::int32_t occupant = 0;
  if (!findOtherAt(file_, key_, self(), occupant)) return kPlacementFailed;
  if (occupant != 0) {
    ListEntry other;
    if (!readEntry(file_, occupant, other)) return kPlacementFailed;
    CollisionDialog d;
    d.text = t_.textOf(entry_.record);
    d.otherText = t_.textOf(other.record);
    d.dateText = t_.dateText(key_.day);
    d.timeText = formatTime(timeOf(key_));
    return ui_.showDialog(d) == kDialogOk ? kPlacementSkipped : kPlacementCancelled;
  }
  // entry_ still carries its old key, so the overlap checks get a copy with the new one.
  ListEntry placed = entry_;
  placed.record.key = key_;

  // The appointment before this one in key order (passing over the entry's own old record).
  IndexHit hit;
  // Finds the first position at or after the key, from which one step back leads to the nearest
  // smaller key.
  if (!indexFindAtLeast(file_, key_, hit)) return kPlacementFailed;
  if (!hit.found) file_.index.pathDepth = 0;  // from no position the step back gives the last
  IndexHit prev;
  if (!indexStepBackward(file_, prev)) return kPlacementFailed;
  if (prev.found && prev.recordNumber == self() && !indexStepBackward(file_, prev)) return kPlacementFailed;
  if (prev.found && prev.key.day == key_.day) {
    ListEntry before;
    if (!readEntry(file_, prev.recordNumber, before)) return kPlacementFailed;
    bool shortened = false;
    PlacementResult r = checkOverlap(before, placed, false, shortened);
    if (r != kPlaced) return r;
  }

  IndexHit next;
  // The position is looked up afresh, since the steps back have moved it and saving a shortened
  // neighbour may have happened in between.
  if (!indexFindAtLeast(file_, key_, next)) return kPlacementFailed;
  // When the entry is stored under this very key, the hit is its own record, and the neighbour is
  // the one after it.
  if (next.found && next.recordNumber == self() && !indexStepForward(file_, next)) return kPlacementFailed;
  if (next.found && next.key.day == key_.day) {
    ListEntry after;
    if (!readEntry(file_, next.recordNumber, after)) return kPlacementFailed;
    bool shortened = false;
    PlacementResult r = checkOverlap(placed, after, true, shortened);
    if (r != kPlaced) return r;
  }
  // Both neighbours have been dealt with by now, so the shortening held back for allOrNothing is
  // written, just ahead of the entry.
  if (shortenedBefore_ && !saveEntry(*shortenedBefore_, file_)) return kPlacementFailed;
  return writeEntry();
}

}  // namespace

// Falls back to the bare day number when there is no calendar or the calendar does not accept the
// day.
std::string PlacementTarget::dateText(std::int32_t day) const {
  if (mainCalendar && mainCalendar->isDayNumberValid(day)) return mainCalendar->formatDate(day);
  return std::to_string(day);
}

PlacementResult placeAppointment(const ListEntry& entry, const AppointmentKey& key, bool noSkip,
                                 const PlacementTarget& target) {
  std::int32_t written = 0;
  return placeAppointment(entry, key, noSkip, target, written);
}

PlacementResult placeAppointment(const ListEntry& entry, const AppointmentKey& key, bool noSkip,
                                 const PlacementTarget& target, std::int32_t& written) {
  Placement p(entry, key, noSkip, target);
  PlacementResult r = p.run();
  // Set whatever the result is: the entry may have been written although moving its occupant was
  // then cancelled.
  written = p.placedRecord();
  return r;
}

// Walks the index in key order and hands timed appointments that lie off the grid to
// placeAppointment, which asks the person about them. Skipping one goes on to the next; cancelling
// or a failure ends the walk.
void checkTimeGrid(const PlacementTarget& target) {
  AppointmentFile& file = target.file;
  if (!ensureOpen(file)) return;
  const FileSettings& st = file.settings;
  if (st.gridStep == 0) {
    showError(file.store.ui, kTextNoGridDefined);
    return;
  }
  IndexHit hit;
  if (!indexFindAtLeast(file, AppointmentKey{0, 0, 0, kAppointmentKeyLength}, hit)) return;
  while (hit.found) {
    const bool offGrid = hit.key.hasTime() &&
                         gridPosition(timeOf(hit.key), st.gridStart, st.gridEnd, st.gridStep).place != GridPlace::onGrid;
    if (!offGrid) {
      if (!indexStepForward(file, hit)) return;
      continue;
    }
    ListEntry e;
    if (!readEntry(file, hit.recordNumber, e)) return;
    // Key and number are kept because `hit` is overwritten when the position is looked up again
    // after the placement.
    const AppointmentKey handledKey = hit.key;
    const std::int32_t handled = hit.recordNumber;
    PlacementResult r = placeAppointment(e, handledKey, false, target);
    if (r == kPlacementCancelled || r == kPlacementFailed) return;
    // The index changed: resume after the handled entry's place in key and record order, so
    // that neither it nor an equal key already passed comes up again.
    if (!indexFindAtLeast(file, handledKey, hit)) return;
    // With records 12 and 15 under the same key and 12 just handled, 12 is passed over if it is
    // still there, and 15 comes next.
    while (hit.found && hit.key == handledKey && hit.recordNumber <= handled)
      if (!indexStepForward(file, hit)) return;
  }
}

}  // namespace q4
