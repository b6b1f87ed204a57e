#pragma once
// Actions that react to the pointer without a click: the highlight of the
// entity under the pointer, the transform that turns the face last
// highlighted into a placement, the grip highlight over the CAD system's grip
// sources, and the snap to the primitive under the pointer with its
// highlight. Each keeps one entity at a time and forgets it when it goes.

#include "commands/KelAction.h"
#include "commands/modifiers/KelModify.h"
#include "drawing/KelEntities.h"
#include "drawing/KelEntitySource.h"
#include "drawing/KelFacePosition.h"
#include "drawing/KelGripEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelTransform.h"

#include <functional>
#include <memory>

class TklCADSystem;
class TklCADSelectOptions;

class TklSelectEntityAction : public TklAction {
 public:
  // The action owns source and filter; the filter may be nil.
  TklSelectEntityAction(std::unique_ptr<TklEntitySource> source, bool firstSelectable,
                        std::unique_ptr<TklObjectFilter> filter);
  ~TklSelectEntityAction() override;

  TklEntitySource* Source() const { return source_.get(); }
  TklEntity* SourceEntity() const { return source_ ? source_->Entity() : nullptr; }
  TklEntity* Highlighted() const { return highlighted_; }
  void SetHighlighted(TklEntity* entity);
  // Erase, store, then SignalEntityPicked (action, entity).
  virtual void HighlightChanged(TklEntity* entity);
  void PointTracked(TklView* view, const Tqm2DPointRec& pixel, const TqmPointRec& point) override;
  void Draw(TklDrawPacket* packet) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  std::unique_ptr<TklEntitySource> source_;
  bool firstSelectable_;
  std::unique_ptr<TklObjectFilter> filter_;
  TklEntity* highlighted_ = nullptr;
  std::unique_ptr<TklSelectActionEntityPacket> packet_;
};

// The placement of the face last highlighted by a select action; the entity
// stays the target after the pointer leaves it, until SetEntity (nil).
class TklSelectEntityActionTransform : public TqtTransform {
 public:
  explicit TklSelectEntityActionTransform(TklSelectEntityAction* action) : action_(action) {}
  ~TklSelectEntityActionTransform() override;

  void GetMatrix(TqmMatrixRec& matrix) const override;
  TklEntity* GetEntity() const;
  void SetEntity(TklEntity* entity) const;
  const TklFacePositionOptions& GetFaceOptions() const { return external_ ? *external_ : own_; }
  void SetFaceOptions(const TklFacePositionOptions* options) { external_ = options; }
  bool IsFace() const;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklSelectEntityAction* action_;
  const TklFacePositionOptions* external_ = nullptr;
  mutable TklEntity* entity_ = nullptr;
  TklFacePositionOptions own_;
};

// The highlight over the grip sources; every change of the grip under the
// pointer, also to none, fires SignalGripChanged (action, grip).
class TklSelectGripAction : public TklSelectEntityAction {
 public:
  explicit TklSelectGripAction(std::unique_ptr<TklEntitySource> sources);
  void HighlightChanged(TklEntity* entity) override;
  virtual void SignalGripChanged(TklSIGArgs* callerArgs = nullptr);
};

class TklPrimitiveEntitySnapAction;

using TklSelectOptionsGetter = std::function<TklCADSelectOptions*()>;

// Snaps tracked points to the reference point of the primitive under the
// pointer among the candidates, filtered by the first option byte.
class TklPrimitiveEntitySnapModifier : public TklModify {
 public:
  TklPrimitiveEntitySnapModifier(TklPrimitiveEntitySnapAction* action, TklSelectOptionsGetter options,
                                 std::unique_ptr<TklEntitySource> candidates);
  ~TklPrimitiveEntitySnapModifier() override;

  TklEntity* GetCandidates() const { return candidates_ ? candidates_->Entity() : nullptr; }
  TklEntity* SnappedEntity() const { return snapped_; }
  void SetSnappedEntity(TklEntity* entity);
  TklCADSelectOptions* GetOptions() const { return options_ ? options_() : nullptr; }
  // Nil (every entity), one filter, or the list that wants all members.
  TklObjectFilter* BuildFilter();
  static bool IsPointCandidate(TklObject* object);
  static bool IsLineCandidate(TklObject* object);
  static bool IsFaceCandidate(TklObject* object);
  void ModifyPoint(TklView* view, TqmPointRec& point) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklSelectOptionsGetter options_;
  TklPrimitiveEntitySnapAction* action_;
  std::unique_ptr<TklEntitySource> candidates_;
  TklEntity* snapped_ = nullptr;
  TklFUNCObjectFilter point_;
  TklFUNCObjectFilter lines_;
  TklFUNCObjectFilter faces_;
  TklObjectFilters primitives_;
  std::unique_ptr<TklSelectActionEntityPacket> packet_;
};

class TklPrimitiveEntitySnapAction : public TklAction {
 public:
  TklPrimitiveEntitySnapAction(std::unique_ptr<TklEntitySource> candidates, TklSelectOptionsGetter options);
  ~TklPrimitiveEntitySnapAction() override;

  TklPrimitiveEntitySnapModifier* SnapModifier() const { return modifier_; }
  TklEntity* SnapEntity() const { return snapEntity_; }
  void SetSnapEntity(TklEntity* entity);
  virtual void SnapEntityChanged(TklEntity* entity);
  TklCADSelectOptions* GetOptions() const { return options_ ? options_() : nullptr; }
  // What the highlight shows now (not owned).
  TklEntities* HighlightGroup() const { return group_.get(); }
  TklNodeGripEntity* HighlightNode() const { return node_.get(); }
  TklLineEntity* HighlightLine() const { return line_.get(); }
  void PointTracked(TklView* view, const Tqm2DPointRec& pixel, const TqmPointRec& point) override;
  void Draw(TklDrawPacket* packet) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklPrimitiveEntitySnapModifier* modifier_;
  TklSelectOptionsGetter options_;
  TklEntity* snapEntity_ = nullptr;
  TklOwnedEntity<TklNodeGripEntity> node_;
  TklOwnedEntity<TklLineEntity> line_;
  TklOwnedEntity<TklEntities> group_;
};
