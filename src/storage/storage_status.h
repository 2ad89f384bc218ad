// The one outcome register of the record layer. Every record and index operation resets
// `noError`, stores an I/O code or one of the layer's own codes in `code`, and reports the
// result of searches and opens in `succeeded`; callers test it after each call and run the
// I/O retry dialog on an error.
#pragma once

#include <cstdint>

namespace q4 {

// The layer's own codes; any other non-zero code is an I/O code of the FileSystem.
enum StorageCode : std::uint16_t {
  kStorageOk = 0,
  kReadNothing = 100,          // a read transferred no (whole) record
  kWriteNothing = 101,         // a write transferred less than a record without a system error
  kRecordSizeTooLarge = 1000,  // record size above 312
  kRecordSizeTooSmall = 1001,  // record size below 14
  kKeyLengthTooLarge = 1002,   // key length above 6
  kRecordSizeMismatch = 1003,  // the caller's record size differs from the header's
  kPageSizeMismatch = 1004,    // the page size of the caller's key length differs from the header's
  kNoCacheMemory = 1005,       // the page cache could not be allocated
  kIndexDamaged = 1006,        // an index page read from the file breaks the rules of the tree
};

struct StorageStatus {
  std::uint16_t code = 0;
  bool noError = true;
  bool succeeded = true;

  // Every public operation begins here: the code of the previous operation is cleared, so
  // `noError` always tells whether the last operation ran through.
  void begin() { setCode(0); }
  void setCode(int c) {
    code = static_cast<std::uint16_t>(c);
    noError = code == 0;
  }
  // True when an earlier step of the running operation failed.
  bool failed() const { return !noError; }
};

}  // namespace q4
