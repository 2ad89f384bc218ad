// The check of an appointment file for `q4 pruefe` and the tests: the record layer's
// structural checks of both files (header, signature, free chain, B-tree order and page fill),
// then the appointment-level ones: every index entry points at a live record with the same key,
// and every live record is indexed exactly once. Findings are German texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_path.h"

namespace q4 {

class AppointmentFile;
struct AppointmentStore;

struct AppointmentCheck {
  std::vector<std::string> findings;
  std::vector<std::string> remarks;  // worth knowing, but nothing is wrong
  std::int32_t liveRecords = 0;
  std::int32_t freeRecords = 0;
  std::int32_t indexEntries = 0;
  std::int32_t indexPages = 0;

  bool ok() const { return findings.empty(); }
};

// Checks an open appointment file (through ensureOpen).
AppointmentCheck checkAppointmentFile(AppointmentFile& file);

// Checks the pair of files of that name as they lie on disk, without the opening's rebuild,
// upgrade and safety copies, and without writing anything.
AppointmentCheck checkAppointmentPair(AppointmentStore& store, const FilePath& name);

}  // namespace q4
