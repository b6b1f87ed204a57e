#pragma once
// Actions: the mouse behaviour of one CAD view while a command runs. An
// action turns mouse positions into a tracked 3D point (through its point
// modifiers), draws a rubber band in the XOR pen mode, calls the click and
// point methods that the view's owner installs, and fires the signals that
// commands listen to. Actions form trees: a set holds member actions, the
// whole tree shares one current point, kept in its root, and every action may
// carry the select options of the command that installed it.
//
// Non-visual: no Qt header may be reached from here.

#include "drawing/KelCanvasTypes.h"
#include "drawing/KelSelectEntityPacket.h"
#include "foundation/KelBoundOperation.h"
#include "foundation/KelCollection.h"
#include "foundation/KelObject.h"
#include "foundation/KelVector.h"

#include <cstdint>
#include <memory>

class TklAction;
class TklCADSelectOptions;
class TklDrawPacket;
class TklEntitySource;
class TklModify;
class TklObjectFilter;
class TklStream;
class TklView;

// (action, button, handled, current point, x, y): the button byte is the
// view's business and passes through unchanged.
using TklActionClickMethod =
    TklBoundOperation<void(TklAction* action, std::uint8_t button, bool& handled, const TqmPointRec& point, double x,
                           double y)>;
// (action, flag always 0, current point, x, y).
using TklActionPointMethod =
    TklBoundOperation<void(TklAction* action, std::uint8_t flag, const TqmPointRec& point, double x, double y)>;

class TklAction : public TklEventObject {
 public:
  // Enabled, hidden, not drawn, at the origin.
  TklAction();
  // Frees the modifier and the child.
  ~TklAction() override;

