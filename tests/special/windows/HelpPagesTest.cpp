// The help pages shipped beside the program, against what the program
// registers: every context number on every window's menu items, every help
// keyword of the registered dialogs, the option pages and the special
// windows leads to a page and an anchor that exist; no page links to a page
// or anchor that is missing; F1 over a menu item, a dialog's Help button and
// Help > Contents open the right page in the help window; F1 pressed in a
// dialog, as a person presses it, opens that dialog's own topic (every
// registered dialog with a topic, each option page, the printer set-up);
// the help window's Back and Forward step through the pages it showed; and
// the manual printed from the pages has each chapter.

#include "SpecialWindowFixture.h"
#include "common/OffscreenEnvironment.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformTextBrowser.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelHelp.h"
#include "shell/options/KelOptionsForm.h"
#include "shell/KelPartCADComponentFrame.h"
#include "shell/KelProgram.h"
#include "shell/KelStartLog.h"
#include "ui/KelApplication.h"
#include "ui/KelTranslateComponent.h"
#include "ui/KelTranslationManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path kPages = ARCLUME_HELP_DIR;
const std::filesystem::path kManual = ARCLUME_MANUAL;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The anchors a page defines, by <a name> or id.
std::set<std::string> AnchorsOf(const std::string& html) {
  std::set<std::string> anchors;
  static const std::regex anchor(R"re((?:name|id)="([^"]+)")re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), anchor); it != std::sregex_iterator(); ++it)
    anchors.insert((*it)[1]);
  return anchors;
}

// Why "page.html#anchor" (relative to the pages) does not lead anywhere;
// empty when it does.
std::string BrokenTarget(const std::string& target) {
  const std::size_t hash = target.find('#');
  const std::filesystem::path page = kPages / target.substr(0, hash);
  if (!std::filesystem::is_regular_file(page)) return "no page " + page.string();
  if (hash == std::string::npos) return {};
  const std::string anchor = target.substr(hash + 1);
  if (AnchorsOf(ReadText(page)).count(anchor) == 0) return "no anchor " + anchor + " in " + page.string();
  return {};
}

// Where a topic leads, as the help finds it: its own page, else the map.
std::string TopicTarget(const std::string& topic) {
  if (std::filesystem::is_regular_file(kPages / (topic + ".html"))) return topic + ".html";
  return TklHelp::MappedTopic(topic);
}

void ExpectTopic(const std::string& topic, const std::string& from) {
  const std::string target = TopicTarget(topic);
  EXPECT_FALSE(target.empty()) << "no page for " << topic << " (" << from << ")";
  if (!target.empty()) {
    EXPECT_EQ(BrokenTarget(target), "") << topic << " (" << from << ")";
  }
}

void CollectContexts(const TklPlatformMenuItem& item, const std::string& where, std::map<int, std::string>& contexts) {
  for (int i = 0; i < item.Count(); ++i) {
    const TklPlatformMenuItem& sub = *item.Item(i);
    if (sub.HelpContext() > 0) contexts.emplace(sub.HelpContext(), where + " " + sub.Name());
    CollectContexts(sub, where, contexts);
  }
}

void CollectMenus(const TklPlatformComponent& owner, const std::string& where, std::map<int, std::string>& contexts) {
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TklPlatformMainMenu*>(owner.Component(i)))
      CollectContexts(*menu->Items(), where, contexts);
}

// The pages in the folder, by file name.
std::vector<std::string> Pages() {
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(kPages))
    if (entry.path().extension() == ".html") pages.push_back(entry.path().filename().string());
  std::sort(pages.begin(), pages.end());
  return pages;
}

// The chapter pages: those the contents page links to, in order.
std::vector<std::string> Chapters() {
  const std::string contents = ReadText(kPages / "contents.html");
  std::vector<std::string> chapters;
  static const std::regex link(R"re(href="([^"#:]+\.html)(#[^"]*)?")re");
  for (auto it = std::sregex_iterator(contents.begin(), contents.end(), link); it != std::sregex_iterator(); ++it)
    if (std::find(chapters.begin(), chapters.end(), (*it)[1]) == chapters.end()) chapters.push_back((*it)[1]);
  return chapters;
}

