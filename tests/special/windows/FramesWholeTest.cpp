// Every kind of window the main window holds, looked at as the user sees
// it: the window opened in the main window at most of a 1600 x 1000 screen,
// active, its frame's tool bars and menus around it, and where a case says
// so a command of the window started to where its bar docks. Each text of
// the main window shows whole at the default font, none under another
// control; a docked bar's controls lie inside it.

#include "DuctMainWindow.h"
#include "commands/dialogs/KelPointDialogs.h"
#include "common/OffscreenEnvironment.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KestPattern.h"
#include "model/KestSpecial.h"
#include "shell/web/KelMainFormWeb.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "shell/web/KelWebBrowserFrame.h"
#include "special/KelSpecialToolBarFrame.h"
#include "views/KelDesignCADPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct FrameWindowCase {
  const char* Name;
  // Opens the window the way a user does; the window opened, nil if none.
  std::function<TMDICADChild*(MainDuctWindow&)> Open;
  // The steps that bring a bar up in the window, and the bar; none when
  // only the window is looked at.
  std::function<void(TMDICADChild&)> Drive;
  DockedBarTest IsTheBar;
};

void PrintTo(const FrameWindowCase& c, std::ostream* os) { *os << c.Name; }

namespace {

// The duct design of two linked parts welded and unfolded from the menu:
// the pattern page Unfold All adds to the duct window, in front.
TMDICADChild* UnfoldedPatternWindow(MainDuctWindow& w) {
  w.AddTwoParts(true);
  w.Activate();
  MainDuctWindow::Item("WeldAll")->Click();
  w.Activate();
  if (!MainDuctWindow::Item("UnfoldAll")->Enabled()) return nullptr;
  MainDuctWindow::Item("UnfoldAll")->Click();
  return w.Window()->GetToolbarFrame() == TPatternToolBarFrame::Instance() ? w.Window() : nullptr;
}

// Every pattern selected, then Move Selected from the pattern menu and the
// point to move from picked.
void MoveEveryPattern(TMDICADChild& window) {
  TklDesignCADPanel* page = window.GetActivePagePanel();
  ASSERT_NE(page, nullptr);
  auto* manager = dynamic_cast<TklPartDesignManager*>(page->GetDesignManager());
  ASSERT_NE(manager, nullptr);
  TklParts parts;
  for (int i = 1; i <= manager->GetDesign()->PartCount(); ++i) parts.AddPart(manager->GetDesign()->GetPart(i));
  ASSERT_GT(parts.Count(), 0);
  manager->SetSelectedParts(parts);
  window.UpdatePanelOperations();
  auto* item = dynamic_cast<TklPlatformMenuItem*>(TPatternToolBarFrame::Instance()->Control("MoveSelected1"));
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->Enabled());
  item->Click();
  ASSERT_NE(manager->GetCurrentCommand(), nullptr);
  ActionPick::Select(manager->GetCurrentCommand()->GetAction(), Pt(0, 0, 0));
}

}  // namespace

class FramesWhole : public MainDuctWindowCases<FrameWindowCase> {};

TEST_P(FramesWhole, TheWindowsFrameAndBarShowEveryTextWhole) {
  const FrameWindowCase& c = GetParam();
  ASSERT_NE(window.Window(), nullptr);
  window.Main().Widget()->resize(1440, 900);
  RunOffscreenEventLoopOnce();
  TMDICADChild* opened = c.Open(window);
  ASSERT_NE(opened, nullptr);
  const auto activate = [opened] {
    TklMainUtility::Instance()->SetActiveChild(opened);
    opened->UpdatePanelOperations();
    RunOffscreenEventLoopOnce();
  };
  activate();
  if (c.Drive) {
    c.Drive(*opened);
    activate();
    ExpectDockedBarWhole(window, c.IsTheBar);
  } else {
    QWidget& main = *window.Main().Widget();
    EXPECT_EQ(whole_window::CutTexts(main), std::vector<std::string>{});
    EXPECT_EQ(whole_window::TextsCoveredBySiblings(main), std::vector<std::string>{});
  }
  TklPlatformModalDriver::Clear();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FramesWhole,
    ::testing::Values(
        FrameWindowCase{"Pattern", UnfoldedPatternWindow, nullptr, nullptr},
        FrameWindowCase{"PatternMoveSelected", UnfoldedPatternWindow, MoveEveryPattern,
                        DockedBarIs<TLayoutRelativePointDialogForm>()},
        FrameWindowCase{"Layout",
                        [](MainDuctWindow&) {
                          return TPatternToolBarFrame::Instance()->CreateDesignWindow(new LayoutAssemblytyp);
                        },
                        nullptr, nullptr},
        FrameWindowCase{"Special",
                        [](MainDuctWindow&) {
                          return TSpecialToolBarFrame::Instance()->CreateDesignWindow(new SpecialAssemblytyp);
                        },
                        nullptr, nullptr},
        FrameWindowCase{"Parametric",
                        [](MainDuctWindow&) {
                          return TParametricToolBarFrame::Instance()->NewFromDuctDesign(std::make_unique<Ductsetyp>());
                        },
                        nullptr, nullptr},
        FrameWindowCase{"Web", [](MainDuctWindow&) -> TMDICADChild* { return TklMainFormWeb::ShowWebChild(); },
                        nullptr, nullptr}),
    [](const ::testing::TestParamInfo<FrameWindowCase>& info) { return std::string(info.param.Name); });
