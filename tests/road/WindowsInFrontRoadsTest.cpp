// A window a user opens comes to the front and takes the focus: the
// transcript, the about box, the web-page window and the help window, the
// last also over a dialog that runs modally, where it stays usable (links,
// Back, Forward) while the dialog stays open, and the dialog takes its
// answers again once it is closed. A window asked about on leaving comes to
// the front before its question; a pattern window stays the active one.
// Whatever opens a design window makes it the one the menus, tool bars and
// keys act on, over a saved design whose parts were selected.
// What counts is what Qt and the X server show: the active window, and
// the screen's pixels over a window being its own.

#include "RoadFixture.h"
#include "ShippedHelp.h"
#include "common/ShownMenuEntry.h"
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

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// Chosen as a user chooses it: only when on show and enabled.
bool FrontChoose(const std::vector<std::string>& path) {
  QAction* entry = ShownMenuEntry(TklRoadProgram::Main(), path);
  if (!entry || !entry->isEnabled()) return false;
  entry->trigger();
  SettleScreen();
  return true;
}

// The tool bar frames the main window shows.
int FrontFramesOnShow() {
  int shown = 0;
  for (const QObject* child : TklRoadProgram::Main().ToolbarPanel->Widget()->children())
    if (const auto* frame = qobject_cast<const QWidget*>(child); frame && frame->isVisible()) ++shown;
  return shown;
}

// Two lines meeting at a corner.
constexpr const char* kFrontDucts =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nDucts\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n"
    "0\nLINE\n8\nDucts\n10\n1000\n20\n0\n30\n0\n11\n1000\n21\n800\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

struct FrontRoad {
  const char* Name;
  std::function<void(const std::filesystem::path& folder)> Take;
};

void FrontStart(const char* entry, bool open, const std::function<void()>& answers = {}) {
  StartEntryNamed(entry);
  if (answers) answers();
  (open ? TklRoadProgram::Main().Open1 : TklRoadProgram::Main().New1)->Click();
}

const FrontRoad kFrontRoads[] = {
    {"New 3D-CAD Design", [](const auto&) { FrontStart("New 3D-CAD Design", false, [] { PressNextButton("OKButton"); }); }},
    {"Open 3D-CAD Design",
     [](const auto& folder) { FrontStart("Open 3D-CAD Design", true, [&] { ChooseFile((folder / "front.k6z").string()); }); }},
    {"Import DXF (Center Lines)",
     [](const auto& folder) {
       FrontStart("Import DXF (Center Lines)", true, [&] {
         ChooseFile((folder / "ducts.dxf").string());
         TklPlatformModalDriver::DriveNextForm(
             [](TklPlatformForm& form) { dynamic_cast<TDXFDuctImportForm&>(form).OKButton->Click(); });
       });
     }},
    {"Create Symmetric Oval", [](const auto&) { FrontStart("Create Symmetric Oval", false); }},
};

}  // namespace

class WindowsInFrontRoads : public RoadTest {};

