/*
 * Takes a reference part first and a point second, with one modifier object tying the two stages
 * together. HandleRedisplay sorts the design's parts into candidates and others,
 * HandleEntityPicked accepts a click on a candidate, and ChooseReferencePart sets the modifier up
 * and hands it to the view action. From then on hovering redraws the angle arc, and a picked point
 * is accepted instead of refused. Ownership of the modifier moves between the command and the
 * action, while modifier_ points at it in both states. Init makes the part lists, so it has to run
 * before anything that reads them.
 */
#include "commands/selection/KelRelativeAngle3DPoint.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/modifiers/KelModifyRelativeAngleLine.h"
#include "commands/managers/KelPartListRefresh.h"
#include "commands/managers/KelPartsManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelVectorHolders.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"

#include <algorithm>
#include <vector>

namespace {

// The pointers are null before RegisterTexts and again after ForgetTexts; AngleSnapWording then
// uses the English fallback its caller passes.
struct RelativeAngleTexts {
  TklText* SelectObject = nullptr;
  TklText* SelectPoint = nullptr;
  TklText* NotSelected = nullptr;
};

RelativeAngleTexts& AngleSnapTexts() {
  static RelativeAngleTexts texts;
  return texts;
}

std::string AngleSnapWording(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

}  // namespace

// A command built before this has run gets the fallback wording as its name, since Init reads the
// text once and stores the result.
void TklRelativeAngle3DPointCommand::RegisterTexts() {
  AngleSnapTexts().SelectObject =
      CurrentTextClass::CreateText("SELECT_RELATIVE_ANGLE_SNAP_OBJECT_STR", "Select Relative Angle Snap Object");
  AngleSnapTexts().SelectPoint =
      CurrentTextClass::CreateText("SELECT_RELATIVE_ANGLE_SNAP_POINT_STR", "Select Relative Angle Snap Point");
  AngleSnapTexts().NotSelected = CurrentTextClass::CreateText("RELATIVE_ANGLE_SNAP_OBJECT_NOT_SELECTED_STR",
                                                              "Relative angle snap object not selected.");
}

// Drops the pointers and deletes no text object.
void TklRelativeAngle3DPointCommand::ForgetTexts() { AngleSnapTexts() = {}; }

TklRelativeAngle3DPointCommand::TklRelativeAngle3DPointCommand(Partyp* activePart, std::uint8_t flags,
                                                               const TqmPointRec& datum, double angle)
    : TklSelectRelative3DPointCommand(flags), anglePoint_(std::make_unique<TqmContainedPoint>(TqmPointRec{0, 0, 0, 1})) {
  // Starts on the default axis with the datum as its current point as well. MakeModifier puts in
  // the real axis once there is a reference part.
  ownedModifier_ = std::make_unique<Tkl3DLineRelativeAngleModify>(datum, false, false, angle, TqmLineRec().SetDefault(),
                                                                  datum);
  modifier_ = ownedModifier_.get();
  // Lets ObjectDestroyed notice when an action that holds the modifier deletes it.
  modifier_->AddDestroyObserver(this);
  // The base attached its own action before this class could hear picks.
  if (GetAction()) ListenEntityPick(GetAction());
  // The virtual setters called by Init run this class's versions here, even when a derived class
  // overrides them, because the derived part is not built yet.
  Init(activePart, flags, datum, angle);
}

TklRelativeAngle3DPointCommand::~TklRelativeAngle3DPointCommand() {
  SetAngleEdit(nullptr);
  SetObjectCombo(nullptr);
  TklReplaceDestroyObserver(this, activePart_, nullptr);
  TklReplaceDestroyObserver(this, referencePart_, nullptr);
  // Has to happen before the members go: destroying ownedModifier_ would otherwise notify an
  // observer that is already half destroyed. It matters just as much when an action holds the
  // modifier and outlives the command.
  if (modifier_) modifier_->RemoveDestroyObserver(this);
}

void TklRelativeAngle3DPointCommand::Init(Partyp* activePart, std::uint8_t flags, const TqmPointRec& datum,
                                          double angle) {
  SetConnectFlags(flags);
  SetName(AngleSnapWording(AngleSnapTexts().SelectObject, "Select Relative Angle Snap Object"));
  anglePoint_->SetValue(TqmPointRec{0, 0, 0, 1});
  // The lists are replaced, not cleared, so a reference taken earlier from Candidates, OtherParts
  // or ReferencePartList dangles after a second Init.
  candidates_ = std::make_unique<TklParts>();
  others_ = std::make_unique<TklParts>();
  reference_ = std::make_unique<TklParts>();
  SetActivePart(activePart);
  SetAngle(angle);
  SetDatumPoint(datum);
  SetReferencePart(nullptr);
}

void TklRelativeAngle3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  TklSelectRelative3DPointCommand::ObjectDestroyed(object);
  angleEdit_.Forget(object);
  objectCombo_.Forget(object);
  if (object == activePart_) activePart_ = nullptr;
  // Losing the reference part puts the command back in its first stage, where entity picks count
  // again. The list is checked because it is null until Init has made it.
  if (object == referencePart_) {
    referencePart_ = nullptr;
    if (reference_) reference_->Clear();
  }
  if (object == modifier_) {
    // Freed with the action that held it: a new one takes its place.
    (void)ownedModifier_.release();
    // A replacement is made at once because MakeModifier uses modifier_ without a null check. It
    // begins on the default axis even if a reference part is set, so MakeModifier must run again
    // before it follows that part.
    ownedModifier_ = std::make_unique<Tkl3DLineRelativeAngleModify>(GetDatumPoint(), false, false, angle_,
                                                                    TqmLineRec().SetDefault(), GetDatumPoint());
    modifier_ = ownedModifier_.get();
    modifier_->AddDestroyObserver(this);
  }
}

