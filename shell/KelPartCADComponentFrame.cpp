#include "shell/KelPartCADComponentFrame.h"

#include "commands/KelPartDesignManager.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformFileDialog.h"
#include "shell/KelMDICADChild.h"
#include "ui/KelMessageDialog.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace {

struct TklPartFrameTexts {
  TklText* Design = nullptr;
  TklText* Files = nullptr;
  TklText* Paste = nullptr;
  TklText* LoadFailed = nullptr;
};

TklPartFrameTexts& PartFrameTexts() {
  static TklPartFrameTexts texts;
  return texts;
}

std::string PartFrameText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// One registered frame class, its maker and the frame made from it.
struct TklToolbarFactory {
  const std::type_info* FrameClass = nullptr;
  TklPartCADComponentFrame::Maker Make;
  TklPartCADComponentFrame* Instance = nullptr;
};

std::vector<TklToolbarFactory>& ToolbarFactories() {
  static std::vector<TklToolbarFactory> factories;
  return factories;
}

std::string FolderOf(const std::string& fileName) { return std::filesystem::path(fileName).parent_path().string(); }

}  // namespace

TklPartCADComponentFrame::TklPartCADComponentFrame(TklPlatformComponent* owner)
    : TklCADComponentFrame(owner), fileTypeName_(PartFrameText(PartFrameTexts().Design, "Design")) {}

TklPartCADComponentFrame::~TklPartCADComponentFrame() {
  for (TklToolbarFactory& factory : ToolbarFactories())
    if (factory.Instance == this) factory.Instance = nullptr;
}

void TklPartCADComponentFrame::StartModule() {
  TklPartFrameTexts& texts = PartFrameTexts();
  texts.Design = CurrentTextClass::CreateText("DESIGN_STR", "Design");
  texts.Files = CurrentTextClass::CreateText("FILES_STR", "Files");
  texts.Paste = CurrentTextClass::CreateText("PASTE_FROM_CLIPBOARD_STR", "Paste from clipboard.");
  texts.LoadFailed = CurrentTextClass::CreateText("FILE_LOAD_FAILED_STR", "File load failed.");
}

void TklPartCADComponentFrame::StopModule() { PartFrameTexts() = {}; }

TklPartDesignManager* TklPartCADComponentFrame::GetPartDesignManager() const {
  return dynamic_cast<TklPartDesignManager*>(GetDesignManager());
}

std::string TklPartCADComponentFrame::GetOpenFilter() const {
  return fileTypeName_ + " " + PartFrameText(PartFrameTexts().Files, "Files") + " (*" + extension_ + ")|*" + extension_;
}

std::string TklPartCADComponentFrame::GetSaveFilter() const { return GetOpenFilter(); }

bool TklPartCADComponentFrame::AskSaveFileName(TklDesignManager* manager, std::string& fileName) {
  if (!saveDialog_ || !manager) return false;
  saveDialog_->SetFileName(DefaultSaveName(manager->GetName()));
  saveDialog_->SetFilter(GetSaveFilter());
  if (!saveDialog_->Execute()) return false;
  fileName = saveDialog_->FileName();
  return true;
}

TMDICADChild* TklPartCADComponentFrame::LoadDesignFile(const std::string& fileName, TklLoadError& reason) {
  reason = TklLoadError::Of(TklLoadFailure::WrongIdentifier, fileName, fileTypeName_);
  return nullptr;
}

bool TklPartCADComponentFrame::RunOpenDialog(const std::string& folder, std::string& fileName) {
  if (!openDialog_) return false;
  openDialog_->SetFileName("");
  openDialog_->SetInitialDir(folder);
  openDialog_->SetFilter(GetOpenFilter());
  if (!openDialog_->Execute()) return false;
  fileName = openDialog_->FileName();
  return true;
}

bool TklPartCADComponentFrame::OpenDesignByDialog(const std::string& folder, TMDICADChild*& window) {
  window = nullptr;
  std::string fileName;
  if (!RunOpenDialog(folder, fileName)) return false;
  TklLoadError reason;
  window = LoadDesignFile(fileName, reason);
  if (!window) {
    ShowLoadFailed(reason);
    return false;
  }
  lastFolder_ = FolderOf(fileName);
  if (TklDesignManager* manager = window->GetDesignManager()) manager->SetBusy(false);
  window->UpdatePanelOperations();
  return true;
}

bool TklPartCADComponentFrame::OpenDesignAsNewByDialog() {
  TMDICADChild* window = nullptr;
  if (!OpenDesignByDialogInLastFolder(window)) return false;
  if (window) window->SetDesignFileName("");
  return true;
}

TklPartCADComponentFrame::StartupOpen TklPartCADComponentFrame::OpenStartupFile(const std::string&, TklLoadError&) {
  return StartupOpen::NotMine;
}

std::string TklPartCADComponentFrame::StartupFileName() { return TklSwitches::PositionalArgument(1, ""); }

void TklPartCADComponentFrame::ShowLoadFailed(const TklLoadError& reason) {
  std::string text = PartFrameText(PartFrameTexts().LoadFailed, "File load failed.");
  if (reason.Failed()) text += "\n" + reason.Text();
  ShowMessageDialog(text, TklMessageType::Error, MessageButtonOK);
}

void TklPartCADComponentFrame::OpenStartupFileInAllFrames() {
  const std::string fileName = StartupFileName();
  if (fileName.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) {
    ShowLoadFailed(TklLoadError::Of(TklLoadFailure::CannotOpen, fileName));
    return;
  }
  TklLoadError reason;
  for (int i = 0; i < ToolbarCount(); ++i) {
    TklPartCADComponentFrame* frame = ToolbarAt(i);
    if (!frame) continue;
    switch (frame->OpenStartupFile(fileName, reason)) {
      case StartupOpen::Opened:
        return;
      case StartupOpen::Failed:
        ShowLoadFailed(reason);
        return;
      case StartupOpen::NotMine:
        break;
    }
  }
  ShowLoadFailed(TklLoadError::Of(TklLoadFailure::WrongIdentifier, fileName, "design"));
}

void TklPartCADComponentFrame::RegisterToolbarClass(const std::type_info& frameClass, Maker maker) {
  ToolbarFactories().push_back(TklToolbarFactory{&frameClass, std::move(maker), nullptr});
}

void TklPartCADComponentFrame::ForgetToolbarClasses() { ToolbarFactories().clear(); }

int TklPartCADComponentFrame::ToolbarCount() { return static_cast<int>(ToolbarFactories().size()); }

const std::type_info& TklPartCADComponentFrame::ToolbarClassAt(int index) {
  return *ToolbarFactories().at(static_cast<std::size_t>(index)).FrameClass;
}

TklPartCADComponentFrame* TklPartCADComponentFrame::ToolbarAt(int index) {
  return ToolbarFactories().at(static_cast<std::size_t>(index)).Instance;
}

int TklPartCADComponentFrame::FindToolbarFactory(const std::type_info& frameClass) {
  const std::vector<TklToolbarFactory>& factories = ToolbarFactories();
  for (int i = static_cast<int>(factories.size()) - 1; i >= 0; --i)
    if (*factories[static_cast<std::size_t>(i)].FrameClass == frameClass) return i;
  return -1;
}

void TklPartCADComponentFrame::CreateToolbarsFor(TklPlatformComponent* owner) {
  for (TklToolbarFactory& factory : ToolbarFactories())
    if (!factory.Instance && factory.Make) factory.Instance = factory.Make(owner);
}
