/*
 * Drives the editing of a design of parts: menu operations, selection, undo, scaling, unlinking,
 * reports and export. Two static tables describe the conditions and the operations;
 * DeclareConditions and then DeclareOperations turn them into objects bound to one manager, in
 * that order because an operation looks up its condition. The select command that is current or
 * waiting is remembered in selectCommand_ without being owned, and its signals choose the popup
 * menu. The same pointer decides whether snapshots are taken and how far undo must first escape
 * from other commands. Texts and two settings are shared by all managers through one module
 * object.
 */
#include "commands/managers/KelPartDesignManager.h"

#include "commands/managers/KelDesignExport.h"
#include "commands/managers/KelProgramLauncher.h"
#include "commands/selection/KelMeasureCommand.h"
#include "commands/KelOperations.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/moves/KelPartMovePointSelect.h"
#include "commands/moves/KelPartsRotateCommand.h"
#include "commands/selection/KelScreenPickCommands.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "commands/moves/KelSpinDesignCommand.h"
#include "drawing/KelView.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using Manager = TklPartDesignManager;

// The module's keyed texts, in registration order.
constexpr std::array<std::pair<const char*, const char*>, 14> kPartManagerTexts{{
    {"CLIPBOARD_CURRENTLY_NO_DESIGN_STR", "The Clipboard currently has no valid design"},
    {"INVALID_OR_EMPTY_FILE_STR", "Invalid file or file empty"},
    {"SCALE_DESIGN_STR", "Scale Design"},
    {"SCALE_FACTOR_STR", "Scale Factor"},
    {"UNLINK_OPTIONS_STR", "Unlink Options"},
    {"UNLINK_AND_DRAG_PARTS_STR", "Unlink and Drag Parts"},
    {"UNLINK_STATIC_PARTS_STR", "Unlink Static Parts"},
    {"UNLINK_STATIC_PART_INTERLINKS_STR", "Unlink Static Parts Interlinks"},
    {"SELECTED_OBJECTS_UNLINKED_STR", "The selected objects have been unlinked from the rest of the design."},
    // Each followed by the reason.
    {"UNDO_FAILED_STR", "The edit could not be undone; the design is as it was."},
    {"REDO_FAILED_STR", "The edit could not be redone; the design is as it was."},
    // A factor that would collapse, mirror or blow up the design.
    {"INVALID_SCALE_FACTOR_STR", "The scale factor must be a number above 0"},
    {"EXPORT_FILE_NOT_WRITTEN_STR", "The design could not be exported: the temporary DXF file could not be written"},
    {"EXPORT_PROGRAM_NOT_STARTED_STR", "The program could not be started. The design was exported to <%s1>"},
}};

// A plain condition's predicate, or a compound's mode and members (indexes
// into this table).
struct PartConditionEntry {
  const char* Name;
  const char* Description;
  // Takes the manager as an argument because the table is static and shared, while each predicate
  // must be bound to one manager. Null in compound entries, so Mode has to be tested before it is
  // called.
  TklConditionPredicate (*Predicate)(Manager*);
  // Tested by sign in DeclareConditions: a negative value takes the plain branch, anything else is
  // passed to the compound condition as its mode.
  int Mode;  // -1 plain, 0 all, 1 any
  // First and Second are read for compounds only; plain entries hold 0 there, which does not mean
  // a reference to entry 0.
  int First;
  int Second;
};

// Fills the last four fields of an entry: a captureless lambda, which converts to the plain
// function pointer, then mode -1 and two unused indexes.
#define KEL_PREDICATE(Name) \
  [](Manager* m) { return TklConditionPredicate(m, TKL_OPERATION(TklPartDesignManager, Name)); }, -1, 0, 0
// Fills the same four fields for a compound. Members may be compounds themselves: entry 9 is (0,
// 8, 7), and entry 8 is (0, 4, 5), so entry 9 needs 4, 5 and 7 together. With one part selected
// out of five and the select command current, all three hold.
#define KEL_COMPOUND(Mode, A, B) nullptr, Mode, A, B

