/*
 * Turns mouse positions, clicks and typed points into one tracked 3D point per tree of actions,
 * and reports them through bound methods and signals. A mouse move goes through the pixel
 * modifiers, the view's conversion to model space and the point modifiers, and ends in the root,
 * which holds the current point and the hidden flag for the whole tree. The root asks for the
 * rubber bands to be erased before the point changes and drawn again after it. Bands are drawn in
 * XOR mode, so erasing is the same drawing repeated. Pick packets find an entity and announce it
 * through the signals of their action.
 */
#include "commands/KelAction.h"

#include "commands/modifiers/KelModify.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelEntity.h"
#include "drawing/KelEntitySource.h"
#include "drawing/KelView.h"
#include "foundation/KelStream.h"

#include <utility>

namespace {

// Puts the view's pen mode back however the drawing ends.
class ActionPenModeScope {
 public:
  // A null view is allowed and makes the whole scope do nothing, which is how drawing without a
  // packet gets through.
  ActionPenModeScope(TklView* view, TklPenMode mode) : view_(view) {
    if (view_) {
      old_ = view_->PenMode();
      view_->SetPenMode(mode);
    }
  }
  ~ActionPenModeScope() {
    if (view_) view_->SetPenMode(old_);
  }
  // A copy would set the old pen mode a second time, possibly in the middle of another drawing.
  ActionPenModeScope(const ActionPenModeScope&) = delete;
  ActionPenModeScope& operator=(const ActionPenModeScope&) = delete;

 private:
  TklView* view_;
  TklPenMode old_ = TklPenMode::Copy;
};

// Connecting and disconnecting must build the same key from the same child, or the handler would
// stay connected.
TklSignalKey ChildChangedKey(TklCADSelectOptions* child) {
  return TklSignalKey(child, TKL_OPERATION(TklEventObject, SignalChanged));
}

}  // namespace

// --- TklAction

TklAction::TklAction() = default;

// The observer is removed before each delete, so that the dying modifier or child does not call
// back into this half-destroyed action. The child's pointer is copied first because ForgetChild
// sets child_ to null.
TklAction::~TklAction() {
  SetParentAction(nullptr);
  if (TklModify* modifier = std::exchange(modifier_, nullptr)) {
    modifier->RemoveDestroyObserver(this);
    delete modifier;
  }
  if (TklCADSelectOptions* child = child_) {
    ForgetChild();
    delete child;
  }
}

TklAction* TklAction::GetRootAction() {
  TklAction* action = this;
  while (action->parent_) action = action->parent_;
  return action;
}

// Changes only the link upwards: the member list of a set is not touched, so sets call this from
// AddAction and RemoveAction. Observing the parent lets ObjectDestroyed clear the pointer if the
// parent goes first.
void TklAction::SetParentAction(TklAction* parent) {
  if (parent_) parent_->RemoveDestroyObserver(this);
  parent_ = parent;
  if (parent_) parent_->AddDestroyObserver(this);
}

std::unique_ptr<TklModify> TklAction::SetModifier(std::unique_ptr<TklModify> modifier) {
  std::unique_ptr<TklModify> old(modifier_);
  if (old) old->RemoveDestroyObserver(this);
  modifier_ = modifier.release();
  if (modifier_) modifier_->AddDestroyObserver(this);
  return old;
}

// One flag serves the whole tree, so hiding a member hides its siblings too. The flag in a member
// counts only once it has no parent and is its own root.
bool TklAction::IsHidden() { return GetRootAction()->hidden_; }

void TklAction::SetHidden(bool hidden) { GetRootAction()->hidden_ = hidden; }

bool TklAction::CanDraw() { return IsEnabled() && !IsHidden(); }

// child_ is cleared last, since both the observer and the signal key are reached through it.
// Nothing is deleted here; the caller must already hold the pointer.
void TklAction::ForgetChild() {
  if (!child_) return;
  child_->RemoveDestroyObserver(this);
  child_->DisconnectHandler(this, ChildChangedKey(child_), TklHandler(this, TKL_OPERATION(TklAction, HandleChildChanged)));
  child_ = nullptr;
}

