// A window a user opens comes to the front and takes the focus: the
// transcript, the about box, the web-page window and the help window, the
// last also over a dialog that runs modally, where it stays usable (links,
// Back, Forward) while the dialog stays open, and the dialog takes its
// answers again once it is closed. A window asked about on leaving comes to
// the front before its question; a pattern window stays the active one.
// What counts is what Qt and the X server show: the active window, and
// the screen's pixels over a window being its own.

#include "RoadFixture.h"
#include "ShippedHelp.h"
#include "duct/KelDuctToolBarFrame.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformTextBrowser.h"
#include "shell/KelHelp.h"
#include "shell/options/KelOptionsForm.h"
#include "shell/KelPartCADComponentFrame.h"
#include "shell/KelTranscriptWindows.h"
#include "special/KelDXFDuctImportDlg.h"
#include "special/KelSpecialToolBarFrame.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string TitleOf(const QWidget* widget) { return widget ? widget->windowTitle().toStdString() : "(none)"; }

// The widget's window is the application's active one.
::testing::AssertionResult IsActive(QWidget* widget) {
  return Eventually([widget] {
    QWidget* active = QApplication::activeWindow();
    if (active == widget->window()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the active window is \"" << TitleOf(active) << "\", not \""
                                         << TitleOf(widget->window()) << "\"";
  });
}

// In front and with the focus: the active window, and the screen over it
// its own pixels.
::testing::AssertionResult InFront(QWidget* content) {
  ::testing::AssertionResult active = IsActive(content);
  if (!active) return active;
  return ScreenShowsWidget(content);
}

TklPlatformMenuItem* ItemCaptionedIn(const TklPlatformMenuItem& menu, const std::string& caption) {
  for (int i = 0; i < menu.Count(); ++i) {
    std::string text = menu.Item(i)->Caption();
    std::erase(text, '&');
    if (text == caption) return menu.Item(i);
  }
  return nullptr;
}

// The help window's page and anchor, relative to the pages.
std::string HelpShown() {
  const THelpViewerForm* viewer = THelpViewerForm::Current();
  if (!viewer) return "(no help window)";
  const std::filesystem::path pages = ARCLUME_HELP_DIR;
  const std::string page = std::filesystem::path(viewer->PagePath()).lexically_relative(pages).string();
  return viewer->Anchor().empty() ? page : page + "#" + viewer->Anchor();
}

// Keys and clicks as the window system hands them over: a window a modal
// run blocks drops them.
void TypeInto(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(widget->window()->windowHandle(), key, modifiers);
  SettleScreen();
}

void ClickAt(QWidget* widget, const QPoint& point) {
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, point));
  SettleScreen();
}

// Where on the help page a link to the target is shown; none when no link
// to it is in sight.
std::optional<QPoint> LinkShownTo(QTextBrowser* page, const std::string& target) {
  QWidget* viewport = page->viewport();
  for (int y = 2; y < viewport->height(); y += 3)
    for (int x = 2; x < viewport->width(); x += 3)
      if (page->anchorAt(QPoint(x, y)).toStdString() == target) return QPoint(x, y);
  return std::nullopt;
}

// F1 pressed in the modal dialog in front, as a person presses it; then the
// help window looked at, used and closed, and the dialog answered by key.
struct HelpOverDialog {
  std::string Topic;
  ::testing::AssertionResult ViewerInFront = ::testing::AssertionFailure();
  std::string AfterLink;
  std::string AfterBack;
  std::string AfterForward;
  ::testing::AssertionResult DialogActiveAgain = ::testing::AssertionFailure();
};

void UseHelpOver(QWidget* dialog, HelpOverDialog& seen) {
  TypeInto(dialog, Qt::Key_F1);
  THelpViewerForm* viewer = THelpViewerForm::Current();
  if (!viewer) return;
  seen.Topic = HelpShown();
  seen.ViewerInFront = InFront(viewer->Browser()->Widget());
  auto* page = viewer->Widget()->findChild<QTextBrowser*>();
  // Up to the page's top, where the link back to the contents is not; the
  // page's end shows it.
  page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
  SettleScreen();
  if (const std::optional<QPoint> link = LinkShownTo(page, "contents.html")) ClickAt(page->viewport(), *link);
  seen.AfterLink = HelpShown();
  TypeInto(page, Qt::Key_Left, Qt::AltModifier);
  seen.AfterBack = HelpShown();
  TypeInto(page, Qt::Key_Right, Qt::AltModifier);
  seen.AfterForward = HelpShown();
  viewer->Close();
  seen.DialogActiveAgain = IsActive(dialog);
}