// A saved design open behind, its parts selected; the road's window in
// front: on the screen, the main window shows its one frame and its menus,
// Cut, Copy and Delete disabled (nothing selected in it), and Select All,
// Delete and Weld All act on it; the design behind keeps every part and its
// file its bytes. A pattern window a special window unfolds to is shown so
// too.
TEST_F(WindowsInFrontRoads, TheWindowARoadOpensIsTheOneItsMenusAndKeysActOn) {
  const bool pages = TklPartCADComponentFrame::AdditionalCADPages()->Value();
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false);
  TemporaryFolder folder;
  std::filesystem::copy_file(ElbowFixture(), folder.Path() / "behind.k6z");
  std::filesystem::copy_file(ElbowFixture(), folder.Path() / "front.k6z");
  std::ofstream(folder.Path() / "ducts.dxf", std::ios::binary) << kFrontDucts;
  const std::string bytes = FileBytes(folder.Path() / "behind.k6z");
  std::vector<FrontRoad> roads(std::begin(kFrontRoads), std::end(kFrontRoads));
  // The oval welded, then Unfold All: its pattern window.
  roads.push_back({"a special window's Unfold All", [](const auto&) {
                     FrontStart("Create Symmetric Oval", false);
                     SettleScreen();
                     FrontChoose({"Action", "Weld All"});
                     FrontChoose({"Action", "Unfold All"});
                   }});
  for (const FrontRoad& road : roads) {
    SCOPED_TRACE(road.Name);
    TMDICADChild* behind = OpenedBy([&] {
      StartEntryNamed("Open 3D-CAD Design");
      ChooseFile((folder.Path() / "behind.k6z").string());
      Main().Open1->Click();
    });
    ASSERT_TRUE(Shown(behind));
    ASSERT_TRUE(FrontChoose({"Edit", "Select All"}));
    ASSERT_TRUE(ShownMenuEntry(TklRoadProgram::Main(), {"Edit", "Delete Parts"})->isEnabled());
    const int parts = behind->GetDesign()->PartCount();

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<TMDICADChild*> before = Windows();
    road.Take(folder.Path());
    TklPlatformModalDriver::Clear();
    SettleScreen();
    // The window the road opened last: an unfolded design's, where it
    // opened one.
    TMDICADChild* window = nullptr;
    for (TMDICADChild* each : Windows())
      if (std::find(before.begin(), before.end(), each) == before.end() && (!window || each->GetOwnerWindow()))
        window = each;
    ASSERT_TRUE(Shown(window));
    // An unfolded design's window is a view of the design it came from.
    EXPECT_EQ(window->GetOwnerWindow() != nullptr, std::string(road.Name).find("Unfold") != std::string::npos);
    EXPECT_EQ(FrontFramesOnShow(), 1);
    auto* frame = dynamic_cast<TklComponentFrame*>(window->GetToolbarFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->Widget()->isVisible());
    ASSERT_NE(frame->Menu(), nullptr);
    EXPECT_TRUE(frame->Menu()->Bar()->isVisible());
    for (const char* item : {"Cut Parts", "Copy Parts", "Delete Parts", "Delete Selected"})
      if (QAction* entry = ShownMenuEntry(TklRoadProgram::Main(), {"Edit", item})) {
        EXPECT_FALSE(entry->isEnabled()) << item;
      }

    // Ctrl+A as typed, then Delete from the menu bar, then Weld All.
    QTest::keyClick(Main().Widget()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    SettleScreen();
    for (int i = 0; i < 3; ++i) PressNextButton("OK");
    if (FrontChoose({"Edit", "Delete Parts"}) || FrontChoose({"Edit", "Delete Selected"})) {
      EXPECT_EQ(window->GetDesign()->PartCount(), 0);
    }
    TklPlatformModalDriver::Clear();
    (void)FrontChoose({"Action", "Weld All"});
    TklPlatformModalDriver::Clear();

    EXPECT_EQ(behind->GetDesign()->PartCount(), parts);
    EXPECT_FALSE(behind->GetDesignManager()->IsBusy());
    CloseEveryWindow();
    EXPECT_EQ(FileBytes(folder.Path() / "behind.k6z"), bytes);
  }
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages);
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

TEST_F(WindowsInFrontRoads, ShowTranscriptBringsTheTranscriptInFrontOfTheMainWindowWithTheFocus) {
  TTranscriptWindowForm* transcript = Main().TranscriptWindow();
  ASSERT_NE(transcript, nullptr);
  // The transcript lies behind the main window, as after a click on it: up
  // and active first (as the window manager makes a window shown), then the
  // main window clicked.
  transcript->SetBounds(Main().Left() + 100, Main().Top() + 100, 400, 300);
  transcript->BringToFront();
  ASSERT_TRUE(IsActive(transcript->Widget()));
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
