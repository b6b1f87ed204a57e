/*
 * Edits a duct design: it welds and outlines parts, rotates, offsets and rematches them, and
 * changes angles and names through dialogs. Static tables describe the operations, and
 * DeclareOperations finds their conditions by name, so DeclareConditions has to come first. The
 * flag welded_ says whether the design as a whole counts as welded; welding sets it, outlining or
 * attaching a design clears it, and ShowsWelded and ShowWelded carry it together with the state of
 * the single parts. Most edits fetch the design, change parts, put them back in outline and then
 * call Regenerate.
 */
#include "duct/KelDuctDesignManager.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "commands/moves/KelPartOffsetPointSelect.h"
#include "duct/KelDuctMatchCommands.h"
#include "engine/KestDuct.h"
#include "engine/KestMatchManager.h"
#include "foundation/KelLine.h"
#include "foundation/KelText.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

#define KEL_DUCT_EXECUTE(Name) \
  [](TklDuctDesignManager* m) { return TklOperationMethod(m, TKL_OPERATION(TklDuctDesignManager, Name)); }

struct TklDuctOperationEntry {
  const char* Name;
  // The name of a condition, not a pointer, since the conditions belong to a manager and this
  // table exists once for all managers.
  const char* Condition;
  const char* Key;
  const char* Default;
  TklOperationMethod (*Execute)(TklDuctDesignManager* manager);
};

// A row's position is also the index of its text in Descriptions. Its address becomes the key of
// the operation, so the rows must stay in static storage and not be copied to a temporary.
const auto kDuctOperations = std::to_array<TklDuctOperationEntry>({
    {"WeldAll", "DesignNotEmptyAndSelectIsActive", "WELD_ALL_PARTS_STR", "Weld all parts.",
     KEL_DUCT_EXECUTE(ExecuteWeldAll)},
    {"WeldSelected", "SelectActiveAndAnySelected", "WELD_SELECTED_PARTS_STR", "Weld selected parts.",
     KEL_DUCT_EXECUTE(ExecuteWeldSelected)},
    {"OutlineAll", "DesignNotEmptyAndSelectIsActive", "OUTLINE_ALL_PARTS_STR", "Outline all parts.",
     KEL_DUCT_EXECUTE(ExecuteOutlineAll)},
    {"OutlineSelected", "SelectActiveAndAnySelected", "OUTLINE_SELECTED_PARTS_STR", "Outline selected parts.",
     KEL_DUCT_EXECUTE(ExecuteOutlineSelected)},
    {"OffsetPart", "selectedLinkedToRemainingParts", "OFFSET_SELECTED_PART_STR", "Offset the selected part.",
     KEL_DUCT_EXECUTE(ExecuteOffsetPart)},
    {"RematchDesign", "DesignNotEmptyAndSelectIsActive", "REMATCH_DESIGN_STR", "Rematch the design.",
     KEL_DUCT_EXECUTE(ExecuteRematchDesign)},
    {"RotateAxis", "SelectActiveAndSingleSelected", "ROTATE_DESIGN_AROUND_SELECTED_PART_AXIS_STR",
     "Rotate the design around the selected part axis.", KEL_DUCT_EXECUTE(ExecuteRotateAxis)},
    {"RotateLinkedAxis", "SelectActiveAndSingleSelected", "ROTATE_SELECTED_AND_LINKED_PARTS_STR",
     "Rotate the selected part and all linked parts around the selected part axis.",
     KEL_DUCT_EXECUTE(ExecuteRotateLinkedAxis)},
    {"EditSelectedNetAngle", "SelectActiveAndAnySelected", "EDIT_SELECTED_PART_NET_ANGLES_STR",
     "Edit the selected part net angles.", KEL_DUCT_EXECUTE(ExecuteEditSelectedNetAngle)},
    {"EditDesignNetAngle", "DesignNotEmpty", "EDIT_THE_DESIGN_NET_ANGLES_STR", "Edit the design net angles.",
     KEL_DUCT_EXECUTE(ExecuteEditDesignNetAngle)},
    {"EditSelectedZAngle", "SelectAnyDuctsSelected", "EDIT_SELECTED_PART_ZANGLE_DEG_STR",
     "Edit the selected part Z-Angle.", KEL_DUCT_EXECUTE(ExecuteEditSelectedZAngle)},
    {"EditSelectedName", "SelectActiveAndSingleSelected", "EDIT_SELECTED_PART_NAME_STR",
     "Edit the selected part name.", KEL_DUCT_EXECUTE(ExecuteEditSelectedName)},
    {"TwinWall", "SelectActiveAndAnySelected", "TWIN_WALL_STR", "Twin Wall", KEL_DUCT_EXECUTE(ExecuteTwinWall)},
});

