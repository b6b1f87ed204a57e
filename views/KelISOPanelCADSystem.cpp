/*
 * Drives a CAD view on a panel: the paint box's mouse events go to the one current activity, which
 * pans, rotates, drags a grip, selects or, as the normal one, feeds the action set. A press first
 * offers the special activities the chance to take over. SwitchActivity then finishes the old
 * activity, starts the new one and gives the old one a last step. The 3D, flat and window views
 * borrow one canvas that the system owns, so each has to let go of it before it is freed.
 * Activities point back to the system and are destroyed before the views and the canvas.
 */
#include "views/KelISOPanelCADSystem.h"

#include "commands/actions/KelWindowAction.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelDimensionGripsManager.h"
#include "drawing/KelViewManager.h"
#include "drawing/KelViewSettings.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelStream.h"
#include "foundation/KelUtility.h"
#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformTimer.h"
#include "views/KelGlobalPrimitives.h"
#include "views/KelIconManager.h"
#include "views/KelPaintBoxCanvas.h"
#include "views/KelSelectEntityAction.h"
#include "views/KelUCSLocateAction.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace {

// Holds the button setting without owning it; the pointer is null before RegisterSettings and
// after ForgetSettings.
struct ISOSettings {
  TklIntegerGlobalVariable* Button = nullptr;
};

// A static inside a function is built on first use, so it can be reached whatever the order of
// static initialisation.
ISOSettings& ISOSettingsOf() {
  static ISOSettings settings;
  return settings;
}

// Without a manager, or when the lookup yields no float setting, the holder gets a null setting
// and answers 0, so callers need no test of their own.
std::unique_ptr<TqmGlobalFloat> FloatSetting(const char* name) {
  TklGlobalVariableManager* manager = TklGlobalVariableManager::Current();
  auto* setting = manager ? dynamic_cast<TklFloatGlobalVariable*>(manager->FindByName(name)) : nullptr;
  return std::make_unique<TqmGlobalFloat>(setting);
}

// The paint box's canvas is shared by the views; they never free it.
std::unique_ptr<TklCanvas> SharedCanvas(TklPaintBoxCanvas* canvas) { return std::unique_ptr<TklCanvas>(canvas); }

// The view's unique_ptr only borrows the canvas. release() gives the pointer up without deleting
// it; a view that went with the canvas still in it would free it under the other views.
void Detach(TklView* view) {
  if (view) (void)view->SetCanvas(nullptr).release();
}

// A plain click is tested against these bits alone; any other bit in the shift state does not
// spoil it.
constexpr TklShiftState kModifiers = ShiftShift | ShiftAlt | ShiftCtrl;

// The rotate cursor: an orbit round a dot with an arrow head on the orbit,
// black on a white outline so that it shows on every background. Pixmaps
// need the application, so it is drawn once one exists.
void RegisterOrbitCursor() {
  // Runs at registration and again before the cursor is shown, so a registration without the
  // application is made up for later. Once registered, it returns at once.
  if (TklPlatformCursors::IsRegistered(CursorOrbit) || !QGuiApplication::instance()) return;
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The same shape is drawn twice, first 4 wide in white and then 2 wide in black, which leaves a
  // white rim of 1 on each side of the black line.
  for (const auto& [colour, width] : {std::pair{Qt::white, 4.0}, std::pair{Qt::black, 2.0}}) {
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(4, 9, 24, 14));
    painter.setBrush(colour);
    const QPointF head[] = {QPointF(21, 5), QPointF(27, 9), QPointF(21, 13)};
    painter.drawPolygon(head, 3);
    painter.drawEllipse(QPointF(16, 16), 1.5, 1.5);
  }
  painter.end();
  // The hot spot (16, 16) is the centre of the dot and of the orbit, whose box runs from 4 to 28
  // across and from 9 to 23 down.
  TklPlatformCursors::Register(CursorOrbit, QCursor(pixmap, 16, 16));
}

}  // namespace

// ---- TklCADActivity

TklCADPanel* TklCADActivity::Panel() const { return system_->Panel(); }

bool TklCADActivity::IsCurrent() const { return system_->CurrentActivity() == this; }

bool TklCADActivity::NormalIsCurrent() const { return system_->CurrentActivity() == system_->Normal(); }

bool TklCADActivity::PlainLeft(TklMouseButton button, TklShiftState shift) {
  return button == TklMouseButton::Left && (shift & kModifiers) == 0;
}

// Button, shift state and point are noted only when CanStart agrees; a refused press leaves the
// values of the earlier start as they were.
bool TklCADActivity::TryStart(TklMouseButton button, TklShiftState shift, int x, int y) {
  const bool agreed = CanStart(button, shift, x, y);
  if (agreed) {
    startButton_ = button;
    startShift_ = shift;
    start_ = TqmPointRec().Make(x, y, 0);
  }
  return agreed;
}

// The base refuses, so an activity takes over a press only where it overrides this.
bool TklCADActivity::CanStart(TklMouseButton, TklShiftState, int, int) { return false; }

void TklCADActivity::MouseDown(TklMouseButton, TklShiftState, int, int) {}

void TklCADActivity::MouseUp(TklMouseButton, TklShiftState, int, int) {}

void TklCADActivity::MouseMove(TklShiftState, int, int) {}

// ---- Normal

TklCADNormalActivity::~TklCADNormalActivity() { SetSavedAction(nullptr); }

// Moves the destroy observer along with the pointer, so that a saved action which dies while
// another activity runs is cleared by ObjectDestroyed and not restored by Start. The early return
// keeps the same action from being observed twice.
void TklCADNormalActivity::SetSavedAction(TklAction* action) {
  if (action == saved_) return;
  if (saved_) saved_->RemoveDestroyObserver(this);
  saved_ = action;
  if (action) action->AddDestroyObserver(this);
}