// The entries' addresses are their identity keys.
const std::array<PartConditionEntry, 32> kPartConditions{{
    {"Always", "Always execute.", KEL_PREDICATE(IsAlways)},
    {"Never", "Never execute.", KEL_PREDICATE(IsNever)},
    {"CanPaste", "Can paste from the clipboard.", KEL_PREDICATE(CanPaste)},
    {"DesignNotEmpty", "The design is not empty.", KEL_PREDICATE(IsDesignNotEmpty)},
    {"SelectIsActive", "The selection is active.", KEL_PREDICATE(IsSelectActive)},
    {"SelectSingleSelected", "A single design part is selected.", KEL_PREDICATE(IsSingleSelected)},
    {"SelectAnySelected", "Parts are selected.", KEL_PREDICATE(IsAnySelected)},
    {"SelectAnyUnselected", "Parts are unselected.", KEL_PREDICATE(IsAnyUnselected)},
    {"SelectActiveAndSingleSelected", "Select is active and single part selected.", KEL_COMPOUND(0, 4, 5)},
    {"SelectActiveAndSingleSelectedAndAnyUnselected",
     "Select is active and single part selected and other part are unselected.", KEL_COMPOUND(0, 8, 7)},
    {"SelectActiveAndAnySelected", "Select is active and parts are selected.", KEL_COMPOUND(0, 4, 6)},
    {"DesignNotEmptyAndSelectIsActive", "Design is not empty and select is active.", KEL_COMPOUND(0, 3, 4)},
    {"SelectedIsLinked", "The selected object is linked.", KEL_PREDICATE(IsSelectedLinked)},
    {"canSnapCentreLine", "Can snap to a center line.", KEL_PREDICATE(CanSnapCentreLine)},
    {"canSnapNode", "Can snap to a node.", KEL_PREDICATE(CanSnapNode)},
    {"canSnapPoint", "Can snap to a point.", KEL_PREDICATE(CanSnapPoint)},
    {"canAxisSnap", "Can snap to a cartesian axis.", KEL_PREDICATE(CanAxisSnap)},
    {"canAngleSnap", "Can snap to a relative angle.", KEL_PREDICATE(CanAngleSnap)},
    {"canPerpendicularSnap", "Can snap to a relative perpendicular.", KEL_PREDICATE(CanPerpendicularSnap)},
    {"canSnapNodeOrCentreLine", "Can snap to a node or a center line.", KEL_COMPOUND(1, 13, 14)},
    {"canLinkedAlignSnap", "Can snap to alignment with a part.", KEL_PREDICATE(CanLinkedAlignSnap)},
    {"isSnapCentreLine", "Is implementing snap to a center line.", KEL_PREDICATE(IsSnapCentreLine)},
    {"isSnapNode", "Is implementing snap to a node.", KEL_PREDICATE(IsSnapNode)},
    {"isSnapPoint", "Is implementing snap to a point.", KEL_PREDICATE(IsSnapPoint)},
    {"isAxisSnap", "Is implementing snap to a cartesian axis.", KEL_PREDICATE(IsAxisSnap)},
    {"isAngleSnap", "Is implementing snap to a relative angle.", KEL_PREDICATE(IsAngleSnap)},
    {"isPerpendicularSnap", "Is implementing snap to a relative perpendicular.", KEL_PREDICATE(IsPerpendicularSnap)},
    {"isSnapNodeOrCentreLine", "Is implementing snap to a node or a center line.", KEL_COMPOUND(1, 21, 22)},
    {"isLinkedAlignSnap", "Is implementing snap to alignment with a part.", KEL_PREDICATE(IsLinkedAlignSnap)},
    {"selectedLinkedToRemainingParts", "The selected parts have links to other parts in the design.",
     KEL_PREDICATE(IsSelectedLinkedToRest)},
    {"canUndo", "Can undo", KEL_PREDICATE(CanUndoPredicate)},
    {"canRedo", "Can redo", KEL_PREDICATE(CanRedoPredicate)},
}};

#undef KEL_PREDICATE
#undef KEL_COMPOUND

// One menu operation. Its address serves as the identity key of the TklOperation built from it, so
// the table must stay in place while managers exist.
struct PartOperationEntry {
  const char* Name;
  // Key into the module's texts. DefaultDescription is both the text registered under this key and
  // the fallback when the key is not registered.
  const char* DescriptionKey;
  const char* DefaultDescription;
  // A position, not a name: inserting or removing a condition ahead of it shifts the meaning of
  // this number without a compile error. New conditions are best appended at the end of the table.
  int Condition;  // index into kPartConditions
  TklOperationMethod (*Execute)(Manager*);
};

// Like the predicate macro, yields a captureless lambda that binds the named method to the manager
// given later.
#define KEL_EXECUTE(Name) [](Manager* m) { return TklOperationMethod(m, TKL_OPERATION(TklPartDesignManager, Name)); }

