#include "dxf/KelCTLDXFImport.h"
#include "dxf/KelCTLElementPool.h"
#include "dxf/KelCTLKeptTables.h"
#include "dxf/KelDXFDuctImport.h"
#include "dxf/KelENTDataSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t kChunk = TklCTLElementPool::kChunkSize;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// A graph element that counts the live ones, and whose construction fails
// when asked to.
class Counted : public TklCTLBase {
 public:
  explicit Counted(bool fail = false) : TklCTLBase(nullptr) {
    if (fail) throw std::runtime_error("refused");
    ++live;
  }
  ~Counted() override { --live; }
  static inline int live = 0;
  char payload[40] = {};
};

}  // namespace

// Objects follow one another in a chunk, each on the pool's boundary; one
// that fills the chunk to its last byte stays in it, the next opens a new
// chunk, and one larger than a chunk gets no room.
TEST(KelCTLElementPool, MakesObjectsOneAfterAnotherUpToEachChunksLastByte) {
  TklCTLElementPool pool;
  struct Case {
    std::size_t size, room;
  };
  std::uintptr_t at = 0;
  for (const Case c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{100, 112}}) {
    void* room = pool.Take(c.size);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Address(room) % TklCTLElementPool::kAlignment, 0u);
    if (at != 0) {
      EXPECT_EQ(Address(room), at) << c.size;
    }
    at = Address(room) + c.room;
    EXPECT_TRUE(pool.InLastChunk(room));
    EXPECT_TRUE(pool.Holds(room));
  }
  EXPECT_EQ(pool.ChunkCount(), 1u);
  const std::uintptr_t chunk = Address(pool.Take(1)) - (16 + 16 + 32 + 112);
  const std::size_t left = kChunk - (16 + 16 + 32 + 112 + 16);
  void* last = pool.Take(left);
  EXPECT_EQ(Address(last) + left, chunk + kChunk);
  EXPECT_EQ(pool.ChunkCount(), 1u);
  void* next = pool.Take(1);
  EXPECT_EQ(pool.ChunkCount(), 2u);
  EXPECT_FALSE(pool.InLastChunk(last));
  EXPECT_TRUE(pool.Holds(last));
  EXPECT_TRUE(pool.InLastChunk(next));
  // Past the room handed out from the last chunk.
  EXPECT_FALSE(pool.Holds(reinterpret_cast<const char*>(next) + 16));
  EXPECT_FALSE(pool.InLastChunk(reinterpret_cast<const char*>(next) + 16));
  EXPECT_EQ(pool.Take(kChunk + 1), nullptr);
  EXPECT_EQ(pool.ChunkCount(), 2u);
  // A whole chunk's worth takes a chunk of its own.
  void* whole = pool.Take(kChunk);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(pool.ChunkCount(), 3u);
  int beside = 0;
  EXPECT_FALSE(pool.Holds(&beside));
  pool.Release();
  EXPECT_EQ(pool.ChunkCount(), 0u);
  EXPECT_FALSE(pool.Holds(whole));
}

// A released pool's chunks are kept, up to the most and no more, and the
// next pool takes them again before asking the system for new ones.
TEST(KelCTLElementPool, KeepsEmptiedChunksUpToTheMostForTheNextPool) {
  TklCTLElementPool::Trim();
  EXPECT_EQ(TklCTLElementPool::KeptChunkCount(), 0u);
  std::set<std::uintptr_t> chunks;
  {
    TklCTLElementPool pool;
    for (std::size_t i = 0; i < TklCTLElementPool::kMostKeptChunks + 5; ++i) chunks.insert(Address(pool.Take(kChunk)));
    EXPECT_EQ(pool.ChunkCount(), TklCTLElementPool::kMostKeptChunks + 5);
  }
  EXPECT_EQ(TklCTLElementPool::KeptChunkCount(), TklCTLElementPool::kMostKeptChunks);
  {
    TklCTLElementPool pool;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(chunks.contains(Address(pool.Take(kChunk)))) << i;
    EXPECT_EQ(TklCTLElementPool::KeptChunkCount(), TklCTLElementPool::kMostKeptChunks - 3);
  }
  EXPECT_EQ(TklCTLElementPool::KeptChunkCount(), TklCTLElementPool::kMostKeptChunks);
  TklCTLElementPool::Trim();
  EXPECT_EQ(TklCTLElementPool::KeptChunkCount(), 0u);
}