std::string TitleOf(const std::string& html) {
  std::smatch match;
  return std::regex_search(html, match, std::regex("<h1>([^<]*)</h1>")) ? std::string(match[1]) : std::string();
}

// What a command prints.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, read);
    pclose(pipe);
  }
  return text;
}

TklTranslateFormDialog* RegisteredDialog(const std::string& name) {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  for (int i = 0; manager && i < manager->DialogCount(); ++i)
    if (auto* entry = dynamic_cast<TklTranslateFormDialog*>(manager->DialogAt(i)); entry && entry->RegisteredName() == name)
      return entry;
  return nullptr;
}

// F1 pressed where the keyboard focus is in the widget's window.
void PressF1In(QWidget* window) {
  QWidget* focus = QApplication::focusWidget();
  QWidget* target = focus && focus->window() == window ? focus : window;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// A caption as the screen shows it: each access-key mark dropped ("&&"
// shows one ampersand).
std::string ShownText(const std::string& caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// Every chain of shown menu items from a top item down to each item, as the
// screen shows their texts.
void CollectMenuChains(const TklPlatformMenuItem& item, std::vector<std::string> chain,
                       std::vector<std::vector<std::string>>& chains) {
  for (int i = 0; i < item.Count(); ++i) {
    const TklPlatformMenuItem& sub = *item.Item(i);
    if (!sub.Visible() || sub.IsSeparator()) continue;
    std::vector<std::string> longer = chain;
    longer.push_back(ShownText(sub.Caption()));
    chains.push_back(longer);
    CollectMenuChains(sub, longer, chains);
  }
}

void CollectMenuChains(const TklPlatformComponent& owner, std::vector<std::vector<std::string>>& chains) {
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TklPlatformMainMenu*>(owner.Component(i)))
      CollectMenuChains(*menu->Items(), {}, chains);
}

// The texts a page sets in bold: the names of what the screen shows.
std::vector<std::string> BoldTexts(const std::string& html) {
  std::vector<std::string> texts;
  static const std::regex bold("<b>([^<]*)</b>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), bold); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1]);
  return texts;
}

// "File &gt; Export &gt; DXF File" as its steps.
std::vector<std::string> MenuSteps(const std::string& path) {
  std::vector<std::string> steps;
  const std::string arrow = " &gt; ";
  std::size_t from = 0;
  for (std::size_t at; (at = path.find(arrow, from)) != std::string::npos; from = at + arrow.size())
    steps.push_back(path.substr(from, at - from));
  steps.push_back(path.substr(from));
  return steps;
}

// Every caption the components of the owner show, at any depth.
void CollectCaptions(const TklPlatformComponent& owner, std::set<std::string>& captions) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    const TklPlatformComponent* component = owner.Component(i);
    // A caption's blanks at either end do not show.
    std::string caption = ShownText(component->Caption());
    caption.erase(0, caption.find_first_not_of(' '));
    caption.erase(caption.find_last_not_of(' ') + 1);
    if (!caption.empty()) captions.insert(caption);
    CollectCaptions(*component, captions);
  }
}
}  // namespace

// The shipped pages under the program's help file name, as the program
// finds them beside itself.
class HelpPagesTest : public SpecialWindowFixture {
 protected:
  HelpPagesTest() : helpFile_(TklProgramValues::HelpFileName()) {
    TklProgramValues::SetHelpFileName("Morvane.chm");
    TklHelp::SetFolder(kPages.parent_path().string());
  }
  ~HelpPagesTest() override {
    delete THelpViewerForm::Current();
    TklHelp::SetFolder("");
    TklProgramValues::SetHelpFileName(helpFile_);
  }
  // The viewer's page and anchor, relative to the pages.
  static std::string Shown() {
    const THelpViewerForm* viewer = THelpViewerForm::Current();
    if (!viewer) return "(no help window)";
    const std::string page = std::filesystem::path(viewer->PagePath()).lexically_relative(kPages).string();
    return viewer->Anchor().empty() ? page : page + "#" + viewer->Anchor();
  }
  // What F1 shows while the form runs modally, after the step; the form is
  // cancelled after.
  static std::string TopicOfF1In(TklMessengerForm& form, const std::function<void(TklMessengerForm&)>& before = {}) {
    delete THelpViewerForm::Current();
    std::string shown = "(F1 never pressed)";
    TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& running) {
      if (before) before(dynamic_cast<TklMessengerForm&>(running));
      PressF1In(running.Widget());
      shown = Shown();
    });
    form.ShowModal();
    TklPlatformModalDriver::Clear();
    return shown;
  }

 private:
  std::string helpFile_;
};