// The texts of the dialogs.
struct TklDuctDialogText {
  const char* Key;
  const char* Default;
};
// The values index kDialogTexts, so both lists must keep the same order: kInvalidInput is 2 and
// finds the third row, kRotatePrompt is 10 and finds the last. A new text goes into both at the
// same place.
enum TklDuctDialogTextIndex { kNetAngleSelectedTitle, kNetAnglePrompt, kInvalidInput, kNetAngleDesignTitle,
                              kZAngleTitle, kZAnglePrompt, kNameTitle, kNamePrompt,
                              kRotateDesignTitle, kRotateLinkedTitle, kRotatePrompt };
const auto kDialogTexts = std::to_array<TklDuctDialogText>({
    {"EDIT_SELECTED_PARTS_NET_ANGLE_DEG_STR", "Edit Selected Parts Net Angle"},
    {"NET_ANGLE_DEG_STR", "Net Angle (deg)"},
    {"INVALID_INPUT_STR", "Invalid input."},
    {"EDIT_DESIGN_NET_ANGLES_STR", "Edit Design Net Angles"},
    {"EDIT_ZANGLE_DEG_STR", "Edit Z-Angle"},
    {"ZANGLE_DEG_STR", "Z-Angle(deg)"},
    {"EDIT_OBJECT_NAME_STR", "Edit Object Name"},
    {"NAME_STR", "Name"},
    {"ROTATE_DESIGN_AROUND_OBJECT_SELECTED_AXIS_STR", "Rotate Design Around Object Selected Axis"},
    {"ROTATE_LINKED_OBJECTS_AROUND_SELECTED_AXIS_STR", "Rotate Linked Objects Around Selected Axis"},
    {"ROTATE_ANGLE_STR", "Rotate Angle"},
});

constexpr double kPi = 3.14159265358979323846;
// Dialogs speak in degrees and parts store radians: multiply by this on the way in, divide by it
// on the way out. An entry of 90 becomes about 1.5708.
constexpr double kDegree = kPi / 180.0;

struct TklDuctManagerTexts {
  std::array<TklText*, kDuctOperations.size()> Descriptions{};
  std::array<TklText*, kDialogTexts.size()> Dialogs{};
  TklText* Refused = nullptr;
};

TklDuctManagerTexts& DuctManagerTexts() {
  static TklDuctManagerTexts texts;
  return texts;
}

// Uses the built-in wording while the text pointer is null, as it is before StartModule and after
// StopModule, so a dialog has a title in either case.
std::string DialogText(TklDuctDialogTextIndex index) {
  const TklText* text = DuctManagerTexts().Dialogs[index];
  return text ? text->GetText() : kDialogTexts[index].Default;
}

// The turn by the angle the user enters about the line from the current
// duct part's axis point 0 to its axis point 2, and that part. Nil on
// Cancel, without a design or current part, or when the axis has no length
// to turn about.
CritereonTyp* AskTurnAboutCurrentAxis(TklDuctDesignManager& manager, TklDuctDialogTextIndex title,
                                      TqmMatrixRec& turn) {
  CritereonTyp* part = manager.GetCurrentDuctPart();
  if (!manager.GetDuctDesign() || !part) return nullptr;
  const TqmLineRec axis = TqmLineRec{}.MakeFromPoints(part->AxisPoint0(), part->AxisPoint2());
  if (axis.Direction.IsZero()) return nullptr;

  double degrees = 0.0;
  // A value that is not finite counts as a cancel, since it would spoil the coordinates of
  // whatever the matrix is applied to. The output matrix is written just after this test, so
  // callers must not use it when the result is null.
  if (!manager.AskNumber(DialogText(title), DialogText(kRotatePrompt), degrees) || !std::isfinite(degrees))
    return nullptr;
  turn = axis.RotationAbout(degrees * kDegree);
  return part;
}

// One slot for the whole process, shared by all managers and null until a probe is set.
TklDuctDesignManager::LobsterProbe& LobsterProbeSlot() {
  static TklDuctDesignManager::LobsterProbe probe = nullptr;
  return probe;
}

