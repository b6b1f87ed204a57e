/*
 * Supplies the behaviour a leaf entity starts from: it draws nothing, ignores transforms, answers
 * searches and filters for itself alone, and copies just its owner and flags. Groups override much
 * of this and call back here for their own part. Cloning pairs NewInstance with Assign, and
 * freeing runs through FreeEntity. A process-wide epoch counter records geometry changes so that
 * stale pick data can be recognised.
 */
#include "drawing/KelEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelSelectEntityPacket.h"
#include "foundation/KelCollection.h"
#include "foundation/KelStream.h"

#include <atomic>

namespace {

// Returning a reference lets the setter and the getter share one slot. It is null until a maker is
// registered, so users of LineModifierMaker must allow for that.
TklLineModifierMaker& Maker() {
  static TklLineModifierMaker maker = nullptr;
  return maker;
}

}  // namespace

void TklEntity::SetLineModifierMaker(TklLineModifierMaker maker) { Maker() = maker; }

TklLineModifierMaker TklEntity::LineModifierMaker() { return Maker(); }

void TklEntityFree::operator()(TklEntity* entity) const {
  // Uses FreeEntity rather than delete, so that a group frees its children and an entity that is
  // firing can go later.
  if (entity) entity->FreeEntity();
}

void TklEntity::Draw(TklCADStream&) {}

void TklEntity::SetSelectable(bool selectable) {
  flags_ = selectable ? (flags_ | SelectableFlag) : (flags_ & ~SelectableFlag);
}

TqmPointRec TklEntity::GetReferencePoint() const { return TqmPointRec(); }

TqmLineRec TklEntity::GetFrame() const { return TqmLineRec().SetDefault(); }

TklClassRef TklEntity::EntityClass() const {
  // A class reference of the dynamic class: instances of it are exactly the
  // objects that a fresh instance's class accepts.
  return TklClassRef::OfDynamic(*this);
}

TklOwnedEntity<> TklEntity::Clone() const {
  // The new instance is held by its handle before Assign runs, so it is freed if Assign throws.
  TklOwnedEntity<> copy(NewInstance());
  copy->Assign(*this);
  return copy;
}

void TklEntity::Assign(const TklEntity& source) {
  // A copy keeps the same owner, so FindByOwner and CollectByOwners match it just as they match
  // the original.
  owner_ = source.owner_;
  flags_ = source.flags_;
}

void TklEntity::FreeEntity() { DeferredFree(); }

void TklEntity::Release(TklEntities*) { FreeEntity(); }

namespace {

// Starts at 1 because an Epoch of 0 in TklPickExtents means that nothing was ever taken.
std::atomic<std::uint64_t> geometryEpoch{1};

}  // namespace

TklEntity::~TklEntity() { GeometryChanged(); }

std::uint64_t TklEntity::GeometryEpoch() { return geometryEpoch.load(std::memory_order_relaxed); }

// Relaxed order loses no increment but orders no other memory, so the counter does not by itself
// make geometry changes visible to another thread.
void TklEntity::GeometryChanged() { geometryEpoch.fetch_add(1, std::memory_order_relaxed); }

int TklEntity::CountOfClasses(const TklClassList& classes) const {
  for (const auto& c : classes) {
    if (c.IsInstance(this)) return 1;
  }
  return 0;
}

bool TklEntity::CollectFiltered(TklObjectFilter* filter, TklEntities& accepted, TklEntities* rejected) {
  if (!filter || filter->Accepts(this)) {
    // Contains also looks inside groups already accepted, so an entity held by one of them is not
    // listed again. The answer is true either way, since it tells of acceptance and not of
    // insertion.
    if (!accepted.Contains(this)) accepted.Add(this);
    return true;
  }
  if (rejected && !rejected->Contains(this)) rejected->Add(this);
  return false;
}

void TklEntity::RemoveEntity(TklEntity*) {}

TklEntity* TklEntity::HitTest(TklView* view, std::uint8_t selectFlag, const Tqm2DPointRec& devicePoint,
                              const TqmPointRec& pickPoint, TklObjectFilter* filter) {
  // The packet is prepared as for any pick, so the selection tolerance
  // applies (a bare packet would count only exact hits).
  auto packet = std::make_unique<TklSelectEntityPacket>();
  packet->Setup(this, view, pickPoint, devicePoint, selectFlag, nullptr);
  packet->TestEntity(this, filter);
  TklEntity* hit = packet->BestHit();
  // The packet lives until this function returns, so handlers can read it during the signal but
  // must not keep the pointer.
  if (hit) hit->SignalHit(TklSIGArgs::TakeTwo(this, packet.get()));
  return hit;
}

// A null owner finds nothing, although entities without an owner hold null as well.
TklEntity* TklEntity::FindByOwner(const TklEventObject* owner) { return owner && owner == owner_ ? this : nullptr; }

void TklEntity::CollectByOwners(const TklCollection& owners, TklEntities* result) {
  // Includes looks at direct entries only, so an entity can be listed beside a group that holds
  // it, unlike in CollectFiltered.
  if (result && owner_ && owners.Contains(owner_) && !result->Includes(this)) result->Add(this);
}

TklModifierPtr TklEntity::CreateModifier() const { return TklModifierPtr(nullptr, nullptr); }

void TklEntity::AddGrips(TklEntities&) {}

void TklEntity::Transform(const TqmMatrixRec&) {}

void TklEntity::Scale(const TqmPointRec&, double) {}

bool TklEntity::FindPath(const TklEntity* entity, TklEntities* path) {
  if (!entity || entity != this) return false;
  if (path) path->Add(this);
  return true;
}

void TklEntity::SignalHit(TklSIGArgs* args) { Fire(args, TklSignalKey(this, TKL_OPERATION(TklEntity, SignalHit))); }

void TklEntity::DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) {
  if (!filter || filter->Accepts(this)) Draw(stream);
}

void TklEntity::Dump(TklStream& stream) { stream.WriteLine(ClassName()); }

TklOwnedEntity<TklEntities> TklEntity::RecordEntities(const TklEntityProducer& producer) {
  return TklDesignCADStream::RecordEntities(producer);
}

void TklEntity::ObjectDestroyed(TklEventObject* object) {
  if (object == owner_) owner_ = nullptr;
  TklCADEntity::ObjectDestroyed(object);
}
