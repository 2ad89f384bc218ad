// Reads the records a list walk found in the index in as few reads as the data file allows:
// the walk first collects the record numbers from the index alone, then the records are read
// in file order, and record numbers that lie close together in the data file (as the
// appointments entered over the same weeks do) are read together in one read. A file whose
// records lie scattered costs one read per record; those reads go to the file system in
// batches that it may serve with several threads at once. A whole file is read front to back. Reading goes through the retry loop of the I/O error report and
// gives the same records as readRecord.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "appointments/appointment_file.h"

namespace q4 {

// Records closer than this are read together: reading the few records between them costs
// less than one more read call. Not more: in a file of scattered records a wider gap doubles
// the bytes read (and the memory they are read into) for hardly fewer calls.
constexpr std::int32_t kReadTogetherGap = 4;
// At most this many records a read.
constexpr std::int32_t kMaxRecordsPerRead = 256;
// A walk that has found this many records to read says so to the file system
// (expectScatteredReads): it takes a while to make the readers of many ready.
constexpr std::size_t kManyRecords = 2048;
// The reads of up to this many bytes are handed to the file system together, so that it can
// read them at the same time; a whole file is read batch by batch. The batch's buffer is at its
// largest while the list is filled: a larger one adds to the program's peak memory and reads a
// file from the page cache no faster.
constexpr std::size_t kBatchBytes = std::size_t{1} << 20;

// Reads every record of `numbers` (in any order, each once) and hands its stored bytes
// (unscrambled, not yet decoded; valid during the call only) to `take` with its position in
// `numbers`, in ascending record-number order. False when a read failed (the person gave up) or `take` answered false.
//
// The numbers come from the index, which may be damaged: a number outside the data file, one
// given twice, one of a deleted record or (with `keys`, the index's key for each number) of a
// record with another key makes the index be built anew (repairIndex), and the reading fails.
bool readRecords(AppointmentFile& file, const std::vector<std::int32_t>& numbers,
                 const std::function<bool(std::size_t position, StoredRecord stored)>& take,
                 const std::vector<AppointmentKey>* keys = nullptr);

// The record of stored bytes as readRecord gives it.
AppointmentRecord recordFrom(const AppointmentFile& file, StoredRecord stored);

}  // namespace q4
