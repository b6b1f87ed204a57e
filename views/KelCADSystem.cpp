/*
 * Turns clicks and hovers over a CAD view into picks of dimensions, entities and points, and keeps
 * the lists, grips, selection and hidden-line replacements that go with them. Mouse input enters
 * through the system's own action set, which calls back TrackPoint and one of the click methods;
 * these aim a packet at the action and fire it. Outside objects (view, lists, options, command
 * action) are borrowed: each is watched for its end, and several have an own object to fall back
 * on. Setters mark the display stale, and RebuildCombinedList later gathers the list and finds the
 * selected dimension again. The small classes at the top serve the system as list holder, entity
 * source, matrix source and link to the hidden-line manager.
 */
#include "views/KelCADSystem.h"

#include "commands/KelCADOverlay.h"
#include "commands/managers/KelPartListRefresh.h"
#include "drawing/KelCADScale.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelDimensionGripsManager.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelSelectDimensionEntityPacket.h"
#include "drawing/KelVectorHolders.h"
#include "drawing/KelView.h"
#include "drawing/KelWrapperEntity.h"
#include "drawing/KelViewSettings.h"
#include "foundation/KelStream.h"
#include "foundation/KelUtility.h"
#include "views/KelIconManager.h"
#include "views/KelSelectEntityAction.h"

#include <span>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace {

// Both filters are shared by all systems. The pointers are null until CreateFilters has run and
// again after FreeFilters.
struct CADSystemFilters {
  std::unique_ptr<TklObjectFilter> Dimensions;
  std::unique_ptr<TklObjectFilter> NoDimensions;
};

// The holder is built at the first call and lives to the end of the program, while CreateFilters
// and FreeFilters decide how long the filters inside it live.
CADSystemFilters& CADFilters() {
  static CADSystemFilters filters;
  return filters;
}

// The class filter alone would match dimensions; inverted, it matches what is not one. A new
// filter is returned each time because the constructor gives one away to its AND filter while
// CADFilters keeps another.
std::unique_ptr<TklObjectFilter> MakeNoDimensionsFilter() {
  auto filter = std::make_unique<TklClassObjectFilter>("No Dimensions", TklClassRef::Of<TklDimensionEntity>());
  filter->SetInverted(true);
  return filter;
}

}  // namespace

// ---------------------------------------------------------------------------

void TklViewManipulator::SetMode(std::uint8_t mode) {
  // The callback runs on each call, also when the mode stays the same, and it runs after the
  // store, so it reads the new mode. An empty callback is skipped.
  mode_ = mode;
  if (change_) change_(this);
}

// Shift swaps the two drag modes: kPan answers kRotate and kRotate answers kPan. Under any other
// mode shift gives kNone, not the mode itself.
std::uint8_t TklViewManipulator::ModeWithShift() const {
  if (mode_ == kPan) return kRotate;
  if (mode_ == kRotate) return kPan;
  return kNone;
}

// ---------------------------------------------------------------------------

TklCADEntityContainer::TklCADEntityContainer() : own_(TklEntities::Create()) {}

// The list belongs to someone else and may outlive this container, so it must not keep a pointer
// to it as observer.
TklCADEntityContainer::~TklCADEntityContainer() {
  if (list_) list_->RemoveDestroyObserver(this);
}

// Setting the same list again returns early, which keeps the observer registered once. Otherwise
// the old list is let go before the new one is watched; null just ends the watch.
void TklCADEntityContainer::SetList(TklEntities* list) {
  if (list == list_) return;
  if (list_) list_->RemoveDestroyObserver(this);
  list_ = list;
  if (list_) list_->AddDestroyObserver(this);
}

// A dying list is simply forgotten. There is no observer to remove, since the list is on its way
// out.
void TklCADEntityContainer::ObjectDestroyed(TklEventObject* object) {
  TklEventObject::ObjectDestroyed(object);
  if (object == list_) list_ = nullptr;
}

// ---------------------------------------------------------------------------

TklCADSystemEntitySource::TklCADSystemEntitySource(TklCADSystem* system, std::uint8_t mask)
    : system_(system), mask_(mask), result_(TklEntities::Create()) {}

TklCADSystemEntitySource::~TklCADSystemEntitySource() { result_->Clear(); }

// Gathers afresh into one list that is reused, so the next call changes what an earlier caller
// still holds. Each bit of the mask picks one list: mask 5 (1 + 4) adds the displayed and the
// extra entities. Lists that are null are skipped.
TklEntities* TklCADSystemEntitySource::Entities() {
  result_->Clear();
  const auto add = [this](TklEntities* list) {
    if (list) result_->Add(list);
  };
  if (mask_ & 1) add(system_->GetDisplayedEntities());
  if (mask_ & 2) add(system_->GetSelectableEntities());
  if (mask_ & 4) add(system_->GetExtraEntities());
  if (mask_ & 8) add(system_->GetSelectedEntities());
  return result_.get();
}

// The matrix is read from the system's current view at each call and not stored, so a changed UCS
// or another view shows at the next call. Without a system, or when made as identity, no view is
// asked.
void TklCADSystemTransform::GetMatrix(TqmMatrixRec& matrix) const {
  if (identity_ || !system_) {
    matrix.SetIdentity();
    return;
  }
  system_->GetUCSMatrix(matrix);
}

// ---------------------------------------------------------------------------

TklCADEntityReplacer::TklCADEntityReplacer(TklCADSystem* system)
    : system_(system),
      wanted_([system] { return system->HiddenLinesWanted(); }),
      manager_(std::make_unique<TklSequentialHLRThreadManager>(
          [system] {
            // Asked anew whenever the manager wants the direction, so a replaced view is followed.
            // With no view the direction is the Z axis.
            TklView* view = system->GetView();
            return view ? view->GetViewDirection() : TqmVectorRec().Make(0, 0, 1);
          },
          system->GetDrawOptions())),
      own_(TklEntities::Create()) {
  // Completion travels from the manager to AllDone, from there to HiddenLinesDone of the system,
  // and ends in a redraw.
  manager_->ConnectKind0(this,
                         TklSignalKey(manager_.get(), TKL_OPERATION(TklSequentialThreadManager, SignalAllCompleted)),
                         TklHandler(this, TKL_OPERATION(TklCADEntityReplacer, AllDone)));
}

// The manager is dropped in the body, so it is gone before the other members of this object are
// destroyed. The handed list is borrowed and only loses its observer.
TklCADEntityReplacer::~TklCADEntityReplacer() {
  if (handed_) handed_->RemoveDestroyObserver(this);
  manager_.reset();
}

// While hidden lines are off the entity comes back unchanged, so drawing code can pass everything
// through here without asking first.
TklEntity* TklCADEntityReplacer::ReplaceEntity(TklEntity* entity) {
  return IsActive() ? manager_->ReplacementFor(entity) : entity;
}