// The number in each row picks the enabling condition. SelectAll has 11, which is the compound of
// entries 3 and 4: the design must hold parts and the select command must be current. DeleteParts
// has 10, which asks for a current select command and at least one selected part.
const std::array<PartOperationEntry, 29> kPartOperations{{
    {"DoNothing", "DO_NOTHING_STR", "Do nothing.", 1, KEL_EXECUTE(ExecuteDoNothing)},
    {"Paste", "PASTE_FROM_CLIPBOARD_STR", "Paste from clipboard.", 2, KEL_EXECUTE(ExecutePaste)},
    {"SelectAll", "SELECT_ALL_PARTS_STR", "Select all parts.", 11, KEL_EXECUTE(ExecuteSelectAll)},
    {"UnselectAll", "UNSELECT_ALL_PARTS_STR", "Un-select all parts.", 10, KEL_EXECUTE(ExecuteUnselectAll)},
    {"SelectLinked", "SELECT_PARTS_LINKED_TO_SELECTED_PARTS_STR", "Select parts linked to selected parts.", 10,
     KEL_EXECUTE(ExecuteSelectLinked)},
    {"DeleteParts", "DELETE_PARTS_STR", "Delete Parts.", 10, KEL_EXECUTE(ExecuteDeleteParts)},
    {"Measure", "MEASURE_POINTS_ON_ENTITIES_STR", "Measure points on the entitites.", 11,
     KEL_EXECUTE(ExecuteMeasure)},
    {"ScaleDesign", "SCALE_THE_DESIGN_STR", "Scale the design.", 11, KEL_EXECUTE(ExecuteScaleDesign)},
    {"SnapCentreLine", "SNAP_TO_CENTRE_LINE_STR", "Snap to a center line.", 13, KEL_EXECUTE(ExecuteSnapCentreLine)},
    {"SnapNode", "SNAP_TO_NODE_STR", "Snap to a node.", 14, KEL_EXECUTE(ExecuteSnapNode)},
    {"SnapPoint", "SNAP_TO_POINT_STR", "Snap to a point.", 15, KEL_EXECUTE(ExecuteSnapPoint)},
    {"SnapAlignLinked", "SNAP_TO_ALIGNMENT_WITH_LINKED_PART_STR", "Snap to alignment with a linked part.", 20,
     KEL_EXECUTE(ExecuteSnapAlignLinked)},
    {"AxisSnap", "SNAP_TO_CARTESIAN_AXIS_STR", "Snap to a cartesian axis.", 16, KEL_EXECUTE(ExecuteAxisSnap)},
    {"AngleSnap", "SNAP_TO_RELATIVE_ANGLE_STR", "Snap to a relative angle.", 17, KEL_EXECUTE(ExecuteAngleSnap)},
    {"PerpendicularSnap", "SNAP_TO_RELATIVE_PERPENDICULAR_STR", "Snap to a relative perpendicular.", 18,
     KEL_EXECUTE(ExecutePerpendicularSnap)},
    {"SpinDesign", "SPIN_THE_DESIGN_STR", "Spin the design.", 3, KEL_EXECUTE(ExecuteSpinDesign)},
    {"Rotate", "ROTATE_DESIGN_STR", "Rotate the design.", 3, KEL_EXECUTE(ExecuteRotate)},
    {"ExportToCAD", "EXPORT_3D_WIRE_DESIGN_TO_CAD_STR", "Export the 3D wire design to CAD.", 3,
     KEL_EXECUTE(ExecuteExportToCAD)},
    {"ExportFacesToCAD", "EXPORT_3D_FACE_DESIGN_TO_CAD_STR", "Export the 3D face design to CAD.", 3,
     KEL_EXECUTE(ExecuteExportFacesToCAD)},
    {"ExportWireToApplication", "EXPORT_3D_WIRE_DESIGN_TO_APPLICATION_STR",
     "Export the 3D wire design to an application.", 3, KEL_EXECUTE(ExecuteExportWireToApplication)},
    {"ExportFacesToApplication", "EXPORT_3D_SOLID_DESIGN_TO_APPLICATION_STR",
     "Export the 3D solid design to an application.", 3, KEL_EXECUTE(ExecuteExportFacesToApplication)},
    {"UnlinkSelected", "UNLINK_SELECTED_PARTS_FROM_DESIGN_STR", "Unlink the selected parts from the design.", 29,
     KEL_EXECUTE(ExecuteUnlinkSelected)},
    {"Undo", "UNDO_LAST_DESIGN_CHANGE_STR", "Undo the last design change.", 30, KEL_EXECUTE(ExecuteUndo)},
    {"Redo", "REDO_LAST_DESIGN_CHANGE_STR", "Redo the last design change.", 31, KEL_EXECUTE(ExecuteRedo)},
    {"ReportDesign", "REPORT_DESIGN_TO_TRANSCRIPT_STR", "Report design to transcript", 0,
     KEL_EXECUTE(ExecuteReportDesign)},
    {"ReportSelected", "REPORT_SELECTED_TO_TRANSCRIPT_STR", "Report selected to transcript", 10,
     KEL_EXECUTE(ExecuteReportSelected)},
    {"ReportDesignStatistics", "REPORT_DESIGN_STATISTICS_TO_TRANSCRIPT_STR", "Report design statistics to transcript",
     0, KEL_EXECUTE(ExecuteReportDesignStatistics)},
    {"ReportDesignPartsStatistics", "REPORT_DESIGN_PARTS_STATISTICS_TO_TRANSCRIPT_STR",
     "Report design parts statistics to transcript", 0, KEL_EXECUTE(ExecuteReportDesignPartsStatistics)},
    {"ReportSelectedStatistics.", "REPORT_SELECTED_STATISTICS_TO_TRANSCRIPT_STR",
     "Report selected statistics to transcript", 10, KEL_EXECUTE(ExecuteReportSelectedStatistics)},
}};

