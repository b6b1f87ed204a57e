/*
 * Turns clicks and the owner's selection requests into a new list of parts, hands that list to the
 * owner and signals how many parts are then selected. The selection itself lives in the owner;
 * this command keeps the parts picked since the last redraw, the current object and a scratch
 * list. A click runs from the entity to its part, then to the toggle or replace step, and ends in
 * a redraw that empties the list of changed parts. Starting the command or attaching a design
 * leads to a redisplay, whose first redraw is a full one.
 */
#include "commands/selection/KelSelectMultipleObjects.h"

#include "commands/managers/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"

#include <utility>

namespace {

// The pointers are null until RegisterTexts runs and again after ForgetTexts, and WordingOf then
// supplies the fallback wording.
struct SelectTexts {
  TklText* SelectObject = nullptr;
  TklText* SelectObjects = nullptr;
  TklText* ChangedObject = nullptr;
};

SelectTexts& SelectCommandTexts() {
  static SelectTexts texts;
  return texts;
}

std::string WordingOf(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// Both macros rely on their surroundings: the first needs a variable named owner in scope, the
// second a member function's this.
#define KEL_OWNER_SIGNAL(Name) TklSignalKey(owner, TKL_OPERATION(TklDesignManager, Name))
#define KEL_SELECT_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklSelectMultipleObjectsCommand, Name))

}  // namespace

// Objects that are not groups pass, and so do groups whose owner is not a part. A part's group
// passes if the command lists that part as changed; with a null command it is held back.
bool TklSelectCommandObjectFilter::Test(TklObject* object) {
  auto* group = dynamic_cast<TklEntities*>(object);
  if (!group) return true;
  auto* part = dynamic_cast<Partyp*>(group->Owner());
  if (!part) return true;
  return command_ && command_->IsAlteredPart(part);
}

void TklSelectMultipleObjectsCommand::ForgetTexts() { SelectCommandTexts() = {}; }

void TklSelectMultipleObjectsCommand::RegisterTexts() {
  SelectTexts& texts = SelectCommandTexts();
  texts.SelectObject = CurrentTextClass::CreateText("SELECT_OBJECT_STR", "Select Object");
  texts.SelectObjects = CurrentTextClass::CreateText("SELECT_OBJECTS_STR", "Select Objects");
  texts.ChangedObject = CurrentTextClass::CreateText("CHANGED_OBJECT_STR", "Changed object <%s1> name to <%s2>.");
}

// The fallback repeats the default given in RegisterTexts; keep the two equal, or the wording
// changes at start-up.
std::string TklSelectMultipleObjectsCommand::SelectObjectsText() {
  return WordingOf(SelectCommandTexts().SelectObjects, "Select Objects");
}

std::string TklSelectMultipleObjectsCommand::SelectObjectText() {
  return WordingOf(SelectCommandTexts().SelectObject, "Select Object");
}

std::string TklSelectMultipleObjectsCommand::ChangedObjectText() {
  return WordingOf(SelectCommandTexts().ChangedObject, "Changed object <%s1> name to <%s2>.");
}

TklSelectMultipleObjectsCommand::TklSelectMultipleObjectsCommand(std::uint8_t selectionMode, std::uint8_t connectFlags)
    : TklManagedCommand(connectFlags),
      selectionMode_(selectionMode),
      filter_(std::make_unique<TklSelectCommandObjectFilter>("Altered", this)),
      scratch_(std::make_unique<TklParts>()),
      changed_(std::make_unique<TklParts>()) {
  SetName(SelectObjectsText());
  SetOwnAction(std::make_unique<TklAction>());
}

// The action is detached here because virtual calls from the base destructor no longer reach this
// class's DetachAction.
TklSelectMultipleObjectsCommand::~TklSelectMultipleObjectsCommand() {
  SetCurrentObject(nullptr);
  SetComboBox(nullptr);
  ConnectOwner(GetOwner(), false);
  if (GetAction()) DetachAction(GetAction());
}

// One table serves both directions, so a signal added to it is also disconnected. A null owner is
// ignored, which lets callers pass GetOwner() unchecked.
void TklSelectMultipleObjectsCommand::ConnectOwner(TklDesignManager* owner, bool connect) {
  if (!owner) return;
  const std::pair<TklSignalKey, TklHandler> links[] = {
      {KEL_OWNER_SIGNAL(SignalSelectAllRequested), KEL_SELECT_HANDLER(HandleSelectAllRequest)},
      {KEL_OWNER_SIGNAL(SignalSelectLinkedRequested), KEL_SELECT_HANDLER(HandleSelectLinkedRequest)},
      {KEL_OWNER_SIGNAL(SignalUnselectAllRequested), KEL_SELECT_HANDLER(HandleUnselectAllRequest)},
      {KEL_OWNER_SIGNAL(SignalSelectionRequested), KEL_SELECT_HANDLER(HandleSelectionRequest)},
      {KEL_OWNER_SIGNAL(SignalDesignAttached), KEL_SELECT_HANDLER(HandleDesignAttached)},
  };
  for (const auto& [signal, handler] : links) {
    if (connect) {
      owner->ConnectHandler(this, signal, handler);
    } else {
      owner->DisconnectHandler(this, signal, handler);
    }
  }
  if (!connect) owner->DisconnectAttributesOf(this);
}

void TklSelectMultipleObjectsCommand::SetOwner(TklDesignManager* owner) {
  if (owner == GetOwner()) return;
  // The old owner must be released before the base call, while GetOwner() still returns it.
  ConnectOwner(GetOwner(), false);
  TklManagedCommand::SetOwner(owner);
  ConnectOwner(owner, true);
}

void TklSelectMultipleObjectsCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommand::ObjectDestroyed(object);
  if (object == currentObject_) currentObject_ = nullptr;
}