// Puts back the action that Finish saved when the normal activity was left.
void TklCADNormalActivity::Start() {
  TklISOPanelCADSystem* system = System();
  system->ShowCursor(CursorDefault);
  // The system's own set is never a command set: without a command set
  // saved, the own set acts alone.
  TklAction* saved = saved_ == system->OwnActionSet() ? nullptr : saved_;
  // When the right action is already in place nothing is touched. Otherwise the bands are erased
  // first, while the action they were drawn with is still installed.
  if (system->GetCommandAction() != saved) {
    system->EraseRubberBands();
    system->SetCommandAction(saved);
  }
}

// SwitchActivity calls this before the next activity's Start, so the set in force is saved before
// that activity installs its own action.
void TklCADNormalActivity::Finish() { SetSavedAction(System()->GetActionSet()); }

void TklCADNormalActivity::MouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
  System()->NormalMouseDown(button, shift, x, y);
}

void TklCADNormalActivity::MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) {
  System()->NormalMouseUp(button, shift, x, y);
}

void TklCADNormalActivity::MouseMove(TklShiftState shift, int x, int y) { System()->NormalMouseMove(shift, x, y); }

// The pointer is dropped without removing the observer, since the object is already going.
void TklCADNormalActivity::ObjectDestroyed(TklEventObject* object) {
  if (object == saved_) saved_ = nullptr;
  TklCADActivity::ObjectDestroyed(object);
}

// ---- Panning

bool TklCADPanningActivity::CanStart(TklMouseButton button, TklShiftState shift, int, int) {
  // The button setting holds a number, hence the cast. Asking for the normal activity keeps a
  // second press from starting a pan in the middle of another activity.
  return static_cast<int>(button) == TklISOPanelCADSystem::DefaultActivityButton() && NormalIsCurrent() &&
         System()->GetManipulatorMode(shift) == TklViewManipulator::kPan;
}

void TklCADPanningActivity::Start() {
  origin_ = System()->GetView()->GetOrigin();
  System()->SetCapture(true);
  System()->ShowCursor(CursorSizeAll);
}

void TklCADPanningActivity::Finish() { System()->SetCapture(false); }

// PanelMouseDown starts the activity and then passes it the same press, so the press point is set
// after Start has saved the origin and before the first move.
void TklCADPanningActivity::MouseDown(TklMouseButton, TklShiftState, int x, int y) { down_ = Tqm2DPointRec{1.0 * x, 1.0 * y}; }

// Each move is measured from the saved origin and the press point, not from the move before, so
// lost moves do no harm. With an origin of (100, 50), a press at (10, 10) and the mouse at (25,
// 4), the new origin is (115, 44).
void TklCADPanningActivity::MouseMove(TklShiftState, int x, int y) {
  TqmPointRec origin = origin_;
  origin.X += x - down_.X;
  origin.Y += y - down_.Y;
  System()->GetView()->SetOrigin(origin);
  System()->Redraw();
}

// The switch runs Finish, which gives up the capture, and the normal Start, which restores the
// action; only then are the bands drawn.
void TklCADPanningActivity::MouseUp(TklMouseButton, TklShiftState, int, int) {
  System()->SwitchActivity(System()->Normal());
  System()->DrawRubberBands();
}

// ---- Rotate

TklCADRotateActivity::TklCADRotateActivity(TklISOPanelCADSystem* system) : TklCADActivity(system) {
  // Without a panel there is no timer, which is why StartSpin, StopSpin and the destructor test
  // for it.
  if (!system->Panel()) return;
  timer_ = new TklPlatformTimer(system->Panel());
  timer_->SetEnabled(false);
  timer_->SetInterval(100);
  timer_->SetOnTimer(TklPlatformEvent(this, TKL_OPERATION(TklCADRotateActivity, SpinTimer)));
}

TklCADRotateActivity::~TklCADRotateActivity() {
  // The timer goes with the panel.
  if (!timer_ || !System()->Panel()) return;
  // The timer is not deleted here and can outlive the activity, so it is stopped and unhooked; a
  // later tick would call into a dead object.
  timer_->SetEnabled(false);
  timer_->SetOnTimer({});
}

// Has a side effect: when button and manipulator fit, it notes whether Ctrl is held, which asks
// for a spin after the release. MouseDown calls it directly during a spin, because the normal
// activity that CanStart asks for is not current then.
bool TklCADRotateActivity::RotateCondition(TklMouseButton button, TklShiftState shift, int, int) {
  const bool holds = static_cast<int>(button) == TklISOPanelCADSystem::DefaultActivityButton() &&
                     System()->GetManipulatorMode(shift) == TklViewManipulator::kRotate;
  if (holds) spinRequested_ = (shift & ShiftCtrl) != 0;
  return holds;
}

bool TklCADRotateActivity::CanStart(TklMouseButton button, TklShiftState shift, int x, int y) {
  return NormalIsCurrent() && RotateCondition(button, shift, x, y);
}

// The matrix at the press is the base for the whole drag. result_ starts equal to it, so a press
// released without a move puts the same matrix back.
void TklCADRotateActivity::Start() {
  System()->GetView()->GetViewMatrix(startMatrix_);
  result_ = startMatrix_;
  rotation_.SetIdentity();
  System()->SetCapture(true);
  System()->ShowCursor(CursorOrbit);
}

void TklCADRotateActivity::StopSpin() {
  if (timer_ && System()->Panel()) timer_->SetEnabled(false);
  spinning_ = false;
}

void TklCADRotateActivity::Finish() {
  // Another activity forced while spinning ends the spin.
  StopSpin();
  System()->SetCapture(false);
}

// This matrix is the reference for the spin: StartSpin takes the whole turn from here to the
// release as one step.
void TklCADRotateActivity::BeginSpinTracking() { System()->GetView()->GetViewMatrix(ctrlMatrix_); }

void TklCADRotateActivity::BeginDrag(int x, int y) {
  down_ = Tqm2DPointRec{1.0 * x, 1.0 * y};
  if (spinRequested_) BeginSpinTracking();
}

