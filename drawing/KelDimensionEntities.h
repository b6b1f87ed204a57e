#pragma once
// A named group of dimensions. It acts as the group of its members for
// drawing, searching and freeing, and shows in the dimension editor as a
// property group holding its members' properties.

#include "drawing/KelDimensionEntity.h"

class TklProperties;

class TklDimensionEntities : public TklDimensionEntity {
 public:
  TklDimensionEntities();
  explicit TklDimensionEntities(std::string name);
  // Frees the members group itself; FreeEntity frees the members too.
  ~TklDimensionEntities() override;
  ARCLUME_ENTITY_CLASS(TklDimensionEntities)

  virtual TklEntities* Members() const { return members_.get(); }
  // The group takes the new members group over and frees the old one with
  // its members.
  virtual void SetMembers(TklEntities* group);
  virtual void Add(TklEntity* entity);
  virtual void AddAll(TklEntities& group);
  virtual void Clear();
  virtual int Count() const;
  virtual TklEntity* Items(int index) const;
  // Adds the property of every dimension below the group, in order, to the
  // property group; plain groups are searched, dimension groups give a
  // nested property group.
  static void AddMemberProperties(TklEntities& group, TklProperties& properties);

  // A property group named like this group, holding the members' properties.
  TklProperty* CreateProperty() override;

  bool IsGroup() const override { return true; }
  TklEntities* AsGroup() override { return members_.get(); }
  void Draw(TklCADStream& stream) override;
  void DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) override;
  void RemoveEntity(TklEntity* entity) override;
  bool Contains(const TklEntity* entity) const override;
  TklEntity* FindByOwner(const TklEventObject* owner) override;
  int EntityCount() const override;
  int CountOfClasses(const TklClassList& classes) const override;
  // The group itself is tested; when it is not accepted, its members are
  // collected as well. The result is the group's own.
  bool CollectFiltered(TklObjectFilter* filter, TklEntities& accepted, TklEntities* rejected) override;
  bool CollectsOnlyItself() const override { return false; }
  void FreeEntity() override;
  // The name and a clone of the source's members.
  void Assign(const TklEntity& source) override;
  void Dump(TklStream& stream) override;

 private:
  TklOwnedEntity<TklEntities> members_;
};