// Needs both the system's wish and draw options with a mode other than 0. Start, Restart and
// ReplaceEntity all depend on this answer; Stop does not, so running work can be stopped after the
// mode was switched off.
bool TklCADEntityReplacer::IsActive() const {
  const TklHLRDrawOptions* options = GetDrawOptions();
  return wanted_.Value() && options && options->Mode() != 0;
}

TklHLRDrawOptions* TklCADEntityReplacer::GetDrawOptions() const { return system_->GetDrawOptions(); }

// After the handed list is destroyed, or when none was given, the own list stands in, so callers
// get a list and not null.
TklEntities* TklCADEntityReplacer::GetHandedEntities() const { return handed_ ? handed_ : own_.get(); }

// The watch moves only when the list is another one, but the manager is told every time: the same
// list may come back with other contents. Work starts only if the manager then reports a change.
void TklCADEntityReplacer::HandEntities(TklEntities* list) {
  if (handed_ != list) {
    if (handed_) handed_->RemoveDestroyObserver(this);
    handed_ = list;
    if (handed_) handed_->AddDestroyObserver(this);
  }
  manager_->SetDisplayedEntities(list);
  if (manager_->IsChanged()) Start();
}

void TklCADEntityReplacer::Start() {
  if (IsActive()) manager_->StartFirst();
}

void TklCADEntityReplacer::Stop() { manager_->Stop(); }

void TklCADEntityReplacer::Restart() {
  if (IsActive()) manager_->Restart();
}

void TklCADEntityReplacer::AllDone(TklEventObject*, TklSIGArgs*) { system_->HiddenLinesDone(); }

// Forgetting the list makes GetHandedEntities fall back to the own one.
void TklCADEntityReplacer::ObjectDestroyed(TklEventObject* object) {
  TklEntityReplacer::ObjectDestroyed(object);
  if (object == handed_) handed_ = nullptr;
}

// ---------------------------------------------------------------------------

TklObjectFilter* TklCADSystem::DimensionsFilter() { return CADFilters().Dimensions.get(); }

// Null outside the span between CreateFilters and FreeFilters, as is its counterpart above.
TklObjectFilter* TklCADSystem::NoDimensionsFilter() { return CADFilters().NoDimensions.get(); }

// Has to run before the combined display list can hold anything, because CollectCombined gathers
// nothing without the dimension filter. A second call replaces both filters, and pointers taken
// before it no longer hold.
void TklCADSystem::CreateFilters() {
  CADFilters().Dimensions = std::make_unique<TklClassObjectFilter>("Dimensions", TklClassRef::Of<TklDimensionEntity>());
  CADFilters().NoDimensions = MakeNoDimensionsFilter();
}

void TklCADSystem::FreeFilters() {
  CADFilters().NoDimensions.reset();
  CADFilters().Dimensions.reset();
}

// Builds the own objects first, wires their signals to this system, and at the end sets each
// borrowed object to null so that the fallbacks take over. The three select packets are given the
// snap source's plain pointer, so it has to be constructed before them. Its function asks
// GetSnapEntity, which copes with a snap action that does not exist yet.
TklCADSystem::TklCADSystem()
    : snapSource_(TklFUNCEntitySource::CreateForEntity([this] { return GetSnapEntity(); })),
      movePacket_(std::make_unique<TklMoveSelectActionEntityPacket>(snapSource_.get())),
      entityPacket_(std::make_unique<TklEntitySelectActionEntityPacket>(snapSource_.get())),
      pointPacket_(std::make_unique<TklPointSelectActionEntityPacket>(snapSource_.get())),
      dimensionPacket_(std::make_unique<TklSelectDimensionEntityPacket>()),
      MarginFactor(TklViewSettings::ZoomMarginFactor()),
      cursorPlane_(std::make_unique<TklCursorPlane>()),
      ownActions_(std::make_unique<TklActionSet>()) {
  const auto connect = [this](TklEventObject* source, const TklSignalKey& key, const TklHandler& handler) {
    source->ConnectKind0(this, key, handler);
  };
  TklActionSet* set = ownActions_.get();
  // The five signals of the own set cover a whole interaction: the start of a pick, an accepted
  // point, an accepted vector, and requests to erase or draw the rubber bands.
  connect(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalEntityPickedFirst)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, ActionPickStarting)));
  connect(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalPointAccepted)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, PointAccepted)));
  connect(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalVectorAccepted)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, VectorAccepted)));
  connect(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalEraseRequested)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, ActionEraseRequested)));
  connect(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalDrawRequested)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, ActionDrawRequested)));
  // Flag 1 binds PickClick and TrackPoint to the set through RebindActionMethods, so the set must
  // exist by now.
  SetFirstDisplayFlag(1);
  iconManager_ = std::make_unique<TklCADIconManager>(std::make_unique<TklCADSystemTransform>(this, false));
  TklCADIconManager* icons = iconManager_.get();
  connect(icons, TklSignalKey(icons, TKL_OPERATION(TklCADIconManager, SignalGripsShownChanged)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, IconGripsChanged)));
  connect(icons, TklSignalKey(icons, TKL_OPERATION(TklCADIconManager, SignalIconChanged)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, IconChanged)));
  // The grip sources keep their sources: neither the icon-grip source nor
  // the grips manager is theirs.
  auto gripSources = std::make_unique<TklEntitySources>(false, true);
  // A plain pointer is kept before ownership moves into the grip action; DimensionGripsChanged and
  // IconGripsChanged add and remove sources through it later.
  gripSources_ = gripSources.get();
  auto gripAction = std::make_unique<TklSelectGripAction>(std::move(gripSources));
  gripAction_ = gripAction.get();
  AddAction(gripAction.release());
  connect(gripAction_, TklSignalKey(gripAction_, TKL_OPERATION(TklSelectGripAction, SignalGripChanged)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, GripActivated)));
  iconGripSource_ = std::make_unique<TklCADIconManagerEntitiesSource>(icons, 2);
  gripsManager_ = std::make_unique<TklDimensionGripsManager>();
  connect(gripsManager_.get(),
          TklSignalKey(gripsManager_.get(), TKL_OPERATION(TklDimensionGripsManager, SignalOwnerChanged)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, DimensionGripsChanged)));
  // Built on a function, so each test sees the dimension selected at that moment.
  dimensionFilter_ = std::make_unique<TklFUNCObjectFilter>(
      "Dimension", [this](TklObject* object) { return IsDimensionFilter(object); });
  auto high = std::make_unique<TklANDObjectFilters>("High Selectable");
  high->Add(MakeNoDimensionsFilter());
  auto notDimension = std::make_unique<TklClassObjectFilter>("", TklClassRef::Of<TklDimensionEntity>());
  notDimension->SetInverted(true);
  high->Add(std::move(notDimension));
  // IsNotSelected answers true for an entity that is in the selection, whatever its name says. The
  // inversion below makes this part of the AND filter pass the entities that are not selected.
  auto notSelected =
      std::make_unique<TklFUNCObjectFilter>("Not Selected", [this](TklObject* object) { return IsNotSelected(object); });
  notSelected->SetInverted(true);
  high->Add(std::move(notSelected));
  highSelectableFilter_ = std::move(high);
  pickCandidates_ = TklEntities::Create();
  ownSelectOptions_ = std::make_unique<TklCADSelectOptions>();
  connect(ownSelectOptions_.get(), TklSignalKey(ownSelectOptions_.get(), TKL_OPERATION(TklEventObject, SignalChanged)),
          TklHandler(this, TKL_OPERATION(TklCADSystem, SelectOptionsChanged)));
  // Both functions are called when the action needs them, so candidates and options are those of
  // the moment. The system owns this action; RefreshSnapAction decides whether it is also in the
  // set.
  snapAction_ = std::make_unique<TklPrimitiveEntitySnapAction>(
      std::make_unique<TklFUNCEntitySource>([this] { return GetPickCandidates(); }),
      [this] { return GetSelectOptions(); });
  ownManipulator_ = std::make_unique<TklViewManipulator>();
  ownView_ = std::make_unique<TklView>();
  ownSelectable_ = TklEntities::Create();
  ownDrawPacket_ = std::make_unique<TklEntityDrawPacket>();
  combined_ = TklEntities::Create();
  // Reads and writes of the attribute go through SelectedDimensionValue and SelectDimensionValue,
  // so whoever is bound to it selects a dimension just as a pick does.
  selectedDimensionAttribute_ =
      AddAttribute(this, typeid(TklDimensionEntity), TklAttributeGetter(this, TKL_OPERATION(TklCADSystem, SelectedDimensionValue)),
                   TklAttributeSetter(this, TKL_OPERATION(TklCADSystem, SelectDimensionValue)));
  cursorPlaneAttribute_ =
      AddAttribute(this, typeid(TklCursorPlane), TklAttributeGetter(this, TKL_OPERATION(TklCADSystem, CursorPlaneValue)),
                   TklAttributeSetter(this, TKL_OPERATION(TklCADSystem, AssignCursorPlane)));
  // Hidden lines: mode 1, both sub-options 0, no toggling.
  drawOptions_ = std::make_unique<TklHLRDrawOptions>();
  // The replacer's constructor already asks the system for its draw options, so those are made
  // first. After this, SetEntities may be called.
  replacer_ = std::make_unique<TklCADEntityReplacer>(this);
  displayed_ = std::make_unique<TklCADEntityContainer>();
  selected_ = std::make_unique<TklCADEntityContainer>();
  // These null calls are not idle: they need the containers made just above, and they run the same
  // path as later changes, including the stale marks and SelectableEntitiesChanged.
  SetDisplayedEntities(nullptr);
  SetSelectableEntities(nullptr);
  SetSelectedEntities(nullptr);
  SetDrawPacket(nullptr);
  // With null the own view becomes the current one, and this call is what connects its matrix and
  // event signals.
  SetView(nullptr);
}

