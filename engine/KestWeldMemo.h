#pragma once
// What a weld of a whole design works out more than once. Such a weld runs
// every part's book in a first pass and again in a second, and each book
// relates its part to the same neighbours as before; between its start and
// its end nothing changes a part (no edit runs on the welding thread while
// it works, and the weld itself only reads its parts). So, for the length of
// the scope, the relation of a part to a neighbour, the critical points of
// a pair of conduits and the joint refusal of a part are worked out once
// and handed out again as they were made, bit for bit. Outside a scope, or on another thread, everything is
// worked out afresh, as a single part's weld or the weld task's worker does.

#include "engine/KestCriticalAngles.h"
#include "engine/KestEndRelation.h"
#include "engine/KestJointRefusal.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

class CritereonSetTyp;
class CritereonTyp;
class TklMDLMultiConduit;

// The critical points of a pair of conduits as ClassifyCriticals leaves
// them: the end relation it was given, and the relation and the critical
// record it made of it.
struct TklCriticalMemoEntry {
  TqmEndRelationRec Given{};
  TqmEndRelationRec Made{};
  TqmCriticalRec Critical{};
};

class TklWeldMemo {
 public:
  // The memo of the weld in progress on this thread; null outside one.
  static TklWeldMemo* Current();

  // The entry kept for the conduits, or null; Given must match the
  // relation bit for bit for the entry to be used.
  const TklCriticalMemoEntry* FindCriticals(const TklMDLMultiConduit* a, const TklMDLMultiConduit* b) const;
  void KeepCriticals(const TklMDLMultiConduit* a, const TklMDLMultiConduit* b, const TklCriticalMemoEntry& entry);
  // The relation NewRelation made on a fresh record for the parts and A's
  // piece, or null.
  const TqmPairRelationRec* FindRelation(const CritereonSetTyp* design, const CritereonTyp* a, int pieceA,
                                         const CritereonTyp* b) const;
  void KeepRelation(const CritereonSetTyp* design, const CritereonTyp* a, int pieceA, const CritereonTyp* b,
                    const TqmPairRelationRec& relation);
  const TklJointRefusal* FindJointRefusal(const CritereonTyp* part) const;
  void KeepJointRefusal(const CritereonTyp* part, const TklJointRefusal& refusal);

 private:
  friend class TklWeldMemoScope;
  explicit TklWeldMemo(std::size_t parts);

  struct PairHash {
    std::size_t operator()(const std::pair<const void*, const void*>& p) const noexcept {
      const std::size_t h = std::hash<const void*>()(p.first);
      return h ^ (std::hash<const void*>()(p.second) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
  };
  struct RelationKey {
    const CritereonSetTyp* Design;
    const CritereonTyp* A;
    const CritereonTyp* B;
    int PieceA;
    bool operator==(const RelationKey&) const = default;
  };
  struct RelationHash {
    std::size_t operator()(const RelationKey& k) const noexcept {
      return PairHash()({k.A, k.B}) ^ (std::hash<const void*>()(k.Design) << 1) ^ static_cast<std::size_t>(k.PieceA);
    }
  };
  std::unordered_map<std::pair<const void*, const void*>, TklCriticalMemoEntry, PairHash> criticals_;
  std::unordered_map<RelationKey, TqmPairRelationRec, RelationHash> relations_;
  std::unordered_map<const CritereonTyp*, TklJointRefusal> refusals_;
};

// Keeps a memo on the calling thread for its length, unless a weld already
// in progress keeps one.
class TklWeldMemoScope {
 public:
  explicit TklWeldMemoScope(const CritereonSetTyp& design);
  ~TklWeldMemoScope();
  TklWeldMemoScope(const TklWeldMemoScope&) = delete;
  TklWeldMemoScope& operator=(const TklWeldMemoScope&) = delete;

 private:
  std::unique_ptr<TklWeldMemo> made_;
};

// The two end relations agree in every field, numbers bit for bit.
bool SameEndRelation(const TqmEndRelationRec& a, const TqmEndRelationRec& b);
