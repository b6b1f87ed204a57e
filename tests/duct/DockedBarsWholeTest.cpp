// Every bar a duct command docks in the main window, looked at as the user
// sees it: the command started from its menu item in a duct window of the
// main window and driven to where its bar shows, docked in the main
// window's dock panel with the duct tool bars around it. Each shown control
// of the main window lies inside the one it sits on and each text shows
// whole at the default font (labels, buttons, check boxes, columns), none
// under another control.

#include "DuctMainWindow.h"
#include "DuctTestSupport.h"
#include "commands/dialogs/KelActivePointsDialogs.h"
#include "commands/dialogs/KelPartOffsetDialogs.h"
#include "commands/dialogs/KelPointDialogs.h"
#include "commands/dialogs/KelSelectObjectsForm.h"
#include "commands/dialogs/KelSpinForm.h"
#include "common/OffscreenEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct DockedBarCase {
  const char* Name;
  // The two parts of the design are linked end to start.
  bool Linked;
  // Selected before the command starts (1-based), none for 0.
  int Selected;
  // None leaves the selection command waiting.
  const char* MenuItem;
  // The steps that bring the bar up once the command started.
  std::function<void(MainDuctWindow&)> Drive;
  // Whether the docked bar is the one the case looks at.
  DockedBarTest IsTheBar;
};

void PrintTo(const DockedBarCase& c, std::ostream* os) { *os << c.Name; }

namespace {

void NoSteps(MainDuctWindow&) {}

// A click on the part's drawing: the part picker takes the part.
void PickPartOf(const MainDuctWindow& window, Partyp* part) {
  auto* group = FindEntityWhere<TklEntities>(window.Manager()->GetSelectableEntities(),
                                            [part](TklEntities& e) { return e.Owner() == part; });
  ASSERT_NE(group, nullptr);
  ActionPick::Pick(window.Act(), group);
}

}  // namespace

class DockedBarsWhole : public MainDuctWindowCases<DockedBarCase> {};

TEST_P(DockedBarsWhole, TheDockedBarShowsEveryControlInsideAndEveryTextWhole) {
  const DockedBarCase& c = GetParam();
  ASSERT_NE(window.Window(), nullptr);
  // The main window as a first start opens it on a screen of 1600 x 1000:
  // most of the screen.
  window.Main().Widget()->resize(1440, 900);
  RunOffscreenEventLoopOnce();
  window.AddTwoParts(c.Linked);
  if (c.Selected > 0) {
    TklParts parts;
    parts.AddPart(window.Design().GetPart(c.Selected));
    window.Manager()->SetSelectedParts(parts);
  }
  window.Activate();
  if (c.MenuItem) {
    ASSERT_TRUE(window.Item(c.MenuItem)->Enabled()) << c.MenuItem;
    window.Item(c.MenuItem)->Click();
  }
  c.Drive(window);
  window.Activate();
  RunOffscreenEventLoopOnce();
  ExpectDockedBarWhole(window, c.IsTheBar);
  TklPlatformModalDriver::Clear();
}

INSTANTIATE_TEST_SUITE_P(
    DuctCommands, DockedBarsWhole,
    ::testing::Values(
        DockedBarCase{"SelectObjects", false, 0, nullptr, NoSteps, DockedBarIs<TSelectObjectsForm>()},
        DockedBarCase{"CreatePartSelectPoint", false, 0, "CreatePart1", NoSteps, DockedBarIs<TSelectPointDialogForm>()},
        DockedBarCase{"CreatePartSecondPoint", false, 0, "CreatePart1",
                      [](MainDuctWindow& w) { ActionPick::Select(w.Act(), Pt(0, 500, 0)); },
                      DockedBarIs<TActivePartDialogForm>()},
        DockedBarCase{"CreatePartSelectNode", false, 0, "CreatePart1",
                      [](MainDuctWindow& w) { w.Manager()->ForwardSnapNodeRequest(); },
                      DockedBarIs<TSelectNodeDialogForm>()},
        DockedBarCase{"MatchSelected", true, 2, "MatchSelected1", NoSteps, DockedBarIs<TMatchOneDialogForm>()},
        DockedBarCase{"MatchFromSelected", true, 1, "MatchFromSelected1", NoSteps, DockedBarIs<TMatchChainDialogForm>()},
        DockedBarCase{"CreatePartSnappedMatch", false, 0, "CreatePart1",
                      [](MainDuctWindow& w) {
                        ActionPick::Select(w.Act(), Pt(0, 500, 0));
                        AcceptNextPartDesigner();
                        SnapToNode(w, w.Part(1)->EndNode(0));
                      },
                      DockedBarIs<TMatchOneDialogForm>()},
        DockedBarCase{"MovePartsToPoint", false, 2, "MoveParts1",
                      [](MainDuctWindow& w) { PickNodeOf(w, w.Part(2)->EndNode(1)); },
                      DockedBarIs<TSelectRelativePointDialogForm>()},
        DockedBarCase{"Spin", false, 0, "Spin1", NoSteps, DockedBarIs<TSpinForm>()},
        DockedBarCase{"CreatePartSelectCentreLine", false, 0, "CreatePart1",
                      [](MainDuctWindow& w) { w.Manager()->ForwardSnapCentreLineRequest(); },
                      DockedBarIs<TSelectCentreLinePointDialogForm>()},
        DockedBarCase{"CreatePartSelectFace", false, 0, "CreatePart1",
                      [](MainDuctWindow& w) { w.Manager()->SignalSnapFaceRequested(); },
                      DockedBarIs<TSelectFaceDialogForm>()},
        DockedBarCase{"OffsetPart", true, 2, "Offset1", [](MainDuctWindow& w) { PickPartOf(w, w.Part(1)); },
                      DockedBarIs<TOffsetDialogForm>()},
        DockedBarCase{"NormalActivate", false, 0, "NormalActivate1",
                      [](MainDuctWindow& w) { ActionPick::Pick(w.Act(), w.Marker(w.Part(1)->EndNode(0))); },
                      DockedBarIs<TActivePartDialogForm>()},
        DockedBarCase{"ObliqueActivate", false, 0, "ObliqueActivate1",
                      [](MainDuctWindow& w) { ActionPick::Pick(w.Act(), w.Marker(w.Part(1)->EndNode(0))); },
                      DockedBarIs<TActivePartDialogForm>()}),
    [](const ::testing::TestParamInfo<DockedBarCase>& info) { return std::string(info.param.Name); });