#undef KEL_EXECUTE

// State shared by all managers. The pointers are borrowed, so clearing or resetting them frees
// nothing.
struct PartManagerModule {
  std::map<std::string, TklText*> Texts;
  TklBooleanGlobalVariable* OnChildWindow = nullptr;
  TklBooleanGlobalVariable* OnBrowser = nullptr;
};

// A function-local static is built on first use, so the module can be reached without depending on
// the order in which other globals are initialised.
PartManagerModule& PartModule() {
  static PartManagerModule module;
  return module;
}

// Searches both tables in turn, comparing by content since the key is a std::string. An unknown
// key gives an empty string, never null, so the result can always be turned into a std::string.
const char* DefaultTextOf(const std::string& key) {
  for (const auto& [k, text] : kPartManagerTexts) {
    if (key == k) return text;
  }
  for (const auto& entry : kPartOperations) {
    if (key == entry.DescriptionKey) return entry.DefaultDescription;
  }
  return "";
}

// Both macros lean on names at the place of use: this one needs a variable called command, the
// next one a member function's this.
#define KEL_PDM_SELECT_SIGNAL(Name) TklSignalKey(command, TKL_OPERATION(TklSelectMultipleObjectsCommand, Name))
#define KEL_PDM_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklPartDesignManager, Name))

}  // namespace

// Fills the module's texts from both tables and creates the two settings. Running it before the
// first manager is created lets the operations pick up registered descriptions; otherwise TextOf
// falls back to the defaults.
void TklPartDesignManager::RegisterModule() {
  PartManagerModule& module = PartModule();
  for (const auto& [key, text] : kPartManagerTexts) module.Texts[key] = CurrentTextClass::CreateText(key, text);
  for (const auto& entry : kPartOperations) {
    module.Texts[entry.DescriptionKey] = CurrentTextClass::CreateText(entry.DescriptionKey, entry.DefaultDescription);
  }
  // The initial values, true here and false below, are repeated as fallbacks in the two getters,
  // so a change to one belongs in the other too.
  module.OnChildWindow = TklBooleanGlobalVariable::Create(true, "ProcessDesignOnChildWindow");
  module.OnBrowser = TklBooleanGlobalVariable::Create(false, "ProcessDesignOnBrowser");
}

// The text layer and the settings manager free what they made.
void TklPartDesignManager::ForgetModule() {
  // Afterwards the module is as before registration: TextOf answers from the static tables and the
  // two getters give their fallback values.
  PartManagerModule& module = PartModule();
  module.Texts.clear();
  module.OnChildWindow = nullptr;
  module.OnBrowser = nullptr;
}

// Can be called before RegisterModule or after ForgetModule; the answer is then true.
bool TklPartDesignManager::ProcessDesignOnChildWindow() {
  return PartModule().OnChildWindow ? PartModule().OnChildWindow->Value() : true;
}

// Without a registered setting the answer is false.
bool TklPartDesignManager::ProcessDesignOnBrowser() {
  return PartModule().OnBrowser ? PartModule().OnBrowser->Value() : false;
}

// Prefers the registered text and falls back to the table's default when the key is missing or its
// entry is null. An unknown key therefore gives an empty string and not an error.
std::string TklPartDesignManager::TextOf(const std::string& key) {
  const auto& texts = PartModule().Texts;
  const auto found = texts.find(key);
  return found != texts.end() && found->second ? found->second->GetText() : DefaultTextOf(key);
}

// The export keeps a reference to the launcher, and members are initialised in the order the class
// declares them, so launcher_ must be declared ahead of export_. The export asks for the design
// through a lambda at the time it needs it, so it follows a design attached later or replaced.
TklPartDesignManager::TklPartDesignManager(std::uint32_t options, TklMillisecondClock clock)
    : TklDesignManager(options, std::move(clock)),
      selectedAndLinked_(std::make_unique<TklParts>()),
      launcher_(std::make_unique<TklProgramLauncher>()),
      export_(std::make_unique<TklDesignExport>([this]() -> const Assemblytyp* { return GetDesign(); }, *launcher_)),
      clipboard_(std::make_unique<TklDesignClipboard>(*this)) {}

// Disconnects this manager's handlers from the select command, which is owned elsewhere and must
// not go on signalling a manager that is gone.
TklPartDesignManager::~TklPartDesignManager() { SetSelectCommand(nullptr); }