// The dialog's topic shown in front; the contents page after the link,
// the topic again after Alt+Left, the contents after Alt+Right; the dialog
// active once the help window closed.
void ExpectHelpUsedOver(const HelpOverDialog& seen, const std::string& topic) {
  EXPECT_EQ(seen.Topic, topic);
  EXPECT_TRUE(seen.ViewerInFront);
  EXPECT_EQ(seen.AfterLink, "contents.html");
  EXPECT_EQ(seen.AfterBack, topic);
  EXPECT_EQ(seen.AfterForward, "contents.html");
  EXPECT_TRUE(seen.DialogActiveAgain);
}

}  // namespace

class WindowsInFrontRoads : public RoadTest {};

TEST_F(WindowsInFrontRoads, ShowTranscriptBringsTheTranscriptInFrontOfTheMainWindowWithTheFocus) {
  TTranscriptWindowForm* transcript = Main().TranscriptWindow();
  ASSERT_NE(transcript, nullptr);
  // The transcript lies behind the main window, as after a click on it.
  transcript->SetBounds(Main().Left() + 100, Main().Top() + 100, 400, 300);
  transcript->Show();
  TklRoadProgram::Activate();
  Main().Widget()->raise();
  ASSERT_TRUE(IsActive(Main().Widget()));
  Main().ShowTranscript1->Click();
  EXPECT_TRUE(InFront(transcript->Panel()->Widget()));
  transcript->Close();
}

TEST_F(WindowsInFrontRoads, TheAboutBoxComesUpInFrontWithTheFocus) {
  TklPlatformMenuItem* about = ItemCaptionedIn(*Main().Help1, "About");
  ASSERT_NE(about, nullptr);
  ::testing::AssertionResult shown = ::testing::AssertionFailure() << "no about box";
  TklPlatformModalDriver::DriveNextForm([&shown](TklPlatformForm& box) {
    shown = InFront(box.ClientWidget());
    box.SetModalResult(ModalResultOk);
  });
  about->Click();
  EXPECT_TRUE(shown);
}

TEST_F(WindowsInFrontRoads, TheWebPageWindowComesToTheFrontOverTheTranscript) {
  TTranscriptWindowForm* transcript = Main().TranscriptWindow();
  ASSERT_NE(transcript, nullptr);
  // The transcript in front with the focus, as after a click on it.
  transcript->Show();
  transcript->Widget()->raise();
  transcript->Widget()->activateWindow();
  ASSERT_TRUE(IsActive(transcript->Widget()));
  TklPlatformMenuItem* welcome = ItemCaptionedIn(*Main().Help1, "Welcome");
  ASSERT_NE(welcome, nullptr);
  welcome->Click();
  TklPlatformForm* web = Main().ClientArea->ActiveChild();
  ASSERT_NE(web, nullptr);
  EXPECT_TRUE(IsOnScreen(*web));
  EXPECT_TRUE(IsActive(Main().Widget()));
  transcript->Close();
}

