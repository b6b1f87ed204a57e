#pragma once
// Entity sources hand an entity or a group to a consumer (the CAD view, the
// dimension grips) without handing over ownership.

#include "foundation/KelObject.h"

#include <functional>
#include <memory>

class TklCollection;
class TklEntities;
class TklEntity;

class TklEntitySource : public TklEventObject {
 public:
  // The group supplied.
  virtual TklEntities* Entities() = 0;
  // The entity supplied; the group in the base.
  virtual TklEntity* Entity();
  virtual int DefaultQuery() { return 0; }
};

// Holds one entity it does not own, and drops it when it is destroyed.
class TklContainedEntitySource : public TklEntitySource {
 public:
  explicit TklContainedEntitySource(TklEntity* entity = nullptr);
  ~TklContainedEntitySource() override;

  TklEntities* Entities() override { return HeldGroup(); }
  TklEntity* Entity() override { return entity_; }
  virtual void SetEntity(TklEntity* entity);
  TklEntity* HeldEntity() const { return entity_; }
  // The held entity when it is a group, else nil.
  TklEntities* HeldGroup() const;

  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklEntity* entity_ = nullptr;
};

// Asks a callback each time.
class TklFUNCEntitySource : public TklEntitySource {
 public:
  using GroupCallback = std::function<TklEntities*()>;
  using EntityCallback = std::function<TklEntity*()>;

  explicit TklFUNCEntitySource(GroupCallback groupCallback) : group_(std::move(groupCallback)) {}
  static std::unique_ptr<TklFUNCEntitySource> CreateForEntity(EntityCallback entityCallback);

  TklEntities* Entities() override;
  TklEntity* Entity() override;

 private:
  TklFUNCEntitySource() = default;

  GroupCallback group_;
  EntityCallback entity_;
};

// Merges the entities of several sources into one result group (owned; the
// entities in it are not).
class TklEntitySources : public TklEntitySource {
 public:
  TklEntitySources(bool reverseOrder, bool keepSources);
  // Frees the sources unless they are kept.
  ~TklEntitySources() override;

  TklEntities* Entities() override;
  TklEntities* ForwardGroup();
  TklEntities* BackwardGroup();
  // The list owns the source unless it keeps its sources.
  void AddSource(TklEntitySource* source);
  void RemoveSource(TklEntitySource* source);
  int SourceCount() const;
  TklEntitySource* Sources(int index) const;
  bool HasSource(const TklEntitySource* source) const;

 private:
  bool keepSources_;
  bool reverseOrder_;
  std::unique_ptr<TklCollection> sources_;
  TklEntities* result_;
};