// Attaches the design only after Create has returned a complete manager, so the attaching works on
// a fully built object.
std::unique_ptr<TklPartDesignManager> TklPartDesignManager::CreateFor(Assemblytyp* design, std::uint32_t options,
                                                                      TklMillisecondClock clock) {
  auto manager = TklOperationsObject::Create<TklPartDesignManager>(options, std::move(clock));
  manager->AttachDesign(design);
  return manager;
}

void TklPartDesignManager::DeclareConditions() {
  TklDesignManager::DeclareConditions();
  TklConditions* table = GetConditions();
  // The entry is taken by reference on purpose: its address is the key, and the address of a copy
  // would not be found by FindByIdentity.
  for (const auto& entry : kPartConditions) {
    if (entry.Mode < 0) {
      table->AddCondition(new TklCondition(&entry, entry.Name, entry.Description, entry.Predicate(this)));
      continue;
    }
    // Members are looked up among the conditions added so far, so a compound must stand after both
    // its members in the table. Entry 19, for example, refers to 13 and 14.
    auto* compound =
        new TklCompoundCondition(&entry, entry.Name, entry.Description, static_cast<std::uint8_t>(entry.Mode));
    compound->AddCondition(table->FindByIdentity(&kPartConditions[static_cast<std::size_t>(entry.First)]));
    compound->AddCondition(table->FindByIdentity(&kPartConditions[static_cast<std::size_t>(entry.Second)]));
    table->AddCondition(compound);
  }
}

// Needs the conditions to be declared already, since each operation is given the condition found
// under its entry's address. The description is looked up here once and handed over as the
// operation's text.
void TklPartDesignManager::DeclareOperations() {
  TklDesignManager::DeclareOperations();
  for (const auto& entry : kPartOperations) {
    TklCondition* condition =
        GetConditions()->FindByIdentity(&kPartConditions[static_cast<std::size_t>(entry.Condition)]);
    GetOperations()->AddOperation(
        new TklOperation(&entry, entry.Name, TextOf(entry.DescriptionKey), entry.Execute(this), condition));
  }
}

// Selection.

void TklPartDesignManager::ConnectSelectCommand(TklSelectMultipleObjectsCommand* command, bool connect) {
  // A null command is accepted, so SetSelectCommand can pass its old and new pointers without
  // checking either.
  if (!command) return;
  // One list serves both connecting and disconnecting, so a signal added here is also released.
  // Started, none, one and several selected lead to a choice of menu; the current object signal
  // passes on the picked part.
  const std::array<std::pair<TklSignalKey, TklHandler>, 5> links{{
      {KEL_PDM_SELECT_SIGNAL(SignalStarted), KEL_PDM_HANDLER(HandleSelectStarted)},
      {KEL_PDM_SELECT_SIGNAL(SignalNoneSelected), KEL_PDM_HANDLER(HandleSelectNoneSelected)},
      {KEL_PDM_SELECT_SIGNAL(SignalOneSelected), KEL_PDM_HANDLER(HandleSelectOneSelected)},
      {KEL_PDM_SELECT_SIGNAL(SignalSeveralSelected), KEL_PDM_HANDLER(HandleSelectManySelected)},
      {KEL_PDM_SELECT_SIGNAL(SignalCurrentObject), KEL_PDM_HANDLER(HandleSelectPartPicked)},
  }};
  for (const auto& [signal, handler] : links) {
    if (connect) {
      command->ConnectHandler(this, signal, handler);
    } else {
      command->DisconnectHandler(this, signal, handler);
    }
  }
  // A select command freed elsewhere is forgotten.
  const TklHandler destroyed = KEL_PDM_HANDLER(HandleSelectDestroyed);
  if (connect) {
    command->ConnectDestroyed(this, destroyed);
  } else {
    // The destroyed signal is connected by a call of its own but released like the others, so its
    // key has to be built by hand here.
    command->DisconnectHandler(this, TklSignalKey(command, TKL_OPERATION(TklEventObject, SignalDestroyed)),
                               destroyed);
  }
}

// The sender is only compared, not used. A signal from an earlier select command leaves the
// pointer to the present one alone.
void TklPartDesignManager::HandleSelectDestroyed(TklEventObject* sender, TklSIGArgs*) {
  if (sender == selectCommand_) selectCommand_ = nullptr;
}

// Keeps the handlers and selectCommand_ in step: the old command is released before the pointer
// moves and the new one is connected after. Setting the same command again returns early, which
// avoids connecting its handlers twice. Ownership is not taken.
void TklPartDesignManager::SetSelectCommand(TklSelectMultipleObjectsCommand* command) {
  if (command == selectCommand_) return;
  ConnectSelectCommand(selectCommand_, false);
  selectCommand_ = command;
  ConnectSelectCommand(selectCommand_, true);
}

