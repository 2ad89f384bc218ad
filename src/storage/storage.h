// The shared state of the record layer: the file services it runs on, the one StorageStatus,
// the page cache shared by all open indexes, the scratch record buffer used for headers and
// free-chain links, and the settings block the appointment store installs for the headers of
// the files it creates and closes. One Storage is made by initStorage at program start and
// passed to every record and index operation; operations must not be interleaved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/file_system.h"
#include "storage/storage_status.h"

namespace q4 {

class Ui;
class PageCache;

constexpr std::size_t kScratchBytes = 1394;
constexpr std::size_t kSettingsBlockBytes = 34;
constexpr int kMaxRecordSize = 312;
constexpr int kMinRecordSize = 14;

// Header record offsets.
constexpr std::size_t kHeaderFreeHead = 0;
constexpr std::size_t kHeaderFreeCount = 4;
constexpr std::size_t kHeaderRootOrSpare = 8;
constexpr std::size_t kHeaderRecordSize = 12;
constexpr std::size_t kHeaderSignature = 19;  // length byte 32, then 32 characters
constexpr std::size_t kHeaderSettings = 60;
constexpr std::size_t kHeaderOwnBytes = 14;   // the only bytes the layer reads back

// The signature of the current format: 26 characters, five blanks and an end-of-file mark.
constexpr std::string_view kFileSignature = "Q4 Termindatei Format 2.00     \x1a";
static_assert(kFileSignature.size() == 32);

struct Storage {
  explicit Storage(FileSystem& fileSystem);
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  FileSystem& fs;
  StorageStatus status;
  std::unique_ptr<PageCache> cache;  // null when it could not be allocated (code 1005)
  std::array<std::uint8_t, kScratchBytes> scratch{};
  std::array<std::uint8_t, kSettingsBlockBytes> currentSettingsBlock{};
  std::uint32_t nextIndexId = 1;  // identities of open indexes in the page cache
};

// Once at program start: status cleared, `succeeded` true, the page cache allocated. When the
// memory is not there the status carries 1005 and, given a Ui, "Zuwenig Speicherplatz!" is
// shown; the returned Storage then serves record files but no index.
std::unique_ptr<Storage> initStorage(FileSystem& fs, Ui* ui = nullptr);

// The settings block written into every header from now on (the appointment store's
// FileSettings); shorter input is zero-padded, longer is cut.
void installSettingsBlock(Storage& storage, const std::uint8_t* block, std::size_t size);

}  // namespace q4
