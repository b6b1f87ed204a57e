/*
 * Implements the group node of the display list: drawing, counting, transforming and searching are
 * answered by asking the children in turn, and nested groups recurse through the same virtual
 * calls. The child list may hold empty entries, so code that calls into a child tests the pointer
 * first. Changes to the list are bracketed by ChildrenChanged, which outdates pick data through
 * the global geometry epoch. Collecting each entity once puts a scratch group and a hash set on
 * top of the ordinary filtered collection.
 */
#include "drawing/KelEntities.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelObjectFilter.h"
#include "foundation/KelCollection.h"
#include "foundation/KelStream.h"

#include <typeinfo>

TklEntities::TklEntities() : TklEntities(typeid(TklEntity)) {}

TklEntities::TklEntities(const std::type_info& itemClass) : children_(std::make_unique<TklCollection>(itemClass)) {
  // Clears the bit that TklEntity sets by default. Assign later overwrites it with the source's
  // flag word.
  SetSelectable(false);
}

// Defaulted here because the unique_ptr needs the complete TklCollection to delete it, and the
// header only declares that class.
TklEntities::~TklEntities() = default;

TklOwnedEntity<TklEntities> TklEntities::Create() { return TklOwnedEntity<TklEntities>(new TklEntities); }

TklOwnedEntity<TklEntities> TklEntities::CreateOfClass(const std::type_info& itemClass) {
  return TklOwnedEntity<TklEntities>(new TklEntities(itemClass));
}

TklOwnedEntity<TklEntities> TklEntities::CreateWith(TklEntity* entity) {
  auto group = Create();
  // The returned handle frees through FreeEntity, so dropping it releases the entity too. A caller
  // that only lends the entity must take it out of the group first.
  group->Add(entity);
  return group;
}

// Reads the group's own collection and bypasses the virtual Items. RemoveEntity, Transform, Scale
// and DrawFiltered rely on this to reach the stored children even when a subclass forwards Items
// elsewhere.
TklEntity* TklEntities::OwnItem(int index) const { return static_cast<TklEntity*>(children_->Item(index)); }

void TklEntities::Draw(TklCADStream& stream) {
  const auto& items = children_->Items();
  // The size is read from the live list each round, so a child that shrinks the group while
  // drawing cannot leave the index past the end.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (stream.HasDrawState(0)) return;
    auto* child = static_cast<TklEntity*>(items[i]);
    if (child) stream.DrawEntity(child, [child](TklCADStream& s) { child->Draw(s); });
  }
}

void TklEntities::Assign(const TklEntity& source) {
  // Checked before the base copies owner and flags, so a source of the wrong class throws while
  // this group is still unchanged.
  const auto& group = SourceAs<TklEntities>(source);
  TklEntity::Assign(source);
  for (int i = 0; i < group.Count(); ++i) {
    // Clones are appended to what the group already holds: assigning a group of three children to
    // one holding two leaves five. Empty entries are not carried over, so indices can differ from
    // the source. The release() hands the clone to this group, which frees it in FreeAll.
    if (TklEntity* child = group.Items(i)) Add(child->Clone().release());
  }
}

void TklEntities::FreeEntity() {
  // The children go first because the base call may destroy this object.
  FreeAll();
  TklEntity::FreeEntity();
}

int TklEntities::EntityCount() const {
  // The group counts itself. With two leaves and a subgroup of one leaf, each leaf counting 1, the
  // result is 1 + 1 + 1 + 2 = 5.
  int count = 1;
  for (TklObject* item : children_->Items()) {
    if (item) count += static_cast<TklEntity*>(item)->EntityCount();
  }
  return count;
}

int TklEntities::CountOfClasses(const TklClassList& classes) const {
  // Counts the group itself, at most once however many listed classes match. The children are
  // counted even below a matching group, whereas CollectFiltered stops at an accepted one.
  int count = TklEntity::CountOfClasses(classes);
  for (TklObject* item : children_->Items()) {
    if (item) count += static_cast<TklEntity*>(item)->CountOfClasses(classes);
  }
  return count;
}

namespace {

// Plain groups that the filter turns down are walked; every other entity
// collects itself into the scratch list, whose entries are then kept once.
// The scratch list watches nothing: it is emptied before anything can go.
template <class Keep>
void CollectEachOnce(TklEntity* entity, TklObjectFilter* filter, TklEntities& scratch, const Keep& keep) {
  if (!entity) return;
  // The exact type test leaves subclasses to their own CollectFiltered, which may differ. An
  // accepted plain group is put to the filter a second time in CollectFiltered, so the filter must
  // answer alike both times.
  if (filter && typeid(*entity) == typeid(TklEntities) && !filter->Accepts(entity)) {
    auto* group = static_cast<TklEntities*>(entity);
    for (int i = 0; i < group->Count(); ++i) CollectEachOnce(group->Items(i), filter, scratch, keep);
    return;
  }
  scratch.Clear();
  // The base searches the accepted list before adding to it. Handing it an empty scratch list for
  // each entity keeps that search from growing with everything found so far.
  entity->CollectFiltered(filter, scratch, nullptr);
  for (int i = 0; i < scratch.Count(); ++i) keep(scratch.Items(i));
  scratch.Clear();
}

}  // namespace

