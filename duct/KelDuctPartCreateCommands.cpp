/*
 * Runs the interactive creation of a part or a construction line, from the first picked point to
 * the placed second end. The base command owns a point picker as a child; its signals store the
 * point and any snapped node, call the virtual CreateNewPart, then start the command from
 * CreateActivateCommand. The duct classes override these two steps and the completion handlers,
 * which link the second end and refresh the view. The new part joins the design at the first
 * point, so newPart_ is what a later cancel removes. StartModule fills the shared text table, and
 * lookups still work from built-in defaults when it is empty.
 */
#include "duct/KelDuctPartCreateCommands.h"

#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/moves/KelPartActivatePoints.h"
#include "commands/dialogs/KelPointDialogs.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "duct/KelDuctActivateCommands.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "foundation/KelText.h"
#include "model/KestLink.h"
#include "model/KestParts.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelPropertyEdits.h"

#include <array>
#include <map>
#include <utility>

// Names the method through the base class, so a derived class can pass its overridden virtual
// handlers with the same macro.
#define KEL_CREATE_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklPartCreatePointsSelectCommand, Name))

namespace {

// Pairs of text key and default wording. The wording is handed to CreateText and also serves
// TextOf directly when no text object is registered.
constexpr std::array<std::pair<const char*, const char*>, 9> kCreateTexts{{
    {"CREATE_PART_STR", "Create Part"},
    {"SELECT_FIRST_POINT_STR", "Select First Point"},
    {"LINK_PART_TO_CONSTRUCTION_LINE_STR", "Link part node to construction line?"},
    {"LINK_CONSTRUCTION_LINE_TO_NODE_STR", "Link construction line to node?"},
    {"RELOCATE_PART_END_STR", "Relocate Part End"},
    {"RELOCATe_OBLIQUE_PART_END_STR", "Relocate Oblique Part End"},
    {"SELECT_ACTIVE_NODE_STR", "Select Activate Node"},
    {"SELECT_OBJECT_COPY_AXIS_STR", "Select Object Copy Axis"},
    {"AXIAL_COPY_WIZARD_STR", "Axial Copy Wizard"},
}};

// A function-local static is built on first use, so the map does not depend on the order in which
// other static objects are set up.
std::map<std::string, TklText*>& CreateTexts() {
  static std::map<std::string, TklText*> texts;
  return texts;
}

TqmXYZArray XYZ(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

}  // namespace

void TklPartCreatePointsSelectCommand::StartModule() {
  // Assigning through the key means a second start replaces the entries instead of adding
  // duplicates.
  for (const auto& [key, text] : kCreateTexts) CreateTexts()[key] = CurrentTextClass::CreateText(key, text);
}

void TklPartCreatePointsSelectCommand::StopModule() { CreateTexts().clear(); }

// Looks in three places: the registered text object, then the default table, then the key itself.
// Before StartModule, "CREATE_PART_STR" therefore gives "Create Part", while a key found nowhere
// comes back unchanged, so the caller always has something to show.
std::string TklPartCreatePointsSelectCommand::TextOf(const std::string& key) {
  const auto found = CreateTexts().find(key);
  if (found != CreateTexts().end() && found->second) return found->second->GetText();
  for (const auto& [k, text] : kCreateTexts) {
    if (key == k) return text;
  }
  return key;
}

// Compares with Yes alone, so any other result of the box counts as a refusal.
bool TklPartCreatePointsSelectCommand::ConfirmLink(const std::string& question) {
  return ShowMessageDialog(question, TklMessageType::Confirmation, MessageButtonYes | MessageButtonNo) ==
         ModalResultYes;
}

// ---- TklPartCreatePointsSelectCommand

TklPartCreatePointsSelectCommand::TklPartCreatePointsSelectCommand(std::uint8_t connectFlags)
    : TklManagedCommands(connectFlags) {
  SetHint("CreatingaPart");
  SetName(TextOf("CREATE_PART_STR"));
  SetEscapable(true);
  auto picker = TklModifiedSelect3DPointCommand::Create(false, connectFlags);
  // The plain pointer is taken while the unique_ptr still holds the picker. Ownership passes to
  // the child list at the end of the constructor, and picker_ is only a reference to that child.
  picker_ = picker.get();
  picker_->SetName(TextOf("SELECT_FIRST_POINT_STR"));
  picker_->SetOptionFlag(true);
  // Needs picker_ to be set, because the dialog is made for the picker's own free selection.
  BuildDialogs();
  picker_->ConnectHandler(this,
                          TklSignalKey(picker_, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalFreePointChosen)),
                          KEL_CREATE_HANDLER(HandleFreePointSelected));
  // A centre-line point is reported as a node too; a point snap has no node.
  picker_->ConnectHandler(this, TklSignalKey(picker_, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalNodeChosen)),
                          KEL_CREATE_HANDLER(HandleSnapPointSelected));
  picker_->ConnectHandler(this,
                          TklSignalKey(picker_, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalSnapPointChosen)),
                          KEL_CREATE_HANDLER(HandleSnapPointSelected));
  AddChild(std::move(picker));
}