void TklRelativeAngle3DPointCommand::SetAngle(double angle) {
  angle_ = angle;
  ShowAngle();
}

void TklRelativeAngle3DPointCommand::SetActivePart(Partyp* part) {
  // Needs the old pointer to move the destroy observer from one part to the other, so it comes
  // before the assignment.
  TklReplaceDestroyObserver(this, activePart_, part);
  activePart_ = part;
}

// Moves just the pointer and its destroy observer. The prompt, the modifier and the arc are
// brought into line by ChooseReferencePart, so calling this alone leaves them as they were.
void TklRelativeAngle3DPointCommand::SetReferencePart(Partyp* part) {
  TklReplaceDestroyObserver(this, referencePart_, part);
  referencePart_ = part;
}

TklParts& TklRelativeAngle3DPointCommand::ReferencePartList() {
  std::vector<Partyp*> parts;
  if (referencePart_) parts.push_back(referencePart_);
  RefillPartList(*reference_, parts);
  return *reference_;
}

Tkl3DLineRelativeAngleModify* TklRelativeAngle3DPointCommand::MakeModifier() {
  TqmLineRec axis;
  // The result of GetAxisFrame is ignored below, so the default has to be in place first; it also
  // serves when there is no reference part.
  axis.SetDefault();
  if (referencePart_) (void)referencePart_->GetAxisFrame(axis);
  TqmPointRec current = GetDatumPoint();
  if (GetAction()) current = GetAction()->GetCurrentPoint();
  // Sets up the existing object again instead of making a new one. This works whether the command
  // or the action owns it at the moment, and pointers to it stay good.
  modifier_->Init(GetDatumPoint(), false, false, angle_, axis, current);
  return modifier_;
}

void TklRelativeAngle3DPointCommand::ShowCross(bool shown) {
  if (!GetAction()) return;
  if (auto* cross = GetAction()->FindByClass<TklSnapCrossAction>()) cross->SetEnabled(shown);
}

void TklRelativeAngle3DPointCommand::TakeModifierBack() {
  TklAction* action = GetAction();
  // Goes on only when the action really holds our modifier. Otherwise ownedModifier_ may own it
  // already, and the reset below would delete the very object it is given.
  if (!action || !modifier_ || action->GetModifier() != modifier_) return;
  // The action returns the modifier as a base pointer. That pointer is released without deleting,
  // and ownership is taken up again through modifier_, which has the derived type ownedModifier_
  // needs.
  std::unique_ptr<TklModify> back = action->SetModifier(nullptr);
  (void)back.release();
  ownedModifier_.reset(modifier_);
}

