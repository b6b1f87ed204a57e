#pragma once
// Entities: drawable objects of the display list that redraw themselves into
// any geometry sink, can be picked, transformed and gathered, hand out
// editing grips and remember the model object that produced them.
//
// Ownership: a group owns its children in the sense that FreeEntity on it
// frees them first; destroying a group by other means leaves its children
// alive. A child may sit in several groups; exactly one of them frees it and
// the others lose it when it is destroyed. TklOwnedEntity holds an entity the
// way an owning group does (freed through FreeEntity).

#include "drawing/KelClassRef.h"
#include "foundation/KelAddressMap.h"
#include "foundation/KelAttribute.h"
#include "foundation/KelException.h"
#include "foundation/KelLine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TklCADStream;
class TklCollection;
class TklEntities;
class TklEntity;
class TklModify;
class TklObjectFilter;
class TklStream;
class TklView;

class TklCADEntity : public TklAttributeObject {
 public:
  virtual void Draw(TklCADStream& stream) = 0;
  // Frees the entity and whatever it owns; a group frees its children too.
  virtual void FreeEntity() { DeferredFree(); }
};

struct TklEntityFree {
  void operator()(TklEntity* entity) const;
};
template <class T = TklEntity>
using TklOwnedEntity = std::unique_ptr<T, TklEntityFree>;

// A point modifier handed to its caller. Modifiers belong to the command
// layer above this one, so the deleter comes with the modifier.
using TklModifierPtr = std::unique_ptr<TklModify, void (*)(TklModify*)>;

// Makes the line modifier of a line entity; registered by the command layer
// at start-up, since point modifiers belong to it.
using TklLineModifierMaker = TklModifierPtr (*)(const TqmPointRec& start, const TqmPointRec& end, bool clampStart,
                                                bool clampEnd);

// A producer draws into the stream it is called back with.
using TklEntityProducer = std::function<void(TklCADStream& stream)>;

class TklEntity : public TklCADEntity {
 public:
  // Bit 0 of the flag word: the entity is picked as a whole.
  static constexpr std::uint32_t SelectableFlag = 1u;

  TklEntity() = default;
  // An entity going changes what the groups holding it draw.
  ~TklEntity() override;

  void Draw(TklCADStream& stream) override;
  virtual TklEventObject* Owner() const { return owner_; }
  virtual void SetOwner(TklEventObject* owner) { owner_ = owner; }
  virtual bool IsSelectable() const { return flags_ & SelectableFlag; }
  virtual void SetSelectable(bool selectable);
  std::uint32_t Flags() const { return flags_; }
  virtual bool HasReferencePoint() const { return false; }
  virtual TqmPointRec GetReferencePoint() const;
  virtual bool HasFrame() const { return false; }
  virtual TqmLineRec GetFrame() const;
  virtual bool IsFaceEntity() const { return false; }
  virtual TklEntity* AsFaceEntity() { return nullptr; }

  // The virtual constructor: a new, default instance of the entity's class.
  virtual TklEntity* NewInstance() const { return new TklEntity; }
  TklClassRef EntityClass() const;
  // A new instance with this entity's content (Assign).
  TklOwnedEntity<> Clone() const;
  // Copies owner and flag word; a subclass then copies its own geometry
  // after checking the source's class (EklInvalidTypeError, nothing copied).
  virtual void Assign(const TklEntity& source);

  // Frees the entity (deferred while it fires); groups free their children first.
  void FreeEntity() override;
  // Called by a group that lets the entity go.
  virtual void Release(TklEntities* group);