// The old options are taken into the returned pointer before ForgetChild drops them, otherwise
// they would leak. Swapping the options does not itself fire SignalChildChanged.
std::unique_ptr<TklCADSelectOptions> TklAction::SetChildAction(std::unique_ptr<TklCADSelectOptions> options) {
  std::unique_ptr<TklCADSelectOptions> old(child_);
  ForgetChild();
  child_ = options.release();
  if (child_) {
    child_->AddDestroyObserver(this);
    child_->ConnectHandler(this, ChildChangedKey(child_), TklHandler(this, TKL_OPERATION(TklAction, HandleChildChanged)));
  }
  return old;
}

// Only the pointers are dropped, because the object is already on its way out. A modifier or child
// destroyed elsewhere is therefore not deleted again by the destructor.
void TklAction::ObjectDestroyed(TklEventObject* object) {
  if (object == parent_) parent_ = nullptr;
  if (object == modifier_) modifier_ = nullptr;
  if (object == child_) child_ = nullptr;
  TklEventObject::ObjectDestroyed(object);
}

TqmPointRec TklAction::GetAnchorPoint() const { return TqmPointRec().Make(0, 0, 0); }

void TklAction::BroadcastAnchorPoint(const TqmPointRec& point) { GetRootAction()->HandleAnchorPoint(point); }

TqmPointRec TklAction::GetCurrentPoint() { return GetRootAction()->current_; }

// The erase has to come while the old point is still current, as an XOR band vanishes only when
// drawn again in the same place. The drawn state is read beforehand because erasing clears it, and
// the redraw would then be skipped. PointMoved runs in between, with the new point and no band on
// the screen.
void TklAction::SetCurrentPoint(const TqmPointRec& point) {
  TklAction* root = GetRootAction();
  const bool drawn = root->IsDrawn();
  if (drawn) root->RequestErase();
  root->current_ = point;
  root->PointMoved();
  if (drawn) root->RequestDraw();
}

Tqm2DPointRec TklAction::GetPixelPoint(TklView* view) {
  Tqm2DPointRec pixel;
  if (view) view->ProjectPointTo(GetCurrentPoint(), pixel);
  return pixel;
}

// The conversion works on a copy, so a failed one cannot leave a half-written point behind. In
// that case, or without a view, the current point still passes through the point modifiers and is
// stored again.
void TklAction::TrackPixel(TklView* view, const Tqm2DPointRec& pixel) {
  Tqm2DPointRec device = pixel;
  ModifyPixel(view, device);
  TqmPointRec point = GetCurrentPoint();
  if (view) {
    TqmPointRec converted = point;
    if (view->DeviceToModel(converted, device.X, device.Y)) point = converted;
  }
  ModifyTrackedPoint(view, point);
  SetCurrentPoint(point);
}

void TklAction::DrawInPenMode(TklDrawPacket* packet, TklPenMode mode) {
  ActionPenModeScope scope(packet ? packet->View() : nullptr, mode);
  Draw(packet);
}

TklAction* TklAction::FindByClassTest(bool (*isOfClass)(const TklAction*)) { return isOfClass(this) ? this : nullptr; }

// The root is tested for the hidden flag and its own enabling, this action for its own enabling.
// The drawn_ test matters because a second XOR drawing would wipe the band out.
void TklAction::DrawRubberBand(TklDrawPacket* packet) {
  if (!GetRootAction()->CanDraw() || !CanDraw() || drawn_) return;
  DrawInPenMode(packet, TklPenMode::Xor);
  drawn_ = true;
}

// Tests only drawn_, so a band drawn before the action was disabled can still be removed.
void TklAction::EraseRubberBand(TklDrawPacket* packet) {
  if (!drawn_) return;
  DrawInPenMode(packet, TklPenMode::Xor);
  drawn_ = false;
}

void TklAction::HandleMouseMove(TklView* view, int x, int y) {
  TrackPixel(view, Tqm2DPointRec{static_cast<double>(x), static_cast<double>(y)});
}

// Does not convert x and y: the click method gets them as they are, next to the current point left
// by the last tracking or accepted point.
void TklAction::HandleMouseClick(TklView* view, std::uint8_t button, bool& handled, int x, int y) {
  Click(view, button, handled, x, y);
}

void TklAction::HandleMouseMoved(TklView* view) {
  const Tqm2DPointRec pixel = GetPixelPoint(view);
  const TqmPointRec point = GetCurrentPoint();
  if (point_) point_(this, 0, point, pixel.X, pixel.Y);
  PointTracked(view, pixel, point);
}

void TklAction::PointTracked(TklView*, const Tqm2DPointRec&, const TqmPointRec&) {}

