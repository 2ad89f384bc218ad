// Long random sequences of inserts and removes, against a plain ordered model, with the files
// closed and opened again between phases and every structural invariant checked after each.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include "storage_fixture.h"

namespace q4::testing {
namespace {

using namespace path_literals;

struct ModelCase {
  const char* name;
  int keyLength;
  bool duplicates;
  int distinctKeys;  // small numbers give many equal keys
  int phases;
  int opsPerPhase;
  int minHeight;  // the tree must have grown at least this high
};

class BTreeModelTest : public StorageTest, public ::testing::WithParamInterface<ModelCase> {
 protected:
  int highest = 0;  // the greatest tree height seen

  std::string randomKey(std::mt19937& rng, int distinct) {
    std::uint32_t v = static_cast<std::uint32_t>(rng() % static_cast<unsigned>(distinct));
    std::string k = key6(v * 2654435761u >> 8, static_cast<std::uint16_t>(v % 7));
    switch (rng() % 10) {
      case 0: k += "++"; break;                    // too long: shortened
      case 1: k.resize(rng() % 6); break;          // short keys sort before their extensions
      default: break;
    }
    return k;
  }

  // The model's entries as the index must hold them: keys cut to the key length, with unique
  // keys only the first record kept.
  void compareWithModel(BTreeIndex& ix, const std::set<Entry>& model) {
    StorageCheck c = checkIndexFile(st(), ix);
    ASSERT_TRUE(c.ok()) << checkText(c);
    ASSERT_EQ(c.entries, static_cast<std::int32_t>(model.size()));
    highest = std::max(highest, c.height);
    auto it = model.begin();
    std::int32_t rec = 0;
    std::string k;
    for (stepForward(st(), ix, rec, k); status().succeeded; stepForward(st(), ix, rec, k), ++it) {
      ASSERT_NE(it, model.end());
      ASSERT_EQ(k, it->first);
      ASSERT_EQ(rec, it->second);
    }
    ASSERT_TRUE(status().noError);
    ASSERT_EQ(it, model.end());
  }

  void spotChecks(BTreeIndex& ix, const std::set<Entry>& model, std::mt19937& rng, int distinct) {
    for (int i = 0; i < 200; ++i) {
      std::string k = randomKey(rng, distinct);
      k.resize(std::min<std::size_t>(k.size(), static_cast<std::size_t>(ix.keyLength)));
      auto lb = model.lower_bound({k, INT32_MIN});
      std::int32_t rec = -1;
      std::string asked = k;
      findExact(st(), ix, rec, asked);
      bool present = lb != model.end() && lb->first == k;
      ASSERT_EQ(status().succeeded, present);
      if (present) {
        ASSERT_EQ(rec, lb->second);
      }
      asked = k;
      findAtLeast(st(), ix, rec, asked);
      ASSERT_EQ(status().succeeded, lb != model.end());
      if (lb == model.end()) continue;
      ASSERT_EQ(asked, lb->first);
      ASSERT_EQ(rec, lb->second);
      // One step back from there is the model's predecessor.
      stepBackward(st(), ix, rec, asked);
      ASSERT_EQ(status().succeeded, lb != model.begin());
      if (lb != model.begin()) {
        ASSERT_EQ(rec, std::prev(lb)->second);
      }
    }
  }
};

TEST_P(BTreeModelTest, RandomInsertsAndRemovesMatchTheModel) {
  const ModelCase& p = GetParam();
  std::mt19937 rng(20261220u + static_cast<unsigned>(p.keyLength));
  BTreeIndex ix;
  createIndexFile(st(), ix, "/M.TDX"_path, p.keyLength, p.duplicates);
  ASSERT_TRUE(status().noError);
  std::set<Entry> model;
  std::vector<Entry> live;  // the model as a vector, to pick entries to remove
  auto shortened = [&](std::string k) {
    if (k.size() > static_cast<std::size_t>(p.keyLength)) k.resize(static_cast<std::size_t>(p.keyLength));
    return k;
  };
  for (int phase = 0; phase < p.phases; ++phase) {
    // Phases grow the tree first, then shrink it to nothing.
    int insertShare = phase < p.phases / 2 ? 75 : (phase == p.phases - 1 ? 0 : 35);
    bool last = phase == p.phases - 1;
    for (int op = 0; last ? !live.empty() : op < p.opsPerPhase; ++op) {
      bool inserting = static_cast<int>(rng() % 100) < insertShare || live.empty();
      if (inserting) {
        std::string k = randomKey(rng, p.distinctKeys);
        std::int32_t rec = static_cast<std::int32_t>(1 + rng() % 100000);
        std::string cut = shortened(k);
        bool exists = p.duplicates ? model.count({cut, rec}) > 0
                                   : model.lower_bound({cut, INT32_MIN}) != model.end() &&
                                         model.lower_bound({cut, INT32_MIN})->first == cut;
        insertKey(st(), ix, rec, k);
        ASSERT_TRUE(status().noError) << status().code;
        ASSERT_EQ(status().succeeded, !exists);
        ASSERT_EQ(k, cut);
        if (!exists) {
          model.insert({cut, rec});
          live.push_back({cut, rec});
        }
      } else {
        std::size_t at = rng() % live.size();
        Entry e = live[at];
        std::int32_t rec = p.duplicates ? e.second : -1;
        std::string k = e.first;
        removeKey(st(), ix, rec, k);
        ASSERT_TRUE(status().noError) << status().code;
        ASSERT_TRUE(status().succeeded);
        ASSERT_EQ(rec, e.second);
        model.erase(e);
        live[at] = live.back();
        live.pop_back();
        if (rng() % 8 == 0) {  // an entry that is not there
          std::string absent = k;
          std::int32_t r = p.duplicates ? e.second : -1;
          removeKey(st(), ix, r, absent);
          ASSERT_FALSE(status().succeeded);
        }
      }
    }
    compareWithModel(ix, model);
    spotChecks(ix, model, rng, p.distinctKeys);
    closeIndexFile(st(), ix);
    ASSERT_TRUE(status().noError);
    openIndexFile(st(), ix, "/M.TDX"_path, p.keyLength, p.duplicates);
    ASSERT_TRUE(status().noError);
    compareWithModel(ix, model);
  }
  EXPECT_EQ(ix.root, 0);
  EXPECT_GE(highest, p.minHeight);
  StorageCheck c = checkIndexFile(st(), ix);
  EXPECT_EQ(c.freeRecords, ix.file.recordCount - 1) << "every page went back to the free chain";
  closeIndexFile(st(), ix);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, BTreeModelTest,
    ::testing::Values(ModelCase{"appointmentKeys", 6, true, 4000, 10, 8000, 3},
                      ModelCase{"fewKeysManyDuplicates", 6, true, 60, 6, 5000, 2},
                      ModelCase{"uniqueKeys", 6, false, 40000, 10, 8000, 3},
                      ModelCase{"narrowKeys", 4, true, 3000, 8, 6000, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace q4::testing