TklPartCreatePointsSelectCommand::~TklPartCreatePointsSelectCommand() {
  // A null replacement ends the observation of each remembered object, so that none of them
  // notifies this command after it is gone.
  TklReplaceDestroyObserver(this, snappedPart_, nullptr);
  TklReplaceDestroyObserver(this, snappedNode_, nullptr);
  TklReplaceDestroyObserver(this, newPart_, nullptr);
}

// The comparisons are independent tests against the three remembered pointers. Clearing newPart_
// matters most: HandleCancel would otherwise try to delete a part that no longer exists.
void TklPartCreatePointsSelectCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommands::ObjectDestroyed(object);
  if (object == snappedPart_) snappedPart_ = nullptr;
  if (object == snappedNode_) snappedNode_ = nullptr;
  if (object == newPart_) newPart_ = nullptr;
}

void TklPartCreatePointsSelectCommand::BuildDialogs() {
  // The snaps bring their own dialogs; the free pick shows "Select Point".
  auto* dialog = MakeCommandDialog<TSelectPointDialogForm>(picker_->FreeSelect());
  picker_->SetSelectDialogForm(dialog);
  picker_->SetPointEdit(dialog->PointEdit());
  picker_->SetActivePlaneCombo(dialog->Control<TklPlatformComboBox>("ActivePlaneComboBox"));
  picker_->SetPlaneEdit(dialog->Control<TklFloatPropertyEdit>("PlaneEdit"));
}

void TklPartCreatePointsSelectCommand::SetNewPart(Partyp* part) {
  // Must run before the assignment, because it needs the old part to stop observing it. A null
  // part just ends the observation.
  TklReplaceDestroyObserver(this, newPart_, part);
  newPart_ = part;
}

int TklPartCreatePointsSelectCommand::NewPartIndex() const {
  Assemblytyp* design = GetOwner() ? GetOwner()->GetDesign() : nullptr;
  return design && newPart_ ? design->IndexOfPart(newPart_) : 0;
}

// The flag is stored even without an activate command, and StartActivate hands it on later. The
// duct constructor relies on this, since it sets the flag before any point is picked.
void TklPartCreatePointsSelectCommand::SetLineActionFlag(bool on) {
  lineAction_ = on;
  if (activate_) activate_->SetLineActionEnabled(on);
}

Ductsetyp* TklPartCreatePointsSelectCommand::OwnerDuctDesign() const {
  // Gives null both without an owner and when the owner's design is of another class, so callers
  // need a single test.
  return GetOwner() ? dynamic_cast<Ductsetyp*>(GetOwner()->GetDesign()) : nullptr;
}

TklDuctDesignManager* TklPartCreatePointsSelectCommand::OwnerDuctManager() const {
  return dynamic_cast<TklDuctDesignManager*>(GetOwner());
}

