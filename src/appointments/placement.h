// Placing an appointment at a key of its file: the one way every date and time change reaches
// the file. Without a time grid exact collisions are refused and overlaps can be shortened;
// with a grid (FileSettings gridStart, gridEnd, gridStep) appointments go on grid times only,
// and when a grid time is taken the appointment of lower priority moves on to the next free
// grid time, in a chain and over days if need be, confirmed as the file's settings ask. The
// moves are collected while the index still shows the day as it was and written at the end.
//
// Also here: "Zeitraster prüfen", which re-places every timed appointment lying off the grid.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "appointments/appointment_file.h"
#include "appointments/list_entry.h"
#include "appointments/time_grid.h"
#include "calendar/calendar_definition.h"

namespace q4 {

using PlacementResult = std::int8_t;
constexpr PlacementResult kPlaced = 0;
constexpr PlacementResult kPlacementFailed = -1;
constexpr PlacementResult kPlacementSkipped = -2;    // "Übergehen" or "Ignorieren"
constexpr PlacementResult kPlacementCancelled = -3;  // "Abbrechen" or "Abbruch": stop the run

// What a placement needs of the window it runs for.
struct PlacementTarget {
  AppointmentFile& file;
  // Decides days off when moves skip holidays, and writes the dates in the dialogs; none: day
  // numbers are shown and no day counts as off.
  const CalendarDefinition* mainCalendar = nullptr;
  // The text of an appointment as the dialogs show it (macros expanded); empty: the raw text.
  std::function<std::string(const AppointmentRecord&)> displayText;
  // The entry is written only together with the moves it causes, so that a refused move
  // confirmation leaves the file as it was. Off, the entry keeps the place it took before the
  // occupant was asked to move (as the windows do).
  bool allOrNothing = false;

  std::string textOf(const AppointmentRecord& r) const { return displayText ? displayText(r) : r.text; }
  std::string dateText(std::int32_t day) const;
};

// One move collected by a placement: a copy of the entry and the key it is to get.
struct PendingMove {
  ListEntry entry;
  AppointmentKey key;
};

// Writes `entry` with `key` into the target's file (saveEntry with state 1), applying the grid
// and collision rules. noSkip hides "Übergehen" in the dialogs.
PlacementResult placeAppointment(const ListEntry& entry, const AppointmentKey& key, bool noSkip,
                                 const PlacementTarget& target);
// The same, telling the record number the entry itself was written under (0: not written). The
// entry can be in the file although the answer is not 0: a confirmation of the moves it caused
// was refused after it had taken its place.
PlacementResult placeAppointment(const ListEntry& entry, const AppointmentKey& key, bool noSkip,
                                 const PlacementTarget& target, std::int32_t& written);

// "Zeitraster prüfen": every timed appointment off the grid is placed again at its own key, so
// that dialog 120 asks about it; "Kein Zeitraster definiert!" without a grid.
void checkTimeGrid(const PlacementTarget& target);

// The moves are searched over at most this many day changes (ten years), so that a file whose
// days are all taken cannot keep the search going for ever.
constexpr int kMaxDayChanges = 3660;

}  // namespace q4