// While spinning, a press has two outcomes. If it fits the rotate condition again, a new drag
// starts from the matrix the spin has reached, without leaving the activity. Otherwise the spin
// ends and the view stays where it has turned to.
void TklCADRotateActivity::MouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
  if (!spinning_) {
    BeginDrag(x, y);
    return;
  }
  StopSpin();
  // RotateCondition writes this flag only when it holds, so the old request is cleared first.
  spinRequested_ = false;
  if (RotateCondition(button, shift, x, y)) {
    System()->GetView()->GetViewMatrix(startMatrix_);
    result_ = startMatrix_;
    rotation_.SetIdentity();
    BeginDrag(x, y);
    return;
  }
  System()->SwitchActivity(System()->Normal());
  // Drag and spin steps only store their matrix and redraw. The final one goes in through
  // SetViewMatrix after the switch, so whatever it sets off finds the normal activity current.
  System()->GetView()->SetViewMatrix(result_);
  System()->DrawRubberBands();
}

// The turn is worked out afresh from the press point and the start matrix at each move, so
// rounding errors do not pile up. During a spin the mouse is ignored, as the timer turns the view.
void TklCADRotateActivity::MouseMove(TklShiftState, int x, int y) {
  if (spinning_) return;
  drag_ = Tqm2DPointRec{1.0 * x, 1.0 * y};
  TklView* view = System()->GetView();
  view->ArcBallRotate(down_, drag_, startMatrix_, rotation_);
  result_ = rotation_.Multiply(startMatrix_);
  view->StoreViewMatrix(result_);
  System()->Redraw();
}

void TklCADRotateActivity::StartSpin() {
  System()->GetView()->GetViewMatrix(releaseMatrix_);
  // The inverse of the matrix at the press times the matrix at the release is the turn of the
  // drag, so one step applied to the first gives the second. A drag that turned the view by 5
  // degrees makes it turn by 5 degrees more at each tick.
  increment_ = ctrlMatrix_.Inverse().Multiply(releaseMatrix_);
  spinning_ = true;
  if (timer_ && System()->Panel()) timer_->SetEnabled(true);
}

// With a spin asked for, the activity stays current after the release and keeps the capture; the
// next press or a forced switch ends it.
void TklCADRotateActivity::MouseUp(TklMouseButton, TklShiftState, int, int) {
  if (spinRequested_) {
    StartSpin();
    return;
  }
  System()->SwitchActivity(System()->Normal());
  System()->GetView()->SetViewMatrix(result_);
  System()->DrawRubberBands();
}

// Starts from the view's present matrix, so it carries on from a view that was changed between two
// ticks. result_ is kept up to date because a press that stops the spin hands it to the view.
void TklCADRotateActivity::SpinStep() {
  TklView* view = System()->GetView();
  TqmMatrixRec matrix;
  view->GetViewMatrix(matrix);
  result_ = matrix.Multiply(increment_);
  view->StoreViewMatrix(result_);
}

void TklCADRotateActivity::SpinTimer(TklPlatformComponent*, TklPlatformEventArgs&) {
  SpinStep();
  System()->Redraw();
}

// ---- UCS locate

TklCADUCSLocateActivity::TklCADUCSLocateActivity(TklISOPanelCADSystem* system)
    : TklCADActivity(system), action_(std::make_unique<TklUCSLocateAction>(system)) {}

TklCADUCSLocateActivity::~TklCADUCSLocateActivity() = default;

bool TklCADUCSLocateActivity::CanStart(TklMouseButton button, TklShiftState shift, int, int) {
  TklCADIconManager* icons = System()->GetIconManager();
  // The tests run from left to right: whether the grip is a coordinate grip is asked only when the
  // grips are shown and one of them is current.
  return NormalIsCurrent() && PlainLeft(button, shift) && System()->IconGripsShown() && icons->CurrentGrip() &&
         icons->CurrentGripIsCoords();
}

void TklCADUCSLocateActivity::Start() {
  TklISOPanelCADSystem* system = System();
  system->EraseRubberBands();
  system->SetCapture(true);
  system->ShowCursor(CursorCross);
  // Reset comes before the grip and the grip before the installation, so the action begins without
  // traces of the last drag and is complete when it becomes the command action.
  action_->Reset();
  action_->SetGrip(system->GetIconManager()->CurrentGrip());
  system->SetCommandAction(action_.get());
}

// Moves take the normal path; what differs is the command action that Start has installed.
void TklCADUCSLocateActivity::MouseMove(TklShiftState shift, int x, int y) { System()->NormalMouseMove(shift, x, y); }

void TklCADUCSLocateActivity::MouseUp(TklMouseButton, TklShiftState, int, int) {
  System()->EraseRubberBands();
  System()->SwitchActivity(System()->Normal());
}

void TklCADUCSLocateActivity::Finish() {
  System()->EraseRubberBands();
  System()->SetCapture(false);
  // Applied here and not in MouseUp, so that it happens on every way out, a forced switch
  // included, and before the next activity's Start can exchange the command action.
  action_->Apply();
}

void TklCADUCSLocateActivity::AfterSwitch() { System()->Redraw(); }

// ---- Dimension

TklCADDimensionActivity::~TklCADDimensionActivity() = default;

bool TklCADDimensionActivity::CanStart(TklMouseButton button, TklShiftState shift, int, int) {
  // Start uses the selected dimension without testing it, so one must exist by then; for a press
  // this condition sees to it.
  return NormalIsCurrent() && PlainLeft(button, shift) && System()->GetSelectedDimension() &&
         System()->GetDimensionGripsManager()->CurrentGrip();
}

void TklCADDimensionActivity::Start() {
  TklISOPanelCADSystem* system = System();
  system->EraseRubberBands();
  system->SetCapture(true);
  system->ShowCursor(CursorCross);
  TklDimensionEntity* dimension = system->GetSelectedDimension();
  gripAction_ = dimension->CreateGripAction(system->GetDimensionGripsManager()->CurrentGrip());
  // A grip action that is not a TklAction leaves the command action as it was. It is still kept
  // until Finish.
  if (auto* action = dynamic_cast<TklAction*>(gripAction_.get())) system->SetCommandAction(action);
  system->RedrawAll();
}