  virtual int EntityCount() const { return 1; }
  // 1 when the entity is an instance of any of the classes.
  virtual int CountOfClasses(const TklClassList& classes) const;
  // Puts the entity into the accepted or the rejected group; true when accepted.
  virtual bool CollectFiltered(TklObjectFilter* filter, TklEntities& accepted, TklEntities* rejected);
  // Whether CollectFiltered collects at most the entity itself, as here; a
  // class that overrides it to collect others answers false, for all its
  // instances alike, so a walk over many entities may ask the filter alone.
  virtual bool CollectsOnlyItself() const { return true; }
  // Adds what CollectFiltered accepts below this entity, in the same order,
  // each entity once (also when the list held it already), in time linear
  // in the tree: plain groups are walked here and a hash set stands in for
  // searching the growing list. An entity met twice is kept once even when
  // an accepted group holds it as well.
  void CollectFilteredOnce(TklObjectFilter* filter, TklEntities& accepted);
  // The same entities appended to a plain array, each once, the set holding
  // those already there: for a caller that gathers from several trees
  // before it fills a list.
  void CollectFilteredOnce(TklObjectFilter* filter, std::vector<TklEntity*>& accepted, TklAddressMap<bool>& seen);
  virtual bool Contains(const TklEntity* entity) const { return entity == this; }
  virtual void RemoveEntity(TklEntity* entity);
  // Picks within the selection tolerance below this entity; the hit entity
  // fires its hit signal with (this entity, the packet). Nil for a miss.
  virtual TklEntity* HitTest(TklView* view, std::uint8_t selectFlag, const Tqm2DPointRec& devicePoint,
                             const TqmPointRec& pickPoint, TklObjectFilter* filter);
  virtual TklEntity* FindByOwner(const TklEventObject* owner);
  virtual void CollectByOwners(const TklCollection& owners, TklEntities* result);
  virtual bool IsGroup() const { return false; }
  virtual TklEntities* AsGroup() { return nullptr; }
  // A point modifier that snaps input to the entity; nil in the base.
  virtual TklModifierPtr CreateModifier() const;
  virtual void AddGrips(TklEntities& group);
  virtual void Transform(const TqmMatrixRec& matrix);
  virtual void Scale(const TqmPointRec& centre, double factor);
  // Appends the path from the entity outward (this entity last) to the path
  // group when given; true when the entity is this one or lies below it.
  virtual bool FindPath(const TklEntity* entity, TklEntities* path);
  // The hit signal: fired by a pick with the arguments given (the firing owns them).
  virtual void SignalHit(TklSIGArgs* args);
  virtual void DrawFiltered(TklCADStream& stream, TklObjectFilter* filter);
  virtual bool Verify() { return true; }
  using TklAttributeObject::Dump;
  // The class name as one line.
  virtual void Dump(TklStream& stream);

  // The maker of line modifiers; none until the command layer starts.
  static void SetLineModifierMaker(TklLineModifierMaker maker);
  static TklLineModifierMaker LineModifierMaker();

  // A display list recorded from the producer's drawing.
  static TklOwnedEntity<TklEntities> RecordEntities(const TklEntityProducer& producer);

  // The owner is going: forget it.
  void ObjectDestroyed(TklEventObject* object) override;

  // Counts the changes of what plain groups and lines draw (see
  // TklPickExtents): a line moved, a child added to or taken from a group,
  // an entity destroyed. Starts at 1.
  static std::uint64_t GeometryEpoch();

 protected:
  // A class whose drawing picks rely on (TklLineEntity, TklEntities) calls
  // this whenever what it draws changes.
  static void GeometryChanged();

  // The source's geometry as the subclass's class, or EklInvalidTypeError.
  template <class T>
  static const T& SourceAs(const TklEntity& source);

 private:
  TklEventObject* owner_ = nullptr;
  std::uint32_t flags_ = SelectableFlag;
};

// The one line that a leaf entity class adds for its virtual constructor.
#define ARCLUME_ENTITY_CLASS(Class) \
  TklEntity* NewInstance() const override { return new Class; }

template <class T>
const T& TklEntity::SourceAs(const TklEntity& source) {
  const T* typed = dynamic_cast<const T*>(&source);
  if (!typed) throw EklInvalidTypeError(source.ClassName());
  return *typed;
}