// The band must go before the flag is set, because a set refuses to erase once the tree is hidden.
void TklAction::Hide(TklDrawPacket* packet) {
  EraseRubberBand(packet);
  SetHidden(true);
}

void TklAction::Show(TklDrawPacket* packet) {
  if (!IsHidden()) return;
  DrawRubberBand(packet);
  SetHidden(false);
}

// Clears the methods of this action only; the members of a set keep theirs. Activate does not
// bring them back, so the owner has to install them again.
void TklAction::Deactivate(TklDrawPacket* packet) {
  Hide(packet);
  click_ = {};
  point_ = {};
}

// The parent receives the original point, not the constrained one, so each level applies its own
// modifiers afresh. Each level also stores its result in the root, so the root's own constraint is
// the one that remains.
void TklAction::AcceptPoint(const TqmPointRec& point, TklObject* source) {
  TqmPointRec constrained = point;
  ModifyTrackedPoint(nullptr, constrained);
  SetCurrentPoint(constrained);
  SignalPointAccepted(TklSIGArgs::TakeTwo(source, this));
  if (parent_) parent_->AcceptPoint(point, source);
}

// The vector travels as a point with the same components: without modifiers (3, 4, 0) makes (3, 4,
// 0) the current point. The parent again gets the original vector.
void TklAction::AcceptVector(const TqmVectorRec& vector, TklObject* source) {
  TqmPointRec constrained = TqmPointRec().Make(vector.X, vector.Y, vector.Z);
  ModifyTrackedPoint(nullptr, constrained);
  SetCurrentPoint(constrained);
  SignalVectorAccepted(TklSIGArgs::TakeTwo(source, this));
  if (parent_) parent_->AcceptVector(vector, source);
}

void TklAction::RequestErase() { GetRootAction()->SignalEraseRequested(); }

void TklAction::RequestDraw() { GetRootAction()->SignalDrawRequested(); }

void TklAction::ModifyPixel(TklView* view, Tqm2DPointRec& pixel) {
  if (modifier_ && modifier_->IsEnabled()) modifier_->ModifyPixelPoint(view, pixel);
}

void TklAction::ModifyTrackedPoint(TklView* view, TqmPointRec& point) {
  if (modifier_ && modifier_->IsEnabled()) modifier_->ModifyPoint(view, point);
}

void TklAction::Click(TklView*, std::uint8_t button, bool& handled, double x, double y) {
  if (click_) click_(this, button, handled, GetCurrentPoint(), x, y);
}

void TklAction::SignalEntityPicked(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklAction, SignalEntityPicked)));
}

void TklAction::SignalEntityPickedFirst(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklAction, SignalEntityPickedFirst)));
}

void TklAction::SignalPointSelected(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklAction, SignalPointSelected)));
}

// AfterPointHovered runs once the listeners have returned, so it sees whatever they changed.
void TklAction::SignalPointHovered(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklAction, SignalPointHovered)));
  AfterPointHovered();
}

void TklAction::SignalPointAccepted(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklAction, SignalPointAccepted)));
}

void TklAction::SignalVectorAccepted(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklAction, SignalVectorAccepted)));
}

void TklAction::SignalMouseEntered(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklAction, SignalMouseEntered)));
}

void TklAction::SignalMouseLeft(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklAction, SignalMouseLeft)));
}

void TklAction::SignalChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklAction, SignalChanged)));
}

void TklAction::SignalEraseRequested(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklAction, SignalEraseRequested)));
}

void TklAction::SignalDrawRequested(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklAction, SignalDrawRequested)));
}

void TklAction::SignalChildChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklAction, SignalChildChanged)));
}

// The mark is cleared before the signal goes on, so a change made by a listener is announced as
// well.
void TklAction::HandleChildChanged(TklEventObject*, TklSIGArgs*) {
  // The options announce each change once until the mark is cleared.
  if (child_) child_->ClearChanged();
  SignalChildChanged();
}

void TklAction::DumpAction(TklStream& stream) {
  stream.WriteLine("Actor: " + ClassName());
  if (modifier_) {
    stream.Indent();
    modifier_->Dump(stream);
    stream.Outdent();
  }
}

// --- TklActionSet

TklActionSet::TklActionSet() : members_(std::make_unique<TklCollection>(typeid(TklAction))) {}

// Members are detached before they are freed, so that none reaches back to this set from its own
// destructor.
TklActionSet::~TklActionSet() {
  for (int i = 0; i < Count(); ++i) GetAction(i)->SetParentAction(nullptr);
  members_->FreeItems();
}

