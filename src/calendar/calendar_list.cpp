// The list of loaded calendar definitions; see calendar_list.h.
#include "calendar/calendar_list.h"

#include "platform/codepage.h"

namespace q4 {

const std::vector<int> kCalendarDependentCommands = {119, 120, 121, 122, 124, 126, 127, 128, 129,
                                                     130, 131, 132, 134, 135, 102, 103, 104, 105,
                                                     106};
const std::vector<int> kCalendarDependentAppointmentCommands = {
    111, 112, 115, 140, 141, 143, 144, 145, 146, 154, 155, 156, 157,
    158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 170};

CalendarList::CalendarList() = default;
CalendarList::~CalendarList() = default;

// The definition must not be null, since it is dereferenced first. The reference is taken before
// the move and stays valid later, because growth of the vector moves only the owning pointers.
// With A as main and B as secondary, adding C gives C and A; B stays in the list without a role.
CalendarDefinition& CalendarList::addCalendar(std::unique_ptr<CalendarDefinition> definition) {
  CalendarDefinition& added = *definition;
  definitions_.push_back(std::move(definition));
  secondary_ = main_;
  main_ = &added;
  if (onCommandsChanged) onCommandsChanged(true);
  return added;
}

// The search goes by address. A definition that is not in the list gives null and leaves roles and
// callback untouched.
std::unique_ptr<CalendarDefinition> CalendarList::takeCalendar(CalendarDefinition& definition) {
  const int index = indexOf(&definition);
  if (index < 0) return nullptr;
  std::unique_ptr<CalendarDefinition> taken = std::move(definitions_[static_cast<std::size_t>(index)]);
  definitions_.erase(definitions_.begin() + index);
  const bool wasMain = main_ == &definition;
  const bool wasSecondary = secondary_ == &definition;
  if (wasMain) {
    main_ = definitions_.empty() ? nullptr : definitions_.back().get();
    // With A, B, C in the list, C main and B secondary, taking C makes B main; B cannot fill both
    // roles, so A becomes secondary. Had A been secondary, it would lose that role in the else
    // branch.
    if (main_ != nullptr && main_ == secondary_ && definitions_.size() >= 2) {
      secondary_ = definitions_.front().get();
    } else {
      secondary_ = nullptr;
    }
  }
  // A definition that held both roles is already dealt with above, so this block runs only when
  // the main calendar stays.
  if (wasSecondary && !wasMain) {
    secondary_ = nullptr;
    if (definitions_.size() >= 2) {
      for (const auto& d : definitions_) {
        if (d.get() != main_) {
          secondary_ = d.get();
          break;
        }
      }
    }
  }
  // Called last, so that a handler reading the list finds both roles repaired.
  if (onCommandsChanged) onCommandsChanged(!definitions_.empty());
  return taken;
}

// The returned owner is dropped here, which destroys the definition after the callback has run;
// the caller's reference is dead afterwards.
void CalendarList::removeCalendar(CalendarDefinition& definition) { takeCalendar(definition); }

CalendarDefinition* CalendarList::findByFileName(const FilePath& name) const {
  for (const auto& d : definitions_) {
    if (d->fileName() == name) return d.get();
  }
  return nullptr;
}

CalendarDefinition* CalendarList::findByType(char typeLetter) const {
  for (auto it = definitions_.rbegin(); it != definitions_.rend(); ++it) {
    if ((*it)->typeLetter() == typeLetter) return it->get();
  }
  return nullptr;
}

void CalendarList::setMainAndSecondary(CalendarDefinition* main, CalendarDefinition* secondary) {
  main_ = main;
  secondary_ = secondary;
}

std::vector<FilePath> CalendarList::fileNames() const {
  std::vector<FilePath> names;
  for (const auto& d : definitions_) names.push_back(d->fileName());
  return names;
}

int CalendarList::indexOf(const CalendarDefinition* definition) const {
  for (std::size_t i = 0; i < definitions_.size(); ++i) {
    if (definitions_[i].get() == definition) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace q4