void TklCADDimensionActivity::MouseMove(TklShiftState shift, int x, int y) { System()->NormalMouseMove(shift, x, y); }

void TklCADDimensionActivity::MouseUp(TklMouseButton, TklShiftState, int, int) {
  System()->EraseRubberBands();
  System()->SwitchActivity(System()->Normal());
}

void TklCADDimensionActivity::Finish() {
  System()->EraseRubberBands();
  System()->SetCapture(false);
  // The system must let go of the grip action before it is freed below. A command action that was
  // put in its place meanwhile stays.
  if (System()->GetCommandAction() == gripAction_.get()) System()->SetCommandAction(nullptr);
  gripAction_.reset();
}

void TklCADDimensionActivity::AfterSwitch() { System()->Redraw(); }

// ---- Select

TklCADSelectActivity::TklCADSelectActivity(TklISOPanelCADSystem* system)
    : TklCADActivity(system), candidates_(TklEntities::Create()) {
  // The source collects the candidates anew whenever it is asked, so a change of the options
  // counts from the next pick on. The filter then asks IsPrimary about the objects.
  action_ = std::make_unique<TklSelectEntityAction>(
      std::make_unique<TklFUNCEntitySource>([this] { return CollectCandidates(); }), true,
      std::make_unique<TklFUNCObjectFilter>("Primary", [this](TklObject* object) { return IsPrimary(object); }));
}

TklCADSelectActivity::~TklCADSelectActivity() {
  // The options are not owned and may live longer; they would be left with a dead observer.
  if (options_) options_->RemoveDestroyObserver(this);
  candidates_->Clear();
}

// Setting options starts the selection and setting none ends it. UpdateActivation runs even when
// the options are the same, so a selection that was left can be started again with them.
void TklCADSelectActivity::SetSelectOptions(TklCADSelectOptions* options) {
  if (options != options_) {
    if (options_) options_->RemoveDestroyObserver(this);
    options_ = options;
    if (options) options->AddDestroyObserver(this);
  }
  UpdateActivation();
}

// Compares what the options ask for with what is current and switches only if the two differ, so
// repeated calls do no harm.
void TklCADSelectActivity::UpdateActivation() {
  if (options_ && !IsCurrent()) System()->SwitchActivity(this);
  else if (!options_ && IsCurrent()) System()->SwitchActivity(System()->Normal());
}

TklEntities* TklCADSelectActivity::CollectCandidates() {
  System()->CollectPickCandidates(options_, *candidates_);
  return candidates_.get();
}

bool TklCADSelectActivity::IsPrimary(TklObject* object) const {
  auto* entity = dynamic_cast<TklEntity*>(object);
  if (!entity || !options_) return false;
  // A group passes, so that the walk reaches its children.
  if (entity->IsGroup()) return true;
  // The mode is a set of bits: 2 admits entities with a reference point, 4 those with a frame and
  // 8 faces. With mode 6 an entity passes if it has either a reference point or a frame, while a
  // face with neither is refused.
  const std::uint8_t kinds = options_->Mode();
  return ((kinds & 2) && entity->HasReferencePoint()) || ((kinds & 4) && entity->HasFrame()) ||
         ((kinds & 8) && entity->IsFaceEntity());
}

void TklCADSelectActivity::Start() {
  System()->ShowCursor(CursorMultiDrag);
  System()->SetCommandAction(action_.get());
}

// A press ends the activity without reaching NormalMouseDown. The options stay set.
void TklCADSelectActivity::MouseDown(TklMouseButton, TklShiftState, int, int) {
  System()->SwitchActivity(System()->Normal());
}

void TklCADSelectActivity::MouseUp(TklMouseButton button, TklShiftState shift, int x, int y) {
  System()->NormalMouseUp(button, shift, x, y);
}

void TklCADSelectActivity::MouseMove(TklShiftState shift, int x, int y) { System()->NormalMouseMove(shift, x, y); }

void TklCADSelectActivity::ObjectDestroyed(TklEventObject* object) {
  if (object == options_) {
    // Cleared before the call, because UpdateActivation decides by this pointer; with it null, a
    // running selection goes back to normal.
    options_ = nullptr;
    UpdateActivation();
  }
  TklCADActivity::ObjectDestroyed(object);
}

// ---- TklISOPanelCADSystem

void TklISOPanelCADSystem::RegisterSettings() {
  ISOSettingsOf().Button = TklIntegerGlobalVariable::Create(0, "Default Activity Mouse Button");
  // These two are not kept in ISOSettings. A system looks them up by name while it is built, so
  // this has to run before the first system if its icon scale is to follow them.
  TklFloatGlobalVariable::Create("Icon View Factor", 0.25);
  TklFloatGlobalVariable::Create("Icon Screen Factor", 0.1);
  RegisterOrbitCursor();
}

// The settings manager frees the settings when the foundation stops.
void TklISOPanelCADSystem::ForgetSettings() {
  // Dropping the pointer keeps it from dangling; DefaultActivityButton answers 0 from then on.
  ISOSettingsOf() = {};
  TklPlatformCursors::Forget(CursorOrbit);
}

int TklISOPanelCADSystem::DefaultActivityButton() {
  return ISOSettingsOf().Button ? ISOSettingsOf().Button->Value() : 0;
}

TklIntegerGlobalVariable* TklISOPanelCADSystem::DefaultActivityButtonSetting() { return ISOSettingsOf().Button; }