void TklRelativeAngle3DPointCommand::ChooseReferencePart(Partyp* part) {
  // Tested before SetReferencePart fills the pointer: the cross is switched on for a first choice,
  // not when one reference part replaces another.
  if (!referencePart_) ShowCross(true);
  SetReferencePart(part);
  SetName(AngleSnapWording(AngleSnapTexts().SelectPoint, "Select Relative Angle Snap Point"));
  if (TklAction* action = GetAction()) {
    MakeModifier();
    // On a later choice the action holds the modifier already and ownedModifier_ is empty. Passing
    // it on again would take the modifier away from the action.
    if (action->GetModifier() != modifier_) {
      // Whatever held the point before gives way; the action owns ours now.
      std::unique_ptr<TklModify> old = action->SetModifier(std::move(ownedModifier_));
      old.reset();
    }
    if (TklAngleDimensionAction* dimension = GetAngleDimensionAction()) {
      // Enabled before the refresh, which returns early for a disabled dimension. The arc is thus
      // set up at once, without waiting for the mouse to move.
      dimension->SetEnabled(true);
      RefreshAngleDimension();
      anglePoint_->SetValue(action->GetCurrentPoint());
      action->AcceptVector(anglePoint_->GetValue().AsVector(), anglePoint_.get());
    }
  }
  Redisplay();
}

TklAngleDimensionAction* TklRelativeAngle3DPointCommand::GetAngleDimensionAction() const {
  return GetAction() ? GetAction()->FindByClass<TklAngleDimensionAction>() : nullptr;
}

// Spans the arc from the axis direction to the current point, in the plane of the two. With the
// datum at (0,0,0), d as (1,0,0) and the current point at (0,5,0), the arc runs from (1,0,0) to
// (0,5,0) around a normal along +Z.
void TklRelativeAngle3DPointCommand::RefreshAngleDimension() {
  TklAngleDimensionAction* dimension = GetAngleDimensionAction();
  if (!referencePart_ || !dimension || !dimension->IsEnabled() || !modifier_ || !GetAction()) return;
  TqmVectorRec d = modifier_->Reference().UnitDirection();
  if (!modifier_->IsForward()) d = d.Negated();
  const TqmPointRec datum = GetDatumPoint();
  const TqmVectorRec v = datum.VectorTo(GetAction()->GetCurrentPoint());
  TqmVectorRec normal;
  // A point on the datum, or on the line through it along the axis, gives no cross product and so
  // no plane; the arc then stays as it was.
  if (!d.TryCross(v, normal)) return;
  TqmLineRec axis;
  axis.SetDefault();
  (void)referencePart_->GetAxisFrame(axis);
  dimension->CreateFromArc(datum, datum.Plus(d), datum.Plus(v), normal, axis.Length / 2);
}

void TklRelativeAngle3DPointCommand::AttachAction(TklAction* action) {
  TklSelectRelative3DPointCommand::AttachAction(action);
  if (!action) return;
  // Stopping first keeps a single connection even if this action was listened to before, as it can
  // be from the constructor.
  StopEntityPick(action);
  ListenEntityPick(action);
}

void TklRelativeAngle3DPointCommand::DetachAction(TklAction* action) {
  TklSelectRelative3DPointCommand::DetachAction(action);
  if (action) StopEntityPick(action);
}

// Counts in the first stage alone; once a reference part is set, the packet is left untouched for
// others.
void TklRelativeAngle3DPointCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  if (referencePart_) return;
  TklEntity* hit = packet->BestHit();
  Partyp* part = hit ? dynamic_cast<Partyp*>(hit->Owner()) : nullptr;
  // The hit may be a nested entity whose own owner is not a part. The search then goes up to an
  // ancestor among the selectable entities and takes the part that owns that one.
  if (!part && hit && GetOwner() && GetOwner()->GetSelectableEntities()) {
    if (TklEntity* ancestor = GetOwner()->GetSelectableEntities()->FindOwnedAncestor(hit)) {
      part = dynamic_cast<Partyp*>(ancestor->Owner());
    }
  }
  // Refuses the active part and the unlinked parts, which are displayed too. The list is filled by
  // HandleRedisplay, so before the first redisplay no click is accepted.
  if (!part || !candidates_->HasPart(part)) return;
  ChooseReferencePart(part);
  packet->SetSecondFlag(1);
}

