// Steps through the key index of an appointment file inside the retry loop of the I/O error
// report, for the placement, the time-grid check, the list selection and the planning. Each
// step starts with ensureOpen (a handler of an earlier event may have opened another file).
// A failed step answers false after the person gave up; "go on" is no answer a read can
// honour, so it fails as well. A write to the index clears its position: walkers search again
// after writing.
#pragma once

#include <cstdint>
#include <functional>

#include "appointments/appointment_file.h"

namespace q4 {

struct IndexHit {
  bool found = false;
  std::int32_t recordNumber = 0;
  AppointmentKey key;  // widened to 6 bytes as the record's key is after reading
};

// Length-prefixed strings as the index orders them: byte by byte, unsigned, on a common prefix
// the shorter first. Negative, 0 or positive.
int compareStoredBytes(const std::string& a, const std::string& b);
// Keys in the order of their stored bytes.
int compareKeys(const AppointmentKey& a, const AppointmentKey& b);

bool indexFindAtLeast(AppointmentFile& file, const AppointmentKey& key, IndexHit& hit);
bool indexStepForward(AppointmentFile& file, IndexHit& hit);
bool indexStepBackward(AppointmentFile& file, IndexHit& hit);
// Hands `hit` (when found) and the entries after it to `visit` until that answers false, as a
// loop of indexStepForward calls would, but a leaf at a time; `hit` is then the entry it
// stopped at, or not found past the end. `visit` must not use the file.
bool indexWalkForward(AppointmentFile& file, IndexHit& hit, const std::function<bool(const IndexHit&)>& visit);
// The same backwards, as a loop of indexStepBackward calls would.
bool indexWalkBackward(AppointmentFile& file, IndexHit& hit, const std::function<bool(const IndexHit&)>& visit);
// From no position the first (last) entry.
bool indexFirst(AppointmentFile& file, IndexHit& hit);
bool indexLast(AppointmentFile& file, IndexHit& hit);

// The first appointment with exactly `key` other than record `exclude` (0: none excluded);
// `occupant` is 0 when there is none.
bool findOtherAt(AppointmentFile& file, const AppointmentKey& key, std::int32_t exclude,
                 std::int32_t& occupant);

}  // namespace q4