void TklPartCreatePointsSelectCommand::SetOwner(TklDesignManager* owner) {
  TklManagedCommands::SetOwner(owner);
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  // Without a design the picker keeps the part lists it had.
  if (!design) return;
  // Gathers the parts present at the moment the owner is set; the same list serves for snapping
  // and for picking.
  TklParts parts;
  design->AddAllPartsTo(parts);
  picker_->SetSnapParts(parts);
  picker_->SetPickableParts(parts);
}

void TklPartCreatePointsSelectCommand::StartActivate(bool escapable) {
  std::unique_ptr<TklPartActivatePointsSelectCommand> command = CreateActivateCommand();
  // CreateNewPart reports nothing to its caller, so a failed creation is noticed here: the duct
  // override returns no command when there is no new part, and the picking ends without a second
  // step.
  if (!command) return;
  activate_ = command.get();
  // The flag and the escape setting are applied before the command joins as a child, while the
  // local pointer still owns it.
  activate_->SetLineActionEnabled(lineAction_);
  activate_->SetEscapable(escapable);
  AddChild(std::move(command));
}

void TklPartCreatePointsSelectCommand::HandleFreePointSelected(TklEventObject*, TklSIGArgs*) {
  // Stored first, because the duct versions of CreateNewPart read it through GetFirstPoint.
  first_ = picker_->GetPoint();
  (void)CreateNewPart();
  // The new part cannot be left half made: escape cancels the whole
  // creation.
  StartActivate(false);
}

void TklPartCreatePointsSelectCommand::HandleSnapPointSelected(TklEventObject*, TklSIGArgs*) {
  // The observer is moved while snappedPart_ still names the previous part; the node below follows
  // the same order.
  TklReplaceDestroyObserver(this, snappedPart_, picker_->GetPickedPart());
  snappedPart_ = picker_->GetPickedPart();
  TklReplaceDestroyObserver(this, snappedNode_, picker_->GetPickedNode());
  snappedNode_ = picker_->GetPickedNode();
  // Part, node and point must all be in place before CreateNewPart, which links the new part's
  // first end to the snapped node. A snap without a node leaves snappedNode_ null, and the duct
  // versions then skip the link.
  first_ = picker_->GetPoint();
  (void)CreateNewPart();
  // Unlike after a free point, the second step may be escaped by itself here.
  StartActivate(true);
}

bool TklPartCreatePointsSelectCommand::AskAndLink(Partyp* part, LinkNodetyp* node, LinkNodetyp* otherNode,
                                                  const std::string& question) {
  // The question stands last in the test, so no box appears when a part or node is missing. The
  // result is that of the link itself, so false can mean a missing object, a refusal or a link
  // that was not made.
  if (!part || !node || !otherNode || !ConfirmLink(question)) return false;
  return part->LinkNodeObjects(node, otherNode);
}

void TklPartCreatePointsSelectCommand::HandleCancel() {
  Partyp* part = newPart_;
  if (!part) return;
  // The part is forgotten before it is deleted, so its destruction finds no observer here and a
  // second cancel returns at once.
  SetNewPart(nullptr);
  if (Assemblytyp* design = part->GetOwner()) {
    // The index is asked from the design at this moment, because it may have shifted since the
    // part was added.
    design->DeletePart(design->IndexOfPart(part));
  }
  if (TklDesignManager* owner = GetOwner()) owner->RegenerateDisplay();
}

// ---- TklDuctPartCreatePointsSelectCommand

TklDuctPartCreatePointsSelectCommand::TklDuctPartCreatePointsSelectCommand(std::uint8_t connectFlags)
    : TklPartCreatePointsSelectCommand(connectFlags) {
  // No activate command exists yet, so this only stores the flag for StartActivate to pass on.
  SetLineActionFlag(true);
}

