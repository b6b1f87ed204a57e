#pragma once
// The entity group, the node of the display list. Its children collection
// follows its items, so an entity destroyed anywhere leaves every group that
// holds it. A new group is not selectable.

#include "drawing/KelEntity.h"
#include "drawing/KelExtentsBox.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

// What the last pick learnt about a group, so that later picks can pass over
// it whole: the box of every segment drawn below it and where the pen ends.
// Only a plain group (of class TklEntities, holding plain groups and plain
// line entities) can be passed over; the knowledge holds while the geometry
// epoch it was taken in lasts.
struct TklPickExtents {
  std::uint64_t Epoch = 0;  // 0: never taken
  bool Plain = false;
  TqmExtentsBoxRec Box;
  bool PenMoved = false;
  TqmPointRec PenEnd;
};

class TklEntities : public TklEntity {
 public:
  TklEntities();
  // Children of the given item class.
  explicit TklEntities(const std::type_info& itemClass);
  // Frees the children collection only; FreeEntity frees the children.
  ~TklEntities() override;
  ARCLUME_ENTITY_CLASS(TklEntities)

  static TklOwnedEntity<TklEntities> Create();
  static TklOwnedEntity<TklEntities> CreateOfClass(const std::type_info& itemClass);
  // A group holding the one entity.
  static TklOwnedEntity<TklEntities> CreateWith(TklEntity* entity);

  // Stops before a child once the stream's draw-state bit 0 is set.
  void Draw(TklCADStream& stream) override;
  // Clones every child of the source group.
  void Assign(const TklEntity& source) override;
  void FreeEntity() override;
  int EntityCount() const override;
  int CountOfClasses(const TklClassList& classes) const override;
  // An accepted group is collected whole; otherwise its children are asked.
  bool CollectFiltered(TklObjectFilter* filter, TklEntities& accepted, TklEntities* rejected) override;
  bool CollectsOnlyItself() const override { return false; }
  bool Contains(const TklEntity* entity) const override;
  // The entity leaves this group and every group below (it is not freed).
  void RemoveEntity(TklEntity* entity) override;
  TklEntity* FindByOwner(const TklEventObject* owner) override;
  void CollectByOwners(const TklCollection& owners, TklEntities* result) override;
  bool IsGroup() const override { return true; }
  TklEntities* AsGroup() override { return this; }
  void AddGrips(TklEntities& group) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;
  bool FindPath(const TklEntity* entity, TklEntities* path) override;
  void DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) override;
  bool Verify() override;
  void Dump(TklStream& stream) override;

  virtual bool ExtentsValid() const { return extents_.Valid; }
  // Frees every child, last first.
  virtual void FreeAll();
  // Appends the other group's children (shared, not copied).
  virtual void AddAll(TklEntities& other);
  // Removes every child without freeing it.
  virtual void Clear();
  virtual int Count() const;
  bool IsEmpty() const { return Count() == 0; }
  // The group must not be empty (EklListIndexError).
  TklEntity* First() const { return Items(0); }
  // Nil when empty.
  TklEntity* Last() const;
  // 0-based; EklListIndexError outside the children.
  virtual TklEntity* Items(int index) const;
  // -1 when not a direct child.
  int IndexOf(const TklEntity* entity) const;
  bool Includes(const TklEntity* entity) const { return IndexOf(entity) >= 0; }
  // Appends; returns the index.
  virtual int Add(TklEntity* entity);
  void CollectOfClasses(const TklClassList& classes, TklEntities& accepted, TklEntities* rejected);
  // Appends the other group's children directly to this group's collection.
  void AddCollection(const TklEntities& other);
  // The entity, or the nearest group enclosing it, that has an owner; nil
  // when the entity is not below this group or nothing on its path has one.
  TklEntity* FindOwnedAncestor(const TklEntity* entity);
  void ResetExtents() { extents_.ClearExtentsBox(); }
  // The drawn device extents, filled by the stream that paints owned groups.
  TqmExtentsBoxRec& Extents() { return extents_; }
  // Kept by the pick stream.
  TklPickExtents& PickExtents() { return pickExtents_; }
  // The children as stored, empty entries included, for loops that must not
  // pay a call per child.
  const std::vector<TklObject*>& ChildEntries() const;
  // The children's collection, for a walk that asks for it to be read ahead.
  const TklCollection* ChildCollection() const { return children_.get(); }
  // A group of the moment may leave its children unwatched: it must then be
  // emptied before any of them goes.
  void SetWatchesChildren(bool value);

 protected:
  // The group's own collection, whatever a subclass forwards to.
  TklCollection& Children() const { return *children_; }
  TklEntity* OwnItem(int index) const;

 private:
  void ChildrenChanged();

  std::unique_ptr<TklCollection> children_;
  TqmExtentsBoxRec extents_;
  TklPickExtents pickExtents_;
};
