// Files of fixed-length records with a chain of free records. Record 0 is the header
// (freeHead, freeCount, rootOrSpare, recordSize, the format signature and the owner's settings
// block); user records are numbered from 1. A deleted record's first int32 links to the next
// free one, so live records keep their first int32 at 0. The header on disk is written only on
// create and close; in between the chain and the counts live in the descriptor.
//
// Every operation reports through Storage::status: it clears the code first and stops at the
// first step that sets one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "storage/storage.h"

namespace q4 {

struct RecordFile {
  FileHandle handle = kNoHandle;
  FilePath name;
  std::int32_t freeHead = 0;     // first free record, -1 = none
  std::int32_t freeCount = 0;    // records in the free chain
  std::int32_t rootOrSpare = 0;  // an index keeps its root page here, a data file 0
  std::uint16_t recordSize = 0;
  std::int32_t recordCount = 0;  // records in the file including the header (not stored)
  bool durable = false;          // the closing forces the file to the device before it ends

  bool isOpen() const { return handle != kNoHandle; }
};

// Creates or truncates the file and writes a fresh header; recordCount is then 1. Record
// sizes above 312 give 1000, below 14 give 1001, after the file was created (it stays empty).
void createRecordFile(Storage& s, RecordFile& file, const FilePath& name, int recordSize);
// Opens an existing file and loads its header; 1003 when the stored record size differs.
void openRecordFile(Storage& s, RecordFile& file, const FilePath& name, int recordSize);
// Rewrites the header and closes. A failed header write leaves the file open for a retry.
void closeRecordFile(Storage& s, RecordFile& file);
void removeRecordFile(Storage& s, RecordFile& file);
// Lets go of a file whose closing failed and was given up: the handle is released without
// writing the header (the file keeps its old one). The status is not changed.
void discardRecordFile(Storage& s, RecordFile& file);

// A record number for a new record, from the free chain first; nothing is written.
std::int32_t reserveRecord(Storage& s, RecordFile& file);
// reserveRecord, then the record written; answers its number.
std::int32_t writeNewRecord(Storage& s, RecordFile& file, const void* buffer);
// Writes `count` records lying one after the other at the end of the file in one transfer,
// the free chain left as it is; answers the number of the first (0 when the write failed:
// the file's end is then where it was, so that a retry writes the same place).
std::int32_t appendRecords(Storage& s, RecordFile& file, const void* records, std::int32_t count);
void loadRecord(Storage& s, RecordFile& file, std::int32_t n, void* buffer);
void storeRecord(Storage& s, RecordFile& file, std::int32_t n, const void* buffer);
// Puts record n at the head of the free chain. Only live records may be freed.
void freeRecord(Storage& s, RecordFile& file, std::int32_t n);

inline std::int32_t totalRecords(const RecordFile& file) { return file.recordCount; }
inline std::int32_t liveRecords(const RecordFile& file) {
  return file.recordCount - file.freeCount - 1;
}

// Building blocks shared with the index layer; they do not reset the status.
namespace record_io {
// Opens (or creates) the file behind an already zeroed descriptor; false on failure.
bool openFile(Storage& s, RecordFile& file, const FilePath& name, std::uint16_t recordSize,
              bool create);
// Releases the handle after a failed create or open.
void abandonFile(Storage& s, RecordFile& file);
// Builds the header of `file` in the scratch buffer and writes it as record 0.
bool writeHeader(Storage& s, RecordFile& file);
// Reads record 0 into the scratch buffer and loads bytes 0..13 (recordSize then holds the
// stored size; the caller compares); recordCount from the file size in the asked size.
bool readHeader(Storage& s, RecordFile& file);
bool readRecord(Storage& s, RecordFile& file, std::int32_t n, void* buffer);
bool writeRecord(Storage& s, RecordFile& file, std::int32_t n, const void* buffer);
// `count` records in one piece from position `first` on.
bool writeRecords(Storage& s, RecordFile& file, std::int32_t first, const void* buffer, std::int32_t count);
// reserveRecord and freeRecord without resetting the status; reserve answers 0 on failure.
std::int32_t reserve(Storage& s, RecordFile& file);
bool release(Storage& s, RecordFile& file, std::int32_t n);
}  // namespace record_io

}  // namespace q4