// Signals are cut first, so that nothing called during the teardown comes back into a
// half-destroyed system. Borrowed actions then leave the set before the set itself goes.
TklCADSystem::~TklCADSystem() {
  ownActions_->DisconnectTarget(this);
  gripsManager_->DisconnectTarget(this);
  ownSelectOptions_->DisconnectTarget(this);
  iconManager_->DisconnectTarget(this);
  // The snap action is the system's, whether in the set or not.
  if (ownActions_->ContainsAction(snapAction_.get())) ownActions_->RemoveAction(snapAction_.get());
  // An object watched for several roles has one entry and one registration, so a single removal
  // for each entry is enough whatever its count.
  for (const auto& [object, count] : watched_) object->RemoveDestroyObserver(this);
  watched_.clear();
  if (externalView_) ConnectViewSignals(externalView_, false);
  ConnectViewSignals(ownView_.get(), false);
  // The replacer's completion handler calls back into the system, so it goes while the other
  // members still stand.
  replacer_.reset();
  // The command's action set goes back to the command.
  if (commandAction_) ownActions_->RemoveAction(commandAction_);
  commandAction_ = nullptr;
  // Both lists refer to entities and lists kept elsewhere and are emptied before the members are
  // destroyed.
  combined_->Clear();
  pickCandidates_->Clear();
}

TklView* TklCADSystem::GetView() const { return externalView_ ? externalView_ : ownView_.get(); }

// Disconnects in either case before it connects, so repeated calls leave one connection and not
// several. Without this a view change could be reported twice. A null view is ignored.
void TklCADSystem::ConnectViewSignals(TklView* view, bool connect) {
  if (!view) return;
  const TklSignalKey matrix(view, TKL_OPERATION(TklView, SignalViewMatrixChanged));
  const TklSignalKey event(view, TKL_OPERATION(TklView, SignalViewEvent));
  const TklHandler onMatrix(this, TKL_OPERATION(TklCADSystem, ViewMatrixChanged));
  const TklHandler onEvent(this, TKL_OPERATION(TklCADSystem, ViewEventReceived));
  view->Disconnect(this, matrix, onMatrix);
  view->Disconnect(this, event, onEvent);
  if (!connect) return;
  view->ConnectKind0(this, matrix, onMatrix);
  view->ConnectKind0(this, event, onEvent);
}

// Handing in the own view counts as null, so it is never watched or taken for a borrowed one.
// GetView is asked on both sides of the assignment: the first call gives the view being left, the
// second the one taking over.
void TklCADSystem::SetView(TklView* view) {
  if (view == ownView_.get()) view = nullptr;
  ConnectViewSignals(GetView(), false);
  Rewatch(externalView_, view);
  externalView_ = view;
  ConnectViewSignals(GetView(), true);
}

TklAction* TklCADSystem::GetActionSet() const {
  return commandAction_ ? commandAction_ : static_cast<TklAction*>(ownActions_.get());
}