void TklSelectMultipleObjectsCommand::AttachAction(TklAction* action) {
  TklManagedCommand::AttachAction(action);
  // Picks are heard whatever the connect flags say.
  ListenEntityPick(action);
  // A change of the action drops the current object through ClearCurrentObject.
  action->ConnectHandler(this, TklSignalKey(action, TKL_OPERATION(TklAction, SignalChanged)),
                         KEL_SELECT_HANDLER(ClearCurrentObject));
}

void TklSelectMultipleObjectsCommand::DetachAction(TklAction* action) {
  TklManagedCommand::DetachAction(action);
  action->DisconnectHandler(this, TklSignalKey(action, TKL_OPERATION(TklAction, SignalChanged)),
                            KEL_SELECT_HANDLER(ClearCurrentObject));
}

TklEntities* TklSelectMultipleObjectsCommand::OwnerSelectedEntities() const {
  return GetOwner() ? GetOwner()->GetSelectedEntities() : nullptr;
}

const TklParts* TklSelectMultipleObjectsCommand::OwnerSelectedParts() const {
  return GetOwner() ? &GetOwner()->GetSelectedParts() : nullptr;
}

int TklSelectMultipleObjectsCommand::SelectedCount() const {
  const TklParts* selected = OwnerSelectedParts();
  return selected ? selected->Count() : 0;
}

// The count is read back from the owner after it took the list, so the signal tells what the owner
// holds. Going from two parts to one by unselecting B fires SignalOneSelected and then
// FirePickedPart with the remaining A, not with the clicked B. Without an owner nothing is
// signalled.
void TklSelectMultipleObjectsCommand::ApplySelection(const TklParts& parts) {
  TklDesignManager* owner = GetOwner();
  if (!owner) return;
  owner->SetSelectedParts(parts);
  switch (SelectedCount()) {
    case 0:
      SignalNoneSelected();
      break;
    case 1:
      SignalOneSelected();
      owner->FirePickedPart(owner->GetSelectedParts().GetPart(0));
      break;
    default:
      SignalSeveralSelected();
      break;
  }
}