TEST_F(HelpPagesTest, EveryContextNumberOnEveryWindowsMenuHasItsPage) {
  std::map<int, std::string> contexts;
  CollectMenus(*form_, "main window", contexts);
  for (int i = 0; i < TklPartCADComponentFrame::ToolbarCount(); ++i) {
    const TklPartCADComponentFrame* frame = TklPartCADComponentFrame::ToolbarAt(i);
    ASSERT_NE(frame, nullptr);
    CollectMenus(*frame, frame->Name(), contexts);
  }
  // The numbers the windows give: File, Export, Edit ... Window at least.
  for (int context : {72, 76, 77, 78, 79, 80, 81, 82, 83, 86, 87, 94, 96, 107, 109, 110, 111, 112, 113, 119, 120, 151, 155})
    EXPECT_EQ(contexts.count(context), 1u) << context;
  // The duct window's own items have numbers of their own.
  TklPlatformComponent* duct = TDuctToolBarFrame::Instance();
  ASSERT_NE(duct, nullptr);
  for (const char* item : {"Append1", "CreatePart1", "MatchSelected1", "SweptBend1"}) {
    ASSERT_NE(duct->FindComponent(item), nullptr) << item;
    EXPECT_GT(duct->FindComponent(item)->HelpContext(), 0) << item;
  }
  for (const auto& [context, where] : contexts) ExpectTopic(TklHelp::ContextTopic(context), where);
}

TEST_F(HelpPagesTest, EveryRegisteredDialogAndOptionPageHasItsPage) {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  ASSERT_NE(manager, nullptr);
  int forms = 0;
  for (int i = 0; i < manager->DialogCount(); ++i) {
    auto* entry = dynamic_cast<TklTranslateFormDialog*>(manager->DialogAt(i));
    if (!entry) continue;
    TklMessengerForm* form = entry->GetTranslatedInstance();
    ASSERT_NE(form, nullptr);
    ++forms;
    // F1 takes the form's keyword, else the topic of its class.
    ExpectTopic(TklHelp::FormTopic(*form), entry->RegisteredName());
    entry->ReleaseInstance();
    RunOffscreenEventLoopOnce();
  }
  EXPECT_GT(forms, 20);
  TOptionsForm* options = TOptionsForm::Instance();
  ASSERT_GT(options->PageCount(), 5);
  ExpectTopic(options->HelpKeyword(), "Options dialog");
  for (int i = 0; i < options->PageCount(); ++i) ExpectTopic(options->PageAt(i)->HelpKeyword(), "option page");
}

TEST_F(HelpPagesTest, EverySpecialWindowsKeywordHasItsPage) {
  std::vector<std::string> entries;
  const TklStartLogLibrary& library = TklStartLogLibrary::NewLibrary();
  for (int i = 0; i < library.EntryCount(); ++i)
    if (library.EntryAt(i)->InCategory(TklStartCategory::Special())) entries.push_back(library.EntryAt(i)->Name());
  ASSERT_FALSE(entries.empty());
  std::set<std::string> keywords;
  for (const std::string& name : entries) {
    SCOPED_TRACE(name);
    const std::vector<TMDICADChild*> before = DesignWindowsClosedFreed();
    StartEntryNamed(name);
    // An entry that asks first (a wizard, a file) is cancelled: it opens no
    // window.
    TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) { form.SetModalResult(ModalResultCancel); });
    TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& dialog) { dialog.PressCancel(); });
    form_->New1->Click();
    TklPlatformModalDriver::Clear();
    if (TMDICADChild* window = NewWindow(before)) {
      if (!window->HelpKeyword().empty()) keywords.insert(window->HelpKeyword());
      CloseWindow(window);
    }
  }
  EXPECT_GE(keywords.size(), 3u);
  for (const std::string& keyword : keywords) ExpectTopic(keyword, "special window");
}