// Puts a command's action into the own set, or takes it out again when given null. The old action
// loses its membership, signal and watch before the new one gets them. The action already in place
// skips both steps, yet the snap action and listeners are still refreshed.
void TklCADSystem::SetCommandAction(TklAction* action) {
  // The own set is no member of itself: handed back, it acts alone.
  if (action == ownActions_.get()) action = nullptr;
  const TklHandler handler(this, TKL_OPERATION(TklCADSystem, SelectOptionsChanged));
  if (commandAction_ && commandAction_ != action) {
    ownActions_->RemoveAction(commandAction_);
    commandAction_->Disconnect(this, TklSignalKey(commandAction_, TKL_OPERATION(TklAction, SignalChildChanged)),
                               handler);
    Rewatch(commandAction_, nullptr);
    commandAction_ = nullptr;
  }
  if (action && action != commandAction_) {
    commandAction_ = action;
    // The action may already be a member through AddAction; it must not be entered twice.
    if (!ownActions_->ContainsAction(action)) ownActions_->AddAction(action);
    Rewatch(nullptr, action);
    action->ConnectKind0(this, TklSignalKey(action, TKL_OPERATION(TklAction, SignalChildChanged)), handler);
    // The click and point methods are set again once the new member is in.
    RebindActionMethods();
  }
  // A command may bring its own select options, so the options in force can change with it, and
  // with them the need for the snap action.
  RefreshSnapAction();
  SignalSelectOptionsChanged();
}

// Null also when a second object is set that is no overlay; such an object is watched for its end
// but has no signals connected.
TklCADOverlay* TklCADSystem::GetOverlay() const { return dynamic_cast<TklCADOverlay*>(secondObject_); }

// GetOverlay reads secondObject_, so the order matters: asked before the assignment it gives the
// old overlay to disconnect, asked after it the new one to connect.
void TklCADSystem::SetSecondObject(TklEventObject* object) {
  if (object == secondObject_) return;
  const TklHandler erase(this, TKL_OPERATION(TklCADSystem, SecondObjectErase));
  const TklHandler draw(this, TKL_OPERATION(TklCADSystem, SecondObjectDraw));
  if (TklCADOverlay* old = GetOverlay()) {
    old->Disconnect(this, TklSignalKey(old, TKL_OPERATION(TklCADOverlay, SignalEraseRequested)), erase);
    old->Disconnect(this, TklSignalKey(old, TKL_OPERATION(TklCADOverlay, SignalDrawRequested)), draw);
  }
  Rewatch(secondObject_, object);
  secondObject_ = object;
  if (TklCADOverlay* overlay = GetOverlay()) {
    overlay->ConnectKind0(this, TklSignalKey(overlay, TKL_OPERATION(TklCADOverlay, SignalEraseRequested)), erase);
    overlay->ConnectKind0(this, TklSignalKey(overlay, TKL_OPERATION(TklCADOverlay, SignalDrawRequested)), draw);
  }
}

void TklCADSystem::SetFirstDisplayFlag(int flag) {
  firstDisplayFlag_ = static_cast<std::uint8_t>(flag);
  RebindActionMethods();
}

// Gives the combined list as it was last gathered and does not refill it; RebuildCombinedList and
// GetCombinedEntities do that. An unknown mode answers null, which callers have to expect.
TklEntities* TklCADSystem::GetDisplayList() {
  switch (displayMode_) {
    case kDisplayedList:
      return GetDisplayedEntities();
    case kSelectableList:
      return GetSelectableEntities();
    case kExtraList:
      return GetExtraEntities();
    case kSelectedList:
      return GetSelectedEntities();
    case kCombinedList:
      return combined_.get();
    default:
      return nullptr;
  }
}

TklDrawColorPacket* TklCADSystem::GetColorPacket() { return GetDrawPacket()->ColorPacket(); }

void TklCADSystem::SetColorPacket(TklDrawColorPacket* packet) { GetDrawPacket()->SetColorPacket(packet); }

// Copies the kind and value out of the given plane and keeps no pointer to it. Null, another type
// or the own plane copies nothing, but the attribute is propagated all the same.
void TklCADSystem::AssignCursorPlane(TklObject* plane) {
  if (auto* other = dynamic_cast<TklCursorPlane*>(plane); other && other != cursorPlane_.get()) {
    cursorPlane_->PlaneKind = other->PlaneKind;
    cursorPlane_->Value = other->Value;
  }
  cursorPlaneAttribute_->PropagateValue();
}

void TklCADSystem::SetCursorPlaneKind(std::uint8_t kind) {
  cursorPlane_->PlaneKind = kind;
  // Passing the own plane skips the copy, which leaves just the propagation of the kind set above.
  AssignCursorPlane(cursorPlane_.get());
}

// Listeners are told even when the mode stays the same. For the combined mode the list they get
// here is the last one gathered; the refill waits for RebuildCombinedList, which signals again.
void TklCADSystem::SetDisplayMode(std::uint8_t mode) {
  // Another display list: the selected dimension is looked up in it anew.
  if (mode != displayMode_) displayStale_ = true;
  displayMode_ = mode;
  SignalDisplayChanged();
}

bool TklCADSystem::HiddenLinesWanted() const { return drawOptions_->Mode() != 0; }

// The order of precedence is the options of the active action, then those given by
// SetSelectOptions, then the system's own.
TklCADSelectOptions* TklCADSystem::GetSelectOptions() const {
  if (TklCADSelectOptions* options = GetActionSelectOptions()) return options;
  return externalSelectOptions_ ? externalSelectOptions_ : ownSelectOptions_.get();
}

// Options set here are hidden as long as the active action supplies some of its own; the signal at
// the end carries the options really in force. Null returns to the own options.
void TklCADSystem::SetSelectOptions(TklCADSelectOptions* options) {
  const TklHandler handler(this, TKL_OPERATION(TklCADSystem, SelectOptionsChanged));
  if (externalSelectOptions_) {
    externalSelectOptions_->Disconnect(
        this, TklSignalKey(externalSelectOptions_, TKL_OPERATION(TklEventObject, SignalChanged)), handler);
  }
  Rewatch(externalSelectOptions_, options);
  externalSelectOptions_ = options;
  if (options) options->ConnectKind0(this, TklSignalKey(options, TKL_OPERATION(TklEventObject, SignalChanged)), handler);
  RefreshSnapAction();
  SignalSelectOptionsChanged();
}

TklCADSelectOptions* TklCADSystem::GetActionSelectOptions() const {
  TklAction* set = GetActionSet();
  return set ? set->ActiveChild() : nullptr;
}

TklViewManipulator* TklCADSystem::GetViewManipulator() const {
  return externalManipulator_ ? externalManipulator_ : ownManipulator_.get();
}

// Only the lowest bit of the state counts: 5 has it set and takes the shifted mode, 4 does not and
// takes the plain one.
std::uint8_t TklCADSystem::GetManipulatorMode(int shift) const {
  TklViewManipulator* manipulator = GetViewManipulator();
  return (shift & 1) ? manipulator->ModeWithShift() : manipulator->GetMode();
}

// The list goes to the hidden-line replacer, which watches it and may start computing at once.
void TklCADSystem::SetEntities(TklEntities* entities) { replacer_->HandEntities(entities); }

TklEntities* TklCADSystem::GetEntities() const { return replacer_->GetHandedEntities(); }

