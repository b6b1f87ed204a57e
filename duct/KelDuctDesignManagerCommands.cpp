// The duct design manager's commands: creating parts and construction
// lines, relocating part ends, matching, moving and duplicating, the part
// designer, the duct selection command, and the conditions that enable
// them.

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "drawing/KelView.h"
#include "duct/KelDuctActivateCommands.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctMatchCommands.h"
#include "duct/KelDuctPartCreateCommands.h"
#include "duct/KelPartEditForm.h"
#include "duct/KelDuctSelectObjectCommands.h"
#include "engine/KestDuct.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace {

using Manager = TklDuctDesignManager;

// A plain condition's predicate, or a compound of two conditions named
// before it (AND).
struct DuctConditionEntry {
  const char* Name;
  const char* Description;
  // A null Predicate marks a compound entry: First and Second then name its two conditions. A
  // plain entry has a Predicate and leaves both names null.
  TklConditionPredicate (*Predicate)(Manager*);
  const char* First;
  const char* Second;
};

// Fills the last three fields of a plain entry. The lambda captures nothing, so it converts to a
// function pointer and the table can be static; the manager is bound only when
// DeclareCommandConditions calls it.
#define KEL_DUCT_PREDICATE(Name) \
  [](Manager* m) { return TklConditionPredicate(m, TKL_OPERATION(TklDuctDesignManager, Name)); }, nullptr, nullptr
#define KEL_DUCT_AND(A, B) nullptr, A, B

// Order matters: a compound looks its two names up in the condition table while the entries are
// being added. "SelectActiveAndSingleDuctSelected" must therefore stand above "CanMatchSelected",
// and "SelectIsActive", which is not in this list, must already be in the table.
const auto kDuctCommandConditions = std::to_array<DuctConditionEntry>({
    {"SelectSingleDuctSelected", "A single design duct is selected.", KEL_DUCT_PREDICATE(IsSingleDuctSelected)},
    {"SelectAnyDuctsSelected", "Ducts are selected.", KEL_DUCT_PREDICATE(AreDuctsSelected)},
    {"SelectActiveAndSingleDuctSelected", "Select is active and single duct selected.",
     KEL_DUCT_AND("SelectIsActive", "SelectSingleDuctSelected")},
    {"SelectActiveAndAnyDuctsSelected", "Select is active and ducts are selected.",
     KEL_DUCT_AND("SelectIsActive", "SelectAnyDuctsSelected")},
    {"SelectedIsLinkedToDucts", "The selected object is linked to ducts.",
     KEL_DUCT_PREDICATE(IsSelectedLinkedToDucts)},
    {"CanMatchSelected", "Can match selected.", KEL_DUCT_AND("SelectActiveAndSingleDuctSelected", "SelectedIsLinkedToDucts")},
    {"CanMatchFromSelected", "Can match from selected.",
     KEL_DUCT_AND("SelectActiveAndSingleDuctSelected", "SelectedIsLinkedToDucts")},
    {"HasAnyActivatableParts", "Has any pivot parts in the design.", KEL_DUCT_PREDICATE(HasActivatableParts)},
    {"CanActivate", "Design parts can be activated.", KEL_DUCT_AND("SelectIsActive", "HasAnyActivatableParts")},
});

#undef KEL_DUCT_PREDICATE
#undef KEL_DUCT_AND

// Wraps one Execute method as a function that binds it to the manager it is given, so one static
// table serves every manager.
#define KEL_DUCT_COMMAND(Name) \
  [](Manager* m) { return TklOperationMethod(m, TKL_OPERATION(TklDuctDesignManager, Name)); }

struct DuctCommandEntry {
  const char* Name;
  // Looked up by name when the operations are declared, so a name spelled differently here than in
  // the condition table does not find its condition.
  const char* Condition;
  const char* Key;
  const char* Default;
  TklOperationMethod (*Execute)(Manager*);
};