// Elements made while a scope is open lie in its pool, and are destroyed
// one by one in any order with their room still held; made outside, or
// after the scope, they come from the heap. A construction that fails in
// the pool leaves it as it was.
TEST(KelCTLElementPool, ElementsOfAnOpenScopeLieInItsPoolAndAreDestroyedInAnyOrder) {
  TklCTLElementPool pool;
  std::vector<std::unique_ptr<Counted>> made;
  const int before = Counted::live;
  {
    const TklCTLElementPool::Scope scope(&pool);
    EXPECT_EQ(TklCTLElementPool::OpenOnThisThread(), &pool);
    // Enough to fill more than one chunk.
    const std::size_t count = 2 * kChunk / sizeof(Counted) + 10;
    for (std::size_t i = 0; i < count; ++i) made.push_back(std::make_unique<Counted>());
    EXPECT_THROW(Counted(true), std::runtime_error);
    EXPECT_THROW(std::make_unique<Counted>(true), std::runtime_error);
    made.push_back(std::make_unique<Counted>());
  }
  EXPECT_EQ(TklCTLElementPool::OpenOnThisThread(), nullptr);
  auto outside = std::make_unique<Counted>();
  EXPECT_FALSE(pool.Holds(outside.get()));
  EXPECT_GE(pool.ChunkCount(), 3u);
  for (const auto& element : made) ASSERT_TRUE(pool.Holds(element.get()));
  // Consecutive in the order made, within a chunk.
  EXPECT_EQ(Address(made[1].get()) - Address(made[0].get()), (sizeof(Counted) + 15) / 16 * 16);
  EXPECT_EQ(Counted::live, before + static_cast<int>(made.size()) + 1);
  std::vector<std::size_t> order(made.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  const std::size_t chunks = pool.ChunkCount();
  for (std::size_t i : order) made[i].reset();
  EXPECT_EQ(Counted::live, before + 1);
  EXPECT_EQ(pool.ChunkCount(), chunks);
  pool.Release();
  outside.reset();
  EXPECT_EQ(Counted::live, before);
}

// A scope inside another gives the outer pool back when it ends.
TEST(KelCTLElementPool, AnInnerScopeGivesTheOuterPoolBack) {
  TklCTLElementPool outer, inner;
  const TklCTLElementPool::Scope a(&outer);
  {
    const TklCTLElementPool::Scope b(&inner);
    EXPECT_EQ(TklCTLElementPool::OpenOnThisThread(), &inner);
  }
  EXPECT_EQ(TklCTLElementPool::OpenOnThisThread(), &outer);
}

// A table region is a power of two of bytes, 128 KiB at least; a region
// given back is taken again for a table of the same size, and the regions
// kept never exceed the most.
TEST(KelCTLKeptTables, KeepsFreedRegionsOfEachSizeUpToTheMost) {
  struct Case {
    std::size_t bytes, region;
  };
  for (const Case c : {Case{1, 128u << 10}, Case{128u << 10, 128u << 10}, Case{(128u << 10) + 1, 256u << 10},
                       Case{3u << 20, 4u << 20}, Case{4u << 20, 4u << 20}}) {
    EXPECT_EQ(TklCTLKeptTables::RegionSize(c.bytes), c.region) << c.bytes;
  }
  TklCTLKeptTables::Trim();
  EXPECT_EQ(TklCTLKeptTables::KeptBytes(), 0u);
  void* a = TklCTLKeptTables::Take(3u << 20);
  void* b = TklCTLKeptTables::Take(200u << 10);
  TklCTLKeptTables::Give(a, 3u << 20);
  TklCTLKeptTables::Give(b, 200u << 10);
  EXPECT_EQ(TklCTLKeptTables::KeptBytes(), (4u << 20) + (256u << 10));
  // Another size finds none kept; the same sizes find their own.
  void* c = TklCTLKeptTables::Take(1u << 20);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(TklCTLKeptTables::Take((4u << 20) - 1), a);
  EXPECT_EQ(TklCTLKeptTables::Take(129u << 10), b);
  EXPECT_EQ(TklCTLKeptTables::KeptBytes(), 0u);
  TklCTLKeptTables::Give(a, 4u << 20);
  TklCTLKeptTables::Give(b, 129u << 10);
  TklCTLKeptTables::Give(c, 1u << 20);
  // Regions beyond the most go back to the system.
  const std::size_t large = TklCTLKeptTables::kMostKeptBytes / 2;
  std::vector<void*> regions;
  for (int i = 0; i < 3; ++i) regions.push_back(TklCTLKeptTables::Take(large));
  for (void* region : regions) TklCTLKeptTables::Give(region, large);
  EXPECT_LE(TklCTLKeptTables::KeptBytes(), TklCTLKeptTables::kMostKeptBytes);
  EXPECT_GE(TklCTLKeptTables::KeptBytes(), large);
  TklCTLKeptTables::Trim();
  EXPECT_EQ(TklCTLKeptTables::KeptBytes(), 0u);
}

// A table holds what a vector holds, through growth and copies; a large
// one's region is kept when it goes, except under AddressSanitizer.
TEST(KelCTLKeptTables, ATableHoldsWhatAVectorHolds) {
  TklCTLKeptTables::Trim();
  {
    TklCTLTable<std::int64_t> table;
    std::vector<std::int64_t> plain;
    for (std::int64_t i = 0; i < 100000; ++i) {
      table.push_back(i * 7 - 3);
      plain.push_back(i * 7 - 3);
    }
    const TklCTLTable<std::int64_t> copy = table;
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), plain.begin(), plain.end()));
    TklCTLTable<char> small(1000, 'x');
    EXPECT_EQ(std::count(small.begin(), small.end(), 'x'), 1000);
  }
  EXPECT_EQ(TklCTLKeptTables::KeptBytes() > 0, TklCTLKeptTables::kKeeps);
  TklCTLKeptTables::Trim();
}