void TklRelativeAngle3DPointCommand::HandleStarted(TklEventObject*, TklSIGArgs*) {
  ShowCross(!referencePart_);
  if (TklDesignManager* owner = GetOwner()) {
    owner->SetCommandAction(GetAction());
    owner->SetFirstDisplayFlag(2);
  }
  Redisplay();
  RefreshOwnerDisplay();
}

void TklRelativeAngle3DPointCommand::HandleSuspended(TklEventObject* sender, TklSIGArgs* args) {
  TklSelectRelative3DPointCommand::HandleSuspended(sender, args);
  ShowCross(false);
  TakeModifierBack();
}

// Splits the design by links to the active part. Take four parts with part 1 active, and a walk
// that marks part 2 and, through a cycle, part 1 again: the candidates are part 2, and the others
// are parts 1, 3 and 4.
void TklRelativeAngle3DPointCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  // Gathered in plain arrays: nothing is freed while they live.
  std::vector<Partyp*> candidates;
  // The walk's marks by place in the design, when the active part is of it:
  // the parts of the design not linked are found without reading any part.
  std::vector<bool> walked;
  if (activePart_) {
    TklParts self;
    self.SetWatchesItems(false);
    self.AddPart(activePart_);
    activePart_->CollectAllLinkedPartsExcept(&self, candidates, walked);
    // The active part comes back along a cycle: it is no candidate.
    const auto active = std::find(candidates.begin(), candidates.end(), activePart_);
    if (active != candidates.end()) candidates.erase(active);
  }
  RefillPartList(*candidates_, candidates);
  std::vector<Partyp*> others;
  if (design) {
    const auto count = static_cast<std::size_t>(design->PartCount());
    // The marks fit only if the active part is of this design and there is one slot per part plus
    // slot 0, which stays unused because parts are numbered from 1. Failing that, they are rebuilt
    // from the candidates.
    if (!activePart_ || activePart_->GetOwner() != design || walked.size() != count + 1) {
      // The candidates marked by their place in the design, which a part of
      // the design always knows.
      walked.assign(count + 1, false);
      for (const Partyp* part : candidates) walked[static_cast<std::size_t>(design->IndexOfPart(part))] = true;
    }
    // The walk marked the active part too where a cycle brought it back.
    for (std::size_t i = 1; i <= count; ++i) {
      Partyp* part = design->GetPart(static_cast<int>(i));
      if (!walked[i] || part == activePart_) others.push_back(part);
    }
  }
  RefillPartList(*others_, others);
  if (owner) {
    {
      // The four roles' entities are found in one walk of the tree.
      const TklRoleEntitiesBatch batch(owner->PartsManager());
      owner->SetDisplayedParts(*others_);
      owner->SetSelectableParts(*candidates_);
      owner->SetExtraParts(*candidates_);
      owner->SetSelectedParts(ReferencePartList());
    }
    // Stands after the inner block so that the batch has ended before the entities are pushed.
    owner->PushEntitiesAndRedraw();
  }
  RefreshObjectCombo();
}

void TklRelativeAngle3DPointCommand::HandlePointSelected(TklSelectEntityPacket* packet) {
  if (!referencePart_) {
    ReportNoReference();
    return;
  }
  SetPoint(packet->GetPickPoint());
  // Calls TklManagedCommand directly and so skips the version in TklSelect3DPointBaseCommand,
  // which would call Finish and set the packet's second flag itself.
  TklManagedCommand::HandlePointSelected(packet);
}

void TklRelativeAngle3DPointCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  TklSelectRelative3DPointCommand::HandlePointHovered(packet);
  RefreshAngleDimension();
}

std::string TklRelativeAngle3DPointCommand::NotSelectedText() {
  return AngleSnapWording(AngleSnapTexts().NotSelected, "Relative angle snap object not selected.");
}