// The conditions the duct design adds to those of every part design.
struct TklDuctConditionEntry {
  const char* Name;
  const char* Description;
  // Builds the predicate for a given manager, because the table itself is shared and cannot be
  // bound to one.
  TklConditionPredicate (*Predicate)(TklDuctDesignManager* manager);
};
const auto kDuctConditions = std::to_array<TklDuctConditionEntry>({
    {"canCreateLobster", "Can create lobster.",
     [](TklDuctDesignManager* m) {
       return TklConditionPredicate(m, TKL_OPERATION(TklDuctDesignManager, CanCreateLobster));
     }},
});

}  // namespace

TklDuctDesignManager::TklDuctDesignManager(std::uint32_t options, TklMillisecondClock clock)
    : TklPartDesignManager(options, std::move(clock)), selectedDucts_(std::make_unique<TklParts>()) {}

std::unique_ptr<TklDuctDesignManager> TklDuctDesignManager::Make(std::uint32_t options, TklMillisecondClock clock) {
  return TklOperationsObject::Create<TklDuctDesignManager>(options, std::move(clock));
}

void TklDuctDesignManager::StartModule() {
  TklDuctManagerTexts& texts = DuctManagerTexts();
  for (std::size_t i = 0; i < kDuctOperations.size(); ++i)
    texts.Descriptions[i] = CurrentTextClass::CreateText(kDuctOperations[i].Key, kDuctOperations[i].Default);
  for (std::size_t i = 0; i < kDialogTexts.size(); ++i)
    texts.Dialogs[i] = CurrentTextClass::CreateText(kDialogTexts[i].Key, kDialogTexts[i].Default);
  texts.Refused = CurrentTextClass::CreateText("WELD_REFUSED_PARTS_STR", "These parts were not welded:");
}

// Drops the pointers without deleting the texts; the dialogs and the refusal heading then fall
// back to their built-in wording.
void TklDuctDesignManager::StopModule() { DuctManagerTexts() = {}; }

const std::type_info& TklDuctDesignManager::DesignClass() const { return typeid(Ductsetyp); }

// Null without a design and also for a design of another class, which is why the methods below
// test it before they work.
Ductsetyp* TklDuctDesignManager::GetDuctDesign() const { return dynamic_cast<Ductsetyp*>(GetDesign()); }

void TklDuctDesignManager::RefreshRepresentations() {
  if (Ductsetyp* design = GetDuctDesign()) design->ShowRepresentationOfAll(DuctPartyp::kSolid);
}

void TklDuctDesignManager::WeldDesignTimed() {
  // An explicit weld always runs to its end, whatever the last one took; it
  // is timed on the update stopwatch, so a slow one holds back the automatic
  // re-welds after it.
  TklTime& stopwatch = StartUpdateStopwatch();
  if (Ductsetyp* design = GetDuctDesign()) design->WeldAll();
  stopwatch.Stop();
}

// The order matters: MarkWelded regenerates the freshly welded design, and the message about
// refused parts comes last, when the weld has settled which parts those are.
void TklDuctDesignManager::RunWeldAll() {
  WeldDesignTimed();
  MarkWelded();
  ReportRefusedParts();
}

void TklDuctDesignManager::MarkWelded() {
  // A weld of no part (a new window's empty design) welds nothing: the
  // parts added to it later show their outline.
  const Ductsetyp* design = GetDuctDesign();
  welded_ = design && design->WeldablePartCount() > 0;
  // Called after the flag has its new value, as in both outline methods; keep that order.
  KeepWeldWithState();
  Regenerate();
}

// Records one entry per part in design order. Parts count from 1 and the list from 0, so part i
// lands at i - 1. A null part is stored as false instead of being left out, or the later entries
// would shift. Three parts with just the second welded give false, true, false.
TklWeldedStateRec TklDuctDesignManager::ShowsWelded() const {
  TklWeldedStateRec state{welded_, {}};
  if (const Ductsetyp* design = GetDuctDesign()) {
    for (int i = 1; i <= design->PartCount(); ++i) {
      const DuctPartyp* part = design->GetDuctPart(i);
      state.Parts.push_back(part != nullptr && part->IsWelded());
    }
  }
  return state;
}