// Builds the old selection plus the part in the scratch list. Whether the part is already selected
// is not checked here; PickPart checks it before calling.
void TklSelectMultipleObjectsCommand::AddToSelection(Partyp* part) {
  scratch_->Clear();
  if (const TklParts* selected = OwnerSelectedParts()) {
    for (int i = 0; i < selected->Count(); ++i) scratch_->AddPart(selected->GetPart(i));
  }
  scratch_->AddPart(part);
  ApplySelection(*scratch_);
  scratch_->Clear();
  ShowInComboBox(part);
  SetCurrentObject(part);
}

// Copies every selected part but this one: A, B, C without B gives A, C. The combo box then shows
// no part, yet the removed part becomes the current object.
void TklSelectMultipleObjectsCommand::RemoveFromSelection(Partyp* part) {
  scratch_->Clear();
  if (const TklParts* selected = OwnerSelectedParts()) {
    for (int i = 0; i < selected->Count(); ++i) {
      if (selected->GetPart(i) != part) scratch_->AddPart(selected->GetPart(i));
    }
  }
  ApplySelection(*scratch_);
  scratch_->Clear();
  ShowInComboBox(nullptr);
  SetCurrentObject(part);
}

void TklSelectMultipleObjectsCommand::PickPart(Partyp* part) {
  if (!part) return;
  // Entered before the selection changes, so that the changed-only redraw finds the part. A part
  // toggled twice before a redraw is listed once.
  if (!changed_->HasPart(part)) changed_->AddPart(part);
  if (selectionMode_ == kReplace) {
    scratch_->Clear();
    scratch_->AddPart(part);
    ApplySelection(*scratch_);
    scratch_->Clear();
  } else {
    const TklParts* selected = OwnerSelectedParts();
    if (selected && selected->HasPart(part)) {
      RemoveFromSelection(part);
    } else {
      AddToSelection(part);
    }
  }
  SignalStateChanged();
}

bool TklSelectMultipleObjectsCommand::IsAlteredPart(const Partyp* part) const {
  return part && changed_->HasPart(part);
}

void TklSelectMultipleObjectsCommand::PickEntity(TklEntity* entity) {
  // An entity whose owner is not a part gives null, which PickPart ignores.
  if (entity) PickPart(dynamic_cast<Partyp*>(entity->Owner()));
}

// With no hit the selection stays as it is, but the redraw still runs and the packet is still
// flagged.
void TklSelectMultipleObjectsCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  PickEntity(packet->BestHit());
  RedrawOwner();
  packet->SetSecondFlag(1);
}

// The request handlers bypass PickPart and so leave the list of changed parts alone. They
// therefore refresh through the owner instead of RedrawOwner, whose changed-only mode would hold
// back the groups of parts missing from that list.
void TklSelectMultipleObjectsCommand::HandleSelectAllRequest(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  if (!owner || !owner->GetDesign()) return;
  TklParts all;
  owner->GetDesign()->AddAllPartsTo(all);
  ApplySelection(all);
  SignalStateChanged();
  owner->RefreshDisplay();
}

void TklSelectMultipleObjectsCommand::HandleSelectLinkedRequest(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  if (!owner || !owner->GetDesign()) return;
  // The closures are added in place, so they go into a clone and the owner's list stays untouched
  // until ApplySelection.
  std::unique_ptr<TklParts> linked = owner->GetSelectedParts().CloneList();
  owner->GetDesign()->AddLinkClosuresOfList(*linked);
  ApplySelection(*linked);
  SignalStateChanged();
  owner->RefreshDisplay();
}

void TklSelectMultipleObjectsCommand::HandleUnselectAllRequest(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  if (!owner || !owner->GetDesign()) return;
  ApplySelection(TklParts());
  SignalStateChanged();
  owner->RefreshDisplay();
}