// F1 in the Options dialog, on its Weld page, and in Printer Setup: the
// page's topic in a help window in front of the dialog, which takes a
// click on a link, Alt+Left and Alt+Right while the dialog stays open;
// closed, the dialog has the focus and takes its Escape.
TEST_F(WindowsInFrontRoads, F1InAModalDialogShowsItsTopicInAUsableHelpWindowInFront) {
  ShippedHelp help;
  HelpOverDialog options;
  bool optionsOpen = false;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOptionsForm&>(form);
    for (int i = 0; i < dialog.PageCount(); ++i)
      if (dialog.PageAt(i)->Name() == "WeldOptionsFrame") dialog.OptionsPageControl->SetActivePage(dialog.PageAt(i)->Sheet());
    ASSERT_TRUE(IsActive(dialog.Widget()));
    UseHelpOver(dialog.Widget(), options);
    optionsOpen = dialog.IsModal();
    TypeInto(dialog.Widget(), Qt::Key_Escape);
  });
  TOptionsForm::Instance()->ShowModal();
  EXPECT_TRUE(optionsOpen);
  ExpectHelpUsedOver(options, "options-pages.html#weld");
  // Escape reached the dialog: its run is over.
  EXPECT_FALSE(TOptionsForm::Instance()->IsModal());

  HelpOverDialog setup;
  bool setupOpen = false;
  TklPlatformModalDriver::DriveNextPrinterSetup([&](TklPlatformPrinterSetupDialog& dialog) {
    auto* widget = static_cast<QWidget*>(dialog.Widget());
    ASSERT_TRUE(IsActive(widget));
    UseHelpOver(widget, setup);
    setupOpen = widget->isVisible();
    TypeInto(widget, Qt::Key_Escape);
    // Escape has ended the dialog's run; a press that did not is answered.
    if (dialog.Widget()) dialog.PressCancel();
  });
  Main().PrinterSetup1->Click();
  TklPlatformModalDriver::Clear();
  EXPECT_TRUE(setupOpen);
  ExpectHelpUsedOver(setup, "dialogs-files.html#printer-setup");
}

// Leaving with a changed design: the question names it while its window is
// the one in front, though another was active.
TEST_F(WindowsInFrontRoads, CloseAllBringsEachWindowAskedAboutToTheFrontBeforeItsQuestion) {
  TMDICADChild* changed = OpenElbow();
  ASSERT_TRUE(Shown(changed));
  dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent("SelectAll1"))->Click();
  dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent("CutSelected1"))->Click();
  TMDICADChild* other = OpenElbow();
  ASSERT_TRUE(Shown(other));
  std::vector<std::string> asked;
  ::testing::AssertionResult changedInFront = ::testing::AssertionFailure() << "not asked";
  for (int i = 0; i < 4; ++i)
    TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
      const std::string question = form.FindComponent("Message")->Caption();
      asked.push_back(question);
      if (question.rfind("Save File", 0) == 0) changedInFront = IsOnScreen(*changed);
      if (auto* no = dynamic_cast<TklPlatformButton*>(form.FindComponent("No"))) no->Click();
    });
  auto* closeAll = dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent("CloseAll1"));
  ASSERT_NE(closeAll, nullptr);
  closeAll->Click();
  TklPlatformModalDriver::Clear();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(changedInFront);
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

// After Special > Import Spiral Chute, the pattern window Unfold All opens
// is the active child window on the screen, and stays it when activated.
TEST_F(WindowsInFrontRoads, ThePatternWindowOfAnImportedSpiralChuteStaysTheActiveWindow) {
  const bool pages = TklPartCADComponentFrame::AdditionalCADPages()->Value();
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false);
  TMDICADChild* elbow = OpenElbow();
  ASSERT_TRUE(Shown(elbow));
  TklPlatformMenuItem* special =
      dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent("Special1"));
  ASSERT_NE(special, nullptr);
  TklPlatformMenuItem* import = ItemCaptionedIn(*special, "Import Spiral Chute");
  ASSERT_NE(import, nullptr);
  TMDICADChild* chute = OpenedBy([import] {
    TklPlatformModalDriver::DriveNextForm(
        [](TklPlatformForm& form) { dynamic_cast<TDXFDuctImportForm&>(form).OKButton->Click(); });
    import->Click();
  });
  ASSERT_TRUE(Shown(chute));
  auto* weld = dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent("WeldAll"));
  ASSERT_NE(weld, nullptr);
  weld->Click();
  TMDICADChild* patterns = OpenedBy([] {
    dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent("UnfoldAll"))->Click();
  });
  EXPECT_TRUE(Shown(patterns));
  Main().ClientArea->ActivateChild(chute);
  ASSERT_TRUE(IsOnScreen(*chute));
  Main().ClientArea->ActivateChild(patterns);
  EXPECT_TRUE(IsOnScreen(*patterns));
  CloseEveryWindow();
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages);
  EXPECT_TRUE(DocumentAreaIsEmpty());
}