const auto kDuctCommands = std::to_array<DuctCommandEntry>({
    {"CreatePart", "SelectIsActive", "CREATE_NEW_PART_STR", "Create a new part.", KEL_DUCT_COMMAND(ExecuteCreatePart)},
    {"CreateConstructionLine", "SelectIsActive", "CREATE_CONSTRUCTION_LINE_STR", "Create a construction line.",
     KEL_DUCT_COMMAND(ExecuteCreateConstructionLine)},
    {"EditPart", "SelectActiveAndSingleSelected", "EDIT_SELECTED_PART_STR", "Edit the selected part.",
     KEL_DUCT_COMMAND(ExecuteEditPart)},
    {"MoveParts", "SelectActiveAndAnySelected", "MOVE_SELECTED_PARTS_STR", "Move the selected parts.",
     KEL_DUCT_COMMAND(ExecuteMoveParts)},
    {"MovePartComplexLink", "SelectActiveAndSingleSelected", "MOVE_SELECTED_PART_COMPLEX_LINK_STR",
     "Move the selected part to create a complex link.", KEL_DUCT_COMMAND(ExecuteMovePartComplexLink)},
    {"DuplicateParts", "SelectActiveAndAnySelected", "DUPLICATE_SELECTED_PARTS_STR", "Duplicate the selected parts.",
     KEL_DUCT_COMMAND(ExecuteDuplicateParts)},
    {"MatchSelected", "CanMatchSelected", "MATCH_SELECTED_PART_STR", "Match selected part.",
     KEL_DUCT_COMMAND(ExecuteMatchSelected)},
    {"MatchFromSelected", "CanMatchFromSelected", "MATCH_FROM_SELECTED_PART_STR", "Match from selected part.",
     KEL_DUCT_COMMAND(ExecuteMatchFromSelected)},
    {"NormalActivate", "CanActivate", "ACTIVATE_PART_USING_NORMAL_ADJUSTMENT_STR",
     "Activate a part using normal adjustment.", KEL_DUCT_COMMAND(ExecuteNormalActivate)},
    {"ObliqueActivate", "CanActivate", "ACTIVATE_PART_USING_OBLIQUE_ADJUSTMENT_STR",
     "Activate a part using oblique adjustment.", KEL_DUCT_COMMAND(ExecuteObliqueActivate)},
});

#undef KEL_DUCT_COMMAND

// The move commands' mode: from a node of the parts.
constexpr int kMoveFromNode = 2;

}  // namespace

void TklDuctDesignManager::StartCommandModules() {
  TklPartCreatePointsSelectCommand::StartModule();
  TklDuctMatchCommand::StartModule();
  TPartEditForm::StartModule();
}

// The modules stop in the same order as they start, not in reverse.
void TklDuctDesignManager::StopCommandModules() {
  TklPartCreatePointsSelectCommand::StopModule();
  TklDuctMatchCommand::StopModule();
  TPartEditForm::StopModule();
}

void TklDuctDesignManager::DeclareCommandConditions() {
  TklConditions* table = GetConditions();
  // The loop must take each entry by reference: the address of the entry is handed to the
  // condition, and only the static table's entries outlive the loop.
  for (const DuctConditionEntry& entry : kDuctCommandConditions) {
    if (entry.Predicate) {
      table->AddCondition(new TklCondition(&entry, entry.Name, entry.Description, entry.Predicate(this)));
      continue;
    }
    // Both halves are fetched by name from the table being filled. "CanActivate", for example,
    // joins "SelectIsActive" with "HasAnyActivatableParts", added one turn of the loop earlier.
    auto* compound = new TklCompoundCondition(&entry, entry.Name, entry.Description, 0);
    compound->AddCondition(table->FindByName(entry.First));
    compound->AddCondition(table->FindByName(entry.Second));
    table->AddCondition(compound);
  }
}