void TklSelectMultipleObjectsCommand::HandleSelectionRequest(TklEventObject*, TklSIGArgs* args) {
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  if (!design || !args || args->Count() < 1) return;
  // The part number counts from 1: in a design of five parts, 1 and 5 are accepted while 0 and 6
  // are ignored. The range is checked before the cast to int. Part lists, by contrast, are indexed
  // from 0.
  const auto n = args->Item(0).Integer();
  if (n < 1 || n > design->PartCount()) return;
  Partyp* part = design->GetPart(static_cast<int>(n));
  TklParts alone;
  alone.AddPart(part);
  ApplySelection(alone);
  ShowInComboBox(part);
  SignalStateChanged();
  owner->RefreshDisplay();
}

// An inactive command only notes the request in bit 0 of pending_, which HandleRedisplay clears.
void TklSelectMultipleObjectsCommand::HandleDesignAttached(TklEventObject*, TklSIGArgs*) {
  if (IsActive()) {
    Redisplay();
  } else {
    pending_ |= 1u;
  }
}

void TklSelectMultipleObjectsCommand::ClearCurrentObject(TklEventObject*, TklSIGArgs*) { SetCurrentObject(nullptr); }

// The early return keeps one observer registration per current object; setting the same part twice
// does not register again.
void TklSelectMultipleObjectsCommand::SetCurrentObject(Partyp* part) {
  if (part == currentObject_) return;
  if (currentObject_) currentObject_->RemoveDestroyObserver(this);
  currentObject_ = part;
  if (part) part->AddDestroyObserver(this);
}

void TklSelectMultipleObjectsCommand::HandleStarted(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  if (owner) {
    owner->SetCommandAction(GetAction());
    owner->SetFirstDisplayFlag(1);
  }
  FillComboBox();
  Redisplay();
}

void TklSelectMultipleObjectsCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  if (!owner) return;
  owner->SetExtraParts(TklParts());
  owner->RefreshParts();
  // Read after RefreshParts, so the selectable parts come from the refreshed list.
  owner->SetSelectableParts(owner->GetAllParts());
  FillComboBox();
  pending_ &= static_cast<std::uint8_t>(~1u);
  // Makes the RedrawOwner call below a full redraw whatever the redraw mode; later picks follow
  // the mode again.
  firstRedraw_ = true;
  RedrawOwner();
}

// The first redraw after a redisplay takes precedence over the mode. Changed-only mode needs a CAD
// system and falls back to a full redraw without one.
void TklSelectMultipleObjectsCommand::RedrawOwner() {
  TklDesignManager* owner = GetOwner();
  if (owner) {
    if (firstRedraw_) {
      owner->PushEntitiesAndRedraw();
      firstRedraw_ = false;
    } else if (redrawMode_ == kRefreshSelection) {
      owner->PushEntitiesAndRefresh();
    } else if (redrawMode_ == kChangedOnly && owner->GetCADSystem()) {
      owner->PushEntities();
      owner->GetCADSystem()->PaintEntities(filter_.get());
    } else {
      owner->PushEntitiesAndRedraw();
    }
  }
  // Must come after painting, because the filter looks up this list while PaintEntities runs. It
  // is emptied even without an owner, so old picks do not pile up.
  changed_->Clear();
}

void TklSelectMultipleObjectsCommand::ParentRefresh() {
  TklManagedCommand::ParentRefresh();
  if (currentObject_) SignalCurrentObject();
}

// Each generated method fires under a key made of this command and the method itself, so a
// listener connects with the same method's name.
#define KEL_SELECT_SIGNAL(Name)                                                                        \
  void TklSelectMultipleObjectsCommand::Name(TklSIGArgs* callerArgs) {                                 \
    FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklSelectMultipleObjectsCommand, Name))); \
  }

KEL_SELECT_SIGNAL(SignalCurrentObject)
KEL_SELECT_SIGNAL(SignalNoneSelected)
KEL_SELECT_SIGNAL(SignalOneSelected)
KEL_SELECT_SIGNAL(SignalSeveralSelected)

#undef KEL_SELECT_SIGNAL
#undef KEL_OWNER_SIGNAL
#undef KEL_SELECT_HANDLER
