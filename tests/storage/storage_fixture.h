// Shared set-up of the storage tests: a fresh Storage over the in-memory file system, and
// helpers to make keys, read header fields from a file's bytes and build indexes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "fake_file_system.h"
#include "platform/bytes.h"
#include "storage/btree_index.h"
#include "storage/index_check.h"
#include "storage/page_cache.h"
#include "storage/record_file.h"
#include "storage/storage.h"

namespace q4::testing {

// A 6-byte key whose byte order is the order of n.
inline std::string key6(std::uint32_t n, std::uint16_t low = 0) {
  std::string k(6, '\0');
  putU32BE(reinterpret_cast<std::uint8_t*>(k.data()), n);
  k[4] = static_cast<char>(low >> 8);
  k[5] = static_cast<char>(low & 0xFF);
  return k;
}

// An index entry as the ordered models of the tests hold it: key, record number.
using Entry = std::pair<std::string, std::int32_t>;
using EntrySet = std::set<Entry>;

inline std::int32_t i32At(const std::string& bytes, std::size_t offset) {
  return getI32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset);
}

inline std::string checkText(const StorageCheck& c) {
  std::string out;
  for (const auto& f : c.findings) out += f + "\n";
  return out;
}

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { storage = initStorage(fs); }

  StorageStatus& status() { return storage->status; }
  Storage& st() { return *storage; }

  void insert(BTreeIndex& ix, std::int32_t rec, std::string key) {
    insertKey(*storage, ix, rec, key);
    ASSERT_TRUE(status().noError) << status().code;
  }

  // The root page of an open index, as the cache holds it.
  PageView page(BTreeIndex& ix, std::int32_t n) {
    CacheSlot* c = page_cache::getPage(*storage, ix, n);
    EXPECT_NE(c, nullptr);
    return c->view();
  }

  FakeFileSystem fs;
  std::unique_ptr<Storage> storage;
};

}  // namespace q4::testing
