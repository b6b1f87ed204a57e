/*
 * Stores weld results in three hash maps that are reached through a thread-local pointer, which
 * the outermost scope sets and clears. A Find method returns null until the matching Keep method
 * has stored an entry under the same key. Keys are object addresses, not contents, so an entry
 * holds only while the objects behind it live unchanged.
 */
#include "engine/KestWeldMemo.h"

#include "engine/KestCriterionSet.h"

#include <bit>
#include <cstdint>

namespace {

thread_local TklWeldMemo* currentMemo = nullptr;

// Stricter than ==: 0.0 and -0.0 differ, while a NaN matches a NaN of the same bits.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

TklWeldMemo* TklWeldMemo::Current() { return currentMemo; }

// A chain relates each part to two neighbours.
TklWeldMemo::TklWeldMemo(std::size_t parts) {
  criticals_.reserve(2 * parts);
  relations_.reserve(2 * parts);
  refusals_.reserve(parts);
}

const TklCriticalMemoEntry* TklWeldMemo::FindCriticals(const TklMDLMultiConduit* a,
                                                      const TklMDLMultiConduit* b) const {
  // The order of the pair counts: (a, b) and (b, a) are separate entries.
  const auto it = criticals_.find({a, b});
  return it != criticals_.end() ? &it->second : nullptr;
}

void TklWeldMemo::KeepCriticals(const TklMDLMultiConduit* a, const TklMDLMultiConduit* b,
                                const TklCriticalMemoEntry& entry) {
  criticals_.insert_or_assign({a, b}, entry);
}

const TqmPairRelationRec* TklWeldMemo::FindRelation(const CritereonSetTyp* design, const CritereonTyp* a,
                                                     int pieceA, const CritereonTyp* b) const {
  const auto it = relations_.find({design, a, b, pieceA});
  // The pointer survives later insertions, since a rehash does not move the map's elements, but
  // keeping the same key again overwrites what it points to.
  return it != relations_.end() ? &it->second : nullptr;
}

void TklWeldMemo::KeepRelation(const CritereonSetTyp* design, const CritereonTyp* a, int pieceA,
                               const CritereonTyp* b, const TqmPairRelationRec& relation) {
  relations_.insert_or_assign(RelationKey{design, a, b, pieceA}, relation);
}

const TklJointRefusal* TklWeldMemo::FindJointRefusal(const CritereonTyp* part) const {
  const auto it = refusals_.find(part);
  return it != refusals_.end() ? &it->second : nullptr;
}

void TklWeldMemo::KeepJointRefusal(const CritereonTyp* part, const TklJointRefusal& refusal) {
  refusals_.insert_or_assign(part, refusal);
}

TklWeldMemoScope::TklWeldMemoScope(const CritereonSetTyp& design) {
  // A nested scope leaves made_ empty, so its destructor does not end the outer scope's memo.
  if (currentMemo != nullptr) return;
  // A negative count cast to size_t would become a huge reservation.
  made_.reset(new TklWeldMemo(static_cast<std::size_t>(design.PartCount() > 0 ? design.PartCount() : 0)));
  currentMemo = made_.get();
}

TklWeldMemoScope::~TklWeldMemoScope() {
  if (made_ != nullptr) currentMemo = nullptr;
}

bool SameEndRelation(const TqmEndRelationRec& a, const TqmEndRelationRec& b) {
  return a.ThisCodes == b.ThisCodes && a.OtherCodes == b.OtherCodes && a.ThisFacingEnd == b.ThisFacingEnd &&
         a.OtherFacingEnd == b.OtherFacingEnd && SameBits(a.ThisPosition, b.ThisPosition) &&
         SameBits(a.OtherPosition, b.OtherPosition) && a.Related == b.Related && a.OtherIsEarlier == b.OtherIsEarlier;
}