TklISOPanelCADSystem::TklISOPanelCADSystem(TklPlatformComponent* owner) : TklPanelCADSystem(owner) {
  normal_ = std::make_unique<TklCADNormalActivity>(this);
  panning_ = std::make_unique<TklCADPanningActivity>(this);
  rotate_ = std::make_unique<TklCADRotateActivity>(this);
  dimension_ = std::make_unique<TklCADDimensionActivity>(this);
  ucsLocate_ = std::make_unique<TklCADUCSLocateActivity>(this);
  select_ = std::make_unique<TklCADSelectActivity>(this);
  // Set directly and not by SwitchActivity, as Start should not run while the canvas and the views
  // do not exist yet.
  current_ = normal_.get();
  canvas_ = std::make_unique<TklPaintBoxCanvas>(Panel());
  // Without a paint box no events are connected, and the mouse reaches the system only through the
  // Panel functions.
  if (TklPaintBox* box = canvas_->PaintBox()) {
    box->SetEvent("OnMouseMove", TklPlatformEvent(this, TKL_OPERATION(TklISOPanelCADSystem, PaintBoxMouseMove)));
    box->SetEvent("OnMouseDown", TklPlatformEvent(this, TKL_OPERATION(TklISOPanelCADSystem, PaintBoxMouseDown)));
    box->SetEvent("OnMouseUp", TklPlatformEvent(this, TKL_OPERATION(TklISOPanelCADSystem, PaintBoxMouseUp)));
    box->SetEvent("OnDblClick", TklPlatformEvent(this, TKL_OPERATION(TklISOPanelCADSystem, PaintBoxDblClick)));
    box->SetEvent("OnPaint", TklPlatformEvent(this, TKL_OPERATION(TklISOPanelCADSystem, PaintBoxPaint)));
  }
  view3D_ = std::make_unique<Tkl3DView>(SharedCanvas(canvas_.get()));
  // A change of the 3D view ends in a redraw through ViewChangedReceived. The destructor undoes
  // this connection before the view goes.
  view3D_->ConnectKind0(this, TklSignalKey(view3D_.get(), TKL_OPERATION(TklEventObject, SignalChanged)),
                        TklHandler(this, TKL_OPERATION(TklISOPanelCADSystem, ViewChangedReceived)));
  view3D_->SetViewDirection(TklViewManager::Global().StandardViewIndex(TklStandardView::Isometric));
  // This scale and the one below are built on the 3D view and ask their settings anew each time,
  // so a changed factor takes effect without rebuilding them.
  iconScale_ = std::make_unique<TklViewCADScale>(view3D_.get(), FloatSetting("Icon View Factor"),
                                                 FloatSetting("Icon Screen Factor"), 1);
  GetIconManager()->SetCADScale(iconScale_.get());
  SetCADScale(std::make_unique<TklViewCADScale>(view3D_.get(), FloatSetting("Arrow View Factor"),
                                                FloatSetting("Arrow Screen Factor"), 1));
  flatView_ = std::make_unique<TklView>(SharedCanvas(canvas_.get()));
  SetFirstDisplayFlag(1);
  // This makes the 3D view the current one, so that view has to exist by now.
  SetSecondDisplayFlag(0);
  AddIcon(new TklProngsIcon);
  if (TklCADPanel* panel = Panel()) panel->SetColor(ColorBlack);
  // The next Resize only records its rectangle, since there is no earlier one to scale from.
  firstResize_ = 0;
}

TklISOPanelCADSystem::~TklISOPanelCADSystem() {
  // Being destroyed, the system hears of no death any more: what it watches
  // and frees here it forgets first.
  SetActiveGrip(nullptr);
  // The actions of the activities go back to them before they go.
  TklAction* command = GetCommandAction();
  // These actions belong to an activity or to this system and are freed below, so the system gives
  // them up first. A command action of someone else is not among them.
  if (command && (command == ucsLocate_->Action() || command == select_->Action() ||
                  command == dimension_->GripAction() || command == ownCommandAction_.get()))
    SetCommandAction(nullptr);
  // From here on mouse calls and HiddenLinesWanted, which test this pointer, find no activity.
  current_ = nullptr;
  SetView(nullptr);
  view3D_->DisconnectTarget(this);
  GetIconManager()->SetCADScale(nullptr);
  SetCADScale(nullptr);
  // All the views let go of the shared canvas before the first is freed; canvas_ alone deletes it,
  // as the last step.
  Detach(view3D_.get());
  Detach(flatView_.get());
  Detach(windowView_.get());
  // The activities go while the system's parts still stand, since their destructors may call back,
  // as the rotate activity does when it asks for the panel. The icon scale goes before the 3D view
  // it was built on.
  select_.reset();
  ucsLocate_.reset();
  dimension_.reset();
  rotate_.reset();
  panning_.reset();
  normal_.reset();
  ownCommandAction_.reset();
  iconScale_.reset();
  windowView_.reset();
  view3D_.reset();
  flatView_.reset();
  canvas_.reset();
}

int TklISOPanelCADSystem::GetActivityKind() const {
  // The loop counts through the kinds, so they must stay consecutive from kNormal to kSelect. With
  // no current activity the answer is 0.
  for (int kind = TklCADActivity::kNormal; kind <= TklCADActivity::kSelect; ++kind)
    if (Activity(kind) == current_) return kind;
  return 0;
}

TklCADActivity* TklISOPanelCADSystem::Activity(int kind) const {
  switch (kind) {
    case TklCADActivity::kNormal:
      return normal_.get();
    case TklCADActivity::kPanning:
      return panning_.get();
    case TklCADActivity::kRotate:
      return rotate_.get();
    case TklCADActivity::kDimension:
      return dimension_.get();
    case TklCADActivity::kUCSLocate:
      return ucsLocate_.get();
    case TklCADActivity::kSelect:
      return select_.get();
    default:
      return nullptr;
  }
}

// Forces the switch: CanStart is not asked. An unknown kind is ignored, and so is the current one,
// which would otherwise be finished and started over.
void TklISOPanelCADSystem::SetActivityKind(int kind) {
  TklCADActivity* activity = Activity(kind);
  if (activity && activity != current_) SwitchActivity(activity);
}

// current_ is already the new activity when the old one finishes. Finish must come before Start:
// when one activity that captures the mouse follows another, the old one's release would otherwise
// undo the new one's capture. AfterSwitch comes last, for work such as a redraw that has to see
// the new activity's cursor and command action.
void TklISOPanelCADSystem::SwitchActivity(TklCADActivity* activity) {
  TklCADActivity* old = current_;
  current_ = activity;
  if (old) old->Finish();
  if (activity) activity->Start();
  if (old) old->AfterSwitch();
}

