/*
 * Runs searches, single steps and visitor walks on an appointment file's key index and reports
 * where they land. Single operations go through runIndexOp and visitor walks through walk; both
 * count every result but ok as a failure. The returned bool says whether the index could be read,
 * hit.found whether an entry was there, so a caller has to check both. The position lives in
 * file.index, not in the hit, so a step goes on from the last operation on that file.
 */
#include "appointments/placement_index.h"

#include <algorithm>

#include "appointments/store_steps.h"

namespace q4 {

namespace {

using IndexOp = void (*)(Storage&, BTreeIndex&, std::int32_t&, std::string&);

// A step that failed on a damaged index has the index built anew; the step still fails (its
// position is gone), and the walk that asked may start again.
bool failed(AppointmentFile& file, StepResult r) {
  if (r == StepResult::ok) return false;
  if (file.store.storage.status.code == kIndexDamaged) repairIndex(file);
  return true;
}

// On failure hit stays untouched; when nothing is found only hit.found changes, and number and key
// keep their earlier values.
bool runIndexOp(AppointmentFile& file, IndexOp op, const std::string& start, IndexHit& hit) {
  if (!ensureOpen(file)) return false;
  Storage& s = file.store.storage;
  std::string key;
  std::int32_t n = 0;
  bool found = false;
  StepResult r = runStep(s, file.store.ui, file.indexName, [&] {
    // Set inside the step because op writes into both variables and a retry must begin with the
    // original arguments.
    key = start;
    n = 0;
    op(s, file.index, n, key);
    found = s.status.succeeded;
  });
  if (failed(file, r)) return false;
  hit.found = found;
  if (found) {
    hit.recordNumber = n;
    hit.key = AppointmentKey::fromBytes(key).normalized();
  }
  return true;
}

}  // namespace

int compareStoredBytes(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}


int compareKeys(const AppointmentKey& a, const AppointmentKey& b) {
  if (a.length != kAppointmentKeyLength || b.length != kAppointmentKeyLength) return compareStoredBytes(a.bytes(), b.bytes());
  // The stored bytes of the day are its two's-complement form, most significant first.
  const auto da = static_cast<std::uint32_t>(a.day), db = static_cast<std::uint32_t>(b.day);
  // Unsigned, day -1 is 0xFFFFFFFF and sorts after day 1; a signed comparison would contradict the
  // index for negative days.
  if (da != db) return da < db ? -1 : 1;
  if (a.hour != b.hour) return a.hour < b.hour ? -1 : 1;
  if (a.minute != b.minute) return a.minute < b.minute ? -1 : 1;
  return 0;
}

bool indexFindAtLeast(AppointmentFile& file, const AppointmentKey& key, IndexHit& hit) {
  return runIndexOp(file, &findAtLeast, key.bytes(), hit);
}

bool indexStepForward(AppointmentFile& file, IndexHit& hit) {
  return runIndexOp(file, &stepForward, std::string(), hit);
}

namespace {

using WalkOp = void (*)(Storage&, BTreeIndex&, const EntryVisitor&);

bool walk(AppointmentFile& file, WalkOp op, IndexHit& hit, const std::function<bool(const IndexHit&)>& visit) {
  // The operation starts with the neighbouring entry, so the one already in hit is offered to
  // visit here.
  if (!hit.found || !visit(hit)) return true;
  if (!ensureOpen(file)) return false;
  Storage& s = file.store.storage;
  bool stopped = false;
  StepResult r = runStep(s, file.store.ui, file.indexName, [&] {
    op(s, file.index, [&](std::int32_t recordNumber, const std::uint8_t* key) {
      hit.recordNumber = recordNumber;
      hit.key = keyOfStoredBytes(key);
      return visit(hit);
    });
    // Success means that visit ended the walk; past the end hit.found turns false although hit
    // still carries the last entry visited.
    stopped = s.status.succeeded;
  });
  if (failed(file, r)) return false;
  hit.found = stopped;
  return true;
}

}  // namespace

bool indexWalkForward(AppointmentFile& file, IndexHit& hit, const std::function<bool(const IndexHit&)>& visit) {
  return walk(file, &stepForwardWhile, hit, visit);
}

bool indexWalkBackward(AppointmentFile& file, IndexHit& hit, const std::function<bool(const IndexHit&)>& visit) {
  return walk(file, &stepBackwardWhile, hit, visit);
}

bool indexStepBackward(AppointmentFile& file, IndexHit& hit) {
  return runIndexOp(file, &stepBackward, std::string(), hit);
}

bool indexFirst(AppointmentFile& file, IndexHit& hit) {
  if (!ensureOpen(file)) return false;
  // An empty path is "no position"; without this the step would go on from wherever the last
  // search ended.
  file.index.pathDepth = 0;
  return indexStepForward(file, hit);
}

bool indexLast(AppointmentFile& file, IndexHit& hit) {
  if (!ensureOpen(file)) return false;
  file.index.pathDepth = 0;
  return indexStepBackward(file, hit);
}

bool findOtherAt(AppointmentFile& file, const AppointmentKey& key, std::int32_t exclude,
                 std::int32_t& occupant) {
  occupant = 0;
  const AppointmentKey wanted = key.normalized();
  IndexHit hit;
  if (!indexFindAtLeast(file, wanted, hit)) return false;
  // Equal keys are neighbours, so the first different key ends the search. With records 7 and 12
  // here and exclude 7, occupant becomes 12; with 7 alone it stays 0 and the answer is still true.
  while (hit.found && hit.key == wanted) {
    if (hit.recordNumber != exclude) {
      occupant = hit.recordNumber;
      return true;
    }
    if (!indexStepForward(file, hit)) return false;
  }
  return true;
}

}  // namespace q4