// The action must not be null, nor still belong to another set: the other set would keep it in its
// list, and both would free it.
void TklActionSet::AddAction(TklAction* action) {
  members_->Add(action);
  action->SetParentAction(this);
}

// Without the test, an action belonging to another set would lose its parent there.
void TklActionSet::RemoveAction(TklAction* action) {
  if (!ContainsAction(action)) return;
  members_->Remove(action);
  action->SetParentAction(nullptr);
}

void TklActionSet::ResetDrawn() {
  for (int i = 0; i < Count(); ++i) GetAction(i)->ResetDrawn();
  TklAction::ResetDrawn();
}

// Searches depth first, the set before its members, and returns the first match in member order.
TklAction* TklActionSet::FindByClassTest(bool (*isOfClass)(const TklAction*)) {
  if (TklAction* found = TklAction::FindByClassTest(isOfClass)) return found;
  for (int i = 0; i < Count(); ++i) {
    if (TklAction* found = GetAction(i)->FindByClassTest(isOfClass)) return found;
  }
  return nullptr;
}

void TklActionSet::PointMoved() {
  TklAction::PointMoved();
  for (int i = 0; i < Count(); ++i) GetAction(i)->PointMoved();
}

// The set and its members each keep a drawn flag. A member that cannot draw yet, such as a
// two-point action without its anchor, is passed over while the set is still marked drawn; it
// joins at the next erase and redraw.
void TklActionSet::DrawRubberBand(TklDrawPacket* packet) {
  if (!GetRootAction()->CanDraw() || !CanDraw() || IsDrawn()) return;
  DrawInPenMode(packet, TklPenMode::Xor);
  for (int i = 0; i < Count(); ++i) GetAction(i)->DrawRubberBand(packet);
  SetDrawn(true);
}

void TklActionSet::EraseRubberBand(TklDrawPacket* packet) {
  if (!GetRootAction()->CanDraw() || !CanDraw() || !IsDrawn()) return;
  DrawInPenMode(packet, TklPenMode::Xor);
  for (int i = 0; i < Count(); ++i) GetAction(i)->EraseRubberBand(packet);
  SetDrawn(false);
}

// The handled flag is passed along but not tested, so every member gets the click even after an
// earlier one has set it.
void TklActionSet::HandleMouseClick(TklView* view, std::uint8_t button, bool& handled, int x, int y) {
  TklAction::HandleMouseClick(view, button, handled, x, y);
  for (int i = 0; i < Count(); ++i) GetAction(i)->HandleMouseClick(view, button, handled, x, y);
}

void TklActionSet::HandleMouseMoved(TklView* view) {
  TklAction::HandleMouseMoved(view);
  for (int i = 0; i < Count(); ++i) GetAction(i)->HandleMouseMoved(view);
}

void TklActionSet::ModifyPixel(TklView* view, Tqm2DPointRec& pixel) {
  TklAction::ModifyPixel(view, pixel);
  for (int i = 0; i < Count(); ++i) GetAction(i)->ModifyPixel(view, pixel);
}

// Modifiers work as a chain, each receiving the point the previous one left, so member order can
// change the result.
void TklActionSet::ModifyTrackedPoint(TklView* view, TqmPointRec& point) {
  TklAction::ModifyTrackedPoint(view, point);
  for (int i = 0; i < Count(); ++i) GetAction(i)->ModifyTrackedPoint(view, point);
}

void TklActionSet::HandleAnchorPoint(const TqmPointRec& point) {
  TklAction::HandleAnchorPoint(point);
  for (int i = 0; i < Count(); ++i) GetAction(i)->HandleAnchorPoint(point);
}

// Options of the set itself win over those of its members; among members the first that has some
// decides.
TklCADSelectOptions* TklActionSet::ActiveChild() const {
  if (TklCADSelectOptions* own = GetChildAction()) return own;
  for (int i = 0; i < Count(); ++i) {
    if (TklCADSelectOptions* child = GetAction(i)->ActiveChild()) return child;
  }
  return nullptr;
}

void TklActionSet::DumpAction(TklStream& stream) {
  TklAction::DumpAction(stream);
  stream.Indent();
  for (int i = 0; i < Count(); ++i) GetAction(i)->DumpAction(stream);
  stream.Outdent();
}