void TklISOPanelCADSystem::ShowCursor(int id) {
  // Tried again here in case the application did not exist yet at registration.
  if (id == CursorOrbit) RegisterOrbitCursor();
  if (canvas_ && canvas_->PaintBox()) canvas_->PaintBox()->SetCursor(id);
}

int TklISOPanelCADSystem::ShownCursor() const {
  return canvas_ && canvas_->PaintBox() ? canvas_->PaintBox()->Cursor() : CursorDefault;
}

bool TklISOPanelCADSystem::PickEntity(TklAction* action, std::uint8_t button, const TqmPointRec& point, double x,
                                      double y) {
  TklEntitySelectActionEntityPacket* packet = GetEntitySelectPacket();
  // Cleared before and read after Execute: if it is still 0 after a hit, nobody took the entity.
  // The function answers true even then, so PickClick does not offer the same click to anything
  // further.
  packet->SetSecondFlag(0);
  packet->PrepareForAction(action, GetSelectableEntities(), point, Tqm2DPointRec{x, y}, button, nullptr, GetView());
  if (!packet->Execute()) return false;
  if (packet->SecondFlag() == 0) {
    // Nobody took the pick: the beep says so.
    TklUtility::Beep();
    if (action) action->SignalChanged();
  }
  return true;
}

bool TklISOPanelCADSystem::PickPoint(TklAction* action, std::uint8_t button, const TqmPointRec& point, double x,
                                     double y) {
  bool handled = false;
  SelectPointClick(action, button, handled, point, x, y);
  return handled;
}

bool TklISOPanelCADSystem::PickIcon(TklAction*, std::uint8_t button, const TqmPointRec& point, double x, double y) {
  TklSelectCADIconEntityPacket packet(GetIconManager());
  packet.Setup(GetIconPickEntities(), GetView(), point, Tqm2DPointRec{x, y}, button, GetCADScale());
  return packet.Execute() != nullptr;
}

// Offers the click in a fixed order until one takes it: icon, hook, dimension, entity, point.
// Icons are tried only while their grips are hidden, and a point only with display flag 2. A click
// that nothing took while the grips are shown hides them and counts as handled.
void TklISOPanelCADSystem::PickClick(TklAction* action, std::uint8_t button, bool& handled, const TqmPointRec& point,
                                     double x, double y) {
  if (!handled && GetIncludeIcons() && !IconGripsShown() && PickIcon(action, button, point, x, y)) {
    ShowIconGrips(true);
    SignalIconPicked();
    handled = true;
  }
  if (!handled && PickHook(action, button, point, x, y)) handled = true;
  if (!handled && PickDimension(action, button, point, x, y)) handled = true;
  if (!handled && PickEntity(action, button, point, x, y)) handled = true;
  if (!handled && GetFirstDisplayFlag() == 2 && PickPoint(action, button, point, x, y)) handled = true;
  if (!handled && IconGripsShown()) {
    ShowIconGrips(false);
    handled = true;
  }
}

void TklISOPanelCADSystem::NormalMouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
  // The hook comes first and can use up the press; then neither the actions nor the rubber bands
  // are touched.
  if (pressHook_) {
    bool handled = false;
    pressHook_(this, handled);
    if (handled) return;
  }
  // The set is given the press point first, so the click is handled there even if no move came
  // before it.
  OwnActionSet()->HandleMouseMove(GetView(), x, y);
  if (button == TklMouseButton::Left) {
    bool handled = false;
    HandleClick(static_cast<int>(button), shift, handled, x, y);
    if (!handled) TklUtility::Beep();
  }
  // Brings back the bands that PanelMouseDown erased. Buttons other than the left one get no
  // further than this.
  DrawRubberBands();
}

void TklISOPanelCADSystem::NormalMouseMove(TklShiftState, int x, int y) {
  CallProtected([&] {
    TklActionSet* set = OwnActionSet();
    // The flag says that the pointer was reported as entered. Entered is sent only while it is
    // down and left only while it is up, so here the two signals come in pairs.
    if (!captured_) {
      SignalMouseEntered();
      set->SignalMouseEntered();
      captured_ = true;
    }
    // The bands go while the set still holds the old position, and come back at the end, at the
    // new one.
    EraseRubberBands();
    set->HandleMouseMove(GetView(), x, y);
    if (IsOutside(x, y)) {
      set->Deactivate(GetDrawPacket());
      if (captured_) {
        captured_ = false;
        SignalMouseLeft();
        set->SignalMouseLeft();
      }
    } else {
      RebindActionMethods();
      set->Activate(GetDrawPacket());
    }
    set->HandleMouseMoved(GetView());
    DrawRubberBands();
  });
}

// Answers whether the press may go on. In a visible window that is not active, the press is used
// up by activating it, so a click that only brings the window forward picks nothing. Without a
// widget, or with a hidden one, there is nothing to activate and the press goes on.
bool TklISOPanelCADSystem::ActivateOwningForm() {
  TklCADPanel* panel = Panel();
  TklPlatformForm* form = panel ? panel->ParentForm() : nullptr;
  QWidget* widget = form ? form->Widget() : nullptr;
  if (!widget || !widget->isVisible() || widget->isActiveWindow()) return true;
  widget->activateWindow();
  return false;
}

void TklISOPanelCADSystem::PaintBoxMouseMove(TklPlatformComponent*, TklPlatformEventArgs& args) {
  PanelMouseMove(args.Shift, args.X, args.Y);
}

void TklISOPanelCADSystem::PaintBoxMouseDown(TklPlatformComponent*, TklPlatformEventArgs& args) {
  PanelMouseDown(args.Button, args.Shift, args.X, args.Y);
}

void TklISOPanelCADSystem::PaintBoxMouseUp(TklPlatformComponent*, TklPlatformEventArgs& args) {
  PanelMouseUp(args.Button, args.Shift, args.X, args.Y);
}

void TklISOPanelCADSystem::PaintBoxPaint(TklPlatformComponent*, TklPlatformEventArgs&) { Paint(); }