// Each list setter passes its own mode and the combined one. Setting the extra entities thus marks
// the display stale in kExtraList and kCombinedList, but while kDisplayedList is shown no rebuild
// is needed.
void TklCADSystem::MarkStaleFor(std::uint8_t modeA, std::uint8_t modeB) {
  if (displayMode_ == modeA || displayMode_ == modeB) displayStale_ = true;
}

// The container watches the list itself, so unlike the selectable and extra lists this one does
// not go through Rewatch.
void TklCADSystem::SetDisplayedEntities(TklEntities* entities) {
  displayed_->SetList(entities);
  MarkStaleFor(kDisplayedList, kCombinedList);
}

// The pointer is stored before SelectableEntitiesChanged runs, so that what it calls finds the new
// list.
void TklCADSystem::SetSelectableEntities(TklEntities* entities) {
  Rewatch(selectable_, entities);
  selectable_ = entities;
  MarkStaleFor(kSelectableList, kCombinedList);
  SelectableEntitiesChanged();
}

void TklCADSystem::SetExtraEntities(TklEntities* entities) {
  Rewatch(extra_, entities);
  extra_ = entities;
  MarkStaleFor(kExtraList, kCombinedList);
}

void TklCADSystem::SetSelectedEntities(TklEntities* entities) {
  selected_->SetList(entities);
  MarkStaleFor(kSelectedList, kCombinedList);
}

// Both managers drop their current grip first, so at most the new one is active. The hit is
// signalled last, when the grip is already recorded. Null clears and signals nothing.
void TklCADSystem::SetActiveGrip(TklEntity* grip) {
  ClearActiveGrips();
  Rewatch(activeGrip_, grip);
  activeGrip_ = grip;
  if (grip) grip->SignalHit(TklSIGArgs::TakeTwo(grip, this));
}

void TklCADSystem::SetReferenceObject(TklEventObject* object) {
  Rewatch(referenceObject_, object);
  referenceObject_ = object;
}

// The same list is refilled on each call, so a caller must not hold on to its contents across
// calls.
TklEntities* TklCADSystem::GetPickCandidates() {
  CollectPickCandidates(GetSelectOptions(), *pickCandidates_);
  return pickCandidates_.get();
}

// The bits of ThirdOption choose the lists: 0x12 takes the extra (0x10) and the displayed (0x02)
// entities, while 0x20 or 0x01 takes all four. Null options or 0 leave the result empty.
void TklCADSystem::CollectPickCandidates(const TklCADSelectOptions* options, TklEntities& into) const {
  into.Clear();
  const std::uint8_t lists = options ? options->ThirdOption() : 0;
  const bool all = lists & (0x20 | 0x01);
  const auto add = [&into](TklEntities* list) {
    // One list may serve two roles, for instance as displayed and selectable; it is entered once,
    // so its entities are not offered twice.
    if (list && !into.Includes(list)) into.Add(list);
  };
  if (all || (lists & 0x10)) add(GetExtraEntities());
  if (all || (lists & 0x08)) add(GetSelectedEntities());
  if (all || (lists & 0x02)) add(GetDisplayedEntities());
  if (all || (lists & 0x04)) add(GetSelectableEntities());
}

// The grips manager holds the selection, so it is set first and the owner is read back from it.
// The attribute is propagated only when the owner differs: moving between two dimensions of one
// owner stays silent here. ReselectDimension propagates in every case.
void TklCADSystem::SelectDimension(TklDimensionEntity* dimension) {
  gripsManager_->SetDimension(dimension);
  TklEventObject* owner = GetSelectedDimensionOwner();
  const bool changed = owner != dimensionOwner_;
  Rewatch(dimensionOwner_, owner);
  dimensionOwner_ = owner;
  if (changed) selectedDimensionAttribute_->PropagateValue();
}

TklDimensionEntity* TklCADSystem::GetSelectedDimension() const { return gripsManager_->Dimension(); }

TklEventObject* TklCADSystem::GetSelectedDimensionOwner() const {
  TklDimensionEntity* dimension = GetSelectedDimension();
  return dimension ? dimension->Owner() : nullptr;
}

TklObject* TklCADSystem::SelectedDimensionValue() { return GetSelectedDimension(); }

// Null or an object that is no dimension clears the selection.
void TklCADSystem::SelectDimensionValue(TklObject* value) { SelectDimension(dynamic_cast<TklDimensionEntity*>(value)); }

TklEntityDrawPacket* TklCADSystem::GetDrawPacket() {
  return externalDrawPacket_ ? externalDrawPacket_ : ownDrawPacket_.get();
}

// The own packet handed back counts as null, which keeps it from being watched as a borrowed
// object.
void TklCADSystem::SetDrawPacket(TklEntityDrawPacket* packet) {
  if (packet == ownDrawPacket_.get()) packet = nullptr;
  Rewatch(externalDrawPacket_, packet);
  externalDrawPacket_ = packet;
}

// Compares the exact type and not the base class. A class derived from these groups is not plain,
// and IndexSelected then lets it answer for its own contents.
bool TklCADSystem::IsPlainGroup(const TklEntity* entity) {
  return entity && (typeid(*entity) == typeid(TklEntities) || typeid(*entity) == typeid(TklHideEntities));
}

// Depends on the shared dimension filter, so CreateFilters must have run.
void TklCADSystem::CollectCombined() {
  // Gathered into a plain array first: the list is filled again only when
  // what it holds changed, so an unchanged redisplay leaves its entities'
  // watches as they are.
  TklObjectFilter* dimensions = DimensionsFilter();
  TklEntities* const lists[] = {GetDisplayedEntities(), GetSelectedEntities(), GetSelectableEntities(),
                                GetExtraEntities()};
  // Without the filter nothing is gathered.
  const std::span<TklEntities* const> all(lists);
  RefillEntityList(*combined_, combinedContent_.Gather(dimensions, dimensions ? all : all.first(0)));
}

// Gathers at every call, whether or not the display is stale, in contrast to GetDisplayList.
TklEntities* TklCADSystem::GetCombinedEntities() {
  CollectCombined();
  return combined_.get();
}

// No matrix is kept in the system. This and the accessors down to GetViewDirection ask the current
// view each time and so follow SetView.
void TklCADSystem::GetViewTransform(TqmMatrixRec& matrix) const { GetView()->GetViewMatrix(matrix); }

void TklCADSystem::SetViewTransform(const TqmMatrixRec& matrix) { GetView()->SetViewMatrix(matrix); }

int TklCADSystem::GetViewKind() const { return GetView()->ViewDirectionIndex(); }

void TklCADSystem::SetViewKind(int index) { GetView()->SetViewDirection(index); }

void TklCADSystem::GetUCSMatrix(TqmMatrixRec& matrix) const { GetView()->GetUCSMatrix(matrix); }