// Must run after DeclareCommandConditions, because each operation takes its enabling condition
// from the table that method fills. The entry's address is passed on here too, hence the reference
// in the loop.
void TklDuctDesignManager::DeclareCommandOperations() {
  for (const DuctCommandEntry& entry : kDuctCommands) {
    GetOperations()->AddOperation(new TklOperation(&entry, entry.Name, entry.Default, entry.Execute(this),
                                                   GetConditions()->FindByName(entry.Condition)));
  }
}

// ---- Selection

TklParts& TklDuctDesignManager::GetSelectedDuctParts() {
  // The same list is emptied and refilled on each call, so a reference kept from an earlier call
  // shows the new contents. The condition predicates below call this as well; a caller that needs
  // a lasting list must make its own.
  selectedDucts_->Clear();
  const TklParts& selected = GetSelectedParts();
  for (int i = 0; i < selected.Count(); ++i) {
    // Parts of another type and parts without a section are left out. With three parts selected,
    // one of them without a section, the list holds two and IsSingleDuctSelected answers false.
    auto* part = dynamic_cast<CritereonTyp*>(selected.GetPart(i));
    if (part && part->HasSection()) selectedDucts_->AddPart(part);
  }
  return *selectedDucts_;
}

// Counts only the parts with a section: one such part selected together with a construction line
// that has none still answers true.
bool TklDuctDesignManager::IsSingleDuctSelected(TklCondition*) {
  return GetSelectCommand() && GetSelectedDuctParts().Count() == 1;
}

bool TklDuctDesignManager::AreDuctsSelected(TklCondition*) {
  return GetSelectCommand() && !GetSelectedDuctParts().IsEmpty();
}

// GetCurrentDuctPart gives nil unless a single duct part is selected, so an empty or multiple
// selection answers false here.
bool TklDuctDesignManager::IsSelectedLinkedToDucts(TklCondition*) {
  const CritereonTyp* part = GetCurrentDuctPart();
  return part && part->HasSectionedNeighbour();
}

bool TklDuctDesignManager::HasActivatableParts(TklCondition*) {
  const Ductsetyp* design = GetDuctDesign();
  return design && design->AnyPartWithAtMostOneLinkedNode();
}

// The form may be nil, as ClearCommandsNote passes it. The manager is told of the select command
// before the command runs, and the raw pointer is taken while the unique_ptr still owns it, since
// the move into RunCommand empties it.
void TklDuctDesignManager::StartDimensionSelectCommand(TSelectDimensionForm* form) {
  auto command = std::make_unique<TklDuctSelectMultipleObjectsCommand>(TklSelectMultipleObjectsCommand::kToggle, 0, form);
  SetSelectCommand(command.get());
  RunCommand(std::move(command));
}

void TklDuctDesignManager::ClearCommandsNote() {
  // The base class goes first, so that the test below sees whether a select command is left after
  // its clearing.
  TklPartDesignManager::ClearCommandsNote();
  // A window whose commands were all freed selects again.
  if (!GetSelectCommand()) StartDimensionSelectCommand(nullptr);
}

void TklDuctDesignManager::PartPicked(Partyp* part) {
  auto* duct = dynamic_cast<CritereonTyp*>(part);
  if (!duct || !duct->HasSection()) return;
  // Kind 2, the chain match, is what the designer starts with. The kind written back ends with
  // this local; the match itself has already been started by EditPartInDesigner.
  int kind = 2;
  (void)EditPartInDesigner(duct, true, kind);
}

// ---- Commands

TklCommand* TklDuctDesignManager::StartCreatePart() {
  if (!GetDuctDesign()) return nullptr;
  return RunCommand(std::make_unique<TklDuctPartCreatePointsSelectCommand>(0));
}

TklCommand* TklDuctDesignManager::StartCreateConstructionLine() {
  if (!GetDuctDesign()) return nullptr;
  return RunCommand(std::make_unique<TklDuctConstructionLineCreatePointsSelectCommand>(0));
}

TklCommand* TklDuctDesignManager::StartNormalActivate() {
  if (!GetDuctDesign()) return nullptr;
  return RunCommand(std::make_unique<TklDuctPartNodeSelectAndActivateCommand>(false, 0));
}