// Copies the selection into a member list and lets the design extend it with the link closures, so
// the selection itself is not changed. The returned reference is to that one list: the next call
// clears and refills it, so a caller that needs the parts longer must copy them.
TklParts& TklPartDesignManager::SelectedAndLinkedParts() {
  selectedAndLinked_->Clear();
  const TklParts& selected = GetSelectedParts();
  for (int i = 0; i < selected.Count(); ++i) selectedAndLinked_->AddPart(selected.GetPart(i));
  if (Assemblytyp* design = GetDesign()) design->AddLinkClosuresOfList(*selectedAndLinked_);
  return *selectedAndLinked_;
}

// The raw pointer is stored and connected first, because the move gives the command away and
// signals sent while it starts must already find their handlers.
void TklPartDesignManager::RunSelectCommand(std::unique_ptr<TklSelectMultipleObjectsCommand> command) {
  SetSelectCommand(command.get());
  RunCommand(std::move(command));
}

// Uses toggle mode, unlike StartSingleSelectCommand, which takes the same kind of form but
// replaces the selection.
void TklPartDesignManager::StartDimensionSelectCommand(TSelectDimensionForm* form) {
  RunSelectCommand(
      TklSelectMultipleObjectsCommand::CreateForDimensionForm(TklSelectMultipleObjectsCommand::kToggle, form, 0));
}

void TklPartDesignManager::StartObjectSelectCommand(TSelectObjectsForm* form) {
  RunSelectCommand(
      TklSelectMultipleObjectsCommand::CreateForObjectsForm(TklSelectMultipleObjectsCommand::kToggle, form, 0));
}

// In replace mode, so a new pick takes the place of the earlier one instead of adding to it.
void TklPartDesignManager::StartSingleSelectCommand(TSelectDimensionForm* form) {
  RunSelectCommand(
      TklSelectMultipleObjectsCommand::CreateForDimensionForm(TklSelectMultipleObjectsCommand::kReplace, form, 0));
}

void TklPartDesignManager::HandleSelectStarted(TklEventObject*, TklSIGArgs*) {
  // The restarted select command becomes current only after its started
  // signal, so the check of the override would still see the command that
  // just finished: the snapshot is taken unconditionally here.
  TklDesignManager::SnapshotIfModified();
  // A right click offers what suits the selection the command starts with.
  const int selected = GetSelectedParts().Count();
  if (selected == 0) UseNoneSelectedMenu();
  else if (selected == 1) UseOneSelectedMenu();
  else UseManySelectedMenu();
}

// Missing arguments, an empty list or an object that is not a Partyp all reach PartPicked as null,
// so PartPicked has to accept null.
void TklPartDesignManager::HandleSelectPartPicked(TklEventObject*, TklSIGArgs* args) {
  PartPicked(args && args->Count() > 0 ? dynamic_cast<Partyp*>(args->Item(0).Object()) : nullptr);
}

void TklPartDesignManager::HandleSelectNoneSelected(TklEventObject*, TklSIGArgs*) { UseNoneSelectedMenu(); }
void TklPartDesignManager::HandleSelectOneSelected(TklEventObject*, TklSIGArgs*) { UseOneSelectedMenu(); }
void TklPartDesignManager::HandleSelectManySelected(TklEventObject*, TklSIGArgs*) { UseManySelectedMenu(); }

// The three menu methods set a popup menu on the remembered command and do nothing when there is
// none, so they can be called at any time.
void TklPartDesignManager::UseNoneSelectedMenu() {
  if (selectCommand_) selectCommand_->SetPopupMenu(NoneSelectedMenu);
}

void TklPartDesignManager::UseOneSelectedMenu() {
  if (selectCommand_) selectCommand_->SetPopupMenu(OneSelectedMenu);
}

void TklPartDesignManager::UseManySelectedMenu() {
  if (selectCommand_) selectCommand_->SetPopupMenu(SeveralSelectedMenu);
}

// Narrows the base class's snapshot to moments when the select command is current. While another
// command is running on top, such as a move or a rotation, no snapshot is taken through this
// override.
void TklPartDesignManager::SnapshotIfModified() {
  if (selectCommand_ && IsCurrentCommand(selectCommand_)) TklDesignManager::SnapshotIfModified();
}

// Commands.

void TklPartDesignManager::ZoomWindowRequest() { RunCommand(std::make_unique<TklZoomCommand>()); }

void TklPartDesignManager::StartPanCommand() { RunCommand(std::make_unique<TklPanCommand>()); }

// The measuring command is handed the select command, which is null if none has been started.
void TklPartDesignManager::StartMeasureCommand() {
  RunCommand(std::make_unique<TklMeasurePointPointCommand>(selectCommand_));
}

void TklPartDesignManager::StartSpinCommand() { RunCommand(std::make_unique<TklSpinDesignCommand>()); }