TEST_F(HelpPagesTest, NoPageLinksToAMissingPageOrAnchor) {
  const std::vector<std::string> pages = Pages();
  ASSERT_GE(pages.size(), 15u);
  static const std::regex link(R"re(href="([^"]*)")re");
  int links = 0;
  for (const std::string& page : pages) {
    const std::string html = ReadText(kPages / page);
    EXPECT_NE(TitleOf(html), "") << page << " has no heading";
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1];
      if (target.find("://") != std::string::npos) continue;
      ++links;
      EXPECT_EQ(BrokenTarget(target.front() == '#' ? page + target : target), "") << "link in " << page;
    }
  }
  EXPECT_GT(links, 100);
  // Every line of the topic map leads somewhere.
  std::istringstream map(ReadText(kPages / "topics.map"));
  int topics = 0;
  for (std::string line; std::getline(map, line);) {
    std::istringstream words(line);
    std::string topic, target;
    if (!(words >> topic >> target) || topic.front() == ';') continue;
    ++topics;
    EXPECT_EQ(BrokenTarget(target), "") << topic;
  }
  EXPECT_GT(topics, 50);
}

// A menu path a page names in bold ("File > Printer Setup") is a chain of
// items some window's menu shows, in the words the screen shows them: a
// path may start below the top row ("DXF File > DXF Patterns").
TEST_F(HelpPagesTest, EveryMenuPathAPageNamesIsAChainOfItemsSomeWindowShows) {
  std::vector<std::vector<std::string>> chains;
  CollectMenuChains(*form_, chains);
  for (int i = 0; i < TklPartCADComponentFrame::ToolbarCount(); ++i)
    CollectMenuChains(*TklPartCADComponentFrame::ToolbarAt(i), chains);
  ASSERT_GT(chains.size(), 100u);
  int paths = 0;
  for (const std::string& page : Pages())
    for (const std::string& bold : BoldTexts(ReadText(kPages / page))) {
      const std::vector<std::string> steps = MenuSteps(bold);
      if (steps.size() < 2) continue;
      ++paths;
      const bool shown = std::any_of(chains.begin(), chains.end(), [&steps](const std::vector<std::string>& chain) {
        return chain.size() >= steps.size() && std::equal(steps.rbegin(), steps.rend(), chain.rbegin());
      });
      EXPECT_TRUE(shown) << page << ": " << bold;
    }
  EXPECT_GT(paths, 20);
}

// A menu's page, and the layout window's that tells its menus, names in
// bold only items some window's menu or the Start dialog shows, in the
// words the screen shows them (a key such as F1 aside).
TEST_F(HelpPagesTest, EveryItemAMenusPageNamesIsAnItemSomeWindowShows) {
  std::vector<std::vector<std::string>> chains;
  CollectMenuChains(*form_, chains);
  for (int i = 0; i < TklPartCADComponentFrame::ToolbarCount(); ++i)
    CollectMenuChains(*TklPartCADComponentFrame::ToolbarAt(i), chains);
  std::set<std::string> items;
  for (const std::vector<std::string>& chain : chains) items.insert(chain.back());
  // New and Open name the Start dialog's entries too.
  for (const TklStartLogLibrary* library : {&TklStartLogLibrary::NewLibrary(), &TklStartLogLibrary::OpenLibrary()})
    for (int i = 0; i < library->EntryCount(); ++i) items.insert(library->EntryAt(i)->Name());
  int named = 0;
  for (const std::string& page : Pages()) {
    if (page.rfind("menu-", 0) != 0 && page != "layout-window.html") continue;
    for (const std::string& bold : BoldTexts(ReadText(kPages / page))) {
      if (MenuSteps(bold).size() > 1 || bold == "F1") continue;
      ++named;
      EXPECT_EQ(items.count(bold), 1u) << page << ": " << bold;
    }
  }
  EXPECT_GT(named, 30);
}