namespace {

// A street grid of side x side runs each way, as the graph's benchmark
// makes: every run a chain of side lines, every two runs crossing once.
void AddStreetGrid(TklENTDataSource& source, int side) {
  TklENTLayer* layer = source.LayerNamed("Ducts");
  const auto add = [&](double x1, double y1, double x2, double y2) {
    source.AddEntity(
        std::make_unique<TklENTLineEntity>(TqmLineRec{}.MakeFromCoordinates(x1, y1, 0, x2, y2, 0), layer));
  };
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      add(j * 1000.0, i * 1000.0 + 500, (j + 1) * 1000.0, i * 1000.0 + 500);
      add(i * 1000.0 + 500, j * 1000.0, i * 1000.0 + 500, (j + 1) * 1000.0);
    }
  }
}

}  // namespace

// A large drawing's graph lies in its importer's pool (in blocks and on
// the heap under AddressSanitizer); a rebuild and a second importer, which take the kept
// chunks and tables, find the same joins in the same order, and a freed
// graph holds no chunk.
TEST(KelCTLElementPool, ALargeDrawingsGraphLiesInItsPoolAndRebuildsTheSame) {
  constexpr int kSide = 45;  // 4,050 lines: above the pool's threshold
  TklENTDataSource source;
  AddStreetGrid(source, kSide);
  std::vector<std::pair<int, int>> joins;
  TklCTLCallbacks callbacks;
  callbacks.LinkEndEnd = [&](TklCTLEndNode* a, TklCTLEndNode* b) {
    joins.emplace_back(a->Line()->Index(), b->Line()->Index());
    return true;
  };
  callbacks.LinkMidMid = [&](TklCTLMidNode* a, TklCTLMidNode* b) {
    joins.emplace_back(a->Line()->Index(), b->Line()->Index());
    return true;
  };
  std::vector<std::vector<std::pair<int, int>>> builds;
  for (int importerRound = 0; importerRound < 2; ++importerRound) {
    TklCTLImporter importer(&source, callbacks);
    for (int round = 0; round < 2; ++round) {
      joins.clear();
      ASSERT_TRUE(round == 0 ? importer.Run() : importer.Rebuild());
      builds.push_back(joins);
      const TklCTLElementPool& pool = importer.ElementPool();
      EXPECT_EQ(pool.ChunkCount() > 0, TklCTLElementPool::kOpensForGraphs);
      ASSERT_EQ(importer.LineCount(), 2 * kSide * kSide);
      for (int i = 0; i < importer.LineCount(); i += 97) {
        const TklCTLLine* line = importer.Line(i);
        EXPECT_EQ(pool.Holds(line), TklCTLElementPool::kOpensForGraphs) << i;
        EXPECT_EQ(pool.Holds(line->EndNode()), TklCTLElementPool::kOpensForGraphs) << i;
        // Without a pool, in the makers' blocks as a small drawing's are.
        EXPECT_EQ(line->MadeInBlock() == nullptr, TklCTLElementPool::kOpensForGraphs) << i;
      }
      for (int i = 0; i < importer.ConnectCount(); i += 101) {
        EXPECT_EQ(pool.Holds(importer.Connect(i)), TklCTLElementPool::kOpensForGraphs) << i;
      }
    }
    importer.Clear();
    EXPECT_EQ(importer.ElementPool().ChunkCount(), 0u);
  }
  // Each run has side - 1 inner joints; every two runs cross once.
  ASSERT_EQ(builds.front().size(), static_cast<std::size_t>(2 * kSide * (kSide - 1) + kSide * kSide));
  for (const auto& build : builds) EXPECT_EQ(build, builds.front());
}

// An import that ends gives back what its graphs kept for another build:
// the emptied chunks and the kept tables.
TEST(KelCTLElementPool, AnImportThatEndsGivesBackWhatItsGraphsKept) {
  TklCTLElementPool::Trim();
  TklCTLKeptTables::Trim();
  auto importer = std::make_unique<TklDXFDuctImporter>();
  {
    TklCTLElementPool pool;
    pool.Take(kChunk);
    pool.Take(kChunk);
  }
  TklCTLKeptTables::Give(TklCTLKeptTables::Take(TklCTLKeptTables::kKeptFrom), TklCTLKeptTables::kKeptFrom);
  ASSERT_EQ(TklCTLElementPool::KeptChunkCount(), 2u);
  ASSERT_EQ(TklCTLKeptTables::KeptBytes(), TklCTLKeptTables::kKeptFrom);
  importer.reset();
  EXPECT_EQ(TklCTLElementPool::KeptChunkCount(), 0u);
  EXPECT_EQ(TklCTLKeptTables::KeptBytes(), 0u);
}
