#include "shell/KelHelp.h"

#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformTextBrowser.h"
#include "shell/KelAboutBox.h"
#include "shell/KelDesignToolBarFrame.h"
#include "shell/KelProgram.h"
#include "shell/KelUpdateCheck.h"
#include "shell/KelWebAddress.h"
#include "shell/KelWelcome.h"
#include "ui/KelApplication.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelProductIdentity.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr std::string_view kTopicMark = "::/";
constexpr const char* kContentsPage = "contents.html";
constexpr const char* kIndexTopic = "HelpIndex";

struct TklHelpState {
  std::unique_ptr<TklHelp> Help;
  std::unique_ptr<TklHelpManager> Manager;
  std::string LastLocation;
  std::string Folder;
  THelpViewerForm* Viewer = nullptr;  // not owned: freed with StopModule
};

TklHelpState& HelpState() {
  static TklHelpState state;
  return state;
}

std::string HelpFile() { return TklProgramValues::HelpFileName(); }

bool ReadFile(const std::string& path, std::string& text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return true;
}

}  // namespace

void ReportMissingHelpFile(const std::string& path) {
  ShowMessageDialog("The help file could not be found: " + path, TklMessageType::Error, MessageButtonOK);
}

// The help object ----------------------------------------------------------------------------------

bool TklHelp::OnHelp(int command, int data) {
  switch (command) {
    case 1: ShowContext(data); break;
    case 2: ShowContents(); break;
    case 3: ShowIndex(); break;
    default: break;
  }
  return true;
}

void TklHelp::ContextHelp(bool& handled) {
  TklMessengerForm* form = TklMessengerForm::TopModalForm();
  const std::string keyword = form ? form->GetHelpKeywordCurrent() : std::string();
  if (keyword.empty()) ShowContents();
  else ShowTopic(keyword);
  handled = true;
}

bool TklHelp::HandleContextHelp() {
  bool handled = false;
  ContextHelp(handled);
  return handled;
}

void TklHelp::ShowContents() { Display(HelpFile()); }
void TklHelp::ShowIndex() { ShowTopic(kIndexTopic); }
void TklHelp::ShowTopic(const std::string& keyword) { Display(TopicLocation(keyword)); }
void TklHelp::ShowContext(int context) { ShowTopic("Context" + std::to_string(context)); }

std::string TklHelp::TopicLocation(const std::string& keyword) {
  return HelpFile() + std::string(kTopicMark) + keyword + ".html";
}

const std::string& TklHelp::LastLocation() { return HelpState().LastLocation; }

std::string TklHelp::Folder() {
  const std::string& folder = HelpState().Folder;
  return folder.empty() ? TklSwitches::ProgramFolder() : folder;
}

void TklHelp::SetFolder(const std::string& folder) { HelpState().Folder = folder; }

std::string TklHelp::PagePath(const std::string& location) {
  const std::size_t mark = location.find(kTopicMark);
  const std::string file = location.substr(0, mark);
  const std::string topic =
      mark == std::string::npos ? std::string(kContentsPage) : location.substr(mark + kTopicMark.size());
  const std::filesystem::path pages = std::filesystem::path(Folder()) / std::filesystem::path(file).stem();
  return (pages / topic).string();
}

void TklHelp::Display(const std::string& location) {
  HelpState().LastLocation = location;
  const std::string path = PagePath(location);
  THelpViewerForm* viewer = HelpState().Viewer;
  const bool made = viewer == nullptr;
  if (made) viewer = TklMessengerForm::Create<THelpViewerForm>(nullptr);
  if (!viewer->ShowPage(path)) {
    // No empty viewer: the user learns which page is missing.
    if (made) delete viewer;
    ReportMissingHelpFile(path);
    return;
  }
  viewer->Show();
}

TklHelp* TklHelp::Instance() { return HelpState().Help.get(); }

// The viewer -----------------------------------------------------------------------------------------

THelpViewerForm::THelpViewerForm(TklPlatformComponent* owner)
    : TklMessengerForm(owner), browser_(new TklPlatformTextBrowser(this)) {
  SetName("HelpViewerForm");
  SetCaption("Help");
  SetClientSize(640, 480);
  browser_->SetParent(this);
  browser_->SetAlign(TklAlign::Client);
  browser_->SetLinkHandler([this](const std::string& link) { FollowLink(link); });
  HelpState().Viewer = this;
}

THelpViewerForm::~THelpViewerForm() {
  if (HelpState().Viewer == this) HelpState().Viewer = nullptr;
}

THelpViewerForm* THelpViewerForm::Current() { return HelpState().Viewer; }

bool THelpViewerForm::ShowPage(const std::string& path) {
  std::string html;
  if (!ReadFile(path, html)) return false;
  path_ = path;
  browser_->SetHtml(html);
  SetCaption(std::filesystem::path(path).stem().string());
  return true;
}

void THelpViewerForm::FollowLink(const std::string& link) {
  if (link.find("://") != std::string::npos) {
    TklWeb::Open(link);
    return;
  }
  const std::string target = (std::filesystem::path(path_).parent_path() / link.substr(0, link.find('#'))).string();
  if (!ShowPage(target)) ReportMissingHelpFile(target);
}

