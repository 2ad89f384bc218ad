// Building blocks of the appointment file operations: a record-layer call inside the retry
// loop of the I/O error report, with the person's last answer kept, so each caller can decide
// what "No" (go on as if it had worked) may mean for its step.
#pragma once

#include <string>

#include "storage/btree_index.h"
#include "storage/io_error.h"
#include "storage/record_file.h"
#include "storage/storage.h"

namespace q4 {

enum class StepResult { ok, ignored, failed };

// Runs `op` (a record-layer call reporting through storage.status) until it works or the
// answer is not Yes.
// A damaged index is no question for the person: the step fails at once with the status kept,
// and the caller builds the index anew.
template <class Op>
StepResult runStep(Storage& storage, Ui& ui, const FilePath& fileName, Op&& op) {
  bool damaged = false;
  RetryOutcome o = withRetry(ui, fileName, [&] {
    op();
    if (storage.status.code == kIndexDamaged) {
      damaged = true;
      return IoCode{0};
    }
    return storage.status.noError ? IoCode{0} : IoCode{storage.status.code};
  });
  if (damaged) {
    storage.status.setCode(kIndexDamaged);
    return StepResult::failed;
  }
  if (o.succeeded()) return StepResult::ok;
  return o.ignored() ? StepResult::ignored : StepResult::failed;
}

// Runs a FileSystem call (answering an IoCode) in the retry loop.
template <class Op>
StepResult runFileStep(Ui& ui, const FilePath& fileName, Op&& op) {
  RetryOutcome o = withRetry(ui, fileName, op);
  if (o.succeeded()) return StepResult::ok;
  return o.ignored() ? StepResult::ignored : StepResult::failed;
}

// Lets go of an index or record file without writing anything more (after a close that failed
// and was given up, or after a check that must not change the files): cached pages are dropped
// and the handle is released, so nothing of it lingers in the shared cache.
void abandonIndex(Storage& s, BTreeIndex& index);
void abandonRecordFile(Storage& s, RecordFile& file);

}  // namespace q4
