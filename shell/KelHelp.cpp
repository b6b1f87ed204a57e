/*
 * Shows the program's help as HTML pages in a viewer window and fills the Help menu. Requests by
 * context number, keyword or help key become a location text, which Display turns into a page
 * path, with the topic map as the fallback for a topic without a page of its own. The viewer loads
 * the page, keeps a list of visited pages for Back and Forward, and follows links. The help
 * object, the manager, the viewer and the folder sit in one shared state; StartModule fills it and
 * sets the hooks, and StopModule removes the hooks before it frees the objects.
 */
#include "shell/KelHelp.h"

#include "foundation/KelPlaceholders.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformScreen.h"
#include "platform/KelPlatformTextBrowser.h"
#include "shell/KelAboutBox.h"
#include "shell/KelDesignToolBarFrame.h"
#include "shell/KelMenuBuilder.h"
#include "shell/KelProgram.h"
#include "shell/web/KelUpdateCheck.h"
#include "shell/web/KelWebAddress.h"
#include "shell/KelWelcome.h"
#include "ui/KelApplication.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelProductIdentity.h"

#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <typeinfo>
#include <utility>

namespace {

// Parts the help file's name from the topic in a location. With a help file app.chm, context 107
// gives "app.chm::/Context107.html"; a location without the mark means the contents page.
constexpr std::string_view kTopicMark = "::/";
constexpr const char* kContentsPage = "contents.html";
constexpr const char* kIndexTopic = "HelpIndex";
constexpr const char* kTopicMap = "topics.map";

struct TklHelpState {
  std::unique_ptr<TklHelp> Help;
  std::unique_ptr<TklHelpManager> Manager;
  std::string LastLocation;
  std::string Folder;
  // Set by the viewer's constructor and cleared by its destructor, so it turns null by itself
  // whenever the window is freed.
  THelpViewerForm* Viewer = nullptr;  // not owned: freed with StopModule
  TklText* NoPdfProgram = nullptr;    // owned by the text layer
};

constexpr const char* kNoPdfProgram = "No program to show PDF files was found to open the manual \"%s1\".";

TklHelpState& HelpState() {
  static TklHelpState state;
  return state;
}

std::string HelpFile() { return TklProgramValues::HelpFileName(); }

// Assigns text only on success, so a failed read leaves the caller's string as it was. An empty
// file counts as read and gives an empty text.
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

namespace {

// Splits "page.html#anchor" into the page's path in the folder and the
// anchor.
std::pair<std::string, std::string> SplitTarget(const std::filesystem::path& folder, const std::string& target) {
  const std::size_t hash = target.find('#');
  const std::string page = target.substr(0, hash);
  // Without the test, npos + 1 would wrap to 0 and the whole target would become the anchor.
  // "view.html#iso" gives the page view.html and the anchor "iso"; a target without "#" gives an
  // empty anchor.
  const std::string anchor = hash == std::string::npos ? std::string() : target.substr(hash + 1);
  return {(folder / page).lexically_normal().string(), anchor};
}

}  // namespace

// The help object ----------------------------------------------------------------------------------

bool TklHelp::OnHelp(int command, int data) {
  // 1 asks for the topic of a context number, 2 for the contents and 3 for the index; data counts
  // only for 1. Other commands show nothing, yet the answer is still true.
  switch (command) {
    case 1: ShowContext(data); break;
    case 2: ShowContents(); break;
    case 3: ShowIndex(); break;
    default: break;
  }
  return true;
}

void TklHelp::ContextHelp(bool& handled) {
  // Set before anything else, as each way out below has either shown help or told the user that
  // the page was not found.
  handled = true;
  // F1 over an open menu asks about the item under the highlight.
  if (const TklPlatformMenuItem* item = TklPlatformMenuItem::Highlighted(); item && item->HelpContext() > 0) {
    ShowContext(item->HelpContext());
    return;
  }
  // A dialog of the platform's own in front (the printer set-up) has its
  // topic under its name; a form its own.
  std::string keyword = TklPlatformScreen::ModalDialogName();
  // The platform dialog's name is used only if the map knows it; otherwise the topmost modal form
  // is asked. With neither, the empty keyword leads to the contents page.
  if (keyword.empty() || MappedTopic(keyword).empty()) {
    TklMessengerForm* form = TklMessengerForm::TopModalForm();
    keyword = form ? FormTopic(*form) : std::string();
  }
  if (keyword.empty()) ShowContents();
  else ShowTopic(keyword);
}

bool TklHelp::HandleContextHelp() {
  bool handled = false;
  ContextHelp(handled);
  return handled;
}

void TklHelp::ShowContents() { Display(HelpFile()); }
void TklHelp::ShowIndex() { ShowTopic(kIndexTopic); }
void TklHelp::ShowTopic(const std::string& keyword) { Display(TopicLocation(keyword)); }
void TklHelp::ShowContext(int context) { ShowTopic(ContextTopic(context)); }

std::string TklHelp::FormTopic(const TklMessengerForm& form) {
  std::string keyword = form.GetHelpKeywordCurrent();
  if (!keyword.empty()) return keyword;
  // A dialog without a keyword of its own has its topic under its class's
  // name, when the map has that.
  int status = 0;
  // The demangler allocates its result with malloc, so it has to be released with free and not
  // delete. For a THelpViewerForm the readable name is "THelpViewerForm", and the map must use
  // that word.
  const std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(form).name(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !name) return {};
  keyword = name.get();
  return MappedTopic(keyword).empty() ? std::string() : keyword;
}

std::string TklHelp::ContextTopic(int context) { return "Context" + std::to_string(context); }

std::string TklHelp::PagesFolder() {
  // stem drops the extension, so for app.chm the pages lie in a folder "app" inside the help
  // folder.
  return (std::filesystem::path(Folder()) / std::filesystem::path(HelpFile()).stem()).string();
}

std::string TklHelp::MappedTopic(const std::string& topic) {
  // Read afresh each time: the map is small and help is asked for rarely.
  std::string map;
  if (!ReadFile((std::filesystem::path(PagesFolder()) / kTopicMap).string(), map)) return {};
  std::istringstream lines(map);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, target;
    // A line needs two words, the topic and its target; blank lines, lines with a single word and
    // lines starting with ";" are passed over. Words past the second are ignored, and a carriage
    // return at the line's end counts as white space, so it does not stick to the target.
    if (!(words >> name >> target) || name.front() == ';') continue;
    if (name == topic) return target;
  }
  return {};
}