void TklCADSystem::SetUCSMatrix(const TqmMatrixRec& matrix) { GetView()->SetUCSMatrix(matrix); }

TqmVectorRec TklCADSystem::GetViewDirection() const { return GetView()->GetViewDirection(); }

// The system takes ownership. Null is possible, and PickDimension passes the pointer on as it is.
void TklCADSystem::SetCADScale(std::unique_ptr<TklCADScale> scale) { cadScale_ = std::move(scale); }

// Null and members already present are ignored, so callers such as RefreshSnapAction may call it
// repeatedly.
void TklCADSystem::AddAction(TklAction* action) {
  if (action && !ownActions_->ContainsAction(action)) ownActions_->AddAction(action);
}

void TklCADSystem::RemoveAction(TklAction* action) {
  if (action && ownActions_->ContainsAction(action)) ownActions_->RemoveAction(action);
}

bool TklCADSystem::ContainsAction(const TklAction* action) const { return ownActions_->ContainsAction(action); }

// The recorded activeGrip_ is left alone here; SetActiveGrip replaces it right after this call.
void TklCADSystem::ClearActiveGrips() {
  iconManager_->SetCurrentGrip(nullptr);
  gripsManager_->SetCurrentGrip(nullptr);
}

// Snapping counts only while the snap action is in the set. The null test is needed because the
// snap source exists before the action does.
TklEntity* TklCADSystem::GetSnapEntity() {
  return snapAction_ && ownActions_->ContainsAction(snapAction_.get()) ? snapAction_->SnapEntity() : nullptr;
}

// The same option bits that choose the candidate lists decide here: with 0 there would be nothing
// to snap to, so the action leaves the set.
void TklCADSystem::RefreshSnapAction() {
  if (!snapAction_) return;
  TklCADSelectOptions* options = GetSelectOptions();
  if (options && options->ThirdOption() != 0) {
    AddAction(snapAction_.get());
  } else {
    RemoveAction(snapAction_.get());
  }
}

void TklCADSystem::AddIcon(TklCADIcon* icon) { iconManager_->SetIcon(icon); }

TklCADIcon* TklCADSystem::GetIcon() const { return iconManager_->GetIcon(); }

TklEntities* TklCADSystem::GetIconPickEntities() const { return iconManager_->GetDrawing(); }

bool TklCADSystem::IconGripsShown() const { return iconManager_->GripsShown(); }

void TklCADSystem::ShowIconGrips(bool shown) { iconManager_->SetGripsShown(shown); }

void TklCADSystem::ResetIcons() { iconManager_->ResetIcons(); }

// Answers true when the entity is in the selection; the filter that uses it is inverted. What is
// no entity answers false and so passes that filter.
bool TklCADSystem::IsNotSelected(TklObject* object) const {
  auto* entity = dynamic_cast<TklEntity*>(object);
  TklEntities* selected = GetSelectedEntities();
  if (!entity || !selected) return false;
  // Without the index the whole selection is walked for every test; with it most of the work is
  // one set lookup.
  if (!selectedIndexed_) return selected->Contains(entity);
  if (selectedSet_.contains(entity)) return true;
  for (const TklEntity* container : selectedContainers_) {
    if (container->Contains(entity)) return true;
  }
  return false;
}

// Takes a snapshot that makes many IsNotSelected tests cheap; it does not follow later changes, so
// ForgetSelectedIndex has to end its use. With an entity A, a plain group G holding B, and a
// wrapper W selected, the set gets A, G, W and B, and W is also kept as a container to be asked.
void TklCADSystem::IndexSelected() {
  ForgetSelectedIndex();
  // What Contains finds below the list: every entity met through plain
  // groups; below any other group or a wrapper, that entity answers.
  std::vector<TklEntity*> pending;
  if (TklEntities* selected = GetSelectedEntities()) pending.push_back(selected);
  while (!pending.empty()) {
    // The cast holds because just the selected list and plain groups are ever pushed.
    auto* group = static_cast<TklEntities*>(pending.back());
    pending.pop_back();
    for (int i = 0; i < group->Count(); ++i) {
      TklEntity* child = group->Items(i);
      // An entity met before is not entered again, so a group reached by two ways is walked once
      // and a cycle cannot loop forever.
      if (!child || !selectedSet_.insert(child).second) continue;
      if (IsPlainGroup(child)) {
        pending.push_back(child);
      } else if (child->IsGroup() || dynamic_cast<TklWrapperEntity*>(child)) {
        selectedContainers_.push_back(child);
      }
    }
  }
  selectedIndexed_ = true;
}

// Later tests go back to asking the selection itself.
void TklCADSystem::ForgetSelectedIndex() {
  selectedIndexed_ = false;
  selectedSet_.clear();
  selectedContainers_.clear();
}

// Passes dimensions and groups, except the dimension selected now, which is thereby left out.
bool TklCADSystem::IsDimensionFilter(TklObject* object) const {
  if (!object || object == GetSelectedDimension()) return false;
  return dynamic_cast<TklDimensionEntity*>(object) || dynamic_cast<TklEntities*>(object);
}

// Rubber bands are erased before the action sees the click and drawn after it, since the click may
// change what they show. The click may also install or end a command; comparing the action set
// before and after notices that, and the methods are bound again.
void TklCADSystem::HandleClick(int button, int, bool& handled, int x, int y) {
  TklAction* before = GetActionSet();
  EraseRubberBands();
  ownActions_->HandleMouseClick(GetView(), static_cast<std::uint8_t>(button), handled, x, y);
  DrawRubberBands();
  if (GetActionSet() != before) RebindActionMethods();
}

// The hover path: the packet is aimed at the selectable entities under the point and fired without
// selecting. PointAccepted and VectorAccepted come through here too, with screen position 0, 0.
void TklCADSystem::TrackPoint(TklAction* action, std::uint8_t flag, const TqmPointRec& point, double x, double y) {
  movePacket_->SetSecondFlag(0);
  movePacket_->PrepareForAction(action, GetSelectableEntities(), point, Tqm2DPointRec{x, y}, flag, nullptr, GetView());
  movePacket_->FireHover();
}

void TklCADSystem::SelectPointClick(TklAction* action, std::uint8_t button, bool& handled, const TqmPointRec& point,
                                    double x, double y) {
  pointPacket_->PrepareForAction(action, GetSelectableEntities(), point, Tqm2DPointRec{x, y}, button, nullptr,
                                 GetView());
  pointPacket_->FireSelect();
  // The flag handled is raised for exactly 1 and otherwise left as the caller gave it.
  if (pointPacket_->SecondFlag() == 1) handled = true;
}