// Each option page's part names in bold only what that page shows: a page
// without controls (Printing) names no setting.
TEST_F(HelpPagesTest, EachOptionPagesTopicNamesOnlyWhatThatPageShows) {
  const std::string html = ReadText(kPages / "options-pages.html");
  TOptionsForm* options = TOptionsForm::Instance();
  ASSERT_NE(options, nullptr);
  int named = 0;
  for (int i = 0; i < options->PageCount(); ++i) {
    TklOptionsFrame* page = options->PageAt(i);
    const std::string heading = "<h2>" + page->GetPageCaption() + "</h2>";
    SCOPED_TRACE(heading);
    const std::size_t start = html.find(heading);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = html.find("<h2>", start + heading.size());
    const std::string part = html.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::set<std::string> captions;
    CollectCaptions(*page, captions);
    int settings = 0;
    for (const std::string& bold : BoldTexts(part)) {
      // A menu path leads elsewhere; the test of paths checks it.
      if (MenuSteps(bold).size() > 1) continue;
      ++settings;
      EXPECT_EQ(captions.count(bold), 1u) << bold;
    }
    named += settings;
    if (page->Name() == "PrintingOptionsFrame") {
      EXPECT_TRUE(captions.empty());
      EXPECT_EQ(settings, 0);
    }
  }
  EXPECT_GT(named, 40);
}

TEST_F(HelpPagesTest, HelpContentsOpensTheContentsPageInTheHelpWindow) {
  TklPlatformMenuItem* contents = nullptr;
  for (int i = 0; i < form_->Help1->Count() && !contents; ++i)
    if (form_->Help1->Item(i)->Caption() == "Contents") contents = form_->Help1->Item(i);
  ASSERT_NE(contents, nullptr);
  contents->Click();
  EXPECT_EQ(Shown(), "contents.html");
  EXPECT_NE(THelpViewerForm::Current()->Browser()->PlainText().find("Getting started"), std::string::npos);
  // A link goes to its page and anchor in the same window.
  THelpViewerForm::Current()->Browser()->ClickLink("menu-action.html#weld-all");
  EXPECT_EQ(Shown(), "menu-action.html#weld-all");
  EXPECT_GT(THelpViewerForm::Current()->Browser()->ScrollPosition(), 0);
}

TEST_F(HelpPagesTest, F1OverAMenuItemOpensTheItemsTopic) {
  TMDICADChild* window = TDuctToolBarFrame::Instance()->CreateDesignWindow(new Ductsetyp);
  TklMainUtility::Instance()->SetActiveChild(window);
  window->UpdatePanelOperations();
  // Over an item of the Action menu, the Weld page of the options; over one
  // of the Options menu, the Match page.
  for (const auto& [name, page] : {std::pair<const char*, const char*>{"WeldOptions1", "options-pages.html#weld"},
                                   {"MatchOptions1", "options-pages.html#match"}}) {
    SCOPED_TRACE(name);
    auto* item = dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent(name));
    ASSERT_NE(item, nullptr);
    item->Highlight();
    EXPECT_EQ(TklPlatformMenuItem::Highlighted(), item);
    EXPECT_TRUE(TklApplication::Instance()->DispatchKey(KeyF1));
    EXPECT_EQ(Shown(), page);
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
}

TEST_F(HelpPagesTest, ADialogsHelpButtonOpensTheDialogsTopic) {
  // The Options dialog on its Weld tab: the Weld page's part.
  std::string shown;
  TklPlatformModalDriver::DriveNextForm([&shown](TklPlatformForm& form) {
    auto& options = dynamic_cast<TOptionsForm&>(form);
    for (int i = 0; i < options.PageCount(); ++i)
      if (options.PageAt(i)->Name() == "WeldOptionsFrame")
        options.OptionsPageControl->SetActivePage(options.PageAt(i)->Sheet());
    options.HelpButton->Click();
    shown = Shown();
    options.CancelButton->Click();
  });
  TOptionsForm::Instance()->ShowModal();
  EXPECT_EQ(shown, "options-pages.html#weld");
  // The design browser's Help button: opening designs.
  delete THelpViewerForm::Current();
  TklPlatformModalDriver::DriveNextForm([&shown](TklPlatformForm& form) {
    auto& browser = dynamic_cast<TDesignBrowserForm&>(form);
    browser.HelpButton->Click();
    shown = Shown();
    browser.CancelButton->Click();
  });
  std::unique_ptr<TDesignBrowserForm> browser(TklMessengerForm::Create<TDesignBrowserForm>(nullptr));
  browser->ShowModal();
  EXPECT_EQ(shown, "dialogs-files.html#open-design");
}

