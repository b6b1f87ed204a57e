#include "duct/KelDuctToolBarFrame.h"

#include "commands/KelDesignManager.h"
#include "drawing/KelView.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestDuct.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformForm.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainUtility.h"
#include "views/KelDesignCADPanel.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kDuctExtension = ".k6z";

std::unique_ptr<TklPartDesignManager> MakeDuctManager(std::uint32_t options) {
  return TklDuctDesignManager::Make(options);
}

std::string LowerExtension(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

TDuctToolBarFrame::TDuctToolBarFrame(TklPlatformComponent* owner) : TklPartCADComponentFrame(owner) {
  SetName("DuctToolBarFrame");
  SetExtension(kDuctExtension);
  SetDesignManagerClass(&MakeDuctManager);
  SetLastFolder((std::filesystem::path(TklSwitches::ProgramFolder()) / "Library" / "Designs").string());
  SetUserValue(1);
}

void TDuctToolBarFrame::StartModule() { RegisterToolbarClass<TDuctToolBarFrame>(); }

std::unique_ptr<Ductsetyp> TDuctToolBarFrame::LoadDuctDesign(const std::string& fileName, TklLoadError& reason) {
  auto design = std::make_unique<Ductsetyp>();
  TklView view;
  if (design->LoadFromFile(view, fileName, &reason)) return nullptr;
  // Weld results are not stored in the file.
  design->OutlineAll();
  return design;
}

TMDICADChild* TDuctToolBarFrame::LoadDesignFile(const std::string& fileName, TklLoadError& reason) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) {
    reason = TklLoadError::Of(TklLoadFailure::CannotOpen, fileName);
    return nullptr;
  }
  std::unique_ptr<Ductsetyp> design = LoadDuctDesign(fileName, reason);
  if (!design) return nullptr;
  TMDICADChild* window = CreateDesignWindow(design.release());
  window->SetDesignFileName(fileName);
  return window;
}

TMDICADChild* TDuctToolBarFrame::CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) {
  TklMainUtility* utility = TklMainUtility::Instance();
  TMDICADChild* window = NewDesignWindow();
  std::unique_ptr<TklPartDesignManager> manager =
      maker ? maker(TklDesignManager::kUndoOption) : MakeDuctManager(TklDesignManager::kUndoOption);
  TklPartDesignManager* held = manager.get();
  held->SetProgress(utility ? utility->BarProgress() : nullptr);
  // The caption names the file.
  window->GetDesignPanel()->SetCaptionMode(1);
  window->SetDesignManager(std::move(manager));
  held->StartObjectSelectCommand(utility ? utility->SelectObjectsForm() : nullptr);
  window->SetTypeCaption(FileTypeName());
  window->SetDesignFileName("");
  held->AttachDesign(design);
  if (auto* duct = dynamic_cast<TklDuctDesignManager*>(held)) duct->WeldOnOpen();
  window->SetComponentFrame(this);
  window->ZoomExtents();
  return window;
}

TklPartCADComponentFrame::StartupOpen TDuctToolBarFrame::OpenStartupFile(const std::string& fileName,
                                                                         TklLoadError& reason) {
  if (LowerExtension(fileName) != kDuctExtension) return StartupOpen::NotMine;
  TMDICADChild* window = LoadDesignFile(fileName, reason);
  if (!window) return StartupOpen::Failed;
  window->SetWindowState(TklWindowState::Maximized);
  return StartupOpen::Opened;
}