void TklEntity::CollectFilteredOnce(TklObjectFilter* filter, TklEntities& accepted) {
  TklAddressMap<bool> seen;
  seen.Reserve(static_cast<std::size_t>(accepted.Count()));
  // Only direct entries are seeded, so an entity that merely sits inside an already accepted group
  // can still be added in its own right.
  for (int i = 0; i < accepted.Count(); ++i) seen.Insert(accepted.Items(i), true);
  TklEntities scratch;
  scratch.SetWatchesChildren(false);
  CollectEachOnce(this, filter, scratch, [&](TklEntity* found) {
    if (seen.Insert(found, true).second) accepted.Add(found);
  });
}

// Nothing is seeded here: the set must already hold what the array holds, or those entries can be
// appended again.
void TklEntity::CollectFilteredOnce(TklObjectFilter* filter, std::vector<TklEntity*>& accepted,
                                    TklAddressMap<bool>& seen) {
  TklEntities scratch;
  scratch.SetWatchesChildren(false);
  CollectEachOnce(this, filter, scratch, [&](TklEntity* found) {
    if (seen.Insert(found, true).second) accepted.push_back(found);
  });
}

bool TklEntities::CollectFiltered(TklObjectFilter* filter, TklEntities& accepted, TklEntities* rejected) {
  // The rejected list is withheld so that a group that is turned down is not listed itself; its
  // children are asked instead and report their own rejections.
  if (TklEntity::CollectFiltered(filter, accepted, nullptr)) return true;
  bool any = false;
  for (int i = 0; i < Count(); ++i) {
    // The call stands before the || so that the remaining children are still asked once one has
    // been accepted.
    if (TklEntity* child = Items(i)) any = child->CollectFiltered(filter, accepted, rejected) || any;
  }
  return any;
}

bool TklEntities::Contains(const TklEntity* entity) const {
  // Direct children are compared before any subgroup is searched. The group itself is not tested,
  // unlike in the base.
  if (Includes(entity)) return true;
  for (int i = 0; i < Count(); ++i) {
    TklEntity* child = Items(i);
    if (child && child->Contains(entity)) return true;
  }
  return false;
}

void TklEntities::RemoveEntity(TklEntity* entity) {
  ChildrenChanged();
  const int index = children_->IndexOf(entity);
  if (index >= 0) children_->ExtractAt(index);
  // The entity has already been taken out of this list, so the walk goes on to the remaining
  // children and the groups below them.
  for (int i = 0; i < children_->Count(); ++i) {
    if (TklEntity* child = OwnItem(i)) child->RemoveEntity(entity);
  }
  ChildrenChanged();
}

TklEntity* TklEntities::FindByOwner(const TklEventObject* owner) {
  // The group answers before its children, so an enclosing group wins over a descendant with the
  // same owner.
  if (TklEntity* found = TklEntity::FindByOwner(owner)) return found;
  for (int i = 0; i < Count(); ++i) {
    TklEntity* child = Items(i);
    if (!child) continue;
    if (TklEntity* found = child->FindByOwner(owner)) return found;
  }
  return nullptr;
}

void TklEntities::CollectByOwners(const TklCollection& owners, TklEntities* result) {
  TklEntity::CollectByOwners(owners, result);
  // A group that has an owner ends the descent, whether or not that owner is among those asked
  // for.
  if (Owner()) return;
  for (int i = 0; i < Count(); ++i) {
    if (TklEntity* child = Items(i)) child->CollectByOwners(owners, result);
  }
}

void TklEntities::AddGrips(TklEntities& group) {
  for (int i = 0; i < Count(); ++i) {
    if (TklEntity* child = Items(i)) child->AddGrips(group);
  }
}

void TklEntities::Transform(const TqmMatrixRec& matrix) {
  for (int i = 0; i < children_->Count(); ++i) {
    if (TklEntity* child = OwnItem(i)) child->Transform(matrix);
  }
}

void TklEntities::Scale(const TqmPointRec& centre, double factor) {
  for (int i = 0; i < children_->Count(); ++i) {
    if (TklEntity* child = OwnItem(i)) child->Scale(centre, factor);
  }
}

