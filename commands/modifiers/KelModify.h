#pragma once
// Point modifiers constrain the point an action tracks: first the device
// position of the mouse, then the model point the view made of it. A
// modifier list runs its enabled members in order, each seeing what the
// earlier ones made of the point. A disabled modifier is skipped.

#include "foundation/KelCollection.h"
#include "foundation/KelObject.h"
#include "foundation/KelVector.h"

#include <memory>

class TklModifiers;
class TklStream;
class TklView;

class TklModify : public TklEventObject {
 public:
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  TklModifiers* Owner() const { return owner_; }

  // Passes a change on to the owning list; nothing without one.
  virtual void PropagateChange();
  virtual void SetOwner(TklModifiers* owner) { owner_ = owner; }
  virtual void ModifyPixelPoint(TklView* view, Tqm2DPointRec& devicePoint);
  // The view may be nil.
  virtual void ModifyPoint(TklView* view, TqmPointRec& point);
  using TklEventObject::Dump;
  // The class name.
  virtual void Dump(TklStream& stream);

 private:
  bool enabled_ = true;
  TklModifiers* owner_ = nullptr;
};

// Owns its members and frees them with itself.
class TklModifiers : public TklModify {
 public:
  TklModifiers();
  ~TklModifiers() override;

  int Count() const { return members_->Count(); }
  // 0-based.
  TklModify* GetModifier(int index) const { return members_->ItemAs<TklModify>(index); }
  // Appends the modifier (the list owns it) and makes the list its owner.
  void AddModifier(std::unique_ptr<TklModify> modifier);

  void ModifyPixelPoint(TklView* view, Tqm2DPointRec& devicePoint) override;
  void ModifyPoint(TklView* view, TqmPointRec& point) override;
  // The class name, then each member's dump one level in.
  void Dump(TklStream& stream) override;

 private:
  std::unique_ptr<TklCollection> members_;
};
