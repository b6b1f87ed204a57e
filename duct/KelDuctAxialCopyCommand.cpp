/*
 * Lets the user pick one duct part as an axis and runs a wizard that copies another part round it.
 * The redisplay splits the design into candidates and parts to copy; an accepted pick then sets
 * the axis, runs the wizard and finishes, in that order, since the wizard reads the stored axis.
 * The command owns its list of parts but only observes the axis part, and drops the pointer when
 * that part is destroyed. Captions come from a map that StartModule fills and StopModule empties,
 * with built-in English as the fallback.
 */
#include "duct/KelDuctAxialCopyCommand.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelSelectEntityPacket.h"
#include "duct/KelSpecialForm.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestDuct.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"
#include "shapes/KelAxialCopyPart.h"

#include <array>
#include <map>
#include <unordered_set>
#include <utility>

namespace {

// Used twice: to create the texts at start-up and as the fallback in TextOf.
constexpr std::array<std::pair<const char*, const char*>, 2> kAxialCopyTexts{{
    {"SELECT_OBJECT_COPY_AXIS_STR", "Select Object Copy Axis"},
    {"AXIAL_COPY_WIZARD_STR", "Axial Copy Wizard"},
}};

// Built on first use, so it does not depend on the initialisation order of other static objects.
std::map<std::string, TklText*>& AxialCopyTexts() {
  static std::map<std::string, TklText*> texts;
  return texts;
}

}  // namespace

void TklDuctAxialCopySelectAxisCommand::StartModule() {
  for (const auto& [key, text] : kAxialCopyTexts) AxialCopyTexts()[key] = CurrentTextClass::CreateText(key, text);
}

// Only the pointers are forgotten; the text objects are not deleted here.
void TklDuctAxialCopySelectAxisCommand::StopModule() { AxialCopyTexts().clear(); }

// Without StartModule, "AXIAL_COPY_WIZARD_STR" still gives "Axial Copy Wizard", and an unknown key
// comes back as itself.
std::string TklDuctAxialCopySelectAxisCommand::TextOf(const std::string& key) {
  const auto found = AxialCopyTexts().find(key);
  if (found != AxialCopyTexts().end() && found->second) return found->second->GetText();
  for (const auto& [k, text] : kAxialCopyTexts) {
    if (key == k) return text;
  }
  return key;
}

TklDuctAxialCopySelectAxisCommand::TklDuctAxialCopySelectAxisCommand(const TklParts& partsToCopy)
    : TklManagedCommand(0), parts_(partsToCopy.CloneList()) {
  SetName(TextOf("SELECT_OBJECT_COPY_AXIS_STR"));
  SetEscapable(true);
  SetOwnAction(std::make_unique<TklAction>());
}

// Passing null withdraws the destroy observer, so the axis part cannot notify a command that is
// gone.
TklDuctAxialCopySelectAxisCommand::~TklDuctAxialCopySelectAxisCommand() { SetAxisPart(nullptr); }

void TklDuctAxialCopySelectAxisCommand::SetAxisPart(DuctPartyp* part) {
  // Needs the old pointer, so axis_ may be overwritten only afterwards.
  TklReplaceDestroyObserver(this, axis_, part);
  axis_ = part;
}

void TklDuctAxialCopySelectAxisCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommand::ObjectDestroyed(object);
  // Cleared directly, not through SetAxisPart, which would use the part while it is being
  // destroyed.
  if (object == axis_) axis_ = nullptr;
}

void TklDuctAxialCopySelectAxisCommand::AttachAction(TklAction* action) {
  TklManagedCommand::AttachAction(action);
  // When the pick flag is set, listening is left to the base; the constructor passes 0, for which
  // it is added here.
  if (!(ConnectFlags() & kEntityPick)) ListenEntityPick(action);
}

void TklDuctAxialCopySelectAxisCommand::HandleStarted(TklEventObject*, TklSIGArgs*) {
  if (TklDesignManager* owner = GetOwner()) {
    owner->SetCommandAction(GetAction());
    owner->SetFirstDisplayFlag(1);
  }
  Redisplay();
  RefreshOwnerDisplay();
}

void TklDuctAxialCopySelectAxisCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  if (!design) return;
  // A set, so that sorting the parts costs what the design's size does.
  std::unordered_set<const Partyp*> copied;
  for (int i = 0; i < parts_->Count(); ++i) copied.insert(parts_->GetPart(i));
  TklParts others;
  // The design numbers its parts from 1, while a TklParts list counts from 0. With five parts in
  // the design and two of them to copy, three become candidates.
  for (int i = 1; i <= design->PartCount(); ++i) {
    if (!copied.contains(design->GetPart(i))) others.AddPart(design->GetPart(i));
  }
  // The overlay owns both lists: the candidates for the axis, which can be
  // picked, and the parts to copy, which are only shown.
  auto* overlay = new TklEntities;
  SetOverlayEntities(overlay);
  // Released because the overlay takes ownership when they are added. Either may be null, and the
  // owner is then given null for that role.
  TklEntity* candidates = OwnerPickablePartsEntities(others).release();
  TklEntity* shown = OwnerPickablePartsEntities(*parts_).release();
  if (candidates) overlay->Add(candidates);
  if (shown) overlay->Add(shown);
  owner->SetSelectableEntities(static_cast<TklEntities*>(candidates));
  owner->SetExtraEntities(static_cast<TklEntities*>(candidates));
  owner->SetDisplayedEntities(static_cast<TklEntities*>(shown));
  RedrawOwner();
}

void TklDuctAxialCopySelectAxisCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  TklDesignManager* owner = GetOwner();
  TklEntity* hit = packet->BestHit();
  if (!owner || !hit) return;
  Partyp* part = owner->FindDesignPart(hit->Owner());
  // The hit may be a piece inside a part's drawing, with an owner that is no design part; the
  // search then climbs to the selectable entity that contains it.
  if (!part) {
    TklEntities* targets = owner->GetSelectableEntities();
    TklEntity* ancestor = targets ? targets->FindOwnedAncestor(hit) : nullptr;
    part = ancestor ? owner->FindDesignPart(ancestor->Owner()) : nullptr;
  }
  auto* axis = dynamic_cast<DuctPartyp*>(part);
  // Only another duct part of the design can be the axis.
  if (!axis || parts_->HasPart(axis)) return;
  packet->SetSecondFlag(1);
  SetAxisPart(axis);
  RunWizard();
  Finish();
}

// False covers a cancelled wizard as well as a missing design, axis or part to copy.
bool TklDuctAxialCopySelectAxisCommand::RunWizard() {
  TklDesignManager* owner = GetOwner();
  auto* design = owner ? dynamic_cast<CritereonSetTyp*>(owner->GetDesign()) : nullptr;
  if (!design || !axis_ || parts_->Count() == 0) return false;
  auto copy = std::make_unique<AxialCopyPartyp>();
  copy->SetDuctDesign(design);
  // Both parts are fetched again from the design by their index, which yields the design's own
  // criterion objects; only the first part in the list is copied.
  copy->SetCopiedPart(design->GetCriterion(parts_->GetPart(0)->IndexInOwner()));
  copy->SetAxisPart(design->GetCriterion(axis_->IndexInOwner()));
  if (TSpecialForm::EditAndApply(TextOf("AXIAL_COPY_WIZARD_STR"), std::move(copy)) != 1) return false;
  // The lists are rebuilt because the design has grown; new copies are not among the parts to
  // copy, so they count as candidates.
  Redisplay();
  RefreshOwnerDisplay();
  return true;
}