// The help manager ---------------------------------------------------------------------------------

namespace {
void OpenProductPage(std::string (*page)(const TklProductBaseKey& product)) {
  if (const TklProductBaseKey* product = TklProductBaseKey::Current()) {
    const std::string address = page(*product);
    if (!address.empty()) TklWeb::Open(address);
  }
}
}  // namespace

TklHelpManager::TklHelpManager() { BuildGroups(); }
TklHelpManager::~TklHelpManager() = default;

TklCommandGroup* TklHelpManager::NewGroup() {
  groups_.push_back(std::make_unique<TklCommandGroup>());
  return groups_.back().get();
}

void TklHelpManager::BuildGroups() {
  struct Entry {
    int Group;
    const char* Key;
    const char* Text;
    void (*Action)();
  };
  static constexpr Entry kEntries[] = {
      {1, "CONTENTS_STR", "Contents", &TklHelpManager::ShowContents},
      {1, "INDEX_STR", "Index", &TklHelpManager::ShowIndex},
      {1, "OPEN_MANUAL_STR", "Open Manual", &TklHelpManager::OpenManual},
      {1, "OPEN_MANUAL_ONLINE_STR", "Open Manual Online", &TklHelpManager::OpenManualOnline},
      {2, "HOME_PAGE_STR", "Vandrel Home Page", &TklHelpManager::OpenHomePage},
      {2, "WHATS_NEW_STR", "Whats New", &TklHelpManager::OpenWhatsNew},
      {2, "WELCOME_STR", "Welcome", &TklHelpManager::OpenWelcome},
      {2, "CHECK_FOR_UPDATE_STR", "Check For Update", &TklHelpManager::CheckForUpdate},
      {3, "ABOUT_STR", "About", &TklHelpManager::ShowAbout},
  };
  int last = 0;
  TklCommandGroup* group = nullptr;
  for (const Entry& entry : kEntries) {
    if (entry.Group != last) {
      group = NewGroup();
      last = entry.Group;
    }
    void (*action)() = entry.Action;
    new TklMethodCommand(group, [action](TklPlatformComponent*) { action(); },
                         CurrentTextClass::CreateText(entry.Key, entry.Text));
  }
}

void TklHelpManager::AddToMenu(TklPlatformMenuItem* item) const {
  for (const auto& group : groups_) TklCommandMenuItem::AddGroupToMenu(*group, item);
}

void TklHelpManager::ShowContents() {
  if (TklHelp* help = TklHelp::Instance()) help->OnHelp(2, 0);
}

void TklHelpManager::ShowIndex() {
  if (TklHelp* help = TklHelp::Instance()) help->OnHelp(3, 0);
}

void TklHelpManager::OpenManual() {
  const std::string path = (std::filesystem::path(TklHelp::Folder()) / TklProgramValues::ManualFileName()).string();
  std::error_code error;
  if (TklProgramValues::ManualFileName().empty() || !std::filesystem::is_regular_file(path, error)) {
    ReportMissingHelpFile(path);
    return;
  }
  TklPlatformDesktop::OpenFile(path);
}

void TklHelpManager::OpenManualOnline() {
  OpenProductPage([](const TklProductBaseKey& product) { return product.ProductInfo().OnlineManual; });
}

void TklHelpManager::OpenHomePage() {
  OpenProductPage([](const TklProductBaseKey& product) { return product.ProductInfo().HomePage; });
}

void TklHelpManager::OpenWhatsNew() {
  OpenProductPage([](const TklProductBaseKey& product) { return product.Update().LatestVersionPage; });
}

void TklHelpManager::OpenWelcome() { TklWelcome::Show(); }
void TklHelpManager::CheckForUpdate() { TklWUPUpdateManager::CheckInteractive(); }
void TklHelpManager::ShowAbout() { TAboutBox::Execute(); }

TklHelpManager* TklHelpManager::Instance() { return HelpState().Manager.get(); }

void TklHelpManager::InstallHelpKey() {
  TklApplication* application = TklApplication::Instance();
  if (application && HelpState().Help)
    application->SetHelpHandler(TklKeyHandler(HelpState().Help.get(), TKL_OPERATION(TklHelp, ContextHelp)));
}

void TklHelpManager::StartModule() {
  TklHelpState& state = HelpState();
  state.Help = std::make_unique<TklHelp>();
  state.Manager = std::make_unique<TklHelpManager>();
  InstallHelpKey();
  TDesignToolBarFrame::SetHelpMenuFiller([](TklPlatformMenuItem* help) {
    if (TklHelpManager* manager = TklHelpManager::Instance()) manager->AddToMenu(help);
  });
}

void TklHelpManager::StopModule() {
  TklHelpState& state = HelpState();
  TDesignToolBarFrame::SetHelpMenuFiller(nullptr);
  if (TklApplication* application = TklApplication::Instance()) application->ClearHelpHandler();
  delete state.Viewer;
  state.Manager.reset();
  state.Help.reset();
  state.LastLocation.clear();
}
