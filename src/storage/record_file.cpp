/*
 * Keeps records of one fixed size in a file whose record 0 is the header and whose freed records
 * form a chain, each starting with the number of the next. The chain's head, the counts and
 * rootOrSpare live in RecordFile while the file is open; here the header is written on creation
 * and again on closing. The record_io functions add to s.status without resetting it, so that
 * several can run as one operation, while the outer calls that read, write or reserve begin it
 * anew. Header and chain links pass through s.scratch, whose contents therefore do not outlast
 * these calls.
 */
#include "storage/record_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/bytes.h"

namespace q4 {

namespace record_io {

// Resets `file` before anything else, so it must not hold an open handle, which would be lost, and
// `name` must not refer to file.name.
bool openFile(Storage& s, RecordFile& file, const FilePath& name, std::uint16_t recordSize,
              bool create) {
  file = RecordFile{};
  file.name = name;
  file.recordSize = recordSize;
  IoCode c = s.fs.open(name, create ? OpenMode::create : OpenMode::readWrite, file.handle);
  if (c != 0) {
    file.handle = kNoHandle;
    s.status.setCode(c);
    s.status.succeeded = false;
    return false;
  }
  s.status.succeeded = true;
  return true;
}

// Closes without writing the header and drops the result of the close, so the status keeps the
// failure that led here.
void abandonFile(Storage& s, RecordFile& file) {
  if (file.isOpen()) s.fs.close(file.handle);
  file.handle = kNoHandle;
}

namespace {

// `count` whole records from record position n; short transfers are the layer's codes 100 and 101.
bool transfer(Storage& s, RecordFile& file, std::int32_t n, void* readInto, const void* writeFrom,
              std::int32_t count = 1) {
  std::uint16_t shortCode = readInto ? kReadNothing : kWriteNothing;
  if (!file.isOpen()) {
    s.status.setCode(6);
    return false;
  }
  // A negative number would turn into a huge unsigned offset.
  if (n < 0) {
    s.status.setCode(shortCode);
    return false;
  }
  std::size_t done = 0;
  const std::size_t bytes = static_cast<std::size_t>(count) * file.recordSize;
  // Widened before multiplying: record 3000000 of 1000 bytes lies at 3000000000, beyond a signed
  // 32-bit number.
  std::uint64_t offset = static_cast<std::uint64_t>(n) * file.recordSize;
  IoCode c = readInto ? s.fs.read(file.handle, offset, readInto, bytes, done)
                      : s.fs.write(file.handle, offset, writeFrom, bytes, done);
  // Reading record 5 of 100 bytes from a file of 550 brings only 50, which counts as a failure
  // even though the file system answered 0.
  if (c == 0 && done < bytes) c = shortCode;
  if (c != 0) {
    s.status.setCode(c);
    return false;
  }
  return true;
}

}  // namespace

bool readRecord(Storage& s, RecordFile& file, std::int32_t n, void* buffer) {
  return transfer(s, file, n, buffer, nullptr);
}

bool writeRecord(Storage& s, RecordFile& file, std::int32_t n, const void* buffer) {
  return transfer(s, file, n, nullptr, buffer);
}

bool writeRecords(Storage& s, RecordFile& file, std::int32_t first, const void* buffer, std::int32_t count) {
  return transfer(s, file, first, nullptr, buffer, count);
}

bool writeHeader(Storage& s, RecordFile& file) {
  std::uint8_t* h = s.scratch.data();
  // writeRecord sends a whole record from the scratch buffer, so bytes left from earlier use would
  // otherwise reach the file behind the header fields.
  s.scratch.fill(0);
  putI32(h + kHeaderFreeHead, file.freeHead);
  putI32(h + kHeaderFreeCount, file.freeCount);
  putI32(h + kHeaderRootOrSpare, file.rootOrSpare);
  putU16(h + kHeaderRecordSize, file.recordSize);
  h[kHeaderSignature] = static_cast<std::uint8_t>(kFileSignature.size());
  std::memcpy(h + kHeaderSignature + 1, kFileSignature.data(), kFileSignature.size());
  std::memcpy(h + kHeaderSettings, s.currentSettingsBlock.data(), kSettingsBlockBytes);
  return writeRecord(s, file, 0, h);
}

bool readHeader(Storage& s, RecordFile& file) {
  // The header is read as one record of the caller's size, but only its first 14 bytes
  // matter: a file whose records are smaller must still reach the record size check.
  std::size_t done = 0;
  IoCode c = s.fs.read(file.handle, 0, s.scratch.data(), file.recordSize, done);
  if (c != 0) {
    s.status.setCode(c);
    return false;
  }
  if (done < kHeaderOwnBytes) {
    s.status.setCode(kReadNothing);
    return false;
  }
  const std::uint8_t* h = s.scratch.data();
  // recordSize is about to be replaced by the stored size, which openRecordFile compares with the
  // one asked for; the record count below still needs the latter.
  std::uint16_t asked = file.recordSize;
  file.freeHead = getI32(h + kHeaderFreeHead);
  file.freeCount = getI32(h + kHeaderFreeCount);
  file.rootOrSpare = getI32(h + kHeaderRootOrSpare);
  file.recordSize = getU16(h + kHeaderRecordSize);
  std::uint64_t size = 0;
  c = s.fs.fileSize(file.handle, size);
  if (c != 0) {
    s.status.setCode(c);
    return false;
  }
  // Counts the header and drops an incomplete last record: 1050 bytes at 100 each give 10, that is
  // record numbers 0 to 9.
  file.recordCount = static_cast<std::int32_t>(size / asked);
  return true;
}

}  // namespace record_io

namespace {

bool checkDataRecordSize(Storage& s, int recordSize) {
  if (recordSize > kMaxRecordSize) {
    s.status.setCode(kRecordSizeTooLarge);
    return false;
  }
  if (recordSize < kMinRecordSize) {
    s.status.setCode(kRecordSizeTooSmall);
    return false;
  }
  return true;
}

// Clamps instead of letting the cast wrap, which would turn 65636 into 100. The refusal itself
// comes from checkDataRecordSize, which sees the number as given.
std::uint16_t asRecordSize(int recordSize) {
  return static_cast<std::uint16_t>(std::clamp(recordSize, 0, 0xFFFF));
}

}  // namespace

void createRecordFile(Storage& s, RecordFile& file, const FilePath& name, int recordSize) {
  s.status.begin();
  if (!record_io::openFile(s, file, name, asRecordSize(recordSize), true)) return;
  if (!checkDataRecordSize(s, recordSize)) {
    record_io::abandonFile(s, file);
    return;
  }
  // -1 marks an empty chain and has to be set before the header is written.
  file.freeHead = -1;
  if (!record_io::writeHeader(s, file)) {
    record_io::abandonFile(s, file);
    return;
  }
  // The header is record 0, so the first record reserved gets number 1 and 0 can stand for
  // failure.
  file.recordCount = 1;
}

void openRecordFile(Storage& s, RecordFile& file, const FilePath& name, int recordSize) {
  s.status.begin();
  if (!record_io::openFile(s, file, name, asRecordSize(recordSize), false)) return;
  if (!checkDataRecordSize(s, recordSize) || !record_io::readHeader(s, file)) {
    record_io::abandonFile(s, file);
    return;
  }
  if (file.recordSize != recordSize) {
    s.status.setCode(kRecordSizeMismatch);
    record_io::abandonFile(s, file);
  }
}

// A failure to write the header or to flush leaves the file open, so the close can be repeated;
// once the file system's close has been called, the handle is gone whatever it answers. Closing a
// file that is not open succeeds. The flush follows the header so that it covers it.
void closeRecordFile(Storage& s, RecordFile& file) {
  s.status.begin();
  if (!file.isOpen()) return;
  if (!record_io::writeHeader(s, file)) return;
  if (file.durable) {
    if (IoCode c = s.fs.flush(file.handle)) {
      s.status.setCode(c);
      return;
    }
  }
  IoCode c = s.fs.close(file.handle);
  file.handle = kNoHandle;
  if (c != 0) s.status.setCode(c);
}

void removeRecordFile(Storage& s, RecordFile& file) {
  closeRecordFile(s, file);
  if (s.status.failed()) return;
  IoCode c = s.fs.remove(file.name);
  if (c != 0) s.status.setCode(c);
}

// Leaves the header on disk as last written, so later changes to the chain and rootOrSpare are not
// recorded, and does not touch s.status.
void discardRecordFile(Storage& s, RecordFile& file) { record_io::abandonFile(s, file); }

namespace record_io {

// Takes the head of the chain, or a number at the end if the chain is empty. With freeHead 7 and
// record 7 starting with 4, it answers 7 and the head becomes 4; with an empty chain and
// recordCount 10, it answers 10 and the count becomes 11, though the file grows only when that
// record is written.
std::int32_t reserve(Storage& s, RecordFile& file) {
  if (file.freeHead == -1) return file.recordCount++;
  std::int32_t n = file.freeHead;
  if (!readRecord(s, file, n, s.scratch.data())) return 0;
  file.freeHead = getI32(s.scratch.data());
  // The count comes from the header as stored; a damaged one must not overflow here (the
  // check reports it as it stands).
  if (file.freeCount > std::numeric_limits<std::int32_t>::min()) --file.freeCount;
  return n;
}

// The link is written before the head moves, so a failed write leaves the chain in memory as it
// was. Record n must not be free already: releasing the head a second time would make it link to
// itself.
bool release(Storage& s, RecordFile& file, std::int32_t n) {
  putI32(s.scratch.data(), file.freeHead);
  if (!writeRecord(s, file, n, s.scratch.data())) return false;
  file.freeHead = n;
  if (file.freeCount < std::numeric_limits<std::int32_t>::max()) ++file.freeCount;
  return true;
}

}  // namespace record_io

using record_io::reserve;

std::int32_t reserveRecord(Storage& s, RecordFile& file) {
  s.status.begin();
  return reserve(s, file);
}

// `buffer` must not lie in s.scratch, which reserve overwrites when it takes a free record.
std::int32_t writeNewRecord(Storage& s, RecordFile& file, const void* buffer) {
  s.status.begin();
  // Must be noted before reserve, which leaves -1 behind when it takes the last free record, and
  // that would then look like an append.
  bool appended = file.freeHead == -1;
  std::int32_t n = reserve(s, file);
  if (s.status.failed()) return 0;
  if (!record_io::writeRecord(s, file, n, buffer)) {
    // Give the number back, so that a retry writes the same place: an appended number would
    // otherwise leave a gap of zero bytes that reads as a live record, and a free one would be
    // lost to the chain. The free record's link is written again because a short write may
    // have overwritten it; if even that fails the record stays out of the chain.
    if (appended) {
      --file.recordCount;
    } else {
      // Writing the link may fail with a code of its own; the caller is to see that of the first
      // failure.
      std::uint16_t code = s.status.code;
      std::int32_t next = file.freeHead;
      file.freeHead = n;
      ++file.freeCount;
      putI32(s.scratch.data(), next);
      if (!record_io::writeRecord(s, file, n, s.scratch.data())) {
        file.freeHead = next;
        --file.freeCount;
      }
      s.status.setCode(code);
    }
    return 0;
  }
  return n;
}

// Passes over the free chain so that the numbers are consecutive: with recordCount 10 and three
// records it answers 10 and the count becomes 13. The count rises only after a complete write, so
// a retry starts at the same place.
std::int32_t appendRecords(Storage& s, RecordFile& file, const void* records, std::int32_t count) {
  s.status.begin();
  if (!file.isOpen()) {
    s.status.setCode(6);
    return 0;
  }
  const std::size_t bytes = static_cast<std::size_t>(count) * file.recordSize;
  std::size_t done = 0;
  IoCode c = s.fs.write(file.handle, static_cast<std::uint64_t>(file.recordCount) * file.recordSize, records, bytes,
                        done);
  if (c == 0 && done < bytes) c = kWriteNothing;
  if (c != 0) {
    s.status.setCode(c);
    return 0;
  }
  const std::int32_t first = file.recordCount;
  file.recordCount += count;
  return first;
}

void loadRecord(Storage& s, RecordFile& file, std::int32_t n, void* buffer) {
  s.status.begin();
  record_io::readRecord(s, file, n, buffer);
}

// Does not raise recordCount, so n should be a number already reserved; 0 would overwrite the
// header.
void storeRecord(Storage& s, RecordFile& file, std::int32_t n, const void* buffer) {
  s.status.begin();
  record_io::writeRecord(s, file, n, buffer);
}

void freeRecord(Storage& s, RecordFile& file, std::int32_t n) {
  s.status.begin();
  record_io::release(s, file, n);
}

}  // namespace q4
