#pragma once
// A wrapper entity stands in for one entity held by an entity source: its
// own source, or an external source it only observes. Unless the wrapper is
// a reference, it owns the entity of its own source and frees it once.

#include "drawing/KelEntities.h"

class TklContainedEntitySource;
class TklDrawColorPacket;
class TklDrawPacket;
class TklEntitySource;

class TklWrapperEntity : public TklEntities {
 public:
  TklWrapperEntity();
  // The own source holds the entity; a reference wrapper never frees it.
  TklWrapperEntity(TklEntity* entity, bool isReference);
  static TklOwnedEntity<TklWrapperEntity> CreateFor(TklEntity* entity, bool isReference);
  static TklOwnedEntity<TklWrapperEntity> CreateOnSource(TklEntitySource* source, bool isReference);
  ~TklWrapperEntity() override;
  ARCLUME_ENTITY_CLASS(TklWrapperEntity)

  TklEventObject* Owner() const override;
  void SetOwner(TklEventObject* owner) override;
  bool IsSelectable() const override;
  void SetSelectable(bool selectable) override;
  bool HasReferencePoint() const override;
  TqmPointRec GetReferencePoint() const override;
  bool HasFrame() const override;
  TqmLineRec GetFrame() const override;
  bool IsFaceEntity() const override;
  TklEntity* AsFaceEntity() override;
  int EntityCount() const override;
  int CountOfClasses(const TklClassList& classes) const override;
  void Draw(TklCADStream& stream) override;
  void DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) override;
  bool CollectFiltered(TklObjectFilter* filter, TklEntities& accepted, TklEntities* rejected) override;
  bool Contains(const TklEntity* entity) const override;
  void RemoveEntity(TklEntity* entity) override;
  TklEntity* HitTest(TklView* view, std::uint8_t selectFlag, const Tqm2DPointRec& devicePoint,
                     const TqmPointRec& pickPoint, TklObjectFilter* filter) override;
  void SignalHit(TklSIGArgs* args) override;
  TklEntity* FindByOwner(const TklEventObject* owner) override;
  bool IsGroup() const override;
  TklEntities* AsGroup() override;
  void AddGrips(TklEntities& group) override;
  bool FindPath(const TklEntity* entity, TklEntities* path) override;
  // Takes over the other's external source; the wrapped entity is copied
  // when the other owns it and shared when the other only refers to it, so
  // every wrapped entity has one owner.
  void Assign(const TklEntity& source) override;
  void FreeEntity() override;
  void FreeAll() override;
  void Dump(TklStream& stream) override;

  void AddAll(TklEntities& other) override;
  void Clear() override;
  int Count() const override;
  TklEntity* Items(int index) const override;
  int Add(TklEntity* entity) override;

  virtual bool IsReference() const { return isReference_; }
  // The external source when set, else the own source.
  virtual TklEntitySource* Source() const;
  // Observed, never owned.
  virtual void SetExternalSource(TklEntitySource* source);
  virtual TklEntity* WrappedEntity() const;
  // Into the own source.
  virtual void SetWrappedEntity(TklEntity* entity);
  virtual TklEntities* WrappedGroup() const;

  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklEntities* WrappedAsGroup() const;

  bool isReference_ = false;
  TklEntitySource* externalSource_ = nullptr;
  TklContainedEntitySource* ownSource_;
};

// Draws the wrapped entity with its own colour packet when the stream paints
// through a draw packet.
class TklColorPacketWrapperEntity : public TklWrapperEntity {
 public:
  TklColorPacketWrapperEntity() = default;
  TklColorPacketWrapperEntity(TklEntity* entity, bool isReference, TklDrawColorPacket* packet)
      : TklWrapperEntity(entity, isReference), colorPacket_(packet) {}
  ARCLUME_ENTITY_CLASS(TklColorPacketWrapperEntity)

  void Assign(const TklEntity& source) override;
  void Draw(TklCADStream& stream) override;
  void DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) override;

  virtual TklDrawColorPacket* ColorPacket() const { return colorPacket_; }
  virtual void SetColorPacket(TklDrawColorPacket* packet) { colorPacket_ = packet; }
  // The draw packet of the stream's innermost stream, when it paints through one.
  virtual TklDrawPacket* CurrentDrawPacket(TklCADStream& stream) const;

 private:
  template <class DrawCall>
  void DrawWithPacket(TklCADStream& stream, DrawCall&& draw);

  TklDrawColorPacket* colorPacket_ = nullptr;
};
