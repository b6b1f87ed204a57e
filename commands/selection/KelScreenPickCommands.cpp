/*
 * Turns clicks on a view into device points and builds the window, zoom and pan commands from
 * pairs of such picks. The action signals a click, TklSelect2DPointCommand copies the point from
 * it, signals it on with the view and finishes. A compound command owns its two picks as children,
 * prepares each one in a started handler and reads their stored points on completion. It keeps
 * plain pointers to the picks and actions, which stay good as long as the children own them.
 */
#include "commands/selection/KelScreenPickCommands.h"

#include "commands/actions/Kel2DPointAction.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/KelViewCommandTexts.h"
#include "commands/actions/KelWindowAction.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelView.h"
#include "drawing/KelViewport.h"

#include <utility>

namespace {

// Connecting and disconnecting both build their key here, so the two match.
TklSignalKey PointPickedKey(Tkl2DPointAction* action) {
  return TklSignalKey(action, TKL_OPERATION(Tkl2DPointAction, SignalPointPicked));
}

// The view then reports clicks as points and selects nothing; it learns so
// at once, before the first click.
void ShowScreenPick(TklDesignManager* manager, TklAction* action) {
  if (!manager) return;
  manager->SetFirstDisplayFlag(0);
  manager->SetCommandAction(action);
  manager->PushEntities();
}

// A null action is allowed: the pick then makes a plain one.
std::unique_ptr<TklSelect2DPointCommand> MakeScreenPick(std::unique_ptr<Tkl2DPointAction> action,
                                                        TklViewCommandTexts::Key name) {
  auto pick = std::make_unique<TklSelect2DPointCommand>(std::move(action));
  pick->SetName(TklViewCommandTexts::Wording(name));
  return pick;
}

}  // namespace

// --- TklSelect2DPointCommand

TklSelect2DPointCommand::TklSelect2DPointCommand(std::unique_ptr<Tkl2DPointAction> action)
    : TklManagedCommand(kPointHover) {
  if (!action) action = std::make_unique<Tkl2DPointAction>();
  // Taken before the move below, which leaves action empty.
  pointAction_ = action.get();
  SetOwnAction(std::move(action));
}

void TklSelect2DPointCommand::AttachAction(TklAction* action) {
  TklManagedCommand::AttachAction(action);
  // An action of another kind can be attached, but it has no point-picked signal and so brings no
  // point.
  if (auto* point = dynamic_cast<Tkl2DPointAction*>(action)) {
    point->ConnectHandler(this, PointPickedKey(point),
                          TklHandler(this, TKL_OPERATION(TklSelect2DPointCommand, PointPicked)));
  }
}

void TklSelect2DPointCommand::DetachAction(TklAction* action) {
  // Must name the same key and handler as AttachAction for the connection to be found.
  if (auto* point = dynamic_cast<Tkl2DPointAction*>(action)) {
    point->DisconnectHandler(this, PointPickedKey(point),
                             TklHandler(this, TKL_OPERATION(TklSelect2DPointCommand, PointPicked)));
  }
  TklManagedCommand::DetachAction(action);
}

void TklSelect2DPointCommand::HandleStarted(TklEventObject* sender, TklSIGArgs* args) {
  ShowScreenPick(GetOwner(), GetAction());
  TklManagedCommand::HandleStarted(sender, args);
}

void TklSelect2DPointCommand::CopyActionPoint() {
  // The action's rect is read as the picked point. Once the action is gone, the last point copied
  // stays.
  if (pointAction_) point_ = pointAction_->GetRect();
}

// Copies once more, so the point is also current when the command completes by a way other than
// PointPicked.
void TklSelect2DPointCommand::OnComplete() { CopyActionPoint(); }

void TklSelect2DPointCommand::HandleReferenceDestroyed(TklEventObject* sender, TklSIGArgs* args) {
  if (sender == pointAction_) pointAction_ = nullptr;
  TklManagedCommand::HandleReferenceDestroyed(sender, args);
}

void TklSelect2DPointCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  if (packet) packet->SetSecondFlag(1);
}