  virtual TklAction* GetRootAction();
  virtual TklAction* GetParentAction() const { return parent_; }
  virtual void SetParentAction(TklAction* parent);
  virtual bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
  virtual TklActionClickMethod GetClickMethod() const { return click_; }
  virtual void SetClickMethod(const TklActionClickMethod& method) { click_ = method; }
  virtual TklActionPointMethod GetPointMethod() const { return point_; }
  virtual void SetPointMethod(const TklActionPointMethod& method) { point_ = method; }
  virtual TklModify* GetModifier() const { return modifier_; }
  // The action owns the new modifier; the old one goes back to the caller.
  virtual std::unique_ptr<TklModify> SetModifier(std::unique_ptr<TklModify> modifier);
  virtual bool IsDrawn() const { return drawn_; }
  virtual void SetDrawn(bool drawn) { drawn_ = drawn; }
  // The root's flag.
  virtual bool IsHidden();
  virtual void SetHidden(bool hidden);
  // Enabled and the root not hidden.
  virtual bool CanDraw();
  virtual TklCADSelectOptions* GetChildAction() const { return child_; }
  // The action owns the new options and listens to their changes; the old
  // ones go back to the caller.
  virtual std::unique_ptr<TklCADSelectOptions> SetChildAction(std::unique_ptr<TklCADSelectOptions> options);
  // The select options in force under this action.
  virtual TklCADSelectOptions* ActiveChild() const { return child_; }
  // The origin; a two-point action answers its first point.
  virtual TqmPointRec GetAnchorPoint() const;
  // Hands the point to the whole tree through the root.
  virtual void BroadcastAnchorPoint(const TqmPointRec& point);
  virtual void HandleAnchorPoint(const TqmPointRec& point) { (void)point; }
  // The root's current point.
  virtual TqmPointRec GetCurrentPoint();
  // Stores the point in the root, erasing and redrawing the bands around the
  // change when they are on the screen.
  virtual void SetCurrentPoint(const TqmPointRec& point);
  // The current point in the view's device coordinates.
  virtual Tqm2DPointRec GetPixelPoint(TklView* view);
  // The modifiers constrain the device position, the view makes a model
  // point of it (the current point stays when it cannot) and the modifiers
  // constrain that.
  virtual void TrackPixel(TklView* view, const Tqm2DPointRec& pixel);
  // The rubber band; nothing here.
  virtual void Draw(TklDrawPacket* packet) { (void)packet; }
  // Draw with the view's pen mode switched for the call.
  virtual void DrawInPenMode(TklDrawPacket* packet, TklPenMode mode);
  // Itself when the test accepts it, else none (a set asks its members).
  virtual TklAction* FindByClassTest(bool (*isOfClass)(const TklAction*));
  template <class T>
  T* FindByClass() {
    return static_cast<T*>(FindByClassTest([](const TklAction* action) { return dynamic_cast<const T*>(action) != nullptr; }));
  }
  // After a full repaint, which removed every band.
  virtual void ResetDrawn() { drawn_ = false; }
  // XOR drawing: once, while it can draw and is not on the screen.
  virtual void DrawRubberBand(TklDrawPacket* packet);
  virtual void EraseRubberBand(TklDrawPacket* packet);
  virtual void HandleMouseMove(TklView* view, int x, int y);
  virtual void HandleMouseClick(TklView* view, std::uint8_t button, bool& handled, int x, int y);
  virtual void HandleMouseMoved(TklView* view);
  virtual void PointTracked(TklView* view, const Tqm2DPointRec& pixel, const TqmPointRec& point);
  virtual void Hide(TklDrawPacket* packet);
  virtual void Show(TklDrawPacket* packet);
  // The mouse left the view: hidden, and both methods cleared.
  virtual void Deactivate(TklDrawPacket* packet);
  virtual void Activate(TklDrawPacket* packet) { Show(packet); }
  // A point typed or snapped elsewhere: constrained without a view, made
  // current and signalled here, then passed to the parent, up to the root.
  virtual void AcceptPoint(const TqmPointRec& point, TklObject* source = nullptr);
  virtual void AcceptVector(const TqmVectorRec& vector, TklObject* source = nullptr);
  virtual void RequestErase();
  virtual void RequestDraw();
  virtual void AfterPointHovered() {}
  virtual void ModifyPixel(TklView* view, Tqm2DPointRec& pixel);
  // The view may be none.
  virtual void ModifyTrackedPoint(TklView* view, TqmPointRec& point);
  virtual void Click(TklView* view, std::uint8_t button, bool& handled, double x, double y);
  // Between erasing and redrawing when the current point changed.
  virtual void PointMoved() {}

  // Fired with the given list (the pick packet, or the source and the action).
  virtual void SignalEntityPicked(TklSIGArgs* args);
  virtual void SignalEntityPickedFirst(TklSIGArgs* args);
  virtual void SignalPointSelected(TklSIGArgs* args);
  virtual void SignalPointHovered(TklSIGArgs* args);
  virtual void SignalPointAccepted(TklSIGArgs* args);
  virtual void SignalVectorAccepted(TklSIGArgs* args);
  // Fired with the action.
  virtual void SignalMouseEntered(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalMouseLeft(TklSIGArgs* callerArgs = nullptr);
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override;
  virtual void SignalEraseRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDrawRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalChildChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void HandleChildChanged(TklEventObject* sender, TklSIGArgs* args);
  // "Actor: " and the class name; the modifier one level in.
  virtual void DumpAction(TklStream& stream);

  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void ForgetChild();
  TklActionClickMethod click_;
  TklActionPointMethod point_;
  TklAction* parent_ = nullptr;
  bool enabled_ = true;
  bool drawn_ = false;
  TqmPointRec current_ = TqmPointRec().Make(0, 0, 0);
  bool hidden_ = true;
  TklModify* modifier_ = nullptr;
  TklCADSelectOptions* child_ = nullptr;
};

// Owns its members; every tree-wide operation runs its own part first and
// then each member's, in member order.
class TklActionSet : public TklAction {
 public:
  TklActionSet();
  ~TklActionSet() override;

