/*
 * Turns menu operations into calls on the bound design manager, on the window that hosts it, or on
 * the pattern frame. A table pairs operation names with conditions and Execute methods, and most
 * of these hand over to a virtual method that a derived frame can override. StartModule fills the
 * shared text array that DefineOperations passes on, so it belongs before the first frame defines
 * its operations. The manager is looked up at the time of the call; the cut, the CAD exports and
 * the unfolding do nothing without one.
 */
#include "duct/KelDuctBaseToolBarFrame.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "commands/managers/KelDesignExport.h"
#include "duct/KelDuctDesignManager.h"
#include "shell/KelMenuBuilder.h"
#include "engine/KestDuct.h"
#include "foundation/KelText.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainUtility.h"
#include "patterns/KelPatternToolBarFrame.h"

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What counts is the address, not the value: the CopyAll row and the condition added in
// DefineConditions both use it as their key, which ties the two together.
const char kDuctAlways = 0;

// The operations after the design frame's; those named with their method
// alone are the shared ones.
using DuctBaseOperationEntry = TklFrameOperationEntry<TDuctBaseToolBarFrame>;

// The table is shared by all frames, so a row cannot hold a bound method. It holds a lambda
// without captures that binds the method once it is given a frame.
#define KEL_DUCT_BASE_EXECUTE(Name) \
  [](TDuctBaseToolBarFrame* f) { return TklOperationMethod(f, TKL_OPERATION(TDuctBaseToolBarFrame, Name)); }

// The key and text arrays below take their size from this table, so a new row needs no second
// count to be changed.
const std::array<DuctBaseOperationEntry, 12> kDuctBaseOperations{{
    {"Append", nullptr, "SelectIsActive", "APPEND_DESIGN_STR", "Append a design", KEL_DUCT_BASE_EXECUTE(ExecuteAppend)},
    {"Save", nullptr, "CanSaveAndSelectIsActive", "SAVE_DESIGN_STR", "Save a design", KEL_DUCT_BASE_EXECUTE(ExecuteSave)},
    {.Name = "SaveAs", .Execute = KEL_DUCT_BASE_EXECUTE(ExecuteSaveAs)},
    {.Name = "CutSelected", .Execute = KEL_DUCT_BASE_EXECUTE(ExecuteCutSelected)},
    {"CopyAll", &kDuctAlways, nullptr, "COPY_ALL_PARTS_STR", "Copy the all parts", KEL_DUCT_BASE_EXECUTE(ExecuteCopyAll)},
    {.Name = "CopySelected", .Execute = KEL_DUCT_BASE_EXECUTE(ExecuteCopySelected)},
    {.Name = "UnfoldAll", .Execute = KEL_DUCT_BASE_EXECUTE(ExecuteUnfoldAll)},
    {.Name = "UnfoldSelected", .Execute = KEL_DUCT_BASE_EXECUTE(ExecuteUnfoldSelected)},
    {"ExportWireToCAD", nullptr, "DesignNotEmpty", "EXPORT_3D_WIRE_TO_CAD_STR", "Export 3D Wire to CAD.",
     KEL_DUCT_BASE_EXECUTE(ExecuteExportWireToCAD)},
    {"ExportSolidToCAD", nullptr, "DesignNotEmpty", "EXPORT_3D_SOLID_TO_CAD_STR", "Export 3D solid to CAD.",
     KEL_DUCT_BASE_EXECUTE(ExecuteExportSolidToCAD)},
    {.Name = "DXF3DWire", .Execute = KEL_DUCT_BASE_EXECUTE(ExecuteDXF3DWire)},
    {.Name = "DXF3DFace", .Execute = KEL_DUCT_BASE_EXECUTE(ExecuteDXF3DFace)},
}};

#undef KEL_DUCT_BASE_EXECUTE

const std::array<char, kDuctBaseOperations.size()> kDuctBaseOperationKeys{};

struct TklDuctBaseState {
  std::array<TklText*, kDuctBaseOperations.size()> Texts{};
};

// A local static is built on first use, so the state does not depend on the order in which source
// files are initialised. All frames share it.
TklDuctBaseState& DuctBaseState() {
  static TklDuctBaseState state;
  return state;
}

}  // namespace

TDuctBaseToolBarFrame::TDuctBaseToolBarFrame(TklPlatformComponent* owner) : TClientToolBarFrame(owner) {}

void TDuctBaseToolBarFrame::StartModule() {
  TklDuctBaseState& state = DuctBaseState();
  CreateOperationTexts(kDuctBaseOperations, state.Texts);
}

// Sets the text pointers back to null without deleting the texts.
void TDuctBaseToolBarFrame::StopModule() { DuctBaseState() = {}; }

// Null when no manager is bound and also when the bound one is not a duct manager, so callers test
// the result.
TklDuctDesignManager* TDuctBaseToolBarFrame::GetDuctDesignManager() const {
  return dynamic_cast<TklDuctDesignManager*>(GetDesignManager());
}

