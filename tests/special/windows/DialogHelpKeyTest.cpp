// F1 pressed in a dialog, as a person presses it, opens that dialog's own
// topic of the shipped help, never the contents page: every dialog the
// program registers that has a topic, each page of the Options dialog, and
// the printer set-up. The help window keeps the pages it showed: Back and
// Forward step through them, and a page newly shown drops those ahead.

#include "SpecialWindowFixture.h"
#include "common/OffscreenEnvironment.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformTextBrowser.h"
#include "shell/KelHelp.h"
#include "shell/KelOptionsForm.h"
#include "shell/KelProgram.h"
#include "ui/KelTranslateComponent.h"
#include "ui/KelTranslationManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// PageInHelpWindow strips this folder from the viewer's path, so the tests compare plain page
// names such as "contents.html".
const std::filesystem::path kShippedPages = ARCLUME_HELP_DIR;

// The help window's page and anchor, relative to the pages.
std::string PageInHelpWindow() {
  const THelpViewerForm* viewer = THelpViewerForm::Current();
  if (!viewer) return "(no help window)";
  // The path is worked out from the text alone, without touching the disk. A page outside the
  // shipped folder would come out with ".." steps or empty, and so match no expected topic.
  const std::string page = std::filesystem::path(viewer->PagePath()).lexically_relative(kShippedPages).string();
  return viewer->Anchor().empty() ? page : page + "#" + viewer->Anchor();
}

// Searches the manager's dialogs in order and returns the first with this registered name. Entries
// of another type fail the cast and are passed over. The result is null when there is no manager
// or no match, so callers must check it.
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
  // With no focus, or with the focus in another window, the key goes to the window itself, so the
  // press still reaches the dialog under test.
  QWidget* target = focus && focus->window() == window ? focus : window;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent delivers the key before it returns and does not take ownership, so the event may
  // live on the stack and the help window can be read straight after.
  QApplication::sendEvent(target, &press);
}

// What F1 shows while the form runs modally; the form is cancelled after.
std::string TopicOfF1In(TklMessengerForm& form, const std::function<void(TklMessengerForm&)>& before = {}) {
  // A viewer left from an earlier round would still show its old page and could pass for an answer
  // to this F1. Deleting null does nothing, so the first round needs no check.
  delete THelpViewerForm::Current();
  // This text survives only if the callback does not get as far as reading the page. An F1 that
  // opens nothing gives "(no help window)" instead, so a failure tells the two cases apart.
  std::string shown = "(F1 never pressed)";
  // The callback has to be set before ShowModal, which holds this function until the form closes.
  // It captures locals by reference and must not run after this function returns.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& running) {
    // The cast is to a reference, so a running form of another type throws std::bad_cast rather
    // than being skipped.
    if (before) before(dynamic_cast<TklMessengerForm&>(running));
    PressF1In(running.Widget());
    shown = PageInHelpWindow();
  });
  form.ShowModal();
  TklPlatformModalDriver::Clear();
  return shown;
}

}  // namespace

class DialogHelpKeyTest : public SpecialWindowFixture {
 protected:
  // The initializer saves the current help file name before the body replaces it, and the
  // destructor puts it back for later tests.
  DialogHelpKeyTest() : helpFile_(TklProgramValues::HelpFileName()) {
    TklProgramValues::SetHelpFileName("Morvane.chm");
    // The help folder is set one level above the pages, while kShippedPages names the folder of
    // the pages themselves.
    TklHelp::SetFolder(kShippedPages.parent_path().string());
  }
  // GoogleTest destroys the fixture even after a failed ASSERT, so the viewer and the changed help
  // file name do not carry over into the next test.
  ~DialogHelpKeyTest() override {
    delete THelpViewerForm::Current();
    TklHelp::SetFolder("");
    TklProgramValues::SetHelpFileName(helpFile_);
  }

 private:
  std::string helpFile_;
};