void TklISOPanelCADSystem::PanelMouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
  if (!ActivateOwningForm()) return;
  EraseRubberBands();
  // The order of the list is the priority. No break is needed among pan, rotate, UCS and
  // dimension: each asks for the normal activity to be current, so once one has taken over, those
  // after it refuse the same press.
  for (TklCADActivity* activity :
       {static_cast<TklCADActivity*>(panning_.get()), static_cast<TklCADActivity*>(rotate_.get()),
        static_cast<TklCADActivity*>(ucsLocate_.get()), static_cast<TklCADActivity*>(dimension_.get()),
        static_cast<TklCADActivity*>(select_.get())}) {
    if (activity->TryStart(button, shift, x, y)) SwitchActivity(activity);
  }
  // An activity that has just started gets the press as well; pan and rotate take their press
  // point from this call.
  if (current_) current_->MouseDown(button, shift, x, y);
}

void TklISOPanelCADSystem::PanelMouseUp(TklMouseButton button, TklShiftState shift, int x, int y) {
  if (current_) current_->MouseUp(button, shift, x, y);
}

void TklISOPanelCADSystem::PanelMouseMove(TklShiftState shift, int x, int y) {
  if (current_) current_->MouseMove(shift, x, y);
}

void TklISOPanelCADSystem::InstallPlainAction() {
  auto action = std::make_unique<TklAction>();
  action->SetClickMethod(TklActionClickMethod(this, TKL_OPERATION(TklCADSystem, PickClick)));
  action->SetPointMethod(TklActionPointMethod(this, TKL_OPERATION(TklCADSystem, TrackPoint)));
  // The assignment below frees the previous own action, so it is taken out of the system first.
  // The action of someone else needs no such step and is simply replaced.
  if (GetCommandAction() == ownCommandAction_.get()) SetCommandAction(nullptr);
  ownCommandAction_ = std::move(action);
  SetCommandAction(ownCommandAction_.get());
  // Everything on display can be picked from now on.
  SetSelectableEntities(GetDisplayedEntities());
}

void TklISOPanelCADSystem::InstallWindowAction() {
  auto action = std::make_unique<TklWindowAction>();
  action->SetClickMethod(TklActionClickMethod(this, TKL_OPERATION(TklCADSystem, PickClick)));
  action->SetPointMethod(TklActionPointMethod(this, TKL_OPERATION(TklCADSystem, TrackPoint)));
  if (GetCommandAction() == ownCommandAction_.get()) SetCommandAction(nullptr);
  ownCommandAction_ = std::move(action);
  SetCommandAction(ownCommandAction_.get());
  // The old window view is freed by the next assignment and must not take the shared canvas with
  // it.
  Detach(windowView_.get());
  windowView_ = std::make_unique<TklView>(SharedCanvas(canvas_.get()));
  SetView(windowView_.get());
}

std::unique_ptr<TklView> TklISOPanelCADSystem::GetDrawView() const { return GetView()->Clone(); }

// The panel's colour wins over the stored one as long as there is a panel.
TklColor TklISOPanelCADSystem::GetBackgroundColor() const {
  return Panel() ? Panel()->Color() : TklPanelCADSystem::GetBackgroundColor();
}

// Kept in both places, because the getter reads the panel if there is one and the base class
// otherwise.
void TklISOPanelCADSystem::SetBackgroundColor(TklColor color) {
  TklPanelCADSystem::SetBackgroundColor(color);
  if (Panel()) Panel()->SetColor(color);
}

TklPlatformPopupMenu* TklISOPanelCADSystem::GetPopupMenu() const {
  TklPaintBox* box = canvas_ ? canvas_->PaintBox() : nullptr;
  return box ? box->PopupMenu() : TklPanelCADSystem::GetPopupMenu();
}

void TklISOPanelCADSystem::SetPopupMenu(TklPlatformPopupMenu* menu) {
  // The menu is stored in the base class as well, which answers for it when there is no paint box.
  TklPanelCADSystem::SetPopupMenu(menu);
  if (TklPaintBox* box = canvas_ ? canvas_->PaintBox() : nullptr) box->SetPopupMenu(menu);
}

void TklISOPanelCADSystem::AssignCursorPlane(TklObject* plane) {
  TklPanelCADSystem::AssignCursorPlane(plane);
  // The kind is read after the base class has taken the new plane, so the view gets the flag of
  // the new one.
  GetView()->SetUCSFlag(GetCursorPlaneKind());
}

void TklISOPanelCADSystem::SetSecondDisplayFlag(int flag) {
  TklPanelCADSystem::SetSecondDisplayFlag(flag);
  // 0 shows the 3D view, anything else the flat one; a window view set earlier is replaced as
  // well. The cast gives both branches one type.
  SetView(flag != 0 ? flatView_.get() : static_cast<TklView*>(view3D_.get()));
}

bool TklISOPanelCADSystem::HiddenLinesWanted() const {
  // Both must agree, so an activity can suppress hidden lines while it runs; without a current
  // activity the base class decides alone.
  return TklPanelCADSystem::HiddenLinesWanted() && (!current_ || current_->AllowsHiddenLines());
}

bool TklISOPanelCADSystem::DimensionGripsAllowed() const { return !dimension_ || dimension_->IsNotCurrent(); }

TqmPointRec TklISOPanelCADSystem::GetHomeCorner() const { return GetView()->HomeCorner(); }

void TklISOPanelCADSystem::SetHomeCorner(const TqmPointRec& corner) { GetView()->SetHomeCorner(corner); }

void TklISOPanelCADSystem::InvalidateSurface() {
  if (canvas_) canvas_->Invalidate();
}

void TklISOPanelCADSystem::ZoomToDeviceRectangle(double x1, double y1, double x2, double y2) {
  GetView()->ZoomToRectangle(x1, y1, x2, y2);
}

void TklISOPanelCADSystem::ZoomHomeAndRedraw() {
  GetView()->ZoomHome();
  Redraw();
}

void TklISOPanelCADSystem::ZoomHome() { GetView()->ZoomHome(); }