namespace {

// A new criterion of the duct design with its two end nodes at the point.
CritereonTyp* AddCriterionAt(Ductsetyp& design, const TqmPointRec& point) {
  // The design makes the criterion and keeps it; the index it returns is used at once to fetch the
  // pointer.
  CritereonTyp* part = design.GetCriterion(design.AddNewCriterion());
  if (!part) return nullptr;
  // End nodes are added only where missing, so a criterion that already comes with them does not
  // get a second pair.
  if (!part->EndNode(0)) part->AddNode(0.0);
  if (!part->EndNode(1)) part->AddNode(1.0);
  // Both ends get the same point; the activate command later moves the second one away.
  part->SetEndPoint(0, XYZ(point));
  part->SetEndPoint(1, XYZ(point));
  return part;
}

// A null part or a part of another class gives false, so LinkToPart links to it without asking.
bool IsConstructionLine(const Partyp* part) {
  const auto* criterion = dynamic_cast<const CritereonTyp*>(part);
  return criterion && criterion->IsCentreLine();
}

}  // namespace

Partyp* TklDuctPartCreatePointsSelectCommand::CreateNewPart() {
  Ductsetyp* design = OwnerDuctDesign();
  if (!design) return nullptr;
  CritereonTyp* part = AddCriterionAt(*design, GetFirstPoint());
  if (!part) return nullptr;
  // Registered before the link below, so the part is already known to HandleCancel while a
  // question may be open.
  SetNewPart(part);
  // A duct part is round at both ends, so it is drawn and developed as one.
  part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::Cylinder));
  part->SetDiameter(0, TklMDLMorphConduit::DefaultDiameter());
  part->SetDiameter(1, TklMDLMorphConduit::DefaultDiameter());
  // Joins end 0 only. End 1 is linked by HandleActivated once the second point has been picked.
  if (GetSnappedNode()) LinkToPart(part, part->EndNode(0), GetSnappedPart(), GetSnappedNode());
  return part;
}

std::string TklDuctPartCreatePointsSelectCommand::LinkQuestion() const {
  return TextOf("LINK_PART_TO_CONSTRUCTION_LINE_STR");
}

void TklDuctPartCreatePointsSelectCommand::LinkToPart(Partyp* part, LinkNodetyp* node, Partyp* otherPart,
                                                      LinkNodetyp* otherNode) {
  if (!part || !node || !otherNode) return;
  // Only a construction line brings up the question; a refusal leaves the part in the design,
  // unlinked.
  if (IsConstructionLine(otherPart)) {
    (void)AskAndLink(part, node, otherNode, LinkQuestion());
  } else {
    (void)part->LinkNodeObjects(node, otherNode);
  }
}

std::unique_ptr<TklPartActivatePointsSelectCommand> TklDuctPartCreatePointsSelectCommand::CreateActivateCommand() {
  // Returning null for a missing part, or one that is not a criterion, makes StartActivate stop
  // quietly.
  auto* part = dynamic_cast<CritereonTyp*>(GetNewPart());
  if (!part) return nullptr;
  auto command = std::make_unique<TklDuctPartStraightActivatePointsSelectCommand>(part, 1, false, 0);
  // The handlers are named through the base class but are virtual, so the construction line
  // command inherits this wiring and still gets its own completion.
  command->SetCompletionHandler(this, KEL_CREATE_HANDLER(HandleActivateCompleted));
  command->SetActivatedHandler(KEL_CREATE_HANDLER(HandleActivated));
  return command;
}

void TklDuctPartCreatePointsSelectCommand::HandleActivated(TklEventObject*, TklSIGArgs*) {
  TklPartActivatePointsSelectCommand* activate = GetActivateCommand();
  // A second point picked in free space has no picked node, and then there is nothing to link.
  if (!activate || !activate->GetPickedNode() || !activate->GetSecondNode()) return;
  LinkToPart(activate->GetActivePart(), activate->GetSecondNode(), activate->GetPickedPart(),
             activate->GetPickedNode());
}