TklCommand* TklDuctDesignManager::StartObliqueActivate() {
  if (!GetDuctDesign()) return nullptr;
  return RunCommand(std::make_unique<TklDuctPartNodeSelectAndActivateCommand>(true, 0));
}

TklCommand* TklDuctDesignManager::StartMoveParts() {
  Ductsetyp* design = GetDuctDesign();
  if (!design || GetSelectedParts().IsEmpty()) return nullptr;
  // Two different lists go to the command: the parts that move include those linked to the
  // selection, while the snap parts are the selected ones alone.
  TklParts snap;
  for (int i = 0; i < GetSelectedParts().Count(); ++i) snap.AddPart(GetSelectedParts().GetPart(i));
  auto command = std::make_unique<TklDuctPartMovePointSelectCommand>(kMoveFromNode, design, SelectedAndLinkedParts(), 0);
  command->SetSnapParts(snap);
  return RunCommand(std::move(command));
}

TklCommand* TklDuctDesignManager::StartMoveComplexLink() {
  Ductsetyp* design = GetDuctDesign();
  if (!design || GetSelectedParts().IsEmpty()) return nullptr;
  TklParts parts;
  for (int i = 0; i < GetSelectedParts().Count(); ++i) parts.AddPart(GetSelectedParts().GetPart(i));
  // Unlike StartMoveParts, only the selected parts move and their linked neighbours are not added.
  // The same list serves as the snap parts.
  auto command = std::make_unique<TklDuctPartMovePointSelectCommand>(kMoveFromNode, design, parts, 0);
  command->SetSnapParts(parts);
  // The moved part links wherever it meets another part.
  command->MoveCommand()->SetOption(1, true);
  return RunCommand(std::move(command));
}

TklCommand* TklDuctDesignManager::StartDuplicateParts() {
  Ductsetyp* design = GetDuctDesign();
  if (!design || GetSelectedParts().IsEmpty()) return nullptr;
  TklParts parts;
  for (int i = 0; i < GetSelectedParts().Count(); ++i) parts.AddPart(GetSelectedParts().GetPart(i));
  return RunCommand(std::make_unique<TklDuctPartDuplicatePointSelectCommand>(kMoveFromNode, design, parts, 0));
}

TklResult<> TklDuctDesignManager::PasteDuctDesign() {
  TklView view;
  // An empty duct design stands for the kind of design the paste should read; the clipboard's
  // answer is handed back unchanged.
  const Ductsetyp kind;
  return Clipboard().PasteFromClipboard(view, kind);
}

// ---- Matching

TklCommand* TklDuctDesignManager::StartMatchIndividual() {
  Ductsetyp* design = GetDuctDesign();
  CritereonTyp* part = GetCurrentDuctPart();
  if (!design || !part) return nullptr;
  // GetParametricDesign gives nil for a duct design, and the command then highlights the duct
  // parts themselves instead of their parametric counterparts.
  return RunCommand(std::make_unique<TklDuctMatchIndividualCommand>(GetParametricDesign(), 0, part, design));
}

TklCommand* TklDuctDesignManager::StartMatchChain() {
  Ductsetyp* design = GetDuctDesign();
  CritereonTyp* part = GetCurrentDuctPart();
  if (!design || !part) return nullptr;
  return RunCommand(std::make_unique<TklDuctMatchChainCommand>(GetParametricDesign(), 0, part, design));
}

// Kinds 1 and 2 start a command on the part. Kind 3 rematches the whole design, yet the part must
// still pass the check on its neighbours first. Any other kind, such as 0, falls through without
// effect.
void TklDuctDesignManager::StartMatchByKind(int kind, CritereonTyp* part) {
  Ductsetyp* design = GetDuctDesign();
  if (!design || !part || !part->HasLinkedSectionedCriterion()) return;
  if (kind == 1) {
    RunCommand(std::make_unique<TklDuctMatchIndividualCommand>(GetParametricDesign(), 0, part, design));
  } else if (kind == 2) {
    RunCommand(std::make_unique<TklDuctMatchChainCommand>(GetParametricDesign(), 0, part, design));
  } else if (kind == 3) {
    RematchWholeDesign();
  }
}