// Tries the takers in a fixed order: the hook, a dimension, an entity, and last a bare point. The
// first that takes the click ends it, so a dimension wins over an entity at the same place.
void TklCADSystem::PickClick(TklAction* action, std::uint8_t button, bool& handled, const TqmPointRec& point, double x,
                             double y) {
  if (PickHook(action, button, point, x, y) || PickDimension(action, button, point, x, y)) return;
  // Cleared so that the test below reads the answer to this pick and not one left from the last.
  entityPacket_->SetSecondFlag(0);
  entityPacket_->PrepareForAction(action, GetSelectableEntities(), point, Tqm2DPointRec{x, y}, button, nullptr,
                                  GetView());
  // An entity was hit. A flag other than 0 means it was taken; 0 means nobody wanted it, and then
  // the click does not fall through to a point.
  if (entityPacket_->Execute()) {
    if (entityPacket_->SecondFlag() != 0) {
      handled = true;
      return;
    }
    // Nobody took the pick: the beep says so, and no message.
    TklUtility::Beep();
    if (action) action->SignalChanged();
    return;
  }
  SelectPointClick(action, button, handled, point, x, y);
}

// Searches the list on display, not the selectable entities, and only while selection is enabled.
// With no list the click goes on to the entity pick.
bool TklCADSystem::PickDimension(TklAction*, std::uint8_t button, const TqmPointRec& point, double x, double y) {
  TklEntities* list = IsSelectionEnabled() ? GetDisplayList() : nullptr;
  if (!list) return false;
  TklSelectDimensionEntityPacket packet;
  packet.Setup(list, GetView(), point, Tqm2DPointRec{x, y}, button, cadScale_.get());
  auto* dimension = dynamic_cast<TklDimensionEntity*>(packet.Execute());
  if (!dimension) return false;
  // Selected before the signal goes out, because SignalDimensionPicked carries the selected
  // dimension.
  SelectDimension(dimension);
  SignalDimensionPicked();
  return true;
}

// False lets the click go on to dimensions and entities; true would end it in PickClick.
bool TklCADSystem::PickHook(TklAction*, std::uint8_t, const TqmPointRec&, double, double) { return false; }

void TklCADSystem::DoubleClicked() { SignalDoubleClick(); }

// Flag 0 sends clicks straight to the point path, 1 and 2 through the full pick order. With any
// other value both methods are emptied, so the set has neither hover nor click method from here.
void TklCADSystem::RebindActionMethods() {
  TklActionSet* set = ownActions_.get();
  const TklActionPointMethod track(this, TKL_OPERATION(TklCADSystem, TrackPoint));
  switch (firstDisplayFlag_) {
    case 0:
      set->SetClickMethod(TklActionClickMethod(this, TKL_OPERATION(TklCADSystem, SelectPointClick)));
      set->SetPointMethod(track);
      break;
    case 1:
    case 2:
      set->SetClickMethod(TklActionClickMethod(this, TKL_OPERATION(TklCADSystem, PickClick)));
      set->SetPointMethod(track);
      break;
    default:
      set->SetClickMethod({});
      set->SetPointMethod({});
      break;
  }
}

// Leaves dimensionOwner_ untouched, unlike SelectDimension, and always propagates, because the
// dimension may be a new object of the same owner.
void TklCADSystem::ReselectDimension(TklDimensionEntity* dimension) {
  gripsManager_->SetDimension(dimension);
  selectedDimensionAttribute_->PropagateValue();
}

void TklCADSystem::RestartHiddenLines() { replacer_->Restart(); }

// What the actions and the overlay remember as drawn is reset before everything is painted anew.
void TklCADSystem::Paint() {
  ownActions_->ResetDrawn();
  if (TklCADOverlay* overlay = GetOverlay()) overlay->ResetOverlay();
  PaintAll();
}

void TklCADSystem::ZoomToDeviceRectangle(double, double, double, double) {}

bool TklCADSystem::IsOutside(int, int) const { return false; }

void TklCADSystem::Resize() {
  EraseRubberBands();
  DrawRubberBands();
}

void TklCADSystem::ZoomToBox(const TqmPointRec&, const TqmPointRec&) {}

void TklCADSystem::ZoomAtPoint(int, int, double) {}

void TklCADSystem::PanBy(double, double) {}

// Draws the displayed and selectable entities and the overlay into a stream that measures them,
// then merges the result into the caller's box. The selected and extra lists are not drawn into
// it.
void TklCADSystem::AddViewExtents(TqmExtentsBoxRec& box) {
  TklExtentsCADStream stream;
  if (TklEntities* displayed = GetDisplayedEntities()) displayed->Draw(stream);
  if (TklEntities* selectable = GetSelectableEntities()) selectable->Draw(stream);
  if (TklCADOverlay* overlay = GetOverlay()) overlay->AddOverlayExtents(stream);
  stream.MergeInto(box);
}

// Serves every display mode, not just the combined one, and does nothing unless a setter marked
// the display stale. The selected dimension is then sought by its owner, since a new list may hold
// another object for it; if none is found the selection becomes empty.
void TklCADSystem::RebuildCombinedList() {
  if (!displayStale_) return;
  // Cleared before any listener runs, so a mark set during the signal below survives for the next
  // call.
  displayStale_ = false;
  // Has to come before GetDisplayList, which hands out the combined list without filling it.
  if (displayMode_ == kCombinedList) CollectCombined();
  TklEntities* list = GetDisplayList();
  TklEntity* found = list && dimensionOwner_ ? list->FindByOwner(dimensionOwner_) : nullptr;
  SignalDisplayChanged();
  // The owner stays recorded, so that a later list in which it makes a
  // dimension again selects that one.
  ReselectDimension(dynamic_cast<TklDimensionEntity*>(found));
}

void TklCADSystem::DumpSystem(TklStream& stream) {
  stream.Indent();
  stream.WriteLine("TklCADSystem");
  stream.WriteLine("Entity");
  stream.WriteLine("Select");
  stream.WriteLine("Selected");
  stream.WriteLine("Actor");
  if (TklAction* set = GetActionSet()) set->DumpAction(stream);
  stream.Outdent();
}

// Carries the list on display, which is null for an unknown mode.
void TklCADSystem::SignalDisplayChanged(TklSIGArgs* callerArgs) {
  FireOneArg(GetDisplayList(), callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalDisplayChanged)));
}

void TklCADSystem::SignalIconPicked(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalIconPicked)));
}

void TklCADSystem::SignalIconChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalIconChanged)));
}

void TklCADSystem::SignalMouseEntered(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalMouseEntered)));
}

void TklCADSystem::SignalMouseLeft(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalMouseLeft)));
}

void TklCADSystem::SignalCADEvent(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalCADEvent)));
}

void TklCADSystem::SignalViewEvent(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalViewEvent)));
}

void TklCADSystem::SignalDoubleClick(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalDoubleClick)));
}