std::string TklHelp::TopicLocation(const std::string& keyword) {
  return HelpFile() + std::string(kTopicMark) + keyword + ".html";
}

const std::string& TklHelp::LastLocation() { return HelpState().LastLocation; }

std::string TklHelp::Folder() {
  const std::string& folder = HelpState().Folder;
  // An empty setting means the program's own folder, so SetFolder with an empty text goes back to
  // that.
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
  // Noted before the page is looked for, so LastLocation tells what was asked for last even when
  // no page came up.
  HelpState().LastLocation = location;
  std::string path = PagePath(location);
  std::string anchor;
  std::error_code error;
  const std::size_t mark = location.find(kTopicMark);
  if (mark != std::string::npos && !std::filesystem::is_regular_file(path, error)) {
    // A topic without a page of its own: the map says where it is.
    std::string topic = location.substr(mark + kTopicMark.size());
    // Back to the bare topic, as the map has it: "Context107.html" becomes "Context107". With the
    // map line "Context107 view.html#iso" the path then becomes view.html in the pages folder and
    // the anchor "iso". If the map lacks the topic, the path stays as it was and the report below
    // names it.
    topic = topic.substr(0, topic.rfind(".html"));
    const std::string target = MappedTopic(topic);
    if (!target.empty()) std::tie(path, anchor) = SplitTarget(PagesFolder(), target);
  }
  THelpViewerForm* viewer = HelpState().Viewer;
  // Remembers whether the viewer is new. When the page cannot be loaded, a new viewer is deleted,
  // and its destructor clears the shared pointer; one already open stays with the page it had.
  const bool made = viewer == nullptr;
  if (made) viewer = TklMessengerForm::Create<THelpViewerForm>(nullptr);
  if (!viewer->ShowPage(path, anchor)) {
    // No empty viewer: the user learns which page is missing.
    if (made) delete viewer;
    ReportMissingHelpFile(path);
    return;
  }
  // Asked for now, so in front and with the focus, also over a dialog
  // that runs modally (F1 there): the viewer stays usable beside it.
  viewer->BringToFront();
  // Laid out only once shown: scrolled to the topic again.
  if (!anchor.empty()) viewer->Browser()->ScrollToAnchor(anchor);
}

TklHelp* TklHelp::Instance() { return HelpState().Help.get(); }

// The viewer -----------------------------------------------------------------------------------------