// The names are looked up among the registered dialogs, and each form found is shown modally
// through TopicOfF1In. Several dialogs may share a topic: the integer, numeric, text, vector and
// radio dialogs all expect "dialogs-parts.html#values".
TEST_F(DialogHelpKeyTest, F1InEveryDialogWithATopicShowsThatTopic) {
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
    // A missing dialog is recorded and the loop goes on, so one run names all that are missing. A
    // null form below ends the whole test instead.
    if (!entry) {
      ADD_FAILURE() << "not registered";
      continue;
    }
    TklMessengerForm* form = entry->GetTranslatedInstance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TopicOfF1In(*form), topic);
    entry->ReleaseInstance();
    // Events queued while this dialog was shown and released get a turn before the next one is
    // created.
    RunOffscreenEventLoopOnce();
  }
}

// One options form serves all rounds. Each round shows it again, and the callback selects the page
// once the form is running but before F1 is pressed, so the topic has to follow the active page.
TEST_F(DialogHelpKeyTest, F1OnEachPageOfTheOptionsDialogShowsThatPagesTopic) {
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
    // Without this flag, a misspelt page name would leave another page active and look like a
    // wrong topic. The check after the call shows that the page was really selected.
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

// The printer set-up has its own dialog type and driver call, so TopicOfF1In cannot run it. The
// callback is set first, then the menu item opens the dialog.
TEST_F(DialogHelpKeyTest, F1InPrinterSetupShowsThePrinterSetupTopic) {
  std::string shown = "(F1 never pressed)";
  TklPlatformModalDriver::DriveNextPrinterSetup([&shown](TklPlatformPrinterSetupDialog& dialog) {
    PressF1In(static_cast<QWidget*>(dialog.Widget()));
    shown = PageInHelpWindow();
    // The page is read before the dialog is cancelled, while the help window is still as F1 left
    // it.
    dialog.PressCancel();
  });
  form_->PrinterSetup1->Click();
  TklPlatformModalDriver::Clear();
  EXPECT_EQ(shown, "dialogs-files.html#printer-setup");
}

TEST_F(DialogHelpKeyTest, BackAndForwardStepThroughThePagesShownAndANewPageDropsThoseAhead) {
  TklHelp* help = TklHelp::Instance();
  ASSERT_NE(help, nullptr);
  help->ShowContents();
  THelpViewerForm* viewer = THelpViewerForm::Current();
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->BackButton->Enabled());
  EXPECT_FALSE(viewer->ForwardButton->Enabled());
  viewer->Browser()->ClickLink("menu-action.html#weld-all");
  // A link with only an anchor stays on the current page, so this gives
  // "menu-action.html#unfold-all". It still counts as a step of its own: the history is now
  // contents, weld-all, unfold-all.
  viewer->Browser()->ClickLink("#unfold-all");
  ASSERT_EQ(PageInHelpWindow(), "menu-action.html#unfold-all");
  EXPECT_TRUE(viewer->BackButton->Enabled());
  // The button, then the menu's item.
  viewer->BackButton->Click();
  EXPECT_EQ(PageInHelpWindow(), "menu-action.html#weld-all");
  viewer->Back1->Click();
  EXPECT_EQ(PageInHelpWindow(), "contents.html");
  EXPECT_FALSE(viewer->BackButton->Enabled());
  // At the oldest page GoBack reports false, and the forward steps below show that the failed call
  // left the pages ahead in place.
  EXPECT_FALSE(viewer->GoBack());
  EXPECT_EQ(viewer->Back1->ShortCut(), "Alt+Left");
  EXPECT_EQ(viewer->Forward1->ShortCut(), "Alt+Right");
  viewer->ForwardButton->Click();
  EXPECT_EQ(PageInHelpWindow(), "menu-action.html#weld-all");
  viewer->Forward1->Click();
  EXPECT_EQ(PageInHelpWindow(), "menu-action.html#unfold-all");
  EXPECT_FALSE(viewer->ForwardButton->Enabled());
  // Two back, then a new page: the two ahead are gone.
  viewer->GoBack();
  viewer->GoBack();
  // The viewer stands at contents with weld-all and unfold-all ahead. Showing a topic here leaves
  // the history as contents, about, so one step back reaches contents and nothing lies before it.
  help->ShowTopic("TAboutBox");
  EXPECT_EQ(PageInHelpWindow(), "dialogs-other.html#about");
  EXPECT_FALSE(viewer->CanGoForward());
  EXPECT_TRUE(viewer->GoBack());
  EXPECT_EQ(PageInHelpWindow(), "contents.html");
  EXPECT_FALSE(viewer->CanGoBack());
}