// Carries the dimension selected at the moment of firing, so the selection has to be made first.
void TklCADSystem::SignalDimensionPicked(TklSIGArgs* callerArgs) {
  FireOneArg(GetSelectedDimension(), callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalDimensionPicked)));
}

void TklCADSystem::SignalViewChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalViewChanged)));
}

// Carries the options in force, which may be the active action's and not those last set.
void TklCADSystem::SignalSelectOptionsChanged(TklSIGArgs* callerArgs) {
  FireOneArg(GetSelectOptions(), callerArgs,
             TklSignalKey(this, TKL_OPERATION(TklCADSystem, SignalSelectOptionsChanged)));
}

void TklCADSystem::SecondObjectErase(TklEventObject*, TklSIGArgs*) { EraseOverlay(); }

void TklCADSystem::SecondObjectDraw(TklEventObject*, TklSIGArgs*) { DrawOverlay(); }

void TklCADSystem::ActionPickStarting(TklEventObject*, TklSIGArgs*) { EraseRubberBands(); }

namespace {

// The point a point or vector acceptance carries: the point holder it was
// given with, else the point the action made current.
TqmPointRec AcceptedPoint(TklSIGArgs* args, TklAction* action) {
  // The point holder is the first argument; the action is the second, read by the callers.
  if (auto* holder = args ? args->Item(0).As<TqmPoint>() : nullptr) return holder->GetValue();
  return action->GetCurrentPoint();
}

}  // namespace

// Plays an accepted point as a mouse would: a hover, then a click with button 0 at screen position
// 0, 0. If the signal names no action, the own set stands in. It calls SelectPointClick directly,
// so no dimension or entity is picked on the way.
void TklCADSystem::PointAccepted(TklEventObject*, TklSIGArgs* args) {
  auto* action = args ? args->Item(1).As<TklAction>() : nullptr;
  if (!action) action = ownActions_.get();
  const TqmPointRec point = AcceptedPoint(args, action);
  bool handled = false;
  TrackPoint(action, 0, point, 0, 0);
  SelectPointClick(action, 0, handled, point, 0, 0);
}

void TklCADSystem::VectorAccepted(TklEventObject*, TklSIGArgs* args) {
  auto* action = args ? args->Item(1).As<TklAction>() : nullptr;
  if (!action) action = ownActions_.get();
  // A vector just moves the tracked point; no click follows.
  TrackPoint(action, 0, AcceptedPoint(args, action), 0, 0);
}

void TklCADSystem::ActionEraseRequested(TklEventObject*, TklSIGArgs*) { EraseRubberBands(); }

void TklCADSystem::ActionDrawRequested(TklEventObject*, TklSIGArgs*) { DrawRubberBands(); }

void TklCADSystem::ViewEventReceived(TklEventObject*, TklSIGArgs*) { SignalViewEvent(); }

// Replacements are computed for one view direction, so a changed matrix makes them outdated.
// Listeners hear of the change first; the restart does nothing while hidden lines are off.
void TklCADSystem::ViewMatrixChanged(TklEventObject*, TklSIGArgs*) {
  SignalViewChanged();
  RestartHiddenLines();
}

void TklCADSystem::HiddenLinesDone() { Redraw(); }

// The bands go first, while the old grips are still among the sources. Removing before adding
// keeps the manager in the list at most once, and with no dimension selected it stays out.
void TklCADSystem::DimensionGripsChanged(TklEventObject*, TklSIGArgs*) {
  EraseRubberBands();
  gripSources_->RemoveSource(gripsManager_.get());
  if (GetSelectedDimension()) gripSources_->AddSource(gripsManager_.get());
  Redraw();
}

// The same steps as for dimension grips, with the shown state of the icon grips deciding whether
// their source returns.
void TklCADSystem::IconGripsChanged(TklEventObject*, TklSIGArgs*) {
  EraseRubberBands();
  gripSources_->RemoveSource(iconGripSource_.get());
  if (IconGripsShown()) gripSources_->AddSource(iconGripSource_.get());
  Redraw();
}

void TklCADSystem::IconChanged(TklEventObject*, TklSIGArgs*) { SignalIconChanged(); }

void TklCADSystem::GripActivated(TklEventObject*, TklSIGArgs* args) {
  // The grip is the second argument. Fewer than two arguments, or an object that is no entity,
  // clears the active grip.
  SetActiveGrip(args && args->Count() > 1 ? dynamic_cast<TklEntity*>(args->Item(1).Object()) : nullptr);
}

// Answers both changed options and the command action's child signal, which SetCommandAction
// connects to it.
void TklCADSystem::SelectOptionsChanged(TklEventObject* sender, TklSIGArgs*) {
  // Options announce each change once until the mark is cleared.
  if (sender) sender->ClearChanged();
  RefreshSnapAction();
  SignalSelectOptionsChanged();
}

// Counts how many roles an object plays and registers as observer for the first alone. A list that
// is both selectable and extra has count 2; when one role changes the count falls to 1 and the
// watch stays, and only at 0 is it removed. Equal arguments change nothing, and null on either
// side is allowed.
void TklCADSystem::Rewatch(TklEventObject* old, TklEventObject* object) {
  if (old == object) return;
  if (old) {
    auto found = watched_.find(old);
    if (found != watched_.end() && --found->second == 0) {
      watched_.erase(found);
      old->RemoveDestroyObserver(this);
    }
  }
  if (object && ++watched_[object] == 1) object->AddDestroyObserver(this);
}

// One object may fill several roles, so every pointer is tested on its own and not in an else
// chain. The displayed and selected lists are missing here because their containers watch them.
void TklCADSystem::ObjectDestroyed(TklEventObject* object) {
  TklAttributeObject::ObjectDestroyed(object);
  // The entry goes whatever its count, since no role can outlive the object. The observer is not
  // removed from an object that is already ending.
  watched_.erase(object);
  if (object == externalView_) {
    // Cleared before GetView is asked, so that the signals are connected to the own view, which
    // takes over.
    externalView_ = nullptr;
    ConnectViewSignals(GetView(), true);
  }
  if (object == selectable_) selectable_ = nullptr;
  if (object == extra_) extra_ = nullptr;
  if (object == commandAction_) {
    commandAction_ = nullptr;
    // Its select options went with it.
    RefreshSnapAction();
  }
  if (object == secondObject_) secondObject_ = nullptr;
  if (object == dimensionOwner_) dimensionOwner_ = nullptr;
  if (object == externalDrawPacket_) externalDrawPacket_ = nullptr;
  if (object == activeGrip_) activeGrip_ = nullptr;
  if (object == referenceObject_) referenceObject_ = nullptr;
  if (object == externalSelectOptions_) externalSelectOptions_ = nullptr;
}