// The flag is restored before the early return, so it survives even when no single part was welded
// and no weld has to run.
void TklDuctDesignManager::ShowWelded(const TklWeldedStateRec& welded) {
  // The parts were read back in outline. A part's weld depends on its
  // neighbours', so the whole design is welded as Weld All welds it, and
  // the parts that showed no weld are outlined again.
  welded_ = welded.Whole;
  Ductsetyp* design = GetDuctDesign();
  if (!design || std::find(welded.Parts.begin(), welded.Parts.end(), true) == welded.Parts.end()) return;
  WeldDesignTimed();
  for (int i = 1; i <= design->PartCount(); ++i) {
    const auto index = static_cast<std::size_t>(i - 1);
    DuctPartyp* part = design->GetDuctPart(i);
    // A part beyond the end of the list counts as not welded. With the list true, false and a
    // design of three parts, the whole design is welded, then parts 2 and 3 go back to outline if
    // the weld took on them.
    const bool shown = index < welded.Parts.size() && welded.Parts[index];
    if (part != nullptr && part->IsWelded() && !shown) part->ShowSelectedRepresentation();
  }
  ReportRefusedParts();
}

void TklDuctDesignManager::AttachDesign(Assemblytyp* design) {
  // Cleared before the base class attaches, so that nothing it does there meets the mark of the
  // previous design.
  welded_ = false;
  TklPartDesignManager::AttachDesign(design);
}

// Differs from CallBeforeEdit in the question asked first: this one asks about child windows, the
// other about the browser.
void TklDuctDesignManager::WeldOnOpen() {
  if (ProcessDesignOnChildWindow()) BeforeEdit();
}

void TklDuctDesignManager::CallBeforeEdit() {
  if (ProcessDesignOnBrowser()) BeforeEdit();
}

// Parts without a section are passed over. The flag welded_ is left alone, because welding a
// selection says nothing about the rest of the design. Regenerating and reporting are left to the
// caller, as ExecuteWeldSelected does.
void TklDuctDesignManager::WeldSelectedParts() {
  if (!GetDuctDesign()) return;
  const TklParts& selected = GetSelectedParts();
  for (int i = 0; i < selected.Count(); ++i) {
    auto* part = dynamic_cast<CritereonTyp*>(selected.GetPart(i));
    if (part && part->HasSection()) part->ShowRequestedRepresentation();
  }
}

// Does not regenerate; the caller does that, so it can make further changes first.
void TklDuctDesignManager::OutlineDesign() {
  welded_ = false;
  if (Ductsetyp* design = GetDuctDesign()) design->ShowAllSelectedRepresentations();
  KeepWeldWithState();
}

// One outlined part is enough for the design to lose its mark as a welded whole, though the other
// parts keep their welds.
void TklDuctDesignManager::OutlineSelectedParts() {
  welded_ = false;
  if (!GetDuctDesign()) return;
  TklParts parts;
  // Works on a collected list of its own instead of reading the selection while the parts change.
  CollectSelectedParts(parts);
  for (int i = 0; i < parts.Count(); ++i) parts.GetPart(i)->ShowSelectedRepresentation();
  KeepWeldWithState();
}

// An empty string means that there is nothing to report, and ReportRefusedParts relies on this.
// Otherwise a heading is followed by one line per part, with the part number, a colon and the
// reason, such as "7: " and its text.
std::string TklDuctDesignManager::RefusedPartsText() const {
  const Ductsetyp* design = GetDuctDesign();
  if (!design || design->RefusedParts().empty()) return {};
  const TklText* heading = DuctManagerTexts().Refused;
  std::string text = heading ? heading->GetText() : "These parts were not welded:";
  for (const TklRefusedPart& part : design->RefusedParts())
    text += "\n" + std::to_string(part.PartID) + ": " + part.Reason;
  return text;
}

void TklDuctDesignManager::ReportRefusedParts() {
  const std::string text = RefusedPartsText();
  if (!text.empty()) ShowManagerMessage(text, true);
}

void TklDuctDesignManager::RematchWholeDesign() {
  Ductsetyp* design = GetDuctDesign();
  if (!design) return;
  (void)TklDuctMatchCommand::RematchDesign(GetParametricDesign(), *design);
  Regenerate();
}

// A single selection guarantees that index 0 exists. The command is moved into RunCommand, so the
// returned pointer does not own it.
TklCommand* TklDuctDesignManager::StartOffsetPart() {
  if (!GetDuctDesign() || !SingleSelected()) return nullptr;
  return RunCommand(std::make_unique<TklPartOffsetPointSelectCommand>(GetSelectedParts().GetPart(0), 0));
}

// The gap is fixed at 50 mm but expressed in the length unit that the user works in: with inches
// it comes to about 1.97. If either unit is unavailable, the plain number 50 is used.
double TklDuctDesignManager::TwinWallGap() {
  constexpr double kGapMillimetres = 50.0;
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  const TklUnit* unit = setting ? setting->Value() : nullptr;
  const TklUnit* millimetre = TklUnits::MillimetreUnit();
  return unit && millimetre ? millimetre->ConvertTo(*unit, kGapMillimetres) : kGapMillimetres;
}

