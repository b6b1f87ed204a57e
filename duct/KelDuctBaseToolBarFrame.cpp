#include "duct/KelDuctBaseToolBarFrame.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "drawing/KelView.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelFrameMenuTables.h"
#include "engine/KestDuct.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformFileDialog.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainUtility.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char kDuctCanSave = 0, kDuctCanSaveAs = 0, kDuctCanSaveAndSelect = 0, kDuctCanSaveAsAndSelect = 0,
           kDuctAlways = 0;

// The operations after the design frame's, each with its condition: the
// frame's own, or the manager's by name.
struct DuctBaseOperationEntry {
  const char* Name;
  const void* FrameCondition;
  const char* ManagerCondition;
  const char* TextKey;
  const char* Text;
  TklOperationMethod (*Execute)(TDuctBaseToolBarFrame*);
};

#define KEL_DUCT_BASE_EXECUTE(Name) \
  [](TDuctBaseToolBarFrame* f) { return TklOperationMethod(f, TKL_OPERATION(TDuctBaseToolBarFrame, Name)); }

const std::array<DuctBaseOperationEntry, 10> kDuctBaseOperations{{
    {"Append", nullptr, "SelectIsActive", "APPEND_DESIGN_STR", "Append a design", KEL_DUCT_BASE_EXECUTE(ExecuteAppend)},
    {"Save", &kDuctCanSaveAndSelect, nullptr, "SAVE_DESIGN_STR", "Save a design", KEL_DUCT_BASE_EXECUTE(ExecuteSave)},
    {"SaveAs", &kDuctCanSaveAsAndSelect, nullptr, "SAVE_DESIGN_AS_FILE_NAME_STR", "Save design as file name",
     KEL_DUCT_BASE_EXECUTE(ExecuteSaveAs)},
    {"CutSelected", nullptr, "SelectActiveAndAnySelected", "CUT_SELECTED_PARTS_STR", "Cut the selected parts",
     KEL_DUCT_BASE_EXECUTE(ExecuteCutSelected)},
    {"CopyAll", &kDuctAlways, nullptr, "COPY_ALL_PARTS_STR", "Copy the all parts", KEL_DUCT_BASE_EXECUTE(ExecuteCopyAll)},
    {"CopySelected", nullptr, "SelectActiveAndAnySelected", "COPY_SELECTED_PARTS_STR", "Copy the selected parts",
     KEL_DUCT_BASE_EXECUTE(ExecuteCopySelected)},
    {"ExportWireToCAD", nullptr, "DesignNotEmpty", "EXPORT_3D_WIRE_TO_CAD_STR", "Export 3D Wire to CAD.",
     KEL_DUCT_BASE_EXECUTE(ExecuteExportWireToCAD)},
    {"ExportSolidToCAD", nullptr, "DesignNotEmpty", "EXPORT_3D_SOLID_TO_CAD_STR", "Export 3D solid to CAD.",
     KEL_DUCT_BASE_EXECUTE(ExecuteExportSolidToCAD)},
    {"DXF3DWire", nullptr, "DesignNotEmpty", "DXF_3D_WIRE_STR", "DXF 3D Wire.", KEL_DUCT_BASE_EXECUTE(ExecuteDXF3DWire)},
    {"DXF3DFace", nullptr, "DesignNotEmpty", "DXF_3D_FACE_STR", "DXF 3D Face.", KEL_DUCT_BASE_EXECUTE(ExecuteDXF3DFace)},
}};

#undef KEL_DUCT_BASE_EXECUTE

const std::array<char, kDuctBaseOperations.size()> kDuctBaseOperationKeys{};

struct TklDuctBaseState {
  std::array<TklText*, kDuctBaseOperations.size()> Texts{};
};

TklDuctBaseState& DuctBaseState() {
  static TklDuctBaseState state;
  return state;
}

}  // namespace

TDuctBaseToolBarFrame::TDuctBaseToolBarFrame(TklPlatformComponent* owner) : TClientToolBarFrame(owner) {}

void TDuctBaseToolBarFrame::StartModule() {
  TklDuctBaseState& state = DuctBaseState();
  for (std::size_t i = 0; i < kDuctBaseOperations.size(); ++i)
    state.Texts[i] = CurrentTextClass::CreateText(kDuctBaseOperations[i].TextKey, kDuctBaseOperations[i].Text);
}

void TDuctBaseToolBarFrame::StopModule() { DuctBaseState() = {}; }

TklDuctDesignManager* TDuctBaseToolBarFrame::GetDuctDesignManager() const {
  return dynamic_cast<TklDuctDesignManager*>(GetDesignManager());
}

std::unique_ptr<Ductsetyp> TDuctBaseToolBarFrame::CreateEmptyDuctDesign() { return std::make_unique<Ductsetyp>(); }

void TDuctBaseToolBarFrame::CloseWindow() {
  if (TMDICADChild* window = FindHostCADChild()) window->Close();
}

bool TDuctBaseToolBarFrame::TestCanSave(TklCondition*) { return HasFileName(GetDesignManager()); }