bool TklEntities::FindPath(const TklEntity* entity, TklEntities* path) {
  if (!entity) return false;
  if (entity == this) {
    if (path) path->Add(this);
    return true;
  }
  for (int i = 0; i < Count(); ++i) {
    TklEntity* child = Items(i);
    if (child && child->FindPath(entity, path)) {
      // Ancestors are added as the recursion unwinds, so the path runs outward: for a root holding
      // G, which holds E, it is E, G, root. FindOwnedAncestor depends on this order.
      if (path) path->Add(this);
      return true;
    }
  }
  return false;
}

void TklEntities::DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) {
  // A rejected group hides its whole subtree, even children the filter would accept;
  // CollectFiltered would still ask them.
  if (filter && !filter->Accepts(this)) return;
  // A child that changes the group while drawing ends the pass.
  const int count = children_->Count();
  for (int i = 0; i < count; ++i) {
    if (stream.HasDrawState(0) || children_->Count() != count) return;
    TklEntity* child = OwnItem(i);
    if (!child) continue;
    stream.DrawEntityFiltered(child, filter,
                              [child](TklCADStream& s, TklObjectFilter* f) { child->DrawFiltered(s, f); });
  }
}

bool TklEntities::Verify() {
  for (int i = 0; i < Count(); ++i) {
    if (TklEntity* child = Items(i)) child->Verify();
  }
  return true;
}

void TklEntities::Dump(TklStream& stream) {
  TklEntity::Dump(stream);
  for (int i = 0; i < Count(); ++i) {
    TklEntity* child = Items(i);
    if (!child) continue;
    stream.Indent();
    child->Dump(stream);
    stream.Outdent();
  }
}

void TklEntities::FreeAll() {
  // Each child leaves this group before it is released, so the group is not
  // searched for it again; other groups holding it lose it when it goes.
  ChildrenChanged();
  // The count is read again each round, because destroying one child can take further entries out
  // of the list.
  while (children_->Count() > 0) {
    auto* child = static_cast<TklEntity*>(children_->ExtractAt(children_->Count() - 1));
    if (child) child->Release(this);
  }
  ChildrenChanged();
}

void TklEntities::AddAll(TklEntities& other) {
  for (int i = 0; i < other.Count(); ++i) Add(other.Items(i));
}

void TklEntities::Clear() {
  ChildrenChanged();
  children_->Clear();
  ChildrenChanged();
}

const std::vector<TklObject*>& TklEntities::ChildEntries() const { return children_->Items(); }

void TklEntities::SetWatchesChildren(bool value) { children_->SetWatchesItems(value); }

int TklEntities::Count() const { return children_->Count(); }

TklEntity* TklEntities::Last() const { return static_cast<TklEntity*>(children_->Last()); }

TklEntity* TklEntities::Items(int index) const { return OwnItem(index); }

// Goes through the virtual Count and Items, so a subclass that forwards them is searched as it
// presents itself. Null matches the first empty entry, if there is one.
int TklEntities::IndexOf(const TklEntity* entity) const {
  for (int i = 0; i < Count(); ++i) {
    if (Items(i) == entity) return i;
  }
  return -1;
}

// Changes of the children are announced before and after, so that nothing a
// pick saw while they ran is kept. A group no pick went through (a list of
// hits, a selection) need not announce anything.
void TklEntities::ChildrenChanged() {
  // The epoch is shared by all groups, so moving it also outdates what picks learnt elsewhere;
  // skipping needless bumps keeps that knowledge usable.
  if (pickExtents_.Epoch != 0) GeometryChanged();
}

int TklEntities::Add(TklEntity* entity) {
  ChildrenChanged();
  const int index = children_->Add(entity);
  ChildrenChanged();
  return index;
}

void TklEntities::CollectOfClasses(const TklClassList& classes, TklEntities& accepted, TklEntities* rejected) {
  TklClassesObjectFilter filter("", classes);
  CollectFiltered(&filter, accepted, rejected);
}

void TklEntities::AddCollection(const TklEntities& other) {
  ChildrenChanged();
  // Copies from collection to collection without the virtual Add and Items, and announces the
  // batch as one change where AddAll announces through Add for each child.
  for (TklObject* item : other.children_->Items()) children_->Add(item);
  ChildrenChanged();
}

TklEntity* TklEntities::FindOwnedAncestor(const TklEntity* entity) {
  // A local group whose destructor frees only its collection, so the entities on the path stay
  // alive.
  TklEntities path;
  if (!FindPath(entity, &path)) return nullptr;
  // The path starts at the entity and runs outward, so the first step with an owner is the nearest
  // one.
  for (int i = 0; i < path.Count(); ++i) {
    TklEntity* step = path.Items(i);
    if (step && step->Owner()) return step;
  }
  return nullptr;
}
