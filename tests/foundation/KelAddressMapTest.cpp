/*
 * Drives an address map and a std::map through the same pseudo-random steps and expects the same
 * answers from both. Return values are compared at every step, and the size and the lookup of
 * every key at intervals.
 */
#include "foundation/KelAddressMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace {

// Many additions and removals in a scattered order, crowded addresses and the
// empty and the last address among them, held against an ordered map.
TEST(KelAddressMap, AgreesWithAPlainMapThroughAdditionsAndRemovals) {
  std::vector<char> block(4096);
  // The null and all-ones addresses are ordinary keys here; keys are compared, never dereferenced.
  std::vector<const void*> keys{nullptr, reinterpret_cast<const void*>(~std::uintptr_t{0})};
  for (std::size_t i = 0; i < block.size(); i += 3) keys.push_back(&block[i]);
  TklAddressMap<int> map;
  std::map<const void*, int> model;
  std::uint32_t state = 12345;
  // Unsigned arithmetic wraps, and the fixed seed makes a failing sequence repeat exactly.
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  for (int step = 0; step < 20000; ++step) {
    const void* key = keys[next() % keys.size()];
    if (next() % 3 == 0) {
      EXPECT_EQ(map.Erase(key), model.erase(key) == 1);
    } else {
      const int value = static_cast<int>(next() % 1000);
      // Inserting a key already present must keep its old value and return a pointer to it, as
      // emplace does.
      const auto [stored, added] = map.Insert(key, value);
      const auto [entry, modelAdded] = model.emplace(key, value);
      EXPECT_EQ(added, modelAdded);
      EXPECT_EQ(*stored, entry->second);
    }
    // A full comparison walks all 1368 keys, so it runs at steps 0, 997, 1994 and so on.
    if (step % 997 == 0) {
      ASSERT_EQ(map.Size(), model.size());
      for (const void* k : keys) {
        const int* found = map.Find(k);
        auto expected = model.find(k);
        ASSERT_EQ(found != nullptr, expected != model.end());
        if (found) {
          EXPECT_EQ(*found, expected->second);
        }
      }
    }
  }
  map[nullptr] = 7;
  EXPECT_EQ(*map.Find(nullptr), 7);
  map.Clear();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.Contains(nullptr));
}

}  // namespace