THelpViewerForm::THelpViewerForm(TklPlatformComponent* owner)
    : TklMessengerForm(owner), browser_(new TklPlatformTextBrowser(this)) {
  SetName("HelpViewerForm");
  SetCaption("Help");
  MainMenu1 = new TklPlatformMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  Go1 = AddDesignedMenuItem(this, MainMenu1->Items(), "Go1", "&Go");
  Back1 = AddDesignedMenuItem(this, Go1, "Back1", "&Back", "Alt+Left",
                              TklPlatformEvent(this, TKL_OPERATION(THelpViewerForm, BackClick)));
  Forward1 = AddDesignedMenuItem(this, Go1, "Forward1", "&Forward", "Alt+Right",
                                 TklPlatformEvent(this, TKL_OPERATION(THelpViewerForm, ForwardClick)));
  SetMenu(MainMenu1);
  // The page has a use of its own for Alt+Left and Alt+Right, which would
  // go nowhere: the menu's Back and Forward take them.
  SetMenuShortcutsFirst(true);
  SetClientSize(640, 480);
  ButtonPanel = AddDesignedControl<TklPlatformPanel>(this, this, "ButtonPanel", 0, 0, 640, 33);
  ButtonPanel->SetAlign(TklAlign::Top);
  const auto button = [this](const char* name, const char* caption, int left, auto handler) {
    auto* made = AddDesignedControl<TklPlatformButton>(this, ButtonPanel, name, left, 4, 90, 25);
    made->SetCaption(caption);
    made->SetOnClick(TklPlatformEvent(this, handler));
    return made;
  };
  BackButton = button("BackButton", "Back", 4, TKL_OPERATION(THelpViewerForm, BackClick));
  ForwardButton = button("ForwardButton", "Forward", 98, TKL_OPERATION(THelpViewerForm, ForwardClick));
  browser_->SetParent(this);
  browser_->SetAlign(TklAlign::Client);
  browser_->SetLinkHandler([this](const std::string& link) { FollowLink(link); });
  // Has to come after both buttons and both menu items are made, since it reaches through all four
  // pointers.
  UpdateButtons();
  HelpState().Viewer = this;
}

THelpViewerForm::~THelpViewerForm() {
  if (HelpState().Viewer == this) HelpState().Viewer = nullptr;
}

THelpViewerForm* THelpViewerForm::Current() { return HelpState().Viewer; }

bool THelpViewerForm::ShowPage(const std::string& path, const std::string& anchor) {
  if (!Load(path, anchor)) return false;
  // A new page: those ahead of the one shown are gone, as in a browser.
  if (!visited_.empty()) visited_.resize(shown_ + 1);
  // With A, B and C visited and B shown, shown_ is 1, so the resize above keeps A and B, and D
  // goes in after them at index 2. An empty list is not resized, as that would put in a blank
  // first entry.
  visited_.push_back({path, anchor});
  shown_ = visited_.size() - 1;
  UpdateButtons();
  return true;
}

bool THelpViewerForm::Load(const std::string& path, const std::string& anchor) {
  std::string html;
  // Read before any member changes, so a failed load keeps the old page, path and anchor together.
  if (!ReadFile(path, html)) return false;
  path_ = path;
  anchor_ = anchor;
  browser_->SetHtml(html);
  SetCaption(CaptionOf(html, path));
  if (!anchor.empty()) browser_->ScrollToAnchor(anchor);
  return true;
}

bool THelpViewerForm::GoTo(std::size_t index) {
  // at throws for an index outside the list, so GoBack and GoForward check before they call. The
  // list itself stays whole here, which lets the user move both ways through it.
  const Visit visit = visited_.at(index);
  if (!Load(visit.Path, visit.Anchor)) {
    // A page gone since it was shown: the user learns which; the viewer
    // stays where it is.
    ReportMissingHelpFile(visit.Path);
    return false;
  }
  shown_ = index;
  UpdateButtons();
  return true;
}

// The check has to stand before the subtraction: from index 0, shown_ - 1 would reach GoTo as a
// huge number.
bool THelpViewerForm::GoBack() { return CanGoBack() && GoTo(shown_ - 1); }

bool THelpViewerForm::GoForward() { return CanGoForward() && GoTo(shown_ + 1); }

void THelpViewerForm::BackClick(TklPlatformComponent*, TklPlatformEventArgs&) { GoBack(); }

void THelpViewerForm::ForwardClick(TklPlatformComponent*, TklPlatformEventArgs&) { GoForward(); }

void THelpViewerForm::UpdateButtons() {
  BackButton->SetEnabled(CanGoBack());
  ForwardButton->SetEnabled(CanGoForward());
  Back1->SetEnabled(CanGoBack());
  Forward1->SetEnabled(CanGoForward());
}