void TDuctBaseToolBarFrame::DefineConditions() {
  TClientToolBarFrame::DefineConditions();
  TklConditions* conditions = GetConditions();
  if (!conditions) return;
  auto add = [&](const char* key, const char* name, const char* description, auto predicate) {
    auto* condition = new TklCondition(key, name, description, TklConditionPredicate(this, predicate));
    conditions->AddCondition(condition);
    return condition;
  };
  TklCondition* canSave = add(&kDuctCanSave, "CanSave", "Can save.", TKL_OPERATION(TDuctBaseToolBarFrame, TestCanSave));
  TklCondition* canSaveAs =
      add(&kDuctCanSaveAs, "CanSaveAs", "Can save as.", TKL_OPERATION(TDuctBaseToolBarFrame, TestCanSaveAs));
  add(&kDuctAlways, "Always", "Always.", TKL_OPERATION(TDuctBaseToolBarFrame, Always));
  // Each time the frame is bound, with the bound manager's selection.
  TklCondition* selectIsActive = FindConditionNamed("SelectIsActive");
  auto compound = [&](const char* key, const char* name, const char* description, TklCondition* save) {
    auto* condition = new TklCompoundCondition(key, name, description, 0);
    if (selectIsActive) condition->AddCondition(selectIsActive);
    condition->AddCondition(save);
    conditions->AddCondition(condition);
  };
  compound(&kDuctCanSaveAndSelect, "CanSaveAndSelectIsActive", "Can save and multi select is active.", canSave);
  compound(&kDuctCanSaveAsAndSelect, "CanSaveAsAndSelectIsActive", "Can save as and multi select is active.",
           canSaveAs);
}

void TDuctBaseToolBarFrame::DefineOperations() {
  TClientToolBarFrame::DefineOperations();
  TklOperations* operations = GetOperations();
  if (!operations) return;
  const TklDuctBaseState& state = DuctBaseState();
  for (std::size_t i = 0; i < kDuctBaseOperations.size(); ++i) {
    const DuctBaseOperationEntry& entry = kDuctBaseOperations[i];
    TklCondition* condition =
        entry.FrameCondition ? FrameCondition(entry.FrameCondition) : FindConditionNamed(entry.ManagerCondition);
    const std::string caption = state.Texts[i] ? state.Texts[i]->GetText() : entry.Text;
    operations->AddOperation(
        new TklOperation(&kDuctBaseOperationKeys[i], entry.Name, caption, entry.Execute(this), condition));
  }
}

TMDICADChild* TDuctBaseToolBarFrame::OpenFileInWindow(const std::string& fileName, TklLoadError& reason,
                                                     const DesignReader& read) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) {
    reason = TklLoadError::Of(TklLoadFailure::CannotOpen, fileName);
    return nullptr;
  }
  std::unique_ptr<Assemblytyp> design = read(fileName, reason);
  if (!design) return nullptr;
  TMDICADChild* window = CreateDesignWindow(design.release());
  window->SetDesignFileName(fileName);
  return window;
}

TklPartCADComponentFrame::StartupOpen TDuctBaseToolBarFrame::OpenMaximized(const std::string& fileName,
                                                                           TklLoadError& reason) {
  TMDICADChild* window = LoadDesignFile(fileName, reason);
  if (!window) return StartupOpen::Failed;
  window->SetWindowState(TklWindowState::Maximized);
  return StartupOpen::Opened;
}

std::string TDuctBaseToolBarFrame::LowerCaseExtension(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

void TDuctBaseToolBarFrame::BindTable(const TklFrameBinding* bindings, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const TklFrameBinding& binding = bindings[i];
    std::vector<TklPlatformComponent*> controls;
    std::istringstream names(binding.Controls);
    for (std::string name; names >> name;)
      if (TklPlatformComponent* control = FindComponent(name)) controls.push_back(control);
    if (binding.Toggle) BindToggle(binding.Operation, binding.Toggle, controls);
    else BindNamed(binding.Operation, binding.Kind, controls);
  }
}

void TDuctBaseToolBarFrame::ExecuteSave(TklOperation*) {
  if (TMDICADChild* window = FindHostCADChild()) (void)window->SaveDesign();
  else (void)SaveDesign(GetDesignManager());
}

void TDuctBaseToolBarFrame::ExecuteSaveAs(TklOperation*) {
  if (TMDICADChild* window = FindHostCADChild()) (void)window->SaveAs();
  else (void)SaveDesignAs(GetDesignManager());
}

void TDuctBaseToolBarFrame::DoCopyAll() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) {
    TklView view;
    manager->CopyDesignToClipboard(view);
  }
}

void TDuctBaseToolBarFrame::DoCopySelected() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) {
    TklView view;
    manager->CopySelectedToClipboard(view);
  }
}

void TDuctBaseToolBarFrame::DoCutSelected() {
  TklPartDesignManager* manager = GetPartDesignManager();
  if (!manager) return;
  {
    TklView view;
    manager->CutSelectedToClipboard(view);
  }
  if (TklDuctDesignManager* duct = GetDuctDesignManager()) duct->OutlineDesign();
  manager->Regenerate();
  manager->RefreshDisplay();
}

bool TDuctBaseToolBarFrame::ExportDXF(bool faces) {
  TklPartDesignManager* manager = GetPartDesignManager();
  if (!HasDesignManager(manager)) return false;
  TklMainUtility* utility = TklMainUtility::Instance();
  TklPlatformFileDialog* dialog = utility ? utility->DXFSaveDialog() : nullptr;
  if (!dialog || !dialog->Execute()) return false;
  const std::string fileName = dialog->FileName();
  if (fileName.empty() || !ConfirmOverwrite(manager, fileName)) return false;
  if (faces ? manager->ExportFacesDXF(fileName) : manager->ExportWireDXF(fileName)) {
    ShowSaveFailed(fileName);
    return false;
  }
  return true;
}

bool TDuctBaseToolBarFrame::DoDXF3DWire() { return ExportDXF(false); }
bool TDuctBaseToolBarFrame::DoDXF3DFace() { return ExportDXF(true); }

void TDuctBaseToolBarFrame::DoExportWireToCAD() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) (void)manager->ExportToCAD();
}

void TDuctBaseToolBarFrame::DoExportSolidToCAD() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) (void)manager->ExportFacesToCAD();
}
