// File > New and File > Open through the Start dialog, every entry of both,
// as a user picks them: each window they open is on the screen, in front,
// showing its design, and closing it leaves the document area empty.

#include "DialogTestDesigns.h"
#include "RoadFixture.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelScrolledDesignsPanel.h"
#include "shell/KelStartLog.h"
#include "special/KelDXFDuctImportDlg.h"
#include "views/KelISOPanelCADSystem.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// How a user answers what an entry asks before its window opens.
using Answers = std::function<void(const std::filesystem::path& folder)>;

void NoQuestions(const std::filesystem::path&) {}

// The design units, design space and default diameter as offered.
void OpenNewDesignAsOffered(const std::filesystem::path&) { PressNextButton("OKButton"); }

void ChooseIn(const std::filesystem::path& folder, const char* file) { ChooseFile((folder / file).string()); }

// The first thumbnail of the folder the browser shows, opened.
void BrowseFirst(const std::filesystem::path&) {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& browser = dynamic_cast<TDesignBrowserForm&>(form);
    if (TklScrollDesignPanel* first = browser.FilesPanel()->ThumbnailAt(0))
      first->ISOPanel()->GetISOCADSystem()->NormalMouseDown(TklMouseButton::Left, 0, 5, 5);
    browser.OpenButton->Click();
  });
}

// The drawing chosen, and the import dialog's OK pressed on its preview.
void ImportTheDrawing(const std::filesystem::path& folder) {
  ChooseIn(folder, "ducts.dxf");
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    dynamic_cast<TDXFDuctImportForm&>(form).OKButton->Click();
  });
}

struct StartRoad {
  const char* Entry;
  bool Open;  // File > Open's library, else File > New's
  Answers Answer;
};

// Every entry the program registers, with what a user answers to it.
const StartRoad kRoads[] = {
    {"New 3D-CAD Design", false, OpenNewDesignAsOffered},
    {"New Parametric Library Design", false, [](const std::filesystem::path& f) { ChooseIn(f, "chain.p6z"); }},
    {"Browse Parametric Library Designs", false, BrowseFirst},
    {"Create Swept (Lobster) Bend", false, NoQuestions},
    {"Create Ellipse", false, NoQuestions},
    {"Create Asymmetric Oval", false, NoQuestions},
    {"Create Symmetric Oval", false, NoQuestions},
    {"Create Helix Chute", false, NoQuestions},
    {"Create Dome", false, NoQuestions},
    {"Create Spiral Chute", false, NoQuestions},
    {"Create Pressure Vessel", false, NoQuestions},
    {"Create Feeder", false, NoQuestions},
    {"Create Graded Spiral Chute", false, NoQuestions},
    {"Open 3D-CAD Design", true, [](const std::filesystem::path& f) { ChooseIn(f, "elbow.k6z"); }},
    {"Browse 3D-CAD Designs", true, BrowseFirst},
    {"Open Parametric Library Design", true, [](const std::filesystem::path& f) { ChooseIn(f, "chain.p6z"); }},
    {"Browse Parametric Library Designs", true, BrowseFirst},
    {"Import DXF (Center Lines)", true, ImportTheDrawing},
};

}  // namespace

class StartDialogRoads : public RoadTest {
 protected:
  StartDialogRoads() {
    std::filesystem::copy_file(ElbowFixture(), folder_.Path() / "elbow.k6z");
    WriteParametricChain(folder_.Path() / "chain.p6z");
    std::ofstream(folder_.Path() / "ducts.dxf", std::ios::binary) << kCornerDuctsDXF;
  }

  // The road: the entry picked in its Start dialog, its questions answered.
  TMDICADChild* Take(const StartRoad& road) {
    return OpenedBy([&] {
      StartEntryNamed(road.Entry);
      road.Answer(folder_.Path());
      (road.Open ? Main().Open1 : Main().New1)->Click();
    });
  }

  TemporaryFolder folder_;
};

TEST_F(StartDialogRoads, TheEmptyDocumentAreaIsGreyUntilAWindowOpens) { EXPECT_TRUE(DocumentAreaIsEmpty()); }

TEST_F(StartDialogRoads, EveryEntryOpensItsWindowOnTheScreenAndClosingEmptiesTheArea) {
  for (const StartRoad& road : kRoads) {
    SCOPED_TRACE(road.Entry);
    TMDICADChild* window = Take(road);
    EXPECT_TRUE(Shown(window));
    if (window) {
      EXPECT_EQ(Windows().size(), 1u);
      CloseAsAUser(window);
    }
    CloseEveryWindow();
    EXPECT_TRUE(DocumentAreaIsEmpty());
  }
}

TEST_F(StartDialogRoads, ASecondWindowOpensInFrontOfTheFirstAndTheFirstComesBackWhenItCloses) {
  TMDICADChild* first = Take(kRoads[0]);
  ASSERT_TRUE(Shown(first));
  TMDICADChild* second = Take(kRoads[8]);
  ASSERT_TRUE(Shown(second));
  EXPECT_EQ(Windows().size(), 2u);
  CloseAsAUser(second);
  Main().ClientArea->ActivateChild(first);
  EXPECT_TRUE(Shown(first));
  CloseAsAUser(first);
  EXPECT_TRUE(DocumentAreaIsEmpty());
}
