#include "engine/KestBookPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Records of the sizes a weld's points, items and generators have had, each
// a class of its own so that each has a pool of its own.
template <std::size_t Size>
struct PoolRecord {
  unsigned char Bytes[Size];
};

std::uintptr_t PoolAddress(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Takes count records of the class on a thread of its own, whose first
// takes come from a batch of the pool's slots in address order; writes every
// byte of each, reads them back, gives them all back.
template <class T>
std::vector<std::uintptr_t> PoolTakeOnAFreshThread(std::size_t count) {
  std::vector<std::uintptr_t> addresses;
  std::thread worker([&] {
    std::vector<void*> taken;
    for (std::size_t i = 0; i < count; ++i) {
      void* p = BookPoolTake<T>(sizeof(T));
      std::memset(p, static_cast<int>(i + 1), sizeof(T));
      taken.push_back(p);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const auto* bytes = static_cast<const unsigned char*>(taken[i]);
      EXPECT_EQ(bytes[0], i + 1);
      EXPECT_EQ(bytes[sizeof(T) - 1], i + 1);
      addresses.push_back(PoolAddress(taken[i]));
    }
    for (void* p : taken) BookPoolGive<T>(p, sizeof(T));
  });
  worker.join();
  return addresses;
}

// A record lies in a slot of its size rounded up to 16 bytes, not to the
// next power of two; the slots of a batch follow one another.
template <class T>
void ExpectPoolSlotsOf(std::size_t slot) {
  const std::vector<std::uintptr_t> a = PoolTakeOnAFreshThread<T>(kBookPoolBatch);
  ASSERT_EQ(a.size(), kBookPoolBatch);
  EXPECT_EQ(std::set<std::uintptr_t>(a.begin(), a.end()).size(), a.size()) << sizeof(T);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i] % 16, 0u) << sizeof(T) << " " << i;
    if (kBookPooled && i > 0) {
      EXPECT_EQ(a[i], a[i - 1] + slot) << sizeof(T) << " " << i;
    }
  }
}

TEST(BookPool, RecordsLieInSlotsOfTheirSizeRoundedUpTo16) {
  ExpectPoolSlotsOf<PoolRecord<88>>(96);
  ExpectPoolSlotsOf<PoolRecord<96>>(96);
  ExpectPoolSlotsOf<PoolRecord<97>>(112);
  ExpectPoolSlotsOf<PoolRecord<72>>(80);
  ExpectPoolSlotsOf<PoolRecord<64>>(64);
  ExpectPoolSlotsOf<PoolRecord<120>>(128);
  ExpectPoolSlotsOf<PoolRecord<8>>(16);
}

// A record larger than its class's slot (a derived class without a pool of
// its own) is taken from the heap, whole, and given back there.
TEST(BookPool, ALargerRecordTakesTheHeap) {
  struct Small {
    unsigned char Bytes[88];
  };
  std::thread worker([] {
    void* small = BookPoolTake<Small>(sizeof(Small));
    void* large = BookPoolTake<Small>(200);
    std::memset(large, 7, 200);
    EXPECT_EQ(static_cast<const unsigned char*>(large)[199], 7);
    // Not a slot next to the pool's one.
    EXPECT_NE(PoolAddress(large), PoolAddress(small) + 96);
    EXPECT_NE(PoolAddress(large) + 96, PoolAddress(small));
    BookPoolGive<Small>(large, 200);
    BookPoolGive<Small>(small, sizeof(Small));
  });
  worker.join();
}

}  // namespace