// Without a design no command is started and nothing is reported. The single selected part and the
// whole selection are both passed on.
void TklPartDesignManager::StartRotateCommand() {
  Assemblytyp* design = GetDesign();
  if (!design) return;
  RunCommand(std::make_unique<TklPartsRotateCommand>(design, 0, SingleSelectedPart(), GetSelectedParts()));
}

// Hands the selected parts to a command that has the user pick a point; the work goes on after
// this method has returned.
void TklPartDesignManager::StartUnlinkCommand() {
  Assemblytyp* design = GetDesign();
  if (!design) return;
  RunCommand(std::make_unique<TklPartUnlinkPointSelectCommand>(design, GetSelectedParts(), 0));
}

void TklPartDesignManager::ExecuteRotate(TklOperation*) {
  StartRotateCommand();
  RefreshDisplay();
}

// Clipboard and files.

void TklPartDesignManager::SetClipboard(std::unique_ptr<TklDesignClipboard> clipboard) {
  // A null argument is ignored, so the clipboard made in the constructor, or the last one set,
  // stays in use.
  if (clipboard) clipboard_ = std::move(clipboard);
}

// Undo.

bool TklPartDesignManager::EndCommandsForUndo() {
  // With no select command there is nothing to return to, and undo may go ahead at once. Otherwise
  // the commands above it are escaped one by one until it is current. The loop also ends when
  // Escape returns false, and the final check then tells the caller that undo must not run.
  if (!selectCommand_) return true;
  while (!IsCurrentCommand(selectCommand_) && Escape()) {
  }
  return IsCurrentCommand(selectCommand_);
}

// The request is dropped when a running command could not be ended, since undo would change the
// design beneath it.
void TklPartDesignManager::ExecuteUndo(TklOperation*) {
  if (EndCommandsForUndo()) Undo();
}

void TklPartDesignManager::ExecuteRedo(TklOperation*) {
  if (EndCommandsForUndo()) Redo();
}

// Puts the reason on a line of its own below the general message; undo selects between the undo
// and the redo wording.
void TklPartDesignManager::ReportUndoFailed(bool undo, const TklLoadError& reason) {
  ShowManagerMessage(TextOf(undo ? "UNDO_FAILED_STR" : "REDO_FAILED_STR") + "\n" + reason.Text(), true);
}

// Editing.

bool TklPartDesignManager::ScaleDesignBy(double factor) {
  // The finiteness test is needed beside the comparison: NaN compares false with 0 and infinity is
  // above it, so both would pass the second test. 0.5 and 2 are accepted; 0 and -2 are refused
  // with a message, leaving the design untouched.
  if (!std::isfinite(factor) || factor <= 0.0) {
    ShowManagerMessage(TextOf("INVALID_SCALE_FACTOR_STR"), true);
    return false;
  }
  Assemblytyp* design = GetDesign();
  if (!design) return false;
  // The centre is read from the unscaled design and serves as the fixed point of the scaling. The
  // representations are shown again and the view regenerated afterwards, so that both reflect the
  // new sizes.
  design->ScaleAllAbout(design->GetCentre(), factor);
  design->ShowAllSelectedRepresentations();
  Regenerate();
  return true;
}

void TklPartDesignManager::ExecuteScaleDesign(TklOperation*) {
  ScaleDesign();
  NotifyDesignModified();
  RefreshDisplay();
}

// Choice 0 starts an interactive command, 1 cuts the links between the selection and the other
// parts, and any other value goes to UnlinkListedParts. Without a design nothing happens.
bool TklPartDesignManager::UnlinkSelectedBy(int choice) {
  Assemblytyp* design = GetDesign();
  if (!design) return false;
  if (choice == 0) {
    // The command has only been started at this point, so false is returned: no unlinking has been
    // done yet.
    StartUnlinkCommand();
    return false;
  }
  if (choice == 1) {
    design->UnlinkListFromOthers(GetSelectedParts());
    design->ShowAllSelectedRepresentations();
    Regenerate();
    return true;
  }
  design->UnlinkListedParts(GetSelectedParts());
  Regenerate();
  return false;
}

void TklPartDesignManager::FreeSelectedParts() { DeleteSelectedParts(); }

// Reports.

void TklPartDesignManager::WriteStatistics(void (*write)(const TklPartDesignManager& manager, TklStream& stream)) {
  TqnTranscript* transcript = CurrentTranscript();
  // Also the guard for the writers below, which use GetDesign() without checking it themselves.
  if (!transcript || !GetDesign()) return;
  transcript->Flush();
  transcript->NewLine();
  transcript->WriteLine("[STATISTICS]");
  write(*this, *transcript);
  transcript->Flush();
}

void TklPartDesignManager::ReportDesignStatistics() {
  WriteStatistics([](const TklPartDesignManager& m, TklStream& s) { m.GetDesign()->DumpHeader(s); });
}