void TklDuctPartCreatePointsSelectCommand::HandleActivateCompleted(TklEventObject*, TklSIGArgs*) {
  TklPartActivatePointsSelectCommand* activate = GetActivateCommand();
  // Ending without a placed second end must not open the designer, so completion is checked first.
  if (!activate || !activate->IsComplete()) return;
  // Outlines are restored before the display is regenerated, so that the new picture shows them.
  if (Ductsetyp* design = OwnerDuctDesign()) design->OutlineAll();
  TklDuctDesignManager* manager = OwnerDuctManager();
  if (!manager) return;
  manager->RegenerateDisplay();
  // The designer opens on the new part. Its Cancel is offered as in every
  // other dialog: cancelling keeps the part as it was created and drops only
  // the designer's changes, as closing the window always did.
  int kind = 1;
  // GetNewPart is null if the part was destroyed in the meantime, and the designer then stays
  // closed.
  if (auto* part = dynamic_cast<CritereonTyp*>(GetNewPart())) (void)manager->EditPartInDesigner(part, true, kind);
}

// ---- TklDuctConstructionLineCreatePointsSelectCommand

TklDuctConstructionLineCreatePointsSelectCommand::TklDuctConstructionLineCreatePointsSelectCommand(
    std::uint8_t connectFlags)
    : TklDuctPartCreatePointsSelectCommand(connectFlags) {
  // Replaces only the hint; the command name and the line-action flag set by the base constructors
  // stay.
  SetHint("CreatingaConstructionLine");
}

Partyp* TklDuctConstructionLineCreatePointsSelectCommand::CreateNewPart() {
  Ductsetyp* design = OwnerDuctDesign();
  if (!design) return nullptr;
  CritereonTyp* part = AddCriterionAt(*design, GetFirstPoint());
  if (!part) return nullptr;
  // Sets the centre-line representation and the matching section kind together. No diameters are
  // set, unlike for a duct part.
  part->SelectRepresentation(DuctPartyp::kCentreLine);
  part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::CentreLine));
  // Asks whatever kind of part was snapped, with the question of this class. On No the line stays
  // at the picked point, unlinked.
  if (GetSnappedNode()) (void)AskAndLink(part, part->EndNode(0), GetSnappedNode(), LinkQuestion());
  SetNewPart(part);
  return part;
}

std::string TklDuctConstructionLineCreatePointsSelectCommand::LinkQuestion() const {
  return TextOf("LINK_CONSTRUCTION_LINE_TO_NODE_STR");
}

// The other part is left unnamed because its kind plays no role here.
void TklDuctConstructionLineCreatePointsSelectCommand::LinkToPart(Partyp* part, LinkNodetyp* node, Partyp*,
                                                                  LinkNodetyp* otherNode) {
  (void)AskAndLink(part, node, otherNode, LinkQuestion());
}

std::unique_ptr<TklPartActivatePointsSelectCommand>
TklDuctConstructionLineCreatePointsSelectCommand::CreateActivateCommand() {
  // Reuses the duct version, including its handlers, and changes only the parts shown.
  std::unique_ptr<TklPartActivatePointsSelectCommand> command =
      TklDuctPartCreatePointsSelectCommand::CreateActivateCommand();
  // The overlay shows the line being placed, not part entities.
  if (command) command->GetParts().Clear();
  return command;
}

// Follows the duct version up to the refresh but opens no designer. It therefore needs just a
// general design manager, not a duct one.
void TklDuctConstructionLineCreatePointsSelectCommand::HandleActivateCompleted(TklEventObject*, TklSIGArgs*) {
  TklPartActivatePointsSelectCommand* activate = GetActivateCommand();
  if (!activate || !activate->IsComplete()) return;
  if (Ductsetyp* design = OwnerDuctDesign()) design->OutlineAll();
  if (TklDesignManager* owner = GetOwner()) owner->RegenerateDisplay();
}

#undef KEL_CREATE_HANDLER