void TklSelect2DPointCommand::SignalPointPicked2D(TklSIGArgs* callerArgs) {
  // The view argument is null when this is fired from outside PointPicked.
  FireTwoArgs(this, pickedView_, callerArgs, TklSignalKey(this, TKL_OPERATION(TklSelect2DPointCommand, SignalPointPicked2D)));
}

void TklSelect2DPointCommand::PointPicked(TklEventObject*, TklSIGArgs* args) {
  // The arguments are the action and then the view. With fewer than two the view is null, and the
  // pick still goes through.
  TklView* view = args && args->Count() > 1 ? args->Item(1).As<TklView>() : nullptr;
  // Copied before the signal, so a listener that calls GetPoint gets the new point.
  CopyActionPoint();
  // The view is known only while the pick is signalled.
  pickedView_ = view;
  try {
    SignalPointPicked2D();
  } catch (...) {
    // A listener that throws must not leave the view behind, as PickedView would go on returning
    // it. Finish is not reached in that case.
    pickedView_ = nullptr;
    throw;
  }
  pickedView_ = nullptr;
  Finish();
}

// --- TklWindowCommand

TklWindowCommand::TklWindowCommand() {
  SetName(TklViewCommandTexts::Wording(TklViewCommandTexts::SelectWindow));
  SetEscapable(true);
  auto window = std::make_unique<TklWindowAction>();
  // Kept because the second pick is about to own the window action, and SecondPickStarted needs
  // its own type to set the corner.
  windowAction_ = window.get();
  auto second = MakeScreenPick(std::move(window), TklViewCommandTexts::SelectSecondPoint);
  auto first = MakeScreenPick(nullptr, TklViewCommandTexts::SelectFirstPoint);
  first->SetStartedHandler(this, TklHandler(this, TKL_OPERATION(TklWindowCommand, FirstPickStarted)));
  second->SetStartedHandler(this, TklHandler(this, TKL_OPERATION(TklWindowCommand, SecondPickStarted)));
  firstPick_ = first.get();
  secondPick_ = second.get();
  // The child added last runs first.
  AddChild(std::move(second));
  AddChild(std::move(first));
}

Tkl2DPointAction* TklWindowCommand::FirstAction() const { return firstPick_->PointAction(); }

void TklWindowCommand::FirstPickStarted(TklEventObject*, TklSIGArgs*) { ShowScreenPick(GetOwner(), FirstAction()); }

void TklWindowCommand::SecondPickStarted(TklEventObject*, TklSIGArgs*) {
  const Tqm2DPointRec corner = firstPick_->GetPoint();
  // Corner and rect both get the first point, so for a first pick at (10,20) the band starts at
  // (10,20) with no size and grows from there.
  windowAction_->SetFirstCorner(corner);
  windowAction_->SetRect(corner);
  ShowScreenPick(GetOwner(), windowAction_);
}

void TklWindowCommand::OnComplete() {
  // Both corners are stored before WindowPicked, whose overrides read them through FirstCorner and
  // SecondCorner.
  first_ = firstPick_->GetPoint();
  second_ = secondPick_->GetPoint();
  WindowPicked();
}

// --- TklZoomCommand

void TklZoomCommand::WindowPicked() {
  TklDesignManager* manager = GetOwner();
  if (!manager) return;
  // The corners go in as picked, without sorting: picks at (100,80) and then (20,10) are passed in
  // that order.
  TklViewport viewport(FirstCorner().X, FirstCorner().Y, SecondCorner().X, SecondCorner().Y);
  // The viewport lives on the stack, so a handler must not keep its address after the signal
  // returns.
  manager->SignalZoomWindow(TklSIGArgs::TakeOne(&viewport));
}

// --- TklPanCommand