TEST_F(HelpPagesTest, TheManualHasAPagePerChapterAndEachChaptersTitle) {
  ASSERT_TRUE(std::filesystem::is_regular_file(kManual)) << kManual;
  const std::vector<std::string> chapters = Chapters();
  ASSERT_GE(chapters.size(), 15u);
  const std::string info = Output("pdfinfo '" + kManual.string() + "'");
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))"))) << info;
  // The contents sheet, then each chapter on sheets of its own.
  EXPECT_GE(std::stoi(pages[1]), static_cast<int>(chapters.size()) + 1);
  std::string text = Output("pdftotext -layout '" + kManual.string() + "' -");
  // The PDF sets "fi" and "fl" as one glyph each; read back as letters.
  for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"}})
    for (std::size_t at; (at = text.find(ligature)) != std::string::npos;) text.replace(at, ligature.size(), letters);
  for (const std::string& chapter : chapters) {
    const std::string title = TitleOf(ReadText(kPages / chapter));
    ASSERT_FALSE(title.empty()) << chapter;
    EXPECT_NE(text.find(title), std::string::npos) << chapter << ": " << title;
  }
}

TEST_F(HelpPagesTest, F1InEveryDialogWithATopicShowsThatTopic) {
  const std::vector<std::pair<const char*, const char*>> dialogs = {
      {"TAboutBox", "dialogs-other.html#about"},
      {"TDXFDuctImportForm", "dialogs-files.html#dxf-import"},
      {"TDesignBrowserForm", "dialogs-files.html#open-design"},
      {"TIntegerInputDlg", "dialogs-parts.html#values"},
      {"TNumericInputDlg", "dialogs-parts.html#values"},
      {"TOpenNewDesignForm", "dialogs-files.html#new-design"},
      {"TPartEditForm", "dialogs-parts.html#part-designer"},
      {"TPartLinearNodeCreationForm", "dialogs-parts.html#node"},
      {"TPartsPasteForm", "dialogs-files.html#paste"},
      {"TRadioOptionsDialog", "dialogs-parts.html#values"},
      {"TStartOperationDlg", "dialogs-files.html#start"},
      {"TStartupOptionsForm", "dialogs-other.html#startup-options"},
      {"TTextInputDlg", "dialogs-parts.html#values"},
      {"TOpenApplicationForm", "dialogs-files.html#open-application"},
      {"TSpecialForm", "dialogs-parts.html#wizard"},
      {"TVectorInputDlg", "dialogs-parts.html#values"},
      {"TklColorDialog", "dialogs-other.html#colour"},
      {"TklConfirmEmailUpdateDlg", "dialogs-other.html#update"},
      {"TklPrintRangeDlg", "dialogs-files.html#print-range"},
      {"TklPrinterPagesDlg", "dialogs-files.html#printer-pages"},
      {"TklWebBrowserDlg", "dialogs-other.html#web"},
  };
  for (const auto& [name, topic] : dialogs) {
    SCOPED_TRACE(name);
    TklTranslateFormDialog* entry = RegisteredDialog(name);
    if (!entry) {
      ADD_FAILURE() << "not registered";
      continue;
    }
    TklMessengerForm* form = entry->GetTranslatedInstance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TopicOfF1In(*form), topic);
    entry->ReleaseInstance();
    RunOffscreenEventLoopOnce();
  }
}