  virtual int Count() const { return members_->Count(); }
  // 0 .. Count() - 1.
  virtual TklAction* GetAction(int index) const { return members_->ItemAs<TklAction>(index); }
  // The set owns the member and becomes its parent.
  virtual void AddAction(TklAction* action);
  // Hands the member back to the caller, without a parent.
  virtual void RemoveAction(TklAction* action);
  virtual bool ContainsAction(const TklAction* action) const { return members_->Contains(action); }

  void ResetDrawn() override;
  TklAction* FindByClassTest(bool (*isOfClass)(const TklAction*)) override;
  void PointMoved() override;
  void DrawRubberBand(TklDrawPacket* packet) override;
  void EraseRubberBand(TklDrawPacket* packet) override;
  void HandleMouseClick(TklView* view, std::uint8_t button, bool& handled, int x, int y) override;
  void HandleMouseMoved(TklView* view) override;
  void ModifyPixel(TklView* view, Tqm2DPointRec& pixel) override;
  void ModifyTrackedPoint(TklView* view, TqmPointRec& point) override;
  void HandleAnchorPoint(const TqmPointRec& point) override;
  TklCADSelectOptions* ActiveChild() const override;
  void DumpAction(TklStream& stream) override;
  // After its own signal every member fires the same with the same packet.
  void SignalEntityPicked(TklSIGArgs* args) override;
  void SignalPointSelected(TklSIGArgs* args) override;
  void SignalPointHovered(TklSIGArgs* args) override;

 private:
  template <class FireSignal>
  void PassToMembers(TklSIGArgs* args, FireSignal fire);
  std::unique_ptr<TklCollection> members_;
};

// Disabled, and so drawing nothing, until an anchor point reaches it.
class Tkl2PointAction : public TklAction {
 public:
  TqmPointRec GetAnchorPoint() const override { return first_; }
  void HandleAnchorPoint(const TqmPointRec& point) override;
  bool IsEnabled() const override { return TklAction::IsEnabled() && firstSet_; }
  bool HasFirstPoint() const { return firstSet_; }

 private:
  TqmPointRec first_ = TqmPointRec().Make(0, 0, 0);
  bool firstSet_ = false;
};

// The pick an action makes: the hit is reported by the action's signals.
class TklSelectActionEntityPacket : public TklSelectEntityPacket {
 public:
  // The source may be none; it is not owned.
  explicit TklSelectActionEntityPacket(TklEntitySource* source = nullptr);
  ~TklSelectActionEntityPacket() override;

  // The ordinary set-up, then the action is recorded.
  virtual void PrepareForAction(TklAction* action, TklEntity* entity, const TqmPointRec& modelPoint,
                                const Tqm2DPointRec& devicePoint, std::uint8_t button, TklObjectFilter* filter,
                                TklView* view);
  TklAction* GetAction() const { return action_; }
  void SetAction(TklAction* action);
  TklEntitySource* Source() const { return source_; }
  // The entity of the source; none without one.
  virtual TklEntity* SourceEntities() const;
  // None without target or hit. With an action: its entity-picked signals,
  // first and ordinary; then, unless the pick is marked handled, the best
  // hit's hit signal with (hit, packet).
  TklEntity* Execute() override;
  virtual void FireSelect();
  virtual void FireHover();
  // The best hit without any signal.
  virtual TklEntity* PickOnly();
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklAction* action_ = nullptr;
  TklEntitySource* source_;
};

class TklMoveSelectActionEntityPacket : public TklSelectActionEntityPacket {
 public:
  using TklSelectActionEntityPacket::TklSelectActionEntityPacket;
};

class TklEntitySelectActionEntityPacket : public TklSelectActionEntityPacket {
 public:
  using TklSelectActionEntityPacket::TklSelectActionEntityPacket;
};

class TklPointSelectActionEntityPacket : public TklSelectActionEntityPacket {
 public:
  using TklSelectActionEntityPacket::TklSelectActionEntityPacket;
};