// Members receive only the first argument, each in a fresh list; with null or empty args they get
// a default value. The callback must make a qualified base call when it is handed this set, since
// a virtual call would come back here without end.
template <class FireSignal>
void TklActionSet::PassToMembers(TklSIGArgs* args, FireSignal fire) {
  // The list goes back to the pool when the firing returns: keep the packet.
  const TklArgValue packet = args && args->Count() > 0 ? args->Item(0) : TklArgValue();
  fire(static_cast<TklAction*>(this), args);
  for (int i = 0; i < Count(); ++i) fire(GetAction(i), TklSIGArgs::TakeOne(packet));
}

void TklActionSet::SignalEntityPicked(TklSIGArgs* args) {
  PassToMembers(args, [this](TklAction* action, TklSIGArgs* list) {
    if (action == this) {
      TklAction::SignalEntityPicked(list);
    } else {
      action->SignalEntityPicked(list);
    }
  });
}

void TklActionSet::SignalPointSelected(TklSIGArgs* args) {
  PassToMembers(args, [this](TklAction* action, TklSIGArgs* list) {
    if (action == this) {
      TklAction::SignalPointSelected(list);
    } else {
      action->SignalPointSelected(list);
    }
  });
}

void TklActionSet::SignalPointHovered(TklSIGArgs* args) {
  PassToMembers(args, [this](TklAction* action, TklSIGArgs* list) {
    if (action == this) {
      TklAction::SignalPointHovered(list);
    } else {
      action->SignalPointHovered(list);
    }
  });
}

// --- Tkl2PointAction

void Tkl2PointAction::HandleAnchorPoint(const TqmPointRec& point) {
  // A later anchor replaces the point. Nothing resets the flag, so the action stays ready from the
  // first anchor on.
  first_ = point;
  firstSet_ = true;
}

// --- TklSelectActionEntityPacket

TklSelectActionEntityPacket::TklSelectActionEntityPacket(TklEntitySource* source) : source_(source) {}

TklSelectActionEntityPacket::~TklSelectActionEntityPacket() { SetAction(nullptr); }

// Observes the action without owning it, so that action_ becomes null if the action is destroyed
// while the packet lives.
void TklSelectActionEntityPacket::SetAction(TklAction* action) {
  if (action_) action_->RemoveDestroyObserver(this);
  action_ = action;
  if (action_) action_->AddDestroyObserver(this);
}

void TklSelectActionEntityPacket::ObjectDestroyed(TklEventObject* object) {
  if (object == action_) action_ = nullptr;
  TklSelectEntityPacket::ObjectDestroyed(object);
}

void TklSelectActionEntityPacket::PrepareForAction(TklAction* action, TklEntity* entity,
                                                   const TqmPointRec& modelPoint, const Tqm2DPointRec& devicePoint,
                                                   std::uint8_t button, TklObjectFilter* filter, TklView* view) {
  Setup(entity, view, modelPoint, devicePoint, button, nullptr);
  SetFilter(filter);
  SetAction(action);
}

TklEntity* TklSelectActionEntityPacket::SourceEntities() const { return source_ ? source_->Entity() : nullptr; }

// action_ is tested again after the first signal, as a listener may have destroyed the action and
// ObjectDestroyed then cleared it. When the action is a set, its members hear the ordinary signal
// but not the first one. SecondFlag is read last, so a listener that sets it holds back the
// entity's own hit signal.
TklEntity* TklSelectActionEntityPacket::Execute() {
  TklEntity* hit = PickOnly();
  if (!hit) return nullptr;
  if (action_) {
    action_->SignalEntityPickedFirst(TklSIGArgs::TakeOne(this));
    if (action_) action_->SignalEntityPicked(TklSIGArgs::TakeOne(this));
  }
  if (SecondFlag() == 0) hit->SignalHit(TklSIGArgs::TakeTwo(hit, this));
  return hit;
}

void TklSelectActionEntityPacket::FireSelect() {
  if (action_) action_->SignalPointSelected(TklSIGArgs::TakeOne(this));
}

void TklSelectActionEntityPacket::FireHover() {
  if (action_) action_->SignalPointHovered(TklSIGArgs::TakeOne(this));
}

// The test records its result in the packet, and the best hit is read back from there.
TklEntity* TklSelectActionEntityPacket::PickOnly() {
  if (!TargetEntity()) return nullptr;
  TestEntity(TargetEntity(), Filter());
  return BestHit();
}