void TklDuctDesignManager::CreateTwinWall() {
  Ductsetyp* design = GetDuctDesign();
  if (!design || GetSelectedParts().IsEmpty()) return;
  // The copy is freed however the steps end.
  std::unique_ptr<Assemblytyp> copy = design->CloneKeepingOnly(GetSelectedParts());
  if (auto* ducts = dynamic_cast<CritereonSetTyp*>(copy.get())) {
    ducts->OffsetAllEndSections(TwinWallGap());
    (void)TklDuctMatchCommand::RematchDesign(nullptr, *ducts);
  }
  // The new parts move into the design before the clone goes out of scope; otherwise they would be
  // freed with it.
  design->MoveAllPartsFrom(*copy);
  Regenerate();
}

void TklDuctDesignManager::SetLobsterProbe(LobsterProbe probe) { LobsterProbeSlot() = probe; }

TklDuctDesignManager::LobsterProbe TklDuctDesignManager::GetLobsterProbe() { return LobsterProbeSlot(); }

// Needs a probe and exactly two selected parts, both of the duct class; three selected parts give
// false. The cheap tests come first, so the probe gets valid parts, in the order of the selection.
bool TklDuctDesignManager::CanCreateLobster(TklCondition*) {
  Ductsetyp* design = GetDuctDesign();
  const TklParts& selected = GetSelectedParts();
  if (!design || selected.Count() != 2 || !LobsterProbeSlot()) return false;
  auto* first = dynamic_cast<CritereonTyp*>(selected.GetPart(0));
  auto* second = dynamic_cast<CritereonTyp*>(selected.GetPart(1));
  return first && second && LobsterProbeSlot()(*design, *first, *second);
}

void TklDuctDesignManager::EditNetAngle(bool wholeDesign) {
  Ductsetyp* design = GetDuctDesign();
  if (!design) return;
  // The parts are gathered before the dialog opens, so a change of selection during it does not
  // alter which ones are edited.
  std::vector<CritereonTyp*> parts;
  if (wholeDesign) {
    for (int i = 1; i <= design->PartCount(); ++i)
      if (auto* part = dynamic_cast<CritereonTyp*>(design->GetPart(i))) parts.push_back(part);
  } else {
    const TklParts& selected = GetSelectedParts();
    for (int i = 0; i < selected.Count(); ++i)
      if (auto* part = dynamic_cast<CritereonTyp*>(selected.GetPart(i))) parts.push_back(part);
  }
  // The dialog starts from the finest step among the parts: with steps of 10 and 5 degrees it
  // shows 5. With no parts at all it shows 15.
  double step = 15.0 * kDegree;
  if (!parts.empty()) {
    step = parts.front()->GetAngleStep();
    for (const CritereonTyp* part : parts) step = std::min(step, part->GetAngleStep());
  }
  double degrees = step / kDegree;
  if (AskNumber(DialogText(wholeDesign ? kNetAngleDesignTitle : kNetAngleSelectedTitle), DialogText(kNetAnglePrompt),
                degrees)) {
    const double radians = degrees * kDegree;
    // Zero, negative and vanishingly small steps are refused with a message, and no part is
    // changed. The finite test is needed as well, because a comparison with NaN is false and would
    // let it through.
    if (!std::isfinite(radians) || radians <= 1e-9) {
      ShowManagerMessage(DialogText(kInvalidInput), true);
    } else {
      // All gathered parts take the same step, even where they differed before. An entry of 10 is
      // stored as about 0.1745.
      for (CritereonTyp* part : parts) {
        part->SetAngleStep(radians);
        part->ShowSelectedRepresentation();
      }
    }
  }
  // Runs after a cancel or an invalid entry too.
  Regenerate();
  RefreshDisplay();
}