TklPanCommand::TklPanCommand() {
  SetName(TklViewCommandTexts::Wording(TklViewCommandTexts::PanView));
  SetEscapable(true);
  SetEscapeOnRequest(true);
  SetCursor(static_cast<std::uint16_t>(kMoveCursor));
  auto from = MakeScreenPick(nullptr, TklViewCommandTexts::SelectPanFromPoint);
  auto to = MakeScreenPick(nullptr, TklViewCommandTexts::SelectPanToPoint);
  fromPick_ = from.get();
  toPick_ = to.get();
  fromAction_ = from->PointAction();
  toAction_ = to->PointAction();
  fromAction_->ConnectHandler(this, PointPickedKey(fromAction_),
                              TklHandler(this, TKL_OPERATION(TklPanCommand, FromPicked)));
  // Hovering is connected for the second pick alone, so the view does not move before there is a
  // point to pan from.
  toAction_->ConnectHandler(this, TklSignalKey(toAction_, TKL_OPERATION(TklAction, SignalPointHovered)),
                            TklHandler(this, TKL_OPERATION(TklPanCommand, PanHover)));
  toAction_->ConnectHandler(this, TklSignalKey(toAction_, TKL_OPERATION(TklAction, SignalMouseLeft)),
                            TklHandler(this, TKL_OPERATION(TklPanCommand, RestoreOrigin)));
  from->SetStartedHandler(this, TklHandler(this, TKL_OPERATION(TklPanCommand, FromPickStarted)));
  to->SetStartedHandler(this, TklHandler(this, TKL_OPERATION(TklPanCommand, ToPickStarted)));
  // Added in reverse, as in TklWindowCommand, so that the from pick runs first.
  AddChild(std::move(to));
  AddChild(std::move(from));
}

// Drops the connection to the view, which may outlive the command and would otherwise call back
// into it.
TklPanCommand::~TklPanCommand() { SetPannedView(nullptr); }

void TklPanCommand::SetPannedView(TklView* view) {
  // Without this check the same view would be disconnected and connected again for nothing.
  if (view == view_) return;
  const TklHandler handler(this, TKL_OPERATION(TklPanCommand, HandleViewDestroyed));
  if (view_) view_->DisconnectDestroyed(this, handler);
  view_ = view;
  if (view_) view_->ConnectDestroyed(this, handler);
}

void TklPanCommand::HandleViewDestroyed(TklEventObject* sender, TklSIGArgs*) {
  if (sender == view_) view_ = nullptr;
}

void TklPanCommand::FromPickStarted(TklEventObject*, TklSIGArgs*) { ShowScreenPick(GetOwner(), fromAction_); }

void TklPanCommand::FromPicked(TklEventObject*, TklSIGArgs* args) {
  TklView* view = args && args->Count() > 1 ? args->Item(1).As<TklView>() : nullptr;
  // A pick that brings no view leaves the view and the saved origin as they were.
  if (!view) return;
  SetPannedView(view);
  savedOrigin_ = view->GetOrigin();
}

void TklPanCommand::ToPickStarted(TklEventObject*, TklSIGArgs*) {
  // Starts the second pick at the from point, which stands for no movement.
  toAction_->SetRect(fromPick_->GetPoint());
  ShowScreenPick(GetOwner(), toAction_);
}

void TklPanCommand::PanHover(TklEventObject* sender, TklSIGArgs* args) {
  TklSelectEntityPacket* packet = UnpackPickPacket(sender, args);
  TklView* view = packet ? packet->View() : nullptr;
  // Only the view whose origin was saved moves.
  if (!view || view != view_) return;
  const Tqm2DPointRec hover = packet->GetMargins();
  const Tqm2DPointRec from = fromPick_->GetPoint();
  // Worked out from the saved origin each time, so successive hovers do not add up. With a saved
  // origin of (100,50), a from point of (30,40) and the mouse at (45,35), the origin becomes
  // (115,45). Z is set to 0.
  view->SetOrigin(TqmPointRec().Make(savedOrigin_.X + hover.X - from.X, savedOrigin_.Y + hover.Y - from.Y, 0));
  view->SignalChanged();
}

void TklPanCommand::PutBackOrigin() {
  // The view may have closed during the pan. If it has not, view_ is kept, so when the mouse comes
  // back the next hover resumes the pan from the same saved origin.
  if (!view_) return;
  view_->SetOrigin(savedOrigin_);
  view_->SignalChanged();
}

void TklPanCommand::RestoreOrigin(TklEventObject*, TklSIGArgs*) { PutBackOrigin(); }

void TklPanCommand::HandleCancel() { PutBackOrigin(); }

void TklPanCommand::OnComplete() {
  // Stored before PanDone so that an override can read both points.
  from_ = fromPick_->GetPoint();
  to_ = toPick_->GetPoint();
  PanDone();
}