std::string THelpViewerForm::CaptionOf(const std::string& html, const std::string& path) {
  // The page's title names the window; a page without one, its file name.
  const std::size_t open = html.find("<title>");
  // An opening tag that was not found is passed on as npos, so one test below covers both tags. 7
  // is the length of "<title>": for "<title>Zoom</title>" at 0, close is 11 and 11 - 0 - 7 = 4
  // letters are taken, giving "Help - Zoom".
  const std::size_t close = open == std::string::npos ? open : html.find("</title>", open);
  if (close != std::string::npos) return "Help - " + html.substr(open + 7, close - open - 7);
  return "Help - " + std::filesystem::path(path).stem().string();
}

void THelpViewerForm::FollowLink(const std::string& link) {
  if (link.empty()) return;
  if (link.find("://") != std::string::npos || link.rfind("mailto:", 0) == 0) {
    TklWeb::OpenOrSay(link);
    return;
  }
  // "#anchor" stays on the page; "page.html#anchor" goes to the page.
  const auto [target, anchor] =
      link.front() == '#' ? std::make_pair(path_, link.substr(1))
                          : SplitTarget(std::filesystem::path(path_).parent_path(), link);
  // Links start from the folder of the page shown, so from app/one.html the link "two.html#x"
  // gives app/two.html and "x". An anchor on the same page also goes through ShowPage and so
  // becomes a visit that Back can undo.
  if (!ShowPage(target, anchor)) ReportMissingHelpFile(target);
}

// The help manager ---------------------------------------------------------------------------------

namespace {
void OpenProductPage(std::string (*page)(const TklProductBaseKey& product)) {
  if (const TklProductBaseKey* product = TklProductBaseKey::Current()) {
    const std::string address = page(*product);
    if (!address.empty()) TklWeb::OpenOrSay(address);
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
  // Starting at 0, which no entry uses, makes the first entry open a group. A new group begins
  // when the number changes, so entries of one group must stand together; the table gives groups
  // of 4, 4 and 1.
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
  // Without a program to show it, the user is told where the manual is:
  // when not even the desktop's opener starts, that no program shows PDF
  // files, which is what the user can mend.
  auto opened = TklPlatformDesktop::OpenFile(path);
  if (opened) return;
  if (opened.Reason().Failure != TklLoadFailure::NoProgram) {
    TklWeb::SayNotShown(opened.Reason());
    return;
  }
  // Null before StartModule and after StopModule; the built-in wording then serves. The manual's
  // path takes the place of %s1.
  const TklText* text = HelpState().NoPdfProgram;
  ShowFailureMessage(FormatPlaceholders(text ? text->GetText() : std::string(kNoPdfProgram), path));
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
  // Does nothing until both the application and the help object exist, so StartModule calls it
  // after making Help. The handler is given a plain pointer to Help, which is why StopModule
  // clears it before freeing the object.
  if (application && HelpState().Help)
    application->SetHelpHandler(TklKeyHandler(HelpState().Help.get(), TKL_OPERATION(TklHelp, ContextHelp)));
}

void TklHelpManager::StartModule() {
  TklHelpState& state = HelpState();
  state.NoPdfProgram = CurrentTextClass::CreateText("NO_PDF_PROGRAM_STR", kNoPdfProgram);
  state.Help = std::make_unique<TklHelp>();
  state.Manager = std::make_unique<TklHelpManager>();
  InstallHelpKey();
  // A message dialog's Help button asks for its context number's topic.
  TklMessageDialogModule::SetHelpHook([](int context) {
    // Looked up at each call and not captured, so the hook holds no pointer that could outlive the
    // help object.
    if (TklHelp* help = TklHelp::Instance()) help->OnHelp(1, context);
  });
  TDesignToolBarFrame::SetHelpMenuFiller([](TklPlatformMenuItem* help) {
    if (TklHelpManager* manager = TklHelpManager::Instance()) manager->AddToMenu(help);
  });
}

void TklHelpManager::StopModule() {
  TklHelpState& state = HelpState();
  TDesignToolBarFrame::SetHelpMenuFiller(nullptr);
  TklMessageDialogModule::SetHelpHook(nullptr);
  if (TklApplication* application = TklApplication::Instance()) application->ClearHelpHandler();
  delete state.Viewer;
  state.Manager.reset();
  state.Help.reset();
  state.LastLocation.clear();
  // The text layer owns the text, so the pointer is dropped and not deleted. Folder is left as set
  // and holds for a later start.
  state.NoPdfProgram = nullptr;
}