void TklDuctDesignManager::EditSelectedZAngle() {
  if (!GetDuctDesign()) return;
  // A copy: the dialog may change the selection's list.
  std::vector<Partyp*> selected;
  for (int i = 0; i < GetSelectedParts().Count(); ++i) selected.push_back(GetSelectedParts().GetPart(i));
  if (selected.empty()) return;
  double degrees = 0.0;
  // One selected part shows its present angle; with several there is no common value, so the
  // dialog starts at 0.
  if (selected.size() == 1)
    if (const auto* part = dynamic_cast<const CritereonTyp*>(selected.front())) degrees = part->GetAxisAngle() / kDegree;
  // Zero and negative angles are accepted here, unlike in EditNetAngle, and the value is not
  // reduced to one turn: 450 is passed on as about 7.854. An entry that is not finite is ignored
  // without a message.
  if (AskNumber(DialogText(kZAngleTitle), DialogText(kZAnglePrompt), degrees) && std::isfinite(degrees)) {
    for (Partyp* part : selected) {
      // Parts without a section keep their angle, yet they are still put back in outline below.
      if (auto* duct = dynamic_cast<CritereonTyp*>(part); duct && duct->HasSection())
        duct->SetAxisAngle(degrees * kDegree);
      part->ShowSelectedRepresentation();
    }
  }
  Regenerate();
  RefreshDisplay();
}

void TklDuctDesignManager::EditSelectedName() {
  if (!SingleSelected()) return;
  Partyp* part = GetSelectedParts().GetPart(0);
  std::string name = part->GetName();
  if (!AskText(DialogText(kNameTitle), DialogText(kNamePrompt), name)) return;
  part->SetName(name);
  // Sent after the name is set, so whoever listens reads the new one. The shape is unchanged, so
  // nothing is regenerated.
  part->SignalChanged();
}

// Null unless a single part is selected and it is of the duct class.
CritereonTyp* TklDuctDesignManager::GetCurrentDuctPart() {
  return dynamic_cast<CritereonTyp*>(SingleSelectedPart());
}

void TklDuctDesignManager::RotateCurrentAboutAxis() {
  TqmMatrixRec turn{};
  if (!AskTurnAboutCurrentAxis(*this, kRotateDesignTitle, turn)) return;
  // Needs no test of its own, since AskTurnAboutCurrentAxis gives a part just when there is a
  // design.
  Ductsetyp* design = GetDuctDesign();
  design->ApplyMatrixToAll(turn);
  design->ShowAllSelectedRepresentations();
  Regenerate();
}

void TklDuctDesignManager::RotateLinkedAboutAxis() {
  TqmMatrixRec turn{};
  CritereonTyp* part = AskTurnAboutCurrentAxis(*this, kRotateLinkedTitle, turn);
  if (!part) return;
  // The part itself and every part linked to it, however far.
  TklParts linked;
  part->CollectAllLinkedParts(linked);
  // One matrix turns the whole group about the same line, so the linked parts keep their places
  // relative to one another.
  linked.ApplyMatrixToAll(turn);
  GetDuctDesign()->ShowAllSelectedRepresentations();
  Regenerate();
}

// The weld comes before the state is kept and the design regenerated, so both see its result; the
// message about refused parts closes the operation.
void TklDuctDesignManager::ExecuteWeldSelected(TklOperation*) {
  WeldSelectedParts();
  KeepWeldWithState();
  Regenerate();
  ReportRefusedParts();
}

void TklDuctDesignManager::ExecuteOutlineAll(TklOperation*) {
  OutlineDesign();
  Regenerate();
}

void TklDuctDesignManager::ExecuteOutlineSelected(TklOperation*) {
  OutlineSelectedParts();
  Regenerate();
}

void TklDuctDesignManager::DeclareConditions() {
  TklPartDesignManager::DeclareConditions();
  // The base class goes first, as these entries add to its conditions. The address of the row
  // serves as the key.
  for (const TklDuctConditionEntry& entry : kDuctConditions)
    GetConditions()->AddCondition(new TklCondition(&entry, entry.Name, entry.Description, entry.Predicate(this)));
  DeclareCommandConditions();
}

// Run this after DeclareConditions, because the condition of each row is looked up by name among
// those already declared.
void TklDuctDesignManager::DeclareOperations() {
  TklPartDesignManager::DeclareOperations();
  const TklDuctManagerTexts& texts = DuctManagerTexts();
  for (std::size_t i = 0; i < kDuctOperations.size(); ++i) {
    const TklDuctOperationEntry& entry = kDuctOperations[i];
    // Falls back to the wording in the table when StartModule has not created the text, so an
    // operation has a description either way.
    const std::string description = texts.Descriptions[i] ? texts.Descriptions[i]->GetText() : entry.Default;
    GetOperations()->AddOperation(new TklOperation(&entry, entry.Name, description,
                                                   entry.Execute(this),
                                                   GetConditions()->FindByName(entry.Condition)));
  }
  DeclareCommandOperations();
  DeclareSpecialOperations();
}