bool TklDuctDesignManager::EditCurrentPart() {
  int kind = 2;
  CritereonTyp* part = GetCurrentDuctPart();
  return part && EditPartInDesigner(part, true, kind);
}

// ---- The part designer

bool TklDuctDesignManager::EditPartInDesigner(CritereonTyp* part, bool cancelAllowed, int& matchKind) {
  Ductsetyp* design = GetDuctDesign();
  // Part indexes start at 1, so an index below 1 means the part does not belong to this design.
  if (!design || !part || design->IndexOfPart(part) < 1) return false;
  // The designer edits a copy of the part and its direct neighbours; the
  // design changes only when the user accepts.
  TklParts kept;
  kept.AddPart(part);
  design->AddDirectLinksOfList(kept);
  std::unique_ptr<Assemblytyp> copy = design->CloneKeepingOnly(kept);
  // The part is found again by its ID because its index can differ in the copy, which holds fewer
  // parts: number 7 of the design may be number 2 there. A missing copy gives 0, which the next
  // line turns into nil.
  const int copyIndex = copy ? copy->IndexOfPartID(part->GetID()) : 0;
  auto* edited = copyIndex >= 1 ? dynamic_cast<CritereonTyp*>(copy->GetPart(copyIndex)) : nullptr;
  if (!edited) return false;
  // Taken from the design's own part before the designer runs, so it decides both whether matching
  // is offered and whether a match follows.
  const bool matchEnabled = part->HasLinkedNode();
  // The dialog works on a local kind, so after a cancel the caller's matchKind keeps its value.
  int kind = matchKind;
  if (!RunPartDesigner(*copy, *edited, cancelAllowed, matchEnabled, kind)) return false;
  // The accepted nodes are merged into the design's own part, which stays the same object, so
  // pointers to it remain valid. Merge, representation and regeneration come before the match,
  // which then works from the edited part.
  part->MergeNodesFrom(*edited);
  part->ShowSelectedRepresentation();
  Regenerate();
  if (matchEnabled) {
    // The chosen kind is written back even when StartMatchByKind then does nothing, as for a part
    // whose linked neighbours have no section.
    matchKind = kind;
    StartMatchByKind(kind, part);
  }
  return true;
}

bool TklDuctDesignManager::RunPartDesigner(Assemblytyp& copy, CritereonTyp& part, bool cancelAllowed,
                                           bool matchEnabled, int& matchKind) {
  auto* form = TklMessengerForm::Create<TPartEditForm>(nullptr);
  // The form goes however the run ends.
  struct Release {
    TPartEditForm* Form;
    ~Release() {
      // The form may go later than the copy it showed.
      Form->SetPart(nullptr);
      Form->SetDesign(nullptr);
      TklMessengerForm::ReleaseForm(Form);
    }
  } release{form};
  // The kind and the two switches are set before the design, and the design before the part, so
  // the form knows its design when it receives the part to show. The release above takes them away
  // in the opposite order.
  form->SetMatchKind(matchKind);
  form->SetCancelEnabled(cancelAllowed);
  form->SetMatchEnabled(matchEnabled);
  form->SetDesign(&copy);
  form->ShowPartPage();
  form->SetPart(&part);
  // Starts as the identity, which stands if GetViewTransform writes nothing, since its result is
  // not looked at.
  TqmMatrixRec view = IdentityMatrix;
  (void)GetViewTransform(view);
  form->SetOriginalView(view);
  if (!form->Execute()) return false;
  // The kind is read only after acceptance and only while the form still has matching enabled;
  // otherwise the caller's value stays.
  if (form->IsMatchEnabled()) matchKind = form->GetMatchKind();
  return true;
}