bool TklISOPanelCADSystem::IsOutside(int x, int y) const {
  TklCADPanel* panel = Panel();
  if (!panel) return true;
  // The far edges count as inside: with a client width of 200, x = 200 is inside and 201 is
  // outside.
  return x < 0 || x > panel->ClientWidth() || y < 0 || y > panel->ClientHeight();
}

void TklISOPanelCADSystem::Resize() {
  EraseRubberBands();
  // Copied first, since the zoom below needs the old rectangle together with the new one.
  TklDeviceRectRec previous = resizeRect_;
  TklPanelCADSystem::Resize();
  // With KeepView the recorded rectangle stays as it is too, so the next resize without it scales
  // from the last size that was recorded.
  if (!KeepView) {
    resizeRect_ = GetView()->GetDeviceExtents();
    if (firstResize_) GetView()->ZoomWindow(resizeRect_, previous);
    firstResize_ = 1;
  }
  DrawRubberBands();
}

void TklISOPanelCADSystem::ZoomToBox(const TqmPointRec& a, const TqmPointRec& b) {
  TklView* view = GetView();
  const double margin = FixedMargin ? MarginFactor : TklViewSettings::ZoomMarginFactor();
  view->ZoomToBox(a, b, margin);
  // The box with its margin filled the whole view: it shrinks into the part
  // inside the border, about that part's centre.
  const TklDeviceRectRec extents = view->GetDeviceExtents();
  // Viewport holds the widths of the border, not a position: X1 and X2 are taken off the width, Y1
  // and Y2 off the height.
  const double innerWidth = extents.Width() - Viewport.X1 - Viewport.X2;
  const double innerHeight = extents.Height() - Viewport.Y1 - Viewport.Y2;
  // Without a border, or with one that leaves no room, the plain zoom above stands.
  if (Viewport == TklDeviceRectRec() || innerWidth <= 0 || innerHeight <= 0) return;
  double left = 0, top = 0, right = 0, bottom = 0;
  // The three bits of the counter choose between a and b for X, Y and Z: corner 5, binary 101,
  // takes b.X, a.Y and b.Z. All eight are projected because, in a turned view, any of them can be
  // the outermost.
  for (int corner = 0; corner < 8; ++corner) {
    const Tqm2DPointRec d = view->ProjectPoint(
        TqmPointRec().Make(corner & 1 ? b.X : a.X, corner & 2 ? b.Y : a.Y, corner & 4 ? b.Z : a.Z));
    left = corner ? std::min(left, d.X) : d.X;
    right = corner ? std::max(right, d.X) : d.X;
    top = corner ? std::min(top, d.Y) : d.Y;
    bottom = corner ? std::max(bottom, d.Y) : d.Y;
  }
  // A side without size sets no scale, as in any zoom to a window.
  const auto ratio = [margin](double room, double size) { return size > 0 ? room / (size * margin) : 1e300; };
  // The smaller ratio wins, so that both sides fit. With a margin of 1.25 and a projection of 500
  // by 500, a room of 600 by 400 gives 600 / 625 = 0.96 and 400 / 625 = 0.64, and 0.64 is used.
  const double factor = std::min(ratio(innerWidth, right - left), ratio(innerHeight, bottom - top));
  // A box that projects to a single point leaves 1e300 on both sides, and then the scale is not
  // changed.
  if (factor < 1e300) view->ZoomBy(factor);
  // Moves the picture by half the difference of opposite borders. In a width of 800 with borders
  // of 100 and 20, the window shifts by -40, so what stood at 400 comes to 440, the middle of the
  // free part from 100 to 780.
  view->ZoomWindow(extents, {extents.X1 - (Viewport.X1 - Viewport.X2) / 2, extents.Y1 - (Viewport.Y1 - Viewport.Y2) / 2,
                             extents.X2 - (Viewport.X1 - Viewport.X2) / 2, extents.Y2 - (Viewport.Y1 - Viewport.Y2) / 2});
}

void TklISOPanelCADSystem::ZoomByFactor(double factor) { GetView()->ZoomBy(factor); }

void TklISOPanelCADSystem::ZoomAtPoint(int x, int y, double factor) { GetView()->ZoomAtPoint(x, y, factor); }

void TklISOPanelCADSystem::PanBy(double fx, double fy) { GetView()->PanByFraction(fx, fy); }

void TklISOPanelCADSystem::ShowDirection(int index) {
  // The index is the view manager's, as StandardViewIndex returns it for a standard view.
  GetView()->SetViewDirection(index);
  Redraw();
}

void TklISOPanelCADSystem::ShowISOView() {
  ShowDirection(TklViewManager::Global().StandardViewIndex(TklStandardView::Isometric));
}

void TklISOPanelCADSystem::ShowXYView() { ShowDirection(TklViewManager::Global().StandardViewIndex(TklStandardView::XY)); }

void TklISOPanelCADSystem::ShowXZView() { ShowDirection(TklViewManager::Global().StandardViewIndex(TklStandardView::XZ)); }

void TklISOPanelCADSystem::ShowYZView() { ShowDirection(TklViewManager::Global().StandardViewIndex(TklStandardView::YZ)); }

void TklISOPanelCADSystem::ViewChangedReceived(TklEventObject*, TklSIGArgs*) { Redraw(); }

void TklISOPanelCADSystem::DumpSystem(TklStream& stream) {
  // The heading is written even for a null list, so the dump has the same sections each time.
  const auto list = [&stream](const char* name, TklEntity* entities) {
    stream.WriteLine(name);
    stream.Indent();
    if (entities) entities->Dump(stream);
    stream.Outdent();
  };
  stream.Indent();
  stream.WriteLine("TklISOPanelCADSystem");
  list("Entity", GetDisplayedEntities());
  list("Select", GetSelectableEntities());
  list("Selected", GetSelectedEntities());
  stream.WriteLine("Actor");
  stream.Indent();
  if (TklAction* set = GetActionSet()) set->DumpAction(stream);
  stream.Outdent();
  // Each Indent has its Outdent, so the stream goes back to the caller at the level it came with.
  stream.Outdent();
}