std::unique_ptr<Ductsetyp> TDuctBaseToolBarFrame::CreateEmptyDuctDesign() { return std::make_unique<Ductsetyp>(); }

void TDuctBaseToolBarFrame::CloseWindow() {
  if (TMDICADChild* window = FindHostCADChild()) window->Close();
}

// The condition is keyed by the address of kDuctAlways, because the CopyAll row refers to it by
// that key and gives no condition name.
void TDuctBaseToolBarFrame::DefineConditions() {
  TClientToolBarFrame::DefineConditions();
  DefineSaveConditions();
  if (TklConditions* conditions = GetConditions())
    conditions->AddCondition(new TklCondition(&kDuctAlways, "Always", "Always.",
                                              TklConditionPredicate(this, TKL_OPERATION(TDuctBaseToolBarFrame, Always))));
}

void TDuctBaseToolBarFrame::DefineOperations() {
  TClientToolBarFrame::DefineOperations();
  AddTableOperations(this, kDuctBaseOperations, kDuctBaseOperationKeys, DuctBaseState().Texts);
}

// A hosting window does the saving itself; the manager's design is saved directly just when no
// window hosts the panel.
void TDuctBaseToolBarFrame::ExecuteSave(TklOperation*) {
  if (TMDICADChild* window = FindHostCADChild()) (void)window->SaveDesign();
  else (void)SaveDesign(GetDesignManager());
}

void TDuctBaseToolBarFrame::ExecuteSaveAs(TklOperation*) {
  if (TMDICADChild* window = FindHostCADChild()) (void)window->SaveAs();
  else (void)SaveDesignAs(GetDesignManager());
}

void TDuctBaseToolBarFrame::DoCopyAll() { ManagerViewAction1(); }
void TDuctBaseToolBarFrame::DoCopySelected() { ManagerViewAction2(); }

// A part's weld depends on its neighbours, so after the cut a duct design goes back to outline as
// a whole, which also clears its welded mark. This comes before Regenerate, which then works on
// the outlined parts. Other part managers skip the outline step.
void TDuctBaseToolBarFrame::DoCutSelected() {
  TklPartDesignManager* manager = GetPartDesignManager();
  if (!manager) return;
  ManagerViewAction3();
  if (TklDuctDesignManager* duct = GetDuctDesignManager()) duct->OutlineDesign();
  manager->Regenerate();
  manager->RefreshDisplay();
}

// The main window's DXF save dialog.
bool TDuctBaseToolBarFrame::ExportDXF(bool faces) {
  TklMainUtility* utility = TklMainUtility::Instance();
  // Without the main utility a null dialog is passed on, and the outcome is left to
  // ExportDesignDXF.
  return ExportDesignDXF(utility ? utility->DXFSaveDialog() : nullptr, faces);
}

bool TDuctBaseToolBarFrame::DoDXF3DWire() { return ExportDXF(false); }
bool TDuctBaseToolBarFrame::DoDXF3DFace() { return ExportDXF(true); }

// The export tells the user what went wrong.
void TDuctBaseToolBarFrame::DoExportWireToCAD() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) (void)manager->Export().ExportToCAD();
}

void TDuctBaseToolBarFrame::DoExportSolidToCAD() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) (void)manager->Export().ExportFacesToCAD();
}

// Both unfold routes end here. The list is passed on even when it is empty.
TklDesignCADPanel* TDuctBaseToolBarFrame::UnfoldToPatternWindow(const std::vector<DuctPartyp*>& parts) {
  TklDuctDesignManager* manager = GetDuctDesignManager();
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  if (!manager || !patterns) return nullptr;
  return patterns->ShowUnfolded(*this, manager->GetDuctDesign(), parts);
}

namespace {
// Keeps the order and drops entries that are null or of another class: a duct, a null and a duct
// give two pointers. TklParts counts from 0, unlike a design's own parts, which count from 1.
std::vector<DuctPartyp*> DuctPartsIn(const TklParts& parts) {
  std::vector<DuctPartyp*> ducts;
  for (int i = 0; i < parts.Count(); ++i)
    if (auto* duct = dynamic_cast<DuctPartyp*>(parts.GetPart(i))) ducts.push_back(duct);
  return ducts;
}
}  // namespace

TklDesignCADPanel* TDuctBaseToolBarFrame::UnfoldAllToPatternWindow() {
  TklDuctDesignManager* manager = GetDuctDesignManager();
  Ductsetyp* design = manager ? manager->GetDuctDesign() : nullptr;
  if (!design) return nullptr;
  TklParts sectioned;
  design->CollectSectionedParts(sectioned);
  return UnfoldToPatternWindow(DuctPartsIn(sectioned));
}

TklDesignCADPanel* TDuctBaseToolBarFrame::UnfoldSelectedToPatternWindow() {
  TklDuctDesignManager* manager = GetDuctDesignManager();
  return manager ? UnfoldToPatternWindow(DuctPartsIn(manager->GetSelectedDuctParts())) : nullptr;
}