TEST_F(HelpPagesTest, F1OnEachPageOfTheOptionsDialogShowsThatPagesTopic) {
  const std::vector<std::pair<const char*, const char*>> pages = {
      {"GeneralOptionsFrame", "options-pages.html#general"}, {"ViewOptionsFrame", "options-pages.html#view"},
      {"LinesOptionsFrame", "options-pages.html#lines"},     {"WeldOptionsFrame", "options-pages.html#weld"},
      {"MatchOptionsFrame", "options-pages.html#match"},     {"DXFOutputOptionsFrame", "options-pages.html#dxf-output"},
      {"LayoutOptionsFrame", "options-pages.html#layout"},   {"PrintingOptionsFrame", "options-pages.html#printing"},
      {"ReportOptionsFrame", "options-pages.html#report"},   {"SolidOptionsFrame", "options-pages.html#solid"},
  };
  TOptionsForm* options = TOptionsForm::Instance();
  ASSERT_NE(options, nullptr);
  for (const auto& [name, topic] : pages) {
    SCOPED_TRACE(name);
    bool found = false;
    EXPECT_EQ(TopicOfF1In(*options,
                          [&found, name](TklMessengerForm& form) {
                            auto& dialog = dynamic_cast<TOptionsForm&>(form);
                            for (int i = 0; i < dialog.PageCount(); ++i)
                              if (dialog.PageAt(i)->Name() == name) {
                                dialog.OptionsPageControl->SetActivePage(dialog.PageAt(i)->Sheet());
                                found = true;
                              }
                          }),
              topic);
    EXPECT_TRUE(found);
  }
}

TEST_F(HelpPagesTest, F1InPrinterSetupShowsThePrinterSetupTopic) {
  std::string shown = "(F1 never pressed)";
  TklPlatformModalDriver::DriveNextPrinterSetup([&shown](TklPlatformPrinterSetupDialog& dialog) {
    PressF1In(static_cast<QWidget*>(dialog.Widget()));
    shown = Shown();
    dialog.PressCancel();
  });
  form_->PrinterSetup1->Click();
  TklPlatformModalDriver::Clear();
  EXPECT_EQ(shown, "dialogs-files.html#printer-setup");
}

TEST_F(HelpPagesTest, BackAndForwardStepThroughThePagesShownAndANewPageDropsThoseAhead) {
  TklHelp* help = TklHelp::Instance();
  ASSERT_NE(help, nullptr);
  help->ShowContents();
  THelpViewerForm* viewer = THelpViewerForm::Current();
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->BackButton->Enabled());
  EXPECT_FALSE(viewer->ForwardButton->Enabled());
  viewer->Browser()->ClickLink("menu-action.html#weld-all");
  viewer->Browser()->ClickLink("#unfold-all");
  ASSERT_EQ(Shown(), "menu-action.html#unfold-all");
  EXPECT_TRUE(viewer->BackButton->Enabled());
  // The button, then the menu's item.
  viewer->BackButton->Click();
  EXPECT_EQ(Shown(), "menu-action.html#weld-all");
  viewer->Back1->Click();
  EXPECT_EQ(Shown(), "contents.html");
  EXPECT_FALSE(viewer->BackButton->Enabled());
  EXPECT_FALSE(viewer->GoBack());
  EXPECT_EQ(viewer->Back1->ShortCut(), "Alt+Left");
  EXPECT_EQ(viewer->Forward1->ShortCut(), "Alt+Right");
  viewer->ForwardButton->Click();
  EXPECT_EQ(Shown(), "menu-action.html#weld-all");
  viewer->Forward1->Click();
  EXPECT_EQ(Shown(), "menu-action.html#unfold-all");
  EXPECT_FALSE(viewer->ForwardButton->Enabled());
  // Two back, then a new page: the two ahead are gone.
  viewer->GoBack();
  viewer->GoBack();
  help->ShowTopic("TAboutBox");
  EXPECT_EQ(Shown(), "dialogs-other.html#about");
  EXPECT_FALSE(viewer->CanGoForward());
  EXPECT_TRUE(viewer->GoBack());
  EXPECT_EQ(Shown(), "contents.html");
  EXPECT_FALSE(viewer->CanGoBack());
}
