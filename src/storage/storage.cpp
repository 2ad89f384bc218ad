/*
 * Sets up the state shared by the record layer and takes in the settings block for later file
 * headers.
 */
#include "storage/storage.h"

#include <algorithm>
#include <new>

#include "platform/ui.h"
#include "storage/page_cache.h"

namespace q4 {

Storage::Storage(FileSystem& fileSystem) : fs(fileSystem) {}
Storage::~Storage() = default;

std::unique_ptr<Storage> initStorage(FileSystem& fs, Ui* ui) {
  auto storage = std::make_unique<Storage>(fs);
  storage->status.setCode(0);
  storage->status.succeeded = true;
  // The nothrow form yields null when memory is short, so that the caller still gets a Storage,
  // with the code set.
  storage->cache.reset(new (std::nothrow) PageCache());
  if (!storage->cache) {
    storage->status.setCode(kNoCacheMemory);
    if (ui) {
      MessageBoxSpec box;
      box.text = "Zuwenig Speicherplatz!";
      box.icon = MessageIcon::exclamation;
      box.buttons = MessageButtons::ok;
      ui->messageBox(box);
    }
  }
  return storage;
}

void installSettingsBlock(Storage& storage, const std::uint8_t* block, std::size_t size) {
  // Zeroed first, so that 20 bytes given leave bytes 20 to 33 zero, not from the former block.
  storage.currentSettingsBlock.fill(0);
  std::copy_n(block, std::min(size, kSettingsBlockBytes), storage.currentSettingsBlock.begin());
}

}  // namespace q4