void TklPartDesignManager::ReportDesignPartsStatistics() {
  WriteStatistics([](const TklPartDesignManager& m, TklStream& s) { m.GetDesign()->DumpToTranscript("", s); });
}

void TklPartDesignManager::ReportSelectedStatistics() {
  WriteStatistics([](const TklPartDesignManager& m, TklStream& s) {
    // The writer receives a const manager, and the cast is there to call GetSelectedParts. It is
    // well defined because the object behind it is the one this non-const method was called on.
    auto& manager = const_cast<TklPartDesignManager&>(m);
    m.GetDesign()->DumpPartsToTranscript(manager.GetSelectedParts(), "", s);
  });
}

// Export. What failed is told by the export itself.

void TklPartDesignManager::ExecuteExportToCAD(TklOperation*) { (void)Export().ExportToCAD(); }
void TklPartDesignManager::ExecuteExportFacesToCAD(TklOperation*) { (void)Export().ExportFacesToCAD(); }
void TklPartDesignManager::ExecuteExportWireToApplication(TklOperation*) { (void)Export().ExportWireToApplication(); }
void TklPartDesignManager::ExecuteExportFacesToApplication(TklOperation*) {
  (void)Export().ExportFacesToApplication();
}

// Signals.

#define KEL_SNAP_SIGNAL(Name)                                                                        \
  void TklPartDesignManager::Name(TklSIGArgs* callerArgs) {                                          \
    FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklPartDesignManager, Name)));           \
  }
// Each line defines one method that fires the signal of the same name. Because the macro uses the
// name for both, method and key cannot drift apart. The caller's arguments are passed through to
// FireNoArgs.
KEL_SNAP_SIGNAL(SignalSnapCentreLineRequested)
KEL_SNAP_SIGNAL(SignalSnapNodeRequested)
KEL_SNAP_SIGNAL(SignalSnapPointRequested)
KEL_SNAP_SIGNAL(SignalSnapFaceRequested)
KEL_SNAP_SIGNAL(SignalAxisSnapRequested)
KEL_SNAP_SIGNAL(SignalAngleSnapRequested)
KEL_SNAP_SIGNAL(SignalPerpendicularSnapRequested)
KEL_SNAP_SIGNAL(SignalAlignLinkedSnapRequested)
#undef KEL_SNAP_SIGNAL

// Predicates.

bool TklPartDesignManager::IsDesignNotEmpty(TklCondition*) { return GetDesign() && !GetDesign()->IsEmpty(); }

// False while another command is current, even though the select command is still remembered. Most
// selection operations depend on this test through conditions 10 and 11.
bool TklPartDesignManager::IsSelectActive(TklCondition*) {
  return selectCommand_ && IsCurrentCommand(selectCommand_);
}

// Counts through the select command, so without one the answer is false whatever the manager's own
// selection holds.
bool TklPartDesignManager::IsSingleSelected(TklCondition*) {
  return selectCommand_ && selectCommand_->SelectedCount() == 1;
}

bool TklPartDesignManager::IsAnySelected(TklCondition*) {
  return selectCommand_ && selectCommand_->SelectedCount() > 0;
}

// Compares counts only: 2 selected of 5 parts gives true, 5 of 5 gives false, and an empty design
// gives false because 0 is not below 0.
bool TklPartDesignManager::IsAnyUnselected(TklCondition*) {
  return selectCommand_ && GetDesign() && selectCommand_->SelectedCount() < GetDesign()->PartCount();
}

// Asks the manager's selection and not the select command. Part 0 is read only once the count is
// known to be 1, so an empty selection is not indexed.
bool TklPartDesignManager::IsSelectedLinked(TklCondition*) {
  const TklParts& selected = GetSelectedParts();
  return selected.Count() == 1 && selected.GetPart(0)->HasLinkedNode();
}

// Covers a selection of any size above zero, where IsSelectedLinked requires exactly one part.
bool TklPartDesignManager::IsSelectedLinkedToRest(TklCondition*) {
  Assemblytyp* design = GetDesign();
  const TklParts& selected = GetSelectedParts();
  return design && !selected.IsEmpty() && design->IsListLinked(selected);
}

// Puts the question to whoever handles the named request: either whether the snap is possible or,
// with checked set, whether it is in use. No design, an empty design or an unanswered query all
// count as no, so a snap operation stays disabled when nothing responds.
bool TklPartDesignManager::SnapQuery(const char* request, bool checked) {
  Assemblytyp* design = GetDesign();
  if (!design || design->IsEmpty()) return false;
  bool answer = false;
  const bool answered = checked ? QueryOperationChecked(request, answer) : QueryOperationEnabled(request, answer);
  return answered && answer;
}

#undef KEL_PDM_SELECT_SIGNAL
#undef KEL_PDM_HANDLER
